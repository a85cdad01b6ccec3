// Residues of meromorphic expressions and their singular points, as the
// commands residue and singular and as the routines that the definite
// integrals by residues rest on.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The residue of e at x = a, read off a Laurent expansion in both
// directions whose order doubles from 2 to 32 until the term of exponent -1
// has been passed. x must be an identifier ("Bad Argument Value"). A
// coefficient at exponent -1 (or at the first exponent past it) that still
// depends on x raises "Non holomorphic function E at x=a"; an expansion
// that never gets past exponent -1 raises the max-order series error.
gen residue_at(const gen& e, const gen& x, const gen& a, const eval_context* ctx);

// The distinct points, real or complex, where e is undefined as a function
// of x, in the order the solver finds them (first occurrence kept). x must
// be an identifier ("Bad Argument Type").
vecteur singular_points_distinct(const gen& e, const gen& x, const eval_context* ctx);

// residue(expr, x = a) or residue(expr, x, a).
gen cmd_residue(const gen& args, const eval_context* ctx);
// singular(expr [, x]): the list of singular points (x by default).
gen cmd_singular(const gen& args, const eval_context* ctx);

// Registers residue and singular.
void register_residue_commands();

}  // namespace zarn
