// The rule tables of GOST 10679-2019 (table 7, the repeatability limit with its critical-range
// factors), the spread statistic of a calibration row, and the choice of tabulated coefficient
// and result fraction by detector and units.

#include "calc/gost10679_2019.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zeta {
namespace {

TEST(Gost10679_2019Tables, EachFractionTakesItsRangeOfTable7AndOfR) {
  struct Case {
    const char* name;
    double x;
    double t7;
    double r;
  };
  // Each range includes its upper end. Inputs up to 0.005, and NaN, give −1, while inputs above
  // 99.98 give −2, so the two sides of the table stay distinguishable.
  const Case cases[] = {
      {"0.005 is below the table", 0.005, -1.0, -1.0},
      {"0 is below the table", 0.0, -1.0, -1.0},
      {"just above 0.005", 0.0051, 0.209 * 0.0051 + 0.00025, 0.15 * 0.0051 + 0.0002},
      {"0.1 closes the first range", 0.1, 0.209 * 0.1 + 0.00025, 0.15 * 0.1 + 0.0002},
      {"0.2", 0.2, 0.075 * 0.2 + 0.0135, 0.054 * 0.2 + 0.0096},
      {"0.3 closes the second range", 0.3, 0.075 * 0.3 + 0.0135, 0.054 * 0.3 + 0.0096},
      {"1 closes the third range", 1.0, 0.09 * 1.0 + 0.005, 0.064 * 1.0 + 0.0036},
      {"2", 2.0, 0.08 * 2.0 + 0.011, 0.057 * 2.0 + 0.0079},
      {"10 closes the fifth range", 10.0, 0.056 * 10.0 + 0.044, 0.04 * 10.0 + 0.031},
      {"30 closes the sixth range", 30.0, 0.037 * 30.0 + 0.23, 0.027 * 30.0 + 0.164},
      {"50", 50.0, 1.644 - 0.009 * 50.0, 1.175 - 0.006 * 50.0},
      {"99.98 closes the table", 99.98, 1.644 - 0.009 * 99.98, 1.175 - 0.006 * 99.98},
      {"above 99.98", 99.99, -2.0, -2.0},
      {"not a number", std::nan(""), -1.0, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(Table7Uncertainty(c.x), c.t7);
    // With two results the repeatability limit is the plain r of the range.
    EXPECT_DOUBLE_EQ(RepeatabilityLimit2019(c.x, 2), c.r);
  }
}

TEST(Gost10679_2019Tables, TheCriticalRangeFactorsScaleRForThreeAndFourResultsOnly) {
  // 5 falls in the range from 2 to 10, so r = 0.04 · 5 + 0.031 = 0.231.
  const double r = 0.04 * 5.0 + 0.031;
  struct Case {
    const char* name;
    std::int32_t count;
    double limit;
  };
  // Only counts 3 and 4 scale r, by 3.31 / 2.77 and 3.63 / 2.77; counts 2 and 5 both keep r
  // unscaled.
  const Case cases[] = {
      {"two results", 2, r},
      {"three results", 3, r * 3.31 / 2.77},
      {"four results", 4, r * 3.63 / 2.77},
      {"five results keep r", 5, r},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(RepeatabilityLimit2019(5.0, c.count), c.limit);
  }
}

// Worked by hand: coefficients 0.98, 1.00, 1.05 have the mean 1.01; the deviations -0.03, -0.01
// and 0.04 square to 0.0009, 0.0001 and 0.0016, which sum to S = 0.0026, and
// R* = 3.31 × sqrt(0.0026 / 3) = 3.31 × 0.0294392 = 0.0974438 covers their range 0.07.
TEST(Gost10679_2019Spread, SIsTheSumOfSquaredDeviationsFromTheMean) {
  struct Case {
    const char* name;
    std::vector<double> coefficients;
    double mean;
    double s;
  };
  // The mean is passed in, not computed. For example, 0.9 and 1.1 around 1.0 give 0.01 + 0.01 =
  // 0.02, and a single value or an empty list gives 0.
  const Case cases[] = {
      {"three coefficients", {0.98, 1.00, 1.05}, 1.01, 0.0026},
      {"two coefficients", {0.9, 1.1}, 1.0, 0.02},
      {"equal coefficients", {1.2, 1.2, 1.2}, 1.2, 0.0},
      {"one coefficient has no spread", {1.3}, 1.3, 0.0},
      {"none", {}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(CoefficientSpreadStatistic(c.coefficients, c.mean), c.s, 1e-15);
  }
  // The limit depends on S alone: 3.31 · sqrt(0.0026 / 3), which matches the three-coefficient
  // case.
  EXPECT_NEAR(CoefficientRangeLimit2019(0.0026), 0.0974438, 1e-7);
}

TEST(Gost10679_2019Coefficients, DetectorAndUnitsChooseKtAndTheFraction) {
  CBaseComponent component;
  component.fid_g10679_2019 = 1.1;
  component.tcd_g10679_2019_mass = 0.65;
  component.tcd_g10679_2019_mm = 2.36;
  struct Case {
    const char* name;
    CalcMethod method;
    std::int32_t detector;
    std::int32_t units;
    double kt;
    ResultFraction2019 fraction;
  };
  using enum ResultFraction2019;
  // Detector 1 is FID and 0 is TCD; units 0 are mass and 1 are mole. FID ignores the units. An
  // unknown detector or unit gives −1 and the mole fraction. Absolute calibration forces the mole
  // fraction but still picks Kt by detector.
  const Case cases[] = {
      {"FID, mass", CalcMethod::Gost10679_2019Relative, 1, 0, 1.1, Mass},
      {"FID, mole: still mass", CalcMethod::Gost10679_2019Relative, 1, 1, 1.1, Mass},
      {"TCD, mass", CalcMethod::Gost10679_2019Relative, 0, 0, 0.65, Mass},
      {"TCD, mole", CalcMethod::Gost10679_2019Relative, 0, 1, 2.36, Mole},
      {"unknown detector", CalcMethod::Gost10679_2019Relative, 7, 0, -1.0, Mole},
      {"TCD, unknown units", CalcMethod::Gost10679_2019Relative, 0, 5, -1.0, Mole},
      {"absolute: always mole", CalcMethod::Gost10679_2019Absolute, 1, 0, 1.1, Mole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh settings for each case, so nothing carries over between rows.
    CBaseTable settings;
    settings.calc_type = c.method;
    settings.detect_type = static_cast<DetectorType>(c.detector);
    settings.grad_units = static_cast<CalibUnits>(c.units);
    EXPECT_EQ(TabulatedCoefficient2019(settings, component), c.kt);
    EXPECT_EQ(ResultFractionOf2019(settings), c.fraction);
  }
}

}  // namespace
}  // namespace zeta
