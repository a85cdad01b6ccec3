// The rewriting commands: their rule tables after start-up, and each
// result numerically equal to its input at random points.
#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <string>

#include "arith/arith.h"
#include "calculus/linearise.h"
#include "calculus/rule_tables.h"
#include "calculus/subst.h"
#include "calculus/trig_rewrite.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

TEST(RewriteRules, TablesAreCompleteAfterStartUp) {
  const std::vector<const rule_table*> tables = all_rule_tables();
  EXPECT_EQ(tables.size(), 23u);
  for (const rule_table* t : tables) {
    ASSERT_FALSE(t->operators.empty());
    EXPECT_EQ(t->operators.size(), t->rules.size());
    for (const function_ref& f : t->operators) EXPECT_FALSE(f.is_null());
    for (node_converter r : t->rules) EXPECT_NE(r, nullptr);
  }
  EXPECT_EQ(halftan_hyp2exp_table.operators.size(), 6u);
  EXPECT_TRUE(sincos_tan_table.quote);
  EXPECT_FALSE(sincos_exp_table.quote);
  EXPECT_TRUE(trigtan_table.operators.front() == fn_pow);
  // The asymptotic forms that limits use at diverging arguments.
  EXPECT_EQ(asymptotic_rewrite_functions.size(), asymptotic_rewrite_forms.size());
  EXPECT_FALSE(asymptotic_rewrite_functions.empty());
}

std::complex<double> rewrite_value_at(const gen& e, double xv, double yv) {
  const gen s = subst(e, list({x(), y()}), list({gen(xv), gen(yv)}), false, nullptr);
  return complex_numeric_value(gen_evalf(gen_eval(s, 25, nullptr), 1, nullptr));
}

// Every rewrite command's result agrees with its input at random points
// of (0.1, 0.9)^2 (fixed seed). Inputs are read unevaluated, so that the
// inverse functions are evaluated at numbers only.
TEST(RewriteRules, ResultsAgreeNumericallyWithTheirInput) {
  const struct {
    const char* command;
    const char* input;
  } rows[] = {
      {"halftan", "sin(x)+cos(2*x)*tan(x)"},
      {"tan2sincos", "tan(x)^2+tan(y)"},
      {"sin2costan", "sin(x)*y"},
      {"cos2sintan", "cos(x)+1"},
      {"tan2sincos2", "tan(x)"},
      {"tan2cossin2", "tan(x)+y"},
      {"trig2exp", "sin(x)*cos(y)+tan(x)"},
      {"sincos", "exp(i*x)+exp(x+i*y)"},
      {"halftan_hyp2exp", "sinh(x)+cos(y)+tanh(y)"},
      {"hyp2exp", "tanh(x)+cosh(y)*sinh(x)"},
      {"trigsin", "cos(x)^4+tan(x)^2"},
      {"trigcos", "sin(x)^3+tan(x)^2"},
      {"trigtan", "cos(x)^(-2)+sin(x)^2"},
      {"tcollect", "3*cos(x)-2*sin(x)+cos(y)"},
      {"lncollect", "2*ln(x)-ln(y)/3+ln(x+y)"},
      {"factor_xn", "(x^3+y)/(x+1)"},
      {"atrig2ln", "atan(x)+asin(y)+acos(x)"},
      {"acos2atan", "acos(x)"},
      {"atan2asin", "atan(x)"},
      {"asin2atan", "asin(x)*y"},
      // These rules evaluate asin or acos of their argument, which needs
      // the sign of an expression for a symbolic one: numbers here.
      {"asin2acos", "asin(1/3)+x"},
      {"acos2asin", "acos(2/5)*x"},
      {"atan2acos", "atan(3/4)-y"},
      {"pow2exp", "x^y+(x+1)^(1/3)"},
      {"exp2pow", "exp(2*ln(x)+y)"},
      {"powexpand", "x^(y+2)*x^(-y)"},
      {"lin", "cosh(x)^2+sinh(x)*exp(y)"},
      {"tlin", "sin(x)^2*cos(y)+cos(x)^3"},
      {"mult_conjugate", "1/(1+sqrt(x))"},
      {"mult_c_conjugate", "1/(x+i*y)"},
  };
  std::mt19937 random(20231217);
  std::uniform_real_distribution<double> point(0.1, 0.9);
  for (const auto& r : rows) {
    const gen input = parse(r.input);
    const gen result = eval_parsed(std::string(r.command) + "(quote(" + r.input + "))");
    for (int k = 0; k < 3; ++k) {
      const double xv = point(random), yv = point(random);
      const std::complex<double> a = rewrite_value_at(input, xv, yv), b = rewrite_value_at(result, xv, yv);
      EXPECT_LT(std::abs(a - b), 1e-9 * (1 + std::abs(a)))
          << r.command << "(" << r.input << ") = " << text(result) << " at " << xv << ", " << yv;
    }
  }
  // combine, by each of its targets.
  for (const char* what : {"sin", "exp", "ln", "trig", "expln"}) {
    const gen input = parse("3*cos(x)+4*sin(x)+exp(x)*exp(y)+2*ln(x)+ln(y)");
    const gen result = eval_parsed(std::string("combine(3*cos(x)+4*sin(x)+exp(x)*exp(y)+2*ln(x)+ln(y),") + what + ")");
    for (int k = 0; k < 3; ++k) {
      const double xv = point(random), yv = point(random);
      const std::complex<double> a = rewrite_value_at(input, xv, yv), b = rewrite_value_at(result, xv, yv);
      EXPECT_LT(std::abs(a - b), 1e-9 * (1 + std::abs(a))) << "combine by " << what << ": " << text(result);
    }
  }
}

// complex_rectangular_rewrite writes real and imaginary parts apart: the
// value is kept (x, y real in (0.1, 0.9)).
TEST(RewriteRules, RectangularFormKeepsTheValue) {
  EXPECT_EQ(text(complex_rectangular_rewrite(eval_parsed("1/(x+i*y)"), nullptr)), "(x-(i)*y)/(x^2+y^2)");
  EXPECT_EQ(text(complex_rectangular_rewrite(eval_parsed("exp(x+i*y)"), nullptr)), "exp(x)*(cos(y)+(i)*sin(y))");
  std::mt19937 random(17);
  std::uniform_real_distribution<double> point(0.1, 0.9);
  for (const char* e : {"1/(x+i*y)", "exp(x+i*y)", "ln(x+i*y)", "ln(-x)", "1/(exp(i*x)*(x+2*i))", "sin(x+i)*y"}) {
    const gen input = eval_parsed(e);
    const gen result = complex_rectangular_rewrite(input, nullptr);
    for (int k = 0; k < 3; ++k) {
      const double xv = point(random), yv = point(random);
      const std::complex<double> a = rewrite_value_at(input, xv, yv), b = rewrite_value_at(result, xv, yv);
      EXPECT_LT(std::abs(a - b), 1e-9 * (1 + std::abs(a))) << e << " -> " << text(result);
    }
  }
}

TEST(RewriteRules, LinearisationPairs) {
  // sinh(x)*cosh(x): the constant terms cancel to a zero coefficient,
  // which the sum drops.
  vecteur pairs;
  lin_exp_pairs(eval_parsed("sinh(x)*cosh(x)"), pairs, nullptr);
  EXPECT_EQ(text(exp_sum_from_pairs(pairs, nullptr)), "1/4*exp(2*x)-1/4*exp(-2*x)");
  pairs.clear();
  tlin_pairs(eval_parsed("x*sin(x)"), pairs, nullptr);
  EXPECT_EQ(text(pairs), "[x,sin(x)]");
  pairs.clear();
  tlin_pairs(eval_parsed("sin(x)^(-1)"), pairs, nullptr);
  EXPECT_EQ(text(pairs), "[sin(x)^-1,1]");
  vecteur merged{gen(1), x(), gen(2), y(), gen(3), x()};
  merge_equal_terms(merged, nullptr);
  EXPECT_EQ(text(merged), "[4,x,2,y]");
}

}  // namespace
}  // namespace zarn
