// Sine and cosine: the handlers of "sin" and "cos", which the rest of the
// engine also calls as its sine and cosine, and their derivatives.
//
// Both take their argument in the context's angle unit (radians, or degrees
// when angle_radian is off; long floats always in radians). Numbers are
// computed numerically; exact values come at the multiples of pi/12 (of 15
// in degree mode) from the cosine table, other rational multiples of pi are
// brought to a canonical range, and the inverse functions are undone.
// Lists map element by element, a square matrix goes to the matrix
// function, an equation to both sides; anything else is the node sin(a) or
// cos(a) of the argument with its minus signs pulled out.
#pragma once

#include "values/gen.h"

namespace zarn {

gen cmd_sin(const gen& x, const eval_context* ctx);
gen cmd_cos(const gen& x, const eval_context* ctx);

// The same functions with the argument in radians whatever the context's
// angle unit: the trigonometry inside the exponential, the hyperbolic and
// the special functions, which never depends on that setting.
gen sin_radians(const gen& x, const eval_context* ctx);
gen cos_radians(const gen& x, const eval_context* ctx);

// Derivatives: cos(x) and -sin(x); in degree mode times pi/180, the exact
// node.
gen derive_sin(const gen& x, const eval_context* ctx);
gen derive_cos(const gen& x, const eval_context* ctx);

}  // namespace zarn
