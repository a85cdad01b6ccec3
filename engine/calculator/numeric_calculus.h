// The calculator's names and argument orders for numeric derivatives,
// common denominators, zeros of equations, Newton's method, Taylor
// polynomials and tangent lines. Each command rearranges its arguments for
// an engine routine (subst, normal and reorder, solve, newton, series,
// derivatives and the line command). fMin and fMax are in
// calculator/extrema_commands.h.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// nDeriv(f, x [, h]): (f(x + h) - f(x - h)) / (2 h) evaluated numerically,
// h = 0.001 by default; x an identifier, or x = a for the value at a.
// Fewer than two arguments, a variable that is neither or a zero step:
// "Bad Argument Value".
gen cmd_nDeriv(const gen& args, const eval_context* ctx);
// comDenom(e): the normal form of e (elementwise for a list);
// comDenom(e, x, y, ...): e rewritten over the main variables x, y, ... in
// that order (reorder).
gen cmd_comDenom(const gen& args, const eval_context* ctx);
// zeros(eq [, vars]), cZeros(eq [, vars]): the solutions of solve (real,
// respectively complex ones) as a bare list of values, whatever the syntax
// mode. Quoted: the arguments are prepared as solve prepares them.
// A variable given as x = guess (a request for a numeric root) is "Bad
// Argument Value"; more than two arguments "Too many arguments: solve".
gen cmd_zeros(const gen& args, const eval_context* ctx);
gen cmd_cZeros(const gen& args, const eval_context* ctx);
gen zeros_core(const gen& args, bool complex, const eval_context* ctx);
// nSolve(eq, x = guess), nSolve(eq, x): a root by Newton's method (random
// starts without a guess); nSolve([eqs], [x = a, y = b]) for a system. Not exactly two arguments: "Bad Argument Value";
// no root found: the unevaluated nSolve(args).
gen cmd_nSolve(const gen& args, const eval_context* ctx);
// taylor(f [, x [, order [, a]]]), taylor(f, x = a [, order]): the series
// of f at a (0 by default) to the order (5 by default) in x (the
// identifier x by default). No argument: "Too few arguments: Taylor needs
// 3 args".
gen cmd_taylor(const gen& args, const eval_context* ctx);
// LineTan(f [, a]), LineTan(f, x, a), LineTan(f, x = a), with graphic
// attributes anywhere: the tangent to the graph of f at x = a (a = 0 by
// default), the line through a + i f(a) and a + 1 + i (f(a) + f'(a)).
// No expression or more than three other arguments: "Bad Argument Value".
gen cmd_LineTan(const gen& args, const eval_context* ctx);
// The two points of the tangent that LineTan draws: A = a + i f(a) on the
// graph and A + 1 + i f'(a), one step along the tangent.
vecteur tangent_line_points(const gen& f, const gen& x, const gen& a, const eval_context* ctx);

extern function_ref fn_nDeriv, fn_comDenom, fn_zeros, fn_cZeros, fn_nSolve, fn_taylor, fn_LineTan,
    fn_droite_tangente;

}  // namespace zarn
