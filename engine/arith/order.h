// The total order of values, used for sorting and canonical forms.
//
// It is not the numeric order of arith/compare.h: values are grouped by type
// tag, non-zero values come before every zero, integers go by increasing and
// approximate numbers by decreasing absolute value, the positive of two
// opposite numbers first. It is a strict weak order (irreflexive, asymmetric,
// transitive, with transitive incomparability), so it is safe for std::sort
// and as a map comparator (gen_order_less_fn, values/payloads.h).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// a comes before b.
bool gen_order_less(const gen& a, const gen& b);
// The shorter vector first; equal sizes by the first differing element.
bool vecteur_order_less(const vecteur& a, const vecteur& b);
// The order of the bases after removing negations and powers: x, -x and x^3
// are equivalent. Sorts the factors of a product so equal bases meet.
bool gen_order_less_base(const gen& a, const gen& b);
// For [coefficient, term] pairs: a before b when b's term comes before a's
// (decreasing order of terms); non-pairs compare as whole values.
bool coefficient_pair_order(const gen& a, const gen& b);
// Merges neighbouring pairs with equal terms by adding their coefficients;
// a coefficient that sums to zero stays.
vecteur coefficient_pairs_combine(const vecteur& pairs);
// Flattens left-nested sums everywhere in g: ((a + b) + c) + d becomes one
// `+` node over [a, b, c, d].
gen gen_unnest_sums(const gen& g);
// The same for one `+` node s.
gen sum_unnest(const gen& s);

}  // namespace zarn
