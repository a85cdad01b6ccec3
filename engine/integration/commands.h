// Integration commands that the scanner names: integrate (INTVX) and risch.
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_integrate;  // "integrate"
extern function_ref fn_risch;      // "risch"

// Builds and registers the commands above.
void register_integration_commands();

}  // namespace zarn
