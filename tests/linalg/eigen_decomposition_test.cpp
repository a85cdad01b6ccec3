// Results computed two ways on seeded matrices and polynomials: Jordan
// forms against the matrices built from them, matrix functions against
// repeated products and the exponential series, decompositions multiplied
// back, numeric roots against the polynomial and the exact isolation,
// Hermite, Smith and LLL transformations against their defining products.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/iquo.h"
#include "elementary/commands.h"
#include "elementary/series_helpers.h"
#include "linalg/determinant.h"
#include "linalg/eigen.h"
#include "linalg/gsl_bridge.h"
#include "linalg/hermite_smith.h"
#include "linalg/lattice.h"
#include "linalg/numeric_roots.h"
#include "linalg/root_commands.h"
#include "arith/vector_ops.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/sturm.h"
#include "values/numbers.h"
#include "test_util.h"
#include "value_builders.h"
#include "linalg/random_matrices.h"

namespace zarn {
namespace {

// A random integer matrix with a non-zero determinant.
vecteur random_invertible(rng_t& rng, int n) {
  // Draws are rejected until the determinant is non-zero. Each rejected draw still advances the
  // shared generator, so the matrices that follow depend on how many were thrown away.
  for (;;) {
    vecteur p = random_int_matrix(rng, n, n, -3, 3);
    if (!gen_is_zero(matrix_determinant(p, nullptr))) return p;
  }
}

// Each entry goes through cmd_normal first, so an expression that only simplifies to 0 still
// counts as zero. An empty matrix passes, so callers that care about the size have to check it
// separately.
bool is_zero_matrix(const vecteur& m) {
  for (const gen& row : m)
    for (const gen& e : row.vect())
      if (!gen_is_zero(cmd_normal(e, nullptr))) return false;
  return true;
}

// The loops follow the shape of a, so b needs at least as many rows and columns. Taking the
// modulus of a complex difference lets real and complex entries share one measure; an empty a
// gives 0.
double max_abs_difference(const vecteur& a, const vecteur& b) {
  double worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a[i].vect().size(); ++j)
      worst = std::max(worst, std::abs(complex_numeric_value(a[i].vect()[j]) - complex_numeric_value(b[i].vect()[j])));
  return worst;
}

// The result is square with the size of d. Tests that need a Jordan block or a rotation block
// start from it and overwrite single off-diagonal entries.
vecteur diagonal_matrix(const vecteur& d) {
  vecteur m;
  for (std::size_t i = 0; i < d.size(); ++i) {
    vecteur row(d.size(), gen(0));
    row[i] = d[i];
    m.push_back(list(row));
  }
  return m;
}

// P J P^-1 for the Jordan blocks J of the list of (eigenvalue, size).
vecteur conjugated(const vecteur& P, const vecteur& J) { return matrix_mul(matrix_mul(P, J), matrix_inverse(P, nullptr)); }

// For a triangular matrix such as a Jordan form this product is the determinant, which lets the
// caller compare it with the determinant of the original matrix. J must have at least as many
// columns as rows.
gen diagonal_product(const vecteur& J) {
  gen p(1);
  for (std::size_t i = 0; i < J.size(); ++i) p = gen_mul(p, J[i].vect()[i]);
  return p;
}

// Checks M P = P J instead of M = P J P^-1, so P need not be inverted. That equation alone would
// also hold for P = 0, hence the final determinant check. The ASSERT leaves only this helper: the
// calling test goes on after a size mismatch.
void expect_jordan_decomposition(const vecteur& M) {
  const vecteur pair = matrix_jordan_pair(M, false, nullptr);
  const vecteur& P = pair[0].vect();
  const vecteur& J = pair[1].vect();
  ASSERT_EQ(J.size(), M.size()) << text(M);
  EXPECT_TRUE(is_zero_matrix(vecteur_sub(matrix_mul(M, P), matrix_mul(P, J)))) << text(M) << " P=" << text(P);
  EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(matrix_determinant(M, nullptr), diagonal_product(J)), nullptr)));
  EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(matrix_trace(M), matrix_trace(J)), nullptr)));
  EXPECT_FALSE(gen_is_zero(matrix_determinant(P, nullptr))) << "P singular for " << text(M);
}

TEST(EigenTwoWay, DiagonalisableAndJordanMatricesDecomposeBack) {
  rng_t rng(2027);
  for (int round = 0; round < 6; ++round) {
    // Sizes run through 2, 3, 4 twice.
    const int n = 2 + round % 3;
    const vecteur P = random_invertible(rng, n);
    vecteur d;
    // The eigenvalues are distinct odd numbers, for n = 4 they are -3, -1, 1, 3. Being distinct
    // they guarantee a diagonalisable matrix, and since none is 0 the determinant comparison is
    // not between zeros.
    for (int i = 0; i < n; ++i) d.push_back(gen(i * 2 - 3));
    const vecteur M = conjugated(P, diagonal_matrix(d));
    expect_jordan_decomposition(M);
    // egv of a diagonalisable matrix: M P = P D.
    const vecteur V = matrix_egv(M, nullptr);
    const vecteur D = matrix_egvl(M, nullptr);
    // V and D come from two separate calls, so this also requires both to list the eigenvalues in
    // the same order: column i of V must belong to entry i of D.
    EXPECT_TRUE(is_zero_matrix(vecteur_sub(matrix_mul(M, V), matrix_mul(V, D)))) << text(M);
  }
  for (int round = 0; round < 4; ++round) {
    const vecteur P = random_invertible(rng, 3);
    vecteur J = diagonal_matrix(vecteur{gen(2), gen(2), gen(-1)});
    vecteur row0 = J[0].vect();
    // The 1 joins the two entries 2 into one block of size 2. Eigenvalue 2 then has multiplicity 2
    // but a single independent eigenvector, which is why matrix_egv has to refuse M below while
    // the Jordan form still exists.
    row0[1] = gen(1);
    J[0] = list(row0);
    const vecteur M = conjugated(P, J);
    expect_jordan_decomposition(M);
    EXPECT_EQ(error_text([&] { matrix_egv(M, nullptr); }), "Not diagonalizable at eigenvalue 2");
  }
}

// Real integer matrices with a pair of complex eigenvalues (blocks
// [[a,-b],[b,a]] conjugated by random matrices), in the default real mode:
// the Jordan form is square, each of its diagonal entries is a root of the
// characteristic polynomial, and egv gives as many eigenvectors as the size.
TEST(EigenTwoWay, ComplexEigenvaluesInRealModeGiveSquareForms) {
  rng_t rng(4099);
  for (int round = 0; round < 4; ++round) {
    // The rounds give (a, b) = (-1, 1), (0, 2), (1, 1), (2, 2), so the pair is a + bi and a - bi
    // with b never 0. The third eigenvalue, round + 2, is real and so differs from both: round 0
    // has -1 + i, -1 - i and 2.
    const int a = round - 1, b = 1 + round % 2;
    vecteur B = diagonal_matrix(vecteur{gen(a), gen(a), gen(round + 2)});
    vecteur row0 = B[0].vect(), row1 = B[1].vect();
    row0[1] = gen(-b);
    row1[0] = gen(b);
    B[0] = list(row0);
    B[1] = list(row1);
    const vecteur M = conjugated(random_invertible(rng, 3), B);
    expect_jordan_decomposition(M);
    const vecteur J = matrix_egvl(M, nullptr);
    ASSERT_EQ(J.size(), 3u) << text(M);
    for (std::size_t i = 0; i < 3; ++i) {
      ASSERT_EQ(J[i].vect().size(), 3u) << text(M);
      vecteur shifted = M;
      for (std::size_t k = 0; k < 3; ++k) {
        vecteur row = shifted[k].vect();
        row[k] = gen_sub(row[k], J[i].vect()[i]);
        shifted[k] = list(row);
      }
      EXPECT_TRUE(gen_is_zero(cmd_normal(matrix_determinant(shifted, nullptr), nullptr))) << text(M);
    }
    const vecteur V = matrix_egv(M, nullptr);
    ASSERT_EQ(V.size(), 3u);
    EXPECT_EQ(V.front().vect().size(), 3u) << text(M);
    // The size checks come first because a product with missing eigenvector columns could not be
    // compared with M V entry by entry.
    EXPECT_TRUE(is_zero_matrix(vecteur_sub(matrix_mul(M, V), matrix_mul(V, J)))) << text(M);
  }
}

TEST(EigenTwoWay, MatrixPowerAgreesWithRepeatedProducts) {
  rng_t rng(77);
  for (int round = 0; round < 4; ++round) {
    const vecteur P = random_invertible(rng, 2 + round % 2);
    const int n = static_cast<int>(P.size());
    vecteur J = diagonal_matrix(vecteur_filled(static_cast<std::size_t>(n), gen(3)));
    vecteur row0 = J[0].vect();
    row0[1] = gen(round % 2);
    J[0] = list(row0);
    const vecteur M = conjugated(P, J);
    vecteur power = matrix_identity(n);
    for (int k = 0; k < 5; ++k) power = matrix_mul(power, M);
    EXPECT_TRUE(is_zero_matrix(vecteur_sub(matrix_power(M, gen(5), nullptr), power))) << text(M);
  }
}

TEST(EigenTwoWay, ExponentialAgreesWithTheSeries) {
  rng_t rng(5);
  for (int round = 0; round < 4; ++round) {
    const vecteur P = random_invertible(rng, 3);
    vecteur J = diagonal_matrix(vecteur{gen(1), gen(1), gen(-2)});
    // Even rounds have the repeated eigenvalue 1 without a block, odd rounds with one. In the
    // second case exp(J) gains an entry e above the diagonal, which applying exp to the
    // eigenvalues alone would miss.
    if (round % 2 == 1) {
      vecteur row0 = J[0].vect();
      row0[1] = gen(1);
      J[0] = list(row0);
    }
    const vecteur M = conjugated(P, J);
    const vecteur exact = matrix_function_apply(M, fn_exp, nullptr);
    // The series runs on a floating-point copy, while matrix_function_apply gets the exact M, so
    // the two results share no intermediate values.
    const gen approx = gen_evalf(list(M), 1, nullptr);
    const gen series = matrix_exp_series(approx, 1e-15, nullptr);
    ASSERT_EQ(series.type, _VECT);
    // The difference from a zero matrix is the largest modulus in the series result. With the
    // floor of 1 the tolerance is relative for large entries and absolute for small ones: a
    // largest entry of 200 allows an error of 2e-8.
    const double scale = std::max(1.0, max_abs_difference(series.vect(), vecteur(series.vect().size(), list(vecteur(3, gen(0))))));
    EXPECT_LT(max_abs_difference(exact, series.vect()) / scale, 1e-10) << text(M);
  }
}

TEST(EigenTwoWay, SymmetricFloatMatricesGoThroughGsl) {
  const gen m = eval_parsed("[[2.0,1.0],[1.0,2.0]]");
  const vecteur pair = matrix_jordan_pair(m.vect(), false, nullptr);
  const vecteur& P = pair[0].vect();
  const vecteur& J = pair[1].vect();
  EXPECT_LT(max_abs_difference(matrix_mul(m.vect(), P), matrix_mul(P, J)), 1e-12);
  // The eigenvalues are 1 and 3. Testing their sum, the trace 4, leaves the order in which they
  // are returned open.
  EXPECT_NEAR(numeric_value(J[0].vect()[0]) + numeric_value(J[1].vect()[1]), 4.0, 1e-12);
}

TEST(DecompositionTwoWay, FactorsMultiplyBack) {
  rng_t rng(11);
  for (int round = 0; round < 5; ++round) {
    const int n = 2 + round % 3;
    const vecteur A = random_double_matrix(rng, n, n, -5, 5);
    // svd: A = U diag(S) V^T.
    const gen svd = cmd_svd(list(A), nullptr);
    ASSERT_EQ(svd.vect().size(), 3u);
    const vecteur& U = svd.vect()[0].vect();
    const vecteur S = diagonal_matrix(svd.vect()[1].vect());
    const vecteur& V = svd.vect()[2].vect();
    // The third part of the result is V itself, not its transpose, so it is transposed here.
    EXPECT_LT(max_abs_difference(matrix_mul(matrix_mul(U, S), matrix_transpose(V)), A), 1e-10);
    // qr: R^T R = A^T A.
    const vecteur R = cmd_qr(list(A), nullptr).vect();
    EXPECT_LT(max_abs_difference(matrix_mul(matrix_transpose(R), R), matrix_mul(matrix_transpose(A), A)), 1e-9);
    // cholesky of A A^T + I: L L^T.
    vecteur spd = matrix_mul(A, matrix_transpose(A));
    spd = vecteur_add(spd, matrix_identity(n));
    const vecteur L = cmd_cholesky(list(spd), nullptr).vect();
    EXPECT_LT(max_abs_difference(matrix_mul(L, matrix_transpose(L)), spd), 1e-10);
    // lu, float and exact: P A = L U.
    for (const vecteur& a : {A, random_int_matrix(rng, n, n, -9, 9)}) {
      const gen lu = cmd_lu(list(a), nullptr);
      const vecteur& p = lu.vect()[0].vect();
      vecteur pa;
      // Entry i of the permutation is the zero-based index of the row of a that moves to row i:
      // [1,0] swaps two rows.
      for (const gen& k : p) pa.push_back(a[static_cast<std::size_t>(k.val)]);
      EXPECT_LT(max_abs_difference(matrix_mul(lu.vect()[1].vect(), lu.vect()[2].vect()), pa), 1e-10) << text(a);
    }
  }
}

TEST(DecompositionTwoWay, ExactCholeskyAndFailures) {
  // The exact path: exact zeros above the diagonal, L L^T = A.
  const gen L = eval_parsed("cholesky([[4,2],[2,3]])");
  // By hand: sqrt(4) = 2, then 2/2 = 1, then sqrt(3 - 1*1) = sqrt(2). The first two are compared
  // as text because they must stay exact; the last is compared numerically, whatever form it is
  // written in.
  EXPECT_EQ(text(L.vect()[0]), "[2,0]");
  EXPECT_EQ(text(L.vect()[1].vect()[0]), "1");
  EXPECT_NEAR(numeric_value(L.vect()[1].vect()[1]), std::sqrt(2.0), 1e-12);
  EXPECT_LT(max_abs_difference(matrix_mul(L.vect(), matrix_transpose(L.vect())), eval_parsed("[[4,2],[2,3]]").vect()), 1e-12);
  // The matrix is symmetric but indefinite: after the first pivot 1, the second is 1 - 2*2 = -3.
  EXPECT_EQ(error_text([] { cmd_cholesky(eval_parsed("[[1.0,2.0],[2.0,1.0]]"), nullptr); }),
            "Non positive definite Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_svd(eval_parsed("[[x,1],[1,2]]"), nullptr); }),
            "Non numeric entry Error: Bad Argument Value");
}

// Coefficients run from the highest power down. The leading one is mapped into 1..4, for example
// -9 to 1 and 9 to 3, so the degree is always the one asked for. A zero constant term becomes 1,
// so 0 is never a root.
vecteur random_polynomial(rng_t& rng, int degree) {
  std::uniform_int_distribution<int> coefficient(-9, 9);
  vecteur p{gen(1 + (coefficient(rng) + 9) % 4)};
  for (int i = 0; i < degree; ++i) p.push_back(gen(coefficient(rng)));
  if (gen_is_zero(p.back())) p.back() = gen(1);
  return p;
}

TEST(RootsTwoWay, NumericRootsVanishAndLieInTheExactIntervals) {
  rng_t rng(99);
  for (int round = 0; round < 12; ++round) {
    const vecteur p = random_polynomial(rng, 3 + round % 5);
    const vecteur roots = proot_core(p, 1e-10, 39);
    ASSERT_EQ(roots.size(), p.size() - 1) << text(p);
    std::vector<std::complex<double>> c;
    for (const gen& a : p) c.push_back(complex_numeric_value(a));
    for (const gen& r : roots) {
      const std::complex<double> z = complex_numeric_value(r);
      // The residual is divided by |z|^degree, at least 1, because rounding errors grow with the
      // leading power. For degree 3 and |z| = 10 a residual of up to 1e-6 passes.
      EXPECT_LT(std::abs(complex_horner(c, z)) / std::max(1.0, std::pow(std::abs(z), p.size() - 1)), 1e-9)
          << text(p) << " at " << text(r);
    }
    // Every real root lies in one interval of realroot, and realroot counts
    // as many distinct real roots as sturmab.
    const gen items = cmd_realroot(list(vecteur{list(p), gen(1e-6)}), nullptr);
    int counted = 0;
    // An item whose first part is an interval adds the integer stored after it; an item holding a
    // single value counts as one root.
    for (const gen& item : items.vect()) counted += item.vect()[0].type == _VECT ? item.vect()[1].val : 1;
    const gen expression = horner_gen(list(p, VECT_POLY1), x());
    // The bounds take in every real root: coefficients are at most 9 in size and the leading one
    // is at least 1, so no root exceeds 1 + 9/1 = 10 in modulus.
    EXPECT_EQ(counted, sturmab_count(expression, x(), gen(-1000), gen(1000), nullptr)) << text(p);
    for (const gen& r : roots) {
      const std::complex<double> z = complex_numeric_value(r);
      // Only roots whose imaginary part is exactly 0 are looked up in the intervals.
      if (z.imag() != 0) continue;
      bool inside = false;
      for (const gen& item : items.vect()) {
        const gen& where = item.vect()[0];
        if (where.type == _VECT)
          inside = inside || (numeric_value(where.vect()[0]) - 1e-9 <= z.real() &&
                              z.real() <= numeric_value(where.vect()[1]) + 1e-9);
        else
          inside = inside || std::abs(numeric_value(where) - z.real()) < 1e-9;
      }
      EXPECT_TRUE(inside) << text(p) << " root " << z.real() << " items " << text(items);
    }
    // complexroot over a square holding every root counts the degree.
    const gen boxes = cmd_complexroot(list(vecteur{list(p), gen(1.0)}), nullptr);
    gen total(0);
    for (const gen& item : boxes.vect()) total = gen_add(total, item.vect()[1]);
    EXPECT_EQ(text(total), std::to_string(p.size() - 1)) << text(p) << " boxes " << text(boxes);
  }
}

TEST(RootsTwoWay, RealRootsOfAQuadraticAreNarrowIntervals) {
  const gen items = cmd_realroot(list(vecteur{parse("x^2-2"), gen(0.01)}), nullptr);
  ASSERT_EQ(items.vect().size(), 2u) << text(items);
  // Items are compared by position, so the negative root has to come first.
  const double bounds[2] = {-std::sqrt(2.0), std::sqrt(2.0)};
  for (int k = 0; k < 2; ++k) {
    const vecteur& interval = items.vect()[static_cast<std::size_t>(k)].vect()[0].vect();
    const double lo = numeric_value(interval[0]), hi = numeric_value(interval[1]);
    EXPECT_LT(hi - lo, 0.01);
    EXPECT_LE(lo, bounds[k]);
    EXPECT_GE(hi, bounds[k]);
  }
}

TEST(RootsTwoWay, ProotFailuresAreErrorsNotPartialResults) {
  // complex_newton_root gives undef when it cannot converge, never its
  // start point: a polynomial of NaN coefficients has no root to find.
  const vecteur nan_poly{gen(1.0), gen(std::nan("")), gen(1.0), gen(1.0)};
  EXPECT_TRUE(gen_is_undef(complex_newton_root(nan_poly, {0.5, 0.5}, 1e-10)));
  // The coefficient i makes the polynomial complex as well as NaN. Only the first 11 characters,
  // the length of the expected prefix, are compared.
  EXPECT_EQ(error_text([&] { proot_core(vecteur{gen(1), gen_from_complex_int(0, 1), gen(std::nan("")), gen(1)}, 1e-10, 39); })
                .substr(0, 11),
            "Proot error");
}

gen det_of(const vecteur& m) { return matrix_determinant(m, nullptr); }

// 1 and -1 are the only integers with an integer inverse, so an integer matrix with such a
// determinant has an integer inverse too.
bool is_unit(const gen& d) { return d == gen(1) || d == gen(-1); }

TEST(IntegerFormsTwoWay, HermiteAndSmithTransformationsAreUnimodular) {
  rng_t rng(314);
  for (int round = 0; round < 8; ++round) {
    // The shapes are 1 x 1, 2 x 4, 3 x 3 and 4 x 2, each twice, covering wide, square and tall
    // matrices.
    const int n = 1 + round % 4, m = 1 + (round * 3) % 4;
    const vecteur A = random_int_matrix(rng, n, m, -20, 20);
    vecteur U, H;
    ihermite_matrix(A, U, H, nullptr);
    EXPECT_EQ(text(matrix_mul(U, A)), text(H)) << text(A);
    EXPECT_TRUE(is_unit(det_of(U))) << text(U);
    vecteur U2, S, V;
    ismith_matrix(A, U2, S, V, nullptr);
    EXPECT_EQ(text(matrix_mul(matrix_mul(U2, A), V)), text(S)) << text(A);
    EXPECT_TRUE(is_unit(det_of(U2)) && is_unit(det_of(V))) << text(A);
    // S is diagonal, each entry dividing the next.
    gen previous(1);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j) {
        const gen& e = S[static_cast<std::size_t>(i)].vect()[static_cast<std::size_t>(j)];
        if (i != j) {
          EXPECT_TRUE(gen_is_zero(e)) << text(S);
        } else if (!gen_is_zero(e)) {
          // previous starts at 1, which divides everything, and zero entries are skipped, so it is
          // never a zero divisor. A diagonal 2, 6 passes since 6 mod 2 = 0; 2, 3 would leave 1 and
          // fail.
          EXPECT_TRUE(gen_is_zero(gen_irem(e, previous))) << text(S);
          previous = e;
        }
      }
  }
}

TEST(IntegerFormsTwoWay, LllTransformationIsUnimodularAndTheBasisReduced) {
  rng_t rng(1234);
  for (int round = 0; round < 6; ++round) {
    const int n = 2 + round % 3;
    vecteur A;
    // Odd rounds have one column more than rows, so A has no determinant of its own. The Gram
    // determinant of A A^T is non-zero exactly when the rows are independent, as a lattice basis
    // must be.
    do A = random_int_matrix(rng, n, n + round % 2, -30, 30);
    while (gen_is_zero(det_of(matrix_mul(A, matrix_transpose(A)))));
    vecteur mu, orth, T;
    const vecteur B = lll_reduce(A, mu, orth, T, nullptr);
    vecteur U;
    // Only the first n entries of each row of T are kept, which makes U square so that its
    // determinant can be taken and U A formed.
    for (const gen& row : T) U.push_back(list(vecteur(row.vect().begin(), row.vect().begin() + n)));
    EXPECT_TRUE(is_unit(det_of(U))) << text(A);
    EXPECT_EQ(text(matrix_mul(U, A)), text(B));
    for (int i = 1; i < n; ++i) {
      const gen prev = vecteur_dot(orth[static_cast<std::size_t>(i - 1)].vect(), orth[static_cast<std::size_t>(i - 1)].vect());
      const gen cur = vecteur_dot(orth[static_cast<std::size_t>(i)].vect(), orth[static_cast<std::size_t>(i)].vect());
      const gen m = mu[static_cast<std::size_t>(i)].vect()[static_cast<std::size_t>(i - 1)];
      // This is the Lovasz condition with factor 3/4 on neighbouring orthogonalised rows. With m =
      // 1/2 and prev = 8, cur must be at least (0.75 - 0.25) * 8 = 4; the 1e-9 absorbs rounding in
      // the conversion to double.
      EXPECT_GE(numeric_value(cur), (0.75 - numeric_value(gen_mul(m, m))) * numeric_value(prev) - 1e-9) << text(B);
    }
  }
}

}  // namespace
}  // namespace zarn
