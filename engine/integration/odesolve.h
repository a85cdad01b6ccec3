// Numeric integration of systems of first-order differential equations
// y' = f(t, y) with GSL's Runge-Kutta-Prince-Dormand (8,9) stepper: the
// odesolve command and the integrator that the ODE plots call.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Handler of odesolve: an argument that is not a list of more than two
// elements gives the unevaluated node.
gen cmd_odesolve(const gen& args, const eval_context* ctx);
// The argument forms (t0..t1, f, y0), (e, t = t0..t1, Y, y0) and
// (e, [t, y1, ...], [t0, v1, ...], t1), with the options curve,
// x = a..b and y = c..d.
gen odesolve_parse(const vecteur& args, const eval_context* ctx);
// Integrates from t0 to t1 (backwards when t1 < t0). f is [e, t, Y] or a
// function of (t, [y1, ..., yn]); y0 the initial values; h_max the largest
// step (0: a default); in curve mode the list of points [t, [y1, ...]]
// comes back, stopped early when an unknown leaves [lower, upper] (both
// null for no box); otherwise the values at t1, or the point reached when
// max_steps ran out first. An evaluation error or an interruption inside
// the right-hand side stops the integration and is raised.
gen ode_integrate_rk8(const gen& t0, const gen& t1, const gen& f, const gen& y0, double h_max, bool curve,
                      const double* lower, const double* upper, int max_steps, const eval_context* ctx);
// n doubles as a list of _DOUBLE_ values.
vecteur vecteur_from_doubles(const double* a, int n);

// Registers odesolve.
void register_odesolve_command();

}  // namespace zarn
