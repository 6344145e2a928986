// Every path through the layer, including the failing ones, finalizes its statements and closes
// its connection. SQLite's own allocation counter must come back to where it started; under the
// sanitizer build the leak checker watches the same loop.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "database_fixture.h"

namespace zeta::DataBase::test {
namespace {

class LeakTest : public DatabaseTest {
 protected:
  // One round of every way an operation can end early.
  void FailEveryWay() {
    EXPECT_THROW(OpenDatabase(PathOf("missing/x.sqlite")), SqlException);
    Connection db = OpenDatabase(PathOf("leak.sqlite"));
    EXPECT_THROW(Prepare(db, "SELECT * FROM missing;"), SqlException);
    EXPECT_THROW(Prepare(db, "CREATE TABLE t (x UNIQUE);").Execute(), SqlException);  // exists
    EXPECT_THROW(Prepare(db, "INSERT INTO t VALUES (1);").Execute(), SqlException);   // duplicate
    EXPECT_THROW(Prepare(db, "SELECT x FROM t;").Bind(1, 2), SqlException);
    EXPECT_THROW(Prepare(db, "SELECT x FROM t;").ForEachRow([](const Statement&) {
      throw std::runtime_error("reader failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(QueryText(db,
                        "SELECT title(unaccent(fold('ÉTÉ'))) WHERE 'Ё' LIKE 'ё' "
                        "AND 'Б' = 'б' COLLATE NOCASE;"),
              "Ete");
    EXPECT_THROW(RunMigrations(messages_), SqlException);
    DataBaseConnectionBase::Instance().SetLocation(PathOf("foreign.sqlite"));
    EXPECT_THROW(RunMigrations(messages_), SqlException);  // refused: another program's database
    DataBaseConnectionBase::Instance().SetLocation(PathOf("leak.sqlite"));
  }

  void SetUp() override {
    Connection db = OpenDatabase(PathOf("leak.sqlite"));
    Prepare(db, "CREATE TABLE t (x UNIQUE);").Execute();
    Prepare(db, "INSERT INTO t VALUES (1);").Execute();
    // A reference database (it has the version table) in which a table of migration 1 already
    // exists, so every migration run fails part-way.
    Prepare(db,
            "CREATE TABLE 'versioninfo' (id INTEGER PRIMARY KEY, version INTEGER, appliedon "
            "INTEGER NOT NULL);")
        .Execute();
    Prepare(db, "CREATE TABLE octane (x);").Execute();
    Connection foreign = OpenDatabase(PathOf("foreign.sqlite"));
    Prepare(foreign, "CREATE TABLE samples (x);").Execute();
    DataBaseConnectionBase::Instance().SetLocation(PathOf("leak.sqlite"));
  }
};

TEST_F(LeakTest, FailingOperationsReleaseEverything) {
  FailEveryWay();  // first round: SQLite and ICU set up their process-wide state
  const sqlite3_int64 before = sqlite3_memory_used();
  for (int round = 0; round < 20; ++round) FailEveryWay();
  EXPECT_EQ(sqlite3_memory_used(), before);
}

TEST_F(LeakTest, ConnectionClosedBeforeItsStatementIsStillReleased) {
  Connection warmUp = OpenDatabase(PathOf("leak.sqlite"));
  CloseDatabase(warmUp);
  const sqlite3_int64 before = sqlite3_memory_used();
  {
    Connection db = OpenDatabase(PathOf("leak.sqlite"));
    Statement pending = Prepare(db, "SELECT x FROM t;");
    CloseDatabase(db);  // the statement is still alive: the handle goes when it is finalized
  }
  EXPECT_EQ(sqlite3_memory_used(), before);
}

}  // namespace
}  // namespace zeta::DataBase::test
