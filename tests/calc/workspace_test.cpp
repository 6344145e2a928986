/*
 * Checks that opening a catalogue sizes every result table of the workspace to its components and
 * starts with no messages and no chromatograms.
 */
#include "calc/workspace.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "support/catalogue_fixture.h"

namespace zeta {
namespace {

// Each of the four components gets a row in every table and a value in every chromatogram slot.
// The check table's minimum starts at DBL_MAX.
TEST(Workspace, OpenCatalogueSizesEveryResultTable) {
  StringTable strings;
  Workspace workspace(strings);
  workspace.OpenCatalogue(test::SmallCatalogue({"methane", "ethane", "propane", "isobutane"}));

  ASSERT_EQ(workspace.catalogue.components.size(), 4U);
  EXPECT_EQ(workspace.concTable.rows.size(), 4U);
  EXPECT_EQ(workspace.calibrationTable.rows.size(), 4U);
  EXPECT_EQ(workspace.checkTable.rows.size(), 4U);
  for (const ChromResult& slot : workspace.concTable.chroms) EXPECT_EQ(slot.values.size(), 4U);
  EXPECT_EQ(workspace.concTable.rows[3].name, "isobutane");
  EXPECT_EQ(workspace.checkTable.rows[3].minValue, DBL_MAX);
  EXPECT_TRUE(workspace.messages.noMessages());
  EXPECT_TRUE(workspace.chromatograms.empty());
}

}  // namespace
}  // namespace zeta
