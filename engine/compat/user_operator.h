// User-defined operators: user_operator(name, function, kind, ...) enters an
// operator name in the scanner's name table.
#pragma once

#include "values/gen.h"

namespace zarn {

// Handler of `user_operator`; the grammar also calls it as soon as it reads
// user_operator(...), so that the operator is known for the rest of the
// text.
gen cmd_user_operator(const gen& args, const eval_context* ctx);

}  // namespace zarn
