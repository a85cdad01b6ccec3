// The shapes of statistical data as users type them, and the readers that
// turn them into the working form of the statistics commands: two-variable
// data (regressions, covariance, correlation), class centres made into
// class intervals (also the command center2interval), and the order of
// table rows sorted by their first entry.
//
// Two-variable data is read into a data matrix and three column roles:
// xcol and ycol (the columns of x and y) and weights: -1 every row weighs
// 1, k >= 0 column k holds the frequency of the row, -2 the data
// is a double-entry table, whose row 0 holds the y values from column 1 on,
// whose column 0 holds the x values from row 1 on, and whose inner cell
// [r][c] is the frequency of the pair (x of row r, y of column c).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The column roles of two-variable data.
struct two_variable_columns {
  int xcol = 0;
  int ycol = 1;
  int weights = -1;
  bool table() const { return weights == -2; }
};

// Reads two-variable data:
// - a matrix alone: rows [x, y] (two columns, no weights), rows
//   [x, y, n, ...] (the third column holds the weights), or a double-entry
//   table when its top-left cell is a string;
// - (xs, ys, frequencies), the frequencies a list of one per pair (the
//   diagonal table) or a matrix of len(xs) rows and len(ys) columns: the
//   double-entry table built from them, its top-left cell 0;
// - (xs, ys, ...) lists of equal length: the observations, one per row;
// - (matrix, i [, j [, k]]) with immediate integers: x in column i, y in
//   column j (default 1), the weights in column k (default -1, none); a
//   negative i makes the matrix a double-entry table.
// data becomes a non-empty matrix. Anything else raises "Bad Argument
// Value". The column numbers are checked by check_two_variable_columns.
void two_variable_data_read(const gen& args, gen& data, two_variable_columns& columns, const eval_context* ctx);

// Raises "Invalid dimension" when a column number of the rows mode lies
// outside the rows of data (negative ones included), when the weights
// column is below -2, or when a double-entry table has fewer than two rows
// or two columns.
void check_two_variable_columns(const vecteur& data, const two_variable_columns& columns, const eval_context* ctx);

// The contiguous class intervals centred on the centres: the first starts
// at start when start_given, else at c0 - (c1 - c0)/2; each ends at
// 2c - (its start) and the next starts there. Both ends are doubles. Fewer
// than two centres, a centre or start that does not evaluate to a real
// double, or an interval that does not end after its start (centres that do
// not increase fast enough) raise "Bad Argument Value".
vecteur class_centres_to_intervals(const vecteur& centres, const gen& start, bool start_given,
                                   const eval_context* ctx);

// center2interval(centres) or center2interval(centres, start): the
// sequence of the class intervals. A non-list argument, a start that does
// not evaluate to a double or centres that are not a list raise "Bad
// Argument Type".
gen cmd_center2interval(const gen& args, const eval_context* ctx);

// Comparator of table rows by their first entries: a[0] < b[0] when the
// value arithmetic decides it, else the total order of values. Rows that
// are not lists compare as their own first entries.
bool rows_by_first_less(const gen& a, const gen& b);

// Sorts the rows by rows_by_first_less. The sort is stable, so that a
// comparator that mixes the numeric and the total order cannot lead it
// outside the rows.
void sort_rows_by_first(vecteur& rows);

// The value of g as a real double (a long float rounded), false when g
// does not evaluate to a finite real number.
bool stats_real_double(const gen& g, double& out, const eval_context* ctx);

}  // namespace zarn
