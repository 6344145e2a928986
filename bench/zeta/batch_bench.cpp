// zeta batch in one process over 100 groups of the demo workspace (20 of each method's set, in
// blocks, so the plug-in is loaded afresh four times for the changes of method), with and without
// the HTML reports; and one report of a calculation (the report settings confirmed: the run once
// more, the document, the XSLT transformation and the atomic write).
//
//   build/default/bench/zeta/bench_zeta

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "commands.h"
#include "demo_workspace.h"
#include "platform/temp_dir.h"
#include "plugin_session.h"

namespace zeta::cli {
namespace {

struct DemoSet {
  const char* assays;
  const char* method;
};
constexpr DemoSet kSets[] = {{"6,7,1,2,3", "1"},
                             {"8,9,10", "3"},
                             {"11,12", "4"},
                             {"16,17,13,14,15", "5"},
                             {"21,22,18", "6"}};

// One demo workspace and one groups file for every benchmark of the program.
struct Fixture {
  Fixture() {
    workspace::WriteDemoWorkspace(folder.path() / "ws");
    std::ofstream groups(folder.path() / "groups.txt");
    for (std::size_t set = 0; set < std::size(kSets); ++set) {
      for (int i = 0; i < 20; ++i) {
        groups << "g" << set << "_" << i << " " << kSets[set].assays
               << " method=" << kSets[set].method << "\n";
      }
    }
  }
  TempDir folder{"zeta-bench"};
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void RunBatchOnce(benchmark::State& state, bool reports) {
  Fixture& fixture = Shared();
  Options options;
  options.command = Command::Batch;
  options.workspace = (fixture.folder.path() / "ws").string();
  options.groups = (fixture.folder.path() / "groups.txt").string();
  options.out = (fixture.folder.path() / (reports ? "out-reports" : "out")).string();
  options.reports = reports;
  std::FILE* sink = std::fopen("/dev/null", "w");
  Console console;
  console.out = sink;
  console.err = sink;
  for (auto _ : state) {
    const int status = RunBatch(options, console);
    if (status != kExitValid) state.SkipWithError("a group failed");
  }
  std::fclose(sink);
  state.SetItemsProcessed(state.iterations() * 100);
}

void BM_Batch100GroupsWithoutReports(benchmark::State& state) { RunBatchOnce(state, false); }
void BM_Batch100GroupsWithReports(benchmark::State& state) { RunBatchOnce(state, true); }

void BM_OneReport(benchmark::State& state) {
  Fixture& fixture = Shared();
  SessionSettings settings;
  settings.workspace.folder = fixture.folder.path() / "ws";
  settings.pluginPath = FindPluginLibrary();
  PluginSession session(settings);
  session.OpenMainWindow();
  session.Calculate({6, 7, 1, 2, 3});
  const std::string path = (fixture.folder.path() / "report.html").string();
  for (auto _ : state) session.WriteReport(path);
}

BENCHMARK(BM_Batch100GroupsWithoutReports)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Batch100GroupsWithReports)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneReport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zeta::cli
