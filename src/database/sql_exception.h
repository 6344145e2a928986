#pragma once
// The one exception type of the database layer.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace zeta::DataBase {

class SqlException : public std::runtime_error {
 public:
  // text: the error text; code: the SQLite result code that failed; sql: the statement's SQL as
  // SQLite keeps it, an empty text for a failure while opening, none for a failure while preparing.
  // attempted: for a failure while preparing, the text that could not be prepared.
  SqlException(const std::string& text, std::int32_t code, std::optional<std::string> sql,
               std::string attempted = {});

  std::int32_t code() const { return code_; }
  const std::optional<std::string>& sql() const { return sql_; }
  const std::string& attempted() const { return attempted_; }

 private:
  std::int32_t code_;
  std::optional<std::string> sql_;
  std::string attempted_;
};

}  // namespace zeta::DataBase
