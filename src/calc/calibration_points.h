#pragma once
// GOST R 54484-2011 building blocks shared by the methods that calibrate: the concentration-
// dependent bounds U and V of a mole fraction by component group, and the operations that enter
// one calibration point (relative or absolute coefficient) or one analysed peak into the result
// tables.

#include <cstddef>
#include <optional>
#include <string_view>

#include "calc/workspace.h"
#include "model/catalogue.h"
#include "model/chromatogram.h"
#include "model/result_tables.h"

namespace zeta {

// The component groups of the bounds. The group of a component follows from its catalogue index
// (methane 0 ... methanol 30, the order of the seeded catalogue); indices above 30 have no group.
enum class BoundGroup54484 { A, B, C, D, None };

BoundGroup54484 BoundGroupOf54484(std::size_t componentIndex);

// U(i, X): expanded uncertainty of a mole fraction X (mol %) of component i, absolute, mol %.
double BoundU54484(std::size_t componentIndex, double moleFraction);
// V(i, X): the second bound used with U in the permissible values, absolute, mol %.
double BoundV54484(std::size_t componentIndex, double moleFraction);

// factor × sqrt(U² - 1.6·V²), the permissible value built from the two bounds; -1 (no permissible
// value) when U² - 1.6·V² is negative, which happens for some group C fractions up to 1 mol %. A
// limit of -1 rejects nothing.
double PermissibleValue54484(double factor, double u, double v);

// Whether a number can enter a calibration point: positive and finite.
bool PointNumberUsable(double value);
// Whether a calibration peak's concentration in the mixture and its area are both usable; a peak
// that is not can give no point (the method reports it and goes on with the rest).
bool PeakNumbersUsable(const ChromatogramPeak& peak);

// The error of a calibration peak that gives no point: the text textId (431 for numbers that
// cannot enter a point, 442 for a point beyond the finite numbers) with the chromatogram's file
// name, the peak's name and the component's alias.
void ReportRefusedPoint(Workspace& workspace, std::int32_t textId, const Chromatogram& chromatogram,
                        const ChromatogramPeak& peak, std::string_view alias);

// A calibration point: component index, the mixture concentration C (mol %), the peak area A and,
// for a relative coefficient, the standard factor F (area per concentration of the standard).
struct CalibrationPoint {
  std::size_t component = 0;
  double concentration = 0.0;
  double area = 0.0;
  double standardFactor = 1.0;
};

// The tables a calibration point is entered into: the calibration (or check) table, whose row
// takes the point, and the concentration table, whose row takes the component and C as well.
struct CalibrationTarget {
  CDataCalibTable& table;
  CDataTable& concTable;
  const CBaseTable& catalogue;  // the components and calc_type
};

// Relative coefficient K = C / A × F. Under calc_type 0 also the relative range R of the
// coefficients and its permissible value R* = 0.95·sqrt(u² - 1.6·v²) from the relative bounds of
// this point's C; the row is rejected when R exceeds R*.
// Absolute coefficient K = C / A; under calc_type 1 the same check with the factor 0.75.
// A point needs C, A and F above 0 and finite (K divides by A, the relative bounds by C), and a
// K, and sums of C and K over the row's points, that stay finite; otherwise nothing is entered
// and the result is false. An index outside the catalogue throws std::out_of_range.
bool AddRelativePoint(const CalibrationTarget& target, const CalibrationPoint& point);
bool AddAbsolutePoint(const CalibrationTarget& target, const CalibrationPoint& point);

// One peak of an analysed chromatogram into the first unused slot of the concentration table:
// raw = area × the row's coefficient, added to the slot's raw sum; the row's count rises and the
// slot takes the file name. An index outside the catalogue throws std::out_of_range.
void AddAnalysisPeak(CDataTable& concTable, const CBaseTable& catalogue, std::size_t component,
                     double area, std::string_view fileName);

}  // namespace zeta
