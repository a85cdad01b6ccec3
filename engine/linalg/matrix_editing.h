// The calculator's matrix editors: newMat, dim, Fill, subMat and the
// elementary row operations rowSwap, rowAdd, mRowAdd and mRow.
//
// Row and corner numbers count from 0 in the own syntax mode and from 1 in
// every other mode. Matrix results are plain lists; rows a command builds
// are plain lists, rows it copies keep their own subtype. The row
// operations return a changed copy and never change their argument.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// [g] when g is no list or a list of the given subtype, else g's elements:
// with subtype 0 a matrix given alone is one item, a sequence its items.
vecteur args_unless_list(const gen& g, int subtype);

// newMat(n, m): |n| rows of |m| zeros. "Bad Argument Type" unless two
// items, "Bad Argument Value" unless both are machine integers.
gen cmd_newMat(const gen& args);

// dim(M) of a matrix: [rows, columns]; of anything else what size gives.
gen cmd_dim(const gen& g);

// Fill(value, name) (quoted): a name holding a list of n items receives n
// copies of the evaluated value, one holding an r x c matrix r rows of c
// copies; any other name receives the value as written. The result is that
// of the store; nothing is stored on an error.
gen cmd_Fill(const gen& args, const eval_context* ctx);

// subMat(M [, r0, c0 [, r1 [, c1]]]): rows r0..r1 and columns c0..c1 of M,
// both ends included; corners default to the first and last row and
// column, start corners before the first start at the first, end corners
// past the last stop at the last. A start past the last row or column is a
// bad argument value.
gen cmd_subMat(const gen& args, const eval_context* ctx);

// rowSwap(M, r1, r2): M with rows r1 and r2 exchanged. rowAdd(M, s, t): M
// with row t replaced by row s plus row t. mRowAdd(k, M, s, t): row t
// replaced by k times row s plus row t. mRow(k, M, r): row r replaced by
// k times row r. "Bad Argument Type" for a wrong shape of arguments,
// "Invalid dimension" for a row outside M.
gen cmd_rowSwap(const gen& args, const eval_context* ctx);
gen cmd_rowAdd(const gen& args, const eval_context* ctx);
gen cmd_mRowAdd(const gen& args, const eval_context* ctx);
gen cmd_mRow(const gen& args, const eval_context* ctx);

}  // namespace zarn
