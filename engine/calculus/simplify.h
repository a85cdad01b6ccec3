// Simplification: the general simplifier behind simplify and simplifier,
// and the exponential-form simplifier behind tsimplify, which writes every
// transcendental function through exp and ln, expresses the exponents over
// one basis of rationally independent exponents and the logarithms over
// one basis of coprime factors, and ends with the rational normal form.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Handler of simplify and simplifier: a list element by element (subtype
// kept), an equation side by side, anything else by simplify_core.
gen cmd_simplify(const gen& e, const eval_context* ctx);
// One fixed pipeline: logarithms collected, exponentials of logarithms as
// powers, absolute values factored inside, radicals and absolute values
// hidden, the exponential form simplified, and trigonometric functions
// brought back when there were several.
gen simplify_core(const gen& e, const eval_context* ctx);

// Handler of tsimplify: an equation side by side, anything else through
// tsimplify_core.
gen cmd_tsimplify(const gen& e, const eval_context* ctx);
// exp_form_simplify of e with trigonometric functions and their inverses
// written through exp and ln (radian mode only).
gen tsimplify_core(const gen& e, const eval_context* ctx);
// e rewritten through exp when it has more than one trigonometric node
// (counted by the caller), through ln when it has more than one inverse
// trigonometric node, then exp_form_simplify.
gen exp_form_simplify_with_counts(const gen& e, int trig_nodes, int inverse_trig_nodes, const eval_context* ctx);
gen exp_form_simplify(const gen& e, const eval_context* ctx);
// The coordinates of the exponent x (a rational form) over the basis of
// rational forms, found by an integer relation of the coefficients; x is
// appended to the basis (coordinates 0, ..., 0, 1) when there is none.
vecteur exp_basis_coordinates(const gen& x, vecteur& basis, const eval_context* ctx);
// exp(u) with the rational multiples of i*pi and of logarithms taken out as
// exp(i*pi*c) and powers.
gen exp_split_ln_ipi(const gen& u, const eval_context* ctx);
// ln(u) as the exponents of its exp factors plus the logarithm of the rest;
// ln_split_exp does so for every outermost ln node of e.
gen ln_split_exp_one(const gen& u, const eval_context* ctx);
gen ln_split_exp(const gen& e, const eval_context* ctx);
// The factorials of e whose arguments differ by integers written over one
// base: (n+2)! becomes (n+2)*(n+1)*n!.
gen factorial_normalise(const gen& e, const eval_context* ctx);

}  // namespace zarn
