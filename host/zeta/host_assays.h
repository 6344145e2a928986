#pragma once
// The host's own view of its database: the assays it would offer in its assay dialog. The host
// opens the file read-only (SQLite's read-only mode; the file is never created or changed) and
// checks the ids given on the command line against it before the plug-in is asked to read them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zeta::cli {

struct HostAssay {
  std::int32_t id = 0;
  std::string sample;
  std::string method;
  std::string fileName;  // the chromatogram file, full path
  std::int64_t date = 0;
  bool calibration = false;
  bool hidden = false;  // hidden or deleted: the host's dialog does not offer it
};

// Every assay of the database in id order. std::runtime_error naming the file and SQLite's
// reason when it cannot be read.
std::vector<HostAssay> ListHostAssays(const std::filesystem::path& database);

// The ids of wanted that the database does not hold.
std::vector<std::int32_t> UnknownAssays(const std::vector<HostAssay>& assays,
                                        const std::vector<std::int32_t>& wanted);

}  // namespace zeta::cli
