// Square root and logarithms: the handlers of "sqrt", "ln", "log10" and
// "alog10", which are also the engine's square root and natural logarithm,
// and the helpers around them.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Square root: exact for integers (squares of primes below 10000 leave the
// root), rationals and exact complex numbers; doubles through the run-time
// library (a negative double gives a complex of doubles), long floats at
// their own precision; lists element by element; otherwise x^(1/2).
gen cmd_sqrt(const gen& x, const eval_context* ctx);

// n an integer: writes rest, root and positive (n >= 0) so that
// |n| = root^2 * rest. Only the squares of primes below 10000 are taken out
// of rest (trial division by small_prime_factors); a larger cofactor stays
// whole even when it holds a square.
void integer_square_split(const gen& n, gen& rest, gen& root, bool& positive);

// inv(2 * sqrt(x)).
gen sqrt_derivative(const gen& x, const eval_context* ctx);

// The last root of X*X - x = 0 that the equation solver finds for a fresh
// identifier X, without the absolute-value forms of cmd_sqrt. Raises
// "sqrt_noabs of <x> Error: Bad Argument Value" when there is none.
gen sqrt_noabs(const gen& x, const eval_context* ctx);

// Natural logarithm: exact at 0 (minus infinity), 1, -1, i and -i; doubles
// through the run-time library (a complex of doubles for a negative
// double), long floats at their own precision; ln(exp(y)) is y for real y,
// ln(y^z) is z ln(y) for y >= 0, ln(inv(y)) is -ln(y); otherwise the node
// ln(x).
gen cmd_ln(const gen& x, const eval_context* ctx);
// The derivative of ln: 1/x.
gen ln_derivative(const gen& x, const eval_context* ctx);
// The same function under the name the power routine uses.
gen gen_log(const gen& x, const eval_context* ctx);

// Decimal logarithm: doubles directly, everything else ln(x)/ln(10).
gen cmd_log10(const gen& x, const eval_context* ctx);
// inv(x * ln(10)).
gen log10_derivative(const gen& x, const eval_context* ctx);

// 10^x.
gen cmd_alog10(const gen& x, const eval_context* ctx);

// The analytic function f of a square matrix (linear algebra, defined in
// linalg/eigen.cpp).
vecteur matrix_function_apply(const vecteur& rows, const function_ref& f, const eval_context* ctx);
// The solutions of e = 0 for the identifier x (equation solving).
vecteur solve_for_identifier(const gen& e, const gen& x, int mode, const eval_context* ctx);

}  // namespace zarn
