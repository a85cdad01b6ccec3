// Irreducible denominators of degree 3 or more whose roots have a closed
// form: biquadratic a x^4 + b x^2 + c, binomial a x^d + c and scaled
// cyclotomic lc r^d Phi_N(x/r). Their logarithmic part is written as a sum
// over the roots, conjugate roots paired into a logarithm of a real
// quadratic plus an arctangent.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// J/D with deg J < deg D: J is a polynome over the variable list l (whose
// row 0 starts with the expression x stands for), R the coefficients of D in
// x, highest first, each free of x over l1 (l without the first main
// variable). On success the antiderivative is added to sum and the answer is
// true; any other D is refused (false, sum unchanged).
bool integrate_special_denominator(const polynome& J, const vecteur& R, const vecteur& l, const vecteur& l1,
                                   gen& sum, const eval_context* ctx);
// The real contribution of the conjugate roots r e^(+-i theta) to
// sum U(rho) ln(x - rho): re(a) ln(Q) - 2 im(a) atan((x - c r)/(s r)) with
// a = U(r e^(i theta)) and Q the real quadratic of the pair.
gen root_pair_log_atan(const gen& U, const gen& x, const gen& r, const gen& theta, const eval_context* ctx);
// The real sum over the roots rho of rho^n = r of U(rho) ln(x - rho).
gen nth_roots_primitive(const gen& U, const gen& x, const gen& r, int n, const eval_context* ctx);
// The real n-th root of a: -((-a)^(1/n)) for odd n and a <= 0, else
// a^(1/n).
gen real_nth_root(const gen& a, int n, const eval_context* ctx);

}  // namespace zarn
