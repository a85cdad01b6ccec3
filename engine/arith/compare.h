// Sign tests and comparisons. Comparisons return values: 1, 0, undef or an
// unevaluated node; the boolean predicates answer false when undecided.
#pragma once

#include "values/gen.h"

namespace zarn {

gen gen_greater(const gen& a, const gen& b, const eval_context* ctx);
gen gen_less_equal(const gen& a, const gen& b, const eval_context* ctx);
bool gen_is_positive(const gen& a, const eval_context* ctx);
bool gen_is_greater(const gen& a, const gen& b, const eval_context* ctx);

}  // namespace zarn
