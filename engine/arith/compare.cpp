// Stand-ins until this part of the value arithmetic is built.
#include "arith/compare.h"

#include "values/errors.h"

namespace zarn {

gen gen_greater(const gen&, const gen&, const eval_context*) { not_yet_available("comparison of values"); }
gen gen_less_equal(const gen&, const gen&, const eval_context*) { not_yet_available("comparison of values"); }
bool gen_is_positive(const gen&, const eval_context*) { not_yet_available("sign test"); }
bool gen_is_strictly_positive(const gen&, const eval_context*) { not_yet_available("sign test"); }
bool gen_is_greater(const gen&, const gen&, const eval_context*) { not_yet_available("comparison of values"); }
int gen_fast_sign(const gen&, const eval_context*) { not_yet_available("quick sign of values"); }

}  // namespace zarn
