// The Riemann zeta function and the Dirichlet eta function (the
// alternating zeta function), with their derivatives of any order: the
// commands "Zeta" and "Eta". Zeta(s, n) and Eta(s, n) are the n-th
// derivatives in s.
//
// Exact values at the integers come from the Bernoulli numbers; doubles go
// through GSL, long floats through MPFR, and the derivatives and complex
// values through the Cohen-Villegas-Zagier acceleration of the alternating
// series of eta, with the functional equation left of re(s) = 1/2. The
// values do not depend on the context's angle unit.
#pragma once

#include "values/function.h"
#include "values/gen.h"

namespace zarn {

// Zeta(0) = -1/2 (the node -(inv(2))), Zeta(1) = +infinity, Zeta(n) for an
// even n > 0 is an exact rational times pi^n, for n < 0 it is
// -B(1 - n)/(1 - n) (0 at the even n), odd n > 1 stay nodes; doubles
// through GSL, long floats through MPFR; a complex s is
// Eta(s)/(1 - 2^(1 - s)) (approximated when Eta(s) has a numeric value);
// a pair (s, n) is gen_Zeta_order (an order that is not an integer raises
// "Bad Argument Type", a list of another length "Bad Argument Value").
// Anything else is the node Zeta(x).
gen gen_Zeta(const gen& x, const eval_context* ctx);
gen cmd_Zeta(const gen& x, const eval_context* ctx);
// Eta(1) = ln(2) (the node), Eta(s) = (1 - 2^(1 - s)) Zeta(s) at the even
// integers; a double, a long float or a complex number with a double real
// part and an exact imaginary part gets its numeric value. Pairs as for
// Zeta; anything else is the node.
gen gen_Eta(const gen& x, const eval_context* ctx);
gen cmd_Eta(const gen& x, const eval_context* ctx);

// |B_n| 2^(n-1)/n! for an even n > 0: zeta(n) is this rational times pi^n.
// Callers that scale zeta(n) by a rational multiply the rationals first, so
// that the value reads c pi^n.
gen even_zeta_coefficient(int n, const eval_context* ctx);

// The n-th derivatives (n = 0: the functions themselves). For a numeric s
// (a double, a long float, or a complex number with a double real part
// and an exact imaginary part) through the derivative of the functional
// equation or of Eta's formula; otherwise the node on the pair (s, n).
gen gen_Zeta_order(const gen& s, int n, const eval_context* ctx);
gen gen_Eta_order(const gen& s, int n, const eval_context* ctx);

// Derivatives: the next order (an argument that is neither s nor a pair
// (s, integer order) raises "Invalid dimension").
gen Zeta_derivative(const gen& x, const eval_context* ctx);
gen Eta_derivative(const gen& x, const eval_context* ctx);

// Zeta at 1: the Laurent expansion (shift -1), 1/h Eta(1 + h)/B(h) with
// 1 - 2^(-h) = h B(h); elsewhere the default expansion. The registration
// call gives 0.
gen taylor_Zeta(const gen& a, int order, const function_ref& f, int direction, gen& shift, const eval_context* ctx);

}  // namespace zarn
