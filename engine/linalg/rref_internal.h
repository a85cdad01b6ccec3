// The faster methods that plug into mrref (linalg/rref.cpp): the
// multi-modular path for integer matrices with its p-adic preconditioning
// and augmented-system solver, and the determinant of polynomial matrices
// by evaluation and interpolation with its cost model
// (linalg/rref_multimodular.cpp, linalg/rref_interpolation.cpp).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// The multi-modular path on the integer matrix a (n <= m). augmented: the
// n by n+1 system request of algorithm 1 (solved p-adically). False when
// the generic path must run instead (solver gave up, or a zero
// determinant outside mode 1).
bool mrref_multimodular(const vecteur& a, vecteur& res, vecteur& pivots, gen& det, int l1, int l2, int c1, int c2,
                        int fullreduction, int dont_swap_below, int mode, bool augmented, const eval_context* ctx);

// The cost model: true when the interpolation determinant is expected to
// be cheaper than fraction-free elimination on the rational-form matrix
// res over the one-row variable list lv.
bool mrref_prefers_interpolation(const vecteur& res, const vecteur& lv);

// The determinant of the square polynomial matrix res (rational form over
// lv, scaled) by evaluation at 0..D and Newton interpolation, times
// content / denominator, converted back over the variables of a when
// convert_internal is on. False when the method does not apply.
bool mrref_interpolation_det(const vecteur& a, const vecteur& res, const vecteur& lv, gen& det, int l1, int l2, int c1,
                             int c2, int fullreduction, int dont_swap_below, bool convert_internal,
                             const gen& content, const gen& denominator, const eval_context* ctx);

}  // namespace zarn
