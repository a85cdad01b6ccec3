// Services of the integer commands that the statistics commands call and
// that are not built yet. Each has a stand-in definition in
// stats/standins.cpp, deleted when the real definition lands.
#pragma once

#include "values/gen.h"

namespace zarn {

// The handler of idivis: the list of the positive divisors of an integer,
// built prime power by prime power (12 gives [1, 2, 4, 3, 6, 12]); a list
// element by element; a non-integer or 0 is "Bad Argument Value".
gen cmd_idivis(const gen& n);

}  // namespace zarn
