// Command objects of integration.
#include "integration/commands.h"

#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_integrate, fn_risch;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_integrate(const gen&, const eval_context*) { not_yet_available("integrate"); }
gen cmd_risch(const gen&, const eval_context*) { not_yet_available("risch"); }

}  // namespace

gen integrate_wrt(const gen&, const gen&, const eval_context*) { not_yet_available("integrate"); }

gen cmd_romberg(const gen&, const eval_context*) { not_yet_available("romberg"); }

void register_integration_commands() {
  // LaTeX printer comes with the integration code.
  static const unary_function_eval integrate_object(cmd_integrate, "integrate");
  fn_integrate = function_ref_register(&integrate_object, 1, 1);
  static const unary_function_eval risch_object(cmd_risch, "risch");
  fn_risch = function_ref_from_static(&risch_object);
}

}  // namespace zarn
