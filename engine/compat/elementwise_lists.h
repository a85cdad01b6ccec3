// Applying functions over lists: the pairing of two lists element by
// element.
#pragma once

#include "values/elementwise.h"
#include "values/gen.h"

namespace zarn {

// Two lists of the same length: the list (a's subtype) of f paired over
// each pair of corresponding elements, themselves paired when both are
// lists; otherwise f paired over a and b (apply_elementwise_pair_ctx).
gen vecteur_elementwise_binary(const gen& a, const gen& b, const eval_context* ctx, gen_fn2_ctx f);

}  // namespace zarn
