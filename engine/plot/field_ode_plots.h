// Field and ODE plots: plotfield (also fieldplot) draws a vector field of
// the plane, or the slope field of y' = f(x, y), as short segments or
// arrows on a grid; plotode (also odeplot) draws the numerically
// integrated solution of a first-order equation or planar system through
// an initial point; interactive_plotode (also interactive_odeplot) draws
// the field and one solution through each point the user gives.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Arguments evaluated: (f, [x, y]), (f, x, y) or (cx, cy, x, y), each
// variable an identifier or identifier = a .. b (default: the plot
// window's ranges), then options: normalize, xstep = h or nstep = n for
// the x grid, ystep = h for the y grid (the x count otherwise; 14 steps by
// default), display attributes. A single expression f is the slope field
// (1, f); a list [cx, cy] is a vector field; an equation a = b stands for
// a - b. A slope field gives segments, any other field arrows.
gen cmd_plotfield(const gen& args, const eval_context* ctx);

// Arguments evaluated: (f, variables, initial point, options...). f is
// an expression (y' = f) or a planar system [f1, f2]; the variables [t,
// x, y] (the time first) or [x, y] (the time a hidden variable, the
// first state variable the time itself when f is an expression); the
// initial point [t0, x0, y0], [x0, y0] or x0 + i*y0. Options: the time
// range t = a .. b (it must contain 0), tstep = h, the ranges x = a .. b
// and y = c .. d of the state variables, which stop the curve where it
// leaves them, plane (a solution of [t, x, y] drawn in the x, y plane
// rather than in space), display attributes. Fewer than three leading
// arguments raise "Invalid dimension".
gen cmd_plotode(const gen& args, const eval_context* ctx);

// The field of plotfield's arguments, then, for each point that click
// answers (a real r is the point (r, 0), a complex number its point), the
// solution of the field's system through it from time 0, drawn in the
// plane. The first answer that is no point ends the input and writes "End
// interactive_plotode" to the log.
gen cmd_interactive_plotode(const gen& args, const eval_context* ctx);

// Reads plotfield's arguments: the field components cx, cy, the
// variables vx, vy (identifiers), the x grid xmin, xmin + dx, ... up to
// xmax and the y grid likewise (increasing ranges), the display
// attributes and the normalize marker. Raises Bad Argument Value for an
// argument that is no list of at least two elements, fewer than two
// leading arguments, a variable list or a field list that is not of two
// elements, or a variable that is not an identifier; a step count out of
// 1 .. 100000 per axis or a grid of more than 10^6 nodes raises "Plot
// step count out of range".
void field_plot_read_args(const gen& args, gen& cx, gen& cy, gen& vx, gen& vy, double& xmin, double& xmax,
                          double& dx, double& ymin, double& ymax, double& dy, vecteur& attributes, bool& normalize,
                          const eval_context* ctx);

// The field drawn on the grid x = xmin + k*factor*hx up to xmax, y = ymin
// + l*factor*hy up to ymax (the counts are computed first: a last node
// within rounding of the end is kept), x varying slowest, as a group list
// of graphic objects with the attributes. At each node where both
// components evaluate to finite doubles u, w, the vector of length L =
// min(hx, hy) times |(u, w)| starts at the node, or, with normalize, the
// vector of length L is centred on it (a zero vector is left out). A
// field whose first component is the value 1 gives segments, any other
// arrows. Steps that are not positive, or counts beyond the plot limits,
// raise "Plot step count out of range".
gen fieldplot_core(const gen& cx, const gen& cy, const gen& vx, const gen& vy, double xmin, double xmax, double hx,
                   double ymin, double ymax, double hy, double factor, const vecteur& attributes, bool normalize,
                   const eval_context* ctx);

// The solution curve of plotode's arguments args = [f, variables, initial
// point, further arguments...] (display attributes may stand among
// them): a graphic object, default word, of the group of its points in
// increasing time, plane points x + i*y or, for the variables [t, x, y]
// without plane, space points [t, x, y]. Each direction takes at most 2
// trunc((tmax - tmin)/tstep) + 1 integration steps when both the time
// range and tstep are given, else 100, of at most tstep each (0.3 by
// default). A time range that does not contain 0, a reversed one or a
// step that is not positive raises "Time" (a bad argument value); a
// variable list or initial point of fewer than two entries raises Bad
// Argument Value.
gen odeplot_core(const vecteur& args, const eval_context* ctx);

}  // namespace zarn
