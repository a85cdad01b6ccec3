// Rewrites between powers, exponentials and logarithms, the radian-mode
// services of the trigonometric rewrites, and the logarithm-basis services
// of the exponential-form simplifier.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Raises "This function works only in radian mode Error: Bad Argument
// Value" outside radian mode.
void require_radian_mode(const eval_context* ctx);
// v in radians: unchanged in radian mode, times pi/180 otherwise.
gen angle_to_radian(const gen& v, const eval_context* ctx);
// b radians read in the context's angle unit.
gen radian_to_angle(const gen& b, const eval_context* ctx);

gen exp2pow_rewrite(const gen& e, const eval_context* ctx);
gen powexpand_rewrite(const gen& e, const eval_context* ctx);
gen powexpand_node(const gen& arg, const eval_context* ctx);
// Powers whose exponent is neither an integer nor a fraction as
// exponentials of logarithms (handler of pow2exp).
gen cmd_pow2exp(const gen& e, const eval_context* ctx);
gen pow_to_exp_rewrite(const gen& e, const eval_context* ctx);
gen pow_to_exp_depending_on(const gen& e, const gen& x, const eval_context* ctx);
gen lncollect_rewrite(const gen& e, const eval_context* ctx);
// [c1, a1, c2, a2, ...] standing for the sum of ck*ln(ak).
vecteur lncollect_pairs(const gen& e, const eval_context* ctx);
void ln_pairs_combine(const vecteur& C, const vecteur& A, vecteur& out, const eval_context* ctx);
gen factor_xn_core(const gen& e, const gen& x, const eval_context* ctx);
gen factor_xn_rewrite(const gen& e, const eval_context* ctx);
// Radian mode only; e unchanged otherwise.
gen atrig2ln_rewrite(const gen& e, const eval_context* ctx);
gen asin_ln_form(const gen& u, const eval_context* ctx);
gen acos_ln_form(const gen& u, const eval_context* ctx);
gen atan_ln_form(const gen& u, const eval_context* ctx);
// 1, -1, +-i, or a constant polynomial of such a coefficient.
bool gen_is_unit(const gen& g);
// An integer, or a fraction of two integers.
bool gen_is_rational_number(const gen& g);
// Inserts g into the list of pairwise coprime non-units B from position
// start on, splitting elements by their gcds.
void coprime_basis_insert(const gen& g, vecteur& B, std::size_t start);
// ln(g) for a polynomial g of the rational form over vars, written over
// the logarithms L of the coprime basis B (with the logarithms of what is
// left), corrected by a multiple of i*pi/2 so that it has the branch of
// ln(g) near 0.
gen ln_over_coprime_basis(const gen& g, const vecteur& B, const vecteur& L, const vecteur& vars,
                          const eval_context* ctx);
// The approximate value of e with every identifier sent to 0 from above,
// one after the other.
gen limit_at_zero_evalf(const gen& e, const eval_context* ctx);
// The first power node of e with exponent n/2: vars = [node], values =
// [-node]; both empty when there is none.
void first_half_power_conjugate(const gen& e, vecteur& vars, vecteur& values);

gen cmd_exp2pow(const gen& e, const eval_context* ctx);
gen cmd_powexpand(const gen& e, const eval_context* ctx);
gen cmd_lncollect(const gen& e, const eval_context* ctx);
gen cmd_factor_xn(const gen& e, const eval_context* ctx);
gen cmd_atrig2ln(const gen& e, const eval_context* ctx);

}  // namespace zarn
