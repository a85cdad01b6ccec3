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
// Geometry nodes that the writers recognise by their command object:
// curve([parametrisation, sampled points]), circle([diameter(, start angle,
// end angle)]), hypersurface([[..., ..., ..., ..., sampled points], ...]),
// segment([A, B]), half_line([A, B]) and hyperplan(n, p) (the plane
// through p orthogonal to n, over a sequence). Their handlers are stand-ins
// until the plotting and geometry commands are built.
extern function_ref fn_curve, fn_circle, fn_hypersurface, fn_segment, fn_half_line, fn_hyperplan;

// The graphic-object commands pnt, parameter, circle, curve and animation,
// ended by a null reference; searched with function_ref_table_position.
// Only pnt exists so far: the other entries stay null until their commands
// are built. Filled by register_graphic_commands.
extern function_ref graphic_object_operators[6];
// f is one of the graphic-object commands.
bool is_graphic_object_operator(const function_ref& f);
// g is a node of a graphic-object command: a graphic object, whose argument
// list starts with the geometry.
bool gen_is_graphic_object(const gen& g);

// g is a 3-D graphic object: a list is judged by its last element; a
// graphic object pnt(...) is 3-D when its geometry is a 3-D point (list
// subtype VECT_POINT) or polyhedron (VECT_POLYEDRE), a plain list of three
// real coordinates, a hypersurface, or a curve whose sampled points have
// three coordinates. Spheres, planes and animations have no objects yet.
bool gen_is_3d_graphic(const gen& g);

// The handler of plot_style (no context): the node plot_style(args).
gen cmd_plot_style(const gen& args);
// The handler of parameter: args must be a list of at least 4 elements
// [name, min, max, value(, step)], else Bad Argument Value; the result is
// the unevaluated slider node parameter(args).
gen cmd_parameter(const gen& args, const eval_context* ctx);

// The process-wide plot window, initially [-5, 5] x [-5, 5].
extern double plot_window_xmin, plot_window_xmax, plot_window_ymin, plot_window_ymax;

// Reads the display options (equations such as color = ..., legend = ...,
// written after the data) of args into attributes: an empty attribute list
// first receives the entry 0, the display attribute goes into entry 0 and
// a legend into entry 1. Returns the number of data arguments before the
// options.
int graphic_attributes_parse(const vecteur& args, vecteur& attributes, const eval_context* ctx);
// The graphic object g, or each object of the sequence or group g, with
// the attributes applied.
gen pnt_with_attributes_deep(const gen& g, const vecteur& attributes, const eval_context* ctx);

gen pnt_geometry(const gen& g);
gen parameter2point(const vecteur& args, const eval_context* ctx);
gen point_parameter_on_geometry(const gen& point, const gen& geometry, const eval_context* ctx);

// Builds and registers the plotting commands above.
void register_graphic_commands();

}  // namespace zarn
