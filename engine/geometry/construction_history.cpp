#include "geometry/construction_history.h"
#include "platform/startup_code.h"

#include "arith/equal.h"
#include "elementary/commands.h"
#include "input/lexer.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

function_ref fn_as_function_of;

// The assignment sto(value, name) read as its two parts.
bool history_assignment_parts(const gen& entry, gen& value, gen& name) {
  if (!gen_is_symbolic_of(entry, fn_sto)) return false;
  const gen& arg = entry.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2) return false;
  value = arg.vect()[0];
  name = arg.vect()[1];
  return true;
}

// e calls the locus command somewhere.
bool history_entry_draws_locus(const gen& e) {
  if (e.type == _VECT) {
    for (const gen& x : e.vect())
      if (history_entry_draws_locus(x)) return true;
    return false;
  }
  if (e.type != _SYMB) return false;
  return e.symb().operation.name() == "locus" || history_entry_draws_locus(e.symb().argument);
}

}  // namespace

void history_function_body(const gen& independent, gen& dependent, gen& independent_value,
                           const eval_context* ctx) {
  independent_value = symbol_undef;
  const vecteur& history = *eval_context_input_history(ctx);
  const std::size_t n = history.size();
  std::size_t start = n;
  gen value, name;
  for (std::size_t k = n; k-- > 0;) {
    if (history_assignment_parts(history[k], value, name) && gen_equal(name, independent)) {
      independent_value = value;
      start = k;
      break;
    }
  }
  if (start == n) raise_bad_argument_value(nullptr);
  vecteur locals, statements;
  for (std::size_t k = start + 1; k < n; ++k) {
    const gen& entry = history[k];
    const bool assignment = history_assignment_parts(entry, value, name);
    if (assignment && gen_equal(name, dependent)) {
      statements.push_back(gen_symbolic(fn_return, value));
      dependent = local_block_make(gen_from_vecteur(std::move(locals), VECT_SEQUENCE),
                                   gen_from_vecteur(std::move(statements), VECT_LIST),
                                   const_cast<eval_context*>(ctx));
      return;
    }
    // The records that stores leave in the history (signal nodes) are no
    // typed input: replaying them would store globally and grow the
    // history at every call. An input that draws a locus (of this
    // construction, typically) is no step of it: replayed on a point off
    // any object it would fail; a name it assigned keeps its global value.
    if (gen_is_symbolic_of(entry, fn_signal) || history_entry_draws_locus(entry)) continue;
    if (assignment && name.type == _IDNT) locals.push_back(name);
    statements.push_back(entry);
  }
  raise_bad_argument_value(nullptr);
}

gen cmd_as_function_of(const gen& args, const eval_context* ctx) {
  if (rpn_mode || args.type != _VECT || args.vect().size() != 2 || args.vect()[1].type != _IDNT)
    return gen_symbolic(fn_as_function_of, args);
  const gen independent = args.vect()[1];
  gen body = args.vect()[0];
  gen value;
  history_function_body(independent, body, value, ctx);
  return program_make(independent, gen(0), body, const_cast<eval_context*>(ctx));
}

ZARN_STARTUP_CODE void register_construction_history_commands() {
  static const unary_function_eval as_function_of_object(cmd_as_function_of, "as_function_of");
  fn_as_function_of = function_ref_register(&as_function_of_object, 1, 1);
}

}  // namespace zarn
