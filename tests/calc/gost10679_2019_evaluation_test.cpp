// The GOST 10679-2019 metrological evaluation on a small hand-made reference snapshot: relative
// calibration matched by component, the spread verdict, the comparison with the tabulated
// coefficients, the share reserved for conditionally-constant components, results without a molar
// mass or density, parallel analyses, absolute calibration, and unreadable files.

#include "calc/gost10679_2019_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/gost10679_2019.h"
#include "support/catalogue_fixture.h"

namespace zeta {
namespace {

constexpr double kPropaneMolarMass = 44.097;
constexpr double kButaneMolarMass = 58.123;
constexpr double kPropaneDensity = 500.0;
constexpr double kButaneDensity = 580.0;

ChromatogramPeak Peak(const std::string& name, double area, double concentration = 0.0) {
  ChromatogramPeak peak;
  peak.name = name;
  peak.area = area;
  peak.concentration = concentration;
  return peak;
}

Chromatogram Chrom(ChromatogramRole role, std::vector<ChromatogramPeak> peaks) {
  Chromatogram chromatogram;
  chromatogram.role = role;
  chromatogram.isCalibration = role == ChromatogramRole::Calibration;
  chromatogram.filePath = "/nonexistent/zeta-evaluation-test.chr";
  chromatogram.peaks = std::move(peaks);
  return chromatogram;
}

class EvaluationTest : public ::testing::Test {
 protected:
  EvaluationTest() {
    // ids 1..4: propane, isobutane, n-butane, cyclopropane (no molar mass, no density).
    const std::vector<std::string> keys = {"propane", "isobutane", "n_butane", "cyclopropane"};
    const std::vector<std::string> aliases = {"пропан", "изобутан", "н-бутан", "циклопропан"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto id = static_cast<std::int32_t>(i + 1);
      reference.AddComponent({id, ComponentReference{keys[i]}});
      reference.AddAlias({id, "ru", aliases[i]});
    }
    for (std::size_t t = 0; t < kDensityGridSize; ++t) {
      reference.grid.densityTemperatures[t] = -50 + 5 * static_cast<std::int32_t>(t);
    }
    SetData("propane", kPropaneMolarMass, kPropaneDensity);
    SetData("isobutane", kButaneMolarMass, kButaneDensity);
    SetData("n_butane", kButaneMolarMass, kButaneDensity);
    catalogue = test::SmallCatalogue(keys);
    for (CBaseComponent& component : catalogue.components) {
      component.fid_g10679_2019 = 1.0;
      component.tcd_g10679_2019_mass = 1.0;
      component.tcd_g10679_2019_mm = 1.0;
    }
  }

  void SetData(const std::string& key, double molarMass, double density) {
    FugacityRecord fugacity;
    fugacity.molarMass = molarMass;
    reference.SetFugacity(key, fugacity);
    DensityRecord record;
    record.values[14] = density;  // 20 °C
    reference.SetDensity(key, record);
  }

  CBaseComponent& Component(std::size_t i) { return catalogue.components[i]; }

  ReferenceData reference;
  CBaseTable catalogue;
  std::vector<ConditionEntry> conditions;
};

// n-butane 100 / 10 and 120 / 10: isobutane 5 / 50 and 5 / 40 give K = 1.0 and 1.5; propane is
// only in the first chromatogram (K = 1.0), which lists its peaks in another order.
TEST_F(EvaluationTest, RelativeCalibrationMatchesTheChromatogramsByComponent) {
  Component(0).fid_g10679_2019 = 1.01;  // propane: differs by 0.01
  Component(2).fid_g10679_2019 = -1.0;  // n-butane: no tabulated coefficient
  const std::vector<Chromatogram> list = {
      Chrom(
          ChromatogramRole::Calibration,
          {Peak("Пропан", 200.0, 20.0), Peak("Н-бутан", 100.0, 10.0), Peak("Изобутан", 50.0, 5.0)}),
      Chrom(ChromatogramRole::Calibration,
            {Peak("Изобутан", 40.0, 5.0), Peak("Н-бутан", 120.0, 10.0)}),
  };
  Gost10679Evaluation evaluation(catalogue, reference);
  evaluation.Setup(0, false, DetectorType::Fid, conditions);
  evaluation.Run(list);
  ASSERT_TRUE(evaluation.calibrated);
  ASSERT_EQ(evaluation.calibrationResults.size(), 3u);

  const CalibrationResult& propane = evaluation.calibrationResults[0];
  EXPECT_EQ(propane.componentId, 1);
  EXPECT_DOUBLE_EQ(propane.coef, 1.0);
  EXPECT_EQ(propane.stdDev, 0.0);
  EXPECT_TRUE(propane.acceptable);
  EXPECT_DOUBLE_EQ(propane.tableCoef, 1.01);
  EXPECT_NEAR(propane.tableDiff, 0.01, 1e-12);
  EXPECT_TRUE(propane.tableAgrees);

  // Two calibrations 1.0 and 1.5: mean 1.25, squares 0.25² + 0.25² = 0.125, stdDev (divisor 2)
  // sqrt(0.0625) = 0.25: 3.31 × 0.25 = 0.8275 covers the range 0.5; the table's 1.0 differs by
  // 0.25.
  const CalibrationResult& isobutane = evaluation.calibrationResults[1];
  EXPECT_EQ(isobutane.componentId, 2);
  EXPECT_DOUBLE_EQ(isobutane.coef, 1.25);
  EXPECT_DOUBLE_EQ(isobutane.minCoef, 1.0);
  EXPECT_DOUBLE_EQ(isobutane.maxCoef, 1.5);
  EXPECT_DOUBLE_EQ(isobutane.stdDev, 0.25);
  EXPECT_TRUE(isobutane.acceptable);
  EXPECT_DOUBLE_EQ(isobutane.tableDiff, 0.25);
  EXPECT_FALSE(isobutane.tableAgrees);

  const CalibrationResult& butane = evaluation.calibrationResults[2];
  EXPECT_DOUBLE_EQ(butane.coef, 1.0);
  EXPECT_EQ(butane.tableCoef, -1.0);
  EXPECT_EQ(butane.tableDiff, -1.0);
  EXPECT_TRUE(butane.tableAgrees);
}

// Three calibrations with isobutane K = 0.98, 1.00, 1.05 (worked example of S): stdDev (divisor 3)
// sqrt(0.0026 / 3) = 0.0294392, and 3.31 × stdDev = R* = 0.0974438 covers the range 0.07, as it
// covers the range of any three coefficients. Six calibrations 1.0, four times 1.1 and 1.2 have
// the mean 1.1 and the squares 0.01 + 0.01 = 0.02, stdDev (divisor 6) sqrt(0.02 / 6) = 0.0577350,
// and 3.31 × 0.0577350 = 0.1911 is exceeded by the range 0.2. A calibration chromatogram without a
// usable n-butane peak leaves the evaluation uncalibrated, so the analyses use the tabulated
// coefficients.
TEST_F(EvaluationTest, TheSpreadVerdictAndAFailedCalibration) {
  std::vector<Chromatogram> list;
  for (const double c : {4.9, 5.0, 5.25}) {
    list.push_back(Chrom(ChromatogramRole::Calibration,
                         {Peak("Н-бутан", 100.0, 10.0), Peak("Изобутан", 50.0, c)}));
  }
  Gost10679Evaluation evaluation(catalogue, reference);
  evaluation.Setup(0, false, DetectorType::Fid, conditions);
  evaluation.Run(list);
  ASSERT_EQ(evaluation.calibrationResults.size(), 2u);
  const CalibrationResult& isobutane = evaluation.calibrationResults[0];
  EXPECT_NEAR(isobutane.stdDev, 0.0294392029, 1e-9);
  EXPECT_NEAR(isobutane.stdDev * 3.31, CoefficientRangeLimit2019(0.0026), 1e-12);
  EXPECT_TRUE(isobutane.acceptable);

  std::vector<Chromatogram> six;
  for (const double c : {5.0, 5.5, 5.5, 5.5, 5.5, 6.0}) {
    six.push_back(Chrom(ChromatogramRole::Calibration,
                        {Peak("Н-бутан", 100.0, 10.0), Peak("Изобутан", 50.0, c)}));
  }
  evaluation.Run(six);
  ASSERT_EQ(evaluation.calibrationResults.size(), 2u);
  EXPECT_NEAR(evaluation.calibrationResults[0].stdDev, 0.0577350269, 1e-9);
  EXPECT_FALSE(evaluation.calibrationResults[0].acceptable);

  list.push_back(Chrom(ChromatogramRole::Calibration, {Peak("Н-бутан", 100.0, 0.0)}));
  list.push_back(Chrom(ChromatogramRole::Analysis, {Peak("Пропан", 30.0), Peak("Изобутан", 70.0)}));
  evaluation.Run(list);
  EXPECT_FALSE(evaluation.calibrated);
  ASSERT_EQ(evaluation.results.size(), 2u);
  EXPECT_DOUBLE_EQ(evaluation.results[0].massFraction, 30.0);
  EXPECT_DOUBLE_EQ(evaluation.results[1].massFraction, 70.0);
}

// Tabulated coefficients of 1 and 5 % of isobutane reserved (a component the catalogue knows;
// the unknown "Азотт" reserves nothing): propane 50, n-butane 40 and cyclopropane 10 give 47.5,
// 38 and 9.5 %. The mole fractions are normalised to 100 % over propane and n-butane only;
// cyclopropane, without a molar mass or a density, keeps -1 there and in the volume fraction.
TEST_F(EvaluationTest, ReservedShareAndResultsWithoutReferenceData) {
  conditions = {{"Изобутан", 5.0, 0.1, 1, 2}, {"Азотт", 3.0, 0.1, 1, 2}};
  const std::vector<Chromatogram> list = {
      Chrom(ChromatogramRole::Analysis, {Peak("Пропан", 50.0), Peak("Н-бутан", 40.0),
                                         Peak("Циклопропан", 10.0), Peak("Гелий", 5.0)})};
  Gost10679Evaluation evaluation(catalogue, reference);
  evaluation.Setup(0, false, DetectorType::Tcd, conditions);
  evaluation.Run(list);
  ASSERT_EQ(evaluation.results.size(), 3u);
  const ComponentResult& propane = evaluation.results[0];
  const ComponentResult& butane = evaluation.results[1];
  const ComponentResult& cyclo = evaluation.results[2];
  EXPECT_DOUBLE_EQ(propane.massFraction, 47.5);
  EXPECT_DOUBLE_EQ(butane.massFraction, 38.0);
  EXPECT_DOUBLE_EQ(cyclo.massFraction, 9.5);
  const double molesPropane = 47.5 / kPropaneMolarMass;
  const double molesButane = 38.0 / kButaneMolarMass;
  EXPECT_NEAR(propane.moleFraction, molesPropane / (molesPropane + molesButane) * 100.0, 1e-9);
  EXPECT_NEAR(butane.moleFraction, molesButane / (molesPropane + molesButane) * 100.0, 1e-9);
  EXPECT_EQ(cyclo.moleFraction, -1.0);
  EXPECT_EQ(cyclo.volumeFraction, -1.0);
  EXPECT_EQ(cyclo.uncMole, -1.0);
  EXPECT_DOUBLE_EQ(cyclo.uncMass, Table7Uncertainty(9.5));
  const double volumePropane = 47.5 / kPropaneDensity;
  const double volumeButane = 38.0 / kButaneDensity;
  EXPECT_NEAR(propane.volumeFraction, volumePropane / (volumePropane + volumeButane) * 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(evaluation.totalMass, 95.0);
  EXPECT_NEAR(evaluation.totalMole, 100.0, 1e-9);
  EXPECT_NEAR(evaluation.totalVolume, 100.0, 1e-9);
  ASSERT_EQ(evaluation.analyses.size(), 1u);
  EXPECT_DOUBLE_EQ(evaluation.analyses[0].sumValue, 95.0);
  EXPECT_NEAR(evaluation.analyses[0].sumOther, 100.0, 1e-9);
  EXPECT_EQ(evaluation.analyses[0].items[2].otherValue, -1.0);
  // The file of the list's only chromatogram does not exist: listed, and the rest went on.
  ASSERT_EQ(evaluation.unreadableFiles.size(), 1u);
  EXPECT_EQ(evaluation.unreadableFiles[0].path, "/nonexistent/zeta-evaluation-test.chr");
  EXPECT_FALSE(evaluation.unreadableFiles[0].detail.empty());
}

// Parallel analyses, TCD in mole units: isobutane is absent from the second analysis (0 there).
TEST_F(EvaluationTest, ParallelAnalysesMatchedByComponent) {
  std::vector<Chromatogram> list = {
      Chrom(ChromatogramRole::Analysis,
            {Peak("Пропан", 60.0), Peak("Изобутан", 1.0), Peak("Н-бутан", 39.0)}),
      Chrom(ChromatogramRole::Analysis, {Peak("Н-бутан", 39.5), Peak("Пропан", 60.5)}),
  };
  Gost10679Evaluation evaluation(catalogue, reference);
  evaluation.Setup(0, true, DetectorType::Tcd, conditions);
  evaluation.Run(list);
  ASSERT_EQ(evaluation.results.size(), 3u);
  const ComponentResult& propane = evaluation.results[0];
  EXPECT_DOUBLE_EQ(propane.moleFraction, 60.25);
  EXPECT_DOUBLE_EQ(propane.discrepancy, 0.5);
  EXPECT_DOUBLE_EQ(propane.repeatabilityLimit, 1.175 - 0.006 * 60.25);
  EXPECT_TRUE(propane.repeatabilityOk);
  EXPECT_EQ(propane.criticalRange, -1.0);
  EXPECT_DOUBLE_EQ(propane.uncMole, Table7Uncertainty(60.25));
  EXPECT_DOUBLE_EQ(propane.uncMass, Table7Uncertainty(propane.massFraction));
  const ComponentResult& isobutane = evaluation.results[1];
  EXPECT_DOUBLE_EQ(isobutane.moleFraction, 0.5);
  EXPECT_DOUBLE_EQ(isobutane.discrepancy, 1.0);
  EXPECT_FALSE(isobutane.repeatabilityOk);  // 1.0 > r(0.5) = 0.0356
  ASSERT_EQ(evaluation.analyses.size(), 2u);
  EXPECT_EQ(evaluation.analyses[1].items[1].componentId, 2);
  EXPECT_EQ(evaluation.analyses[1].items[1].value, 0.0);
  const double mass = 60.0 * kPropaneMolarMass;
  const double total = mass + (1.0 + 39.0) * kButaneMolarMass;
  EXPECT_NEAR(evaluation.analyses[0].items[0].otherValue, mass / total * 100.0, 1e-9);

  // Three analyses: only the critical range r × 3.31 / 2.77 is judged.
  list.push_back(Chrom(ChromatogramRole::Analysis, {Peak("Пропан", 61.0), Peak("Н-бутан", 39.0)}));
  evaluation.Run(list);
  const ComponentResult& three = evaluation.results[1];
  EXPECT_TRUE(three.repeatabilityOk);
  EXPECT_DOUBLE_EQ(three.criticalRange, three.repeatabilityLimit / 2.77 * 3.31);
  EXPECT_FALSE(three.criticalRangeOk);
}

// Absolute calibration: exactly one calibration chromatogram; the results are mole fractions
// whatever the units, converted into mass fractions with uncMass = T7(mass).
TEST_F(EvaluationTest, AbsoluteCalibrationNeedsExactlyOneChromatogram) {
  const Chromatogram calibration = Chrom(
      ChromatogramRole::Calibration, {Peak("Пропан", 100.0, 60.0), Peak("Н-бутан", 80.0, 40.0)});
  std::vector<Chromatogram> list = {
      calibration,
      Chrom(ChromatogramRole::Analysis, {Peak("Пропан", 110.0), Peak("Н-бутан", 70.0)})};
  Gost10679Evaluation evaluation(catalogue, reference);
  evaluation.Setup(1, false, DetectorType::Tcd, conditions);
  evaluation.Run(list);
  ASSERT_EQ(evaluation.coefficients.size(), 2u);
  EXPECT_DOUBLE_EQ(evaluation.coefficients[0].coef, 0.6);
  EXPECT_DOUBLE_EQ(evaluation.coefficients[1].coef, 0.5);
  ASSERT_EQ(evaluation.results.size(), 2u);
  // 110 × 0.6 = 66 and 70 × 0.5 = 35 of 101.
  EXPECT_DOUBLE_EQ(evaluation.results[0].moleFraction, 66.0 / 101.0 * 100.0);
  const double mass = 66.0 * kPropaneMolarMass;
  EXPECT_NEAR(evaluation.results[0].massFraction, mass / (mass + 35.0 * kButaneMolarMass) * 100.0,
              1e-9);
  EXPECT_DOUBLE_EQ(evaluation.results[0].uncMass,
                   Table7Uncertainty(evaluation.results[0].massFraction));

  list.push_back(calibration);
  evaluation.Run(list);
  EXPECT_TRUE(evaluation.coefficients.empty());
  EXPECT_TRUE(evaluation.results.empty());
}

}  // namespace
}  // namespace zeta
