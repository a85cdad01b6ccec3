// How fast is the sparse product? f * (f + 1) with f = (1 + x + y + z + t)^N
// for N = 10 and N = 20, by polynome_mul and, side by side in the same run,
// by FLINT's fmpz_mpoly_mul (lex order, four variables) as the outside peer.
// Single thread, inputs built outside the timed region, the median of
// several runs (the ratio of the best runs beside it). Both products are checked to be equal term by term before the
// times and their ratio are printed.
//
//   bench_polynome_mul [runs [N]]    (default 5 runs of N = 10 and N = 20)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gmp.h>

#include "poly/poly_arith.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "startup.h"
#include "values/bigint.h"

#ifdef ZARN_BENCH_WITH_FLINT
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#endif

#include "bench_common.h"

namespace {

using zarn_bench::seconds_since;
using zarn_bench::timing;

using zarn::gen;
using zarn::polynome;

// 1 + x + y + z + t in four variables.
polynome linear_sum() {
  polynome p(4);
  for (int v = 1; v <= 4; ++v) p.coord.push_back(zarn::monomial_variable(gen(1), v, 4));
  p.coord.push_back(zarn::monomial_constant(gen(1), 4));
  return p;
}

#ifdef ZARN_BENCH_WITH_FLINT
// Equal term lists: same exponents and coefficients in the same order.
bool same_product(const polynome& ours, const fmpz_mpoly_t theirs, const fmpz_mpoly_ctx_t ctx) {
  const slong n = fmpz_mpoly_length(theirs, ctx);
  if (static_cast<std::size_t>(n) != ours.coord.size()) {
    std::printf("term counts differ: %zu against %ld\n", ours.coord.size(), static_cast<long>(n));
    return false;
  }
  ulong exps[4];
  fmpz_t c;
  fmpz_init(c);
  zarn::mpz_holder ours_c, theirs_c;
  bool equal = true;
  for (slong k = 0; k < n && equal; ++k) {
    fmpz_mpoly_get_term_exp_ui(exps, theirs, k, ctx);
    fmpz_mpoly_get_term_coeff_fmpz(c, theirs, k, ctx);
    fmpz_get_mpz(theirs_c.z, c);
    const zarn::monomial& m = ours.coord[static_cast<std::size_t>(k)];
    for (int v = 0; v < 4; ++v)
      if (static_cast<ulong>(m.index[static_cast<std::size_t>(v)]) != exps[v]) equal = false;
    if (m.coeff.type == zarn::_SMALLINT_)
      mpz_set_si(ours_c.z, m.coeff.val);
    else
      mpz_set(ours_c.z, zarn::gen_mpz(m.coeff));
    if (mpz_cmp(ours_c.z, theirs_c.z) != 0) equal = false;
    if (!equal) std::printf("term %ld differs\n", static_cast<long>(k));
  }
  fmpz_clear(c);
  return equal;
}
#endif

bool run_size(int N, int runs) {
  const polynome f = zarn::polynome_pow(linear_sum(), N);
  const polynome g = zarn::polynome_add(f, zarn::polynome_from_constant(gen(1), 4));
  // The path the dispatcher takes for these factors (not timed).
  polynome probe = zarn::polynome_ctor_dim_like(4, f);
  const char* path_name[] = {"trivial", "schoolbook", "modular32", "int64_32", "int64_32_multiprime",
                             "double32", "general32", "int64_64", "general64"};
  const char* path = path_name[static_cast<int>(zarn::smallmult_traced(f, g, probe, gen(0)))];
  probe = polynome();
  timing ours;
  polynome product;
  auto run_ours = [&] {
    product = polynome();  // the previous result is freed outside the timed region
    const auto start = std::chrono::steady_clock::now();
    product = zarn::polynome_mul(f, g);
    ours.add(seconds_since(start));
  };
#ifdef ZARN_BENCH_WITH_FLINT
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 4, ORD_LEX);
  fmpz_mpoly_t ff, gg, hh;
  fmpz_mpoly_init(ff, ctx);
  fmpz_mpoly_init(gg, ctx);
  fmpz_mpoly_init(hh, ctx);
  const char* names[] = {"x", "y", "z", "t"};
  fmpz_mpoly_set_str_pretty(ff, "1+x+y+z+t", names, ctx);
  fmpz_mpoly_pow_ui(ff, ff, static_cast<ulong>(N), ctx);
  fmpz_mpoly_add_ui(gg, ff, 1, ctx);
  timing theirs;
  // The two products take turns, so that a busy machine slows both alike.
  for (int r = 0; r < runs; ++r) {
    run_ours();
    const auto start = std::chrono::steady_clock::now();
    fmpz_mpoly_mul(hh, ff, gg, ctx);
    theirs.add(seconds_since(start));
  }
  const bool equal = same_product(product, hh, ctx);
  fmpz_mpoly_clear(ff, ctx);
  fmpz_mpoly_clear(gg, ctx);
  fmpz_mpoly_clear(hh, ctx);
  fmpz_mpoly_ctx_clear(ctx);
  if (!equal) {
    std::printf("N=%d: the two products differ\n", N);
    return false;
  }
  std::printf("N=%-3d terms %-7zu polynome_mul %9.4f s   fmpz_mpoly_mul %9.4f s   ratio %.2f   (best %.2f, path %s)\n",
              N, product.coord.size(), ours.median(), theirs.median(), ours.median() / theirs.median(),
              ours.best / theirs.best, path);
#else
  for (int r = 0; r < runs; ++r) run_ours();
  std::printf("N=%-3d terms %-7zu polynome_mul %9.4f s   (path %s; built without FLINT: no peer timing)\n", N,
              product.coord.size(), ours.median(), path);
#endif
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zarn::engine_startup();
#ifdef ZARN_BENCH_WITH_FLINT
  flint_set_num_threads(1);
#endif
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("f*(f+1), f=(1+x+y+z+t)^N, median of %d runs\n", runs);
  if (argc > 2) return run_size(std::atoi(argv[2]), runs) ? 0 : 1;
  bool ok = run_size(10, runs);
  ok = run_size(20, runs) && ok;
  return ok ? 0 : 1;
}
