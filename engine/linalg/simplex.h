// Linear programming by the simplex method on a tableau: simplex_reduce
// maximises c.x under A.x <= b, x >= 0, or runs the iterations on a
// tableau the user gives. Exact entries give exact optima and tableaux.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// How the iterations ended.
enum class simplex_status {
  optimal,     // optimum and solution read from the final basis
  unbounded,   // the objective grows without bound along an edge
  infeasible,  // no point satisfies the constraints
  undecided    // a sign the method needs could not be decided (symbolic
               // entries), or the start has no basis of unit columns
};

// The simplex iterations on tableau (n rows, m >= n + 1 columns): rows
// 0 .. n-2 are constraints, row n-1 the objective row, column m-1 the
// right-hand sides. Every constraint row needs a unit column (its only
// non-zero constraint entry, equal to 1): that is the starting basis.
// When a right-hand side is negative that basic solution is not feasible,
// and a first phase with one artificial column finds a feasible basis or
// shows that there is none. The objective row is then made canonical
// (zero in the basic columns); columns enter by the
// most negative (with maximize unset: most positive) objective entry, or
// by the first improving one when first_improving is set, and leave by
// the ratio test. After the first degenerate pivot the rule switches to
// Bland's (first improving column, smallest basic column among tied
// rows), which cannot cycle.
//
// Sets final_tableau to the tableau after the last pivot (to the start
// when undecided or infeasible). When optimal, optimum is the bottom-right
// entry and solution holds m - 1 values: each row's right-hand side for
// its basic column, 0 for every other column. When unbounded, optimum is
// +infinity (maximize) or -infinity, when infeasible the other infinity,
// and solution is left as given. Fewer than n + 1 columns: "Invalid
// dimension".
simplex_status simplex_tableau_solve(const vecteur& tableau, vecteur& final_tableau, vecteur& solution,
                                     gen& optimum, bool maximize, bool first_improving,
                                     const eval_context* ctx);

// Handler of simplex_reduce: (A, b, c) with A a p x q matrix, b of p
// entries and c of q entries, or a tableau (a matrix) laid out as above.
// The tableau built from (A, b, c) has rows [A row i, row i of the p x p
// identity, b[i]] and the objective row [-c, 0 (p + 1 times)]. Returns the
// sequence (optimum, solution, final tableau); unbounded: (+infinity, [],
// final tableau); no feasible point: (-infinity, [], the start tableau).
// Errors: an element of (A, b, c) that is not a list: "Bad
// Argument Type"; b or c of the wrong length, A not a matrix: "Invalid
// dimension"; any other argument that is not a matrix: "Bad Argument
// Value". An undecided programme gives the unevaluated node.
gen cmd_simplex_reduce(const gen& args, const eval_context* ctx);

}  // namespace zarn
