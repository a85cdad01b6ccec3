// Stand-ins until this part of the value arithmetic is built.
#include "arith/order.h"

#include "values/errors.h"

namespace zarn {

bool gen_order_less(const gen&, const gen&) { not_yet_available("total order of values"); }

}  // namespace zarn
