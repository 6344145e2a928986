#pragma once
// The host database reader: turns the assays the user chose in the host into the chromatogram
// list's records (the assay row, its peaks, its chromatogram file and its calibration mixture),
// keeps the mixture cache in step with the list, and asks the host to open chromatograms in its
// own window. The host's database is opened read-only and only read; every value reaches SQL as a
// bound parameter. While a HostDatabaseScope is open the database layer's current location names
// the host database; the scope sets the previous location back on every path, exceptions
// included. Database failures leave as DataBase::SqlException. See docs/host-input.md.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/database.h"
#include "model/chromatogram.h"
#include "platform/string_table.h"
#include "plugin/host_api.h"

namespace zeta {

// The limits of one "add" step: at most this many calibration and analysed chromatograms.
inline constexpr int kMaxCalibrationsPerAdd = 5;
inline constexpr int kMaxAnalysesPerAdd = 4;

// Sets the database location back to what it was when the scope opened, whatever way it ends.
class DatabaseLocationRestore {
 public:
  DatabaseLocationRestore();
  ~DatabaseLocationRestore();
  DatabaseLocationRestore(const DatabaseLocationRestore&) = delete;
  DatabaseLocationRestore& operator=(const DatabaseLocationRestore&) = delete;

  const std::string& previous() const { return previous_; }

 private:
  std::string previous_;
};

// The host database for one operation: remembers the current database location, makes the
// host's database URI ("DB/GetConnectionUri") the current location and opens a read-only
// connection there. Leaving the scope closes the connection and sets the remembered location
// back, also when the constructor itself fails (no URI: std::runtime_error with the string-table
// text; the file cannot be opened: DataBase::SqlException naming it).
class HostDatabaseScope {
 public:
  HostDatabaseScope(const HostApi& host, const StringTable& strings);
  HostDatabaseScope(const HostDatabaseScope&) = delete;
  HostDatabaseScope& operator=(const HostDatabaseScope&) = delete;

  DataBase::Connection& connection() { return connection_; }

 private:
  DatabaseLocationRestore restore_;  // declared first: destroyed after the connection closed
  DataBase::Connection connection_;
};

// The calibration mixtures the listed chromatograms refer to: a map from mixture id to mixture,
// and how many listed chromatograms refer to each (in the order the mixtures were first linked).
// A chromatogram's mixture points into the map; the entry lives while a chromatogram refers to it
// (the shared pointer keeps a released mixture alive for a chromatogram that still holds it).
class MixtureCache {
 public:
  using Map = std::map<std::int32_t, std::shared_ptr<Mixture>>;

  const Map& mixtures() const { return mixtures_; }
  const std::vector<std::pair<std::int32_t, std::int32_t>>& counts() const { return counts_; }
  // The number of listed chromatograms that refer to the mixture; 0 when none.
  std::int32_t CountOf(std::int32_t id) const;
  std::shared_ptr<Mixture> Get(std::int32_t id) const;
  // The cached mixture with exactly this name; when several share it, the one with the highest
  // id (the one a fresh read of the host database picks). Null when none.
  std::shared_ptr<Mixture> FindCached(std::string_view name) const;

  // Adds a mixture read from the host; an id already cached keeps its entry. The entry.
  std::shared_ptr<Mixture> Add(Mixture mixture);
  // One more listed chromatogram refers to the mixture.
  void AddReference(std::int32_t id);
  // One listed chromatogram that referred to the mixture is gone; the last one takes the mixture
  // out of the cache. An id without a count does nothing.
  void ReleaseMixture(std::int32_t id);
  // Empties the map and the counts ("remove all").
  void ClearMixtures();

 private:
  Map mixtures_;
  std::vector<std::pair<std::int32_t, std::int32_t>> counts_;
};

// What reading appends to: the chromatogram list (in list order), the mixture cache, and the
// string table for the load messages and the mixture type names.
struct InputLists {
  std::vector<Chromatogram>& chromatograms;
  MixtureCache& mixtures;
  const StringTable& strings;
};

// "Добавить": asks the host which assays to add (owner: the host window that owns the host's
// dialog) and reads them through one HostDatabaseScope, at most kMaxCalibrationsPerAdd
// calibration and kMaxAnalysesPerAdd analysed chromatograms; once either limit is reached the
// remaining ids are skipped. True when the list changed or an id was already listed (the caller
// refreshes and the calculation runs again). Nothing happens without the host's assay dialog and
// data path services, or when nothing was chosen. Chromatograms read before a database failure
// stay in the list.
bool AddChromatogramsFromHost(const HostApi& host, HostWindow owner, InputLists lists);

// Reads the assay `id` (neither hidden nor deleted) and appends its chromatogram to the list.
// Returns its index in the list; an id already listed returns its index and changes nothing;
// -1 when the host database has no such visible assay. Counts the chromatogram as a calibration
// or an analysis.
int ReadChromatogram(DataBase::Connection& connection, std::int32_t id, int& calibrationCount,
                     int& analysisCount, InputLists lists);

// Fills the chromatogram's peaks from the host's peak table. Rows without a name are dropped;
// rows that share a name (a split peak) become one peak: areas summed, the earliest row's
// retention time, front, back, concentration, name id and channel kept. Sorted by channel, then
// retention time.
void ReadPeaks(DataBase::Connection& connection, Chromatogram& chromatogram);

// The mixture with this name: from the cache, otherwise read from the host database with its
// components (every row of that name is cached; the one with the highest id is the result). Null
// for an empty name or a name the host does not know.
std::shared_ptr<Mixture> FindMixture(DataBase::Connection& connection, MixtureCache& cache,
                                     std::string_view name);
// Appends the mixture's components from the host database, in the host's row order.
void ReadMixtureComponents(DataBase::Connection& connection, Mixture& mixture);

// The mixture type the sample name gives: the two characters after the first "#" compared with
// strings 343 ("ГС"), 344 ("ГД"), 345 ("ДК"). A sample that reaches the comparison stores its
// result in the mixture's type (Undetermined too); an empty sample, one without "#" or with fewer
// than two characters after it gives Undetermined and leaves the mixture's type as it was.
MixtureType DetermineMixtureType(std::string_view sample, Mixture& mixture,
                                 const StringTable& strings);

// "Открыть в ПО Орикс": asks the host to open the chromatogram file of each assay, in the order
// given; an id the host database does not know does nothing. Nothing happens without the host's
// service or without ids.
void OpenChromatogramsInHost(const HostApi& host, const std::vector<std::int32_t>& ids,
                             const StringTable& strings);

}  // namespace zeta
