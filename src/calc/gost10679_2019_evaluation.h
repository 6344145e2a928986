#pragma once
// GOST 10679-2019 metrological evaluation: after the method of calc_type 5 or 6 the run evaluates
// the same chromatograms once more on their own terms. Mode 0 (relative calibration) computes the
// relative sensitivity coefficients against n-butane of every calibration chromatogram and judges
// their spread and their agreement with the tabulated coefficients; mode 1 (absolute calibration)
// takes concentration-per-area coefficients from the one calibration chromatogram. Both modes
// compute every analysed chromatogram normalised to 100 % minus the conditionally-constant
// components, and per component the mean mass, mole and volume fractions, the discrepancy of the
// parallel analyses against the repeatability limit (two analyses) or the critical range (three
// and four), and the expanded uncertainty of table 7.
//
// The evaluation is handed the catalogue and the reference data snapshot and opens no database
// connection. It adds nothing to the message log; a chromatogram file it cannot read is listed in
// unreadableFiles for the run to report. The decisions the standard leaves open are described in
// docs/method-10679-2019.md.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "model/chromatogram.h"
#include "model/conditions.h"
#include "model/reference_data.h"

namespace zeta {

// The tabulated relative coefficient of a component for the detector and units (-1: none).
struct TableCoefficient {
  std::int32_t componentId = -1;
  double value = -1.0;
};

// Mode 0: one calibrated component.
struct CalibrationResult {
  std::int32_t componentId = -1;
  double coef = 0.0;  // mean relative coefficient over the calibration chromatograms
  double minCoef = 0.0;
  double maxCoef = 0.0;
  // The standard deviation of the coefficients with divisor n (the number of calibration
  // chromatograms); for three it equals sqrt(S / 3) of the calibration page.
  double stdDev = 0.0;
  bool acceptable = true;   // maxCoef - minCoef ≤ 3.31 × stdDev
  double tableCoef = -1.0;  // -1: the component has no tabulated coefficient
  bool tableAgrees = true;  // tableDiff ≤ 0.05; true when there is nothing to compare with
  double tableDiff = -1.0;  // |coef - tableCoef|; -1 without a tabulated coefficient
};

// Mode 1: one calibrated component.
struct AbsoluteCoefficient {
  std::int32_t componentId = -1;
  double coef = 0.0;      // concentration per unit area
  double product = -1.0;  // work value of the analysis under way
};

struct AnalysisItem {
  std::int32_t componentId = -1;
  double value = 0.0;       // fraction in the unit of the results, %
  double otherValue = 0.0;  // the same in the other unit of mass and mole, %; -1: not known
};

// One analysed chromatogram. Every analysis lists the same components in the same order (0 where
// a component is absent), so that item j of every analysis is the same component.
struct AnalysisValues {
  double sumValue = 0.0;
  double sumOther = 0.0;
  std::vector<AnalysisItem> items;
};

// One evaluated component; -1 stands for a value not computed (or, for a fraction, not known).
struct ComponentResult {
  std::int32_t componentId = -1;
  double massFraction = -1.0;
  double moleFraction = -1.0;
  double volumeFraction = -1.0;
  double discrepancy = -1.0;
  double repeatabilityLimit = -1.0;
  bool repeatabilityOk = true;
  double criticalRange = -1.0;
  bool criticalRangeOk = true;
  double uncMass = -1.0;
  double uncMole = -1.0;
};

// A chromatogram file the evaluation could not read.
struct UnreadableFile {
  std::string path;
  std::string detail;  // what the reader met
};

class Gost10679Evaluation {
 public:
  // Both must outlive the evaluation.
  Gost10679Evaluation(const CBaseTable& catalogue, const ReferenceData& reference)
      : catalogue_(catalogue), reference_(reference) {}

  // mode 0: relative calibration (calc_type 5), 1: absolute calibration (calc_type 6). The
  // conditions must outlive the evaluation; the concentrations of those with a usable
  // concentration and a name the catalogue knows are reserved out of 100 %.
  void Setup(std::int32_t mode, bool molarUnits, DetectorType detectType,
             const std::vector<ConditionEntry>& conditions);
  // Reads the chromatogram file of every chromatogram (an unreadable one is listed and the
  // evaluation goes on: the peaks come from the records), sorts the chromatograms by role and
  // runs the mode. Nothing happens before Setup.
  void Run(const std::vector<Chromatogram>& chromatograms);

  // Whether the results are mole fractions: always under absolute calibration, with the TCD
  // calibrated in mole units under relative calibration; mass fractions otherwise (the FID gives
  // mass fractions whatever the units), as the method's results.
  bool MoleResults() const;

  std::int32_t mode = 0;
  bool molarUnits = false;
  DetectorType detectType = DetectorType::Tcd;
  bool ready = false;

  std::vector<UnreadableFile> unreadableFiles;
  // The analysed chromatograms taken: the first four of the list, as the method takes them.
  std::size_t analysisCount = 0;

  // Mode 0.
  bool calibrated = false;
  std::vector<CalibrationResult> calibrationResults;
  std::vector<TableCoefficient> tableCoefficients;
  // Mode 1.
  std::vector<AbsoluteCoefficient> coefficients;
  // Both modes.
  std::vector<AnalysisValues> analyses;
  std::vector<ComponentResult> results;
  double totalMass = 0.0;
  double totalMole = 0.0;
  double totalVolume = 0.0;

  // The usable conditionally-constant entries (a finite concentration of at least 0), in order.
  std::vector<const ConditionEntry*> conditions;

 private:
  const CBaseTable& catalogue_;
  const ReferenceData& reference_;
};

// The most analysed chromatograms the method and the evaluation take.
inline constexpr std::size_t kMaxAnalyses2019 = 4;

}  // namespace zeta
