/*
 * Checks how the result tables are sized from a catalogue and put back to the start of a run.
 * CDataTable::InitFromCatalogue makes one row per catalogue component and four chromatogram slots
 * with one value per component, copying each name and alias, and then resets. Reset clears every
 * computed field, sets the min and max sentinels and empties the slots, but keeps names and
 * aliases. CDataCalibTable is sized the same way, and its CheckSameComponents compares the found
 * counts across rows.
 */
#include "model/result_tables.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "support/catalogue_fixture.h"

namespace zeta {
namespace {

// Puts a value other than its start value into every field Reset is meant to restore.
void Dirty(CDataComponent& row, const CBaseComponent& base) {
  // Pointing base at a catalogue row lets the test see Reset set it back to null.
  row.base = &base;
  row.calibConc = row.meanConc = row.coef = row.range = row.limit = 5.0;
  row.discrepancy = row.sigmaLimit = row.relError = row.coefDiff = 5.0;
  row.rejected = 1;
  row.count = 3;
  row.sumConc = row.sumCoef = row.minValue = row.maxValue = 5.0;
  row.molPercent = row.massPercent = row.volPercent = row.uncMol = row.uncMass = 5.0;
  row.acceptable = false;
}

TEST(CDataTable, InitFromCatalogueSizesRowsAndFourSlotsInCatalogueOrder) {
  const CBaseTable catalogue = test::SmallCatalogue();
  CDataTable table;
  table.InitFromCatalogue(catalogue);
  ASSERT_EQ(table.rows.size(), 3U);
  ASSERT_EQ(table.chroms.size(), 4U);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(table.rows[i].name, catalogue.components[i].name);
    EXPECT_EQ(table.rows[i].alias, catalogue.components[i].alias);
    for (const ChromResult& slot : table.chroms) {
      ASSERT_EQ(slot.values.size(), 3U);
      EXPECT_EQ(slot.values[i].name, catalogue.components[i].name);
      EXPECT_EQ(slot.values[i].alias, catalogue.components[i].alias);
    }
  }
  // coefDiff starts at -DBL_MAX, the lowest double, not at 0.
  EXPECT_EQ(table.rows[0].coefDiff, -DBL_MAX);  // reset after sizing
}

TEST(CDataTable, InitFromCatalogueResizesAnEarlierTable) {
  CDataTable table;
  table.InitFromCatalogue(test::SmallCatalogue({"a", "b", "c", "d", "e"}));
  // A used flag set before the second init must be gone afterwards, so re-initialising also resets
  // the slots.
  table.chroms[2].used = true;
  // Five rows shrink to one; there are still four slots, and each shrinks with the rows.
  table.InitFromCatalogue(test::SmallCatalogue({"x"}));
  ASSERT_EQ(table.rows.size(), 1U);
  EXPECT_EQ(table.rows[0].name, "x");
  for (const ChromResult& slot : table.chroms) {
    ASSERT_EQ(slot.values.size(), 1U);
    EXPECT_FALSE(slot.used);
  }
}

TEST(CDataTable, ResetGivesTheStartValuesOfARun) {
  const CBaseTable catalogue = test::SmallCatalogue();
  CDataTable table;
  table.InitFromCatalogue(catalogue);
  // Every row and slot is moved off its start state, so each expectation after Reset shows one
  // field being restored.
  for (CDataComponent& row : table.rows) Dirty(row, catalogue.components[0]);
  for (ChromResult& slot : table.chroms) {
    slot.used = slot.sumInRange = true;
    slot.sum = slot.rawSum = 7.0;
    slot.fileName = "old.chr";
    for (ComponentValue& value : slot.values) value.raw = value.value = value.normalized = 7.0;
  }
  table.massSum = 9.0;
  table.chromCount = 2;
  table.valid = true;
  table.operatorName = "Иванов";

  table.Reset();

  for (const CDataComponent& row : table.rows) {
    EXPECT_EQ(row.base, nullptr);
    // Sums and results return to 0, minValue returns to DBL_MAX, and maxValue and coefDiff return
    // to -DBL_MAX.
    for (double zero : {row.calibConc, row.meanConc, row.coef, row.range, row.limit,
                        row.discrepancy, row.sigmaLimit, row.relError, row.sumConc, row.sumCoef,
                        row.molPercent, row.massPercent, row.volPercent, row.uncMol, row.uncMass}) {
      EXPECT_EQ(zero, 0.0);
    }
    EXPECT_EQ(row.coefDiff, -DBL_MAX);
    EXPECT_EQ(row.minValue, DBL_MAX);
    EXPECT_EQ(row.maxValue, -DBL_MAX);
    EXPECT_EQ(row.rejected, 0);
    EXPECT_EQ(row.count, 0);
    EXPECT_TRUE(row.acceptable);
  }
  EXPECT_EQ(table.rows[1].name, "propane");  // identity of the rows is kept
  EXPECT_EQ(table.rows[1].alias, "alias of propane");
  for (const ChromResult& slot : table.chroms) {
    EXPECT_FALSE(slot.used);
    EXPECT_FALSE(slot.sumInRange);
    EXPECT_EQ(slot.sum, 0.0);
    EXPECT_EQ(slot.rawSum, 0.0);
    EXPECT_EQ(slot.fileName, "");
    for (const ComponentValue& value : slot.values) {
      EXPECT_EQ(value.raw, 0.0);
      EXPECT_EQ(value.value, 0.0);
      EXPECT_EQ(value.normalized, 0.0);
    }
  }
  EXPECT_EQ(table.massSum, 0.0);
  EXPECT_EQ(table.chromCount, 0);
  EXPECT_FALSE(table.valid);
  EXPECT_EQ(table.operatorName, "");
}

TEST(CDataCalibTable, InitFromCatalogueAndReset) {
  const CBaseTable catalogue = test::SmallCatalogue();
  CDataCalibTable table;
  table.InitFromCatalogue(catalogue);
  ASSERT_EQ(table.rows.size(), 3U);
  EXPECT_EQ(table.rows[2].name, "n_butane");
  EXPECT_EQ(table.rows[2].alias, "alias of n_butane");

  for (CDataComponent& row : table.rows) Dirty(row, catalogue.components[1]);
  // computed belongs to the calibration table itself, and Reset must clear it along with the row
  // fields.
  table.computed = true;
  table.Reset();

  EXPECT_FALSE(table.computed);
  for (const CDataComponent& row : table.rows) {
    for (double zero :
         {row.sumConc, row.sumCoef, row.coef, row.range, row.limit, row.uncMol, row.uncMass}) {
      EXPECT_EQ(zero, 0.0);
    }
    EXPECT_EQ(row.count, 0);
    EXPECT_EQ(row.rejected, 0);
    EXPECT_EQ(row.minValue, DBL_MAX);
    EXPECT_EQ(row.maxValue, -DBL_MAX);
  }
}

TEST(CDataCalibTable, CheckSameComponents) {
  struct Case {
    std::vector<std::int32_t> counts;
    std::int32_t result;
    std::int32_t chromCount;
  };
  // Each case gives the found count per row, then the expected result and chromCount. Zero counts
  // are skipped and the first non-zero count is the reference; any other non-zero count that
  // differs gives -1 and a chromCount of 0. For {0, 3, 0, 2} the reference is 3 and 2 differs, so
  // the result is -1; for {0, 2, 0, 2} the non-zero counts match and chromCount becomes 2.
  const Case cases[] = {
      {{}, 0, 0},                                // empty catalogue
      {{0, 0, 0}, 0, 0},                         // nothing found
      {{3, 3, 3}, 0, 3},  {{0, 2, 0, 2}, 0, 2},  // reference is the first non-zero count
      {{5}, 0, 5},        {{2, 3}, -1, 0},      {{0, 3, 0, 2}, -1, 0},
      {{4, 4, 1}, -1, 0},  // a difference in the last row counts too
  };
  for (const Case& c : cases) {
    CDataCalibTable table;
    table.rows.resize(c.counts.size());
    for (std::size_t i = 0; i < c.counts.size(); ++i) table.rows[i].count = c.counts[i];
    table.chromCount = 77;  // a previous result must not survive
    EXPECT_EQ(table.CheckSameComponents(), c.result) << ::testing::PrintToString(c.counts);
    EXPECT_EQ(table.chromCount, c.chromCount) << ::testing::PrintToString(c.counts);
  }
}

}  // namespace
}  // namespace zeta
