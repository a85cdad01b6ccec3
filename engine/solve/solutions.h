// Solution lists in the form the syntax mode shows them: plain values, or
// equations unknown = value gathered into a sequence, a set or (calculator
// syntax) a disjunction.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// One solution: for a list of unknowns the list of equations u[i] = s[i]
// (a conjunction in calculator syntax; a solution of another length raises
// "Bad Argument Value"); for one identifier u = s unless s still depends
// on u (an inequation), which comes back unchanged.
gen solution_as_equations(const gen& solution, const gen& unknowns, const eval_context* ctx);
// A solution list in the container of the syntax mode: a disjunction in
// calculator syntax, a set in MuPAD syntax, a sequence otherwise; an empty
// list stays the empty list and a non-list is returned unchanged.
gen solutions_as_equations(const gen& solutions, const gen& unknowns, const eval_context* ctx);

}  // namespace zarn
