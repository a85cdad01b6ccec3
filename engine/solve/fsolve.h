// Approximate solving: fsolve with its method keywords and newton.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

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
