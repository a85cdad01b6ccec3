// Vectors and matrices as values: shape tests, dimensions, sub-matrices,
// and their arithmetic (element-wise sums, products by a scalar, the matrix
// product, transposition, identity, dot and cross products, traces and the
// pivot normalisation that follows a row reduction).
//
// A matrix is a non-empty vecteur whose elements are _VECT rows of one
// common length, whatever the subtypes; unless nesting is allowed, a row
// after the first that starts with a _VECT makes it a non-matrix. Rows the
// code here builds are plain lists.
#pragma once

#include <cstddef>

#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Shape tests (none raises).
bool gen_is_matrix(const gen& g);
bool vecteur_is_matrix(const vecteur& v);
bool vecteur_is_matrix_flag(const vecteur& v, bool allow_nested);
bool gen_is_matrix_flag(const gen& g, bool allow_nested);
// A matrix with as many rows as entries in its first row.
bool vecteur_is_square_matrix(const vecteur& v);
bool gen_is_square_matrix(const gen& g);
// rows = size of m; cols = length of its first element when that is a
// _VECT, else 0. The matrix rule is not tested.
void matrix_dimensions(const vecteur& m, int& rows, int& cols);
// The length of the first row; m non-empty with a _VECT first element.
int matrix_column_count(const vecteur& m);
// A double, a complex of such parts, the identifier pi, or a vecteur of
// such values (the empty one included). Integers, fractions and long
// floats are not.
bool gen_is_float_numeric(const gen& g);
bool vecteur_is_float_numeric(const vecteur& v);
// The block of at most nrows rows and ncols columns from (row0, col0); a
// zero count raises "Bad Argument Value".
vecteur matrix_submatrix(const vecteur& m, int row0, int col0, int nrows, int ncols);

// a followed by b without repetitions: a empty gives b; when |b| is at
// most ln |a|, a followed by the elements of b not already there (linear
// search each); otherwise a and b together, sorted by the total order of
// values with adjacent equal values dropped.
vecteur vecteur_merge_unique(const vecteur& a, const vecteur& b);
// A copy of v in which every element that is a vecteur is copied
// recursively as a plain list.
vecteur vecteur_deep_copy(const vecteur& v);

// Element-wise: the shorter operand is completed by the longer one's tail
// (negated when it is b's tail in a difference). out is emptied first.
void vecteur_add_core(const vecteur& a, const vecteur& b, vecteur& out);
vecteur vecteur_add(const vecteur& a, const vecteur& b);
void vecteur_sub_core(const vecteur& a, const vecteur& b, vecteur& out);
vecteur vecteur_sub(const vecteur& a, const vecteur& b);
vecteur vecteur_negate(const vecteur& v);

// By a scalar. A matrix is handled row by row (rows rebuilt as plain
// lists); otherwise each x gives x*g (a zero g keeps the length, x*0 each).
void vecteur_scalar_mul_into(const gen& g, const vecteur& v, vecteur& out);
vecteur vecteur_scalar_mul(const gen& g, const vecteur& v);
// Each x gives x/g; dividing by one copies without dividing.
void vecteur_scalar_div_core(const vecteur& v, const gen& g, vecteur& out);
vecteur vecteur_scalar_div(const vecteur& v, const gen& g);

// The transpose of m into out (emptied first): one row per entry of the
// first row of m, each a plain list of k entries, m[i][j] for the rows i of
// m and the integer 0 beyond them (k = 0 stands for the number of rows).
// A row shorter than the first raises "Invalid dimension" rather than read
// past its end.
void matrix_transpose_core(const vecteur& m, vecteur& out, std::size_t k);
vecteur matrix_transpose(const vecteur& m);
// The n by n identity of the integers 0 and 1 (plain-list rows); n <= 0
// gives the empty vecteur (the commands refuse a negative size first).
void matrix_identity_into(int n, vecteur& out);
vecteur matrix_identity(int n);

// The product a*b without a size check: b is transposed once and each
// entry of a row of a is multiplied into a whole result row; runs of zero
// entries cost one test each.
void matrix_mul_core(const vecteur& a, const vecteur& b, vecteur& out);
vecteur matrix_mul(const vecteur& a, const vecteur& b);
// As matrix_mul after checking that a has as many columns as b has rows
// ("Invalid dimension" otherwise).
void matrix_mul_checked_core(const vecteur& a, const vecteur& b, vecteur& out);
vecteur matrix_mul_checked(const vecteur& a, const vecteur& b);
// out[i] = vecteur_dot(row i of m, v); no size check.
void matrix_vector_mul_core(const vecteur& m, const vecteur& v, vecteur& out);
vecteur matrix_vector_mul(const vecteur& m, const vecteur& v);
// The row vector v times m.
void vecteur_matrix_mul_core(const vecteur& v, const vecteur& m, vecteur& out);
vecteur vecteur_matrix_mul(const vecteur& v, const vecteur& m);
// The product of two _VECT values as the value arithmetic hands it over:
// matrix by matrix (checked), matrix by vector, vector by matrix (each
// regrouped), and two plain vectors give their scalar product (element-wise
// product in the calculator syntax mode).
gen gen_vecteur_product(const vecteur& a, const vecteur& b);

// Sum of a[i]*b[i] over the shorter length, from the integer 0, no
// conjugation.
gen vecteur_dot(const vecteur& a, const vecteur& b);
// Sum of v[i]*w[offset+i] over v; w long enough (not checked).
gen vecteur_dot_offset(const vecteur& v, const vecteur& w, std::size_t offset);
// The dot product of two vector values (graphic wrappers removed, a vector
// object replaced by its direction); a non-vector raises "Bad Argument
// Value".
gen gen_dot_product(const gen& a, const gen& b);
// sqrt of the sum of x*conj(x).
gen vecteur_l2_norm(const vecteur& v, const eval_context* ctx);
// The cross product; an operand of two elements gets a third coordinate 0.
// Operands of fewer than two elements raise "Bad Argument Value".
vecteur vecteur_cross_product(const vecteur& a, const vecteur& b);
gen gen_cross_product(const gen& a, const gen& b);

// The sum of the diagonal entries (checked indexing of each row).
gen matrix_trace(const vecteur& m);
// The first element that does not test zero (the last one not examined
// when include_last is false); the integer 0 when there is none.
gen vecteur_first_nonzero(const vecteur& row, bool include_last);
// Each row of m replaced by itself divided by its first non-zero entry
// (a new row payload, so values sharing the old rows keep them).
void matrix_normalize_pivots(vecteur& m, bool include_last_column);
// For m = [D | X] with D diagonal of size n: row i becomes X's row i
// divided by m[i][i]; false at the first zero diagonal entry.
bool matrix_extract_normalized_right(vecteur& m);
// The integer 0 when x and ref are doubles and |x| < eps*|ref|, else x.
gen gen_chop_relative(const gen& x, const gen& ref, double eps);

}  // namespace zarn
