// exact: the machine doubles inside a value replaced by exact rationals.
#pragma once

#include "values/gen.h"

namespace zarn {

// The value with every double turned into the rational of its continued
// fraction, expanded until the remainder falls below the epsilon setting of
// ctx (taken as an absolute value), the tolerance growing with the square of
// each new term: 0.333333333333 gives 1/3, 0.1 gives 1/10. Complex numbers
// are converted part by part, lists element by element (subtype kept),
// symbolic nodes rebuilt over their converted argument without being
// evaluated again; everything else (long floats included) is returned as it
// is. A double whose expansion would need a term beyond a machine integer
// (3e9, 1e-10 with the default epsilon) becomes its exact binary value;
// infinities and NaN stay doubles. Never raises, never evaluates: the
// solver, the extension arithmetic and the geometry rely on that.
gen cmd_exact(const gen& value, const eval_context* ctx);

// The exact value of the double x: an integer, or a fraction whose
// denominator is a power of 2. x must be finite.
gen double_exact_binary_value(double x);

}  // namespace zarn
