/*
 * Tests the result helpers: rounding by uncertainty, finishing a chromatogram slot, and converting
 * between mass, mole and volume percent. FinalizeChromatogram works on the first unused slot of a
 * CDataTable. It sums the raw values, normalises them to percent, and updates each row's minimum
 * and maximum. The conversions look up molar mass and density in reference data read from a test
 * database, and leave out components without a value.
 */
#include "calc/result_metrics.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "model/reference_store.h"
#include "support/catalogue_fixture.h"
#include "support/reference_db.h"

namespace zeta {
namespace {

// With roundGost on, the decimals follow the uncertainty's magnitude: 0.02 gives 3, 0.05 up to
// 0.25 give 2, 0.3 and 1.5 give 1, and 5 and above give 0. 1e-12 stops at 8 decimals, and 0 falls
// back to lenround.
TEST(FormatRounded, DecimalsFollowTheUncertaintyWhenRoundingIsOn) {
  CBaseTable settings;
  settings.roundGost = 1;
  settings.lenround = 3;
  struct Case {
    double uncertainty;
    int decimals;
  };
  const Case cases[] = {
      {0.02, 3}, {0.05, 2}, {0.1, 2}, {0.25, 2},  {0.3, 1},
      {1.5, 1},  {5, 0},    {25, 0},  {1e-12, 8}, {-0.02, 3},  // the magnitude counts
      {0.0, 3},                                                // no uncertainty: lenround
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundedDecimals(settings, c.uncertainty), c.decimals) << c.uncertainty;
  }
  // 0.02 means 3 decimals, so 12.34567 prints as "12.346"; 5 means 0 decimals, so 512.3456 prints
  // as "512".
  EXPECT_EQ(FormatRounded(settings, 12.34567, 0.02), "12.346");
  EXPECT_EQ(FormatRounded(settings, 512.3456, 5), "512");
}

// With roundGost off, the uncertainty plays no part and lenround alone sets the decimals.
TEST(FormatRounded, WithoutRoundingAlwaysLenround) {
  CBaseTable settings;
  settings.roundGost = 0;
  settings.lenround = 4;
  for (double u : {0.0, 0.02, 5.0, 1e-12}) {
    EXPECT_EQ(FormatRounded(settings, 1.0 / 3.0, u), "0.3333") << u;
  }
  // A negative lenround is treated as zero decimals; 2.5 then prints as "2".
  settings.lenround = -2;  // a broken setting prints no decimals rather than garbage
  EXPECT_EQ(FormatRounded(settings, 2.5, 0.0), "2");
}

class FinalizeTest : public ::testing::Test {
 protected:
  FinalizeTest() { table.InitFromCatalogue(test::SmallCatalogue({"a", "b", "c"})); }

  // Writes raw values, in component order, into the first slot not yet used. The ASSERT ends the
  // helper, not the test, when every slot is used.
  void Enter(std::initializer_list<double> raws) {
    ChromResult* slot = nullptr;
    for (ChromResult& candidate : table.chroms) {
      if (!candidate.used) {
        slot = &candidate;
        break;
      }
    }
    ASSERT_NE(slot, nullptr);
    std::size_t i = 0;
    for (double raw : raws) slot->values[i++].raw = raw;
  }

  CBaseTable settings;
  CDataTable table;
};

// First slot: 30, 10, 0 sum to 40 and normalise to 75, 25, 0. Second slot: 20, 20, 10 sum to 50
// and give 40, 40, 20. Row 0 therefore spans 40 to 75.
TEST_F(FinalizeTest, NormalisesTheSlotAndTracksMinimaAndMaxima) {
  settings.calc_type = CalcMethod::Gost10679_76;
  Enter({30, 10, 0});
  FinalizeChromatogram(table, settings);
  Enter({20, 20, 10});
  FinalizeChromatogram(table, settings);

  EXPECT_TRUE(table.chroms[0].used);
  EXPECT_TRUE(table.chroms[1].used);
  EXPECT_FALSE(table.chroms[2].used);
  EXPECT_EQ(table.chroms[0].sum, 40.0);
  EXPECT_EQ(table.chroms[0].values[0].normalized, 75.0);
  EXPECT_EQ(table.chroms[1].values[2].normalized, 20.0);
  EXPECT_EQ(table.rows[0].maxValue, 75.0);
  EXPECT_EQ(table.rows[0].minValue, 40.0);
  EXPECT_EQ(table.rows[2].minValue, 0.0);    // absent from the first chromatogram
  EXPECT_FALSE(table.chroms[0].sumInRange);  // not checked for this method
}

// For the three methods listed first, a sum from 98 to 102, both ends included, is in range. For
// every other method the flag stays false even at exactly 100.
TEST_F(FinalizeTest, SumRangeIsCheckedForMethods0_1And6Inclusively) {
  struct Case {
    CalcMethod method;
    double sum;
    bool inRange;
  };
  const Case cases[] = {
      {CalcMethod::GostR54484Relative, 98.0, true},
      {CalcMethod::GostR54484Calibration, 102.0, true},
      {CalcMethod::Gost10679_2019Absolute, 101.0, true},
      {CalcMethod::GostR54484Relative, 97.99, false},
      {CalcMethod::GostR54484Relative, 102.01, false},
      {CalcMethod::Gost33012MethodB, 100.0, false},
      {CalcMethod::Gost10679_76, 100.0, false},
      {CalcMethod::Gost10679_2019Relative, 100.0, false},
  };
  for (const Case& c : cases) {
    // Reset frees the slots, so each case finishes chroms[0] again.
    table.Reset();
    settings.calc_type = c.method;
    Enter({c.sum, 0, 0});
    FinalizeChromatogram(table, settings);
    EXPECT_EQ(table.chroms[0].sumInRange, c.inRange) << ToInt(c.method) << " " << c.sum;
  }
}

// A zero sum leaves every normalised value at 0 rather than dividing by zero.
TEST_F(FinalizeTest, ASlotWithoutAnyValueGivesZerosNotNonNumbers) {
  Enter({0, 0, 0});
  FinalizeChromatogram(table, settings);
  for (const ComponentValue& value : table.chroms[0].values) {
    EXPECT_EQ(value.normalized, 0.0);
    EXPECT_FALSE(std::isnan(value.normalized));
  }
  EXPECT_EQ(table.rows[0].maxValue, 0.0);
}

// When no slot is free, the call works on slot 0 again; here its sum becomes the 5 just written.
TEST_F(FinalizeTest, WithEverySlotUsedTheFirstIsFinishedAgain) {
  for (ChromResult& slot : table.chroms) slot.used = true;
  table.chroms[0].values[0].raw = 5.0;
  FinalizeChromatogram(table, settings);
  EXPECT_EQ(table.chroms[0].sum, 5.0);
}

// The third component has no molar mass in the reference data, so lookups for it return the lowest
// double.
class ConversionTest : public ::testing::Test {
 protected:
  ConversionTest() {
    table.InitFromCatalogue(test::SmallCatalogue({"propane", "n_butane", "2_3_dimethylpropane"}));
  }
  test::ReferenceDatabase database;
  const ReferenceData reference = ReadReferenceData();
  CDataTable table;
};

TEST_F(ConversionTest, ReferenceLookups) {
  EXPECT_DOUBLE_EQ(MolarMass(reference, "propane"), 44.097);
  EXPECT_EQ(MolarMass(reference, "2_3_dimethylpropane"), std::numeric_limits<double>::lowest());
  EXPECT_GT(Density20(reference, "n_butane"), 500.0);
  EXPECT_EQ(Density20(reference, "no such component"), std::numeric_limits<double>::lowest());
}

// 60/44.097 is about 1.3606 and 30/58.123 about 0.5161. Propane thus comes to about 72.50 mol% and
// butane about 27.50. The component without a molar mass gets 0.
TEST_F(ConversionTest, MassToMoleNormalisesOverComponentsWithAMolarMass) {
  table.rows[0].massPercent = 60.0;
  table.rows[1].massPercent = 30.0;
  table.rows[2].massPercent = 10.0;  // no molar mass: left out
  MassToMole(table, reference);
  const double propane = 60.0 / 44.097;
  const double butane = 30.0 / 58.123;
  EXPECT_NEAR(table.rows[0].molPercent, propane / (propane + butane) * 100.0, 1e-12);
  EXPECT_NEAR(table.rows[1].molPercent, butane / (propane + butane) * 100.0, 1e-12);
  EXPECT_EQ(table.rows[2].molPercent, 0.0);
}

// When no component has a molar mass there is nothing to normalise over, and molPercent keeps its
// old value.
TEST_F(ConversionTest, WithoutAnyMolarMassTheMoleFractionsStayAsTheyWere) {
  table.rows[2].massPercent = 100.0;
  table.rows[2].molPercent = 7.0;
  MassToMole(table, reference);
  EXPECT_EQ(table.rows[2].molPercent, 7.0);
}

// Mole to mass and back returns 70 within 1e-12. Volume percent is mass divided by density at 20,
// normalised over the components.
TEST_F(ConversionTest, MoleToMassAndMassToVolumeRoundTrip) {
  table.rows[0].molPercent = 70.0;
  table.rows[1].molPercent = 30.0;
  MoleToMass(table, reference);
  EXPECT_NEAR(table.rows[0].massPercent + table.rows[1].massPercent, 100.0, 1e-12);
  MassToMole(table, reference);
  EXPECT_NEAR(table.rows[0].molPercent, 70.0, 1e-12);
  MassToVolume(table, reference);
  const double propane = table.rows[0].massPercent / Density20(reference, "propane");
  const double butane = table.rows[1].massPercent / Density20(reference, "n_butane");
  EXPECT_NEAR(table.rows[0].volPercent, propane / (propane + butane) * 100.0, 1e-12);
}

}  // namespace
}  // namespace zeta
