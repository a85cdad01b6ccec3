// Substitution: every occurrence of a variable or of a sub-expression in an
// expression replaced by a value.
//
// Single substitution (one variable) rebuilds every changed node by
// applying its operator again, so the result comes out evaluated, and knows
// how to change the variable of an integral or a derivative. Simultaneous
// substitution (a list of variables) replaces in one pass and rebuilds the
// nodes unevaluated (calculus/rewrite.h).
#pragma once

#include "calculus/series_vector.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// With vars a list, values must be a list of the same size (else the
// invalid-dimension error) and subst_vecteur replaces them simultaneously;
// otherwise subst_one with the single variable vars. With quote set the
// rebuilt nodes stay unevaluated. e comes back unchanged when nothing
// matches.
gen subst(const gen& e, const gen& vars, const gen& values, bool quote, const eval_context* ctx);
// subst with quote set.
gen subst_quoted(const gen& e, const gen& vars, const gen& values, const eval_context* ctx);
// Simultaneous substitution: values shorter than vars (two variables or
// more) map the remaining variables to themselves; rebuilt nodes are never
// evaluated.
gen subst_vecteur(const gen& e, const vecteur& vars, const vecteur& values, bool quote, const eval_context* ctx);
// subst_vecteur in each element of v.
vecteur subst_in_vecteur_vars(const vecteur& v, const vecteur& vars, const vecteur& values, bool quote,
                              const eval_context* ctx);
// subst of one variable in each element of v, in order.
vecteur subst_in_vecteur(const vecteur& v, const gen& var, const gen& value, bool quote, const eval_context* ctx);
// Single substitution: true when e changed, out then holds the result. A
// polynomial, extension, rootof, table, equation-data or raw-pointer value
// raises "Bad Argument Type".
bool subst_one(const gen& e, const gen& var, const gen& value, gen& out, bool quote, const eval_context* ctx);
// The coefficients of a series substituted and brought to normal form;
// terms whose coefficient vanishes are dropped.
series_vector subst_in_series(const series_vector& s, const gen& var, const gen& value, bool quote,
                              const eval_context* ctx);

// Handler of multisubst(e, x, [c1, ..., cn]): the list of e with x = ck.
gen cmd_multisubst(const gen& args, const eval_context* ctx);
// The n results of e with var replaced by each value.
vecteur multisubst_vecteur(const gen& e, const gen& var, const vecteur& values, const eval_context* ctx);

}  // namespace zarn
