/*
 * Creates and upgrades the reference database schema. ApplyMigrations reads the newest version
 * recorded in 'versioninfo' (0 when none) and, while it is below the number of known migrations,
 * runs that migration's Up and records version + 1, each step in its own immediate transaction.
 * Before 'versioninfo' is created, a file that has no such table must hold no table at all.
 * Migration 1 creates and seeds the components, aliases, density, fugacity, octane and sensitivity
 * tables; migration 2 creates and seeds the three octane blending tables. When the database ends
 * exactly at the known version, CheckReferenceTables compares the table columns with
 * kReferenceTables, and any refusal is thrown as SqlException.
 */
#include "database/migrations.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "database/reference_tables.h"
#include "database/seed/seed_data.h"
#include "resources/string_ids.h"

namespace zeta::DataBase {
namespace {

// ---- schema versions ---------------------------------------------------------------------------

constexpr SqlTemplate kCreateVersionInfo =
    "CREATE TABLE IF NOT EXISTS 'versioninfo' (id INTEGER PRIMARY KEY, version INTEGER, appliedon "
    "INTEGER NOT NULL);";
// The newest entry wins. The id breaks a tie between two versions recorded within the same second.
constexpr SqlTemplate kSelectCurrentVersion =
    "SELECT version FROM 'versioninfo' ORDER BY appliedon DESC, id DESC LIMIT 1;";
// The version is the count of migrations applied; appliedon holds whole seconds of the system
// clock.
constexpr SqlTemplate kInsertVersion =
    "INSERT INTO 'versioninfo' (version, appliedon) VALUES (?, ?);";
// The columns of a table (none when there is no such table), as SQLite resolves the name.
constexpr SqlTemplate kSelectColumns = "SELECT name, type FROM pragma_table_info(?);";
// A table that is no part of SQLite itself, in name order.
constexpr SqlTemplate kSelectFirstTable =
    "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
    "ORDER BY name LIMIT 1;";
constexpr std::string_view kVersionTable = "versioninfo";

std::int64_t SecondsSinceEpoch() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

void RecordVersion(Connection& db, std::int32_t version) {
  Prepare(db, kInsertVersion).Bind(version, SecondsSinceEpoch()).Execute();
}

struct Column {
  std::string name;
  std::string type;  // as declared
};

std::vector<Column> ColumnsOf(Connection& db, std::string_view table) {
  std::vector<Column> columns;
  Prepare(db, kSelectColumns).Bind(table).ForEachRow([&columns](const Statement& row) {
    columns.push_back({row.ColumnText(0), row.ColumnText(1)});
  });
  return columns;
}

// A file without 'versioninfo' becomes a reference database only when it holds no table at all
// (a new file). Another program's database is refused, not given the reference tables.
void RefuseAnotherProgramsDatabase(Connection& db) {
  // The text stays empty when the file has no table of its own, which is the only case accepted.
  std::string table;
  Prepare(db, kSelectFirstTable).ForEachRow([&table](const Statement& row) {
    table = row.ColumnText(0);
  });
  if (table.empty()) return;
  // The error names the first table in name order, with SQLite's "not a database" code.
  throw SqlException(
      Format("not a reference database: it holds table [%s] and no table 'versioninfo'", table),
      SQLITE_NOTADB, std::string(kSelectFirstTable.text()));
}

// ---- migration 1 -------------------------------------------------------------------------------

constexpr SqlTemplate kCreateComponents =
    "CREATE TABLE [components] (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE, "
    "k_G33012_Tbl9 REAL, k_G10679_Tbl3 REAL, k_G10679_Tbl4 REAL, k_G10679_19_FID REAL, "
    "k_G10679_19_TCD_mass REAL, k_G10679_19_TCD_MM REAL, minConc_G10679_19_mass REAL, "
    "maxConc_G10679_19_mass REAL, minConc_G10679_19_MM REAL, maxConc_G10679_19_MM REAL);";
// Eleven parameters, bound by CreateComponents in this column order.
constexpr SqlTemplate kInsertComponent =
    "INSERT INTO [components] (name, k_G33012_Tbl9, k_G10679_Tbl3, k_G10679_Tbl4, "
    "k_G10679_19_FID, k_G10679_19_TCD_mass, k_G10679_19_TCD_MM, minConc_G10679_19_mass, "
    "maxConc_G10679_19_mass, minConc_G10679_19_MM, maxConc_G10679_19_MM) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
// With AUTOINCREMENT, ids grow with each insert into the new table, so id order is insertion
// order, which is the seed order.
constexpr SqlTemplate kSelectComponentIds = "SELECT id FROM [components] ORDER BY id;";

// A duplicate alias within one locale fails the insert, and the whole migration rolls back with
// its transaction.
constexpr SqlTemplate kCreateAliases =
    "CREATE TABLE [aliases] (id INTEGER PRIMARY KEY AUTOINCREMENT, locale TEXT, alias TEXT, "
    "compid INTEGER REFERENCES components(id), UNIQUE(locale, alias));";
constexpr SqlTemplate kInsertAlias =
    "INSERT INTO [aliases] (locale, alias, compid) VALUES(?, ?, ?);";

// Name plus 21 temperature columns from −50 to 50 in steps of 5; kInsertDensity takes 22
// parameters in that order.
constexpr SqlTemplate kCreateDensity =
    "CREATE TABLE density (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT UNIQUE, [T - 50] REAL, "
    "[T - 45] REAL, [T - 40] REAL, [T - 35] REAL, [T - 30] REAL, [T - 25] REAL, [T - 20] REAL, "
    "[T - 15] REAL, [T - 10] REAL, [T - 5]  REAL, T0 REAL, T5 REAL, T10 REAL, T15 REAL, T20 REAL, "
    "T25 REAL, T30 REAL, T35 REAL, T40 REAL, T45 REAL, T50 REAL);";
constexpr SqlTemplate kInsertDensity =
    "INSERT INTO [density] (Name, [T - 50], [T - 45], [T - 40], [T - 35], [T - 30], [T - 25], "
    "[T - 20], [T - 15], [T - 10], [T - 5], T0, T5, T10, T15, T20, T25, T30, T35, T40, T45, T50) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

// Name, mm, then a grid of 4 temperatures by 8 pressures. A seed row's values must match the
// columns after Name in number and order.
constexpr SqlTemplate kCreateFugacity =
    "CREATE TABLE fugacity (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT UNIQUE, mm REAL, "
    "[T-40P005] REAL, [T-40P010] REAL, [T-40P050] REAL, [T-40P100] REAL, [T-40P150] REAL, "
    "[T-40P200] REAL, [T-40P250] REAL, [T-40P300] REAL, [T-35P005] REAL, [T-35P010] REAL, "
    "[T-35P050] REAL, [T-35P100] REAL, [T-35P150] REAL, [T-35P200] REAL, [T-35P250] REAL, "
    "[T-35P300] REAL, [T-20P005] REAL, [T-20P010] REAL, [T-20P050] REAL, [T-20P100] REAL, "
    "[T-20P150] REAL, [T-20P200] REAL, [T-20P250] REAL, [T-20P300] REAL, T45P005 REAL, "
    "T45P010 REAL, T45P050 REAL, T45P100 REAL, T45P150 REAL, T45P200 REAL, T45P250 REAL, "
    "T45P300 REAL);";
constexpr SqlTemplate kInsertFugacity =
    "INSERT INTO [fugacity] (Name, mm, [T-40P005], [T-40P010], [T-40P050], [T-40P100], "
    "[T-40P150], [T-40P200], [T-40P250], [T-40P300], [T-35P005], [T-35P010], [T-35P050], "
    "[T-35P100], [T-35P150], [T-35P200], [T-35P250], [T-35P300], [T-20P005], [T-20P010], "
    "[T-20P050], [T-20P100], [T-20P150], [T-20P200], [T-20P250], [T-20P300], T45P005, T45P010, "
    "T45P050, T45P100, T45P150, T45P200, T45P250, T45P300) "
    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?);";

// The columns are declared in the order 2, 1, 3, but kInsertOctane names them 1, 2, 3. Values pair
// with columns by name, so the declared order does not matter.
constexpr SqlTemplate kCreateOctane =
    "CREATE TABLE octane (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT UNIQUE, oct_num_2 REAL, "
    "oct_num_1 REAL, oct_num_3 REAL);";
constexpr SqlTemplate kInsertOctane =
    "INSERT INTO [octane] (Name, oct_num_1, oct_num_2, oct_num_3) VALUES(?, ?, ?, ?);";

// compid refers to [components], so this table must be created after [components] is filled.
constexpr SqlTemplate kCreateSensitivity =
    "CREATE TABLE senskoef (id INTEGER PRIMARY KEY AUTOINCREMENT, g33012b REAL, dtp_G10679 REAL, "
    "pid_G10679 REAL, fid_g10679_2019 REAL, tcd_g10679_2019_mass REAL, tcd_g10679_2019_mm REAL, "
    "compid INTEGER REFERENCES components(id));";
constexpr SqlTemplate kInsertSensitivity =
    "INSERT INTO [senskoef] (g33012b, dtp_G10679, pid_G10679, fid_g10679_2019, "
    "tcd_g10679_2019_mass, tcd_g10679_2019_mm, compid) VALUES(?, ?, ?, ?, ?, ?, ?);";

// [components] goes last: with foreign keys on, dropping it while [aliases] or [senskoef] still
// refer to it fails on the foreign key constraint.
constexpr SqlTemplate kDropMigration1Tables[] = {"DROP TABLE aliases;",  "DROP TABLE density;",
                                                 "DROP TABLE fugacity;", "DROP TABLE octane;",
                                                 "DROP TABLE senskoef",  "DROP TABLE components;"};

// ---- migration 2 -------------------------------------------------------------------------------

constexpr SqlTemplate kCreateOctaneTables[] = {
    "CREATE TABLE octTbl_gost_589_2014 (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE, "
    "octane_molar REAL, octane_mass REAL, octane_volume REAL);",
    "CREATE TABLE octTbl_gost_34858_2022 (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE, "
    "octane_molar REAL, octane_mass REAL, octane_volume REAL);",
    "CREATE TABLE octTbl_gost_52087_2018 (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE, "
    "octane_molar REAL, octane_mass REAL, octane_volume REAL);"};
// SeedOctaneTable fills "%s" with one of the three fixed table names; the row values are bound.
constexpr SqlTemplate kInsertOctaneBlending =
    "INSERT INTO [%s] (name, octane_molar, octane_mass, octane_volume) VALUES(?, ?, ?, ?);";

constexpr SqlTemplate kDropMigration2Tables[] = {"DROP TABLE octTbl_gost_589_2014;",
                                                 "DROP TABLE octTbl_gost_34858_2022;",
                                                 "DROP TABLE octTbl_gost_52087_2018;"};

// ---- the tables the migrations make, as checked after migrating ---------------------------------

struct ReferenceColumn {
  // The expected column name and declared type, both compared without regard to case.
  std::string_view name;
  std::string_view type;
};

// A reference table and the columns its readers need: the named ones with their types, then
// further columns each of type REAL (the density and fugacity grids).
struct ReferenceTable {
  // The table name as listed, used both to query its columns and in error texts.
  SqlName name;
  std::span<const ReferenceColumn> columns;
  // Defaults to empty; only the density and fugacity grids add REAL columns here.
  std::span<const SqlName> realColumns = {};
};

// Listed order does not matter: CheckColumn finds each column by name, and further columns in the
// table are allowed.
constexpr ReferenceColumn kComponentsColumns[] = {{"id", "INTEGER"},
                                                  {"name", "TEXT"},
                                                  {"k_G33012_Tbl9", "REAL"},
                                                  {"k_G10679_Tbl3", "REAL"},
                                                  {"k_G10679_Tbl4", "REAL"},
                                                  {"k_G10679_19_FID", "REAL"},
                                                  {"k_G10679_19_TCD_mass", "REAL"},
                                                  {"k_G10679_19_TCD_MM", "REAL"},
                                                  {"minConc_G10679_19_mass", "REAL"},
                                                  {"maxConc_G10679_19_mass", "REAL"},
                                                  {"minConc_G10679_19_MM", "REAL"},
                                                  {"maxConc_G10679_19_MM", "REAL"}};
constexpr ReferenceColumn kAliasesColumns[] = {
    {"id", "INTEGER"}, {"locale", "TEXT"}, {"alias", "TEXT"}, {"compid", "INTEGER"}};
// Density's fixed columns; its temperature columns come from kDensityColumns.
constexpr ReferenceColumn kKeyedGridColumns[] = {{"ID", "INTEGER"}, {"Name", "TEXT"}};
constexpr ReferenceColumn kFugacityKeyColumns[] = {
    {"ID", "INTEGER"}, {"Name", "TEXT"}, {"mm", "REAL"}};
constexpr ReferenceColumn kOctaneColumns[] = {{"ID", "INTEGER"},
                                              {"Name", "TEXT"},
                                              {"oct_num_2", "REAL"},
                                              {"oct_num_1", "REAL"},
                                              {"oct_num_3", "REAL"}};
constexpr ReferenceColumn kSensitivityColumns[] = {{"id", "INTEGER"},
                                                   {"g33012b", "REAL"},
                                                   {"dtp_G10679", "REAL"},
                                                   {"pid_G10679", "REAL"},
                                                   {"fid_g10679_2019", "REAL"},
                                                   {"tcd_g10679_2019_mass", "REAL"},
                                                   {"tcd_g10679_2019_mm", "REAL"},
                                                   {"compid", "INTEGER"}};
// Shared by the three blending tables, which are created identically.
constexpr ReferenceColumn kOctaneBlendingColumns[] = {{"ID", "INTEGER"},
                                                      {"name", "TEXT"},
                                                      {"octane_molar", "REAL"},
                                                      {"octane_mass", "REAL"},
                                                      {"octane_volume", "REAL"}};

// Every table of migrations 1 and 2, in the order they are created.
constexpr ReferenceTable kReferenceTables[] = {
    {"components", kComponentsColumns},
    {"aliases", kAliasesColumns},
    {"density", kKeyedGridColumns, kDensityColumns},
    {"fugacity", kFugacityKeyColumns, kFugacityColumns},
    {"octane", kOctaneColumns},
    {"senskoef", kSensitivityColumns},
    {kOctaneTableGost589_2014, kOctaneBlendingColumns},
    {kOctaneTableGost34858_2022, kOctaneBlendingColumns},
    {kOctaneTableGost52087_2018, kOctaneBlendingColumns}};

// SQL names and type names do not depend on case.
bool SameName(std::string_view a, std::string_view b) {
  // Only ASCII A–Z are folded; every other byte must match exactly. Example: "Real" matches
  // "REAL".
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

void CheckColumn(const ReferenceTable& table, const std::vector<Column>& present,
                 std::string_view name, std::string_view type) {
  // Takes the first present column whose name matches without regard to case.
  const auto found = std::find_if(present.begin(), present.end(), [name](const Column& column) {
    return SameName(column.name, name);
  });
  if (found == present.end()) {
    throw SqlException(Format("reference table [%s] has no column [%s]", table.name.text(), name),
                       SQLITE_ERROR, std::string(kSelectColumns.text()));
  }
  // An empty declared type never matches, since every expected type is non-empty.
  if (!SameName(found->type, type)) {
    throw SqlException(
        Format("column [%s] of reference table [%s] is %s, not %s", name, table.name.text(),
               found->type.empty() ? std::string("untyped") : found->type, type),
        SQLITE_ERROR, std::string(kSelectColumns.text()));
  }
}

// Refuses a database whose reference tables lack a column the readers need, or have it with
// another type, naming the first such table and column.
void CheckReferenceTables(Connection& db) {
  // The first failure throws, so the message names the first offending table in list order.
  for (const ReferenceTable& table : kReferenceTables) {
    const std::vector<Column> present = ColumnsOf(db, table.name.text());
    if (present.empty()) {
      throw SqlException(Format("reference table [%s] is missing", table.name.text()), SQLITE_ERROR,
                         std::string(kSelectColumns.text()));
    }
    for (const ReferenceColumn& column : table.columns) {
      CheckColumn(table, present, column.name, column.type);
    }
    for (const SqlName column : table.realColumns) {
      CheckColumn(table, present, column.text(), "REAL");
    }
  }
}

// ---- helpers -----------------------------------------------------------------------------------

void ExecuteAll(Connection& db, std::span<const SqlTemplate> statements) {
  // Runs in array order. A failing statement throws and stops the rest, and the caller's
  // transaction undoes the ones already run.
  for (const SqlTemplate& statement : statements) Prepare(db, statement).Execute();
}

std::vector<std::int32_t> ComponentIds(Connection& db) {
  std::vector<std::int32_t> ids;
  Prepare(db, kSelectComponentIds).ForEachRow([&ids](const Statement& row) {
    ids.push_back(row.ColumnInt(0));
  });
  return ids;
}

// Each seed row gets its own prepared statement, which Execute finalizes.
void CreateComponents(Connection& db) {
  Prepare(db, kCreateComponents).Execute();
  for (const seed::ComponentRow& c : seed::Components()) {
    Prepare(db, kInsertComponent)
        .Bind(c.name, c.k_G33012_Tbl9, c.k_G10679_Tbl3, c.k_G10679_Tbl4, c.k_G10679_19_FID,
              c.k_G10679_19_TCD_mass, c.k_G10679_19_TCD_MM, c.minConc_G10679_19_mass,
              c.maxConc_G10679_19_mass, c.minConc_G10679_19_MM, c.maxConc_G10679_19_MM)
        .Execute();
  }
}

// The k-th seed component takes the k-th id of [components] in id order.
void CreateAliases(Connection& db) {
  // The table must exist before ComponentIds is read, and ComponentIds must run after
  // CreateComponents.
  Prepare(db, kCreateAliases).Execute();
  const std::vector<std::int32_t> ids = ComponentIds(db);
  const auto components = seed::Components();
  for (std::size_t k = 0; k < components.size(); ++k) {
    // Each component gets a Russian alias and an English one equal to its name. ids.at throws
    // std::out_of_range if there are fewer ids than seed rows.
    Prepare(db, kInsertAlias).Bind("ru", components[k].russianAlias, ids.at(k)).Execute();
    Prepare(db, kInsertAlias).Bind("en", components[k].name, ids.at(k)).Execute();
  }
}

template <std::size_t N>
void InsertCsvRows(Connection& db, SqlTemplate insert, std::span<const seed::CsvSeedRow<N>> rows) {
  for (const seed::CsvSeedRow<N>& row : rows) {
    // Unpacks the row's values after its name, in the order of the insert's columns after Name.
    std::apply(
        [&](const auto&... values) { Prepare(db, insert).Bind(row.name, values...).Execute(); },
        row.values);
  }
}

void CreateOctaneNumbers(Connection& db) {
  Prepare(db, kCreateOctane).Execute();
  for (const seed::OctaneRow& row : seed::OctaneNumbers()) {
    // The bind order 1, 2, 3 matches kInsertOctane's column list, not the table's declared order.
    Prepare(db, kInsertOctane)
        .Bind(row.name, row.oct_num_1, row.oct_num_2, row.oct_num_3)
        .Execute();
  }
}

void CreateSensitivityCoefficients(Connection& db) {
  Prepare(db, kCreateSensitivity).Execute();
  const std::vector<std::int32_t> ids = ComponentIds(db);
  const auto rows = seed::SensitivityCoefficients();
  // Like the aliases, the k-th seed row is tied to the k-th component id.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const seed::SensitivityRow& r = rows[k];
    Prepare(db, kInsertSensitivity)
        .Bind(r.g33012b, r.dtp_G10679, r.pid_G10679, r.fid_g10679_2019, r.tcd_g10679_2019_mass,
              r.tcd_g10679_2019_mm, ids.at(k))
        .Execute();
  }
}

void SeedOctaneTable(Connection& db, SqlName table, std::span<const seed::OctaneBlendingRow> rows) {
  for (const seed::OctaneBlendingRow& row : rows) {
    Prepare(db, kInsertOctaneBlending, table)
        .Bind(row.name, row.octane_molar, row.octane_mass, row.octane_volume)
        .Execute();
  }
}

}  // namespace

// Components come first, because aliases and sensitivity coefficients look up their ids and refer
// to them with foreign keys.
void M001InitDataBase::Up(Connection& connection) const {
  CreateComponents(connection);
  CreateAliases(connection);
  Prepare(connection, kCreateDensity).Execute();
  InsertCsvRows(connection, kInsertDensity, seed::Densities());
  Prepare(connection, kCreateFugacity).Execute();
  InsertCsvRows(connection, kInsertFugacity, seed::Fugacities());
  CreateOctaneNumbers(connection);
  CreateSensitivityCoefficients(connection);
}

// See kDropMigration1Tables for why the drop order matters.
void M001InitDataBase::Down(Connection& connection) const {
  ExecuteAll(connection, kDropMigration1Tables);
}

void M002OctaneTables::Up(Connection& connection) const {
  ExecuteAll(connection, kCreateOctaneTables);
  SeedOctaneTable(connection, kOctaneTableGost589_2014, seed::OctaneGost589_2014());
  SeedOctaneTable(connection, kOctaneTableGost34858_2022, seed::OctaneGost34858_2022());
  SeedOctaneTable(connection, kOctaneTableGost52087_2018, seed::OctaneGost52087_2018());
}

void M002OctaneTables::Down(Connection& connection) const {
  ExecuteAll(connection, kDropMigration2Tables);
}

// Entry i takes the schema from version i to i + 1, so a new migration must be appended at the
// end. The objects are function-local statics, built once.
std::span<const IMigration* const> KnownMigrations() {
  static const M001InitDataBase initDataBase;
  static const M002OctaneTables octaneTables;
  static const IMigration* const migrations[] = {&initDataBase, &octaneTables};
  return migrations;
}

std::int64_t CurrentSchemaVersion(Connection& connection) {
  // Stays 0 when no row is recorded, which makes migration 1 the next step.
  std::int64_t version = 0;  // nothing recorded
  Prepare(connection, kSelectCurrentVersion).ForEachRow([&version](const Statement& row) {
    version = row.ColumnInt64(0);
  });
  return version;
}

std::int64_t ApplyMigrations(Connection& db, std::span<const IMigration* const> migrations,
                             IUserMessage& messages) {
  // One transaction a step: the version is read, the migration applied and its version recorded
  // under one write lock, taken at the start. A migration that fails part-way leaves nothing of
  // itself behind (the version table of a new file included), so the next start runs it again
  // from the beginning. A second program starting at the same time waits for the lock and then
  // reads the version the first one recorded, instead of applying the same migration again.
  std::int64_t version = 0;
  for (;;) {
    // The write lock is taken before the version is read, so the read and the step it picks stay
    // consistent.
    Transaction transaction(db, Transaction::Kind::kImmediate);
    // Only a file without 'versioninfo' reaches the check; the table is created inside the step's
    // transaction.
    if (ColumnsOf(db, kVersionTable).empty()) {
      RefuseAnotherProgramsDatabase(db);
      Prepare(db, kCreateVersionInfo).Execute();
    }
    version = CurrentSchemaVersion(db);
    // A negative version, read as unsigned, is above every known one as well.
    if (static_cast<std::uint64_t>(version) >= migrations.size()) {
      transaction.Commit();  // nothing changed; this only ends the transaction
      break;
    }
    const auto next = static_cast<std::size_t>(version);
    // Example: with version 1 and two migrations, next = 1 runs M002 and records 2; the next pass
    // reads 2 ≥ 2 and stops.
    migrations[next]->Up(db);
    RecordVersion(db, static_cast<std::int32_t>(next + 1));
    transaction.Commit();
  }
  // Shown after the lock is released, since the user may take a while to close the message.
  if (static_cast<std::uint64_t>(version) > migrations.size()) {
    // This needs strictly more than the known count, since equal means the database is current. A
    // negative version, taken as unsigned, also ends up here.
    messages.ShowMessage(ids::kDatabaseNewerThanProgram);
  }
  return version;
}

// Opens one counted connection at the current location and runs every pending migration.
void RunMigrations(IUserMessage& messages) {
  Connection db = OpenCurrentDatabase();
  const std::span<const IMigration* const> migrations = KnownMigrations();
  // A database newer than this program may have other tables; it is left as it is.
  if (ApplyMigrations(db, migrations, messages) == static_cast<std::int64_t>(migrations.size())) {
    // The check runs only when the database ends at exactly the version this program knows.
    CheckReferenceTables(db);
  }
  // If something throws earlier, the Connection destructor closes the connection instead.
  CloseDatabase(db);
}

}  // namespace zeta::DataBase
