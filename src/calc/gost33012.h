#pragma once
// GOST 33012-2014 method B: mass fractions of the components from the peak areas of up to three
// parallel analyses and the tabulated sensitivity coefficients (table 9 of the standard), each
// analysis normalised to 100 %, the analyses averaged, their spread compared with the
// repeatability limits of clause 19, and the relative error of every result.

#include "calc/workspace.h"

namespace zeta {

// The tabulated values by the mean mass fraction w (mass %); -1 when w is below 0.001 (the
// standard gives none). Each is a - b·w on the ranges 50 < w <= 99.8, w > 10, w > 1, w > 0.1 and
// w >= 0.001, the first range that holds; a w above 99.8 takes the "w > 10" row.
// Repeatability limit r of two results, relative %.
double RepeatabilityLimit33012(double meanMassFraction);
// Repeatability value s of three results, relative %; their critical range is 3.3·s.
double RepeatabilityValue33012(double meanMassFraction);
// Relative error of the result, %.
double RelativeError33012(double meanMassFraction);

// Fills the concentration table from the workspace's chromatograms (calibration ones ignored) and
// adds the findings to the message log. The run has reset the table before.
void CalcGost33012(Workspace& workspace);

}  // namespace zeta
