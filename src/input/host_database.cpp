// The host database reader (see host_database.h and docs/host-input.md). The host owns the schema
// of its tables assay, station, peak, mixture and mixturecomp; this file only reads them, through
// a read-only connection, with every value bound.

#include "input/host_database.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "input/chromatogram_file.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/utf.h"
#include "resources/string_ids.h"

namespace zeta {

using DataBase::Connection;
using DataBase::DataBaseConnectionBase;
using DataBase::Prepare;
using DataBase::Statement;

// Captures the location current at construction, and the destructor writes exactly that string
// back, so a scope opened inside another scope restores the outer scope's location.
DatabaseLocationRestore::DatabaseLocationRestore()
    : previous_(DataBaseConnectionBase::Instance().location()) {}

DatabaseLocationRestore::~DatabaseLocationRestore() {
  DataBaseConnectionBase::Instance().SetLocation(previous_);
}

// restore_ is built before this body runs, so if the body throws (no URI, or the open fails),
// restore_ is still destroyed and puts the previous location back. The location is switched before
// the open, and the connection is counted only once OpenDatabaseReadOnly has returned.
HostDatabaseScope::HostDatabaseScope(const HostApi& host, const StringTable& strings) {
  const std::string uri = host.ConnectionUri();
  if (uri.empty()) throw std::runtime_error(strings.Load(ids::kHostDatabaseUnknown));
  DataBaseConnectionBase::Instance().SetLocation(uri);
  connection_ = DataBase::OpenDatabaseReadOnly(uri);
  DataBaseConnectionBase::Instance().CountConnection();
}

// This is a linear search over one pair per linked id. An id never linked, or released down to
// zero and erased, is absent and reads as 0.
std::int32_t MixtureCache::CountOf(std::int32_t id) const {
  for (const auto& [mixtureId, count] : counts_) {
    if (mixtureId == id) return count;
  }
  return 0;
}

std::shared_ptr<Mixture> MixtureCache::Get(std::int32_t id) const {
  const auto found = mixtures_.find(id);
  return found == mixtures_.end() ? nullptr : found->second;
}

std::shared_ptr<Mixture> MixtureCache::FindCached(std::string_view name) const {
  // The map is ordered by id: walking it backwards finds the highest id first.
  for (auto entry = mixtures_.rbegin(); entry != mixtures_.rend(); ++entry) {
    if (entry->second->name == name) return entry->second;
  }
  return nullptr;
}

// try_emplace with a null placeholder leaves an existing entry untouched, and the argument is then
// never moved from. For a duplicate id the caller gets the earlier cached mixture, not the one
// passed in.
std::shared_ptr<Mixture> MixtureCache::Add(Mixture mixture) {
  const std::int32_t id = mixture.id;
  auto [entry, inserted] = mixtures_.try_emplace(id, nullptr);
  if (inserted) entry->second = std::make_shared<Mixture>(std::move(mixture));
  return entry->second;
}

// A first reference appends (id, 1) at the end, which is what keeps the counts in first-link
// order.
void MixtureCache::AddReference(std::int32_t id) {
  for (auto& [mixtureId, count] : counts_) {
    if (mixtureId == id) {
      ++count;
      return;
    }
  }
  counts_.emplace_back(id, 1);
}

// Reaching 0 drops both the pair and the map entry. After that, Get and FindCached no longer see
// the mixture, so a later FindMixture for its name reads it from the host again.
void MixtureCache::ReleaseMixture(std::int32_t id) {
  const auto found = std::find_if(counts_.begin(), counts_.end(),
                                  [id](const auto& pair) { return pair.first == id; });
  if (found == counts_.end()) return;
  if (--found->second <= 0) {
    counts_.erase(found);
    mixtures_.erase(id);
  }
}

void MixtureCache::ClearMixtures() {
  mixtures_.clear();
  counts_.clear();
}

// The assay dialog runs before the scope opens, so the database location is switched only once
// some ids were chosen.
bool AddChromatogramsFromHost(const HostApi& host, HostWindow owner, InputLists lists) {
  if (!host.Has(ZETA_SERVICE_CHOOSE_ASSAYS) || !host.Has(ZETA_SERVICE_DATA_PATH)) return false;
  const std::vector<std::int32_t> chosen = host.ChooseAssays(owner);
  if (chosen.empty()) return false;

  HostDatabaseScope scope(host, lists.strings);
  int calibrationCount = 0;
  int analysisCount = 0;
  bool changed = false;
  for (const std::int32_t id : chosen) {
    // ReadChromatogram raises the counters through its reference parameters. The check comes
    // before each id, so once five new calibrations are read the loop stops, even if the remaining
    // ids are analyses. An already listed id raises neither counter but still sets changed.
    if (calibrationCount >= kMaxCalibrationsPerAdd || analysisCount >= kMaxAnalysesPerAdd) break;
    if (ReadChromatogram(scope.connection(), id, calibrationCount, analysisCount, lists) >= 0) {
      changed = true;
    }
  }
  return changed;
}

int ReadChromatogram(Connection& connection, std::int32_t id, int& calibrationCount,
                     int& analysisCount, InputLists lists) {
  bool found = false;
  Chromatogram chromatogram;
  // The hidden and deleted filter runs before the list lookup, so an id that is listed but has
  // since been hidden or deleted returns -1, not its index. The LEFT JOIN keeps an assay whose
  // station id matches no station row.
  Prepare(connection,
          "SELECT assay.id, date, filename, sample, mixture, method, iscalibration, station.name "
          "FROM [assay] LEFT JOIN [station] ON assay.stationid = station.id "
          "WHERE ishidden = 0 AND isdeleted = 0 AND assay.id = ?;")
      .Bind(id)
      .ForEachRow([&](const Statement& row) {
        found = true;
        chromatogram.id = row.ColumnInt(0);
        chromatogram.date = row.ColumnInt64(1);
        chromatogram.filePath = row.ColumnText(2);
        chromatogram.sample = row.ColumnText(3);
        chromatogram.mixtureName = row.ColumnText(4);
        chromatogram.method = row.ColumnText(5);
        chromatogram.isCalibration = row.ColumnInt(6) != 0;
        chromatogram.station = row.ColumnText(7);
      });
  if (!found) return -1;

  std::vector<Chromatogram>& list = lists.chromatograms;
  const auto listed = std::find_if(list.begin(), list.end(),
                                   [id](const Chromatogram& entry) { return entry.id == id; });
  if (listed != list.end()) return static_cast<int>(listed - list.begin());

  // The counter rises before the file is read, so an assay whose file fails to load still counts
  // toward the per-add limit and is still appended, carrying a load message.
  if (chromatogram.isCalibration) {
    ++calibrationCount;
    chromatogram.role = ChromatogramRole::Calibration;
  } else {
    ++analysisCount;
    chromatogram.role = ChromatogramRole::Analysis;
  }

  COryxFile4 file;
  // The file's station is used only when the station join gave empty text. The peaks below are
  // read from the host whether or not the file loaded.
  if (file.LoadFile(chromatogram.filePath) == LoadFileResult::Ok) {
    chromatogram.channels = std::move(file.channels);
    chromatogram.operatorName = FindExtra(file.passport, "operator", "");
    if (chromatogram.station.empty()) {
      chromatogram.station = FindExtra(file.passport, "station", "");
    }
  } else {
    chromatogram.loadMessages.push_back(
        LoadMessage{LoadMessageKind::FileUnreadable,
                    Format(lists.strings.Load(ids::kFileLoadFailed), chromatogram.filePath)});
  }

  ReadPeaks(connection, chromatogram);

  // The mixture is linked and counted only when the name resolves; an empty or unknown name leaves
  // the mixture unset and adds no load message.
  if (const std::shared_ptr<Mixture> mixture =
          FindMixture(connection, lists.mixtures, chromatogram.mixtureName)) {
    chromatogram.mixture = mixture;
    lists.mixtures.AddReference(mixture->id);
    // DetermineMixtureType writes into the shared cached Mixture, so every chromatogram linked to
    // it sees the type that the latest sample with a usable "#" code gave.
    if (DetermineMixtureType(chromatogram.sample, *mixture, lists.strings) ==
        MixtureType::Undetermined) {
      chromatogram.loadMessages.push_back(
          LoadMessage{LoadMessageKind::MixtureTypeUndetermined,
                      Format(lists.strings.Load(ids::kMixtureTypeUndetermined),
                             FileNameOf(chromatogram.filePath))});
    }
  }

  list.push_back(std::move(chromatogram));
  return static_cast<int>(list.size() - 1);
}

void ReadPeaks(Connection& connection, Chromatogram& chromatogram) {
  std::vector<ChromatogramPeak>& peaks = chromatogram.peaks;
  Prepare(connection,
          "SELECT nameid, name, channel, time, area, concentration, back, front "
          "FROM [peak] WHERE assayid = ? ORDER BY time;")
      .Bind(chromatogram.id)
      .ForEachRow([&](const Statement& row) {
        ChromatogramPeak peak;
        peak.nameId = row.ColumnText(0);
        peak.name = row.ColumnText(1);
        if (peak.name.empty()) return;
        peak.channel = row.ColumnInt(2);
        peak.time = row.ColumnDouble(3);
        peak.area = row.ColumnDouble(4);
        peak.concentration = row.ColumnDouble(5);
        peak.back = row.ColumnDouble(6);
        peak.front = row.ColumnDouble(7);
        // Rows arrive ordered by time, so the peak kept for a name is its earliest part. The match
        // is on the name alone, so rows with the same name on different channels merge as well.
        const auto same = std::find_if(peaks.begin(), peaks.end(), [&](const auto& earlier) {
          return earlier.name == peak.name;
        });
        if (same == peaks.end()) {
          peaks.push_back(std::move(peak));
          return;
        }
        // A peak the host split in parts: its area is the sum of the parts. The earliest part's
        // retention time, front and back describe where the peak is (a sum of times would be a
        // time no peak has), and the concentration the host gave is the component's, not a part's.
        same->area += peak.area;
      });
  // By channel, then retention time; a time that is not a number goes last in its channel, so the
  // order is a strict weak one whatever the host stored.
  std::stable_sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) {
    // Example: (channel 2, 1.5), (channel 1, NaN), (channel 1, 4.0) get keys (2,false,1.5),
    // (1,true,0.0), (1,false,4.0) and sort as channel 1 at 4.0, channel 1 NaN, channel 2. Putting
    // 0.0 in place of NaN means no comparison ever involves a NaN.
    const auto key = [](const ChromatogramPeak& peak) {
      return std::tuple(peak.channel, std::isnan(peak.time),
                        std::isnan(peak.time) ? 0.0 : peak.time);
    };
    return key(a) < key(b);
  });
}

std::shared_ptr<Mixture> FindMixture(Connection& connection, MixtureCache& cache,
                                     std::string_view name) {
  if (name.empty()) return nullptr;
  // On a cache hit the database is not queried, so components are read at most once per cached id.
  if (std::shared_ptr<Mixture> cached = cache.FindCached(name)) return cached;

  std::vector<Mixture> read;
  Prepare(connection,
          "SELECT id, name, ballon, release, expiry FROM [mixture] WHERE name = ? ORDER BY id;")
      .Bind(name)
      .ForEachRow([&](const Statement& row) {
        Mixture mixture;
        mixture.id = row.ColumnInt(0);
        mixture.name = row.ColumnText(1);
        mixture.cylinder = row.ColumnText(2);
        mixture.releaseDate = row.ColumnInt64(3);
        mixture.expiryDate = row.ColumnInt64(4);
        read.push_back(std::move(mixture));
      });
  // Rows come in ascending id, so resultId ends as the highest id of the name. For ids 3 and 7,
  // both are cached if they are not already, and 7 is returned. Cached ids keep their components
  // unread. No rows leaves -1 and gives null.
  std::int32_t resultId = -1;
  for (Mixture& mixture : read) {
    resultId = mixture.id;
    if (cache.Get(mixture.id) != nullptr) continue;
    ReadMixtureComponents(connection, mixture);
    cache.Add(std::move(mixture));
  }
  return resultId < 0 ? nullptr : cache.Get(resultId);
}

void ReadMixtureComponents(Connection& connection, Mixture& mixture) {
  Prepare(connection,
          "SELECT nameid, name, concentration, deviation FROM [mixturecomp] WHERE mixtureid = ?;")
      .Bind(mixture.id)
      .ForEachRow([&](const Statement& row) {
        mixture.components.push_back(MixtureComponent{row.ColumnText(0), row.ColumnText(1),
                                                      row.ColumnDouble(2), row.ColumnDouble(3)});
      });
}

MixtureType DetermineMixtureType(std::string_view sample, Mixture& mixture,
                                 const StringTable& strings) {
  // Example: for "x#ГС-1", after is "ГС-1" (four UTF-16 units) and the code is "ГС". It is
  // compared with the texts for Gs, Gd and Dk in that order, and the first equal one wins. "x#Г"
  // stops at the size check and leaves the mixture untouched.
  const std::size_t hash = sample.find('#');
  if (hash == std::string_view::npos) return MixtureType::Undetermined;
  // Two characters, not two bytes: the type names are Cyrillic.
  const std::u16string after = Utf8ToUtf16(sample.substr(hash + 1));
  if (after.size() < 2) return MixtureType::Undetermined;
  const std::string code = Utf16ToUtf8(std::u16string_view(after).substr(0, 2));
  MixtureType type = MixtureType::Undetermined;
  for (const MixtureType candidate : {MixtureType::Gs, MixtureType::Gd, MixtureType::Dk}) {
    if (code == strings.Load(MixtureTypeTextId(candidate))) {
      type = candidate;
      break;
    }
  }
  mixture.type = type;
  return type;
}

void OpenChromatogramsInHost(const HostApi& host, const std::vector<std::int32_t>& ids,
                             const StringTable& strings) {
  // The scope opens only after the early return. Each id gets its own bound query, and unlike
  // ReadChromatogram there is no hidden or deleted filter here. An id with no row opens nothing.
  if (!host.Has(ZETA_SERVICE_OPEN_ASSAY_FILE) || ids.empty()) return;
  HostDatabaseScope scope(host, strings);
  for (const std::int32_t id : ids) {
    Prepare(scope.connection(), "SELECT filename FROM [assay] WHERE id = ?;")
        .Bind(id)
        .ForEachRow([&](const Statement& row) { host.OpenAssayFile(row.ColumnText(0)); });
  }
}

}  // namespace zeta
