#pragma once
// The standalone host's profile: named integer, double and text values, kept in one file in the
// host's workspace folder. Every change is written to a temporary file that then replaces the old
// file, so a crash mid-write leaves either the old or the new profile, never a torn one.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zeta::host {

class ProfileStore {
 public:
  using Value = std::variant<std::int32_t, double, std::string>;

  // Loads the file when it exists. Lines that cannot be read are kept out of the store and listed
  // in loadProblems(); a leftover temporary file from an interrupted write is ignored.
  explicit ProfileStore(std::filesystem::path file);

  // An integer also reads as a double (10 gives 10.0). Any other value of another type under the
  // same key counts as absent: a double read as an integer is not found, even when it is whole.
  std::optional<std::int32_t> GetInt(const std::string& key) const;
  std::optional<double> GetDouble(const std::string& key) const;
  std::optional<std::string> GetString(const std::string& key) const;

  // Stores the value and writes the file. When the file cannot be written, throws
  // std::runtime_error naming it and keeps the previous value.
  void Set(const std::string& key, Value value);

  const std::filesystem::path& file() const { return file_; }
  const std::vector<std::string>& loadProblems() const { return loadProblems_; }

 private:
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  std::vector<std::string> loadProblems_;
};

}  // namespace zeta::host
