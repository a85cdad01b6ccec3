// Small numeric commands: the maximum norm maxnorm and the sum norm l1norm,
// the scalar product dot (also scalar_product), the sorting-order test
// compare, the matrix sizes nrows (rowdim) and ncols (coldim) and the
// interval midpoint interval2center.
#pragma once

#include "values/gen.h"

namespace zarn {

// The maximum norm: a real number gives its absolute value, a complex
// number |re| + |im| (not its modulus), a list the largest modulus of its
// elements, a geometric vector the norm of its direction; an identifier or
// an expression the node abs(g).
gen cmd_maxnorm(const gen& g, const eval_context* ctx);
// A list gives the sum of the maximum norms of its elements (a complex
// element counts |re| + |im|; a matrix the sum over its rows of each row's
// largest modulus); anything else its maximum norm.
gen cmd_l1norm(const gen& g, const eval_context* ctx);
// The two arguments a, b (a sequence): two lists give their scalar product
// (no conjugation; lengths must agree), two plane points taken as complex
// numbers re(a)*re(b) + im(a)*im(b). Anything else, a single list [a, b]
// included, is a bad argument value.
gen cmd_dot(const gen& args, const eval_context* ctx);
// The two arguments a, b: 1 when a comes before b in the sorting order, else 0.
gen cmd_compare(const gen& args);
// The number of rows and the length of the first row of a matrix.
gen cmd_nrows(const gen& g);
gen cmd_ncols(const gen& g);
// An interval a .. b gives (a + b)/2, a list is mapped element by element
// (subtype kept), anything else comes back unchanged. Other statistics code
// calls it with any value.
gen cmd_interval2center(const gen& g);

}  // namespace zarn
