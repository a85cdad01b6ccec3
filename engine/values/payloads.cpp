/*
 * Defines the map comparator by forwarding to gen_order_less from arith/arith.h.
 */
#include "values/payloads.h"

#include "arith/arith.h"

namespace zarn {

bool gen_order_less_fn::operator()(const gen& a, const gen& b) const { return gen_order_less(a, b); }

}  // namespace zarn
