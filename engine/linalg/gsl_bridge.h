// Double-precision vectors and matrices of GSL for the engine's values, and
// the decompositions built on them: svd, qr, cholesky and lu.
//
// The engine runs GSL with its error handler off: every routine called here
// has its status read, and a failure raises the command's bad-argument-value
// error with GSL's reason instead of returning what GSL left behind.
#pragma once

#include <gsl/gsl_matrix.h>
#include <gsl/gsl_permutation.h>
#include <gsl/gsl_vector.h>

#include <memory>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// Owners that free a GSL object on every path, also when an error passes.
struct gsl_vector_deleter {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct gsl_matrix_deleter {
  void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct gsl_permutation_deleter {
  void operator()(gsl_permutation* p) const { gsl_permutation_free(p); }
};
using gsl_vector_owner = std::unique_ptr<gsl_vector, gsl_vector_deleter>;
using gsl_matrix_owner = std::unique_ptr<gsl_matrix, gsl_matrix_deleter>;
using gsl_permutation_owner = std::unique_ptr<gsl_permutation, gsl_permutation_deleter>;

// Raises "<GSL's reason> Error: Bad Argument Value" when status is not 0.
void gsl_check_status(int status);

// Entries approximated at level 1: a non-double stores NaN and sets the
// returned flag (1 / true). The range must have the vector's length
// ("vecteur vecteur2gsl_vector" otherwise).
int vecteur2gsl_vector(vecteur::const_iterator first, vecteur::const_iterator last, gsl_vector* out,
                       const eval_context* ctx);
int vecteur_to_gsl_vector(const vecteur& v, gsl_vector* out, const eval_context* ctx);
// A new vector of v's length (v not empty); the flag is dropped.
gsl_vector* vecteur_to_new_gsl_vector(const vecteur& v, const eval_context* ctx);
// m must have out's size1 rows and a first row of size2 entries ("Invalid
// dimension" otherwise).
bool matrix_to_gsl_matrix(const vecteur& m, gsl_matrix* out, const eval_context* ctx);
// A new n by n matrix, n the number of rows of m (not empty); the flag is
// dropped, so rows of another length raise "Invalid dimension".
gsl_matrix* matrix_to_new_gsl_matrix(const vecteur& m, const eval_context* ctx);
vecteur gsl_matrix2matrix(const gsl_matrix* m);
vecteur gsl_vector2vecteur(const gsl_vector* v);
// 0-based in the engine's own syntax, 1-based in the others.
vecteur gsl_permutation2vecteur(const gsl_permutation* p, const eval_context* ctx);

// The exact LU decomposition with row exchanges: P (0-based), unit lower L
// and upper U with P applied to the rows of m equal to L*U.
void matrix_lu_exact(const vecteur& m, vecteur& P, vecteur& L, vecteur& U, const eval_context* ctx);

gen cmd_svd(const gen& arg, const eval_context* ctx);
gen cmd_qr(const gen& arg, const eval_context* ctx);
gen cmd_cholesky(const gen& arg, const eval_context* ctx);
gen cmd_lu(const gen& arg, const eval_context* ctx);

}  // namespace zarn
