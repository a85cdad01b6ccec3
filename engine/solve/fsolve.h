// Approximate solving: fsolve with its method keywords and newton.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The ranges fsolve takes its default starts and bracket from: x and y
// follow the plot window, z and the parameter start at -5..5 and -6..6.
struct numeric_start_window {
  double xmin = -5, xmax = 5, ymin = -2.4, ymax = 2.1, zmin = -5, zmax = 5, tmin = -6, tmax = 6;
};
numeric_start_window& fsolve_start_window();

// Handler of fsolve (arguments unevaluated).
gen cmd_fsolve(const gen& args, const eval_context* ctx);
// Handler of newton.
gen cmd_newton(const gen& args, const eval_context* ctx);
// The root of the system eqs = 0 in vars by a GSL multidimensional solver
// from the starting point (methods 8..13: dnewton, hybrid, hybrids, newton,
// gnewton, hybridj, hybridsj), to tolerance eps; "Not found" when it does
// not converge.
gen multiroot_solve(const vecteur& eqs, const vecteur& vars, const vecteur& start, int method, double eps,
                    const eval_context* ctx);

}  // namespace zarn
