// Stand-in until the division of sparse polynomials is built.
#include "poly/poly_div.h"

#include "values/errors.h"

namespace zarn {

bool hashdivrem1(const polynome&, const polynome&, polynome&, polynome&, int) {
  not_yet_available("division of polynomials");
}

}  // namespace zarn
