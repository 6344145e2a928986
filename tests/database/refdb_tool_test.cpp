// The zeta-refdb command, run as a user would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "database_fixture.h"

namespace zeta::DataBase::test {
namespace {

// status stays -1 unless the tool exits normally.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class RefDbToolTest : public DatabaseTest {
 protected:
  // Runs the tool on one path. stdout is read through a pipe, and stderr goes to a file that is
  // read after the tool ends. Paths must not contain a single quote, because the command wraps
  // them in single quotes for the shell.
  ToolRun Run(const std::string& databasePath) {
    const std::string errPath = PathOf("stderr.txt");
    const std::string command =
        "'" + std::string(ZETA_REFDB_PATH) + "' '" + databasePath + "' 2>'" + errPath + "'";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
    const int waitStatus = pclose(pipe);
    // A tool killed by a signal has no exit code, so it is reported as -1.
    run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    // Read after pclose, so the tool has finished writing stderr.
    run.err = ReadBytes(errPath);
    return run;
  }
};

TEST_F(RefDbToolTest, CreatesThenKeepsTheCurrentVersion) {
  const std::string path = PathOf("plugZeta.sqlite");
  const ToolRun created = Run(path);
  EXPECT_EQ(created.status, 0) << created.err;
  // The tool prints the schema version it leaves the file at, then a newline.
  EXPECT_EQ(created.out, "2\n");
  const std::string bytes = ReadBytes(path);
  const ToolRun again = Run(path);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "2\n");
  // The second run changes nothing in the file.
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(RefDbToolTest, NewerDatabaseIsReportedWithItsWholeVersionAndLeftAlone) {
  struct Case {
    std::int64_t version;
    const char* printed;
  };
  const Case cases[] = {
      {3, "3\n"},
      {4'294'967'298, "4294967298\n"},  // 2^32 + 2: not version 2
      {-1, "-1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    const std::string path = MigratedDatabase("newer-" + std::to_string(c.version) + ".sqlite");
    {
      Connection db = OpenDatabase(path);
      Prepare(db, "INSERT INTO 'versioninfo' (version, appliedon) VALUES (?, 4000000000);")
          .Bind(c.version)
          .Execute();
    }
    const std::string before = ReadBytes(path);
    const ToolRun run = Run(path);
    // A newer file is not an error: the exit code is 0, the stored version is printed whole, and
    // the warning goes to stderr.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.printed);
    EXPECT_NE(run.err.find("БД более поздней версии чем поддерживается приложением"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(path), before);
  }
}

// A file name in a legacy encoding (Latin-1 "été") is not UTF-8; the tool must create and migrate
// the file of exactly that name, not one whose name has U+FFFD in place of the bytes.
TEST_F(RefDbToolTest, CreatesTheFileOfANameThatIsNotUtf8) {
  const std::string name = "\xE9t\xE9.sqlite";
  const ToolRun run = Run(PathOf(name));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2\n");
  // The folder holds that name alone, byte for byte, and no other file.
  EXPECT_EQ(DatabaseFileNames(), std::vector<std::string>{name});
}

TEST_F(RefDbToolTest, DatabaseErrorsPrintTextCodeAndSql) {
  struct Case {
    const char* name;
    std::string path;
    std::vector<std::string> expected;  // pieces of the error output
  };
  const std::string broken = PathOf("broken.sqlite");
  {
    Connection db = OpenDatabase(broken);
    Prepare(db,
            "CREATE TABLE 'versioninfo' (id INTEGER PRIMARY KEY, version INTEGER, appliedon "
            "INTEGER NOT NULL);")
        .Execute();
    // Migration 1 gets past components and fails at aliases, its second table.
    Prepare(db, "CREATE TABLE aliases (x);").Execute();  // migration 1 fails at its second table
  }
  const std::string foreign = PathOf("samples.sqlite");
  {
    Connection db = OpenDatabase(foreign);
    Prepare(db, "CREATE TABLE samples (id INTEGER PRIMARY KEY, name TEXT);").Execute();
  }
  const std::string damaged = MigratedDatabase("damaged.sqlite");
  {
    Connection db = OpenDatabase(damaged);
    Prepare(db, "ALTER TABLE density DROP COLUMN T20;").Execute();
  }
  const std::string notADatabase = PathOf("text.sqlite");
  std::ofstream(notADatabase) << "this is not a database file, just some text that is long enough";
  // Each case names a bad file and the pieces stderr must contain: the error text, the SQLite
  // result code, and the SQL or why there is none.
  const Case cases[] = {
      {"missing folder",
       PathOf("missing/plugZeta.sqlite"),
       {"unable to open database file", "SQLite result code: 14",
        "none, the database could not be opened"}},
      {"existing table",
       broken,
       {"table [aliases] already exists", "SQLite result code: 1",
        "SQL (could not be prepared): CREATE TABLE [aliases] ("}},
      {"not a database",
       notADatabase,
       // read first by the runner's first statement, which takes the write lock
       {"file is not a database", "SQLite result code: 26", "SQL: BEGIN IMMEDIATE;"}},
      {"another program's database",
       foreign,
       {"not a reference database: it holds table [samples] and no table 'versioninfo'",
        "SQLite result code: 26", "SQL: SELECT name FROM sqlite_master WHERE type = 'table'"}},
      {"reference table without a column",
       damaged,
       {"reference table [density] has no column [T20]", "SQLite result code: 1",
        "SQL: SELECT name, type FROM pragma_table_info(?);"}},
  };
  for (const Case& c : cases) {
    const ToolRun run = Run(c.path);
    // Database errors give exit code 1 and nothing on stdout.
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    for (const std::string& piece : c.expected) {
      EXPECT_NE(run.err.find(piece), std::string::npos) << c.name << ": " << run.err;
    }
  }
}

TEST_F(RefDbToolTest, WrongUsage) {
  const int status =
      std::system((std::string("'") + ZETA_REFDB_PATH + "' >/dev/null 2>&1").c_str());
  // With no database argument the tool must exit with code 2.
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace zeta::DataBase::test
