// Matrix builders and row-space commands named after another system's
// linear algebra library: companion, JordanBlock, blockmatrix, pivot,
// rowspace, colspace and inverse. Every matrix they return is a list of
// plain lists; none changes its argument (rowspace and colspace with a
// second argument assign the dimension to it).
//
// Row and column numbers of pivot count from 0 in the engine's own syntax
// mode and from 1 in the others.
#pragma once

#include "values/gen.h"

namespace zarn {

// companion(L), L the coefficients a_n, ..., a_0 (highest power first), or
// companion(P, x): the n by n matrix with 1 below the diagonal and the
// last column -a_0/a_n, ..., -a_(n-1)/a_n, whose characteristic polynomial
// is P/a_n. Not a list: bad argument type; fewer than two coefficients:
// invalid dimension; a zero leading coefficient: bad argument value.
gen cmd_companion(const gen& args, const eval_context* ctx);
// JordanBlock(a, n): a on the diagonal and 1 above it, n by n. A second
// element that is not an integer: bad argument type; n <= 0: invalid
// dimension.
gen cmd_JordanBlock(const gen& args);
// blockmatrix(n, m, [B_1, ..., B_nm]): the blocks placed row by row in an
// n by m grid; a block that is a vector is a column. Shape errors are
// invalid dimensions, a block that is no matrix a bad argument type.
gen cmd_blockmatrix(const gen& args);
// pivot(M, r, c [, k]): every row i other than r (only the row k when an
// integer k is given) replaced by p*M[i] - M[i][c]*M[r], p = M[r][c]; the
// floating-point entries below epsilon*|p| become 0.
gen cmd_pivot(const gen& args, const eval_context* ctx);
// rowspace(M [, d]), colspace(M [, d]): the non-zero rows of the reduced
// row echelon form of M (of its transpose for colspace, given back as
// columns); d receives the dimension.
gen cmd_rowspace(const gen& args, const eval_context* ctx);
gen cmd_colspace(const gen& args, const eval_context* ctx);
// inverse(M), inverse(M, options...) with the options lagrange, minor_det
// (the Faddeev-LeVerrier adjoint), rational_det and bareiss of det; any
// other value its inverse as a number. keep_pivot is refused; a singular
// matrix raises the division by zero, a non-square one invalid dimension.
gen cmd_inverse(const gen& args, const eval_context* ctx);

}  // namespace zarn
