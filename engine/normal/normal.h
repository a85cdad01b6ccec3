// Rational normal forms of expressions and the numerator and denominator
// arithmetic behind them.
#pragma once

#include "values/gen.h"

namespace zarn {

// The rational normal form of e (handler of `non_recursive_normal`).
gen cmd_non_recursive_normal(const gen& e, const eval_context* ctx);

// Divides num and den in place by their gcd and returns the gcd; nothing is
// divided when either is one.
gen simplify_num_den_by_gcd(gen& num, gen& den);

// The sign of e decided without assumptions: 1, -1, or 0 when unknown.
int sign_of_expression(const gen& e, const eval_context* ctx);

}  // namespace zarn
