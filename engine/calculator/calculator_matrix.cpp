// The calculator's vector and matrix commands, adapted to the engine's
// linear algebra: unit vectors, row and column norms, joining matrices,
// systems with several right-hand sides, and the QR and LU decompositions
// stored into the variables the caller names.
#include "calculator/calculator_matrix.h"

#include "algebra/permutations.h"
#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "elementary/sto.h"
#include "linalg/determinant.h"
#include "linalg/euclidean_norm.h"
#include "linalg/gsl_bridge.h"
#include "lists/list_commands.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The sum of the absolute values of a list's elements, from the integer 0;
// the absolute value of anything else.
gen abs_sum(const gen& x, const eval_context* ctx) {
  if (x.type != _VECT) return gen_abs(x, ctx);
  gen sum(0);
  for (const gen& e : x.vect()) sum = gen_add(sum, gen_abs(e, ctx));
  return sum;
}

// The largest row sum of absolute values; the maximum stays symbolic when
// the sums cannot be compared.
gen max_row_abs_sum(const vecteur& rows, const eval_context* ctx) {
  gen norm(0);
  for (const gen& row : rows) norm = gen_max(norm, abs_sum(row, ctx), ctx);
  return norm;
}

// The items of a call whose argument arrives unevaluated: the matrix then
// count - 1 names, a further trailing item ignored. False when the count is
// wrong or one of the names is not an identifier.
bool decomposition_items(const gen& args, std::size_t count, vecteur& items) {
  items = gen_to_vecteur(args);
  if (items.size() == count + 1) items.pop_back();
  if (items.size() != count) return false;
  for (std::size_t i = 1; i < count; ++i)
    if (items[i].type != _IDNT) return false;
  return true;
}

// The first item evaluated: it must be a square matrix.
gen decomposition_matrix(const gen& item, const eval_context* ctx) {
  const gen a = gen_eval(item, eval_context_eval_level(ctx), ctx);
  if (!gen_is_square_matrix(a)) raise_bad_argument_type(ctx);
  return a;
}

}  // namespace

// v / l2norm(v), as normalize computes it: the zero vector has no
// direction and raises the division by zero.
gen cmd_unitV(const gen& args, const eval_context* ctx) { return cmd_normalize(args, ctx); }

gen cmd_rowNorm(const gen& args, const eval_context* ctx) {
  if (!gen_is_matrix(args)) raise_bad_argument_type(ctx);
  return max_row_abs_sum(args.vect(), ctx);
}

gen cmd_colNorm(const gen& args, const eval_context* ctx) {
  if (!gen_is_matrix(args)) raise_bad_argument_type(ctx);
  return max_row_abs_sum(matrix_transpose(args.vect()), ctx);
}

gen cmd_augment(const gen& args, const eval_context* ctx) { return concat_core(args, false, ctx); }

gen cmd_semi_augment(const gen& args, const eval_context* ctx) { return concat_core(args, true, ctx); }

gen cmd_simult(const gen& args, const eval_context* ctx) {
  if (!is_pair(args)) raise_bad_argument_value(ctx);
  const gen& A = args.vect()[0];
  const gen& B = args.vect()[1];
  // B needs one row for each equation.
  if (!gen_is_square_matrix(A) || !gen_is_matrix(B) || A.vect().size() != B.vect().size())
    raise_bad_argument_value(ctx);
  // [A | B]: each row of A followed by the matching row of B.
  const vecteur joined = matrix_transpose(vecteur_concat(matrix_transpose(A.vect()), matrix_transpose(B.vect())));
  vecteur reduced = matrix_rref(joined, ctx);
  matrix_normalize_pivots(reduced, true);
  int n = 0, c = 0;
  matrix_dimensions(reduced, n, c);
  // The reduced rows solve the system only when every pivot sits on the
  // diagonal of A's block; a singular A has no unique solution.
  for (int i = 0; i < n; ++i)
    if (gen_is_zero(reduced[static_cast<std::size_t>(i)].vect()[static_cast<std::size_t>(i)]))
      raise_bad_argument_value_msg("Singular matrix");
  return gen_from_vecteur(matrix_submatrix(reduced, 0, n, n, c - n));
}

gen cmd_QR(const gen& args, const eval_context* ctx) {
  vecteur items;
  if (!decomposition_items(args, 3, items)) raise_bad_argument_type(ctx);
  const gen A = decomposition_matrix(items[0], ctx);
  const gen R = cmd_qr(A, ctx);
  if (!gen_is_matrix(R)) return A;
  const gen Q = gen_mul(A, gen_inv(R, ctx));
  sto_assign(Q, items[1], ctx);
  return sto_assign(R, items[2], ctx);
}

gen cmd_LU(const gen& args, const eval_context* ctx) {
  vecteur items;
  if (!decomposition_items(args, 4, items)) raise_bad_argument_type(ctx);
  const gen A = decomposition_matrix(items[0], ctx);
  const gen D = cmd_lu(A, ctx);
  if (!(is_sequence(D) && D.vect().size() == 3)) return D;
  const vecteur& PLU = D.vect();
  const gen P = cmd_permu2mat(PLU[0], ctx);
  sto_assign(PLU[1], items[1], ctx);
  sto_assign(PLU[2], items[2], ctx);
  return sto_assign(P, items[3], ctx);
}

}  // namespace zarn
