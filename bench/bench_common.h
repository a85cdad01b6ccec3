// What the benchmark programs share: the best of several timed runs and,
// with FLINT, the comparison of two of its polynomials up to sign.
#pragma once

#include <chrono>

#ifdef ZARN_BENCH_WITH_FLINT
#include <flint/fmpz_mpoly.h>
#endif

namespace zarn_bench {

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of the times added.
struct timing {
  double best = 1e300;
  void add(double t) {
    if (t < best) best = t;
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
#endif

}  // namespace zarn_bench
