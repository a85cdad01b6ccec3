// Vector and matrix helpers.
#pragma once

#include "values/vecteur.h"

namespace zarn {

// out := c times v (row by row for a matrix).
void vecteur_scalar_mul_into(const gen& c, const vecteur& v, vecteur& out);

// The element-wise sum; the longer operand's extra tail is kept.
vecteur vecteur_add(const vecteur& a, const vecteur& b);
// The element-wise difference; a's extra tail is kept, b's negated.
vecteur vecteur_sub(const vecteur& a, const vecteur& b);
// Every element negated.
vecteur vecteur_negate(const vecteur& v);

// The product of two lists taken as matrices and vectors (matrix times
// matrix, matrix times vector, vector times matrix; two plain vectors give
// their scalar product).
gen vecteur_product(const vecteur& a, const vecteur& b);
// The dot product of two lists (graphic wrappers removed first); a non-list
// operand raises the bad-argument error.
gen gen_dot_product(const gen& a, const gen& b);

// Row reduction modulo p of the block rows l1..l2-1, columns c1..c2-1 of
// the matrix a (rows of integers) into res (full reduction when asked);
// det receives the determinant of the reduced block modulo p, 0 when a
// column has no pivot. A stand-in until the row reduction is built.
void modular_rref(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, int l1, int l2, int c1, int c2,
                  bool fullreduction, int dont_swap_below, const gen& p, int mode);

// g is a non-empty _VECT whose elements are all _VECT rows of one common
// length, no row after the first beginning with a _VECT.
bool gen_is_matrix(const gen& g);
// The same test on the elements of a vecteur.
bool vecteur_is_matrix(const vecteur& v);
// The matrix test on v, with the rule on rows that begin with a _VECT
// applied only when allow_nested is false: with it set, a list of k lists
// of s entries each is a k by s matrix whatever the entries are.
bool vecteur_is_matrix_flag(const vecteur& v, bool allow_nested);
// The transpose of m into out (emptied first): one row per entry of the
// first row of m, each a plain list of k entries, m[i][j] for the rows i of
// m and the integer 0 beyond them (k = 0 stands for the number of rows).
// A row shorter than the first raises "Invalid dimension"; k is 0 or at
// least the number of rows.
void matrix_transpose_core(const vecteur& m, vecteur& out, std::size_t k);
vecteur matrix_transpose(const vecteur& m);
// A copy of v in which every element that is a vecteur is copied
// recursively as a plain list.
vecteur vecteur_deep_copy(const vecteur& v);

// a followed by b without repetitions: a empty gives b; when |b| is at
// most ln |a|, a followed by the elements of b not already in a (a linear
// search each); otherwise a and b together, sorted by the total order of
// values with adjacent equal values dropped.
vecteur vecteur_merge_unique(const vecteur& a, const vecteur& b);

// The n by n identity matrix of the integers 0 and 1 (rows of subtype 0).
vecteur matrix_identity(int n);

// v is a matrix (as gen_is_matrix judges) with as many rows as columns.
bool vecteur_is_square_matrix(const vecteur& v);
// g is a floating number in the sense of the matrix exponential: a double,
// a complex number whose two parts are such, the identifier pi, or a list
// of such values. Integers, fractions and long floats are not.
bool gen_is_float_numeric(const gen& g);
// Every element divided by g with gen_div; a matrix row by row.
vecteur vecteur_scalar_div(const vecteur& v, const gen& g);
// The inverse of a square matrix; a singular matrix raises the engine's
// division-by-zero error.
vecteur matrix_inverse(const vecteur& m, const eval_context* ctx);

}  // namespace zarn
