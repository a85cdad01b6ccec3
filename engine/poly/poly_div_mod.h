// Division, one-variable gcd and content of polynomes whose coefficients
// are integers (or Gaussian integers) reduced symmetrically modulo m, m a
// prime in practice: the cases of the modular gcd and of the modular
// division that the packed routes do not take.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// a = b*q + r modulo m by reduction of leading terms. A constant b scales
// a by its inverse; otherwise terms of r whose exponents are entrywise at
// least those of b's leading term are reduced while there are some. False
// when a's leading term is not divisible although its degree in x1 is not
// below b's. A zero b raises "gausspol/divremmod2".
bool divremmod2(const polynome& a, const polynome& b, const gen& m, polynome& q, polynome& r);
// The monic gcd modulo m of two polynomes of dim 1 (cofactors on request);
// is_real is set to whether all coefficients are real. False when p's dim
// is not 1; a q of another dim raises the bad-argument error.
bool polynome_gcdmod_dim1(const polynome& p, const polynome& q, const gen& m, polynome& d, polynome& pcof,
                          polynome& qcof, bool compute_cofactors, bool& is_real);
// The gcd modulo m of the coefficients of p seen as a polynomial in the
// variables 2..D: a polynome in x1, of dim 1, or of p's dim with full_dim.
// A zero p raises the bad-argument error.
polynome polynome_content_first_var_mod(const polynome& p, const gen& m, bool full_dim);
// p divided modulo m by its content in x1.
polynome polynome_primitive_part_mod(const polynome& p, const gen& m);

}  // namespace zarn
