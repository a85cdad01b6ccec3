// Handlers of the power operator "^" and of the command "sq".
#pragma once

#include "values/gen.h"

namespace zarn {

// Handler of "^" on the argument list [a, b]: powers of names, and of sums
// and products with an integer exponent, stay unevaluated nodes (a^1 is a,
// a^0 is 1 without testing a against 0); every other pair is gen_pow. A
// value that is not a list is returned unchanged; a list of another length
// raises "bad pow <list> Error: Bad Argument Value".
gen cmd_pow(const gen& args, const eval_context* ctx);

// Handler of "sq": x^2 by gen_pow_int.
gen cmd_sq(const gen& x);

}  // namespace zarn
