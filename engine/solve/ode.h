// Ordinary differential equations: desolve and dsolve. Linear equations of
// order 1 by an integrating factor, linear equations with constant
// coefficients through the Laplace transform, equations free of y by
// reduction of the order, and first-order equations by the methods of
// ode_first_order.cpp. Integration constants are the identifiers c_0,
// c_1, ... of one call; conditions y(a) = v, diff(y,x)(a) = v, ... fix them.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

extern function_ref fn_desolve;  // "desolve" and "dsolve"

// Handler of desolve and dsolve (arguments unevaluated).
gen cmd_desolve(const gen& args, const eval_context* ctx);

// The solution of equations (one equation or expression = 0, or a list or
// && of the equation and its conditions) for the function y of x. Appends
// the constants it creates to constants.
gen ode_solve(const gen& equations, const gen& x, const gen& y, vecteur& constants, const eval_context* ctx);
// problem[0] is the equation, the rest are its conditions.
gen ode_solve_with_conditions(const vecteur& problem, const gen& x, const gen& y, const eval_context* ctx);
// The list of general_solution with the constants fixed by each solution
// of the conditions problem[1..].
gen ode_apply_conditions(const vecteur& problem, const gen& x, const gen& y, const gen& general_solution,
                         const vecteur& constants, const eval_context* ctx);
// The first-order methods: Clairaut, then for each explicit form y' = F
// separable, free of x, homogeneous, exact after an integrating factor,
// Bernoulli. The list of solutions (expressions for y or parametric curves
// [x(t), y(t)]); empty when no method applies.
gen ode_solve_first_order(const gen& e, const gen& x, const gen& y, vecteur& constants, const eval_context* ctx);

// The highest derivative order of y in e: -1 without y, 0 for y alone.
int ode_order(const gen& e, const gen& y);
// Unwraps nested derivative nodes of e in x: order and the function f.
void ode_derivative_order(const gen& e, const gen& x, int& order, gen& f, const eval_context* ctx);
// e = a_n y^(n) + ... + a_0 y + b with a_k free of y: coefficients becomes
// [a_n, ..., a_0, b] and the answer is true.
bool ode_linear_coefficients(const gen& e, const gen& x, const gen& y, int n, vecteur& coefficients,
                             const eval_context* ctx);
// f from the application f(x).
gen ode_function_name(const gen& e, const gen& x, const eval_context* ctx);
// The integration constant c_n.
gen ode_constant(int n, const eval_context* ctx);
// An antiderivative in x with 1/x integrating to ln(x), not ln(abs(x)).
gen integrate_without_abs(const gen& e, const gen& x, const eval_context* ctx);
// The placeholder " t" that stands for y' (and the Laplace variable).
const gen& ode_placeholder_t();

// Builds and registers laplace, ilaplace, desolve and dsolve.
void register_ode_commands();

}  // namespace zarn
