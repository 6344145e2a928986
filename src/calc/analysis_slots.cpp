/*
 * Fills the concentration table's chromatogram slots from the analysed chromatograms, then turns
 * their raw products into fractions. EnterAnalyses walks the workspace's chromatograms in order
 * and skips calibration ones. Each taken chromatogram goes through EnterPeaks: TakeAnalysisSlot
 * claims the next slot, each peak is resolved and filtered, and its product is added to the slot,
 * while ComponentsInChromatogram keeps each row's count at one per chromatogram. Normalisation
 * runs only after every slot is filled, because each fraction needs its slot's complete rawSum.
 */
#include "calc/analysis_slots.h"

#include <cmath>
#include <string>
#include <vector>

#include "calc/result_metrics.h"
#include "model/catalogue_lookup.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "resources/string_ids.h"

namespace zeta {
namespace {

// The next slot (index chromCount) for an analysed chromatogram: counted, named after its file,
// and its operator kept when it names one.
ChromResult& TakeAnalysisSlot(CDataTable& table, const Chromatogram& chromatogram) {
  // The slot is the one at chromCount before the increment, so the first chromatogram takes slot
  // 0; EnterAnalyses calls EnterPeaks only while chromCount is below rules.maxChromatograms.
  ChromResult& slot = table.chroms[static_cast<std::size_t>(table.chromCount)];
  ++table.chromCount;
  slot.fileName = FileNameOf(chromatogram.filePath);
  // An empty operator name leaves the earlier one in place, so the last taken chromatogram that
  // names an operator decides it.
  if (!chromatogram.operatorName.empty()) table.operatorName = chromatogram.operatorName;
  return slot;
}

// The components met in one chromatogram. The first peak of a component raises its count; peaks
// of the same component under other aliases are added up and reported once.
class ComponentsInChromatogram {
 public:
  ComponentsInChromatogram(Workspace& workspace, const ChromResult& slot)
      : ws_(workspace),
        slot_(slot),
        seen_(workspace.concTable.rows.size(), false),
        reportedTwice_(workspace.concTable.rows.size(), false) {}

  // Records a peak of component i.
  void Enter(std::size_t i) {
    CDataComponent& row = ws_.concTable.rows[i];
    // The warning comes with the second peak of a component and at most once per chromatogram:
    // three aliases of one component give a single warning, on the second peak.
    if (seen_[i] && !reportedTwice_[i]) {
      ws_.messages.AddWarning(
          Format(ws_.strings.Load(ids::kPeaksCombined), row.alias, slot_.fileName));
      reportedTwice_[i] = true;
    }
    // Example: two peaks that resolve to row 5 raise its count by 1, not 2, so count stays the
    // number of chromatograms the component was found in.
    if (!seen_[i]) ++row.count;
    seen_[i] = true;
  }

 private:
  Workspace& ws_;
  const ChromResult& slot_;
  std::vector<bool> seen_;
  std::vector<bool> reportedTwice_;
};

void EnterPeaks(Workspace& ws, const AnalysisEntryRules& rules, const Chromatogram& chromatogram) {
  CDataTable& table = ws.concTable;
  ChromResult& slot = TakeAnalysisSlot(table, chromatogram);
  ComponentsInChromatogram components(ws, slot);
  for (const ChromatogramPeak& peak : chromatogram.peaks) {
    const std::optional<std::size_t> index = ResolvePeak(ws.catalogue, ws.reference, peak.name);
    if (!index || *index >= table.rows.size()) {
      if (rules.unknownPeakIsError) {
        ws.messages.AddError(Format(ws.strings.Load(ids::kPeakNotFound), peak.name));
      }
      continue;
    }
    const std::size_t i = *index;
    // The negative-area check comes first, then the method's rule, then the finite check. A peak
    // refused by any of them is not entered, so a component whose peaks are all refused is not
    // counted for this chromatogram.
    if (!AreaNotNegative(ws, peak, table.rows[i].alias, slot.fileName)) continue;
    const std::optional<double> product = rules.product(i, peak);
    if (!product || !FitsInSlot(ws, slot, *product, peak)) continue;
    components.Enter(i);
    if (rules.sumAreas) slot.values[i].area += peak.area;
    slot.values[i].raw += *product;
    slot.rawSum += *product;
  }
  if (slot.rawSum == 0.0) {
    ws.messages.AddError(
        Format(ws.strings.Load(ids::kNoUsableCoefficientInChromatogram), slot.fileName));
  }
  FinalizeChromatogram(table, ws.catalogue);
}

// The warning for chromatograms beyond the method's number: the method's lead text, then the file
// names of the slots taken.
std::string UsedChromatogramsWarning(const StringTable& strings, std::int32_t leadTextId,
                                     const CDataTable& table, std::size_t taken) {
  std::string text = Format(strings.Load(ids::k76ChromatogramsUsed), strings.Load(leadTextId));
  for (std::size_t n = 0; n < taken; ++n) {
    text = Format(strings.Load(ids::k76ChromatogramUsedLine), text, table.chroms[n].fileName);
  }
  return text;
}

void NormaliseTakenSlots(CDataTable& table) {
  for (std::size_t n = 0; n < static_cast<std::size_t>(table.chromCount); ++n) {
    ChromResult& slot = table.chroms[n];
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      if (table.rows[i].count == 0) continue;
      // Example: raw products 3 and 1 give rawSum 4 and fractions 75 and 25; sumConc gains one
      // fraction per taken slot.
      const double fraction = slot.rawSum != 0.0 ? slot.values[i].raw * 100.0 / slot.rawSum : 0.0;
      slot.values[i].value = fraction;
      table.rows[i].sumConc += fraction;
    }
  }
}

}  // namespace

bool FitsInSlot(Workspace& workspace, const ChromResult& slot, double product,
                const ChromatogramPeak& peak) {
  // The product is tested as the normalisation will use it: rawSum 1e307 plus a product of 1e307
  // is finite, but times 100 it overflows, so the peak is refused; a NaN product fails too.
  if (std::isfinite((slot.rawSum + product) * 100.0)) return true;
  workspace.messages.AddError(
      Format(workspace.strings.Load(ids::kPeakAreaNotFinite), peak.name, slot.fileName));
  return false;
}

bool AreaNotNegative(Workspace& workspace, const ChromatogramPeak& peak, std::string_view alias,
                     std::string_view fileName) {
  if (!(peak.area < 0.0)) return true;
  workspace.messages.AddError(Format(workspace.strings.Load(ids::kNegativePeakArea), fileName,
                                     peak.name, alias, peak.area));
  return false;
}

bool EnterAnalyses(Workspace& workspace, const AnalysisEntryRules& rules) {
  CDataTable& table = workspace.concTable;
  for (const Chromatogram& chromatogram : workspace.chromatograms) {
    if (chromatogram.isCalibration) continue;
    // The limit is tested only when a further analysis is waiting, so exactly maxChromatograms
    // analyses give no warning. With a maxChromatograms of 0, the first analysis warns, nothing is
    // taken and the result is false.
    if (static_cast<std::size_t>(table.chromCount) == rules.maxChromatograms) {
      workspace.messages.AddWarning(UsedChromatogramsWarning(
          workspace.strings, rules.tooManyLeadTextId, table, rules.maxChromatograms));
      break;
    }
    EnterPeaks(workspace, rules, chromatogram);
  }
  if (table.chromCount == 0) return false;
  NormaliseTakenSlots(table);
  return true;
}

}  // namespace zeta
