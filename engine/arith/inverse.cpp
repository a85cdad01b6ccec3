// Multiplicative inverses of values.
//
// gen_inv dispatches on the tag of its operand alone. Exact operands give
// exact inverses: integers and rational numbers a rational number with a
// positive denominator, exact Gaussian values a fraction with a complex
// denominator; a value without a numeric inverse gives the node inv(g),
// built without evaluation.
#include <utility>

#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/fraction.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/evalf.h"
#include "elementary/commands.h"
#include "linalg/determinant.h"
#include "arith/vector_ops.h"
#include "normal/alg_ext.h"
#include "plot/graphic.h"
#include "arith/fraction_pair.h"
#include "poly/poly_mul.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/function_ref.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// |y| is one for a real number y (a part of a complex number).
bool has_unit_magnitude(const gen& y) {
  if (y.type == _LONGFLOAT) return gen_is_one(gen_from_real_object(y.lf().abs()));
  return gen_is_one(y) || gen_is_minus_one(y);
}

// The inverse of x + iy.
gen complex_inverse(const gen& g, const eval_context* ctx) {
  const gen& x = g.pair()[0];
  const gen& y = g.pair()[1];
  // inv(i) = -i, inv(-i) = i.
  if (gen_is_exactly_zero(x) && has_unit_magnitude(y)) return gen_neg(g);
  const bool approximate =
      x.type == _DOUBLE_ || x.type == _LONGFLOAT || y.type == _DOUBLE_ || y.type == _LONGFLOAT;
  if (approximate) {
    const gen n = gen_numeric_or_self(gen_norm2(g, ctx));
    const gen re = gen_numeric_or_self(x);
    const gen minus_im = gen_numeric_or_self(gen_neg(y));
    return gen_from_complex_parts(gen_div(re, n), gen_div(minus_im, n));
  }
  // Exact: 1/g with its complex denominator, not reduced (the fraction
  // arithmetic writes it over an integer when it goes on).
  return gen_from_fraction(fraction(gen_one, g));
}

gen fraction_inverse(const gen& g) {
  const fraction& f = g.frac();
  const fraction swapped(f.den, f.num);
  if (f.num.type == _COMPLEX) return gen_from_fraction_reduced(fraction_normal(swapped));
  // A rational number comes back in lowest terms with a positive
  // denominator: inv(-3/4) is -4/3.
  return gen_from_fraction_reduced(swapped);
}

gen symbolic_inverse(const gen& g, const eval_context* ctx) {
  if (gen_equal(g, plus_infinity) || gen_equal(g, minus_infinity)) return gen(0);
  const function_ref& op = g.symb().operation;
  const gen& arg = g.symb().argument;
  gen value, unit;
  if (binary_node_sides(g, fn_unit, value, unit))
    return gen_symbolic2(fn_unit, gen_inv(value, ctx), function_ref_call(fn_regrouper, gen_inv(unit, ctx), ctx));
  if (function_ref_table_position(graphic_object_operators, op) > 0)
    return symbolic_plot_makevecteur(op, gen_inv(arg, ctx), false, ctx);
  if (op == fn_inv) return arg;
  if (op == fn_minus) return gen_neg(gen_inv(arg, ctx));
  if (op == fn_times)
    return gen_symbolic(fn_times, gen_from_vecteur(vecteur_inv(gen_to_vecteur(arg), ctx), VECT_LIST));
  return symb_inv(g);
}

gen vecteur_inverse(const gen& g, const eval_context* ctx) {
  switch (g.subtype) {
    case VECT_PNT:
      return gen_from_vecteur(pnt_inv(g.vect()), VECT_PNT);
    case VECT_POLY1:
      return gen_from_fraction_reduced(fraction(gen_from_vecteur(vecteur_of1(gen_one), VECT_POLY1), g));
    default:
      return gen_from_vecteur(vecteur_inv(g.vect(), ctx), g.subtype);
  }
}

}  // namespace

gen gen_inv(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  // The double 0.0 counts as zero only when it is exactly zero.
  const bool zero = g.type == _DOUBLE_ ? g.dbl == 0.0 : gen_is_exactly_zero(g);
  if (zero) return symbol_infinity;
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
      if (gen_is_one(g) || gen_is_minus_one(g)) return g;
      // A negative integer gives a negative numerator: inv(-2) is -1/2.
      return gen_from_fraction_reduced(fraction(gen_one, g));
    case _DOUBLE_:
      return gen(1.0 / g.dbl);
    case _LONGFLOAT:
      return gen_from_real_object(g.lf().inv());
    case _COMPLEX:
      return complex_inverse(g, ctx);
    case _IDNT:
      if (gen_is_undef(g)) return g;
      if (gen_is_infinity_symbol(g)) return gen(0);
      return symb_inv(g);
    case _VECT:
      return vecteur_inverse(g, ctx);
    case _SYMB:
      return symbolic_inverse(g, ctx);
    case _FRAC:
      return fraction_inverse(g);
    case _EXT:
      return inv_EXT(g);
    case _MODULAR:
      return modular_inverse(g);
    case _USERTYPE:
      return g.user().inv();
    default:
      return symb_inv(g);
  }
}

gen gen_inv_entry(const gen& g, const eval_context* ctx) { return gen_inv(g, ctx); }

vecteur vecteur_inv(const vecteur& v, const eval_context* ctx) {
  if (vecteur_is_square_matrix(v)) return matrix_inverse(v, ctx);
  vecteur out;
  out.reserve(v.size());
  for (const gen& e : v) out.push_back(gen_inv(e, ctx));
  return out;
}

vecteur pnt_inv(const vecteur& v) {
  vecteur out = v;
  if (!out.empty()) out.front() = gen_inv(v.front(), default_context);
  return out;
}

}  // namespace zarn
