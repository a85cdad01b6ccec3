// Gamma, digamma and polygamma functions.
#include "elementary/gamma_functions.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_gamma.h>
#include <gsl/gsl_sf_psi.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "arith/fraction_pair.h"
#include "arith/vector_ops.h"
#include "calculus/taylor.h"
#include "elementary/argument_kinds.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/erf_commands.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/tan_atan_commands.h"
#include "elementary/trig_commands.h"
#include "elementary/zeta_functions.h"
#include "integration/bernoulli.h"
#include "normal/modpoly.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The integer arguments at which Psi is summed exactly.
constexpr int max_exact_psi_argument = 9999;
// Gauss's digamma theorem is used up to this denominator.
constexpr int max_gauss_denominator = 12;

bool is_plain_smallint(const gen& g) { return g.type == _SMALLINT_ && g.subtype == 0; }

// sum_{t=first}^{last} t^(-power), exactly, by binary splitting: each half
// is reduced before the two are added, which keeps the fractions small
// compared with adding the terms one by one.
gen reciprocal_power_sum(int first, int last, int power) {
  if (first > last) return gen(0);
  if (first == last) return gen_inv(gen_pow_int(gen(first), power), nullptr);
  check_user_interruption();
  const int middle = first + (last - first) / 2;
  return gen_add(reciprocal_power_sum(first, middle, power), reciprocal_power_sum(middle + 1, last, power));
}

// Gamma(m/2) for an odd m: a/b sqrt(pi), by Gamma(x + 1) = x Gamma(x) down
// (m > 1) or up (m <= 0) to Gamma(1/2) = sqrt(pi).
gen half_integer_gamma(int m, const eval_context* ctx) {
  gen a(1), b(1);
  long long k = m;
  while (k > 1) {
    k -= 2;
    a = gen_mul(gen_from_int64(k), a);
    b = gen_mul(gen(2), b);
    if (k % 4096 == 1) check_user_interruption();
  }
  while (k <= 0) {
    a = gen_mul(gen(2), a);
    b = gen_mul(gen_from_int64(k), b);
    k += 2;
    if (k % 4096 == 1) check_user_interruption();
  }
  return gen_mul(gen_div(a, b), cmd_sqrt(symbol_pi, ctx));
}

// The Lanczos approximation with g = 7 and nine coefficients:
// Gamma(x) = sqrt(2 pi) t^(c + 1/2) exp(-t) A, c = x - 1, t = c + 7.5,
// A = a0 + sum L_i/(c + i). sqrt(2 pi) stays exact.
gen lanczos_gamma(const gen& x, const eval_context* ctx) {
  static const double coefficients[8] = {676.5203681218851,     -1259.1392167224028,  771.32342877765313,
                                         -176.61502916214059,   12.507343278686905,   -0.13857109526572012,
                                         9.9843695780195716e-6, 1.5056327351493116e-7};
  const gen c = gen_sub(x, gen(1));
  gen sum(0.99999999999980993);
  for (int i = 1; i <= 8; ++i) sum = gen_add(sum, gen_div(gen(coefficients[i - 1]), gen_add(c, gen(i))));
  const gen t = gen_add(gen_add(c, gen(7)), gen(0.5));
  const gen power = power_with_complex_exponent(t, gen_add(c, gen(0.5)), ctx);
  return gen_mul(gen_mul(gen_mul(cmd_sqrt(const_two_pi, ctx), power), cmd_exp(gen_neg(t), ctx)), sum);
}

// Gauss's digamma theorem for p/q = k + r/q, 0 < r < q:
// psi(p/q) = q s - euler_gamma - ln(2q) - (pi/2)/tan(r pi/q)
//            + 2 sum_{i=1}^{(q-1)/2} cos(2 r i pi/q) ln(sin(i pi/q)),
// with s = sum_{j=1}^{k} 1/(p - j q) from psi(x + 1) = psi(x) + 1/x.
gen gauss_digamma(int p, int q, const eval_context* ctx) {
  const int k = p / q;
  const int r = p - k * q;
  gen s(0);
  for (int j = 1; j <= k; ++j) s = gen_add(s, gen_inv(gen(p - j * q), ctx));
  gen result = gen_sub(gen_sub(gen_mul(gen(q), s), symbol_euler_gamma), cmd_ln(gen(2 * q), ctx));
  const gen cotangent_term = gen_div(const_half_pi, cmd_tan(pi_multiple_in_unit(gen_div(gen(r), gen(q)), ctx), ctx));
  result = gen_sub(result, cotangent_term);
  for (int i = 1; i <= (q - 1) / 2; ++i) {
    const gen cosine = cmd_cos(pi_multiple_in_unit(gen_div(gen(2 * r * i), gen(q)), ctx), ctx);
    const gen log_sine = cmd_ln(cmd_sin(pi_multiple_in_unit(gen_div(gen(i), gen(q)), ctx), ctx), ctx);
    result = gen_add(result, gen_mul(gen_mul(gen(2), cosine), log_sine));
  }
  return result;
}

// (-1)^(n+1) n!, the factor of the polygamma values.
gen polygamma_factor(int n) {
  const gen f = gen_factorial(static_cast<unsigned>(n));
  return n % 2 == 1 ? f : gen_neg(f);
}

// The non-positive immediate integer a as -a, or the bad-argument-value
// error for a big one.
int pole_depth(const gen& a) {
  if (!is_plain_smallint(a)) raise_bad_argument_value(nullptr);
  return -a.val;
}

// The modulus of a number with integer, double or long-float parts, as a
// double (only compared with tolerances).
double modulus_double(const gen& g) {
  auto part = [](const gen& x) -> double {
    switch (x.type) {
      case _SMALLINT_: return static_cast<double>(x.val);
      case _DOUBLE_: return x.dbl;
      case _LONGFLOAT: return mpfr_get_d(x.lf().number, MPFR_RNDN);
      default: return 0;
    }
  };
  if (g.type == _COMPLEX) return std::hypot(part(g.pair()[0]), part(g.pair()[1]));
  return std::fabs(part(g));
}

// A double or a complex of doubles with finite parts.
bool is_finite_double_number(const gen& g) {
  if (g.type == _DOUBLE_) return std::isfinite(g.dbl);
  if (g.type != _COMPLEX) return false;
  for (const gen& part : {g.pair()[0], g.pair()[1]})
    if (part.type != _SMALLINT_ && !(part.type == _DOUBLE_ && std::isfinite(part.dbl))) return false;
  return true;
}

// A constant computed by MPFR at nbits bits, as a long float.
gen mpfr_constant(int (*f)(mpfr_ptr, mpfr_rnd_t), long nbits) {
  real_object r;
  mpfr_set_prec(r.number, static_cast<mpfr_prec_t>(nbits));
  f(r.number, MPFR_RNDN);
  return gen_from_real_object(r);
}

// Gamma(z) for a complex z with long-float parts, carried at nbits bits:
// the reflection Gamma(z) Gamma(1 - z) = pi/sin(pi z) for re(z) < 1/2, then
// the recurrence up to |z + N| > 0.12 nbits + 8 and Stirling's series
// ln Gamma(w) = (w - 1/2) ln w - w + ln(2 pi)/2 + sum B_2k/(2k (2k-1) w^(2k-1)),
// whose smallest term there is below 2^-nbits.
gen long_complex_gamma(const gen& z, long nbits, const eval_context* ctx) {
  const gen w = gen_to_long_float_complex(z, static_cast<int>(nbits));
  const gen pi = mpfr_constant(mpfr_const_pi, nbits);
  const gen one = gen_to_long_float(gen(1), static_cast<int>(nbits));
  const gen half = gen_to_long_float(const_half, static_cast<int>(nbits));
  const gen re = gen_re(w, ctx);
  if (gen_is_strictly_positive(gen_sub(half, re), ctx)) {
    // sin(pi w) = (-1)^n sin(pi (w - n)), n the integer nearest re(w): the
    // reduced argument is exact and keeps the digits of sin(pi w) near the
    // poles.
    gen sine;
    if (re.type == _LONGFLOAT) {
      real_object n = re.lf();
      mpfr_rint(n.number, re.lf().number, MPFR_RNDN);
      sine = sin_radians(gen_mul(pi, gen_sub(w, gen_from_real_object(n))), ctx);
      mpfr_t half_n;
      mpfr_init2(half_n, mpfr_get_prec(n.number));
      mpfr_div_2ui(half_n, n.number, 1, MPFR_RNDN);
      if (!mpfr_integer_p(half_n)) sine = gen_neg(sine);
      mpfr_clear(half_n);
    } else {
      sine = sin_radians(gen_mul(pi, w), ctx);
    }
    return gen_div(pi, gen_mul(sine, long_complex_gamma(gen_sub(one, w), nbits, ctx)));
  }
  const double bound = 0.12 * static_cast<double>(nbits) + 8;
  gen v = w, product = one;
  while (modulus_double(v) < bound) {
    check_user_interruption();
    product = gen_mul(product, v);
    v = gen_add(v, one);
  }
  const gen ln_v = cmd_ln(v, ctx);
  const gen two_pi = gen_mul(gen(2), pi);
  gen sum = gen_add(gen_sub(gen_mul(gen_sub(v, half), ln_v), v), gen_div(cmd_ln(two_pi, ctx), gen(2)));
  const gen inverse = gen_div(one, v);
  const gen inverse_square = gen_mul(inverse, inverse);
  const double tolerance = std::ldexp(1.0, -static_cast<int>(nbits)) * (1 + modulus_double(sum));
  gen power = inverse;  // v^(1 - 2k)
  for (long k = 1; k <= 4 * nbits; ++k) {
    check_user_interruption();
    const gen c = gen_div(bernoulli_number(gen_from_int64(2 * k)), gen_from_int64(2 * k * (2 * k - 1)));
    const gen term = gen_mul(gen_to_long_float(c, static_cast<int>(nbits)), power);
    sum = gen_add(sum, term);
    if (modulus_double(term) < tolerance) break;
    power = gen_mul(power, inverse_square);
  }
  return gen_div(cmd_exp(sum, ctx), product);
}

}  // namespace

void split_derivative_order(const gen& x, gen& argument, int& order) {
  vecteur v = gen_to_vecteur(x);
  if (v.size() == 1) v.push_back(gen(0));
  if (v.size() != 2 || !is_plain_smallint(v[1])) raise_invalid_dimension(nullptr);
  argument = v[0];
  order = v[1].val;
}

gen gen_Gamma(const gen& x, const eval_context* ctx) {
  if (is_plain_smallint(x)) {
    if (x.val > 0) return gen_factorial(static_cast<unsigned>(x.val - 1));
    // A pole: Gamma tends to +infinity on one side and to -infinity on the
    // other, so its value there is the unsigned infinity (as for Psi).
    return symbol_infinity;
  }
  if (x.type == _FRAC && is_plain_smallint(x.frac().num) && gen_equal(x.frac().den, gen(2)))
    return half_integer_gamma(x.frac().num.val, ctx);
  if (x.type == _DOUBLE_) return gen(gsl_sf_gamma(x.dbl));
  if (x.type == _LONGFLOAT && gen_is_positive(x, ctx)) return gen_from_real_object(real_object_apply(x.lf(), mpfr_gamma));
  if (x.type == _COMPLEX && (x.pair()[0].type == _LONGFLOAT || x.pair()[1].type == _LONGFLOAT)) {
    long bits = 0;
    for (const gen& part : {x.pair()[0], x.pair()[1]})
      if (part.type == _LONGFLOAT) bits = std::max(bits, part.lf().precision());
    // Guard bits for the reflection, the recurrence and exp of a sum of
    // size about |x| ln|x|.
    const long guard = 24 + static_cast<long>(std::log2(2 + modulus_double(x)) * 2);
    return gen_to_long_float_complex(long_complex_gamma(x, bits + guard, ctx), static_cast<int>(bits));
  }
  if (x.type == _COMPLEX) {
    // An exact complex argument whose double value is not finite keeps its
    // node, which evalf then computes in long floats: Gamma(1000+i) is
    // beyond the doubles, not undef.
    const bool exact = !gen_is_approx(x);
    gen value;
    // Reflection Gamma(x) Gamma(1 - x) = pi/sin(pi x) for re(x) <= 1/2.
    if (gen_is_positive(gen_sub(gen(0.5), gen_re(x, ctx)), ctx)) {
      // sin(pi x) = (-1)^n sin(pi (x - n)), n the integer nearest re(x):
      // the reduced argument is exact, while pi x in doubles has an error
      // of about |x| 1e-16 that swamps sin(pi x) near the poles
      // (Gamma(-2.0-1e-20*i) came out about 1e4 times too small).
      const gen re = gen_re(x, ctx);
      double n = 0;
      if (re.type == _DOUBLE_) n = std::nearbyint(re.dbl);
      else if (re.type == _SMALLINT_) n = re.val;
      const bool reduce = std::fabs(n) < 1e15;
      const gen reduced = reduce ? gen_sub(x, gen(n)) : x;
      gen sine = sin_radians(gen_mul(gen(3.141592653589793), reduced), ctx);
      if (reduce && std::fmod(std::fabs(n), 2.0) == 1.0) sine = gen_neg(sine);
      value = gen_div(symbol_pi, gen_mul(sine, gen_Gamma(gen_sub(gen(1), x), ctx)));
    } else {
      value = lanczos_gamma(x, ctx);
    }
    if (exact && !is_finite_double_number(value)) return gen_symbolic(fn_Gamma, x);
    return value;
  }
  return gen_symbolic(fn_Gamma, x);
}

gen cmd_Gamma(const gen& x, const eval_context* ctx) { return gen_Gamma(x, ctx); }

gen gen_Psi(const gen& x, const eval_context* ctx) {
  if (gen_is_positive(gen_neg(x), ctx)) {
    if (gen_is_integer(x)) return symbol_infinity;
    // psi(x) = psi(1 - x) - pi/tan(pi x).
    const gen reflected = gen_Psi(number_or_normal(gen_sub(gen(1), x), ctx), ctx);
    return gen_sub(reflected, gen_div(symbol_pi, cmd_tan(pi_multiple_in_unit(x, ctx), ctx)));
  }
  if (gen_is_plus_infinity(x)) return x;
  if (gen_is_inf(x) || gen_is_undef(x)) return symbol_undef;
  if (is_plain_smallint(x) && x.val > 0 && x.val <= max_exact_psi_argument)
    return gen_add(gen_neg(symbol_euler_gamma), reciprocal_power_sum(1, x.val - 1, 1));
  if (x.type == _FRAC && is_plain_smallint(x.frac().num) && is_plain_smallint(x.frac().den) &&
      x.frac().den.val <= max_gauss_denominator)
    return gauss_digamma(x.frac().num.val, x.frac().den.val, ctx);
  if (x.type == _DOUBLE_) return gen(gsl_sf_psi(x.dbl));
  return gen_symbolic(fn_Psi, x);
}

gen gen_Psi_order(const gen& x, int n, const eval_context* ctx) {
  if (n <= -2) raise_bad_argument_value(nullptr);
  // The polygamma function of order -1 is the antiderivative of psi.
  if (n == -1) return cmd_ln(gen_Gamma(x, ctx), ctx);
  if (n == 0) return gen_Psi(x, ctx);
  if (gen_is_integer(x) && !gen_is_strictly_positive(x, ctx)) return symbol_infinity;
  if (gen_is_one(x)) {
    if (n % 2 == 0) return gen_mul(polygamma_factor(n), gen_Zeta(gen(n + 1), ctx));
    // zeta(n + 1) = c pi^(n+1): the rationals are multiplied first.
    return gen_mul(gen_pow_int(symbol_pi, n + 1), gen_mul(polygamma_factor(n), even_zeta_coefficient(n + 1, ctx)));
  }
  if (gen_is_plus_infinity(x)) return gen(0);
  if (gen_is_inf(x) || gen_is_undef(x)) return symbol_undef;
  if (x.type == _DOUBLE_) {
    // GSL takes x > 0 only; elsewhere the value stays the node.
    gsl_sf_result value;
    if (gsl_sf_psi_n_e(n, x.dbl, &value) == GSL_SUCCESS) return gen(value.val);
  } else if (is_plain_smallint(x) && x.val >= 2 && x.val <= max_exact_psi_argument) {
    const gen tail = reciprocal_power_sum(1, x.val - 1, n + 1);
    return gen_mul(polygamma_factor(n), gen_sub(gen_Zeta(gen(n + 1), ctx), tail));
  }
  return gen_symbolic(fn_Psi, gen_from_vecteur(vecteur{x, gen(n)}));
}

gen cmd_Psi(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return gen_Psi(x, ctx);
  if (x.vect().size() != 2) return gen_symbolic(fn_Psi, x);
  const gen v = x.vect()[0];
  gen n = x.vect()[1];
  if (n.type == _LONGFLOAT) n = gen_evalf_double(n, 1, ctx);
  if (n.type == _DOUBLE_) {
    const double truncated = std::trunc(n.dbl);
    if (truncated >= -2147483647.0 && truncated <= 2147483647.0) n = gen(static_cast<int>(truncated));
  }
  if (!is_plain_smallint(n)) raise_bad_argument_value(nullptr);
  return gen_Psi_order(v, n.val, ctx);
}

gen Gamma_derivative(const gen& x, const eval_context* ctx) {
  return gen_mul(gen_Psi(x, nullptr), gen_Gamma(x, ctx));
}

gen Psi_derivative(const gen& x, const eval_context* ctx) {
  gen argument;
  int order = 0;
  split_derivative_order(x, argument, order);
  return gen_Psi_order(argument, order + 1, ctx);
}

gen Psi_minus_ln_derivative(const gen& x) { return gen_sub(gen_Psi_order(x, 1, nullptr), gen_inv(x, nullptr)); }

gen lnGamma_minus_derivative(const gen& x) {
  const gen derivative = gen_sub(gen_add(gen_Psi(x, nullptr), gen(1)), symb_ln(x));
  return gen_sub(derivative, gen_div(gen_add(x, const_minus_half), x));
}

gen taylor_Gamma(const gen& a, int order, const function_ref& f, int, gen& shift, const eval_context* ctx) {
  if (order < 0) {
    asymptotic_rewrite_functions.push_back(&fn_Gamma);
    asymptotic_rewrite_forms.push_back(gamma_asymptotic_form);
    return gen(1);
  }
  shift = gen(0);
  if (!gen_is_integer(a) || gen_is_strictly_positive(a, ctx)) return taylor_default_hook(a, order, f, 0, shift, ctx);
  // Gamma(a + h) = Gamma(1 + h)/h * prod_{i=1}^{m} 1/(h - i), m = -a.
  const int m = pole_depth(a);
  const gen h = gen_from_identifier(identifier_from_cstring(" "));
  gen product(1);
  for (int i = 1; i <= m; ++i) product = gen_mul(product, gen_inv(gen_sub(h, gen(i)), ctx));
  vecteur c;
  taylor_by_derivatives(product, h, gen(0), order, c, ctx);
  const gen g = taylor_default_hook(gen(1), order, f, 0, shift, ctx);
  if (g.type != _VECT) raise_bad_argument_value(nullptr);
  shift = gen(-1);
  modpoly r;
  modpoly_mul_into(c, g.vect(), nullptr, r);
  if (r.size() > static_cast<std::size_t>(order)) r.resize(static_cast<std::size_t>(order));
  r.push_back(symbol_undef);
  return gen_from_vecteur(std::move(r));
}

gen taylor_Psi(const gen& a, int order, const function_ref& f, int, gen& shift, const eval_context* ctx) {
  if (order < 0) {
    asymptotic_rewrite_functions.push_back(&fn_Psi);
    asymptotic_rewrite_forms.push_back(psi_asymptotic_form);
    return gen(1);
  }
  shift = gen(0);
  if (!gen_is_integer(a) || gen_is_strictly_positive(a, ctx)) return taylor_default_hook(a, order, f, 0, shift, ctx);
  // psi(a + h) = -1/h + psi(1 + h) + S(a + h), S(t) = -sum_{i<m} 1/(t + i).
  const int m = pole_depth(a);
  const gen t = gen_from_identifier(identifier_from_cstring(" "));
  gen s(0);
  for (int i = 0; i < m; ++i) s = gen_sub(s, gen_inv(gen_add(t, gen(i)), ctx));
  vecteur q;
  taylor_by_derivatives(s, t, a, order, q, ctx);
  const gen g = taylor_default_hook(gen(1), order, f, 0, shift, ctx);
  if (g.type != _VECT) raise_bad_argument_value(nullptr);
  shift = gen(-1);
  vecteur sum = vecteur_add(q, g.vect());
  sum.insert(sum.begin(), gen(-1));
  return gen_from_vecteur(std::move(sum));
}

gen taylor_Psi_minus_ln(const gen& a, int order, const function_ref&, int, gen& shift, const eval_context*) {
  if (order < 0) return gen(0);
  if (!gen_is_plus_infinity(a)) raise_bad_argument_value(nullptr);
  // psi(x) - ln(x) = -1/(2x) - sum_{j>=1} B_2j/(2j x^(2j)).
  shift = gen(1);
  vecteur coefficients{const_minus_half};
  for (long long k = 2; k <= order; k += 2) {
    coefficients.push_back(gen_neg(gen_div(bernoulli_number(gen_from_int64(k)), gen_from_int64(k))));
    coefficients.push_back(gen(0));
  }
  coefficients.push_back(symbol_undef);
  return gen_from_vecteur(std::move(coefficients));
}

gen taylor_lnGamma_minus(const gen& a, int order, const function_ref&, int, gen& shift, const eval_context*) {
  if (order < 0) return gen(0);
  if (!gen_is_plus_infinity(a)) raise_bad_argument_value(nullptr);
  // ln Gamma(x) - (x - 1/2) ln(x) + x = ln(2 pi)/2 + sum_{j>=1} B_2j/(2j (2j - 1) x^(2j-1)).
  shift = gen(0);
  vecteur coefficients{half_ln_two_pi()};
  for (long long k = 2; k <= order; k += 2) {
    coefficients.push_back(gen_div(bernoulli_number(gen_from_int64(k)), gen_from_int64(k * (k - 1))));
    coefficients.push_back(gen(0));
  }
  coefficients.push_back(symbol_undef);
  return gen_from_vecteur(std::move(coefficients));
}

}  // namespace zarn
