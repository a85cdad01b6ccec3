// Special matrices: Vandermonde and Hilbert matrices, the Hadamard bound
// and the Hadamard (element-wise) product, the conjugate transpose of a
// square matrix and the augmented matrix of a linear system. Rows and
// matrices are plain lists.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// vandermonde([e_0, ..., e_(n-1)]): row j is [e_0^j, ..., e_(n-1)^j], row 0
// all ones; at least that row (the empty list gives [[]]). Not a list:
// "Bad Argument Type".
gen cmd_vandermonde(const gen& g);
// hilbert(n), hilbert([m, n]): entry (i, j) = 1/(i+j+1) from 0, m rows and
// n columns (n x n for one n); a negative count counts as 0, and no rows
// give the empty list. Anything but an immediate integer or a pair of
// them: "Bad Argument Type".
gen cmd_hilbert(const gen& g);
// hadamard(A) for a matrix A: sqrt(min(h(A), h(transpose A))), h the
// product of the squared row norms; hadamard(A, B) for two matrices of one
// shape: the element-wise product. Anything else: "Bad Argument Type";
// shapes that differ: "Bad Argument Value".
gen cmd_hadamard(const gen& g, const eval_context* ctx);
// trn(M): the conjugate transpose of the square matrix M. A row (or M)
// that is not a list: "Bad Argument Type"; a row whose length is not the
// number of rows: "Bad Argument Value".
gen cmd_trn(const gen& g, const eval_context* ctx);
// syst2mat([equations], [variables]): one row per equation e (a = b
// counting as a - b): the coefficients de/dx_j, then e with every variable
// replaced by 0, so a system A v = b gives [A | -b]. A coefficient that
// still depends on a variable (a system that is not linear) is a bad
// argument value: there is no augmented matrix of it.
gen cmd_syst2mat(const gen& g, const eval_context* ctx);

}  // namespace zarn
