// Indexing of values: v[i] in the command language and the `at` command.
#pragma once

#include "values/gen.h"

namespace zarn {

// Element i (0-based) of g, in the default context, with the errors of the
// indexing of values.
gen gen_index_int(const gen& g, int i);

}  // namespace zarn
