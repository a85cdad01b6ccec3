// Plots of tables of observations: scatterplot (one point per observation),
// polygonplot (the polygonal line of each series) and polygonscatterplot
// (both). The first column of the table is x, every further column one
// series in its own colour; a heading row of texts names the series.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The objects of a table given as a matrix of rows [x, y_1, y_2, ...] or as
// two lists (xs, ys), followed by display options: per series, with points,
// one point x + i y per row in x order (the first row's carries the series
// legend when there is no line), then with polygon its open polygonal line.
// The series colours are 0, 1, ..., 6, 8, 9, ... unless the table has two
// columns (then the options' word) or the options give a list of words; a
// text cell names its series, an equation cell gives it options. The
// sequence of the objects, except the single line of polygonplot on two
// columns. Data that is not a table of two or more columns, or two lists of
// different lengths, is a bad argument value.
gen stats_table_plot(const gen& args, bool polygon, bool points, const eval_context* ctx);

gen cmd_scatterplot(const gen& args, const eval_context* ctx);
gen cmd_polygonplot(const gen& args, const eval_context* ctx);
gen cmd_polygonscatterplot(const gen& args, const eval_context* ctx);

}  // namespace zarn
