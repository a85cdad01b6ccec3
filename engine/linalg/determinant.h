// Determinants, inverses, reduced echelon forms, kernels, images and bases
// on top of mrref, with the commands det, det_minor, rref (gaussjord),
// ker (nullspace, kernel), image, basis and ibasis.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Method options: immediate integers of subtype 4.
enum matrix_option : int {
  option_minor_det = 15,
  option_hessenberg_pcar = 16,
  option_rational_det = 17,
  option_keep_pivot = 18,
  option_unfactored = 24,
  option_fadeev = 25,
  option_bareiss = 26
};

// g names the command `name`: its function value, or the identifier typed
// while no command of that name is registered.
bool gen_names_command(const gen& g, const char* name);

// The determinant (mrref, algorithm 1, mode 1, rational form).
gen matrix_determinant(const vecteur& m, const eval_context* ctx);
// The reduced form as mrref returns it (pivots not normalised); an empty
// m raises "Invalid dimension".
vecteur matrix_rref(const vecteur& m, const eval_context* ctx);
void mrref_full(const vecteur& m, vecteur& res, vecteur& pivots, gen& det, const eval_context* ctx);
// The inverse; a singular matrix raises "Division of " m " by 0".
vecteur matrix_inverse(const vecteur& m, const eval_context* ctx);
void matrix_inverse_core(const vecteur& m, vecteur& out, bool convert_internal, int algorithm,
                         const eval_context* ctx);
// A basis of the null space: vectors x with m*x = 0, each with -1 at its
// free position.
vecteur matrix_kernel(const vecteur& m, const eval_context* ctx);
void matrix_kernel_core(const vecteur& m, vecteur& out, const eval_context* ctx);
// A basis of the column space (non-zero rows of the reduced transpose).
void matrix_image_core(const vecteur& m, vecteur& out, const eval_context* ctx);
vecteur matrix_image(const vecteur& m, const eval_context* ctx);
// The determinant by expansion along the columns, all minors kept (no
// division; suits small symbolic matrices). Reads the first n columns; a
// matrix with fewer columns than rows raises "Invalid dimension".
gen matrix_det_minors(const vecteur& m, bool convert_internal, const eval_context* ctx);
// Reads [matrix, options...] or a matrix: false when arg is neither.
bool read_matrix_options(const gen& arg, vecteur& m, bool& convert_internal, int& algorithm, bool& minor_det,
                         bool& keep_pivot, int& last_column);
// det(m - x I) by interpolation of the determinants at 0, 1, ..., n.
gen matrix_charpoly_interpolation(const vecteur& m, const gen& x, const eval_context* ctx);
// Its coefficients, highest degree first.
vecteur matrix_charpoly_interpolation_coefficients(const vecteur& m, const eval_context* ctx);
// The characteristic polynomial (coefficients, highest first) from Krylov
// sequences of random vectors; false when three tries give a lower degree
// (then, with verify, whether that polynomial annihilates m).
bool matrix_minpoly_krylov(const vecteur& m, vecteur& out, bool verify, const eval_context* ctx);

gen cmd_det(const gen& arg, const eval_context* ctx);
gen cmd_det_minor(const gen& arg, const eval_context* ctx);
gen cmd_rref(const gen& arg, const eval_context* ctx);
gen cmd_ker(const gen& arg, const eval_context* ctx);
gen cmd_image(const gen& arg, const eval_context* ctx);
gen cmd_basis(const gen& arg, const eval_context* ctx);
gen cmd_ibasis(const gen& arg, const eval_context* ctx);

}  // namespace zarn
