// LLL on machine-word bases: exact Gram matrix, long double Gram-Schmidt,
// lazy size reduction (linalg/lll_integer.h).
#include "linalg/lll_integer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zarn {

namespace {

using i128 = __int128;

// sum a[j]*b[j] in 128 bits; false when the sum overflows.
bool checked_dot(const int64_row& a, const int64_row& b, i128& out) {
  i128 s = 0;
  for (std::size_t j = 0; j < a.size(); ++j) {
    const i128 p = static_cast<i128>(a[j]) * b[j];
    if (__builtin_add_overflow(s, p, &s)) return false;
  }
  out = s;
  return true;
}

void mpz_set_i128(mpz_ptr z, i128 v) {
  const bool negative = v < 0;
  const unsigned __int128 u = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  mpz_set_ui(z, static_cast<unsigned long>(static_cast<std::uint64_t>(u >> 64)));
  mpz_mul_2exp(z, z, 64);
  mpz_add_ui(z, z, static_cast<unsigned long>(static_cast<std::uint64_t>(u)));
  if (negative) mpz_neg(z, z);
}

void mpz_dot(mpz_ptr out, const int64_row& a, const int64_row& b) {
  i128 s;
  if (checked_dot(a, b, s)) {
    mpz_set_i128(out, s);
    return;
  }
  mpz_set_ui(out, 0);
  mpz_holder t;
  for (std::size_t j = 0; j < a.size(); ++j) {
    mpz_set_i128(t.z, static_cast<i128>(a[j]) * b[j]);
    mpz_add(out, out, t.z);
  }
}

struct lll_state {
  int64_basis& b;
  const std::size_t n;
  std::vector<std::vector<i128>> G;  // the exact Gram matrix, symmetric
  std::vector<std::vector<long double>> r, mu;
  std::vector<long double> s;

  explicit lll_state(int64_basis& basis)
      : b(basis),
        n(basis.size()),
        G(n, std::vector<i128>(n)),
        r(n, std::vector<long double>(n)),
        mu(n, std::vector<long double>(n)),
        s(n + 1) {}

  bool gram_row(std::size_t k) {
    for (std::size_t j = 0; j < n; ++j) {
      if (!checked_dot(b[k], b[j], G[k][j])) return false;
      G[j][k] = G[k][j];
    }
    return true;
  }

  // r[k][j], mu[k][j] (j < k) and s[j] = G_kk - sum_(l<j) mu_kl r_kl for
  // j <= k from the exact Gram row; false for a zero row or values that
  // are not finite. A norm lost to cancellation (b_k nearly in the span of
  // the rows before it, far shorter projected than long) is taken as tiny:
  // the Lovasz test then swaps, and the rows get short enough for the
  // long doubles to be accurate.
  bool gram_schmidt_row(std::size_t k) {
    if (G[k][k] <= 0) return false;
    for (std::size_t j = 0; j < k; ++j) {
      long double v = static_cast<long double>(G[k][j]);
      for (std::size_t l = 0; l < j; ++l) v -= mu[j][l] * r[k][l];
      r[k][j] = v;
      mu[k][j] = v / r[j][j];
    }
    s[0] = static_cast<long double>(G[k][k]);
    for (std::size_t j = 1; j <= k; ++j) s[j] = s[j - 1] - mu[k][j - 1] * r[k][j - 1];
    const long double floor_value = std::ldexp(static_cast<long double>(G[k][k]), -126);
    for (std::size_t j = 0; j <= k; ++j)
      if (!(s[j] > floor_value)) s[j] = floor_value;
    r[k][k] = s[k];
    return std::isfinite(r[k][k]);
  }

  // b_k -= x b_j, exactly; false on overflow (b_k then unchanged).
  bool subtract_row(std::size_t k, std::size_t j, std::int64_t x) {
    int64_row& row = b[k];
    const int64_row& other = b[j];
    for (std::size_t c = 0; c < row.size(); ++c) {
      std::int64_t p, v;
      if (__builtin_mul_overflow(x, other[c], &p) || __builtin_sub_overflow(row[c], p, &v)) return false;
    }
    for (std::size_t c = 0; c < row.size(); ++c) row[c] -= x * other[c];
    return true;
  }

  bool size_reduce(std::size_t k, long double eta) {
    for (int round = 0;; ++round) {
      if (round > 64) return false;  // the long doubles cannot settle the coefficients
      if (!gram_schmidt_row(k)) return false;
      long double largest = 0;
      for (std::size_t j = 0; j < k; ++j) largest = std::max(largest, std::fabs(mu[k][j]));
      if (largest <= eta) return true;
      for (std::size_t j = k; j-- > 0;) {
        const long double x = std::nearbyint(mu[k][j]);
        if (x == 0) continue;
        if (std::fabs(x) > 9.0e18L) return false;
        const std::int64_t xi = static_cast<std::int64_t>(x);
        if (!subtract_row(k, j, xi)) return false;
        for (std::size_t l = 0; l < j; ++l) mu[k][l] -= x * mu[j][l];
      }
      if (!gram_row(k)) return false;
    }
  }

  void swap_rows(std::size_t k) {
    std::swap(b[k], b[k - 1]);
    std::swap(G[k], G[k - 1]);
    for (std::size_t j = 0; j < n; ++j) std::swap(G[j][k], G[j][k - 1]);
  }
};

}  // namespace

bool lll_reduce_int64(int64_basis& basis, const lll_parameters& parameters, std::vector<long double>* gs_norms) {
  const std::size_t n = basis.size();
  if (gs_norms) gs_norms->clear();
  if (n == 0) return true;
  const std::size_t m = basis.front().size();
  for (const int64_row& row : basis)
    if (row.size() != m) return false;
  lll_state st(basis);
  for (std::size_t k = 0; k < n; ++k)
    if (!st.gram_row(k)) return false;
  if (!st.gram_schmidt_row(0)) return false;
  const long budget = parameters.swaps_per_row * static_cast<long>(n);
  long swaps = 0;
  std::size_t k = 1;
  while (k < n) {
    if (!st.size_reduce(k, parameters.eta)) return false;
    // s[k-1] is |b*_k|^2 + mu_(k,k-1)^2 |b*_(k-1)|^2: the norm of b_k
    // projected away from the first k - 1 rows.
    if (parameters.delta * st.r[k - 1][k - 1] > st.s[k - 1]) {
      if (++swaps > budget) return false;
      st.swap_rows(k);
      if (k == 1) {
        if (!st.gram_schmidt_row(0)) return false;
      } else {
        --k;
      }
      continue;
    }
    ++k;
  }
  if (gs_norms)
    for (std::size_t i = 0; i < n; ++i) gs_norms->push_back(st.r[i][i]);
  return true;
}

void lattice_gram_determinants(const int64_basis& basis, std::vector<mpz_holder>& d) {
  const std::size_t n = basis.size();
  // lambda[i][j] = d_j mu_ij, integers (the fraction-free recurrence).
  std::vector<std::vector<mpz_holder>> lambda(n);
  for (std::size_t i = 0; i < n; ++i) lambda[i] = std::vector<mpz_holder>(i);
  mpz_holder u, t;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      mpz_dot(u.z, basis[i], basis[j]);
      for (std::size_t l = 0; l < j; ++l) {
        mpz_mul(u.z, u.z, d[l].z);
        mpz_mul(t.z, lambda[i][l].z, lambda[j][l].z);
        mpz_sub(u.z, u.z, t.z);
        if (l > 0) mpz_divexact(u.z, u.z, d[l - 1].z);
      }
      if (j < i)
        mpz_set(lambda[i][j].z, u.z);
      else
        mpz_set(d[i].z, u.z);
    }
  }
}

std::size_t lattice_rows_within_bound(const int64_basis& basis, std::int64_t bound2) {
  const std::size_t n = basis.size();
  std::vector<mpz_holder> d(n);
  lattice_gram_determinants(basis, d);
  mpz_holder limit;
  std::size_t k = n;
  while (k > 0) {
    // |b*_(k-1)|^2 = d[k-1] / d[k-2] > bound2
    if (k >= 2)
      mpz_mul_si(limit.z, d[k - 2].z, static_cast<long>(bound2));
    else
      mpz_set_si(limit.z, static_cast<long>(bound2));
    if (mpz_cmp(d[k - 1].z, limit.z) <= 0) break;
    --k;
  }
  return k;
}

}  // namespace zarn
