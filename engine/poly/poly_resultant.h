// Subresultant pseudo-remainder sequences in the first variable: the
// resultant, the gcd modulo a prime and the Sturm sequence, each new
// remainder divided exactly by a factor built from the leading
// coefficients met so far (no exponential growth of the coefficients).
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The resultant of p and q with respect to x1, free of x1, same dim.
polynome polynome_resultant(const polynome& p, const polynome& q);
polynome polynome_resultant_impl(const polynome& p, const polynome& q);
// d = gcd(a, b) modulo the prime m, with leading coefficient 1; a and b are
// working storage and are left modified.
void polynome_subresultant_gcdmod(polynome& a, polynome& b, const gen& m, polynome& d);
// The Sturm sequence of p in x1 with exact signs, as polynomial values
// (constants become numbers); cont receives the content of p in x1.
vecteur polynome_sturm_sequence(const polynome& p, polynome& cont);
void polynome_sturm_sequence_impl(const polynome& p, polynome& cont, std::vector<polynome>& seq);
// p^n with every coefficient reduced by the truncating remainder modulo
// m: by squaring, and by repeated products for several variables (_iter).
polynome polynome_powmod(const polynome& p, int n, const gen& m);
polynome polynome_powmod_iter(const polynome& p, int n, const gen& m);

}  // namespace zarn
