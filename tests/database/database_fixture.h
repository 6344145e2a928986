#pragma once
// Fixtures of the database tests: a temporary directory per test, the location singleton reset
// after each test, small query helpers, and a second program holding a write transaction.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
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

  // The names of the database files (*.sqlite) in this test's directory, sorted, as the bytes the
  // file system holds.
  std::vector<std::string> DatabaseFileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.path().extension() == ".sqlite") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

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

// Another program writing to the database: from a thread of its own it opens a connection, begins
// a write transaction (BEGIN IMMEDIATE), runs work in it and only then lets the constructor return,
// so the test's next statement meets the lock. It keeps the lock for kHoldFor and commits. The
// pause is no assertion: were the test's side slower than that, it would meet no lock and pass
// without waiting, but it never fails because of it.
class WriteHolder {
 public:
  static constexpr std::chrono::milliseconds kHoldFor{300};

  WriteHolder(const std::string& path, std::function<void(Connection&)> work) {
    std::future<void> locked = locked_.get_future();
    thread_ = std::thread([this, path, work = std::move(work)] { Hold(path, work); });
    locked.wait();
  }
  ~WriteHolder() {
    if (thread_.joinable()) thread_.join();
  }
  WriteHolder(const WriteHolder&) = delete;
  WriteHolder& operator=(const WriteHolder&) = delete;

  // Waits until the holder has committed; its own failure, empty when there was none.
  std::string Finish() {
    thread_.join();
    return failure_;
  }

 private:
  void Hold(const std::string& path, const std::function<void(Connection&)>& work) {
    bool signalled = false;
    try {
      Connection db = OpenDatabase(path);
      Prepare(db, "BEGIN IMMEDIATE;").Execute();
      work(db);
      locked_.set_value();
      signalled = true;
      std::this_thread::sleep_for(kHoldFor);
      Prepare(db, "COMMIT;").Execute();
    } catch (const std::exception& error) {
      failure_ = error.what();
    }
    if (!signalled) locked_.set_value();
  }

  std::promise<void> locked_;
  std::string failure_;
  std::thread thread_;
};

}  // namespace zeta::DataBase::test
