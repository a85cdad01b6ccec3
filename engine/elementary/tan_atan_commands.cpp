// Tangent and arctangent.
#include "elementary/tan_atan_commands.h"

#include <cmath>
#include <complex>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/contains.h"
#include "calculus/taylor.h"
#include "elementary/argument_kinds.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/equation_sides.h"
#include "elementary/hyperbolic_commands.h"
#include "elementary/integer_commands.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/logic_commands.h"
#include "elementary/pi_twelfths.h"
#include "elementary/quadratic_surds.h"
#include "elementary/rounding_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/normal.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

gen tangent_value(const gen& x, bool radian, const eval_context* ctx);

gen_fn1_ctx tangent_handler(bool radian) { return radian ? tan_radians : cmd_tan; }

// The angle divided by the period (pi, or 180 degrees) when that quotient
// may be a rational number: in radians only d for an angle d pi (a plus a
// term free of pi never is); in degrees the arithmetic quotient.
bool angle_over_half_turn(const gen& a, bool radian, const eval_context* ctx, gen& f) {
  if (!radian) {
    f = gen_div(a, gen(180));
    return true;
  }
  if (!gen_contains(a, symbol_pi)) return false;
  gen d, e;
  if (!pi_linear_split(a, d, e, ctx) || !gen_is_exactly_zero(e)) return false;
  f = number_or_normal(d, ctx);
  return true;
}

// The table at the multiples of pi/12 (15 degrees), then the reduction of
// the other rational multiples of the half turn into (-1, 1) half turns.
bool exact_tangent_value(const gen& a, bool radian, const eval_context* ctx, gen& out) {
  int index = 0;
  if (angle_pi_twelfths_index(a, index, radian, ctx)) {
    const int n = index - 12;
    out = *tan_pi_twelfths_table[static_cast<std::size_t>(((n % 12) + 12) % 12)];
    return true;
  }
  gen f;
  if (!angle_over_half_turn(a, radian, ctx, f)) return false;
  if (gen_is_integer_valued(f, ctx)) {
    out = gen(0);
    return true;
  }
  int num = 0, den = 0;
  if (!small_fraction_parts(f, num, den)) return false;
  const int r = num % den;
  // Built as the node, not evaluated again.
  out = symb_tan(gen_div(gen_mul(gen(r), radian ? symbol_pi : gen(180)), gen(den)));
  return true;
}

// tan of a negation, of atan, acos and asin. False for any other argument.
bool tangent_of_inverse(const gen& a, bool radian, const eval_context* ctx, gen& out) {
  if (a.type != _SYMB) return false;
  const function_ref& op = a.symb().operation;
  const gen& u = a.symb().argument;
  if (is_unary_minus_node(a)) {
    out = gen_neg(tangent_value(u, radian, ctx));
    return true;
  }
  if (op == fn_atan) {
    out = u;
    return true;
  }
  if (op == fn_acos || op == fn_asin) {
    const gen root = cmd_sqrt(gen_sub(gen(1), gen_pow_int(u, 2)), ctx);
    out = op == fn_acos ? gen_div(root, u) : gen_div(u, root);
    return true;
  }
  return false;
}

gen tangent_value(const gen& x, bool radian, const eval_context* ctx) {
  const gen a = pull_out_minus(x, ctx);
  if (a.type == _DOUBLE_) return gen(std::tan(radian ? a.dbl : a.dbl * radians_per_degree_double));
  if (a.type == _LONGFLOAT) return gen_from_real_object(a.lf().tan());
  if (is_double_complex(a)) {
    std::complex<double> z = gen_to_complex_double(a);
    if (!radian) z *= radians_per_degree_double;
    return gen_from_std_complex(std::sin(z) / std::cos(z));
  }
  if (is_long_float_complex(a)) {
    // tan(x + iy) = (t + u)/(1 - t u) with t = tan(x), u = i tanh(y).
    const gen z = radian ? a : gen_mul(a, gen(radians_per_degree_double));
    const gen t = tangent_value(gen_re(z, ctx), true, ctx);
    const gen u = gen_mul(imaginary_unit, cmd_tanh(gen_im(z, ctx), ctx));
    return gen_div(gen_add(t, u), gen_sub(gen(1), gen_mul(t, u)));
  }
  if (is_square_matrix_value(a)) return square_matrix_function(a, fn_tan, ctx);
  if (a.type == _VECT) return apply_elementwise_ctx_ref(a, ctx, tangent_handler(radian));
  if (gen_is_zero(a)) return a;
  if (gen_is_undef(a) || gen_is_inf(a)) return symbol_undef;
  if (a.type == _SMALLINT_ && a.subtype == 0 && a.val < 0) return gen_neg(tangent_value(gen_neg(a), radian, ctx));
  gen out;
  // In approximate mode the exact values are not looked up.
  if (!eval_context_approx_mode(ctx) && exact_tangent_value(a, radian, ctx, out)) return out;
  if (tangent_of_inverse(a, radian, ctx, out)) return out;
  if (gen_is_equation(a)) return equation_apply_to_sides(a, tangent_handler(radian), ctx);
  return symb_tan(a);
}

// The tangents of the four angles 2 theta that the doubled-angle rule of
// atan knows, and which of them 2a/(1 - a^2) is.
enum class doubled_tangent { none, one, minus_one, third_root3, minus_third_root3 };

// 2a/(1 - a^2) compared with 1, -1, sqrt(3)/3 and -sqrt(3)/3, for an a whose
// approximate value v is a double. An a built from one square root is
// decided exactly; any other a whose value is far from the eight arguments
// that have such a doubled tangent (tan of +-pi/8, +-3pi/8, +-pi/12,
// +-5pi/12) is none of them; only what is left needs the normal form.
doubled_tangent doubled_angle_tangent(const gen& a, double v, const eval_context* ctx) {
  quadratic_surd s;
  if (quadratic_surd_from(a, s)) {
    quadratic_surd square, denominator, quotient;
    if (!quadratic_surd_mul(s, s, square) ||
        !quadratic_surd_add(quadratic_surd_rational(gen(1)), quadratic_surd_negate(square), denominator))
      return doubled_tangent::none;
    quadratic_surd inverse;
    if (!quadratic_surd_inverse(denominator, inverse) ||
        !quadratic_surd_mul(quadratic_surd{gen_mul(gen(2), s.p), gen_mul(gen(2), s.q), s.k}, inverse, quotient))
      return doubled_tangent::none;
    const gen third = gen_div(gen(1), gen(3));
    if (quadratic_surd_equals(quotient, gen(1), gen(0), gen(0))) return doubled_tangent::one;
    if (quadratic_surd_equals(quotient, gen(-1), gen(0), gen(0))) return doubled_tangent::minus_one;
    if (quadratic_surd_equals(quotient, gen(0), third, gen(3))) return doubled_tangent::third_root3;
    if (quadratic_surd_equals(quotient, gen(0), gen_neg(third), gen(3))) return doubled_tangent::minus_third_root3;
    return doubled_tangent::none;
  }
  const double root2 = std::sqrt(2.0), root3 = std::sqrt(3.0);
  const double candidates[] = {root2 - 1, 1 - root2, root2 + 1, -root2 - 1,
                               2 - root3, root3 - 2, 2 + root3, -2 - root3};
  bool near = false;
  for (double c : candidates)
    if (std::fabs(v - c) <= 1e-9 * (1 + std::fabs(c))) near = true;
  if (!near) return doubled_tangent::none;
  const gen t = cmd_non_recursive_normal(gen_div(gen_mul(gen(2), a), gen_sub(gen(1), gen_mul(a, a))), ctx);
  if (gen_equal(t, gen(1))) return doubled_tangent::one;
  if (gen_equal(t, gen(-1))) return doubled_tangent::minus_one;
  if (gen_equal(t, const_sqrt3_over_3)) return doubled_tangent::third_root3;
  if (gen_equal(t, gen_div(const_minus_sqrt3, gen(3)))) return doubled_tangent::minus_third_root3;
  return doubled_tangent::none;
}

// k pi/d in radians, as the arithmetic builds (k pi)/d.
gen pi_fraction(int k, int d) { return gen_div(gen_mul(gen(k), symbol_pi), gen(d)); }

// The angle in (-pi/2, pi/2] whose double has the tangent found; the sign of
// v chooses between the two.
bool doubled_angle_value(const gen& a, bool radian, const eval_context* ctx, gen& out) {
  gen v;
  {
    const mpfr_default_precision_guard guard;
    v = gen_evalf_double_inline(a, 0, ctx);
  }
  if (v.type != _DOUBLE_) return false;
  const bool positive = v.dbl > 0;
  switch (doubled_angle_tangent(a, v.dbl, ctx)) {
    case doubled_tangent::one:
      out = radian ? (positive ? pi_fraction(1, 8) : pi_fraction(-3, 8))
                   : (positive ? gen_div(gen(45), gen(2)) : gen_div(gen(-135), gen(2)));
      return true;
    case doubled_tangent::minus_one:
      out = radian ? (positive ? pi_fraction(3, 8) : pi_fraction(-1, 8))
                   : (positive ? gen_div(gen(135), gen(2)) : gen_div(gen(-45), gen(2)));
      return true;
    case doubled_tangent::third_root3:
      out = radian ? (positive ? pi_fraction(1, 12) : pi_fraction(-5, 12)) : gen(positive ? 15 : -75);
      return true;
    case doubled_tangent::minus_third_root3:
      out = radian ? (positive ? pi_fraction(5, 12) : pi_fraction(-1, 12)) : gen(positive ? 75 : -15);
      return true;
    default:
      return false;
  }
}

// 0 (handled before), +-1, sqrt(3)/3, sqrt(3), the signed infinities, undef
// and the unsigned infinity.
bool known_arctangent(const gen& a, bool radian, gen& out) {
  if (gen_equal(a, gen(1))) out = radian ? gen_div(symbol_pi, gen(4)) : gen(45);
  else if (gen_equal(a, gen(-1))) out = radian ? gen_div(gen_neg(symbol_pi), gen(4)) : gen(-45);
  else if (gen_equal(a, const_sqrt3_over_3)) out = radian ? gen_div(symbol_pi, gen(6)) : gen(30);
  else if (gen_equal(a, const_sqrt3)) out = radian ? gen_div(symbol_pi, gen(3)) : gen(60);
  else if (gen_is_plus_infinity(a)) out = radian ? const_half_pi : gen(90);
  else if (gen_is_minus_infinity(a)) out = radian ? gen_neg(const_half_pi) : gen(-90);
  else if (gen_is_undef(a) || gen_is_infinity_symbol(a)) out = symbol_undef;
  else return false;
  return true;
}

// The numeric arctangent of a complex number by its logarithmic form.
gen complex_arctangent(const gen& a, bool radian, const eval_context* ctx) {
  const mpfr_default_precision_guard guard;
  const gen w = gen_numeric_like(atan_by_ln(a, ctx), a, ctx);
  return radian ? w : gen_mul(w, gen(degrees_per_radian_double));
}

// taylor_asin and taylor_acos at +-1: the coefficients of (2 -+ h)^(-1/2)
// divided by k + 1/2; at 1 also times i, whatever the direction: with
// sqrt(h) = i*sqrt(-h) below 1 this gives asin(1+h) = pi/2 - sqrt(-2h)*...
// on the real side, and above 1 the imaginary part of the numeric
// arcsine, pi/2 + i*sqrt(2h)*... (a factor -i, for both sides or from
// above, has the wrong sign on one of the two). acos is -asin there.
gen half_power_coefficients(const gen& a, int order, int direction, bool arccosine, gen& shift,
                            const eval_context* ctx) {
  const bool at_one = gen_is_one(a);
  shift = const_half;
  const gen h = gen_from_identifier(identifier_from_cstring(" "));
  const gen base = at_one ? gen_add(gen(2), h) : gen_sub(gen(2), h);
  vecteur c;
  taylor_by_derivatives(gen_pow(base, gen_neg(const_half), ctx), h, gen(0), order, c, ctx);
  c = coeffs_divide_by_index_offset(c, const_half);
  if (at_one) {
    (void)direction;
    const gen factor = imaginary_unit;
    vecteur scaled;
    vecteur_scalar_mul_into(factor, c, scaled);
    const gen normal = cmd_non_recursive_normal(gen_from_vecteur(scaled), ctx);
    c = gen_to_vecteur(normal);
  }
  if (arccosine) c = vecteur_negate(c);
  return gen_from_vecteur(std::move(c));
}

gen inverse_sine_hook(const gen& a, int order, const function_ref& f, int direction, gen& shift,
                      const eval_context* ctx, bool arccosine) {
  if (order < 0) return gen(0);
  if (gen_is_one(a) || gen_is_minus_one(a)) return half_power_coefficients(a, order, direction, arccosine, shift, ctx);
  return taylor_default_hook(a, order, f, direction, shift, ctx);
}

}  // namespace

gen cmd_tan(const gen& x, const eval_context* ctx) { return tangent_value(x, eval_context_angle_radian(ctx), ctx); }

gen tan_radians(const gen& x, const eval_context* ctx) { return tangent_value(x, true, ctx); }

gen cmd_atan(const gen& x, const eval_context* ctx) {
  const bool radian = eval_context_angle_radian(ctx);
  const gen a = pull_out_minus(x, ctx);
  if (a.type == _DOUBLE_) {
    const double t = std::atan(a.dbl);
    return gen(radian ? t : t * degrees_per_radian_double);
  }
  if (a.type == _LONGFLOAT) return gen_from_real_object(a.lf().atan());
  if (is_approximate_complex(a)) return complex_arctangent(a, radian, ctx);
  if (is_square_matrix_value(a)) return square_matrix_function(a, fn_atan, ctx);
  if (a.type == _VECT) return apply_elementwise_ctx(a, cmd_atan, ctx);
  if (gen_is_zero(a)) return a;
  gen out;
  if (known_arctangent(a, radian, out)) return out;
  if (doubled_angle_value(a, radian, ctx, out)) return out;
  if (is_unary_minus_node(a)) return gen_neg(cmd_atan(a.symb().argument, ctx));
  if (a.type == _SMALLINT_ && a.subtype == 0 && a.val < 0) return gen_neg(cmd_atan(gen_neg(a), ctx));
  if (gen_is_equation(a)) return equation_apply_to_sides(a, cmd_atan, ctx);
  if (gen_is_symbolic_of(a, fn_tan)) {
    // u - floor(u/p + 1/2) p: u brought into [-p/2, p/2).
    const gen& u = a.symb().argument;
    const gen period = radian ? symbol_pi : gen(180);
    const gen turns = cmd_floor(gen_add(gen_div(u, period), const_half), ctx);
    return gen_sub(u, gen_mul(turns, period));
  }
  // An exact constant in another form than the table's: atan(1/sqrt(3))
  // is pi/6, as atan(sqrt(3)/3) is.
  if (a.type == _SYMB && gen_is_exact_constant(a)) {
    const gen b = cmd_normal(a, ctx);
    if (!gen_equal(b, a) && known_arctangent(b, radian, out)) return out;
  }
  return symb_atan(a);
}

gen derive_tan(const gen& x, const eval_context* ctx) {
  const gen d = gen_add(gen(1), gen_pow_int(cmd_tan(x, ctx), 2));
  return eval_context_angle_radian(ctx) ? d : gen_mul(const_radians_per_degree, d);
}

gen derive_atan(const gen& x, const eval_context* ctx) {
  const gen d = gen_inv(gen_add(gen(1), gen_pow_int(x, 2)), ctx);
  return eval_context_angle_radian(ctx) ? d : gen_mul(const_degrees_per_radian, d);
}

gen taylor_atan(const gen& a, int order, const function_ref& f, int, gen& shift, const eval_context* ctx) {
  if (order < 0) return gen(0);
  shift = gen(0);
  if (!gen_is_inf(a)) return taylor_default_hook(a, order, f, 0, shift, ctx);
  // atan(x) = atan(a) - atan(h) with h = 1/x.
  const gen h = gen_from_identifier(identifier_from_cstring(" "));
  vecteur c;
  taylor_by_derivatives(cmd_atan(h, ctx), h, gen(0), order, c, ctx);
  c = vecteur_negate(c);
  if (!c.empty()) c.front() = cmd_atan(a, ctx);
  return gen_from_vecteur(std::move(c));
}

gen taylor_asin(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx) {
  return inverse_sine_hook(a, order, f, direction, shift, ctx, false);
}

gen taylor_acos(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx) {
  return inverse_sine_hook(a, order, f, direction, shift, ctx, true);
}

}  // namespace zarn
