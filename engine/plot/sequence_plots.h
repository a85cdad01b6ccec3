// Sequence plots: plotseq (also seqplot and graphe_suite) draws the
// cobweb diagram of a recurrence u(k+1) = f(u(k)): the graph of f, the
// diagonal y = x, the staircase from each term up or down to the graph
// and across to the diagonal, and a dashed arrow from the last point down
// to the x-axis.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Arguments evaluated: (f, start[, n]) or (f, var, start, n), display
// attributes after them. start is u0, var = u0 or [u0, a, b] (the x range
// a .. b, the plot window's otherwise); the variable is x unless given;
// n iterations, 30 by default, an integer whose absolute value must lie
// in 1 .. 100000 ("Plot step count out of range"). Errors, each a bad
// argument value: "Bad iteration number" (n no integer), "Non numeric
// range value", "Non numeric initial value", "Bad iteration" (a term
// that is no finite real number), and the bad-argument-value error of
// the command for fewer than two leading arguments. An argument that is
// no list gives the unevaluated node plotseq(argument).
gen cmd_plotseq(const gen& args, const eval_context* ctx);

// The plain list of the cobweb's objects: the graph of f over xmin ..
// xmax (the ends swapped when reversed), the diagonal (in the
// attributes), the staircase as a line list of 2n + 1 points u0, (u0,
// u1), (u1, u1), (u1, u2), ... and the dashed vector from (un, un) to un.
// The staircase and the arrow are green, with the other fields of the
// first attribute's display word. A negative n raises "Bad iteration
// number".
gen plotseq_cobweb(const gen& f, const gen& var, double u0, double xmin, double xmax, int n,
                   const vecteur& attributes, const eval_context* ctx);

}  // namespace zarn
