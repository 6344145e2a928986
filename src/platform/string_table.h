#pragma once
// The string table: user-visible texts addressed by number, so that a satellite language library
// can replace them. The Russian table is built into the program (resources/strings_ru.inc); a
// satellite's table, once loaded, is consulted first.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zeta {

struct StringEntry {
  std::int32_t id;
  const char* text;  // UTF-8, NUL-terminated, static storage
};

// The built-in Russian table, sorted by ascending id (defined in resources/).
std::span<const StringEntry> BuiltInStrings();

class StringTable {
 public:
  // A table that serves the built-in Russian texts.
  StringTable();

  // Texts of a satellite library; they win over the built-in ones. The entries must outlive the
  // table (they are the satellite's static data). Ids the satellite lacks fall back to Russian.
  void SetOverride(std::span<const StringEntry> entries);
  void ClearOverride();

  // The text of an id, or an empty text when no table has it.
  std::string Load(std::int32_t id) const;

 private:
  std::vector<StringEntry> override_;  // sorted by id; a later duplicate wins
};

}  // namespace zeta
