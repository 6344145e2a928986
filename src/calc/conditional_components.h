#pragma once
// The conditionally-constant components (components the chromatograph does not measure, entered
// with a fixed concentration) join the concentration table for the time the pages and the report
// of a GOST 10679-2019 run are built, so that the physical properties see them, and leave it
// again afterwards. A component carries its concentration in the calibration unit of the settings
// and -1 (no value) in the other unit; nothing that sums fractions may take that -1 in.

#include <cstddef>
#include <vector>

#include "calc/workspace.h"

namespace zeta {

// Enters every entry of workspace.conditions, in order, into its concentration table row: the
// count rises by one, the row takes the component key and the entry's name as alias, and the
// entry's concentration as mass fraction (grad_units 0) or mole fraction (1), with -1 in the
// other. An entry whose name is no known component, or whose concentration is not a finite
// number of at least 0, is left out with an error naming it. Returns the rows entered, in order.
std::vector<std::size_t> EnterConditionalComponents(Workspace& workspace);

// Undoes the count increase of EnterConditionalComponents for the rows it returned; key, alias
// and fractions keep the values it gave.
void LeaveConditionalComponents(Workspace& workspace, const std::vector<std::size_t>& rows);

}  // namespace zeta
