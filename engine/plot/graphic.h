// Graphic objects: the pnt command and the geometry helpers the value model
// uses when it rebuilds a transformed graphic object.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

extern function_ref fn_pnt;       // "pnt": a graphic object
extern function_ref fn_plotseq;   // "plotseq": the plot of a recurrence
extern function_ref fn_line;      // "line" (Ox and Oy are lines)
extern function_ref fn_color;     // "color" (the scanner's -< gives it)
extern function_ref fn_funcplot;  // "funcplot" (plotfunc2d); quoted
extern function_ref fn_plotfunc;  // "plotfunc": the graph of an expression in a variable; quoted
extern function_ref fn_parameter; // "parameter": a slider
extern function_ref fn_ramene;    // "ramene": read, written as a turtle command
// Reached only through the scanner's own rules: not entered in the name
// table. signal and click are quoted.
extern function_ref fn_signal;
extern function_ref fn_click;
extern function_ref fn_erase;
// The calculator's plot instructions Graph and DrwCtour, as its program
// files name them.
extern function_ref fn_Graph;
extern function_ref fn_DrwCtour;
// Geometry nodes that the writers recognise by their command object:
// curve([parametrisation, sampled points]) (a sampled space curve is
// curve([pnt[f, a, start, end, sampled points], undef])), circle([diameter, start angle,
// end angle]), hypersurface([parametrisation, equation, variables]),
// segment([A, B]), half_line([A, B]), hyperplan([normal, point]),
// hypersphere([centre, radius, ...]) and bitmap(x). A circle's centre is
// (A + B)/2 for its diameter group[A, B] and its radius vector (B - A)/2:
// the angle 0 is the point B, the angles turn counter-clockwise from it
// (the full circle runs from 0 to 2 pi). circle, segment and
// half_line are the plane-geometry commands.
extern function_ref fn_curve, fn_circle, fn_hypersurface, fn_segment, fn_half_line, fn_hyperplan;
// The plane-geometry commands point and vector (their nodes are archive
// operators and arithmetic results).
extern function_ref fn_point, fn_vector;
extern function_ref fn_hypersphere, fn_bitmap;
// display (the other name of color) and legend (plot/display_commands.h).
// Their names are keys of the display options (display = blue, legend = "A").
extern function_ref fn_display, fn_legend;
// plot_style(args) (its node is an archive operator), animation(args) (a
// graphic-object command), gnuplot and Pictsize.
extern function_ref fn_plot_style, fn_animation, fn_gnuplot, fn_Pictsize;

// The display-attribute word of a graphic object (element 1 of its
// argument), a 32-bit integer; 0 is black, width 1, solid line, default
// point, legend in the first quadrant, not filled, name shown.
enum display_word_field : unsigned {
  display_colour_mask = 0xffffu,       // colour number: 0 black ... 7 white, 49 eraser, 256 on the ramp
  display_line_width_mask = 0x70000u,  // line width - 1
  display_line_width_unit = 0x10000u,
  display_point_width_mask = 0x380000u,  // point width - 1
  display_line_style_mask = 0x1c00000u,  // dash_line ... cap_square_line
  display_dash_line = 0x400000u,
  display_dashdot_line = 0xc00000u,
  display_point_shape_mask = 0xe000000u,  // point_losange ... point_point
  display_quadrant_mask = 0x30000000u,
  display_filled = 0x40000000u,
  display_hidden_name = 0x80000000u
};

// The display word that an attribute entry stands for: an immediate
// integer is the word; a list (the attributes of a point on an object) or
// a color(list) node stands for the word of its first entry; anything else
// (a symbolic colour) gives fallback.
int pnt_display_word(const gen& attributes, int fallback = 0);

// Graphic-object builders. Each makes pnt(vect_pnt[geometry, attributes
// (, legend)]) with the subtype -1 of a freshly built object and, when the
// interactive echo setting is on, hands the object to the interactive
// command (which has no effect in this engine). None checks the geometry.
// ctx may be null.
gen pnt_make(const gen& geometry, const gen& attributes, const eval_context* ctx);
gen pnt_make_default(const gen& geometry, const eval_context* ctx);
// The object with the session's default display attribute (colour, width
// and point shape as set), as constructions without options get.
gen pnt_make_session_default(const gen& geometry, const eval_context* ctx);
gen pnt_make_with_legend(const gen& geometry, const gen& attributes, const gen& legend, const eval_context* ctx);
// attrs as graphic_attributes_parse fills it: no entry gives the session's
// default word; [w] the word w; [w, legend] both; three or more entries
// (3-D options after the legend) keep them all as the unevaluated node
// color(attrs) in the attribute slot, with attrs[1] as legend.
gen pnt_make_with_attributes(const gen& geometry, const vecteur& attrs, const eval_context* ctx);
// The two-point object [A, B] of the list subtype kind (VECT_GROUP segment,
// VECT_LINE, VECT_VECTOR, VECT_HALFLINE). A legend equal to 0 is dropped.
gen pnt_make_pair(const gen& A, const gen& B, const vecteur& attrs, short kind, const eval_context* ctx);
// The unevaluated curve(group[parametrisation, points]) and
// hypersurface(group[a, b, c]) nodes; not wrapped in pnt.
gen curve_make(const gen& parametrisation, const gen& points);
// The circle or arc geometry circle(vect_pnt[group[A, B], start, end]) of
// the diameter from A to B: angle 0 is B (see fn_circle); the full circle
// runs from 0 to 2 pi. The circle of centre c and radius r is the one of
// the diameter from c - r to c + r, so that its angle 0 is c + r. Not
// wrapped in pnt.
gen circle_make(const gen& A, const gen& B, const gen& start, const gen& end);
// The whole circle of diameter [A, B]: circle_make from 0 to 2 pi.
gen whole_circle_make(const gen& A, const gen& B);
gen hypersurface_make(const gen& a, const gen& b, const gen& c);

// The errors shared by plane geometry and plotting, each ending in
// " Error: Bad Argument Value".
[[noreturn]] void raise_2d_instruction();
[[noreturn]] void raise_plotfunc_bad_variable();
[[noreturn]] void raise_distance_curve_curve();

// The graphic-object commands pnt, parameter, circle, curve and animation,
// ended by a null reference; searched with function_ref_table_position.
// Filled by register_graphic_commands.
extern function_ref graphic_object_operators[6];
// f is one of the graphic-object commands.
bool is_graphic_object_operator(const function_ref& f);
// g is a node of a graphic-object command: a graphic object, whose argument
// list starts with the geometry.
bool gen_is_graphic_object(const gen& g);

// g is a 3-D graphic object: a list is judged by its last element; a
// graphic object pnt(...) is 3-D when its geometry is a 3-D point (list
// subtype VECT_POINT) or polyhedron (VECT_POLYEDRE), a plain list of three
// real coordinates, a hypersurface, sphere or plane, or a curve whose
// sampled points have three coordinates. Animations have no objects yet.
bool gen_is_3d_graphic(const gen& g);

// plot_style(args) and animation(args), without context: the unevaluated
// nodes, animation a graphic-object command.
gen cmd_plot_style(const gen& args);
gen cmd_animation(const gen& args);
// gnuplot(anything): 0; no plotting program is attached.
gen cmd_gnuplot(const gen& args, const eval_context* ctx);
// Pictsize(args): the node Pictsize(args) handed to the interactive
// command, whose result it returns (0).
gen cmd_Pictsize(const gen& args, const eval_context* ctx);
// pnt(g): a graphic object as it is; a list led by a graphic object gives
// that object; another non-empty list the object pnt(vect_pnt of it);
// anything else the unevaluated pnt(g).
gen cmd_pnt(const gen& args, const eval_context* ctx);
// The unevaluated nodes curve(args) and hypersurface(args), without
// context; a curve typed by hand prints as itself.
gen cmd_curve(const gen& args);
gen cmd_hypersurface(const gen& args);
// hypersphere([centre, radius, ...]) and hyperplan([normal, point]) as
// unevaluated nodes; a list of another length, or no list, is a bad
// argument value.
gen cmd_hypersphere(const gen& args, const eval_context* ctx);
gen cmd_hyperplan(const gen& args, const eval_context* ctx);
// The graphic object of the unevaluated node bitmap(args), word 0.
gen cmd_bitmap(const gen& args, const eval_context* ctx);
// The handler of parameter: args must be a list of at least 4 elements
// [name, min, max, value(, step)], else Bad Argument Value; the result is
// the unevaluated slider node parameter(args).
gen cmd_parameter(const gen& args, const eval_context* ctx);

// The process-wide plot window, shared by every context. xmin .. ymax are
// the default ranges of the plots (the programs narrow y to -2.4 .. 2.1 at
// start), zmin .. zmax the 3-D and colour range, tmin .. tmax the parameter
// range. window_xmin .. window_ymax are the view of the calculator zoom
// commands and of the box plots (the band across which boxwhisker stacks
// its boxes), copies of the first four at start-up. class_minimum and
// class_size are the first class and the class width of the histogram and
// frequency commands. hidden3d hides the hidden parts of surfaces in plot
// scripts; flag_2 is only carried through the window value. The axes
// setting belongs to each context (show_axes).
struct plot_window_record {
  double xmin = -5.0, xmax = 5.0, ymin = -5.0, ymax = 5.0;
  double zmin = -5.0, zmax = 5.0, tmin = -6.0, tmax = 6.0;
  double window_xmin = -5.0, window_xmax = 5.0, window_ymin = -5.0, window_ymax = 5.0;
  double class_minimum = 0.0, class_size = 1.0;
  bool hidden3d = true;
  bool flag_2 = false;
};
plot_window_record& current_plot_window();

// Reads the display options written after the data of a plotting or
// geometry command (equations color = red, display = blue + filled,
// legend = "A", thickness = 3, style = point, 3-D options gl_... = v, a
// normalize marker, and lists of these, nested) into attributes, which it
// extends: an empty list first receives the word 0; entry 0 is the display
// word, entry 1 the legend ("" when a 3-D option came first), then the 3-D
// options as [key, value]. Every equation's right side is evaluated once
// (one level), an option or not. Returns the split position p: args[0 ..
// p-1] are data; args.size() when there is no option.
int graphic_attributes_parse(const vecteur& args, vecteur& attributes, const eval_context* ctx);
// The graphic object(s) for g with the attributes: a graphic object loses
// its old attributes and legend, a bare geometry (a point of the plane or
// of space, a line, vector or half-line list) is wrapped, a list of
// another kind (plain list, sequence, a group not yet wrapped) is handled
// element by element and keeps its subtype; a user function is returned
// as it is.
gen pnt_with_attributes_deep(const gen& g, const vecteur& attributes, const eval_context* ctx);

// The geometry of a graphic object pnt([geometry, ...]); any other value
// (a pnt node whose argument is not a non-empty list too) as it is.
gen pnt_geometry(const gen& g);
// The point of an object at a parameter (geometry/points_on_objects.h).
gen parameter2point(const vecteur& args, const eval_context* ctx);
// The parameter (as parameter2point reads it) of the point of object
// nearest to point, the geometry of a point moved off it: for a segment,
// line, half-line or vector the t of the foot on the line through its
// first two vertices, for a polygon [k, s] of its nearest side k (s in
// 0 .. 1), for a circle the angle from its radius vector, for a curve
// the parameter of the nearest point (object_projection_parameter); undef
// for an object without parameter. A point that is a circle, a curve or
// a list other than a space point is a bad argument value; a nearest side
// that cannot be decided raises "Unable to check sign: ".
gen point_parameter_on_geometry(const gen& object, const gen& point, const eval_context* ctx);

// Builds and registers the plotting commands above, then the turtle
// commands (plot/turtle.h).
void register_graphic_commands();

}  // namespace zarn
