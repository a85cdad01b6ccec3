// convert (French name convertir): a value changed into another form by a
// target: a unit, a command, a conversion keyword (base, confrac, polynom,
// list, trig, expln, parfrac) or a list subtype. Digits in a base and
// continued fractions are computed here; the other targets hand the value
// to the unit, rewriting and partial-fraction code.
#pragma once

#include <vector>

#include "values/gen.h"

namespace zarn {

// args: the sequence (value, target, extra arguments...).
//   convert(q, 1_u): q in the unit u ("Incompatible units" when the ratio
//     to u still carries a unit);
//   convert(n, base, b): the digits of |n| in base b >= 2, least
//     significant first, each negated when n < 0 ([] for 0);
//     convert([d0, d1, ...], base, b): the integer of those digits;
//   convert(x, confrac, y): the continued-fraction terms of the double
//     value of x (to the epsilon setting), also stored into y;
//   convert(e, f) with a command f: rewriting for sin, cos, tan, exp, ln;
//     the printed string for string; the matrix subtype for matrix, vector
//     and array; f(e) for any other command;
//   convert(e, polynom): the series remainder terms order_size(...) of e
//     replaced by 0; convert(L, list): L as a plain list; convert(L, n):
//     L with the subtype n.
// Anything else is a bad argument value.
gen cmd_convert(const gen& args, const eval_context* ctx);

// The partial quotients of x, stopping once the remainder falls below the
// bound, which grows by the square of each new reciprocal (the error of the
// convergent so far). |x| above 32767, or x not finite, is a bad argument
// value. The expansion also stops when the next quotient would not fit a
// machine integer, or the remainder is exactly 0.
std::vector<int> double_to_continued_fraction(double x, double bound);

}  // namespace zarn
