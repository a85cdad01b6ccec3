// Differential operators on expressions and vector fields: curl,
// divergence, hessian and laplacian. The commands receive their argument
// unevaluated, a pair (expression or field, variables), and evaluate it
// with the variables kept as symbols, so that a variable that has a value
// is still differentiated against.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// curl([f1, f2, f3], [x, y, z]) = [df3/dy - df2/dz, df1/dz - df3/dx,
// df2/dx - df1/dy], not simplified. Not a pair, or a part that is not a
// list: "Bad Argument Type"; a field or variable list of any length but 3:
// "Bad Argument Value".
gen cmd_curl(const gen& args, const eval_context* ctx);
// The sum of dfi/dx_i over the variables (components beyond them are
// ignored), in non-recursive normal form. Also called by vpotential with
// its own unevaluated argument. A field shorter than the variables: "Bad
// Argument Value".
gen cmd_divergence(const gen& args, const eval_context* ctx);
// The matrix of d/dx_j (de/dx_i), not simplified.
gen cmd_hessian(const gen& args, const eval_context* ctx);
// The sum of the second derivatives, in non-recursive normal form.
gen cmd_laplacian(const gen& args, const eval_context* ctx);

}  // namespace zarn
