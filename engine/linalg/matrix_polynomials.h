// Polynomials of square matrices: the minimal polynomial pmin, the
// eigenvalues as a sequence eigenvals, and adjoint_matrix, the
// characteristic polynomial with the polynomial adjoint of x I - M.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

extern function_ref fn_pmin;            // "pmin"
extern function_ref fn_eigenvals;       // "eigenvals"
extern function_ref fn_adjoint_matrix;  // "adjoint_matrix"

// The minimal polynomial of the square matrix m from the first linear
// dependency among I, m, m^2, ..., m^n (their entries row-reduced with a
// tag column that records each row as a polynomial in the tags): the
// coefficients, highest power first, divided by their gcd and made monic
// when the leading coefficient is a number. Deterministic; "Bad Argument
// Value" when the reduction finds no dependency (it always exists by
// Cayley-Hamilton, so only a failed zero test gets there).
vecteur matrix_minimal_polynomial_by_powers(const vecteur& m, const eval_context* ctx);

// pmin(M): the coefficient list of the minimal polynomial, highest power
// first, monic for numeric matrices; pmin(M, x): the polynomial in x. With
// a non-zero proba_epsilon setting the randomised Krylov method is tried
// first (its result is kept only when it annihilates M); otherwise, or
// when it fails, the powers method. A value that is neither a square
// matrix nor a pair stays unevaluated; a pair whose first element is not
// a square matrix is a bad argument value.
gen cmd_pmin(const gen& args, const eval_context* ctx);
// The diagonal of egvl(M) as a sequence; a value that is not a square
// matrix is a bad argument value. An eigenvalue matrix that egvl cannot
// give leaves eigenvals(M) unevaluated.
gen cmd_eigenvals(const gen& args, const eval_context* ctx);
// [P, B]: P = [1, c1, ..., cn] the coefficients of det(x I - M) and B =
// [B0, ..., B(n-1)] with adj(x I - M) = B0 x^(n-1) + ... + B(n-1), by the
// Faddeev-LeVerrier recursion. Not a list: unevaluated; a list that is not
// a square matrix: bad argument value.
gen cmd_adjoint_matrix(const gen& args, const eval_context* ctx);

}  // namespace zarn
