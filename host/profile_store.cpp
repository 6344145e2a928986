/*
 * Keeps a profile of named integer, real and text values in memory and in a text file with one
 * tab-separated line per value. The constructor reads the file, skipping and recording unreadable
 * lines. A Set outside any batch rewrites the whole file through a temporary file, a flush to disk
 * and a rename, and takes the value back if that fails. While a Batch is open, a Set only marks
 * the store unsaved; the outermost Batch to end saves once, and the destructor saves whatever is
 * still pending.
 */
#include "profile_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/c_locale.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace zeta::host {
namespace {

// One line per value: a type letter (i, d, s), a tab, the key, a tab, the value. Tabs, line
// breaks and '%' inside keys and texts are written as %09, %0A, %0D and %25.
std::string Escape(const std::string& text) {
  // For example, a key made of a, a tab, b and % is written as a%09b%25.
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t': out += "%09"; break;
      case '\n': out += "%0A"; break;
      case '\r': out += "%0D"; break;
      case '%': out += "%25"; break;
      default: out += c;
    }
  }
  return out;
}

// Any '%' not followed by one of the four codes, including one too close to the end, makes the
// whole text unreadable: 50% gives nullopt.
std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const std::string code = text.substr(i + 1, 2);
    if (code == "09") out += '\t';
    else if (code == "0A") out += '\n';
    else if (code == "0D") out += '\r';
    else if (code == "25") out += '%';
    else return std::nullopt;
    i += 2;
  }
  return out;
}

std::optional<ProfileStore::Value> ParseValue(char type, const std::string& text) {
  std::size_t consumed = 0;
  switch (type) {
    case 'i': {
      const double number = ParseDouble(text, &consumed);
      // The whole text must be a number equal to its 32-bit truncation: 7 is read, while 7.5 and
      // 7x are rejected.
      if (consumed != text.size() || text.empty() || number != static_cast<std::int32_t>(number)) {
        return std::nullopt;
      }
      return ProfileStore::Value(static_cast<std::int32_t>(number));
    }
    case 'd': {
      const double number = ParseDouble(text, &consumed);
      if (consumed != text.size() || text.empty()) return std::nullopt;
      return ProfileStore::Value(number);
    }
    case 's': {
      auto unescaped = Unescape(text);
      if (!unescaped) return std::nullopt;
      return ProfileStore::Value(std::move(*unescaped));
    }
    default: return std::nullopt;
  }
}

std::string FormatLine(const std::string& key, const ProfileStore::Value& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    return Format("i\t%s\t%d\n", Escape(key), *number);
  }
  if (const auto* real = std::get_if<double>(&value)) {
    // Seventeen significant digits let a double read back as the same value.
    return Format("d\t%s\t%.17g\n", Escape(key), *real);
  }
  return Format("s\t%s\t%s\n", Escape(key), Escape(std::get<std::string>(value)));
}

// Reads errno when it is built, so callers create it before fclose, which may change errno.
std::runtime_error WriteError(const std::filesystem::path& file, const char* step) {
  return std::runtime_error(
      Format("cannot write the profile %s (%s): %s", PathToUtf8(file), step, std::strerror(errno)));
}

}  // namespace

ProfileStore::ProfileStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

// unsaved_ is set only by a Set inside a batch and cleared by Save; a failing save is reported on
// stderr instead of throwing out of the destructor.
ProfileStore::~ProfileStore() {
  if (!unsaved_) return;
  try {
    Save();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeta host: profile changes lost: %s\n", error.what());
  }
}

void ProfileStore::Load() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // no profile yet
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty()) continue;
    const std::size_t firstTab = line.find('\t');
    const std::size_t secondTab = line.find('\t', firstTab == std::string::npos ? 0 : firstTab + 1);
    std::optional<std::string> key;
    std::optional<Value> value;
    // The type letter must stand alone before the first tab: d<tab>Temp1<tab>10.5 has tabs at 1
    // and 7, giving key Temp1 and value 10.5.
    if (firstTab == 1 && secondTab != std::string::npos) {
      key = Unescape(line.substr(2, secondTab - 2));
      value = ParseValue(line[0], line.substr(secondTab + 1));
    }
    if (!key || !value) {
      loadProblems_.push_back(
          Format("%s:%d: unreadable profile line skipped: %s", file_.string(), lineNumber, line));
      continue;
    }
    // A later line with the same key replaces an earlier one.
    values_[*key] = std::move(*value);
  }
}

void ProfileStore::Save() {
  std::string contents;
  for (const auto& [key, value] : values_) contents += FormatLine(key, value);

  // A bare file name has an empty parent, so the current folder is used.
  std::filesystem::create_directories(file_.parent_path().empty() ? "." : file_.parent_path());
  std::filesystem::path temporary = file_;
  temporary += ".tmp";
  std::FILE* out = OpenFile(PathToUtf8(temporary), "wb");
  if (out == nullptr) throw WriteError(temporary, "open");
  if (std::fwrite(contents.data(), 1, contents.size(), out) != contents.size()) {
    const auto error = WriteError(temporary, "write");
    std::fclose(out);
    throw error;
  }
  if (!FlushFileToDisk(out)) {
    const auto error = WriteError(temporary, "fsync");
    std::fclose(out);
    throw error;
  }
  if (std::fclose(out) != 0) throw WriteError(temporary, "close");
  std::error_code renameError;
  std::filesystem::rename(temporary, file_, renameError);
  if (renameError) {
    // Puts the rename's error code into errno so that WriteError's message names it.
    errno = renameError.value();
    throw WriteError(file_, "rename");
  }
  // Only a completed rename clears unsaved_ and counts a written file.
  unsaved_ = false;
  ++filesWritten_;
}

void ProfileStore::Flush() {
  if (unsaved_) Save();
}

ProfileStore::Batch::Batch(ProfileStore& store) : store_(&store) { ++store.batchDepth_; }

void ProfileStore::Batch::End() {
  // Clearing store_ first makes a second End, or the destructor after End, do nothing, even when
  // the flush throws.
  ProfileStore* store = std::exchange(store_, nullptr);
  if (store == nullptr) return;
  // Nested batches only count down; the outermost End saves once.
  if (--store->batchDepth_ == 0) store->Flush();
}

// If the save fails here, unsaved_ stays set, so the store's destructor tries again.
ProfileStore::Batch::~Batch() {
  if (store_ == nullptr) return;
  try {
    End();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeta host: profile changes not yet saved: %s\n", error.what());
  }
}

std::optional<std::int32_t> ProfileStore::GetInt(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  // A value of another type reads as absent, the same as a missing key.
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  return std::nullopt;
}

std::optional<double> ProfileStore::GetDouble(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* value = std::get_if<double>(&it->second)) return *value;
  // A whole number is a number too: "Temp1" stored as 10 is 10 °C, not a missing temperature.
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  return std::nullopt;
}

std::optional<std::string> ProfileStore::GetString(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  return std::nullopt;
}

void ProfileStore::Set(const std::string& key, Value value) {
  // Inside a batch the value waits in memory for the outermost End.
  if (batchDepth_ > 0) {
    values_[key] = std::move(value);
    unsaved_ = true;
    return;
  }
  // The previous value is kept so that a failed save can restore it or remove the new key.
  const auto previous = values_.find(key);
  std::optional<Value> old;
  if (previous != values_.end()) old = previous->second;
  values_[key] = std::move(value);
  try {
    Save();
  } catch (...) {
    // A value that could not be written is not kept.
    if (old) {
      values_[key] = std::move(*old);
    } else {
      values_.erase(key);
    }
    throw;
  }
}

}  // namespace zeta::host
