// Roots and poles with their multiplicities, and back: froot, roots and
// fcoeff.
//
// A root list is the flat list [r1, m1, r2, m2, ...]; in the output of
// froot the multiplicity of a root of the denominator (a pole) is
// negative.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Appends to out, for every factor f of e in var (in the order of the
// factorisation) and every solution s of f = 0 over the complex numbers
// (in the solver's order), s and then the factor's multiplicity times
// scale. The factor list is read in its flat form in every syntax mode.
void roots_with_multiplicities(const gen& e, const gen& var, int scale, vecteur& out, const eval_context* ctx);

// froot(F [, x]): the root list of the numerator of F, then that of its
// denominator with negated multiplicities. A second argument that is not
// an identifier raises "2nd arg" + " Error: Bad Argument Value".
gen cmd_froot(const gen& args, const eval_context* ctx);
// roots(F [, x]): the pairs [root, multiplicity] of the roots of F (the
// poles left out).
gen cmd_roots(const gen& args, const eval_context* ctx);
// fcoeff(L [, x]): the product of (x - r)^m over the pairs of the root
// list, as built (not in normal form). Not a list: the unevaluated node.
gen cmd_fcoeff(const gen& args, const eval_context* ctx);

}  // namespace zarn
