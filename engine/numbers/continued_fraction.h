// The value of a continued fraction, used when a double is turned into a
// fraction through its continued-fraction terms.
#pragma once

#include <vector>

#include "values/gen.h"

namespace zarn {

// The exact rational a0 + 1/(a1 + 1/(... + 1/an)) of the terms, unless it is
// farther than eps from x (compared as doubles): then the double x itself.
// A NaN x always gives the rational. No terms is a bad argument value; a
// zero term after the first may raise the division-by-zero error.
gen continued_fraction_value(const std::vector<int>& terms, double x, double eps, const eval_context* ctx);

}  // namespace zarn
