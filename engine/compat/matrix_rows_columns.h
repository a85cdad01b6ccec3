// Deleting rows or columns of a matrix (delrows, delcols) and appending a
// column (border). Row and column numbers count from 0 in the engine's own
// syntax mode and from 1 in the others.
#pragma once

#include "values/gen.h"

namespace zarn {

// args = (M, a..b) with integer ends: M without its rows (columns when
// columns is set) a to b, both included, as a list of plain lists.
// Another shape is a bad argument type; a range outside M or with b < a
// an invalid dimension.
gen matrix_delete_range(const gen& args, bool columns, const eval_context* ctx);
gen cmd_delrows(const gen& args, const eval_context* ctx);
gen cmd_delcols(const gen& args, const eval_context* ctx);
// border(M, v): M with v appended as a last column. Not a matrix and a
// list: bad argument value; v not of M's number of rows: invalid dimension.
gen cmd_border(const gen& args);

}  // namespace zarn
