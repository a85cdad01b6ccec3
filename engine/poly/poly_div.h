// Division of sparse polynomials: by leading terms, recursively in the
// first variable, pseudo-division, and the division with remainder of the
// rest of the system (hashdivrem over the integers or modulo a machine
// modulus, on packed exponents when that pays). The quotients by a
// coefficient, the content and the constants are term-wise operations
// (poly/poly_arith.h); the quotients of fraction records are in
// arith/fraction_pair.h; the packed kernel is in poly/poly_div_packed.h.
//
// Unless said otherwise a, b and the outputs are distinct objects, and the
// operands are in plex order (the first variable leads).
#pragma once

#include <stdexcept>

#include "arith/fraction_pair.h"
#include "poly/poly_arith.h"
#include "poly/poly_packed.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// Packed routes of hashdivrem: b must have more than this many terms ...
constexpr std::size_t hashdivrem_min_terms = 10;
// ... and the degree in x1 of the quotient must exceed this.
constexpr int hashdivrem_min_ddeg = 2;
// Packed route of hashdivrem1: the degree in x1 of the quotient must exceed
// this.
constexpr int hashdivrem1_min_ddeg = 3;
// Largest modulus for which the modular packed routes run: products of two
// residues and a sum stay within 32-bit arithmetic.
constexpr int hashdivrem_max_modulus = 46339;

// a = b*q + r, by repeated reduction of the leading term of r by that of
// b; r is empty or its leading term is not divisible by b's. Without
// allow_rational a coefficient quotient with a denominator (or one that
// does not multiply back exactly) fails (false, q holds what was found).
bool polynome_divrem_by_leading(const polynome& a, const polynome& b, polynome& q, polynome& r, bool allow_rational);
// a = b*q + r seeing both as polynomials in x1 over the other variables,
// the coefficient quotients computed recursively. False when a coefficient
// quotient fails or, with exact, when the remainder is not zero.
bool polynome_divrem_recursive(const polynome& a, const polynome& b, polynome& q, polynome& r, bool allow_rational,
                               bool exact);
// q = a/b when b divides a exactly.
bool polynome_exact_quotient(const polynome& a, const polynome& b, polynome& q, bool allow_rational);
// True when b cannot divide a, as seen modulo the prime 2^31 - 1 with
// x2 .. xn at a fixed point: the image of b, when not zero, leaves a
// remainder in the image of a. Integer coefficients only (false, nothing
// concluded, for any other kind, for degrees above 4096 and when the image
// of b vanishes). Sound: b | a over the rationals makes the image of b,
// when not zero, divide the image of a.
bool polynome_division_refuted_modulo_prime(const polynome& a, const polynome& b);
// lm*a = b*q + r with lm = lc(b)^(da-db+1) (lc in x1) and deg1(r) < db;
// da < db gives q = 0, r = a, lm = 1. b must have terms. Always true.
bool polynome_pseudo_divrem(const polynome& a, const polynome& b, polynome& q, polynome& r, polynome& lm);

// Division with remainder modulo a modulus (reduced symmetrically): 1 on
// success with a = b*q + r mod m and deg1(r) < deg1(b), 0 when it fails.
int hashdivrem(const polynome& a, const polynome& b, const gen& modulus, polynome& q, polynome& r);
// Division with remainder over the integers. flag 0: ordinary division; a
// non-zero flag says that the remainder should be zero and fails the
// division when it is not; flag 2 also bounds the radices of the packed
// route by a's degrees.
bool hashdivrem1(const polynome& a, const polynome& b, polynome& q, polynome& r, int flag);
// q = a/b exactly, rational coefficient quotients allowed.
bool exactquo(const polynome& a, const polynome& b, polynome& q);
// The error of a division that the caller took for exact and is not: a
// runtime error like every other (its text, after the name of the command
// being evaluated, is "Unable to divide, perhaps due to rounding error"
// and " Error: Bad Argument Value"), of its own type so that a method that
// relied on the division can give up instead. The operands are not shown:
// their internal form means nothing to a user.
struct inexact_division_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The quotient and the remainder; a division that cannot be carried out
// raises inexact_division_error.
polynome polynome_div(const polynome& a, const polynome& b);
polynome polynome_rem(const polynome& a, const polynome& b);
// The quotient of a division known to be exact. The integral division is
// tried first; an extension value written on a power basis may carry a
// denominator (sqrt(2) is (a^3-9*a)/2 over a = sqrt(2)+sqrt(3)), so the
// quotient is then taken with fractions allowed. A division that is not
// exact raises inexact_division_error.
polynome polynome_exact_div(const polynome& a, const polynome& b);
// a divided by a content b of it (a factor free of the main variable): the
// integral division, and where that refuses, the division over the field
// of the coefficients (over an extension the quotient may need fractions
// of extension values). Raises inexact_division_error when b does not
// divide a.
polynome polynome_div_content(const polynome& a, const polynome& b);
// Whether b divides a with fractions allowed in the quotient (the
// recursive division over the coefficients' field), the quotient in q: for
// the divisions that are exact by construction, whose callers name their
// own failed check.
bool polynome_divides_over_field(const polynome& a, const polynome& b, polynome& q);

// The radices of the packed division routes (powers of two, one per
// variable, in order) and the product P of those computed; the loop stops
// once P / 32767 > 32767, leaving the remaining radices 0. Flag 2 bounds
// them by a's degrees (exact quotients only).
radix_vector division_radices(const polynome& a, const polynome& b, int flag, double& product);

}  // namespace zarn
