// Risch integration of functions of x built from x, exponentials and
// logarithms (transcendental elementary extensions).
//
// A tower is a list of kernels that depend on x, the top kernel T first:
// x, exp(u) or ln(u) with u in the field of the kernels after it.
// Polynomials over a tower are polynomes over a variable list whose first
// entries are the tower kernels; a derivative list holds, for each tower
// kernel, its derivative with respect to x in rational form over that
// variable list (a polynome value, a number or a fraction value); the
// variables after the tower have derivative 0.
#pragma once

#include "arith/fraction_pair.h"
#include "poly/poly_partfrac.h"
#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Handler of "risch": risch(f), risch(f, y) integrate with respect to x or
// to the identifier y; three or more arguments go to integrate.
gen cmd_risch(const gen& args, const eval_context* ctx);

// The antiderivative found; remainder (passed in as 0) is set to what is
// left to integrate. An integrand with a kernel other than x, exp and ln
// is left whole in remainder (result 0); one free of x gives f*x.
gen risch_integrate(const gen& f, const gen& x, gen& remainder, const eval_context* ctx);

// e rewritten into exponentials and logarithms, tower filled (top kernel
// first); false when some kernel depending on x is none of x, exp, ln.
bool risch_prepare(const gen& x, gen& e, vecteur& tower, const eval_context* ctx);

// Integrates e over the tower. result, log_coefficient and remainder are
// reset and accumulated. v = 0: plain integration, true when finished
// (even with a remainder). v != 0 (limited integration): e is written as
// y' + c*v'/v with y in the field and c a constant, y in result and c in
// log_coefficient; true only on complete success.
bool risch_integrate_tower(const gen& e, const gen& x, const vecteur& tower, const gen& v, gen& result,
                           gen& log_coefficient, gen& remainder, const eval_context* ctx);

// --- Derivation, Hermite reduction, Rothstein-Trager ----------------------

// The derivative of p in the tower, as a fraction of polynome values.
fraction risch_diff(const polynome& p, const vecteur& derivatives);
// The same with polynome parts, reduced by their gcd.
void risch_diff_polynome(const polynome& p, const vecteur& derivatives, polynome& num, polynome& den);
// (a/b)' = num/den, reduced by their gcd.
void risch_diff_quotient(const polynome& a, const polynome& b, const vecteur& derivatives, polynome& num,
                         polynome& den);
// term = R' + returned term (multiplicity 1); R, as an expression over
// variables, is added to rational_part.
partial_fraction_term hermite_reduce(const partial_fraction_term& term, const vecteur& derivatives,
                                     const vecteur& variables, gen& rational_part, const eval_context* ctx);
// R(t) = resultant in T of q = num*dd - t*dn and den, with dn/dd = den';
// R is over [t, variables after T], q over [t, T, ...].
polynome risch_resultant(const polynome& num, const polynome& den, const vecteur& derivatives, polynome& q);

// --- Polynomial part and Risch differential equations ---------------------

// Integrates sum coefficients[i]*T^(e_i) where the last entry has exponent
// last_exponent (coefficients in the field of the smaller tower, highest
// power first).
bool risch_integrate_polynomial_part(const vecteur& coefficients, int last_exponent, const gen& x,
                                     const vecteur& tower, const gen& v, gen& result, gen& log_coefficient,
                                     gen& remainder, const eval_context* ctx);
// y' + f*y = g for y in the field of the tower; true with y on success.
bool risch_de(const gen& f, const gen& g, const gen& x, const vecteur& tower, gen& y,
              bool skip_normal_denominator, const eval_context* ctx);
// A polynomial z of degree at most n in T with a*z' + b*z = c.
bool risch_spde(const polynome& a, const polynome& b, const polynome& c, const gen& x, const vecteur& tower,
                const vecteur& derivatives, const vecteur& variables, int n, gen& z, const eval_context* ctx);
// a*z' + b*z = c when a has degree 0 in T: z = num/den.
bool risch_de_no_cancellation(const polynome& b, const polynome& a, const polynome& c, const vecteur& derivatives,
                              polynome& num, polynome& den);
// a, b, c divided by their common gcd; true when gcd(a, b) then has
// degree 0 in the first variable.
bool risch_cancel_common_gcd(polynome& a, polynome& b, polynome& c);

}  // namespace zarn
