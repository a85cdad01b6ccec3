// The Euclidean norm l2norm (also norm) and normalize, the vector divided
// by its norm. Other subsystems call both handlers.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_l2norm;     // "l2norm"
extern function_ref fn_norm;       // "norm" (the handler of l2norm)
extern function_ref fn_normalize;  // "normalize"

// A graphic object counts by its geometry and a geometric vector [A, B] by
// B - A. A list gives sqrt of the sum of x*conj(x) over its elements (a
// matrix over all its entries: the Frobenius norm); any other value its
// absolute value.
gen cmd_l2norm(const gen& v, const eval_context* ctx);
// v / l2norm(v); a zero norm raises the division by zero.
gen cmd_normalize(const gen& v, const eval_context* ctx);

}  // namespace zarn
