// The interval operator " .. " as a command.
#pragma once

#include "values/gen.h"

namespace zarn {

// Handler of " .. ": the interval node over the already evaluated ends,
// so that a..b evaluates to the interval of the values of a and b (what
// indexing by a range and the commands taking ranges read).
gen cmd_interval(const gen& ends);

}  // namespace zarn
