// Stand-ins until the value arithmetic and evaluation are built.
#include "arith/arith.h"

#include "values/errors.h"

namespace zarn {

// Gives the arithmetic, comparison, complex-part, evaluation and assumption entry points the same
// body: each ignores its arguments and passes a short description of the operation to
// not_yet_available. None has a return statement, so all depend on that call not coming back; if
// it did, control would run off the end of a non-void function, which is undefined behaviour.
gen gen_add(const gen&, const gen&) { not_yet_available("sum of values"); }
gen gen_sub(const gen&, const gen&) { not_yet_available("difference of values"); }
gen gen_mul(const gen&, const gen&) { not_yet_available("product of values"); }
gen gen_div(const gen&, const gen&) { not_yet_available("quotient of values"); }
gen gen_neg(const gen&) { not_yet_available("negation of values"); }
bool gen_equal(const gen&, const gen&) { not_yet_available("equality of values"); }
gen gen_greater(const gen&, const gen&, const eval_context*) { not_yet_available("comparison of values"); }
gen gen_less_equal(const gen&, const gen&, const eval_context*) { not_yet_available("comparison of values"); }
bool gen_is_positive(const gen&, const eval_context*) { not_yet_available("sign test"); }
bool gen_is_greater(const gen&, const gen&, const eval_context*) { not_yet_available("comparison of values"); }
bool gen_order_less(const gen&, const gen&) { not_yet_available("total order of values"); }
gen gen_re(const gen&, const eval_context*) { not_yet_available("real part"); }
gen gen_im(const gen&, const eval_context*) { not_yet_available("imaginary part"); }
gen gen_conj(const gen&, const eval_context*) { not_yet_available("conjugate"); }
gen gen_eval(const gen&, int, const eval_context*) { not_yet_available("evaluation"); }
bool in_eval(const gen&, int, gen&, const eval_context*) { not_yet_available("evaluation"); }
gen gen_apply(const gen&, const gen&, const eval_context*) { not_yet_available("application of a function value"); }
// The const second parameter makes this a different overload from the gen& one in assume.h; where
// both are visible, a call with a modifiable value picks that one.
bool identifier_assumed_value_resolve(const gen&, const gen&, bool, const eval_context*) {
  not_yet_available("assumptions");
}

}  // namespace zarn
