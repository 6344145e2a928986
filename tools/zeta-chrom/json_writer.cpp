/*
 * Builds indented JSON text in text_, and when it has a FILE sink, writes the buffer out each time
 * a value or closing bracket leaves it at bufferBytes_ or more. A stack of flags, one per open
 * container, records whether that container has a member yet, and that decides the commas and
 * newlines. Key sets afterKey_, so the value that must follow stays on the key's line. Once a
 * write fails, later flushes discard their text and keep reporting failure.
 */
#include "json_writer.h"

#include <cmath>

#include "platform/c_locale.h"
#include "platform/format.h"
#include "platform/utf.h"

namespace zeta {

std::string JsonString(std::string_view text) {
  // Escaping works on the bytes left after a round trip through UTF-16, not on the input as given.
  const std::string valid = Utf16ToUtf8(Utf8ToUtf16(text));
  std::string quoted = "\"";
  for (const char c : valid) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\b': quoted += "\\b"; break;
      case '\f': quoted += "\\f"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          quoted += Format("\\u%04X", static_cast<unsigned char>(c));
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

std::string JsonNumber(double value) {
  // JSON has no number for NaN or the infinities, so they are written as strings.
  if (std::isnan(value)) return "\"NaN\"";
  if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // Takes the shortest of 15 or 16 significant digits that parses back to the same double, so 0.1
  // stays "0.1"; 17 digits are the fallback for every other value.
  for (const int digits : {15, 16}) {
    std::string text = Format("%.*g", digits, value);
    if (ParseDouble(text) == value) return text;
  }
  return Format("%.17g", value);
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  text_ += JsonString(name);
  text_ += ": ";
  // No flush here, so a key and its value always go out in the same piece.
  afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  text_ += JsonString(text);
  FlushWhenFull();
}

void JsonWriter::Number(double value) {
  BeforeValue();
  text_ += JsonNumber(value);
  FlushWhenFull();
}

void JsonWriter::Integer(std::int64_t value) {
  BeforeValue();
  text_ += Format("%d", value);
  FlushWhenFull();
}

void JsonWriter::Unsigned(std::uint64_t value) {
  BeforeValue();
  text_ += Format("%u", value);
  FlushWhenFull();
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
  FlushWhenFull();
}

// A value directly after its key stays on the key's line; any other value inside a container
// starts a new line, after a comma when it is not the first.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // A top-level value gets neither a comma nor a newline.
  if (containerHasMembers_.empty()) return;
  if (containerHasMembers_.back()) text_ += ',';
  containerHasMembers_.back() = true;
  NewLine();
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  text_ += bracket;
  containerHasMembers_.push_back(false);
}

void JsonWriter::Close(char bracket) {
  // An empty container closes right after its opening bracket; otherwise the closing bracket goes
  // on its own line at the parent's indent, because the flag is popped before NewLine.
  const bool hadMembers = containerHasMembers_.back();
  containerHasMembers_.pop_back();
  if (hadMembers) NewLine();
  text_ += bracket;
  if (containerHasMembers_.empty()) text_ += '\n';
  FlushWhenFull();
}

bool JsonWriter::Flush() {
  // Without a sink the text is kept, which is how text() returns the whole document.
  if (sink_ == nullptr) return true;
  if (!sinkFailed_ && !text_.empty()) {
    // This is set before the write, so it is true even when that write fails.
    flushedAny_ = true;
    sinkFailed_ = std::fwrite(text_.data(), 1, text_.size(), sink_) != text_.size();
  }
  text_.clear();
  return !sinkFailed_;
}

void JsonWriter::FlushWhenFull() {
  if (sink_ != nullptr && text_.size() >= bufferBytes_) Flush();
}

void JsonWriter::NewLine() {
  text_ += '\n';
  // Two spaces of indent for each open container.
  text_.append(2 * containerHasMembers_.size(), ' ');
}

}  // namespace zeta
