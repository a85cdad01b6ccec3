/*
 * Works on the debugger record reached through the evaluation context: mode commands set its
 * flags, and the watch and breakpoint commands edit its lists. The stepping commands cont, sst and
 * sst_in first test for a server without a connected front end, then for debug_allowed, before
 * they touch a flag. The counting functions at the end advance current_instruction in the same
 * record and call one another down through nested constructs, so a skipped branch uses up as many
 * numbers as they assign to it.
 */
#include "prog/debugger_commands.h"

#include "arith/equal.h"
#include "arith/eval.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/function.h"
#include "values/function_ref.h"

namespace zarn {

namespace {

// The record pointer is followed without a null test, so the context passed in must have a record.
debug_state& debugger(const eval_context* ctx) { return *eval_context_debug_state(ctx); }

// The server has no debugger front end: the commands that would talk to
// one are inert there.
bool debugger_unreachable() { return no_gui_flag && debugger_connection_state() != 1; }

bool is_empty_list(const gen& x) { return x.type == _VECT && x.vect().empty(); }

// Position (from 0) of the first element of v equal to x, -1 when absent.
long position_of(const vecteur& v, const gen& x) {
  for (std::size_t k = 0; k < v.size(); ++k)
    if (gen_equal(v[k], x)) return static_cast<long>(k);
  return -1;
}

// Counts the body of a loop or local block: the elements of a list or of a
// block over a list, else the body as one instruction.
void count_body(const gen& body, const eval_context* ctx) {
  // A block over a list gets no number of its own here: a loop body bloc[a, b] with two plain
  // instructions adds 2, not 3. A block over anything else goes to count_instructions, which
  // numbers the block too.
  if (body.type == _VECT) {
    count_instruction_list(body.vect(), ctx);
  } else if (gen_is_symbolic_of(body, fn_bloc) && body.symb().argument.type == _VECT) {
    count_instruction_list(body.symb().argument.vect(), ctx);
  } else {
    count_instructions(body, ctx);
  }
}

gen rmwatch_one(const gen& x, const eval_context* ctx) {
  vecteur& watches = debugger(ctx).watches;
  long position = -1;
  if (x.type == _SMALLINT_) {
    if (x.val >= 0) position = x.val;
  } else {
    position = position_of(watches, x);
  }
  // A negative index and an unwatched value both arrive here as -1 and give 0. An index past the
  // end erases nothing but still gives the list: with two watches, 5 returns both.
  if (position < 0) return gen(0);
  if (static_cast<std::size_t>(position) < watches.size()) watches.erase(watches.begin() + position);
  return gen_from_vecteur(watches);
}

}  // namespace

gen cmd_cont(const gen& x, const eval_context* ctx) {
  if (debugger_unreachable()) return x;
  debug_state& d = debugger(ctx);
  if (!d.debug_allowed) return gen(0);
  // Only sst_mode is cleared; debug_mode and sst_in_mode keep their values.
  d.sst_mode = false;
  return gen(1);
}

gen cmd_sst(const gen& x, const eval_context* ctx) {
  if (debugger_unreachable()) return x;
  debug_state& d = debugger(ctx);
  if (!d.debug_allowed) return gen(0);
  d.debug_mode = true;
  d.sst_mode = true;
  return gen(1);
}

gen cmd_sst_in(const gen&, const eval_context* ctx) {
  if (debugger_unreachable()) return gen(0);
  debug_state& d = debugger(ctx);
  if (!d.debug_allowed) return gen(0);
  d.debug_mode = true;
  d.sst_in_mode = true;
  return gen(1);
}

gen cmd_halt(const gen&, const eval_context* ctx) {
  debug_state& d = debugger(ctx);
  if (!d.debug_allowed) return gen(0);
  d.debug_mode = true;
  d.sst_mode = true;
  return gen(1);
}

gen cmd_debug(const gen& x, const eval_context* ctx) {
  if (debugger_unreachable()) return x;
  debug_state& d = debugger(ctx);
  if (d.debug_allowed) {
    d.debug_mode = true;
    d.sst_in_mode = true;
  }
  // The flags are set before this evaluation, so x already runs under them. It is evaluated even
  // when the debugger is not allowed, just without the mode change.
  return gen_eval(x, eval_context_eval_level(ctx), ctx);
}

gen cmd_watch(const gen& x, const eval_context* ctx) {
  if (debugger_unreachable()) return x;
  debug_state& d = debugger(ctx);
  const gen what = is_empty_list(x) ? d.bound_variables : x;
  const vecteur added = what.type == _VECT ? what.vect() : vecteur{what};
  for (const gen& w : added) watch_add(w, ctx);
  return gen_from_vecteur(d.watches);
}

gen watch_add(const gen& x, const eval_context* ctx) {
  vecteur& watches = debugger(ctx).watches;
  if (position_of(watches, x) < 0) watches.push_back(x);
  return x;
}

gen cmd_rmwatch(const gen& x, const eval_context* ctx) {
  const gen what = is_empty_list(x) ? debugger(ctx).bound_variables : x;
  if (what.type != _VECT) return rmwatch_one(what, ctx);
  vecteur results;
  // Elements are removed one after another, and an index refers to the list as the earlier
  // removals left it: with watches a, b, c, the argument [0, 0] removes a, then b.
  const vecteur removed = what.vect();
  for (const gen& w : removed) results.push_back(rmwatch_one(w, ctx));
  return gen_from_vecteur(results);
}

gen cmd_rmbreakpoint(const gen& x, const eval_context* ctx) {
  if (debugger_unreachable()) return x;
  vecteur& breakpoints = debugger(ctx).breakpoints;
  long position;
  if (x.type == _SMALLINT_) {
    // Rejecting zero and negative values first keeps the cast to an unsigned size meaningful.
    // Integer 1 then becomes position 0.
    if (x.val <= 0 || static_cast<std::size_t>(x.val) > breakpoints.size()) return gen_from_vecteur(breakpoints);
    position = x.val - 1;
  } else {
    position = position_of(breakpoints, x);
    if (position < 0) return gen(0);
  }
  breakpoints.erase(breakpoints.begin() + position);
  return gen_from_vecteur(breakpoints);
}

gen cmd_Pause(const gen& x, const eval_context* ctx) {
  if (!is_empty_list(x)) function_ref_call(fn_interactive, gen_symbolic(fn_print, x), ctx);
  function_ref_call(fn_interactive, gen_symbolic(fn_Pause, gen(0)), ctx);
  return gen(0);
}

void count_instructions(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  // A reference into the shared record, so the nested calls below advance this same counter.
  int& current = debugger(ctx).current_instruction;
  ++current;
  if (g.type != _SYMB) return;
  const function_ref& op = g.symb().operation;
  const gen& arg = g.symb().argument;
  const eval_handler handler = function_ref_eval_handler(op);
  if (handler == cmd_ifte) {
    // Takes back the number given above, as a test node has none; its parts are still counted.
    // With plain parts, ifte[t, a, b] adds 3.
    --current;
    if (arg.type == _VECT)
      count_instruction_list(arg.vect(), ctx);
    else
      count_instructions(arg, ctx);
  } else if (op == fn_local || handler == cmd_for) {
    // Only the last part, the body, is counted: declarations and loop headers get no numbers. A
    // loop over bloc[a, b] adds 1 for itself and 2 for the body.
    count_body(arg.type == _VECT && !arg.vect().empty() ? arg.vect().back() : arg, ctx);
  } else if (op == fn_bloc) {
    if (arg.type == _VECT)
      count_instruction_list(arg.vect(), ctx);
    else
      count_instructions(arg, ctx);
  } else if (op == fn_try_catch) {
    // The expression and the handler are counted, the variable between them is not: with plain
    // parts, try_catch[e, v, h] adds 3.
    if (arg.type == _VECT && !arg.vect().empty()) {
      count_instructions(arg.vect().front(), ctx);
      if (arg.vect().size() > 1) count_instructions(arg.vect().back(), ctx);
    }
  }
}

void count_instruction_list(const vecteur& list, const eval_context* ctx) {
  for (const gen& g : list) count_instructions(g, ctx);
}

void count_instruction_range(vecteur::const_iterator first, vecteur::const_iterator last, const eval_context* ctx) {
  for (; first != last; ++first) count_instructions(*first, ctx);
}

}  // namespace zarn
