// Statistics commands that the scanner names: randNorm (randnorm).
#pragma once

#include "values/function_ref.h"

namespace zarn {

extern function_ref fn_randNorm;  // "randNorm"

// Builds and registers the commands above.
void register_stats_commands();

}  // namespace zarn
