// Newton's method for one equation or a square system.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The iteration count of newton and of fsolve's default method.
constexpr int newton_default_iterations = 20;

// A root of f (a list for a system in the list of unknowns x) from the
// guess (a number, a list, an interval a..b, or undef for random starts),
// or undef when five attempts fail; eps bounds the damped phase's step,
// eps2 the polishing phase's.
gen newton_solve(const gen& f, const gen& x, const gen& guess, int max_iterations, double eps, double eps2,
                 const eval_context* ctx);
// A start for attempt i from the 15-bit generator: real in [-2, 2) for the
// first attempt, complex in a square of side 4i for the others.
gen newton_random_start(int i);

}  // namespace zarn
