// Closed forms of products over an index range: the product of a
// polynomial P(k) for k = lo .. hi through factorials (each linear factor
// a*k + b gives a^k * factorial(k + b/a - 1)), and of a rational function
// of k, where irreducible factors of the numerator and the denominator
// that are integer shifts of each other telescope and a range that ends at
// +infinity is the limit of the partial products. The product command and
// the recurrence solver use them.
#pragma once

#include "poly/polynome.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// q(k) with q(k + 1) / q(k) equal to the product of the factors of P that
// have a closed form: the linear factors in k (a^k * factorial(k + b/a - 1)
// for a*k + b) and the factors free of k, the content of P included (F^k).
// The other factors are multiplied into rest, and when P cannot be
// factored rest becomes P as an expression and q is 1. P is a polynome
// over vars, whose first variable is the index k (an identifier).
gen polynome_factorial_antiproduct(const polynome& P, const vecteur& vars, const gen& k, gen& rest,
                                   const eval_context* ctx);

// The product of P(k) for k = lo, lo + 1, ..., hi in closed form:
// q(hi + 1) / q(lo) with q from polynome_factorial_antiproduct, times the
// unevaluated node product(rest, k, lo, hi) when some factor has no closed
// form. Valid where the factorials are defined: see
// polynome_range_vanishes for a factor that is zero inside the range.
gen polynome_range_product(const polynome& P, const vecteur& vars, const gen& k, const gen& lo, const gen& hi,
                           const eval_context* ctx);

// Some linear factor a*k + b of P vanishes at k = lo + j for an integer
// j >= 0 (decided only when -b/a - lo normalises to an integer), or P is
// zero. The closed form of a product that starts at lo then holds only
// for some upper bounds.
bool polynome_range_vanishes(const polynome& P, const vecteur& vars, const gen& lo, const eval_context* ctx);

// The product of N(k)/D(k) for k = lo .. hi, N and D polynomes over vars
// (first variable k): true with the closed form in result, simplified.
// hi may be +infinity: the product is then the limit of the partial
// products, accepted only when it is finite. False (result untouched)
// when the product has no closed form this way: a factor vanishes inside
// the range, or, for an infinite range, a factor neither linear nor
// telescoping remains or the limit is not finite.
bool rational_range_product(const polynome& N, const polynome& D, const vecteur& vars, const gen& lo, const gen& hi,
                            gen& result, const eval_context* ctx);

}  // namespace zarn
