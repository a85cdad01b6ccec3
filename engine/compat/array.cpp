// Stand-in until the array command is built.
#include "compat/array.h"

#include "values/errors.h"

namespace zarn {

gen array_node_make(const gen&) { not_yet_available("array command"); }

}  // namespace zarn
