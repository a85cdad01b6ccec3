// Densities, distribution functions and quantiles of six laws.
#include "stats/distributions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "arith/arith.h"
#include "elementary/binomial_command.h"
#include "elementary/commands.h"
#include "elementary/erf_commands.h"
#include "elementary/exp_command.h"
#include "elementary/gamma_functions.h"
#include "elementary/integer_commands.h"
#include "elementary/rounding_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/primitives.h"
#include "integration/sum_command.h"
#include "normal/normal.h"
#include "session/interrupt.h"
#include "solve/newton.h"
#include "stats/distribution_commands.h"
#include "values/construct.h"
#include "stats/incomplete_gamma.h"
#include "stats/saddle_point.h"
#include "stats/special_functions.h"
#include "stats/upper_tails.h"
#include "values/bigint.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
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
// Up to these degrees the continuous quantiles start from Newton's method
// on the symbolic distribution function; beyond, its derivative (the
// density with Gamma(n/2) as an exact number of a million digits for
// 10^6 degrees) costs far more than the bisection that makes the quantile
// exact anyway, and the bisection starts from the approximate start.
constexpr int newton_start_degrees = 1000;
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
                   bool whole_line, const gen& unevaluated, int degrees, const eval_context* ctx) {
  double guess = start;
  if (degrees <= newton_start_degrees) {
    const gen r = newton_solve(gen_sub(cdf_of_t, ya), t, gen(start), quantile_iterations, quantile_eps,
                               quantile_eps2, ctx);
    if (r.type == _DOUBLE_ && std::isfinite(r.dbl)) guess = r.dbl;
  }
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

// A parameter whose value is a real number must satisfy ok(value), and a
// complex number never does: a law outside the range of its parameters
// has no probabilities (binomial(10, 3, 3/2) was -405/128, poisson(-2, 3)
// negative). A symbolic parameter is taken as it is.
template <class F>
void require_parameter(const gen& g, F ok, const eval_context* ctx) {
  const gen v = gen_evalf_double(g, 1, ctx);
  if (v.type == _DOUBLE_) {
    if (!ok(v.dbl)) raise_bad_argument_value(nullptr);
  } else if (v.type == _COMPLEX) {
    raise_bad_argument_value(nullptr);
  }
}

void require_trials(const gen& n, const eval_context* ctx) {
  require_parameter(n, [](double d) { return d >= 0 && d == std::floor(d); }, ctx);
}
void require_probability(const gen& p, const eval_context* ctx) {
  require_parameter(p, [](double d) { return d >= 0 && d <= 1; }, ctx);
}
void require_mean(const gen& lambda, const eval_context* ctx) {
  require_parameter(lambda, [](double d) { return d >= 0; }, ctx);
}
// Standard deviations and degrees of freedom.
void require_positive(const gen& g, const eval_context* ctx) {
  require_parameter(g, [](double d) { return d > 0; }, ctx);
}

// b^e, with b^0 = 1 for every b: the densities at the ends of their laws
// meet 0^0 (binomial(9, 9, 1), poisson(0, 0)), which the arithmetic
// leaves undefined.
gen power_or_one(const gen& b, const gen& e, const eval_context* ctx) {
  return gen_is_exactly_zero(e) ? gen(1) : gen_pow(b, e, ctx);
}

// A bound as a double: a finite double approximation or an infinity.
bool bound_double(const gen& x, double& d, const eval_context* ctx) {
  if (gen_equal(x, plus_infinity)) {
    d = INFINITY;
    return true;
  }
  if (gen_equal(x, minus_infinity)) {
    d = -INFINITY;
    return true;
  }
  const gen v = gen_evalf_double(x, 1, ctx);
  if (v.type != _DOUBLE_ || std::isnan(v.dbl)) return false;
  d = v.dbl;
  return true;
}

// The two tails of a law at one point: P(X <= x) and P(X > x).
struct law_tails {
  double lower, upper;
};

// P(a < X <= b) from the tails at both bounds, taken on the side of the
// law that keeps the digits: two upper tails when a is past the middle,
// two lower tails when b is before it, else the complement of both far
// tails.
template <class F>
double probability_between(double a, double b, double middle, F tails) {
  if (!(a < b)) return 0;
  const law_tails ta = tails(a), tb = tails(b);
  if (a >= middle) return ta.upper - tb.upper;
  if (b <= middle) return tb.lower - ta.lower;
  return 1 - ta.lower - tb.upper;
}

// The binomial law of n trials and probability p at k (a count, any
// real taken down to an integer).
law_tails binomial_tails_at(double n, double p, double x) {
  const double k = std::floor(x);
  if (k < 0) return {0, 1};
  if (k >= n) return {1, 0};
  if (p == 0) return {1, 0};
  if (p == 1) return {0, 1};
  law_tails t;
  binomial_tails(n, p, k, t.lower, t.upper);
  return t;
}

// The Poisson law of mean lambda at x: P(X <= k) = Q(k + 1, lambda).
law_tails poisson_tails_at(double lambda, double x) {
  const double k = std::floor(x);
  if (k < 0) return {0, 1};
  if (lambda == 0 || std::isinf(k)) return {1, 0};
  law_tails t;
  gamma_tails(k + 1, lambda, t.upper, t.lower);
  return t;
}

// A count of trials n >= 0 that a double holds exactly (up to 2^53), as
// that double: 10^10 trials are counted beyond machine integers.
bool trials_count(const gen& n, double& trials) {
  if (n.type == _SMALLINT_) {
    trials = n.val;
    return n.val >= 0;
  }
  if (n.type != _BIGINT || mpz_sgn(mpz_holder(n).z) < 0 || mpz_sizeinbase(mpz_holder(n).z, 2) > 53) return false;
  trials = mpz_get_d(mpz_holder(n).z);
  return true;
}

// The numeric binomial law: a count of trials (trials_count) and a double p.
bool binomial_numeric(const gen& n, const gen& p, double& trials) {
  return trials_count(n, trials) && p.type == _DOUBLE_ && p.dbl >= 0 && p.dbl <= 1;
}

// The mean of a Poisson law as a finite double >= 0, when it has one.
bool poisson_mean_double(const gen& lambda, double& l, const eval_context* ctx) {
  const gen v = gen_evalf_double(lambda, 1, ctx);
  if (v.type != _DOUBLE_ || !std::isfinite(v.dbl) || v.dbl < 0) return false;
  l = v.dbl;
  return true;
}

// The least integer k in (lo, hi] with reached(k), reached(hi) holding and
// reached(lo) not, by bisection: about log2(hi - lo) steps. Past 2^53 the
// doubles no longer hold every integer, and the bisection stops at their
// resolution.
template <class F>
double least_integer_reaching(double lo, double hi, F reached) {
  while (hi - lo > 1) {
    const double mid = std::floor(lo + (hi - lo) / 2);
    if (!(mid > lo && mid < hi)) break;
    (reached(mid) ? hi : lo) = mid;
  }
  return hi;
}

// The quantile predicate F(k) >= y of a discrete law, compared on the
// side that keeps the digits: P(X > k) <= 1 - y when y > 1/2 (1 - y is
// exact there).
template <class F>
auto quantile_reached(double y, F tails) {
  return [y, tails](double k) {
    const law_tails t = tails(k);
    return y <= 0.5 ? t.lower >= y : t.upper <= 1 - y;
  };
}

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
  const gen d = gen_mul(gen_mul(gen_comb(n, k, ctx), power_or_one(p, k, ctx)),
                        power_or_one(gen_sub(gen(1), p), gen_sub(n, k), ctx));
  if (!numeric) return d;
  return finite_or(d, ctx, [&] { return std::log(binomial_density_double(n.val, k.val, p.dbl)); });
}

gen poisson_density(const gen& lambda, const gen& k, const eval_context* ctx) {
  // A double lambda: k! leaves the doubles from 171 on, lambda^k and
  // exp(-lambda) (from 745 on) long before their product does, which
  // made the quotient 0 or undef; the logarithm keeps it.
  if (lambda.type == _DOUBLE_ && lambda.dbl > 0 && std::isfinite(lambda.dbl) && k.type == _SMALLINT_ && k.val >= 0)
    return gen(poisson_density_double(lambda.dbl, k.val));
  return gen_div(gen_mul(cmd_exp(gen_neg(lambda), ctx), power_or_one(lambda, k, ctx)), cmd_factorial(k));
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
  // Exact degrees and point: the quotient of Gamma values in normal form.
  return exact_constant_normal(gen_mul(scaled, gen_pow(base, gen_neg(half_next), ctx)), ctx);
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
  return exact_constant_normal(gen_mul(body, gen_pow(base, gen_neg(gen_div(gen_add(m, n), two())), ctx)), ctx);
}

// ---------------------------------------------------------------------------
// Distribution functions

// Numeric values are computed on the side of the law that keeps their
// digits: the lower normal tail as erfc(-x/sqrt(2))/2 (through
// (erf + 1)/2 it cancelled, normal_cdf(-12.0) was 0.0 for 1.78e-33), the
// lower tails of the other laws from their own series rather than as one
// minus an upper tail near 1 (chisquare_cdf(20000, 19000.0) lost 5
// digits), and the probability between two bounds in one tail as the
// difference of two tails there.

namespace {

// erfc(x sqrt(2)/2)/2, the upper tail of the standard normal law (0 and 1
// at the infinities).
gen normal_upper_tail_value(const gen& x, const eval_context* ctx) {
  if (gen_equal(x, plus_infinity)) return gen(0);
  if (gen_equal(x, minus_infinity)) return gen(1);
  return gen_div(gen_erfc(gen_mul(x, const_sqrt2_over_2), ctx), two());
}

// x is a number decided below (above) 0.
bool numeric_below_zero(const gen& x, const eval_context* ctx) {
  double d;
  return bound_double(x, d, ctx) && std::isfinite(d) && d < 0;
}
bool numeric_above_zero(const gen& x, const eval_context* ctx) {
  double d;
  return bound_double(x, d, ctx) && std::isfinite(d) && d > 0;
}

}  // namespace

gen normal_cdf_standard(const gen& x, const eval_context* ctx) {
  if (numeric_below_zero(x, ctx)) return normal_upper_tail_value(gen_neg(x), ctx);
  return gen_div(gen_add(gen_erf(gen_mul(x, const_sqrt2_over_2), ctx), gen(1)), two());
}

gen normal_cdf_between(const gen& z1, const gen& z2, const eval_context* ctx) {
  // Both bounds in the upper tail: the difference of the two upper tails.
  double d2;
  if (numeric_above_zero(z1, ctx) && bound_double(z2, d2, ctx))
    return gen_sub(normal_upper_tail_value(z1, ctx), normal_upper_tail_value(z2, ctx));
  return gen_sub(normal_cdf_standard(z2, ctx), normal_cdf_standard(z1, ctx));
}

// The definite sum is explicit only for bounds less than 100 apart; beyond,
// it looks for a closed form, which for a double probability is no sum of
// the densities (binomial_cdf(200, 0.5, 150) was the integer 1,
// poisson_cdf(150.0, 150) infinity). A double p or lambda with a count from
// 100 on is computed in doubles instead, from the far tail of the law
// (binomial: its densities summed from the bound away from the mean;
// Poisson: the incomplete Gamma function), so that the probabilities near
// 1 keep their digits and the cost does not grow with the count.
constexpr int explicit_sum_bound = 100;

namespace {

// The distribution function of a law with all its mass at one count c
// (a probability 0 or 1, a mean 0): 1 from c on, 0 below, a double when
// the parameter is one. False when the bound or c is not a number.
bool point_mass_cdf(const gen& c, const gen& bound, bool approximate, gen& result, const eval_context* ctx) {
  double at, b;
  if (!bound_double(c, at, ctx) || !bound_double(bound, b, ctx)) return false;
  const int v = b >= at ? 1 : 0;
  result = approximate ? gen(static_cast<double>(v)) : gen(v);
  return true;
}

// The value of g is exactly zero or one (exact, or a double).
bool numeric_equals(const gen& g, double v) {
  return (g.type == _DOUBLE_ && g.dbl == v) || (g.type == _SMALLINT_ && g.val == v);
}

// The exact sums of the densities of an exact law cost some count times the
// size of their terms: beyond this estimate (a few seconds of digit work,
// binomial_cdf(5000, 1/2, 2500) stays exact) the distribution function is
// computed in doubles, as for a double parameter; binomial_cdf(2*10^9, 1/2, 10^9-5) would have summed a billion
// fractions of 600 million digits.
constexpr double exact_sum_budget = 4e8;

// The size in bits of an exact number's digits: a rational number its
// numerator's and denominator's, another constant (sqrt(2)/2) a word.
double exact_size_bits(const gen& g) {
  if (gen_is_integer(g)) return static_cast<double>(mpz_sizeinbase(mpz_holder(g).z, 2));
  if (g.type == _FRAC) return exact_size_bits(g.frac().num) + exact_size_bits(g.frac().den);
  return 64;
}

// g is an exact number (not a double, no variable) of double value d.
bool exact_constant(const gen& g, double& d, const eval_context* ctx) {
  if (g.type == _DOUBLE_) return false;
  const gen v = gen_evalf_double(g, 1, ctx);
  if (v.type != _DOUBLE_ || !std::isfinite(v.dbl)) return false;
  d = v.dbl;
  return true;
}

// For a count of trials n (trials_count), an exact probability p and an integer bound
// (floored) whose exact sum is beyond exact_sum_budget: p and the bound as
// doubles. Each term's binomial coefficient has some n log2(n) bits.
bool binomial_sum_too_costly(const gen& n, const gen& p, const gen& bound, double& q, double& k,
                             const eval_context* ctx) {
  double trials;
  if (!trials_count(n, trials) || !gen_is_integer(bound) || !exact_constant(p, q, ctx) ||
      !exact_constant(bound, k, ctx) || !(q >= 0 && q <= 1))
    return false;
  const double terms = std::min(std::max(k, 0.0), trials) + 1;
  return terms * trials * (exact_size_bits(p) + std::log2(trials + 1)) > exact_sum_budget;
}

// The same for an exact mean lambda: the k-th term's size grows with
// k log2(lambda) and log2(k!).
bool poisson_sum_too_costly(const gen& lambda, const gen& bound, double& l, double& k, const eval_context* ctx) {
  if (!gen_is_integer(bound) || !exact_constant(lambda, l, ctx) || l < 0 || !exact_constant(bound, k, ctx))
    return false;
  const double terms = std::max(k, 0.0) + 1;
  return terms * terms * (exact_size_bits(lambda) + std::log2(terms + 1)) > exact_sum_budget;
}

}  // namespace

gen binomial_cdf_sum(const gen& n, const gen& p, const gen& x, const eval_context* ctx) {
  require_trials(n, ctx);
  require_probability(p, ctx);
  const gen bound = cmd_floor(x, ctx);
  // The ends p = 0 and p = 1 put all the mass on 0 or n (the sum met 0^0).
  gen mass;
  if ((numeric_equals(p, 0) && point_mass_cdf(gen(0), bound, p.type == _DOUBLE_, mass, ctx)) ||
      (numeric_equals(p, 1) && point_mass_cdf(n, bound, p.type == _DOUBLE_, mass, ctx)))
    return mass;
  double trials;
  if (binomial_numeric(n, p, trials) && bound.type == _SMALLINT_ && bound.val >= explicit_sum_bound)
    return gen(binomial_tails_at(trials, p.dbl, bound.val).lower);
  // A bound beyond machine integers.
  double big;
  if (binomial_numeric(n, p, trials) && bound.type == _BIGINT && exact_constant(bound, big, ctx))
    return gen(binomial_tails_at(trials, p.dbl, big).lower);
  if (p.type != _DOUBLE_ && gen_is_integer(bound) && integer_sign(bound) < 0) return gen(0);
  double q, b;
  if (binomial_sum_too_costly(n, p, bound, q, b, ctx)) {
    // The sums over no count and over every count are exact.
    if (b < 0) return gen(0);
    trials_count(n, trials);
    if (b >= trials) return gen(1);
    return gen(binomial_tails_at(trials, q, b).lower);
  }
  const identifier id = identifier_from_cstring(" k");
  const gen k = gen_from_identifier(id);
  return sum_merge_rational_multiples(sum_definite(binomial_density(n, k, p, ctx), k, gen(0), bound, ctx));
}

gen poisson_cdf_sum(const gen& lambda, const gen& x, const eval_context* ctx) {
  require_mean(lambda, ctx);
  const gen bound = cmd_floor(x, ctx);
  gen mass;
  if (numeric_equals(lambda, 0) && point_mass_cdf(gen(0), bound, lambda.type == _DOUBLE_, mass, ctx)) return mass;
  if (lambda.type == _DOUBLE_ && std::isfinite(lambda.dbl) && bound.type == _SMALLINT_ &&
      bound.val >= explicit_sum_bound)
    return gen(poisson_tails_at(lambda.dbl, bound.val).lower);
  double big;
  if (lambda.type == _DOUBLE_ && std::isfinite(lambda.dbl) && bound.type == _BIGINT &&
      exact_constant(bound, big, ctx))
    return gen(poisson_tails_at(lambda.dbl, big).lower);
  if (lambda.type != _DOUBLE_ && gen_is_integer(bound) && integer_sign(bound) < 0) return gen(0);
  double l, b;
  if (poisson_sum_too_costly(lambda, bound, l, b, ctx)) {
    if (b < 0) return gen(0);
    return gen(poisson_tails_at(l, b).lower);
  }
  const identifier id = identifier_from_cstring(" k");
  const gen k = gen_from_identifier(id);
  // The densities of the explicit sum share the factor exp(-lambda): for a
  // number lambda they differ by rational coefficients only, merged into
  // one multiple (poisson_cdf(2, 1.5) is 3*exp(-2)).
  return sum_merge_rational_multiples(sum_definite(poisson_density(lambda, k, ctx), k, gen(0), bound, ctx));
}

namespace {

// The tails of the continuous laws in doubles at x, infinities included.
law_tails student_tails_at(int k, double x) {
  if (x == INFINITY) return {1, 0};
  if (x == -INFINITY) return {0, 1};
  // Symmetric: the lower tail at x < 0 is the upper tail at -x.
  if (x < 0) {
    const double t = student_upper_tail(k, -x);
    return {t, 1 - t};
  }
  const double t = student_upper_tail(k, x);
  return {1 - t, t};
}

law_tails chisquare_tails_at(int k, double x) {
  if (!(x > 0)) return {0, 1};
  if (x == INFINITY) return {1, 0};
  if (x < k) {
    const double t = chisquare_lower_tail(k, x);
    return {t, 1 - t};
  }
  const double t = chisquare_upper_tail(k, x);
  return {1 - t, t};
}

// Degrees from an argument that the upper tails accepted: floor(n) as a
// machine integer >= 1.
bool tail_degrees(const gen& n, int& k) {
  const gen f = cmd_floor(n, nullptr);
  if (f.type != _SMALLINT_ || f.val <= 0) return false;
  k = f.val;
  return true;
}

}  // namespace

gen student_cdf_value(const gen& n, const gen& x1, const gen& x2, const eval_context* ctx) {
  const gen r = gen_sub(utpt_value(n, x1, ctx), utpt_value(n, x2, ctx));
  int k;
  double a, b;
  if (r.type != _DOUBLE_ || !tail_degrees(n, k) || !bound_double(x1, a, ctx) || !bound_double(x2, b, ctx)) return r;
  if (!(a <= b)) return gen(-probability_between(b, a, 0, [k](double t) { return student_tails_at(k, t); }));
  return gen(probability_between(a, b, 0, [k](double t) { return student_tails_at(k, t); }));
}

gen chisquare_cdf_value(const gen& n, const gen& x1, const gen& x2, const eval_context* ctx) {
  const gen r = gen_sub(utpc_value(n, x1, ctx), utpc_value(n, x2, ctx));
  int k;
  double a, b;
  if (r.type != _DOUBLE_ || !tail_degrees(n, k) || !bound_double(x1, a, ctx) || !bound_double(x2, b, ctx)) return r;
  const auto tails = [k](double t) { return chisquare_tails_at(k, t); };
  if (!(a <= b)) return gen(-probability_between(b, a, k, tails));
  return gen(probability_between(a, b, k, tails));
}

gen fisher_cdf_value(const gen& m, const gen& n, const gen& x, const eval_context* ctx) {
  const gen r = gen_sub(gen(1), utpf_value(m, n, x, ctx));
  int a, b;
  double d;
  if (r.type != _DOUBLE_ || !tail_degrees(m, a) || !tail_degrees(n, b) || !bound_double(x, d, ctx) ||
      !std::isfinite(d))
    return r;
  return gen(fisher_cdf_double(a, b, d));
}

gen binomial_cdf_between(const gen& n, const gen& p, const gen& x1, const gen& x2, const eval_context* ctx) {
  require_trials(n, ctx);
  require_probability(p, ctx);
  // An exact law whose sums are too costly: the probability in doubles.
  double q, k;
  const gen b1 = cmd_floor(x1, ctx), b2 = cmd_floor(x2, ctx);
  if (binomial_sum_too_costly(n, p, b1, q, k, ctx) || binomial_sum_too_costly(n, p, b2, q, k, ctx))
    return binomial_cdf_between(n, gen(q), x1, x2, ctx);
  double a, b;
  double trials;
  if (binomial_numeric(n, p, trials) && bound_double(x1, a, ctx) && bound_double(x2, b, ctx)) {
    const double q = p.dbl;
    const auto tails = [trials, q](double t) { return binomial_tails_at(trials, q, t); };
    const double middle = trials * q;
    return gen(a <= b ? probability_between(a, b, middle, tails) : -probability_between(b, a, middle, tails));
  }
  return sum_merge_rational_multiples(gen_sub(binomial_cdf_sum(n, p, x2, ctx), binomial_cdf_sum(n, p, x1, ctx)));
}

gen poisson_cdf_between(const gen& lambda, const gen& x1, const gen& x2, const eval_context* ctx) {
  require_mean(lambda, ctx);
  double l, k;
  const gen b1 = cmd_floor(x1, ctx), b2 = cmd_floor(x2, ctx);
  if (poisson_sum_too_costly(lambda, b1, l, k, ctx) || poisson_sum_too_costly(lambda, b2, l, k, ctx))
    return poisson_cdf_between(gen(l), x1, x2, ctx);
  double a, b;
  if (lambda.type == _DOUBLE_ && std::isfinite(lambda.dbl) && bound_double(x1, a, ctx) &&
      bound_double(x2, b, ctx)) {
    const double l = lambda.dbl;
    const auto tails = [l](double t) { return poisson_tails_at(l, t); };
    return gen(a <= b ? probability_between(a, b, l, tails) : -probability_between(b, a, l, tails));
  }
  return sum_merge_rational_multiples(gen_sub(poisson_cdf_sum(lambda, x2, ctx), poisson_cdf_sum(lambda, x1, ctx)));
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
  require_trials(n, ctx);
  require_probability(p, ctx);
  const gen ya = gen_evalf_inline(y, 1, ctx);
  if (ya.type == _DOUBLE_ && ya.dbl == 0) return gen(0);
  if (ya.type == _DOUBLE_ && ya.dbl == 1) return n;
  // An exact p is not taken: the search compares running sums with y.
  double trials;
  if (!binomial_numeric(n, p, trials) || ya.type != _DOUBLE_ || !(ya.dbl >= 0 && ya.dbl <= 1))
    return node3(fn_binomial_icdf, n, p, ya);
  if (trials <= binomial_exact_trials) {
    gen s(0);
    for (int i = 0; i < trials; ++i) {
      check_user_interruption();
      s = gen_add(s, binomial_density(n, gen(i), p, ctx));
      if (!gen_is_greater_checked(ya, s, ctx)) return gen(i);
    }
    return n;
  }
  // Beyond 1000 trials the least k with P(X <= k) >= y by bisection over
  // 0 .. n, each distribution function from the far tail: a search along
  // the running sum took n steps (binomial_icdf(10^9, 0.5, 0.5)).
  const double q = p.dbl;
  const auto reached = quantile_reached(ya.dbl, [trials, q](double k) { return binomial_tails_at(trials, q, k); });
  return gen_from_int64(static_cast<std::int64_t>(least_integer_reaching(-1, trials, reached)));
}

gen poisson_icdf_search(const gen& lambda, const gen& y, const eval_context* ctx) {
  require_mean(lambda, ctx);
  const gen ya = gen_evalf_inline(y, 1, ctx);
  if (ya.type == _DOUBLE_ && ya.dbl == 0) return gen(0);
  if (ya.type == _DOUBLE_ && ya.dbl == 1) return plus_infinity;
  const gen unevaluated = gen_symbolic2(fn_poisson_icdf, lambda, ya);
  if (ya.type != _DOUBLE_ || ya.dbl < 0 || ya.dbl > 1) return unevaluated;
  const double v = ya.dbl;
  double l;
  if (poisson_mean_double(lambda, l, ctx)) {
    // The least k with P(X <= k) >= y by bisection, the distribution
    // function from the incomplete Gamma function: a running sum took
    // lambda steps and more (poisson_icdf(1e300, 0.5) never ended). The
    // bracket grows from the mean plus ten standard deviations. Every
    // y < 1 is reached, the far tail being computed itself.
    const auto reached = quantile_reached(v, [l](double k) { return poisson_tails_at(l, k); });
    double hi = std::floor(l + 10 * std::sqrt(l) + 10);
    while (!reached(hi)) hi = 2 * hi;
    const double k = least_integer_reaching(-1, hi, reached);
    return k < 2147483647.0 ? gen(static_cast<int>(k)) : cmd_floor(gen(k), ctx);
  }
  // A symbolic lambda: the exact running sum, whose comparison with y
  // raises "Unable to check sign".
  gen s(0);
  for (int k = 0;; ++k) {
    check_user_interruption();
    s = gen_add(s, poisson_density(lambda, gen(k), ctx));
    if (!gen_is_greater_checked(ya, s, ctx)) return gen(k);
    check_user_interruption();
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
                        [k](double t) { return student_cdf_double(k, t); }, true, unevaluated, k, ctx);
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
                        [k](double t) { return chisquare_cdf_double(k, t); }, false, unevaluated, k, ctx);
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
                        [a, b](double t) { return fisher_cdf_double(a, b, t); }, false, unevaluated, std::max(a, b), ctx);
}

// ---------------------------------------------------------------------------
// Command handlers

gen cmd_normald(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return normal_density(gen(0), gen(1), args, ctx);
  if (arity(args) != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_positive(a[1], ctx);
  return normal_density(a[0], a[1], a[2], ctx);
}

gen cmd_normal_cdf(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return normal_cdf_standard(args, ctx);
  const vecteur& a = args.vect();
  if (arity(args) != a.size()) raise_bad_argument_value(nullptr);
  switch (a.size()) {
    case 2:
      return normal_cdf_between(a[0], a[1], ctx);
    case 3:
      require_positive(a[1], ctx);
      return normal_cdf_standard(gen_div(gen_sub(a[2], a[0]), a[1]), ctx);
    case 4:
      require_positive(a[1], ctx);
      return normal_cdf_between(gen_div(gen_sub(a[2], a[0]), a[1]), gen_div(gen_sub(a[3], a[0]), a[1]), ctx);
    default:
      raise_bad_argument_value(nullptr);
  }
}

gen cmd_normal_icdf(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return normal_icdf_standard(args, ctx);
  if (arity(args) != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_positive(a[1], ctx);
  return gen_add(a[0], gen_mul(a[1], normal_icdf_standard(a[2], ctx)));
}

gen cmd_binomial(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size == 2) return gen_comb(args.vect()[0], args.vect()[1], ctx);
  if (size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_trials(a[0], ctx);
  require_probability(a[2], ctx);
  return binomial_density(a[0], a[1], a[2], ctx);
}

gen cmd_binomial_cdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 3 && size != 4) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 3) return binomial_cdf_sum(a[0], a[1], a[2], ctx);
  return binomial_cdf_between(a[0], a[1], a[2], a[3], ctx);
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
  require_mean(args.vect()[0], ctx);
  return poisson_density(args.vect()[0], args.vect()[1], ctx);
}

gen cmd_poisson_cdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  if (size == 2) return poisson_cdf_sum(a[0], a[1], ctx);
  return poisson_cdf_between(a[0], a[1], a[2], ctx);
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
  require_positive(a[0], ctx);
  const gen d = student_density(a[0], a[1], ctx);
  return a[1].type == _DOUBLE_ ? gen_evalf_inline(d, 1, ctx) : d;
}

gen cmd_student_cdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_positive(a[0], ctx);
  if (size == 2) return student_cdf_value(a[0], minus_infinity, a[1], ctx);
  return student_cdf_value(a[0], a[1], a[2], ctx);
}

gen cmd_student_icdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_positive(a[0], ctx);
  if (size == 2) return student_icdf_value(a[0], a[1], ctx);
  return gen_sub(student_icdf_value(a[0], a[2], ctx), student_icdf_value(a[0], a[1], ctx));
}

gen cmd_chisquare(const gen& args, const eval_context* ctx) {
  if (arity(args) != 2) raise_bad_argument_value(nullptr);
  require_positive(args.vect()[0], ctx);
  return chisquare_density(args.vect()[0], args.vect()[1], ctx);
}

gen cmd_chisquare_cdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_positive(a[0], ctx);
  if (size == 2) return chisquare_cdf_value(a[0], gen(0), a[1], ctx);
  return chisquare_cdf_value(a[0], a[1], a[2], ctx);
}

gen cmd_chisquare_icdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 2 && size != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_positive(a[0], ctx);
  if (size == 2) return chisquare_icdf_value(a[0], a[1], ctx);
  return gen_sub(chisquare_icdf_value(a[0], a[2], ctx), chisquare_icdf_value(a[0], a[1], ctx));
}

gen cmd_fisher(const gen& args, const eval_context* ctx) {
  if (arity(args) != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_positive(a[0], ctx);
  require_positive(a[1], ctx);
  return fisher_density(a[0], a[1], a[2], ctx);
}

gen cmd_fisher_cdf(const gen& args, const eval_context* ctx) {
  if (arity(args) != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_positive(a[0], ctx);
  require_positive(a[1], ctx);
  return fisher_cdf_value(a[0], a[1], a[2], ctx);
}

gen cmd_fisher_icdf(const gen& args, const eval_context* ctx) {
  const std::size_t size = arity(args);
  if (size != 3 && size != 4) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  require_positive(a[0], ctx);
  require_positive(a[1], ctx);
  if (size == 3) return fisher_icdf_value(a[0], a[1], a[2], ctx);
  return gen_sub(fisher_icdf_value(a[0], a[1], a[3], ctx), fisher_icdf_value(a[0], a[1], a[2], ctx));
}

}  // namespace zarn
