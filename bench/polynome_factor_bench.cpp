// How fast is the factorisation of a sparse polynomial? p = f*(f+1) with
// f = (1+x+y+z+t)^7, expanded outside the timed region, factored by
// polynome_factor and, side by side in the same run, by FLINT's
// fmpz_mpoly_factor (lex order) as the outside peer. Single thread, best
// of several runs taken in turns. Both are checked to find the factors
// 1+x+y+z+t with multiplicity 7, 2+x+y+z+t and the sextic
// ((1+x+y+z+t)^7+1)/(2+x+y+z+t), up to sign, and the engine's content times
// its factors is checked to be p, before the times and their ratio are
// printed.
//
//   bench_polynome_factor [runs]    (default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "startup.h"

#ifdef ZARN_BENCH_WITH_FLINT
#include <flint/flint.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_mpoly_factor.h>
#endif

#include "bench_common.h"

namespace {

using zarn_bench::seconds_since;
using zarn_bench::timing;
#ifdef ZARN_BENCH_WITH_FLINT
using zarn_bench::flint_equals_plus_or_minus;
#endif

using zarn::gen;
using zarn::polynome;

bool same_up_to_sign(const polynome& a, const polynome& b) {
  return zarn::polynome_equal(a, b) || zarn::polynome_equal(a, zarn::polynome_neg(b));
}

// The factor list is exactly {s^7, (s+1)^1, sextic^1} up to sign and order.
bool expected_factors(const std::vector<zarn::polynome_mult>& got, const std::vector<zarn::polynome_mult>& want) {
  if (got.size() != want.size()) return false;
  for (const auto& w : want) {
    bool found = false;
    for (const auto& g : got) found = found || (g.mult == w.mult && same_up_to_sign(g.fact, w.fact));
    if (!found) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zarn::engine_startup();
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  polynome s(4);
  for (int v = 1; v <= 4; ++v) s.coord.push_back(zarn::monomial_variable(gen(1), v, 4));
  s.coord.push_back(zarn::monomial_constant(gen(1), 4));
  const polynome one = zarn::polynome_from_constant(gen(1), 4);
  const polynome f = zarn::polynome_pow(s, 7);
  const polynome f1 = zarn::polynome_add(f, one);
  const polynome p = zarn::polynome_mul(f, f1);
  const polynome s1 = zarn::polynome_add(s, one);
  const std::vector<zarn::polynome_mult> want = {{s, 7}, {s1, 1}, {zarn::polynome_div(f1, s1), 1}};

  timing ours;
  polynome content(4);
  std::vector<zarn::polynome_mult> factors;
  auto run_ours = [&] {
    factors.clear();
    const auto start = std::chrono::steady_clock::now();
    zarn::polynome_factor(p, content, factors, false, false, false, gen(1));
    ours.add(seconds_since(start));
  };
  run_ours();
  polynome back = content;
  for (const auto& g : factors) back = zarn::polynome_mul(back, zarn::Tpow(g.fact, g.mult));
  std::printf("factor(f*(f+1)), f = (1+x+y+z+t)^7, %zu terms, best of %d runs\n", p.coord.size(), runs);
  if (!expected_factors(factors, want)) {
    std::printf("polynome_factor did not find the expected factors\n");
    return 1;
  }
  if (!zarn::polynome_equal(back, p)) {
    std::printf("the engine's factors do not multiply back to the input\n");
    return 1;
  }
#ifdef ZARN_BENCH_WITH_FLINT
  flint_set_num_threads(1);
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 4, ORD_LEX);
  const char* names[] = {"x", "y", "z", "t"};
  fmpz_mpoly_t fs, fs1, fsextic, fp, base;
  for (auto* q : {fs, fs1, fsextic, fp, base}) fmpz_mpoly_init(q, ctx);
  fmpz_mpoly_set_str_pretty(fs, "1+x+y+z+t", names, ctx);
  fmpz_mpoly_set_str_pretty(fs1, "2+x+y+z+t", names, ctx);
  fmpz_mpoly_set_str_pretty(fsextic, "((1+x+y+z+t)^7+1)", names, ctx);
  fmpz_mpoly_divides(fsextic, fsextic, fs1, ctx);
  fmpz_mpoly_set_str_pretty(fp, "(1+x+y+z+t)^7*((1+x+y+z+t)^7+1)", names, ctx);
  fmpz_mpoly_factor_t ff;
  fmpz_mpoly_factor_init(ff, ctx);
  timing theirs;
  // The two factorisations take turns, so that a busy machine slows both
  // alike.
  for (int r = 0; r < runs; ++r) {
    run_ours();
    const auto start = std::chrono::steady_clock::now();
    fmpz_mpoly_factor(ff, fp, ctx);
    theirs.add(seconds_since(start));
  }
  bool theirs_ok = fmpz_mpoly_factor_length(ff, ctx) == 3;
  for (slong i = 0; theirs_ok && i < 3; ++i) {
    fmpz_mpoly_factor_get_base(base, ff, i, ctx);
    const slong e = fmpz_mpoly_factor_get_exp_si(ff, i, ctx);
    theirs_ok = (e == 7 && flint_equals_plus_or_minus(base, fs, ctx)) ||
                (e == 1 && (flint_equals_plus_or_minus(base, fs1, ctx) || flint_equals_plus_or_minus(base, fsextic, ctx)));
  }
  fmpz_mpoly_factor_clear(ff, ctx);
  for (auto* q : {fs, fs1, fsextic, fp, base}) fmpz_mpoly_clear(q, ctx);
  fmpz_mpoly_ctx_clear(ctx);
  if (!theirs_ok) {
    std::printf("fmpz_mpoly_factor did not find the expected factors\n");
    return 1;
  }
  std::printf("polynome_factor %9.4f s   fmpz_mpoly_factor %9.4f s   ratio %.2f\n", ours.best, theirs.best,
              ours.best / theirs.best);
#else
  for (int r = 1; r < runs; ++r) run_ours();
  std::printf("polynome_factor %9.4f s   (built without FLINT: no peer timing)\n", ours.best);
#endif
  return 0;
}
