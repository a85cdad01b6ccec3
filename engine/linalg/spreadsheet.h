// Spreadsheets: a _VECT of subtype VECT_SPREADSHEET whose cells are lists
// [formula, value, state].
#pragma once

#include "values/vecteur.h"

namespace zarn {

// Recomputes the cells of sheet in place, row by row, column by column.
void spreadsheet_recompute(vecteur& sheet, const eval_context* ctx);

}  // namespace zarn
