// Conditionally-constant components in the concentration table while a GOST 10679-2019 run builds
// its pages and report.

#include "calc/conditional_components.h"

#include <cmath>

#include "model/catalogue_lookup.h"
#include "platform/format.h"
#include "resources/string_ids.h"

namespace zeta {

std::vector<std::size_t> EnterConditionalComponents(Workspace& workspace) {
  std::vector<std::size_t> entered;
  CDataTable& table = workspace.concTable;
  for (const ConditionEntry& entry : workspace.conditions) {
    const std::int32_t id = FindComponentIdByAlias(workspace.reference, entry.name);
    // A name with no id maps to rows.size(), so the single check below refuses it with the
    // unknown-component error, just as it refuses any index at or past the row count.
    const auto index = static_cast<std::size_t>(
        id < 0 ? static_cast<std::int32_t>(table.rows.size())
               : ComponentIndexById(workspace.catalogue, workspace.reference, id));
    if (index >= table.rows.size()) {
      workspace.messages.AddError(
          Format(workspace.strings.Load(ids::kConditionUnknownComponent), entry.name));
      continue;
    }
    // Zero is allowed; NaN, infinities and negative values are refused.
    if (!std::isfinite(entry.conc) || entry.conc < 0.0) {
      workspace.messages.AddError(Format(
          workspace.strings.Load(ids::kConditionConcentrationUnusable), entry.name, entry.conc));
      continue;
    }
    CDataComponent& row = table.rows[index];
    // A name given twice enters its row twice: count rises by 2 and the index is returned twice,
    // so LeaveConditionalComponents lowers it twice.
    ++row.count;
    row.name = ComponentNameById(workspace.reference, id);
    row.alias = entry.name;
    const bool byMass = workspace.catalogue.grad_units == CalibUnits::MassPercent;
    row.massPercent = byMass ? entry.conc : -1.0;
    row.molPercent = byMass ? -1.0 : entry.conc;
    entered.push_back(index);
  }
  return entered;
}

void LeaveConditionalComponents(Workspace& workspace, const std::vector<std::size_t>& rows) {
  for (const std::size_t index : rows) {
    // Indices past the current row count are skipped without a message.
    if (index < workspace.concTable.rows.size()) --workspace.concTable.rows[index].count;
  }
}

}  // namespace zeta
