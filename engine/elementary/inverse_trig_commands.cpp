// Inverse trigonometric and hyperbolic functions.
#include "elementary/inverse_trig_commands.h"

#include <mpfr.h>

#include <cmath>

#include "arith/arith.h"
#include "arith/fraction_pair.h"
#include "elementary/argument_kinds.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/equation_sides.h"
#include "elementary/logic_commands.h"
#include "elementary/pi_twelfths.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/normal.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// An angle in radians converted to degrees at the long float's own
// precision: 180/pi is computed at that precision, so that the result does
// not fall back to a double.
gen long_float_in_degrees(const real_object& radians) {
  mpfr_t factor;
  mpfr_init2(factor, static_cast<mpfr_prec_t>(radians.precision()));
  mpfr_const_pi(factor, MPFR_RNDN);
  mpfr_ui_div(factor, 180, factor, MPFR_RNDN);
  mpfr_mul(factor, radians.number, factor, MPFR_RNDN);
  gen out;
  try {
    out = gen_from_real_object(real_object(factor));
  } catch (...) {
    mpfr_clear(factor);
    throw;
  }
  mpfr_clear(factor);
  return out;
}

gen long_float_angle(const real_object& radians, bool radian) {
  return radian ? gen_from_real_object(radians) : long_float_in_degrees(radians);
}

// pi times k at the precision of like.
real_object pi_multiple_like(const real_object& like, double k) {
  mpfr_t value;
  mpfr_init2(value, static_cast<mpfr_prec_t>(like.precision()));
  mpfr_const_pi(value, MPFR_RNDN);
  mpfr_mul_d(value, value, k, MPFR_RNDN);
  real_object out(value);
  mpfr_clear(value);
  return out;
}

// A long float beyond 1 in modulus (|p| > 1 for asin, acos and atanh, p < 1
// for acosh): the complex value at the long float's own precision, on the
// branches of the exact route (asin(2) is pi/2 + i acosh(2), atanh(2) is
// atanh(1/2) + i pi/2, acosh(1/2) is i acos(1/2)). A long float in the
// domain, or NaN, is left to the caller (an empty value).
gen long_float_outside_domain(const function_ref& f, const real_object& p) {
  if (!p.not_nan()) return gen();
  const real_object one(1.0);
  const real_object minus_one = p.sub(one);
  const bool above_one = minus_one.is_nonnegative() && !minus_one.is_zero();
  const bool below_minus_one = !p.add(one).is_nonnegative();
  if (f == fn_acosh) {
    if (minus_one.is_nonnegative()) return gen();
    if (below_minus_one) return gen_from_complex_parts(gen_from_real_object(p.neg().acosh()), gen_from_real_object(pi_multiple_like(p, 1)));
    return gen_from_complex_parts(gen(0), gen_from_real_object(p.acos()));
  }
  if (!above_one && !below_minus_one) return gen();
  // |p| > 1: q = |p|, s the sign of p.
  const real_object q = above_one ? p : p.neg();
  const double s = above_one ? 1 : -1;
  if (f == fn_atanh)
    return gen_from_complex_parts(gen_from_real_object(p.inv().atanh()), gen_from_real_object(pi_multiple_like(p, 0.5)));
  const real_object imaginary = q.acosh();
  if (f == fn_asin)
    return gen_from_complex_parts(gen_from_real_object(pi_multiple_like(p, 0.5 * s)),
                                  gen_from_real_object(above_one ? imaginary : imaginary.neg()));
  // acos = pi/2 - asin.
  return gen_from_complex_parts(gen_from_real_object(pi_multiple_like(p, above_one ? 0 : 1)),
                                gen_from_real_object(above_one ? imaginary.neg() : imaginary));
}

gen double_angle(double radians, bool radian) { return gen(radian ? radians : radians * degrees_per_radian_double); }

// The numeric value of an exact logarithmic form, in the context's angle
// unit.
gen complex_route_angle(const gen& exact_form, bool radian, const gen& p, const eval_context* ctx) {
  const gen v = gen_numeric_like(exact_form, p, ctx);
  return radian ? v : gen_mul(v, gen(degrees_per_radian_double));
}

// x*x - 1, x*x + 1, 1 - x*x.
gen square_minus_one(const gen& x) { return gen_sub(gen_mul(x, x), gen(1)); }
gen square_plus_one(const gen& x) { return gen_add(gen_mul(x, x), gen(1)); }
gen one_minus_square(const gen& x) { return gen_sub(gen(1), gen_mul(x, x)); }

// ln((1 + x)/(1 - x))/2.
gen atanh_by_ln(const gen& x, const eval_context* ctx) {
  return gen_div(cmd_ln(gen_div(gen_add(gen(1), x), gen_sub(gen(1), x)), ctx), gen(2));
}

// An exact rational value of p, also behind a unary minus.
bool exact_rational_value(const gen& p, gen& q) {
  const gen& v = is_unary_minus_node(p) ? p.symb().argument : p;
  if (!gen_is_plain_integer(v) && v.type != _FRAC) return false;
  q = is_unary_minus_node(p) ? gen_neg(v) : v;
  return true;
}


}  // namespace

gen pull_out_minus(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (x.type == _FRAC) {
    const gen& num = x.frac().num;
    if ((num.type == _SMALLINT_ || num.type == _DOUBLE_) && gen_is_strictly_positive(gen_neg(num), ctx))
      return symb_neg(gen_neg(x));
    return x;
  }
  if (!gen_is_symbolic_of(x, fn_times)) return x;
  vecteur factors = gen_to_vecteur(x.symb().argument);
  int minus_signs = 0;
  for (gen& factor : factors) {
    factor = pull_out_minus(factor, ctx);
    if (is_unary_minus_node(factor)) {
      const gen inner = factor.symb().argument;
      factor = inner;
      ++minus_signs;
    }
  }
  const gen product = factors.size() == 1 ? factors.front() : gen_symbolic(fn_times, gen_from_vecteur(factors, 0));
  return minus_signs % 2 == 1 ? symb_neg(product) : product;
}

gen asin_by_ln(const gen& x, const eval_context* ctx) {
  const gen root = cmd_sqrt(square_minus_one(x), ctx);
  return gen_add(gen_mul(imaginary_unit, cmd_ln(gen_add(root, x), ctx)), const_half_pi);
}

gen acosh_by_ln(const gen& x, const eval_context* ctx) {
  const gen product = gen_mul(cmd_sqrt(gen_add(x, gen(1)), ctx), cmd_sqrt(gen_sub(x, gen(1)), ctx));
  return cmd_ln(gen_add(x, product), ctx);
}

gen asinh_by_ln(const gen& x, const eval_context* ctx) {
  return cmd_ln(gen_add(x, cmd_sqrt(square_plus_one(x), ctx)), ctx);
}

gen atan_by_ln(const gen& x, const eval_context* ctx) {
  const gen half_i = gen_mul(const_half, imaginary_unit);
  return gen_mul(half_i, cmd_ln(gen_div(gen_add(imaginary_unit, x), gen_sub(imaginary_unit, x)), ctx));
}

namespace {

// The arcsine of a complex number with approximate parts: off the real
// axis -i ln(i p + sqrt(1 - p^2)), the principal branch (the form of
// asin_by_ln has cuts of its own across (-1, 1) and the imaginary axis,
// where it jumps by pi); on it (a zero imaginary part) the form of the
// exact route, so that asin(2.0) is the value of asin(2).
gen complex_arcsine(const gen& p, const eval_context* ctx) {
  if (p.type == _COMPLEX && gen_is_zero(p.pair()[1])) return asin_by_ln(p.pair()[0], ctx);
  const gen root = cmd_sqrt(one_minus_square(p), ctx);
  return gen_mul(gen_neg(imaginary_unit), cmd_ln(gen_add(gen_mul(imaginary_unit, p), root), ctx));
}

}  // namespace

gen cmd_asin(const gen& x, const eval_context* ctx) {
  const bool radian = eval_context_angle_radian(ctx);
  const gen p = pull_out_minus(x, ctx);
  if (p.type == _DOUBLE_) {
    // A NaN fails both comparisons and takes the complex route too.
    if (!(p.dbl >= -1 && p.dbl <= 1)) return complex_route_angle(asin_by_ln(p, ctx), radian, p, ctx);
    return double_angle(std::asin(p.dbl), radian);
  }
  if (p.type == _LONGFLOAT) {
    const gen outside = long_float_outside_domain(fn_asin, p.lf());
    if (outside.type == _COMPLEX) return radian ? outside : gen_mul(outside, gen(degrees_per_radian_double));
    return long_float_angle(p.lf().asin(), radian);
  }
  if (is_approximate_complex(p)) return complex_route_angle(complex_arcsine(p, ctx), radian, p, ctx);
  if (is_square_matrix_value(p)) return square_matrix_function(p, fn_asin, ctx);
  if (p.type == _VECT) return apply_elementwise_ctx(p, cmd_asin, ctx);
  if (gen_is_zero(p)) return p;
  if (gen_is_one(p)) return radian ? const_half_pi : gen(90);
  if (gen_equal(p, const_sqrt3_over_2)) return radian ? gen_div(symbol_pi, gen(3)) : gen(60);
  if (gen_equal(p, const_sqrt2_over_2)) return radian ? gen_div(symbol_pi, gen(4)) : gen(45);
  if (gen_equal(p, const_half)) return radian ? gen_div(symbol_pi, gen(6)) : gen(30);
  if (gen_is_undef(p)) return p;
  if (is_unary_minus_node(p)) return gen_neg(cmd_asin(p.symb().argument, ctx));
  if (p.type == _SMALLINT_ && p.val < 0) return gen_neg(cmd_asin(gen_neg(p), ctx));
  if (gen_is_equation(p)) return equation_apply_to_sides(p, cmd_asin, ctx);
  // Outside [-1, 1] the logarithmic form, in radians whatever the mode.
  if (gen_is_positive(square_minus_one(p), ctx)) return asin_by_ln(p, ctx);
  return symb_asin(p);
}

gen cmd_acos(const gen& x, const eval_context* ctx) {
  const bool radian = eval_context_angle_radian(ctx);
  const gen p = pull_out_minus(x, ctx);
  if (p.type == _DOUBLE_ && p.dbl >= -1 && p.dbl <= 1) return double_angle(std::acos(p.dbl), radian);
  if (p.type == _LONGFLOAT) {
    const gen outside = long_float_outside_domain(fn_acos, p.lf());
    if (outside.type == _COMPLEX) return radian ? outside : gen_mul(outside, gen(degrees_per_radian_double));
    return long_float_angle(p.lf().acos(), radian);
  }
  if (p.type != _DOUBLE_ && !is_approximate_complex(p)) {
    if (is_square_matrix_value(p)) return square_matrix_function(p, fn_acos, ctx);
    if (p.type == _VECT) return apply_elementwise_ctx(p, cmd_acos, ctx);
    if (gen_is_equation(p)) return equation_apply_to_sides(p, cmd_acos, ctx);
    const gen a = cmd_asin(p, ctx);
    if (gen_is_symbolic_of(a, fn_asin)) return symb_acos(p);
    if (!radian) return gen_sub(gen(90), a);
    // pi/2 - asin(p) in normal form. The exact values of asin are rational
    // multiples of pi, whose difference is read off directly.
    const gen difference = gen_sub(const_half_pi, a);
    gen q;
    if (rational_multiple_of_pi(difference, q)) return pi_times_rational(q);
    return cmd_non_recursive_normal(difference, ctx);
  }
  // A double outside [-1, 1] (or NaN), a complex number with an approximate
  // part: pi/2 - asin(p), numerically, as on the exact route (the form
  // -i ln(sqrt(p^2 - 1) + p) is off by a sign below (-1, 1)).
  const gen arcsine = p.type == _DOUBLE_ ? asin_by_ln(p, ctx) : complex_arcsine(p, ctx);
  const gen v = gen_numeric_like(gen_sub(gen_numeric_like(const_half_pi, p, ctx), arcsine), p, ctx);
  return radian ? v : gen_mul(v, gen(degrees_per_radian_double));
}

gen cmd_atanh(const gen& x, const eval_context* ctx) {
  const gen p = pull_out_minus(x, ctx);
  if (p.type == _DOUBLE_) return gen(0.5 * std::log((1 + p.dbl) / (1 - p.dbl)));
  if (p.type == _LONGFLOAT) {
    const gen outside = long_float_outside_domain(fn_atanh, p.lf());
    return outside.type == _COMPLEX ? outside : gen_from_real_object(p.lf().atanh());
  }
  if (is_approximate_complex(p)) return gen_numeric_like(atanh_by_ln(p, ctx), p, ctx);
  // The matrix function is taken with the default settings.
  if (is_square_matrix_value(p)) return square_matrix_function(p, fn_atanh, nullptr);
  if (p.type == _VECT) return apply_elementwise_ctx(p, cmd_atanh, ctx);
  if (gen_is_zero(p)) return p;
  if (gen_is_one(p)) return const_plus_infinity;
  if (gen_is_minus_one(p)) return const_minus_infinity;
  if (gen_is_undef(p)) return p;
  if (gen_is_equation(p)) return equation_apply_to_sides(p, cmd_atanh, ctx);
  return atanh_by_ln(p, ctx);
}

gen cmd_acosh(const gen& x, const eval_context* ctx) {
  const gen p = pull_out_minus(x, ctx);
  // Below 1 the square root of a negative double makes the value complex.
  if (p.type == _DOUBLE_) return acosh_by_ln(p, ctx);
  if (p.type == _LONGFLOAT) {
    const gen outside = long_float_outside_domain(fn_acosh, p.lf());
    return outside.type == _COMPLEX ? outside : gen_from_real_object(p.lf().acosh());
  }
  if (is_approximate_complex(p)) return gen_numeric_like(acosh_by_ln(p, ctx), p, ctx);
  if (is_square_matrix_value(p)) return square_matrix_function(p, fn_acosh, nullptr);
  if (p.type == _VECT) return apply_elementwise_ctx(p, cmd_acosh, ctx);
  if (gen_is_one(p)) return gen(0);
  if (gen_equal(p, const_plus_infinity)) return p;
  if (gen_is_undef(p)) return p;
  if (gen_is_equation(p)) return equation_apply_to_sides(p, cmd_acosh, ctx);
  // Below -1, ln(p + sqrt(p^2 - 1)) has a negative real part. The principal
  // value, which the doubles give, is acosh(-p) + i pi.
  gen q;
  if (exact_rational_value(p, q) && gen_is_strictly_positive(gen_sub(gen(-1), q), ctx))
    return gen_add(cmd_acosh(gen_neg(q), ctx), gen_mul(imaginary_unit, symbol_pi));
  return cmd_ln(gen_add(p, cmd_sqrt(square_minus_one(p), ctx)), ctx);
}

gen cmd_asinh(const gen& x, const eval_context* ctx) {
  const gen p = pull_out_minus(x, ctx);
  // The run-time library's asinh: the logarithmic form cancels to ln(0) for
  // large negative doubles and overflows beyond 1e154.
  if (p.type == _DOUBLE_) return gen(std::asinh(p.dbl));
  if (p.type == _LONGFLOAT) return gen_from_real_object(p.lf().asinh());
  if (is_approximate_complex(p)) return gen_numeric_like(asinh_by_ln(p, ctx), p, ctx);
  if (is_square_matrix_value(p)) {
    // The matrix function is taken in a context of its own, with the
    // default settings.
    const eval_context fresh;
    return square_matrix_function(p, fn_asinh, &fresh);
  }
  if (p.type == _VECT) return apply_elementwise_ctx(p, cmd_asinh, ctx);
  if (gen_is_zero(p) || gen_is_inf(p) || gen_is_undef(p)) return p;
  if (gen_is_equation(p)) return equation_apply_to_sides(p, cmd_asinh, ctx);
  return cmd_ln(gen_add(p, cmd_sqrt(square_plus_one(p), ctx)), ctx);
}

gen asin_derivative(const gen& x, const eval_context* ctx) {
  const gen d = gen_inv(cmd_normal(cmd_sqrt(one_minus_square(x), ctx), ctx), ctx);
  // A degree-valued asin grows 180/pi times faster.
  return eval_context_angle_radian(ctx) ? d : gen_mul(const_degrees_per_radian, d);
}

gen acos_derivative(const gen& x, const eval_context* ctx) { return gen_neg(asin_derivative(x, ctx)); }

gen asinh_derivative(const gen& x, const eval_context* ctx) {
  return gen_inv(cmd_normal(cmd_sqrt(square_plus_one(x), ctx), ctx), ctx);
}

gen acosh_derivative(const gen& x, const eval_context* ctx) {
  return gen_inv(cmd_normal(cmd_sqrt(square_minus_one(x), ctx), ctx), ctx);
}

gen atanh_derivative(const gen& x, const eval_context* ctx) { return gen_inv(one_minus_square(x), ctx); }

}  // namespace zarn
