// Sine and cosine.
#include "elementary/trig_commands.h"

#include <cmath>
#include <complex>

#include "arith/arith.h"
#include "calculus/contains.h"
#include "elementary/argument_kinds.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/equation_sides.h"
#include "elementary/hyperbolic_commands.h"
#include "elementary/integer_commands.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/logic_commands.h"
#include "elementary/pi_twelfths.h"
#include "elementary/sqrt_log_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"

namespace zarn {

namespace {

enum class circular { sine, cosine };

gen circular_value(circular f, const gen& x, bool radian, const eval_context* ctx);

gen circular_node(circular f, const gen& a) { return f == circular::sine ? symb_sin(a) : symb_cos(a); }

// The handler that maps elements and equation sides: the context's unit, or
// radians for the radian variants (the same thing when the context is in
// radians).
gen_fn1_ctx circular_handler(circular f, bool radian) {
  if (f == circular::sine) return radian ? sin_radians : cmd_sin;
  return radian ? cos_radians : cmd_cos;
}

// sin(d pi + e) or cos(d pi + e) expanded with the exact table values when
// 12 d is an integer m not = +-1 (mod 6): sin is C(m - 6) cos(e) + C(m) sin(e),
// cos is C(m) cos(e) + C(m + 6) sin(e), C(m) = cos(m pi/12).
bool table_expansion(circular f, const gen& d, const gen& e, const eval_context* ctx, gen& out) {
  int index = 0;
  if (!pi_twelfths_index(number_or_normal(gen_mul(d, gen(12)), ctx), index)) return false;
  const int m = index - 12;
  if (is_odd_multiple_of_15_degrees(m)) return false;
  const gen cos_e = circular_value(circular::cosine, e, true, ctx);
  const gen sin_e = circular_value(circular::sine, e, true, ctx);
  if (f == circular::sine)
    out = gen_add(gen_mul(cos_pi_twelfths_value(m - 6), cos_e), gen_mul(cos_pi_twelfths_value(m), sin_e));
  else
    out = gen_add(gen_mul(cos_pi_twelfths_value(m), cos_e), gen_mul(cos_pi_twelfths_value(m + 6), sin_e));
  return true;
}

// The angle num pi/den (den > 1) brought near 0: num/den = q + r/den with
// r in (-den/2, den/2] for num > 0, then the sign of r taken out by the
// parity of the function. An odd den or a multiple of 4 gives +-sin(r pi/den)
// (+-cos), built as the node; den = 2 (mod 4) exchanges sine and cosine for
// the odd half h = den/2: sin(r pi/den) = cos((r - h)/2 pi/h) up to sign.
gen reduced_rational_angle(circular f, int num, int den, const eval_context* ctx) {
  int q = num / den;
  int r = num % den;
  if (r > den / 2) {
    ++q;
    r -= den;
  }
  int sign = q % 2 == 0 ? 1 : -1;
  if (r < 0) {
    r = -r;
    if (f == circular::sine) sign = -sign;
  }
  if (den % 2 == 1 || den % 4 == 0) {
    const gen node = circular_node(f, gen_div(gen_mul(gen(r), symbol_pi), gen(den)));
    return sign == 1 ? node : gen_neg(node);
  }
  const int h = den / 2;
  const gen angle = gen_div(gen_mul(gen((r - h) / 2), symbol_pi), gen(h));
  if (f == circular::sine) return gen_mul(gen(sign), circular_value(circular::cosine, angle, true, ctx));
  return gen_mul(gen(-sign), circular_value(circular::sine, angle, true, ctx));
}

// The exact values at rational multiples of pi (radians) or of 15 degrees.
// False when none applies.
bool exact_angle_value(circular f, const gen& a, bool radian, const eval_context* ctx, gen& out) {
  if (!radian) {
    // Degree mode never reads pi: only the multiples of 15 have a value.
    int index = 0;
    if (!angle_pi_twelfths_index(a, index, false, ctx)) return false;
    const int m = index - 12;
    if (is_odd_multiple_of_15_degrees(m)) return false;
    out = f == circular::sine ? cos_pi_twelfths_value(m - 6) : cos_pi_twelfths_value(m);
    return true;
  }
  if (!gen_contains(a, symbol_pi)) return false;
  gen d, e;
  if (!pi_linear_split(a, d, e, ctx)) return false;
  if (table_expansion(f, d, e, ctx, out)) return true;
  if (gen_is_integer_valued(d, ctx)) {
    // A whole number of half turns: the period and the sign (-1)^d.
    const gen base = circular_value(f, e, true, ctx);
    if (gen_is_integer_valued(number_or_normal(gen_div(d, gen(2)), ctx), ctx))
      out = base;
    else
      out = gen_mul(gen_pow(gen(-1), d, ctx), base);
    return true;
  }
  int num = 0, den = 0;
  if (!gen_is_exactly_zero(e) || !small_fraction_parts(d, num, den)) return false;
  out = reduced_rational_angle(f, num, den, ctx);
  return true;
}

// sin and cos of asin, acos and atan, and of a negation. False for any
// other argument.
bool inverse_function_value(circular f, const gen& a, bool radian, const eval_context* ctx, gen& out) {
  if (a.type != _SYMB) return false;
  const function_ref& op = a.symb().operation;
  const gen& u = a.symb().argument;
  const bool sine = f == circular::sine;
  if (is_unary_minus_node(a)) {
    const gen v = circular_value(f, u, radian, ctx);
    out = sine ? gen_neg(v) : v;
    return true;
  }
  if (op == fn_asin || op == fn_acos) {
    const bool own = (op == fn_asin) == sine;
    out = own ? u : cmd_sqrt(gen_sub(gen(1), gen_pow_int(u, 2)), ctx);
    return true;
  }
  if (op == fn_atan) {
    const gen square_plus_one = gen_add(gen_pow_int(u, 2), gen(1));
    out = sine ? gen_div(u, cmd_sqrt(square_plus_one, ctx)) : cmd_sqrt(gen_inv(square_plus_one, ctx), ctx);
    return true;
  }
  return false;
}

gen circular_value(circular f, const gen& x, bool radian, const eval_context* ctx) {
  const bool sine = f == circular::sine;
  const gen a = pull_out_minus(x, ctx);
  if (a.type == _SPOL1) return circular_node(f, a);
  if (a.type == _DOUBLE_) {
    const double t = radian ? a.dbl : a.dbl * radians_per_degree_double;
    return gen(sine ? std::sin(t) : std::cos(t));
  }
  if (a.type == _LONGFLOAT) return gen_from_real_object(sine ? a.lf().sin() : a.lf().cos());
  if (is_double_complex(a)) {
    std::complex<double> z = gen_to_complex_double(a);
    if (!radian) z *= radians_per_degree_double;
    return gen_from_std_complex(sine ? std::sin(z) : std::cos(z));
  }
  if (is_long_float_complex(a)) {
    // sin(x + iy) = sin(x) cosh(y) + i sinh(y) cos(x),
    // cos(x + iy) = cos(x) cosh(y) - i sinh(y) sin(x), x and y in radians.
    const gen z = radian ? a : gen_mul(a, gen(radians_per_degree_double));
    const gen re = gen_re(z, ctx), im = gen_im(z, ctx);
    const gen cosh_y = cmd_cosh(im, ctx);
    const gen i_sinh_y = gen_mul(imaginary_unit, cmd_sinh(im, ctx));
    const gen sin_x = circular_value(circular::sine, re, true, ctx);
    const gen cos_x = circular_value(circular::cosine, re, true, ctx);
    if (sine) return gen_add(gen_mul(sin_x, cosh_y), gen_mul(i_sinh_y, cos_x));
    return gen_sub(gen_mul(cos_x, cosh_y), gen_mul(i_sinh_y, sin_x));
  }
  if (is_square_matrix_value(a)) return square_matrix_function(a, sine ? fn_sin : fn_cos, ctx);
  if (a.type == _VECT) return apply_elementwise_ctx(a, circular_handler(f, radian), ctx);
  if (gen_is_zero(a)) return sine ? a : gen(1);
  if (a.type == _SMALLINT_ && a.subtype == 0 && a.val < 0) {
    const gen v = circular_value(f, gen_neg(a), radian, ctx);
    return sine ? gen_neg(v) : v;
  }
  if (gen_is_undef(a) || gen_is_inf(a)) return symbol_undef;
  gen out;
  if (exact_angle_value(f, a, radian, ctx, out)) return out;
  if (inverse_function_value(f, a, radian, ctx, out)) return out;
  if (gen_is_equation(a)) return equation_apply_to_sides(a, circular_handler(f, radian), ctx);
  return circular_node(f, a);
}

}  // namespace

gen cmd_sin(const gen& x, const eval_context* ctx) {
  return circular_value(circular::sine, x, eval_context_angle_radian(ctx), ctx);
}

gen cmd_cos(const gen& x, const eval_context* ctx) {
  return circular_value(circular::cosine, x, eval_context_angle_radian(ctx), ctx);
}

gen sin_radians(const gen& x, const eval_context* ctx) { return circular_value(circular::sine, x, true, ctx); }

gen cos_radians(const gen& x, const eval_context* ctx) { return circular_value(circular::cosine, x, true, ctx); }

gen derive_sin(const gen& x, const eval_context* ctx) {
  const gen d = cmd_cos(x, ctx);
  return eval_context_angle_radian(ctx) ? d : gen_mul(const_radians_per_degree, d);
}

gen derive_cos(const gen& x, const eval_context* ctx) {
  const gen d = cmd_sin(x, ctx);
  return eval_context_angle_radian(ctx) ? gen_neg(d) : gen_mul(gen_neg(const_radians_per_degree), d);
}

}  // namespace zarn
