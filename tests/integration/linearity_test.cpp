// Dependency and linearity tests.
#include <gtest/gtest.h>

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

TEST(Linearity, ConstantWithRespectToAVariable) {
  // A list counts as constant when its elements do: the empty list passes, while one x after two
  // constant entries is enough to fail it.
  EXPECT_TRUE(gen_is_constant_wrt(list({}), x(), nullptr));
  EXPECT_FALSE(gen_is_constant_wrt(list({gen(1), y(), x()}), x(), nullptr));
  EXPECT_FALSE(gen_is_constant_wrt(x(), x(), nullptr));
  EXPECT_TRUE(gen_is_constant_wrt(y(), x(), nullptr));
  EXPECT_TRUE(gen_is_constant_wrt(eval_parsed("sin(y)"), x(), nullptr));
  // x occurs in the input but cancels, so the answer must follow the value and not the mere
  // presence of the name.
  EXPECT_TRUE(gen_is_constant_wrt(eval_parsed("x-x+sin(y)"), x(), nullptr));
  EXPECT_FALSE(gen_is_constant_wrt(eval_parsed("sin(x)"), x(), nullptr));
  // Only symbolic forms are differentiated: polynomial and fraction values
  // count as constants.
  EXPECT_TRUE(gen_is_constant_wrt(poly1({{gen(1), 1}}), x(), nullptr));
  EXPECT_TRUE(gen_is_constant_wrt(frac(poly1({{gen(1), 1}}), gen(2)), x(), nullptr));
}

// Splits e into a*x+b. For 2*(x+1)-x the slope is 2-1=1 and the value at x=0 is 2. When e is not
// affine, a still receives the derivative, as 2*x for x^2.
TEST(Linearity, AffineSplit) {
  const struct {
    const char* e;
    bool linear;
    const char* a;
    const char* b;
  } rows[] = {
      {"x", true, "1", "0"},
      {"5", true, "0", "5"},
      {"3*x+y", true, "3", "y"},
      {"2*(x+1)-x", true, "1", "2"},
      {"y*x/2+(y^2-1)/(y+1)", true, "y/2", "y-1"},
      {"x^2", false, "2*x", "unchanged"},
      {"sin(x)+x", false, "cos(x)+1", "unchanged"},
  };
  for (const auto& r : rows) {
    // The seeds make writes visible: 7 must be replaced in every row, even by 0, while the string
    // in b must survive a refused split.
    gen a(7), b = str("unchanged");
    EXPECT_EQ(gen_is_linear_in(eval_parsed(r.e), x(), a, b, nullptr), r.linear) << r.e;
    EXPECT_EQ(text(cmd_ratnormal(a)), r.a) << r.e;
    // Unlike a, b is compared without normalising, so y-1 must already be reduced from
    // (y^2-1)/(y+1).
    EXPECT_EQ(b.type == _STRING ? b.str() : text(b), r.b) << r.e;
  }
  // pi as the variable, as the elementary functions use it.
  gen d, e;
  // The x*pi terms cancel and leave pi+y, so the constant part is y.
  ASSERT_TRUE(gen_is_linear_in(eval_parsed("pi*(x+1)-pi*x+y"), symbol_pi, d, e, nullptr));
  EXPECT_EQ(text(e), "y");
}

TEST(Linearity, SplittersAndKernelsContainingTheVariable) {
  vecteur dependent;
  gen constant;
  split_constant_factors({gen(2), x(), y(), eval_parsed("sin(x)")}, x(), dependent, constant, nullptr);
  EXPECT_EQ(text(list(dependent)), "[x,sin(x)]");
  EXPECT_EQ(text(constant), "2*y");
  // Reuses the filled outputs of the previous call: dependent must be emptied, and constant must
  // fall back to the empty product 1. The empty sum below gives 0.
  split_constant_factors({}, x(), dependent, constant, nullptr);
  EXPECT_TRUE(dependent.empty());
  EXPECT_EQ(text(constant), "1");
  split_constant_terms({x(), gen(3), y()}, x(), dependent, constant, nullptr);
  EXPECT_EQ(text(list(dependent)), "[x]");
  EXPECT_EQ(text(constant), "3+y");
  split_constant_terms({}, x(), dependent, constant, nullptr);
  EXPECT_EQ(text(constant), "0");
  // Whole kernels are returned, exp(x) and not its inner x, and y is dropped.
  EXPECT_EQ(text(list(lvar_containing(eval_parsed("exp(x)*y+sin(2*x)"), x()))), "[exp(x),sin(2*x)]");
  EXPECT_TRUE(lvar_containing(eval_parsed("y*z"), x()).empty());
  EXPECT_EQ(text(list(lvar_containing(x(), x()))), "[x]");
}

}  // namespace
}  // namespace zarn

namespace zarn {
namespace {

// Step functions have a zero derivative and jump: no integration constant.
TEST(Linearity, StepFunctionsAreNoIntegrationConstants) {
  // Jumps in y do not matter here, since the expression never varies with x.
  EXPECT_TRUE(gen_is_integration_constant(eval_parsed("sin(y)*sign(y)"), x(), nullptr));
  EXPECT_TRUE(gen_is_integration_constant(eval_parsed("floor(y)"), x(), nullptr));
  for (const char* e : {"sign(x-1)", "2*floor(x)", "ceil(x^2)", "round(x)+1", "x"}) {
    SCOPED_TRACE(e);
    EXPECT_FALSE(gen_is_integration_constant(eval_parsed(e), x(), nullptr));
  }
  // The contract of gen_is_constant_wrt itself stays: its derivative is 0.
  EXPECT_TRUE(gen_is_constant_wrt(eval_parsed("sign(x-1)"), x(), nullptr));
}

// The expected degrees add the slopes in x after scaling by their common denominator. For slopes
// 1, 1/3, 1/5 and 1/7 that is 105, giving 105+35+21+15=176. Terms of a sum add too: 1/2 and 1/3
// over 6 give 3+2=5. A power counts repeatedly, and an irrational slope such as sqrt(2) gives 0.
TEST(Linearity, DegreeOverTheExponentialBasis) {
  const struct {
    const char* e;
    int degree;
  } rows[] = {
      {"sin(x)*sin(x/3)*sin(x/5)*sin(x/7)", 176},
      {"sin(x)^3", 3},
      {"exp(2*x)*cos(3*x+1)", 5},
      {"sin(x/2)+cos(x/3)", 5},
      {"x^2+1", 0},
      {"sin(sqrt(2)*x)", 0},
      {"sin(y)*cos(x)", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.e);
    EXPECT_EQ(exponential_basis_degree(eval_parsed(row.e), x(), nullptr), row.degree);
  }
}

}  // namespace
}  // namespace zarn
