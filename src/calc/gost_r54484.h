#pragma once
// GOST R 54484-2011: mole fractions of the components from calibration chromatograms of a
// calibration mixture and one or two analysed chromatograms, with relative coefficients against a
// standard substance (calc_type 0, at least five calibration chromatograms) or absolute
// coefficients (calc_type 1, three calibration chromatograms). Every coefficient is judged by its
// relative range, the analyses by their discrepancy; mass fractions follow from the molar masses.

#include "calc/method_view.h"
#include "calc/workspace.h"

namespace zeta {

// Judges every calibration row with a count against its permissible range, fills the calibration
// page, and reports each rejected coefficient. Shared with the methods that calibrate.
void CheckCalibration(Workspace& workspace, MethodView& view);

// Per-component results of the one or two analysed chromatograms entered in the concentration
// table: discrepancy and its limit, mean mole fraction, mass fraction through the molar mass,
// expanded uncertainties.
void ComputeResults54484(CDataTable& concTable, const ReferenceData& reference);

// The sum checks of the analysed chromatograms, the concentration page and the verdict of every
// result.
void CheckAnalysis54484(Workspace& workspace, MethodView& view);

// The whole method on the workspace's chromatograms; the run has reset the tables before.
void CalcGostR54484(Workspace& workspace, MethodView& view);

}  // namespace zeta
