// The calculator's commands for the points where an expression reaches its
// minimum or its maximum: fMin(e [, x or x = lo .. hi]) and fMax(...).
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

struct eval_context;

// The points of minimum (maximum) of e over the interval of x, as
// equations x = point in calculator syntax, else the bare points; left
// unevaluated when the extrema cannot be found for certain.
gen cmd_fMin(const gen& args, const eval_context* ctx);
gen cmd_fMax(const gen& args, const eval_context* ctx);

extern function_ref fn_fMin;  // "fMin"
extern function_ref fn_fMax;  // "fMax"

}  // namespace zarn
