// Commands that keep an expression from being computed or convert between
// forms: hold and float; the inert forms Int, Rem, Quo, Det, Rank, Rref,
// Factor, Gcd and Gcdex, which give the unevaluated node of the lower-case
// command; equal2diff and equal2list, which take equations apart;
// symb2poly, poly2symb and exp2trig, further names of e2r, r2e and sincos;
// epsilon2zero, which replaces negligible doubles by 0.
#pragma once

#include "values/gen.h"

namespace zarn {

// The argument exactly as written (hold is registered quoted).
gen cmd_hold(const gen& g);
// The approximation of the argument, one level.
gen cmd_float(const gen& g, const eval_context* ctx);

// The node integrate(g), rem(g), ... over the evaluated argument as it came
// (several arguments stay one list), not evaluated: a later evaluation of
// the node performs the operation.
gen cmd_Int(const gen& g);
gen cmd_Rem(const gen& g);
gen cmd_Quo(const gen& g);
gen cmd_Det(const gen& g);
gen cmd_Rank(const gen& g);
gen cmd_Rref(const gen& g);
gen cmd_Factor(const gen& g);
gen cmd_Gcd(const gen& g);
gen cmd_Gcdex(const gen& g);

// An equation node gives its two sides as they stand in the node (the
// plain list [left, right] once evaluated); any other value g gives [g, 0].
gen equation_to_list(const gen& g);
// One level of a list (its subtype kept), else the value itself: equations
// a = b and a == b become a - b (equal2diff) or [a, b] (equal2list); other
// values are kept (equal2diff) or become [g, 0] (equal2list). syst2mat
// calls cmd_equal2diff with any value.
gen cmd_equal2diff(const gen& g);
gen cmd_equal2list(const gen& g);

gen cmd_symb2poly(const gen& g, const eval_context* ctx);  // e2r
gen cmd_poly2symb(const gen& g, const eval_context* ctx);  // r2e
gen cmd_exp2trig(const gen& g, const eval_context* ctx);   // sincos

// Doubles of magnitude strictly below the epsilon setting become the
// integer 0; complex numbers part by part (rebuilt with the ordinary
// arithmetic), lists element by element, symbolic nodes rebuilt over their
// cleaned argument without simplification; everything else unchanged.
gen epsilon_to_zero(const gen& g, const eval_context* ctx);
// Handler of epsilon2zero, registered quoted: the argument as written.
gen cmd_epsilon2zero(const gen& g, const eval_context* ctx);

}  // namespace zarn
