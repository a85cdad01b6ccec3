// Sign tests and comparisons. Comparisons return values: 1, 0, undef or an
// unevaluated node; the boolean predicates answer false when undecided.
#pragma once

#include "values/gen.h"

namespace zarn {

gen gen_greater(const gen& a, const gen& b, const eval_context* ctx);
gen gen_less_equal(const gen& a, const gen& b, const eval_context* ctx);
bool gen_is_positive(const gen& a, const eval_context* ctx);
// Not zero and gen_is_positive.
bool gen_is_strictly_positive(const gen& a, const eval_context* ctx);
bool gen_is_greater(const gen& a, const gen& b, const eval_context* ctx);

// A cheap sign decided without assumptions: 1, -1, or 0 for zero as well as
// for an undecided sign. Never raises of its own.
int gen_fast_sign(const gen& g, const eval_context* ctx);

}  // namespace zarn
