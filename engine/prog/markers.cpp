/*
 * Builds the marker nodes for break and continue, recognises markers by their operator, and runs
 * the case statement that reacts to them. A marker travels upward as an ordinary result: an
 * instruction evaluates to it, and the evaluator that ran the instruction tests for it. In
 * cmd_case a matched break branch ends the statement, while a return marker is handed on unopened,
 * so that the enclosing program body can strip it with unwrap_return. The printers write the same
 * commands in the syntax mode of the context.
 */
#include "prog/markers.h"

#include "arith/equal.h"
#include "arith/eval.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_break(const gen&) { return gen_symbolic(fn_break, gen(0)); }
gen cmd_continue(const gen&) { return gen_symbolic(fn_continue, gen(0)); }

bool gen_is_break_marker(const gen& g) { return gen_is_symbolic_of(g, fn_break); }
bool gen_is_continue_marker(const gen& g) { return gen_is_symbolic_of(g, fn_continue); }
bool gen_is_return_marker(const gen& g) { return gen_is_symbolic_of(g, fn_return); }

bool unwrap_return(const gen& g, gen& out) {
  check_stack_depth();
  if (gen_is_return_marker(g)) {
    // The argument is copied first: out may be g itself or hold its node.
    const gen inner = g.symb().argument;
    // The answer of the inner call is ignored, since the outer marker already settles it:
    // return(5) gives 5 and true, although 5 alone answers false.
    unwrap_return(inner, out);
    return true;
  }
  if (g.type == _VECT && g.subtype == VECT_SEQUENCE && g.vect().size() == 1) {
    const gen element = g.vect().front();
    return unwrap_return(element, out);
  }
  out = g;
  return false;
}

bool is_plain_return(const gen& g) {
  if (g.type != _SYMB || g.subtype == SYMB_SPREADSHEET_CELL) return false;
  const function_ref& f = g.symb().operation;
  // If fn_return is null, a node with a null operator would compare equal to it, hence the last
  // test.
  return f.object == fn_return.object && !f.quoted && !fn_return.is_null();
}

gen cmd_throw(const gen& arg, const eval_context* ctx) { raise_bad_argument_value_msg(gen_print(arg, ctx)); }

gen cmd_case(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() != 2 || arg.vect()[1].type != _VECT) return case_make_single(arg);
  const int level = eval_context_eval_level(ctx);
  const gen selector = gen_eval(arg.vect()[0], level, ctx);
  // The branches are kept alive by arg, which the caller holds.
  const vecteur& branches = arg.vect()[1].vect();
  gen result = symbol_undef;
  for (std::size_t p = 0; p < branches.size(); p += 2) {
    if (p + 1 == branches.size()) return gen_eval(branches[p], level, ctx);  // the default
    // With selector 2, the list [1, a, 2, b, 7] skips a, runs b, and still goes on to the default
    // 7, which becomes the value.
    if (!gen_equal(gen_eval(branches[p], level, ctx), selector)) continue;
    // Saved because a break marker may overwrite result, and the marker itself must not become the
    // value of the statement.
    gen previous = result;
    result = gen_eval(branches[p + 1], level, ctx);
    if (gen_is_break_marker(result)) return previous;
    if (gen_is_return_marker(result)) return result;
  }
  return result;
}

std::string print_continue(const gen&, const std::string& name, const eval_context* ctx) {
  return eval_context_syntax_mode(ctx) == 3 ? "Cycle " : name;
}

std::string print_break(const gen&, const std::string& name, const eval_context* ctx) {
  return eval_context_syntax_mode(ctx) == 3 ? "Exit " : name;
}

std::string print_return(const gen& args, const std::string& name, const eval_context* ctx) {
  const int mode = eval_context_syntax_mode(ctx);
  if (mode == 3) return "Return " + gen_print(args, ctx);
  if (mode == 1 || mode == 9) return "RETURN(" + gen_print(args, ctx) + ")";
  return name + "(" + gen_print(args, ctx) + ")";
}

}  // namespace zarn
