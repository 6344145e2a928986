#pragma once
// Writes what the host keeps, for the demo workspace and for the tests' small fixtures: a host
// database with the host's tables (assay, station, peak, mixture, mixturecomp) and chromatogram
// files written with COryxFile4::SaveFile. This is the host's side of the data: the plug-in only
// ever reads such a database (src/input/host_database.h). The schema holds the columns the
// plug-in reads; docs/host-input.md describes it.

#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"
#include "model/chromatogram.h"
#include "model/chromatogram_channel.h"

namespace zeta::workspace {

// One row of the host's assay table.
struct HostAssay {
  std::int32_t id = 0;
  std::int64_t date = 0;  // seconds since 1970-01-01 UTC
  std::string fileName;   // full path of the chromatogram file
  std::string sample;
  std::string mixture;  // name of the calibration mixture
  std::string method;
  bool isCalibration = false;
  std::int32_t stationId = 0;  // 0: no station
  bool hidden = false;
  bool deleted = false;
};

// A host database being written: created with its tables when missing, closed with the object.
class HostDatabaseWriter {
 public:
  explicit HostDatabaseWriter(const std::string& path);
  HostDatabaseWriter(const HostDatabaseWriter&) = delete;
  HostDatabaseWriter& operator=(const HostDatabaseWriter&) = delete;

  void AddStation(std::int32_t id, const std::string& name);
  // The assay row and one peak row per peak, in the order given.
  void AddAssay(const HostAssay& assay, const std::vector<ChromatogramPeak>& peaks = {});
  // The mixture row and one mixturecomp row per component. The mixture's type is not stored: the
  // host has no such column.
  void AddMixture(const Mixture& mixture);

 private:
  DataBase::Connection db_;
};

// What a chromatogram file written for the host holds.
struct ChromatogramFileContents {
  std::string sample;
  std::string method;
  std::string mixture;
  bool calibration = false;
  std::int64_t date = 0;
  std::string operatorName;  // passport entry "operator"; none when empty
  std::string station;       // passport entry "station"; none when empty
  std::vector<ChromatogramChannel> channels;
};

// Writes the file with COryxFile4::SaveFile; its return code (0 = written).
int WriteChromatogramFile(const std::string& path, const ChromatogramFileContents& contents);

}  // namespace zeta::workspace
