// Stand-ins until the approximate evaluation is built.
#include "arith/evalf.h"

#include "session/context.h"
#include "values/errors.h"
#include "values/longfloat.h"

namespace zarn {

gen gen_evalf(const gen&, int, const eval_context*) { not_yet_available("approximate evaluation"); }

bool gen_try_evalf(const gen&, gen&, int, const eval_context*) { not_yet_available("approximate evaluation"); }

real_object real_object_from_gen(const gen&, int) { not_yet_available("conversion to a long float"); }

gen gen_numeric_or_self(const gen& g) {
  gen value;
  if (gen_try_evalf(g, value, 1, default_context)) return value;
  return g;
}

}  // namespace zarn
