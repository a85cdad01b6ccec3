// The substitution and explicit evaluation commands: subst (and its other
// name substituer), the two subs commands, eval and evalm; the printers
// that let a subs node print in the argument order of the syntax mode; and
// the split of an expression into numerator and denominator factors.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// subst(e, x = v), subst(e, [x = v, y = w, ...]), subst(e, x = v, y = w)
// and subst(e, x, v): the equation form applies the operators of the
// rebuilt nodes again, the list forms replace simultaneously and leave
// them unapplied.
gen cmd_subst(const gen& x, const eval_context* ctx);
// subs with the expression first (every syntax mode but Maple): subst.
gen cmd_subs_first_expression(const gen& x, const eval_context* ctx);
// subs with the expression last (Maple): subs(eq1, ..., eqk, e) is
// subst(e, [eq1, ..., eqk]).
gen cmd_subs_last_expression(const gen& x, const eval_context* ctx);
// eval(a = b) evaluates both sides, eval(e, n) evaluates e at level n,
// eval(e, x = v) substitutes in the value of e, eval(e) evaluates one level
// and then at the context's level. Also the handler of evalm.
gen cmd_eval(const gen& x, const eval_context* ctx);

// Printers of the two subs nodes: outside Maple mode the Maple form
// prints its expression first; in Maple mode the other form prints it
// last.
std::string print_subs_maple(const gen& arg, const std::string& name, const eval_context* ctx);
std::string print_subs(const gen& arg, const std::string& name, const eval_context* ctx);

// Splits e into factors with e = (product of num) / (product of den); both
// lists are cleared first. Products are split one level deep only.
void gen_num_den_factors(const gen& e, vecteur& num, vecteur& den);

}  // namespace zarn
