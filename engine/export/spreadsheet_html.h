// A spreadsheet as an HTML table with lettered column heads and numbered
// rows (from 0), each cell showing its formula as escaped text or its
// value as a MathML formula; and the command spread2mathml, which wraps the
// table in the XHTML document of the MathML writer.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The table of the rows of a spreadsheet (each row a list of cells, each
// cell a list [formula, value, ...]). mode 0 writes every cell's formula as
// text, printed relative to its cell; any other mode its value as MathML;
// the mode is also the position of the cell element written. The column
// count is the length of the first row; a shorter row, or a cell without
// that element, raises the indexing error. Column widths are written up to
// 50 columns: a data column twice as wide as the row-number column.
// "<p>empty_spread</p>" for no rows.
std::string spreadsheet_to_html_table(const vecteur& rows, int mode, const eval_context* ctx);
// The table in the MathML writer's XHTML document.
std::string spreadsheet_document(const vecteur& rows, int mode, const eval_context* ctx);

// spread2mathml(sheet, mode) and spread2mathml(sheet, mode, file): the
// document of the sheet's table, with values (mode 1) or formulas (any
// other mode), as a string; or written to the file (the whole document or
// nothing) with the result 1. Anything else gives the string "syntax
// error". Writing a file is refused in secure mode; a file that cannot be
// written raises "Unable to open file " + its name (bad argument value).
gen cmd_spread2mathml(const gen& args, const eval_context* ctx);

}  // namespace zarn
