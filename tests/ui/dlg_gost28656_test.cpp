/*
 * Tests the physical-properties page CDlgGOST28656_90 on a headless toolkit. The fixture opens a
 * workspace, marks rows of its concentration table as found with mass percents, converts them to
 * mole percents and sets the table valid. Refresh then fills a seven-column list and thirteen
 * result boxes from that table, the catalogue, the profile's settings section and the conditions
 * list the page was given. A scripted temperature dialog answers for the real one, so tests can
 * store new temperatures and then confirm or cancel. The last test goes through RunCalculation to
 * show a run refreshing the page.
 */
#include "ui/dlg_gost28656.h"
#include "ui/workspace_opening.h"

#include <gtest/gtest.h>

#include <functional>

#include "calc/result_metrics.h"
#include "database/database.h"
#include "report/settings.h"
#include "support/headless_fixture.h"
#include "support/reference_db.h"
#include "support/test_host.h"
#include "toolkit/grid_ctrl.h"
#include "ui/calculation_run.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::ColumnAlign;
using toolkit::MessageIcon;
using toolkit::Toolkit;
using toolkit::Window;
namespace driver = toolkit::driver;

namespace {

using physprops::kNotComputed;
using Texts = std::vector<std::string>;

// Answers the temperature dialog as the test says: runs the action (storing temperatures), then
// confirms or cancels.
class ScriptedTemperatureDialog final : public TemperatureSettingsDialog {
 public:
  // Counts the openings, runs the stored action, then gives confirm as the dialog's answer;
  // toolkit and owner are not used.
  bool Edit(Toolkit& toolkit, Window& owner) override {
    (void)toolkit;
    (void)owner;
    ++opened;
    if (action) action();
    return confirm;
  }
  // Runs inside Edit before the answer, so temperatures written here are already stored when the
  // page reacts.
  std::function<void()> action;
  // false makes the page treat the dialog as cancelled.
  bool confirm = true;
  int opened = 0;
};

class PhysPropsPageTest : public ::testing::Test {
 protected:
  // The workspace is opened before the page is created; the page was given the workspace, host
  // API, conditions and temperature dialog at construction.
  PhysPropsPageTest() {
    OpenWorkspace(workspace, host.api, 1049);
    page.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  }

  // Finds a concentration-table row by its key, which differs from the name the list shows
  // ("propane" is listed as "пропан"); a missing key throws out_of_range.
  CDataComponent& Row(const std::string& key) {
    for (CDataComponent& row : workspace.concTable.rows) {
      if (row.name == key) return row;
    }
    throw std::out_of_range(key);
  }
  // The rows found, with their mass %, converted to mole % as a run does.
  void Found(std::initializer_list<std::pair<const char*, double>> masses) {
    for (const auto& [key, mass] : masses) {
      // count 1 marks the row as found; only found rows are listed.
      Row(key).count = 1;
      Row(key).massPercent = mass;
    }
    // MassToMole derives mole percents from the reference data: 60 / 40 mass % of propane and
    // n-butane gives 66.410 / 33.590 mole %, as the default-settings test shows.
    MassToMole(workspace.concTable, workspace.reference);
    // Without valid the page shows an empty list and dashes.
    workspace.concTable.valid = true;
  }
  void PropaneAndButane() { Found({{"propane", 60.0}, {"n_butane", 40.0}}); }

  // Reads any control's text by id, so it also serves for labels and the button caption.
  std::string Box(std::int32_t id) const { return page.window().Text(id); }
  // Texts of the thirteen result boxes in kPhysPropsBoxes order: three densities, four pressures,
  // four excess pressures, the octane number and the molar mass.
  Texts Boxes() const {
    Texts texts;
    for (const std::int32_t id : kPhysPropsBoxes) texts.push_back(Box(id));
    return texts;
  }
  // Texts of one list row across its seven columns.
  Texts ListRow(std::int32_t row) const {
    Texts cells;
    for (std::int32_t column = 0; column < 7; ++column) {
      cells.push_back(page.list().CellText(row, column));
    }
    return cells;
  }
  // Writes to the settings section the page reads on Refresh; the next Refresh picks the change
  // up, as in the second-pressure test.
  void SetInt(const char* key, std::int32_t value) {
    host.api.ProfileSetInt(kSettingsSection, key, value);
  }
  void SetDouble(const char* key, double value) {
    host.api.ProfileSetDouble(kSettingsSection, key, value);
  }

  // Declared first so it exists before the host and workspace are built and the workspace is
  // opened.
  test::ReferenceDatabase reference;
  test::TestHost host;
  test::HeadlessFixture ui;
  Workspace workspace{ui.strings};
  // The conditions list the page reads; tests push entries before calling Refresh.
  std::vector<ConditionEntry> conditions;
  ScriptedTemperatureDialog temperatureDialog;
  // Built last, after every object it is given, since members are initialised in declaration
  // order.
  CDlgGOST28656_90 page{workspace, host.api, conditions, &temperatureDialog};
};

// One dash per result box.
const Texts kAllDashes(13, "-");

TEST_F(PhysPropsPageTest, StartsWithColumnsLabelsAndDashes) {
  CGridCtrl& list = page.list();
  ASSERT_EQ(list.ColumnCount(), 7);
  // Headers and widths are fixed before any data, and every column is left-aligned.
  const Texts captions = {"№", "П", "Д", "О", "Компонент", "Конц, мол.%", "Конц, масс.%"};
  const std::vector<std::int32_t> widths = {40, 35, 35, 35, 150, 100, 100};
  for (std::int32_t c = 0; c < 7; ++c) {
    EXPECT_EQ(list.GetHeaderText(c), captions[static_cast<std::size_t>(c)]);
    EXPECT_EQ(list.ColumnWidth(c), widths[static_cast<std::size_t>(c)]);
    EXPECT_EQ(list.ColumnAlignment(c), ColumnAlign::Left);
  }
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(Boxes(), kAllDashes);
  // Default temperature labels, shown before any temperatures are stored.
  const Texts labels = {"20°C:", "25°C:", "30°C:", "45°C:", "-20°C:", "-35°C:", "-40°C:"};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(page.window().Text(kPhysPropsTemperatureLabels[i]), labels[i]);
  }
  EXPECT_EQ(Box(1015), "Плотность(кг/м3):");
  EXPECT_EQ(Box(1016), "Давление насыщенных паров (нормальное, избыточное), МПа:");
  EXPECT_EQ(Box(1024), "Октановое число (MON):");
  EXPECT_EQ(Box(1026), "Молек. масса:");
  EXPECT_EQ(Box(1000), "Задание температур");
}

TEST_F(PhysPropsPageTest, WithoutAValidRunTheListIsEmptyAndEveryBoxADash) {
  PropaneAndButane();
  page.Refresh();
  ASSERT_EQ(page.list().RowCount(), 2);
  // Clearing valid after a filled refresh must undo all of it, the stored results included.
  workspace.concTable.valid = false;
  page.Refresh();
  EXPECT_EQ(page.list().RowCount(), 0);
  EXPECT_EQ(Boxes(), kAllDashes);
  // Cleared results hold 0 and kNoUncertainty, unlike the -1 kept for values not asked for.
  EXPECT_EQ(page.results().density[0], 0.0);
  EXPECT_EQ(page.results().densityUnc[0], physprops::kNoUncertainty);
}

// Expected texts from tests/cases/tools/physprops_expected.py.
TEST_F(PhysPropsPageTest, DefaultSettingsShowEveryResult) {
  PropaneAndButane();
  page.Refresh();
  ASSERT_EQ(page.list().RowCount(), 2);
  EXPECT_EQ(ListRow(0), (Texts{"1", "x", "x", "x", "пропан", "66.410", "60.000"}));
  EXPECT_EQ(ListRow(1), (Texts{"2", "x", "x", "x", "н-бутан", "33.590", "40.000"}));
  // With default settings only the first density, pressure and excess pressure are asked for. The
  // rest stay -1 and show dashes, and the octane number has no uncertainty.
  EXPECT_EQ(Boxes(), (Texts{"529.565 ± 1.098", "-", "-", "1.142 ± 0.133", "-", "-", "-",
                            "1.042 ± 0.122", "-", "-", "-", "93.3", "48.808"}));
  EXPECT_NEAR(page.results().density[0], 529.5647091683796, 1e-9);
  EXPECT_NEAR(page.results().pressure[0], 1.1421495409733833, 1e-12);
  EXPECT_EQ(page.results().pressure[1], -1.0);
  EXPECT_EQ(page.results().excessPressure[1], -1.0);
  EXPECT_NEAR(page.results().molarMass, 48.80828469738692, 1e-9);
  EXPECT_TRUE(workspace.messages.warnings().empty());
  EXPECT_EQ(page.texts()[11], "93.3");
}

TEST_F(PhysPropsPageTest, SecondPressureTemperatureShowsOnlyWhenTicked) {
  PropaneAndButane();
  // octGost is both stored and set in the catalogue; with this method the octane number gains an
  // uncertainty (94.1 ± 0.6).
  SetInt("octGost", 1);
  workspace.catalogue.octGost = OctaneMethod::GostR52087_2018;
  workspace.catalogue.octType = OctaneType::Mass;
  page.Refresh();
  EXPECT_EQ(Box(1005), "-");
  EXPECT_EQ(Box(1009), "-");
  EXPECT_EQ(Box(1004), "1.142 ± 0.133");
  EXPECT_EQ(Box(1008), "1.042 ± 0.122");
  EXPECT_EQ(Box(1025), "94.1 ± 0.6");
  // Ticking Chk2 fills the second pressure and excess-pressure boxes that were dashes.
  SetInt("Chk2", 1);
  page.Refresh();
  EXPECT_EQ(Box(1005), "0.168 ± 0.044");
  EXPECT_EQ(Box(1009), "0.068 ± 0.015");
}

TEST_F(PhysPropsPageTest, GostRoundingAllTemperaturesAndMissedPressures) {
  PropaneAndButane();
  // roundGostPD with lenround 2: concentrations and pressures print two decimals, densities one
  // (529.6 ± 1.1), and the molar mass keeps three.
  workspace.catalogue.roundGostPD = 1;
  workspace.catalogue.lenround = 2;
  workspace.catalogue.octGost = OctaneMethod::Gost34858_2022;
  workspace.catalogue.octType = OctaneType::Mass;
  // These enable the second and third densities and the second to fourth pressures; T3 and Temp4
  // then move two of those temperatures.
  for (const char* key : {"C2", "C3", "Chk2", "Chk3", "Chk4"}) SetInt(key, 1);
  SetDouble("T3", -22.5);
  SetDouble("Temp4", 50.0);
  page.Refresh();
  EXPECT_EQ(ListRow(0), (Texts{"1", "x", "x", "x", "пропан", "66.41", "60.00"}));
  EXPECT_EQ(Boxes(),
            (Texts{"529.6 ± 1.1", "522.5 ± 1.0", "583.1 ± 1.9", "1.14 ± 0.13", "0.17 ± 0.04", "-",
                   "-", "1.04 ± 0.12", "0.07 ± 0.02", "-", "-", "94.5 ± 0.7", "48.808"}));
  // The pressures at -35.0 and 50.0 cannot be computed, so their boxes are dashes and one warning
  // each is logged, in box order.
  EXPECT_EQ(workspace.messages.warnings(),
            (Texts{"Невозможно рассчитать давление насыщенных паров при температуре -35.0!",
                   "Невозможно рассчитать давление насыщенных паров при температуре 50.0!"}));
}

// ResultText prints value and uncertainty with the same decimals and omits the ± part for
// kNoUncertainty. A -1 is printed as a number, so the dashes come from the page, not from
// ResultText.
TEST_F(PhysPropsPageTest, ResultTextsByDecimalsAndUncertainty) {
  EXPECT_EQ(ResultText(512.3456, 0.79, 1), "512.3 ± 0.8");  // roundGostPD: densities get 1
  EXPECT_EQ(ResultText(512.3456, 0.79, 3), "512.346 ± 0.790");
  EXPECT_EQ(ResultText(-1.0, physprops::kNoUncertainty, 3), "-1.000");
  EXPECT_EQ(ResultText(-1.1, physprops::kNoUncertainty, 2), "-1.10");
}

TEST_F(PhysPropsPageTest, NoDensityDataShowsADashNotTheMarker) {
  Found({{"methylacetylene", 100.0}});  // a fugacity row but no density row
  page.Refresh();
  // The mark columns show which data the component has; here only the middle one does.
  EXPECT_EQ(ListRow(0), (Texts{"1", "", "x", "", "метилацителен", "100.000", "100.000"}));
  EXPECT_EQ(page.results().density[0], kNotComputed);
  EXPECT_EQ(Box(1001), "-");  // not computed: as if not asked for
  EXPECT_EQ(Box(1025), "-");
  // The molar mass is still computed: 40.060 for this single component.
  EXPECT_EQ(Box(1027), "40.060");
}

TEST_F(PhysPropsPageTest, PressureNotFoundAtTheFirstTemperatureShowsDashesAndHasNoExcess) {
  Found({{"methanol", 100.0}});
  page.Refresh();
  EXPECT_EQ(page.results().pressure[0], kNotComputed);
  EXPECT_EQ(page.results().excessPressure[0], kNotComputed);  // not -1.1: no pressure, no excess
  EXPECT_EQ(Box(1004), "-");
  EXPECT_EQ(Box(1008), "-");
  EXPECT_EQ(ListRow(0), (Texts{"1", "", "x", "", "метанол", "100.000", "100.000"}));
}

TEST_F(PhysPropsPageTest, R52087WithMolarTypeHasNoOctaneNumber) {
  PropaneAndButane();
  workspace.catalogue.octGost = OctaneMethod::GostR52087_2018;
  workspace.catalogue.octType = OctaneType::Molar;
  page.Refresh();
  // The octane mark column is empty as well as the box.
  EXPECT_EQ(ListRow(0)[3], "");
  EXPECT_EQ(Box(1025), "-");
}

TEST_F(PhysPropsPageTest, ConcentrationCellsOfConditionallyConstantComponents) {
  PropaneAndButane();
  Row("methanol").count = 1;
  Row("methanol").massPercent = 0.5;
  Row("methanol").molPercent = -1.0;
  conditions.push_back(ConditionEntry{"метанол", 0.5, 0.05, 1, 2});
  // With the default calibration units, the mole cell shows "---" for the -1 mole percent and the
  // mass cell shows 0.500.
  page.Refresh();
  EXPECT_EQ(ListRow(2), (Texts{"3", "", "x", "", "метанол", "---", "0.500"}));

  // Switching the units to mole percent swaps which cell is filled and which shows "---".
  workspace.catalogue.grad_units = CalibUnits::MolePercent;
  Row("methanol").massPercent = -1.0;
  Row("methanol").molPercent = 0.5;
  page.Refresh();
  EXPECT_EQ(ListRow(2), (Texts{"3", "", "x", "", "метанол", "0.500", "---"}));

  // A mole percent of 0 is also shown as "---".
  Row("methanol").molPercent = 0.0;
  page.Refresh();
  EXPECT_EQ(ListRow(2)[5], "---");

  // A units value outside the named ones leaves both cells empty.
  workspace.catalogue.grad_units = static_cast<CalibUnits>(7);
  page.Refresh();
  EXPECT_EQ(ListRow(2)[5], "");
  EXPECT_EQ(ListRow(2)[6], "");
}

TEST_F(PhysPropsPageTest, AComponentWithoutMolarMassShowsDashes) {
  Found({{"propane", 90.0}, {"2_methylpentane", 10.0}});
  page.Refresh();
  // 2_methylpentane has no molar mass, so neither of its percents can be shown and both cells read
  // "---".
  EXPECT_EQ(ListRow(1), (Texts{"2", "x", "", "", "2_метилпентан", "---", "---"}));
}

TEST_F(PhysPropsPageTest, ConfirmedTemperaturesRenewLabelsAndResults) {
  PropaneAndButane();
  page.Refresh();
  const std::size_t warningsOfTheRun = workspace.messages.warnings().size();
  // The action keeps the other stored temperatures and changes only T1 and Temp1.
  temperatureDialog.action = [&] {
    TemperatureSettings temperatures = ReadTemperatures(host.api);
    temperatures.T1 = 5.0;
    temperatures.Temp1 = 50.0;
    WriteTemperatures(host.api, temperatures);
  };
  // The click opens the dialog; a confirm makes the page reread the temperatures, relabel and
  // recompute.
  driver::Click(page.window(), kPhysPropsSetTemperatures);
  EXPECT_EQ(temperatureDialog.opened, 1);
  // A single-digit temperature is padded with a space in its label.
  EXPECT_EQ(page.temperatureLabels()[0], " 5°C:");
  EXPECT_EQ(page.window().Text(1020), "50°C:");
  // At 5 °C the density is the mass-weighted harmonic mean of the component densities: 100 / (60 /
  // 522.8 + 40 / 595.7), about 549.7.
  EXPECT_NEAR(page.results().density[0], 100.0 / (60.0 / 522.8 + 40.0 / 595.7), 1e-9);
  // No pressure is found at 50 °C, so the box is a dash.
  EXPECT_EQ(Box(1004), "-");
  // The new warning is appended to those of the run; the log is not rendered.
  ASSERT_EQ(workspace.messages.warnings().size(), warningsOfTheRun + 1);
  EXPECT_EQ(workspace.messages.warnings().back(),
            "Невозможно рассчитать давление насыщенных паров при температуре 50.0!");
}

TEST_F(PhysPropsPageTest, CancelledTemperaturesChangeNothing) {
  PropaneAndButane();
  page.Refresh();
  const Texts before = Boxes();
  // On cancel, both the action and the direct SetDouble change stored temperatures, yet nothing on
  // the page may change.
  temperatureDialog.confirm = false;
  temperatureDialog.action = [&] { WriteTemperatures(host.api, TemperatureSettings{}); };
  SetDouble("T1", 25.0);  // stored meanwhile, but a cancel must not show it
  driver::Click(page.window(), kPhysPropsSetTemperatures);
  EXPECT_EQ(temperatureDialog.opened, 1);
  EXPECT_EQ(Boxes(), before);
  EXPECT_EQ(page.temperatureLabels()[0], "20°C:");
}

// The page computes from the snapshot the workspace holds: the reference database is not needed.
TEST_F(PhysPropsPageTest, TheDialogRefreshesFromTheSnapshotWithoutTheDatabase) {
  PropaneAndButane();
  // A path that does not exist: any database access would fail and show a message box.
  DataBase::DataBaseConnectionBase::Instance().SetLocation(
      (std::filesystem::path(reference.path()).parent_path() / "missing" / "x.sqlite").string());
  driver::Click(page.window(), kPhysPropsSetTemperatures);
  EXPECT_TRUE(ui.toolkit.messageBoxes().empty());
  EXPECT_NE(page.window().Text(kPhysPropsMolarMassBox), "-");
  EXPECT_GT(page.results().molarMass, 0.0);
}

TEST_F(PhysPropsPageTest, AFailureAfterTheDialogIsShownInAMessageBox) {
  PropaneAndButane();
  workspace.catalogue.octGost = static_cast<OctaneMethod>(3);  // names no octane table
  // The failure comes from the refresh after the dialog and is reported in an error box with the
  // application caption and the error's text.
  driver::Click(page.window(), kPhysPropsSetTemperatures);
  ASSERT_EQ(ui.toolkit.messageBoxes().size(), 1U);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].icon, MessageIcon::Error);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].caption, "Zeta");
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].text, "octGost 3 names no octane-number method");
}

TEST_F(PhysPropsPageTest, DensityTableIsKeptForTheReport) {
  PropaneAndButane();
  // DensityTable computes without a prior Refresh and returns the page's own table, the same
  // object densityTable() gives.
  const physprops::DensityTableEntries& table = page.DensityTable();
  EXPECT_EQ(&table, &page.densityTable());
  EXPECT_EQ(table[0].temperature, -50);
  // Entry 14 holds the same density as the first density result at the default temperature.
  EXPECT_NEAR(table[14].density, 529.5647091683796, 1e-9);
}

TEST_F(PhysPropsPageTest, TheCalculationRunRefreshesThePage) {
  // The run needs a messages page in ResultPages as well as the properties page.
  CDlgMSG messages{workspace.messages};
  messages.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  ResultPages pages;
  pages.messages = &messages;
  pages.physprops = &page;
  workspace.catalogue.calc_type = CalcMethod::Gost10679_76;
  Chromatogram analysis;
  analysis.role = ChromatogramRole::Analysis;
  analysis.peaks = {ChromatogramPeak{}, ChromatogramPeak{}};
  analysis.peaks[0].name = "Пропан";
  analysis.peaks[0].area = 60.0;
  analysis.peaks[1].name = "н-Бутан";
  analysis.peaks[1].area = 40.0;  // both coefficients 1: 60 and 40 mass %
  // Two identical analyses make up the run's input.
  workspace.chromatograms = {analysis, analysis};
  // The run refreshes the page itself; no Refresh call follows.
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  EXPECT_EQ(page.list().RowCount(), 2);
  EXPECT_EQ(Box(1027), "48.808");
  // A run without results leaves the page cleared.
  workspace.chromatograms.clear();
  // The second run starts from no chromatograms at all.
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  EXPECT_EQ(page.list().RowCount(), 0);
  EXPECT_EQ(Boxes(), kAllDashes);
}

}  // namespace
}  // namespace zeta::ui
