/*
 * Binds the shared operator references to function objects, then builds a few constants out of
 * them. The handlers here only call not_yet_available, so the objects give the operators a name
 * and an identity to build and compare nodes with, but no arithmetic. The symb_ helpers and the
 * constants read the fn_ globals, which are filled in by register_elementary_operators; that
 * function must therefore run before any of them is used.
 */
#include "elementary/operators.h"

#include "poly/fraction.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

function_ref fn_plus, fn_minus, fn_times, fn_pow, fn_inv, fn_equal, fn_not, fn_or, fn_and;
gen plus_infinity, minus_infinity, plus_one_half, minus_one_half, half_pi;

namespace {

// The arithmetic handlers of these operators come with the value arithmetic
// and the elementary functions.
gen cmd_plus(const gen&, const eval_context*) { not_yet_available("+"); }
gen cmd_minus(const gen&, const eval_context*) { not_yet_available("-"); }
gen cmd_times(const gen&, const eval_context*) { not_yet_available("*"); }
gen cmd_pow(const gen&, const eval_context*) { not_yet_available("^"); }
gen cmd_inv(const gen&, const eval_context*) { not_yet_available("inv"); }
gen cmd_equal(const gen&, const eval_context*) { not_yet_available("="); }
gen cmd_not(const gen&, const eval_context*) { not_yet_available("not"); }
gen cmd_or(const gen&, const eval_context*) { not_yet_available("||"); }
gen cmd_and(const gen&, const eval_context*) { not_yet_available("&&"); }

}  // namespace

gen symb_not(const gen& x) { return gen_symbolic(fn_not, x); }
gen symb_inv(const gen& x) { return gen_symbolic(fn_inv, x); }
// Unary minus is fn_minus over the bare operand, not over a list; code that reads nodes relies on
// this when it tests that the argument is not a _VECT.
gen symb_neg(const gen& x) { return gen_symbolic(fn_minus, x); }
gen symb_or(const gen& a, const gen& b) { return gen_symbolic2(fn_or, a, b); }
gen symb_and(const gen& a, const gen& b) { return gen_symbolic2(fn_and, a, b); }
gen symb_pow(const gen& base, const gen& exponent) { return gen_symbolic2(fn_pow, base, exponent); }

void register_elementary_operators() {
  // The objects are static because the fn_ references are made from their addresses and are used
  // long after this function returns.
  static const unary_function_eval plus_object(cmd_plus, "+");
  static const unary_function_eval minus_object(cmd_minus, "-");
  static const unary_function_eval times_object(cmd_times, "*");
  static const unary_function_eval pow_object(cmd_pow, "^");
  static const unary_function_eval inv_object(cmd_inv, "inv");
  static const unary_function_eval equal_object(cmd_equal, "=");
  static const unary_function_eval not_object(cmd_not, "not");
  static const unary_function_eval or_object(cmd_or, " || ");
  static const unary_function_eval and_object(cmd_and, " && ");

  fn_plus = function_ref_from_static(&plus_object);
  fn_minus = function_ref_from_static(&minus_object);
  fn_times = function_ref_from_static(&times_object);
  fn_pow = function_ref_from_static(&pow_object);
  fn_inv = function_ref_register(&inv_object, 0, 1);
  fn_equal = function_ref_from_static(&equal_object);
  fn_not = function_ref_from_static(&not_object);
  fn_or = function_ref_register(&or_object, 1, 0);
  fn_and = function_ref_register(&and_object, 1, 0);

  // The constants come last: each node built here stores an fn_ reference assigned just above.
  plus_infinity = gen_symbolic(fn_plus, symbol_infinity);
  minus_infinity = gen_symbolic(fn_minus, symbol_infinity);
  plus_one_half = gen_from_fraction(fraction(gen_one, gen_two));
  // Unlike plus_one_half, a fraction value, this is the node -(inv(2)), so the two differ in type
  // as well as in sign.
  minus_one_half = symb_neg(symb_inv(gen_two));
  half_pi = gen_symbolic2(fn_times, symbol_pi, symb_inv(gen_two));
}

}  // namespace zarn
