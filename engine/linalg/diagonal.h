// Diagonal and block-diagonal matrices: diag (also BlockDiagonal).
#pragma once

#include "values/gen.h"

namespace zarn {

// diag(g), g a non-empty list (else Bad Argument Value):
// - a square matrix gives the list of its diagonal entries;
// - otherwise its entries L (the only row of a one-row matrix, the first
//   column of another matrix, the list itself when it is no matrix) give
//   the diagonal matrix of L, or, when L starts with a matrix, the
//   block-diagonal matrix of the blocks of L (each must be a square
//   matrix, else Bad Argument Type).
// Off-diagonal entries are the integer 0; rows are plain lists.
gen cmd_diag(const gen& g);

}  // namespace zarn
