// Inverse trigonometric and hyperbolic functions: asin, acos, atanh, acosh
// and asinh, their logarithmic forms and derivatives, and the sign
// normalisation that the elementary functions apply to their argument.
//
// Each handler sorts its normalised argument into one of three routes:
// - machine: a double (for asin and acos only inside [-1, 1]) or a long
//   float, computed at once in that type;
// - exact: special values, lists (element by element; a square matrix
//   through the matrix function), equations (both sides), sign rules, then
//   a logarithmic form or the unevaluated node;
// - complex: complex numbers with a double or long-float part (and for asin
//   and acos the doubles outside [-1, 1]): the logarithmic form, then its
//   numeric value.
// asin and acos answer in the context's angle unit: with angle_radian off
// their values are in degrees, exact ones included (asin(1/2) is 30).
#pragma once

#include "values/gen.h"

namespace zarn {

// A fraction with a negative immediate or double numerator becomes the
// unary-minus node of its negation; in a product the minus signs of the
// factors are pulled out, an odd count giving the unary-minus node of the
// product of the rest. Anything else comes back unchanged (negative
// integers and doubles included).
gen pull_out_minus(const gen& x, const eval_context* ctx);

gen cmd_asin(const gen& x, const eval_context* ctx);
gen cmd_acos(const gen& x, const eval_context* ctx);
// atanh of a double is 0.5 log((1 + x)/(1 - x)) without a domain test:
// +-1 give +-inf and |x| > 1 NaN. acosh of a double is its logarithmic form
// (complex below 1); asinh of a double is the run-time library's.
gen cmd_atanh(const gen& x, const eval_context* ctx);
gen cmd_acosh(const gen& x, const eval_context* ctx);
gen cmd_asinh(const gen& x, const eval_context* ctx);

// Logarithmic forms, exact, with cmd_sqrt and cmd_ln.
gen asin_by_ln(const gen& x, const eval_context* ctx);   // i ln(sqrt(x^2 - 1) + x) + pi/2
gen acosh_by_ln(const gen& x, const eval_context* ctx);  // ln(x + sqrt(x + 1) sqrt(x - 1))
gen asinh_by_ln(const gen& x, const eval_context* ctx);  // ln(x + sqrt(x^2 + 1))
gen atan_by_ln(const gen& x, const eval_context* ctx);   // (i/2) ln((i + x)/(i - x))

// Derivatives, with the rational normal form of the square root. In degree
// mode asin and acos give degrees, so their derivatives carry the factor
// 180/pi.
gen asin_derivative(const gen& x, const eval_context* ctx);   // 1/normal(sqrt(1 - x^2))
gen acos_derivative(const gen& x, const eval_context* ctx);   // -1/normal(sqrt(1 - x^2))
gen asinh_derivative(const gen& x, const eval_context* ctx);  // 1/normal(sqrt(x^2 + 1))
gen acosh_derivative(const gen& x, const eval_context* ctx);  // 1/normal(sqrt(x^2 - 1))
gen atanh_derivative(const gen& x, const eval_context* ctx);  // 1/(1 - x^2)

}  // namespace zarn
