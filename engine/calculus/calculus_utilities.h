// Small commands on quadratic forms, antiderivatives and matrices:
// canonical_form, preval, ibpu, potential and changebase.
#pragma once

#include "values/gen.h"

namespace zarn {

// canonical_form(e [, v]): a polynomial of degree at most 2 in v as
// a*(v + b/(2a))^2 + (4ac - b^2)/(4a) (b*v + c when a is 0). A higher
// degree, or e not polynomial in v, is "Bad Argument Value".
gen cmd_canonical_form(const gen& args, const eval_context* ctx);
// preval(F, a, b [, v]): F(b) - F(a), each value a one-sided limit taken
// from inside the interval.
gen cmd_preval(const gen& args, const eval_context* ctx);
// ibpu(f, u [, v [, a, b]]), ibpu(f, u, v = a..b): one step of the
// integration by parts of f in which u is differentiated: the pair
// [integrated part, integrand left]. f may be such a pair: the step goes
// on from it. u = 0 or 1 ends: the antiderivative of the integrand left
// plus the integrated part. With bounds the integrated parts are taken
// between them.
gen cmd_ibpu(const gen& args, const eval_context* ctx);
// potential([F1, ..., Fn], [X1, ..., Xn]) (argument unevaluated): a
// function whose gradient is F; a field whose curl is not zero raises "Not
// a potential" + " Error: Bad Argument Value".
gen cmd_potential(const gen& args, const eval_context* ctx);
// changebase(A, P): P^-1 * A * P.
gen cmd_changebase(const gen& args, const eval_context* ctx);

}  // namespace zarn
