// Hyperbolic functions: the handlers of "sinh", "cosh" and "tanh", which
// the rest of the engine also calls, and their derivatives.
//
// No angle unit and no table of exact values: numbers are computed
// numerically (a complex number with long-float parts through the
// exponential), zero, undef and the infinities have their limits, the
// parity of the functions is used on negation nodes, lists map element by
// element, a square matrix goes to the matrix function and an equation to
// both sides; anything else is the node. Negative integers are kept:
// sinh(-2) is the node sinh(-2).
#pragma once

#include "values/gen.h"

namespace zarn {

gen cmd_sinh(const gen& x, const eval_context* ctx);
gen cmd_cosh(const gen& x, const eval_context* ctx);
gen cmd_tanh(const gen& x, const eval_context* ctx);

// cosh(x), and 1 - tanh(x)^2.
gen derive_sinh(const gen& x, const eval_context* ctx);
gen derive_tanh(const gen& x, const eval_context* ctx);

}  // namespace zarn
