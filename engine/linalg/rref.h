// mrref, the one row reduction of the engine.
//
// Algorithm codes: 0 Gauss-Jordan (divide by the pivot), 1 automatic (the
// multi-modular determinant for integer matrices, p-adic solving of large
// augmented systems, the interpolation determinant when the cost model
// prefers it, fraction-free elimination otherwise), 2 fraction-free
// (Bareiss) after clearing every row of denominators and content, 3 and 4
// as 2 with integer matrices on the multi-modular path in every mode, 5
// determinant by evaluation and interpolation. Other codes act as 2.
//
// Mode codes: 0 echelon form (reduced when fullreduction is non-zero), the
// determinant as a by-product; 1 determinant only (stops early, frees the
// rows it no longer needs, no pivot list); 2 LU with row exchanges (the
// eliminated entries replaced by the multipliers, the row permutation
// appended to the pivots); 3 LU without row exchanges. A negative mode
// with algorithm 1 is its absolute value with the multi-modular path
// forced for integer matrices.
#pragma once

#include "linalg/work_matrix.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Reduces the rows l1..l2-1 of the matrix a, pivots searched in the
// columns c1..c2-1 (callers keep an augmented part out with a smaller c2).
// Rows below dont_swap_below take their pivot along the row and are never
// exchanged. convert_internal: entries go to the internal rational form
// over their algebraic variables and back. res: the reduced matrix, pivots
// not normalised; pivots: in order of use; det: the determinant of the
// block. A non-matrix raises "Bad Argument Value". The caller keeps
// l1 <= l2 <= rows and c1 <= c2 <= columns.
void mrref(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, int l1, int l2, int c1, int c2,
           int fullreduction, int dont_swap_below, bool convert_internal, int algorithm, int rref_or_det_or_lu,
           const eval_context* ctx);

// Every row a _VECT of integers (immediate, big, or complex with an exact
// zero imaginary part and an integer real part).
bool matrix_is_integer(const vecteur& m);
bool vecteur_is_integer(const vecteur& v);

// The work matrix rows with value x replaced by w[j] = (alpha x[j] + beta
// y[j]) / divisor for j >= first, chopped relatively to alpha (doubles
// below eps*|alpha| become 0). w is x (in place), y, or another vecteur
// (emptied, receives the values from first on). Lengths from first must
// agree ("Invalid dimension").
void vecteur_linear_combination(const gen& alpha, vecteur& x, const gen& beta, vecteur& y, const gen& divisor,
                                vecteur& w, double eps, int first);
// a / b; two polynomials by exact division. A division that is not exact
// reports false through exact (the quotient is then not usable).
gen gen_exact_quotient(const gen& a, const gen& b, bool& exact);
// det * content / denominator, the scale factors of the row scaling: as one
// reduced rational factor when both are numbers (so that a polynomial
// determinant keeps a positive denominator).
gen det_rescale(const gen& det, const gen& content, const gen& denominator);
// Rational reconstruction of every entry modulo m, into nested lists.
vecteur vecteur_fracmod(const vecteur& v, const gen& m);

}  // namespace zarn
