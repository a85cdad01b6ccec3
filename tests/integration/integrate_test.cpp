// The antiderivative core checked two ways: the derivative of every
// antiderivative against its integrand at sample points, definite
// integrals against Romberg quadrature and against F(b) - F(a), and
// integration by parts chained to the end against integrate. Integrands
// are generated from a fixed seed with a chosen structure: rational
// functions with repeated linear and irreducible quadratic factors,
// special denominators, functions of linear arguments and F(u) u'.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "integration/commands.h"
#include "integration/f_of_f.h"
#include "integration/integrate_command.h"
#include "integration/integrate_core.h"
#include "integration/primitives.h"
#include "integration/rational.h"
#include "integration/special_denominators.h"
#include "normal/normal.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {
namespace {

// True when integrate (or an unevaluated integral) occurs in e.
bool has_integral(const gen& e) { return text(e).find("integrate(") != std::string::npos; }

double value_at(const gen& e, double t) {
  return numeric_value(subst(e, x(), gen(t), false, nullptr));
}

// F' - f vanishes at the sample points, relative to the size of f.
void expect_antiderivative(const std::string& integrand, const std::vector<double>& points) {
  const gen f = eval_parsed(integrand);
  gen remains(0);
  const gen F = integrate_with_remainder(f, x(), remains, nullptr);
  ASSERT_TRUE(gen_is_zero(remains)) << integrand << " left " << text(remains);
  ASSERT_FALSE(has_integral(F)) << integrand << ": " << text(F);
  const gen difference = gen_sub(derive_wrt_identifier(F, x(), nullptr), f);
  for (double t : points) {
    const double expected = value_at(f, t);
    const double error = value_at(difference, t);
    ASSERT_TRUE(std::isfinite(expected)) << integrand << " at " << t;
    EXPECT_LE(std::fabs(error), 1e-9 * (1 + std::fabs(expected))) << integrand << " at " << t << ": F = " << text(F);
  }
}

// (c x + d) with c, d small and the root below -0.5, so that the sample
// points of [0.2, 3] stay away from every pole.
std::string random_linear(std::mt19937& rng) {
  std::uniform_int_distribution<int> c(1, 3), d(1, 6);
  const int a = c(rng);
  return "(" + std::to_string(a) + "*x+" + std::to_string(a + d(rng)) + ")";
}

// x^2 + p x + q with p^2 < 4 q: no real root.
std::string random_irreducible_quadratic(std::mt19937& rng) {
  std::uniform_int_distribution<int> p(-3, 3);
  const int b = p(rng);
  const int q = b * b / 4 + 1 + std::abs(p(rng));
  return "(x^2+(" + std::to_string(b) + ")*x+" + std::to_string(q) + ")";
}

std::string random_polynomial(std::mt19937& rng, int degree) {
  std::uniform_int_distribution<int> c(-5, 5);
  std::ostringstream out;
  out << "(" << c(rng);
  for (int k = 1; k <= degree; ++k) out << "+(" << c(rng) << ")*x^" << k;
  out << ")";
  return out.str();
}

const std::vector<double> sample_points{0.3, 0.77, 1.6, 2.9};

TEST(IntegrateCore, RationalFunctionsOfChosenFactorStructure) {
  std::mt19937 rng(20261217);
  for (int round = 0; round < 12; ++round) {
    std::uniform_int_distribution<int> multiplicity(1, 3), count(1, 2);
    std::string den;
    int degree = 0;
    for (int k = count(rng); k > 0; --k) {
      const int m = multiplicity(rng);
      den += random_linear(rng) + "^" + std::to_string(m) + "*";
      degree += m;
    }
    for (int k = count(rng) - 1; k > 0 || round % 2 == 0; --k) {
      const int m = multiplicity(rng) - (round % 3 == 0 ? 0 : 1);
      den += random_irreducible_quadratic(rng) + "^" + std::to_string(std::max(m, 1)) + "*";
      degree += 2 * std::max(m, 1);
      if (k <= 0) break;
    }
    den.pop_back();
    // A numerator of any degree up to two above the denominator's: the
    // polynomial part is exercised too.
    const int num_degree = std::uniform_int_distribution<int>(0, degree + 2)(rng);
    expect_antiderivative(random_polynomial(rng, num_degree) + "/(" + den + ")", sample_points);
  }
}

TEST(IntegrateCore, SpecialDenominatorsAndSubstitutions) {
  // Binomial, biquadratic with either sign of the discriminant, the power
  // substitution t = x^k and the reciprocal substitutions.
  for (const char* integrand :
       {"1/(x^4+1)", "1/(x^3+2)", "x/(x^3+2)", "(x^2+3)/(x^5+7)", "1/(x^4+x^2+2)", "1/(x^4-4*x^2+1)",
        "x^3/(x^4+x^2+2)", "x/(x^4+1)", "(x^2-1)/(x^4+1)", "(x^2+1)/(x^4+1)", "x^2/(x^6+1)", "1/(x^6+8)"})
    expect_antiderivative(integrand, sample_points);
}

TEST(IntegrateCore, FunctionsOfLinearArgumentsAndOfAFunction) {
  std::mt19937 rng(7);
  const char* const functions[] = {"sin", "cos", "exp", "tan", "sinh", "cosh", "atan", "ln", "asin"};
  for (const char* f : functions) {
    std::uniform_int_distribution<int> a(1, 3), b(0, 4);
    // asin needs an argument in [-1, 1] at the sample points.
    const std::string u = std::string(f) == "asin" ? "(x/4-1/3)" : "(" + std::to_string(a(rng)) + "*x+" +
                                                                       std::to_string(b(rng) + 1) + ")";
    expect_antiderivative(std::to_string(b(rng) + 1) + "*" + f + u, {0.3, 0.77, 1.6, 2.9});
  }
  // F(u) u' for polynomial u: sin(u) u', exp(u) u', u'/u, u^k u'.
  for (int round = 0; round < 6; ++round) {
    const std::string u = random_polynomial(rng, 2 + round % 2);
    const gen du = derive_wrt_identifier(eval_parsed(u), x(), nullptr);
    const std::string dus = "(" + text(du) + ")";
    const std::string forms[] = {"cos(" + u + ")*" + dus, "exp(" + u + ")*" + dus, u + "^3*" + dus};
    for (const std::string& f : forms) expect_antiderivative(f, sample_points);
  }
  for (const char* integrand : {"2*x*cos(x^2)", "ln(x)/x", "sin(x)*cos(x)", "cos(x)^4*sin(x)", "tanh(x)",
                                "1/sqrt(1-x^2/16)", "1/sqrt(x^2+1)", "sqrt(2*x+1)", "x/sqrt(x+1)",
                                "1/((x+1)^(1/3))", "x*sqrt(x^2+1)"})
    expect_antiderivative(integrand, {0.3, 0.77, 1.6, 2.9});
}

TEST(IntegrateCore, SimpleMethodsKeepTheRemainderContract) {
  gen r(0);
  EXPECT_EQ(text(integrate_core(y(), x(), r, nullptr)), "y*x");
  EXPECT_TRUE(gen_is_zero(r));
  r = gen(7);  // a constant leaves the remainder as passed
  EXPECT_EQ(text(integrate_core(gen(5), x(), r, nullptr)), "5*x");
  EXPECT_EQ(text(r), "7");
  r = gen(7);  // x itself is a non-symbolic value: the remainder is cleared
  EXPECT_EQ(text(integrate_core(x(), x(), r, nullptr)), "x^2/2");
  EXPECT_TRUE(gen_is_zero(r));
  r = gen(0);
  EXPECT_EQ(text(integrate_core(eval_parsed("(2*x+3)^(-1)"), x(), r, nullptr)), "ln(abs(2*x+3))/2");
  EXPECT_EQ(text(integrate_core(eval_parsed("x^n"), x(), r, nullptr)), "x^(n+1)/(n+1)");
  EXPECT_EQ(text(integrate_core(eval_parsed("atan(x)"), x(), r, nullptr)), "x*atan(x)-ln(x^2+1)/2");
  EXPECT_EQ(text(integrate_core(eval_parsed("tanh(x)"), x(), r, nullptr)), "ln(cosh(x))");
  // No elementary antiderivative: declined through the remainder.
  const gen e = eval_parsed("exp(x^2)");
  EXPECT_TRUE(gen_is_zero(integrate_core(e, x(), r, nullptr)));
  EXPECT_TRUE(gen_equal(r, e));
}

TEST(IntegrateCore, ComplexModeAndDegreesChangeTheLogarithmsAndAngles) {
  eval_context ctx;
  gen r(0);
  eval_context_set_complex_mode(true, &ctx);
  EXPECT_EQ(text(integrate_core(eval_parsed("(2*x+3)^(-1)"), x(), r, &ctx)), "ln(2*x+3)/2");
  eval_context_set_complex_mode(false, &ctx);
  eval_context_set_ln_abs_antiderivative(false, &ctx);
  EXPECT_EQ(text(antiderivative_ln(x(), &ctx)), "ln(x)");
  eval_context_set_ln_abs_antiderivative(true, &ctx);
  EXPECT_EQ(text(antiderivative_ln(x(), &ctx)), "ln(abs(x))");
  eval_context_set_angle_radian(false, &ctx);
  const std::string sine = text(integrate_core(eval_parsed("sin(3*x+1)"), x(), r, &ctx));
  EXPECT_NE(sine.find("180"), std::string::npos) << sine;
  // Only the u*asin(u) term carries pi/180.
  const gen asin_antiderivative = antiderivative_of_table_function(8, x(), &ctx);
  EXPECT_EQ(text(asin_antiderivative), "x*asin(x)*pi/180+sqrt(1-x^2)");
}

TEST(IntegrateCore, SettingsAndTheVariableFlagAreRestoredOnErrors) {
  eval_context ctx;
  EXPECT_FALSE(eval_context_complex_mode(&ctx));
  // The evaluation inside raises (a list cannot be an exponent of a sum).
  EXPECT_NE(error_text([&] { subst_eval_complex(eval_parsed("y^2"), y(), parse("[1,2]+undefined_command(1)"), &ctx); }),
            "");
  EXPECT_FALSE(eval_context_complex_mode(&ctx));
  EXPECT_TRUE(eval_context_abs_by_re_im(&ctx));
  error_text([&] {
    subst_vecteur_eval_complex(eval_parsed("y"), vecteur{y()}, vecteur{parse("surd(8)")}, &ctx);
  });
  EXPECT_FALSE(eval_context_complex_mode(&ctx));
  EXPECT_TRUE(eval_context_abs_by_re_im(&ctx));
  // integrate quotes its variable while it evaluates the integrand, also
  // when the command fails afterwards.
  EXPECT_EQ(error_text([&] { eval_parsed("integrate(floor(x^2), x, 0, 2)", &ctx); }),
            "Floor definite integration: can only handle linear < or > condition Error: Bad Argument Value");
  EXPECT_EQ(x().idnt().quoted, 0);
}

TEST(IntegrateCore, RationalIntegrationEdges) {
  gen r(0), xvar = x();
  // Another kernel in x: everything stays in the remainder.
  const gen e = eval_parsed("exp(x)/(x+1)");
  EXPECT_TRUE(gen_is_zero(integrate_rational(e, x(), r, xvar, nullptr)));
  EXPECT_TRUE(gen_equal(r, e));
  // A polynomial integrand leaves the remainder as the caller passed it.
  r = gen(3);
  EXPECT_EQ(text(integrate_rational(eval_parsed("x^2+1"), x(), r, xvar, nullptr)), "1/3*x^3+x");
  EXPECT_EQ(text(r), "3");
  // An irreducible cubic that is neither binomial nor cyclotomic stays.
  r = gen(0);
  integrate_rational(eval_parsed("1/(x^3+x+1)"), x(), r, xvar, nullptr);
  EXPECT_FALSE(gen_is_zero(r));
  EXPECT_EQ(text(r), "1/(x^3+x+1)");
}

// Radicals and symbolic powers of expressions in x are no rational
// functions, although the kernel list looks through their bases: the whole
// integrand stays in the remainder (the rational form of x/sqrt(x^2+1) has
// x in an algebraic row, and reading it as a polynomial in x went past the
// monomials' dimension).
TEST(IntegrateCore, RationalIntegrationRefusesRadicals) {
  for (const char* input : {"x/sqrt(x^2+1)", "sqrt(1-x^2)", "x^n", "(x^2+1)^(1/3)*x", "1/(x^2*sqrt(x^2-1))"}) {
    gen r(0), xvar = x();
    const gen e = eval_parsed(input);
    EXPECT_TRUE(gen_is_zero(integrate_rational(e, x(), r, xvar, nullptr))) << input;
    EXPECT_TRUE(gen_equal(r, e)) << input << " left " << text(r);
  }
  // Radicals of constants are coefficients.
  gen r(0), xvar = x();
  EXPECT_EQ(text(integrate_rational(eval_parsed("sqrt(2)*x"), x(), r, xvar, nullptr)), "sqrt(2)/2*x^2");
  EXPECT_TRUE(gen_is_zero(r));
}

TEST(SpecialDenominators, RealRoots) {
  EXPECT_EQ(text(real_nth_root(gen(-8), 3, nullptr)), "-2");
  EXPECT_EQ(text(real_nth_root(gen(8), 3, nullptr)), "2");
  EXPECT_EQ(text(real_nth_root(gen(2), 3, nullptr)), "2^(1/3)");
}

// Roots that are a radical times a point of the unit circle (2^(1/3) and
// the sqrt(3) of cos(2 pi/3)): the coefficients stay in radicals, never a
// rootof of the field the two radicals generate, in real and complex mode.
TEST(SpecialDenominators, RadicalRootsStayRadicals) {
  const gen pair = root_pair_log_atan(x(), x(), eval_parsed("-(2^(1/3))"), eval_parsed("2*pi/3"), nullptr);
  EXPECT_EQ(text(pair).find("rootof"), std::string::npos) << text(pair);
  for (const char* integrand : {"1/(x^3+2)", "1/(x^3-2)", "x/(x^3+2)", "1/(2*x^3+5)", "(x^2+3)/(x^5+7)"}) {
    gen remains(0);
    const gen F = integrate_with_remainder(eval_parsed(integrand), x(), remains, nullptr);
    EXPECT_EQ(text(F).find("rootof"), std::string::npos) << integrand << ": " << text(F);
    expect_antiderivative(integrand, sample_points);
  }
  eval_context ctx;
  eval_context_set_complex_mode(true, &ctx);
  for (const char* integrand : {"1/(x^3+2)", "x/(x^3-5)"}) {
    gen remains(0);
    const gen f = eval_parsed(integrand);
    const gen F = integrate_with_remainder(f, x(), remains, &ctx);
    EXPECT_TRUE(gen_is_zero(remains)) << integrand;
    EXPECT_EQ(text(F).find("rootof"), std::string::npos) << integrand << ": " << text(F);
    const gen difference = gen_sub(derive_wrt_identifier(F, x(), &ctx), f);
    for (double t : sample_points) {
      const gen value = gen_evalf_double(subst(difference, x(), gen(t), false, &ctx), 1, &ctx);
      EXPECT_LE(numeric_value(gen_abs(value, &ctx)), 1e-9) << integrand << " at " << t;
    }
  }
}

TEST(FunctionOfFunction, Rewrites) {
  const struct {
    const char* fu;
    const char* u;
    bool found;
    const char* F;
  } cases[] = {
      {"exp(x^2)*x^2", "x^2", true, "exp(x)*x"},
      {"cos(x)^4", "sin(x)", true, "(1-x^2)^2"},
      {"cos(x)^3", "sin(x)", false, ""},
      {"x^6", "x^2", true, "x^3"},
      {"x^5", "x^2", false, ""},
  };
  for (const auto& c : cases) {
    gen F;
    EXPECT_EQ(is_rewritable_as_f_of_f(eval_parsed(c.fu), eval_parsed(c.u), F, x(), nullptr), c.found) << c.fu;
    if (*c.F) { EXPECT_EQ(text(F), c.F) << c.fu; }
  }
}

TEST(FunctionOfFunction, AffineInnerFunctionsAreLeftToTheCaller) {
  gen F;
  EXPECT_FALSE(is_rewritable_as_f_of_f(eval_parsed("sin(2*x+1)"), eval_parsed("2*x+1"), F, x(), nullptr));
  EXPECT_TRUE(gen_is_zero(cmd_ratnormal(gen_sub(F.symb().argument, x())))) << text(F);
  // A sum whose terms hold those of u: the constant term stripped first.
  EXPECT_TRUE(is_rewritable_as_f_of_f(eval_parsed("cos(2*x^2-5*x-1)"), eval_parsed("2*x^2-5*x-1"), F, x(), nullptr));
  EXPECT_EQ(text(F), "cos(x)");
}

gen marking_operation(const gen& part, const gen&, gen& remains, const eval_context*) {
  remains = gen_add(remains, gen_symbolic(fn_integrate, part));
  return gen_mul(gen(10), part);
}

TEST(FunctionOfFunction, LinearApplyCombinesResultsAndRemainders) {
  gen R(0);
  const gen result = linear_apply(eval_parsed("2*sin(x)-3"), x(), R, nullptr, marking_operation);
  EXPECT_TRUE(gen_is_zero(cmd_ratnormal(gen_sub(result, eval_parsed("20*sin(x)-30"))))) << text(result);
  EXPECT_EQ(text(R), "2*integrate(sin(x))+integrate(-3)");
  EXPECT_EQ(text(linear_apply(y(), x(), R = gen(0), nullptr, marking_operation)), "10*y");
  EXPECT_NE(error_text([] {
              gen r(0);
              linear_apply(list({x()}), x(), r, nullptr, marking_operation);
            }).find("in linear_apply"),
            std::string::npos);
}

TEST(Primitives, QuadraticCoefficientsAndPadding) {
  gen a, b, c;
  EXPECT_TRUE(quadratic_coefficients(eval_parsed("3*x^2+2*x+1"), x(), a, b, c, nullptr));
  EXPECT_EQ(text(list({a, b, c})), "[3,2,1]");
  EXPECT_FALSE(quadratic_coefficients(eval_parsed("x^3"), x(), a, b, c, nullptr));
  vecteur v{gen(1), gen(2)};
  pad_front_zeros(v, 3);
  EXPECT_EQ(text(v), "[0,0,1,2]");
  pad_front_zeros(v, 1);
  EXPECT_EQ(text(v), "[0,0,1,2]");
}

// integrate(f, x, a, b) three ways: the command, F(b) - F(a), and Romberg.
TEST(DefiniteIntegrals, AgreeWithTheAntiderivativeAndWithRomberg) {
  std::mt19937 rng(99);
  std::vector<std::string> integrands{"1/(x^4+1)", "x^2*exp(x^3)", "(x^2+1)/(x^4+x^2+2)", "1/(x^3+2)",
                                      "cos(2*x+1)", "sqrt(3*x+1)", "1/sqrt(4-x^2)", "x/(x^2+1)^2"};
  for (int round = 0; round < 4; ++round)
    integrands.push_back(random_polynomial(rng, 2) + "/(" + random_linear(rng) + "^2*" +
                         random_irreducible_quadratic(rng) + ")");
  for (const std::string& f : integrands) {
    const gen exact = eval_parsed("integrate(" + f + ",x,0,1)");
    ASSERT_FALSE(has_integral(exact)) << f << ": " << text(exact);
    const double value = numeric_value(exact);
    const double numeric = numeric_value(eval_parsed("romberg(" + f + ",x,0,1)"));
    EXPECT_NEAR(value, numeric, 1e-8) << f;
    const gen F = integrate_wrt(eval_parsed(f), x(), nullptr);
    EXPECT_NEAR(value, value_at(F, 1.0) - value_at(F, 0.0), 1e-9) << f;
  }
}

TEST(DefiniteIntegrals, IntegrationByPartsChainedToTheEnd) {
  // x^2 e^x: two steps into e^x, then a factor free of x finishes.
  gen step = eval_parsed("ibpdv(x^2*exp(x), exp(x))");
  EXPECT_EQ(text(step), "[exp(x)*x^2,-2*x*exp(x)]");
  step = gen_eval(gen_symbolic(fn_ibpdv, seq({step, eval_parsed("exp(x)")})), 1, nullptr);
  const gen done = gen_eval(gen_symbolic(fn_ibpdv, seq({step, gen(0)})), 1, nullptr);
  const gen difference = gen_sub(derive_wrt_identifier(done, x(), nullptr), eval_parsed("x^2*exp(x)"));
  for (double t : sample_points) EXPECT_NEAR(value_at(difference, t), 0, 1e-9);
  // The same chain where integrate closes the integral itself.
  const gen chained = eval_parsed("ibpdv(ibpdv(2*x*cos(x^2), sin(x^2)), 0)");
  EXPECT_TRUE(gen_is_zero(cmd_ratnormal(gen_sub(chained, eval_parsed("integrate(2*x*cos(x^2), x)")))))
      << text(chained);
  // Bounded: the integrated part is a number already.
  EXPECT_EQ(text(cmd_ratnormal(eval_parsed("ibpdv(ibpdv(x*exp(x), exp(x), x, 0, 1), 0, x, 0, 1)"))), "1");
}

TEST(IntegrateCommand, LatexFormOfAnIncompleteIntegral) {
  // Three arguments (or five) are no integral the printer knows: the sign
  // alone. The other forms print their parts with the LaTeX writer.
  EXPECT_EQ(latex_integrate(list({eval_parsed("f(x)"), x(), gen(0)}), "integrate", nullptr), "\\int ");
  EXPECT_EQ(latex_integrate(list({}), "integrate", nullptr), "\\int ");
}

TEST(Romberg, FailuresGiveTheUnevaluatedIntegral) {
  std::ostringstream log;
  eval_context ctx;
  eval_context_set_log_stream(&log, &ctx);
  // No pass allowed: the table never converges; the last row is no value of
  // the integral.
  EXPECT_EQ(eval_text("romberg(x^2, x, 0, 1, 1e-10, 0)", &ctx), "integrate(x^2,x,0,1,1e-10,0)");
  EXPECT_NE(log.str().find("Unable to find numeric integral using Romberg method"), std::string::npos);
  // An integrand without a finite limit at a bound goes to the adaptive
  // quadrature: a complex sample gives no number, nor does a divergent
  // integral; an integrable singularity gives its value to the tolerance.
  EXPECT_EQ(eval_text("romberg(1/sqrt(x-1), x, 0, 1)", &ctx), "integrate(1/(sqrt(x-1)),x,0,1)");
  EXPECT_EQ(eval_text("romberg(1/x, x, 0, 1)", &ctx), "integrate(1/x,x,0,1)");
  EXPECT_EQ(eval_text("romberg(1/x^2, x, -1, 0)", &ctx), "integrate(1/(x^2),x,-1,0)");
  log.str("");
  EXPECT_NEAR(numeric_value(eval_parsed("romberg(1/sqrt(x), x, 0, 1)", &ctx)), 2.0, 1e-9);
  // A value computed gives no message.
  EXPECT_EQ(log.str(), "");
  EXPECT_NEAR(numeric_value(eval_parsed("romberg(ln(x), x, 0, 1)", &ctx)), -1.0, 1e-9);
  EXPECT_NEAR(numeric_value(eval_parsed("romberg(1/sqrt(1-x), x, 0, 1)", &ctx)), 2.0, 1e-9);
}

}  // namespace
}  // namespace zarn
