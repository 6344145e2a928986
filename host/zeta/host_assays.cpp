/*
 * Reads the host's assay list from its SQLite database, opened read-only, into HostAssay values in
 * id order, and checks wanted ids against that list. Handles and statements are held by
 * unique_ptrs with custom deleters, so every throw path closes them. Any open, prepare or step
 * failure becomes a std::runtime_error carrying the path and SQLite's message.
 */
#include "host_assays.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace zeta::cli {
namespace {

// These deleters let unique_ptr close the connection and finalize the statement on every return or
// throw.
struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

std::string Text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  // A NULL column reads as an empty string.
  return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
}

}  // namespace

std::vector<HostAssay> ListHostAssays(const std::filesystem::path& database) {
  const std::string path = database.string();
  // A missing file gets its own message here instead of an open error.
  if (!std::filesystem::is_regular_file(database)) {
    throw std::runtime_error("no host database " + path);
  }
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  // The handle is wrapped before the result is checked, because SQLite may hand back a connection
  // even when the open fails; it still has to be closed, and its message is used.
  std::unique_ptr<sqlite3, CloseDatabase> db(raw);
  if (opened != SQLITE_OK) {
    throw std::runtime_error("cannot open the host database " + path + ": " +
                             (db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened)));
  }
  static constexpr const char* kQuery =
      "SELECT id, sample, method, filename, date, iscalibration, ishidden, isdeleted "
      "FROM [assay] ORDER BY id;";
  sqlite3_stmt* rawStatement = nullptr;
  if (sqlite3_prepare_v2(db.get(), kQuery, -1, &rawStatement, nullptr) != SQLITE_OK) {
    throw std::runtime_error("cannot read the assays of the host database " + path + ": " +
                             sqlite3_errmsg(db.get()));
  }
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(rawStatement);
  std::vector<HostAssay> assays;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
    HostAssay assay;
    assay.id = sqlite3_column_int(statement.get(), 0);
    assay.sample = Text(statement.get(), 1);
    assay.method = Text(statement.get(), 2);
    assay.fileName = Text(statement.get(), 3);
    // The date is kept as the raw integer stored in the column.
    assay.date = sqlite3_column_int64(statement.get(), 4);
    assay.calibration = sqlite3_column_int(statement.get(), 5) != 0;
    // Hidden and deleted both count as hidden.
    assay.hidden =
        sqlite3_column_int(statement.get(), 6) != 0 || sqlite3_column_int(statement.get(), 7) != 0;
    assays.push_back(std::move(assay));
  }
  // Any step result other than SQLITE_DONE after the rows is a read error, even if some rows were
  // already taken.
  if (step != SQLITE_DONE) {
    throw std::runtime_error("cannot read the assays of the host database " + path + ": " +
                             sqlite3_errmsg(db.get()));
  }
  return assays;
}

std::vector<std::int32_t> UnknownAssays(const std::vector<HostAssay>& assays,
                                        const std::vector<std::int32_t>& wanted) {
  std::vector<std::int32_t> unknown;
  // Each wanted id is checked by a linear scan; the order of wanted is kept, and a repeated
  // unknown id is reported each time.
  for (const std::int32_t id : wanted) {
    const bool known = std::any_of(assays.begin(), assays.end(),
                                   [id](const HostAssay& assay) { return assay.id == id; });
    if (!known) unknown.push_back(id);
  }
  return unknown;
}

}  // namespace zeta::cli
