// The two resets of the debugger state record (debug_state, kept by each
// settings record; see session/context.h): they bring the record back to
// the idle state after an error has broken the pairing of the program
// calls' pushes and pops.
#pragma once

#include <exception>

#include "values/gen.h"

namespace zarn {

// Empties the call stack and the saved breakpoint lists and leaves debug
// mode, in the record of ctx (the process-wide record for a null context or
// one without settings; nothing when the settings have no record). For the
// null context the binding level of local values goes back to 0 as well.
void debug_state_reset(const eval_context* ctx);

// The recovery step for an error that escapes a debugged program: writes the
// message and a line end on the standard error stream, resets the
// process-wide record (call stack, saved breakpoint lists and instruction
// numbers emptied, debug mode off), sets the binding level to 0 and returns
// the message as a string value.
gen debug_state_error_value(const std::exception& e);

}  // namespace zarn
