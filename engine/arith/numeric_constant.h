// Constant arithmetic: the value of an expression made only of numbers.
#pragma once

#include "values/gen.h"

namespace zarn {

// An integer, fraction, double or long float.
bool gen_is_real_number(const gen& g);
// The value of an expression made only of numbers combined by +, -, *, /
// and inverses, computed exactly for exact numbers; false for any other
// expression (a name, another function, a division by zero), which is
// left alone. Nothing but arithmetic runs, so it is safe on any input.
bool numeric_constant_value(const gen& g, gen& value);

}  // namespace zarn
