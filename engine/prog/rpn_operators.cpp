#include "prog/rpn_operators.h"

#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_rpn_minus, fn_rpn_divide;

namespace {

gen cmd_rpn_minus(const gen&, const eval_context*) { not_yet_available("-"); }
gen cmd_rpn_divide(const gen&, const eval_context*) { not_yet_available("/"); }

}  // namespace

void register_rpn_operators() {
  static const unary_function_eval minus_object(cmd_rpn_minus, "-");
  static const unary_function_eval divide_object(cmd_rpn_divide, "/");
  fn_rpn_minus = function_ref_from_static(&minus_object);
  fn_rpn_divide = function_ref_from_static(&divide_object);
}

}  // namespace zarn
