#pragma once
// GOST 10679-76: mass fractions of the components from the peak areas of one or two analysed
// chromatograms with the tabulated relative sensitivity coefficients of the detector, each
// analysis normalised to 100 %, the parallel analyses averaged and their discrepancy checked
// against table 5 of the standard.

#include "calc/workspace.h"

namespace zeta {

// Permissible discrepancy of two parallel determinations, mass %, by the mean mass fraction w;
// -1 for w up to 0.1 (no permissible value).
double PermissibleDiscrepancy10679_76(double meanMassFraction);

// Fills the concentration table from the workspace's chromatograms (calibration ones ignored) and
// adds the findings to the message log. The run has reset the table before.
void CalcGost10679_76(Workspace& workspace);

}  // namespace zeta
