/*
 * Computes the concentration-dependent bounds U and V by component group, and enters single
 * calibration points or analysed peaks into the result tables. kGroups maps a catalogue index to a
 * group, BoundsFor picks the line a·X + b for that group and X, and BoundU54484/BoundV54484
 * evaluate it. JudgeRange turns both bounds into percentages of the point's concentration and
 * passes them to PermissibleValue54484. AddRelativePoint and AddAbsolutePoint share BeginPoint,
 * which checks indices and numbers before anything is written. EnterCoefficient then updates the
 * running mean, and calc_type decides whether the range is tracked and judged.
 */
#include "calc/calibration_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/format.h"
#include "platform/paths.h"

namespace zeta {
namespace {

using enum BoundGroup54484;

// Groups by catalogue index, methane 0 ... methanol 30.
constexpr std::array<BoundGroup54484, 31> kGroups = {
    A,     // methane
    B,     // ethane
    B,     // ethene
    C,     // propane
    B,     // propene
    None,  // cyclopropane
    None,  // propadiene
    None,  // methylacetylene
    C,     // isobutane
    C,     // n_butane
    B,     // butene_1
    B,     // isobutylene
    B,     // trans_butene_2
    B,     // cis_butene_2
    B,     // butadiene_1_3
    A,     // isopentane
    A,     // n_pentane
    A,     // 2_2_dimethylpropane
    A,     // pentene_1
    A,     // 3_methyl_1_butene
    A,     // 2_methyl_1_butene
    A,     // trans_pentene_2
    A,     // cis_pentene_2
    None,  // 2_methyl_2_butene
    A,     // n_hexane
    None,  // 2_3_dimethylpropane
    None,  // 2_methylpentane
    None,  // 3_methylpentane
    None,  // 2_2_dimethylbutane
    None,  // 2_3_dimethylbutane
    D,     // methanol
};

// a·X + b for U and for V on one range of X.
struct Bounds {
  double uSlope, uOffset, vSlope, vOffset;
};

constexpr Bounds kLowFraction{0.2, 0.0002, 0.07, 0.00006};
constexpr Bounds kMiddleFraction{0.14, 0.006, 0.048, 0.0022};
constexpr Bounds kAboveOne{0.05, 0.1, 0.028, 0.022};

// Example: group B at X = 0.5 takes the middle line, U = 0.14·0.5 + 0.006 = 0.076. Group A keeps
// the middle line for every X from 0.1 up, and group None gives U = V = 0.
Bounds BoundsFor(BoundGroup54484 group, double x) {
  switch (group) {
    case A: return x < 0.1 ? kLowFraction : kMiddleFraction;
    case B:
      if (x < 0.1) return kLowFraction;
      return x <= 1.0 ? kMiddleFraction : kAboveOne;
    case C:
      if (x <= 1.0) return {0.014, 0.006, 0.048, 0.0022};
      if (x <= 10.0) return kAboveOne;
      if (x <= 50.0) return {0.016, 0.44, 0.008, 0.22};
      return {0.005, 1.5, 0.0025, 0.75};
    case D: return {0.2, 0.0001, 0.07, 0.00006};
    case None: break;
  }
  return {0.0, 0.0, 0.0, 0.0};
}

// Throws with the caller's name at the front of the message, for example "AddRelativePoint:
// component index outside the table".
CDataComponent& RowAt(std::vector<CDataComponent>& rows, std::size_t i, const char* operation) {
  if (i >= rows.size()) {
    throw std::out_of_range(std::string(operation) + ": component index outside the table");
  }
  return rows[i];
}

// The start every point operation shares: both tables' rows take the component and the point's
// concentration. False when the point cannot give a coefficient.
CDataComponent* BeginPoint(const CalibrationTarget& target, const CalibrationPoint& point,
                           const char* operation) {
  CDataComponent& row = RowAt(target.table.rows, point.component, operation);
  CDataComponent& concRow = RowAt(target.concTable.rows, point.component, operation);
  // Both table rows and the catalogue are checked before any write, so a throw leaves every table
  // unchanged.
  if (point.component >= target.catalogue.components.size()) {
    throw std::out_of_range(std::string(operation) + ": component index outside the catalogue");
  }
  if (!PointNumberUsable(point.concentration) || !PointNumberUsable(point.area) ||
      !PointNumberUsable(point.standardFactor)) {
    return nullptr;
  }
  // A coefficient too large to hold (a vanishing area), or one that, like the concentration,
  // would carry the row's sums beyond the finite numbers, gives no point either.
  const double k = point.concentration / point.area * point.standardFactor;
  // The point operations recompute this same quotient, so this check covers exactly the
  // coefficient they enter; returning null before the writes below keeps the rows untouched.
  if (!PointNumberUsable(k) || !std::isfinite(row.sumConc + point.concentration) ||
      !std::isfinite(row.sumCoef + k)) {
    return nullptr;
  }
  const CBaseComponent* base = &target.catalogue.components[point.component];
  // calibConc takes the latest point's concentration, not a mean over the points.
  row.base = concRow.base = base;
  row.calibConc = concRow.calibConc = point.concentration;
  return &row;
}

void EnterCoefficient(CDataComponent& row, double concentration, double coefficient) {
  ++row.count;
  row.sumConc += concentration;
  row.sumCoef += coefficient;
  // count is raised first, so this division never meets 0; example: coefficients 2.0 then 4.0 give
  // coef 3.0.
  row.coef = row.sumCoef / row.count;
}

// R and R* of the coefficients so far, R* from the relative bounds of this point's concentration.
void JudgeRange(CDataComponent& row, const CalibrationPoint& point, double factor) {
  const double c = point.concentration;
  // c is above 0 here because BeginPoint refused anything else; only this point's concentration
  // sets the limit, while the range covers every point so far.
  const double u = BoundU54484(point.component, c) / c * 100.0;
  const double v = BoundV54484(point.component, c) / c * 100.0;
  row.limit = PermissibleValue54484(factor, u, v);
  // Example: coefficients 0.9 and 1.1 with mean 1.0 give a range of 20 %.
  row.range = (row.maxValue - row.minValue) / row.coef * 100.0;
}

void SetVerdict(CDataComponent& row) {
  // The verdict is recomputed on every point, so a later point with a larger limit can clear an
  // earlier rejection; a limit of -1 never rejects.
  row.rejected = row.limit >= 0.0 && row.range > row.limit ? 1 : 0;
}

void TrackMinMax(CDataComponent& row, double coefficient) {
  row.minValue = std::min(row.minValue, coefficient);
  row.maxValue = std::max(row.maxValue, coefficient);
}

}  // namespace

// A NaN fails the comparison with 0 and is refused, as is 0 itself.
bool PointNumberUsable(double value) { return value > 0.0 && std::isfinite(value); }

void ReportRefusedPoint(Workspace& workspace, std::int32_t textId, const Chromatogram& chromatogram,
                        const ChromatogramPeak& peak, std::string_view alias) {
  workspace.messages.AddError(
      Format(workspace.strings.Load(textId), FileNameOf(chromatogram.filePath), peak.name, alias));
}

bool PeakNumbersUsable(const ChromatogramPeak& peak) {
  return PointNumberUsable(peak.concentration) && PointNumberUsable(peak.area);
}

BoundGroup54484 BoundGroupOf54484(std::size_t componentIndex) {
  return componentIndex < kGroups.size() ? kGroups[componentIndex] : None;
}

double BoundU54484(std::size_t componentIndex, double x) {
  const Bounds bounds = BoundsFor(BoundGroupOf54484(componentIndex), x);
  return bounds.uSlope * x + bounds.uOffset;
}

double BoundV54484(std::size_t componentIndex, double x) {
  const Bounds bounds = BoundsFor(BoundGroupOf54484(componentIndex), x);
  return bounds.vSlope * x + bounds.vOffset;
}

double PermissibleValue54484(double factor, double u, double v) {
  const double radicand = u * u - 1.6 * v * v;
  // Written as !(radicand >= 0), so a NaN radicand also gives -1.
  if (!(radicand >= 0.0)) return -1.0;
  return factor * std::sqrt(radicand);
}

bool AddRelativePoint(const CalibrationTarget& target, const CalibrationPoint& point) {
  CDataComponent* row = BeginPoint(target, point, "AddRelativePoint");
  if (row == nullptr) return false;
  const double k = point.concentration / point.area * point.standardFactor;
  EnterCoefficient(*row, point.concentration, k);
  TrackMinMax(*row, k);
  // Only GostR54484Relative judges the range; SetVerdict still runs under every calc_type, on
  // whatever limit and range the row already holds.
  if (target.catalogue.calc_type == CalcMethod::GostR54484Relative) JudgeRange(*row, point, 0.95);
  SetVerdict(*row);
  row->meanConc = row->sumConc / row->count;
  return true;
}

bool AddAbsolutePoint(const CalibrationTarget& target, const CalibrationPoint& point) {
  CDataComponent* row = BeginPoint(target, point, "AddAbsolutePoint");
  if (row == nullptr) return false;
  const double k = point.concentration / point.area;
  EnterCoefficient(*row, point.concentration, k);
  // Under any other calc_type the minimum and maximum are not tracked and the verdict is left as
  // it was.
  if (target.catalogue.calc_type == CalcMethod::GostR54484Calibration) {
    TrackMinMax(*row, k);
    JudgeRange(*row, point, 0.75);
    SetVerdict(*row);
  }
  row->meanConc = row->sumConc / row->count;
  return true;
}

void AddAnalysisPeak(CDataTable& concTable, const CBaseTable& catalogue, std::size_t component,
                     double area, std::string_view fileName) {
  CDataComponent& row = RowAt(concTable.rows, component, "AddAnalysisPeak");
  if (component >= catalogue.components.size()) {
    throw std::out_of_range("AddAnalysisPeak: component index outside the catalogue");
  }
  // Slot 0 is the fallback when every slot is used. This function never marks a slot used, so
  // successive calls keep writing to the same slot until something else sets that flag.
  ChromResult* slot = &concTable.chroms[0];
  for (ChromResult& candidate : concTable.chroms) {
    if (!candidate.used) {
      slot = &candidate;
      break;
    }
  }
  row.base = &catalogue.components[component];
  ++row.count;
  const double raw = area * row.coef;
  // values.at throws std::out_of_range when the slot has no entry for this component.
  slot->values.at(component).raw = raw;
  slot->rawSum += raw;
  slot->fileName = std::string(fileName);
}

}  // namespace zeta
