// Polynomial interpolation through given points: Newton divided
// differences, the interpolating polynomial (lagrange, interp) and splines
// of any degree (spline). Everything stays exact for exact data.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The Newton divided differences d[k] = f[xs[0], ..., xs[k]] of the points
// (xs[i], ys[i]), computed in place on a copy of ys (O(n^2) operations).
// Only the first xs.size() values are transformed; ys must be at least as
// long ("Invalid dimension" otherwise). Two abscissas whose difference is
// exactly zero raise "Bad Argument Value" instead of dividing by zero.
vecteur divided_differences(const vecteur& xs, const vecteur& ys, const eval_context* ctx = nullptr);

// Handler of lagrange and interp: (xs, ys), (xs, ys, v), (M, v) or
// (M, v, w) with M the two-row matrix [xs, ys]; the variable is x by
// default and may be any value to substitute. The interpolating polynomial
// in nested Newton form (not expanded). Fewer than 2 arguments: "Too few
// arguments: "; xs or ys not lists: "Bad Argument Value"; xs empty or ys of
// another length: "Invalid dimension". Not a list: the unevaluated node.
gen cmd_interp(const gen& args, const eval_context* ctx);

// Handler of spline: spline(xs, ys [, v [, d]]), v = x and d = 3 by
// default. The n - 1 pieces of the spline of degree d through the n
// points, piece i a polynomial in (v - xs[i]) valid between xs[i] and
// xs[i+1]; the pieces meet with equal derivatives up to order d - 1, and
// the derivatives of orders d - 1 down to d - floor((d-1)/2) vanish at the
// last point, those of orders floor((d-1)/2) + 1 to d - 1 at the first
// (for d = 3: the natural cubic spline). Errors: not a list of at least
// 2 arguments, two consecutive abscissas equal, or conditions that leave
// the spline undetermined (floor((d-1)/2) >= n, or a singular system):
// "Bad Argument Value"; d not a positive integer or the points not lists:
// "Bad Argument Type"; fewer than 2 points or ys of another length:
// "Invalid dimension".
gen cmd_spline(const gen& args, const eval_context* ctx);

}  // namespace zarn
