/*
 * Folds continued-fraction terms into an exact rational from last to first, and returns x itself
 * when the two differ by more than eps.
 */
#include "numbers/continued_fraction.h"

#include <cmath>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/evalf.h"
#include "values/errors.h"

namespace zarn {

gen continued_fraction_value(const std::vector<int>& terms, double x, double eps, const eval_context* ctx) {
  if (terms.empty()) raise_bad_argument_value(ctx);
  gen q(terms.back());
  // [3, 7, 16] gives 16, then 113/16, then 355/113.
  for (std::size_t i = terms.size() - 1; i-- > 0;) q = gen_add(gen(terms[i]), gen_inv(q, ctx));
  if (std::isnan(x)) return q;
  const gen distance = gen_evalf_double(gen_sub(q, gen(x)), 1, ctx);
  if (distance.type == _DOUBLE_ && std::fabs(distance.dbl) > eps) return gen(x);
  return q;
}

}  // namespace zarn
