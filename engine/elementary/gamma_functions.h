// Euler's Gamma function and the digamma and polygamma functions: the
// commands "Gamma" and "Psi", their exact values, their numeric values
// (GSL for doubles, MPFR for long floats, the Lanczos approximation for
// complex numbers), their derivatives and Taylor hooks, and the derivatives
// and asymptotic Taylor hooks of the companions Psi_minus_ln and
// lnGamma_minus (whose handlers are in erf_commands.h).
//
// The values do not depend on the context's angle unit: the angles of the
// reflection formulas and of Gauss's digamma theorem are handed to the
// trigonometric functions in that unit (pi/12 or 15), so the nodes left in
// an exact value read right in the session that made it.
#pragma once

#include "values/function.h"
#include "values/gen.h"

namespace zarn {

// Gamma(n) = (n - 1)! for an immediate integer n > 0 and +infinity for n <= 0;
// Gamma(m/2) = a/b sqrt(pi) for an immediate m; doubles through GSL (a pole
// or an overflow gives GSL's non-finite double); positive long floats
// through MPFR at their precision; complex numbers by reflection when
// re(x) <= 1/2 and otherwise by the Lanczos approximation (g = 7, nine
// coefficients), which leaves the factor sqrt(2 pi) exact. Anything else is
// the node Gamma(x).
gen gen_Gamma(const gen& x, const eval_context* ctx);
gen cmd_Gamma(const gen& x, const eval_context* ctx);

// The digamma function: infinity at the non-positive integers, the
// reflection psi(1 - x) - pi/tan(pi x) for other x <= 0, +infinity at
// +infinity, undef at the other infinities and undef; -euler_gamma +
// H(n - 1) for an immediate integer 0 < n <= 9999; Gauss's digamma theorem
// for a fraction p/q of immediate integers with q <= 12; doubles through
// GSL; anything else is the node Psi(x).
gen gen_Psi(const gen& x, const eval_context* ctx);
// The polygamma function of order n: n <= -2 raises "Bad Argument Value";
// n = -1 is ln(Gamma(x)); n = 0 is gen_Psi; for n >= 1: infinity at the
// non-positive integers, (-1)^(n+1) n! Zeta(n + 1) at 1, 0 at +infinity,
// undef at the other infinities and undef, GSL's polygamma for a double
// (the node where GSL refuses the argument), (-1)^(n+1) n! (Zeta(n + 1) -
// sum_{t<m} t^(-n-1)) for an immediate integer 2 <= m <= 9999, else the
// node Psi(x, n).
gen gen_Psi_order(const gen& x, int n, const eval_context* ctx);
// Psi(x) or, for a pair (x, n), Psi of order n; an order that is not an
// integer (a double or long float is truncated first) raises "Bad Argument
// Value"; a list of another length gives the node.
gen cmd_Psi(const gen& x, const eval_context* ctx);

// The argument and the derivative order of the argument of a derivative
// descriptor of Psi, Zeta or Eta: x alone is (x, 0); a list (x, n) with an
// immediate integer n is (x, n); anything else raises "Invalid dimension".
void split_derivative_order(const gen& x, gen& argument, int& order);

// Derivatives: Psi(x) Gamma(x); Psi of the next order (an argument that is
// neither x nor a pair (x, integer order) raises "Invalid dimension");
// Psi(x, 1) - 1/x; Psi(x) + 1 - ln(x) - (x - 1/2)/x.
gen Gamma_derivative(const gen& x, const eval_context* ctx);
gen Psi_derivative(const gen& x, const eval_context* ctx);
gen Psi_minus_ln_derivative(const gen& x);
gen lnGamma_minus_derivative(const gen& x);

// Taylor hooks. Gamma and Psi register their asymptotic forms at the
// registration call (order -1, answer 1); at a non-positive integer they
// give the Laurent expansion at the pole (shift -1), elsewhere the default
// expansion. Psi_minus_ln and lnGamma_minus expand at +infinity only, in
// powers of 1/x (shift 1 and 0), with the Bernoulli numbers; any other
// point raises "Bad Argument Value".
gen taylor_Gamma(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);
gen taylor_Psi(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);
gen taylor_Psi_minus_ln(const gen& a, int order, const function_ref& f, int direction, gen& shift,
                        const eval_context* ctx);
gen taylor_lnGamma_minus(const gen& a, int order, const function_ref& f, int direction, gen& shift,
                         const eval_context* ctx);

}  // namespace zarn
