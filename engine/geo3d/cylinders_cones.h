// Circular cylinders and cones as sampled surfaces: each carries its exact
// parametrisation in the global u, v and its implicit equation in x, y, z,
// and, when a numeric height is given, the flat discs that close it.
//
// The grid: nstep = n gives trunc(sqrt(n)) steps to both parameters (the
// options xstep, ystep and zstep set n, the u count and the v count as the
// plot options read them); a count still 0 becomes 10. A full turn in v
// takes twice the v count. Every grid of the result, discs included, is
// checked against the plot limits ("Plot step count out of range") before
// the first is sampled.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// cylinder(A, d, r (, h) (, options)): the cylinder of axis through A with
// direction d and radius r, A + u d/|d| + r (cos v f + sin v g) with f, g
// the unit frame of the plane orthogonal to d, u from 0 to h (default:
// the length tmax - tmin of the plot window's parameter range), v over a
// full turn; equation r^2 - ((X - A).f)^2 - ((X - A).g)^2 in normal form.
// With a numeric h and r, the plain list [side, disc at A, disc at A + h
// d/|d|]. A and d must be lists of three (a zero d is refused), at least
// three data are needed: else bad argument value. Radian mode only.
gen cmd_cylinder(const gen& args, const eval_context* ctx);
// cone(S, d, alpha (, h) (, options)): both nappes of the cone of apex S,
// axis direction d and half-angle alpha, S + u (cos alpha e + sin alpha
// (cos v f + sin v g)), e = d/|d|, u the distance from the apex along a
// generating line in -L .. L (L = h/cos alpha, default tmax - tmin);
// equation ((X - S).e)^2 sin(alpha)^2 - (((X - S).f)^2 + ((X - S).g)^2)
// cos(alpha)^2 in normal form. With numeric h and alpha, the discs of
// radius L sin(alpha) at the heights h and -h follow the side in a plain
// list. Errors as for cylinder.
gen cmd_cone(const gen& args, const eval_context* ctx);
// half_cone: the nappe of cone on the side of d (u in 0 .. L), with one
// disc.
gen cmd_half_cone(const gen& args, const eval_context* ctx);
// The cone of cone (full) or half_cone.
gen cone_make(const gen& args, bool full, const eval_context* ctx);

}  // namespace zarn
