// Command objects of the normal forms.
#include "normal/commands.h"
#include "platform/startup_code.h"

#include "normal/factor.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/variable_lists.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

// The handles through which other code names these commands. They are only default-constructed
// here and refer to their commands once register_normal_commands has run, so that call must come
// before their first use.
function_ref fn_lvar, fn_algvar, fn_normal, fn_non_recursive_normal, fn_factor, fn_collect;
function_ref fn_partfrac;
function_ref fn_resultant;
function_ref fn_e2r;
function_ref fn_r2e;
function_ref fn_horner;

namespace {

// The token code of an ordinary function name.
constexpr int function_name_token = 1;

}  // namespace

ZARN_STARTUP_CODE void register_normal_commands() {
  const int t = function_name_token;
  // Each command object is a function-local static because its address is handed to
  // function_ref_register: it is built on the first call and outlives the function, where an
  // automatic object would leave the handle dangling.
  static const unary_function_unary lvar_object(cmd_lvar, "lvar");
  fn_lvar = function_ref_register(&lvar_object, 0, t);
  static const unary_function_unary algvar_object(cmd_algvar, "algvar");
  fn_algvar = function_ref_register(&algvar_object, 0, t);
  // Handlers wrapped as unary_function_eval, such as cmd_e2r, take the evaluation context beside
  // the arguments.
  static const unary_function_eval e2r_object(cmd_e2r, "e2r");
  fn_e2r = function_ref_register(&e2r_object, 0, t);
  static const unary_function_eval r2e_object(cmd_r2e, "r2e");
  fn_r2e = function_ref_register(&r2e_object, 0, t);
  static const unary_function_eval normal_object(cmd_normal, "normal");
  fn_normal = function_ref_register(&normal_object, 0, t);
  static const unary_function_eval non_recursive_normal_object(cmd_non_recursive_normal, "non_recursive_normal");
  fn_non_recursive_normal = function_ref_register(&non_recursive_normal_object, 0, t);
  static const unary_function_eval factor_object(cmd_factor, "factor");
  fn_factor = function_ref_register(&factor_object, 0, t);
  static const unary_function_eval collect_object(cmd_collect, "collect");
  fn_collect = function_ref_register(&collect_object, 0, t);
  static const unary_function_eval partfrac_object(cmd_partfrac, "partfrac");
  fn_partfrac = function_ref_register(&partfrac_object, 0, t);
  static const unary_function_eval resultant_object(cmd_resultant, "resultant");
  fn_resultant = function_ref_register(&resultant_object, 0, t);
  // A further command follows the same pattern: a handle defined above and declared extern in the
  // header, a static object with handler and name, and the registration that fills the handle.
  static const unary_function_eval horner_object(cmd_horner, "horner");
  fn_horner = function_ref_register(&horner_object, 0, t);
}

}  // namespace zarn
