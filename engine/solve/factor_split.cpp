// Separation of factor lists by variable.
#include "solve/factor_split.h"

#include "arith/arith.h"
#include "prog/identifiers.h"

namespace zarn {

namespace {

bool has_identifier(const vecteur& identifiers, const gen& v) {
  for (const gen& i : identifiers)
    if (gen_equal(i, v)) return true;
  return false;
}

}  // namespace

bool split_factors_by_variable(const vecteur& factors, const gen& x, const gen& y, gen& fx, gen& fy,
                               const eval_context* ctx) {
  // The bound i + 1 skips an unpaired last entry.
  for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
    const vecteur identifiers = expression_identifiers(factors[i]);
    const gen power = gen_pow(factors[i], factors[i + 1], ctx);
    // y is tested first, so a factor free of both variables, such as a constant, lands in fx: [2,
    // 1, x, 2, y, 3] gives fx = 2*x^2 and fy = y^3 from a start at 1.
    if (!has_identifier(identifiers, y))
      fx = gen_mul_ctx(fx, power, ctx);
    else if (!has_identifier(identifiers, x))
      fy = gen_mul_ctx(fy, power, ctx);
    else
      return false;
  }
  return true;
}

}  // namespace zarn
