// Hermite and Smith normal forms.
#include "linalg/hermite_smith.h"

#include <utility>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "linalg/rref.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

using int_rows = std::vector<vecteur>;

gen euclid_size(const gen& a) { return gen_abs(a, nullptr); }

// The quotient that goes with the symmetric remainder: for a = 7 and b = 4 the remainder is -1 and
// the quotient (7+1)/4 = 2. Entries above a Hermite pivot can therefore end up negative.
gen euclid_quotient(const gen& a, const gen& b) { return gen_iquo(gen_sub(a, gen_smod(a, b)), b); }

// A zero divisor leaves a itself as the remainder, so in ismith_matrix a zero corner counts as
// dividing nothing but zeros, without a division by 0.
gen euclid_remainder(const gen& a, const gen& b) { return gen_is_exactly_zero(b) ? a : gen_smod(a, b); }

int_rows hs_rows(const vecteur& m) {
  int_rows out;
  for (const gen& r : m) out.push_back(r.vect());
  return out;
}

vecteur hs_matrix(int_rows& rows) {
  vecteur out;
  for (vecteur& r : rows) out.push_back(gen_from_vecteur(std::move(r)));
  return out;
}

int_rows hs_identity(std::size_t n) { return hs_rows(matrix_identity(static_cast<int>(n))); }

int_rows hs_transpose(const int_rows& m, std::size_t cols) {
  int_rows t(cols, vecteur(m.size()));
  for (std::size_t i = 0; i < m.size(); ++i)
    for (std::size_t j = 0; j < cols; ++j) t[j][i] = m[i][j];
  return t;
}

// Computes (a*x + b*y)/d into a new row, so x and y can still be read. The division is exact
// because callers pass a d that divides both coefficients; y must be at least as long as x.
vecteur hs_combine(const gen& a, const vecteur& x, const gen& b, const vecteur& y, const gen& d) {
  vecteur out(x.size());
  for (std::size_t j = 0; j < x.size(); ++j) {
    gen e = gen_add(gen_mul(a, x[j]), gen_mul(b, y[j]));
    if (!gen_is_one(d)) e = gen_iquo(e, d);
    out[j] = e;
  }
  return out;
}

// Rows p (pivot) and k of R and T: afterwards R[k][col] = 0 and R[p][col] is
// the gcd of the two entries.
void hs_gcd_step(int_rows& R, int_rows& T, std::size_t p, std::size_t k, std::size_t col) {
  const gen g = R[k][col], piv = R[p][col];
  gen u, v, d;
  // Here u*g + v*piv = d. Row p becomes v*R[p] + u*R[k], with d in col, and row k becomes
  // (piv*R[k] - g*R[p])/d, with 0 there. For piv = 4, g = 6, u = 1, v = -1 and d = 2, the new row
  // k is 2*R[k] - 3*R[p].
  gen_iegcd(g, piv, u, v, d);
  const gen mg = gen_neg(g);
  vecteur Rp = hs_combine(v, R[p], u, R[k], gen(1));
  vecteur Rk = hs_combine(mg, R[p], piv, R[k], d);
  vecteur Tp = hs_combine(v, T[p], u, T[k], gen(1));
  vecteur Tk = hs_combine(mg, T[p], piv, T[k], d);
  // Stored after all four combinations are formed, since each of them reads both old rows. T takes
  // the same step as R and so records the transformation.
  R[p] = std::move(Rp);
  R[k] = std::move(Rk);
  T[p] = std::move(Tp);
  T[k] = std::move(Tk);
}

// The row in first..rows-1 whose entry in col has the smallest non-zero
// absolute value (the first on ties); rows when there is none.
std::size_t hs_pivot(const int_rows& R, std::size_t first, std::size_t col) {
  std::size_t best = R.size();
  gen best_size;
  for (std::size_t k = first; k < R.size(); ++k) {
    if (gen_is_exactly_zero(R[k][col])) continue;
    const gen s = euclid_size(R[k][col]);
    if (best == R.size() || gen_is_greater(best_size, s, nullptr)) {
      best = k;
      best_size = s;
    }
  }
  return best;
}

void hs_negate_row(vecteur& r) {
  for (gen& e : r) e = gen_neg(e);
}

bool hs_is_negative(const gen& g) { return gen_is_strictly_positive(gen_neg(g), nullptr); }

void hs_check_integer_matrix(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& m = arg.vect();
  if (m.empty()) raise_bad_argument_value(ctx);
  if (!vecteur_is_matrix(m) || !matrix_is_integer(m)) raise_bad_argument_value_msg("Integer matrix expected");
}

}  // namespace

void ihermite_matrix(const vecteur& A, vecteur& U, vecteur& H, const eval_context* ctx) {
  const std::size_t n = A.size();
  if (n == 0) raise_bad_argument_value(ctx);
  const std::size_t m = A.front().vect().size();
  int_rows h = hs_rows(A);
  int_rows u = hs_identity(n);
  std::size_t i = 0;
  // Rows above i already have their pivots and row i is the next to receive one; a column without
  // a pivot is skipped and leaves i in place.
  for (std::size_t j = 0; j < m && i < n; ++j) {
    const std::size_t k = hs_pivot(h, i, j);
    if (k == n) continue;
    if (k != i) {
      std::swap(h[i], h[k]);
      std::swap(u[i], u[k]);
    }
    // Going upwards clears the rows below i first. Their gcd steps change the pivot, and the rows
    // above must be reduced by its final absolute value.
    for (std::size_t r = n; r-- > 0;) {
      if (r == i || gen_is_exactly_zero(h[r][j])) continue;
      if (r > i) {
        hs_gcd_step(h, u, i, r, j);
      } else {
        const gen q = euclid_quotient(h[r][j], h[i][j]);
        h[r] = hs_combine(gen(1), h[r], gen_neg(q), h[i], gen(1));
        u[r] = hs_combine(gen(1), u[r], gen_neg(q), u[i], gen(1));
      }
    }
    if (hs_is_negative(h[i][j])) {
      hs_negate_row(h[i]);
      hs_negate_row(u[i]);
    }
    ++i;
  }
  U = hs_matrix(u);
  H = hs_matrix(h);
}

void ismith_matrix(const vecteur& A, vecteur& U, vecteur& S, vecteur& V, const eval_context* ctx) {
  const std::size_t n = A.size();
  if (n == 0) raise_bad_argument_value(ctx);
  const std::size_t m = A.front().vect().size();
  int_rows s = hs_rows(A);
  int_rows u = hs_identity(n);
  int_rows v = hs_identity(m);
  std::size_t r = 0, i = 0;
  // r and i move together; the pass over the current corner is repeated until it changes nothing.
  while (i < m && r < n) {
    bool unchanged = true;
    // Row step.
    const std::size_t k0 = hs_pivot(s, r, i);
    if (k0 != n) {
      if (k0 != r) {
        std::swap(s[r], s[k0]);
        std::swap(u[r], u[k0]);
      }
      for (std::size_t k = n - 1; k > r; --k) {
        if (gen_is_exactly_zero(s[k][i])) continue;
        hs_gcd_step(s, u, r, k, i);
        unchanged = false;
      }
      if (hs_is_negative(s[r][i])) {
        hs_negate_row(s[r]);
        hs_negate_row(u[r]);
      }
    }
    // Column step on the transpose. An exchange of columns counts as a
    // change: the pass is repeated so that the exchanged column is cleared
    // below row r too, and S ends diagonal.
    int_rows t = hs_transpose(s, m);
    // Row i of t is column i of s. The row routines thus act on columns, and v collects their
    // steps as rows, which is why it is transposed at the end to give V.
    const std::size_t c0 = hs_pivot(t, i, r);
    if (c0 != m) {
      if (c0 != i) {
        std::swap(t[i], t[c0]);
        std::swap(v[i], v[c0]);
        unchanged = false;
      }
      for (std::size_t k = m - 1; k > i; --k) {
        if (gen_is_exactly_zero(t[k][r])) continue;
        hs_gcd_step(t, v, i, k, r);
        unchanged = false;
      }
      if (hs_is_negative(t[i][r])) {
        hs_negate_row(t[i]);
        hs_negate_row(v[i]);
      }
    }
    s = hs_transpose(t, n);
    // Divisibility step.
    const gen g = s[r][i];
    // For diag(2,3) the remainder of 3 by 2 is not 0, so row 1 is added to row 0, giving [2,3].
    // The next pass brings the gcd 1 into the corner, and S ends as diag(1,6). A zero corner pulls
    // in a non-zero entry in the same way.
    bool added = false;
    for (std::size_t l = r + 1; l < n && !added; ++l)
      for (std::size_t c = i + 1; c < m; ++c)
        if (!gen_is_exactly_zero(euclid_remainder(s[l][c], g))) {
          s[r] = vecteur_add(s[r], s[l]);
          u[r] = vecteur_add(u[r], u[l]);
          unchanged = false;
          added = true;
          break;
        }
    if (unchanged) {
      ++r;
      ++i;
    }
  }
  int_rows vt = hs_transpose(v, m);
  U = hs_matrix(u);
  S = hs_matrix(s);
  V = hs_matrix(vt);
}

gen cmd_ihermite(const gen& arg, const eval_context* ctx) {
  // ihermite_matrix reads the rows as lists without testing them, so the check comes first.
  hs_check_integer_matrix(arg, ctx);
  vecteur U, H;
  ihermite_matrix(arg.vect(), U, H, ctx);
  return gen_from_vecteur(vecteur{gen_from_vecteur(U), gen_from_vecteur(H)}, VECT_SEQUENCE);
}

gen cmd_ismith(const gen& arg, const eval_context* ctx) {
  hs_check_integer_matrix(arg, ctx);
  vecteur U, S, V;
  ismith_matrix(arg.vect(), U, S, V, ctx);
  return gen_from_vecteur(vecteur{gen_from_vecteur(U), gen_from_vecteur(S), gen_from_vecteur(V)}, VECT_SEQUENCE);
}

}  // namespace zarn
