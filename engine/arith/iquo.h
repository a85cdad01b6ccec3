// Integer quotients and remainders of values.
#pragma once

#include "values/gen.h"

namespace zarn {

// The quotient a / b rounded to the nearest integer, halves away from zero
// for a positive divisor: 7/2 gives 4, -7/2 gives -4.
gen gen_iquo_nearest(const gen& a, const gen& b);

}  // namespace zarn
