// Simplification: simplify and tsimplify against their input at random
// points, the factorial bases, the exponent basis and the logarithm
// splitting.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "arith/arith.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

gen value_at_point(const gen& e, const vecteur& values) {
  const vecteur vars = {x(), y(), var("n")};
  return gen_eval(subst_vecteur(e, vecteur(vars.begin(), vars.begin() + values.size()), values, false, nullptr), 1,
                  nullptr);
}

// The results agree with their input at random points (x and y in
// (0.2, 0.9), n a small integer), so a rewrite that changes the value shows.
TEST(Simplify, ResultsAgreeNumericallyWithTheirInput) {
  struct row {
    gen (*command)(const gen&, const eval_context*);
    const char* input;
  };
  const row rows[] = {{cmd_simplify, "exp(2*ln(x))"},
                      {cmd_simplify, "sin(x)^2+cos(x)^2+y"},
                      {cmd_simplify, "cos(x)^2-sin(x)^2"},
                      {cmd_simplify, "sin(2*x)/cos(x)"},
                      {cmd_simplify, "(x^2-1)/(x-1)+abs(x^2-4)"},
                      {cmd_simplify, "exp(ln(x)/2)*sqrt(x)"},
                      {cmd_simplify, "ln(x)+ln(y)-ln(x*y)+x"},
                      {cmd_tsimplify, "exp(2*x)/exp(x)"},
                      {cmd_tsimplify, "exp(x+ln(y))"},
                      {cmd_tsimplify, "exp(x/2)^4-exp(2*x)+y"},
                      {cmd_tsimplify, "ln(x*y)-ln(x)-ln(y)+ln(x^2)"},
                      {cmd_tsimplify, "sin(x)/cos(x)-tan(x)+sin(y)"},
                      {cmd_tsimplify, "n!/(n+2)!"},
                      {cmd_tsimplify, "(n+1)!/(n-1)!+x"}};
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> coordinate(0.2, 0.9);
  std::uniform_int_distribution<int> integer(1, 6);
  for (const row& r : rows) {
    const gen input = eval_parsed(r.input);
    const gen output = r.command(input, nullptr);
    for (int k = 0; k < 3; ++k) {
      const vecteur point = {gen(coordinate(rng)), gen(coordinate(rng)), gen(integer(rng))};
      const std::complex<double> a = complex_numeric_value(gen_evalf(value_at_point(input, point), 1, nullptr));
      const std::complex<double> b = complex_numeric_value(gen_evalf(value_at_point(output, point), 1, nullptr));
      EXPECT_NEAR(std::abs(a - b), 0, 1e-9 * (1 + std::abs(a))) << r.input << " -> " << text(output);
    }
  }
}

TEST(Simplify, ValuesLeftAloneAndStructures) {
  EXPECT_EQ(text(cmd_simplify(gen(3), nullptr)), "3");
  EXPECT_EQ(text(cmd_simplify(eval_parsed("infinity"), nullptr)), "infinity");
  EXPECT_EQ(text(cmd_simplify(eval_parsed("[exp(2*ln(x)),a]"), nullptr)), "[x^2,a]");
  EXPECT_EQ(text(cmd_simplify(eval_parsed("a=exp(2*ln(x))"), nullptr)), "a=(x^2)");
  EXPECT_EQ(text(cmd_tsimplify(eval_parsed("a=exp(2*x)/exp(x)"), nullptr)), "a=(exp(x))");
  // A chain of one-argument functions is simplified from the inside.
  EXPECT_EQ(text(cmd_simplify(eval_parsed("sin(exp(2*ln(x)))"), nullptr)), "sin(x^2)");
}

TEST(Simplify, FactorialsOverCommonBases) {
  // (n+2)! becomes (n+2)*(n+1)*n!; a later argument smaller by an integer
  // becomes the base of the earlier ones.
  EXPECT_EQ(text(cmd_tsimplify(eval_parsed("n!/(n+2)!"), nullptr)), "1/(n^2+3*n+2)");
  EXPECT_EQ(text(cmd_tsimplify(eval_parsed("(n+3)!/(n+1)!"), nullptr)), "n^2+5*n+6");
  // Arguments that differ by a non-integer keep their own bases.
  const gen kept = factorial_normalise(eval_parsed("factorial(n)*factorial(n+1/2)"), nullptr);
  EXPECT_EQ(text(kept), "factorial(n)*factorial(n+1/2)");
}

TEST(Simplify, ExponentBasisGrowsOnlyWithIndependentExponents) {
  const vecteur vars{x(), y()};
  vecteur basis;
  const vecteur first = exp_basis_coordinates(sym2r_gen(eval_parsed("2*x"), vars, nullptr), basis, nullptr);
  EXPECT_EQ(text(first), "[1]");
  ASSERT_EQ(basis.size(), 1u);
  // x = (1/2)*(2x): a coordinate over the existing basis.
  const vecteur second = exp_basis_coordinates(sym2r_gen(x(), vars, nullptr), basis, nullptr);
  EXPECT_EQ(text(second), "[1/2]");
  EXPECT_EQ(basis.size(), 1u);
  const vecteur third = exp_basis_coordinates(sym2r_gen(eval_parsed("x+y"), vars, nullptr), basis, nullptr);
  EXPECT_EQ(text(third), "[0,1]");
  EXPECT_EQ(basis.size(), 2u);
}

TEST(Simplify, LogarithmsSplitTheirExponentials) {
  EXPECT_EQ(text(ln_split_exp_one(eval_parsed("x*exp(y)^2"), nullptr)), "2*y+ln(x)");
  EXPECT_EQ(text(ln_split_exp(x(), nullptr)), "x");
  EXPECT_EQ(text(exp_split_ln_ipi(eval_parsed("x+2*ln(y)"), nullptr)), "y^2*exp(x)");
}

}  // namespace
}  // namespace zarn
