#pragma once
// A freshly migrated reference database in a temporary folder, set as the current database
// location for the life of the fixture.

#include <string>
#include <vector>

#include "database/database.h"
#include "database/migrations.h"
#include "support/temp_dir.h"

namespace zeta::test {

class ReferenceDatabase {
 public:
  ReferenceDatabase() : path_((dir_ / "plugZeta.sqlite").string()) {
    DataBase::DataBaseConnectionBase::Instance().SetLocation(path_);
    DataBase::RunMigrations(messages_);
  }
  ~ReferenceDatabase() { DataBase::DataBaseConnectionBase::DeleteInstance(); }
  ReferenceDatabase(const ReferenceDatabase&) = delete;
  ReferenceDatabase& operator=(const ReferenceDatabase&) = delete;

  const std::string& path() const { return path_; }
  const std::vector<std::int32_t>& shownMessages() const { return messages_.shown; }

 private:
  struct Messages final : DataBase::IUserMessage {
    void ShowMessage(std::int32_t stringId) override { shown.push_back(stringId); }
    std::vector<std::int32_t> shown;
  };

  TempDir dir_;
  std::string path_;
  Messages messages_;
};

}  // namespace zeta::test
