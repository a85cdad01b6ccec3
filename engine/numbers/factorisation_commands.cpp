// The integer commands and their registration.
#include "numbers/factorisation_commands.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "numbers/fraction_commands.h"
#include "numbers/integer_factors.h"
#include "values/bigint.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/vecteur.h"

namespace zarn {

// These references get their commands in register_integer_commands. The symb_ functions below
// build nodes from them, so registration has to run first.
function_ref fn_ithprime, fn_ifactors, fn_facteurs_premiers, fn_maple_ifactors, fn_factors, fn_ifactor,
    fn_factoriser_entier, fn_idivis, fn_divis, fn_euler, fn_pa2b2, fn_propfrac, fn_iabcuv, fn_abcuv, fn_simp2,
    fn_fxnd;

namespace {

// apply_elementwise takes a function of one value, so these two wrappers fix the flag of
// ifactors_list: false for the flat list, true for the nested one.
gen integer_factor_flat(const gen& n) { return ifactors_list(n, false); }
gen integer_factor_nested(const gen& n) { return ifactors_list(n, true); }

// The integer check sits here rather than in cmd_idivis because the command also accepts lists; it
// is applied to the elements, and one non-integer among them raises the error.
gen integer_divisors_of(const gen& n) {
  if (!gen_is_plain_integer(n)) raise_bad_argument_value(nullptr);
  return integer_divisors(n);
}

gen integer_totient_of(const gen& n) {
  if (!gen_is_plain_integer(n)) raise_bad_argument_type(nullptr);
  return euler_phi(n);
}

}  // namespace

gen cmd_ithprime(const gen& n) { return apply_elementwise(n, nth_prime); }

// Unlike its neighbours this handler does not go through apply_elementwise, so a list fails the
// integer check and raises.
gen cmd_ifactor(const gen& n) {
  if (!gen_is_plain_integer(n)) raise_bad_argument_value(nullptr);
  // The sign is taken off first and put back around the finished product: -12 becomes the negation
  // of ifactor(12). The recursion is one level deep, and the code below sees n >= 0 only.
  if (integer_sign(n) < 0) return gen_neg(cmd_ifactor(gen_neg(n)));
  // 0 has no prime factorisation, 1 has no prime factor, and 2 and 3 are prime, so there is no
  // product to build. From 4 on ifactor_product does the work.
  if (n.type == _SMALLINT_ && n.val <= 3) return n;
  return ifactor_product(n);
}

gen cmd_ifactors(const gen& n) { return apply_elementwise(n, integer_factor_flat); }
gen cmd_maple_ifactors(const gen& n) { return apply_elementwise(n, integer_factor_nested); }
gen cmd_idivis(const gen& n) { return apply_elementwise(n, integer_divisors_of); }
gen cmd_euler(const gen& n) { return apply_elementwise(n, integer_totient_of); }

gen symb_ithprime(const gen& n) { return gen_symbolic(fn_ithprime, n); }
gen symb_euler(const gen& n) { return gen_symbolic(fn_euler, n); }
gen symb_ifactors(const gen& n) { return gen_symbolic(fn_ifactors, n); }
gen symb_maple_ifactors(const gen& n) { return gen_symbolic(fn_maple_ifactors, n); }

// The command objects are static because their addresses are handed to the references, which are
// used long after this function returns. Each block builds the object first and then fills its
// reference. A second call would reuse the objects but run every registration again.
ZARN_STARTUP_CODE void register_integer_commands() {
  static const unary_function_unary ithprime_object(cmd_ithprime, "ithprime");
  fn_ithprime = function_ref_register(&ithprime_object, 0, 1);
  // Built but not entered: the scanner reads "ifactors" itself, as this
  // object or maple_ifactors depending on the syntax mode.
  static const unary_function_unary ifactors_object(cmd_ifactors, "ifactors");
  fn_ifactors = function_ref_from_static(&ifactors_object);
  // A second name for cmd_ifactors with its own object and reference. This one is entered in the
  // name table, unlike ifactors above.
  static const unary_function_unary facteurs_premiers_object(cmd_ifactors, "facteurs_premiers");
  fn_facteurs_premiers = function_ref_register(&facteurs_premiers_object, 0, 1);
  static const unary_function_unary maple_ifactors_object(cmd_maple_ifactors, "maple_ifactors");
  fn_maple_ifactors = function_ref_register(&maple_ifactors_object, 0, 1);
  static const unary_function_eval factors_object(cmd_factors, "factors");
  fn_factors = function_ref_register(&factors_object, 0, 1);
  static const unary_function_unary ifactor_object(cmd_ifactor, "ifactor");
  fn_ifactor = function_ref_register(&ifactor_object, 0, 1);
  // ifactor and factoriser_entier share cmd_ifactor, so a change to that handler changes both
  // commands.
  static const unary_function_unary factoriser_entier_object(cmd_ifactor, "factoriser_entier");
  fn_factoriser_entier = function_ref_register(&factoriser_entier_object, 0, 1);
  static const unary_function_unary idivis_object(cmd_idivis, "idivis");
  fn_idivis = function_ref_register(&idivis_object, 0, 1);
  static const unary_function_eval divis_object(cmd_divis, "divis");
  fn_divis = function_ref_register(&divis_object, 0, 1);
  static const unary_function_unary euler_object(cmd_euler, "euler");
  fn_euler = function_ref_register(&euler_object, 0, 1);
  static const unary_function_unary pa2b2_object(cmd_pa2b2, "pa2b2");
  fn_pa2b2 = function_ref_register(&pa2b2_object, 0, 1);
  static const unary_function_eval propfrac_object(cmd_propfrac, "propfrac");
  fn_propfrac = function_ref_register(&propfrac_object, 0, 1);
  static const unary_function_unary iabcuv_object(cmd_iabcuv, "iabcuv");
  fn_iabcuv = function_ref_register(&iabcuv_object, 0, 1);
  static const unary_function_eval abcuv_object(cmd_abcuv, "abcuv");
  fn_abcuv = function_ref_register(&abcuv_object, 0, 1);
  static const unary_function_eval simp2_object(cmd_simp2, "simp2");
  fn_simp2 = function_ref_register(&simp2_object, 0, 1);
  static const unary_function_unary fxnd_object(cmd_fxnd, "fxnd");
  fn_fxnd = function_ref_register(&fxnd_object, 0, 1);
}

}  // namespace zarn
