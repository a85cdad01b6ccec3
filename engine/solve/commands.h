// Equation-solving commands: solve, fsolve, linsolve (and
// resoudre_systeme_lineaire), newton, gbasis, greduce (normalf), in_ideal
// and reset_solve_counter.
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_solve;      // "solve"; quoted
extern function_ref fn_fsolve;     // "fsolve"; quoted
extern function_ref fn_linsolve;   // "linsolve"; quoted
extern function_ref fn_gbasis;     // "gbasis"
extern function_ref fn_greduce;    // "greduce"

// Builds and registers the commands above.
void register_solve_commands();

}  // namespace zarn
