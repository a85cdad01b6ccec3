// What does one pass through the recursive entry points cost: evaluation,
// the sum and product dispatchers, printing, equality, the total order and
// substitution? Each benchmark runs one entry point on a small value, so a
// fixed cost added to every call (a check on entry) shows up plainly.
#include <benchmark/benchmark.h>

#include <string>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "arith/order.h"
#include "calculus/subst.h"
#include "startup.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"

namespace {

using zarn::gen;

gen parsed(const char* text) { return zarn::gen_from_text(text, nullptr); }

// Sum and product of two big integers: the dispatcher's switch, no symbolic
// work.
void BM_AddBigints(benchmark::State& state) {
  const gen a = parsed("123456789012345678901"), b = parsed("987654321098765432109");
  for (auto _ : state) {
    gen c = zarn::gen_add(a, b);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_AddBigints);

void BM_MulIntegerDouble(benchmark::State& state) {
  const gen a(12345), b(2.5);
  for (auto _ : state) {
    gen c = zarn::gen_mul(a, b);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_MulIntegerDouble);

// A list of 100 fractions times an integer: one dispatch per element.
void BM_MulListByInteger(benchmark::State& state) {
  zarn::vecteur v;
  for (int i = 1; i <= 100; ++i) v.push_back(parsed(("1/" + std::to_string(i)).c_str()));
  const gen list = zarn::gen_from_vecteur(v), k(7);
  for (auto _ : state) {
    gen c = zarn::gen_mul(list, k);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_MulListByInteger);

// Evaluation of an arithmetic expression of numbers (nested nodes, each
// applied to evaluated arguments).
void BM_EvalArithmetic(benchmark::State& state) {
  const gen e = parsed("(1+2*3-4/5)*(6+7)^2-[1,2,3]*4");
  for (auto _ : state) {
    gen r = zarn::gen_eval(e, 25, nullptr);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_EvalArithmetic);

// Evaluation of a symbolic expression over names without values.
void BM_EvalSymbolic(benchmark::State& state) {
  const gen e = parsed("sin(bx)*by+bx^2-3*by+ln(bx*by)");
  for (auto _ : state) {
    gen r = zarn::gen_eval(e, 25, nullptr);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_EvalSymbolic);

void BM_PrintSymbolic(benchmark::State& state) {
  const gen e = zarn::gen_eval(parsed("sin(bx)*by+bx^2-3*by+ln(bx*by)+[1,2,[3,bx]]"), 25, nullptr);
  for (auto _ : state) {
    std::string s = zarn::gen_print_default(e);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_PrintSymbolic);

// Two equal values built apart: the comparison walks both to the leaves.
void BM_EqualSymbolic(benchmark::State& state) {
  const char* text = "sin(bx)*by+bx^2-3*by+ln(bx*by)+[1,2,[3,bx]]";
  const gen a = zarn::gen_eval(parsed(text), 25, nullptr), b = zarn::gen_eval(parsed(text), 25, nullptr);
  for (auto _ : state) {
    bool same = zarn::gen_equal(a, b);
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_EqualSymbolic);

void BM_OrderSymbolic(benchmark::State& state) {
  // Lists of one size: the order walks them to the first differing element.
  const gen a = zarn::gen_eval(parsed("[sin(bx)*by,bx^2,ln(by+1)]"), 25, nullptr);
  const gen b = zarn::gen_eval(parsed("[sin(bx)*by,bx^2,ln(bx+1)]"), 25, nullptr);
  for (auto _ : state) {
    bool less = zarn::gen_order_less(a, b);
    benchmark::DoNotOptimize(less);
  }
}
BENCHMARK(BM_OrderSymbolic);

void BM_SubstSymbolic(benchmark::State& state) {
  const gen e = zarn::gen_eval(parsed("sin(bx)*by+bx^2-3*by+ln(bx*by)"), 25, nullptr);
  const gen var = parsed("bx"), value(2);
  for (auto _ : state) {
    gen r = zarn::subst(e, var, value, true, nullptr);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_SubstSymbolic);

}  // namespace

int main(int argc, char** argv) {
  zarn::engine_startup();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
