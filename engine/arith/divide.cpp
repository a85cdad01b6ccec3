// Stand-ins until this part of the value arithmetic is built.
#include "arith/divide.h"

#include "values/errors.h"

namespace zarn {

gen gen_div(const gen&, const gen&) { not_yet_available("quotient of values"); }

gen gen_inv(const gen&, const eval_context*) { not_yet_available("inverse of values"); }

gen real_object_mul_gen(const real_object&, const gen&) { not_yet_available("product of a long float"); }

}  // namespace zarn
