// Modular gcds of sparse polynomials: the gcd modulo a prime (one variable
// through the one-variable routine, several by dense evaluation and
// interpolation in x1 with a sparse shortcut), and the gcd over the
// integers by images modulo several primes combined by Chinese
// remaindering.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// The gcd modulo the prime m of two polynomes with integer coefficients
// kept symmetric modulo m (monic for a non-constant gcd of several
// variables): one variable by the univariate gcd, several by xn_gcdmod
// when m is at least four times the smaller degree in x1 (and it
// succeeds), else by contents and gcdmod. Different dims raise "Bug!".
polynome polynome_gcd_mod(const polynome& p, const polynome& q, const gen& m);
// The monic gcd modulo the prime m (an immediate integer) of two dense
// polynomes of dim 2 with integer coefficients, by Brown's dense algorithm
// on machine words: contents in x1, images at points of x2, their gcds
// and cofactors interpolated until the degrees prove the identities. False
// (d untouched) for other operands, sparse ones or too small a prime.
bool polynome_gcd_mod_dense_bivariate(const polynome& p, const polynome& q, const gen& m, polynome& d);
// cont = gcd modulo m of the contents of p and q in x1 (coefficients
// polynomes in the other variables); prim = gcd of the primitive parts.
void contentgcdmod(const polynome& p, const polynome& q, const gen& m, polynome& cont, polynome& prim);
// g = gcd modulo m of g and every coefficient of p in x1, embedded back at
// exponent 0 (start from a g without terms of p's dim).
void polynome_lgcd_mod(const polynome& p, const gen& m, polynome& g);
// d = the monic gcd modulo m of two polynomes of dim >= 2, x1 the
// interpolation variable; hint 0: no degree hint. Raises "Modgcd: no
// suitable evaluation point" when every point 0..m-1 is rejected.
void gcdmod(const polynome& p, const polynome& q, const gen& m, polynome& d, int hint);
// d = gcd over the integers of p and q, which become the cofactors p/d and
// q/d (whatever with_cofactors says). Always true. Dense operands in two
// variables go through polynome_gcd_integer_dense_bivariate first.
bool polynome_gcd_modular(polynome& p, polynome& q, polynome& d, bool with_cofactors);
// The same without the dense bivariate route: the gcd modulo primes from
// 30000 up, each candidate proved by two trial divisions.
bool polynome_gcd_modular_general(polynome& p, polynome& q, polynome& d);

// How polynome_gcd_integer_dense_bivariate answered.
enum class dense_gcd_outcome {
  declined,            // not its operands (or a prime it could not use): nothing set
  coprime,             // the gcd is 1: nothing set
  proved_by_bound,     // h and the cofactors set, proved by a coefficient bound
  proved_by_division,  // h and the cofactors set, proved by trial divisions
};
// The gcd h over the integers of two dense polynomes pp and qq of dim 2,
// primitive in x1 over the integers and the other variable, with integer
// coefficients, gamma the gcd of their leading coefficients, and the
// cofactors pp/h and qq/h: h primitive with a positive leading
// coefficient, the same as polynome_gcd_modular_general gives (declined
// when gamma / lc(h) reaches 15000, where that route's sign may depend on
// its first prime). Images modulo primes below 2^31 of
// the gcd and of both cofactors, by Brown's algorithm on machine words,
// combined by Chinese remaindering; the identities gcd * cofactor =
// gamma * operand are proved by a bound on their coefficients, or, when
// the bound needs many more primes than the candidate, by trial divisions.
dense_gcd_outcome polynome_gcd_integer_dense_bivariate(const polynome& pp, const polynome& qq, const gen& gamma,
                                                       polynome& h, polynome& pcofactor, polynome& qcofactor);

}  // namespace zarn
