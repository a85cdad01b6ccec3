// Descriptive statistics of one-variable data: mean (also moyenne),
// variance, stddev (also ecart_type) and stddevp (also stdDev and
// ecart_type_population). Exact data give exact results, doubles doubles,
// symbolic entries symbolic expressions.
//
// The data is a list (one result), a matrix (one result per column, as a
// list), any other value (the one-element list of it), or the weighted
// form, a sequence:
// - (values, weights), two lists of equal length;
// - (M, c): the values in column c of the matrix M, the weights in c + 1;
// - (M, c, w): the values in column c, the weights in column w.
// In the weighted form a value that is an interval a .. b is a class and
// counts as its centre (a + b)/2.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The statistic that a kind selects (shared with the row statistics of
// matrices, stats/matrix_row_statistics.h).
enum statistic_kind : int {
  statistic_mean = 0,
  statistic_stddev = 1,             // divisor n (or the sum of the weights)
  statistic_stddev_less_one = 2,    // divisor n - 1 (or the sum of the weights minus 1)
  statistic_variance = 3            // divisor n (or the sum of the weights)
};

gen cmd_mean(const gen& args, const eval_context* ctx);
gen cmd_variance(const gen& args, const eval_context* ctx);
gen cmd_stddev(const gen& args, const eval_context* ctx);
// The standard deviation with the divisor n - 1 (the sum of the weights
// minus 1).
gen cmd_stddevp(const gen& args, const eval_context* ctx);

// The weighted form, args a sequence: fewer than two elements, a column
// number after something that is not a matrix, raise "Bad Argument Value".
gen stats_weighted_args(const gen& args, int kind, const eval_context* ctx);

// The statistic of the values in element value_column of columns weighted
// by element weight_column. A column number outside columns raises
// "Invalid dimension"; columns that are not lists, or values and weights
// of different shape or length, "Bad Argument Value". The products of a
// value list that is a matrix with its weights are taken entry by entry,
// so that every column of the values gets its own statistic.
gen stats_weighted(const vecteur& columns, int kind, int value_column, int weight_column, const eval_context* ctx);

}  // namespace zarn
