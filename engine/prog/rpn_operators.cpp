#include "prog/rpn_operators.h"
#include "platform/startup_code.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "export/latex.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_rpn_minus, fn_rpn_divide;

namespace {

// [a, b] gives a - b; any other argument the node -(argument).
gen cmd_rpn_minus(const gen& args, const eval_context*) {
  if (is_pair(args)) return gen_sub(args.vect()[0], args.vect()[1]);
  return gen_symbolic(fn_rpn_minus, args);
}

// [a, b] gives a / b; any other argument the node /(argument).
gen cmd_rpn_divide(const gen& args, const eval_context*) {
  if (is_pair(args)) return gen_div(args.vect()[0], args.vect()[1]);
  return gen_symbolic(fn_rpn_divide, args);
}

// \frac{a}{b} for a pair; "invalid /" for anything else.
std::string texprint_division(const gen& args, const std::string&, const eval_context* ctx) {
  if (!is_pair(args)) return "invalid /";
  return "\\frac{" + gen_to_latex(args.vect()[0], ctx) + "}{" + gen_to_latex(args.vect()[1], ctx) + "}";
}

}  // namespace

ZARN_STARTUP_CODE void register_rpn_operators() {
  static const unary_function_eval minus_object(cmd_rpn_minus, "-", print_infix_operator, texprint_infix_operator, 0);
  static const unary_function_eval divide_object(cmd_rpn_divide, "/", print_infix_operator, texprint_division, 0);
  fn_rpn_minus = function_ref_from_static(&minus_object);
  fn_rpn_divide = function_ref_from_static(&divide_object);
}

}  // namespace zarn
