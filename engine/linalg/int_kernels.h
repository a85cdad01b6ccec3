// Machine-integer kernels of the modular linear algebra, exact integer dot
// products, and the p-adic lifting loop.
//
// Residues modulo p are kept in (-p, p) as the C remainder leaves them
// unless a kernel says it returns the symmetric residue, in (-p/2, p/2].
// The 32-bit per-step paths are exact while p*p + p < 2^31 (p <= 46339).
#pragma once

#include "linalg/work_matrix.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// The symmetric residue of sum a[i]*b[i] over the length of a (b at least
// as long): summed exactly in 64 bits when (p*p div 32767)*n <= 32767,
// reduced after each product otherwise.
int int_vector_dot_smod(const int_vector& a, const int_vector& b, int p);
// a[j] = (a[j] + c*b[j]) mod p for j in [first, last) (last 0, or below
// first, means the end of a); nothing when c is 0.
void int_vector_axpy_mod(int_vector& a, int c, const int_vector& b, int p, int first, int last);
// out[i] = int_vector_dot_smod(row i, v, p); a first row of another length
// than v raises "Invalid dimension".
void int_matrix_vector_mul_smod(const int_matrix& m, const int_vector& v, int p, int_vector& out);
// The transpose (as many rows as the first row of m is long).
void int_matrix_transpose(const int_matrix& m, int_matrix& out);

// out receives the immediate integers of v; false at the first element
// that is not one (the values before it stay in out).
bool vecteur_to_int_vector(const vecteur& v, int_vector& out);
// sum a[i]*b[i] over a, each step reduced by p with the C remainder;
// elements are immediate integers (the caller guarantees it).
int vecteur_int_dot_mod(const vecteur& a, const vecteur& b, int p);
void matrix_int_vector_mul_mod(const vecteur& m, const vecteur& v, vecteur& out, int p);

// The exact sum a[i]*b[i] over the shorter length: in a 64-bit accumulator
// when machine is set (immediate integers, no overflow possible: the
// caller's guarantee), in a GMP integer otherwise.
gen vecteur_int_dot(const vecteur& a, const vecteur& b, bool machine);
void int_matrix_vector_mul(const vecteur& m, const vecteur& v, vecteur& out, bool machine);
// The product of the elements of v, reduced by m after every factor.
gen vecteur_product_smod(const vecteur& v, const gen& m);

// p-adic lifting (Dixon): a an n-row integer matrix, b an integer vector,
// ainv an inverse of a modulo p; returns x_0 + x_1 p + ... with
// steps digits, so that a*x = b modulo p^steps. steps >= 1. count > 0
// returns only the first count entries (the others are not assembled).
vecteur padic_solve(const vecteur& a, const vecteur& b, const vecteur& ainv, int steps, const gen& p,
                    std::size_t count = 0);

}  // namespace zarn
