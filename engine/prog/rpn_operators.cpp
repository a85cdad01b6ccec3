#include "prog/rpn_operators.h"

#include "arith/divide.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_rpn_minus, fn_rpn_divide;

namespace {

gen cmd_rpn_minus(const gen&, const eval_context*) { not_yet_available("-"); }
// [a, b] gives a / b; any other argument the node /(argument).
gen cmd_rpn_divide(const gen& args, const eval_context*) {
  if (args.type == _VECT && args.vect().size() == 2) return gen_div(args.vect()[0], args.vect()[1]);
  return gen_symbolic(fn_rpn_divide, args);
}

}  // namespace

void register_rpn_operators() {
  static const unary_function_eval minus_object(cmd_rpn_minus, "-");
  static const unary_function_eval divide_object(cmd_rpn_divide, "/");
  fn_rpn_minus = function_ref_from_static(&minus_object);
  fn_rpn_divide = function_ref_from_static(&divide_object);
}

}  // namespace zarn
