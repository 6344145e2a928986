// The demo workspace end to end: each clean set of assays is read from the host database through
// the reader and calculated by the run, as a user would, and gives valid results without an error
// and with every component acceptable; the fault assays show their findings.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "demo_workspace.h"
#include "input/host_database.h"
#include "standalone_host.h"
#include "support/headless_fixture.h"
#include "support/reference_db.h"
#include "support/temp_dir.h"
#include "ui/calculation_run.h"
#include "ui/workspace_opening.h"

namespace zeta::ui {
namespace {

class DemoRunTest : public ::testing::Test {
 protected:
  DemoRunTest() {
    demo = workspace::WriteDemoWorkspace(folder.path());
    host::HostOptions options;
    options.workspace = folder.path();
    options.databaseUri = demo.databasePath.string();
    host.emplace(options);
    api.emplace(host->services());
    OpenWorkspace(ws, *api, 1049);
  }

  // Reads the assays of a set (every assay whose set is named so and that is not hidden).
  void ReadSet(const std::string& set) {
    HostDatabaseScope scope(*api, ui.strings);
    int calibrations = 0;
    int analyses = 0;
    for (const workspace::DemoAssay& assay : demo.assays) {
      if (assay.set != set || assay.hidden) continue;
      ASSERT_GE(ReadChromatogram(scope.connection(), assay.id, calibrations, analyses,
                                 {ws.chromatograms, mixtures, ui.strings}),
                0)
          << assay.fileName;
    }
  }

  void Run(CalcMethod method) {
    ws.catalogue.calc_type = method;
    ResultPages pages;
    ASSERT_TRUE(RunCalculationFor(ws, pages, nullptr, ui.toolkit, ui.parent.get()));
    ws.messages.RenderText();
  }

  test::ReferenceDatabase reference;
  test::TempDir folder;
  workspace::DemoWorkspace demo;
  std::optional<host::StandaloneHost> host;
  std::optional<HostApi> api;
  test::HeadlessFixture ui;
  Workspace ws{ui.strings};
  MixtureCache mixtures;
};

TEST_F(DemoRunTest, EveryCleanSetGivesValidAcceptableResultsWithoutAnError) {
  struct Case {
    const char* set;
    CalcMethod method;
  };
  // The demo's profile chooses GOST R 54484 with calibration coefficients: its five calibration
  // runs give the first three (and a warning about the rest), whose coefficients C / A turn the
  // analyses' areas into mole fractions.
  const Case cases[] = {
      {"54484", CalcMethod::GostR54484Calibration},
      {"33012", CalcMethod::Gost33012MethodB},
      {"10679-76", CalcMethod::Gost10679_76},
      // Three calibrations against n-butane, judged by the table's coefficients of the demo's
      // detector and units (TCD, mass) and by their spread.
      {"10679-2019 rel", CalcMethod::Gost10679_2019Relative},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    ws.chromatograms.clear();
    ReadSet(c.set);
    Run(c.method);
    EXPECT_TRUE(ws.concTable.valid);
    EXPECT_TRUE(ws.messages.errors().empty()) << ws.messages.RenderText();
    EXPECT_TRUE(ui.toolkit.messageBoxes().empty());
    int found = 0;
    for (const CDataComponent& row : ws.concTable.rows) {
      if (row.count == 0) continue;
      ++found;
      EXPECT_TRUE(row.acceptable) << row.name;
    }
    EXPECT_GE(found, 4);
    for (const CDataComponent& row : ws.calibrationTable.rows) {
      if (row.count == 0) continue;
      EXPECT_TRUE(row.acceptable) << "calibration of " << row.name;
    }
  }
}

TEST_F(DemoRunTest, TheFaultAssaysShowTheirFindings) {
  ReadSet("faults");
  Run(CalcMethod::Gost10679_76);
  const std::string log = ws.messages.RenderText();
  EXPECT_NE(log.find("неизвестный"), std::string::npos) << log;  // the unknown peak
}

}  // namespace
}  // namespace zeta::ui
