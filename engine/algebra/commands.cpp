// Command objects of the algebra commands.
#include "algebra/commands.h"

#include "algebra/permutations.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_isom, fn_mkisom;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_isom(const gen&, const eval_context*) { not_yet_available("isom"); }
gen cmd_mkisom(const gen&, const eval_context*) { not_yet_available("mkisom"); }

}  // namespace

void register_algebra_commands() {
  register_integer_commands();
  register_permutation_commands();
  static const unary_function_eval isom_object(cmd_isom, "isom");
  fn_isom = function_ref_from_static(&isom_object);
  static const unary_function_eval mkisom_object(cmd_mkisom, "mkisom");
  fn_mkisom = function_ref_from_static(&mkisom_object);
}

}  // namespace zarn
