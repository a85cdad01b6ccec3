// SVG of graphic objects: segments, lines and half-lines cut at the plot
// window, vectors drawn as arrows, points drawn as crosses, circles, sampled curves as chains of
// quadratic Bezier arcs, polygons and polylines, with text labels for
// their legends; and the frame of an SVG document around them.
//
// Element coordinates are those of the plane geometry itself (x is the
// real part, y the imaginary part of a point). The document head opens a
// group that flips the page so that these coordinates are used as they
// are; the labels are placed in page coordinates and go after that group
// closes. So one document's SVG is two texts, its elements and its labels
// (svg_text).
//
// Every element is coloured from the context's default graphic attributes
// (svg_colour_name), except that an object whose display word has the
// filled bit is drawn with that word: its polygons are filled with the
// colour of the word's colour field (svg_fill_colour). Sizes follow the plot window (current_plot_window(),
// read at each call): with dx = xmax - xmin and dy = ymax - ymin, the
// stroke width ((xmax + ymax) - xmin - ymin) / 500 for segments, circles
// and polygons, dx / 250 for curves, the cross half-size dx / 100 for
// points, the label offset dx / 50 and the label font size 0.03 dy.
//
// Numbers are written in the C locale (c_locale_number): a coordinate
// that is not a finite real number once approximated raises
// "SVG coordinate " + its printed form + " Error: Bad Argument Type".
// Errors of evaluation and of indexing (a geometry with missing elements)
// propagate to the caller.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The SVG of one document being built.
struct svg_text {
  std::string elements;  // in the geometry's coordinates
  std::string labels;    // <text> elements in page coordinates
};

inline constexpr char svg_namespace[] = "http://www.w3.org/2000/svg";
// The end of an SVG document, after svg_document_tail and the labels.
inline constexpr char svg_document_end[] = "</svg>";

// The colour keyword of a colour word: 0 "black", 1 "red", 2 "green",
// 3 "yellow", 4 "blue", any other value (one that also carries a line
// width, for example) "black".
std::string svg_colour_name(int attributes);
// The fill of a closed polygon whose word has the filled bit: the colour
// keyword of its colour field, or for the colour ramp of density plots
// (256 the background, white; 257 .. 361 blue through green to red) an
// rgb() colour.
std::string svg_fill_colour(int attributes);
// The reverse table, with the French names: "black"/"noir" 0, "red"/"rouge"
// 1, "green"/"vert" 2, "yellow"/"jaune" 3, "blue"/"bleu" 4, other texts 0.
int colour_index_of_name(const std::string& name);

// The SVG elements of a graphic object, a node of pnt whose argument is
// [geometry, attributes, legend, ...]: the legend (printed) is read only
// when there are exactly three elements. The geometry is a geometric list
// (vect2svg), a node of curve, pnt, segment, line, half_line or circle, or
// any other value, drawn as a point. "undef" for a node of another
// operator. Labels go to `labels`.
std::string graphic_node_to_svg(const symbolic_node& s, std::string& labels, const eval_context* ctx);
// A geometric list by its subtype: a pnt list (its first element drawn),
// a group of vertices (polyline_to_svg), a line, a half-line or a vector
// (an arrow) of its first two elements, or, with more than two elements,
// the polyline through them; "error" for a value that is not a list,
// "vect2svg error" for any other subtype.
std::string vect2svg(const gen& g, int attributes, const std::string& legend, std::string& labels,
                     const eval_context* ctx);
// A graphic object, or the concatenation over the graphic objects of a
// list (other elements skipped); "error" for anything else.
std::string value_to_svg(const gen& g, std::string& labels, const eval_context* ctx);

// The element writers. The points are complex numbers, or expressions that
// approximate to them. Each writer labels its element with legend, unless
// legend is empty.
//
// A line element from a to b, labelled at b.
std::string segment_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend,
                           std::string& labels, const eval_context* ctx);
// The line through a and b, cut at the window's left and right sides (top
// and bottom for a vertical line), labelled at the right (top) end.
std::string line_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend, std::string& labels,
                        const eval_context* ctx);
// The ray from a through b, cut at the window.
std::string half_line_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend,
                             std::string& labels, const eval_context* ctx);
// The arrow from a to b: the segment, labelled at b, and two strokes of
// its head (none for a vector of length 0).
std::string vector_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend,
                          std::string& labels, const eval_context* ctx);
// A cross of two diagonals around p, labelled at p.
std::string point_to_svg(const gen& p, int attributes, const std::string& legend, std::string& labels,
                         const eval_context* ctx);
// The circle of diameter [a, b], labelled at its rightmost point.
std::string circle_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend,
                          std::string& labels, const eval_context* ctx);
// A path M q0 Q q1 , q2 Q q3 , q4 ... through the sampled points (a list),
// the last point repeated to complete the last arc; labelled at the first
// point inside the window (bounds included), if any. Empty text for no
// points.
std::string curve_to_svg(const gen& points, int attributes, const std::string& legend, std::string& labels,
                         const eval_context* ctx);
// A polygon when the evaluated vertex list is closed (its first and last
// vertices equal, the last one kept), else a polyline; labelled at the last
// vertex. A polygon of a word with the filled bit is drawn and filled in
// svg_fill_colour, any other shape is drawn as its outline. Empty text for
// no vertices.
std::string polyline_to_svg(const gen& group, int attributes, const std::string& legend, std::string& labels,
                            const eval_context* ctx);
// Appends the <text> element of legend at point p to labels; nothing for
// an empty legend. A legend that starts with a double quote (the printed
// form of a string) loses its first and last characters, in place.
void label_to_svg(const gen& p, std::string& legend, int attributes, std::string& labels,
                  const eval_context* ctx);

// Grid steps for the window sizes: the integer part of 10^(e - 1), e being
// log10 of the size truncated toward zero, 1 when that is 0 (or the size
// is not a positive finite number), times 5 when size / step > 25. So
// 10 gives 1, 100 gives 10, 30 gives 5, 0.5 gives 1.
void grid_tick_steps(double dx, double dy, double& xstep, double& ystep);

// The head of an SVG document of width_cm x height_cm (the shorter side
// scaled to the window's proportions): the XML declaration, the svg element
// with a viewBox of the window and margins of a tenth of its size (twice
// that on the right, for the tick labels), the flipped group, the grid
// (navy major lines every 5 steps, dashed blue minor lines) and the
// window's frame.
std::string svg_document_head(double width_cm, double height_cm);
// Closes the flipped group with white masks over the margins, then writes
// the tick labels of both axes.
std::string svg_document_tail();
// A whole document of width_cm x height_cm: head, the elements, tail, the
// labels and the end.
std::string svg_document(const svg_text& svg, double width_cm, double height_cm);

}  // namespace zarn
