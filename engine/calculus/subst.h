// Substitution: every occurrence of a variable or of a sub-expression in an
// expression replaced by a value.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Replaces every occurrence of vars (a symbol or a sub-expression, found by
// value equality) in e by values. When vars is a list, values must be a
// list of the same size (else the invalid-dimension error) and the lists are
// replaced simultaneously by subst_vecteur. Otherwise, with quote false, the
// operator of every rebuilt node is applied again to its new argument, so
// the result comes out evaluated; with quote true the rebuilt nodes stay
// unevaluated. e comes back unchanged when nothing matches.
gen subst(const gen& e, const gen& vars, const gen& values, bool quote, const eval_context* ctx);

// Simultaneous substitution of each vars[i] by values[i] (the first
// matching variable wins; a replaced value is not searched again). The
// rebuilt nodes keep their operators unapplied. An empty vars gives e.
gen subst_vecteur(const gen& e, const vecteur& vars, const vecteur& values, bool quote, const eval_context* ctx);

// Substitution inside a truncated power series and inside a graphic
// object: these come with the series and plotting code.
gen subst_in_series(const gen& e, const vecteur& vars, const vecteur& values, const eval_context* ctx);
gen subst_in_graphic_object(const gen& e, const vecteur& vars, const vecteur& values, const eval_context* ctx);

}  // namespace zarn
