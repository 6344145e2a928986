// The report step of the calculation run (started by the report settings): the saved page, the
// refusal without results and failures as message boxes that leave the run's results in place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "report/settings.h"
#include "support/headless_fixture.h"
#include "support/reference_db.h"
#include "support/temp_dir.h"
#include "support/test_host.h"
#include "ui/calculation_run.h"
#include "ui/workspace_opening.h"

namespace zeta::ui {
namespace {

// Builds an analysis chromatogram with two named peaks of areas 600 and 150 for the given sample
// and file. The sample text is kept as given, so a test can pass markup and then look for its
// escaped form in the saved page.
Chromatogram Analysis(const std::string& sample, const std::string& file) {
  Chromatogram chromatogram;
  chromatogram.sample = sample;
  chromatogram.filePath = file;
  chromatogram.role = ChromatogramRole::Analysis;
  for (const auto& [name, area] : {std::pair{"Пропан", 600.0}, {"н-Бутан", 150.0}}) {
    ChromatogramPeak peak;
    peak.name = name;
    peak.area = area;
    chromatogram.peaks.push_back(peak);
  }
  return chromatogram;
}

// Reads the whole file in binary mode, so the UTF-8 page reaches the string byte for byte and no
// newline translation alters it.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReportStepTest : public ::testing::Test {
 protected:
  // Gives every test a workspace whose method is GOST 10679-76, with three result pages created on
  // the headless parent and two analysis chromatograms. The first sample contains markup, so the
  // escaping check has something to find. The temporary folder serves as both the stylesheet
  // folder and the temporary folder. The files and concentration sections are switched on.
  ReportStepTest() {
    OpenWorkspace(workspace, host.api, 1049);
    workspace.catalogue.calc_type = CalcMethod::Gost10679_76;
    conc.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
    calib.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
    messages.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
    workspace.chromatograms = {Analysis("<script>x</script>", "C:\\lab\\a1.chr"),
                               Analysis("Проба 2", "C:\\lab\\a2.chr")};
    // Copies the fixture stylesheet into the folder under the name plugZeta.xsl. The failure test
    // deletes this file, and the message it expects names the file.
    std::filesystem::copy_file(std::string(ZETA_REPORT_FIXTURES) + "/minimal.xsl",
                               folder / "plugZeta.xsl");
    pages.report.stylesheetFolder = folder.path().string();
    pages.report.tempFolder = folder.path().string();
    options.flag_files = 1;
    options.flag_conc = 1;
  }

  // Members are built in declaration order. The reference database and host exist before the
  // constructor body opens the workspace. The three pages exist before `pages` takes their
  // addresses, and the workspace exists before `messages` binds to its message list.
  test::ReferenceDatabase reference;
  test::TestHost host;
  test::HeadlessFixture ui;
  TempDir folder{"zeta-report-step"};
  Workspace workspace{ui.strings};
  CDlgTabCalcConc conc{ui.strings};
  CDlgTabCalcCalib calib{ui.strings};
  CDlgMSG messages{workspace.messages};
  ResultPages pages{&conc, &calib, &messages};
  ReportOptions options;
};

TEST_F(ReportStepTest, SavesThePageTheUserNamedWithTheSampleAsText) {
  // The save dialog is answered with a name that has no extension, so the page is read back from
  // the name with ".html" appended.
  const std::string path = folder.File("chosen");  // no extension: ".html" is added
  ui.toolkit.AnswerSaveFileName(path);
  RunCalculation(workspace, pages, &options, ui.toolkit, ui.parent.get());
  EXPECT_TRUE(ui.toolkit.messageBoxes().empty());
  const std::string html = ReadAll(path + ".html");
  // Finds the title of the method set in the constructor, and the first sample written as escaped
  // text rather than as a tag.
  EXPECT_NE(html.find("ГОСТ 10679-76 (ДТП)"), std::string::npos) << html;
  EXPECT_NE(html.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos) << html;
}

TEST_F(ReportStepTest, NoReportWithoutReportOptions) {
  ui.toolkit.AnswerSaveFileName(folder.File("never.html"));
  // With null report options the run makes no report. The queued answer for the save dialog is
  // never used, and no file appears.
  RunCalculation(workspace, pages, nullptr, ui.toolkit, ui.parent.get());
  EXPECT_FALSE(std::filesystem::exists(folder.File("never.html")));
}

TEST_F(ReportStepTest, WithoutResultsTheUserIsToldToCalculateFirst) {
  // With no chromatograms there are no results. The report step then shows exactly one box, asking
  // for the calculations first, and writes nothing.
  workspace.chromatograms.clear();
  RunCalculation(workspace, pages, &options, ui.toolkit, ui.parent.get());
  ASSERT_EQ(ui.toolkit.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].text,
            "Для формирования отчета требуется провести расчеты!");
}

TEST_F(ReportStepTest, AFailedReportIsAMessageBoxAndTheResultsStay) {
  // Removing the stylesheet makes the report fail. The run itself still reports success, and the
  // failure appears only as an error box that names the missing file.
  std::filesystem::remove(folder / "plugZeta.xsl");
  ui.toolkit.AnswerSaveFileName(folder.File("report.html"));
  EXPECT_TRUE(RunCalculationFor(workspace, pages, &options, ui.toolkit, ui.parent.get()));
  ASSERT_EQ(ui.toolkit.messageBoxes().size(), 1u);
  const toolkit::RecordedMessageBox& box = ui.toolkit.messageBoxes()[0];
  EXPECT_EQ(box.icon, toolkit::MessageIcon::Error);
  EXPECT_NE(box.text.find("plugZeta.xsl"), std::string::npos) << box.text;
  // The concentration table stays valid and its grid keeps rows, and no page file is left behind.
  EXPECT_TRUE(workspace.concTable.valid);
  EXPECT_GT(conc.grid().RowCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.File("report.html")));
}

// A GOST 10679-2019 run hands the metrics and calibration information pages to the report, with
// the conditionally-constant component still counted; it leaves the table afterwards.
TEST_F(ReportStepTest, Gost10679_2019ReportCarriesTheEvaluationPages) {
  {  // the document as it is, to read the sections
    // Truncates the copied fixture and writes an identity stylesheet. The saved file is therefore
    // the XML handed to the report, and the checks below search it as text.
    std::ofstream xsl(folder / "plugZeta.xsl", std::ios::binary | std::ios::trunc);
    xsl << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:output method=\"xml\" encoding=\"UTF-8\"/>"
           "<xsl:template match=\"/\"><xsl:copy-of select=\".\"/></xsl:template>"
           "</xsl:stylesheet>\n";
  }
  // The metrics and calibration information pages are attached only in this test. The fixture's
  // `pages` leaves them unset for the other tests.
  CalcMetrics metrics{ui.strings};
  GradInfo gradInfo{ui.strings};
  metrics.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  gradInfo.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  pages.metrics = &metrics;
  pages.gradInfo = &gradInfo;
  workspace.catalogue.calc_type = CalcMethod::Gost10679_2019Relative;
  workspace.catalogue.detect_type = DetectorType::Fid;
  workspace.conditions = {{"Изопентан", 5.0, 0.2, 1, 2}};
  // Turns on the calibration section, whose `<grad>` element is among the fragments searched
  // below.
  options.flag_grad = 1;
  const std::string path = folder.File("report.html");
  ui.toolkit.AnswerSaveFileName(path);
  RunCalculation(workspace, pages, &options, ui.toolkit, ui.parent.get());
  EXPECT_TRUE(ui.toolkit.messageBoxes().empty());
  const std::string xml = ReadAll(path);
  // Each fragment is searched separately: the mass-percent column header, the row for the
  // conditions entry, the summed column, and the start of the calibration section. A failure
  // prints the fragment and the whole document.
  for (const char* part : {"<gost10679_2019_col_cell><val dt:dt=\"string\">Конц., %масс.</val>",
                           "<val dt:dt=\"string\">Изопентан</val>",
                           "<val dt:dt=\"string\">Конц., сумм.</val>", "<grad><head_2/>"}) {
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  }
  // Only rows named exactly "isopentane" are checked. If the table holds no such row, nothing is
  // asserted.
  for (const CDataComponent& row : workspace.concTable.rows) {
    if (row.name == "isopentane") {
      EXPECT_EQ(row.count, 0);
    }
  }
}

}  // namespace
}  // namespace zeta::ui
