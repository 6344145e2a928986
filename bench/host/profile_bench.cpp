// Cost of saving the conditionally-constant list into the standalone host's profile as the plug-in
// saves it: one call from the host into the plug-in (a menu command) in which WriteConditions sets
// "Count" and five values per entry through the service table. The profile file is written when
// the call returns; the counter "files" is the number of profile files written per save.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/host_api.h"
#include "report/settings.h"
#include "standalone_host.h"
#include "support/test_host.h"

namespace {

const zeta::HostApi* savingApi = nullptr;
const std::vector<zeta::ConditionEntry>* savedEntries = nullptr;

int32_t ZETA_HOST_CALL SaveConditionsCommand(HostWindow) {
  zeta::WriteConditions(*savingApi, *savedEntries);
  return 0;
}

std::vector<zeta::ConditionEntry> Entries(std::int64_t count) {
  std::vector<zeta::ConditionEntry> entries(static_cast<std::size_t>(count));
  for (std::size_t n = 0; n < entries.size(); ++n) {
    entries[n].name = "компонент " + std::to_string(n);
    entries[n].conc = 0.001 * static_cast<double>(n);
    entries[n].uncert = 0.0001 * static_cast<double>(n);
  }
  return entries;
}

// One save of state.range(0) entries per iteration, into a profile that already holds them.
void BM_SaveConditionsInOneHostCall(benchmark::State& state) {
  zeta::test::TestHost fixture;
  fixture.api.SetProfilePrefix("plugins\\plugZeta");
  const std::vector<zeta::ConditionEntry> entries = Entries(state.range(0));
  savingApi = &fixture.api;
  savedEntries = &entries;
  fixture.host.services()->RegisterCommand(ZETA_COMMAND_MENU, SaveConditionsCommand);
  const std::uint64_t before = fixture.host.profile().filesWritten();
  for (auto _ : state) fixture.host.RunCommand(ZETA_COMMAND_MENU, nullptr);
  state.counters["files"] = static_cast<double>(fixture.host.profile().filesWritten() - before) /
                            static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveConditionsInOneHostCall)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
