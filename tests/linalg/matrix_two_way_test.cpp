// Results computed two ways on seeded random matrices: determinants by the
// multi-modular path, fraction-free and Gauss-Jordan elimination, minors,
// interpolation and the characteristic polynomial; inverses; kernels;
// modular against rational reduced forms; the characteristic polynomials
// of the four methods and Cayley-Hamilton.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "linalg/charpoly.h"
#include "linalg/determinant.h"
#include "linalg/rref.h"
#include "linalg/rref_modular.h"
#include "arith/vector_ops.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "values/numbers.h"
#include "test_util.h"
#include "value_builders.h"
#include "linalg/random_matrices.h"

namespace zarn {
namespace {

// rows x columns of rank at most r: a product of two random factors.
vecteur low_rank_matrix(rng_t& rng, int rows, int columns, int r) {
  return matrix_mul(random_int_matrix(rng, rows, r, -9, 9), random_int_matrix(rng, r, columns, -9, 9));
}

gen det_by(const vecteur& m, int algorithm, bool convert_internal) {
  vecteur res, pivots;
  gen det;
  const int n = static_cast<int>(m.size());
  mrref(m, res, pivots, det, 0, n, 0, n, 0, 0, convert_internal, algorithm, 1, nullptr);
  return det;
}

void expect_same(const gen& a, const gen& b, const std::string& what) {
  EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(a, b), nullptr))) << what << ": " << text(a) << " against " << text(b);
}

TEST(DeterminantTwoWays, IntegerRationalHugeSingular) {
  rng_t rng(26);
  for (int n = 1; n <= 12; ++n) {
    const vecteur m = random_int_matrix(rng, n, n, -20, 20);
    const gen multimodular = det_by(m, 1, true);
    const std::string at = "n=" + std::to_string(n);
    expect_same(multimodular, det_by(m, 2, false), "fraction-free " + at);
    expect_same(multimodular, det_by(m, 0, false), "Gauss-Jordan " + at);
    if (n <= 7) expect_same(multimodular, matrix_det_minors(m, true, nullptr), "minors " + at);
    // det(A) = (-1)^n pcar(A)(0).
    const vecteur p = charpoly_hessenberg(m, 0, nullptr);
    expect_same(multimodular, n % 2 ? gen_neg(p.back()) : p.back(), "pcar " + at);
  }
  // Huge entries: the bound needs many primes.
  const gen huge = big("1267650600228229401496703205376");  // 2^100
  vecteur m = random_int_matrix(rng, 6, 6, -50, 50);
  for (gen& row : m)
    for (gen& x : row.vect()) x = gen_add(gen_mul(x, huge), gen(1));
  expect_same(det_by(m, 1, true), det_by(m, 2, false), "huge entries");
  // Singular matrices of every size up to 12 and one of 60 (past the
  // p-adic preconditioning threshold of 50 rows).
  for (int n : {2, 5, 12, 60}) {
    const vecteur s = low_rank_matrix(rng, n, n, n - 1);
    EXPECT_EQ(text(det_by(s, 1, true)), "0") << n;
    if (n <= 12) {
      EXPECT_EQ(text(det_by(s, 2, false)), "0") << n;
    }
  }
  // A regular 55 x 55 matrix: preconditioned multi-modular path against
  // fraction-free elimination.
  // Its "lif=" trace (the common denominator found) shows the route; it is
  // written only with debugging on.
  const vecteur large = random_int_matrix(rng, 55, 55, -9, 9);
  testing::internal::CaptureStderr();
  const gen quiet = det_by(large, 1, true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  gen preconditioned;
  std::string trace;
  {
    const debug_level_guard debugging(1);
    testing::internal::CaptureStderr();
    preconditioned = det_by(large, 1, true);
    trace = testing::internal::GetCapturedStderr();
  }
  EXPECT_NE(trace.find("lif="), std::string::npos);
  EXPECT_EQ(text(quiet), text(preconditioned));
  expect_same(preconditioned, det_by(large, 2, false), "55 x 55");
  // Rational entries: scaled rows, then the integer recursion.
  vecteur q = random_int_matrix(rng, 5, 5, -9, 9);
  for (gen& row : q)
    for (gen& x : row.vect()) x = gen_div(x, gen(3));
  expect_same(det_by(q, 1, true), det_by(q, 0, false), "rational");
  EXPECT_EQ(text(cmd_det(list({list({ratio(1, 2), gen(1)}), list({gen(1), gen(3)})}), nullptr)), "1/2");
}

TEST(DeterminantTwoWays, ModularAndPolynomialEntries) {
  rng_t rng(27);
  for (int n : {2, 4, 7}) {
    const vecteur m = random_int_matrix(rng, n, n, -30, 30);
    const gen p(101);
    const gen modular = gen_makemod(list(m), p);
    expect_same(matrix_determinant(modular.vect(), nullptr), gen_makemod(matrix_determinant(m, nullptr), p),
                "modular n=" + std::to_string(n));
  }
  // 5 x 5 matrices of univariate and bivariate polynomials: the cost model
  // may choose interpolation; interpolation, fraction-free elimination and
  // minors agree.
  for (const char* text_matrix :
       {"[[x,1,2,x^2,3],[1,x,x+1,0,2],[x^2,1,x,1,1],[0,2,1,x,x-1],[1,1,x^3,2,x]]",
        "[[x,y,1,0,2],[1,x*y,y,1,0],[y,1,x,2,1],[0,x,1,y,1],[1,0,x+y,1,x]]"}) {
    const vecteur m = eval_parsed(text_matrix).vect();
    const gen interpolation = det_by(m, 5, true);
    expect_same(interpolation, det_by(m, 2, true), std::string("interpolation ") + text_matrix);
    expect_same(interpolation, matrix_det_minors(m, true, nullptr), std::string("minors ") + text_matrix);
    expect_same(interpolation, det_by(m, 1, true), std::string("automatic ") + text_matrix);
  }
}

TEST(InverseTwoWays, TimesTheMatrixIsTheIdentity) {
  rng_t rng(28);
  for (int n = 1; n <= 8; ++n) {
    vecteur m = random_int_matrix(rng, n, n, -9, 9);
    if (gen_is_zero(matrix_determinant(m, nullptr))) continue;
    if (n % 2 == 0)
      for (gen& row : m) row.vect()[0] = gen_div(row.vect()[0], gen(n + 1));
    const vecteur inverse = matrix_inverse(m, nullptr);
    EXPECT_EQ(text(matrix_mul(m, inverse)), text(matrix_identity(n))) << n;
    EXPECT_EQ(text(matrix_mul(inverse, m)), text(matrix_identity(n))) << n;
  }
  const vecteur singular = low_rank_matrix(rng, 4, 4, 3);
  EXPECT_NE(error_text([&] { matrix_inverse(singular, nullptr); }).find("by 0"), std::string::npos);
}

TEST(KernelTwoWays, AnnihilatedVectorsAndRankPlusNullity) {
  rng_t rng(29);
  for (int round = 0; round < 12; ++round) {
    const int rows = 1 + round % 6, columns = 2 + round % 5;
    const int r = 1 + round % std::min(rows, columns);
    const vecteur m = low_rank_matrix(rng, rows, columns, r);
    const vecteur kernel = matrix_kernel(m, nullptr);
    for (const gen& k : kernel) EXPECT_TRUE(vecteur_is_zero(matrix_vector_mul(m, k.vect()))) << round;
    // The rank: the non-zero rows of the reduced form.
    int rank = 0;
    for (const gen& row : matrix_rref(m, nullptr))
      if (!vecteur_is_zero(row.vect())) ++rank;
    EXPECT_EQ(rank + static_cast<int>(kernel.size()), columns) << round;
    EXPECT_EQ(static_cast<int>(matrix_image(m, nullptr).size()), rank) << round;
  }
}

// An n x (n+1) system with n > 10: solved by p-adic lifting ([I | x]),
// the same reduced form as fraction-free elimination; a singular one goes
// to the elimination.
TEST(RrefTwoWays, AugmentedSystemsByPadicLifting) {
  rng_t rng(32);
  for (int n : {11, 14}) {
    vecteur m = random_int_matrix(rng, n, n + 1, -99, 99);
    if (n == 14) m[3] = m[2];  // singular system
    // The trace that shows the route is written only with debugging on.
    testing::internal::CaptureStderr();
    const gen quiet = cmd_rref(list(m), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << n;
    const debug_level_guard debugging(1);
    testing::internal::CaptureStderr();
    const gen padic = cmd_rref(list(m), nullptr);
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text(quiet), text(padic)) << n;
    const gen bareiss = cmd_rref(seq({list(m), eval_parsed("bareiss")}), nullptr);
    EXPECT_EQ(text(padic), text(bareiss)) << n;
    EXPECT_NE(trace.find("Modinv begin"), std::string::npos) << n;
  }
}

TEST(RrefTwoWays, ModularEqualsTheRationalFormReduced) {
  rng_t rng(30);
  const gen p(36007);
  for (int round = 0; round < 8; ++round) {
    const int rows = 2 + round % 4, columns = 3 + round % 3;
    const vecteur m = round % 2 ? low_rank_matrix(rng, rows, columns, 2) : random_int_matrix(rng, rows, columns, -50, 50);
    const gen exact = cmd_rref(list(m), nullptr);
    vecteur res, pivots;
    gen det;
    modular_rref(m, res, pivots, det, 0, rows, 0, columns, 1, 0, p, 0);
    // Every entry n/d of the rational form is n * d^-1 modulo p.
    vecteur reduced;
    for (const gen& row : exact.vect()) {
      vecteur r;
      for (const gen& x : row.vect()) {
        gen num = x, den(1);
        if (x.type == _FRAC) {
          num = x.frac().num;
          den = x.frac().den;
        }
        r.push_back(gen_smod(gen_mul(num, gen_invmod(den, p)), p));
      }
      reduced.push_back(list(r));
    }
    EXPECT_EQ(text(res), text(reduced)) << text(list(m));
  }
}

TEST(CharpolyTwoWays, FourMethodsAgreeAndAnnihilate) {
  rng_t rng(31);
  const gen X = x();
  for (int n = 1; n <= 7; ++n) {
    const vecteur m = random_int_matrix(rng, n, n, -9, 9);
    const vecteur krylov = charpoly_hessenberg(m, 0, nullptr);
    vecteur adjoint;
    const vecteur faddeev = charpoly_faddeev(m, adjoint, false, true, nullptr);
    const std::string at = "n=" + std::to_string(n);
    EXPECT_EQ(text(krylov), text(faddeev)) << at;
    expect_same(cmd_pcar(list({list(m), X, var("lagrange")}), nullptr), modpoly_to_expression(krylov, X),
                "lagrange " + at);
    // The Hessenberg recurrence runs on non-integer matrices: A/2 has
    // the polynomial with coefficient k divided by 2^k.
    vecteur half = vecteur_scalar_div(m, gen(2));
    const vecteur hessenberg = charpoly_hessenberg(half, 0, nullptr);
    ASSERT_EQ(hessenberg.size(), krylov.size());
    gen scale(1);
    for (std::size_t k = 0; k < krylov.size(); ++k) {
      expect_same(hessenberg[k], gen_div(krylov[k], scale), "hessenberg " + at);
      scale = gen_mul(scale, gen(2));
    }
    // Cayley-Hamilton: p(A) = 0.
    EXPECT_TRUE(gen_is_zero(modpoly_horner(krylov, list(m)))) << at;
  }
  // A repeated eigenvalue: the Krylov system is singular modulo every
  // prime and the Hessenberg recurrence takes over.
  EXPECT_EQ(text(charpoly_hessenberg(matrix_identity(3), 0, nullptr)), "[1,-3,3,-1]");
  EXPECT_EQ(text(cmd_pcar(list({list(matrix_identity(3)), X, var("pmin")}), nullptr)),
            "x^3-3*x^2+3*x-1");
}

}  // namespace
}  // namespace zarn
