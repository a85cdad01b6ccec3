// Rows and columns of a matrix by number: row, col, delrows, delcols and
// border. Numbers count from 0 in the own syntax mode and from 1 in every
// other mode.
#pragma once

#include "values/gen.h"

namespace zarn {

// row(M, k): M indexed by k (a number, a range a..b), several rows as a
// sequence of rows. col(M, k): the same on the transpose of M, so a column
// comes as a list. "Bad Argument Value" unless two arguments; M not a list
// gives the unevaluated call.
gen cmd_row(const gen& args, const eval_context* ctx);
gen cmd_col(const gen& args, const eval_context* ctx);

// M without the rows (columns) a..b, both included, as a plain list: the
// ends must be machine integers ("Bad Argument Type" otherwise) inside M
// with a <= b ("Invalid dimension" otherwise). columns selects delcols.
gen matrix_delete_range(const gen& args, bool columns, const eval_context* ctx);
gen cmd_delrows(const gen& args, const eval_context* ctx);
gen cmd_delcols(const gen& args, const eval_context* ctx);

// border(M, v): M with v appended as its last column; "Bad Argument Value"
// unless M is a matrix and v a list, "Invalid dimension" unless v has one
// entry per row.
gen cmd_border(const gen& args);

}  // namespace zarn
