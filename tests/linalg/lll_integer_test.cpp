// LLL on machine-word bases, checked with exact rationals: the reduced
// rows are size-reduced and satisfy the Lovasz condition, and they span
// the same lattice as the input (the transform between the two is an
// integer matrix of determinant +-1). The exact Gram determinants and the
// proven row bound are compared with the same rational Gram-Schmidt.
#include <gtest/gtest.h>

#include <gmpxx.h>

#include <cstdint>
#include <random>
#include <vector>

#include "linalg/lll_integer.h"

namespace zarn {
namespace {

using rational_matrix = std::vector<std::vector<mpq_class>>;

mpz_class from_int64(std::int64_t v) {
  mpz_class z;
  mpz_set_si(z.get_mpz_t(), static_cast<long>(v));
  return z;
}

// Exact Gram-Schmidt: mu[i][j] (j < i) and norms[i] = |b*_i|^2.
void exact_gram_schmidt(const int64_basis& b, rational_matrix& mu, std::vector<mpq_class>& norms) {
  const std::size_t n = b.size(), m = b.front().size();
  rational_matrix star(n, std::vector<mpq_class>(m));
  mu.assign(n, std::vector<mpq_class>(n));
  norms.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t c = 0; c < m; ++c) star[i][c] = mpq_class(from_int64(b[i][c]));
    for (std::size_t j = 0; j < i; ++j) {
      mpq_class dot = 0;
      for (std::size_t c = 0; c < m; ++c) dot += mpq_class(from_int64(b[i][c])) * star[j][c];
      mu[i][j] = dot / norms[j];
      for (std::size_t c = 0; c < m; ++c) star[i][c] -= mu[i][j] * star[j][c];
    }
    for (std::size_t c = 0; c < m; ++c) norms[i] += star[i][c] * star[i][c];
  }
}

// out = a^-1 for a square non-singular a; false when singular.
bool inverse(rational_matrix a, rational_matrix& out) {
  const std::size_t n = a.size();
  out.assign(n, std::vector<mpq_class>(n, 0));
  for (std::size_t i = 0; i < n; ++i) out[i][i] = 1;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    while (p < n && a[p][c] == 0) ++p;
    if (p == n) return false;
    std::swap(a[p], a[c]);
    std::swap(out[p], out[c]);
    const mpq_class pivot = a[c][c];
    for (std::size_t j = 0; j < n; ++j) {
      a[c][j] /= pivot;
      out[c][j] /= pivot;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (i == c || a[i][c] == 0) continue;
      const mpq_class f = a[i][c];
      for (std::size_t j = 0; j < n; ++j) {
        a[i][j] -= f * a[c][j];
        out[i][j] -= f * out[c][j];
      }
    }
  }
  return true;
}

rational_matrix to_rational(const int64_basis& b) {
  rational_matrix out(b.size(), std::vector<mpq_class>(b.front().size()));
  for (std::size_t i = 0; i < b.size(); ++i)
    for (std::size_t j = 0; j < b[i].size(); ++j) out[i][j] = mpq_class(from_int64(b[i][j]));
  return out;
}

mpq_class determinant(rational_matrix a) {
  const std::size_t n = a.size();
  mpq_class det = 1;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    while (p < n && a[p][c] == 0) ++p;
    if (p == n) return 0;
    if (p != c) {
      std::swap(a[p], a[c]);
      det = -det;
    }
    det *= a[c][c];
    for (std::size_t i = c + 1; i < n; ++i) {
      const mpq_class f = a[i][c] / a[c][c];
      for (std::size_t j = c; j < n; ++j) a[i][j] -= f * a[c][j];
    }
  }
  return det;
}

// The reduced square basis spans the lattice of the original one: T =
// reduced * original^-1 is integral with determinant +-1.
void expect_same_lattice(const int64_basis& original, const int64_basis& reduced) {
  rational_matrix inv;
  ASSERT_TRUE(inverse(to_rational(original), inv));
  const rational_matrix r = to_rational(reduced);
  const std::size_t n = r.size();
  rational_matrix t(n, std::vector<mpq_class>(n, 0));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t k = 0; k < n; ++k) t[i][j] += r[i][k] * inv[k][j];
      EXPECT_TRUE(t[i][j].get_den() == 1) << i << "," << j;
    }
  EXPECT_TRUE(abs(determinant(t)) == 1);
}

void expect_reduced(const int64_basis& b, const std::vector<long double>& gs_norms) {
  rational_matrix mu;
  std::vector<mpq_class> norms;
  exact_gram_schmidt(b, mu, norms);
  // The long doubles stand for delta 0.99 and eta 0.51; checked exactly
  // with a little room for their rounding.
  const mpq_class eta(52, 100), delta(98, 100);
  ASSERT_EQ(gs_norms.size(), b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(abs(mu[i][j]) <= eta) << i << "," << j;
    if (i > 0) {
      EXPECT_TRUE(delta * norms[i - 1] <= norms[i] + mu[i][i - 1] * mu[i][i - 1] * norms[i - 1]) << i;
    }
    const double exact = norms[i].get_d();
    EXPECT_NEAR(static_cast<double>(gs_norms[i]) / exact, 1.0, 1e-6) << i;
  }
}

TEST(IntegerLll, ReducedBasesOfTheSameLattice) {
  std::mt19937_64 rng(2024);
  std::vector<int64_basis> cases;
  // Knapsack lattices: [I | c] over [0 | 2^k].
  for (int r : {5, 12, 30})
    for (int k : {20, 40, 50}) {
      int64_basis b(static_cast<std::size_t>(r) + 1, int64_row(static_cast<std::size_t>(r) + 1, 0));
      for (int i = 0; i < r; ++i) {
        b[i][i] = 1;
        b[i][r] = static_cast<std::int64_t>(rng() % (std::uint64_t(1) << k)) - (std::int64_t(1) << (k - 1));
      }
      b[r][r] = std::int64_t(1) << k;
      cases.push_back(b);
    }
  // Dense random bases with small entries.
  std::uniform_int_distribution<int> small(-50, 50);
  for (int n : {2, 4, 9, 20}) {
    int64_basis b(static_cast<std::size_t>(n), int64_row(static_cast<std::size_t>(n)));
    do {
      for (auto& row : b)
        for (auto& x : row) x = small(rng);
    } while (determinant(to_rational(b)) == 0);
    cases.push_back(b);
  }
  // Badly scaled rows, already reduced rows, one row.
  cases.push_back({{1, 0, 0, std::int64_t(1) << 45}, {0, 1, 0, (std::int64_t(1) << 45) + 1}, {0, 0, 1, 3}, {0, 0, 0, 7}});
  cases.push_back({{3, 0}, {0, 5}});
  cases.push_back({{-7}});
  for (const int64_basis& original : cases) {
    int64_basis b = original;
    std::vector<long double> gs;
    ASSERT_TRUE(lll_reduce_int64(b, lll_parameters(), &gs)) << b.size();
    expect_reduced(b, gs);
    expect_same_lattice(original, b);
  }
}

TEST(IntegerLll, DependentRowsAndOverflowAreRefused) {
  // Dependent rows are refused.
  int64_basis dependent = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
  EXPECT_FALSE(lll_reduce_int64(dependent));
  // A Gram entry beyond 128 bits: refused before any row changes.
  const std::int64_t big = std::int64_t(1) << 62;
  const int64_basis huge = {{big, big, big, big, big, big, big, big}, {1, 0, 0, 0, 0, 0, 0, 0},
                            {0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0},
                            {0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0}};
  int64_basis b = huge;
  EXPECT_FALSE(lll_reduce_int64(b));
  EXPECT_EQ(b, huge);
}

TEST(IntegerLll, GramDeterminantsAndProvenBound) {
  std::mt19937_64 rng(77);
  std::uniform_int_distribution<int> small(-9, 9);
  int64_basis b(6, int64_row(8));
  for (auto& row : b)
    for (auto& x : row) x = small(rng);
  rational_matrix mu;
  std::vector<mpq_class> norms;
  exact_gram_schmidt(b, mu, norms);
  std::vector<mpz_holder> d(b.size());
  lattice_gram_determinants(b, d);
  mpq_class product = 1;
  for (std::size_t i = 0; i < b.size(); ++i) {
    product *= norms[i];
    EXPECT_TRUE(mpz_class(d[i].z) == product) << i;
  }
  // Gram-Schmidt norms 1, 4, 9, 10000, 40000: the bound is strict.
  const int64_basis diagonal = {{1, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 0, 3, 0, 0}, {0, 0, 0, 100, 0}, {0, 0, 0, 0, 200}};
  const std::vector<std::pair<std::int64_t, std::size_t>> table = {
      {50, 3}, {9, 3}, {8, 2}, {10000, 4}, {40000, 5}, {0, 0}};
  for (const auto& [bound2, keep] : table) EXPECT_EQ(lattice_rows_within_bound(diagonal, bound2), keep) << bound2;
  // Not ordered by size: row 0 is long, so nothing after a short row goes.
  const int64_basis unordered = {{100, 0}, {0, 1}};
  EXPECT_EQ(lattice_rows_within_bound(unordered, 50), 2u);
}

}  // namespace
}  // namespace zarn
