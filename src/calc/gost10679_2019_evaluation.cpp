// GOST 10679-2019 metrological evaluation: relative or absolute calibration, the analysed
// chromatograms normalised to 100 % minus the conditionally-constant components, the per-component
// means with their repeatability and uncertainty, and the conversions between the fractions.

#include "calc/gost10679_2019_evaluation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "calc/gost10679_2019.h"
#include "calc/result_metrics.h"
#include "input/chromatogram_file.h"
#include "model/catalogue_lookup.h"
#include "platform/format.h"

namespace zeta {
namespace {

constexpr double kNotComputed = -1.0;

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0.0; }

// Adds the values of the known fractions (at least 0); a -1 (not known) is never summed.
double SumKnown(double sum, double value) { return value >= 0.0 ? sum + value : sum; }

class Evaluator {
 public:
  Evaluator(Gost10679Evaluation& evaluation, const CBaseTable& catalogue,
            const ReferenceData& reference, std::vector<const Chromatogram*> calibrations,
            std::vector<const Chromatogram*> analyses)
      : ev_(evaluation),
        catalogue_(catalogue),
        reference_(reference),
        calibrations_(std::move(calibrations)),
        analysed_(std::move(analyses)) {}

  void RunRelative() {
    if (ev_.detectType != DetectorType::Tcd && ev_.detectType != DetectorType::Fid) return;
    ReadTableCoefficients();
    if (!calibrations_.empty() && RelativeCalibration()) {
      ev_.calibrated = true;
      for (CalibrationResult& result : ev_.calibrationResults) {
        const double tabulated = TableValue(result.componentId).value_or(-1.0);
        if (!(tabulated > 0.0)) continue;  // nothing to compare with: "---" on the page
        result.tableCoef = tabulated;
        result.tableDiff = std::fabs(result.coef - tabulated);
        result.tableAgrees = result.tableDiff <= kTableCoefficientTolerance2019;
      }
    }
    Concentrations([this](std::int32_t id) -> std::optional<double> {
      // A component the calibration did not cover takes its tabulated coefficient, as in the
      // method: were it left out, the concentration table would hold the method's fraction of it
      // beside fractions normalised without it.
      if (ev_.calibrated) {
        for (const CalibrationResult& result : ev_.calibrationResults) {
          if (result.componentId == id) return result.coef;
        }
      }
      return TableValue(id);
    });
  }

  void RunAbsolute() {
    if (!AbsoluteCalibration()) return;
    Concentrations([this](std::int32_t id) -> std::optional<double> {
      for (const AbsoluteCoefficient& coefficient : ev_.coefficients) {
        if (coefficient.componentId == id) return coefficient.coef;
      }
      return std::nullopt;
    });
    // The per-analysis work values of the last analysis stay in the coefficients' products.
  }

 private:
  std::int32_t ComponentOf(const ChromatogramPeak& peak) const {
    return FindComponentIdByAlias(reference_, peak.name);
  }

  // Catalogue position of a component id (unknown ids after every known one), the row order of
  // the results as of every result table.
  std::size_t Position(std::int32_t id) const {
    return static_cast<std::size_t>(ComponentIndexById(catalogue_, reference_, id));
  }

  std::vector<std::int32_t> InCatalogueOrder(std::vector<std::int32_t> ids) const {
    std::stable_sort(ids.begin(), ids.end(), [this](std::int32_t a, std::int32_t b) {
      return std::make_pair(Position(a), a) < std::make_pair(Position(b), b);
    });
    return ids;
  }

  double TabulatedOf(const CBaseComponent& component) const {
    if (ev_.detectType == DetectorType::Fid) return component.fid_g10679_2019;
    if (ev_.detectType != DetectorType::Tcd) return -1.0;
    return ev_.molarUnits ? component.tcd_g10679_2019_mm : component.tcd_g10679_2019_mass;
  }

  // The tabulated coefficients of the detector and units, from the catalogue (which holds the
  // user's table of sensitivity coefficients), in component-id order.
  void ReadTableCoefficients() {
    for (const ReferenceComponent& component : reference_.components()) {
      const std::size_t index = Position(component.id);
      if (index >= catalogue_.components.size()) continue;
      ev_.tableCoefficients.push_back({component.id, TabulatedOf(catalogue_.components[index])});
    }
  }

  // The tabulated value of a component; none without a row or with a value that is no
  // coefficient (-1 stands for none, and 0 would erase the component).
  std::optional<double> TableValue(std::int32_t id) const {
    for (const TableCoefficient& row : ev_.tableCoefficients) {
      if (row.componentId == id) return row.value > 0.0 ? std::optional(row.value) : std::nullopt;
    }
    return std::nullopt;
  }

  std::int32_t NButaneId() const {
    std::int32_t id = -1;
    for (const ReferenceComponent& component : reference_.components()) {
      if (component.tabulated.name == "n_butane") id = component.id;
    }
    return id;
  }

  // Appendix Г: K = (A_nb × C) / (C_nb × A) per peak of every calibration chromatogram, the
  // coefficients of a component collected over the chromatograms it is in (matched by component,
  // not by position). False when a chromatogram has no usable n-butane peak.
  bool RelativeCalibration() {
    const std::int32_t butaneId = NButaneId();
    if (butaneId < 0) return false;
    std::map<std::int32_t, std::vector<double>> byComponent;
    for (const Chromatogram* chromatogram : calibrations_) {
      const ChromatogramPeak* butane = nullptr;
      for (const ChromatogramPeak& peak : chromatogram->peaks) {
        if (ComponentOf(peak) == butaneId && PositiveFinite(peak.concentration)) {
          butane = &peak;
          break;
        }
      }
      if (butane == nullptr || !PositiveFinite(butane->area)) return false;
      for (const ChromatogramPeak& peak : chromatogram->peaks) {
        const std::int32_t id = ComponentOf(peak);
        if (id < 0 || !PositiveFinite(peak.concentration) || !PositiveFinite(peak.area)) continue;
        const double k = (butane->area * peak.concentration) / (butane->concentration * peak.area);
        if (std::isfinite(k)) byComponent[id].push_back(k);
      }
    }
    std::vector<std::int32_t> ids;
    for (const auto& [id, values] : byComponent) ids.push_back(id);
    for (const std::int32_t id : InCatalogueOrder(ids)) {
      std::vector<double>& values = byComponent[id];
      std::sort(values.begin(), values.end());
      CalibrationResult result;
      result.componentId = id;
      double sum = 0.0;
      for (const double k : values) sum += k;
      result.coef = sum / static_cast<double>(values.size());
      result.minCoef = values.front();
      result.maxCoef = values.back();
      const double squares = CoefficientSpreadStatistic(values, result.coef);
      result.stdDev = std::sqrt(squares / static_cast<double>(values.size()));
      result.acceptable = result.maxCoef - result.minCoef <= kCriticalRangeThree * result.stdDev;
      ev_.calibrationResults.push_back(result);
    }
    return true;
  }

  // Clause 12.3.2: exactly one calibration chromatogram, K = C / A of its first peak of each
  // component with a positive concentration and area.
  bool AbsoluteCalibration() {
    if (calibrations_.size() != 1) return false;
    std::map<std::int32_t, double> byComponent;
    for (const ChromatogramPeak& peak : calibrations_.front()->peaks) {
      const std::int32_t id = ComponentOf(peak);
      if (id < 0 || byComponent.contains(id)) continue;
      if (!PositiveFinite(peak.concentration) || !PositiveFinite(peak.area)) continue;
      const double k = peak.concentration / peak.area;
      if (std::isfinite(k)) byComponent[id] = k;
    }
    std::vector<std::int32_t> ids;
    for (const auto& [id, k] : byComponent) ids.push_back(id);
    for (const std::int32_t id : InCatalogueOrder(ids)) {
      ev_.coefficients.push_back({id, byComponent[id], kNotComputed});
    }
    return true;
  }

  double Reserved() const {
    double sum = 0.0;
    for (const ConditionEntry* entry : ev_.conditions) sum += entry->conc;
    return 100.0 - sum;
  }

  // The analysed chromatograms: products coefficient × area per component (a component met in
  // several peaks adds them up), normalised to the share left by the conditionally-constant
  // components. Every analysis lists the same components in catalogue order, 0 where absent.
  template <typename CoefficientOf>
  void Concentrations(CoefficientOf coefficientOf) {
    if (analysed_.empty()) return;
    const double share = Reserved();
    std::vector<std::map<std::int32_t, double>> products;
    std::vector<double> sums;
    std::vector<std::int32_t> ids;
    if (ev_.mode == 1) {  // every calibrated component, absent or not
      for (const AbsoluteCoefficient& coefficient : ev_.coefficients) {
        ids.push_back(coefficient.componentId);
      }
    }
    for (const Chromatogram* chromatogram : analysed_) {
      std::map<std::int32_t, double>& own = products.emplace_back();
      for (AbsoluteCoefficient& coefficient : ev_.coefficients) coefficient.product = 0.0;
      double sum = 0.0;
      for (const ChromatogramPeak& peak : chromatogram->peaks) {
        const std::int32_t id = ComponentOf(peak);
        if (id < 0 || !std::isfinite(peak.area) || peak.area < 0.0) continue;
        const std::optional<double> coefficient = coefficientOf(id);
        if (!coefficient || !(*coefficient > 0.0)) continue;
        const double product = *coefficient * peak.area;
        if (!std::isfinite(product)) continue;
        if (!own.contains(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) {
          ids.push_back(id);
        }
        own[id] += product;
        sum += product;
        for (AbsoluteCoefficient& absolute : ev_.coefficients) {
          if (absolute.componentId == id) absolute.product += product;
        }
      }
      sums.push_back(sum);
    }
    ids = InCatalogueOrder(ids);
    for (std::size_t n = 0; n < products.size(); ++n) {
      AnalysisValues& values = ev_.analyses.emplace_back();
      for (const std::int32_t id : ids) {
        const auto found = products[n].find(id);
        const double product = found != products[n].end() ? found->second : 0.0;
        // An analysis without a usable product gives 0, not non-numbers.
        values.items.push_back({id, sums[n] > 0.0 ? product / sums[n] * share : 0.0, 0.0});
      }
    }
    ComputeComponentResults();
    const bool mole = ev_.MoleResults();
    ConvertAnalyses(mole);
    ConvertResults(mole);
    for (ComponentResult& result : ev_.results) {
      double& uncertainty = mole ? result.uncMass : result.uncMole;
      const double fraction = mole ? result.massFraction : result.moleFraction;
      uncertainty = fraction >= 0.0 ? Table7Uncertainty(fraction) : kNotComputed;
    }
    ResultsMassToVolume();
    for (AnalysisValues& values : ev_.analyses) {
      for (const AnalysisItem& item : values.items) {
        values.sumValue = SumKnown(values.sumValue, item.value);
        values.sumOther = SumKnown(values.sumOther, item.otherValue);
      }
    }
    for (const ComponentResult& result : ev_.results) {
      ev_.totalMass = SumKnown(ev_.totalMass, result.massFraction);
      ev_.totalMole = SumKnown(ev_.totalMole, result.moleFraction);
      ev_.totalVolume = SumKnown(ev_.totalVolume, result.volumeFraction);
    }
  }

  // Per component (item j of every analysis): the mean in the unit of the results, its table 7
  // uncertainty, and for parallel analyses the discrepancy against r (two) or the critical range
  // (three, four). A mean outside the ranges of r gives no result.
  void ComputeComponentResults() {
    const bool mole = ev_.MoleResults();
    const std::size_t n = ev_.analyses.size();
    const std::size_t items = ev_.analyses.front().items.size();
    for (std::size_t j = 0; j < items; ++j) {
      ComponentResult result;
      result.componentId = ev_.analyses.front().items[j].componentId;
      double& fraction = mole ? result.moleFraction : result.massFraction;
      double& uncertainty = mole ? result.uncMole : result.uncMass;
      if (n == 1) {
        fraction = ev_.analyses.front().items[j].value;
        uncertainty = Table7Uncertainty(fraction);
        ev_.results.push_back(result);
        continue;
      }
      double sum = 0.0;
      double low = ev_.analyses.front().items[j].value;
      double high = low;
      for (const AnalysisValues& values : ev_.analyses) {
        const double value = values.items[j].value;
        sum += value;
        low = std::min(low, value);
        high = std::max(high, value);
      }
      const double mean = sum / static_cast<double>(n);
      const double r = RepeatabilityLimit2019(mean, 2);
      if (r < 0.0) continue;
      fraction = mean;
      uncertainty = Table7Uncertainty(mean);
      result.discrepancy = high - low;
      result.repeatabilityLimit = r;
      if (n == 2) {
        result.repeatabilityOk = !(result.discrepancy > r);
      } else {
        const double factor =
            n == 3 ? kCriticalRangeThree : (n == 4 ? kCriticalRangeFour : kNotComputed);
        if (factor > 0.0) {
          result.criticalRange = r / kCriticalRangeTwo * factor;
          result.criticalRangeOk = result.criticalRange >= result.discrepancy;
        }
      }
      ev_.results.push_back(result);
    }
  }

  double MolarMassOf(std::int32_t id) const {
    return MolarMass(reference_, ComponentNameById(reference_, id));
  }

  // Each analysis's values into the other unit through the molar masses, normalised to 100 %
  // over the components that have one; the others read -1.
  void ConvertAnalyses(bool fromMole) {
    for (AnalysisValues& values : ev_.analyses) {
      double sum = 0.0;
      for (AnalysisItem& item : values.items) {
        const double molarMass = MolarMassOf(item.componentId);
        item.otherValue = kNotComputed;
        if (!(molarMass > 0.0)) continue;
        item.otherValue = fromMole ? item.value * molarMass : item.value / molarMass;
        sum += item.otherValue;
      }
      for (AnalysisItem& item : values.items) {
        if (item.otherValue >= 0.0)
          item.otherValue = sum > 0.0 ? item.otherValue / sum * 100.0 : 0.0;
      }
    }
  }

  // The results' fraction of the other unit, normalised to 100 % over the results that have a
  // molar mass and a fraction; the others keep -1 and stay out of the sum.
  void ConvertResults(bool fromMole) {
    double sum = 0.0;
    for (ComponentResult& result : ev_.results) {
      const double source = fromMole ? result.moleFraction : result.massFraction;
      double& target = fromMole ? result.massFraction : result.moleFraction;
      const double molarMass = MolarMassOf(result.componentId);
      if (!(molarMass > 0.0) || source < 0.0) continue;
      target = fromMole ? source * molarMass : source / molarMass;
      sum += target;
    }
    for (ComponentResult& result : ev_.results) {
      double& target = fromMole ? result.massFraction : result.moleFraction;
      if (target >= 0.0) target = sum > 0.0 ? target / sum * 100.0 : 0.0;
    }
  }

  void ResultsMassToVolume() {
    double sum = 0.0;
    for (ComponentResult& result : ev_.results) {
      const double density =
          Density20(reference_, ComponentNameById(reference_, result.componentId));
      if (!(density > 0.0) || result.massFraction < 0.0) continue;
      result.volumeFraction = result.massFraction / density;
      sum += result.volumeFraction;
    }
    for (ComponentResult& result : ev_.results) {
      if (result.volumeFraction >= 0.0) {
        result.volumeFraction = sum > 0.0 ? result.volumeFraction / sum * 100.0 : 0.0;
      }
    }
  }

  Gost10679Evaluation& ev_;
  const CBaseTable& catalogue_;
  const ReferenceData& reference_;
  std::vector<const Chromatogram*> calibrations_;
  std::vector<const Chromatogram*> analysed_;
};

}  // namespace

void Gost10679Evaluation::Setup(std::int32_t evaluationMode, bool molar, DetectorType detector,
                                const std::vector<ConditionEntry>& entries) {
  mode = evaluationMode;
  molarUnits = molar;
  detectType = detector;
  conditions.clear();
  for (const ConditionEntry& entry : entries) {
    // A share that is no finite number of at least 0, or of a component the catalogue does not
    // know, cannot be reserved: it never enters the concentration table (the run reports it), so
    // reserving it would leave the table short of 100 %.
    if (!std::isfinite(entry.conc) || entry.conc < 0.0) continue;
    if (FindComponentIdByAlias(reference_, entry.name) < 0) continue;
    conditions.push_back(&entry);
  }
  ready = true;
}

bool Gost10679Evaluation::MoleResults() const {
  if (mode == 1) return true;
  return detectType == DetectorType::Tcd && molarUnits;
}

void Gost10679Evaluation::Run(const std::vector<Chromatogram>& chromatograms) {
  unreadableFiles.clear();
  calibrated = false;
  calibrationResults.clear();
  tableCoefficients.clear();
  coefficients.clear();
  analyses.clear();
  results.clear();
  totalMass = totalMole = totalVolume = 0.0;
  analysisCount = 0;

  std::vector<const Chromatogram*> calibrations;
  std::vector<const Chromatogram*> analysed;
  for (const Chromatogram& chromatogram : chromatograms) {
    COryxFile4 file;
    if (file.LoadFile(chromatogram.filePath) != LoadFileResult::Ok) {
      unreadableFiles.push_back({chromatogram.filePath, file.errorDetail()});
    }
    if (chromatogram.role == ChromatogramRole::Calibration) calibrations.push_back(&chromatogram);
    if (chromatogram.role == ChromatogramRole::Analysis && analysed.size() < kMaxAnalyses2019) {
      analysed.push_back(&chromatogram);
    }
  }
  analysisCount = analysed.size();
  if (!ready) return;
  Evaluator evaluator(*this, catalogue_, reference_, std::move(calibrations), std::move(analysed));
  if (mode == 0) evaluator.RunRelative();
  if (mode == 1) evaluator.RunAbsolute();
}

}  // namespace zeta
