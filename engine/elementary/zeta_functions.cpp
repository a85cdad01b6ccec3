// Zeta and Eta.
#include "elementary/zeta_functions.h"

#include <gsl/gsl_sf_zeta.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/series_vector.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/argument_kinds.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/gamma_functions.h"
#include "elementary/series_helpers.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/trig_commands.h"
#include "integration/bernoulli.h"
#include "normal/modpoly.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool is_immediate_integer(const gen& g) { return g.type == _SMALLINT_ && g.subtype == 0; }

// The pair (s, n) of Zeta(s, n) or Eta(s, n): exactly two elements, else
// "Bad Argument Value"; a long-float order becomes a double and a double is
// truncated; an order that is still not an immediate integer raises "Bad
// Argument Type".
int pair_order(const gen& x, gen& s) {
  if (x.vect().size() != 2) raise_bad_argument_value(nullptr);
  s = x.vect()[0];
  gen n = x.vect()[1];
  if (n.type == _LONGFLOAT) n = gen_evalf_double(n, 1, nullptr);
  if (n.type == _DOUBLE_) {
    const double truncated = std::trunc(n.dbl);
    if (truncated >= -2147483647.0 && truncated <= 2147483647.0) n = gen(static_cast<int>(truncated));
  }
  if (!is_immediate_integer(n)) raise_bad_argument_type(nullptr);
  return n.val;
}

// The arguments evaluated numerically by the derivative formulas: a double,
// a long float, or a complex number with a double real part and an exact
// imaginary part (one with two double parts is not one of them).
bool is_numeric_argument(const gen& s) {
  return s.type == _DOUBLE_ || s.type == _LONGFLOAT || (s.type == _COMPLEX && s.subtype == COMPLEX_REAL_DOUBLE);
}

// The real part of a numeric argument as a double; "Bad Argument Value"
// when it has none.
double real_part_double(const gen& s, const eval_context* ctx) {
  const mpfr_default_precision_guard guard;
  const gen r = gen_evalf_double(gen_re(s, ctx), 1, ctx);
  if (r.type != _DOUBLE_) raise_bad_argument_value(nullptr);
  return r.dbl;
}

gen fresh_symbol() { return gen_from_identifier(identifier_from_cstring(" ")); }

// 1 - 2^(1 - s).
gen eta_factor(const gen& s, const eval_context* ctx) {
  return gen_sub(gen(1), power_with_complex_exponent(gen(2), gen_sub(gen(1), s), ctx));
}

// Zeta(t) by the functional equation:
// (2 pi)^t/pi sin(pi t/2) Gamma(1 - t) Zeta(1 - t), Gamma and Zeta as nodes.
gen functional_equation(const gen& t, const eval_context* ctx) {
  const gen one_minus_t = gen_sub(gen(1), t);
  const gen power = gen_div(gen_pow(const_two_pi, t, ctx), symbol_pi);
  const gen sine = cmd_sin(pi_multiple_in_unit(gen_div(t, gen(2)), ctx), ctx);
  return gen_mul(gen_mul(gen_mul(power, sine), gen_symbolic(fn_Gamma, one_minus_t)), gen_symbolic(fn_Zeta, one_minus_t));
}

// The n-th derivative in t of F(t), at t = s (the nodes of the derivative
// evaluated there).
gen derivative_at(const gen& f, const gen& t, int n, const gen& s, const eval_context* ctx) {
  return subst(derive(f, t, gen(n), ctx), t, s, false, ctx);
}

// sum_{k>=0} (-1)^k (-ln(k + 1))^n/(k + 1)^s, the n-th derivative of eta at
// s, accelerated: N terms give about 16 correct digits, N growing with the
// imaginary part of s.
gen accelerated_eta(const gen& s, int n, const eval_context* ctx) {
  const mpfr_default_precision_guard guard;
  const gen im = gen_evalf_double(gen_im(s, ctx), 1, ctx);
  if (im.type != _DOUBLE_) raise_bad_argument_type(nullptr);
  const double y = std::fabs(im.dbl);
  // log10(3 (1 + 2y) exp(pi y/2)) without forming the exponential.
  const double digits = 16 + std::log10(3 * (1 + 2 * y)) + 3.141592653589793 * y / 2 / std::log(10.0);
  const double count = std::ceil(digits / std::log10(5.82842712474619));
  const int terms = count < std::numeric_limits<int>::max() ? static_cast<int>(count) : std::numeric_limits<int>::max();
  const gen t = fresh_symbol();
  const gen t_plus_one = gen_add(t, gen(1));
  const gen summand = gen_mul(gen_pow(gen_neg(cmd_ln(t_plus_one, ctx)), gen(n), ctx),
                              power_with_complex_exponent(t_plus_one, gen_neg(s), ctx));
  return gen_evalf(alternating_series_sum(summand, t, terms, ctx), 1, ctx);
}

// Eta(s) for re(s) < 1/2 by the reflection through Zeta's functional
// equation, with the numeric Gamma:
// (1 - 2^(1-s)) 2^s pi^(s-1) sin(pi s/2) Gamma(1 - s) Eta(1 - s)/(1 - 2^s).
// s is numeric, and so is the result: the factors that the arithmetic
// leaves symbolic for a complex s (pi s/2, pi^(s-1)) are approximated.
gen reflected_eta(const gen& s, const eval_context* ctx) {
  const mpfr_default_precision_guard guard;
  const gen one_minus_s = gen_sub(gen(1), s);
  const gen e = gen_Eta_order(one_minus_s, 0, ctx);
  const gen two_s = power_with_complex_exponent(gen(2), s, ctx);
  const gen pi_value = gen_evalf(symbol_pi, 1, ctx);
  gen zeta = gen_mul(two_s, power_with_complex_exponent(pi_value, gen_sub(s, gen(1)), ctx));
  zeta = gen_mul(zeta, sin_radians(gen_evalf(gen_div(gen_mul(symbol_pi, s), gen(2)), 1, ctx), ctx));
  zeta = gen_mul(zeta, gen_Gamma(one_minus_s, ctx));
  zeta = gen_div(gen_mul(zeta, e), gen_sub(gen(1), two_s));
  return gen_evalf(gen_mul(eta_factor(s, ctx), zeta), 1, ctx);
}

// Eta(s) = (1 - 2^(1-s)) Zeta(s) for a real double or long float s, in
// MPFR with guard bits and rounded to the precision of s: the factor
// through expm1 keeps its digits near s = 1, where Zeta has its pole and
// Eta(1) is ln(2). (The alternating series carries about 16 digits whatever
// the precision, and the reflection lost every digit near s = 0:
// Eta(5e-20) came out as -1.)
gen real_eta(const gen& s) {
  const long bits = s.type == _LONGFLOAT ? s.lf().precision() : 53;
  const mpfr_prec_t work = static_cast<mpfr_prec_t>(bits + 32);
  mpfr_t x, factor, zeta;
  mpfr_inits2(work, x, factor, zeta, static_cast<mpfr_ptr>(nullptr));
  if (s.type == _LONGFLOAT)
    mpfr_set(x, s.lf().number, MPFR_RNDN);
  else
    mpfr_set_d(x, s.dbl, MPFR_RNDN);
  if (mpfr_cmp_ui(x, 1) == 0) {
    mpfr_const_log2(zeta, MPFR_RNDN);
  } else {
    // factor = -expm1((1 - s) ln 2)
    mpfr_ui_sub(factor, 1, x, MPFR_RNDN);
    mpfr_const_log2(zeta, MPFR_RNDN);
    mpfr_mul(factor, factor, zeta, MPFR_RNDN);
    mpfr_expm1(factor, factor, MPFR_RNDN);
    mpfr_neg(factor, factor, MPFR_RNDN);
    mpfr_zeta(zeta, x, MPFR_RNDN);
    mpfr_mul(zeta, zeta, factor, MPFR_RNDN);
  }
  gen result;
  if (s.type == _LONGFLOAT) {
    real_object r;
    mpfr_set_prec(r.number, static_cast<mpfr_prec_t>(bits));
    mpfr_set(r.number, zeta, MPFR_RNDN);
    result = gen_from_real_object(r);
  } else {
    result = gen(mpfr_get_d(zeta, MPFR_RNDN));
  }
  mpfr_clears(x, factor, zeta, static_cast<mpfr_ptr>(nullptr));
  return result;
}

gen order_node(const function_ref& f, const gen& s, int n) {
  return gen_symbolic(f, gen_from_vecteur(vecteur{s, gen(n)}, VECT_SEQUENCE));
}

}  // namespace

gen even_zeta_coefficient(int n, const eval_context* ctx) {
  const gen numerator = gen_mul(gen_abs(bernoulli_number(gen(n)), ctx), gen_pow_int(gen(2), n - 1));
  return gen_div(numerator, gen_factorial(static_cast<unsigned>(n)));
}

gen gen_Zeta(const gen& x, const eval_context* ctx) {
  if (x.type == _VECT) {
    gen s;
    const int n = pair_order(x, s);
    return gen_Zeta_order(s, n, ctx);
  }
  if (is_immediate_integer(x)) {
    const int n = x.val;
    if (n == 0) return const_minus_half;
    // The pole: Zeta tends to -infinity from the left of 1 and to +infinity
    // from the right, so its value there is the unsigned infinity.
    if (n == 1) return symbol_infinity;
    if (n < 0) {
      if (n % 2 == 0) return gen(0);
      const gen m = gen_from_int64(1 - static_cast<long long>(n));
      return gen_neg(gen_div(bernoulli_number(m), m));
    }
    if (n % 2 == 1) return gen_symbolic(fn_Zeta, x);
    return gen_mul(gen_pow_int(symbol_pi, n), even_zeta_coefficient(n, ctx));
  }
  if (x.type == _DOUBLE_) return gen(gsl_sf_zeta(x.dbl));
  if (x.type == _LONGFLOAT) return gen_from_real_object(real_object_apply(x.lf(), mpfr_zeta));
  if (x.type == _COMPLEX) {
    const gen eta = gen_Eta(x, ctx);
    const gen zeta = gen_div(eta, eta_factor(x, ctx));
    // A numeric eta makes the whole quotient numeric: the power 2^(1 - s)
    // of the arithmetic stays a node for a complex exponent.
    if (!gen_is_approx(eta)) return zeta;
    const mpfr_default_precision_guard guard;
    return gen_evalf(zeta, 1, ctx);
  }
  return gen_symbolic(fn_Zeta, x);
}

gen cmd_Zeta(const gen& x, const eval_context* ctx) { return gen_Zeta(x, ctx); }

gen gen_Eta(const gen& x, const eval_context* ctx) {
  if (x.type == _VECT) {
    gen s;
    const int n = pair_order(x, s);
    return gen_Eta_order(s, n, ctx);
  }
  return gen_Eta_order(x, 0, ctx);
}

gen cmd_Eta(const gen& x, const eval_context* ctx) { return gen_Eta(x, ctx); }

gen gen_Zeta_order(const gen& s, int n, const eval_context* ctx) {
  if (n == 0) return gen_Zeta(s, ctx);
  if (!is_numeric_argument(s)) return order_node(fn_Zeta, s, n);
  const double r = real_part_double(s, ctx);
  const gen t = fresh_symbol();
  const gen f = r < 0.5 ? functional_equation(t, ctx) : gen_div(gen_symbolic(fn_Eta, t), eta_factor(t, ctx));
  return derivative_at(f, t, n, s, ctx);
}

gen gen_Eta_order(const gen& s, int n, const eval_context* ctx) {
  if (is_immediate_integer(s) && n == 0) {
    if (s.val == 1) return symb_ln(gen(2));
    if (s.val % 2 == 0) {
      // eta(s) = (1 - 2^(1-s)) zeta(s); zeta vanishes at the even s < 0 and
      // is c pi^s at the even s > 0.
      if (s.val > 0)
        return gen_mul(gen_pow_int(symbol_pi, s.val), gen_mul(eta_factor(s, ctx), even_zeta_coefficient(s.val, ctx)));
      return gen_mul(eta_factor(s, ctx), gen_Zeta(s, ctx));
    }
  } else if (is_numeric_argument(s)) {
    if (n == 0 && (s.type == _DOUBLE_ || s.type == _LONGFLOAT)) return real_eta(s);
    const double r = real_part_double(s, ctx);
    if (!(r < 0.5)) return accelerated_eta(s, n, ctx);
    if (n == 0) return reflected_eta(s, ctx);
    const gen t = fresh_symbol();
    return derivative_at(gen_mul(eta_factor(t, ctx), functional_equation(t, ctx)), t, n, s, ctx);
  }
  return n == 0 ? gen_symbolic(fn_Eta, s) : order_node(fn_Eta, s, n);
}

gen Zeta_derivative(const gen& x, const eval_context* ctx) {
  gen s;
  int n = 0;
  split_derivative_order(x, s, n);
  return gen_Zeta_order(s, n + 1, ctx);
}

gen Eta_derivative(const gen& x, const eval_context* ctx) {
  gen s;
  int n = 0;
  split_derivative_order(x, s, n);
  return gen_Eta_order(s, n + 1, ctx);
}

gen taylor_Zeta(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx) {
  if (order < 0) return gen(0);
  if (!gen_is_one(a)) return taylor_default_hook(a, order, f, direction, shift, ctx);
  shift = gen(-1);
  // 1 - 2^(1-t) at t = 1 is c1 h + c2 h^2 + ..., h = t - 1: B(h) lists
  // c1 ... c_{order+1}, so that zeta(1 + h) = 1/h eta(1 + h)/B(h).
  const gen t = fresh_symbol();
  vecteur c;
  taylor_by_derivatives(eta_factor(t, ctx), t, gen(1), order + 1, c, ctx);
  if (!c.empty()) c.erase(c.begin());
  std::reverse(c.begin(), c.end());
  if (!c.empty() && gen_is_undef(c.front())) c.erase(c.begin());
  const gen b = modpoly_horner(c, t);
  const gen eta_shifted = gen_symbolic(fn_Eta, gen_add(t, gen(1)));
  const gen series = series_expand_spol1(gen_div(eta_shifted, b), t, gen(0), order, 0, ctx);
  vecteur coefficients;
  if (series.type == _SPOL1)
    for (const series_term& term : series.spol1()) coefficients.push_back(term.coeff);
  return gen_from_vecteur(std::move(coefficients));
}

}  // namespace zarn
