// The antiderivative routine of the engine and the entry points through
// which the rest of the system asks for antiderivatives.
//
// Remainder contract: integrate_core(e, x, remains) returns F and updates
// remains so that the integral of e is F plus the integral of remains.
// Callers pass remains holding 0; a non-zero remains afterwards is kept by
// the caller as an unevaluated integrate(remains, x) beside F.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// x is an identifier value. Tries in order: constants, non-symbolic values,
// piecewise, abs and sign, powers and table functions of a linear argument,
// substitution by a kernel or by the antiderivative of a factor, rational
// functions, radicals, the inverse-function substitution, integration by
// parts with inverse functions, then the last stage (trigonometric and
// exponential fractions, exponential-polynomial terms, the Risch
// algorithm); what is left goes to remains.
gen integrate_core(const gen& e, const gen& x, gen& remains, const eval_context* ctx);
// The same with respect to any expression v (through a fresh variable).
gen integrate_core_wrt_gen(const gen& e, const gen& v, gen& remains, const eval_context* ctx);
// Powers of radicals normalised, then integrate_core distributed over sums
// and constant factors.
gen integrate_by_linearity(const gen& e, const gen& x, gen& remains, const eval_context* ctx);
// An antiderivative with the unintegrated part kept as an unevaluated
// integral; a list gives the list of its elements' antiderivatives.
gen integrate_keep_remainder(const gen& e, const gen& x, const eval_context* ctx);
// An antiderivative; the unintegrated part is added to remains.
gen integrate_with_remainder(const gen& e, const gen& x, gen& remains, const eval_context* ctx);

// The nodes of op in e (outermost first, as gen_collect_nodes_of_op finds
// them) that depend on x.
vecteur nodes_depending_on(const gen& e, const function_ref& op, const gen& x);

// The node integrate(r, x) or integrate(r, x, a, b), unevaluated.
gen symb_integrate(const vecteur& args);

}  // namespace zarn
