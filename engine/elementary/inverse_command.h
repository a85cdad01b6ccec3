// The command inv: the reciprocal of a value, or of the product of a list.
#pragma once

#include "values/gen.h"

namespace zarn {

// A list that is not a square matrix: the inverse of the product of its
// elements, taken in order from 1 (inv([2, 3]) is 1/6, inv([]) is 1).
// Anything else, square matrices included: gen_inv(x, ctx).
gen cmd_inv(const gen& x, const eval_context* ctx);

}  // namespace zarn
