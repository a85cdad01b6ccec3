// The exponential.
#include "elementary/exp_command.h"

#include <cmath>
#include <complex>
#include <limits>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/contains.h"
#include "calculus/exp_rewrite.h"
#include "calculus/rewrite.h"
#include "elementary/argument_kinds.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/equation_sides.h"
#include "elementary/integer_commands.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/logic_commands.h"
#include "elementary/pi_twelfths.h"
#include "elementary/series_helpers.h"
#include "elementary/trig_commands.h"
#include "normal/alg_ext.h"
#include "poly/cyclotomic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The largest order of a root of unity exp(r/den i pi) given exactly: its
// minimal polynomial has a degree up to the order and x^r a list of as many
// coefficients, so that an order of 10^8 would take gigabytes and many
// seconds, and already past a thousand its numeric value takes seconds.
// Past it the exponential stays as it is, as cos(pi/den) does.
constexpr int root_of_unity_order_limit = 1000;

// exp(r/den i pi) for 0 <= r < 2 den: x^r at the primitive root of unity
// of order 2 den, through the cyclotomic polynomial of that order.
gen root_of_unity_power(int r, int den, const eval_context* ctx) {
  vecteur power(static_cast<std::size_t>(r) + 1, gen(0));
  power.front() = gen(1);
  const vecteur phi = cyclotomic(2 * den);
  return rootof_from_lists(gen_from_vecteur(std::move(power)), gen_from_vecteur(phi), ctx);
}

// exp(d pi + e) when d i is a rational number c (d pi = -c i pi). False when
// it is not, or when a is not linear in pi.
bool imaginary_pi_multiple_value(const gen& a, const eval_context* ctx, gen& out) {
  gen d, e;
  if (!pi_linear_split(a, d, e, ctx)) return false;
  const gen c = gen_mul(d, imaginary_unit);
  // exp(-c i pi) = cos(c pi) - i sin(c pi) = C(m) + i C(m + 6), m = 12 c.
  int index = 0;
  if (pi_twelfths_index(number_or_normal(gen_mul(c, gen(12)), ctx), index)) {
    const int m = index - 12;
    if (!is_odd_multiple_of_15_degrees(m)) {
      const gen root = gen_add(cos_pi_twelfths_value(m), gen_mul(imaginary_unit, cos_pi_twelfths_value(m + 6)));
      out = gen_mul(root, cmd_exp(e, ctx));
      return true;
    }
  }
  const gen l = number_or_normal(c, ctx);
  if (gen_is_integer_valued(l, ctx)) {
    const gen exp_e = cmd_exp(e, ctx);
    if (gen_is_integer_valued(number_or_normal(gen_div(l, gen(2)), ctx), ctx))
      out = exp_e;
    else
      out = gen_mul(gen_pow(gen(-1), l, ctx), exp_e);
    return true;
  }
  int num = 0, den = 0;
  if (!small_fraction_parts(l, num, den)) return false;
  // The order 2 den of the root of unity must be a machine integer, and so
  // must -num.
  if (den > std::numeric_limits<int>::max() / 2 || den < -(std::numeric_limits<int>::max() / 2) ||
      num == std::numeric_limits<int>::min())
    return false;
  // exp(-num/den i pi) = (-1)^o exp(r/den i pi), -num = o den + r.
  const int minus_num = -num;
  int r = minus_num % den;
  const int o = minus_num / den;
  if (den < 0) {
    r = -r;
    den = -den;
  }
  if (den > root_of_unity_order_limit / 2) return false;
  const gen sign = o % 2 == 0 ? gen(1) : gen(-1);
  if (r < 0) r += 2 * den;
  out = gen_mul(gen_mul(sign, root_of_unity_power(r, den, ctx)), cmd_exp(e, ctx));
  return true;
}

}  // namespace

gen cmd_exp(const gen& x, const eval_context* ctx) {
  const gen a = pull_out_minus(x, ctx);
  if (a.type == _SPOL1) return symb_exp(a);
  if (a.type == _DOUBLE_) return gen(std::exp(a.dbl));
  if (a.type == _LONGFLOAT) return gen_from_real_object(a.lf().exp());
  if (is_double_complex(a)) return gen_from_std_complex(std::exp(gen_to_complex_double(a)));
  if (is_long_float_complex(a)) {
    // exp(x + iy) = exp(x) (cos(y) + i sin(y)), y in radians.
    const gen re = gen_re(a, ctx), im = gen_im(a, ctx);
    return gen_mul(cmd_exp(re, ctx), gen_add(cos_radians(im, ctx), gen_mul(imaginary_unit, sin_radians(im, ctx))));
  }
  if (a.type == _VECT) {
    if (is_square_matrix_value(a)) {
      // Floating entries: the power series, summed numerically.
      if (gen_is_float_numeric(a)) return matrix_exp_series(a, eval_context_epsilon(ctx), ctx);
      return square_matrix_function(a, fn_exp, ctx);
    }
    return apply_elementwise_ctx_ref(a, ctx, cmd_exp);
  }
  if (gen_is_zero(a)) return gen(1);
  if (gen_is_undef(a) || gen_is_plus_infinity(a)) return a;
  if (gen_is_infinity_symbol(a)) return symbol_undef;
  if (gen_is_minus_infinity(a)) return gen(0);
  if (gen_is_symbolic_of(a, fn_ln)) return a.symb().argument;
  if (gen_contains(a, symbol_pi)) {
    gen out;
    if (imaginary_pi_multiple_value(a, ctx, out)) return out;
  }
  if (gen_is_equation(a)) return equation_apply_to_sides(a, cmd_exp, ctx);
  return symb_exp(a);
}

namespace {

// g is built from numbers, pi and euler_gamma alone.
bool holds_only_constants(const gen& g) {
  switch (g.type) {
    case _IDNT: return gen_equal(g, symbol_pi) || gen_equal(g, symbol_euler_gamma);
    case _SYMB: return holds_only_constants(g.symb().argument);
    case _VECT:
      for (const gen& e : g.vect())
        if (!holds_only_constants(e)) return false;
      return true;
    case _SPOL1:
    case _POLYNOME:
    case _EXT:
    case _ROOTOF: return false;
    default: return true;
  }
}

}  // namespace

gen taylor_exp(const gen& a, int order, const function_ref& f, int, gen& shift, const eval_context* ctx) {
  if (order < 0) return gen(0);
  shift = gen(0);
  gen v = function_ref_call(f, a, ctx);
  // exp has an essential singularity at the unsigned infinity: no
  // expansion there (O(1) would claim it bounded).
  if (gen_is_undef(v)) return symbol_undef;
  // exp(2*ln(2)) as 4: the coefficients of x^x at 2 then cancel against
  // the constants of the rest (x^x - 4 vanishes there). Only for a
  // constant point: ln(w) of an expansion variable must stay a logarithm.
  if (holds_only_constants(a) && !gen_collect_nodes_of_op(a, fn_ln).empty()) v = cmd_exp2pow(v, ctx);
  vecteur coefficients{v};
  gen factorial(1);
  for (int k = 1; k <= order; ++k) {
    factorial = gen_mul(factorial, gen(k));
    coefficients.push_back(gen_div(v, factorial));
  }
  coefficients.push_back(symbol_undef);
  return gen_from_vecteur(std::move(coefficients));
}

}  // namespace zarn
