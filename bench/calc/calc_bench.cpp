// Cost of one calculation run (RunCalculationFor with the result pages, the physical properties
// and the message log, as the plug-in runs it) on two calculation cases, side by side with the
// cost of reading every reference table once into a snapshot. The counter "connections" is the
// number of reference-database connections one run (or one reading) opens.
#include <benchmark/benchmark.h>

#include <string>

#include "case_runner.h"
#include "database/database.h"
#include "model/reference_store.h"
#include "support/reference_db.h"

namespace {

using zeta::DataBase::DataBaseConnectionBase;

std::uint64_t ConnectionsOpened() { return DataBaseConnectionBase::Instance().connectionsOpened(); }

void SetConnectionsPerIteration(benchmark::State& state, std::uint64_t opened) {
  state.counters["connections"] =
      static_cast<double>(opened) / static_cast<double>(state.iterations());
}

void RunCase(benchmark::State& state, const std::string& caseFile) {
  zeta::cases::DriveCaseFile(std::string(ZETA_CASES_DIR) + "/" + caseFile,
                             [&](const std::function<void()>& runOnce) {
                               const std::uint64_t before = ConnectionsOpened();
                               for (auto _ : state) runOnce();
                               SetConnectionsPerIteration(state, ConnectionsOpened() - before);
                             });
}

// GOST R 54484 with relative coefficients: six calibration and two analysed chromatograms.
void BM_RunGostR54484SixCalibrations(benchmark::State& state) {
  RunCase(state, "gost54484_relative_six_calibrations.json");
}
BENCHMARK(BM_RunGostR54484SixCalibrations)->Unit(benchmark::kMicrosecond);

// GOST 10679-76: two analysed chromatograms, thermal-conductivity detector.
void BM_RunGost10679_76TwoAnalyses(benchmark::State& state) {
  RunCase(state, "gost10679_76_two_analyses_tcd.json");
}
BENCHMARK(BM_RunGost10679_76TwoAnalyses)->Unit(benchmark::kMicrosecond);

// The floor of a run: every reference table read once through one connection.
void BM_ReadEveryReferenceTable(benchmark::State& state) {
  zeta::test::ReferenceDatabase database;
  const std::uint64_t before = ConnectionsOpened();
  for (auto _ : state) benchmark::DoNotOptimize(zeta::ReadReferenceData());
  SetConnectionsPerIteration(state, ConnectionsOpened() - before);
}
BENCHMARK(BM_ReadEveryReferenceTable)->Unit(benchmark::kMicrosecond);

}  // namespace
