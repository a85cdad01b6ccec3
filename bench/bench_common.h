// What the benchmark programs share: the best and the median of several
// timed runs and, with FLINT, the comparison of two of its polynomials up
// to sign and the conversion of the engine's polynomials to FLINT's.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include "poly/polynome.h"
#include "values/bigint.h"

#ifdef ZARN_BENCH_WITH_FLINT
#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_poly.h>
#endif

namespace zarn_bench {

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best and the median of the times added.
struct timing {
  double best = 1e300;
  std::vector<double> times;
  void add(double t) {
    if (t < best) best = t;
    times.push_back(t);
  }
  // The middle time (the mean of the two middle ones for an even count).
  double median() const {
    if (times.empty()) return 0;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
  }
};

#ifdef ZARN_BENCH_WITH_FLINT
// g equals a or -a.
inline bool flint_equals_plus_or_minus(const fmpz_mpoly_t g, const fmpz_mpoly_t a, const fmpz_mpoly_ctx_t ctx) {
  if (fmpz_mpoly_equal(g, a, ctx)) return true;
  fmpz_mpoly_t m;
  fmpz_mpoly_init(m, ctx);
  fmpz_mpoly_neg(m, a, ctx);
  const bool equal = fmpz_mpoly_equal(g, m, ctx);
  fmpz_mpoly_clear(m, ctx);
  return equal;
}

// out = p, whose variables are FLINT's in the same order (p.dim of them in
// ctx).
inline void flint_from_polynome(fmpz_mpoly_t out, const zarn::polynome& p, const fmpz_mpoly_ctx_t ctx) {
  fmpz_mpoly_zero(out, ctx);
  std::vector<ulong> exps(static_cast<std::size_t>(p.dim));
  fmpz_t c;
  fmpz_init(c);
  for (const zarn::monomial& m : p.coord) {
    for (int v = 0; v < p.dim; ++v) exps[static_cast<std::size_t>(v)] = static_cast<ulong>(m.index[static_cast<std::size_t>(v)]);
    const zarn::mpz_holder z(m.coeff);
    fmpz_set_mpz(c, z.z);
    fmpz_mpoly_set_coeff_fmpz_ui(out, c, exps.data(), ctx);
  }
  fmpz_clear(c);
}

// out = p of one variable.
inline void flint_from_univariate(fmpz_poly_t out, const zarn::polynome& p) {
  fmpz_poly_zero(out);
  fmpz_t c;
  fmpz_init(c);
  for (const zarn::monomial& m : p.coord) {
    const zarn::mpz_holder z(m.coeff);
    fmpz_set_mpz(c, z.z);
    fmpz_poly_set_coeff_fmpz(out, m.index[0], c);
  }
  fmpz_clear(c);
}

// g equals a or -a.
inline bool flint_poly_equals_plus_or_minus(const fmpz_poly_t g, const fmpz_poly_t a) {
  if (fmpz_poly_equal(g, a)) return true;
  fmpz_poly_t m;
  fmpz_poly_init(m);
  fmpz_poly_neg(m, a);
  const bool equal = fmpz_poly_equal(g, m);
  fmpz_poly_clear(m);
  return equal;
}
#endif

}  // namespace zarn_bench
