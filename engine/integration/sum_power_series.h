// Sums to infinity of power-series terms: P(n)/f(n) times z^n,
// z^(n-J)/(n-J)! or z^(d n-O)/(d n-O)!, with P a polynomial and f a
// square-free polynomial with rational roots, in closed form in z.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

enum class power_series_outcome {
  summed,       // result holds the sum (undef when the series starts later)
  declined,     // the whole sum fails: the caller returns false
  handed_over,  // not a series of these shapes: the caller tries other methods
};

// The sum of e for the identifier n from the integer a to +infinity, when
// e(n+1)/e(n) is rational in n. Raises "Unable to sum ..." when the
// antidifference of P(n) z^n leaves a remainder. A root of f at an integer
// of the range (a term with denominator 0) gives undef.
power_series_outcome sum_power_series(const gen& e, const gen& n, int a, gen& result, const eval_context* ctx);

// f of positive degree in its first variable only, without repeated
// factor: true with its degree, its leading coefficient and its roots,
// which must all be rational, in increasing order. A polynomial of degree
// 0 has no roots (true).
bool squarefree_roots_in_first_var(const polynome& f, int& degree, gen& leading, vecteur& roots,
                                   const eval_context* ctx);

// For the power series R(E) = sum of a_m E^m, R becomes the sum of
// a_m E^m / ((m - r1)...(m - rk) c) for the rational roots r: for each, R
// is multiplied by E^(-1-r), integrated from 0 and multiplied by E^r (a
// fraction u/v through E^v first). The exponents m - r must be positive.
// False (R half done) when an integral has no closed form.
bool inverse_euler_operators(gen& R, const gen& E, const vecteur& roots, gen c, const eval_context* ctx);

// Stores on x the assumption that it is real and lies between low and
// high, each end included or not (an excluded end is listed as the
// assume command lists it).
void assume_in_interval(const gen& x, const gen& low, const gen& high, bool low_closed, bool high_closed,
                        const eval_context* ctx);

}  // namespace zarn
