// rank: the rank of a matrix.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_rank;  // "rank"

// The number of rows of the reduced row echelon form down to its last
// non-zero row (0 for a zero matrix). A value that is not a list stays the
// unevaluated rank(g); a list that is not a matrix is a bad argument value.
gen cmd_rank(const gen& g, const eval_context* ctx);

}  // namespace zarn
