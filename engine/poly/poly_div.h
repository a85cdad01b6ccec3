// Division of sparse polynomials with remainder. The quotients by a
// coefficient, the content and the constants are term-wise operations
// (poly/poly_arith.h); the quotients of fraction records are in
// poly/fraction.h.
#pragma once

#include "poly/fraction.h"
#include "poly/poly_arith.h"
#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// Division with remainder of a by b into q and r (both reset to the
// dimension of a); false when the division cannot be carried out. Flag 0:
// success with an empty r is an exact division. A stand-in until the
// polynomial division is built.
bool hashdivrem1(const polynome& a, const polynome& b, polynome& q, polynome& r, int flag);

}  // namespace zarn
