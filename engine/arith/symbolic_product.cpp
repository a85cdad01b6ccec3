// The symbolic product: the pairs that the type-pair dispatch of the
// product does not handle. Special values (units, infinities, undef, zero,
// one) are resolved first, then approximate numbers, graphic objects,
// fractions, algebraic extensions, signs and equations; whatever is left
// becomes a flat product node `*` over a plain list, built without
// evaluation and without sorting (canonical order is the business of the
// evaluator of `*`).
#include <climits>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/fraction.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "arith/vector_ops.h"
#include "normal/alg_ext.h"
#include "normal/normal.h"
#include "plot/geometry.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "arith/fraction_pair.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/operator_table.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The factors of a product node: its argument's elements, or the argument
// itself when it is not a list.
vecteur node_factors(const gen& node) { return gen_to_vecteur(node.symb().argument); }

bool is_product_node(const gen& g) { return gen_is_symbolic_of(g, fn_times); }

gen product_node(const vecteur& factors) { return gen_symbolic(fn_times, gen_from_vecteur(factors, VECT_LIST)); }

// The value and unit of a unit value, a node `_`([value, unit]).
bool unit_parts(const gen& g, gen& value, gen& unit) { return binary_node_sides(g, fn_unit, value, unit); }

// A geometry that is a vector object: a list of subtype 7.
bool is_vector_geometry(const gen& g) { return g.type == _VECT && g.subtype == VECT_VECTOR; }

// The displacement of a vector object [A, B]: B - A, or [re, im] of it.
gen vector_direction(const gen& geometry) {
  if (geometry.vect().empty()) raise_invalid_dimension_msg("vector");
  return vecteur_endpoints_difference(geometry.vect());
}

bool is_exact_zero_immediate(const gen& g) {
  return (g.type == _SMALLINT_ && g.val == 0) || (g.type == _DOUBLE_ && g.dbl == 0.0);
}

bool is_negative_immediate(const gen& g) { return g.type == _SMALLINT_ && g.val < 0 && g.val != INT_MIN; }

// -(inv(x)) for an x that is not a number (-(inv(2)) is the number -1/2
// written lazily, and 2*(-1/2) reads better than -2/2).
bool is_negated_inverse(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_minus) || !gen_is_symbolic_of(g.symb().argument, fn_inv)) return false;
  return !gen_is_number(g.symb().argument.symb().argument);
}

// An infinite factor times other: undef when the other is zero in normal
// form, else the infinity of the product of the quick signs.
gen infinity_times(const gen& infinite, const gen& other, const eval_context* ctx) {
  if (gen_is_exactly_zero(cmd_non_recursive_normal(other, ctx))) return symbol_undef;
  const int s = gen_fast_sign(infinite, ctx) * gen_fast_sign(other, ctx);
  if (s == 1) return plus_infinity;
  if (s == -1) return minus_infinity;
  return symbol_infinity;
}

// A negative immediate factor n moves out as a sign: n * x = -((-n) * x),
// and n * inv(x) = (-n) * inv(-x). `factor` is the other operand; the
// product keeps the operands' order.
gen move_sign_out(const gen& n, const gen& factor, bool n_first, const eval_context* ctx) {
  const gen positive(-n.val);
  if (gen_is_symbolic_of(factor, fn_inv)) {
    const gen inverted = gen_inv(gen_neg(factor.symb().argument), ctx);
    return n_first ? gen_mul_symbolic(positive, inverted, ctx) : gen_mul_symbolic(inverted, positive, ctx);
  }
  return gen_neg(n_first ? gen_mul_symbolic(positive, factor, ctx) : gen_mul_symbolic(factor, positive, ctx));
}

// Both operands are symbolic nodes, or one is and the other is not.
gen flatten_product(const gen& a, const gen& b) {
  const bool a_product = a.type == _SYMB && is_product_node(a);
  const bool b_product = b.type == _SYMB && is_product_node(b);
  if (a_product && b_product) return product_node(vecteur_concat(node_factors(a), node_factors(b)));
  if (a_product) return gen_from_symbolic_node(symbolic_node_append_argument(a.symb(), b));
  if (b_product) return gen_from_symbolic_node(symbolic_node_prepend_argument(a, fn_times, b.symb().argument));
  return product_node(vecteur_of2(a, b));
}

}  // namespace

gen gen_mul_symbolic(const gen& a, const gen& b, const eval_context* ctx) {
  check_stack_depth();
  check_user_interruption();

  if (gen_equal(a, symbol_undef) || gen_equal(b, symbol_undef)) return symbol_undef;

  // Units: the values multiply, the units multiply and regroup.
  gen p, u, q, w;
  const bool a_unit = unit_parts(a, p, u);
  const bool b_unit = unit_parts(b, q, w);
  if (a_unit && b_unit)
    return gen_symbolic2(fn_unit, gen_mul(p, q), function_ref_call(fn_regrouper, gen_mul(u, w), ctx));
  if (a_unit) return gen_symbolic2(fn_unit, gen_mul(p, b), u);
  if (b_unit) return gen_symbolic2(fn_unit, gen_mul(a, q), w);

  if (gen_is_inf(a)) return infinity_times(a, b, ctx);
  if (gen_is_inf(b)) return infinity_times(b, a, ctx);

  if (is_exact_zero_immediate(a)) return a;
  if (is_exact_zero_immediate(b)) return b;

  // A modular one only disappears against another modular value: 1 mod 5
  // times 3 is 3 mod 5, not 3.
  if (gen_is_one(a) && !(a.type == _MODULAR && b.type != _MODULAR)) return b;
  if (gen_is_one(b) && !(b.type == _MODULAR && a.type != _MODULAR)) return a;

  // An approximate factor turns the other approximate when it can.
  if (gen_is_approx(a)) {
    gen value;
    if (gen_try_evalf(b, value, 1, ctx) && gen_not_equal(value, b)) return gen_mul(a, value);
  }
  if (gen_is_approx(b)) {
    gen value;
    if (gen_try_evalf(a, value, 1, ctx) && gen_not_equal(value, a)) return gen_mul(value, b);
  }

  const bool a_graphic = gen_is_graphic_object(a);
  const bool b_graphic = gen_is_graphic_object(b);
  if (a_graphic) {
    const gen g = pnt_geometry(a);
    if (is_vector_geometry(g)) {
      if (b_graphic) {
        const gen h = pnt_geometry(b);
        if (is_vector_geometry(h)) return gen_dot_product(vector_direction(g), vector_direction(h));
        // A vector times a point, a circle, ...: no geometric meaning is
        // defined, so the product stays unevaluated.
        return product_node(vecteur_of2(a, b));
      }
      return cmd_vector(gen_mul(vector_direction(g), b), ctx);
    }
    return symbolic_plot_makevecteur(a.symb().operation, gen_mul(a.symb().argument, b), false, ctx);
  }
  if (b_graphic) {
    const gen h = pnt_geometry(b);
    if (is_vector_geometry(h)) return cmd_vector(gen_mul(a, vector_direction(h)), ctx);
    return symbolic_plot_makevecteur(b.symb().operation, gen_mul(a, b.symb().argument), false, ctx);
  }

  if (a.type == _FRAC) {
    if (b.type == _SYMB || b.type == _IDNT) return gen_mul_symbolic(_FRAC2_SYMB(a), b, ctx);
    return gen_from_fraction_reduced(fraction_mul_gen(a.frac(), b));
  }
  if (b.type == _FRAC) {
    if (a.type == _SYMB || a.type == _IDNT) return gen_mul_symbolic(a, _FRAC2_SYMB(b), ctx);
    return gen_from_fraction_reduced(gen_mul_fraction(a, b.frac()));
  }

  if (a.type == _EXT) {
    if (gen_is_all_numeric(a) && b.type == _POLYNOME) return gen_from_polynome(gen_mul_polynome(a, b.poly()));
    return make_EXT(gen_mul(a.pair()[0], b), a.pair()[1]);
  }
  if (b.type == _EXT) {
    if (gen_is_all_numeric(b) && a.type == _POLYNOME) return gen_from_polynome(polynome_mul_gen(a.poly(), b));
    return make_EXT(gen_mul(a, b.pair()[0]), b.pair()[1]);
  }

  if (is_negative_immediate(a)) return move_sign_out(a, b, true, ctx);
  if (is_negative_immediate(b)) return move_sign_out(b, a, false, ctx);
  // A negated inverse moves its sign out of the product: 2*(-(1/x)), the
  // product that (-2)*inv(x) builds, is -(2/x).
  if (is_negated_inverse(b)) return gen_neg(gen_mul_ctx(a, b.symb().argument, ctx));
  if (is_negated_inverse(a)) return gen_neg(gen_mul_ctx(a.symb().argument, b, ctx));

  gen a_lhs, a_rhs, b_lhs, b_rhs;
  const bool a_equation = binary_node_sides(a, fn_equal, a_lhs, a_rhs);
  const bool b_equation = binary_node_sides(b, fn_equal, b_lhs, b_rhs);
  if (a_equation && b_equation) return gen_symbolic2(fn_equal, gen_mul(a_lhs, b_lhs), gen_mul(a_rhs, b_rhs));
  if (a_equation) return gen_symbolic2(fn_equal, gen_mul(a_lhs, b), gen_mul(a_rhs, b));
  if (b_equation) return gen_symbolic2(fn_equal, gen_mul(a, b_lhs), gen_mul(a, b_rhs));

  if (a.type == _SYMB || b.type == _SYMB) return flatten_product(a, b);

  if (a.type == _IDNT || b.type == _IDNT) return product_node(vecteur_of2(a, b));
  // A modular value meets a plain value: the plain value joins its modulus.
  if (a.type == _MODULAR) return gen_mul(a, gen_makemod(b, a.pair()[1]));
  if (b.type == _MODULAR) return gen_mul(b, gen_makemod(a, b.pair()[1]));
  return product_node(vecteur_of2(a, b));
}

}  // namespace zarn
