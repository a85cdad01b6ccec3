// Handlers of the basic operators as commands: the sum and product of a
// list of terms, negation, identity, the equation and the equality test.
#pragma once

#include "values/gen.h"

namespace zarn {

// The sum of the elements of a list (0 for none, the element for one); a
// two-term sum of a simple term and a non-zero integer or symbolic term is
// kept as the node on the argument itself.
gen cmd_plus(const gen& x, const eval_context* ctx);
// The product of the elements of a list, from 1; an element inv(y) with y
// not a list divides instead.
gen cmd_multiply(const gen& x, const eval_context* ctx);
// A factor that the pairwise product takes through none of the special
// cases of the symbolic product (undef, units, infinities, zero, signs,
// approximations, graphic objects, fractions, extensions, equations,
// inverses): a positive integer, an identifier other than undef and
// infinity, or a product or power node over a list. cmd_multiply gives
// the product of a list of them in one pass, the value that multiplying
// them pairwise from 1 gives.
bool is_plain_factor(const gen& e);
gen cmd_neg(const gen& x);
gen cmd_id(const gen& x);
// The equation node of a pair; anything else is a bad argument type.
gen cmd_equal(const gen& args);
// 1 or 0 for a pair by equality of values; anything else the node ==(args).
gen cmd_equal_equal(const gen& args, const eval_context* ctx);

}  // namespace zarn
