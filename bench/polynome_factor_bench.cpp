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
// Then univariate factorisations, beside FLINT's fmpz_poly_factor: the
// Swinnerton-Dyer polynomials S5 and S6 (degrees 32 and 64, irreducible
// over the integers but split into linear or quadratic factors modulo
// every prime, the hard case of the recombination) and x^600 - 1 (its 24
// cyclotomic factors). The engine's factors times its content are checked
// to give the input and to be FLINT's factors up to order and sign, with
// the same multiplicities.
//
// Times are medians of the runs (the best run beside it).
//
//   bench_polynome_factor [runs [univariate]]    (default 5 runs of all rows)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "startup.h"
#include "arith/add.h"
#include "arith/mul.h"
#include "arith/iquo.h"

#ifdef ZARN_BENCH_WITH_FLINT
#include <flint/flint.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_mpoly_factor.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>
#endif

#include "bench_common.h"

namespace {

using zarn_bench::seconds_since;
using zarn_bench::timing;
#ifdef ZARN_BENCH_WITH_FLINT
using zarn_bench::flint_equals_plus_or_minus;
using zarn_bench::flint_from_univariate;
using zarn_bench::flint_poly_equals_plus_or_minus;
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

// The polynomial of one variable sum c[i] x^i.
polynome univariate(const std::vector<gen>& c) {
  polynome p(1);
  for (std::size_t i = c.size(); i-- > 0;)
    if (!(c[i].type == zarn::_SMALLINT_ && c[i].val == 0))
      p.coord.push_back(zarn::monomial(c[i], zarn::index_m(zarn::index_t{static_cast<int>(i)})));
  return p;
}

// The Swinnerton-Dyer polynomial S_n, the product of x - sum(+-sqrt(p_i))
// over the first n primes and all signs: S_k(x) = S_(k-1)(x + s) *
// S_(k-1)(x - s) with s = sqrt(p_k), that is A^2 - p_k B^2 where
// S_(k-1)(x + s) = A(x) + s B(x). Dense coefficients, constant first.
std::vector<gen> swinnerton_dyer(int n) {
  const int primes[] = {2, 3, 5, 7, 11, 13, 17, 19};
  std::vector<gen> s{gen(0), gen(1)};  // x
  for (int k = 0; k < n; ++k) {
    const gen prime(primes[k]);
    const std::size_t d = s.size() - 1;
    std::vector<gen> a(d + 1, gen(0)), b(d + 1, gen(0));
    // (x + s)^i = sum_j C(i, j) x^j s^(i - j), s^(2m) = p^m.
    for (std::size_t i = 0; i <= d; ++i) {
      gen binomial(1), power(1);  // C(i, j) and p^floor((i - j) / 2), j from i down
      for (std::size_t j = i + 1; j-- > 0;) {
        const std::size_t e = i - j;
        const gen term = s[i] * binomial * power;
        if (e % 2 == 0)
          a[j] = a[j] + term;
        else
          b[j] = b[j] + term;
        // next j - 1: C(i, j - 1) = C(i, j) * j / (i - j + 1)
        if (j > 0) binomial = zarn::gen_iquo(binomial * gen(static_cast<int>(j)), gen(static_cast<int>(e + 1)));
        if (e % 2 == 1) power = power * prime;
      }
    }
    std::vector<gen> next(2 * d + 1, gen(0));
    for (std::size_t i = 0; i <= d; ++i)
      for (std::size_t j = 0; j <= d; ++j) next[i + j] = next[i + j] + a[i] * a[j] - prime * b[i] * b[j];
    s = next;
  }
  return s;
}

// The engine's factorisation of p into content and factors, timed into t.
void factor_timed(const polynome& p, polynome& content, std::vector<zarn::polynome_mult>& factors, timing& t) {
  factors.clear();
  const auto start = std::chrono::steady_clock::now();
  zarn::polynome_factor(p, content, factors, false, false, false, gen(1));
  t.add(seconds_since(start));
}

// The content times the factors to their multiplicities is p.
bool multiplies_back(const polynome& p, const polynome& content, const std::vector<zarn::polynome_mult>& factors) {
  polynome back = content;
  for (const auto& g : factors) back = zarn::polynome_mul(back, zarn::Tpow(g.fact, g.mult));
  return zarn::polynome_equal(back, p);
}

// One univariate row; false when a result is wrong.
bool run_univariate(const char* name, const polynome& p, int runs) {
  timing ours;
  polynome content(1);
  std::vector<zarn::polynome_mult> factors;
  auto run_ours = [&] { factor_timed(p, content, factors, ours); };
  run_ours();
  if (!multiplies_back(p, content, factors)) {
    std::printf("%s: the engine's factors do not multiply back to the input\n", name);
    return false;
  }
#ifdef ZARN_BENCH_WITH_FLINT
  fmpz_poly_t fp, base;
  fmpz_poly_init(fp);
  fmpz_poly_init(base);
  flint_from_univariate(fp, p);
  fmpz_poly_factor_t ff;
  fmpz_poly_factor_init(ff);
  timing theirs;
  for (int r = 0; r < runs; ++r) {
    run_ours();
    fmpz_poly_factor_clear(ff);
    fmpz_poly_factor_init(ff);
    const auto start = std::chrono::steady_clock::now();
    fmpz_poly_factor(ff, fp);
    theirs.add(seconds_since(start));
  }
  // Every engine factor of positive degree is one of FLINT's, with its
  // multiplicity, each used once.
  std::vector<bool> used(static_cast<std::size_t>(ff->num), false);
  std::size_t matched = 0, nonconstant = 0;
  for (const auto& g : factors) {
    if (g.fact.coord.empty() || g.fact.coord.front().index[0] == 0) continue;
    ++nonconstant;
    flint_from_univariate(base, g.fact);
    for (slong i = 0; i < ff->num; ++i)
      if (!used[static_cast<std::size_t>(i)] && ff->exp[i] == g.mult && flint_poly_equals_plus_or_minus(base, ff->p + i)) {
        used[static_cast<std::size_t>(i)] = true;
        ++matched;
        break;
      }
  }
  const bool same = matched == nonconstant && matched == static_cast<std::size_t>(ff->num);
  fmpz_poly_factor_clear(ff);
  fmpz_poly_clear(fp);
  fmpz_poly_clear(base);
  if (!same) {
    std::printf("%s: the engine's factors are not FLINT's\n", name);
    return false;
  }
  std::printf("%-10s %3zu factors   polynome_factor %9.5f s   fmpz_poly_factor %9.5f s   ratio %.2f   (best %.2f)\n",
              name, matched, ours.median(), theirs.median(), ours.median() / theirs.median(), ours.best / theirs.best);
#else
  for (int r = 1; r < runs; ++r) run_ours();
  std::printf("%-10s %3zu factors   polynome_factor %9.5f s\n", name, factors.size(), ours.median());
#endif
  return true;
}

// One univariate row in a child process given row_seconds_limit seconds:
// a factorisation that takes longer (the subset search of the
// recombination grows exponentially with the number of modular factors)
// is reported, FLINT's time beside it, and the other rows still run.
constexpr int row_seconds_limit = 120;

bool run_univariate_limited(const char* name, const polynome& p, int runs) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return run_univariate(name, p, runs);
  if (child == 0) std::_Exit(run_univariate(name, p, runs) ? 0 : 1);
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (seconds_since(start) > row_seconds_limit) break;
    usleep(20000);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
#ifdef ZARN_BENCH_WITH_FLINT
  fmpz_poly_t fp;
  fmpz_poly_init(fp);
  flint_from_univariate(fp, p);
  fmpz_poly_factor_t ff;
  fmpz_poly_factor_init(ff);
  const auto flint_start = std::chrono::steady_clock::now();
  fmpz_poly_factor(ff, fp);
  const double flint_seconds = seconds_since(flint_start);
  fmpz_poly_factor_clear(ff);
  fmpz_poly_clear(fp);
  std::printf("%-10s polynome_factor did not finish within %d s   fmpz_poly_factor %9.5f s\n", name,
              row_seconds_limit, flint_seconds);
#else
  std::printf("%-10s polynome_factor did not finish within %d s\n", name, row_seconds_limit);
#endif
  return true;
}

bool run_univariate_rows(int runs) {
  bool ok = true;
  for (int n : {5, 6}) {
    const std::vector<gen> c = swinnerton_dyer(n);
    const polynome s = univariate(c);
#ifdef ZARN_BENCH_WITH_FLINT
    // The construction checked against FLINT's own.
    fmpz_poly_t ours_s, theirs_s;
    fmpz_poly_init(ours_s);
    fmpz_poly_init(theirs_s);
    flint_from_univariate(ours_s, s);
    fmpz_poly_swinnerton_dyer(theirs_s, static_cast<ulong>(n));
    const bool same = fmpz_poly_equal(ours_s, theirs_s);
    fmpz_poly_clear(ours_s);
    fmpz_poly_clear(theirs_s);
    if (!same) {
      std::printf("S%d: the construction differs from FLINT's\n", n);
      return false;
    }
#endif
    ok = run_univariate_limited(n == 5 ? "S5" : "S6", s, runs) && ok;
  }
  std::vector<gen> c(601, gen(0));
  c[600] = gen(1);
  c[0] = gen(-1);
  ok = run_univariate_limited("x^600-1", univariate(c), runs) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  zarn::engine_startup();
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // A second argument runs the univariate rows alone.
  if (argc > 2 && std::string(argv[2]) == "univariate") return run_univariate_rows(runs) ? 0 : 1;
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
  auto run_ours = [&] { factor_timed(p, content, factors, ours); };
  run_ours();
  std::printf("factor(f*(f+1)), f = (1+x+y+z+t)^7, %zu terms, %d runs\n", p.coord.size(), runs);
  if (!expected_factors(factors, want)) {
    std::printf("polynome_factor did not find the expected factors\n");
    return 1;
  }
  if (!multiplies_back(p, content, factors)) {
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
  std::printf("polynome_factor %9.4f s   fmpz_mpoly_factor %9.4f s   ratio %.2f   (best %.2f)\n", ours.median(),
              theirs.median(), ours.median() / theirs.median(), ours.best / theirs.best);
#else
  for (int r = 1; r < runs; ++r) run_ours();
  std::printf("polynome_factor %9.4f s   (built without FLINT: no peer timing)\n", ours.median());
#endif
  return run_univariate_rows(runs) ? 0 : 1;
}
