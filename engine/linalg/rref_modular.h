// Row reduction modulo an integer p, the modular inverse of a matrix and
// the p-adic solver of integer linear systems.
//
// Mode codes and the meaning of fullreduction and dont_swap_below are
// those of mrref (linalg/rref.h): 0 echelon or reduced form, 1 determinant
// only, 2 LU with row exchanges, 3 LU without.
#pragma once

#include <cstdint>

#include "linalg/work_matrix.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

// Reduces the rows l1..l2-1 of a, searching pivots in the columns
// c1..c2-1, modulo p. An integer matrix and a machine-size p take the
// machine-integer path (32-bit residues; products in 32 bits for
// p <= 46339, in 64 bits up to 2^31); other matrices (polynomial entries,
// a big p) the path on values. res: the reduced matrix (untouched in mode
// 1 by the machine path); pivots: the pivot values in order (none in mode
// 1; in mode 2 of the machine path followed by the row permutation); det:
// the determinant of the block modulo p, 0 when a column has no pivot.
void modular_rref(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, int l1, int l2, int c1, int c2,
                  int fullreduction, int dont_swap_below, const gen& p, int mode);
// modular_rref over all rows and columns, reduced form, mode 0.
void modular_rref_full(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, const gen& p);

// The machine kernel: m reduced in place, det (C remainder, not
// symmetric) the determinant modulo p, perm the row permutation.
void int_matrix_modular_rref(int_matrix& m, vecteur& pivots, int_vector& perm, std::int64_t& det, int l1, int l2,
                             int c1, int c2, int fullreduction, int dont_swap_below, int p, int mode);

// Conversions: a modular number gives its value, other entries their
// symmetric remainder modulo p (p = 0: the immediate value). A row that is
// not a _VECT raises "Bad Argument Value".
void matrix_to_int_matrix_smod(const vecteur& m, int p, int_matrix& out);
void vecteur_to_int_vector_smod(const vecteur& v, int p, int_vector& out);
void vecteur_matrix_to_int_matrix_smod(const vecteur_matrix& w, int p, int_matrix& out);
void int_matrix_to_matrix(const int_matrix& m, vecteur& out);
void int_vector_to_vecteur(const int_vector& v, vecteur& out);

// v[j] = smod(v[j] + c*w[j], p) for j in [first, last) (last 0: the end).
void vecteur_axpy_smod(vecteur& v, const gen& c, const vecteur& w, const gen& p, int first, int last);
// Appends to row i of the n-row matrix m the row i of the identity.
void matrix_augment_identity(vecteur& m);
// The inverse of the square matrix m modulo p into res; false when m is
// singular modulo p.
bool matrix_modular_inverse(const vecteur& m, vecteur& res, const gen& p, gen& det);
// The rational solution x of a*x = b by p-adic lifting (Dixon): 1 found,
// 0 given up after max_tries failed primes, -1 singular (the failed primes
// divide the determinant beyond its bound). p is read and updated (0
// starts at 36007); det receives det(a) modulo the prime used. max_len
// non-zero reconstructs only the first max_len entries.
int padic_linear_solve(const vecteur& a, const vecteur& b, vecteur& x, gen& p, gen& det, int max_len,
                       int max_tries);
// The sum of the squares x*x of the entries of a list (no conjugation), or
// g*g for any other value g.
gen row_squared_norm(const gen& row);
// The product over the rows of their row_squared_norm, from the integer 1
// (1 for an empty matrix): the square of the Hadamard bound of the
// determinant of an integer matrix.
gen hadamard_bound_squared(const vecteur& m);

}  // namespace zarn
