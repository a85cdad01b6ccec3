/*
 * Converts graphic values into SVG text in the coordinates of the plot window. value_to_svg hands
 * each object to graphic_node_to_svg, which settles colour and legend and picks a drawing
 * function, going through vect2svg for lists. Shapes are returned as elements for a group that
 * svg_document_head opens with the y axis flipped, while legends are appended to a separate labels
 * string, placed after svg_document_tail has closed that group, so that text is not mirrored. The
 * current plot window is read anew at each step, so it must stay the same from the first element
 * to the tail.
 */
#include "export/svg.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/index.h"
#include "arith/parts.h"
#include "export/xml_text.h"
#include "input/name_table.h"
#include "plot/function_plots.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The plot window as it is at the time of a call.
struct plot_window {
  double xmin, xmax, ymin, ymax;
  double dx() const { return xmax - xmin; }
  double dy() const { return ymax - ymin; }
};

// Copies by field name, because the order here, both x bounds and then both y bounds, is the one
// the braces rely on.
plot_window current_window() {
  const plot_window_record& w = current_plot_window();
  return {w.xmin, w.xmax, w.ymin, w.ymax};
}

// Guards the grid and tick loops: their first index is a cast of a quotient to an integer, which
// has no defined result for an infinite or NaN bound, and an empty or reversed window has nothing
// to rule.
bool window_is_drawable(const plot_window& w) {
  return std::isfinite(w.xmin) && std::isfinite(w.xmax) && std::isfinite(w.ymin) && std::isfinite(w.ymax) &&
         w.dx() > 0 && w.dy() > 0;
}

// Stroke width of segments, circles and polygons.
double stroke_width(const plot_window& w) { return ((w.xmax + w.ymax) - w.xmin - w.ymin) / 500; }

struct plane_point {
  double x, y;
};

// The real number v approximates to, for an SVG coordinate.
double coordinate_value(const gen& v, const eval_context* ctx) {
  // Anything that does not come out as a real number raises an error naming the original value,
  // and so does an infinity or NaN, which has no form as an SVG number.
  const gen d = gen_evalf_double(v, 1, ctx);
  double x = 0;
  if (d.type == _DOUBLE_)
    x = d.dbl;
  else if (d.type == _SMALLINT_)
    x = d.val;
  else
    raise_bad_argument_type_msg("SVG coordinate " + gen_print_in_message(v));
  if (!std::isfinite(x)) raise_bad_argument_type_msg("SVG coordinate " + gen_print_in_message(v));
  return x;
}

// The point of the plane that p approximates to: x its real part, y its
// imaginary part.
plane_point point_of(const gen& p, const eval_context* ctx) {
  // The point is approximated once and both parts are taken from that result. A real number lands
  // on the x axis: 5 gives (5, 0).
  const gen a = gen_evalf_inline(p, 1, ctx);
  return {coordinate_value(gen_re(a, ctx), ctx), coordinate_value(gen_im(a, ctx), ctx)};
}

std::string number(double d) { return c_locale_number(d); }

std::string line_element(const plane_point& a, const plane_point& b, int attributes) {
  return "<line  stroke-width=\"" + number(stroke_width(current_window())) + "\" stroke=\"" +
         svg_colour_name(attributes) + "\" x1=\"" + number(a.x) + "\" y1=\"" + number(a.y) + "\" x2=\"" +
         number(b.x) + "\" y2=\"" + number(b.y) + "\"/>\n";
}

// Appends a text element that ends a fiftieth of the window's width to the left of p. The legend
// is changed in place when its quotes are removed, which is why callers holding a const legend
// pass a copy. An empty legend writes nothing, and the drawing functions use that to draw strokes
// without a label.
void label_at(const plane_point& p, std::string& legend, int attributes, std::string& labels) {
  if (legend.empty()) return;
  // Drops the first and last characters of a legend that starts with a quote; a lone quote becomes
  // empty and is caught by the second test.
  if (legend[0] == '"') legend = legend.size() >= 2 ? legend.substr(1, legend.size() - 2) : std::string();
  if (legend.empty()) return;
  const plot_window w = current_window();
  const double offset = w.dx() / 50;
  // The size is 3% of the window's height, so text keeps its proportion to the picture at any
  // zoom. The y coordinate below is mirrored by hand: in a window from 0 to 10, a point at height
  // 3 gets its label at 7.
  const double font_size = w.dy() * 0.3 / 10;
  // Labels are written after the flipped group: y is a page coordinate.
  labels += "<text  fill=\"" + svg_colour_name(attributes) + "\"  x=\"" + number(p.x - offset) + "\" y=\"" +
            number((w.ymax + w.ymin) - p.y) + "\" style=\"font-size:" + number(font_size) +
            "pt; text-anchor:end;\">" + xml_escape(legend) + "</text>\n";
}

// The legend goes to the second point, so the order of a and b decides which end is labelled.
std::string segment_between(const plane_point& a, const plane_point& b, int attributes, const std::string& legend,
                            std::string& labels) {
  const std::string text = line_element(a, b, attributes);
  std::string label = legend;
  label_at(b, label, attributes, labels);
  return text;
}

// Slope and intercept of the line through a and b, or false for a
// vertical one (equal abscissas, within the default epsilon).
bool line_slope(const plane_point& a, const plane_point& b, double& slope, double& intercept) {
  // This test has to come before the division by the same difference. For (1, 2) and (3, 6) the
  // slope is -4 / -2 = 2 and the intercept 2 - 2 * 1 = 0.
  if (gen_is_zero(gen(a.x - b.x))) return false;
  slope = (a.y - b.y) / (a.x - b.x);
  intercept = a.y - slope * a.x;
  return true;
}

// The stream of the document frame: numbers as a default C++ stream writes
// them (six significant digits), in the C locale.
std::ostringstream frame_stream() {
  std::ostringstream out;
  // A new stream takes the global locale, which could write a decimal comma or group digits and so
  // break the attributes.
  out.imbue(std::locale::classic());
  return out;
}

// At most this many grid lines or tick labels per axis: the steps keep
// the count near 20, this bound only stops a window of absurd proportions.
constexpr long long max_grid_lines = 10000;

}  // namespace

// The word is compared whole, so a caller with other display bits set must mask them off first, as
// svg_fill_colour does. Numbers other than 1 to 4 give black.
std::string svg_colour_name(int attributes) {
  switch (attributes) {
    case 1: return "red";
    case 2: return "green";
    case 3: return "yellow";
    case 4: return "blue";
    default: return "black";
  }
}

std::string svg_fill_colour(int attributes) {
  // Keeps the colour bits only, since a filled object's word also carries the filled bit, and the
  // range test below would fail with it.
  const int colour = static_cast<int>(static_cast<unsigned>(attributes) & display_colour_mask);
  constexpr int ramp_first = 256, ramp_last = 256 + 105;
  if (colour < ramp_first || colour > ramp_last) return svg_colour_name(colour);
  // The ramp of density plots: its background white, then blue through
  // green to red.
  if (colour == ramp_first) return "rgb(255,255,255)";
  // Maps colours 257 to 361 onto 0 to 1. Colour 257 gives t = 0 and pure blue, 309 gives t = 0.5
  // and pure green, 361 gives t = 1 and pure red. In between two channels mix: 283 gives t = 0.25
  // and rgb(0,128,128).
  const double t = static_cast<double>(colour - ramp_first - 1) / (ramp_last - ramp_first - 1);
  // The channel formulas run outside 0 to 1 over part of the ramp, for example 2t - 1 is negative
  // below t = 0.5, so each is clamped before scaling to 255.
  const auto channel = [](double v) {
    return std::to_string(static_cast<int>(std::lround(255 * std::max(0.0, std::min(1.0, v)))));
  };
  return "rgb(" + channel(2 * t - 1) + "," + channel(1 - std::fabs(2 * t - 1)) + "," + channel(1 - 2 * t) + ")";
}

// The inverse of svg_colour_name, accepting English and French names in lower case. An unknown
// name gives 0, the same as black, so the caller cannot tell the two apart.
int colour_index_of_name(const std::string& name) {
  if (name == "black" || name == "noir") return 0;
  if (name == "red" || name == "rouge") return 1;
  if (name == "green" || name == "vert") return 2;
  if (name == "yellow" || name == "jaune") return 3;
  if (name == "blue" || name == "bleu") return 4;
  return 0;
}

void label_to_svg(const gen& p, std::string& legend, int attributes, std::string& labels, const eval_context* ctx) {
  // Returning early also skips the evaluation of p, so a point without numeric coordinates raises
  // an error only when there is a legend to place.
  if (legend.empty()) return;
  label_at(point_of(p, ctx), legend, attributes, labels);
}

std::string segment_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend,
                           std::string& labels, const eval_context* ctx) {
  return segment_between(point_of(a, ctx), point_of(b, ctx), attributes, legend, labels);
}

// Extends the line to the left and right edges of the window. With slope 2 through the origin and
// x from -5 to 5 it runs from (-5, -10) to (5, 10); what passes above or below the window is
// covered by the margin masks of svg_document_tail. The legend belongs to the right end, or to the
// top end of a vertical line.
std::string line_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend, std::string& labels,
                        const eval_context* ctx) {
  const plane_point pa = point_of(a, ctx), pb = point_of(b, ctx);
  const plot_window w = current_window();
  double m = 0, k = 0;
  // A vertical line has no slope, so it is drawn from the bottom to the top of the window at the
  // abscissa of a.
  if (!line_slope(pa, pb, m, k)) return segment_between({pa.x, w.ymin}, {pa.x, w.ymax}, attributes, legend, labels);
  return segment_between({w.xmin, m * w.xmin + k}, {w.xmax, m * w.xmax + k}, attributes, legend, labels);
}

// Starts at a and runs through b to a window edge; b only gives the direction. The legend is
// placed at the far end.
std::string half_line_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend,
                             std::string& labels, const eval_context* ctx) {
  const plane_point pa = point_of(a, ctx), pb = point_of(b, ctx);
  const plot_window w = current_window();
  double m = 0, k = 0;
  if (!line_slope(pa, pb, m, k))
    return segment_between(pa, {pa.x, pb.y - pa.y >= 0 ? w.ymax : w.ymin}, attributes, legend, labels);
  // The sign of the x difference picks the edge. In the vertical case above the sign of the y
  // difference does so, and two equal points count as pointing up.
  const double end_x = pb.x - pa.x >= 0 ? w.xmax : w.xmin;
  return segment_between(pa, {end_x, m * end_x + k}, attributes, legend, labels);
}

std::string vector_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend,
                          std::string& labels, const eval_context* ctx) {
  const plane_point pa = point_of(a, ctx), pb = point_of(b, ctx);
  std::string text = segment_between(pa, pb, attributes, legend, labels);
  const double dx = pb.x - pa.x, dy = pb.y - pa.y, length = std::hypot(dx, dy);
  // A vector of length zero has no direction: the divisions below would yield NaN, so it keeps
  // only its segment. The legend has already been placed at the tip.
  if (!(length > 0)) return text;
  // Two strokes back from the tip at 25 degrees on either side, a third
  // of the vector long, at most a 40th of the window's width.
  const double head = std::min(length / 3, current_window().dx() / 40);
  const double c = std::cos(25 * M_PI / 180), s = std::sin(25 * M_PI / 180);
  // (ux, uy) points from the tip back towards the start and has the length of a head stroke. The
  // two calls below rotate it by plus and minus 25 degrees.
  const double ux = -dx / length * head, uy = -dy / length * head;
  const std::string none;
  text += segment_between(pb, {pb.x + c * ux - s * uy, pb.y + s * ux + c * uy}, attributes, none, labels);
  text += segment_between(pb, {pb.x + c * ux + s * uy, pb.y - s * ux + c * uy}, attributes, none, labels);
  return text;
}

std::string point_to_svg(const gen& p, int attributes, const std::string& legend, std::string& labels,
                         const eval_context* ctx) {
  const plane_point c = point_of(p, ctx);
  std::string label = legend;
  label_at(c, label, attributes, labels);
  // The point is drawn as a cross of two diagonals, each reaching 1% of the window's width from
  // the centre in x and in y, so its size on the page does not depend on the zoom.
  const double d = current_window().dx() / 100;
  const std::string none;
  return segment_between({c.x - d, c.y - d}, {c.x + d, c.y + d}, attributes, none, labels) +
         segment_between({c.x - d, c.y + d}, {c.x + d, c.y - d}, attributes, none, labels);
}

// Takes a and b as the ends of a diameter: (0, 0) and (4, 0) give centre (2, 0) and radius 2. The
// legend is placed at the rightmost point, here (4, 0), wherever a and b lie on the circle.
std::string circle_to_svg(const gen& a, const gen& b, int attributes, const std::string& legend,
                          std::string& labels, const eval_context* ctx) {
  const plane_point pa = point_of(a, ctx), pb = point_of(b, ctx);
  const plane_point centre{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
  const double r = std::hypot(pb.x - pa.x, pb.y - pa.y) / 2;
  const std::string text = "<circle stroke=\"" + svg_colour_name(attributes) + "\"  stroke-width=\"" +
                           number(stroke_width(current_window())) + "\" fill=\"none\" cx=\"" + number(centre.x) +
                           "\" cy=\"" + number(centre.y) + "\" r=\"" + number(r) + "\" />\n";
  std::string label = legend;
  label_at({centre.x + r, centre.y}, label, attributes, labels);
  return text;
}

// Joins the sampled points by quadratic Bezier pieces. Points at odd positions are control points,
// which the curve is drawn towards but need not touch; those at even positions, and the last
// point, lie on it. An empty list or a value that is not a list gives no element, so the code
// below can count on a last point.
std::string curve_to_svg(const gen& points, int attributes, const std::string& legend, std::string& labels,
                         const eval_context* ctx) {
  const gen q = gen_evalf_inline(points, 1, ctx);
  if (q.type != _VECT || q.vect().empty()) return "";
  std::vector<plane_point> p;
  for (const gen& e : q.vect()) p.push_back(point_of(e, ctx));
  const std::size_t n = p.size();
  std::string text = "<path  stroke-width=\"" + number(current_window().dx() / 250) + "\" stroke=\"" +
                     svg_colour_name(attributes) + "\" fill=\"none\" d=\"M";
  // Each Q command needs a control point and an end point, and the separators alternate to supply
  // them: four points give M p0 Q p1 , p2 Q p3 , with one end point still owed.
  for (std::size_t k = 0; k < n; ++k) text += number(p[k].x) + " " + number(p[k].y) + " " + (k % 2 == 0 ? "Q " : ", ");
  const std::string last = number(p[n - 1].x) + " " + number(p[n - 1].y);
  // The loop leaves the path in the middle of a command. After an odd count a Q has just been
  // written, so the last point is given twice, as control and as end; after an even count the
  // control point is there and only the end is needed.
  if (n % 2 == 1)
    text += last + " ,  " + last;
  else
    text += last + " ";
  text += "\" />\n ";
  const plot_window w = current_window();
  // The legend goes to the first sampled point inside the window, edges included, and the loop
  // stops there so that it is written once. A curve with no sampled point in the window gets no
  // label.
  for (const plane_point& e : p) {
    if (e.x - w.xmin >= 0 && e.y - w.ymin >= 0 && w.xmax - e.x >= 0 && w.ymax - e.y >= 0) {
      std::string label = legend;
      label_at(e, label, attributes, labels);
      break;
    }
  }
  return text;
}

std::string polyline_to_svg(const gen& group, int attributes, const std::string& legend, std::string& labels,
                            const eval_context* ctx) {
  const gen v = gen_eval_default_level(group, ctx);
  if (v.type != _VECT || v.vect().empty()) return "";
  const vecteur& vertices = v.vect();
  // A list that ends on its first vertex is a polygon; a single vertex counts as closed too. Only
  // a closed shape can be filled, so the filled bit has no effect on an open line.
  const bool closed = vertices.front() == vertices.back();
  std::string text = closed ? "<polygon  stroke-width=\"" : "<polyline  stroke-width=\"";
  const bool filled = closed && (static_cast<unsigned>(attributes) & display_filled);
  // A filled polygon is drawn in its fill colour, outline included.
  const std::string stroke = filled ? svg_fill_colour(attributes) : svg_colour_name(attributes);
  // The fill-rule attribute is slipped in by closing the quote of fill inside the string and
  // leaving its own quote open; the text that follows closes it in both cases.
  text += number(stroke_width(current_window())) + "\" stroke=\"" + stroke + "\" fill=\"" +
          (filled ? stroke + "\" fill-rule=\"evenodd" : std::string("none")) + "\" points=\"";
  // Keeps the latest vertex so that the legend can be placed at the last one, which for a closed
  // polygon is also the first.
  plane_point last{0, 0};
  for (std::size_t j = 0; j < vertices.size(); ++j) {
    last = point_of(vertices[j], ctx);
    if (j) text += ", ";
    text += number(last.x) + " " + number(last.y);
  }
  text += "\" /> ";
  std::string label = legend;
  label_at(last, label, attributes, labels);
  return text;
}

// Chooses the drawing by the subtype of the list. Failures come back as short texts in place of an
// element, so they end up in the output and do not raise an error.
std::string vect2svg(const gen& g, int attributes, const std::string& legend, std::string& labels,
                     const eval_context* ctx) {
  if (g.type != _VECT) return "error";
  switch (g.subtype) {
    case VECT_PNT: {
      if (g.vect().empty()) return "vect2svg error";
      const gen& first = g.vect().front();
      // A nested list inherits the colour and legend given here. A symbolic first element does
      // not: graphic_node_to_svg works them out again from the node itself.
      if (first.type == _VECT) return vect2svg(first, attributes, legend, labels, ctx);
      if (first.type == _SYMB) return graphic_node_to_svg(first.symb(), labels, ctx);
      return "vect2svg error";
    }
    case VECT_GROUP:
      return polyline_to_svg(g, attributes, legend, labels, ctx);
    default: break;
  }
  // Beyond two points the kind of a list no longer says how to extend it:
  // it is the polygonal line through its points (the staircase of a
  // sequence plot), as the PSTricks writer draws it.
  if (g.vect().size() > 2 &&
      (g.subtype == VECT_LINE || g.subtype == VECT_HALFLINE || g.subtype == VECT_VECTOR))
    return polyline_to_svg(g, attributes, legend, labels, ctx);
  // Lines, half-lines and vectors with more than two points have already left, so the first two
  // elements define the shape.
  switch (g.subtype) {
    case VECT_VECTOR:
      return vector_to_svg(gen_index_int_ctx(g, 0, ctx), gen_index_int_ctx(g, 1, ctx), attributes, legend, labels,
                           ctx);
    case VECT_LINE:
      return line_to_svg(gen_index_int_ctx(g, 0, ctx), gen_index_int_ctx(g, 1, ctx), attributes, legend, labels, ctx);
    case VECT_HALFLINE:
      return half_line_to_svg(gen_index_int_ctx(g, 0, ctx), gen_index_int_ctx(g, 1, ctx), attributes, legend, labels,
                              ctx);
    default:
      return "vect2svg error";
  }
}

// Draws one pnt node: it settles the attributes and the legend first, then unwraps the geometry
// and tries its possible forms in turn. Anything but a pnt gives the text undef, so value_to_svg
// has to wrap a bare function graph before it calls this.
std::string graphic_node_to_svg(const symbolic_node& s, std::string& labels, const eval_context* ctx) {
  if (s.operation != fn_pnt) return "undef";
  const gen& argument = s.argument;
  // Elements take the session's colour; a filled object (an inequation
  // region, a density level) keeps its own word, whose colour fills it.
  int attributes = eval_context_default_graphic_attributes(ctx);
  if (argument.type == _VECT && argument.vect().size() >= 2 && argument.vect()[1].type == _SMALLINT_ &&
      (static_cast<unsigned>(argument.vect()[1].val) & display_filled))
    attributes = argument.vect()[1].val;
  std::string legend;
  // A legend is read only from an argument of exactly three elements. It is taken in printed form,
  // and label_at removes the quotes that a printed string may carry.
  if (argument.type == _VECT && argument.vect().size() == 3) legend = gen_print(argument.vect()[2], ctx);
  gen g = argument.type == _VECT ? gen_index_int_ctx(argument, 0, ctx) : argument;
  // The graph of a function of one variable is left to the client; here
  // it is drawn as its curve sampled across the window.
  if (gen_is_symbolic_of(g, fn_plotfunc)) {
    const plot_window w = current_window();
    std::string text;
    // The graph may come in several pieces, each drawn as its own path. The legend is passed to
    // each, so a piece with a sampled point in the window carries its own label.
    for (const gen& c : plotfunc_node_curves(g, w.xmin, w.xmax, ctx))
      text += curve_to_svg(c.symb().argument.vect()[1], attributes, legend, labels, ctx);
    return text;
  }
  if (g.type == _VECT) return vect2svg(g, attributes, legend, labels, ctx);
  // A value that is neither a list nor symbolic is a number, drawn as a point; one that has no
  // real coordinates raises the error of coordinate_value.
  if (g.type != _SYMB) return point_to_svg(g, attributes, legend, labels, ctx);
  const function_ref& op = g.symb().operation;
  const gen& a = g.symb().argument;
  // The geometry commands are recognised by their registered objects.
  if (is_registered_command(op, "curve"))
    return curve_to_svg(gen_index_int_ctx(a, 1, ctx), attributes, legend, labels, ctx);
  // The inner pnt reads its own attributes and legend; those of the outer one are dropped.
  if (op == fn_pnt) return graphic_node_to_svg(g.symb(), labels, ctx);
  if (is_registered_command(op, "segment"))
    return segment_to_svg(gen_index_int_ctx(a, 0, ctx), gen_index_int_ctx(a, 1, ctx), attributes, legend, labels,
                          ctx);
  if (op == fn_line)
    return line_to_svg(gen_index_int_ctx(a, 0, ctx), gen_index_int_ctx(a, 1, ctx), attributes, legend, labels, ctx);
  if (is_registered_command(op, "half_line"))
    return half_line_to_svg(gen_index_int_ctx(a, 0, ctx), gen_index_int_ctx(a, 1, ctx), attributes, legend, labels,
                            ctx);
  if (is_registered_command(op, "circle")) {
    // The two ends of a diameter; further arguments (arc angles) are not
    // drawn.
    const bool nested = a.type == _VECT && !a.vect().empty() && a.vect().front().type == _VECT;
    // The two ends may stand directly in the argument or in a list at its front, so both forms are
    // brought to one pair here.
    const gen& ends = nested ? a.vect().front() : a;
    return circle_to_svg(gen_index_int_ctx(ends, 0, ctx), gen_index_int_ctx(ends, 1, ctx), attributes, legend, labels,
                         ctx);
  }
  // A pixel of the calculator screen (pixon(x, y, colour)) is at screen
  // coordinates, not in the plane of the picture.
  if (is_registered_command(op, "pixon")) return "";
  // A symbolic expression that matches no command is taken as the position of a point, and raises
  // an error if it does not approximate to one.
  return point_to_svg(g, attributes, legend, labels, ctx);
}

// The graph test has to come first, since graphic_node_to_svg would answer undef for a bare graph;
// wrapped by pnt_make_default, it comes back through this function as an ordinary object. In a
// list, elements other than pnt and graph nodes are skipped, nested lists among them.
std::string value_to_svg(const gen& g, std::string& labels, const eval_context* ctx) {
  if (gen_is_symbolic_of(g, fn_plotfunc)) return value_to_svg(pnt_make_default(g, ctx), labels, ctx);
  if (g.type == _SYMB) return graphic_node_to_svg(g.symb(), labels, ctx);
  if (g.type != _VECT) return "error";
  std::string text;
  for (const gen& e : g.vect())
    if (gen_is_symbolic_of(e, fn_pnt) || gen_is_symbolic_of(e, fn_plotfunc)) text += value_to_svg(e, labels, ctx);
  return text;
}

// Chooses a whole-number step for each axis from the power of ten below its size. Size 10 gives
// step 1; size 40 would give 40 steps of 1, more than 25, so the step becomes 5; size 300 gives 10
// and then 50. Head and tail both call this, which keeps labels in line with the grid.
void grid_tick_steps(double dx, double dy, double& xstep, double& ystep) {
  const auto step = [](double size) {
    if (!(size > 0) || !std::isfinite(size)) return 1.0;
    const double e = std::trunc(std::log10(size));
    double s = std::trunc(std::pow(10.0, e - 1));
    // Sizes below 10 make the power less than 1, which truncates to 0. The step is then 1, so it
    // does not get finer for a small window.
    if (s == 0) s = 1;
    if (size / s > 25) s *= 5;
    return s;
  };
  xstep = step(dx);
  ystep = step(dy);
}

// Writes the opening of the document, the grid and the frame of the window. It leaves the flipped
// group open: the elements must follow, and then svg_document_tail, which closes it.
std::string svg_document_head(double width_cm, double height_cm) {
  const plot_window w = current_window();
  const double dx = w.dx(), dy = w.dy();
  const double mx = dx / 10, my = dy / 10;
  double width = 0, height = 0;
  // The longer side of the window gets the requested size and the other shrinks in proportion, so
  // units are equal on both axes. For a window of 10 by 5 and a request of 12 by 12 cm, width is
  // 13 and height 7, written as 15 cm and 8 cm with the margins added.
  if (dx < dy) {
    width = width_cm * dx / dy + 1;
    height = height_cm + 1;
  } else {
    width = width_cm + 1;
    height = height_cm * dy / dx + 1;
  }
  std::ostringstream out = frame_stream();
  out << "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";
  // The viewBox adds a tenth of the window on each side and a further tenth of the width on the
  // right. The translation by dy + 2 ymin equals ymin + ymax, so a height y appears at ymin + ymax
  // - y, the same mirroring that label_at does by hand.
  out << "<svg xmlns=\"" << svg_namespace
      << "\" version=\"1.0\" preserveAspectRatio=\"xMidYMin meet\" width=\"" << (width + 2) << "cm\" height=\""
      << (height + 1) << "cm\" viewBox=\"" << (w.xmin - mx) << " " << (w.ymin - my) << " " << (dx + 3 * mx) << " "
      << (dy + 2 * my) << "\" >\n<g transform=\"translate(0," << (dy + 2 * w.ymin) << ") scale(1,-1)\">\n";
  const double s = ((w.xmax + w.ymax) - w.xmin - w.ymin) / 2000;
  const auto line_end = [&](long long k) {
    // The test is on the multiple of the step, not on the count of lines drawn, so the solid lines
    // stay at fixed coordinates, 0 among them, when the window moves.
    if (k % 5 == 0)
      out << "\" stroke=\"navy\"  stroke-width=\"" << 2 * s << "\" />\n";
    else
      out << "\" stroke=\"blue\"  stroke-dasharray=\"" << 10 * s << "," << 10 * s << "\" stroke-width=\"" << s
          << "\" />\n";
  };
  if (window_is_drawable(w)) {
    double xs = 1, ys = 1;
    grid_tick_steps(dx, dy, xs, ys);
    // The cast rounds towards zero. From xmin = -2.5 with step 1 the first line is at -2; from
    // xmin = 2.5 it is at 2, left of the window, where the left mask of the tail covers it.
    long long k = static_cast<long long>(w.xmin / xs);
    for (long long n = 0; n < max_grid_lines && k * xs < w.xmax; ++k, ++n) {
      out << "<line x1=\"" << k * xs << "\" y1=\"" << w.ymin << "\" x2=\"" << k * xs << "\" y2=\"" << w.ymax;
      line_end(k);
    }
    k = static_cast<long long>(w.ymin / ys);
    for (long long n = 0; n < max_grid_lines && k * ys < w.ymax; ++k, ++n) {
      out << "<line x1=\"" << w.xmin << "\" y1=\"" << k * ys << "\" x2=\"" << w.xmax << "\" y2=\"" << k * ys;
      line_end(k);
    }
  }
  out << "<rect stroke=\"black\"  stroke-width=\"" << 2 * s << "\" fill=\"none\" x=\"" << w.xmin << "\" y=\""
      << w.ymin << "\" width=\"" << dx << "\" height=\"" << dy << "\" />\n";
  return out.str();
}

// Must come after the elements, because SVG paints in document order: the white masks hide
// whatever the shapes drew into the margins. Then it closes the flipped group and writes the tick
// labels in page coordinates, where their text stands upright.
std::string svg_document_tail() {
  const plot_window w = current_window();
  const double dx = w.dx(), dy = w.dy();
  const double mx = dx / 10, my = dy / 10;
  std::ostringstream out = frame_stream();
  // The masks cover the whole margin of the viewBox, which is 3 mx wider
  // than the window (2 mx on the right, for the tick labels).
  out << "<rect x=\"" << (w.xmin - mx) << "\" y=\"" << w.ymax << "\" height=\"" << my << "\" width=\"" << (dx + 3 * mx)
      << "\" stroke=\"none\" fill=\"white\"/>\n";
  out << "<rect x=\"" << (w.xmin - mx) << "\" y=\"" << w.ymin << "\" width=\"" << mx << "\" height=\"" << dy
      << "\" stroke=\"none\" fill=\"white\"/>\n";
  out << "<rect x=\"" << w.xmax << "\" y=\"" << w.ymin << "\" width=\"" << 2 * mx << "\" height=\"" << dy
      << "\" stroke=\"none\" fill=\"white\"/>\n";
  out << "<rect x=\"" << (w.xmin - mx) << "\" y=\"" << (w.ymin - my) << "\" width=\"" << (dx + 3 * mx)
      << "\" height=\"" << my << "\" stroke=\"none\" fill=\"white\"/>\n</g>\n";
  if (window_is_drawable(w)) {
    double xs = 1, ys = 1;
    grid_tick_steps(dx, dy, xs, ys);
    // With more than nine steps on an axis only one in five is labelled, so that the numbers do
    // not run into each other.
    const long long kx = dx / xs > 9 ? 5 : 1;
    const long long ky = dy / ys > 9 ? 5 : 1;
    long long k = static_cast<long long>(w.xmin / xs);
    // The right edge is included, unlike in the grid loop, where the frame already draws a line at
    // that place.
    for (long long n = 0; n < max_grid_lines && k * xs <= w.xmax; k += kx, ++n) {
      out.precision(5);
      const double x = k * xs;
      // On the page y grows downwards and the window ends at ymax, so adding 0.6 my puts the
      // number in the bottom margin.
      out << "<text x=\"" << x << "\" y=\"" << (0.6 * my + w.ymax) << "\" style=\"font-size:" << 0.3 * mx
          << "pt; text-anchor:middle;\">" << static_cast<float>(x) << "</text>\n";
    }
    k = static_cast<long long>(w.ymin / ys);
    for (long long n = 0; n < max_grid_lines && k * ys <= w.ymax; k += ky, ++n) {
      out.precision(5);
      const double y = k * ys;
      // The height is mirrored as in label_at, then lowered by a tenth of the margin to bring the
      // text level with its line: in a window from 0 to 10 the label of 2 is written at 8.1.
      out << "<text x=\"" << (0.2 * mx + w.xmax) << "\" y=\"" << ((w.ymax + w.ymin) - y + 0.1 * my)
          << "\" style=\"font-size:" << 0.3 * mx << "pt\">" << static_cast<float>(y) << "</text>\n";
    }
  }
  return out.str() + "\n";
}

// The labels follow the tail so that they lie outside the flipped group and on top of the white
// masks. The elements must have been made with the window that is current now, since head and tail
// read it again.
std::string svg_document(const svg_text& svg, double width_cm, double height_cm) {
  return svg_document_head(width_cm, height_cm) + svg.elements + svg_document_tail() + svg.labels + svg_document_end +
         "\n";
}

}  // namespace zarn
