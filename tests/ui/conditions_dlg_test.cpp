/*
 * Drives the conditions dialog on a headless toolkit and checks both the grid and the workspace's
 * list of condition entries. Each test either fills the list or loads it from the host profile. It
 * then opens the dialog through a script that works the grid and finally presses OK. Grid edits
 * reach the workspace before the dialog closes. LoadConditions and SaveConditions move the list
 * between the workspace and the profile, and ParseRow turns a row's three texts into an entry with
 * its own decimals per value.
 */
#include "ui/conditions_dlg.h"

#include <gtest/gtest.h>

#include "report/settings.h"
#include "resources/dialog_ids.h"
#include "support/headless_fixture.h"
#include "support/test_host.h"
#include "toolkit/grid_ctrl.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::HeadlessWindow;
namespace driver = toolkit::driver;
using toolkit::kIdOk;

namespace {

class ConditionsDlgTest : public ::testing::Test {
 protected:
  // Profile keys are written under this prefix, so the count saved in the last-entry test is read
  // back as "plugins\plugZeta\Conditions/Count".
  ConditionsDlgTest() { host.api.SetProfilePrefix("plugins\\plugZeta"); }

  // Opens the dialog and lets the script act on it; the script's last step closes it with OK.
  void Open(std::function<void(HeadlessWindow&)> actions) {
    // The script is registered before ShowModal and runs when the dialog with this id is shown.
    // Capturing actions by reference holds because ShowModal below returns before Open does.
    ui.toolkit.ExpectModal(ids::kDlgConditions, [&](HeadlessWindow& shown) {
      actions(shown);
      driver::Click(shown, kIdOk);
    });
    // ShowModal returns the id of the control that closed the dialog, here the OK the script
    // clicks.
    EXPECT_EQ(dialog.ShowModal(ui.toolkit, ui.parent.get()), kIdOk);
  }

  // Reads the first three cells of a row: name, concentration and uncertainty, in the header order
  // the first test checks.
  static std::vector<std::string> Row(HeadlessWindow& dialog, std::int32_t row) {
    CGridCtrl& grid = dialog.Grid(ids::kConditionsGrid);
    return {grid.CellText(row, 0), grid.CellText(row, 1), grid.CellText(row, 2)};
  }

  test::TestHost host;
  test::HeadlessFixture ui;
  // Members are built in declaration order: the workspace needs the fixture's strings and the
  // dialog is built on this workspace, so neither may move above what it uses.
  Workspace workspace{ui.strings};
  ConditionsDlg dialog{workspace};
};

TEST_F(ConditionsDlgTest, AddShowsANewEntryAndEditsApplyAtOnce) {
  Open([&](HeadlessWindow& window) {
    CGridCtrl& grid = window.Grid(ids::kConditionsGrid);
    EXPECT_EQ(grid.GetHeaderText(0), "Компонент");
    EXPECT_EQ(grid.GetHeaderText(1), "Концентрация");
    EXPECT_EQ(grid.GetHeaderText(2), "Расшир. неопр-ть");
    EXPECT_EQ(grid.ColumnWidth(2), 120);
    driver::Click(window, ids::kConditionsAdd);
    // A new row starts with placeholder texts, its values shown with one decimal.
    EXPECT_EQ(Row(window, 0), (std::vector<std::string>{"Имя компонента", "0.0", "0.0"}));
    EXPECT_TRUE(driver::EditCell(window, ids::kConditionsGrid, 0, 0, "Азот"));
    // The uncertainty is set before the concentration, and the entry still holds 0.1234 after the
    // later concentration edit, so each edit keeps the row's other cells.
    EXPECT_TRUE(driver::EditCell(window, ids::kConditionsGrid, 0, 2, "0.1234"));
    EXPECT_TRUE(driver::EditCell(window, ids::kConditionsGrid, 0, 1, "1,25"));
  });
  ASSERT_EQ(workspace.conditions.size(), 1U);
  const ConditionEntry& entry = workspace.conditions[0];
  EXPECT_EQ(entry.name, "Азот");
  EXPECT_EQ(entry.conc, 1.0);  // the number stops at the comma
  // "1,25" has no point, so the precision falls back to 1, as in the second ParseRow case.
  EXPECT_EQ(entry.concPrec, 1);
  EXPECT_EQ(entry.uncert, 0.1234);
  EXPECT_EQ(entry.uncertPrec, 4);

  Open([&](HeadlessWindow& window) {  // shown again with its own decimals
    // Concentration 1.0 is printed with its precision 1 and the uncertainty with its precision 4.
    EXPECT_EQ(Row(window, 0), (std::vector<std::string>{"Азот", "1.0", "0.1234"}));
  });
}

TEST(ConditionsDlg, ParseRowRules) {
  struct Case {
    std::string conc, uncert;
    double concValue, uncertValue;
    std::int32_t concPrec, uncertPrec;
  };
  // The cases show precision counting the digits after a point when there is one ("3." gives 0,
  // "0.0100" gives 4) and 1 when there is none ("7", "1,25", empty). An unreadable concentration
  // also clears a readable uncertainty.
  const Case cases[] = {
      {"1.25", "0.05", 1.25, 0.05, 2, 2},
      {"1,25", "0.5", 1.0, 0.5, 1, 1},
      {"0.1234", "0.0100", 0.1234, 0.01, 4, 4},
      {"abc", "0.5", 0.0, 0.0, 1, 1},  // concentration not a number: both 0
      {"2.5", "x", 2.5, 0.0, 1, 1},    // uncertainty alone not a number
      {"", "", 0.0, 0.0, 1, 1},
      {"3.", "7", 3.0, 7.0, 0, 1},
  };
  for (const Case& c : cases) {
    // ParseRow is static: it needs no dialog or workspace and copies the name as given.
    const ConditionEntry entry = ConditionsDlg::ParseRow("N2", c.conc, c.uncert);
    EXPECT_EQ(entry.name, "N2");
    EXPECT_EQ(entry.conc, c.concValue) << c.conc;
    EXPECT_EQ(entry.uncert, c.uncertValue) << c.conc << " / " << c.uncert;
    EXPECT_EQ(entry.concPrec, c.concPrec) << c.conc;
    EXPECT_EQ(entry.uncertPrec, c.uncertPrec) << c.uncert;
  }
}

TEST_F(ConditionsDlgTest, RemoveTakesTheSelectedRowAndNothingWithoutSelection) {
  // The profile is filled first; LoadConditions then copies it into the workspace the dialog
  // edits.
  WriteConditions(host.api, {{"A", 1, 0.1, 1, 1}, {"B", 2, 0.2, 1, 1}, {"C", 3, 0.3, 1, 1}});
  dialog.LoadConditions(host.api);
  Open([&](HeadlessWindow& window) {
    driver::Click(window, ids::kConditionsRemove);  // nothing selected
    EXPECT_EQ(window.Grid(ids::kConditionsGrid).RowCount(), 3);
    // Selecting row 1 ("B") makes the next remove take it, so "C" moves up to index 1.
    driver::ClickRow(window, ids::kConditionsGrid, 1);
    driver::Click(window, ids::kConditionsRemove);
    EXPECT_EQ(window.Grid(ids::kConditionsGrid).RowCount(), 2);
    EXPECT_EQ(Row(window, 1)[0], "C");
  });
  // The removal has already reached the workspace when OK closes the dialog.
  ASSERT_EQ(workspace.conditions.size(), 2U);
  EXPECT_EQ(workspace.conditions[1].name, "C");
}

TEST_F(ConditionsDlgTest, RemovingTheLastEntryThenClosingWritesCountZero) {
  WriteConditions(host.api, {{"A", 1, 0.1, 1, 1}});
  dialog.LoadConditions(host.api);
  Open([&](HeadlessWindow& window) {
    driver::ClickRow(window, ids::kConditionsGrid, 0);
    driver::Click(window, ids::kConditionsRemove);
    EXPECT_EQ(window.Grid(ids::kConditionsGrid).RowCount(), 0);
  });
  // Saving an empty list still writes a count, 0, rather than leaving the earlier count of 1.
  dialog.SaveConditions(host.api);
  EXPECT_EQ(host.host.profile().GetInt("plugins\\plugZeta\\Conditions/Count"), 0);
}

TEST_F(ConditionsDlgTest, LoadingReplacesTheWorkspacesList) {
  WriteConditions(host.api, {{"A", 1, 0.1, 1, 1}, {"B", 2, 0.2, 1, 1}});
  // A leftover entry checks that loading discards what the workspace held instead of appending to
  // it.
  workspace.conditions = {{"left over", 9, 0.9, 1, 1}};
  dialog.LoadConditions(host.api);
  dialog.LoadConditions(host.api);  // the main window opening again: still one copy
  ASSERT_EQ(workspace.conditions.size(), 2U);
  EXPECT_EQ(workspace.conditions[0].name, "A");
  EXPECT_EQ(workspace.conditions[1].name, "B");
}

TEST_F(ConditionsDlgTest, EachWorkspaceKeepsItsOwnList) {
  WriteConditions(host.api, {{"A", 1, 0.1, 1, 1}});
  Workspace other{ui.strings};
  ConditionsDlg otherDialog{other};
  dialog.LoadConditions(host.api);
  EXPECT_TRUE(other.conditions.empty());
  // The script is set up directly because Open always shows the fixture's dialog, not otherDialog.
  ui.toolkit.ExpectModal(ids::kDlgConditions, [&](HeadlessWindow& shown) {
    // The other workspace's dialog starts empty although the first workspace was loaded with "A".
    EXPECT_EQ(shown.Grid(ids::kConditionsGrid).RowCount(), 0);
    driver::Click(shown, ids::kConditionsAdd);
    driver::Click(shown, kIdOk);
  });
  EXPECT_EQ(otherDialog.ShowModal(ui.toolkit, ui.parent.get()), kIdOk);
  EXPECT_EQ(other.conditions.size(), 1U);
  ASSERT_EQ(workspace.conditions.size(), 1U);  // untouched
  EXPECT_EQ(workspace.conditions[0].name, "A");
}

}  // namespace
}  // namespace zeta::ui
