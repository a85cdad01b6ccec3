// evalc against the expression it splits, at random real points: the two
// parts it returns are real there and are the real and imaginary parts of
// the expression's value.
#include "elementary/evalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "arith/divide.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// The value of e at x = p, as a complex double (NaN parts when it has none).
std::complex<double> evalc_value_at(const gen& e, double p) {
  const gen at = subst(e, default_variable, gen(p), false, nullptr);
  return complex_numeric_value(at);
}

bool evalc_close(std::complex<double> a, std::complex<double> b) {
  return std::abs(a - b) <= 1e-9 * (1 + std::abs(b));
}

// The real and imaginary parts as evalc gives them: re + i*im as a sum
// node, i*im alone, or re alone.
void evalc_split_parts(const gen& r, gen& re, gen& im) {
  if (gen_is_symbolic_of(r, fn_plus) && r.symb().argument.type == _VECT && r.symb().argument.vect().size() == 2) {
    re = r.symb().argument.vect()[0];
    im = gen_div(r.symb().argument.vect()[1], imaginary_unit);
    return;
  }
  // Without a real part the result is i times the imaginary part.
  const std::complex<double> at_one = evalc_value_at(r, 0.5);
  if (at_one.real() == 0 && at_one.imag() != 0) {
    re = gen(0);
    im = gen_div(r, imaginary_unit);
    return;
  }
  re = r;
  im = gen(0);
}

TEST(Evalc, PartsAreTheRealAndImaginaryPartsAtRandomPoints) {
  const char* expressions[] = {"exp(i*x)",
                               "(x+i)^3",
                               "1/(x+2*i)",
                               "(x+i)/(x-3*i)",
                               "exp((1+2*i)*x)",
                               "sin(x+i)",
                               "cos(2*x-i)",
                               "ln(x+i)",
                               "sqrt(3+4*i)*x",
                               "(2+i)^x",
                               "x*exp(-i*x)+i*x^2",
                               "tan(x+i)",
                               "abs(x+i)+i*arg(x+i)",
                               "sinh(i*x+1)",
                               "exp(i*x)/(1+exp(i*x))",
                               "atan(x+i)"};
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> grid(-3 * 512, 3 * 512);
  int checked = 0;
  for (const char* text_e : expressions) {
    const gen e = eval_parsed(text_e);
    const gen r = cmd_evalc(e, nullptr);
    gen re, im;
    evalc_split_parts(r, re, im);
    for (int k = 0; k < 6; ++k) {
      // An odd multiple of 1/1024 in [-3, 3].
      const double p = (2.0 * grid(rng) + 1) / 1024;
      const std::complex<double> expected = evalc_value_at(e, p);
      if (!std::isfinite(expected.real()) || !std::isfinite(expected.imag())) continue;
      ++checked;
      const std::complex<double> real_part = evalc_value_at(re, p), imaginary_part = evalc_value_at(im, p);
      const std::string where = std::string(text_e) + " gives " + text(r) + " at x = " + std::to_string(p);
      EXPECT_TRUE(evalc_close(evalc_value_at(r, p), expected)) << where;
      EXPECT_NEAR(real_part.imag(), 0, 1e-9 * (1 + std::abs(expected))) << where;
      EXPECT_NEAR(imaginary_part.imag(), 0, 1e-9 * (1 + std::abs(expected))) << where;
      EXPECT_NEAR(real_part.real(), expected.real(), 1e-9 * (1 + std::abs(expected))) << where;
      EXPECT_NEAR(imaginary_part.real(), expected.imag(), 1e-9 * (1 + std::abs(expected))) << where;
    }
  }
  EXPECT_GE(checked, 90);
}

TEST(Evalc, ResultShapes) {
  // Real: the real part alone.
  EXPECT_EQ(text(cmd_evalc(gen(3), nullptr)), "3");
  // Purely imaginary: i times the imaginary part, a number here.
  const gen two_i = cmd_evalc(eval_parsed("2*i"), nullptr);
  EXPECT_EQ(two_i.type, _COMPLEX);
  // Both: the unevaluated sum, whose two terms stay apart.
  const gen sum = cmd_evalc(eval_parsed("1+2*i"), nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(sum, fn_plus));
  ASSERT_EQ(sum.symb().argument.vect().size(), 2u);
  EXPECT_EQ(text(sum.symb().argument.vect()[0]), "1");
  EXPECT_EQ(sum.symb().argument.vect()[1].type, _COMPLEX);
  // A list element by element, its subtype kept.
  const gen list = cmd_evalc(eval_parsed("[1+i,x]"), nullptr);
  ASSERT_EQ(list.type, _VECT);
  EXPECT_EQ(list.vect().size(), 2u);
  EXPECT_EQ(text(list.vect()[1]), "x");
}

}  // namespace
}  // namespace zarn
