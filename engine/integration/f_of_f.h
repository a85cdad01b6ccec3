// Rewriting an expression as a function of an inner expression, and the
// distribution of an operation over sums and constant factors.
#pragma once

#include "values/gen.h"

namespace zarn {

// fu = F(u) with F an expression in x (x then standing for u): true with F
// set when found and u is not affine in x. For an affine u, F is set as
// well but the answer is false (the callers substitute affine arguments
// their own way).
bool is_rewritable_as_f_of_f(const gen& fu, const gen& u, gen& F, const gen& x, const eval_context* ctx);

// An operation on one part of a linear combination, with its remainder.
using linear_operation = gen (*)(const gen& part, const gen& x, gen& remains, const eval_context* ctx);

// op distributed over sums, negations and the constant factors at the top
// of a product; the remainders op reports are combined the same way into
// remains, which must be 0 on entry. A non-symbolic e that depends on x and
// is not x raises "in linear_apply".
gen linear_apply(const gen& e, const gen& x, gen& remains, const eval_context* ctx, linear_operation op);

}  // namespace zarn
