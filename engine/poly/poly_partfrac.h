// Partial fractions of a rational function in the first variable over a
// known factorisation of its denominator, and the Hermite reductions of
// one term that rational integration and the differential-equation solver
// apply.
#pragma once

#include <vector>

#include "poly/poly_records.h"

namespace zarn {

// num/den with den a multiple of fact^mult (in a decomposition: fact^mult
// times a polynome free of x1).
struct partial_fraction_term {
  polynome num;
  polynome fact;
  polynome den;
  int mult;
  partial_fraction_term(const polynome& n, const polynome& d, const polynome& f, int m)
      : num(n), fact(f), den(d), mult(m) {}
};

// num/den = quo/mult + the sum of the terms appended to out, one per factor
// in the order of the list. den must be a polynome free of x1 times the
// product of fact^mult over pairwise coprime factors.
void polynome_partfrac(const polynome& num, const polynome& den, const std::vector<polynome_mult>& factors,
                       std::vector<partial_fraction_term>& out, polynome& quo, polynome& mult);
// Appends the terms of factors [lo, hi) of the proper fraction num/den
// whose denominator contains exactly those factor powers.
void partial_fraction_split(const polynome& num, const polynome& den, const std::vector<polynome_mult>& factors,
                            int lo, int hi, std::vector<partial_fraction_term>& out);
// The product of fact^mult over a non-empty range.
polynome polynome_mult_product(std::vector<polynome_mult>::const_iterator it,
                               std::vector<polynome_mult>::const_iterator end);
// g = gcd of the contents in x1 of a and b; a and b are divided by g.
polynome polynome_cancel_contents(polynome& a, polynome& b);
// N/D = na/da + nb/db.
void polynome_fraction_add(const polynome& na, const polynome& da, const polynome& nb, const polynome& db,
                           polynome& N, polynome& D);
// t = d/dx1(E/Dn) + w with w of multiplicity 1: appends the rational part
// E/Dn (as a term of multiplicity mult - 1) and returns w.
partial_fraction_term partial_fraction_hermite_reduce(const partial_fraction_term& t,
                                                      std::vector<partial_fraction_term>& out);
// The same reduction for t*W with W' = x*W; no rational part is kept.
partial_fraction_term partial_fraction_hermite_reduce_weighted(const partial_fraction_term& t, const polynome& x);

}  // namespace zarn
