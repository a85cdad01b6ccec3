// Normal-form commands that the scanner names: partfrac.
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_partfrac;  // "partfrac"

// Builds and registers the commands above.
void register_normal_commands();

}  // namespace zarn
