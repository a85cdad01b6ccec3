// sizes: the lengths of the elements of a list.
#pragma once

#include "values/gen.h"

namespace zarn {

// sizes([l1, ..., lk]) = [size(l1), ..., size(lk)]. Not a list: "Bad
// Argument Type"; an element that is not a list: "Bad Argument Value".
gen cmd_sizes(const gen& g);

}  // namespace zarn
