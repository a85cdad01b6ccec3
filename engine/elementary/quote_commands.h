// The command "quote": its argument, unevaluated.
#pragma once

#include "values/gen.h"

namespace zarn {

// "quote" is quoted, so args arrives unevaluated and is returned as it is,
// except a sequence led by a function value f: the rest of the sequence
// (a sequence even for one element) is evaluated at the context's level and
// the result is the node f(rest), not evaluated further.
gen cmd_quote(const gen& args, const eval_context* ctx);

}  // namespace zarn
