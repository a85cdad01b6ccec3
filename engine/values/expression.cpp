// Stand-ins until the expression helpers are built.
#include "values/expression.h"

#include "values/errors.h"

namespace zarn {

int symbolic_node_count(const gen&) { not_yet_available("expression size"); }

}  // namespace zarn
