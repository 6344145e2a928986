#pragma once
// The database layer: the process-wide database location, connections opened there for one
// operation, statements prepared from fixed templates with bound values, and SqlException for
// every SQLite failure.
//
// Calling order for any query:
//   Connection db = OpenDatabase(location);
//   Prepare(db, "SELECT T20 FROM density WHERE Name = ?;").Bind(name).ForEachRow(reader);
//   CloseDatabase(db);
// Connection and Statement are RAII objects: a statement is finalized and a connection closed on
// every path, also when an exception leaves the scope. ForEachRow and Execute finalize the
// statement they ran; CloseDatabase (or the destructor) closes the connection.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "database/sql_exception.h"
#include "database/sql_text.h"
#include "platform/format.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zeta::DataBase {

// The current database location: a file path, or whatever text the host gives for its database.
// One instance per process, created on first use and deleted when the plug-in unloads.
class DataBaseConnectionBase {
 public:
  // The process-wide instance, created with an empty location on the first call. Creation is
  // guarded by a process-wide mutex.
  static DataBaseConnectionBase& Instance();
  // Deletes the instance (plug-in unload); a later Instance() creates a new, empty one.
  static void DeleteInstance();

  virtual ~DataBaseConnectionBase() = default;
  DataBaseConnectionBase(const DataBaseConnectionBase&) = delete;
  DataBaseConnectionBase& operator=(const DataBaseConnectionBase&) = delete;

  void SetLocation(std::string_view location) { location_ = location; }
  const std::string& location() const { return location_; }

  // Connections opened at the current location by OpenCurrentDatabase since the instance was
  // created: how a benchmark or a test sees how many connections an operation took.
  std::uint64_t connectionsOpened() const { return connectionsOpened_; }
  void CountConnection() { ++connectionsOpened_; }

 private:
  DataBaseConnectionBase() = default;

  std::string location_;  // UTF-8
  std::uint64_t connectionsOpened_ = 0;
};

// One open SQLite connection, closed by CloseDatabase or at the latest by the destructor.
class Connection {
 public:
  Connection() = default;
  explicit Connection(sqlite3* handle) : handle_(handle) {}
  ~Connection() { Close(); }
  Connection(Connection&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return handle_; }
  bool isOpen() const { return handle_ != nullptr; }
  // Closes with SQLite's non-forcing close. Should a statement of this connection still be alive
  // (which the RAII statements prevent), the handle is released as soon as that statement is
  // finalized, so it is never lost.
  void Close() noexcept;

 private:
  sqlite3* handle_ = nullptr;
};

// A prepared statement; finalized by ForEachRow / Execute or at the latest by the destructor.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, sqlite3_stmt* handle) : db_(db), handle_(handle) {}
  ~Statement() { Finalize(); }
  Statement(Statement&& other) noexcept
      : db_(std::exchange(other.db_, nullptr)), handle_(std::exchange(other.handle_, nullptr)) {}
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds the values to the parameters "?" from index 1 upward in argument order: texts (UTF-8,
  // handed to SQLite as UTF-16, which copies them), 32-bit and 64-bit integers, doubles.
  template <typename... Values>
  Statement& Bind(const Values&... values) & {
    int index = 0;
    (BindValue(++index, values), ...);
    return *this;
  }
  // On a temporary (Prepare(...).Bind(...)) the statement moves on to the caller.
  template <typename... Values>
  Statement&& Bind(const Values&... values) && {
    return std::move(Bind(values...));
  }

  // Steps through the rows, calling reader(statement) for each; the reader reads the columns with
  // the Column... functions. Finalizes the statement at the end and when a step fails.
  template <typename Reader>
  void ForEachRow(Reader&& reader) {
    while (StepForRow()) reader(static_cast<const Statement&>(*this));
  }
  // For statements without rows: one step that must finish, then finalize.
  void Execute();

  // Column readers (index from 0). NULL reads as 0 or as an empty text.
  std::int32_t ColumnInt(int column) const;
  std::int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;  // UTF-8

  // The SQL text SQLite keeps with the statement; empty once finalized.
  std::string Sql() const;
  bool isPrepared() const { return handle_ != nullptr; }

 private:
  void BindValue(int index, std::string_view text);
  void BindValue(int index, const std::string& text) { BindValue(index, std::string_view(text)); }
  void BindValue(int index, const char* text) { BindValue(index, std::string_view(text)); }
  void BindValue(int index, std::int32_t value);
  void BindValue(int index, std::int64_t value);
  void BindValue(int index, double value);
  void ThrowBindFailure(int index, int result);

  // One step: true for a row, false when done (the statement is then finalized); throws
  // SqlException for any other result, after finalizing.
  bool StepForRow();
  void Finalize() noexcept;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* handle_ = nullptr;
};

// How long a connection waits for another connection's lock (another program starting on the same
// reference database, a write in progress) before a statement fails with "database is locked".
inline constexpr int kBusyTimeoutMilliseconds = 5000;

// Opens a connection at location (read-write, created when missing), sets the busy timeout,
// switches foreign keys on, makes a new file UTF-16le and registers the Unicode SQL functions and
// the NOCASE collation. On Windows location is handed to SQLite's UTF-16 open; elsewhere it is the
// file name's bytes as they are, UTF-8 or not (a name in a legacy encoding opens that very file).
Connection OpenDatabase(std::string_view location);
// Opens a connection at location for reading only: never creates the file and never writes to it
// (a statement that would write fails with SQLITE_READONLY). A location starting with "file:" is
// read as a URI. Registers the Unicode SQL functions and the NOCASE collation like OpenDatabase.
Connection OpenDatabaseReadOnly(std::string_view location);
void CloseDatabase(Connection& connection);
// OpenDatabase at the current location, counted by the location object.
Connection OpenCurrentDatabase();

// An explicit transaction on a connection: everything done between construction and Commit
// becomes visible at once; leaving the scope without Commit (an exception) rolls it all back.
// A deferred transaction takes its locks as its statements need them; an immediate one takes the
// write lock at once (waiting for another writer up to the busy timeout), so that what it reads
// first stays true until it commits.
class Transaction {
 public:
  enum class Kind { kDeferred, kImmediate };

  explicit Transaction(Connection& connection, Kind kind = Kind::kDeferred);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  Connection& connection_;
  bool open_ = true;
};

namespace detail {
Statement PrepareText(Connection& connection, const std::string& sql);

inline FormatArg TemplateArg(SqlName name) { return FormatArg(name.text()); }
template <std::integral T>
FormatArg TemplateArg(T value) {
  return FormatArg(value);
}
}  // namespace detail

template <typename T>
concept SqlTemplateValue = std::same_as<T, SqlName> || std::integral<T>;

// Formats the template like printf ("%s" takes a name from a fixed list, "%d" / "%03d" an
// integer), then prepares it with SQLite's UTF-16 prepare. Values from outside the program never
// reach this text: they are bound with Bind.
template <SqlTemplateValue... Args>
Statement Prepare(Connection& connection, SqlTemplate sqlTemplate, const Args&... args) {
  return detail::PrepareText(connection, Format(sqlTemplate.text(), detail::TemplateArg(args)...));
}

}  // namespace zeta::DataBase
