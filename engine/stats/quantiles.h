// Order statistics of one-variable data: median, quartile1, quartile3,
// quantile and quartiles.
//
// The data is a list (any other value counts as the one-element list of
// it), a matrix (each column a variable, one result per column), or two
// arguments (values, frequencies). Lists and matrices are sorted as doubles
// and the element at a truncated index is picked: no two elements are ever
// averaged, so the median of an even number of values is the lower of the
// two middle ones. With frequencies the result is the first value, in
// increasing order, whose cumulative frequency reaches the requested share
// of the total; it is the value as typed, exact when it was exact.
//
// Data with no observation, entries that are not real numbers and
// frequency tables that are not two lists of equal length with real
// non-negative frequencies of positive sum raise "Bad Argument Value".
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Index floor((n-1)/2), floor((n-1)/4) and floor(3(n-1)/4) of the n sorted
// observations: a double for a list, the list of one double per column for
// a matrix; shares 0.5, 0.25 and 0.75 with frequencies (undef when the two
// arguments are no frequency table: median(x, y)).
gen cmd_median(const gen& args, const eval_context* ctx);
gen cmd_quartile1(const gen& args, const eval_context* ctx);
gen cmd_quartile3(const gen& args, const eval_context* ctx);

// quantile(data, q) or quantile(values, frequencies, q), q a double with
// 0 <= q < 1: the row of index trunc(q*(n-1)) of the sorted data (the
// one-element list [x] for a list), or the weighted quantile. A level that
// is not a double (an exact 1/2 included) or data that is not a list raise
// "Bad Argument Value"; a level outside [0, 1) " Error: Invalid dimension".
gen cmd_quantile(const gen& args, const eval_context* ctx);

// The minimum, the two quartiles, the median and the maximum: the five
// rows [[min], [Q1], [median], [Q3], [max]] for a list, five rows of one
// entry per column for a matrix, the flat list of five values with
// frequencies.
gen cmd_quartiles(const gen& args, const eval_context* ctx);

// The weighted quantile of level q of a table, either two rows [values,
// frequencies] or rows [value, frequency]; undef for a table that is not
// one: not a matrix, rows not of two entries, a value or frequency that is
// not a real number, a negative frequency, no observation at all.
gen weighted_quantile(const vecteur& table, double q, const eval_context* ctx);

}  // namespace zarn
