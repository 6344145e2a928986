#pragma once
// A tiny host for the reader and the input lists: a host database with the host's tables in a
// temporary folder, chromatogram files next to it, and a standalone host whose
// "DB/GetConnectionUri" names the database and whose assay dialog answers with the ids a test
// queues. The database layer's location is set to a stand-in reference database path first, so that
// a test can check it is set back. Tests call Freeze() once the database is written and
// CheckUnchanged() (the fixture's destructor does it too) to check that reading left the host
// database byte for byte as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "database/database.h"
#include "host_fixture.h"
#include "support/test_host.h"

namespace zeta::test {

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HostWorkspace {
 public:
  static constexpr const char* kReferenceLocation = "reference-stand-in.sqlite";

  // ownUri: "DB/GetConnectionUri" names the fixture's database; otherwise the options' URI stands
  // as given (an empty one too).
  explicit HostWorkspace(host::HostOptions options = {}, bool ownUri = true)
      : databasePath_(folder_.File("host.sqlite")),
        host_(WithDatabase(std::move(options), ownUri ? databasePath_ : options.databaseUri)) {
    DataBase::DataBaseConnectionBase::Instance().SetLocation(kReferenceLocation);
    host_.host.SetAssayChooser([this](HostWindow owner) {
      chooserOwners.push_back(owner);
      std::vector<std::int32_t> ids;
      if (!choices.empty()) {
        ids = choices.front();
        choices.erase(choices.begin());
      }
      return ids;
    });
  }
  ~HostWorkspace() {
    if (frozen_) CheckUnchanged();
    DataBase::DataBaseConnectionBase::DeleteInstance();
  }
  HostWorkspace(const HostWorkspace&) = delete;
  HostWorkspace& operator=(const HostWorkspace&) = delete;

  // The writer of the host's tables; Freeze() closes it.
  workspace::HostDatabaseWriter& writer() {
    if (!writer_) writer_.emplace(databasePath_);
    return *writer_;
  }
  // Closes the writer and remembers the database's bytes.
  void Freeze() {
    writer();  // an empty test still gets the tables
    writer_.reset();
    frozenBytes_ = ReadWholeFile(databasePath_);
    frozen_ = true;
  }
  void CheckUnchanged() const {
    EXPECT_TRUE(ReadWholeFile(databasePath_) == frozenBytes_)
        << "the host database " << databasePath_ << " was changed";
  }

  // A chromatogram file in the folder; its full path.
  std::string WriteFile(const std::string& name,
                        const workspace::ChromatogramFileContents& contents) {
    const std::string path = folder_.File(name);
    EXPECT_EQ(workspace::WriteChromatogramFile(path, contents), 0) << path;
    return path;
  }

  const std::string& databasePath() const { return databasePath_; }
  const HostApi& api() const { return host_.api; }
  host::StandaloneHost& host() { return host_.host; }
  const TempDir& folder() const { return folder_; }
  static std::string CurrentLocation() {
    return DataBase::DataBaseConnectionBase::Instance().location();
  }

  std::vector<std::vector<std::int32_t>> choices;  // answers of the assay dialog, in order
  std::vector<HostWindow> chooserOwners;           // the owner each dialog was opened for

 private:
  static host::HostOptions WithDatabase(host::HostOptions options, std::string uri) {
    options.databaseUri = std::move(uri);
    return options;
  }

  TempDir folder_;
  std::string databasePath_;
  TestHost host_;
  std::optional<workspace::HostDatabaseWriter> writer_;
  std::string frozenBytes_;
  bool frozen_ = false;
};

}  // namespace zeta::test
