// The secondary trigonometric functions, as their primary forms.
#include "stats/secondary_trig.h"

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "values/function.h"
#include "values/function_ref.h"

namespace zarn {

gen cmd_sec(const gen& x, const eval_context* ctx) { return gen_inv(function_ref_call(fn_cos, x, ctx), ctx); }

gen cmd_csc(const gen& x, const eval_context* ctx) { return gen_inv(function_ref_call(fn_sin, x, ctx), ctx); }

gen cmd_cot(const gen& x, const eval_context* ctx) {
  return gen_div(function_ref_call(fn_cos, x, ctx), function_ref_call(fn_sin, x, ctx));
}

gen cmd_asec(const gen& x, const eval_context* ctx) { return function_ref_call(fn_acos, gen_inv(x, ctx), ctx); }

gen cmd_acsc(const gen& x, const eval_context* ctx) { return function_ref_call(fn_asin, gen_inv(x, ctx), ctx); }

gen cmd_acot(const gen& x, const eval_context* ctx) { return function_ref_call(fn_atan, gen_inv(x, ctx), ctx); }

void register_secondary_trig_commands() {
  static const unary_function_eval sec_object(cmd_sec, "sec");
  function_ref_register(&sec_object, 0, 1);
  static const unary_function_eval csc_object(cmd_csc, "csc");
  function_ref_register(&csc_object, 0, 1);
  static const unary_function_eval cot_object(cmd_cot, "cot");
  function_ref_register(&cot_object, 0, 1);
  static const unary_function_eval asec_object(cmd_asec, "asec");
  function_ref_register(&asec_object, 0, 1);
  static const unary_function_eval acsc_object(cmd_acsc, "acsc");
  function_ref_register(&acsc_object, 0, 1);
  static const unary_function_eval acot_object(cmd_acot, "acot");
  function_ref_register(&acot_object, 0, 1);
}

}  // namespace zarn
