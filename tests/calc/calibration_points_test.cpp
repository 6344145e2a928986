/*
 * Checks the GOST R 54484 bound rules and how calibration and analysis points enter the tables.
 * The free functions come first: the group of each catalogue index, the U and V lines for each
 * group's concentration ranges, and the permissible value built from U and V. The fixture then
 * builds a four-component catalogue and sizes both tables from it. Each point test sets
 * catalogue.calc_type, adds points through a CalibrationTarget made from the fixture's members,
 * and reads the row's accumulated coefficient, extremes, range, limit and rejection count. Refused
 * points must leave the row exactly as initialised.
 */
#include "calc/calibration_points.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <stdexcept>

#include "model/catalogue_lookup.h"
#include "model/reference_store.h"
#include "support/catalogue_fixture.h"
#include "support/reference_db.h"

namespace zeta {
namespace {

using enum BoundGroup54484;

// The groups are fixed by catalogue index; they must fall on these components of the seeded
// catalogue, whatever its order.
TEST(Bounds54484, GroupsFallOnTheirComponentsInTheSeededCatalogue) {
  // The seeded database is in place before ReadReferenceData runs below, so the catalogue holds
  // the full seeded component list.
  test::ReferenceDatabase database;
  CBaseTable catalogue;
  // 1049 picks the "ru" aliases, as OpenWorkspace does for that language id.
  LoadCatalogueComponents(catalogue, ReadReferenceData(), 1049);
  // 31 names: 10 in A, 8 in B, 3 in C, 1 in D and 9 in none, so valid indices run from 0 to 30.
  const std::map<std::string, BoundGroup54484> expected = {{"methane", A},
                                                           {"isopentane", A},
                                                           {"n_pentane", A},
                                                           {"2_2_dimethylpropane", A},
                                                           {"pentene_1", A},
                                                           {"3_methyl_1_butene", A},
                                                           {"2_methyl_1_butene", A},
                                                           {"trans_pentene_2", A},
                                                           {"cis_pentene_2", A},
                                                           {"n_hexane", A},
                                                           {"ethane", B},
                                                           {"ethene", B},
                                                           {"propene", B},
                                                           {"butene_1", B},
                                                           {"isobutylene", B},
                                                           {"trans_butene_2", B},
                                                           {"cis_butene_2", B},
                                                           {"butadiene_1_3", B},
                                                           {"propane", C},
                                                           {"isobutane", C},
                                                           {"n_butane", C},
                                                           {"methanol", D},
                                                           {"cyclopropane", None},
                                                           {"propadiene", None},
                                                           {"methylacetylene", None},
                                                           {"2_methyl_2_butene", None},
                                                           {"2_3_dimethylpropane", None},
                                                           {"2_methylpentane", None},
                                                           {"3_methylpentane", None},
                                                           {"2_2_dimethylbutane", None},
                                                           {"2_3_dimethylbutane", None}};
  // Equal sizes together with the membership check below mean the loaded catalogue has no name the
  // table lacks.
  ASSERT_EQ(catalogue.components.size(), expected.size());
  for (std::size_t i = 0; i < catalogue.components.size(); ++i) {
    const std::string& key = catalogue.components[i].name;
    ASSERT_TRUE(expected.contains(key)) << key;
    // The group comes from the position i, not from the name, so a catalogue loaded in another
    // order fails here on the moved component.
    EXPECT_EQ(BoundGroupOf54484(i), expected.at(key)) << key;
  }
  // 31 is one past the last index; indices outside the catalogue fall into None instead of
  // failing.
  EXPECT_EQ(BoundGroupOf54484(31), None);
  EXPECT_EQ(BoundGroupOf54484(1000), None);
}

TEST(Bounds54484, EachGroupTakesTheLineOfItsRange) {
  struct Case {
    std::size_t index;  // 0 methane (A), 1 ethane (B), 3 propane (C), 30 methanol (D), 5 none
    double x, u, v;
  };
  // Each case sits at or next to a range edge. A moves to its upper line at 0.1. B uses the 0.2
  // line at 0.099, is on its middle line from 0.1 through 1, and is on the next line at 1.5. C at
  // 10, 50 and 60 shows that 10 and 50 still belong to the lower range. Index 5 (no group) and 40
  // (beyond the catalogue) give 0 for both bounds.
  const Case cases[] = {
      {0, 0.05, 0.2 * 0.05 + 0.0002, 0.07 * 0.05 + 0.00006},
      {0, 0.1, 0.14 * 0.1 + 0.006, 0.048 * 0.1 + 0.0022},  // A: 0.1 is the upper range
      {0, 80.0, 0.14 * 80 + 0.006, 0.048 * 80 + 0.0022},
      {1, 0.099, 0.2 * 0.099 + 0.0002, 0.07 * 0.099 + 0.00006},
      {1, 0.1, 0.14 * 0.1 + 0.006, 0.048 * 0.1 + 0.0022},
      {1, 1.0, 0.14 + 0.006, 0.048 + 0.0022},  // B: 1 still in the middle range
      {1, 1.5, 0.05 * 1.5 + 0.1, 0.028 * 1.5 + 0.022},
      {3, 1.0, 0.014 + 0.006, 0.048 + 0.0022},  // C: ranges closed above
      {3, 10.0, 0.05 * 10 + 0.1, 0.028 * 10 + 0.022},
      {3, 50.0, 0.016 * 50 + 0.44, 0.008 * 50 + 0.22},
      {3, 60.0, 0.005 * 60 + 1.5, 0.0025 * 60 + 0.75},
      {30, 2.0, 0.2 * 2 + 0.0001, 0.07 * 2 + 0.00006},
      {5, 2.0, 0.0, 0.0},
      {40, 2.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so the tested code may evaluate
    // slope·x + offset in another order.
    EXPECT_DOUBLE_EQ(BoundU54484(c.index, c.x), c.u) << c.index << " at " << c.x;
    EXPECT_DOUBLE_EQ(BoundV54484(c.index, c.x), c.v) << c.index << " at " << c.x;
  }
}

TEST(Bounds54484, ANegativeRadicandGivesNoPermissibleValue) {
  // The value is the factor times sqrt(U² − 1.6·V²). Here that is 0.95 · sqrt(25 − 14.4) = 0.95 ·
  // sqrt(10.6).
  EXPECT_DOUBLE_EQ(PermissibleValue54484(0.95, 5.0, 3.0), 0.95 * std::sqrt(25.0 - 1.6 * 9.0));
  // A zero radicand still yields a value, 0, rather than the −1 kept for a negative one.
  EXPECT_EQ(PermissibleValue54484(1.3, 0.0, 0.0), 0.0);
  // Propane at 0.5 mol %: U = 0.013, V = 0.0262, so U² < 1.6·V².
  EXPECT_EQ(PermissibleValue54484(1.3, BoundU54484(3, 0.5), BoundV54484(3, 0.5)), -1.0);
}

class CalibrationPointTest : public ::testing::Test {
 protected:
  CalibrationPointTest() {
    // Indices 0 to 3 are methane (A), ethane (B), ethene and propane (C); index 4 lies outside
    // both tables.
    catalogue = test::SmallCatalogue({"methane", "ethane", "ethene", "propane"});
    table.InitFromCatalogue(catalogue);
    conc.InitFromCatalogue(catalogue);
  }
  // The target is built from the fixture's three members on each call, after the test has set
  // calc_type.
  CalibrationTarget Target() { return {table, conc, catalogue}; }

  CBaseTable catalogue;
  CDataCalibTable table;
  CDataTable conc;
};

TEST_F(CalibrationPointTest, PointsWithoutAPositiveConcentrationAreaOrFactorAreRefused) {
  // Fields are index, concentration, area and factor; each case makes one of the last three zero,
  // negative or not finite.
  const CalibrationPoint refused[] = {
      {3, 0.0, 100.0, 1.0},   {3, 60.0, 0.0, 1.0},  {3, -1.0, 100.0, 1.0},   {3, 60.0, 100.0, 0.0},
      {3, 60.0, 100.0, -1.0}, {3, NAN, 100.0, 1.0}, {3, 60.0, INFINITY, 1.0}};
  // Both 54484 methods are tried, so a refusal cannot depend on which one is active.
  for (CalcMethod method : {CalcMethod::GostR54484Relative, CalcMethod::GostR54484Calibration}) {
    catalogue.calc_type = method;
    for (const CalibrationPoint& point : refused) {
      EXPECT_FALSE(AddRelativePoint(Target(), point));
      EXPECT_FALSE(AddAbsolutePoint(Target(), point));
    }
  }
  // The row keeps its initial state: no count, no base pointers, and maxValue still at the
  // −DBL_MAX start that any accepted value would replace.
  EXPECT_EQ(table.rows[3].count, 0);
  EXPECT_EQ(table.rows[3].base, nullptr);
  EXPECT_EQ(conc.rows[3].base, nullptr);
  EXPECT_EQ(conc.rows[3].calibConc, 0.0);
  EXPECT_EQ(table.rows[3].maxValue, -DBL_MAX);
}

// Finite numbers whose coefficient, or whose sums over the row's points, leave the finite numbers
// give no point either, and leave the row as it was.
TEST_F(CalibrationPointTest, PointsWhoseCoefficientOrSumsOverflowAreRefused) {
  // An absolute K is concentration / area and a relative K is concentration · factor / area. 1e300
  // / 1e-300 and 1e200 · 1e200 / 1 both exceed DBL_MAX.
  catalogue.calc_type = CalcMethod::GostR54484Calibration;
  EXPECT_FALSE(AddAbsolutePoint(Target(), {3, 1e300, 1e-300}));      // K beyond the doubles
  EXPECT_FALSE(AddRelativePoint(Target(), {3, 1e200, 1.0, 1e200}));  // K beyond the doubles
  ASSERT_TRUE(AddAbsolutePoint(Target(), {3, 6e307, 100.0}));
  ASSERT_TRUE(AddAbsolutePoint(Target(), {3, 6e307, 100.0}));   // sum 1.2e308
  // 6e307 three times is 1.8e308, which is above DBL_MAX (about 1.797e308), so the third point is
  // refused and count, sum and mean keep the two-point values.
  EXPECT_FALSE(AddAbsolutePoint(Target(), {3, 6e307, 100.0}));  // sum would overflow
  EXPECT_EQ(table.rows[3].count, 2);
  EXPECT_EQ(table.rows[3].sumConc, 1.2e308);
  EXPECT_EQ(table.rows[3].meanConc, 6e307);
  // 1e-308 is below DBL_MIN but nonzero, so K = 1 / 1e-308 = 1e308 is still finite; a second such
  // K would bring the sum to 2e308.
  ASSERT_TRUE(AddAbsolutePoint(Target(), {2, 1.0, 1e-308}));   // K = 1e308
  EXPECT_FALSE(AddAbsolutePoint(Target(), {2, 1.0, 1e-308}));  // the K sum would overflow
  EXPECT_EQ(table.rows[2].count, 1);
}

TEST_F(CalibrationPointTest, RelativePointsUnderRelativeCalibration) {
  catalogue.calc_type = CalcMethod::GostR54484Relative;
  // Standard factor 2 (area per concentration); propane at 60 mol %.
  ASSERT_TRUE(AddRelativePoint(Target(), {3, 60.0, 100.0, 2.0}));  // K = 1.2
  ASSERT_TRUE(AddRelativePoint(Target(), {3, 60.0, 120.0, 2.0}));  // K = 1.0
  const CDataComponent& row = table.rows[3];
  EXPECT_EQ(row.count, 2);
  EXPECT_DOUBLE_EQ(row.coef, 1.1);
  EXPECT_DOUBLE_EQ(row.minValue, 1.0);
  EXPECT_DOUBLE_EQ(row.maxValue, 1.2);
  EXPECT_DOUBLE_EQ(row.meanConc, 60.0);
  EXPECT_DOUBLE_EQ(row.range, 0.2 / 1.1 * 100.0);
  // C group above 50 mol %: U = 0.005·60 + 1.5 = 1.8, V = 0.0025·60 + 0.75 = 0.9.
  EXPECT_DOUBLE_EQ(row.limit, 0.95 * std::sqrt(3.0 * 3.0 - 1.6 * 1.5 * 1.5));
  EXPECT_EQ(row.rejected, 1);  // 18.2 % against 2.2 %
  // Once a point is accepted, both rows point into the catalogue and the concentration row records
  // the calibration concentration.
  EXPECT_EQ(row.base, &catalogue.components[3]);
  EXPECT_EQ(conc.rows[3].base, &catalogue.components[3]);
  EXPECT_EQ(conc.rows[3].calibConc, 60.0);
}

TEST_F(CalibrationPointTest, TheStandardHasCoefficientOneAndNoRange) {
  catalogue.calc_type = CalcMethod::GostR54484Relative;
  for (double area : {61.3, 59.7, 60.2}) {
    // With factor = area / 60, each K = 60 · (area / 60) / area is 1 up to rounding, hence the
    // tolerance checks below.
    ASSERT_TRUE(AddRelativePoint(Target(), {3, 60.0, area, area / 60.0}));
  }
  EXPECT_NEAR(table.rows[3].coef, 1.0, 1e-15);
  EXPECT_NEAR(table.rows[3].range, 0.0, 1e-12);
  EXPECT_EQ(table.rows[3].rejected, 0);
}

TEST_F(CalibrationPointTest, OutsideTheirVariantPointsOnlyAverage) {
  catalogue.calc_type = CalcMethod::Gost10679_2019Relative;
  ASSERT_TRUE(AddRelativePoint(Target(), {1, 2.0, 100.0, 1.0}));
  ASSERT_TRUE(AddRelativePoint(Target(), {1, 2.0, 50.0, 1.0}));
  // K = 2 · 1 / 100 = 0.02 and 2 · 1 / 50 = 0.04, mean 0.03. Outside the 54484 methods, range,
  // limit and rejection stay 0.
  EXPECT_DOUBLE_EQ(table.rows[1].coef, 0.03);
  EXPECT_EQ(table.rows[1].range, 0.0);
  EXPECT_EQ(table.rows[1].limit, 0.0);
  EXPECT_EQ(table.rows[1].rejected, 0);
  EXPECT_DOUBLE_EQ(table.rows[1].maxValue, 0.04);  // the relative point always tracks its extremes

  catalogue.calc_type = CalcMethod::Gost10679_2019Absolute;
  ASSERT_TRUE(AddAbsolutePoint(Target(), {2, 2.0, 100.0}));
  ASSERT_TRUE(AddAbsolutePoint(Target(), {2, 4.0, 100.0}));
  // K = 2 / 100 and 4 / 100, mean 0.03. Under this method the absolute point leaves maxValue at
  // its start value.
  EXPECT_DOUBLE_EQ(table.rows[2].coef, 0.03);
  EXPECT_DOUBLE_EQ(table.rows[2].meanConc, 3.0);
  EXPECT_EQ(table.rows[2].maxValue, -DBL_MAX);
  EXPECT_EQ(table.rows[2].range, 0.0);
}

TEST_F(CalibrationPointTest, AbsolutePointsUnderAbsoluteCalibration) {
  catalogue.calc_type = CalcMethod::GostR54484Calibration;
  // Ethane (B) at 2 mol %: u = (0.05·2 + 0.1) / 2 · 100 = 10, v = (0.028·2 + 0.022) / 2 · 100
  // = 3.9.
  ASSERT_TRUE(AddAbsolutePoint(Target(), {1, 2.0, 200.0}));
  ASSERT_TRUE(AddAbsolutePoint(Target(), {1, 2.0, 190.0}));
  ASSERT_TRUE(AddAbsolutePoint(Target(), {1, 2.0, 210.0}));
  const CDataComponent& row = table.rows[1];
  // The largest K comes from the smallest area (190) and the smallest K from the largest area
  // (210), which is why the range below is k[1] − k[2].
  const double k[] = {2.0 / 200.0, 2.0 / 190.0, 2.0 / 210.0};
  const double mean = (k[0] + k[1] + k[2]) / 3.0;
  EXPECT_DOUBLE_EQ(row.coef, mean);
  EXPECT_DOUBLE_EQ(row.range, (k[1] - k[2]) / mean * 100.0);
  const double u = BoundU54484(1, 2.0) / 2.0 * 100.0;
  const double v = BoundV54484(1, 2.0) / 2.0 * 100.0;
  // Absolute calibration uses the factor 0.75 where the relative one used 0.95: 0.75 · sqrt(100 −
  // 1.6 · 3.9²), about 6.5 %.
  EXPECT_DOUBLE_EQ(row.limit, 0.75 * std::sqrt(u * u - 1.6 * v * v));
  EXPECT_EQ(row.rejected, 1);  // 10 % against 6.5 %
}

TEST_F(CalibrationPointTest, AnIndexOutsideTheTablesIsAProgrammingError) {
  // Index 4 is one past the four rows; it throws instead of returning false.
  EXPECT_THROW(AddRelativePoint(Target(), {4, 1.0, 1.0, 1.0}), std::out_of_range);
  EXPECT_THROW(AddAbsolutePoint(Target(), {4, 1.0, 1.0}), std::out_of_range);
  EXPECT_THROW(AddAnalysisPeak(conc, catalogue, 4, 1.0, "a.chr"), std::out_of_range);
}

TEST_F(CalibrationPointTest, AnalysisPeaksGoToTheFirstUnusedSlot) {
  // The stored raw value is area × the row's coef: 100 × 0.5 = 50 and 80 × 0.5 = 40.
  conc.rows[3].coef = 0.5;
  AddAnalysisPeak(conc, catalogue, 3, 100.0, "a1.chr");
  // Chromatogram 0 is not marked used yet, so this peak joins the first one there and adds 0 to
  // rawSum.
  AddAnalysisPeak(conc, catalogue, 0, 10.0, "a1.chr");  // no coefficient: a product of 0
  // Marking slot 0 used sends the next peak to slot 1 with its own file name.
  conc.chroms[0].used = true;
  AddAnalysisPeak(conc, catalogue, 3, 80.0, "a2.chr");
  EXPECT_EQ(conc.chroms[0].values[3].raw, 50.0);
  EXPECT_EQ(conc.chroms[0].rawSum, 50.0);
  EXPECT_EQ(conc.chroms[0].fileName, "a1.chr");
  EXPECT_EQ(conc.chroms[1].values[3].raw, 40.0);
  EXPECT_EQ(conc.chroms[1].fileName, "a2.chr");
  EXPECT_EQ(conc.rows[3].count, 2);
  EXPECT_EQ(conc.rows[0].count, 1);
  EXPECT_EQ(conc.rows[0].base, &catalogue.components[0]);
}

}  // namespace
}  // namespace zeta
