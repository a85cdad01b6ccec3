// Command objects of differentiation.
#include "calculus/commands.h"
#include "platform/startup_code.h"

#include "calculus/diff_commands.h"
#include "calculus/expand.h"
#include "calculus/limit.h"
#include "calculus/linearise.h"
#include "values/function.h"

namespace zarn {

// These handles receive their commands in register_calculus_commands, so code that builds or
// recognises a node through one of them depends on that call having run.
function_ref fn_diff, fn_grad, fn_function_diff, fn_fonction_derivee, fn_expand, fn_lin, fn_tlin;

namespace {

// The token code of an ordinary function name.
constexpr int function_name_token = 1;

}  // namespace

// The command objects are function-local statics: they are built on the first call and last until
// the program ends, which keeps the pointers handed over here valid.
ZARN_STARTUP_CODE void register_calculus_commands() {
  const int t = function_name_token;
  static const unary_function_eval diff_object(cmd_diff, "diff", nullptr, texprint_diff, 0);
  fn_diff = function_ref_register(&diff_object, 1, t);
  static const unary_function_eval grad_object(cmd_grad, "grad");
  fn_grad = function_ref_register(&grad_object, 1, t);
  static const unary_function_eval function_diff_object(cmd_function_diff, "function_diff");
  fn_function_diff = function_ref_register(&function_diff_object, 0, t);
  // A second name for the same function, with its own object and handle, so each name can be
  // recognised separately.
  static const unary_function_eval fonction_derivee_object(cmd_function_diff, "fonction_derivee");
  fn_fonction_derivee = function_ref_register(&fonction_derivee_object, 0, t);
  static const unary_function_eval expand_object(cmd_expand, "expand");
  fn_expand = function_ref_from_static(&expand_object);
  // The linearisation commands of the expansion file.
  static const unary_function_eval lin_object(cmd_lin, "lin");
  fn_lin = function_ref_register(&lin_object, 0, t);
  static const unary_function_eval lineariser_object(cmd_lin, "lineariser");
  // The returned handle is dropped because this alias has no handle variable; it runs the same
  // function as lin.
  function_ref_register(&lineariser_object, 0, t);
  static const unary_function_eval tlin_object(cmd_tlin, "tlin");
  fn_tlin = function_ref_register(&tlin_object, 0, t);
  static const unary_function_eval lineariser_trigo_object(cmd_tlin, "lineariser_trigo");
  function_ref_register(&lineariser_trigo_object, 0, t);
  register_limit_commands();
}

}  // namespace zarn
