// Cost of the database layer as the program uses it: a connection per operation (open with the
// Unicode functions registered, then close) and a single-row lookup on a reference table.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "database/database.h"
#include "database/migrations.h"
#include "database/reference_tables.h"

namespace {

using namespace zeta::DataBase;

class NoMessages final : public IUserMessage {
 public:
  void ShowMessage(std::int32_t) override {}
};

// A migrated reference database in a temporary folder, removed at exit.
class ReferenceDatabase {
 public:
  ReferenceDatabase() {
    std::string folder =
        (std::filesystem::temp_directory_path() / "zeta-database-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + folder);
    folder_ = folder;
    path_ = (folder_ / "plugZeta.sqlite").string();
    DataBaseConnectionBase::Instance().SetLocation(path_);
    NoMessages messages;
    RunMigrations(messages);
  }
  ~ReferenceDatabase() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

const ReferenceDatabase& Reference() {
  static const ReferenceDatabase database;
  return database;
}

double DensityAt20(Connection& db, std::string_view component) {
  double density = 0;  // no tabulated value
  Prepare(db, "SELECT [%s] FROM density WHERE Name = ?;", *DensityColumn(20))
      .Bind(component)
      .ForEachRow([&density](const Statement& row) { density = row.ColumnDouble(0); });
  return density;
}

void BM_OpenCloseWithFunctions(benchmark::State& state) {
  const std::string& path = Reference().path();
  for (auto _ : state) {
    Connection db = OpenDatabase(path);
    CloseDatabase(db);
  }
}
BENCHMARK(BM_OpenCloseWithFunctions);

void BM_SingleRowLookup(benchmark::State& state) {
  Connection db = OpenDatabase(Reference().path());
  for (auto _ : state) benchmark::DoNotOptimize(DensityAt20(db, "n_butane"));
}
BENCHMARK(BM_SingleRowLookup);

// The lookup as a caller does it: its own connection, opened and closed around the query.
void BM_SingleRowLookupWithOwnConnection(benchmark::State& state) {
  const std::string& path = Reference().path();
  for (auto _ : state) {
    Connection db = OpenDatabase(path);
    benchmark::DoNotOptimize(DensityAt20(db, "n_butane"));
    CloseDatabase(db);
  }
}
BENCHMARK(BM_SingleRowLookupWithOwnConnection);

}  // namespace
