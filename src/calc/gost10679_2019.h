#pragma once
// GOST 10679-2019: the composition of a liquefied hydrocarbon gas with relative sensitivity
// coefficients against n-butane (calc_type 5, calibrated from calibration chromatograms by
// appendix Г and the note to table 6, or taken from the tables when there is no calibration) or
// with absolute coefficients from one calibration chromatogram (calc_type 6, clause 12.3.2).
// The detector and the units of the calibration decide the tabulated coefficient and whether the
// result is a mass or a mole fraction. Every result is checked against the catalogue's ranges and
// table 7 (expanded uncertainty), the parallel analyses against the repeatability limit with the
// critical-range factors for two, three and four results.

#include <cstddef>
#include <span>

#include "calc/method_view.h"
#include "calc/workspace.h"

namespace zeta {

enum class ResultFraction2019 { Mass, Mole };

// Table 6, note: a calculated relative coefficient may differ from the tabulated one by this much.
inline constexpr double kTableCoefficientTolerance2019 = 0.05;

// The fraction the method's results are in: mass for the FID and for the TCD calibrated in mass
// units, mole otherwise, and always mole under absolute calibration.
ResultFraction2019 ResultFractionOf2019(const CBaseTable& settings);

// The tabulated relative coefficient Kt of a component for the detector and units of the
// settings; -1 when the settings name no coefficient.
double TabulatedCoefficient2019(const CBaseTable& settings, const CBaseComponent& component);

// Table 7: the absolute expanded uncertainty of a mass or mole fraction X (%); -1 for X ≤ 0.005
// and -2 above 99.98 (outside the table; any result ≤ 0 means no value).
double Table7Uncertainty(double fraction);

// Critical-range factors f(n) of two, three and four results (appendix Г, clause on parallel
// results); the limit for n results is r × f(n) / f(2).
inline constexpr double kCriticalRangeTwo = 2.77;
inline constexpr double kCriticalRangeThree = 3.31;
inline constexpr double kCriticalRangeFour = 3.63;

// The repeatability limit of `count` parallel results with the mean mass fraction w (%): r(w) for
// two, scaled by the critical-range factors 3.31 / 2.77 for three and 3.63 / 2.77 for four, r(w)
// unscaled for any other count. r(w) is -1 for w ≤ 0.005 and -2 above 99.98 (no limit).
double RepeatabilityLimit2019(double massFraction, std::int32_t count);

// The spread statistic S of a calibration row: the sum of the squared deviations of the
// coefficients of its calibration points from their mean, Σ (K - mean)²; 0 for fewer than two
// points. For three points sqrt(S / 3) is their standard deviation with divisor n, the one the
// metrological evaluation judges by.
double CoefficientSpreadStatistic(std::span<const double> coefficients, double mean);
// R* of appendix Г: 3.31 × sqrt(S / 3).
double CoefficientRangeLimit2019(double spreadStatistic);

// The whole method on the workspace's chromatograms; the run has reset the tables before. The
// calibration page is filled through the view; the concentration page is the run's.
void CalcGost10679_2019(Workspace& workspace, MethodView& view);

}  // namespace zeta
