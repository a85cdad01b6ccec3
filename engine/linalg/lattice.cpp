// LLL lattice reduction.
#include "linalg/lattice.h"

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "elementary/parts_commands.h"
#include "elementary/rounding_commands.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// <u, v> = sum conj(u_j) v_j.
gen lll_dot(const gen& u, const gen& v, const eval_context* ctx) { return gen_dot_product(cmd_conj(u, ctx), v); }

gen lll_ratio(const gen& a, const gen& b) {
  // A zero squared norm means the rows are dependent: no lattice basis.
  if (gen_is_zero(b)) raise_bad_argument_value_msg("Linearly dependent rows");
  return gen_div(a, b);
}

gen lll_row_sub(const gen& x, const gen& q, const gen& y) {
  return gen_from_vecteur(vecteur_sub(x.vect(), vecteur_scalar_mul(q, y.vect())));
}

}  // namespace

// At the top of each pass mu and orth hold exactly the i rows before row i, and rows of A equal T
// times m; each step on A is mirrored in T to keep this true. A matrix without rows returns before
// mu, orth and T are touched.
vecteur lll_reduce(const vecteur& m, vecteur& mu, vecteur& orth, vecteur& T, const eval_context* ctx) {
  if (!vecteur_is_matrix(m)) raise_bad_argument_value(nullptr);
  vecteur A = m;
  const std::size_t n = A.size();
  if (n == 0) return A;
  const std::size_t c = A.front().vect().size();
  // More rows than columns are always dependent; the check also keeps the index row[i] within a
  // row of length c.
  if (c < n) raise_invalid_dimension(nullptr);
  const vecteur id = matrix_identity(static_cast<int>(c));
  T = vecteur(id.begin(), id.begin() + static_cast<std::ptrdiff_t>(n));
  const gen lovasz = gen_div(gen(3), gen(4));
  std::size_t i = 0;
  while (i < n) {
    if (i == 0) {
      mu.clear();
      orth.clear();
      vecteur first(c, gen(0));
      first[0] = gen(1);
      mu.push_back(gen_from_vecteur(std::move(first)));
      orth.push_back(A[0]);
      i = 1;
      continue;
    }
    if (mu.size() == i) {
      gen v = A[i];
      vecteur row(c, gen(0));
      for (std::size_t j = 0; j < i; ++j) {
        row[j] = lll_ratio(lll_dot(orth[j], v, ctx), lll_dot(orth[j], orth[j], ctx));
        v = lll_row_sub(v, row[j], orth[j]);
      }
      row[i] = gen(1);
      mu.push_back(gen_from_vecteur(std::move(row)));
      orth.push_back(v);
    }
    // Runs from k = i - 1 down because subtracting A[k] alters the coefficients on earlier rows
    // but not those already reduced. orth[i] stays valid: only multiples of earlier rows are
    // removed.
    for (std::size_t k = i; k-- > 0;) {
      const gen q = cmd_round(lll_ratio(lll_dot(orth[k], A[i], ctx), lll_dot(orth[k], orth[k], ctx)), ctx);
      if (gen_is_exactly_zero(q)) continue;
      A[i] = lll_row_sub(A[i], q, A[k]);
      T[i] = lll_row_sub(T[i], q, T[k]);
      mu[i] = lll_row_sub(mu[i], q, mu[k]);
    }
    // Lovasz test on the reduced row. For rows [3,1], [1,1]: m_i = 4/10, the bound is (0.75 -
    // 0.16)*10 = 5.9 and |orth[1]|^2 = 0.4, so they are swapped; next time [3,1] - 2*[1,1] =
    // [1,-1] passes with 2 >= 1.5.
    const gen norm_prev = lll_dot(orth[i - 1], orth[i - 1], ctx);
    const gen m_i = lll_ratio(lll_dot(orth[i - 1], A[i], ctx), norm_prev);
    const gen bound = gen_mul(gen_sub(lovasz, gen_mul(m_i, m_i)), norm_prev);
    if (gen_is_greater_equal_checked(lll_dot(orth[i], orth[i], ctx), bound, ctx)) {
      ++i;
      continue;
    }
    std::swap(A[i], A[i - 1]);
    std::swap(T[i], T[i - 1]);
    // The swap invalidates the orthogonal rows i - 1 and i; the earlier ones still hold, so the
    // loop steps back one row and rebuilds from there.
    mu.resize(mu.size() - 2);
    orth.resize(orth.size() - 2);
    --i;
  }
  return A;
}

vecteur lll_reduce_basis(const vecteur& m, const eval_context* ctx) {
  vecteur mu, orth, T;
  return lll_reduce(m, mu, orth, T, ctx);
}

// The result order is basis, transform, mu, orth, which differs from the parameter order of
// lll_reduce.
gen cmd_lll(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT) raise_bad_argument_value(nullptr);
  vecteur mu, orth, T;
  const vecteur A = lll_reduce(arg.vect(), mu, orth, T, ctx);
  return gen_from_vecteur(vecteur{gen_from_vecteur(A), gen_from_vecteur(T), gen_from_vecteur(mu), gen_from_vecteur(orth)},
                          VECT_SEQUENCE);
}

}  // namespace zarn
