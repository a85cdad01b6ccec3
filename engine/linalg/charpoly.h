// Characteristic polynomials det(x I - A) (coefficient lists, highest
// degree first, leading 1) and the upper Hessenberg form, with the
// commands hessenberg, pcar_hessenberg and pcar (charpoly).
//
// Strategies: a randomised Krylov method modulo a machine prime; for
// integer matrices a multi-modular computation that combines such results
// by Chinese remainders until a coefficient bound is covered or the result
// has been stable long enough; otherwise, or when the Krylov system is
// singular, reduction to Hessenberg form and the Hessenberg recurrence.
// The Faddeev-LeVerrier trace method also gives the adjoint polynomial.
#pragma once

#include "linalg/work_matrix.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// A matrix similar to the square matrix m in upper Hessenberg form, into
// out (plain-list rows). p = 0: exact (or modulo the modulus of modular
// entries); p a machine prime: modulo p. An empty or non-square m raises
// "Invalid dimension".
void hessenberg_reduce(const vecteur& m, vecteur& out, int p);
// The same in place on residues modulo p (p*p + p < 2^31).
void int_matrix_hessenberg_mod(int_matrix& h, int p);
// The characteristic polynomial: p a prime for the Krylov method modulo p
// (integers), p = 0 for the multi-modular method on integer matrices and
// the Hessenberg recurrence on others.
vecteur charpoly_hessenberg(const vecteur& m, int p, const eval_context* ctx);
// Faddeev-LeVerrier: the coefficients, and in adjoint the matrices
// B_0..B_(n-1) with adj(x I - m) = sum B_k x^(n-1-k) (for matrices of
// modular numbers only when want_adjoint). rational_form computes on the
// internal rational form of the entries.
vecteur charpoly_faddeev(const vecteur& m, vecteur& adjoint, bool want_adjoint, bool rational_form,
                         const eval_context* ctx);
vecteur charpoly_faddeev_plain(const vecteur& m, vecteur& adjoint, bool want_adjoint, const eval_context* ctx);

gen cmd_hessenberg(const gen& arg, const eval_context* ctx);
gen cmd_pcar_hessenberg(const gen& arg, const eval_context* ctx);
gen cmd_pcar(const gen& arg, const eval_context* ctx);

}  // namespace zarn
