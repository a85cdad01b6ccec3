// How fast is the sparse gcd? gcd(a*b, a*c) in four variables with
// a = (1+x+y+z+t)^7+1, b = (1-x+2y-z+t)^7+2, c = (2+x-y+z-2t)^7+3, by
// polynome_gcd and, side by side in the same run, by FLINT's
// fmpz_mpoly_gcd (lex order) as the outside peer. Single thread, the
// products built outside the timed region, best of several runs taken in
// turns. Both results are checked to be a up to sign before the times,
// their ratio and the route polynome_gcd took are printed. Two more lines
// time the methods the heuristic gcd chooses among with that choice
// forced: the EZ gcd without a budget (as the ezgcd command calls it) and
// the multi-prime modular gcd.
//
// A second case is sparse: gcd(a*b, a*c) in three variables with a, b, c
// of 4 or 5 terms, degrees up to 20 in each variable and coefficients below
// 100, the case whose cost estimate once sent the heuristic gcd down the
// remainder sequence (minutes); timed by polynome_gcd, with FLINT beside it.
// A third line times the pseudo-remainder gcd (the psrgcd command) of the
// sixth-power products ((1+x+y+z+t)^6+1)*((1-x+2y-z+t)^6+2) and
// ((1+x+y+z+t)^6+1)*((2+x-y+z-2t)^6+3) with the variables in the orders
// x,y,z,t and t,x,y,z, whose times once differed by a factor of more than
// ten.
//
// A fourth case is dense: gcd(a*b, a*c) in two variables with a, b, c of
// total degree 20, every coefficient a seeded random integer in [-99, 99],
// so that a*b and a*c have degree 40 and a common factor of degree 20;
// timed by polynome_gcd beside fmpz_mpoly_gcd, both checked to give a up to
// sign.
//
// Times are medians of the runs (the best run beside it).
//
//   bench_polynome_gcd [runs [dense|sparse]]    (default 5 runs of all cases)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "normal/ezgcd.h"
#include "poly/poly_gcd.h"
#include "poly/poly_gcd_modular.h"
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
#ifdef ZARN_BENCH_WITH_FLINT
using zarn_bench::flint_equals_plus_or_minus;
using zarn_bench::flint_from_polynome;
#endif

using zarn::gen;
using zarn::polynome;

// (c0 + c1 x + c2 y + c3 z + c4 t)^7 + k in four variables.
polynome seventh_power_plus(const std::vector<int>& c, int k) {
  polynome p(4);
  for (int v = 1; v <= 4; ++v) p.coord.push_back(zarn::monomial_variable(gen(c[static_cast<std::size_t>(v)]), v, 4));
  p.coord.push_back(zarn::monomial_constant(gen(c[0]), 4));
  return zarn::polynome_add(zarn::polynome_pow(p, 7), zarn::polynome_from_constant(gen(k), 4));
}

// A sparse polynomial in x, y, z from its terms {coefficient, ex, ey, ez}.
struct sparse_term {
  int c, ex, ey, ez;
};

polynome sparse3(const std::vector<sparse_term>& terms) {
  polynome p(3);
  for (const sparse_term& t : terms) {
    zarn::index_t e{t.ex, t.ey, t.ez};
    p = zarn::polynome_add(p, zarn::polynome_from_monomial(zarn::monomial(gen(t.c), zarn::index_m(e))));
  }
  return p;
}

#ifdef ZARN_BENCH_WITH_FLINT
std::string sparse3_text(const std::vector<sparse_term>& terms) {
  std::string s;
  for (const sparse_term& t : terms)
    s += (t.c < 0 ? "-" : "+") + std::to_string(std::abs(t.c)) + "*x^" + std::to_string(t.ex) + "*y^" +
         std::to_string(t.ey) + "*z^" + std::to_string(t.ez);
  return s;
}
#endif

const std::vector<sparse_term> sparse_a{
    {33, 4, 18, 2}, {-84, 15, 14, 15}, {-4, 6, 3, 15}, {-90, 13, 19, 0}, {-14, 8, 7, 18}};
const std::vector<sparse_term> sparse_b{{84, 0, 0, 0}, {93, 12, 6, 13}, {64, 16, 7, 14}, {-98, 11, 7, 7}};
const std::vector<sparse_term> sparse_c{
    {72, 9, 0, 13}, {-16, 5, 20, 9}, {86, 16, 13, 16}, {-64, 9, 9, 18}, {-32, 18, 1, 15}};

// (c0 + c1 v1 + c2 v2 + c3 v3 + c4 v4)^6 + k with the coefficients of
// x, y, z, t placed at the positions that order gives them.
polynome sixth_power_plus(const std::vector<int>& c, int k, const std::vector<int>& position) {
  polynome p(4);
  for (int v = 1; v <= 4; ++v)
    p.coord.push_back(zarn::monomial_variable(gen(c[static_cast<std::size_t>(v)]),
                                              position[static_cast<std::size_t>(v - 1)], 4));
  p.coord.push_back(zarn::monomial_constant(gen(c[0]), 4));
  zarn::polynome_sort(p);
  return zarn::polynome_add(zarn::polynome_pow(p, 6), zarn::polynome_from_constant(gen(k), 4));
}

bool equal_up_to_sign(const polynome& x, const polynome& a) {
  return zarn::polynome_equal(x, a) || zarn::polynome_equal(x, zarn::polynome_neg(a));
}

// The engine's gcd of a and b into g, its time added to t (g emptied
// first, so that freeing the previous result is not timed).
void time_polynome_gcd(const polynome& a, const polynome& b, timing& t, polynome& g) {
  g = polynome();
  const auto start = std::chrono::steady_clock::now();
  g = zarn::polynome_gcd(a, b);
  t.add(seconds_since(start));
}

// The sparse case and the remainder sequences; false when a result is
// wrong.
bool run_sparse_and_psr(int runs) {
  const polynome a = sparse3(sparse_a), ab = zarn::polynome_mul(a, sparse3(sparse_b)),
                 ac = zarn::polynome_mul(a, sparse3(sparse_c));
  timing ours;
  polynome g;
  for (int r = 0; r < runs; ++r) time_polynome_gcd(ab, ac, ours, g);
  if (!equal_up_to_sign(g, a)) {
    std::printf("sparse case: polynome_gcd did not give a up to sign\n");
    return false;
  }
#ifdef ZARN_BENCH_WITH_FLINT
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 3, ORD_LEX);
  const char* names[] = {"x", "y", "z"};
  fmpz_mpoly_t fa, fb, fc, fab, fac, fg;
  for (auto* p : {fa, fb, fc, fab, fac, fg}) fmpz_mpoly_init(p, ctx);
  fmpz_mpoly_set_str_pretty(fa, sparse3_text(sparse_a).c_str(), names, ctx);
  fmpz_mpoly_set_str_pretty(fb, sparse3_text(sparse_b).c_str(), names, ctx);
  fmpz_mpoly_set_str_pretty(fc, sparse3_text(sparse_c).c_str(), names, ctx);
  fmpz_mpoly_mul(fab, fa, fb, ctx);
  fmpz_mpoly_mul(fac, fa, fc, ctx);
  timing theirs;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    fmpz_mpoly_gcd(fg, fab, fac, ctx);
    theirs.add(seconds_since(start));
  }
  const bool theirs_ok = flint_equals_plus_or_minus(fg, fa, ctx);
  for (auto* p : {fa, fb, fc, fab, fac, fg}) fmpz_mpoly_clear(p, ctx);
  fmpz_mpoly_ctx_clear(ctx);
  if (!theirs_ok) {
    std::printf("sparse case: fmpz_mpoly_gcd did not give a up to sign\n");
    return false;
  }
  std::printf("sparse 3 variables, a*b %zu terms, a*c %zu terms\n", ab.coord.size(), ac.coord.size());
  std::printf("polynome_gcd %9.4f s   fmpz_mpoly_gcd %9.4f s   ratio %.2f   (best %.2f)\n", ours.median(),
              theirs.median(), ours.median() / theirs.median(), ours.best / theirs.best);
#else
  std::printf("sparse 3 variables, a*b %zu terms, a*c %zu terms\n", ab.coord.size(), ac.coord.size());
  std::printf("polynome_gcd %9.4f s\n", ours.best);
#endif
  // The remainder sequence over two orders of the variables (one run each:
  // seconds per run).
  for (const std::vector<int>& position : {std::vector<int>{1, 2, 3, 4}, std::vector<int>{2, 3, 4, 1}}) {
    const polynome s = sixth_power_plus({1, 1, 1, 1, 1}, 1, position);
    const polynome P = zarn::polynome_mul(s, sixth_power_plus({1, -1, 2, -1, 1}, 2, position));
    const polynome Q = zarn::polynome_mul(s, sixth_power_plus({2, 1, -1, 1, -2}, 3, position));
    const auto start = std::chrono::steady_clock::now();
    const polynome d = zarn::polynome_gcd_psr(P, Q, 0);
    const double t = seconds_since(start);
    if (!equal_up_to_sign(d, s)) {
      std::printf("pseudo-remainder gcd did not give the common factor\n");
      return false;
    }
    std::printf("psr gcd, variables %s %9.4f s\n", position[0] == 1 ? "x,y,z,t" : "t,x,y,z", t);
  }
  return true;
}

// A dense polynomial in x, y of total degree d, coefficients drawn from
// [-99, 99] (the top one in x never zero).
polynome dense2(int d, std::mt19937& rng) {
  polynome p(2);
  for (int i = d; i >= 0; --i)
    for (int j = d - i; j >= 0; --j) {
      int c = static_cast<int>(rng() % 199) - 99;
      if (i == d && c == 0) c = 1;
      if (c != 0) p.coord.push_back(zarn::monomial(gen(c), zarn::index_m(zarn::index_t{i, j})));
    }
  return p;
}

// The dense bivariate case; false when a result is wrong.
bool run_dense_bivariate(int runs) {
  std::mt19937 rng(20261219);
  const polynome a = dense2(20, rng), b = dense2(20, rng), c = dense2(20, rng);
  const polynome ab = zarn::polynome_mul(a, b), ac = zarn::polynome_mul(a, c);
  timing ours;
  polynome g;
  auto run_ours = [&] { time_polynome_gcd(ab, ac, ours, g); };
  run_ours();
  if (!equal_up_to_sign(g, a)) {
    std::printf("dense bivariate case: polynome_gcd did not give a up to sign\n");
    return false;
  }
#ifdef ZARN_BENCH_WITH_FLINT
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 2, ORD_LEX);
  fmpz_mpoly_t fa, fab, fac, fg;
  for (auto* p : {fa, fab, fac, fg}) fmpz_mpoly_init(p, ctx);
  flint_from_polynome(fa, a, ctx);
  flint_from_polynome(fab, ab, ctx);
  flint_from_polynome(fac, ac, ctx);
  timing theirs;
  for (int r = 0; r < runs; ++r) {
    run_ours();
    const auto start = std::chrono::steady_clock::now();
    fmpz_mpoly_gcd(fg, fab, fac, ctx);
    theirs.add(seconds_since(start));
  }
  const bool theirs_ok = flint_equals_plus_or_minus(fg, fa, ctx);
  for (auto* p : {fa, fab, fac, fg}) fmpz_mpoly_clear(p, ctx);
  fmpz_mpoly_ctx_clear(ctx);
  if (!theirs_ok) {
    std::printf("dense bivariate case: fmpz_mpoly_gcd did not give a up to sign\n");
    return false;
  }
  std::printf("dense 2 variables, degree 40, common factor of degree 20 (%zu terms)\n", a.coord.size());
  std::printf("polynome_gcd %9.4f s   fmpz_mpoly_gcd %9.4f s   ratio %.2f   (best %.2f)\n", ours.median(),
              theirs.median(), ours.median() / theirs.median(), ours.best / theirs.best);
#else
  for (int r = 1; r < runs; ++r) run_ours();
  std::printf("dense 2 variables, degree 40, common factor of degree 20\n");
  std::printf("polynome_gcd %9.4f s\n", ours.median());
#endif
  return true;
}

const char* route_name(zarn::gcd_route r) {
  static const char* names[] = {"none",   "modular coefficients", "user type", "easy", "evaluation", "degree check",
                                "EZ gcd", "pseudo-remainder",     "modular",   "heuristic", "failed"};
  return names[static_cast<int>(r)];
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  zarn::engine_startup();
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // A second argument runs one case alone: dense (the bivariate case) or
  // sparse (the sparse case and the remainder sequences).
  const std::string only = argc > 2 ? argv[2] : "";
  if (only == "dense") return run_dense_bivariate(runs) ? 0 : 1;
  if (only == "sparse") return run_sparse_and_psr(runs) ? 0 : 1;
  const polynome a = seventh_power_plus({1, 1, 1, 1, 1}, 1);
  const polynome b = seventh_power_plus({1, -1, 2, -1, 1}, 2);
  const polynome c = seventh_power_plus({2, 1, -1, 1, -2}, 3);
  const polynome ab = zarn::polynome_mul(a, b), ac = zarn::polynome_mul(a, c);

  // The route the gcd takes (not timed): the entry's own gcdheu call.
  zarn::gcd_route route = zarn::gcd_route::none;
  {
    polynome pp(4), qp(4), d(4);
    gen pc, qc, dc;
    polynome P = ab, Q = ac;
    zarn::index_t perm;
    zarn::polynome_exchange_main_var(P, Q, perm);
    zarn::gcdheu(P, Q, pp, pc, qp, qc, d, dc, false, false, &route);
  }

  timing ours;
  polynome g;
  auto run_ours = [&] { time_polynome_gcd(ab, ac, ours, g); };
  // The routes forced, timed in the same turns.
  timing ez, modular;
  polynome g_ez, g_modular;
  auto run_forced = [&] {
    auto start = std::chrono::steady_clock::now();
    g_ez = polynome();
    if (!zarn::polynome_gcd_ez(ab, ac, g_ez, true, 0, -1.0)) g_ez = polynome();
    ez.add(seconds_since(start));
    polynome p = ab, q = ac;
    start = std::chrono::steady_clock::now();
    zarn::polynome_gcd_modular(p, q, g_modular, false);
    modular.add(seconds_since(start));
  };
  auto is_a = [&a](const polynome& x) { return zarn::polynome_equal(x, a) || zarn::polynome_equal(x, zarn::polynome_neg(a)); };
  const bool ours_ok = is_a(g = zarn::polynome_gcd(ab, ac));
  run_forced();
  if (!is_a(g_ez) || !is_a(g_modular)) {
    std::printf("a forced route did not give a up to sign\n");
    return 1;
  }
  std::printf("gcd(a*b, a*c), a*b %zu terms, a*c %zu terms, %d runs\n", ab.coord.size(), ac.coord.size(),
              runs);
  if (!ours_ok) {
    std::printf("polynome_gcd did not give a up to sign\n");
    return 1;
  }
#ifdef ZARN_BENCH_WITH_FLINT
  flint_set_num_threads(1);
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 4, ORD_LEX);
  const char* names[] = {"x", "y", "z", "t"};
  fmpz_mpoly_t fa, fb, fc, fab, fac, fg;
  for (auto* p : {fa, fb, fc, fab, fac, fg}) fmpz_mpoly_init(p, ctx);
  fmpz_mpoly_set_str_pretty(fa, "(1+x+y+z+t)^7+1", names, ctx);
  fmpz_mpoly_set_str_pretty(fb, "(1-x+2*y-z+t)^7+2", names, ctx);
  fmpz_mpoly_set_str_pretty(fc, "(2+x-y+z-2*t)^7+3", names, ctx);
  fmpz_mpoly_mul(fab, fa, fb, ctx);
  fmpz_mpoly_mul(fac, fa, fc, ctx);
  timing theirs;
  // The two gcds take turns, so that a busy machine slows both alike.
  for (int r = 0; r < runs; ++r) {
    run_ours();
    run_forced();
    const auto start = std::chrono::steady_clock::now();
    fmpz_mpoly_gcd(fg, fab, fac, ctx);
    theirs.add(seconds_since(start));
  }
  const bool theirs_ok = flint_equals_plus_or_minus(fg, fa, ctx);
  for (auto* p : {fa, fb, fc, fab, fac, fg}) fmpz_mpoly_clear(p, ctx);
  fmpz_mpoly_ctx_clear(ctx);
  if (!theirs_ok) {
    std::printf("fmpz_mpoly_gcd did not give a up to sign\n");
    return 1;
  }
  std::printf("polynome_gcd %9.4f s   fmpz_mpoly_gcd %9.4f s   ratio %.2f   (best %.2f, route %s)\n", ours.median(),
              theirs.median(), ours.median() / theirs.median(), ours.best / theirs.best, route_name(route));
  std::printf("EZ gcd       %9.4f s   ratio %.2f   (forced, no budget)\n", ez.median(), ez.median() / theirs.median());
  std::printf("modular gcd  %9.4f s   ratio %.2f   (forced)\n", modular.median(), modular.median() / theirs.median());
#else
  for (int r = 0; r < runs; ++r) {
    run_ours();
    run_forced();
  }
  std::printf("polynome_gcd %9.4f s   (route %s; built without FLINT: no peer timing)\n", ours.best,
              route_name(route));
  std::printf("EZ gcd       %9.4f s   (forced, no budget)\n", ez.best);
  std::printf("modular gcd  %9.4f s   (forced)\n", modular.best);
#endif
  if (!run_dense_bivariate(runs)) return 1;
  if (!run_sparse_and_psr(runs)) return 1;
  return 0;
}
