// Factor lists of expressions and their split by variable.
#include "normal/factor_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/arith.h"
#include "normal/normal.h"
#include "values/numbers.h"
#include "session/context.h"
#include "solve/factor_split.h"
#include "test_util.h"
#include "values/print.h"

namespace zarn {
namespace {

// a and the value of the text b differ by a normal form of zero.
bool same_value(const gen& a, const std::string& b) { return gen_is_zero(cmd_ratnormal(gen_sub(a, eval_parsed(b)))); }

// Only factors_list gets ctx; both texts are read without it. The variable is parsed but not
// evaluated, unlike the expression.
std::string flat_text(const std::string& e, const std::string& vars, const eval_context* ctx = nullptr) {
  return gen_print_default(gen_from_vecteur(factors_list(eval_parsed(e), parse(vars), ctx)));
}

TEST(FactorsList, FlatPairsOfFactorAndMultiplicity) {
  struct row {
    const char *e, *vars, *flat;
  };
  // Factors and multiplicities alternate in one flat list. A constant takes a pair of its own, so
  // -2*x^2 gives -2 once and x twice, and a factor of the denominator counts negatively, as x+2
  // with -1.
  const row rows[] = {
      {"x^2-1", "x", "[x-1,1,x+1,1]"},
      {"-2*x^2", "x", "[-2,1,x,2]"},
      {"(x-1)^3/(x+2)", "x", "[x-1,3,x+2,-1]"},
      {"7", "x", "[7,1]"},
  };
  for (const row& r : rows) EXPECT_EQ(flat_text(r.e, r.vars), r.flat) << r.e;
}

TEST(FactorsList, ProductReadingCoversNegationInverseAndPowers) {
  // The sign becomes a last pair -1,1 after the factors of the product.
  EXPECT_EQ(gen_print_default(gen_from_vecteur(product_factors_list(parse("-(a*b^3)")))), "[a,1,b,3,-1,1]");
  // The inverse negates each multiplicity inside it: 2 and 1 become -2 and -1.
  EXPECT_EQ(gen_print_default(gen_from_vecteur(product_factors_list(parse("inv(a^2*b)")))), "[a,-2,b,-1]");
  // A symbolic exponent is not a multiplicity: the power stays one factor.
  EXPECT_EQ(gen_print_default(gen_from_vecteur(product_factors_list(parse("a^n")))), "[a^n,1]");
}

TEST(FactorsList, MapleModeNestsAndGathersTheConstant) {
  eval_context ctx;
  // The mode is set on a local context, so it has to be passed to factors_list to take effect.
  eval_context_set_syntax_mode(1, &ctx);
  const vecteur l = factors_list(eval_parsed("2*(x-1)^2"), parse("x"), &ctx);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(gen_print_default(l[0]), "2");
  EXPECT_EQ(gen_print_default(l[1]), "[[x-1,2]]");
}

TEST(SplitFactorsByVariable, SeparatesOrRefusesMixedFactors) {
  gen fx(1), fy(1);
  // The constant 3 holds neither variable and goes to the x part, giving 3*x and y^2.
  EXPECT_TRUE(split_factors_by_variable({parse("x"), gen(1), parse("y^2"), gen(1), gen(3), gen(1)}, parse("x"),
                                        parse("y"), fx, fy, nullptr));
  // The parts are compared by value, so a factored and an expanded form pass alike.
  EXPECT_TRUE(same_value(fx, "3*x")) << gen_print_default(fx);
  EXPECT_TRUE(same_value(fy, "y^2")) << gen_print_default(fy);

  gen gx(1), gy(1);
  // Multiplicities act as exponents, so y with -1 comes back as 1/y.
  EXPECT_TRUE(split_factors_by_variable({parse("x+1"), gen(2), parse("y"), gen(-1)}, parse("x"), parse("y"), gx, gy,
                                        nullptr));
  EXPECT_TRUE(same_value(gx, "(x+1)^2")) << gen_print_default(gx);
  EXPECT_TRUE(same_value(gy, "1/y")) << gen_print_default(gy);

  gen hx(1), hy(1);
  // x+y holds both variables and fits neither part, so the split returns false; what hx and hy
  // then hold is not checked.
  EXPECT_FALSE(split_factors_by_variable({parse("x+y"), gen(1)}, parse("x"), parse("y"), hx, hy, nullptr));
}

}  // namespace
}  // namespace zarn
