// The last methods of the antiderivative core checked by differentiating
// what they return: integrands generated from a fixed seed of four kinds
// (towers of exp and ln over rational functions, polynomials times an
// exponential of a linear argument and a sine or cosine, rational
// functions of sin and cos or of exponentials, inverse functions times
// rational cofactors). For each, F' + remains - f vanishes at sample
// points (the remainder contract), and for the kinds that have an
// elementary antiderivative the remainder is zero.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "integration/integrate_core.h"
#include "normal/normal.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace methods_checks {

std::complex<double> value_at(const gen& e, double t) {
  return complex_numeric_value(subst(e, x(), gen(t), false, nullptr));
}

// Integrates f and checks F' + remains - f at the points; with
// must_close, the remainder must be zero.
void expect_integrated(const gen& f, const std::vector<double>& points, bool must_close) {
  gen remains(0);
  const gen F = integrate_by_linearity(f, x(), remains, nullptr);
  if (must_close) {
    ASSERT_TRUE(gen_is_zero(remains)) << text(f) << " left " << text(remains) << ", F = " << text(F);
    ASSERT_EQ(text(F).find("integrate("), std::string::npos) << text(f) << ": " << text(F);
  }
  const gen difference = gen_sub(gen_add(derive_wrt_identifier(F, x(), nullptr), remains), f);
  for (double t : points) {
    const std::complex<double> expected = value_at(f, t);
    const std::complex<double> error = value_at(difference, t);
    ASSERT_TRUE(std::isfinite(expected.real())) << text(f) << " at " << t;
    EXPECT_LE(std::abs(error), 1e-9 * (1 + std::abs(expected)))
        << text(f) << " at " << t << ": F = " << text(F) << ", remains = " << text(remains);
  }
}

int draw(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

std::string num(int k) { return "(" + std::to_string(k) + ")"; }

// A non-zero integer in [-3, 3].
int nonzero(std::mt19937& rng) {
  const int k = draw(rng, 1, 3);
  return draw(rng, 0, 1) ? k : -k;
}

const std::vector<double> points{0.35, 0.8, 1.45, 2.2};

// f = F' for F built over a tower of exponentials and logarithms, put
// over one denominator so that the integrand is one term.
TEST(IntegrateMethods, TowersOfExpAndLnOverRationalFunctions) {
  std::mt19937 rng(30);
  const std::vector<std::string> shapes{
      "R*exp(K*x+M)",        // polynomial part of an exponential
      "R*ln(x+B)",           // polynomial part of a logarithm
      "ln(ln(x+B))+R",       // logarithmic part over a logarithm
      "R*exp(K*x)+ln(x+B)",  // two kernels
      "exp(exp(K*x))",       // nested exponential
      "R*ln(x+B)^2",         // square of a logarithm
  };
  for (int round = 0; round < 18; ++round) {
    std::string F = shapes[static_cast<std::size_t>(round) % shapes.size()];
    const std::string R = "(" + num(nonzero(rng)) + "*x+" + num(draw(rng, -3, 3)) + ")/(x+" +
                          std::to_string(draw(rng, 1, 4)) + ")";
    const auto put = [&F](const std::string& key, const std::string& value) {
      for (std::size_t at = F.find(key); at != std::string::npos; at = F.find(key, at + value.size()))
        F.replace(at, key.size(), value);
    };
    put("R", R);
    put("K", num(nonzero(rng)));
    put("M", num(draw(rng, -2, 2)));
    put("B", std::to_string(draw(rng, 1, 4)));
    const gen f = normal_core(derive_wrt_identifier(eval_parsed(F), x(), nullptr), true, nullptr);
    SCOPED_TRACE(F);
    expect_integrated(f, points, true);
  }
}

// p(x) * exp(a*x + b) * (1, sin(c*x + d) or cos(c*x + d)).
TEST(IntegrateMethods, PolynomialsTimesExponentialsAndSinesOrCosines) {
  std::mt19937 rng(31);
  const std::vector<std::string> trig{"1", "sin", "cos"};
  for (int round = 0; round < 18; ++round) {
    std::string p = num(draw(rng, -4, 4));
    for (int k = 1, degree = draw(rng, 1, 3); k <= degree; ++k) p += "+" + num(nonzero(rng)) + "*x^" + std::to_string(k);
    std::string f = "(" + p + ")*exp(" + num(nonzero(rng)) + "*x+" + num(draw(rng, -2, 2)) + ")";
    const std::string& t = trig[static_cast<std::size_t>(round) % trig.size()];
    if (t != "1") f += "*" + t + "(" + num(nonzero(rng)) + "*x+" + num(draw(rng, -2, 2)) + ")";
    SCOPED_TRACE(f);
    expect_integrated(eval_parsed(f), points, true);
  }
  // A quadratic exponent with a negative leading coefficient gives erf.
  for (int round = 0; round < 6; ++round) {
    const std::string f = "(" + num(draw(rng, -3, 3)) + "+" + num(nonzero(rng)) + "*x^" + std::to_string(draw(rng, 1, 3)) +
                          ")*exp(" + num(-draw(rng, 1, 3)) + "*x^2+" + num(draw(rng, -2, 2)) + "*x)";
    SCOPED_TRACE(f);
    expect_integrated(eval_parsed(f), points, true);
  }
}

// Rational functions of sin and cos of one argument, and of exponentials
// of commensurable slopes. Points stay inside the first period, away from
// the jumps of the half-angle tangent.
TEST(IntegrateMethods, RationalFunctionsOfSinCosAndOfExponentials) {
  std::mt19937 rng(32);
  for (int round = 0; round < 12; ++round) {
    const int b = draw(rng, 1, 3);
    const int a = b + draw(rng, 1, 3);
    std::string f;
    switch (round % 4) {
      case 0: f = "1/(" + num(a) + "+" + num(b) + "*cos(x))"; break;
      case 1: f = "(" + num(nonzero(rng)) + "+sin(x))/(" + num(a) + "+" + num(b) + "*sin(x))"; break;
      case 2: f = num(nonzero(rng)) + "/(" + num(a) + "*exp(x)+" + num(b) + "*exp(-x))"; break;
      default: f = "exp(2*x)/(" + num(b) + "+exp(x))"; break;
    }
    SCOPED_TRACE(f);
    expect_integrated(eval_parsed(f), {0.3, 0.9, 1.7, 2.6}, true);
  }
}

// An inverse function times a polynomial cofactor; points inside (0, 1)
// where asin and acos are real, above 1 for acosh.
TEST(IntegrateMethods, InverseFunctionsTimesRationalCofactors) {
  std::mt19937 rng(33);
  const std::vector<std::string> ops{"atan", "asin", "acos", "erf", "asinh", "atanh"};
  for (int round = 0; round < 12; ++round) {
    const std::string& op = ops[static_cast<std::size_t>(round) % ops.size()];
    const std::string f = "(" + num(nonzero(rng)) + "*x^" + std::to_string(draw(rng, 0, 2)) + "+" +
                          num(draw(rng, -2, 2)) + ")*" + op + "(x)";
    SCOPED_TRACE(f);
    expect_integrated(eval_parsed(f), {0.15, 0.4, 0.65, 0.85}, true);
  }
  expect_integrated(eval_parsed("acosh(x)"), {1.2, 1.9, 3.1}, true);
  expect_integrated(eval_parsed("atan(x)^2"), points, false);
}

// An inverse function times a cofactor with the square root of a
// quadratic: the cofactor is integrated by the whole integrator, and where
// its antiderivative has radicals only (or the inverse function itself in
// a term of its own) the product closes; elsewhere the contract still
// holds. The points lie where every radical is real.
TEST(IntegrateMethods, InverseFunctionsTimesRadicalCofactors) {
  std::mt19937 rng(34);
  struct shape {
    std::string op, cofactor;
    bool closes;
  };
  const std::vector<shape> shapes{
      {"atan(x)", "x/sqrt(x^2+C)", true},      {"asin(x)", "x/sqrt(1-x^2)", true},
      {"ln(x)", "x/sqrt(x^2+C)", true},        {"atan(x)", "1/(x^2+C)^(3/2)", true},
      {"asin(x)", "sqrt(1-x^2)", true},        {"ln(x+1)", "x*sqrt(x^2+C)", true},
      {"acos(x)", "x^2/sqrt(1-x^2)", false},   {"asin(x)", "x/sqrt(x^2+C)", false},
  };
  for (int round = 0; round < 16; ++round) {
    const shape& s = shapes[static_cast<std::size_t>(round) % shapes.size()];
    std::string cofactor = s.cofactor;
    const std::size_t at = cofactor.find('C');
    if (at != std::string::npos) cofactor.replace(at, 1, std::to_string(draw(rng, 1, 4)));
    const std::string f = num(nonzero(rng)) + "*" + s.op + "*" + cofactor;
    SCOPED_TRACE(f);
    expect_integrated(eval_parsed(f), {0.15, 0.4, 0.65, 0.85}, s.closes);
  }
}

// A polynomial times a power of tan or sec of a linear argument: the
// reduction formulas keep the contract (what they leave is an integral of
// a polynomial times tan(u) or sec(u)). Points inside (-0.3, 0.3), away
// from the poles for the slopes drawn.
TEST(IntegrateMethods, PolynomialsTimesPowersOfTanAndSec) {
  std::mt19937 rng(35);
  for (int round = 0; round < 16; ++round) {
    std::string p = num(draw(rng, -3, 3));
    for (int k = 1, degree = draw(rng, 1, 3); k <= degree; ++k) p += "+" + num(nonzero(rng)) + "*x^" + std::to_string(k);
    const std::string u = num(draw(rng, 1, 2)) + "*x+" + num(draw(rng, -1, 1)) + "/4";
    const int n = draw(rng, 1, 6);
    const bool sec = round % 2 == 1;
    const std::string f = "(" + p + ")*" + (sec ? "cos(" + u + ")^(-" : "tan(" + u + ")^(") + std::to_string(n) + ")";
    SCOPED_TRACE(f);
    expect_integrated(eval_parsed(f), {-0.27, -0.11, 0.08, 0.23}, false);
  }
  // A linear polynomial with an even power of tan or sec closes.
  for (const char* f : {"x*tan(x)^2", "x*cos(x)^(-2)", "(3*x+1)*cos(2*x)^(-4)", "(2*x-1)*tan(x)^4"}) {
    SCOPED_TRACE(f);
    expect_integrated(eval_parsed(f), {-0.27, -0.11, 0.08, 0.23}, true);
  }
}

// A logarithm or an inverse trigonometric function times a cofactor of any
// kind, by parts with its whole antiderivative, and with a rational
// cofactor split over its partial fractions.
TEST(IntegrateMethods, ByPartsWithWholeAntiderivatives) {
  struct shape {
    const char* f;
    bool closes;
  };
  for (const shape& s : {shape{"ln(x)*asin(x)", true}, shape{"ln(x)*acos(x)", true},
                         shape{"ln(cos(x/2))/(cos(x)+1)", true}, shape{"ln(x)*x*exp(x)", false},
                         shape{"x^3*atan(x)/(x^2+1)", false}, shape{"(x+1/x)*ln(x)", true},
                         shape{"atan(x)*exp(x)", false}}) {
    SCOPED_TRACE(s.f);
    expect_integrated(eval_parsed(s.f), {0.15, 0.4, 0.65, 0.85}, s.closes);
  }
}

// What the methods cannot integrate stays in the remainder, and the
// contract still holds.
TEST(IntegrateMethods, NonElementaryIntegrandsKeepTheContract) {
  // The last two leave a rational remainder after the substitutions
  // t = exp(x) and t = tan(x/2), brought back to x.
  for (const char* f : {"exp(x^2)", "exp(x)/x", "exp(x)*ln(x)", "atan(x)/(x+1)", "x/(2+cos(x))", "sin(x)/x",
                        "1/(exp(3*x)+exp(x)+1)", "cos(x)/((2+cos(x))*(cos(x)^3+cos(x)+3))"}) {
    SCOPED_TRACE(f);
    gen remains(0);
    integrate_by_linearity(eval_parsed(f), x(), remains, nullptr);
    EXPECT_FALSE(gen_is_zero(remains));
    expect_integrated(eval_parsed(f), points, false);
  }
}

}  // namespace methods_checks
}  // namespace zarn
