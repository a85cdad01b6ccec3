// Equation-solving commands that the scanner names: greduce (normalf).
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_greduce;  // "greduce"

// Builds and registers the commands above.
void register_solve_commands();

}  // namespace zarn
