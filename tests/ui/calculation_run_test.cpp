/*
 * Runs the calculation from the user interface's side against a headless toolkit, a test host and
 * a reference database set up for each test, then checks what the pages show. A run must set up
 * the columns of the current method and mark with kMarkedRowColor exactly the rows it rejects. It
 * must read the reference tables through one new connection and turn a failed reading or a missing
 * standard into one message box. For GOST 10679-2019 it must put two pages in place of the usual
 * ones through a ResultPageSwap. Tests change the method and chromatograms between runs on the
 * same pages, so each run must clear what the previous one left.
 */
#include "ui/calculation_run.h"
#include "ui/workspace_opening.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "database/database.h"
#include "model/reference_store.h"
#include "report/settings.h"
#include "support/headless_fixture.h"
#include "support/reference_db.h"
#include "support/test_host.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::kDefaultColor;
using toolkit::MessageButtons;
using toolkit::MessageIcon;

namespace {

// An analysis chromatogram from pairs of peak name and area; the concentrations are left for the
// calculation to find.
Chromatogram Analysis(const std::string& file,
                      std::initializer_list<std::pair<const char*, double>> peaks) {
  Chromatogram chromatogram;
  chromatogram.filePath = file;
  chromatogram.role = ChromatogramRole::Analysis;
  for (const auto& [name, area] : peaks) {
    ChromatogramPeak peak;
    peak.name = name;
    peak.area = area;
    chromatogram.peaks.push_back(peak);
  }
  return chromatogram;
}

// A calibration chromatogram: each peak carries its known concentration beside its area, and
// isCalibration is set as well as the role.
Chromatogram Calibration(const std::string& file,
                         std::initializer_list<std::tuple<const char*, double, double>> peaks) {
  Chromatogram chromatogram;
  chromatogram.filePath = file;
  chromatogram.role = ChromatogramRole::Calibration;
  chromatogram.isCalibration = true;
  for (const auto& [name, area, concentration] : peaks) {
    ChromatogramPeak peak;
    peak.name = name;
    peak.area = area;
    peak.concentration = concentration;
    chromatogram.peaks.push_back(peak);
  }
  return chromatogram;
}

// Every row whose verdict cell reads "нет" is marked, and only those.
void ExpectMarkedByVerdict(CGridCtrl& grid, std::int32_t verdictColumn) {
  int marked = 0;
  for (std::int32_t row = 0; row < grid.RowCount(); ++row) {
    const bool rejected = grid.CellText(row, verdictColumn) == "нет";
    marked += rejected ? 1 : 0;
    EXPECT_EQ(grid.RowData(row).backColor, rejected ? kMarkedRowColor : kDefaultColor)
        << grid.CellText(row, 0);
  }
  // At least one rejection is required, so a page that marks nothing cannot pass.
  EXPECT_GT(marked, 0);
}

class CalculationRunTest : public ::testing::Test {
 protected:
  // The workspace is opened with 1049, the same value SaveCatalogue receives below, and GOST
  // 10679-76 is the method of every test that does not pick its own; the three pages are created
  // in the headless tab so a run has somewhere to write.
  CalculationRunTest() {
    OpenWorkspace(workspace, host.api, 1049);
    workspace.catalogue.calc_type = CalcMethod::Gost10679_76;
    conc.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
    calib.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
    messages.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  }

  // Looks a component up by its catalogue key in the concentration table; a missing key throws
  // out_of_range carrying the key, which fails the test naming it.
  const CDataComponent& Row(const std::string& key) const {
    for (const CDataComponent& row : workspace.concTable.rows) {
      if (row.name == key) return row;
    }
    throw std::out_of_range(key);
  }

  test::ReferenceDatabase reference;
  test::TestHost host;
  test::HeadlessFixture ui;
  // Members are built in this order: workspace needs ui.strings, messages needs
  // workspace.messages, and pages takes the addresses of the three pages declared above it.
  Workspace workspace{ui.strings};
  CDlgTabCalcConc conc{ui.strings};
  CDlgTabCalcCalib calib{ui.strings};
  CDlgMSG messages{workspace.messages};
  // Only the concentration, calibration and message pages; the GOST 10679-2019 test adds metrics,
  // gradInfo and pageSwap itself.
  ResultPages pages{&conc, &calib, &messages};
};

TEST_F(CalculationRunTest, RowsWithAFindingAreMarkedOnTheConcentrationPage) {
  workspace.chromatograms = {
      Analysis("C:\\lab\\a1.chr", {{"Пропан", 600}, {"Изобутан", 250}, {"н-Бутан", 150}}),
      Analysis("C:\\lab\\a2.chr", {{"Пропан", 590}, {"Изобутан", 255}, {"н-Бутан", 155}})};
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  CGridCtrl& grid = conc.grid();
  // Three components, and under GOST 10679-76 six columns with the verdict in column 5.
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.ColumnCount(), 6);
  for (std::int32_t row = 0; row < grid.RowCount(); ++row) {
    const bool rejected = grid.CellText(row, 5) == "нет";
    EXPECT_EQ(grid.RowData(row).backColor, rejected ? kMarkedRowColor : kDefaultColor)
        << grid.CellText(row, 0);
  }
  EXPECT_EQ(grid.CellText(0, 5), "нет");  // propane: 1.002 against 0.7
  EXPECT_EQ(grid.CellText(2, 5), "да");
}

TEST_F(CalculationRunTest, EachRunSetsUpTheColumnsOfTheCurrentMethod) {
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  // The header of column 1 belongs to the method of the latest run, so each later run must replace
  // what the first set up.
  EXPECT_EQ(conc.grid().GetHeaderText(1), "Средн конц, масс.%");
  workspace.catalogue.calc_type = CalcMethod::Gost33012MethodB;
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  EXPECT_EQ(conc.grid().GetHeaderText(1), "Ср. конц, масс.%");
  EXPECT_EQ(conc.grid().ColumnCount(), 7);
  workspace.catalogue.calc_type = CalcMethod::Gost10679_2019Relative;
  workspace.catalogue.detect_type = DetectorType::Fid;
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  EXPECT_EQ(calib.grid().GetHeaderText(1), "Град. конц-ия, масс.%");
  EXPECT_EQ(calib.grid().ColumnCount(), 8);
}

TEST_F(CalculationRunTest, MethodPagesMarkTheRowsTheyReject) {
  const std::vector<Chromatogram> analyses = {
      Analysis("C:\\lab\\a1.chr", {{"Пропан", 600}, {"Изобутан", 250}, {"Циклопропан", 10}}),
      Analysis("C:\\lab\\a2.chr", {{"Пропан", 590}, {"Изобутан", 255}, {"Циклопропан", 11}})};
  // The verdict column differs by method and page: 6 here, 5 and 7 for the calibration run below.
  workspace.catalogue.calc_type = CalcMethod::Gost33012MethodB;
  workspace.chromatograms = analyses;
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  ExpectMarkedByVerdict(conc.grid(), 6);  // the sums row and the blank row stay unmarked

  // Calibration coefficients: cyclopropane has no permissible range, so its spread rejects it.
  workspace.catalogue.calc_type = CalcMethod::GostR54484Calibration;
  workspace.chromatograms.clear();
  // Three calibrations with cyclopropane areas 100, 101 and 99 against a concentration of 1, while
  // propane and isobutane stay the same in each.
  for (double area : {100.0, 101.0, 99.0}) {
    workspace.chromatograms.push_back(Calibration(
        "c.chr", {{"Пропан", 6000, 60}, {"Изобутан", 2500, 25}, {"Циклопропан", area, 1}}));
  }
  // The analyses follow the calibrations in the same list, so one run fills both the calibration
  // and the concentration page.
  workspace.chromatograms.insert(workspace.chromatograms.end(), analyses.begin(), analyses.end());
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  ExpectMarkedByVerdict(calib.grid(), 5);
  ExpectMarkedByVerdict(conc.grid(), 7);
}

// A run is one operation: it reads the reference tables through one connection, so an alias
// saved by the components dialog between two runs is known to the second.
TEST_F(CalculationRunTest, EachRunReadsTheReferenceTablesOnceAndSeesWhatWasSavedBefore) {
  workspace.chromatograms = {Analysis("C:\\lab\\a1.chr", {{"Пропан", 600}, {"Бутан норм.", 400}}),
                             Analysis("C:\\lab\\a2.chr", {{"Пропан", 590}, {"Бутан норм.", 410}})};
  // The connection counter of the database singleton; each run must raise it by exactly one,
  // however many tables it reads.
  DataBase::DataBaseConnectionBase& location = DataBase::DataBaseConnectionBase::Instance();
  std::uint64_t before = location.connectionsOpened();
  ASSERT_TRUE(RunCalculationFor(workspace, pages, nullptr, ui.toolkit, ui.parent.get()));
  EXPECT_EQ(location.connectionsOpened(), before + 1);
  EXPECT_EQ(Row("n_butane").count, 0);  // not a known name yet

  // Only a copy of the catalogue gets the alias and is saved, so the workspace's own catalogue
  // still lacks it: the second run can learn it only from the database.
  CBaseTable edited = workspace.catalogue;
  for (CBaseComponent& component : edited.components) {
    // The alias is lower case while the peaks read "Бутан норм."; the count of 2 below, one per
    // analysis, shows the name is matched regardless of that case.
    if (component.name == "n_butane") component.alias = "бутан норм.";
  }
  SaveCatalogue(edited, 1049);
  before = location.connectionsOpened();
  ASSERT_TRUE(RunCalculationFor(workspace, pages, nullptr, ui.toolkit, ui.parent.get()));
  EXPECT_EQ(location.connectionsOpened(), before + 1);
  EXPECT_EQ(Row("n_butane").count, 2);
}

TEST_F(CalculationRunTest, AFailedReadingOfTheReferenceTablesIsAnErrorBoxAndNoRun) {
  // A location inside a folder that does not exist, so reading the reference tables fails.
  DataBase::DataBaseConnectionBase::Instance().SetLocation(
      (std::filesystem::path(reference.path()).parent_path() / "missing" / "x.sqlite").string());
  EXPECT_FALSE(RunCalculationFor(workspace, pages, nullptr, ui.toolkit, ui.parent.get()));
  // Exactly one box, an error, captioned with the program's name, while RunCalculationFor reports
  // false.
  ASSERT_EQ(ui.toolkit.messageBoxes().size(), 1U);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].icon, MessageIcon::Error);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].caption, "Zeta");
}

TEST_F(CalculationRunTest, TheMissingStandardIsAnExclamationBoxWithOk) {
  workspace.catalogue.calc_type = CalcMethod::GostR54484Relative;
  // A Standart of -1 is the missing standard the test name refers to; the run must answer with one
  // warning box that offers only OK.
  workspace.catalogue.Standart = -1;
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  ASSERT_EQ(ui.toolkit.messageBoxes().size(), 1U);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].icon, MessageIcon::Warning);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].buttons, MessageButtons::Ok);
}

// The same failure with a chromatogram to calculate: any exception from the database must be
// caught inside RunCalculationFor, or the expectations below would never be reached, and the box
// must carry text.
TEST_F(CalculationRunTest, ADatabaseFailureIsShownAndDoesNotEscape) {
  workspace.chromatograms = {Analysis("a.chr", {{"Пропан", 1}})};
  DataBase::DataBaseConnectionBase::Instance().SetLocation(
      (std::filesystem::path(reference.path()).parent_path() / "missing" / "x.sqlite").string());
  EXPECT_FALSE(RunCalculationFor(workspace, pages, nullptr, ui.toolkit, ui.parent.get()));
  ASSERT_EQ(ui.toolkit.messageBoxes().size(), 1U);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].icon, MessageIcon::Error);
  EXPECT_FALSE(ui.toolkit.messageBoxes()[0].text.empty());
}

// The main window's side of the page swap, as a record of the calls.
class FakePageSwap final : public ResultPageSwap {
 public:
  // onSwap_ runs only on the concentration swap, letting a test look at the workspace in the
  // middle of a run.
  explicit FakePageSwap(std::function<void()> onSwap = {}) : onSwap_(std::move(onSwap)) {}
  void SwapConcentrationPage(bool metrics) override {
    // The strings record direction: "conc->metrics" when the metrics page goes in, "metrics->conc"
    // when the concentration page comes back.
    calls.push_back(metrics ? "conc->metrics" : "metrics->conc");
    if (onSwap_) onSwap_();
  }
  void SwapCalibrationPage(bool info) override {
    calls.push_back(info ? "calib->gradinfo" : "gradinfo->calib");
  }
  std::vector<std::string> calls;

 private:
  std::function<void()> onSwap_;
};

// A GOST 10679-2019 run evaluates, fills the two pages of the evaluation, puts them in place of
// the concentration and calibration pages, and counts the conditionally-constant components only
// while the pages are built; a run of another method puts the usual pages back.
TEST_F(CalculationRunTest, Gost10679_2019EvaluatesSwapsThePagesAndCountsConditionsMeanwhile) {
  CalcMetrics metrics{ui.strings};
  GradInfo gradInfo{ui.strings};
  metrics.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  gradInfo.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  // Stays -1 if the concentration swap never happens.
  std::int32_t countDuringSwap = -1;
  FakePageSwap swap([&] { countDuringSwap = Row("isopentane").count; });
  // The two evaluation pages and the swap record are given to pages only in this test.
  pages.metrics = &metrics;
  pages.gradInfo = &gradInfo;
  pages.pageSwap = &swap;
  workspace.catalogue.calc_type = CalcMethod::Gost10679_2019Relative;
  workspace.catalogue.detect_type = DetectorType::Fid;
  workspace.catalogue.grad_units = CalibUnits::MassPercent;
  // Isopentane is held at 5.0 mass per cent; the other fields of the condition are not checked
  // here.
  workspace.conditions = {{"Изопентан", 5.0, 0.2, 1, 2}};
  const std::vector<Chromatogram> analyses = {
      Analysis("C:\\lab\\a1.chr", {{"Пропан", 600}, {"Изобутан", 250}, {"н-Бутан", 150}}),
      Analysis("C:\\lab\\a2.chr", {{"Пропан", 590}, {"Изобутан", 300}, {"н-Бутан", 155}})};
  // Ethane's coefficient 2.0 differs from the tabulated 1.03: " *" and a marked row.
  workspace.chromatograms = {Calibration(
      "C:\\lab\\c1.chr", {{"Пропан", 600, 60}, {"н-Бутан", 300, 30}, {"Этан", 50, 10}})};
  workspace.chromatograms.insert(workspace.chromatograms.end(), analyses.begin(), analyses.end());
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());

  EXPECT_EQ(swap.calls, (std::vector<std::string>{"conc->metrics", "calib->gradinfo"}));
  // During the swap isopentane was counted once; after the run the count is back to 0 while its
  // alias and mass per cent stay.
  EXPECT_EQ(countDuringSwap, 1);
  const CDataComponent& isopentane = Row("isopentane");
  EXPECT_EQ(isopentane.count, 0);  // counted only while the pages were built
  EXPECT_EQ(isopentane.alias, "Изопентан");
  EXPECT_EQ(isopentane.massPercent, 5.0);
  EXPECT_EQ(isopentane.molPercent, -1.0);

  // Propane, isobutane, n-butane, then the constant component, a blank row and the sums.
  CGridCtrl& grid = metrics.grid();
  // Six rows: three measured components, the constant one, the blank row and the sums.
  ASSERT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.CellText(3, 0), "Изопентан");
  EXPECT_EQ(grid.CellText(3, 1), "5.0");
  EXPECT_EQ(grid.CellText(5, 0), "Конц., сумм.");
  EXPECT_EQ(grid.CellText(5, 1), "100.000");  // 95 % measured and 5 % held constant
  // The evaluation's fractions stand in the concentration table.
  EXPECT_DOUBLE_EQ(
      Row("propane").massPercent + Row("isobutane").massPercent + Row("n_butane").massPercent,
      95.0);

  // Isobutane's discrepancy (and with it propane's) exceeds the repeatability limit: " *" marks
  // the limit and the row, and only such rows are marked.
  int marked = 0;
  for (std::int32_t row = 0; row < grid.RowCount(); ++row) {
    const std::string limit = grid.CellText(row, 5);
    // A limit flagged by the run ends in " *"; the size check keeps substr in range for short or
    // empty cells.
    const bool exceeded = limit.size() > 2 && limit.substr(limit.size() - 2) == " *";
    marked += exceeded ? 1 : 0;
    EXPECT_EQ(grid.RowData(row).backColor, exceeded ? kMarkedRowColor : kDefaultColor) << row;
  }
  EXPECT_GT(marked, 0);
  // Row 1 is isobutane, whose areas 250 and 300 differ most between the two analyses.
  EXPECT_EQ(grid.CellText(1, 0), "изобутан");
  EXPECT_EQ(grid.RowData(1).backColor, kMarkedRowColor);

  CGridCtrl& info = gradInfo.grid();
  ASSERT_EQ(info.RowCount(), 3);  // ethane, propane, n-butane in catalogue order
  EXPECT_EQ(info.CellText(0, 0), "этан");
  EXPECT_EQ(info.CellText(0, 4), "0.970 *");
  for (std::int32_t row = 0; row < info.RowCount(); ++row) {
    EXPECT_EQ(info.RowData(row).backColor, row == 0 ? kMarkedRowColor : kDefaultColor);
  }

  // Back to GOST 10679-76 with the analyses only: the pages must be swapped back, the count left
  // at 0 and both evaluation grids emptied.
  workspace.catalogue.calc_type = CalcMethod::Gost10679_76;
  workspace.chromatograms = analyses;
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  EXPECT_EQ(swap.calls, (std::vector<std::string>{"conc->metrics", "calib->gradinfo",
                                                  "metrics->conc", "gradinfo->calib"}));
  EXPECT_EQ(Row("isopentane").count, 0);
  EXPECT_EQ(metrics.grid().RowCount(), 0);  // nothing of the earlier run stays
  EXPECT_EQ(gradInfo.grid().RowCount(), 0);
}

}  // namespace
}  // namespace zeta::ui
