// The host's side of the demo workspace and the test fixtures (see host_fixture.h): its tables
// and its chromatogram files.

#include "host_fixture.h"

#include "input/chromatogram_file.h"

namespace zeta::workspace {

using DataBase::Prepare;

// Writes a host database and the host's chromatogram files. The constructor opens the database,
// switches off disk syncing and creates the five tables if they are missing. Each Add method
// inserts its parent row, then its child rows keyed by the caller's id. Every statement is
// prepared and executed on its own, so rows written before a failure stay. WriteChromatogramFile
// fills a COryxFile4 passport and its channels, then returns the code from SaveFile.
HostDatabaseWriter::HostDatabaseWriter(const std::string& path)
    : db_(DataBase::OpenDatabase(path)) {
  // A fixture or a demo is written once and thrown away whole when anything fails: no need to wait
  // for the disk after every row.
  Prepare(db_, "PRAGMA synchronous = OFF;").Execute();
  // IF NOT EXISTS lets an existing database be reopened with its tables and rows kept. Ids in
  // every table are INTEGER PRIMARY KEY, so reusing a station, assay or mixture id makes that
  // insert fail.
  Prepare(db_, "CREATE TABLE IF NOT EXISTS [station] (id INTEGER PRIMARY KEY, name TEXT);")
      .Execute();
  Prepare(db_,
          "CREATE TABLE IF NOT EXISTS [assay] (id INTEGER PRIMARY KEY, date INTEGER, "
          "filename TEXT, sample TEXT, mixture TEXT, method TEXT, iscalibration INTEGER, "
          "stationid INTEGER, ishidden INTEGER, isdeleted INTEGER);")
      .Execute();
  Prepare(db_,
          "CREATE TABLE IF NOT EXISTS [peak] (id INTEGER PRIMARY KEY, assayid INTEGER, "
          "nameid TEXT, name TEXT, channel INTEGER, time REAL, area REAL, concentration REAL, "
          "back REAL, front REAL);")
      .Execute();
  Prepare(db_,
          "CREATE TABLE IF NOT EXISTS [mixture] (id INTEGER PRIMARY KEY, name TEXT, ballon TEXT, "
          "release INTEGER, expiry INTEGER);")
      .Execute();
  Prepare(db_,
          "CREATE TABLE IF NOT EXISTS [mixturecomp] (id INTEGER PRIMARY KEY, mixtureid INTEGER, "
          "nameid TEXT, name TEXT, concentration REAL, deviation REAL);")
      .Execute();
}

void HostDatabaseWriter::AddStation(std::int32_t id, const std::string& name) {
  Prepare(db_, "INSERT INTO [station] (id, name) VALUES (?, ?);").Bind(id, name).Execute();
}

void HostDatabaseWriter::AddAssay(const HostAssay& assay,
                                  const std::vector<ChromatogramPeak>& peaks) {
  // Booleans are stored as int32 0 or 1. The date is written as given, in seconds.
  Prepare(db_,
          "INSERT INTO [assay] (id, date, filename, sample, mixture, method, iscalibration, "
          "stationid, ishidden, isdeleted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);")
      .Bind(assay.id, assay.date, assay.fileName, assay.sample, assay.mixture, assay.method,
            std::int32_t{assay.isCalibration ? 1 : 0}, assay.stationId,
            std::int32_t{assay.hidden ? 1 : 0}, std::int32_t{assay.deleted ? 1 : 0})
      .Execute();
  // Peak rows get SQLite-assigned ids and point back through assayid. An empty vector writes only
  // the assay row.
  for (const ChromatogramPeak& peak : peaks) {
    Prepare(db_,
            "INSERT INTO [peak] (assayid, nameid, name, channel, time, area, concentration, back, "
            "front) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);")
        .Bind(assay.id, peak.nameId, peak.name, peak.channel, peak.time, peak.area,
              peak.concentration, peak.back, peak.front)
        .Execute();
  }
}

void HostDatabaseWriter::AddMixture(const Mixture& mixture) {
  // The mixture's cylinder goes into the host's column named ballon.
  Prepare(db_, "INSERT INTO [mixture] (id, name, ballon, release, expiry) VALUES (?, ?, ?, ?, ?);")
      .Bind(mixture.id, mixture.name, mixture.cylinder, mixture.releaseDate, mixture.expiryDate)
      .Execute();
  // Each component row is linked to its mixture by mixture.id, so the caller's mixture ids must be
  // unique.
  for (const MixtureComponent& component : mixture.components) {
    Prepare(db_,
            "INSERT INTO [mixturecomp] (mixtureid, nameid, name, concentration, deviation) "
            "VALUES (?, ?, ?, ?, ?);")
        .Bind(mixture.id, component.nameId, component.name, component.concentration,
              component.deviation)
        .Execute();
  }
}

int WriteChromatogramFile(const std::string& path, const ChromatogramFileContents& contents) {
  COryxFile4 file;
  file.passport.sample = contents.sample;
  file.passport.method = contents.method;
  file.passport.mixture = contents.mixture;
  // The passport keeps the calibration flag under graduation.
  file.passport.graduation = contents.calibration;
  file.passport.analysisDate = contents.date;
  // The single contents.date fills both passport dates.
  file.passport.date = contents.date;
  // Empty values add no passport entry. When both are present, operator comes before station.
  if (!contents.operatorName.empty()) {
    file.passport.extras.push_back(PassportExtra{"operator", "Оператор", contents.operatorName});
  }
  if (!contents.station.empty()) {
    file.passport.extras.push_back(PassportExtra{"station", "Хроматограф", contents.station});
  }
  file.channels = contents.channels;
  // The SaveFile code is returned, not thrown; 0 means the file was written.
  return file.SaveFile(path);
}

}  // namespace zeta::workspace
