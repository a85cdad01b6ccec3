// Spreadsheets: a _VECT of subtype VECT_SPREADSHEET whose cells are lists
// [formula, value, state] (state 0 pending, 1 being computed, 2 done).
// Cell names such as B3 in a formula become references cell([row offset],
// [column offset]); a formula that holds one is marked with the subtype
// SYMB_SPREADSHEET_FORMULA, which the evaluator leaves alone. The cells are
// computed only when the sheet itself is evaluated: each formula through
// protected evaluation, after the cells it refers to.
#pragma once

#include <string>

#include "values/vecteur.h"

namespace zarn {

// Reads the letters of a column name (A..Z, a..q; bijective base 26, A is
// column 0); the number of letters read.
int column_letters_to_index(const std::string& name, int& column);
// The name of column `column` (>= 0), the inverse of the above: A..Z for
// 0..25, then AA (26), AB (27), ..., BA (52), ..., ZA (676), ... The one
// naming of columns: cell references print with it, and so do the column
// heads of the exported tables.
std::string column_index_to_letters(long long column);
// An identifier such as B3 (rows 0-based in the own syntax mode, 1-based in
// the others) as a column and a row.
bool cell_name_to_coordinates(const gen& g, int& column, int& row, const eval_context* ctx);
// The formula of the cell (i, j) with its cell names replaced by references.
gen spreadsheet_translate_names(const gen& formula, int i, int j, const eval_context* ctx);
// Every cell made [formula, value, state] and its names translated; short
// rows are completed with empty cells.
void spreadsheet_prepare(vecteur& sheet, const eval_context* ctx);
// Every cell value computed in row-major order. A cell of a reference cycle
// gets the text "Recursive eval", a chain of references too long for the
// stack "Too many recursions".
void spreadsheet_eval(vecteur& sheet, const eval_context* ctx);
// spreadsheet_prepare then spreadsheet_eval.
void spreadsheet_recompute(vecteur& sheet, const eval_context* ctx);

}  // namespace zarn
