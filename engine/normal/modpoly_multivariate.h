// Multivariate polynomials modulo a prime p seen as polynomials in
// x1 .. x(n-1) whose coefficients are dense polynomials in the last
// variable xn (the folded form), and the gcd modulo p that works on that
// form by evaluating xn and interpolating.
//
// A folded polynome has dim n - 1; every coefficient is a modpoly in xn
// stored as a _VECT of subtype VECT_POLY1 (highest power first, no leading
// zero). Its terms keep the order of the unfolded polynome (plex, x1
// first).
//
// The files: modpoly_folded.cpp (folding, contents in x1 .. x(n-1),
// evaluation of xn, zero patterns), modpoly_gcd_multivariate.cpp (the gcd
// modulo p and the content in xn).
#pragma once

#include <optional>

#include "normal/modpoly.h"
#include "poly/monomial_index.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// ---------------------------------------------------------------------------
// The folded form (modpoly_folded.cpp)

// F (dim n - 1) = P (dim n, plex order) with the powers of xn gathered
// into one dense coefficient per exponent vector of x1 .. x(n-1).
void polynome_fold_last(const polynome& P, polynome& F);
// The inverse: P of dim F.dim + 1; a coefficient that is not a list gives
// one term with exponent 0 in xn.
void polynome_unfold_last(const polynome& F, polynome& P);
// c = the gcd modulo p of all coefficients of F (a modpoly in xn; [1] as
// soon as a coefficient is not a list or the gcd is constant), and F is
// divided by it (polynome_divide_content_mod).
void polynome_primitive_part_mod(polynome& F, modpoly& c, const modular_environment* env);
// F divided coefficient by coefficient by c modulo p. A constant c other
// than 1 multiplies F by its inverse (a modular env is needed); a longer c
// needs list coefficients. Both misuses raise the bad-argument error.
void polynome_divide_content_mod(polynome& F, const modpoly& c, const modular_environment* env);
// R (dim F.dim, integer coefficients) = F with xn = alpha modulo p; a
// coefficient that is not a list is kept. Machine integers when fast is set,
// alpha is an immediate integer below 46340 and p an immediate integer not
// above 46339. slot, when it holds a degree vector, is emptied as soon as
// a vanished coefficient sits at a maximal degree of some variable: the
// evaluation may have lowered a degree.
void polynome_eval_last_mod(polynome& R, const polynome& F, const gen& alpha, const gen& p,
                            std::optional<index_t>& slot, bool fast);
// pattern = 0 for every zero coefficient of v, 1 elsewhere; returns the
// number of zeros.
int zero_pattern(const modpoly& v, index_t& pattern);

// ---------------------------------------------------------------------------
// The gcd modulo p (modpoly_gcd_multivariate.cpp)

// D = gcd modulo the prime p of P and Q (same dim n) and, with cofactors,
// cofP and cofQ with D cofP = P and D cofQ = Q modulo p. Brown's algorithm
// on xn: contents out, the degree of the gcd in xn from images at points
// of x1 .. x(n-1), then images at xn = 0, 1, 2 ... computed recursively
// and interpolated (Newton; a sparse solve when the gcd skips powers of
// xn), either the gcd alone checked by division or the gcd and both
// cofactors checked by degrees, as a cost estimate decides. False when no
// evaluation point below p suits ("Modgcd: no suitable evaluation point"
// on the standard error stream) or a recursive call fails: the caller then
// uses another method.
bool xn_gcdmod(const polynome& P, const polynome& Q, const gen& p, polynome& D, polynome& cofP, polynome& cofQ,
               bool cofactors);
// c (dim F.dim) = the gcd modulo p of the coefficients of the powers of xn
// in the folded F, and F is divided by it (left as it is when c is the
// constant 1). False when one of the gcds fails.
bool polynome_content_last_mod(polynome& F, const gen& p, polynome& c);

}  // namespace zarn
