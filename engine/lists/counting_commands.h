// Counting over lists and matrices: count_eq, count_sup and count_inf count
// the elements equal to, greater than or less than a value, count sums the
// values of a function over the elements. All four look through nested
// lists at every depth; the function value row or col as a third argument
// counts per row or per column of a matrix.
#pragma once

#include "values/gen.h"

namespace zarn {

// How count_compare compares an element e with the value v.
enum count_kind { count_equal = 0, count_greater = 1, count_less = 2 };

// The number of elements e of data (nested lists counted through) with
// e = v, e > v or e < v; with option the function value row (or col), the
// list of those numbers per row (per column) of the matrix data. A
// comparison that evaluates to anything but 1 counts 0. row or col on data
// that is not a matrix raises "Bad Argument Type", as does a kind that is
// not one of count_kind.
gen count_compare(const gen& v, const gen& data, const eval_context* ctx, int kind, const gen& option);
// The sum, from the integer 0, of f(e) over the elements e of data (nested
// lists summed through); with row, the list of those sums per element of
// the list data; with col, per column of the matrix data (else "Bad
// Argument Type"). f(data) when data is not a list.
gen count_apply(const gen& f, const gen& data, const eval_context* ctx, const gen& option);

// count_eq(v, data[, option]), count_sup(...), count_inf(...) and
// count(f, data[, option]). An argument that is not a list of at least two
// elements gives the command's own unevaluated node.
gen cmd_count_eq(const gen& args, const eval_context* ctx);
gen cmd_count_sup(const gen& args, const eval_context* ctx);
gen cmd_count_inf(const gen& args, const eval_context* ctx);
gen cmd_count(const gen& args, const eval_context* ctx);

}  // namespace zarn
