// The "table" command: tables built from equations key = value.
#pragma once

#include "values/gen.h"

namespace zarn {

// A new table (subtype 0) holding key k -> value v for every equation k = v
// among the elements of args (args alone when it is not a list), in order:
// a later equation for an equal key replaces the earlier value. Elements
// that are not equations are skipped.
gen cmd_table(const gen& args);

}  // namespace zarn
