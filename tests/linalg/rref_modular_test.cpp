// Machine-integer kernels, modular row reduction, modular inverse and
// p-adic solving, at the edges their contracts name.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "arith/modular.h"
#include "linalg/int_kernels.h"
#include "linalg/rref.h"
#include "linalg/rref_modular.h"
#include "test_util.h"
#include "values/numbers.h"
#include "value_builders.h"

namespace zarn {
namespace {

gen matrix(std::initializer_list<std::initializer_list<int>> rows) {
  vecteur m;
  for (const auto& r : rows) {
    vecteur row;
    for (int x : r) row.push_back(gen(x));
    m.push_back(list(row));
  }
  return list(m);
}

gen modular_det(const gen& m, const gen& p, int mode) {
  vecteur res, pivots;
  gen det;
  const int n = static_cast<int>(m.vect().size());
  modular_rref(m.vect(), res, pivots, det, 0, n, 0, n, 0, 0, p, mode);
  return det;
}

TEST(IntKernels, DotProductsAndRowUpdates) {
  EXPECT_EQ(int_vector_dot_smod({3, 4}, {5, 6}, 7), -3);
  // Above the exact-sum threshold each product is reduced: same residue.
  EXPECT_EQ(int_vector_dot_smod({46000, 46000, 46000}, {46000, 46000, 46000}, 46337),
            int_smod(static_cast<int>((3LL * 46000 * 46000) % 46337), 46337));
  int_vector a{1, 2, 3};
  int_vector_axpy_mod(a, 0, {5, 5, 5}, 7, 0, 0);
  EXPECT_EQ(a, (int_vector{1, 2, 3}));
  int_vector_axpy_mod(a, 2, {5, 5, 5}, 7, 1, 2);
  EXPECT_EQ(a, (int_vector{1, 5, 3}));
  int_vector out;
  EXPECT_EQ(error_text([&] { int_matrix_vector_mul_smod({{1, 2, 3}}, {1, 2}, 7, out); }), "Invalid dimension");
  int_vector values;
  EXPECT_FALSE(vecteur_to_int_vector(vecteur{gen(1), gen(2), x()}, values));
  EXPECT_EQ(values, (int_vector{1, 2}));
  EXPECT_EQ(text(vecteur_int_dot(vecteur{big("1099511627776"), gen(1)}, vecteur{gen(2), gen(3)}, false)),
            "2199023255555");
}

TEST(IntKernels, PadicDigitsLiftTheInverse) {
  // 2*3 = 1 mod 5: both digits are -2 and 2*(-12) = -24 = 1 mod 25.
  const vecteur x = padic_solve(matrix({{2}}).vect(), vecteur{gen(1)}, matrix({{3}}).vect(), 2, gen(5));
  EXPECT_EQ(text(x), "[-12]");
}

// The lifting takes 64-bit products while n*p^2 < 2^63: for n = 3 a prime
// near 2^31 is past that edge and lifts with big integers, a prime of a
// million below it with machine integers; both solutions satisfy
// a*x = b modulo p^steps.
TEST(IntKernels, PadicAccumulatorsAtTheirEdge) {
  const gen a = matrix({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}});
  const vecteur b{gen(5), big("123456789012345678901234567890"), gen(-7)};
  for (const gen& p : {gen(1000003), gen(2147483647)}) {
    vecteur inverse;
    gen det;
    ASSERT_TRUE(matrix_modular_inverse(a.vect(), inverse, p, det));
    const vecteur x = padic_solve(a.vect(), b, inverse, 4, p);
    gen p4(1);
    for (int k = 0; k < 4; ++k) p4 = gen_mul(p4, p);
    for (std::size_t i = 0; i < 3; ++i) {
      gen ax(0);
      for (std::size_t j = 0; j < 3; ++j) ax = gen_add(ax, gen_mul(a.vect()[i].vect()[j], x[j]));
      EXPECT_TRUE(gen_is_zero(gen_smod(gen_sub(ax, b[i]), p4))) << text(p) << " row " << i;
    }
  }
}

TEST(ModularRref, MachineAndValuePathsAgree) {
  // 7 takes 32-bit products, 100003 64-bit ones, a prime above 2^31 the
  // path on values; the determinant is 1 and -1 for all three.
  for (const gen& p : {gen(7), gen(46337), gen(100003), big("2147483659")}) {
    EXPECT_TRUE(gen_is_one(gen_smod(modular_det(matrix({{2, 1}, {1, 1}}), p, 1), p))) << text(p);
    EXPECT_EQ(text(gen_smod(modular_det(matrix({{0, 1}, {1, 0}}), p, 1), p)), "-1") << text(p);
    // LU without exchanges stops on the zero diagonal entry.
    EXPECT_EQ(text(modular_det(matrix({{0, 1}, {1, 0}}), p, 3)), "0") << text(p);
  }
  // A zero column: 0 in mode 0 (the reduction goes on) and in mode 1.
  vecteur res, pivots;
  gen det;
  modular_rref(matrix({{0, 1}, {0, 2}}).vect(), res, pivots, det, 0, 2, 0, 2, 1, 0, gen(7), 0);
  EXPECT_EQ(text(det), "0");
  EXPECT_EQ(text(res), "[[0,1],[0,0]]");
}

// The determinant modulo p of seeded random matrices, at the edges of the
// machine paths, equals the integer determinant reduced modulo p.
TEST(ModularRref, EdgesOfTheMachinePaths) {
  std::mt19937 rng(46339);
  std::uniform_int_distribution<int> entry(-1000000, 1000000);
  for (int n : {1, 3, 8, 17}) {
    vecteur m;
    for (int i = 0; i < n; ++i) {
      vecteur row;
      for (int j = 0; j < n; ++j) row.push_back(gen(entry(rng)));
      m.push_back(list(row));
    }
    vecteur res, pivots;
    gen exact;
    mrref(m, res, pivots, exact, 0, n, 0, n, 0, 0, false, 2, 1, nullptr);
    for (const gen& p : {gen(46337), gen(46349), gen(2147483647), big("2147483659")}) {
      EXPECT_EQ(text(gen_smod(modular_det(list(m), p, 1), p)), text(gen_smod(exact, p))) << n << " " << text(p);
      // The reduced form (mode 0) finds the same determinant.
      gen reduced_det;
      modular_rref(m, res, pivots, reduced_det, 0, n, 0, n, 1, 0, p, 0);
      EXPECT_EQ(text(gen_smod(reduced_det, p)), text(gen_smod(exact, p))) << n << " " << text(p);
    }
  }
}

TEST(ModularRref, InverseAndPadicSolving) {
  vecteur inverse;
  gen det;
  ASSERT_TRUE(matrix_modular_inverse(matrix({{1, 2}, {3, 4}}).vect(), inverse, gen(7), det));
  EXPECT_EQ(text(inverse), "[[-2,1],[-2,3]]");
  EXPECT_FALSE(matrix_modular_inverse(matrix({{1, 2}, {2, 4}}).vect(), inverse, gen(7), det));

  vecteur x;
  gen p(0);
  // Silent unless debugging is on.
  testing::internal::CaptureStderr();
  EXPECT_EQ(padic_linear_solve(matrix({{2}}).vect(), vecteur{gen(1)}, x, p, det, 0, 4), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  p = gen(0);
  const debug_level_guard debugging(1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(padic_linear_solve(matrix({{2}}).vect(), vecteur{gen(1)}, x, p, det, 0, 4), 1);
  EXPECT_EQ(text(x), "[1/2]");
  EXPECT_EQ(text(p), "36007");
  // Singular: the first prime fails and 36007^2 exceeds the bound 80.
  p = gen(0);
  EXPECT_EQ(padic_linear_solve(matrix({{1, 1}, {1, 1}}).vect(), vecteur{gen(1), gen(2)}, x, p, det, 0, 4), -1);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("Modinv begin "), std::string::npos);
}

}  // namespace
}  // namespace zarn
