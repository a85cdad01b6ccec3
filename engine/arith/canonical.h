// Canonical sums and products: every summand split into a numeric
// coefficient and a symbolic rest, the factors of products sorted with equal
// bases merged into powers, the summands sorted (gen_order_less) and like
// summands merged. The argument lists of the rebuilt `+` and `*` nodes carry
// VECT_SORTED so that later passes take them as they are.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The [coefficient, rest] pair of the summand t. A product node with two
// factors is trusted to be canonical when the low 8 bits of trusted are set
// or its list is VECT_SORTED.
gen term_to_coefficient_pair(const gen& t, bool trusted, const eval_context* ctx);
// The coefficient pairs of g (a sum or a single summand), sorted and merged.
vecteur sum_to_coefficient_pairs(const gen& g, const eval_context* ctx);
// The sum of c * r over the pairs [c, r]: 0, one summand, or a `+` node
// marked VECT_SORTED.
gen coefficient_pairs_to_sum(const vecteur& pairs);
// The like terms of the sum g merged: the sum of its coefficient pairs.
gen sum_regroup(const gen& g, const eval_context* ctx);
// The canonical form of the sum g; lists element by element (the regrouper
// command).
gen gen_canonical_sum(const gen& g, const eval_context* ctx);

}  // namespace zarn
