// Statistics commands: randNorm (the scanner also reads randnorm), diag
// with its further name BlockDiagonal, and ichrem (the handler of
// ichinrem).
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_randNorm;       // "randNorm"
extern function_ref fn_diag;           // "diag"
extern function_ref fn_BlockDiagonal;  // "BlockDiagonal" (the handler of diag)
extern function_ref fn_ichrem;         // "ichrem" (the handler of ichinrem)

// Builds and registers the commands above.
void register_stats_commands();

}  // namespace zarn
