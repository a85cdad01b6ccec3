// Quotients and inverses of values.
#pragma once

#include "values/gen.h"

namespace zarn {

class real_object;

gen gen_div(const gen& a, const gen& b);

// The multiplicative inverse 1/g; exact whenever g is.
gen gen_inv(const gen& g, const eval_context* ctx);

// The product of a long float and any value.
gen real_object_mul_gen(const real_object& r, const gen& g);

}  // namespace zarn
