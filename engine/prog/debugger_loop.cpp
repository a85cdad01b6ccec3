/*
 * Stops a running program at a single step or breakpoint and talks to the front end through the
 * debugger record, and separately turns a program into indented text lines. At a stop, debug_loop
 * publishes the list built by debug_information in debug_info, then repeatedly notifies, waits and
 * reads debug_input until a stepping command lets the program go on or kill raises an error. Any
 * other input is evaluated and its result published for the next round. The listing functions
 * recurse through the constructs and keep their depth in the indentation field of that record.
 */
#include "prog/debugger_loop.h"

#include <ostream>

#include "files/text_lines.h"
#include "prog/commands.h"
#include "prog/construct_printers.h"
#include "prog/protected_eval.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/print.h"

namespace zarn {

namespace {

// The identifiers of the symbol table of a context.
void append_table_names(const eval_context& c, vecteur& names) {
  for (const auto& entry : c.symbols) names.push_back(gen_from_identifier(identifier_from_string(entry.first)));
}

// The watch list shown to the front end: the watches, or without any the
// local variables of the running program (those of the context, then of
// its parent unless that is the top-level context).
vecteur shown_watches(const debug_state& d, const eval_context* ctx) {
  // Names taken from the symbol tables are built afresh for this stop and never stored in
  // d.watches, so they follow whichever program is running.
  if (!d.watches.empty() || !ctx) return d.watches;
  vecteur names;
  append_table_names(*ctx, names);
  if (ctx->parent && ctx->parent != ctx->top) append_table_names(*ctx->parent, names);
  return names;
}

// The command of the front end: a node stands for its operator.
function_ref command_of(const gen& c) {
  if (c.type == _FUNCTION) return c.func();
  if (c.type == _SYMB) return c.symb().operation;
  // The null reference marks input that is no command; debug_loop then goes straight to evaluating
  // it.
  return function_ref();
}

}  // namespace

// The order of the returned entries matters: debug_loop overwrites entries 2 (input) and 3 (value)
// by index. With an empty call stack the first two entries are undef.
vecteur debug_information(const gen& value, const eval_context* ctx) {
  debug_state& d = *eval_context_debug_state(ctx);
  const bool running = !d.call_stack.empty();
  vecteur breakpoints;
  // In a nonzero syntax mode positions are shown from 1, so a breakpoint stored as 4 is shown as
  // 5.
  const int shift = eval_context_syntax_mode(ctx) != 0 ? 1 : 0;
  for (int b : d.current_breakpoints) breakpoints.push_back(gen(b + shift));
  const vecteur watches = shown_watches(d, ctx);
  vecteur values;
  // The watches are evaluated with the debugger kept out: a watched call of
  // a program must not stop in it.
  d.debug_allowed = false;
  try {
    for (const gen& w : watches) values.push_back(protected_eval(w, 1, ctx));
  } catch (...) {
    // The flag must be restored on the error path too, or one failing watch would leave the
    // debugger disabled for the rest of the program.
    d.debug_allowed = true;
    throw;
  }
  d.debug_allowed = true;
  return vecteur{running ? d.call_stack.back() : symbol_undef,
                 running ? gen_from_vecteur(std::move(breakpoints)) : symbol_undef,
                 d.debug_input,
                 value,
                 gen(d.current_instruction),
                 gen_from_vecteur(watches),
                 gen_from_vecteur(std::move(values))};
}

void debug_loop(const gen& value, const eval_context* ctx) {
  debug_state* d = eval_context_debug_state(ctx);
  if (!d || !d->debug_allowed) return;
  // The position is 0 when the instruction is not among the breakpoints, so outside single-step
  // mode the program runs on without stopping.
  if (!d->sst_mode && word_vector_position(d->current_breakpoints, d->current_instruction) == 0) return;
  if (debugger_connection_state() != 1) {
    eval_context_log_stream(ctx) << "Sorry! Debugging requires a true operating system" << '\n'
                                 << "Please try pelq on Linux or an Unix" << '\n';
    return;
  }
  vecteur info = debug_information(value, ctx);
  d->debug_info = gen_from_vecteur(info);
  // Cleared for a new stop; it becomes 1 once an input has been evaluated and its result
  // published.
  d->debug_done = 0;
  for (;;) {
    debugger_notify(2);
    // Pauses at least once after the notification, then until the connection state is 1 again.
    // Only then is debug_input read.
    do {
      debugger_pause(10000);
    } while (debugger_connection_state() != 1);
    const gen c = d->debug_input;
    const function_ref command = command_of(c);
    if (!command.is_null()) {
      if (command == fn_sst) {
        // Both stepping flags are written on each way out, so a step-into request from an earlier
        // stop does not survive a plain sst or cont.
        d->sst_mode = true;
        d->sst_in_mode = false;
        return;
      }
      if (command == fn_sst_in) {
        d->sst_mode = true;
        d->sst_in_mode = true;
        return;
      }
      if (command == fn_cont) {
        d->sst_mode = false;
        d->sst_in_mode = false;
        return;
      }
      // The empty sequence is the argument form cmd_kill accepts. The call ends by raising an
      // error, so control leaves the loop here and the line below is not reached.
      if (command == fn_kill) cmd_kill(gen_from_vecteur(vecteur(), VECT_SEQUENCE), ctx);
    }
    info[2] = c;
    const gen result = protected_eval(c, 1, ctx);
    // The result replaces the command in debug_input, while entry 2 of the published list keeps
    // the command itself. Entry 3 carries the result.
    d->debug_input = result;
    info[3] = result;
    d->debug_info = gen_from_vecteur(info);
    d->debug_done = 1;
  }
}

gen cmd_kill(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || !args.vect().empty()) raise_bad_argument_type(ctx);
  // Without a context the binding level is a global value, which has to be put back to 0 here.
  if (!ctx) local_binding_level = 0;
  debug_state& d = *eval_context_debug_state(ctx);
  d.debug_mode = false;
  // The saved state is emptied before the error is raised, so debug_information no longer sees a
  // running program afterwards.
  d.saved_instruction_numbers.clear();
  d.saved_breakpoint_lists.clear();
  d.call_stack.clear();
  raise_bad_argument_value_msg("Program killed");
}

// ---------------------------------------------------------------------------
// Program listing

namespace {

// Raises the indentation of the debugger record by n for its lifetime.
class listing_indent {
 public:
  // Tolerates a context without a debugger record: the indentation is then left alone.
  listing_indent(int n, const eval_context* ctx) : state_(eval_context_debug_state(ctx)), n_(n) {
    if (state_) state_->indentation += n_;
  }
  ~listing_indent() {
    if (state_) state_->indentation -= n_;
  }
  // A copy would lower the indentation a second time when destroyed, so copying is ruled out.
  listing_indent(const listing_indent&) = delete;
  listing_indent& operator=(const listing_indent&) = delete;

 private:
  debug_state* state_;
  int n_;
};

void add_line(const std::string& text, std::vector<std::string>& lines, const eval_context* ctx) {
  lines.push_back(program_indentation(ctx) + text);
}

// A body: a list instruction by instruction, anything else as one.
void list_body(const gen& body, std::vector<std::string>& lines, const eval_context* ctx) {
  if (body.type == _VECT)
    program_listing_block(body.vect(), lines, ctx);
  else
    program_listing(body, lines, ctx);
}

// The parts of a node with two nested parts (a test, a try-catch): the
// first one level deeper, the second two levels deeper.
void list_two_parts(const gen& first, const gen& second, std::vector<std::string>& lines,
                    const eval_context* ctx) {
  listing_indent one(1, ctx);
  program_listing(first, lines, ctx);
  // Adds to the level still held by the first object: from indentation 0, the first part is listed
  // at 1 and the second at 2. Both are undone when the function ends, also on an error.
  listing_indent two(1, ctx);
  program_listing(second, lines, ctx);
}

}  // namespace

void program_listing(const gen& g, std::vector<std::string>& lines, const eval_context* ctx) {
  if (g.type != _SYMB) {
    add_line(gen_print(g, ctx), lines, ctx);
    return;
  }
  // Keeps the node alive while op and arg, which refer into it, are in use.
  const gen held = g;
  const function_ref& op = held.symb().operation;
  const gen& arg = held.symb().argument;
  const eval_handler handler = function_ref_eval_handler(op);
  // Comparing handlers rather than names covers every command name that shares this handler. A
  // construct with an unexpected number of parts falls through to the last branch and is printed
  // on one line.
  if (handler == cmd_ifte && is_list_of(arg, 3)) {
    add_line("if(" + gen_print(arg.vect()[0], ctx) + ")", lines, ctx);
    list_two_parts(arg.vect()[1], arg.vect()[2], lines, ctx);
  } else if (op == fn_local && is_pair(arg)) {
    add_line("local " + gen_print(arg.vect()[0], ctx), lines, ctx);
    listing_indent step(2, ctx);
    list_body(arg.vect()[1], lines, ctx);
  } else if (handler == cmd_for && is_list_of(arg, 4)) {
    const vecteur& v = arg.vect();
    add_line("for(" + gen_print(v[0], ctx) + ";" + gen_print(v[1], ctx) + ";" + gen_print(v[2], ctx) + ")", lines,
             ctx);
    listing_indent step(2, ctx);
    // A block used as loop body is unwrapped, so no "bloc" line appears and its instructions sit 2
    // deeper than the "for" line. Under "local" the block is kept: its line is at 2 and its
    // instructions at 4.
    list_body(gen_is_symbolic_of(v[3], fn_bloc) ? v[3].symb().argument : v[3], lines, ctx);
  } else if (op == fn_bloc) {
    add_line("bloc", lines, ctx);
    listing_indent step(2, ctx);
    list_body(arg, lines, ctx);
  } else if (op == fn_try_catch && is_list_of(arg, 3)) {
    add_line("try", lines, ctx);
    list_two_parts(arg.vect()[0], arg.vect()[2], lines, ctx);
  } else {
    add_line(gen_print(held, ctx), lines, ctx);
  }
}

void program_listing_block(const vecteur& list, std::vector<std::string>& lines, const eval_context* ctx) {
  const vecteur instructions = list;
  for (const gen& g : instructions) {
    if (gen_is_symbolic_of(g, fn_program)) {
      std::vector<std::string> own;
      program_listing(g, own, ctx);
      lines.push_back(lines_join(own));
    }
    program_listing(g, lines, ctx);
  }
}

}  // namespace zarn
