// User programs: the node program[parameters, argument slot, body] and the
// running of a program on its arguments.
#pragma once

#include "values/gen.h"

namespace zarn {

// Runs a user program. program is the node's three-element argument with
// the call's arguments already in the slot (element 1); name is the
// identifier the program was called under (for breakpoints and the call
// stack), undef for callers without one.
gen program_apply(const gen& program, const gen& name, eval_context* ctx);

}  // namespace zarn
