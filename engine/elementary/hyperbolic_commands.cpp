// Hyperbolic functions.
#include "elementary/hyperbolic_commands.h"

#include <cmath>
#include <complex>

#include "arith/arith.h"
#include "elementary/argument_kinds.h"
#include "elementary/commands.h"
#include "elementary/equation_sides.h"
#include "elementary/exp_command.h"
#include "elementary/inverse_trig_commands.h"
#include "elementary/logic_commands.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// One dispatcher evaluates all three functions, and the enumerator tells it which formula, limit
// or node to use. The public commands enter it with their own enumerator; lists and equations hand
// those same commands to a mapping helper, so elements and sides pass through the whole sequence
// again. Numeric types are tried first, then matrices and lists, then special points, equations
// and negations, and what remains becomes a symbolic node. The derivatives are built on the same
// commands.
enum class hyperbolic { sinh, cosh, tanh };

gen hyperbolic_value(hyperbolic f, const gen& x, const eval_context* ctx);

// The default label stands for tanh here and in the other switches, so a new enumerator would be
// taken for tanh until each switch has its own case.
gen_fn1_ctx hyperbolic_handler(hyperbolic f) {
  switch (f) {
    case hyperbolic::sinh: return cmd_sinh;
    case hyperbolic::cosh: return cmd_cosh;
    default: return cmd_tanh;
  }
}

const function_ref& hyperbolic_object(hyperbolic f) {
  switch (f) {
    case hyperbolic::sinh: return fn_sinh;
    case hyperbolic::cosh: return fn_cosh;
    default: return fn_tanh;
  }
}

// Zero, undef and the infinities. False for any other argument.
bool special_value(hyperbolic f, const gen& a, gen& out) {
  switch (f) {
    case hyperbolic::sinh:
      if (!gen_is_zero(a) && !gen_is_undef(a) && !gen_is_inf(a)) return false;
      out = a;
      return true;
    case hyperbolic::cosh:
      if (gen_is_zero(a)) out = gen(1);
      else if (gen_is_undef(a)) out = a;
      else if (gen_is_inf(a)) out = const_plus_infinity;
      else return false;
      return true;
    default:
      if (gen_is_zero(a) || gen_is_undef(a) || gen_is_infinity_symbol(a)) out = a;
      else if (gen_is_plus_infinity(a)) out = gen(1);
      else if (gen_is_minus_infinity(a)) out = gen(-1);
      else return false;
      return true;
  }
}

// A complex number with a long-float real part, through the exponential:
// (E - 1/E)/2, (E + 1/E)/2 and (R - 1)/(R + 1) with E = exp(a), R = exp(2a).
gen long_float_complex_value(hyperbolic f, const gen& a, const eval_context* ctx) {
  if (f == hyperbolic::tanh) {
    // Multiplying both halves of (E - 1/E)/(E + 1/E) by E leaves only R = E^2, so one exponential
    // is enough and no inverse is taken.
    const gen r = cmd_exp(gen_mul(gen(2), a), ctx);
    return gen_div(gen_sub(r, gen(1)), gen_add(r, gen(1)));
  }
  const gen e = cmd_exp(a, ctx);
  const gen inverse = gen_inv(e, ctx);
  return gen_div(f == hyperbolic::sinh ? gen_sub(e, inverse) : gen_add(e, inverse), gen(2));
}

gen hyperbolic_value(hyperbolic f, const gen& x, const eval_context* ctx) {
  const gen a = pull_out_minus(x, ctx);
  if (a.type == _DOUBLE_) {
    switch (f) {
      case hyperbolic::sinh: return gen(std::sinh(a.dbl));
      case hyperbolic::cosh: return gen(std::cosh(a.dbl));
      default: return gen(std::tanh(a.dbl));
    }
  }
  if (a.type == _LONGFLOAT) {
    switch (f) {
      case hyperbolic::sinh: return gen_from_real_object(a.lf().sinh());
      case hyperbolic::cosh: return gen_from_real_object(a.lf().cosh());
      default: return gen_from_real_object(a.lf().tanh());
    }
  }
  if (is_double_complex(a)) {
    const std::complex<double> z = gen_to_complex_double(a);
    switch (f) {
      case hyperbolic::sinh: return gen_from_std_complex(std::sinh(z));
      case hyperbolic::cosh: return gen_from_std_complex(std::cosh(z));
      default: return gen_from_std_complex(std::sinh(z) / std::cosh(z));
    }
  }
  if (is_long_float_complex(a)) return long_float_complex_value(f, a, ctx);
  // This has to come before the list test, since a matrix is a list too: sinh of [[0,1],[0,0]] is
  // the matrix itself, while mapping the elements would put sinh(1) in the corner.
  if (is_square_matrix_value(a)) return square_matrix_function(a, hyperbolic_object(f), ctx);
  if (a.type == _VECT) return apply_elementwise_ctx(a, hyperbolic_handler(f), ctx);
  gen out;
  // Doubles have already returned, so cosh(0.0) is the double 1.0 and only a zero that is still
  // here gives the exact 1.
  if (special_value(f, a, out)) return out;
  if (gen_is_equation(a)) return equation_apply_to_sides(a, hyperbolic_handler(f), ctx);
  // The recursion drops one minus sign and runs every test again on the operand.
  if (is_unary_minus_node(a)) {
    // sinh and tanh are odd, cosh is even.
    const gen v = hyperbolic_value(f, a.symb().argument, ctx);
    return f == hyperbolic::cosh ? v : gen_neg(v);
  }
  return gen_symbolic(hyperbolic_object(f), a);
}

}  // namespace

gen cmd_sinh(const gen& x, const eval_context* ctx) { return hyperbolic_value(hyperbolic::sinh, x, ctx); }

gen cmd_cosh(const gen& x, const eval_context* ctx) { return hyperbolic_value(hyperbolic::cosh, x, ctx); }

gen cmd_tanh(const gen& x, const eval_context* ctx) { return hyperbolic_value(hyperbolic::tanh, x, ctx); }

gen derive_sinh(const gen& x, const eval_context* ctx) { return cmd_cosh(x, ctx); }

gen derive_tanh(const gen& x, const eval_context* ctx) {
  // Using tanh keeps large arguments finite: for the double 1000, tanh is 1 and the result 0,
  // whereas cosh(1000) would overflow.
  return gen_sub(gen(1), gen_pow_int(cmd_tanh(x, ctx), 2));
}

}  // namespace zarn
