#pragma once
// The results of one calculation on the terminal: the chromatograms, the composition, the
// calibration with its verdicts, densities, vapour pressures, octane number, molar mass and the
// message log, each as a table titled with its page's tab caption.

#include <string>

#include "recording_toolkit.h"
#include "results.h"
#include "text_table.h"

namespace zeta::cli {

std::string RenderResults(const RunResults& results, const TableStyle& style);

// Message boxes the plug-in showed, one line each, "zeta: message box: ...".
std::string RenderMessageBoxes(const std::vector<ShownMessage>& boxes);

}  // namespace zeta::cli
