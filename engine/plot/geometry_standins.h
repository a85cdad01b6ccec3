// The plane-geometry commands of the plotting command table that are not
// built yet: each name is registered (so it parses, prints and answers)
// with a handler that raises "NAME: not available yet".
#pragma once

#include <vector>

namespace zarn {

class unary_function_eval;

void register_geometry_standin_commands();

// The objects registered by register_geometry_standin_commands, in the
// order of the table (empty before it runs).
const std::vector<const unary_function_eval*>& geometry_standin_objects();

}  // namespace zarn
