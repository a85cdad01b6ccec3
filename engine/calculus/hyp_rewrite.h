// Hyperbolic functions as exponentials, the conversions between asin, acos
// and atan, factorials and Gamma, and multiplication of a quotient by a
// complex conjugate.
#pragma once

#include "values/gen.h"

namespace zarn {

gen hyp2exp_rewrite(const gen& e, const eval_context* ctx);
// hyp2exp_rewrite, and 1/exp(w) as exp(-w).
gen hyp2exp_inv_rewrite(const gen& e, const eval_context* ctx);
gen atan2acos_rewrite(const gen& e, const eval_context* ctx);
gen atan2asin_rewrite(const gen& e, const eval_context* ctx);
gen acos2atan_rewrite(const gen& e, const eval_context* ctx);
gen acos2asin_rewrite(const gen& e, const eval_context* ctx);
gen asin2atan_rewrite(const gen& e, const eval_context* ctx);
gen asin2acos_rewrite(const gen& e, const eval_context* ctx);
gen factorial_to_gamma_rewrite(const gen& e, const eval_context* ctx);
gen gamma_to_factorial_rewrite(const gen& e, const eval_context* ctx);

// The rules (u is the argument of the matched node).
gen sinh_exp_form(const gen& u, const eval_context* ctx);
gen cosh_exp_form(const gen& u, const eval_context* ctx);
gen tanh_exp_form(const gen& u, const eval_context* ctx);
gen inv_exp_form(const gen& u, const eval_context* ctx);
gen atan_as_asin(const gen& u, const eval_context* ctx);
gen asin_as_atan(const gen& u, const eval_context* ctx);
gen acos_as_atan(const gen& u, const eval_context* ctx);
gen acos_as_asin(const gen& u, const eval_context* ctx);
gen asin_as_acos(const gen& u, const eval_context* ctx);
gen atan_as_acos(const gen& u, const eval_context* ctx);
gen factorial_as_gamma(const gen& u, const eval_context* ctx);
gen gamma_as_factorial(const gen& u, const eval_context* ctx);

gen cmd_hyp2exp(const gen& e, const eval_context* ctx);
gen cmd_atan2acos(const gen& e, const eval_context* ctx);
gen cmd_atan2asin(const gen& e, const eval_context* ctx);
gen cmd_acos2atan(const gen& e, const eval_context* ctx);
gen cmd_acos2asin(const gen& e, const eval_context* ctx);
gen cmd_asin2atan(const gen& e, const eval_context* ctx);
gen cmd_asin2acos(const gen& e, const eval_context* ctx);
// mult_c_conjugate, multiplier_conjugue_complexe: the denominator (or with
// [e, numer] the numerator) made real by its conjugate.
gen cmd_mult_c_conjugate(const gen& a, const eval_context* ctx);
// g selects the numerator: the function `numer` (or its bare name).
bool names_numer(const gen& g);

}  // namespace zarn
