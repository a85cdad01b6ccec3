// Indexing of values: v[i] in the command language and the `at` command; the
// maximum norm; small operator wrappers handed around as callbacks.
//
// Positions are 0-based here. In the syntax modes other than 0 the command
// language subtracts one from every index before it arrives, and the places
// that show or use an index as a number add the one back.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Element i of g: the operator (i = 0) or argument i of a symbolic node, the
// node at[g, i] for an identifier, the logarithm to a base for ln[n], the
// root of an order for root[n], element i of a list. An index outside a list
// raises "Index outside range : ..." (invalid dimension); any other value
// raises "Gen [int] Error: Bad Argument Type".
gen gen_index_int_ctx(const gen& g, int i, const eval_context* ctx);
gen gen_index_int(const gen& g, int i);

// g indexed by any value: integral doubles, characters of strings, ranges
// m..l (clamped to lists, empty when l < m), lists of indices applied level
// by level, table keys, user values; what cannot be indexed yet becomes the
// unevaluated node at[g, index].
gen gen_index_gen_ctx(const gen& g, const gen& index, const eval_context* ctx);
gen gen_index_gen(const gen& g, const gen& index);

// The maximum norm: the absolute value of a real number, |re| + |im| for a
// complex number, the largest absolute value of the elements of a list,
// abs(g) for identifiers and expressions. Other values raise
// "Linfnorm Error: Bad Argument Type".
gen Linfnorm(const gen& g, const eval_context* ctx);
// The largest absolute value (modulus for complex elements) of the elements
// of v, 0 for an empty list.
gen vecteur_max_abs(const vecteur& v, const eval_context* ctx);

// g * g.
gen gen_square(const gen& g);
// gen_pow(a, b, ctx) in the shape of a callback taking the context.
gen gen_pow_callback(const gen& a, const gen& b, const eval_context* ctx);
// A copy of v whose first element, if any, is negated.
vecteur vecteur_negate_first(const vecteur& v);

}  // namespace zarn
