#include "calc/gost10679_76.h"

#include <cmath>
#include <vector>

#include "calc/result_metrics.h"
#include "model/catalogue_store.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/string_ids.h"

namespace zeta {
namespace {

constexpr std::size_t kMaxChromatograms = 2;

double Coefficient(const CBaseComponent& component, DetectorType detector) {
  return detector == DetectorType::Tcd ? component.dtp_G10679 : component.pid_G10679;
}

class Method {
 public:
  explicit Method(Workspace& workspace)
      : ws_(workspace), table_(workspace.concTable), strings_(workspace.strings) {}

  void Run() {
    TakeChromatograms();
    if (table_.chromCount == 0) {
      table_.valid = false;
      return;
    }
    Normalise();
    CheckComponents();
    table_.valid = true;
  }

 private:
  std::string Text(std::int32_t id) const { return strings_.Load(id); }

  void TakeChromatograms() {
    std::size_t taken = 0;
    for (const Chromatogram& chromatogram : ws_.chromatograms) {
      if (chromatogram.isCalibration) continue;
      if (taken == kMaxChromatograms) {
        WarnAboutTheRest();
        return;
      }
      EnterPeaks(chromatogram, taken++);
    }
  }

  void WarnAboutTheRest() {
    std::string text = Format(Text(ids::k76ChromatogramsUsed), Text(ids::k76TooManyChromatograms));
    for (std::size_t n = 0; n < kMaxChromatograms; ++n) {
      text = Format(Text(ids::k76ChromatogramUsedLine), text, table_.chroms[n].fileName);
    }
    ws_.messages.AddWarning(std::move(text));
  }

  // The peaks of one chromatogram into slot n. Peaks of one component under different aliases
  // are added up (the component counts once for the chromatogram) and reported.
  void EnterPeaks(const Chromatogram& chromatogram, std::size_t n) {
    ChromResult& slot = table_.chroms[n];
    ++table_.chromCount;
    slot.fileName = FileNameOf(chromatogram.filePath);
    if (!chromatogram.operatorName.empty()) table_.operatorName = chromatogram.operatorName;

    const DetectorType detector = ws_.catalogue.detect_type;
    std::vector<bool> seen(table_.rows.size(), false);
    std::vector<bool> reportedTwice(table_.rows.size(), false);
    for (const ChromatogramPeak& peak : chromatogram.peaks) {
      const std::int32_t id = FindComponentIdByAlias(peak.name);
      const std::int32_t index = id == -1 ? -1 : ComponentIndexById(ws_.catalogue, id);
      if (index < 0 || static_cast<std::size_t>(index) >= table_.rows.size()) {
        ws_.messages.AddError(Format(Text(ids::kPeakNotFound), peak.name));
        continue;
      }
      const auto i = static_cast<std::size_t>(index);
      if (seen[i] && !reportedTwice[i]) {
        ws_.messages.AddWarning(
            Format(Text(ids::kPeaksCombined), table_.rows[i].alias, slot.fileName));
        reportedTwice[i] = true;
      }
      if (!seen[i]) ++table_.rows[i].count;
      seen[i] = true;
      const double k = Coefficient(ws_.catalogue.components[i], detector);
      if (k > 0.0) {
        const double product = k * peak.area;
        slot.values[i].raw += product;
        slot.rawSum += product;
      }
    }
    if (slot.rawSum == 0.0) {
      ws_.messages.AddError(Format(Text(ids::kNoUsableCoefficientInChromatogram), slot.fileName));
    }
    FinalizeChromatogram(table_, ws_.catalogue);
  }

  // Mass fractions of every taken chromatogram; a chromatogram without a usable coefficient gives
  // 0 for every component.
  void Normalise() {
    for (std::size_t n = 0; n < static_cast<std::size_t>(table_.chromCount); ++n) {
      ChromResult& slot = table_.chroms[n];
      for (std::size_t i = 0; i < table_.rows.size(); ++i) {
        if (table_.rows[i].count == 0) continue;
        const double fraction = slot.rawSum != 0.0 ? slot.values[i].raw * 100.0 / slot.rawSum : 0.0;
        slot.values[i].value = fraction;
        table_.rows[i].sumConc += fraction;
      }
    }
  }

  void CheckComponents() {
    const DetectorType detector = ws_.catalogue.detect_type;
    for (std::size_t i = 0; i < table_.rows.size(); ++i) {
      CDataComponent& row = table_.rows[i];
      if (row.count == 0) continue;
      if (Coefficient(ws_.catalogue.components[i], detector) <= 0.0) {
        ws_.messages.AddError(Format(Text(ids::kNoSensitivityCoefficient), row.alias));
      }
      if (row.count != table_.chromCount) {
        ws_.messages.AddError(Format(Text(ids::kOnlyInOneChromatogram), row.alias));
      }
      row.massPercent = row.sumConc / table_.chromCount;
      if (table_.chromCount == 2) CheckDiscrepancy(row, i);
    }
  }

  void CheckDiscrepancy(CDataComponent& row, std::size_t i) {
    row.discrepancy = std::fabs(table_.chroms[0].values[i].value - table_.chroms[1].values[i].value);
    row.limit = PermissibleDiscrepancy10679_76(row.massPercent);
    row.acceptable = true;
    if (row.discrepancy <= row.limit) return;
    row.acceptable = false;
    if (row.massPercent > 0.1) {
      ws_.messages.AddError(Format(Text(ids::k76Table5Clause),
                                   Format(Text(ids::k76DiscrepancyExceeded), row.alias)));
    } else if (row.massPercent > 0.0) {
      ws_.messages.AddWarning(
          Format(Text(ids::k76Table5Clause), Format(Text(ids::k76BelowPointOne), row.alias)));
    }
  }

  Workspace& ws_;
  CDataTable& table_;
  const StringTable& strings_;
};

}  // namespace

double PermissibleDiscrepancy10679_76(double w) {
  if (w > 30.0) return 0.7;
  if (w > 10.0) return 0.5;
  if (w > 3.0) return 0.3;
  if (w > 1.0) return 0.15;
  if (w > 0.3) return 0.07;
  if (w > 0.1) return 0.025;
  return -1.0;
}

void CalcGost10679_76(Workspace& workspace) { Method(workspace).Run(); }

}  // namespace zeta
