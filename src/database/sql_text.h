#pragma once
// SQL texts that may reach SQLite as statement text. Both kinds can only be made from texts fixed
// at compile time, so nothing read at run time (a component name, an alias, a file name) can ever
// become part of a statement: values are bound as parameters instead.

#include <string_view>

namespace zeta::DataBase {

namespace detail {
// Called only when a compile-time check fails; being non-constexpr it turns the failure into a
// compile error at the offending literal.
void SqlNameHasForbiddenCharacter();
}  // namespace detail

// A statement template: printf-style SQL ("SELECT [%s] FROM density WHERE Name = ?;"). Only a
// string literal (or another constant expression) converts to it.
class SqlTemplate {
 public:
  consteval SqlTemplate(const char* text)  // NOLINT(google-explicit-constructor): literals only
      : text_(text) {}
  consteval SqlTemplate(std::string_view text)  // NOLINT(google-explicit-constructor)
      : text_(text) {}

  constexpr std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// A table or column name that a template inserts with "%s", taken from a fixed list in the code.
// Letters, digits, '_', '-' and blanks only ("T - 50", "octTbl_gost_589_2014"), so that a name in
// square brackets can never close the bracket or start a literal.
class SqlName {
 public:
  consteval SqlName(const char* text)  // NOLINT(google-explicit-constructor): literals only
      : text_(text) {
    for (const char c : text_) {
      const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ';
      if (!allowed) detail::SqlNameHasForbiddenCharacter();
    }
  }

  constexpr std::string_view text() const { return text_; }
  friend constexpr bool operator==(SqlName a, SqlName b) { return a.text_ == b.text_; }

 private:
  std::string_view text_;
};

}  // namespace zeta::DataBase
