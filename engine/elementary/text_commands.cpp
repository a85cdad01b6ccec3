/*
 * Logs evaluated values and assembles plain text. Printing evaluates its argument once, writes
 * that value to the log, then passes the same value to the interactive handler, whose answer
 * becomes the result. The text functions work apart from this path.
 */
#include "elementary/text_commands.h"

#include <ostream>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_print(const gen& x, const eval_context* ctx) {
  std::ostream& log = eval_context_log_stream(ctx);
  if (debug_infolevel != 0 && x.type == _IDNT) {
    // The stack holds (binding level, value) pairs, innermost last.
    const vecteur& locals = x.idnt().local_values;
    if (locals.size() >= 2) log << "Local var protected " << gen_print_default(locals[locals.size() - 2]) << '\n';
  }
  const gen v = gen_eval(x, eval_context_eval_level(ctx), ctx);
  if (x.type == _IDNT) gen_print_stream(log, x) << ":";
  gen_print_stream(log, v) << '\n';
  // Read at the time of the call: a front end may install its own handler.
  return function_ref_call(fn_interactive, gen_symbolic(fn_print, v), ctx);
}

gen cmd_multistring(const gen& x, const eval_context* ctx) {
  std::string text;
  if (x.type == _VECT) {
    const vecteur& v = x.vect();
    // The line end depends only on another element following, string or not: the list "a", 3 gives
    // a and a trailing line end.
    for (std::size_t i = 0; i < v.size() && v[i].type == _STRING; ++i) {
      text += v[i].str();
      if (i + 1 < v.size()) text += '\n';
    }
  } else if (x.type == _STRING) {
    text = x.str() + '\n';
  } else {
    text = gen_print(x, ctx) + '\n';
  }
  return gen_from_string(text);
}

std::string strip_surrounding_quotes(const std::string& s) {
  // An empty quoted text has size 2 and comes back with its quotes; "a" has size 3 and becomes a.
  if (s.size() > 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

}  // namespace zarn
