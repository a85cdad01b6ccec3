// Negation of values: the unary minus of gen. The shape matters as much as
// the value: a negated sum is a sum of negated terms, a negated inequality
// has its sides exchanged, a negated vector object runs the other way, and
// only an expression without a rule of its own becomes a negation node.
#pragma once

#include "values/gen.h"

namespace zarn {

gen gen_neg(const gen& g);

gen operator-(const gen& g);

}  // namespace zarn
