// The locus of a constructed point while the point it depends on moves.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// Registers as_function_of and locus (both quoted).
void register_locus_commands();

}  // namespace zarn
