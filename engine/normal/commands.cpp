// Command objects of the normal forms.
#include "normal/commands.h"

#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_partfrac;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_partfrac(const gen&, const eval_context*) { not_yet_available("partfrac"); }

}  // namespace

void register_normal_commands() {
  static const unary_function_eval partfrac_object(cmd_partfrac, "partfrac");
  fn_partfrac = function_ref_register(&partfrac_object, 0, 1);
}

}  // namespace zarn
