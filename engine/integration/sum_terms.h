// The antidifference of one term of a sum: rational terms by partial
// fractions (telescoping shifted denominators, polygamma functions for the
// linear ones) and hypergeometric terms by Gosper's algorithm.
//
// Remainder convention: a routine returns the antidifference S of what it
// could sum (S(x+1) - S(x) = t(x) minus the rest) and puts the rest in
// remains; callers start remains at the integer 0.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The term method handed to linear_apply: the rational method, then
// Gosper's. x is an identifier value. A term that neither method sums is
// left whole in remains and 0 is returned.
gen sum_term_antidifference(const gen& t, const gen& x, gen& remains, const eval_context* ctx);

// t rational in x (x its only kernel depending on x): true with the
// antidifference in result; denominators that do not split into linear
// factors are added to remains. False (remains = t) for any other term.
bool sum_rational_term(const gen& t, const gen& x, gen& result, gen& remains, const eval_context* ctx);

// t(x+1)/t(x) as a rational function of x over vars (x first, then the
// parameters), brought to Gosper's normal form P, Q, R below. False when
// the ratio is not rational in x, even after the exponentials and
// logarithms of sums are split.
bool hypergeometric_ratio_split(const gen& t, const gen& x, vecteur& vars, polynome& P, polynome& Q, polynome& R,
                                const eval_context* ctx);

// num/den = P(x+1)/P(x) * Q(x)/R(x+1) with gcd(Q(x), R(x+j)) = 1 for every
// positive integer j (Gosper-Petkovsek form; x is the first variable).
void gosper_normal_form(const polynome& num, const polynome& den, polynome& P, polynome& Q, polynome& R);

// A polynomial solution f/c of Q(x) f(x+1) - R(x) f(x) = P(x) (Gosper's
// equation), f over vars and c free of x; false when there is none. The
// coefficients are solved as expressions over vars (x first).
bool gosper_polynomial_solve(const polynome& P, const polynome& Q, const polynome& R, const vecteur& vars,
                             polynome& f, gen& c, const eval_context* ctx);

}  // namespace zarn
