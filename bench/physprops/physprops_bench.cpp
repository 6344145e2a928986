// Cost of the physical properties page's Refresh after a run: a 12-component LPG with the three
// density temperatures and all four vapour pressure temperatures ticked. The counter
// "connections" is the number of reference-database connections one Refresh opens (none: it
// works on the snapshot the workspace holds).
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "calc/result_metrics.h"
#include "calc/workspace.h"
#include "database/database.h"
#include "report/settings.h"
#include "support/headless_fixture.h"
#include "support/reference_db.h"
#include "support/test_host.h"
#include "ui/dlg_gost28656.h"
#include "ui/workspace_opening.h"

namespace {

using namespace zeta;

const std::vector<std::pair<const char*, double>> kMixture = {
    {"ethane", 1.5},       {"propane", 42.0},      {"propene", 9.0},     {"isobutane", 16.0},
    {"n_butane", 14.0},    {"butene_1", 4.0},      {"isobutylene", 3.5}, {"trans_butene_2", 2.5},
    {"cis_butene_2", 2.0}, {"butadiene_1_3", 0.5}, {"isopentane", 3.0},  {"n_pentane", 2.0}};

void BM_Refresh12Components(benchmark::State& state) {
  test::ReferenceDatabase reference;
  test::TestHost host;
  for (const char* key : {"C2", "C3", "Chk2", "Chk3", "Chk4"}) {
    host.api.ProfileSetInt(kSettingsSection, key, 1);
  }
  test::HeadlessFixture ui;
  Workspace workspace(ui.strings);
  ui::OpenWorkspace(workspace, host.api, 1049);
  for (const auto& [key, mass] : kMixture) {
    for (CDataComponent& row : workspace.concTable.rows) {
      if (row.name != key) continue;
      row.count = 2;
      row.massPercent = mass;
    }
  }
  MassToMole(workspace.concTable, workspace.reference);
  workspace.concTable.valid = true;
  const std::vector<ConditionEntry> conditions;
  ui::CDlgGOST28656_90 page(workspace, host.api, conditions);
  page.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);

  const std::uint64_t before = DataBase::DataBaseConnectionBase::Instance().connectionsOpened();
  for (auto _ : state) {
    workspace.messages.Clear();
    page.Refresh();
    benchmark::DoNotOptimize(page.results());
  }
  const std::uint64_t opened =
      DataBase::DataBaseConnectionBase::Instance().connectionsOpened() - before;
  state.counters["connections"] =
      static_cast<double>(opened) / static_cast<double>(state.iterations());
  state.counters["rows"] = page.list().RowCount();
}
BENCHMARK(BM_Refresh12Components)->Unit(benchmark::kMillisecond);

}  // namespace
