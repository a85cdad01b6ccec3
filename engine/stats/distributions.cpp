// Densities, distribution functions and quantiles of six laws.
#include "stats/distributions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "arith/arith.h"
#include "elementary/binomial_command.h"
#include "elementary/command_table.h"
#include "elementary/erf_commands.h"
#include "elementary/exp_command.h"
#include "elementary/gamma_functions.h"
#include "elementary/integer_commands.h"
#include "elementary/rounding_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/primitives.h"
#include "integration/sum_command.h"
#include "session/interrupt.h"
#include "solve/newton.h"
#include "stats/distribution_commands.h"
#include "stats/special_functions.h"
#include "stats/upper_tails.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Newton's method for the quantiles: iterations, damped and polishing step
// bounds.
constexpr int quantile_iterations = 20;
constexpr double quantile_eps = 1e-5;
constexpr double quantile_eps2 = 1e-12;
// Up to this many trials the binomial quantile sums the exact density.
constexpr int binomial_exact_trials = 1000;
// How close to 1 a Poisson sum that stopped growing must be for its last
// k to be the quantile.
constexpr double poisson_sum_tolerance = 1e-8;
// The F law is computed for degrees 1 .. this.
constexpr int fisher_max_degrees = 300;
constexpr double inv_sqrt_two_pi = 0.3989422804014327;
constexpr double pi_double = 3.141592653589793;

// The number of elements of a list argument, 0 for anything else.
// The number of arguments of a distribution command; 0 (which every
// command refuses) when one of them is a list: the laws take numbers or
// expressions, and a list of degrees or points went into the polynomial
// arithmetic of lists (student([1,2,3],-1) did not end).
std::size_t arity(const gen& args) {
  if (args.type != _VECT) return 0;
  for (const gen& a : args.vect())
    if (a.type == _VECT) return 0;
  return args.vect().size();
}

gen node3(const function_ref& f, const gen& a, const gen& b, const gen& c) {
  return gen_symbolic(f, gen_from_vecteur(vecteur{a, b, c}));
}

gen two() { return gen(2); }

// A distribution function in doubles, increasing.
using double_cdf = std::function<double(double)>;

// The least double x with cdf(x) >= v (with strict, cdf(x) > v),
// 0 < v < 1, to the resolution of the doubles: a bracket grown from the
// guess (by factors of 2 on the positive half-line, by doubling steps on
// the whole line), then bisection, geometric while the bracket spans more
// than a factor 2 on one side of 0.
// False when cdf stays below v up to the largest doubles.
bool bisect_bound(const double_cdf& cdf, double v, bool strict, double guess, bool whole_line, double& x) {
  // below(t): t lies before the bound sought.
  const auto below = [&](double t) {
    const double c = cdf(t);
    return strict ? !(c > v) : c < v;
  };
  constexpr double limit = 1e300;
  if (!std::isfinite(guess) || (!whole_line && !(guess > 0))) guess = 1;
  double lo, hi;
  if (!below(guess)) {
    hi = guess;
    if (whole_line) {
      for (double step = std::max(1.0, std::fabs(guess));; step *= 2) {
        lo = hi - step;
        if (below(lo)) break;
        if (lo < -limit) return false;
        hi = lo;
      }
    } else {
      // The law has no mass below 0: cdf(0) = 0 < v ends the search.
      for (lo = hi / 2; lo > 0 && !below(lo); lo /= 2) hi = lo;
    }
  } else {
    lo = guess;
    for (double step = std::max(1.0, std::fabs(guess));; step *= 2) {
      hi = whole_line ? lo + step : lo * 2;
      if (!below(hi)) break;
      if (hi > limit) return false;
      lo = hi;
    }
  }
  // Each geometric step halves the exponent range, each arithmetic one
  // the bracket: a few hundred steps reach the spacing of the doubles.
  for (int i = 0; i < 400; ++i) {
    double mid;
    if (lo > 0 && hi > 2 * lo)
      mid = std::sqrt(lo) * std::sqrt(hi);
    else if (hi < 0 && lo < 2 * hi)
      mid = -std::sqrt(-lo) * std::sqrt(-hi);
    else
      mid = lo + (hi - lo) / 2;
    if (!(mid > lo && mid < hi)) break;
    (below(mid) ? lo : hi) = mid;
  }
  x = hi;
  return true;
}

// The quantile of v on a distribution function computed in doubles: the
// middle of the doubles x with cdf(x) = v, from the least x with
// cdf(x) >= v to the least with cdf(x) > v (where rounding leaves the
// function flat, as next to Student's median, its middle is the root).
bool bisect_quantile(const double_cdf& cdf, double v, double guess, bool whole_line, double& x) {
  double first, last;
  if (!bisect_bound(cdf, v, false, guess, whole_line, first)) return false;
  x = bisect_bound(cdf, v, true, first, whole_line, last) ? first + (last - first) / 2 : first;
  return true;
}

// The root of cdf(t) - y by Newton's method from start, then made exact
// to the resolution of the doubles by bisection on the double distribution
// function from that root. The solver alone is not enough: far in the
// tails its steps stop on the flat function, and for large degrees the
// density it differentiates to overflows in doubles (x^(n/2 - 1)), which
// stops it at its start. The unevaluated quantile when the distribution
// function never reaches y.
gen solve_quantile(const gen& cdf_of_t, const gen& t, const gen& ya, double start, const double_cdf& cdf,
                   bool whole_line, const gen& unevaluated, const eval_context* ctx) {
  const gen r = newton_solve(gen_sub(cdf_of_t, ya), t, gen(start), quantile_iterations, quantile_eps,
                             quantile_eps2, ctx);
  const double guess = r.type == _DOUBLE_ && std::isfinite(r.dbl) ? r.dbl : start;
  double x;
  if (bisect_quantile(cdf, ya.dbl, guess, whole_line, x)) return gen(x);
  return unevaluated;
}

// The distribution functions of the continuous laws in doubles, each
// computed on the side whose probability is the smaller one, so that small
// probabilities keep their relative accuracy. For Student the lower tail
// at x < 0 is the upper tail at -x; for F the lower tail of (m, n) at x is
// the upper tail of (n, m) at 1/x.
double student_cdf_double(int n, double x) {
  return x < 0 ? student_upper_tail(n, -x) : 1 - student_upper_tail(n, x);
}

double chisquare_cdf_double(int n, double x) {
  if (x <= 0) return 0;
  return x < n ? chisquare_lower_tail(n, x) : 1 - chisquare_upper_tail(n, x);
}

double fisher_cdf_double(int m, int n, double x) {
  if (x <= 0) return 0;
  const double upper = fisher_upper_tail(m, n, x);
  if (upper < 0.5) return 1 - upper;
  const double inverse = 1 / x;
  return std::isfinite(inverse) ? fisher_upper_tail(n, m, inverse) : 0;
}

// lgamma(n + 1) - lgamma(k + 1) - lgamma(n - k + 1) + k ln p + (n - k) ln(1 - p):
// the logarithm of the binomial density, 0 < p < 1.
double binomial_log_density(int n, int k, double p) {
  return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) + k * std::log(p) +
         (n - k) * std::log1p(-p);
}

// The binomial density in doubles from its logarithm, 0 <= k <= n,
// 0 <= p <= 1 (the ends p = 0 and p = 1 put all the mass on one k).
double binomial_density_double(int n, int k, double p) {
  if (p == 0) return k == 0 ? 1 : 0;
  if (p == 1) return k == n ? 1 : 0;
  return std::exp(binomial_log_density(n, k, p));
}

// exp(-lambda) lambda^k / k! from its logarithm, lambda > 0, k >= 0.
double poisson_density_double(double lambda, int k) {
  return std::exp(-lambda + k * std::log(lambda) - std::lgamma(k + 1.0));
}

// Trials from which the binomial density of a double p is computed from
// its logarithm at once: comb(n, k) would be a number of hundreds of
// digits only to leave the doubles.
constexpr int log_density_count = 1000;

// The density expression d when it is a finite double or not a double at
// all; otherwise (a factor left the doubles and the product is infinity
// or undef) the double from log_value.
template <class F>
gen finite_or(const gen& d, const eval_context* ctx, F log_value) {
  const gen v = gen_evalf_double(d, 1, ctx);
  if (v.type == _DOUBLE_ && std::isfinite(v.dbl)) return d;
  return gen(std::exp(log_value()));
}

bool positive_smallint(const gen& g) { return g.type == _SMALLINT_ && g.val > 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Densities

gen normal_density(const gen& mu, const gen& sigma, const gen& x, const eval_context* ctx) {
  const gen variance = gen_pow(sigma, two(), ctx);
  const gen coefficient = gen_inv(cmd_sqrt(gen_mul(gen_mul(two(), symbol_pi), variance), ctx), ctx);
  const gen exponent = gen_neg(gen_div(gen_pow(gen_sub(x, mu), two(), ctx), gen_mul(two(), variance)));
  return gen_mul(coefficient, cmd_exp(exponent, ctx));
}

gen binomial_density(const gen& n, const gen& k, const gen& p, const eval_context* ctx) {
  const bool numeric = n.type == _SMALLINT_ && k.type == _SMALLINT_ && 0 <= k.val && k.val <= n.val &&
                       p.type == _DOUBLE_ && p.dbl >= 0 && p.dbl <= 1;
  if (numeric && n.val > log_density_count) return gen(binomial_density_double(n.val, k.val, p.dbl));
  const gen d =
      gen_mul(gen_mul(gen_comb(n, k, ctx), gen_pow(p, k, ctx)), gen_pow(gen_sub(gen(1), p), gen_sub(n, k), ctx));
  if (!numeric) return d;
  return finite_or(d, ctx, [&] { return std::log(binomial_density_double(n.val, k.val, p.dbl)); });
}

gen poisson_density(const gen& lambda, const gen& k, const eval_context* ctx) {
  // A double lambda: k! leaves the doubles from 171 on, lambda^k and
  // exp(-lambda) (from 745 on) long before their product does, which
  // made the quotient 0 or undef; the logarithm keeps it.
  if (lambda.type == _DOUBLE_ && lambda.dbl > 0 && std::isfinite(lambda.dbl) && k.type == _SMALLINT_ && k.val >= 0)
    return gen(poisson_density_double(lambda.dbl, k.val));
  return gen_div(gen_mul(cmd_exp(gen_neg(lambda), ctx), gen_pow(lambda, k, ctx)), cmd_factorial(k));
}

// The continuous densities at a double x (x > 0 for chi-square and F)
// with machine-integer degrees are computed in doubles from their
// logarithms: the exact factors Gamma(n/2), (m/n)^(m/2) and the powers of
// x leave the doubles from a few hundred degrees on, and their quotient
// was infinity or undef (chisquare(300, 299.3), student(1000, 1.0)).
gen student_density(const gen& n, const gen& x, const eval_context* ctx) {
  const bool numeric = positive_smallint(n) && x.type == _DOUBLE_;
  const auto log_value = [&] {
    const double v = n.val;
    return std::lgamma((v + 1) / 2) - std::lgamma(v / 2) - 0.5 * std::log(v * pi_double) -
           (v + 1) / 2 * std::log1p(x.dbl * x.dbl / v);
  };
  if (numeric) return gen(std::exp(log_value()));
  const gen half_next = gen_div(gen_add(n, gen(1)), two());
  const gen ratio = gen_div(gen_Gamma(half_next, ctx), gen_Gamma(gen_div(n, two()), ctx));
  const gen scaled = gen_div(ratio, cmd_sqrt(gen_mul(n, symbol_pi), ctx));
  const gen base = gen_add(gen(1), gen_div(gen_pow(x, two(), ctx), n));
  return gen_mul(scaled, gen_pow(base, gen_neg(half_next), ctx));
}

gen chisquare_density(const gen& n, const gen& x, const eval_context* ctx) {
  // The law has no mass below 0 (the expression would extend it there).
  if (gen_is_strictly_positive(gen_neg(x), ctx)) return gen(0);
  const bool numeric = positive_smallint(n) && x.type == _DOUBLE_ && x.dbl > 0;
  const auto log_value = [&] {
    const double h = 0.5 * n.val;
    return (h - 1) * std::log(x.dbl) - 0.5 * x.dbl - std::lgamma(h) - h * std::log(2.0);
  };
  if (numeric) return gen(std::exp(log_value()));
  const gen half_n = gen_div(n, two());
  const gen numerator = gen_mul(gen_pow(x, gen_sub(half_n, gen(1)), ctx), cmd_exp(gen_neg(gen_div(x, two())), ctx));
  return gen_div(numerator, gen_mul(gen_Gamma(half_n, ctx), gen_pow(two(), half_n, ctx)));
}

gen fisher_density(const gen& m, const gen& n, const gen& x, const eval_context* ctx) {
  if (gen_is_positive(gen_neg(x), ctx)) return gen(0);
  const bool numeric = positive_smallint(m) && positive_smallint(n) && x.type == _DOUBLE_ && x.dbl > 0;
  const auto log_value = [&] {
    const double a = 0.5 * m.val, b = 0.5 * n.val, r = static_cast<double>(m.val) / n.val;
    const double log_beta = std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
    return a * std::log(r) - log_beta + (a - 1) * std::log(x.dbl) - (a + b) * std::log1p(r * x.dbl);
  };
  if (numeric) return gen(std::exp(log_value()));
  const gen ratio = gen_div(m, n);
  const gen half_m = gen_div(m, two());
  const gen head = gen_div(gen_pow(ratio, half_m, ctx), gen_Beta(half_m, gen_div(n, two()), ctx));
  const gen body = gen_mul(head, gen_pow(x, gen_sub(half_m, gen(1)), ctx));
  const gen base = gen_add(gen(1), gen_mul(ratio, x));
  return gen_mul(body, gen_pow(base, gen_neg(gen_div(gen_add(m, n), two())), ctx));
}

// ---------------------------------------------------------------------------
// Distribution functions

gen normal_cdf_standard(const gen& x, const eval_context* ctx) {
  return gen_div(gen_add(gen_erf(gen_mul(x, const_sqrt2_over_2), ctx), gen(1)), two());
}

// The definite sum is explicit only for bounds less than 100 apart; beyond,
// it looks for a closed form, which for a double probability is no sum of
// the densities (binomial_cdf(200, 0.5, 150) was the integer 1,
// poisson_cdf(150.0, 150) infinity). A double p or lambda with a count from
// 100 on is summed in doubles instead, over the smaller side of the law
// (one minus the sum of the other side past the mean), so that the
// probabilities near 1 keep their digits.
constexpr int explicit_sum_bound = 100;

gen binomial_cdf_sum(const gen& n, const gen& p, const gen& x, const eval_context* ctx) {
  const gen bound = cmd_floor(x, ctx);
  if (n.type == _SMALLINT_ && n.val >= 0 && p.type == _DOUBLE_ && p.dbl >= 0 && p.dbl <= 1 &&
      bound.type == _SMALLINT_ && bound.val >= explicit_sum_bound) {
    const int trials = n.val, last = bound.val;
    if (last >= trials) return gen(1.0);
    double s = 0;
    if (last < trials * p.dbl) {
      for (int k = 0; k <= last; ++k) {
        check_user_interruption();
        s += binomial_density_double(trials, k, p.dbl);
      }
      return gen(s);
    }
    for (int k = trials; k > last; --k) {
      check_user_interruption();
      s += binomial_density_double(trials, k, p.dbl);
    }
    return gen(1 - s);
  }
  const identifier id = identifier_from_cstring(" k");
  const gen k = gen_from_identifier(id);
  return sum_merge_rational_multiples(sum_definite(binomial_density(n, k, p, ctx), k, gen(0), bound, ctx));
}

gen poisson_cdf_sum(const gen& lambda, const gen& x, const eval_context* ctx) {
  const gen bound = cmd_floor(x, ctx);
  if (lambda.type == _DOUBLE_ && lambda.dbl > 0 && std::isfinite(lambda.dbl) && bound.type == _SMALLINT_ &&
      bound.val >= explicit_sum_bound) {
    const double l = lambda.dbl;
    const int last = bound.val;
    double s = 0;
    if (last < l) {
      for (int k = 0; k <= last; ++k) {
        check_user_interruption();
        s += poisson_density_double(l, k);
      }
      return gen(s);
    }
    // Past the mean the terms only shrink: stop where they no longer count.
    for (int k = last + 1; k < std::numeric_limits<int>::max(); ++k) {
      check_user_interruption();
      const double next = s + poisson_density_double(l, k);
      if (next == s) break;
      s = next;
    }
    return gen(1 - s);
  }
  const identifier id = identifier_from_cstring(" k");
  const gen k = gen_from_identifier(id);
  // The densities of the explicit sum share the factor exp(-lambda): for a
  // number lambda they differ by rational coefficients only, merged into
  // one multiple (poisson_cdf(2, 1.5) is 3*exp(-2)).
  return sum_merge_rational_multiples(sum_definite(poisson_density(lambda, k, ctx), k, gen(0), bound, ctx));
}

gen student_cdf_value(const gen& n, const gen& x1, const gen& x2, const eval_context* ctx) {
  return gen_sub(utpt_value(n, x1, ctx), utpt_value(n, x2, ctx));
}

gen chisquare_cdf_value(const gen& n, const gen& x1, const gen& x2, const eval_context* ctx) {
  return gen_sub(utpc_value(n, x1, ctx), utpc_value(n, x2, ctx));
}

gen fisher_cdf_value(const gen& m, const gen& n, const gen& x, const eval_context* ctx) {
  return gen_sub(gen(1), utpf_value(m, n, x, ctx));
}

// ---------------------------------------------------------------------------
// Quantiles

gen normal_icdf_standard(const gen& y, const eval_context* ctx) {
  const gen ya = gen_evalf_inline(y, 1, ctx);
  if (ya.type != _DOUBLE_ || ya.dbl < 0 || ya.dbl > 1) raise_bad_argument_value(nullptr);
  if (ya.dbl == 0) return minus_infinity;
  if (ya.dbl == 1) return plus_infinity;
  const double v = ya.dbl;
  const gen x = normal_upper_quantile(1 - v, ctx);
  double r;
  if (x.type == _DOUBLE_)
    r = x.dbl;
  else if (!bisect_quantile([](double t) { return normal_upper_tail(-t); }, v, 1, true, r))
    return gen_symbolic(fn_normal_icdf, ya);
  // The equation in erf knows v only to about 1e-16 in absolute value;
  // two Newton steps on the tail itself (erfc, accurate in relative value)
  // restore the digits of a quantile far out, and change none elsewhere.
  for (int step = 0; step < 2; ++step) {
    const double error = v <= 0.5 ? normal_upper_tail(-r) - v : (1 - v) - normal_upper_tail(r);
    const double density = std::exp(-0.5 * r * r) * inv_sqrt_two_pi;
    if (!(density > 0)) break;
    const double next = r - error / density;
    if (!std::isfinite(next)) break;
    r = next;
  }
  return gen(r);
}

gen binomial_icdf_search(const gen& n, const gen& p, const gen& y, const eval_context* ctx) {
  const gen ya = gen_evalf_inline(y, 1, ctx);
  if (ya.type == _DOUBLE_ && ya.dbl == 0) return gen(0);
  if (ya.type == _DOUBLE_ && ya.dbl == 1) return n;
  // An exact p is not taken: the search compares running sums with y.
  if (n.type != _SMALLINT_ || n.val < 0 || p.type != _DOUBLE_ || !(p.dbl >= 0 && p.dbl <= 1) ||
      ya.type != _DOUBLE_ || !(ya.dbl >= 0 && ya.dbl <= 1))
    return node3(fn_binomial_icdf, n, p, ya);
  const int trials = n.val;
  if (trials <= binomial_exact_trials) {
    gen s(0);
    for (int i = 0; i < trials; ++i) {
      check_user_interruption();
      s = gen_add(s, binomial_density(n, gen(i), p, ctx));
      if (!gen_is_greater_checked(ya, s, ctx)) return gen(i);
    }
    return n;
  }
  // Beyond 1000 trials comb(n, k) leaves the doubles while p^k or
  // (1 - p)^(n - k) underflows: the density is formed from its logarithm.
  if (p.dbl == 0) return gen(0);
  if (p.dbl == 1) return n;
  double s = 0;
  for (int i = 0; i < trials; ++i) {
    check_user_interruption();
    s += std::exp(binomial_log_density(trials, i, p.dbl));
    if (!(ya.dbl > s)) return gen(i);
  }
  return n;
}

gen poisson_icdf_search(const gen& lambda, const gen& y, const eval_context* ctx) {
  const gen ya = gen_evalf_inline(y, 1, ctx);
  if (ya.type == _DOUBLE_ && ya.dbl == 0) return gen(0);
  if (ya.type == _DOUBLE_ && ya.dbl == 1) return plus_infinity;
  const gen unevaluated = gen_symbolic2(fn_poisson_icdf, lambda, ya);
  if (ya.type != _DOUBLE_ || ya.dbl < 0 || ya.dbl > 1) return unevaluated;
  const double v = ya.dbl;
  const gen la = gen_evalf_inline(lambda, 1, ctx);
  if (la.type == _DOUBLE_ && (la.dbl < 0 || !std::isfinite(la.dbl))) return unevaluated;
  if (la.type == _DOUBLE_ && la.dbl > 0) {
    // exp(-lambda) lambda^k / k! from its logarithm: the factors leave the
    // doubles from lambda near 150 on while the density does not.
    const double l = la.dbl, log_l = std::log(l);
    double s = 0;
    for (int k = 0; k < std::numeric_limits<int>::max(); ++k) {
      check_user_interruption();
      const double next = s + std::exp(-l + k * log_l - std::lgamma(k + 1.0));
      if (!(v > next)) return gen(k);
      // Below the mode the first terms may underflow to 0: only past it
      // does a sum that stops growing mean that y is out of reach.
      if (!(next > s) && k > l) return std::fabs(1 - next) <= poisson_sum_tolerance ? gen(k) : unevaluated;
      s = next;
    }
    return unevaluated;
  }
  // An exact or symbolic lambda: the exact running sum.
  gen s(0);
  double last = -1;
  for (int k = 0;; ++k) {
    check_user_interruption();
    s = gen_add(s, poisson_density(lambda, gen(k), ctx));
    if (!gen_is_greater_checked(ya, s, ctx)) return gen(k);
    const gen sa = gen_evalf_double(s, 1, ctx);
    if (sa.type != _DOUBLE_) return unevaluated;
    if (!(sa.dbl > last)) return std::fabs(1 - sa.dbl) <= poisson_sum_tolerance ? gen(k) : unevaluated;
    last = sa.dbl;
  }
}

gen student_icdf_value(const gen& n, const gen& y, const eval_context* ctx) {
  const gen ya = gen_evalf_inline(y, 1, ctx);
  if (ya.type == _DOUBLE_ && ya.dbl == 0) return minus_infinity;
  if (ya.type == _DOUBLE_ && ya.dbl == 1) return plus_infinity;
  const gen unevaluated = gen_symbolic2(fn_student_icdf, n, ya);
  if (n.type != _SMALLINT_ || ya.type != _DOUBLE_ || ya.dbl < 0 || ya.dbl > 1) return unevaluated;
  if (n.val <= 0) raise_bad_argument_value(nullptr);
  const double start = student_quantile_start(n.val, 1 - ya.dbl, ctx);
  const identifier id = identifier_from_cstring(" x");
  const gen x = gen_from_identifier(id);
  const int k = n.val;
  return solve_quantile(student_cdf_value(n, minus_infinity, x, ctx), x, ya, start,
                        [k](double t) { return student_cdf_double(k, t); }, true, unevaluated, ctx);
}

gen chisquare_icdf_value(const gen& n, const gen& y, const eval_context* ctx) {
  const gen ya = gen_evalf_inline(y, 1, ctx);
  if (ya.type == _DOUBLE_ && ya.dbl == 0) return gen(0);
  if (ya.type == _DOUBLE_ && ya.dbl == 1) return plus_infinity;
  const gen unevaluated = gen_symbolic2(fn_chisquare_icdf, n, ya);
  if (n.type != _SMALLINT_ || ya.type != _DOUBLE_ || ya.dbl < 0 || ya.dbl > 1) return unevaluated;
  if (n.val <= 0) raise_bad_argument_value(nullptr);
  const double start = chisquare_quantile_start(n.val, 1 - ya.dbl, ctx);
  const identifier id = identifier_from_cstring(" z");
  const gen z = gen_from_identifier(id);
  const int k = n.val;
  return solve_quantile(gen_sub(gen(1), utpc_value(n, z, ctx)), z, ya, start,
                        [k](double t) { return chisquare_cdf_double(k, t); }, false, unevaluated, ctx);
}

gen fisher_icdf_value(const gen& m, const gen& n, const gen& y, const eval_context* ctx) {
  const gen ya = gen_evalf_inline(y, 1, ctx);
  if (ya.type == _DOUBLE_ && ya.dbl == 0) return gen(0);
  if (ya.type == _DOUBLE_ && ya.dbl == 1) return plus_infinity;
  // The node is built with snedecor_icdf, the name it prints with.
  const gen unevaluated = node3(fn_snedecor_icdf, m, n, ya);
  if (m.type != _SMALLINT_ || n.type != _SMALLINT_ || ya.type != _DOUBLE_ || ya.dbl < 0 || ya.dbl > 1)
    return unevaluated;
  if (m.val <= 0 || m.val > fisher_max_degrees || n.val <= 0 || n.val > fisher_max_degrees)
    raise_invalid_dimension(nullptr);
  const double start = fisher_quantile_start(m.val, n.val, 1 - ya.dbl, ctx);
  const identifier id = identifier_from_cstring(" z");
  const gen z = gen_from_identifier(id);
  const int a = m.val, b = n.val;
  return solve_quantile(fisher_cdf_value(m, n, z, ctx), z, ya, start,
                        [a, b](double t) { return fisher_cdf_double(a, b, t); }, false, unevaluated, ctx);
}

// ---------------------------------------------------------------------------
// Command handlers

gen cmd_normald(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return normal_density(gen(0), gen(1), args, ctx);
  if (arity(args) != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  return normal_density(a[0], a[1], a[2], ctx);
}

gen cmd_normal_cdf(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return normal_cdf_standard(args, ctx);
  const vecteur& a = args.vect();
  switch (a.size()) {
    case 2:
      return gen_sub(normal_cdf_standard(a[1], ctx), normal_cdf_standard(a[0], ctx));
    case 3:
      return normal_cdf_standard(gen_div(gen_sub(a[2], a[0]), a[1]), ctx);
    case 4:
      return gen_sub(normal_cdf_standard(gen_div(gen_sub(a[3], a[0]), a[1]), ctx),
                     normal_cdf_standard(gen_div(gen_sub(a[2], a[0]), a[1]), ctx));
    default:
      raise_bad_argument_value(nullptr);
  }
}

gen cmd_normal_icdf(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return normal_icdf_standard(args, ctx);
  if (arity(args) != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  return gen_add(a[0], gen_mul(a[1], normal_icdf_standard(a[2], ctx)));
}

gen cmd_binomial(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size == 2) return gen_comb(args.vect()[0], args.vect()[1], ctx);
  if (size == 3) return binomial_density(args.vect()[0], args.vect()[1], args.vect()[2], ctx);
  raise_bad_argument_value(nullptr);
}

gen cmd_binomial_cdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 3 && size != 4) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 3) return binomial_cdf_sum(a[0], a[1], a[2], ctx);
  return sum_merge_rational_multiples(
      gen_sub(binomial_cdf_sum(a[0], a[1], a[3], ctx), binomial_cdf_sum(a[0], a[1], a[2], ctx)));
}

gen cmd_binomial_icdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 3 && size != 4) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 3) return binomial_icdf_search(a[0], a[1], a[2], ctx);
  return gen_sub(binomial_icdf_search(a[0], a[1], a[3], ctx), binomial_icdf_search(a[0], a[1], a[2], ctx));
}

gen cmd_poisson(const gen& args, const eval_context* ctx) {
  if (arity(args) != 2) raise_bad_argument_value(nullptr);
  return poisson_density(args.vect()[0], args.vect()[1], ctx);
}

gen cmd_poisson_cdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 2) return poisson_cdf_sum(a[0], a[1], ctx);
  return sum_merge_rational_multiples(gen_sub(poisson_cdf_sum(a[0], a[2], ctx), poisson_cdf_sum(a[0], a[1], ctx)));
}

gen cmd_poisson_icdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 2) return poisson_icdf_search(a[0], a[1], ctx);
  return gen_sub(poisson_icdf_search(a[0], a[2], ctx), poisson_icdf_search(a[0], a[1], ctx));
}

gen cmd_student(const gen& args, const eval_context* ctx) {
  if (arity(args) != 2) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  const gen d = student_density(a[0], a[1], ctx);
  return a[1].type == _DOUBLE_ ? gen_evalf_inline(d, 1, ctx) : d;
}

gen cmd_student_cdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 2) return student_cdf_value(a[0], minus_infinity, a[1], ctx);
  return student_cdf_value(a[0], a[1], a[2], ctx);
}

gen cmd_student_icdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 2) return student_icdf_value(a[0], a[1], ctx);
  return gen_sub(student_icdf_value(a[0], a[2], ctx), student_icdf_value(a[0], a[1], ctx));
}

gen cmd_chisquare(const gen& args, const eval_context* ctx) {
  if (arity(args) != 2) raise_bad_argument_value(nullptr);
  return chisquare_density(args.vect()[0], args.vect()[1], ctx);
}

gen cmd_chisquare_cdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 2) return chisquare_cdf_value(a[0], gen(0), a[1], ctx);
  return chisquare_cdf_value(a[0], a[1], a[2], ctx);
}

gen cmd_chisquare_icdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 2) return chisquare_icdf_value(a[0], a[1], ctx);
  return gen_sub(chisquare_icdf_value(a[0], a[2], ctx), chisquare_icdf_value(a[0], a[1], ctx));
}

gen cmd_fisher(const gen& args, const eval_context* ctx) {
  if (arity(args) != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  return fisher_density(a[0], a[1], a[2], ctx);
}

gen cmd_fisher_cdf(const gen& args, const eval_context* ctx) {
  if (arity(args) != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  return fisher_cdf_value(a[0], a[1], a[2], ctx);
}

gen cmd_fisher_icdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 3 && size != 4) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 3) return fisher_icdf_value(a[0], a[1], a[2], ctx);
  return gen_sub(fisher_icdf_value(a[0], a[1], a[3], ctx), fisher_icdf_value(a[0], a[1], a[2], ctx));
}

}  // namespace zarn
