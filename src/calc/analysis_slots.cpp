#include "calc/analysis_slots.h"

#include <cmath>

#include "platform/format.h"
#include "platform/paths.h"
#include "resources/string_ids.h"

namespace zeta {

ChromResult& TakeAnalysisSlot(CDataTable& table, const Chromatogram& chromatogram) {
  ChromResult& slot = table.chroms[static_cast<std::size_t>(table.chromCount)];
  ++table.chromCount;
  slot.fileName = FileNameOf(chromatogram.filePath);
  if (!chromatogram.operatorName.empty()) table.operatorName = chromatogram.operatorName;
  return slot;
}

ComponentsInChromatogram::ComponentsInChromatogram(Workspace& workspace, const ChromResult& slot)
    : ws_(workspace),
      slot_(slot),
      seen_(workspace.concTable.rows.size(), false),
      reportedTwice_(workspace.concTable.rows.size(), false) {}

void ComponentsInChromatogram::Enter(std::size_t i) {
  CDataComponent& row = ws_.concTable.rows[i];
  if (seen_[i] && !reportedTwice_[i]) {
    ws_.messages.AddWarning(
        Format(ws_.strings.Load(ids::kPeaksCombined), row.alias, slot_.fileName));
    reportedTwice_[i] = true;
  }
  if (!seen_[i]) ++row.count;
  seen_[i] = true;
}

bool FitsInSlot(Workspace& workspace, const ChromResult& slot, double product,
                const ChromatogramPeak& peak) {
  if (std::isfinite((slot.rawSum + product) * 100.0)) return true;
  workspace.messages.AddError(
      Format(workspace.strings.Load(ids::kPeakAreaNotFinite), peak.name, slot.fileName));
  return false;
}

void NormaliseTakenSlots(CDataTable& table) {
  for (std::size_t n = 0; n < static_cast<std::size_t>(table.chromCount); ++n) {
    ChromResult& slot = table.chroms[n];
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      if (table.rows[i].count == 0) continue;
      const double fraction = slot.rawSum != 0.0 ? slot.values[i].raw * 100.0 / slot.rawSum : 0.0;
      slot.values[i].value = fraction;
      table.rows[i].sumConc += fraction;
    }
  }
}

std::string UsedChromatogramsWarning(const StringTable& strings, std::int32_t leadTextId,
                                     const CDataTable& table, std::size_t taken) {
  std::string text = Format(strings.Load(ids::k76ChromatogramsUsed), strings.Load(leadTextId));
  for (std::size_t n = 0; n < taken; ++n) {
    text = Format(strings.Load(ids::k76ChromatogramUsedLine), text, table.chroms[n].fileName);
  }
  return text;
}

}  // namespace zeta
