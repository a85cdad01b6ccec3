// Canonical square roots: the square factors of every radicand leave the
// radical before the rational normal form, so that sqrt(12) and 2*sqrt(3)
// become the same variable.
#pragma once

#include "values/gen.h"

namespace zarn {

// e with its outermost powers u^(k/2) rewritten as (square part)^k times
// (square-free part)^(k/2), the denominator of u moved out; a power inside
// the base of another is not visited. Unchanged in complex mode.
gen radicals_extract_powers(const gen& e, const eval_context* ctx);

}  // namespace zarn
