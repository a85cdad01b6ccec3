// The command rsolve: recurrence equations written with the unknown
// sequences as function applications (u(n+1) = 2*u(n) + 1, systems in
// several sequences, the divide-and-conquer form u(2*n) = 3*u(n) + n),
// with optional initial conditions (u(0) = 1). The occurrences of the
// unknowns become state variables, the equation is solved for the newest
// term and seqsolve solves the state recurrence; the free constants of its
// solution are then fitted to the conditions.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Handler of rsolve (quoted). rsolve(eq), rsolve(eq, u(n)), rsolve(eqs,
// [u(n), v(n), ...]), rsolve(eq, u(n), cond1, cond2, ...); with at most two
// arguments a list eq longer than the unknowns holds the equation first
// and the conditions after it. The list of solutions (one per solution of
// the conditions); undef when no unknown occurs. No argument raises
// "Invalid dimension".
gen cmd_rsolve(const gen& args, const eval_context* ctx);

// The solver: eqs (one equation or a list) in the unknown functions funcs
// (one identifier or a list of the same length) of the index n, with the
// conditions conds. Unknown indices that are not s*n + c with s != 0
// raise "Unable to handle this kind of recurrence Error: Bad Argument
// Value", shifts that are not integers "Bad indexes in recurrence Error:
// Bad Argument Value", a system over more than one step "Multi-recurrences
// implemented only for 1 step Error: Invalid dimension".
gen rsolve_core(const gen& eqs, const gen& funcs, const gen& n, const vecteur& conds, const eval_context* ctx);

// The particular solutions of the general solution g (free constants
// unknowns) that satisfy the conditions (differences in the unknown
// functions funcs of n), one for each solution of the conditions; [g]
// without conditions.
vecteur apply_initial_conditions(const vecteur& conds, const gen& g, const gen& funcs, const gen& n,
                                 const vecteur& unknowns, const eval_context* ctx);

}  // namespace zarn
