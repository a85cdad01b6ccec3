// The statistical charts: listplot (polygonal line through values or
// points), camembert (pie charts), bar_plot (bar charts) and plotarea (the
// filled region under a graph, or of a polygon, with its area). They only
// build graphic objects; plane points are complex numbers x + i y.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// listplot(L [, options]): the open polygonal line (a group) through the
// elements of L, a pair [x, y] giving x + i y and any other value y the
// point (j + o) + i y at its position j, o = 0 in the own syntax and 1 in
// the others. listplot(start, Y) numbers the values from start;
// listplot(y_a, y_b, ...) and listplot([y_a], [y_b], ...) take the
// arguments as the values. A non-list or empty argument is a bad argument
// value, a list element that is not a pair "Invalid dimension".
gen cmd_listplot(const gen& args, const eval_context* ctx);

// The data of a chart: the series (lists of values, a title string first
// when the series has one), the labels (one per value position) and the
// attribute list (entry 0 the display word, the session default with the
// filled bit before the options are read). A 2-row matrix is read by rows,
// any other matrix by columns: with two, labels and one series (swapped
// when the series starts with a string); with three or more, the labels
// column (whose entry 1 must be a string) and one titled series per further
// column. Another list is one series with empty labels.
void chart_data_parse(const gen& args, vecteur& series, vecteur& labels, vecteur& attributes,
                      const eval_context* ctx);

// camembert(data [, options]): one pie per series, four to a row 5 units
// apart, each slice an arc circle([c - 1, c + 1], m, m + 2 pi v / T) of the
// circle of radius 1 around the pie's centre c, from the angle 0 on the
// right, turning counter-clockwise, with the legend "label:p%". A plain
// list of the objects; a negative value raises "Negative value encoutered
// Error: Bad Argument Value".
gen cmd_camembert(const gen& args, const eval_context* ctx);

// bar_plot(data [, options]): one filled closed rectangle, 0.8 wide, from
// the axis to the height of each value, series after series (series s
// starts at the abscissa s N). A plain list of the objects.
gen cmd_bar_plot(const gen& args, const eval_context* ctx);

// plotarea(P) of a polygon (a list of points or a polygon object): P
// filled, with its area as legend. plotarea(f, x = a..b) with the exact
// area (Romberg) and plotarea(f, x = a..b, n [, rule]) with the sum of a
// quadrature rule over n steps: the sequence (region, graph of f).
gen cmd_areaplot(const gen& args, const eval_context* ctx);

// The area of the polygon through the vertices (complex numbers) in
// order, closed from the last vertex back to the first (a repeated first
// vertex adds nothing): the absolute value of the shoelace sum. A vertex
// that is a list (no plane point) is a bad argument value.
gen polygon_area(const vecteur& vertices, const eval_context* ctx);

// The quadrature rules of plotarea, by their codes (the scanner's
// trapezoid, right_rectangle, left_rectangle and middle_point).
enum area_rule_code : int {
  area_rule_trapezoid = 19,
  area_rule_right_rectangle = 20,
  area_rule_left_rectangle = 21,
  area_rule_middle_point = 22
};

// The sum of the rule over n equal steps of [a, b] (n >= 1), f evaluated
// approximately at the points of x; the points of the approximating graph
// (x + i f(x) corners of the rectangles, or the trapezoids' vertices) are
// appended to outline, from a to b. A rule other than the four codes is a
// bad argument value.
gen area_rule_sum(const gen& f, const gen& x, const gen& a, const gen& b, int n, int rule, vecteur& outline,
                  const eval_context* ctx);

}  // namespace zarn
