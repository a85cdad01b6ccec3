// Stand-ins until this part of the value arithmetic is built.
#include "arith/divide.h"

#include "values/errors.h"

namespace zarn {

gen gen_div(const gen&, const gen&) { not_yet_available("quotient of values"); }

}  // namespace zarn
