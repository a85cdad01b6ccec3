// Lines of the plane: the line command as the scanner's Ox and Oy use it.
#pragma once

#include "values/gen.h"

namespace zarn {

// The line through the points of the list args (two complex numbers for
// Ox and Oy) as a graphic object. Stand-in until the plotting commands exist.
gen cmd_line(const gen& args, const eval_context* ctx);

}  // namespace zarn
