// Frequency tables of one-variable data grouped into classes: the command
// classes and the readers it shares with the histogram.
//
// Classes are half-open intervals [lo, hi): a value equal to the upper end
// of a class belongs to the next one. The classes are either given (as
// intervals, or as centres made into contiguous intervals), or made from a
// start and a width, by default the class settings of the plot window
// (class_minimum and class_size). A row of the table is [class interval, count].
#pragma once

#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The data as increasing doubles: a list, or a matrix of one-entry rows
// (its column; rows of another length raise "Invalid dimension"); any other
// value counts as the one-element list of it. Entries that do not evaluate
// to real numbers are left out; empty data, or data of which nothing is
// left, raise "Invalid dimension".
std::vector<double> data_to_sorted_doubles(const gen& data, const eval_context* ctx);

// The rows [interval, count] of the given intervals, in their order, as
// typed: each interval counts the values v of data (of its first column
// for a matrix) with lo <= v < hi, on its own, so that intervals in any
// order, overlapping or not, get their own counts. An entry that is not an
// interval with real ends raises "Bad Argument Value".
gen class_counts_by_intervals(const gen& data, const vecteur& intervals, const eval_context* ctx);

// The rows [lo .. hi, count] of the classes k*width + start .. (k+1)*width +
// start (double ends) from the class of the least value to that of the
// greatest. Data is a list or a one-column matrix, counted with integer
// counts, or a matrix of rows [value, weight, ...], whose weights are added
// (exactly when exact) and whose values must all be real numbers. Empty
// data give the empty list. A width that is not a positive real number
// raises "Bad Argument Value": it would make no classes, or infinitely many.
gen class_table(const gen& data, double start, double width, const eval_context* ctx);

// classes(data), classes(data, intervals), classes(data, x, centres) (the
// class intervals of the centres, with their own start; x is not used) or
// classes(data, start, width). Other sequences, or data that is not a list,
// raise "Bad Argument Value". The result is a list of [interval, count].
gen cmd_classes(const gen& args, const eval_context* ctx);

}  // namespace zarn
