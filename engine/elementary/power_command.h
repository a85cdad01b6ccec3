// Handlers of the power operator "^" with its partial derivatives, of the
// operator commands "&^" and "&*", and of the command "sq".
#pragma once

#include "values/gen.h"

namespace zarn {

// Handler of "^" on the argument list [a, b]: powers of names, and of sums
// and products with an integer exponent, stay unevaluated nodes (a^1 is a,
// a^0 is 1 without testing a against 0); every other pair is gen_pow. A
// value that is not a list is returned unchanged; a list of another length
// raises "bad pow <list> Error: Bad Argument Value".
gen cmd_pow(const gen& args, const eval_context* ctx);

// d(a^b)/da on [a, b]: b a^(b-1) for an exponent that is an integer, a
// double or a long float; (b/a) a^b, over the node a^b itself, for any
// other exponent. A value that is not a list raises "Bad Argument Value", a
// list of another length the "bad pow" error.
gen pow_derivative_base(const gen& args, const eval_context* ctx);
// d(a^b)/db on [a, b]: ln(a) a^b, with the same argument checks.
gen pow_derivative_exponent(const gen& args, const eval_context* ctx);
// Handler of "&^": a matrix to a power through gen_pow; any other base
// gives the node a^b unevaluated (2 &^ 3 stays 2^3). Anything but a pair
// raises "Bad Argument Type".
gen cmd_ampersand_power(const gen& args, const eval_context* ctx);
// Handler of "&*": the product of a pair; anything else raises
// "Bad Argument Value".
gen cmd_ampersand_multiply(const gen& args);

// Handler of "sq": x^2 by gen_pow_int.
gen cmd_sq(const gen& x);
// The derivative of sq: 2*x.
gen sq_derivative(const gen& x);

}  // namespace zarn
