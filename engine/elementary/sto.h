// Assignment: the engine's one store operation.
#pragma once

#include "values/gen.h"

namespace zarn {

// Stores value into target (a variable, a list of targets, an indexed
// element, a folder entry) and returns the stored value. With a context the
// value goes into the symbol table of the nearest context of the chain that
// already holds the name, else into the top-level table; without a context
// it becomes the identifier's global value.
gen sto_assign(const gen& value, const gen& target, const eval_context* ctx);

}  // namespace zarn
