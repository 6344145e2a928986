// The components dialog over a workspace opened from a migrated reference database: the columns
// each method shows, which cells may be edited, what an edit changes in memory, and that only OK
// writes the catalogue back to the database.

#include "ui/dlg_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/database.h"
#include "model/reference_store.h"
#include "report/settings.h"
#include "resources/dialog_ids.h"
#include "support/headless_fixture.h"
#include "support/reference_db.h"
#include "support/test_host.h"
#include "toolkit/grid_ctrl.h"
#include "ui/workspace_opening.h"

namespace zeta::ui {
namespace {

using toolkit::CGridCtrl;
using toolkit::HeadlessWindow;
using toolkit::kIdCancel;
using toolkit::kIdOk;
namespace driver = toolkit::driver;

constexpr std::int32_t kButaneRow = 9;  // "n_butane", the tenth component

// The members are built in declaration order: reference database, host, headless UI, then the
// workspace. The constructor body runs last, once all of them exist.
class DlgTableTest : public ::testing::Test {
 protected:
  // Loads the catalogue and calibration table through the host API before any test opens the
  // dialog.
  DlgTableTest() { OpenWorkspace(workspace, host.api, 1049); }

  // The script is registered for the dialog's template before ShowModal. It then drives the dialog
  // window and must end by pressing a button. A new CDlgTable is built on each call, so it reads
  // the workspace as it stands at that moment. The return value is the id of the button that
  // closed the dialog.
  std::int32_t Open(const std::function<void(HeadlessWindow&)>& script) {
    ui.toolkit.ExpectModal(ids::kDlgTable, script);
    CDlgTable dialog(workspace, host.api);
    return dialog.ShowModal(ui.toolkit, ui.parent.get());
  }
  // The dialog's components grid, found by its control id.
  static CGridCtrl& Grid(HeadlessWindow& w) { return w.Grid(ids::kTableGrid); }

  // The catalogue as the reference database holds it now.
  CBaseTable Stored() const { return LoadCatalogue(host.api, ReadReferenceData(), 1049); }

  // Sets the three catalogue settings that decide column 3. Tests call it before Open, because the
  // grid is built when the dialog opens.
  void Settings(CalcMethod method, DetectorType detector,
                CalibUnits units = CalibUnits::MassPercent) {
    workspace.catalogue.calc_type = method;
    workspace.catalogue.detect_type = detector;
    workspace.catalogue.grad_units = units;
  }

  // Declared first, so the database exists before the members that follow it are built.
  test::ReferenceDatabase reference;
  test::TestHost host;
  test::HeadlessFixture ui;
  Workspace workspace{ui.strings};
};

TEST_F(DlgTableTest, ListsEveryComponentWithItsKeyAndAlias) {
  Open([&](HeadlessWindow& w) {
    CGridCtrl& grid = Grid(w);
    // With the loaded settings the coefficient column is present, so there are four columns.
    ASSERT_EQ(grid.ColumnCount(), 4);
    const std::vector<std::string> captions = {"№", "Компонент", "Альтернативное имя",
                                               "Коэфф. чувств.(ПИД, массовый)"};
    const std::vector<std::int32_t> widths = {40, 200, 200, 180};
    for (std::int32_t c = 0; c < 4; ++c) {
      EXPECT_EQ(grid.GetHeaderText(c), captions[static_cast<std::size_t>(c)]);
      EXPECT_EQ(grid.ColumnWidth(c), widths[static_cast<std::size_t>(c)]);
    }
    // The migrated reference catalogue holds 31 components, numbered from 1 in column 0.
    ASSERT_EQ(grid.RowCount(), 31);
    EXPECT_EQ(grid.CellText(0, 0), "1");
    EXPECT_EQ(grid.CellText(30, 0), "31");
    EXPECT_EQ(grid.CellText(kButaneRow, 1), "n_butane");
    // The alias cell shows the catalogue's alias as loaded, whatever it is.
    EXPECT_EQ(grid.CellText(kButaneRow, 2), workspace.catalogue.components[9].alias);
    EXPECT_EQ(grid.CellText(kButaneRow, 3), "---");  // method 0 has no coefficient here
    driver::Click(w, kIdCancel);
  });
}

// Column 3 by method, detector and units: its caption and the coefficient it shows and edits.
TEST_F(DlgTableTest, CoefficientColumnByMethod) {
  struct Case {
    const char* name;
    CalcMethod method;
    DetectorType detector;
    CalibUnits units;
    // Paired with field below: a caption with a null field shows dashes in every row.
    const char* caption;  // null: no column
    // The CBaseComponent member the column should show and edit for these settings.
    double CBaseComponent::*field;
  };
  // The last three cases show the other outcomes. The unit value 7 matches no caption and drops
  // the column. The calibration and absolute methods keep a caption but show no values.
  const Case cases[] = {
      {"33012 B", CalcMethod::Gost33012MethodB, DetectorType::Tcd, CalibUnits::MassPercent,
       "Коэфф. чувств.(ПИД, массовый)", &CBaseComponent::g33012b},
      {"10679-76 TCD", CalcMethod::Gost10679_76, DetectorType::Tcd, CalibUnits::MolePercent,
       "Коэфф. чувств. (ДТП, массовый)", &CBaseComponent::dtp_G10679},
      {"10679-76 FID", CalcMethod::Gost10679_76, DetectorType::Fid, CalibUnits::MassPercent,
       "Коэфф. чувств.(ПИД, массовый)", &CBaseComponent::pid_G10679},
      {"2019 FID", CalcMethod::Gost10679_2019Relative, DetectorType::Fid, CalibUnits::MolePercent,
       "Коэфф. чувств.(ПИД, массовый)", &CBaseComponent::fid_g10679_2019},
      {"2019 TCD mass", CalcMethod::Gost10679_2019Relative, DetectorType::Tcd,
       CalibUnits::MassPercent, "Коэфф. чувств. (ДТП, массовый)",
       &CBaseComponent::tcd_g10679_2019_mass},
      {"2019 TCD mole", CalcMethod::Gost10679_2019Relative, DetectorType::Tcd,
       CalibUnits::MolePercent, "Коэфф. чувств. (ДТП, молярный)",
       &CBaseComponent::tcd_g10679_2019_mm},
      {"2019 TCD other units", CalcMethod::Gost10679_2019Relative, DetectorType::Tcd, CalibUnits{7},
       nullptr, nullptr},
      {"54484 calibration", CalcMethod::GostR54484Calibration, DetectorType::Fid,
       CalibUnits::MassPercent, "Коэфф. чувств.(ПИД, массовый)", nullptr},
      {"2019 absolute", CalcMethod::Gost10679_2019Absolute, DetectorType::Tcd,
       CalibUnits::MolePercent, "Коэфф. чувств.(ПИД, массовый)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings(c.method, c.detector, c.units);
    for (CBaseComponent& component : workspace.catalogue.components) {
      // All six coefficient fields are reset to 0.5. If the dialog read the wrong field, row 4
      // would show 0.500 rather than 1.235.
      component.g33012b = component.dtp_G10679 = component.pid_G10679 = 0.5;
      component.fid_g10679_2019 = component.tcd_g10679_2019_mass = 0.5;
      component.tcd_g10679_2019_mm = 0.5;
    }
    // Only component 4 differs, which makes row 4 the one to compare with row 5.
    if (c.field != nullptr) workspace.catalogue.components[4].*c.field = 1.23456;
    Open([&](HeadlessWindow& w) {
      CGridCtrl& grid = Grid(w);
      if (c.caption == nullptr) {
        EXPECT_EQ(grid.ColumnCount(), 3);
      } else {
        ASSERT_EQ(grid.ColumnCount(), 4);
        EXPECT_EQ(grid.GetHeaderText(3), c.caption);
        // Coefficients print with three decimals: 1.23456 shows as 1.235 and 0.5 as 0.500.
        EXPECT_EQ(grid.CellText(4, 3), c.field != nullptr ? "1.235" : "---");
        EXPECT_EQ(grid.CellText(5, 3), c.field != nullptr ? "0.500" : "---");
      }
      driver::Click(w, kIdCancel);
    });
  }
}

// Methods 0, 1 and 6 edit only the alias; the others the coefficient too. Key and position never.
TEST_F(DlgTableTest, WhichCellsOpenAnEditor) {
  struct Case {
    CalcMethod method;
    bool coefficient;
  };
  const Case cases[] = {
      {CalcMethod::GostR54484Relative, false},
      {CalcMethod::GostR54484Calibration, false},
      {CalcMethod::Gost33012MethodA, true},
      {CalcMethod::Gost33012MethodB, true},
      {CalcMethod::Gost10679_76, true},
      {CalcMethod::Gost10679_2019Relative, true},
      {CalcMethod::Gost10679_2019Absolute, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToInt(c.method));
    Settings(c.method, DetectorType::Fid);
    Open([&](HeadlessWindow& w) {
      CGridCtrl& grid = Grid(w);
      // Row 2 is focused first; without that the double click below would open no editor.
      driver::ClickRow(w, ids::kTableGrid, 2);
      // A double click on the focused row edits the clicked cell when the dialog allows it.
      driver::DoubleClickRow(w, ids::kTableGrid, 2, 3);
      EXPECT_EQ(grid.editCell() != nullptr, c.coefficient);
      // Closes an open coefficient editor with Escape, so the alias edit below starts with no
      // editor open.
      if (grid.editCell() != nullptr) grid.OnEditKey(toolkit::kKeyEscape);
      // EditCell reports whether an editor opened. The alias column opens one for every method in
      // the list, while the key and position columns open none.
      EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 2, 2, "x"));
      EXPECT_FALSE(driver::EditCell(w, ids::kTableGrid, 2, 1, "x"));
      EXPECT_FALSE(driver::EditCell(w, ids::kTableGrid, 2, 0, "x"));
      driver::Click(w, kIdCancel);
    });
  }
}

TEST_F(DlgTableTest, AliasIsStoredLowerCasedAndShownAsTyped) {
  Open([&](HeadlessWindow& w) {
    EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, kButaneRow, 2, "Н-Бутан"));
    // The grid keeps the capitals exactly as typed; only the stored value is lower-cased.
    EXPECT_EQ(Grid(w).CellText(kButaneRow, 2), "Н-Бутан");
    driver::Click(w, kIdOk);
  });
  // OK lower-cases the alias in three places: the catalogue, the calibration table row at the same
  // index and the reference database.
  EXPECT_EQ(workspace.catalogue.components[kButaneRow].alias, "н-бутан");
  EXPECT_EQ(workspace.calibrationTable.rows[kButaneRow].alias, "н-бутан");
  EXPECT_EQ(Stored().components[kButaneRow].alias, "н-бутан");
}

TEST_F(DlgTableTest, CoefficientGoesToTheFieldOfTheSettings) {
  Settings(CalcMethod::Gost10679_76, DetectorType::Fid);
  CBaseComponent& component = workspace.catalogue.components[4];
  // Saved so the test can show that the TCD field of the same method stays as it was when the
  // detector is FID.
  const double tcd = component.dtp_G10679;
  Open([&](HeadlessWindow& w) {
    EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 4, 3, "1.25"));
    driver::Click(w, kIdOk);
  });
  EXPECT_EQ(component.pid_G10679, 1.25);
  EXPECT_EQ(component.dtp_G10679, tcd);
  EXPECT_EQ(Stored().components[4].pid_G10679, 1.25);
}

// Each of these five inputs is read as 0: text, a literal zero, an overflow to infinity, a decimal
// comma, and a number followed by other characters.
TEST_F(DlgTableTest, CoefficientThatIsNoNumberReadsZeroAndShowsDashes) {
  Settings(CalcMethod::Gost33012MethodB, DetectorType::Tcd);
  Open([&](HeadlessWindow& w) {
    EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 1, 3, "abc"));
    EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 2, 3, "0"));
    EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 3, 3, "1e999"));  // not finite
    EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 4, 3, "1,25"));   // decimal comma
    EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 5, 3, "2.5x"));   // a number and more
    EXPECT_EQ(Grid(w).CellText(1, 3), "abc");                          // kept as typed
    EXPECT_EQ(Grid(w).CellText(4, 3), "1,25");
    driver::Click(w, kIdOk);
  });
  // The zero reaches both the catalogue in memory and the database after OK.
  for (std::size_t i : {1U, 2U, 3U, 4U, 5U}) {
    EXPECT_EQ(workspace.catalogue.components[i].g33012b, 0.0) << i;
    EXPECT_EQ(Stored().components[i].g33012b, 0.0) << i;
  }
  // Reopening rebuilds the grid from the catalogue, where a zero coefficient shows as dashes.
  Open([&](HeadlessWindow& w) {
    for (std::int32_t row : {1, 2, 3, 4, 5}) EXPECT_EQ(Grid(w).CellText(row, 3), "---") << row;
    driver::Click(w, kIdCancel);
  });
}

// Cancel keeps the edits in memory; the database keeps its values, and reading the catalogue
// again brings them back.
TEST_F(DlgTableTest, CancelKeepsTheMemoryButNotTheDatabase) {
  Settings(CalcMethod::Gost10679_2019Relative, DetectorType::Tcd, CalibUnits::MolePercent);
  // A snapshot of the database before the edits, compared with its state after Cancel.
  const CBaseTable before = Stored();
  EXPECT_EQ(Open([&](HeadlessWindow& w) {
              EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 3, 2, "Пропан-X"));
              EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 3, 3, "2.5"));
              driver::Click(w, kIdCancel);
            }),
            kIdCancel);
  // The edits stay in memory even though the dialog was cancelled. The alias is lower-cased in
  // both scripts here: "Пропан-X" becomes "пропан-x".
  EXPECT_EQ(workspace.catalogue.components[3].alias, "пропан-x");
  EXPECT_EQ(workspace.catalogue.components[3].tcd_g10679_2019_mm, 2.5);
  const CBaseTable after = Stored();
  EXPECT_EQ(after.components[3].alias, before.components[3].alias);
  EXPECT_EQ(after.components[3].tcd_g10679_2019_mm, before.components[3].tcd_g10679_2019_mm);
  // Without this check, the equality above would pass even if the stored value had been 2.5 all
  // along.
  EXPECT_NE(after.components[3].tcd_g10679_2019_mm, 2.5);
}

TEST_F(DlgTableTest, DatabaseFailureOnOkIsShownAndTheDialogStaysOpen) {
  Open([&](HeadlessWindow& w) {
    EXPECT_TRUE(driver::EditCell(w, ids::kTableGrid, 0, 2, "метан-1"));
    // Points the shared connection at a file inside a folder that does not exist, so the write on
    // OK fails.
    DataBase::DataBaseConnectionBase::Instance().SetLocation(
        (std::filesystem::path(reference.path()).parent_path() / "missing" / "x.sqlite").string());
    driver::Click(w, kIdOk);
    // A failed write neither closes the dialog nor records a close result, and it shows exactly
    // one message box.
    EXPECT_FALSE(w.closedWith().has_value());
    EXPECT_EQ(ui.toolkit.messageBoxes().size(), 1U);
    // With the location restored, the second OK writes the alias edit that is still pending and
    // closes the dialog.
    DataBase::DataBaseConnectionBase::Instance().SetLocation(reference.path());
    driver::Click(w, kIdOk);
    EXPECT_EQ(w.closedWith(), kIdOk);
  });
  // The edit made before the failure reaches the database on the retry.
  EXPECT_EQ(Stored().components[0].alias, "метан-1");
}

}  // namespace
}  // namespace zeta::ui
