#pragma once
// Reads the plug-in's pages as a user reads them: a grid's captions, cells and marked rows in the
// order the columns are shown (hidden columns left out), the physical properties page's boxes
// with their temperature labels, the messages page's text. The host knows the pages only by
// their dialog templates and control ids, as it would know any window on the screen.

#include <cstdint>
#include <string>
#include <vector>

#include "results.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/toolkit.h"

namespace zeta::cli {

// The grid as shown: columns of width 0 are hidden and left out. A row counts as marked when its
// background is not the default colour.
ResultTable ReadGrid(const toolkit::CGridCtrl& grid, std::string key, std::string title);

// The result boxes of the physical properties page (template 130) with the temperatures of their
// labels ("20°C:"); a box that shows no number is left out.
std::vector<Property> ReadPhysicalProperties(toolkit::Window& page);

// The calibration page's verdicts: component (column 0) and whether the row is not marked.
std::vector<CalibrationVerdict> VerdictsOf(const ResultTable& calibration);

// True when the concentration page holds at least one number.
bool HoldsNumbers(const ResultTable& table);

}  // namespace zeta::cli
