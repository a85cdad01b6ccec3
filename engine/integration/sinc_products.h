// Integrals of products of sines over a power of x on a half-line or the
// whole line, by the theorem of D. and J. M. Borwein ("Some remarkable
// properties of sinc and related integrals", 2001): for real a_0 >= a_1 +
// ... + a_n with every a_k > 0,
//   integral from 0 to +infinity of prod_{k=0..n} sin(a_k x)/x dx
//     = (pi/2) a_1 a_2 ... a_n.
// The residue method reaches the same values for a few factors only: over
// the common basis exp(i x/105) of sin(x), sin(x/3), sin(x/5) and
// sin(x/7) its polynomials have degree 176.
#pragma once

#include "values/gen.h"

namespace zarn {

// e = c prod_{k=0..n} sin(a_k x) / x^(n+1), c free of x and the a_k real
// non-zero constants (of either sign, or powers of one sine), integrated
// in the identifier x from a = 0 to b = +infinity, or from -infinity to
// +infinity: true with result set when the largest |a_k| is at least the
// sum of the others; false otherwise (e of another shape, other bounds, a
// condition that cannot be decided), and the caller goes on.
bool sinc_product_integral(const gen& e, const gen& x, const gen& a, const gen& b, gen& result,
                           const eval_context* ctx);

}  // namespace zarn
