// Bernoulli numbers.
#pragma once

#include "values/gen.h"

namespace zarn {

// B_n as an exact rational for an immediate integer n >= 0: B_0 = 1,
// B_1 = -1/2, 0 for every odd n > 1. Any other n (negative, a big integer,
// not an integer) raises the current command's "Bad Argument Value".
// The even numbers are kept in a table that grows on demand: the first
// call up to n costs O(n^2) big-rational steps, later ones a look-up.
gen bernoulli_number(const gen& n);

}  // namespace zarn
