// Command objects of equation solving.
#include "solve/commands.h"

#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_greduce;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_greduce(const gen&, const eval_context*) { not_yet_available("greduce"); }

}  // namespace

void register_solve_commands() {
  static const unary_function_eval greduce_object(cmd_greduce, "greduce");
  fn_greduce = function_ref_register(&greduce_object, 0, 1);
}

}  // namespace zarn
