// The calculator's seq (the list of the values of an expression over an
// index range) and product, also named mul (the product of a list, or of
// an expression over an index range, in closed form over symbolic bounds).
// Both are layers over the stepped generator of the sum command.
#pragma once

#include "values/gen.h"

namespace zarn {

// seq(expr, k, a, b [, step]) (quoted): the list of the values of expr for
// k = a, a + step, ... up to b; a quote around expr is removed. With three
// arguments or fewer the $ command builds the sequence.
gen cmd_seq(const gen& args, const eval_context* ctx);

// product(expr, k, a, b [, step]), product(expr, k = a..b), product(list)
// (quoted as product, evaluated as mul). Integer bounds multiply the
// values; a reversed range b < a is 1 for b = a - 1 and otherwise the
// inverse of the product over b + 1 .. a - 1. Other bounds (symbolic, or
// +infinity) give the closed form of a rational expression in k, or the
// unevaluated node when there is none. Fewer than two arguments raise
// "Bad Argument Value".
gen cmd_product(const gen& args, const eval_context* ctx);

}  // namespace zarn
