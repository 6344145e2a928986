#include "database/migrations.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "database/reference_tables.h"
#include "database_fixture.h"
#include "resources/string_ids.h"

namespace zeta::DataBase::test {
namespace {

struct VersionRow {
  std::int32_t id;
  std::int32_t version;
  std::int64_t appliedon;
};

std::vector<VersionRow> VersionRows(Connection& db) {
  std::vector<VersionRow> rows;
  Prepare(db, "SELECT id, version, appliedon FROM 'versioninfo' ORDER BY id;")
      .ForEachRow([&rows](const Statement& row) {
        rows.push_back({row.ColumnInt(0), row.ColumnInt(1), row.ColumnInt64(2)});
      });
  return rows;
}

bool TableExists(Connection& db, std::string_view table) {
  return QueryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;",
                   table) == "1";
}

constexpr const char* kMigration1Tables[] = {"components", "aliases", "density",
                                             "fugacity",   "octane",  "senskoef"};
constexpr const char* kMigration2Tables[] = {"octTbl_gost_589_2014", "octTbl_gost_34858_2022",
                                             "octTbl_gost_52087_2018"};

class MigrationsTest : public DatabaseTest {};

TEST_F(MigrationsTest, NewFileGetsBothMigrationsEachRecorded) {
  const std::string path = MigratedDatabase();
  EXPECT_TRUE(messages_.shown.empty());
  Connection db = OpenDatabase(path);
  const std::vector<VersionRow> rows = VersionRows(db);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].version, 1);
  EXPECT_EQ(rows[1].version, 2);
  EXPECT_LE(rows[0].appliedon, rows[1].appliedon);
  EXPECT_GT(rows[0].appliedon, 1'700'000'000);  // seconds since 1970, not some other unit
  EXPECT_EQ(CurrentSchemaVersion(db), 2);
  EXPECT_EQ(QueryText(db, "PRAGMA encoding;"), "UTF-16le");
}

TEST_F(MigrationsTest, NewFileHoldsEveryReferenceRow) {
  Connection db = OpenDatabase(MigratedDatabase());
  struct Case {
    SqlName table;
    std::int64_t rows;
  };
  const Case cases[] = {
      {"components", 31},
      {"aliases", 62},
      {"density", 27},
      {"fugacity", 25},
      {"octane", 23},
      {"senskoef", 31},
      {kOctaneTableGost589_2014, 23},
      {kOctaneTableGost34858_2022, 23},
      {kOctaneTableGost52087_2018, 23},
  };
  for (const Case& c : cases) EXPECT_EQ(CountRows(db, c.table), c.rows) << c.table.text();
}

TEST_F(MigrationsTest, AnUpToDateDatabaseIsLeftAsItIs) {
  const std::string path = MigratedDatabase();
  const std::string before = ReadBytes(path);
  RunMigrations(messages_);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(MigrationsTest, VersionOneGetsOnlyMigrationTwo) {
  const std::string path = PathOf("plugZeta.sqlite");
  {
    Connection db = OpenDatabase(path);
    Prepare(db,
            "CREATE TABLE 'versioninfo' (id INTEGER PRIMARY KEY, version INTEGER, appliedon "
            "INTEGER NOT NULL);")
        .Execute();
    M001InitDataBase().Up(db);
    Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (1, 1000);").Execute();
  }
  DataBaseConnectionBase::Instance().SetLocation(path);
  RunMigrations(messages_);  // migration 1 again would fail: its tables exist

  Connection db = OpenDatabase(path);
  const std::vector<VersionRow> rows = VersionRows(db);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].version, 2);
  for (const char* table : kMigration2Tables) EXPECT_TRUE(TableExists(db, table)) << table;
  EXPECT_EQ(CountRows(db, "components"), 31);
}

class NewerDatabaseTest : public MigrationsTest,
                          public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(NewerDatabaseTest, ShowsTheMessageAndChangesNothing) {
  const std::string path = MigratedDatabase();
  {
    Connection db = OpenDatabase(path);
    Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (?, ?);")
        .Bind(GetParam(), std::int64_t{4'000'000'000})
        .Execute();
  }
  const std::string before = ReadBytes(path);
  RunMigrations(messages_);
  EXPECT_EQ(messages_.shown, std::vector<std::int32_t>{ids::kDatabaseNewerThanProgram});
  EXPECT_EQ(ReadBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Versions, NewerDatabaseTest, ::testing::Values(3, -1));

TEST_F(MigrationsTest, CurrentVersionIsTheLatestByTimeThenById) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::int64_t>> rows;  // version (SQL text), appliedon
    std::int32_t expected;
  };
  const Case cases[] = {
      {"empty table", {}, 0},
      {"equal time, larger id wins", {{"2", 100}, {"1", 100}}, 1},
      {"later time wins over larger id", {{"1", 200}, {"2", 100}}, 1},
      {"NULL version reads 0", {{"2", 100}, {"NULL", 200}}, 0},
  };
  for (const Case& c : cases) {
    Connection db = OpenDatabase(":memory:");
    Prepare(db,
            "CREATE TABLE 'versioninfo' (id INTEGER PRIMARY KEY, version INTEGER, appliedon "
            "INTEGER NOT NULL);")
        .Execute();
    for (const auto& [version, appliedon] : c.rows) {
      const bool isNull = std::string_view(version) == "NULL";
      Statement insert =
          isNull ? Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (NULL, ?);")
                 : Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (?, ?);");
      if (isNull) {
        insert.Bind(appliedon);
      } else {
        insert.Bind(std::stoi(version), appliedon);
      }
      insert.Execute();
    }
    EXPECT_EQ(CurrentSchemaVersion(db), c.expected) << c.name;
  }
}

TEST_F(MigrationsTest, NullVersionRunsMigrationOneAgainWhichFailsAtItsFirstCreate) {
  const std::string path = MigratedDatabase();
  {
    Connection db = OpenDatabase(path);
    Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (NULL, 4000000000);")
        .Execute();
  }
  try {
    RunMigrations(messages_);
    FAIL() << "migration 1 must fail on its existing tables";
  } catch (const SqlException& error) {
    // SQLite finds an existing table while preparing the CREATE, so the failure is a prepare
    // failure: no statement SQL, but the attempted text says which statement it was.
    EXPECT_EQ(error.code(), SQLITE_ERROR);
    EXPECT_STREQ(error.what(), "table [components] already exists");
    EXPECT_FALSE(error.sql().has_value());
    EXPECT_EQ(error.attempted().rfind("CREATE TABLE [components] (", 0), 0u) << error.attempted();
  }
  Connection db = OpenDatabase(path);
  EXPECT_EQ(VersionRows(db).size(), 3u);  // nothing recorded for the failed run
}

TEST_F(MigrationsTest, FailurePartWayLeavesNothingOfTheMigrationAndTheNextStartCompletes) {
  const std::string path = PathOf("plugZeta.sqlite");
  {
    Connection db = OpenDatabase(path);
    Prepare(db, "CREATE TABLE density (x);").Execute();
  }
  DataBaseConnectionBase::Instance().SetLocation(path);
  try {
    RunMigrations(messages_);
    FAIL() << "the CREATE of density must fail";
  } catch (const SqlException& error) {
    EXPECT_EQ(error.attempted().rfind("CREATE TABLE density (", 0), 0u) << error.attempted();
  }
  {
    Connection db = OpenDatabase(path);
    EXPECT_FALSE(TableExists(db, "components"));  // rolled back with the rest of the migration
    EXPECT_FALSE(TableExists(db, "aliases"));
    EXPECT_FALSE(TableExists(db, "fugacity"));
    EXPECT_TRUE(VersionRows(db).empty());
    Prepare(db, "DROP TABLE density;").Execute();  // the cause of the failure goes
  }
  RunMigrations(messages_);
  Connection db = OpenDatabase(path);
  EXPECT_EQ(CountRows(db, "components"), 31);
  EXPECT_EQ(CountRows(db, "aliases"), 62);
  EXPECT_EQ(VersionRows(db).size(), 2u);
}

// Foreign keys are on for every connection, so the referring tables must go before [components].
TEST_F(MigrationsTest, DownDropsWhatUpCreated) {
  Connection db = OpenDatabase(MigratedDatabase());
  M002OctaneTables().Down(db);
  for (const char* table : kMigration2Tables) EXPECT_FALSE(TableExists(db, table)) << table;
  M001InitDataBase().Down(db);
  for (const char* table : kMigration1Tables) EXPECT_FALSE(TableExists(db, table)) << table;
  EXPECT_TRUE(TableExists(db, "versioninfo"));
  M001InitDataBase().Up(db);  // a clean slate again
  EXPECT_EQ(CountRows(db, "senskoef"), 31);
  EXPECT_THROW(M002OctaneTables().Down(db), SqlException);  // its tables are gone already
}

TEST_F(MigrationsTest, ForeignKeysAndUniqueAliasesAreEnforced) {
  Connection db = OpenDatabase(MigratedDatabase());
  struct Case {
    const char* name;
    SqlTemplate sql;
  };
  const Case cases[] = {
      {"senskoef of an unknown component",
       "INSERT INTO [senskoef] (g33012b, compid) VALUES (1, 999);"},
      {"alias of an unknown component",
       "INSERT INTO [aliases] (locale, alias, compid) VALUES ('ru', 'азот', 999);"},
      {"duplicate alias in a locale",
       "INSERT INTO [aliases] (locale, alias, compid) VALUES ('ru', 'н-бутан', 10);"},
  };
  for (const Case& c : cases) {
    try {
      Prepare(db, c.sql).Execute();
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const SqlException& error) {
      EXPECT_EQ(error.code(), SQLITE_CONSTRAINT) << c.name;
      EXPECT_EQ(error.sql(), std::string(c.sql.text())) << c.name;
    }
  }
  // The same alias in the other locale, and a known component, are fine.
  Prepare(db, "INSERT INTO [aliases] (locale, alias, compid) VALUES ('en', 'н-бутан', 10);")
      .Execute();
  EXPECT_EQ(CountRows(db, "aliases"), 63);
}

}  // namespace
}  // namespace zeta::DataBase::test
