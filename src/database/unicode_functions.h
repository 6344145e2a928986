#pragma once
// Unicode-aware SQL functions and the NOCASE collation, registered on every connection in place of
// SQLite's ASCII-only versions:
//   unicode_version()        the text "5.1.0.12"
//   like(pattern, text)      SQL LIKE without regard to case for all of Unicode
//   like(pattern, text, esc) the same with an escape character
//   fold(x), lower(x), upper(x), title(x)   Unicode case folding and case mapping (ICU; on
//                            Windows the system's LCMapStringEx)
//   unaccent(x)              x without accents (combining marks removed after decomposition)
//   collation NOCASE         case-insensitive comparison, for UTF-8 and UTF-16 texts

#include <span>
#include <string_view>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace zeta::DataBase {

// Registers the functions in the order above, then the two collations. Returns SQLITE_OK or the
// result of the first registration that failed.
int RegisterUnicodeFunctions(sqlite3* db);

namespace detail {

struct SqlFunctionEntry {
  const char* name;
  int argumentCount;
  void (*function)(sqlite3_context*, int, sqlite3_value**);
};

// The functions RegisterUnicodeFunctions registers, in registration order.
std::span<const SqlFunctionEntry> UnicodeFunctionEntries();

// Registers the given functions (stopping at the first failure), then the collations in any case;
// returns the first failure, or SQLITE_OK.
int RegisterFunctionsAndCollations(sqlite3* db, std::span<const SqlFunctionEntry> functions);

// The comparison of the NOCASE collation on two UTF-16 texts: the common leading part compared
// character by character after simple case folding; when equal, the shorter text sorts first.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

// SQL LIKE on UTF-16 texts without regard to case; escape is 0 when there is none.
bool LikeNoCase(std::u16string_view pattern, std::u16string_view text, char32_t escape);

}  // namespace detail

}  // namespace zeta::DataBase
