// Lattice reduction (lll): the Lenstra-Lenstra-Lovasz algorithm on the rows
// of a matrix, exact with the engine's values, Lovasz constant 3/4.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The reduced basis; mu (Gram-Schmidt coefficients, one row per basis
// vector with 1 on the diagonal), orth (the orthogonal vectors) and
// transform (n rows of length c whose first n columns U give basis =
// U * m) are filled. Linearly dependent rows raise "Bad Argument Value".
vecteur lll_reduce(const vecteur& m, vecteur& mu, vecteur& orth, vecteur& transform, const eval_context* ctx);
vecteur lll_reduce_basis(const vecteur& m, const eval_context* ctx);
gen cmd_lll(const gen& arg, const eval_context* ctx);

}  // namespace zarn
