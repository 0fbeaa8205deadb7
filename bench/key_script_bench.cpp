// The key script is read in one pass: a script of one long line of keys costs time in
// proportion to its length (the figure BigO reports is O(N)).
#include <benchmark/benchmark.h>

#include <string>

#include "hosts/headless/key_script.h"

namespace {

void BM_ParseOneLongLine(benchmark::State& state) {
  std::string script;
  while (script.size() < static_cast<size_t>(state.range(0))) script += "ab{Enter}{Up}{wait 5}";
  for (auto _ : state) benchmark::DoNotOptimize(headless::ParseKeyScript(script));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(script.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseOneLongLine)->RangeMultiplier(4)->Range(1 << 16, 1 << 23)->Complexity(benchmark::oN);

}  // namespace
