// The error function family: erf, its complement erfc, and three
// auxiliary functions that tend to finite limits at infinity, so that the
// limit and series code can expand them there:
//   erfs(x) = exp(x^2) erfc(x),
//   Psi_minus_ln(x) = Psi(x) - ln(x),
//   lnGamma_minus(x) = ln Gamma(x) - (x - 1/2) ln(x) + x.
// The auxiliary commands compute nothing besides their limits: anywhere
// else they stay unevaluated nodes.
#pragma once

#include "values/gen.h"

namespace zarn {

// erf of each element of a list (subtype kept), else gen_erf.
gen cmd_erf(const gen& x, const eval_context* ctx);
// erfc of each element of a list, else gen_erfc.
gen cmd_erfc(const gen& x, const eval_context* ctx);
// 0 at any infinity, else the node erfs(x).
gen cmd_erfs(const gen& x);
// ln(2 pi)/2 as the node ln(2 pi) over 2: the limit of lnGamma_minus.
gen half_ln_two_pi();
// 0 at any infinity, else the node Psi_minus_ln(x).
gen cmd_Psi_minus_ln(const gen& x);
// ln(2 pi)/2 at any infinity (the node ln(2 pi) over 2), else the node
// lnGamma_minus(x).
gen cmd_lnGamma_minus(const gen& x);

// erf(+infinity) = 1, erf(-infinity) = -1, undef at the unsigned infinity
// and at undef, x itself at zero. Otherwise the numeric value of x at level
// 1: a double gives the double erf of GSL (an exact number is a double only
// below 15 digits). A long float x gives its error function at its own
// precision. Anything else is the node erf(x). MPFR's default precision is
// as it was on entry on every exit.
gen gen_erf(const gen& x, const eval_context* ctx);
// The double erfc of GSL when the numeric value of x is a double, else
// 1 - erf(x) with the node erf(x) unevaluated.
gen gen_erfc(const gen& x, const eval_context* ctx);

// Derivatives: 2 exp(-x^2)/sqrt(pi) and its negation (the exponential
// evaluated), and 2 x erfs(x) - 2/sqrt(pi).
gen erf_derivative(const gen& x, const eval_context* ctx);
gen erfc_derivative(const gen& x, const eval_context* ctx);
gen erfs_derivative(const gen& x);

// The forms that the limit code puts in place of Gamma, Psi and erf before
// a limit at infinity. The nodes ln, exp, sign and abs are built, not
// evaluated; erfs, Psi_minus_ln and lnGamma_minus go through their
// handlers, so a form at an infinite x already holds their limits.
//   Gamma: exp((x - 1/2) ln(x) - x) exp(lnGamma_minus(x))
//   Psi:   ln(x) + Psi_minus_ln(x)
//   erf:   sign(x) (1 - exp(-x^2) erfs(abs(x)))
gen gamma_asymptotic_form(const gen& x);
gen psi_asymptotic_form(const gen& x);
gen erf_asymptotic_form(const gen& x);

}  // namespace zarn
