// The EZ gcd of multivariate polynomials and the evaluation helpers it
// shares with the sparse-polynomial gcds: the search for an evaluation
// point of the secondary variables that keeps the degrees in the main one.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Moves the point b (one value per secondary variable x2..xn) until F and
// G evaluated there (Fb, Gb: polynomes of dim 1 in x1, reduced modulo
// modulus when it is not 0) keep their degrees in x1. A failed point is
// replaced by a random vector of integers -100..99 (vecteur_random). With
// modulus 0 it tries until it succeeds; with a modulus m it gives up
// (false) after m + 1 tries. trace writes the points and images to the
// standard error stream.
bool Find_good_eval(const polynome& F, const polynome& G, polynome& Fb, polynome& Gb, vecteur& b, bool trace,
                    const gen& modulus);
// out = P with every secondary variable replaced by its value in b (dim 1),
// reduced modulo modulus when it is not 0. P must have dim length(b) + 1.
void polynome_eval_other_vars(polynome& out, const polynome& P, const vecteur& b, const gen& modulus);
// In place: every exponent vector cut to its first d entries or padded with
// zeros at the end; the dim becomes d.
void polynome_set_dimension(polynome& P, int d);

// The EZ gcd of two polynomes of dim >= 2 with integer coefficients: true
// with D the gcd, false when the method declines (its cost estimate above a
// positive budget) or gives no result. A stand-in until the multivariate
// gcd is built.
bool ezgcd_polynome(const polynome& p, const polynome& q, polynome& d, int flag, bool primitive, int degree_bound,
                    double budget);
// The gcd modulo the prime m of two polynomes of several variables by
// evaluation and interpolation; false when no suitable evaluation point is
// found. A stand-in until the multivariate gcd is built.
bool xn_gcdmod(const polynome& p, const polynome& q, const gen& m, polynome& d, polynome& pcof, polynome& qcof,
               bool with_cofactors);

}  // namespace zarn
