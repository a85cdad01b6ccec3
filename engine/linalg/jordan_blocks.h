// Rational Jordan blocks: the companion matrix of an irreducible factor
// repeated along the diagonal and coupled to the next copy, and the
// transition from the "pseudo" coupling (the one the polynomial adjoint
// gives) to the true one. The command rat_jordan_block.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// P = [1, p_(d-1), ..., p_0] (monic, highest first), n >= 1 copies ("Invalid
// dimension" otherwise): the n*d square matrix with the companion matrix of
// P (coefficients negated in its last column, ones below the diagonal) in
// each diagonal block, coupled to the next block by the identity, or in the
// pseudo form by a single 1 in the top row of the next block's last column.
vecteur rational_jordan_block_matrix(const vecteur& P, int n, bool pseudo);
// T with T*V a basis in which the matrix acts as the true block, V the
// cyclic vectors on which it acts as the pseudo block, level by level.
vecteur pseudo_to_rational_transition(const vecteur& P, int n);

gen cmd_rat_jordan_block(const gen& arg, const eval_context* ctx);

}  // namespace zarn
