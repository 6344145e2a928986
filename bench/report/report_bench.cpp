// The report of a full run: building the document with every section (12 components, four
// analysed chromatograms, the 21-point density table, messages), transforming it with
// plugZeta.xsl, and both together with the atomic write of the page (goal: under 50 ms).

#include <benchmark/benchmark.h>

#include "platform/temp_dir.h"
#include "report/report.h"
#include "report/report_test_support.h"

namespace zeta {
namespace {

// Builds, once per benchmark, a workspace as it is after a full run: twelve catalogue components,
// four analysed slots of values, six calibration and four analysis chromatograms, five error
// messages, and a report context over two fake grids.
class FullReport {
 public:
  FullReport() {
    test::UseFixedClockFormats();
    std::vector<std::string> keys;
    for (int i = 0; i < 12; ++i) keys.push_back("component_" + std::to_string(i));
    ws.OpenCatalogue(test::SmallCatalogue(keys));
    ws.catalogue.calc_type = CalcMethod::GostR54484Relative;
    ws.catalogue.Standart = 2;
    CDataTable& table = ws.concTable;
    table.valid = true;
    table.chromCount = 4;
    table.operatorName = "Operator";
    // Indexes catalogue components by table row, so it relies on OpenCatalogue giving one table
    // row per component; values run from 8.0 (row 0, slot 0) to 9.4 (row 11, slot 3).
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
      table.rows[row].count = 4;
      table.rows[row].alias = ws.catalogue.components[row].alias;
      table.rows[row].uncMol = 0.05;
      for (std::size_t slot = 0; slot < 4; ++slot) {
        table.chroms[slot].values[row].value = 8.0 + static_cast<double>(row + slot) * 0.1;
        table.chroms[slot].values[row].normalized = 8.3;
      }
    }
    ws.calibrationTable.computed = true;
    for (int i = 0; i < 6; ++i) {
      ws.chromatograms.push_back(test::MakeChromatogram(
          ChromatogramRole::Calibration, "Calibration " + std::to_string(i), "cal.chr", 0));
    }
    for (int i = 0; i < 4; ++i) {
      ws.chromatograms.push_back(test::MakeChromatogram(
          ChromatogramRole::Analysis, "Sample " + std::to_string(i), "an.chr", 0));
    }
    for (int i = 0; i < 5; ++i) ws.messages.AddError("An error of the run");
    test::UseFullReportContext(context, conc, calib);
  }

  // Declared before ws because members are built in declaration order and ws is constructed from
  // strings.
  StringTable strings;
  Workspace ws{strings};
  // Twelve rows each; the constructor body, which runs after every member is built, hands both
  // grids to UseFullReportContext.
  test::FakeGrid conc{12, 8};
  test::FakeGrid calib{12, 6};
  ReportContext context;
  const std::string stylesheet = ComposeStylesheetPath(ZETA_STYLESHEETS, "plugZeta.xsl");
};

// Discards notices and failures, declines to give a save path and opens nothing, so
// TransformAndSave runs without any interaction.
class NoView final : public ReportView {
 public:
  void ShowNotice(const std::string&) override {}
  void ShowFailure(const std::string&) override {}
  std::optional<std::string> AskSavePath(const std::string&) override { return std::nullopt; }
  void Open(const std::string&) override {}
};

// A fresh document each pass, so only building is timed; the workspace is built once, before the
// loop.
void BM_BuildDocument(benchmark::State& state) {
  FullReport report;
  for (auto _ : state) {
    CXMLWrapper document;
    WriteReportDocument(document, report.ws, report.context);
    benchmark::DoNotOptimize(document.Root());
  }
}
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMicrosecond);

// The document is built once before the loop, so each pass times only the transformation.
void BM_Transform(benchmark::State& state) {
  FullReport report;
  CXMLWrapper document;
  WriteReportDocument(document, report.ws, report.context);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TransformToHtml(report.stylesheet, document));
  }
}
BENCHMARK(BM_Transform)->Unit(benchmark::kMicrosecond);

// Every pass builds, transforms and writes over the same report.html in one temporary folder.
void BM_BuildTransformAndSave(benchmark::State& state) {
  FullReport report;
  TempDir folder("zeta-bench-report");
  const std::string path = folder.File("report.html");
  NoView view;
  for (auto _ : state) {
    CXMLWrapper document;
    WriteReportDocument(document, report.ws, report.context);
    TransformAndSave(report.stylesheet, path, document, false, view);
  }
}
BENCHMARK(BM_BuildTransformAndSave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeta
