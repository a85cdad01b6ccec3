/*
 * Turns the accepted argument shapes into a data matrix with column roles, and class centres into
 * adjoining intervals. The two-variable reader settles only the shape; whether the column numbers
 * fit the matrix is a separate check that has to run before the columns are indexed. The interval
 * command sorts out its arguments and leaves the arithmetic to a helper that carries each upper
 * bound over as the next lower one. Row ordering rests on a comparator that falls back to a total
 * order when the values cannot be compared.
 */
#include "stats/data_arguments.h"

#include <algorithm>
#include <cmath>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "linalg/diagonal.h"
#include "prog/program_builders.h"
#include "values/construct.h"
#include "values/errors.h"

namespace zarn {


namespace {

// The double-entry table of (xs, ys, frequencies): row 0 is [0, ys...],
// row r is [xs[r-1], frequencies[r-1]...].
vecteur double_entry_table(const vecteur& xs, const vecteur& ys, const vecteur& frequencies) {
  // For xs [1,2], ys [5,6] and frequencies [[3,0],[0,4]] the table is [[0,5,6],[1,3,0],[2,0,4]].
  // The leading 0 only fills the corner, so that the y values line up with their frequency
  // columns.
  vecteur table;
  table.reserve(xs.size() + 1);
  vecteur head;
  head.reserve(ys.size() + 1);
  head.push_back(gen(0));
  vecteur_append(head, ys);
  table.push_back(gen_from_vecteur(std::move(head)));
  for (std::size_t r = 0; r < xs.size(); ++r) {
    vecteur row;
    row.reserve(ys.size() + 1);
    row.push_back(xs[r]);
    vecteur_append(row, frequencies[r].vect());
    table.push_back(gen_from_vecteur(std::move(row)));
  }
  return table;
}

// (xs, ys, frequencies) as a double-entry table; false when the
// frequencies do not have one row per x and one column per y.
bool read_frequency_table(const vecteur& elements, gen& data) {
  const vecteur& xs = elements[0].vect();
  const vecteur& ys = elements[1].vect();
  gen frequencies = elements[2];
  // A flat list such as [3,4] becomes [[3,0],[0,4]], which gives the i-th x and i-th y the i-th
  // frequency and every other pair 0.
  if (!gen_is_matrix(frequencies)) frequencies = cmd_diag(frequencies);
  int rows = 0, cols = 0;
  matrix_dimensions(frequencies.vect(), rows, cols);
  // On a mismatch data is left untouched, and the caller goes on to read the three elements as
  // lists of equal length.
  if (static_cast<std::size_t>(rows) != xs.size() || static_cast<std::size_t>(cols) != ys.size()) return false;
  data = gen_from_vecteur(double_entry_table(xs, ys, frequencies.vect()));
  return true;
}

bool is_nonempty_matrix(const gen& g) { return g.type == _VECT && vecteur_is_matrix(g.vect()); }

}  // namespace

void two_variable_data_read(const gen& args, gen& data, two_variable_columns& columns, const eval_context* ctx) {
  columns = two_variable_columns();
  if (is_sequence(args) && !args.vect().empty()) {
    const vecteur& elements = args.vect();
    if (elements[0].type != _VECT) raise_bad_argument_value(ctx);
    // Three lists are tried as a frequency table first; the transpose below would otherwise take
    // the third list as one more variable.
    if (elements.size() == 3 && elements[1].type == _VECT && read_frequency_table(elements, data)) {
      columns.weights = -2;
      return;
    }
    if (elements.size() >= 2 && elements[1].type != _SMALLINT_) {
      // Lists of equal length, one per variable: their transpose holds one
      // observation per row.
      if (!vecteur_is_matrix(elements)) raise_bad_argument_value(ctx);
      data = gen_from_vecteur(matrix_transpose(elements));
    } else if (elements.size() >= 2) {
      // (matrix, xcol [, ycol [, weights]]): the column numbers are
      // immediate integers; anything else after the matrix is refused
      // rather than ignored.
      if (elements.size() > 4) raise_bad_argument_value(ctx);
      for (std::size_t i = 2; i < elements.size(); ++i)
        if (elements[i].type != _SMALLINT_) raise_bad_argument_value(ctx);
      columns.xcol = elements[1].val;
      if (elements.size() > 2) columns.ycol = elements[2].val;
      if (elements.size() > 3) columns.weights = elements[3].val;
      // A negative x column overrides any weights column given in the call.
      if (columns.xcol < 0) columns.weights = -2;
      data = elements[0];
    } else {
      data = elements[0];
    }
    if (!is_nonempty_matrix(data)) raise_bad_argument_value(ctx);
    return;
  }
  if (!is_nonempty_matrix(args)) raise_bad_argument_value(ctx);
  data = args;
  const vecteur& first = args.vect().front().vect();
  if (first.size() > 2) columns.weights = 2;
  // Tested after the width, so that a string in the corner makes a table of a matrix with three or
  // more columns too.
  if (!first.empty() && first.front().type == _STRING) columns.weights = -2;
}

void check_two_variable_columns(const vecteur& data, const two_variable_columns& columns, const eval_context* ctx) {
  int rows = 0, cols = 0;
  matrix_dimensions(data, rows, cols);
  // -1 (no weights) and -2 (a table) are the only negative weight columns.
  if (columns.weights < -2) raise_invalid_dimension(ctx);
  // A table returns before the column checks, since its xcol may be the negative number that
  // selected this mode.
  if (columns.table()) {
    if (rows < 2 || cols < 2) raise_invalid_dimension(ctx);
    return;
  }
  const auto inside = [cols](int c) { return c >= 0 && c < cols; };
  if (!inside(columns.xcol) || !inside(columns.ycol) || (columns.weights >= 0 && !inside(columns.weights)))
    raise_invalid_dimension(ctx);
}

bool stats_real_double(const gen& g, double& out, const eval_context* ctx) {
  const gen approx = gen_evalf_double(g, 1, ctx);
  if (approx.type != _DOUBLE_ || !std::isfinite(approx.dbl)) return false;
  out = approx.dbl;
  return true;
}

vecteur class_centres_to_intervals(const vecteur& centres, const gen& start, bool start_given,
                                   const eval_context* ctx) {
  if (centres.size() < 2) raise_bad_argument_value(ctx);
  double from = 0;
  if (start_given) {
    if (!stats_real_double(start, from, ctx)) raise_bad_argument_value(ctx);
  } else {
    double c0 = 0, c1 = 0;
    if (!stats_real_double(centres[0], c0, ctx) || !stats_real_double(centres[1], c1, ctx))
      raise_bad_argument_value(ctx);
    // Half the first gap is taken as the half-width of the first class. Centres 1, 3, 5 start at 1
    // - 2/2 = 0 and give the intervals 0 to 2, 2 to 4 and 4 to 6.
    from = c0 - (c1 - c0) / 2;
  }
  vecteur intervals;
  intervals.reserve(centres.size());
  for (const gen& centre : centres) {
    double c = 0;
    if (!stats_real_double(centre, c, ctx)) raise_bad_argument_value(ctx);
    const double to = 2 * c - from;
    // Centres 1, 3, 4 fail here: the third interval would start at 4 and end at 2*4 - 4 = 4. The
    // negated comparison also refuses a NaN bound.
    if (!(to > from)) raise_bad_argument_value(ctx);
    intervals.push_back(interval_make(gen(from), gen(to)));
    from = to;
  }
  return intervals;
}

gen cmd_center2interval(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_type(ctx);
  // Only a sequence of exactly two elements carries a start; any other list is itself taken as the
  // centres.
  if (is_sequence(args) && args.vect().size() == 2) {
    const gen& centres = args.vect()[0];
    double start = 0;
    // Testing the start here makes a bad one a type error; the helper would report it as a bad
    // value.
    if (centres.type != _VECT || !stats_real_double(args.vect()[1], start, ctx)) raise_bad_argument_type(ctx);
    return gen_from_vecteur(class_centres_to_intervals(centres.vect(), args.vect()[1], true, ctx), VECT_SEQUENCE);
  }
  return gen_from_vecteur(class_centres_to_intervals(args.vect(), gen(0), false, ctx), VECT_SEQUENCE);
}

bool rows_by_first_less(const gen& a, const gen& b) {
  const gen& x = a.type == _VECT && !a.vect().empty() ? a.vect().front() : a;
  const gen& y = b.type == _VECT && !b.vect().empty() ? b.vect().front() : b;
  const gen less = gen_less(x, y, nullptr);
  // Only a plain 0 or 1 counts as a decision; any other result, such as a comparison left
  // symbolic, goes on to the total order.
  if (less.type == _SMALLINT_ && (less.val == 0 || less.val == 1)) return less.val == 1;
  return gen_order_less(x, y);
}

void sort_rows_by_first(vecteur& rows) { std::stable_sort(rows.begin(), rows.end(), rows_by_first_less); }

}  // namespace zarn
