// Command objects of differentiation and rewriting.
#include "calculus/commands.h"

#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_diff, fn_function_diff, fn_expand;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_diff(const gen&, const eval_context*) { not_yet_available("diff"); }
gen cmd_function_diff(const gen&, const eval_context*) { not_yet_available("function_diff"); }
gen cmd_expand(const gen&, const eval_context*) { not_yet_available("expand"); }

}  // namespace

void register_calculus_commands() {
  // LaTeX printer comes with the differentiation code.
  static const unary_function_eval diff_object(cmd_diff, "diff");
  fn_diff = function_ref_register(&diff_object, 1, 1);
  static const unary_function_eval function_diff_object(cmd_function_diff, "function_diff");
  fn_function_diff = function_ref_register(&function_diff_object, 0, 1);
  static const unary_function_eval expand_object(cmd_expand, "expand");
  fn_expand = function_ref_from_static(&expand_object);
}

}  // namespace zarn
