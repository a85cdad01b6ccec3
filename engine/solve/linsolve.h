// Exact solving of linear systems, given as equations in named unknowns or
// as a coefficient matrix with a right-hand side.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Handler of linsolve and resoudre_systeme_lineaire (arguments unevaluated).
gen cmd_linsolve(const gen& args, const eval_context* ctx);
// Two lists: the solution in normal form; otherwise the unevaluated
// linsolve(equations, unknowns).
gen linsolve_gen(const gen& equations, const gen& unknowns, const eval_context* ctx);
// Matrix form when first is a matrix (second the right-hand side, free
// parameters C_0, C_1, ...), equation form otherwise (second the unknowns,
// a free unknown standing for itself). An inconsistent system gives [].
vecteur linsolve_core(const vecteur& first, const vecteur& second, const eval_context* ctx);
// One row per equation: the coefficients of the unknowns and the constant
// term (row [a1, ..., an, c] stands for a1 x1 + ... + an xn + c = 0).
vecteur system_to_augmented_matrix(const vecteur& equations, const vecteur& unknowns, const eval_context* ctx);

}  // namespace zarn
