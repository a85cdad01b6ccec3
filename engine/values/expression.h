// Expression helpers: measures of expression trees.
#pragma once

#include "values/gen.h"

namespace zarn {

// The number of nodes and leaves of the tree of a symbolic value.
int symbolic_node_count(const gen& g);

}  // namespace zarn
