// Command objects of the normal forms.
#include "normal/commands.h"

#include "normal/modpoly.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_partfrac;
function_ref fn_resultant;
function_ref fn_e2r;
function_ref fn_r2e;
function_ref fn_horner;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_partfrac(const gen&, const eval_context*) { not_yet_available("partfrac"); }

}  // namespace

void register_normal_commands() {
  static const unary_function_eval partfrac_object(cmd_partfrac, "partfrac");
  fn_partfrac = function_ref_register(&partfrac_object, 0, 1);
  static const unary_function_eval horner_object(cmd_horner, "horner");
  fn_horner = function_ref_register(&horner_object, 0, 1);
  static const unary_function_eval resultant_object(cmd_resultant, "resultant");
  fn_resultant = function_ref_register(&resultant_object, 0, 1);
  static const unary_function_eval e2r_object(cmd_e2r, "e2r");
  fn_e2r = function_ref_register(&e2r_object, 0, 1);
  static const unary_function_eval r2e_object(cmd_r2e, "r2e");
  fn_r2e = function_ref_register(&r2e_object, 0, 1);
}

}  // namespace zarn
