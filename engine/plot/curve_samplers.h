// Samplers of parametrised curves and surfaces: the expression is
// evaluated numerically at equally spaced parameter values and the samples
// become graphic objects. A curve is cut into arcs where consecutive
// samples jump, so that a pole is not bridged by a line. Parametric plots
// and the curve and surface commands of geometry call them.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The double held as v's current bound value is overwritten with value, or
// increased by step, in place: with a context the entry for v's name in
// that context's symbol table, without one the newest local value of v.
// Nothing happens unless v is an identifier whose bound value is a double.
void sampling_var_set_double(double value, const gen& v, const eval_context* ctx);
void sampling_var_add_double(double step, const gen& v, const eval_context* ctx);

// The plane curve expr(var) sampled at tmin, tmin + tstep, ... (the
// parameter grows by repeated addition of tstep, (tmax - tmin)/tstep + 1/2
// rounded down steps). expr's value is x + i*y or a list [x, y]; samples
// whose coordinates are not finite doubles are dropped. A jump is
// suspected where consecutive samples differ by more than a fifth of the
// x range or of the y range; the curve is cut there unless the sample half
// a step back lies in the box spanned by the two (up to a billionth of the
// scales, for rounding). Each arc is the object
// pnt(curve(group[pnt[expr, var, start, end], group of points]), attrs[0])
// (the default display word when attrs is empty), its range ending at the
// parameter of the first sample after the cut; the result is the single
// arc or the plain list of the arcs (empty when no sample is a number).
// var is bound to a double for the whole sampling and released on every
// way out. A step that is not positive and finite, or a range that it
// covers in a negative number of steps or in more than 100000, raises
// "Plotparam, unable to discretize: tmin, tmax, tstep=..." (bad argument
// value) before anything is bound.
gen curve_param_sampler(const gen& expr, const gen& var, const vecteur& attrs, double xmin, double xmax, double ymin,
                        double ymax, double tmin, double tmax, double tstep, const eval_context* ctx);

// The step counts of a surface sampled over umin .. umax by ustep and
// vmin .. vmax by vstep: trunc((max - min)/step + 1/2) each, computed in
// doubles; a count out of 1 .. 100000 or a grid of more than 10^6 points
// raises "Plot step count out of range" (bad argument value). Commands that
// sample several surfaces check them all with it before sampling the first.
void surface_grid_step_counts(double umin, double umax, double ustep, double vmin, double vmax, double vstep, int& nu,
                              int& nv);

// The parametrisation f = [x(a, b), y(a, b), z(a, b)] in vars = [a, b] (two
// identifiers, else a bad argument value) sampled over a in umin .. umax by
// ustep and b in vmin .. vmax by vstep.
// - When f does not depend on b: a space curve in a, sampled as the plane
//   curve is (a jump is suspected beyond a tenth of the x, y or z range, and
//   the curve is cut when the sample half a step back is off the segment
//   between the two samples in some coordinate, or is not three doubles).
//   Each arc is pnt(curve(group[pnt[f, a, start, end, group of points],
//   undef]), word); the result is the single arc or the plain list of arcs.
// - Otherwise a surface: pnt(hypersurface(group[pnt[f, [a, b], [umin, vmin],
//   [umax, vmax], grid], equation, extra]), word), the grid a group of rows,
//   one per value of a, each a group of the values for the successive b;
//   every value is kept, list values as space points, numeric or not.
// word is attrs[0] when it is an integer, else the default display word.
// The bounds xmin .. zmax only scale the jump test; flag_a and flag_b are
// accepted for the callers and have no effect. Each count of steps,
// trunc((max - min)/step + 1/2) computed in doubles, must be 1 ..
// 100000 and a grid at most 10^6 points, else "Plot step count out of
// range" (bad argument value).
gen surface_param_sampler(const gen& f, const vecteur& vars, double xmin, double xmax, double ymin, double ymax,
                          double zmin, double zmax, double umin, double umax, double vmin, double vmax, int flag_a,
                          int flag_b, const vecteur& attrs, double ustep, double vstep, const gen& equation,
                          const vecteur& extra, const eval_context* ctx);

}  // namespace zarn
