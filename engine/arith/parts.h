// Real and imaginary parts and conjugates of values.
#pragma once

#include "values/gen.h"

namespace zarn {

gen gen_re(const gen& g, const eval_context* ctx);
gen gen_im(const gen& g, const eval_context* ctx);
gen gen_conj(const gen& g, const eval_context* ctx);

// The absolute value or modulus of any value (core of the command abs).
gen gen_abs(const gen& g, const eval_context* ctx);

}  // namespace zarn
