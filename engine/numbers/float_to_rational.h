// float2rational: the machine doubles inside a value replaced by the
// rationals of their continued fractions, truncated once the convergent is
// within the epsilon setting; a double that no such rational approximates
// closely enough stays a double.
#pragma once

#include "values/gen.h"

namespace zarn {

// The rational for one double, or the double itself when |x| > 32767, when
// x is not a number, or when the truncated expansion misses x by more than
// eps. Raises nothing.
gen float_to_rational(double x, double eps, const eval_context* ctx);

// Handler of float2rational: doubles converted, complex numbers part by
// part, lists element by element (subtype kept), symbolic nodes rebuilt
// over their converted argument without being evaluated again; anything
// else unchanged.
gen cmd_float2rational(const gen& g, const eval_context* ctx);

}  // namespace zarn
