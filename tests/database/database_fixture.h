#pragma once
// Fixtures of the database tests: a temporary directory per test, the location singleton reset
// after each test, and small query helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/migrations.h"
#include "support/temp_dir.h"

namespace zeta::DataBase::test {

// Records the string ids the layer asks to show.
class RecordingMessages final : public IUserMessage {
 public:
  void ShowMessage(std::int32_t stringId) override { shown.push_back(stringId); }
  std::vector<std::int32_t> shown;
};

class DatabaseTest : public ::testing::Test {
 protected:
  void TearDown() override { DataBaseConnectionBase::DeleteInstance(); }

  // A file name in this test's directory (the file is not created).
  std::string PathOf(const std::string& name) const { return (dir_.path() / name).string(); }

  // Points the location at a file of this test's directory and migrates it.
  std::string MigratedDatabase(const std::string& name = "plugZeta.sqlite") {
    const std::string path = PathOf(name);
    DataBaseConnectionBase::Instance().SetLocation(path);
    RunMigrations(messages_);
    return path;
  }

  RecordingMessages messages_;

 private:
  zeta::test::TempDir dir_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::int64_t CountRows(Connection& db, SqlName table) {
  std::int64_t count = -1;
  Prepare(db, "SELECT count(*) FROM [%s];", table).ForEachRow([&count](const Statement& row) {
    count = row.ColumnInt64(0);
  });
  return count;
}

// The single text a query yields ("<none>" when it yields no row).
template <typename... Values>
std::string QueryText(Connection& db, SqlTemplate sql, const Values&... values) {
  std::string text = "<none>";
  Prepare(db, sql).Bind(values...).ForEachRow(
      [&text](const Statement& row) { text = row.ColumnText(0); });
  return text;
}

}  // namespace zeta::DataBase::test
