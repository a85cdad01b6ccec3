// Commands of differentiation and rewriting that the scanner and the
// grammar name: diff (also the operator of unevaluated derivatives and of
// the derivative mark f'), function_diff (D in Maple syntax) and expand.
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_diff;           // "diff"
extern function_ref fn_function_diff;  // "function_diff"
extern function_ref fn_expand;         // "expand"

// Builds and registers the commands above.
void register_calculus_commands();

}  // namespace zarn
