// The secondary trigonometric functions, as their primary forms.
#include "stats/secondary_trig.h"

#include <cmath>

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "normal/normal.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"

namespace zarn {

// Quotients of the exact values of cos and sin are brought to normal form:
// cot(pi/6) is sqrt(3), not sqrt(3)/2/(1/2).
gen cmd_sec(const gen& x, const eval_context* ctx) {
  return exact_constant_normal(gen_inv(function_ref_call(fn_cos, x, ctx), ctx), ctx);
}

gen cmd_csc(const gen& x, const eval_context* ctx) {
  return exact_constant_normal(gen_inv(function_ref_call(fn_sin, x, ctx), ctx), ctx);
}

gen cmd_cot(const gen& x, const eval_context* ctx) {
  return exact_constant_normal(gen_div(function_ref_call(fn_cos, x, ctx), function_ref_call(fn_sin, x, ctx)), ctx);
}

gen cmd_asec(const gen& x, const eval_context* ctx) { return function_ref_call(fn_acos, gen_inv(x, ctx), ctx); }

gen cmd_acsc(const gen& x, const eval_context* ctx) { return function_ref_call(fn_asin, gen_inv(x, ctx), ctx); }

// At 0 the inverse is no number: acot(0) is pi/2, the value atan(1/x) tends
// to from the right (1/0.0 is the unsigned infinity, whose arctangent has
// no value). A float zero gives pi/2 in its own number type.
gen cmd_acot(const gen& x, const eval_context* ctx) {
  if (x.type == _DOUBLE_ && x.dbl == 0) return function_ref_call(fn_atan, gen(HUGE_VAL), ctx);
  if (x.type == _LONGFLOAT && x.lf().is_zero())
    return function_ref_call(fn_atan, gen_from_real_object(x.lf().abs().inv()), ctx);
  if (gen_is_exactly_zero(x)) return function_ref_call(fn_atan, plus_infinity, ctx);
  return function_ref_call(fn_atan, gen_inv(x, ctx), ctx);
}

}  // namespace zarn
