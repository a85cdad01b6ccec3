// The calculator's names and argument orders for algebra and analysis
// commands: thin adapters over the engine's commands, some switching a
// setting (complex mode, float format) for the one call.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// int: the floor in the calculator syntax (syntax mode 3), else integrate.
gen cmd_int(const gen& args, const eval_context* ctx);
// iPart: the floor, approximated (-2.5 gives -3.0); fPart (frac): x minus
// its floor.
gen cmd_iPart(const gen& args, const eval_context* ctx);
gen cmd_fPart(const gen& args, const eval_context* ctx);
// tExpand: simplify(texpand(x)).
gen cmd_tExpand(const gen& args, const eval_context* ctx);
// partfrac, factor and solve (solve's argument unevaluated) with complex
// mode on for the call; the mode in force before is back afterwards, also
// when the call raises.
gen cmd_cpartfrac(const gen& args, const eval_context* ctx);
gen cmd_cFactor(const gen& args, const eval_context* ctx);
gen cmd_cSolve(const gen& args, const eval_context* ctx);
// The last (first) element of fxnd(x): the denominator (numerator); of a
// list, the pair of its last (first) element; an empty list raises "Bad
// Argument Value".
gen cmd_denom(const gen& args);
gen cmd_numer(const gen& args);
// The boolean (subtype SMALLINT_BOOLEAN) of is_prime(n).
gen cmd_isprime(const gen& args);
// logb(x, b) = ln(x)/ln(b).
gen cmd_logb(const gen& args, const eval_context* ctx);
// polyEval(coefficients, x): Horner's rule, highest degree first; at each
// element of x when x is a list (its subtype kept).
gen cmd_polyEval(const gen& args);
// nInt(f, x, a, b): the approximate value of integrate(f, x, a, b).
gen cmd_nInt(const gen& args, const eval_context* ctx);
// deSolve(eqs, x, y), unevaluated: desolve with a conjunction in the first
// item split into the list of its equations; an empty call raises.
gen cmd_deSolve(const gen& args, const eval_context* ctx);
// format(x, text): the string printed for the approximate value of x with
// the float format set to text for that one print (restored on every path).
gen cmd_format(const gen& args, const eval_context* ctx);
// arcLen(f, x, a, b): the integral of sqrt(1 + f'^2), or of the norm of the
// derivative when f is a list of coordinates.
gen cmd_arcLen(const gen& args, const eval_context* ctx);
// avgRC(f, x [, h]): (f(x+h) - f(x))/h approximated, h = 0.001 by default; a
// zero step raises "Bad Argument Value".
gen cmd_avgRC(const gen& args, const eval_context* ctx);

}  // namespace zarn
