// zeta-refdb PATH
//
// Creates the reference database at PATH when it does not exist, brings it to the current schema
// version and prints the version it ends at. For inspecting or repairing an installation, and for
// tests. Exit status: 0 done (also when the database is newer than this program, which is reported
// and left unchanged), 1 a database error (its text, SQLite result code and SQL are printed),
// 2 wrong usage.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "database/database.h"
#include "database/migrations.h"
#include "platform/string_table.h"

namespace {

using zeta::DataBase::SqlException;

// Shows the layer's messages on the standard error stream, in the program's texts.
class ConsoleMessages final : public zeta::DataBase::IUserMessage {
 public:
  void ShowMessage(std::int32_t stringId) override {
    std::fprintf(stderr, "zeta-refdb: %s\n", strings_.Load(stringId).c_str());
  }

 private:
  zeta::StringTable strings_;
};

void PrintSqlError(const char* path, const SqlException& error) {
  std::fprintf(stderr, "zeta-refdb: %s: %s\n", path, error.what());
  std::fprintf(stderr, "  SQLite result code: %d\n", static_cast<int>(error.code()));
  if (!error.sql()) {
    std::fprintf(stderr, "  SQL (could not be prepared): %s\n", error.attempted().c_str());
  } else if (error.sql()->empty()) {
    std::fprintf(stderr, "  SQL: none, the database could not be opened\n");
  } else {
    std::fprintf(stderr, "  SQL: %s\n", error.sql()->c_str());
  }
}

std::int64_t MigrateAndReadVersion(const char* path) {
  using namespace zeta::DataBase;
  DataBaseConnectionBase::Instance().SetLocation(path);
  ConsoleMessages messages;
  RunMigrations(messages);
  Connection db = OpenDatabase(path);
  const std::int64_t version = CurrentSchemaVersion(db);
  CloseDatabase(db);
  return version;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: zeta-refdb PATH\n"
                 "Creates or upgrades the reference database at PATH and prints its "
                 "schema version.\n");
    return 2;
  }
  int status = 0;
  try {
    // Printed whole: a version beyond 32 bits is not to be mistaken for the one its lower bits
    // give.
    std::printf("%" PRId64 "\n", MigrateAndReadVersion(argv[1]));
  } catch (const SqlException& error) {
    PrintSqlError(argv[1], error);
    status = 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeta-refdb: %s: %s\n", argv[1], error.what());
    status = 1;
  }
  zeta::DataBase::DataBaseConnectionBase::DeleteInstance();
  return status;
}
