#include "numbers/float_to_rational.h"

#include <cmath>

#include "arith/arith.h"
#include "numbers/continued_fraction.h"
#include "prog/convert.h"
#include "session/context.h"
#include "values/elementwise.h"
#include "values/vecteur.h"

namespace zarn {

gen float_to_rational(double x, double eps, const eval_context* ctx) {
  if (x < 0) return gen_neg(float_to_rational(-x, eps, ctx));
  // Large values (infinity included) keep their double: a term would not
  // fit a machine integer. NaN has no expansion at all.
  if (x > 32767 || std::isnan(x)) return gen(x);
  return continued_fraction_value(double_to_continued_fraction(x, eps), x, eps, ctx);
}

gen cmd_float2rational(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _DOUBLE_:
      return float_to_rational(g.dbl, eval_context_epsilon(ctx), ctx);
    case _COMPLEX:
      // Exact parts stay exact; the sum narrows a zero imaginary part away.
      return gen_add(cmd_float2rational(g.pair()[0], ctx),
                     gen_mul(imaginary_unit, cmd_float2rational(g.pair()[1], ctx)));
    case _VECT:
      return apply_elementwise_ctx(g, cmd_float2rational, ctx);
    case _SYMB:
      return gen_symbolic(g.symb().operation, cmd_float2rational(g.symb().argument, ctx));
    default:
      return g;
  }
}

}  // namespace zarn
