// Eigenvalues, eigenvectors and Jordan forms (egv, egvl, jordan,
// rat_jordan) and analytic functions of a square matrix (matpow and the
// matrix arguments of exp, ln, sin, ...).
//
// The method is exact: the characteristic polynomial and the polynomial
// adjoint adj(x I - M) come from the Faddeev-LeVerrier routine, the
// characteristic polynomial is factored, and eigenvectors and Jordan chains
// are read off the Taylor coefficients of the adjoint at each eigenvalue
// ((M - l I) D_j = D_(j-1) for the coefficients D_j at l). Real symmetric
// matrices of floats go to GSL instead.
#pragma once

#include "values/function_ref.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// M square (not checked). P receives the eigenvectors (and chain vectors)
// as columns; d the eigenvalues, or in Jordan mode the rows of the Jordan
// form J with M P = P J. rational (with jordan) keeps irreducible factors
// of degree 2 or more as rational Jordan blocks.
void matrix_egv_jordan(const vecteur& M, vecteur& P, vecteur& d, const eval_context* ctx, bool jordan, bool rational);
vecteur matrix_egv(const vecteur& M, const eval_context* ctx);
vecteur matrix_egvl(const vecteur& M, const eval_context* ctx);
// [P, J].
vecteur matrix_jordan_pair(const vecteur& M, bool rational, const eval_context* ctx);
// Orthogonalised rows (not normalised unless asked), stopping after the
// first row of zero norm.
vecteur gram_schmidt_rows(const vecteur& V, bool normalize, const eval_context* ctx);
// Row i of the result is A[i] followed by B[i].
vecteur matrix_augment_rows(const vecteur& A, const vecteur& B);

// f(M) for the expression f in the variable x, through the Jordan form:
// P f(J) P^-1 with f(J) from the Taylor expansion of f at the eigenvalues.
vecteur analytic_function_of_matrix(const gen& f, const gen& x, const vecteur& M, const eval_context* ctx);
// f(M) for the function object f (applied to a fresh identifier first); a
// plain list of rows. The elementary functions hand matrices here.
vecteur matrix_function_apply(const vecteur& rows, const function_ref& f, const eval_context* ctx);
// M to the power n (any value).
vecteur matrix_power(const vecteur& M, const gen& n, const eval_context* ctx);

gen cmd_egv(const gen& arg, const eval_context* ctx);
gen cmd_egvl(const gen& arg, const eval_context* ctx);
gen cmd_jordan(const gen& arg, const eval_context* ctx);
gen cmd_rat_jordan(const gen& arg, const eval_context* ctx);
gen cmd_matpow(const gen& arg, const eval_context* ctx);

}  // namespace zarn
