/*
 * Runs the reference-table lookups as parameterised queries on the reader's own connection. Every
 * public lookup goes through Db(), which opens the connection on first use and again whenever it
 * is found closed. Table and column names are formatted into bracketed identifiers, and the key is
 * bound as text. Each query then goes to one of three row readers, each of which falls back to a
 * fixed or caller-chosen value when no row comes back.
 */
#include "physprops/reference_reader.h"

#include <string>

namespace zeta::physprops {
namespace {

using DataBase::Prepare;
using DataBase::SqlName;
using DataBase::Statement;

// Starts from preset and overwrites it with column 0 of each row. No row gives preset, and several
// rows give the last row's value.
double ReadDouble(Statement&& statement, double preset) {
  double value = preset;
  statement.ForEachRow([&](const Statement& row) { value = row.ColumnDouble(0); });
  return value;
}

// Like ReadDouble for two columns, with {0, 0} as the fixed result when no row is returned.
std::pair<double, double> ReadTwoDoubles(Statement&& statement) {
  std::pair<double, double> values{0.0, 0.0};
  statement.ForEachRow([&](const Statement& row) {
    values = {row.ColumnDouble(0), row.ColumnDouble(1)};
  });
  return values;
}

std::int32_t ReadInt(Statement&& statement, std::int32_t preset) {
  std::int32_t value = preset;
  statement.ForEachRow([&](const Statement& row) { value = row.ColumnInt(0); });
  return value;
}

}  // namespace

// Checked on every lookup, so a connection found closed is reopened and counted again. The relaxed
// increment only has to keep a consistent total and orders no other memory.
DataBase::Connection& ReferenceReader::Db() {
  if (!db_.isOpen()) {
    db_ = DataBase::OpenDatabase(DataBase::DataBaseConnectionBase::Instance().location());
    opened_.fetch_add(1, std::memory_order_relaxed);
  }
  return db_;
}

// COUNT(*) yields one row even for an unknown key, so the preset 0 is reached only if the query
// returns nothing.
std::int32_t ReferenceReader::DensityRowCount(std::string_view key) {
  return ReadInt(
      Prepare(Db(), "SELECT COUNT(*) AS Cnt FROM density WHERE Name = ?;").Bind(std::string(key)),
      0);
}

double ReferenceReader::DensityValue(std::string_view key, SqlName column) {
  return ReadDouble(
      Prepare(Db(), "SELECT [%s] FROM density WHERE Name = ?;", column).Bind(std::string(key)),
      0.0);
}

std::pair<double, double> ReferenceReader::DensityValues(std::string_view key, SqlName first,
                                                         SqlName second) {
  return ReadTwoDoubles(Prepare(Db(), "SELECT [%s], [%s] FROM density WHERE Name = ?;", first,
                                second)
                            .Bind(std::string(key)));
}

double ReferenceReader::FugacityValue(std::string_view key, SqlName column) {
  return ReadDouble(
      Prepare(Db(), "SELECT [%s] FROM fugacity WHERE Name = ?;", column).Bind(std::string(key)),
      0.0);
}

std::pair<double, double> ReferenceReader::FugacityValues(std::string_view key, SqlName first,
                                                          SqlName second) {
  return ReadTwoDoubles(Prepare(Db(), "SELECT [%s], [%s] FROM fugacity WHERE Name = ?;", first,
                                second)
                            .Bind(std::string(key)));
}

// -1 tells "no row" apart from any stored molar mass.
double ReferenceReader::MolarMass(std::string_view key) {
  return ReadDouble(Prepare(Db(), "SELECT mm FROM fugacity WHERE Name = ?;").Bind(std::string(key)),
                    -1.0);
}

double ReferenceReader::OctaneValue(SqlName table, SqlName column, std::string_view key,
                                    double preset) {
  return ReadDouble(
      Prepare(Db(), "SELECT [%s] FROM [%s] WHERE name = ?;", column, table).Bind(std::string(key)),
      preset);
}

// -1 tells "no row" apart from any stored id; FugacityRowId uses the same convention.
std::int32_t ReferenceReader::DensityRowId(std::string_view key) {
  return ReadInt(Prepare(Db(), "SELECT id FROM density WHERE Name = ?;").Bind(std::string(key)),
                 -1);
}

std::int32_t ReferenceReader::FugacityRowId(std::string_view key) {
  return ReadInt(Prepare(Db(), "SELECT id FROM fugacity WHERE Name = ?;").Bind(std::string(key)),
                 -1);
}

}  // namespace zeta::physprops
