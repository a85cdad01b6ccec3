// Upper-tail probabilities of the normal, chi-square, Student and F laws.
//
// The kernels follow the classical finite sums for integer degrees: each
// tail is a polynomial in the law's natural variable times an elementary
// factor, the polynomial being built by a short recurrence over every
// second degree, so the parity of the degrees picks the form. Where a sum
// is taken on the side of the law whose terms shrink (a ratio below 1), it
// is an infinite series stopped when the double sum stops changing.
#include "stats/upper_tails.h"

#include <gsl/gsl_sf_erf.h>

#include <cfloat>
#include <cmath>

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "elementary/erf_commands.h"
#include "elementary/rounding_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "solve/newton.h"
#include "stats/distribution_commands.h"
#include "stats/incomplete_gamma.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

constexpr double two_over_pi = 0.6366197723675814;
constexpr double pi_double = 3.141592653589793;
constexpr double five_sixths = 0.8333333333333334;
constexpr double sqrt_two = 1.4142135623730951;
// Beyond this argument the chi-square tail of at most chisquare_cutoff_degrees
// degrees is below the least double (for 5000 degrees at 10000 it is about
// exp(-767)) and is taken as 0.0; larger degrees still have their bulk there.
constexpr double chisquare_cutoff = 10000;
constexpr int chisquare_cutoff_degrees = 5000;
// Student's tail is the exact sum of its degrees below this many, and
// Hill's normal approximation from it on; between it and
// student_sum_degrees the exact sum still serves beyond |t| = 10, where
// Hill's approximation loses digits (5 of them at 100 degrees and
// |t| = 30, 9e-9 in relative value at 1000 degrees and |t| = 30), while
// the exact sums keep 13 (measured against 30-digit values).
constexpr int student_hill_degrees = 1000;
constexpr int student_sum_degrees = 10000;
constexpr double student_far_t2 = 100;
// The exact sum takes Student's tail from its series from |t| = 2 on: the
// closed form of the centre, (1 - A)/2, loses the digits of a small tail
// to the cancellation (1e-11 at 99 degrees and t = 4.9).
constexpr double student_series_t2 = 4;
// Up to this many degrees the chi-square tail is the exact sum of its
// degrees (about k/2 terms); beyond, the incomplete Gamma function, whose
// cost does not grow with the degrees.
constexpr int chisquare_sum_degrees = 10000;
// The F tail is computed for degrees 1 .. this.
constexpr int fisher_max_degrees = 300;
// Below r = 1 an upper F tail under this is taken from its series rather
// than as one minus the lower tail.
constexpr double fisher_series_below = 0.25;
// Newton's method for the normal quantile: iterations, damped and
// polishing step bounds.
constexpr int quantile_iterations = 20;
constexpr double quantile_eps = 1e-5;
constexpr double quantile_eps2 = 1e-12;

// T = T0, S = S0; T = T q (a + r + 2k - 2) / (r + 2k), S = S + T for
// k = 1, 2, ... until S stops changing. Needs 0 <= q < 1 (the terms then
// shrink geometrically); a non-finite sum ends the loop too.
double tail_series(int a, double q, double t0, int r, double s0) {
  double t = t0, s = s0;
  for (int k = 1;; ++k) {
    t = (t * q * static_cast<double>(a + r + 2 * k - 2)) / static_cast<double>(r + 2 * k);
    const double next = s + t;
    if (next == s || !std::isfinite(next)) return next;
    s = next;
  }
}

// T = n, S = 1; T = T y (2k - 1) / (2k), S = S + T / (n + 2k) until S stops
// changing. Needs 0 <= y < 1.
double student_tail_series(int n, double y) {
  double t = n, s = 1;
  for (int k = 1;; ++k) {
    t = (t * y * static_cast<double>(2 * k - 1)) / static_cast<double>(2 * k);
    const double next = s + t / static_cast<double>(n + 2 * k);
    if (next == s || !std::isfinite(next)) return next;
    s = next;
  }
}

// S = ((j - 1) P S) / j + Q for j = r - 2, r - 4, ... while j > 1.
double step_down_a(double p, double q, int r, double s0) {
  double s = s0;
  for (int j = r - 2; j > 1; j -= 2) s = (static_cast<double>(j - 1) * p * s) / j + q;
  return s;
}

// S = ((A + j - 2) / j) C S + B for j = s - 2, s - 4, ... while j > 1.
double step_down_b(double a, double b, double c, int s_degree, double s0) {
  double s = s0;
  for (int j = s_degree - 2; j > 1; j -= 2) s = ((a + j - 2) / j) * c * s + b;
  return s;
}

// S = ((A + j) / j) C S + B for j = s - 2, s - 4, ... while j >= 1.
double step_down_c(double a, double b, double c, int s_degree, double s0) {
  double s = s0;
  for (int j = s_degree - 2; j >= 1; j -= 2) s = ((a + j) / j) * c * s + b;
  return s;
}

// exp(-d/2) (1 + d/j0 + d^2/(j0 (j0 + 2)) + ...) up to the divisor k - 2,
// j0 = 2 for even k and 3 for odd k, for d whose factor exp(-d/2) is below
// the normal doubles: the terms are summed with a scale kept apart as a
// logarithm. Returns the logarithm of the sum with its factor.
double chisquare_log_sum_scaled(int k, double d) {
  constexpr double rescale = 1e-300;
  const double log_rescale = std::log(rescale);
  double log_scale = -0.5 * d;
  double term = 1, sum = 1;
  for (int j = k % 2 == 0 ? 2 : 3; j < k; j += 2) {
    term = term * d / j;
    const double next = sum + term;
    // Past the largest term (j > d) the terms only shrink: once one no
    // longer changes the sum, none of the following does.
    if (next == sum && j > d) break;
    sum = next;
    if (sum > 1 / rescale) {
      sum *= rescale;
      term *= rescale;
      log_scale -= log_rescale;
    }
  }
  return log_scale + std::log(sum);
}

}  // namespace

double normal_upper_tail(double z) { return gsl_sf_erfc(z / sqrt_two) / 2; }

double chisquare_upper_tail(int k, double d) {
  if (d > chisquare_cutoff && k <= chisquare_cutoff_degrees) return 0.0;
  if (k > chisquare_sum_degrees) {
    double lower, upper;
    gamma_tails(0.5 * k, 0.5 * d, lower, upper);
    return upper;
  }
  if (k == 1) return 2 * normal_upper_tail(std::sqrt(d));
  const double factor = std::exp(-0.5 * d);
  double s;
  if (d <= 2) {
    s = 1;
    for (int j = k - 2; j > 1; j -= 2) s = s * d / j + 1;
    s = s * factor;
  } else if (factor >= DBL_MIN) {
    double term = factor;
    s = factor;
    for (int j = k % 2 == 0 ? 2 : 3; j < k; j += 2) {
      term = term * d / j;
      // A zero term stays zero; past the largest term (j > d) a term that
      // no longer changes the sum is followed by smaller ones only.
      if (term == 0 || (s + term == s && j > d)) break;
      s = s + term;
    }
  } else {
    // exp(-d/2) underflows: large degrees only have a tail left here.
    const double log_s = chisquare_log_sum_scaled(k, d);
    if (k % 2 == 0) return std::exp(log_s);
    return std::exp(log_s + 0.5 * std::log(2 * d / pi_double)) + 2 * normal_upper_tail(std::sqrt(d));
  }
  if (k % 2 == 0) return s;
  return std::sqrt(2 * d / pi_double) * s + 2 * normal_upper_tail(std::sqrt(d));
}

double chisquare_lower_tail(int k, double d) {
  double lower, upper;
  gamma_tails(0.5 * k, 0.5 * d, lower, upper);
  return lower;
}

double student_upper_tail(int k, double v) {
  const double t2 = v * v;
  double a = t2 / k;
  if (k < student_hill_degrees || (k < student_sum_degrees && t2 >= student_far_t2)) {
    const double s = std::sqrt(a), y = 1 / (1 + a);
    if (t2 < student_series_t2) {
      const double u = k == 1 ? 0 : step_down_a(y, s, k, s);
      const double big_a = k % 2 == 0 ? u * std::sqrt(y) : (std::atan(s) + y * u) * two_over_pi;
      return v <= 0 ? (1 + big_a) * 0.5 : (1 - big_a) * 0.5;
    }
    double w = step_down_a(y, 0, k + 2, student_tail_series(k, y));
    if (k % 2 != 0) w = w * (std::sqrt(y) * two_over_pi);
    const double b = w * 0.5;
    return v < 0 ? 1 - b : b;
  }
  // Hill's normal approximation (ACM algorithm 395).
  a = k - 0.5;
  const double b = 48 * a * a;
  // log1p: near t = 0 the sum 1 + t2/k would round t2/k away.
  const double y = a * std::log1p(t2 / k);
  const double h = -(((0.4 * y + 3.3) * y + 24) * y + 85.5);
  double z = std::sqrt(y) * (1 + (h / (0.8 * y * y + 100 + b) + y + 3) / b);
  if (v < 0) z = -z;
  return normal_upper_tail(z);
}

double fisher_upper_tail(int m, int n, double d) {
  if (m == 1) return 2 * student_upper_tail(n, std::sqrt(d));
  const double f = d * m / n, h = f / (1 + f), l = 1 / (1 + f), r = std::sqrt(f);
  if (m % 2 == 0) return step_down_b(n, 1, h, m, 1) * std::pow(l, n * 0.5);
  // Below r = 1 the forms as one minus the lower tail, above it the series
  // of the upper tail itself (ratio l < 1/2). The lower-tail form cancels
  // where the upper tail is small, as it is below r = 1 for a large m
  // (UTPF(45, 300, 5.0) is 6.3e-18, the form gave 3.4e-15): there the
  // series takes over, its ratio l still below 1/(1 + f) < 1.
  if (n % 2 == 0) {
    const auto series = [&] { return step_down_b(m, 0, l, n + 2, tail_series(m, l, 1, n, 1)) * std::pow(h, m * 0.5); };
    if (r >= 1) return series();
    const double lower_form = 1 - step_down_b(m, 1, l, n, 1) * std::pow(h, m * 0.5);
    return lower_form < fisher_series_below ? series() : lower_form;
  }
  const auto series = [&] {
    const double t = tail_series(m, l, 1, n, 1);
    const double u = step_down_c(n, 0, h, m, t);
    const double v = step_down_a(l, 0, n + 2, u);
    return r * two_over_pi * l * v;
  };
  if (r >= 1) return series();
  const double u = step_down_a(l, 1, n, n == 1 ? 0 : 1);
  const double e = 1 - (r * l * u + std::atan(r)) * two_over_pi;
  const double g = n * step_down_b(n, 1, h, m, 1);
  const double big_h = step_down_a(l, 0, n + 2, g);
  const double lower_form = e + l * two_over_pi * r * big_h;
  return lower_form < fisher_series_below ? series() : lower_form;
}

gen cmd_UTPN(const gen& args, const eval_context* ctx) {
  if (args.type == _STRING) raise_bad_argument_value(nullptr);
  if (args.type != _VECT) return gen_div(gen_erfc(gen_div(args, const_sqrt2), ctx), gen(2));
  if (args.vect().size() != 3) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  // Numbers or expressions: lists went into the arithmetic of polynomial
  // lists and did not end (UTPN([1,2,3], [4,5,6], 1..2)).
  for (const gen& x : a)
    if (x.type == _VECT || x.type == _STRING || gen_is_symbolic_of(x, fn_interval)) raise_bad_argument_value(nullptr);
  if (gen_is_zero(a[1])) raise_bad_argument_value(nullptr);
  const gen scaled = gen_div(gen_sub(a[2], a[0]), cmd_sqrt(gen_mul(gen(2), a[1]), ctx));
  return gen_div(gen_erfc(scaled, ctx), gen(2));
}

gen utpc_value(const gen& n, const gen& x, const eval_context* ctx) {
  const gen k = cmd_floor(n, nullptr);
  if (gen_equal(x, plus_infinity)) return gen(0);
  // Only an exact zero gives the exact 1: a small double is not rounded to
  // 0 first, since with one degree the tail near 0 is 1 - sqrt(2 x / pi)
  // (1 - 2.5e-6 at x = 1e-11).
  if ((x.type == _DOUBLE_ ? x.dbl == 0 : gen_is_zero(x)) || gen_equal(x, minus_infinity)) return gen(1);
  const gen xa = gen_evalf_inline(x, 1, ctx);
  if (k.type != _SMALLINT_ || xa.type != _DOUBLE_) return gen_symbolic2(fn_UTPC, k, x);
  const double d = xa.dbl;
  if (d < 0) return gen(1);
  if (k.val <= 0) {
    if (d > chisquare_cutoff) return gen(0.0);
    raise_bad_argument_value(nullptr);
  }
  return gen(chisquare_upper_tail(k.val, d));
}

gen utpt_value(const gen& n, const gen& t, const eval_context* ctx) {
  const gen k = cmd_floor(n, nullptr);
  if (gen_equal(t, plus_infinity)) return gen(0);
  if (gen_equal(t, minus_infinity)) return gen(1);
  const gen ta = gen_evalf_inline(t, 1, ctx);
  if (k.type != _SMALLINT_ || ta.type != _DOUBLE_) return gen_symbolic2(fn_UTPT, k, t);
  // No law has fewer than one degree (the sums would divide by zero).
  if (k.val <= 0) raise_bad_argument_value(nullptr);
  return gen(student_upper_tail(k.val, ta.dbl));
}

gen utpf_value(const gen& m, const gen& n, const gen& x, const eval_context* ctx) {
  const gen fm = cmd_floor(m, nullptr), fn = cmd_floor(n, nullptr);
  if (gen_equal(x, minus_infinity)) return gen(1);
  const bool at_infinity = gen_equal(x, plus_infinity);
  const gen xa = gen_evalf_inline(x, 1, ctx);
  if (fm.type != _SMALLINT_ || fn.type != _SMALLINT_ || (xa.type != _DOUBLE_ && !at_infinity))
    return gen_symbolic(fn_UTPF, gen_from_vecteur(vecteur{m, n, x}));
  if (!at_infinity && xa.dbl <= 0) return gen(1);
  if (fm.val <= 0 || fm.val > fisher_max_degrees || fn.val <= 0 || fn.val > fisher_max_degrees)
    raise_invalid_dimension(nullptr);
  if (at_infinity) return gen(0);
  return gen(fisher_upper_tail(fm.val, fn.val, xa.dbl));
}

gen cmd_UTPC(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(nullptr);
  return utpc_value(args.vect()[0], args.vect()[1], ctx);
}

gen cmd_UTPT(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(nullptr);
  return utpt_value(args.vect()[0], args.vect()[1], ctx);
}

gen cmd_UTPF(const gen& args, const eval_context* ctx) {
  if (!is_list_of(args, 3)) raise_bad_argument_value(nullptr);
  const vecteur& a = args.vect();
  return utpf_value(a[0], a[1], a[2], ctx);
}

gen normal_upper_quantile(double q, const eval_context* ctx) {
  const identifier id = identifier_from_cstring(" x");
  const gen x = gen_from_identifier(id);
  const gen equation = gen_add(gen_add(gen_erf(gen_div(x, gen(sqrt_two)), ctx), gen(q + q)), gen(-1));
  const gen r = newton_solve(equation, x, gen(normal_quantile_start(q)), quantile_iterations, quantile_eps,
                             quantile_eps2, ctx);
  return r.type == _DOUBLE_ ? r : symbol_undef;
}

namespace {

// The normal quantile of the upper tail q as a double, its approximation
// when Newton's method fails.
double normal_quantile_or_start(double q, const eval_context* ctx) {
  const gen z = normal_upper_quantile(q, ctx);
  return z.type == _DOUBLE_ ? z.dbl : normal_quantile_start(q);
}

}  // namespace

double normal_quantile_start(double q) {
  // The approximation holds for q <= 1/2; the law is symmetric.
  if (q > 0.5) return -normal_quantile_start(1 - q);
  const double t = std::sqrt(-2 * std::log(q));
  return t - (2.30753 + 0.27061 * t) / (1 + 0.99229 * t + 0.04481 * t * t);
}

double chisquare_quantile_start(int n, double q, const eval_context* ctx) {
  if (n == 2) return -2 * std::log(q);
  if (n == 1) {
    const double z = normal_quantile_or_start(q * 0.5, ctx);
    return z * z;
  }
  // Wilson-Hilferty: (X/n)^(1/3) is nearly normal.
  const double z = normal_quantile_or_start(q, ctx);
  const double e = 2 / (9 * static_cast<double>(n));
  const double c = (z * std::sqrt(e) + 1) - e;
  return n * c * c * c;
}

double student_quantile_start(int n, double q, const eval_context* ctx) {
  const double z = normal_quantile_or_start(q, ctx);
  const double c = z * z;
  const double n2 = static_cast<double>(static_cast<long long>(n) * n);
  return z + (z * (c + 1) * 0.25) / n + ((((5 * c + 16) * c + 3) * z) / 96) / n2;
}

double fisher_quantile_start(int m, int n, double q, const eval_context* ctx) {
  if (m == 1) {
    const double t = student_quantile_start(n, q * 0.5, ctx);
    return t * t;
  }
  if (n == 1) return q - 0.5;
  const double z = normal_quantile_or_start(q, ctx);
  const double l = (z * z - 3) / 6;
  const double rm = 1.0 / (m - 1), rn = 1.0 / (n - 1);
  const double h = 2 / std::fabs(rm + rn);
  const double w = z * std::sqrt(h + l) / h - (l + five_sixths - 2 / (3 * h)) * std::fabs(rm - rn);
  return std::exp(w + w);
}

}  // namespace zarn
