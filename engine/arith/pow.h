// Powers of values: a^b for any base and exponent, and the integer powers
// behind it.
#pragma once

#include "values/gen.h"

namespace zarn {

// a^b. Integer exponents go to gen_pow_int; rational exponents become a
// product exponent *(n, inv(d)) whose integer part is computed and whose
// root stays symbolic; doubles use the run-time library's pow or, for a
// negative base, exp(b ln a); anything without a rule gives the node ^(a, b).
// Counts one step of interruption_counter.
gen gen_pow(const gen& a, const gen& b, const eval_context* ctx);

// g^n for a machine-integer exponent of either sign: zero bases give g,
// undef, infinity or +infinity; negative exponents invert the positive
// power. n must be above -2^31.
gen gen_pow_int(const gen& g, int n);

// g^n for a non-negative exponent, by the tag of g. Series, strings,
// function values, rootof values and tags above _USERTYPE raise
// "Pow Error: Bad Argument Type". Counts one step of interruption_counter.
gen gen_pow_int_core(const gen& g, unsigned n);

}  // namespace zarn
