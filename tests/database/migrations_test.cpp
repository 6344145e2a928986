/*
 * Tests the migration runner against SQLite files in many states: new, up to date, one version
 * behind, newer than the program, damaged, foreign, and in use by another writer. Each test builds
 * a file, calls RunMigrations or ApplyMigrations, then reopens the file to read the 'versioninfo'
 * rows, the table set and the row counts. RunMigrations takes no path, so a test that builds its
 * own file first calls SetLocation on DataBaseConnectionBase::Instance(). Comparing the file's
 * bytes before and after shows that refused or up-to-date files get no write at all. For a
 * failure, the tests check the SqlException's code, text, statement SQL and attempted text.
 */
#include "database/migrations.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

#include "database/reference_tables.h"
#include "database_fixture.h"
#include "resources/string_ids.h"

namespace zeta::DataBase::test {
namespace {

// One 'versioninfo' row as read back. appliedon is 64-bit because it holds seconds since 1970.
struct VersionRow {
  std::int32_t id;
  std::int32_t version;
  std::int64_t appliedon;
};

// Rows come in id order, which is the order they were inserted, so index 0 is the first migration
// recorded. An empty vector means nothing is recorded.
std::vector<VersionRow> VersionRows(Connection& db) {
  std::vector<VersionRow> rows;
  Prepare(db, "SELECT id, version, appliedon FROM 'versioninfo' ORDER BY id;")
      .ForEachRow([&rows](const Statement& row) {
        rows.push_back({row.ColumnInt(0), row.ColumnInt(1), row.ColumnInt64(2)});
      });
  return rows;
}

// QueryText returns count(*) as text, hence the comparison with "1". Only a table counts: a view
// or index of that name gives false.
bool TableExists(Connection& db, std::string_view table) {
  return QueryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?;",
                   table) == "1";
}

// Every table each migration creates, so Up and Down can be checked as a whole.
constexpr const char* kMigration1Tables[] = {"components", "aliases", "density",
                                             "fugacity",   "octane",  "senskoef"};
constexpr const char* kMigration2Tables[] = {"octTbl_gost_589_2014", "octTbl_gost_34858_2022",
                                             "octTbl_gost_52087_2018"};

class MigrationsTest : public DatabaseTest {
 protected:
  // A file of this test's directory holding what migration 1 made, recorded as version 1.
  std::string DatabaseAtVersionOne() {
    const std::string path = PathOf("plugZeta.sqlite");
    Connection db = OpenDatabase(path);
    Transaction transaction(db);  // one commit instead of one per seed row
    Prepare(db,
            "CREATE TABLE 'versioninfo' (id INTEGER PRIMARY KEY, version INTEGER, appliedon "
            "INTEGER NOT NULL);")
        .Execute();
    // Migration 1 is applied directly, not through the runner, so only the INSERT below records
    // it. Its appliedon of 1000 is earlier than any real start time, so rows the runner adds later
    // sort after it.
    M001InitDataBase().Up(db);
    Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (1, 1000);").Execute();
    transaction.Commit();
    return path;
  }
};

// A new file gets both migrations in one start, with no message shown.
TEST_F(MigrationsTest, NewFileGetsBothMigrationsEachRecorded) {
  const std::string path = MigratedDatabase();
  EXPECT_TRUE(messages_.shown.empty());
  Connection db = OpenDatabase(path);
  const std::vector<VersionRow> rows = VersionRows(db);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].version, 1);
  EXPECT_EQ(rows[1].version, 2);
  // Both run in the same start, so the two times may be equal but must not go backwards.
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
  // The row count each seed must produce. A change to a seed must change the matching number here.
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
  // The table name is streamed so a failure says which count was wrong.
  for (const Case& c : cases) EXPECT_EQ(CountRows(db, c.table), c.rows) << c.table.text();
}

// Bytes are compared rather than rows, so even a rewritten but identical version row would fail
// this test.
TEST_F(MigrationsTest, AnUpToDateDatabaseIsLeftAsItIs) {
  const std::string path = MigratedDatabase();
  const std::string before = ReadBytes(path);
  RunMigrations(messages_);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(MigrationsTest, VersionOneGetsOnlyMigrationTwo) {
  const std::string path = DatabaseAtVersionOne();
  DataBaseConnectionBase::Instance().SetLocation(path);
  RunMigrations(messages_);  // migration 1 again would fail: its tables exist

  Connection db = OpenDatabase(path);
  const std::vector<VersionRow> rows = VersionRows(db);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].version, 2);
  // All three tables of migration 2 must now exist.
  for (const char* table : kMigration2Tables) EXPECT_TRUE(TableExists(db, table)) << table;
  // Migration 1's seed still has 31 rows, so nothing was seeded again.
  EXPECT_EQ(CountRows(db, "components"), 31);
}

// The parameter is the version written as the newest row. -1 counts as newer as well, even though
// it is below 2.
class NewerDatabaseTest : public MigrationsTest,
                          public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(NewerDatabaseTest, ShowsTheMessageAndChangesNothing) {
  const std::string path = MigratedDatabase();
  {
    Connection db = OpenDatabase(path);
    // An appliedon of 4'000'000'000 is later than any row the runner wrote, so this row becomes
    // the current version whatever its id.
    Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (?, ?);")
        .Bind(GetParam(), std::int64_t{4'000'000'000})
        .Execute();
  }
  const std::string before = ReadBytes(path);
  RunMigrations(messages_);
  // Exactly one message, the newer-database one, and not a byte of the file changed.
  EXPECT_EQ(messages_.shown, std::vector<std::int32_t>{ids::kDatabaseNewerThanProgram});
  EXPECT_EQ(ReadBytes(path), before);
}

// 2^32 + 2 is no version 2: its lower 32 bits alone would read as 2.
INSTANTIATE_TEST_SUITE_P(Versions, NewerDatabaseTest,
                         ::testing::Values(std::int64_t{3}, std::int64_t{-1},
                                           std::int64_t{4'294'967'298},
                                           std::numeric_limits<std::int64_t>::max()));

// The message waits for the user to close it; meanwhile another program must be able to write.
TEST_F(MigrationsTest, TheNewerDatabaseMessageIsShownWithoutHoldingTheLock) {
  // ShowMessage opens a second connection and takes and releases the write lock with BEGIN
  // IMMEDIATE. While that lock is held elsewhere the step cannot succeed, and the text of any
  // SqlException is kept in failure.
  class WritingMessages final : public IUserMessage {
   public:
    explicit WritingMessages(std::string path) : path_(std::move(path)) {}
    void ShowMessage(std::int32_t) override {
      try {
        Connection other = OpenDatabase(path_);
        Prepare(other, "BEGIN IMMEDIATE;").Execute();
        Prepare(other, "COMMIT;").Execute();
      } catch (const SqlException& error) {
        failure = error.what();
      }
      shown = true;
    }
    bool shown = false;
    std::string failure;

   private:
    std::string path_;
  };
  const std::string path = MigratedDatabase();
  {
    Connection db = OpenDatabase(path);
    // Version 3, later in time than both recorded rows, makes the file newer than the program.
    Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (3, 4000000000);").Execute();
  }
  WritingMessages messages(path);
  RunMigrations(messages);
  EXPECT_TRUE(messages.shown);
  // An empty failure means the second connection got the write lock while the message was open.
  EXPECT_EQ(messages.failure, "");
}

TEST_F(MigrationsTest, CurrentVersionIsTheLatestByTimeThenById) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::int64_t>> rows;  // version (SQL text), appliedon
    std::int64_t expected;
  };
  // Worked case: in "equal time, larger id wins", id 1 holds version 2 and id 2 holds version 1,
  // both at time 100, so id 2 wins and the result is 1. In the NULL case the row at time 200 is
  // the latest, and its NULL reads as 0.
  const Case cases[] = {
      {"empty table", {}, 0},
      {"a version beyond 32 bits is read whole", {{"4294967298", 100}}, 4'294'967'298},
      {"equal time, larger id wins", {{"2", 100}, {"1", 100}}, 1},
      {"later time wins over larger id", {{"1", 200}, {"2", 100}}, 1},
      {"NULL version reads 0", {{"2", 100}, {"NULL", 200}}, 0},
  };
  for (const Case& c : cases) {
    // A fresh in-memory database for each case, so rows from earlier cases do not pile up.
    Connection db = OpenDatabase(":memory:");
    Prepare(db,
            "CREATE TABLE 'versioninfo' (id INTEGER PRIMARY KEY, version INTEGER, appliedon "
            "INTEGER NOT NULL);")
        .Execute();
    for (const auto& [version, appliedon] : c.rows) {
      // The text "NULL" marks an SQL NULL. Other texts go through stoll, so 4294967298 is bound as
      // one 64-bit value and not cut down.
      const bool isNull = std::string_view(version) == "NULL";
      Statement insert =
          isNull ? Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (NULL, ?);")
                 : Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (?, ?);");
      if (isNull) {
        insert.Bind(appliedon);
      } else {
        insert.Bind(std::int64_t{std::stoll(version)}, appliedon);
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
    // With the latest time this NULL becomes the current version, which reads as 0, so the runner
    // believes nothing has been applied.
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
    // The runner's CREATE writes the table name in square brackets, and SQLite's text repeats it
    // that way.
    EXPECT_STREQ(error.what(), "table [components] already exists");
    EXPECT_FALSE(error.sql().has_value());
    EXPECT_EQ(error.attempted().rfind("CREATE TABLE [components] (", 0), 0u) << error.attempted();
  }
  Connection db = OpenDatabase(path);
  // The two rows from MigratedDatabase plus the NULL row inserted above.
  EXPECT_EQ(VersionRows(db).size(), 3u);  // nothing recorded for the failed run
}

TEST_F(MigrationsTest, FailurePartWayLeavesNothingOfTheMigrationAndTheNextStartCompletes) {
  const std::string path = PathOf("plugZeta.sqlite");
  {
    // A reference database (it has its version table, still empty) with a stray table in the way.
    Connection db = OpenDatabase(path);
    Prepare(db,
            "CREATE TABLE 'versioninfo' (id INTEGER PRIMARY KEY, version INTEGER, appliedon "
            "INTEGER NOT NULL);")
        .Execute();
    // A stray one-column density table. Migration 1 creates components and aliases first, then
    // fails on this one.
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
    // The failed migration recorded no version.
    EXPECT_TRUE(VersionRows(db).empty());
    Prepare(db, "DROP TABLE density;").Execute();  // the cause of the failure goes
  }
  // The file has its version table and nothing in the way now, so this start runs both migrations
  // from the beginning.
  RunMigrations(messages_);
  Connection db = OpenDatabase(path);
  EXPECT_EQ(CountRows(db, "components"), 31);
  EXPECT_EQ(CountRows(db, "aliases"), 62);
  EXPECT_EQ(VersionRows(db).size(), 2u);
}

// Stands for a first migration that fails part-way: it creates a table, then fails.
class FailingMigration final : public IMigration {
 public:
  // Creates a table, then throws, so the test can check whether that table outlives the failure.
  void Up(Connection& connection) const override {
    Prepare(connection, "CREATE TABLE first_step (x);").Execute();
    throw SqlException("failed on purpose", SQLITE_ERROR, std::string("CREATE TABLE second_step"));
  }
  // Does nothing. Nothing in this file calls it.
  void Down(Connection&) const override {}
};

TEST_F(MigrationsTest, AFailedFirstMigrationLeavesNoVersionTableBehind) {
  const std::string path = PathOf("plugZeta.sqlite");
  {
    Connection db = OpenDatabase(path);
    const FailingMigration failing;
    // ApplyMigrations takes the list of migrations directly, so the runner can be driven with this
    // failing one.
    const IMigration* const migrations[] = {&failing};
    EXPECT_THROW(ApplyMigrations(db, migrations, messages_), SqlException);
    // The table the migration did create was rolled back along with it.
    EXPECT_FALSE(TableExists(db, "first_step"));
    // An empty version table left behind would make any file look like a reference database.
    EXPECT_FALSE(TableExists(db, "versioninfo"));
  }
  MigratedDatabase();  // the next start finds a new, empty file
  Connection db = OpenDatabase(path);
  EXPECT_EQ(VersionRows(db).size(), 2u);
}

// A valid SQLite file with no 'versioninfo' table, such as another program would make.
TEST_F(MigrationsTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItIs) {
  const std::string path = PathOf("samples.sqlite");
  {
    Connection db = OpenDatabase(path);
    Prepare(db, "CREATE TABLE samples (id INTEGER PRIMARY KEY, name TEXT);").Execute();
    Prepare(db, "INSERT INTO samples (name) VALUES ('LPG 7');").Execute();
  }
  const std::string before = ReadBytes(path);
  DataBaseConnectionBase::Instance().SetLocation(path);
  try {
    RunMigrations(messages_);
    FAIL() << "another program's database must be refused";
  } catch (const SqlException& error) {
    // SQLITE_NOTADB is reported even though SQLite can read the file, because it is not one of
    // this program's databases.
    EXPECT_EQ(error.code(), SQLITE_NOTADB);
    EXPECT_STREQ(error.what(),
                 "not a reference database: it holds table [samples] and no table 'versioninfo'");
  }
  // Refused before any write.
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(messages_.shown.empty());
}

// A database recorded as version 2 whose tables are not what the migrations made is refused with
// the table's and the column's name, before any reader stumbles over it.
TEST_F(MigrationsTest, AReferenceTableWithoutItsColumnsIsRefusedByName) {
  struct Case {
    const char* name;
    std::vector<SqlTemplate> damage;
    std::string message;
  };
  // In "column of another type", the column is dropped and added again as TEXT, so the name exists
  // but the type does not match the REAL the migrations made.
  const Case cases[] = {
      {"missing table", {"DROP TABLE fugacity;"}, "reference table [fugacity] is missing"},
      {"missing column",
       {"ALTER TABLE density DROP COLUMN [T - 5];"},
       "reference table [density] has no column [T - 5]"},
      {"renamed column",
       {"ALTER TABLE senskoef RENAME COLUMN tcd_g10679_2019_mm TO tcd_mm;"},
       "reference table [senskoef] has no column [tcd_g10679_2019_mm]"},
      {"column of another type",
       {"ALTER TABLE octTbl_gost_52087_2018 DROP COLUMN octane_mass;",
        "ALTER TABLE octTbl_gost_52087_2018 ADD COLUMN octane_mass TEXT;"},
       "column [octane_mass] of reference table [octTbl_gost_52087_2018] is TEXT, not REAL"},
  };
  int number = 0;
  for (const Case& c : cases) {
    // Failure output carries the case name.
    SCOPED_TRACE(c.name);
    // Each case gets its own numbered file, so the damage from one case does not carry into the
    // next.
    const std::string path = MigratedDatabase("damaged-" + std::to_string(++number) + ".sqlite");
    {
      Connection db = OpenDatabase(path);
      for (const SqlTemplate& statement : c.damage) Prepare(db, statement).Execute();
    }
    try {
      RunMigrations(messages_);
      ADD_FAILURE() << "the damaged database passed";
    } catch (const SqlException& error) {
      EXPECT_EQ(error.code(), SQLITE_ERROR);
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// Two programs start on a database that needs migration 2: the one that comes second waits for
// the first one's upgrade and then finds nothing left to do.
TEST_F(MigrationsTest, AStartDuringAnotherProgramsUpgradeWaitsAndFindsItDone) {
  // upgrading gets the path and the work of migration 2 along with its version row. RunMigrations
  // below runs while that work is under way.
  const std::string path = DatabaseAtVersionOne();
  WriteHolder upgrading(path, [](Connection& db) {
    M002OctaneTables().Up(db);
    // Time 2000 is after the 1000 of version 1, so this row becomes current.
    Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (2, 2000);").Execute();
  });
  DataBaseConnectionBase::Instance().SetLocation(path);
  std::string failure;
  try {
    RunMigrations(messages_);
  } catch (const SqlException& error) {
    failure = error.what();
  }
  // An empty text from Finish and from the runner means neither start failed.
  EXPECT_EQ(upgrading.Finish(), "");
  EXPECT_EQ(failure, "");
  Connection db = OpenDatabase(path);
  const std::vector<VersionRow> rows = VersionRows(db);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].version, 2);
  // 23 rows, not 46, so migration 2 was seeded only once.
  EXPECT_EQ(CountRows(db, kOctaneTableGost589_2014), 23);
}

// Foreign keys are on for every connection, so the referring tables must go before [components].
TEST_F(MigrationsTest, DownDropsWhatUpCreated) {
  Connection db = OpenDatabase(MigratedDatabase());
  // Migration 2 goes down first, in reverse order of Up.
  M002OctaneTables().Down(db);
  for (const char* table : kMigration2Tables) EXPECT_FALSE(TableExists(db, table)) << table;
  M001InitDataBase().Down(db);
  for (const char* table : kMigration1Tables) EXPECT_FALSE(TableExists(db, table)) << table;
  // Down drops only the tables it made. The version table stays.
  EXPECT_TRUE(TableExists(db, "versioninfo"));
  M001InitDataBase().Up(db);  // a clean slate again
  EXPECT_EQ(CountRows(db, "senskoef"), 31);
  // Down expects its tables to be there and throws when they are not.
  EXPECT_THROW(M002OctaneTables().Down(db), SqlException);  // its tables are gone already
}

TEST_F(MigrationsTest, ForeignKeysAndUniqueAliasesAreEnforced) {
  Connection db = OpenDatabase(MigratedDatabase());
  struct Case {
    const char* name;
    SqlTemplate sql;
  };
  // Component 999 does not exist among the 31 seeded ones, and 'н-бутан' is already the 'ru' alias
  // of component 10.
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
      // Each statement must fail at its step, which is why error.sql() holds its text. A failed
      // prepare leaves sql() empty.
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
  // The 62 seeded aliases plus the one just added.
  EXPECT_EQ(CountRows(db, "aliases"), 63);
}

}  // namespace
}  // namespace zeta::DataBase::test
