// Implicit equations of geometric objects in coordinate identifiers: lines
// (also in space, as two equations), circles, planes, spheres, surfaces
// with an equation and parametric curves, whose parameter is eliminated
// after the parametrisation has been made rational where it can.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// The equation of G in the coordinates x, y (and z in space), the first
// rule that applies:
// - a list: the plain list of the equations of its elements;
// - a plane hyperplan([N, P]): normal(N.(X - P)) = 0 with X = [x, y, z];
//   a sphere or a surface with an equation: that equation = 0;
// - a circle of centre c and radius r: (x - re c)^2 + (y - im c)^2 =
//   r conj(r);
// - a space curve [X(t), Y(t), Z(t)] polynomial in t: the plain list of
//   the resultants in t of X(t) - x and Z(t) - z, Y(t) - y and Z(t) - z;
//   a plane curve, made rational by rational_parametrization where it can:
//   the resultant in t of X(t) - x and Y(t) - y (X, Y its real and
//   imaginary parts for a real t), or, when it is not rational in t,
//   y = Y(t1) with t1 the first solution of X(t) = x;
// - a two-point object (line, segment, half-line, vector): the equation of
//   its whole line, y = m x + p, or a x = c for a vertical one; in space
//   the sequence of two plane equations (x = x0, y = y0 for a vertical
//   line);
// - anything else (points, polygons): its geometry itself.
// A curve parameter that is not an identifier: "Wrong parameter type ..."
// (bad argument value); a space curve of other than three coordinates or
// not polynomial in its parameter, points given as lists other than space
// points: bad argument value; "Can't isolate" (bad argument value) when
// the x of a curve that is not rational cannot be solved for t.
gen object_equation(const gen& G, const gen& x, const gen& y, const gen& z, const eval_context* ctx);

// Writes the parametrisation of object in the identifier t into expr and,
// unless keep_range is set, its parameter interval into tmin and tmax;
// range stands for an unbounded end. A circle of centre c and radius r
// gives c + r (1 + i t)/(1 - i t) over [-range, range]; a curve its
// expression in t, with sin t, cos t replaced by 2t/(1 + t^2),
// (1 - t^2)/(1 + t^2) (sinh t, cosh t by (t - 1/t)/2, (t + 1/t)/2, the
// interval then [-range, range]) when they are, with t, its only kernels
// in t; a two-point object [A, B] A + t (B - A) over [0, 1] for a segment
// or vector, [0, range] for a half-line and [-range, range] for a line;
// anything else leaves expr as it is. False when t is not an identifier
// or a curve has no parametrisation record.
bool rational_parametrization(const gen& object, gen& expr, const gen& t, double range, gen& tmin, gen& tmax,
                              bool keep_range, const eval_context* ctx);

// equation(object) in the global x, y, z (warning on the log when one of
// them has a value), or equation(object, [u, v]) / equation(object, [u, v,
// w]) in the names given; a list of fewer than two names: bad argument
// value.
gen cmd_equation(const gen& args, const eval_context* ctx);

// Registers equation (not quoted).
void register_equation_commands();

}  // namespace zarn
