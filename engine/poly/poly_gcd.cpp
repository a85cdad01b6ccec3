// Stand-in until the sparse polynomial gcd is built.
#include "poly/poly_gcd.h"

#include "values/errors.h"

namespace zarn {

polynome polynome_gcd(const polynome&, const polynome&) { not_yet_available("polynomial gcd"); }
polynome polynome_simplify(polynome&, polynome&) { not_yet_available("polynomial gcd"); }
void polynome_egcd(const polynome&, const polynome&, polynome&, polynome&, polynome&) {
  not_yet_available("polynomial extended gcd");
}

}  // namespace zarn
