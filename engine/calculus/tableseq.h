// Sequence tables: tableseq prepares the one-column spreadsheet that
// iterates a recurrence u(n+1) = f(u(n)), or one of order k in k variables.
// A front end fills the column downwards by copying the last formula; the
// engine only builds the table.
#pragma once

#include "values/gen.h"

namespace zarn {

// tableseq(f [, x [, u0]]), tableseq(f, x, [u0, xmin, xmax]) and
// tableseq(f, [x1, ..., xk], [u1, ..., uk]) (quoted; only the initial
// values are evaluated, to doubles). The result is a list of one-element
// rows:
// - one variable: f, x, the formula of the sequence plot over xmin .. xmax
//   (the plot window's horizontal range by default), u0, and the formula
//   evalf(f with x replaced by the cell above);
// - k variables: f, x1 .. xk, u1 .. uk, and the formula eval(f with the
//   variables replaced by the k cells above).
// No argument: "Too few arguments: "; initial values that are not a list of
// k values: bad argument type or " Error: Invalid dimension"; plot bounds
// that are not numbers: bad argument value.
gen cmd_tableseq(const gen& args, const eval_context* ctx);

}  // namespace zarn
