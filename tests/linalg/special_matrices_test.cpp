// Special matrices: determinants of Vandermonde matrices against the
// product of differences, the Hadamard bound against determinants, the
// augmented matrix of random linear systems against their coefficients,
// the conjugate transpose undone by itself; and the table of cases.
#include "linalg/special_matrices.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "elementary/elementary_builders.h"
#include "linalg/determinant.h"
#include "normal/normal.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

TEST(SpecialMatrices, TableOfCases) {
  struct row {
    // Holds the printed value for a row that evaluates, or the error message for one that is
    // refused.
    const char *input, *expected;
  };
  // Some values by hand: the one-argument hadamard of [[1,2],[3,4]] multiplies the row lengths
  // sqrt(5) and 5, while the two-argument form multiplies entry by entry, 1*5 = 5 and 2*6 = 12. In
  // syst2mat the right-hand side moves to the left, so x+y=1 becomes x+y-1 and gives [1,1,-1].
  const row rows[] = {
      {"vandermonde([])", "[[]]"},
      {"vandermonde([2,3])", "[[1,1],[2,3]]"},
      {"vandermonde([a,b,c])", "[[1,1,1],[a,b,c],[a^2,b^2,c^2]]"},
      {"hilbert([2,3])", "[[1,1/2,1/3],[1/2,1/3,1/4]]"},
      {"hilbert(2)", "[[1,1/2],[1/2,1/3]]"},
      {"hilbert(0)", "[]"},
      {"hilbert(-3)", "[]"},
      {"hadamard([[1,2],[3,4]])", "5*sqrt(5)"},
      {"hadamard([[1,2],[3,4]],[[5,6],[7,8]])", "[[5,12],[21,32]]"},
      {"hadamard([[1,2,3],[4,5,6]],[[1,1,1],[2,2,2]])", "[[1,2,3],[8,10,12]]"},
      {"trn([[1,i],[2,3]])", "[[1,2],[-i,3]]"},
      {"trn([])", "[]"},
      {"syst2mat([x+y=1,x-y=3],[x,y])", "[[1,1,-1],[1,-1,-3]]"},
      {"syst2mat([a*x+b*y=c,x=y],[x,y])", "[[a,b,-c],[1,-1,0]]"},
      // Errors.
      {"vandermonde(2)", "vandermonde Bad Argument Type"},
      {"hilbert(x)", "hilbert Bad Argument Type"},
      {"hilbert([2,1.5])", "hilbert Bad Argument Type"},
      {"hadamard([[1,2]],[[1,2],[3,4]])", "hadamard Bad Argument Value"},
      {"hadamard([[1,2]],[[1,2,3]])", "hadamard Bad Argument Value"},
      {"hadamard(1)", "hadamard Bad Argument Type"},
      {"trn([[1,2,3],[4,5,6]])", "trn Bad Argument Value"},
      {"trn([1,2])", "trn Bad Argument Type"},
      {"syst2mat(x=1,[x])", "syst2mat Bad Argument Type"},
      // Not linear: no augmented matrix.
      {"syst2mat([x^2=1],[x])", "syst2mat Bad Argument Value"},
      {"syst2mat([floor(x)=1],[x])", "syst2mat Bad Argument Value"},
  };
  for (const row& r : rows) {
    std::string result;
    // If the evaluation throws, result stays empty, so the comparison below must take the error
    // text instead.
    const std::string error = error_text([&] { result = eval_text(r.input); });
    EXPECT_EQ(error == "<no error>" ? result : error, r.expected) << r.input;
  }
}

TEST(SpecialMatrices, VandermondeDeterminantIsTheProductOfDifferences) {
  std::mt19937 rng(31);
  std::uniform_int_distribution<int> entry(-9, 9);
  // For n = 1 the product is empty and stays 1, which is the determinant of [[1]].
  for (int n = 1; n <= 5; ++n) {
    vecteur e;
    for (int i = 0; i < n; ++i) e.push_back(gen(entry(rng)));
    gen product(1);
    // Taking the later entry minus the earlier one fixes the sign. For [2,3] the product is 3-2 =
    // 1, and det [[1,1],[2,3]] = 3-2 = 1. A value drawn twice makes both sides 0.
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) product = gen_mul(product, gen_sub(e[j], e[i]));
    EXPECT_EQ(text(cmd_det(cmd_vandermonde(list(e)), nullptr)), text(product)) << text(e);
  }
  // Symbolic entries: the same identity in normal form.
  const gen a = var("a"), b = var("b"), c = var("c");
  const gen det = cmd_det(cmd_vandermonde(list({a, b, c})), nullptr);
  const gen expected = gen_mul(gen_mul(gen_sub(b, a), gen_sub(c, a)), gen_sub(c, b));
  // The determinant may come out expanded while the expected value is a product, so the normalised
  // difference is tested for zero instead of comparing texts.
  EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(det, expected), nullptr))) << text(det);
}

TEST(SpecialMatrices, HadamardBoundsTheDeterminant) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> entry(-20, 20);
  for (int trial = 0; trial < 20; ++trial) {
    const int n = 1 + trial % 5;
    vecteur m;
    for (int i = 0; i < n; ++i) {
      vecteur row;
      for (int j = 0; j < n; ++j) row.push_back(gen(entry(rng)));
      m.push_back(list(row));
    }
    const double bound = numeric_value(cmd_hadamard(list(m), nullptr));
    const double det = numeric_value(cmd_det(list(m), nullptr));
    // The relative slack absorbs rounding in the conversion to double. It matters where the bound
    // is attained, as for n = 1, where both sides are the absolute value of the single entry.
    EXPECT_LE(std::fabs(det), bound * (1 + 1e-12)) << text(m);
  }
  // Equality for orthogonal rows: |det [[3,4],[-4,3]]| = 25.
  EXPECT_EQ(eval_text("hadamard([[3,4],[-4,3]])"), "25");
}

TEST(SpecialMatrices, AugmentedMatrixHoldsTheCoefficientsOfRandomSystems) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> entry(-6, 6);
  // The order of this list is also the column order of the expected matrix.
  const vecteur vars{var("u"), var("v"), var("w")};
  for (int trial = 0; trial < 10; ++trial) {
    vecteur equations, expected;
    for (int i = 0; i < 3; ++i) {
      gen left(0);
      vecteur row;
      for (const gen& v : vars) {
        const int a = entry(rng);
        left = gen_add(left, gen_mul(gen(a), v));
        // A coefficient drawn as 0 is still recorded, so a variable that drops out of the equation
        // must yield a 0 in its own column.
        row.push_back(gen(a));
      }
      const int b = entry(rng);
      // The last column holds the constant of left - b = 0, hence the minus sign.
      row.push_back(gen(-b));
      equations.push_back(symb_equal(left, gen(b)));
      expected.push_back(list(row));
    }
    EXPECT_EQ(text(cmd_syst2mat(seq({list(equations), list(vars)}), nullptr)), text(expected));
  }
}

TEST(SpecialMatrices, ConjugateTransposeTwiceGivesTheMatrixBack) {
  const gen m = eval_parsed("[[1+i,2,x],[3*i,4,5],[6,7-2*i,8]]");
  const gen t = cmd_trn(m, nullptr);
  // Checked separately because a trn that returned its argument unchanged would pass the round
  // trip below. The first column 1+i, 3*i, 6 must become this first row, conjugated.
  EXPECT_EQ(text(t.vect()[0]), text(eval_parsed("[1-i,-3*i,6]")));
  EXPECT_EQ(text(cmd_trn(t, nullptr)), text(m));
}

}  // namespace
}  // namespace zarn
