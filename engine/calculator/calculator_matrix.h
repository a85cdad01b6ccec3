// The calculator's vector and matrix commands: unit vectors, row and column
// norms, joining matrices, systems with several right-hand sides, and the
// QR and LU decompositions written into named variables.
#pragma once

#include "values/gen.h"

namespace zarn {

struct eval_context;

// v / l2norm(v), as normalize (the zero vector raises).
gen cmd_unitV(const gen& args, const eval_context* ctx);
// The largest row (column) sum of absolute values of a matrix, symbolic
// when the sums cannot be compared; anything else raises "Bad Argument
// Type".
gen cmd_rowNorm(const gen& args, const eval_context* ctx);
gen cmd_colNorm(const gen& args, const eval_context* ctx);
// augment is concat; semi_augment appends the rows of the second matrix
// instead of joining equal row counts side by side.
gen cmd_augment(const gen& args, const eval_context* ctx);
gen cmd_semi_augment(const gen& args, const eval_context* ctx);
// simult(A, B): X with A*X = B, from the reduced form of [A | B]. A not
// square, B not a matrix of A's row count: "Bad Argument Value"; a singular
// A: "Singular matrix Error: Bad Argument Value".
gen cmd_simult(const gen& args, const eval_context* ctx);
// QR(A, q, r [, ignored]) and LU(A, l, u, p [, ignored]), unevaluated: A
// evaluated must be a square matrix and the others names, else "Bad
// Argument Type" and nothing is stored. QR stores Q = A*R^-1 and R and
// returns R; LU stores L, U and the permutation matrix P (P*A = L*U) and
// returns P.
gen cmd_QR(const gen& args, const eval_context* ctx);
gen cmd_LU(const gen& args, const eval_context* ctx);

}  // namespace zarn
