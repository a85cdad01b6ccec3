// Calculator variable files: unarchive_ti reads a calculator's variable or
// group file and returns the assignments that recreate its variables.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

gen cmd_unarchive_ti(const gen& args, const eval_context* ctx);

}  // namespace zarn
