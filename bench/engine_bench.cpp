// Measures one whole search and the binary digit conversion it calls 511 times.
#include <benchmark/benchmark.h>

#include "search/arrangements.h"
#include "util/binary_digits.h"

namespace {

void BM_SearchArrangements(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kelbast::SearchArrangements());
}
BENCHMARK(BM_SearchArrangements);

void BM_ToBinaryDigitsAllPatterns(benchmark::State& state) {
  for (auto _ : state) {
    for (int value = 1; value <= 511; ++value) benchmark::DoNotOptimize(kelbast::ToBinaryDigits(value, 9));
  }
  state.SetItemsProcessed(state.iterations() * 511);
}
BENCHMARK(BM_ToBinaryDigitsAllPatterns);

}  // namespace
