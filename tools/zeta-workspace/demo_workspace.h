#pragma once
// The demo workspace: one folder with a host database, the chromatogram files its assays name and
// the host's profile, holding realistic liquefied-gas analyses for every method (see
// docs/host-input.md, "The demo workspace"). The peak areas are made from the sensitivity
// coefficients of the reference database and a chosen composition, so a clean set gives that
// composition back; a few extra assays carry deliberate faults so that the messages show.
// Everything is deterministic: the same folder contents on every run.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zeta::workspace {

// What the generator wrote, for the command's summary and the tests.
struct DemoAssay {
  std::int32_t id = 0;
  std::string set;  // "54484", "33012", "10679-76", "10679-2019 rel", "10679-2019 abs", "faults"
  bool calibration = false;
  bool hidden = false;
  bool damagedFile = false;
  std::string fileName;
};

struct DemoWorkspace {
  std::filesystem::path databasePath;
  std::filesystem::path profilePath;
  std::vector<DemoAssay> assays;
};

// Names of the workspace's parts inside its folder.
inline constexpr const char* kHostDatabaseName = "host.sqlite";
inline constexpr const char* kChromatogramFolder = "chromatograms";
inline constexpr const char* kProfileName = "profile.txt";

// Writes the demo workspace into folder (created when missing). Throws std::runtime_error when
// the folder already holds a host database (a workspace is never overwritten) or a file cannot be
// written, DataBase::SqlException on a database failure.
DemoWorkspace WriteDemoWorkspace(const std::filesystem::path& folder);

}  // namespace zeta::workspace
