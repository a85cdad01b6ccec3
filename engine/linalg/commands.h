// Linear-algebra commands that the scanner and the grammar name: pcoeff
// (pcoef) and size (the node the for-in loop builds).
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_pcoeff;  // "pcoeff"
extern function_ref fn_size;    // "size"

// Builds and registers the commands above.
void register_linalg_commands();

}  // namespace zarn
