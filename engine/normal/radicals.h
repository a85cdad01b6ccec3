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

// g is a power u^(k/2) whose radicand has complex coefficients and a square
// factor l^2: its root is l or -l times a root by the branch, which neither
// |l| (right for a real l only) nor an algebraic extension (which picks one
// root for every value of the variables) gives. The normal form keeps such
// a radical as it is.
bool is_complex_radical_with_square_factor(const gen& g, const eval_context* ctx);

}  // namespace zarn
