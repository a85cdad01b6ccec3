// Plots of one-variable data and of grouped data: the box-and-whisker
// figure (boxwhisker, also moustache), the cumulative frequency polygon
// (cumulated_frequencies) and the density histogram (histogram).
//
// Points are complex numbers x + i*y with double parts. Classes are
// intervals a..b or class centres; a centre stands for the class of width
// class_size around it. Classes are half-open, [lo, hi).
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

extern function_ref fn_boxwhisker, fn_moustache, fn_histogram, fn_cumulated_frequencies;

// boxwhisker(data [, band] [, display options]): one box per variable of
// the data (a list, the columns of a matrix, or values and frequencies),
// from the five values of quartiles. The boxes fill the middle halves of n
// equal slices of the band, the first in the upper slice. The band is an
// interval a..b (horizontal boxes), x = a..b (vertical boxes) or another
// variable = a..b (horizontal), by default the window band window_ymin .. window_ymax of the plot window.
// The result is the sequence of four objects per box: the lower whisker,
// the closed box, the median bar and the upper whisker. A band whose ends
// are not real numbers raises "Bad Argument Value"; the errors of
// quartiles pass through.
gen cmd_boxwhisker(const gen& args, const eval_context* ctx);

// cumulated_frequencies(table), (table, class minimum) or (classes,
// frequencies): one polygonal line per frequency column of the table (rows
// [class, f1, f2, ...]), from height 0 at the left end of the first class
// (the least left end of interval classes, the class minimum for centres)
// to height 1 at the right end of the last, in the colour of its column
// number. A table that is not a matrix of at least two columns, classes or
// frequencies that are not real numbers, a negative frequency or a column
// of total 0 raise "Bad Argument Value".
gen cmd_cumulated_frequencies(const gen& args, const eval_context* ctx);

// The density bars of data: a bar's height is its count divided by the
// total count and by its width, so that the bars' total area is 1. Raw data
// (a list, or a matrix of one-entry rows) are counted in the classes
// k*width + start .. (k+1)*width + start from the class of the least value
// to the class of the greatest, every class between them included; the
// result is a sequence of bars. A matrix of rows [class, count] gives one
// bar per row, in a list. A width that is not a positive real number (or
// one that would make more classes than the class table holds), or a
// table whose counts are not non-negative real numbers of positive total,
// raise "Bad Argument Value", as does a class interval whose ends are not
// real numbers with lo < hi; a class that is neither an interval nor a real
// centre raises "Bad Argument Type". Raw data with no real value raise
// "Invalid dimension".
gen histogram_core(const gen& data, double start, double width, const vecteur& attributes,
                   const eval_context* ctx);

// histogram(data), histogram(data, start, width), histogram(table of
// [centre, count] rows, start), histogram(values, counts), each with
// display options after the data. The class settings class_minimum and
// class_size give the start and the width when none is given; centres
// become the contiguous classes from the start (class_centres_to_intervals),
// classes typed as intervals keep their ends.
gen cmd_histogram(const gen& args, const eval_context* ctx);

}  // namespace zarn
