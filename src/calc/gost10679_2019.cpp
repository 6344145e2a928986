// GOST 10679-2019 method: calibration (relative against n-butane or absolute), the analysed
// chromatograms, their means, the checks against the catalogue's ranges and table 7, and the
// repeatability of the parallel analyses. The decisions the standard leaves open are described in
// docs/method-10679-2019.md.

#include "calc/gost10679_2019.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "calc/analysis_slots.h"
#include "calc/calibration_points.h"
#include "calc/gost_r54484.h"
#include "calc/result_metrics.h"
#include "model/catalogue_lookup.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "resources/string_ids.h"

namespace zeta {
namespace {

// a·X + b on lower < X ≤ upTo, the lower bound being the previous line's upTo.
struct Line {
  // upTo is inclusive; the first line's lower bound is kTableLowest, exclusive.
  double upTo;
  double slope;
  double offset;
};

// Both tables start above 0.005 % and end at 99.98 %.
constexpr double kTableLowest = 0.005;
// Negative results from FromTable; callers treat any result not above 0 as no value.
constexpr double kBelowTable = -1.0;
constexpr double kAboveTable = -2.0;

// GOST 10679-2019 table 7: absolute expanded uncertainty of a fraction X, %.
constexpr Line kTable7[] = {
    {0.1, 0.209, 0.00025}, {0.3, 0.075, 0.0135}, {1.0, 0.09, 0.005},     {3.0, 0.08, 0.011},
    {10.0, 0.056, 0.044},  {30.0, 0.037, 0.23},  {99.98, -0.009, 1.644},
};

// GOST 10679-2019: repeatability limit r of two results with the mean mass fraction w, %.
constexpr Line kRepeatability[] = {
    {0.1, 0.15, 0.0002}, {0.3, 0.054, 0.0096}, {1.0, 0.064, 0.0036},   {3.0, 0.057, 0.0079},
    {10.0, 0.04, 0.031}, {30.0, 0.027, 0.164}, {99.98, -0.006, 1.175},
};

constexpr std::int32_t kThreeCalibrations = 3;

// Example with table 7: X = 0.5 passes the 0.1 and 0.3 lines and takes the 1.0 line, giving
// 0.09·0.5 + 0.005 = 0.05. X = 0.005 or NaN gives kBelowTable, and X = 100 gives kAboveTable.
double FromTable(std::span<const Line> lines, double x) {
  if (!(x > kTableLowest)) return kBelowTable;
  for (const Line& line : lines) {
    if (x <= line.upTo) return line.slope * x + line.offset;
  }
  return kAboveTable;
}

using PointOperation = bool (*)(const CalibrationTarget&, const CalibrationPoint&);

class Method {
 public:
  Method(Workspace& workspace, MethodView& view)
      : ws_(workspace),
        view_(view),
        conc_(workspace.concTable),
        calib_(workspace.calibrationTable),
        pointCoefficients_(workspace.calibrationTable.rows.size()) {}

  // The steps run in this fixed order: coefficients must exist before the analyses use them, and
  // the means before the checks. conc_.valid is set whenever the calibrations were taken, whatever
  // errors follow.
  void Run() {
    // Reset before calibrating so that a row not judged in this run carries no difference over
    // from an earlier run.
    for (CDataComponent& row : calib_.rows) row.coefDiff = 0.0;
    if (!TakeCalibrations()) return;
    JudgeCalibration();
    TakeAnalyses();
    ComputeMeans();
    CheckResults();
    conc_.valid = true;
  }

 private:
  std::string Text(std::int32_t id) const { return ws_.strings.Load(id); }
  bool Relative() const { return ws_.catalogue.calc_type == CalcMethod::Gost10679_2019Relative; }

  double TabulatedCoefficient(std::size_t i) const {
    return TabulatedCoefficient2019(ws_.catalogue, ws_.catalogue.components.at(i));
  }

  // Appendix Г: the calibration chromatograms into the calibration table; false when the method
  // has to end (no n-butane in the reference tables, or no usable n-butane peak so far).
  bool TakeCalibrations() {
    // The lowest double marks "no factor yet". The factor persists across calibration
    // chromatograms, so one without a usable n-butane peak reuses an earlier chromatogram's
    // factor; within one chromatogram the last matching peak wins.
    double factor = std::numeric_limits<double>::lowest();
    for (const Chromatogram& chromatogram : ws_.chromatograms) {
      if (chromatogram.role != ChromatogramRole::Calibration) continue;
      if (Relative()) {
        const std::int32_t butaneId = NButaneId();
        if (butaneId < 0) {
          ws_.messages.AddError(Text(ids::k2019NoButaneInTable));
          return false;
        }
        const auto butane =
            static_cast<std::size_t>(ComponentIndexById(ws_.catalogue, ws_.reference, butaneId));
        for (const ChromatogramPeak& peak : chromatogram.peaks) {
          if (!PeakNumbersUsable(peak)) continue;
          // Area per concentration of n-butane, the standard factor that AddRelativePoint
          // multiplies into every coefficient.
          const double candidate = peak.area / peak.concentration;
          if (PointNumberUsable(candidate) &&
              ResolvePeak(ws_.catalogue, ws_.reference, peak.name) == butane) {
            factor = candidate;
          }
        }
        if (factor < 0.0) {
          ws_.messages.AddError(Format(Text(ids::k2019ComponentQuoted),
                                       AliasById(ws_.catalogue, ws_.reference, butaneId)) +
                                Text(ids::k2019NotInCalibration));
          return false;
        }
        EnterCalibrationPeaks(chromatogram, factor, AddRelativePoint);
      } else {
        EnterCalibrationPeaks(chromatogram, 1.0, AddAbsolutePoint);
      }
      // Counted even when every peak of the chromatogram was refused.
      ++calibrations_;
    }
    return true;
  }

  std::int32_t NButaneId() const {
    std::int32_t id = -1;
    for (const ReferenceComponent& component : ws_.reference.components()) {
      // The last reference component with this tabulated name wins; the result is -1 when none has
      // it.
      if (component.tabulated.name == "n_butane") id = component.id;
    }
    return id;
  }

  void EnterCalibrationPeaks(const Chromatogram& chromatogram, double factor,
                             PointOperation addPoint) {
    for (const ChromatogramPeak& peak : chromatogram.peaks) {
      const std::optional<std::size_t> index = ResolvePeak(ws_.catalogue, ws_.reference, peak.name);
      if (!index || *index >= calib_.rows.size()) {
        ws_.messages.AddError(Format(Text(ids::kPeakNotFound), peak.name));
        continue;
      }
      const std::string& alias = calib_.rows[*index].alias;
      if (!PeakNumbersUsable(peak)) {
        ReportRefusedPoint(ws_, ids::kCalibrationPointRefused, chromatogram, peak, alias);
        continue;
      }
      const CalibrationTarget target{calib_, conc_, ws_.catalogue};
      // PeakNumbersUsable and the factor have already passed, so a refusal here means a
      // coefficient or row sum beyond the finite numbers, hence the second error text.
      if (!addPoint(target, {*index, peak.concentration, peak.area, factor})) {
        ReportRefusedPoint(ws_, ids::kCalibrationPointNotFinite, chromatogram, peak, alias);
        continue;
      }
      // The coefficient exactly as the point operation entered it.
      pointCoefficients_[*index].push_back(peak.concentration / peak.area * factor);
    }
  }

  void JudgeCalibration() {
    if (Relative()) {
      JudgeRelativeCalibration();
    } else {
      // The absolute mode goes on after these messages; CheckCalibration runs even when no
      // calibration was taken.
      if (calibrations_ == 0) ws_.messages.AddError(Text(ids::k2019NeedCalibration));
      if (calibrations_ > 1) ws_.messages.AddWarning(Text(ids::k2019ExactlyOneCalibration));
      CheckCalibration(ws_, view_);
      calib_.computed = true;
    }
    // A -1 from CheckSameComponents is an error only when more than one calibration chromatogram
    // was taken.
    if (calib_.CheckSameComponents() == -1 && calibrations_ > 1) {
      ws_.messages.AddError(Text(ids::k2019CalibrationsDiffer));
    }
  }

  // Appendix Г and the note to table 6.
  void JudgeRelativeCalibration() {
    if (calibrations_ <= 1) ws_.messages.AddWarning(Text(ids::k2019NeedThreeCalibrations));
    for (std::size_t i = 0; i < calib_.rows.size(); ++i) {
      CDataComponent& row = calib_.rows[i];
      if (row.count == 0) continue;
      // Example: points 1.0, 1.2 and 1.1 with mean 1.1 give 0.02. With fewer than two points the
      // statistic is 0, and the block below leaves the row's limit and verdict as AddRelativePoint
      // set them.
      const double spread = CoefficientSpreadStatistic(pointCoefficients_[i], row.coef);
      const double tabulated = TabulatedCoefficient(i);
      if (tabulated > 0.0 && row.coef > 0.0) row.coefDiff = std::fabs(row.coef - tabulated);
      if (row.maxValue > 0.0 && row.maxValue > row.minValue) {
        // The range here is absolute, max − min; when max does not exceed min the range is left as
        // it was.
        row.range = row.maxValue - row.minValue;
      }
      if (row.coef != 0.0 && spread != 0.0) {
        row.limit = CoefficientRangeLimit2019(spread);
        row.rejected = row.range > row.limit ? 1 : 0;
      }
      // A coefficient too far from the tabulated one rejects the row even when its range passes.
      if (row.coefDiff > kTableCoefficientTolerance2019) row.rejected = 1;
    }
    CheckCalibration(ws_, view_);
    calib_.computed = true;
  }

  // The coefficient of component i for an analysed peak: the calibrated one, else (relative
  // mode) the tabulated one, which then stands in the calibration row for later peaks.
  double CoefficientFor(std::size_t i, const ChromatogramPeak& peak) {
    CDataComponent& calibrated = calib_.rows[i];
    double coefficient = calibrated.coef;
    // The tabulated coefficient is written into the calibration row, so later peaks of the
    // component find coef above 0 and the warning comes once per component. In absolute mode a
    // missing coefficient stays missing and the product rule refuses the peak.
    if (!(coefficient > 0.0) && Relative()) {
      coefficient = TabulatedCoefficient(i);
      calibrated.coef = coefficient;
      if (coefficient > 0.0 && calibrations_ > 0) {
        ws_.messages.AddWarning(Format(Text(ids::k2019NotCalibrated), peak.name) +
                                Format(Text(ids::k2019TabulatedUsed), coefficient));
      }
    }
    // The concentration row takes the coefficient on every peak, even one at or below 0.
    conc_.rows[i].coef = coefficient;
    return coefficient;
  }

  void TakeAnalyses() {
    AnalysisEntryRules rules;
    rules.maxChromatograms = CDataTable::kSlotCount;
    rules.tooManyLeadTextId = ids::k2019TooManyAnalyses;
    rules.unknownPeakIsError = true;
    rules.product = [this](std::size_t i, const ChromatogramPeak& peak) -> std::optional<double> {
      const double coefficient = CoefficientFor(i, peak);
      if (!(coefficient > 0.0)) {
        ws_.messages.AddError(Format(Text(ids::k2019NoCoefficient), peak.name));
        return std::nullopt;
      }
      return peak.area * coefficient;
    };
    EnterAnalyses(ws_, rules);
    if (Relative()) return;
    // Clause 12.3.2: under absolute calibration the analysed values are fractions already.
    std::size_t slot = 0;
    for (const Chromatogram& chromatogram : ws_.chromatograms) {
      if (chromatogram.isCalibration) continue;
      if (slot == static_cast<std::size_t>(conc_.chromCount)) break;
      const ChromResult& result = conc_.chroms[slot++];
      if (result.sumInRange) continue;
      ws_.messages.AddError(Text(ids::k2019SumOutOfRange) +
                            Format(Text(ids::k2019SumChromatogram), chromatogram.filePath) +
                            Format(Text(ids::k2019SumValue), ws_.catalogue.lenround, result.sum));
    }
  }

  void ComputeMeans() {
    const ResultFraction2019 fraction = ResultFractionOf2019(ws_.catalogue);
    for (std::size_t i = 0; i < conc_.rows.size(); ++i) {
      CDataComponent& row = conc_.rows[i];
      if (row.count == 0) continue;
      // A component missing from some analyses is reported but still averaged over its own count:
      // values 10 and 12 in two of three analyses give 11.
      if (row.count != conc_.chromCount) {
        ws_.messages.AddError(Format(Text(ids::k2019NotInAllAnalyses), row.alias));
      }
      double sum = 0.0;
      for (std::size_t n = 0; n < static_cast<std::size_t>(conc_.chromCount); ++n) {
        const double value = conc_.chroms[n].values[i].normalized;
        // Values at or below 0 add nothing, yet they still count in the divisor row.count.
        if (value > 0.0) sum += value;
      }
      if (!(sum > 0.0)) {
        ws_.messages.AddError(Format(Text(ids::k2019NoConcentration), row.alias));
        continue;
      }
      row.meanConc = sum / row.count;
      (fraction == ResultFraction2019::Mass ? row.massPercent : row.molPercent) = row.meanConc;
    }
    // The mean sits in one unit; the conversions fill the other, and MassToVolume runs in both
    // cases.
    if (fraction == ResultFraction2019::Mass) {
      MassToMole(conc_, ws_.reference);
    } else {
      MoleToMass(conc_, ws_.reference);
    }
    MassToVolume(conc_, ws_.reference);
  }

  void CheckRange(const CDataComponent& row, double value, double low, double high,
                  std::int32_t rangeLineId, std::int32_t valueLineId) {
    // A lower bound not above 0 means the catalogue gives no range, so nothing is checked; both
    // bounds are inclusive.
    if (!(low > 0.0) || (value >= low && value <= high)) return;
    ws_.messages.AddError(Format(Text(ids::k2019OutOfRange), row.alias) +
                          Format(Text(rangeLineId), low, high) + Format(Text(valueLineId), value));
  }

  void CheckResults() {
    for (std::size_t i = 0; i < conc_.rows.size(); ++i) {
      CDataComponent& row = conc_.rows[i];
      if (row.count == 0 || row.meanConc <= 0.0) continue;
      // Components without a usable molar mass skip every check below.
      if (!(MolarMass(ws_.reference, row.name) > 0.0)) continue;
      const CBaseComponent& component = ws_.catalogue.components.at(i);
      CheckRange(row, row.molPercent, component.minConc_G10679_19_MM,
                 component.maxConc_G10679_19_MM, ids::k2019RangeMole, ids::k2019ValueMole);
      CheckRange(row, row.massPercent, component.minConc_G10679_19_mass,
                 component.maxConc_G10679_19_mass, ids::k2019RangeMass, ids::k2019ValueMass);
      row.uncMass = Table7Uncertainty(row.massPercent);
      if (row.uncMass <= 0.0) {
        ws_.messages.AddError(Format(Text(ids::k2019MassOutsideTable7), row.alias) +
                              Format(Text(ids::k2019ValueMass), row.massPercent));
      }
      row.uncMol = Table7Uncertainty(row.molPercent);
      if (row.uncMol <= 0.0) {
        ws_.messages.AddError(Format(Text(ids::k2019MoleOutsideTable7), row.alias) +
                              Format(Text(ids::k2019ValueMole), row.molPercent));
      }
      // Repeatability is judged only with at least two results.
      if (row.count > 1 && row.maxValue > 0.0) {
        row.discrepancy = row.maxValue - row.minValue;
        row.limit = RepeatabilityLimit2019(row.massPercent, row.count);
        // Without a limit (outside the table) nothing is judged.
        row.acceptable = row.limit > 0.0 ? row.limit > row.discrepancy : true;
      }
    }
  }

  Workspace& ws_;
  MethodView& view_;
  CDataTable& conc_;
  CDataCalibTable& calib_;
  std::int32_t calibrations_ = 0;  // calibration chromatograms taken in this run
  // Per calibration row, the coefficient of each of its points (relative mode).
  std::vector<std::vector<double>> pointCoefficients_;
};

}  // namespace

// The absolute method always reports mole fractions. Otherwise FID, or TCD calibrated in mass
// percent, gives mass, and every other setting gives mole.
ResultFraction2019 ResultFractionOf2019(const CBaseTable& settings) {
  if (settings.calc_type == CalcMethod::Gost10679_2019Absolute) return ResultFraction2019::Mole;
  if (settings.detect_type == DetectorType::Fid) return ResultFraction2019::Mass;
  if (settings.detect_type == DetectorType::Tcd && settings.grad_units == CalibUnits::MassPercent) {
    return ResultFraction2019::Mass;
  }
  return ResultFraction2019::Mole;
}

double TabulatedCoefficient2019(const CBaseTable& settings, const CBaseComponent& component) {
  if (settings.detect_type == DetectorType::Fid) return component.fid_g10679_2019;
  // The -1 for any other detector or unit fails every coefficient > 0 test, so no tabulated value
  // is used.
  if (settings.detect_type != DetectorType::Tcd) return -1.0;
  if (settings.grad_units == CalibUnits::MassPercent) return component.tcd_g10679_2019_mass;
  if (settings.grad_units == CalibUnits::MolePercent) return component.tcd_g10679_2019_mm;
  return -1.0;
}

double Table7Uncertainty(double fraction) { return FromTable(kTable7, fraction); }

double RepeatabilityLimit2019(double massFraction, std::int32_t count) {
  const double r = FromTable(kRepeatability, massFraction);
  // Three or four results scale r by the ratio of critical ranges; two, or more than four, keep r
  // unscaled.
  if (count == 3) return r * kCriticalRangeThree / kCriticalRangeTwo;
  if (count == 4) return r * kCriticalRangeFour / kCriticalRangeTwo;
  return r;
}

double CoefficientSpreadStatistic(std::span<const double> coefficients, double mean) {
  if (coefficients.size() < 2) return 0.0;
  double sum = 0.0;
  // The sum of squared deviations, not divided by the count; the division comes in
  // CoefficientRangeLimit2019.
  for (const double k : coefficients) sum += (k - mean) * (k - mean);
  return sum;
}

double CoefficientRangeLimit2019(double spreadStatistic) {
  // Divided by three whatever the number of points; example: a statistic of 0.02 gives
  // sqrt(0.02/3) ≈ 0.082 times kCriticalRangeThree.
  return kCriticalRangeThree * std::sqrt(spreadStatistic / kThreeCalibrations);
}

// A fresh Method per call, so the calibration count and the point coefficients start empty on
// every run.
void CalcGost10679_2019(Workspace& workspace, MethodView& view) { Method(workspace, view).Run(); }

}  // namespace zeta
