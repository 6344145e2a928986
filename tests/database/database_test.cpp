/*
 * Tests the SQLite layer: the connection-location singleton, OpenDatabase and CloseDatabase, and
 * Statement, covering binding, reading, template formatting and errors. Prepare returns a
 * Statement whose Execute or ForEachRow steps it and then finalizes it, whether it succeeds or
 * fails. Failures throw SqlException, which carries the SQLite code and, depending on where it
 * failed, the statement's SQL or the text it tried to prepare. Each fixture test works in its own
 * temporary directory, and the singleton is deleted afterwards.
 */
#include "database/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <thread>
#include <vector>

#include "database/reference_tables.h"
#include "database_fixture.h"

namespace zeta::DataBase::test {
namespace {

// Instance returns the same object each time until DeleteInstance, and a fresh instance has an
// empty location.
TEST(DataBaseConnectionBase, IsOneInstanceUntilDeleted) {
  DataBaseConnectionBase& first = DataBaseConnectionBase::Instance();
  EXPECT_EQ(&first, &DataBaseConnectionBase::Instance());
  EXPECT_EQ(first.location(), "");
  first.SetLocation("/data/plugZeta/DataBase/plugZeta.sqlite");
  EXPECT_EQ(DataBaseConnectionBase::Instance().location(),
            "/data/plugZeta/DataBase/plugZeta.sqlite");
  DataBaseConnectionBase::DeleteInstance();
  // After DeleteInstance the next Instance call makes a new object with no location.
  EXPECT_EQ(DataBaseConnectionBase::Instance().location(), "");  // a new, empty instance
  // Deleted again so that no later test inherits this instance.
  DataBaseConnectionBase::DeleteInstance();
}

// Eight threads ask for the first instance at once, and all must get the same pointer.
TEST(DataBaseConnectionBase, ThreadsRacingForTheFirstInstanceGetTheSameOne) {
  DataBaseConnectionBase::DeleteInstance();
  std::vector<DataBaseConnectionBase*> seen(8, nullptr);
  {
    // jthreads join when this block ends, so every slot is written before the checks below.
    std::vector<std::jthread> threads;
    for (auto& slot : seen) {
      threads.emplace_back([&slot] { slot = &DataBaseConnectionBase::Instance(); });
    }
  }
  for (DataBaseConnectionBase* instance : seen) EXPECT_EQ(instance, seen.front());
  DataBaseConnectionBase::DeleteInstance();
}

class OpenDatabaseTest : public DatabaseTest {};

// The CREATE TABLE makes SQLite write the file, which opening alone does not. Only then can the
// encoding and the file's existence be checked.
TEST_F(OpenDatabaseTest, CreatesAUtf16LittleEndianFileWithForeignKeysOn) {
  Connection db = OpenDatabase(PathOf("новая база.sqlite"));  // a non-ASCII file name
  Prepare(db, "CREATE TABLE t (x INTEGER);").Execute();
  EXPECT_EQ(QueryText(db, "PRAGMA encoding;"), "UTF-16le");
  EXPECT_EQ(QueryText(db, "PRAGMA foreign_keys;"), "1");
  // CloseDatabase leaves the Connection object closed.
  CloseDatabase(db);
  EXPECT_FALSE(db.isOpen());
  EXPECT_TRUE(std::filesystem::exists(PathOf("новая база.sqlite")));
}

// A file name in a legacy encoding is not UTF-8. It must name the file it names: turning its
// bytes into U+FFFD on the way would create and use a different file.
TEST_F(OpenDatabaseTest, ANameThatIsNotUtf8OpensTheFileOfThoseBytes) {
  struct Case {
    const char* encoding;
    std::string name;
  };
  // Each name holds bytes that are not valid UTF-8.
  const Case cases[] = {
      {"Latin-1 'été'", "\xE9t\xE9.sqlite"},
      {"Windows-1251 'база'", "\xE1\xE0\xE7\xE0.sqlite"},
      {"a lone continuation byte", "\x80.sqlite"},
  };
  std::vector<std::string> created;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    {
      Connection db = OpenDatabase(PathOf(c.name));
      Prepare(db, "CREATE TABLE t (x INTEGER);").Execute();
      Prepare(db, "INSERT INTO t VALUES (1);").Execute();
    }
    created.push_back(c.name);
    EXPECT_TRUE(std::filesystem::exists(PathOf(c.name)));
    // The row inserted through the first connection is found, so both opens reached one file.
    Connection db = OpenDatabase(PathOf(c.name));
    EXPECT_EQ(CountRows(db, "t"), 1);
    EXPECT_EQ(QueryText(db, "PRAGMA encoding;"), "UTF-16le");  // as a file opened as UTF-16
  }
  std::sort(created.begin(), created.end());
  // The directory holds exactly the names created, so no second file appeared under a changed
  // name.
  EXPECT_EQ(DatabaseFileNames(), created);  // and no file of another name
}

// Two programs on one database: the second waits for the first one's write transaction instead of
// failing at once with "database is locked".
TEST_F(OpenDatabaseTest, ASecondConnectionWaitsForAWriteTransactionToEnd) {
  // The table is created and its connection closed before the holder takes its lock.
  const std::string path = PathOf("shared.sqlite");
  {
    Connection db = OpenDatabase(path);
    Prepare(db, "CREATE TABLE log (id INTEGER PRIMARY KEY, who TEXT);").Execute();
  }
  // The holder's constructor returns only after BEGIN IMMEDIATE and its insert, so the insert
  // below meets the held write lock.
  WriteHolder first(path, [](Connection& db) {
    Prepare(db, "INSERT INTO log (who) VALUES ('first');").Execute();
  });
  Connection db = OpenDatabase(path);
  std::string failure;
  try {
    // This insert must wait for the holder's commit rather than throw on the lock.
    Prepare(db, "INSERT INTO log (who) VALUES ('second');").Execute();
  } catch (const SqlException& error) {
    failure = error.what();
  }
  EXPECT_EQ(first.Finish(), "");
  EXPECT_EQ(failure, "");
  // The ids show the holder's row was written first and this one after it.
  EXPECT_EQ(QueryText(db, "SELECT group_concat(who, ',') FROM (SELECT who FROM log ORDER BY id);"),
            "first,second");
}

// A failed open carries SQLITE_CANTOPEN and SQLite's message. Its sql() is present but empty,
// unlike a failed prepare, where it is absent.
TEST_F(OpenDatabaseTest, FailureCarriesTheCodeAndAnEmptySql) {
  try {
    OpenDatabase(PathOf("missing-folder/plugZeta.sqlite"));
    FAIL() << "opening in a missing folder must fail";
  } catch (const SqlException& error) {
    EXPECT_EQ(error.code(), SQLITE_CANTOPEN);
    EXPECT_STREQ(error.what(), "unable to open database file");
    ASSERT_TRUE(error.sql().has_value());
    EXPECT_EQ(*error.sql(), "");
  }
}

class StatementTest : public DatabaseTest {
 protected:
  void SetUp() override {
    db = OpenDatabase(PathOf("statements.sqlite"));
    Prepare(db,
            "CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT UNIQUE, small INTEGER, "
            "big INTEGER, value REAL);")
        .Execute();
  }
  Connection db;
};

// The name is full of quotes and SQL. The 64-bit value is one above the minimum, and small is a
// negative 32-bit value.
TEST_F(StatementTest, BoundValuesComeBackUnchanged) {
  const std::string name = "н-бутан 'it''s' \"quoted\"; DROP TABLE item; --";
  const std::int64_t big = std::numeric_limits<std::int64_t>::min() + 1;
  Prepare(db, "INSERT INTO item (name, small, big, value) VALUES (?, ?, ?, ?);")
      .Bind(name, std::int32_t{-7}, big, 578.89)
      .Execute();
  std::string readName;
  std::int32_t small = 0;
  std::int64_t readBig = 0;
  double value = 0;
  Prepare(db, "SELECT name, small, big, value FROM item WHERE name = ?;")
      .Bind(name)
      .ForEachRow([&](const Statement& row) {
        readName = row.ColumnText(0);
        small = row.ColumnInt(1);
        readBig = row.ColumnInt64(2);
        value = row.ColumnDouble(3);
      });
  EXPECT_EQ(readName, name);
  EXPECT_EQ(small, -7);
  EXPECT_EQ(readBig, big);
  EXPECT_EQ(value, 578.89);
  // One row in the table shows the bound text was stored as a value and never run as SQL.
  EXPECT_EQ(CountRows(db, "item"), 1);  // the text was a value, never SQL
}

// NULL columns read as 0, 0.0 and an empty string, not as an error.
TEST_F(StatementTest, NullReadsAsZeroAndEmptyText) {
  Prepare(db, "INSERT INTO item (name) VALUES (NULL);").Execute();
  Prepare(db, "SELECT name, small, big, value FROM item;").ForEachRow([](const Statement& row) {
    EXPECT_EQ(row.ColumnText(0), "");
    EXPECT_EQ(row.ColumnInt(1), 0);
    EXPECT_EQ(row.ColumnInt64(2), 0);
    EXPECT_EQ(row.ColumnDouble(3), 0.0);
  });
}

// small holds each name's first character code. ForEachRow calls the reader once per row.
TEST_F(StatementTest, NoRowKeepsThePresetAndTheLastRowWins) {
  for (const char* name : {"a", "b", "c"}) {
    Prepare(db, "INSERT INTO item (name, small) VALUES (?, ?);")
        .Bind(name, std::int32_t{name[0]})
        .Execute();
  }
  std::int32_t value = -1;  // not-found marker
  const auto read = [&value](const Statement& row) { value = row.ColumnInt(0); };
  Prepare(db, "SELECT small FROM item WHERE name = ?;").Bind("x").ForEachRow(read);
  // No matching row, so the reader never runs and the preset -1 stays.
  EXPECT_EQ(value, -1);
  Prepare(db, "SELECT small FROM item ORDER BY name;").ForEachRow(read);
  // Ordered by name, the last row "c" writes last.
  EXPECT_EQ(value, 'c');
}

// Prepare formats the template printf-style: "%03d" with 7 gives "007". The column name comes from
// DensityColumn(-5), dereferenced, which gives "T - 5". Sql() returns the formatted text.
TEST_F(StatementTest, TemplateTakesNamesFromFixedListsAndIntegers) {
  Statement statement = Prepare(db, "SELECT '%03d' AS [%s];", 7, *DensityColumn(-5));
  EXPECT_EQ(statement.Sql(), "SELECT '007' AS [T - 5];");
  std::string text;
  statement.ForEachRow([&text](const Statement& row) { text = row.ColumnText(0); });
  EXPECT_EQ(text, "007");
}

// Prepare failures carry SQLITE_ERROR and SQLite's detailed message, no sql(), and the template
// text in attempted().
TEST_F(StatementTest, FailedPrepareHasNoSqlButNamesTheAttemptedText) {
  struct Case {
    SqlTemplate sql;
    std::string message;
  };
  const Case cases[] = {
      {"SELEC name FROM item;", "near \"SELEC\": syntax error"},
      {"SELECT name FROM missing;", "no such table: missing"},
      {"CREATE TABLE item (x);", "table item already exists"},
  };
  for (const Case& c : cases) {
    try {
      Prepare(db, c.sql);
      ADD_FAILURE() << c.sql.text();
    } catch (const SqlException& error) {
      EXPECT_EQ(error.code(), SQLITE_ERROR) << c.sql.text();
      EXPECT_EQ(error.what(), c.message);
      EXPECT_FALSE(error.sql().has_value()) << c.sql.text();
      EXPECT_EQ(error.attempted(), c.sql.text());
    }
  }
}

// A step failure carries only the generic text for its code, not a detailed message. Its sql() is
// the statement's text.
TEST_F(StatementTest, FailedStepGivesTheGenericTextAndTheStatementSql) {
  Prepare(db, "INSERT INTO item (name) VALUES ('a');").Execute();
  Statement duplicate = Prepare(db, "INSERT INTO item (name) VALUES (?);").Bind("a");
  try {
    duplicate.Execute();
    FAIL() << "a duplicate name must be refused";
  } catch (const SqlException& error) {
    EXPECT_EQ(error.code(), SQLITE_CONSTRAINT);
    EXPECT_STREQ(error.what(), sqlite3_errstr(SQLITE_CONSTRAINT));
    EXPECT_EQ(error.sql(), "INSERT INTO item (name) VALUES (?);");
  }
  // The statement is finalized even though Execute threw.
  EXPECT_FALSE(duplicate.isPrepared());  // finalized on the failing path too
}

// Execute expects the statement to finish. A SELECT that yields a row throws with SQLITE_ROW.
TEST_F(StatementTest, ExecuteRefusesAStatementThatYieldsRows) {
  Prepare(db, "INSERT INTO item (name) VALUES ('a');").Execute();
  try {
    Prepare(db, "SELECT name FROM item;").Execute();
    FAIL() << "Execute must end with 'done'";
  } catch (const SqlException& error) {
    EXPECT_EQ(error.code(), SQLITE_ROW);
    EXPECT_EQ(error.sql(), "SELECT name FROM item;");
  }
}

// Two values for one "?" fail on the second. The message names parameter 2, and sql() names the
// statement.
TEST_F(StatementTest, FailedBindNamesTheParameterAndTheStatement) {
  try {
    Prepare(db, "SELECT name FROM item WHERE name = ?;").Bind("a", "b");
    FAIL() << "a second value has no parameter";
  } catch (const SqlException& error) {
    EXPECT_EQ(error.code(), SQLITE_RANGE);
    EXPECT_EQ(std::string(error.what()), "parameter 2: column index out of range");
    EXPECT_EQ(error.sql(), "SELECT name FROM item WHERE name = ?;");
  }
}

// Execute and ForEachRow each finalize their statement.
TEST_F(StatementTest, ForEachAndExecuteFinalize) {
  Statement insert = Prepare(db, "INSERT INTO item (name) VALUES ('a');");
  EXPECT_TRUE(insert.isPrepared());
  insert.Execute();
  EXPECT_FALSE(insert.isPrepared());
  Statement select = Prepare(db, "SELECT name FROM item;");
  select.ForEachRow([](const Statement&) {});
  EXPECT_FALSE(select.isPrepared());
  // No statement is left open on the connection.
  EXPECT_EQ(sqlite3_next_stmt(db.handle(), nullptr), nullptr);  // nothing left open
}

}  // namespace
}  // namespace zeta::DataBase::test
