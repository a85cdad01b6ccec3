// Trigonometric rewriting: tangent through sine and cosine, sine and cosine
// through each other and the tangent, half-angle tangents, double angles,
// integer powers of one function through another, complex exponentials and
// back, and the collection of sums of sines and cosines.
#pragma once

#include "values/gen.h"

namespace zarn {

// The rewrites (lists walked keeping their subtype).
gen tan2sincos_rewrite(const gen& e, const eval_context* ctx);
gen sin2costan_rewrite(const gen& e, const eval_context* ctx);
gen cos2sintan_rewrite(const gen& e, const eval_context* ctx);
gen tan2sincos2_rewrite(const gen& e, const eval_context* ctx);
gen tan2cossin2_rewrite(const gen& e, const eval_context* ctx);
gen halftan_rewrite(const gen& e, const eval_context* ctx);
gen halftan_hyp2exp_rewrite(const gen& e, const eval_context* ctx);
// Radian mode only; e unchanged otherwise.
gen trig2exp_rewrite(const gen& e, const eval_context* ctx);
gen sincos_rewrite(const gen& e, const eval_context* ctx);
// The two passes of sincos_rewrite with the nodes rebuilt unevaluated
// (the limits' rewrite of expressions with complex constants).
gen sincos_rewrite_quoted(const gen& e, const eval_context* ctx);
// The summands regrouped, then the even powers rewritten.
gen trigtan_rewrite(const gen& e, const eval_context* ctx);
gen trigsin_rewrite(const gen& e, const eval_context* ctx);
gen trigcos_rewrite(const gen& e, const eval_context* ctx);
// e with explicit real and imaginary parts.
gen complex_rectangular_rewrite(const gen& e, const eval_context* ctx);

// The rules of the tables.
gen tan_as_sin_over_cos(const gen& u, const eval_context* ctx);
gen sin_as_tan_times_cos(const gen& u, const eval_context* ctx);
gen cos_as_sin_over_tan(const gen& u, const eval_context* ctx);
gen tan_as_sin2_cos2(const gen& u, const eval_context* ctx);
gen tan_as_cos2_sin2(const gen& u, const eval_context* ctx);
gen sin_halftan_form(const gen& u, const eval_context* ctx);
gen cos_halftan_form(const gen& u, const eval_context* ctx);
gen tan_halftan_form(const gen& u, const eval_context* ctx);
gen sin_exp_form(const gen& u, const eval_context* ctx);
gen cos_exp_form(const gen& u, const eval_context* ctx);
gen tan_exp_form(const gen& u, const eval_context* ctx);
gen exp_as_cos_sin(const gen& u, const eval_context* ctx);
gen power_trigtan_rule(const gen& arg, const eval_context* ctx);
gen power_trigsin_rule(const gen& arg, const eval_context* ctx);
gen power_trigcos_rule(const gen& arg, const eval_context* ctx);

// Handlers of the trigonometric rewriting commands.
gen cmd_tan2sincos(const gen& e, const eval_context* ctx);
gen cmd_sin2costan(const gen& e, const eval_context* ctx);
gen cmd_cos2sintan(const gen& e, const eval_context* ctx);
gen cmd_tan2sincos2(const gen& e, const eval_context* ctx);
gen cmd_tan2cossin2(const gen& e, const eval_context* ctx);
gen cmd_halftan(const gen& e, const eval_context* ctx);
gen cmd_halftan_hyp2exp(const gen& e, const eval_context* ctx);
gen cmd_trig2exp(const gen& e, const eval_context* ctx);
gen cmd_sincos(const gen& e, const eval_context* ctx);
gen cmd_trigtan(const gen& e, const eval_context* ctx);
gen cmd_trigsin(const gen& e, const eval_context* ctx);
gen cmd_trigcos(const gen& e, const eval_context* ctx);
// tcollect, rassembler_trigo: combine_trig_pairs, element by element on a
// list.
gen cmd_tcollect(const gen& e, const eval_context* ctx);

}  // namespace zarn
