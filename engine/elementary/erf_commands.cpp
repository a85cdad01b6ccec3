// The error function family.
#include "elementary/erf_commands.h"

#include <gsl/gsl_sf_erf.h>
#include <mpfr.h>

#include "arith/arith.h"
#include "elementary/builders.h"
#include "elementary/command_table.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen erf_node(const gen& x) { return gen_symbolic(fn_erf, x); }

// exp(-x^2), the node.
gen exp_minus_square(const gen& x) { return symb_exp(gen_neg(gen_mul(x, x))); }

}  // namespace

gen gen_erf(const gen& x, const eval_context* ctx) {
  if (gen_equal(x, const_plus_infinity)) return gen(1);
  if (gen_equal(x, const_minus_infinity)) return gen(-1);
  if (gen_is_inf(x) || gen_is_undef(x)) return symbol_undef;
  if (gen_is_zero(x)) return x;
  const mpfr_default_precision_guard restorer;
  const gen y = gen_evalf(x, 1, ctx);
  if (y.type == _DOUBLE_) return gen(gsl_sf_erf(y.dbl));
  if (x.type == _LONGFLOAT) return gen_from_real_object(real_object_apply(x.lf(), mpfr_erf));
  return erf_node(x);
}

gen gen_erfc(const gen& x, const eval_context* ctx) {
  // The exact values of erf give exact complements: erfc(0) is 1,
  // erfc(+infinity) 0, erfc(-infinity) 2 (the numeric value of an infinity
  // is no number, and 1 - erf(+infinity) unevaluated is no value).
  if (gen_is_inf(x) || gen_is_undef(x) || gen_is_exactly_zero(x)) return gen_sub(gen(1), gen_erf(x, ctx));
  const mpfr_default_precision_guard restorer;
  const gen y = gen_evalf(x, 1, ctx);
  if (y.type == _DOUBLE_) return gen(gsl_sf_erfc(y.dbl));
  return gen_sub(gen(1), erf_node(x));
}

gen cmd_erf(const gen& x, const eval_context* ctx) {
  if (x.type == _VECT) return apply_elementwise_ctx(x, gen_erf, ctx);
  return gen_erf(x, ctx);
}

gen cmd_erfc(const gen& x, const eval_context* ctx) {
  if (x.type == _VECT) return apply_elementwise_ctx(x, gen_erfc, ctx);
  return gen_erfc(x, ctx);
}

// The three auxiliary functions have their limit at +infinity only:
// erfs(x) = exp(x^2)*erfc(x) grows like 2*exp(x^2) towards -infinity,
// Psi and ln Gamma have poles at every negative integer (no limit at
// -infinity), and the unsigned infinity takes both directions at once.
gen cmd_erfs(const gen& x) {
  if (gen_equal(x, const_plus_infinity)) return gen(0);
  if (gen_equal(x, const_minus_infinity)) return const_plus_infinity;
  if (gen_is_inf(x)) return symbol_undef;
  return gen_symbolic(fn_erfs, x);
}

gen cmd_Psi_minus_ln(const gen& x) {
  if (gen_equal(x, const_plus_infinity)) return gen(0);
  if (gen_is_inf(x)) return symbol_undef;
  return gen_symbolic(fn_Psi_minus_ln, x);
}

gen half_ln_two_pi() { return gen_div(symb_ln(const_two_pi), gen(2)); }

gen cmd_lnGamma_minus(const gen& x) {
  if (gen_equal(x, const_plus_infinity)) return half_ln_two_pi();
  if (gen_is_inf(x)) return symbol_undef;
  return gen_symbolic(fn_lnGamma_minus, x);
}

gen erf_derivative(const gen& x, const eval_context* ctx) {
  const gen exponential = cmd_exp(gen_neg(gen_pow_int(x, 2)), ctx);
  return gen_div(gen_mul(gen(2), exponential), cmd_sqrt(symbol_pi, ctx));
}

gen erfc_derivative(const gen& x, const eval_context* ctx) { return gen_neg(erf_derivative(x, ctx)); }

gen erfs_derivative(const gen& x) {
  return gen_sub(gen_mul(gen_mul(gen(2), x), cmd_erfs(x)), gen_div(gen(2), cmd_sqrt(symbol_pi, nullptr)));
}

gen gamma_asymptotic_form(const gen& x) {
  const gen exponent = gen_sub(gen_mul(gen_add(x, const_minus_half), symb_ln(x)), x);
  return gen_mul(symb_exp(exponent), symb_exp(cmd_lnGamma_minus(x)));
}

gen psi_asymptotic_form(const gen& x) { return gen_add(symb_ln(x), cmd_Psi_minus_ln(x)); }

gen erf_asymptotic_form(const gen& x) {
  const gen tail = gen_mul(exp_minus_square(x), cmd_erfs(gen_symbolic(fn_abs, x)));
  return gen_mul(gen_symbolic(fn_sign, x), gen_sub(gen(1), tail));
}

}  // namespace zarn
