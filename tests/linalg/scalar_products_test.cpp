// dotprod and gramschmidt: the orthonormalised rows of seeded random
// matrices (dependent rows and complex entries among them) have Hermitian
// products 0 and 1 and span the same rows as the matrix; the function form
// gives the Legendre polynomials up to scale; and the table of cases.
#include "linalg/scalar_products.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "elementary/parts_commands.h"
#include "linalg/matrix_rank.h"
#include "normal/normal.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

bool gram_is_zero(const gen& e) { return gen_is_zero(cmd_normal(e, nullptr)); }

gen hermitian(const gen& a, const gen& b) { return vecteur_dot(cmd_conj(a, nullptr).vect(), b.vect()); }

TEST(ScalarProducts, TableOfCases) {
  struct row {
    const char *input, *expected;
  };
  const row rows[] = {
      {"dotprod([1,2,3],[4,5,6])", "32"},
      {"dotprod([1,2,3])", "dotprod Bad Argument Type"},
      {"dotprod([1,2])", "dotprod Bad Argument Value"},
      {"gramschmidt([[1,1],[1,0]])", "[[sqrt(2)/2,sqrt(2)/2],[sqrt(2)/2,-sqrt(2)/2]]"},
      // A dependent row is left out.
      {"gramschmidt([[1,2],[2,4],[0,1]])", "[[sqrt(5)/5,2*sqrt(5)/5],[-2*sqrt(5)/5,sqrt(5)/5]]"},
      {"gramschmidt([[0,0],[1,0]])", "[[1,0]]"},
      {"gramschmidt(x)", "gramschmidt(x)"},
      {"gramschmidt([1,2])", "gramschmidt Bad Argument Value"},
      {"gramschmidt(1,2)", "gramschmidt Bad Argument Value"},
  };
  for (const row& r : rows) {
    std::string result;
    const std::string error = error_text([&] { result = eval_text(r.input); });
    EXPECT_EQ(error == "<no error>" ? result : error, r.expected) << r.input;
  }
}

TEST(ScalarProducts, GramSchmidtRowsAreOrthonormalAndSpanTheRows) {
  std::mt19937 rng(116);
  std::uniform_int_distribution<int> entry(-3, 3);
  for (int trial = 0; trial < 12; ++trial) {
    const int rows = 1 + trial % 4, columns = 2 + trial % 3;
    vecteur m;
    for (int i = 0; i < rows; ++i) {
      vecteur row;
      for (int j = 0; j < columns; ++j) {
        // Every third matrix is complex.
        gen e(entry(rng));
        if (trial % 3 == 2) e = gen_add(e, gen_mul(gen(entry(rng)), imaginary_unit));
        row.push_back(e);
      }
      m.push_back(list(row));
    }
    // Every fourth matrix repeats a combination of its first two rows.
    if (rows >= 2 && trial % 4 == 1) m.push_back(gen_add(m[0], gen_mul(gen(2), m[1])));
    const gen q = cmd_gramschmidt(list(m), nullptr);
    ASSERT_EQ(q.type, _VECT) << text(m);
    const vecteur& Q = q.vect();
    for (std::size_t i = 0; i < Q.size(); ++i)
      for (std::size_t j = 0; j < Q.size(); ++j)
        EXPECT_TRUE(gram_is_zero(gen_sub(hermitian(Q[i], Q[j]), gen(i == j ? 1 : 0)))) << text(m) << " " << i << j;
    // As many rows as the rank, and the rows of m stay in their span.
    const gen rank = cmd_rank(list(m), nullptr);
    EXPECT_EQ(text(gen(static_cast<int>(Q.size()))), text(rank)) << text(m);
    vecteur stacked = Q;
    for (const gen& row : m) stacked.push_back(row);
    EXPECT_EQ(text(cmd_rank(list(stacked), nullptr)), text(rank)) << text(m);
  }
}

TEST(ScalarProducts, FunctionFormGivesNormalisedLegendrePolynomials) {
  gen f;
  {
    // The parser warns that x is global in the program.
    stream_capture warnings(std::cerr);
    f = eval_parsed("(p,q)->integrate(p*q,x,-1,1)");
  }
  const gen q = cmd_gramschmidt(seq({eval_parsed("[1,x,x^2,x^3]"), f}), nullptr);
  ASSERT_EQ(q.type, _VECT);
  ASSERT_EQ(q.vect().size(), 4u);
  // sqrt((2n+1)/2) P_n.
  const char* expected[] = {"sqrt(1/2)", "sqrt(3/2)*x", "sqrt(5/2)*(3*x^2-1)/2", "sqrt(7/2)*(5*x^3-3*x)/2"};
  for (int n = 0; n < 4; ++n)
    EXPECT_TRUE(gram_is_zero(gen_sub(q.vect()[n], eval_parsed(expected[n])))) << text(q.vect()[n]);
  // Dependent elements have a zero norm: refused rather than divided by.
  EXPECT_EQ(error_text([&] { cmd_gramschmidt(seq({eval_parsed("[1,x,1+x]"), f}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(text(cmd_gramschmidt(seq({list({}), f}), nullptr)), "[]");
}

}  // namespace
}  // namespace zarn
