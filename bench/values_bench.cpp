// How fast are copies and releases of values, and the narrowing that every
// integer result goes through?
#include <benchmark/benchmark.h>

#include "startup.h"
#include "values/construct.h"
#include "values/vecteur.h"

namespace {

using zarn::gen;

void BM_CopyImmediate(benchmark::State& state) {
  gen a(42);
  for (auto _ : state) {
    gen b(a);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_CopyImmediate);

void BM_CopyReleaseList(benchmark::State& state) {
  gen list = zarn::gen_from_vecteur(zarn::vecteur(100, gen(1)));
  for (auto _ : state) {
    gen b(list);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_CopyReleaseList);

void BM_AssignOverBigint(benchmark::State& state) {
  gen big = zarn::gen_from_int64(1LL << 40);
  gen target;
  for (auto _ : state) {
    target = big;
    target = gen(1);
    benchmark::DoNotOptimize(target);
  }
}
BENCHMARK(BM_AssignOverBigint);

// Sum of two immediate integers through the 64-bit narrowing constructor.
void BM_ImmediateAddNarrow(benchmark::State& state) {
  gen a(123456), b(654321);
  for (auto _ : state) {
    gen c = zarn::gen_from_int64(static_cast<long long>(a.val) + b.val);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ImmediateAddNarrow);

}  // namespace

int main(int argc, char** argv) {
  zarn::engine_startup();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
