// Square-free decomposition in characteristic 0.
#include "poly/poly_sqff.h"

#include "poly/poly_arith.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/polynome.h"
#include "session/interrupt.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

// Yun: with g = gcd(p, p'), Q = p/g and D = p'/g - Q' hold, at step k, the
// product of the factors of multiplicity at least k and the derivative
// combination whose gcd with Q is the factor of multiplicity exactly k.
std::vector<polynome_mult> polynome_squarefree_factors(const polynome& p) {
  std::vector<polynome_mult> factors;
  // Infinite, NaN or undef coefficients never cancel, so D would never
  // vanish: such a p is left whole.
  for (const monomial& t : p.coord)
    if (gen_has_non_finite(t.coeff)) {
      factors.emplace_back(p, 1);
      return factors;
    }
  // The multiplicities are at most the degree: D vanishes by then.
  const int degree = polynome_first_degree(p);
  polynome d = polynome_derivative_first_var(p);
  polynome q = p;
  polynome_simplify(q, d);
  d = polynome_sub(d, polynome_derivative_first_var(q));
  int k = 1;
  for (; !d.coord.empty(); ++k) {
    check_user_interruption();
    if (k > degree) raise_bad_argument_value_msg("Square-free factorisation did not end");
    const polynome a = polynome_simplify(q, d);
    if (!polynome_is_one(a)) factors.emplace_back(a, k);
    d = polynome_sub(d, polynome_derivative_first_var(q));
  }
  if (!polynome_is_one(q)) factors.emplace_back(q, k);
  return factors;
}

}  // namespace zarn
