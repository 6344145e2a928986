#include "database/database.h"

#include <sqlite3.h>

#include <mutex>

#include "database/unicode_functions.h"
#include "platform/utf.h"

namespace zeta::DataBase {

SqlException::SqlException(const std::string& text, std::int32_t code,
                           std::optional<std::string> sql, std::string attempted)
    : std::runtime_error(text),
      code_(code),
      sql_(std::move(sql)),
      attempted_(std::move(attempted)) {}

namespace {

std::mutex instanceMutex;
DataBaseConnectionBase* instance = nullptr;

std::string ErrorMessage(sqlite3* db) {
  const char* message = sqlite3_errmsg(db);  // also answers for a null handle (out of memory)
  return message ? message : "";
}

}  // namespace

DataBaseConnectionBase& DataBaseConnectionBase::Instance() {
  const std::lock_guard lock(instanceMutex);
  if (instance == nullptr) instance = new DataBaseConnectionBase();
  return *instance;
}

void DataBaseConnectionBase::DeleteInstance() {
  const std::lock_guard lock(instanceMutex);
  delete instance;
  instance = nullptr;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

void Connection::Close() noexcept {
  if (handle_ == nullptr) return;
  if (sqlite3_close(handle_) != SQLITE_OK) sqlite3_close_v2(handle_);
  handle_ = nullptr;
}

namespace {

// Opens the file (read-write, created when missing). The host's paths on Windows are UTF-16, and
// SQLite's UTF-16 open hands them to the system as such. Elsewhere a file name is a string of bytes
// that need not be UTF-8: it goes to SQLite unchanged, since converting it to UTF-16 would turn
// every byte that is not UTF-8 into U+FFFD and name another file.
int OpenFile(std::string_view location, sqlite3** handle) {
#ifdef _WIN32
  const std::u16string path = Utf8ToUtf16(location);
  return sqlite3_open16(path.c_str(), handle);
#else
  const std::string path(location);
  return sqlite3_open_v2(path.c_str(), handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
#endif
}

}  // namespace

Connection OpenDatabase(std::string_view location) {
  sqlite3* handle = nullptr;
  int result = OpenFile(location, &handle);
  Connection connection(handle);  // closed on every path below, also when the open failed
  if (result == SQLITE_OK) result = sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
  if (result == SQLITE_OK) {
    result = sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr);
  }
  // The reference database is UTF-16le, as SQLite's UTF-16 open makes a new file. The setting
  // only counts before the file's first table; an existing file keeps its encoding.
  if (result == SQLITE_OK) {
    result = sqlite3_exec(handle, "PRAGMA encoding = 'UTF-16le';", nullptr, nullptr, nullptr);
  }
  if (result == SQLITE_OK) result = RegisterUnicodeFunctions(handle);
  if (result != SQLITE_OK) throw SqlException(ErrorMessage(handle), result, std::string());
  return connection;
}

Connection OpenDatabaseReadOnly(std::string_view location) {
  const std::string path(location);
  sqlite3* handle = nullptr;
  int result =
      sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Connection connection(handle);  // closed on every path below, also when the open failed
  // The host may be writing its database meanwhile: wait for its lock like any connection.
  if (result == SQLITE_OK) result = sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
  if (result == SQLITE_OK) result = RegisterUnicodeFunctions(handle);
  if (result != SQLITE_OK) {
    throw SqlException(ErrorMessage(handle) + ": " + path, result, std::string());
  }
  return connection;
}

void CloseDatabase(Connection& connection) { connection.Close(); }

Connection OpenCurrentDatabase() {
  DataBaseConnectionBase& current = DataBaseConnectionBase::Instance();
  Connection connection = OpenDatabase(current.location());
  current.CountConnection();
  return connection;
}

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
  if (kind == Kind::kImmediate) {
    Prepare(connection_, "BEGIN IMMEDIATE;").Execute();
  } else {
    Prepare(connection_, "BEGIN;").Execute();
  }
}

Transaction::~Transaction() {
  if (!open_) return;
  // Nothing may leave a destructor; a failed rollback leaves SQLite to roll back the unfinished
  // transaction itself when the connection closes.
  try {
    Prepare(connection_, "ROLLBACK;").Execute();
  } catch (...) {
  }
}

void Transaction::Commit() {
  Prepare(connection_, "COMMIT;").Execute();
  open_ = false;
}

Statement detail::PrepareText(Connection& connection, const std::string& sql) {
  const std::u16string text = Utf8ToUtf16(sql);
  sqlite3_stmt* handle = nullptr;
  const int result = sqlite3_prepare16_v2(connection.handle(), text.c_str(), -1, &handle, nullptr);
  Statement statement(connection.handle(), handle);
  if (result != SQLITE_OK) {
    throw SqlException(ErrorMessage(connection.handle()), result, std::nullopt, sql);
  }
  return statement;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    Finalize();
    db_ = std::exchange(other.db_, nullptr);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

void Statement::Finalize() noexcept {
  if (handle_ != nullptr) sqlite3_finalize(handle_);
  handle_ = nullptr;
}

std::string Statement::Sql() const {
  const char* sql = handle_ ? sqlite3_sql(handle_) : nullptr;
  return sql ? sql : "";
}

void Statement::ThrowBindFailure(int index, int result) {
  const std::string sql = Sql();
  const std::string reason = handle_ ? ErrorMessage(db_) : "the statement is not prepared";
  const std::string text = Format("parameter %d: %s", index, reason);
  Finalize();
  throw SqlException(text, result, sql);
}

void Statement::BindValue(int index, std::string_view text) {
  const std::u16string utf16 = Utf8ToUtf16(text);
  const int result =
      sqlite3_bind_text16(handle_, index, utf16.data(),
                          static_cast<int>(utf16.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
  if (result != SQLITE_OK) ThrowBindFailure(index, result);
}

void Statement::BindValue(int index, std::int32_t value) {
  const int result = sqlite3_bind_int(handle_, index, value);
  if (result != SQLITE_OK) ThrowBindFailure(index, result);
}

void Statement::BindValue(int index, std::int64_t value) {
  const int result = sqlite3_bind_int64(handle_, index, value);
  if (result != SQLITE_OK) ThrowBindFailure(index, result);
}

void Statement::BindValue(int index, double value) {
  const int result = sqlite3_bind_double(handle_, index, value);
  if (result != SQLITE_OK) ThrowBindFailure(index, result);
}

bool Statement::StepForRow() {
  const int result = sqlite3_step(handle_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) {
    Finalize();
    return false;
  }
  const std::string sql = Sql();
  Finalize();
  throw SqlException(sqlite3_errstr(result), result, sql);
}

void Statement::Execute() {
  const int result = sqlite3_step(handle_);
  if (result == SQLITE_DONE) {
    Finalize();
    return;
  }
  const std::string sql = Sql();
  Finalize();
  throw SqlException(sqlite3_errstr(result), result, sql);
}

std::int32_t Statement::ColumnInt(int column) const { return sqlite3_column_int(handle_, column); }

std::int64_t Statement::ColumnInt64(int column) const {
  return sqlite3_column_int64(handle_, column);
}

double Statement::ColumnDouble(int column) const { return sqlite3_column_double(handle_, column); }

std::string Statement::ColumnText(int column) const {
  const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(handle_, column));
  if (text == nullptr) return {};
  const auto units =
      static_cast<std::size_t>(sqlite3_column_bytes16(handle_, column)) / sizeof(char16_t);
  return Utf16ToUtf8(std::u16string_view(text, units));
}

}  // namespace zeta::DataBase
