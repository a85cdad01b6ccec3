// GSL bridges and the numeric decompositions svd, qr, cholesky and lu.
#include "linalg/gsl_bridge.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <cmath>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "linalg/commands.h"
#include "linalg/determinant.h"
#include "linalg/rref.h"
#include "normal/normal.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen gsl_bridge_entry(const gen& g, const eval_context* ctx) { return gen_evalf(g, 1, ctx); }

// The matrix approximated to doubles passes the float-numeric test and its
// imaginary part is zero: what svd and qr require before converting.
void gsl_check_numeric_real_matrix(const vecteur& a, const eval_context* ctx) {
  // The double copy serves just this test. The check has to come before the conversion, because
  // matrix_to_new_gsl_matrix drops the flag for entries that became NaN.
  const gen approx = gen_evalf_then_double(gen_from_vecteur(a), 1, ctx);
  if (!gen_is_float_numeric(approx)) raise_bad_argument_value_msg("Non numeric entry");
  if (!gen_is_zero(cmd_im(gen_from_vecteur(a), ctx))) raise_bad_argument_value_msg("Complex entry!");
}

// Chooses between GSL and exact arithmetic in cmd_cholesky and cmd_lu. The value is tested as it
// stands, without the approximation made in gsl_check_numeric_real_matrix, so an input is not
// turned into doubles merely to reach GSL.
bool gsl_is_real_float_matrix(const gen& a, const eval_context* ctx) {
  return gen_is_float_numeric(a) && gen_is_zero(cmd_im(a, ctx));
}

}  // namespace

void gsl_check_status(int status) {
  if (status != 0) raise_bad_argument_value_msg(gsl_strerror(status));
}

int vecteur2gsl_vector(vecteur::const_iterator first, vecteur::const_iterator last, gsl_vector* out,
                       const eval_context* ctx) {
  // The loop below is bounded by the input range alone, so a longer range would write past the end
  // of out and a shorter one would leave its tail unset.
  if (static_cast<std::size_t>(last - first) != out->size) raise_bad_argument_value_msg("vecteur vecteur2gsl_vector");
  int failed = 0;
  for (std::size_t i = 0; first != last; ++first, ++i) {
    const gen g = gsl_bridge_entry(*first, ctx);
    if (g.type == _DOUBLE_) {
      gsl_vector_set(out, i, g.dbl);
    } else {
      gsl_vector_set(out, i, std::nan(""));
      failed = 1;
    }
  }
  return failed;
}

int vecteur_to_gsl_vector(const vecteur& v, gsl_vector* out, const eval_context* ctx) {
  return vecteur2gsl_vector(v.begin(), v.end(), out, ctx);
}

gsl_vector* vecteur_to_new_gsl_vector(const vecteur& v, const eval_context* ctx) {
  // The owner frees the vector if evaluating an entry raises; release then hands it to the caller,
  // who must free it.
  gsl_vector_owner out(gsl_vector_alloc(v.size()));
  vecteur_to_gsl_vector(v, out.get(), ctx);
  return out.release();
}

bool matrix_to_gsl_matrix(const vecteur& m, gsl_matrix* out, const eval_context* ctx) {
  // Only the first row is measured here. The loop measures each later row before writing it, so an
  // error can leave out partly filled.
  if (m.size() != out->size1 || m.empty() || m.front().type != _VECT || m.front().vect().size() != out->size2)
    raise_invalid_dimension(nullptr);
  bool failed = false;
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (m[i].type != _VECT) {
      failed = true;
      continue;
    }
    const vecteur& row = m[i].vect();
    if (row.size() != out->size2) raise_invalid_dimension(nullptr);
    for (std::size_t j = 0; j < row.size(); ++j) {
      const gen g = gsl_bridge_entry(row[j], ctx);
      if (g.type == _DOUBLE_) {
        gsl_matrix_set(out, i, j, g.dbl);
      } else {
        gsl_matrix_set(out, i, j, std::nan(""));
        failed = true;
      }
    }
  }
  return failed;
}

gsl_matrix* matrix_to_new_gsl_matrix(const vecteur& m, const eval_context* ctx) {
  // Both dimensions are the row count: a 3 by 2 input allocates 3 by 3, and the test of the first
  // row, 2 entries against 3, raises. cmd_svd and cmd_qr therefore reject rectangular input here.
  gsl_matrix_owner out(gsl_matrix_alloc(m.size(), m.size()));
  matrix_to_gsl_matrix(m, out.get(), ctx);
  return out.release();
}

vecteur gsl_matrix2matrix(const gsl_matrix* m) {
  vecteur rows;
  rows.reserve(m->size1);
  for (std::size_t i = 0; i < m->size1; ++i) {
    vecteur row;
    row.reserve(m->size2);
    for (std::size_t j = 0; j < m->size2; ++j) row.push_back(gen(gsl_matrix_get(m, i, j)));
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return rows;
}

vecteur gsl_vector2vecteur(const gsl_vector* v) {
  vecteur out;
  out.reserve(v->size);
  for (std::size_t i = 0; i < v->size; ++i) out.push_back(gen(gsl_vector_get(v, i)));
  return out;
}

vecteur gsl_permutation2vecteur(const gsl_permutation* p, const eval_context* ctx) {
  const int shift = eval_context_syntax_mode(ctx) != 0 ? 1 : 0;
  vecteur out;
  // GSL counts from 0: an exchange of two rows, stored as 1, 0, gives [1,0] or, with the shift,
  // [2,1].
  for (std::size_t i = 0; i < p->size; ++i) out.push_back(gen(static_cast<int>(gsl_permutation_get(p, i)) + shift));
  return out;
}

gen cmd_svd(const gen& arg, const eval_context* ctx) {
  gen a = arg;
  int method = 0;
  // A pair [matrix, integer] selects the method. A matrix of two rows is not mistaken for it,
  // since its last element is a list and not an integer.
  if (arg.type == _VECT && arg.vect().size() == 2 && arg.vect().back().type == _SMALLINT_) {
    a = arg.vect().front();
    method = arg.vect().back().val;
  }
  if (!gen_is_matrix(a)) return gen_symbolic(fn_svd, a);
  const vecteur& m = a.vect();
  gsl_check_numeric_real_matrix(m, ctx);
  gsl_matrix_owner A(matrix_to_new_gsl_matrix(m, ctx));
  const std::size_t n = A->size1;
  gsl_vector_owner work(gsl_vector_alloc(n));
  gsl_matrix_owner V(gsl_matrix_alloc(n, n));
  gsl_vector_owner S(gsl_vector_alloc(n));
  gsl_matrix_owner X(gsl_matrix_alloc(n, n));
  int status;
  // 13 needs the extra n by n workspace X, 14 needs no workspace, and any other integer falls back
  // to the default routine.
  if (method == 13)
    status = gsl_linalg_SV_decomp_mod(A.get(), X.get(), V.get(), S.get(), work.get());
  else if (method == 14)
    status = gsl_linalg_SV_decomp_jacobi(A.get(), V.get(), S.get());
  else
    status = gsl_linalg_SV_decomp(A.get(), V.get(), S.get(), work.get());
  gsl_check_status(status);
  // GSL has overwritten A with U. S is returned as a plain list of singular values and V is not
  // transposed, so the matrix equals U*diag(S)*V^T.
  vecteur result{gen_from_vecteur(gsl_matrix2matrix(A.get())), gen_from_vecteur(gsl_vector2vecteur(S.get())),
                 gen_from_vecteur(gsl_matrix2matrix(V.get()))};
  return gen_from_vecteur(std::move(result), VECT_SEQUENCE);
}

gen cmd_qr(const gen& arg, const eval_context* ctx) {
  if (!gen_is_matrix(arg)) return gen_symbolic(fn_qr, arg);
  const vecteur& m = arg.vect();
  gsl_check_numeric_real_matrix(m, ctx);
  gsl_matrix_owner A(matrix_to_new_gsl_matrix(m, ctx));
  const std::size_t rows = A->size1, cols = A->size2;
  // GSL requires one Householder coefficient per reflection, min(rows, cols) of them. They would
  // be needed to rebuild Q, but this command returns R alone.
  gsl_vector_owner tau(gsl_vector_alloc(rows < cols ? rows : cols));
  gsl_check_status(gsl_linalg_QR_decomp(A.get(), tau.get()));
  vecteur R;
  for (std::size_t i = 0; i < rows; ++i) {
    vecteur row;
    // Below the diagonal GSL keeps the Householder vectors, which are not part of R, so an exact 0
    // is written there.
    for (std::size_t j = 0; j < cols; ++j) row.push_back(j < i ? gen(0) : gen(gsl_matrix_get(A.get(), i, j)));
    R.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(R));
}

gen cmd_cholesky(const gen& arg, const eval_context* ctx) {
  if (!gen_is_square_matrix(arg)) raise_bad_argument_value(nullptr);
  const vecteur& a = arg.vect();
  const vecteur at = matrix_transpose(a);
  gen s = arg;
  // A matrix that is not symmetric is replaced by its symmetric part: [[2,1],[3,4]] becomes
  // [[2,2],[2,4]]. The factor then belongs to that matrix and not to the argument.
  if (!(gen_from_vecteur(a) == gen_from_vecteur(at)))
    s = gen_div(gen_add(gen_from_vecteur(a), gen_from_vecteur(at)), gen(2));
  if (gsl_is_real_float_matrix(s, ctx)) {
    gsl_matrix_owner G(matrix_to_new_gsl_matrix(s.vect(), ctx));
    const int status = gsl_linalg_cholesky_decomp(G.get());
    if (status == GSL_EDOM) raise_bad_argument_value_msg("Non positive definite");
    gsl_check_status(status);
    for (std::size_t i = 0; i < G->size1; ++i)
      for (std::size_t j = i + 1; j < G->size2; ++j) gsl_matrix_set(G.get(), i, j, 0.0);
    return gen_from_vecteur(gsl_matrix2matrix(G.get()));
  }
  const vecteur& S = s.vect();
  const std::size_t n = S.size();
  std::vector<vecteur> W(n, vecteur(n, gen(0)));
  // The exact branch puts off the square roots: column k of W is column k of L times the diagonal
  // entry of L, and W[k][k] is the square of that entry. For [[4,2],[2,5]], W[0][0] = 4, W[1][0] =
  // 2 and W[1][1] = 5 - 2*2/4 = 4; dividing each column by the root of its pivot gives L =
  // [[2,0],[1,2]].
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t l = k; l < n; ++l) {
      gen sum(0);
      for (std::size_t m = 0; m < k; ++m) {
        if (gen_is_zero(W[m][m])) raise_bad_argument_value_msg("Not invertible matrice");
        sum = gen_add(sum, gen_div(gen_mul(W[l][m], W[k][m]), W[m][m]));
      }
      // The zero tests on the pivots rely on this reduction: an expression that cancels to 0 has
      // to be recognized before it is used as a divisor.
      W[l][k] = cmd_ratnormal(gen_sub(S[l].vect()[k], sum));
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    // A zero pivot can only be the last one (an earlier one divides the
    // columns after it, and raised above): its column is the zero of L, and
    // L*L^T is still the matrix, [[4,2],[2,1]] giving [[2,0],[1,0]]. Scaling
    // it by 1/sqrt(0) left undef there.
    if (gen_is_zero(W[j][j])) continue;
    const gen c = cmd_normal(gen_inv(cmd_sqrt(W[j][j], ctx), ctx), ctx);
    // Each entry in normal form as well: 2*(sqrt(2)/2) is sqrt(2).
    for (std::size_t k = j; k < n; ++k) W[k][j] = cmd_normal(gen_mul(W[k][j], c), ctx);
  }
  vecteur out;
  for (vecteur& row : W) out.push_back(gen_from_vecteur(std::move(row)));
  return gen_from_vecteur(std::move(out));
}

void matrix_lu_exact(const vecteur& m, vecteur& P, vecteur& L, vecteur& U, const eval_context* ctx) {
  vecteur M = m;
  int algorithm = 0;
  if (!vecteur_is_square_matrix(M)) {
    // The input may also be a list with the matrix first and the command irem or ichinrem last,
    // which selects algorithm 3 of the reduction.
    if (!M.empty() && M.front().type == _VECT && !M.front().vect().empty() &&
        (gen_names_command(M.back(), "irem") || gen_names_command(M.back(), "ichinrem"))) {
      // This copy keeps the inner matrix alive while M, the list that contains it, is overwritten.
      const gen first = M.front();
      M = first.vect();
      algorithm = 3;
    }
    if (!vecteur_is_square_matrix(M)) raise_bad_argument_value_msg("Expecting a square matrix");
  }
  const int n = static_cast<int>(M.size());
  vecteur R, pivots;
  gen det;
  // The reduction leaves both factors packed in R and the row permutation as the last element of
  // pivots. A packed [[6,3],[2/3,1]] is split below into L = [[1,0],[2/3,1]] and U =
  // [[6,3],[0,1]]; the unit diagonal of L is not stored in R.
  mrref(M, R, pivots, det, 0, n, 0, n, 0, 0, false, algorithm, 2, ctx);
  if (pivots.empty() || pivots.back().type != _VECT) raise_bad_argument_value(nullptr);
  P = pivots.back().vect();
  L.clear();
  U.clear();
  for (int i = 0; i < n; ++i) {
    const vecteur& r = R[static_cast<std::size_t>(i)].vect();
    vecteur lrow, urow;
    for (int j = 0; j < n; ++j) {
      const gen& e = r[static_cast<std::size_t>(j)];
      lrow.push_back(j < i ? e : (j == i ? gen(1) : gen(0)));
      urow.push_back(j < i ? gen(0) : e);
    }
    L.push_back(gen_from_vecteur(std::move(lrow)));
    U.push_back(gen_from_vecteur(std::move(urow)));
  }
}

gen cmd_lu(const gen& arg, const eval_context* ctx) {
  vecteur P, L, U;
  if (arg.type == _VECT && gsl_is_real_float_matrix(arg, ctx)) {
    if (!gen_is_square_matrix(arg)) raise_bad_argument_value_msg("Expecting a square matrix");
    gsl_matrix_owner G(matrix_to_new_gsl_matrix(arg.vect(), ctx));
    const std::size_t n = G->size1;
    gsl_permutation_owner p(gsl_permutation_alloc(n));
    int signum = 0;
    gsl_check_status(gsl_linalg_LU_decomp(G.get(), p.get(), &signum));
    // A column without a pivot (a singular matrix) makes GSL divide by 0:
    // NaN and infinities instead of factors. The row reduction, which
    // handles doubles with the same partial pivoting and skips such a
    // column, gives the factors then.
    bool finite = true;
    for (std::size_t i = 0; i < n && finite; ++i)
      for (std::size_t j = 0; j < n && finite; ++j) finite = std::isfinite(gsl_matrix_get(G.get(), i, j));
    if (!finite) {
      matrix_lu_exact(arg.vect(), P, L, U, ctx);
      // matrix_lu_exact numbers the rows from 0, so the shift that gsl_permutation2vecteur makes
      // on the other path is made here.
      if (eval_context_syntax_mode(ctx) != 0)
        for (gen& e : P) e = gen_add(e, gen(1));
      for (std::size_t i = 0; i < n; ++i) {
        vecteur row = L[i].vect();
        // matrix_lu_exact writes an exact 1 on the diagonal; 1.0 matches what the GSL path
        // returns.
        row[i] = gen(1.0);
        L[i] = gen_from_vecteur(std::move(row));
      }
      vecteur result{gen_from_vecteur(std::move(P)), gen_from_vecteur(std::move(L)), gen_from_vecteur(std::move(U))};
      return gen_from_vecteur(std::move(result), VECT_SEQUENCE);
    }
    P = gsl_permutation2vecteur(p.get(), ctx);
    for (std::size_t i = 0; i < n; ++i) {
      vecteur lrow, urow;
      for (std::size_t j = 0; j < n; ++j) {
        const double e = gsl_matrix_get(G.get(), i, j);
        lrow.push_back(j < i ? gen(e) : (j == i ? gen(1.0) : gen(0)));
        urow.push_back(j < i ? gen(0) : gen(e));
      }
      L.push_back(gen_from_vecteur(std::move(lrow)));
      U.push_back(gen_from_vecteur(std::move(urow)));
    }
  } else {
    if (arg.type != _VECT) raise_bad_argument_type(nullptr);
    matrix_lu_exact(arg.vect(), P, L, U, ctx);
    if (eval_context_syntax_mode(ctx) != 0)
      for (gen& e : P) e = gen_add(e, gen(1));
  }
  vecteur result{gen_from_vecteur(std::move(P)), gen_from_vecteur(std::move(L)), gen_from_vecteur(std::move(U))};
  return gen_from_vecteur(std::move(result), VECT_SEQUENCE);
}

}  // namespace zarn
