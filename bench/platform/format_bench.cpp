// Cost of the formatter on the message and result texts the program prints most.
#include <benchmark/benchmark.h>

#include "platform/c_locale.h"
#include "platform/format.h"

namespace {

// The value grows by 1e-9 each pass, so the call cannot be worked out once outside the loop; at
// three decimals the text stays 12.346 until roughly 821,000 passes.
void BM_FormatResultNumber(benchmark::State& state) {
  double value = 12.3456789;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zeta::Format("%.*f", 3, value));
    value += 1e-9;
  }
}
BENCHMARK(BM_FormatResultNumber);

void BM_FormatMessageLine(benchmark::State& state) {
  const std::string message = "Пик 'C3H8' не найден в таблице компонентов!";
  for (auto _ : state) {
    // One line of the message log: a number and a Cyrillic UTF-8 text through %i and %s.
    benchmark::DoNotOptimize(zeta::Format("%i.  Ошибка! \r\n\t%s\r\n", 12, message));
  }
}
BENCHMARK(BM_FormatMessageLine);

void BM_ParseDouble(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zeta::ParseDouble("1234.5678"));
}
BENCHMARK(BM_ParseDouble);

}  // namespace
