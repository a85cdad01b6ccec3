// The work matrices of the reductions: vecteur_matrix, rows of values held
// by value (no gen wrapper, no count on the rows), and int_matrix, rows of
// 32-bit residues for the modular kernels. Rows need not be of equal
// length.
#pragma once

#include <cstdint>
#include <vector>

#include "values/vecteur.h"

namespace zarn {

using vecteur_matrix = std::vector<vecteur>;
using int_vector = std::vector<int>;
using int_matrix = std::vector<int_vector>;

inline vecteur_matrix vecteur_matrix_empty() { return vecteur_matrix(); }
inline vecteur_matrix vecteur_matrix_ctor_rows(std::size_t n) { return vecteur_matrix(n); }
inline vecteur_matrix vecteur_matrix_ctor_fill(std::size_t n, const vecteur& row) { return vecteur_matrix(n, row); }
vecteur_matrix vecteur_matrix_ctor_zeros(std::size_t n, std::size_t m);

// out receives copies of the rows of m (every element a _VECT, unchecked).
void vecteur_to_vecteur_matrix(const vecteur& m, vecteur_matrix& out);
// The rows of w as plain-list gens.
void vecteur_matrix_to_matrix(const vecteur_matrix& w, vecteur& out);
// The transpose of w (as many rows as the first row of w is long).
vecteur_matrix vecteur_matrix_transpose(const vecteur_matrix& w);
// "Vector [" row "," row ... "]" and a line end on the standard error
// stream, for debugging (vecteur_matrix_print_stream of values/print.h).
void vecteur_matrix_print(const vecteur_matrix& w);

}  // namespace zarn
