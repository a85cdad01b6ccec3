/*
 * Clears the debugger record's containers in place; one function serves a chosen context, the
 * other works on the process-wide record and turns the exception into a value.
 */
#include "prog/debugger_state.h"

#include <iostream>

#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {

void debug_state_reset(const eval_context* ctx) {
  debug_state* d = eval_context_debug_state(ctx);
  if (d) {
    d->call_stack.clear();
    d->saved_breakpoint_lists.clear();
    d->debug_mode = false;
  }
  // The level is one global, so resetting a real context leaves it alone.
  if (!ctx) local_binding_level = 0;
}

gen debug_state_error_value(const std::exception& e) {
  std::cerr << e.what() << std::endl;
  debug_state* d = eval_context_debug_state(nullptr);
  if (d) {
    d->saved_breakpoint_lists.clear();
    d->saved_instruction_numbers.clear();
    d->call_stack.clear();
    d->debug_mode = false;
  }
  local_binding_level = 0;
  return gen_from_string(e.what());
}

}  // namespace zarn
