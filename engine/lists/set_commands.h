// Set difference and intersection of lists (A minus B, A intersect B) and
// membership (member). Elements compare by value equality: no order or
// hashing is involved, and repetitions in A survive.
#pragma once

#include "values/gen.h"

namespace zarn {

// A minus B: the set of the elements of A that do not occur in B, in A's
// order. Not a pair: the node minus(args); an operand that is no list:
// "Minus Error: Bad Argument Value".
gen cmd_minus(const gen& args);
// A intersect B: the set of the elements of A that occur in B. Anything but
// a pair of lists is a bad argument value.
gen cmd_intersect(const gen& args, const eval_context* ctx);

// member(x, L) and member(x, L, v) (quoted: x and L are evaluated here, v is
// not): the 1-based position of x in L, 0 when absent. With v the position
// is also stored into v, counted as the syntax mode counts positions (from
// 0 in the own syntax, where absent is -1).
gen cmd_member(const gen& args, const eval_context* ctx);

}  // namespace zarn
