// Fourier coefficients by symbolic integration, checked against Romberg
// quadrature of the same integrals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "elementary/commands.h"
#include "integration/fourier.h"
#include "integration/romberg.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/function_ref.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// Integrates over x from a to b. EXPECT_TRUE records a failure without returning, so the
// conversion below still runs on whatever out then holds.
double romberg_value(const gen& integrand, double a, double b) {
  gen out;
  EXPECT_TRUE(romberg_core(integrand, x(), gen(a), gen(b), gen(1e-12), 20, out, nullptr)) << text(integrand);
  return numeric_value(out);
}

// The numeric value of a coefficient; integrals that stay unevaluated are
// approximated too.
std::complex<double> complex_value(const gen& g) {
  const gen v = gen_evalf(g, 1, nullptr);
  if (v.type == _DOUBLE_) return {v.dbl, 0.0};
  // Both parts must already be doubles; a complex value with an exact part falls through to the
  // failure below.
  if (v.type == _COMPLEX && v.pair()[0].type == _DOUBLE_ && v.pair()[1].type == _DOUBLE_)
    return {v.pair()[0].dbl, v.pair()[1].dbl};
  ADD_FAILURE() << "not a number: " << text(v);
  return {0.0, 0.0};
}

TEST(Fourier, CoefficientsAgreeWithRomberg) {
  const double pi = std::acos(-1.0);
  // Period and start appear twice, as text for the symbolic routines and as doubles for the
  // quadrature. Each pair must denote the same number, or the two sides integrate over different
  // intervals.
  const struct {
    const char* f;
    const char* period;
    double T;
    const char* start;
    double a;
  } rows[] = {
      {"x", "2*pi", 2 * pi, "0", 0},
      {"x^2", "2*pi", 2 * pi, "-pi", -pi},
      {"x*exp(x)", "2", 2, "0", 0},
      {"3*x^2-x+1", "1", 1, "1/2", 0.5},
  };
  for (const auto& row : rows) {
    const gen f = eval_parsed(row.f), T = eval_parsed(row.period), a = eval_parsed(row.start);
    const double w = 2 * pi / row.T;
    for (int n = 0; n <= 3; ++n) {
      // The frequency is a double here, while the coefficient functions receive the parsed T and
      // an integer n.
      const gen wnx = gen_mul(gen(w * n), x());
      // For n = 0 the cosine is 1 and the factor drops to 1/T, so a_0 is the mean of f: for x on
      // [0, 2 pi] that is pi. T is a double, so the division does not truncate.
      const double an = (n == 0 ? 1 : 2) / row.T *
                        romberg_value(gen_mul(f, function_ref_call(fn_cos, wnx, nullptr)), row.a, row.a + row.T);
      const double bn = 2 / row.T * romberg_value(gen_mul(f, function_ref_call(fn_sin, wnx, nullptr)), row.a, row.a + row.T);
      const gen a_n = fourier_an_coefficient(f, x(), T, gen(n), a, nullptr);
      const gen b_n = fourier_bn_coefficient(f, x(), T, gen(n), a, nullptr);
      const gen c_n = fourier_cn_coefficient(f, x(), T, gen(n), a, nullptr);
      const std::string where = std::string(row.f) + " n=" + std::to_string(n);
      EXPECT_NEAR(complex_value(a_n).real(), an, 1e-8) << where << ": " << text(a_n);
      EXPECT_NEAR(complex_value(b_n).real(), bn, 1e-8) << where << ": " << text(b_n);
      // c_n = (a_n - i b_n)/2 for n > 0, a_0 for n = 0.
      const std::complex<double> cn = complex_value(c_n);
      // With f = x, T = 2 pi and n = 1, a_1 = 0 and b_1 = -2, so c_1 = i; a flipped sign in the
      // exponent would show up in the imaginary part.
      const std::complex<double> expected = n == 0 ? std::complex<double>(an, 0) : std::complex<double>(an, -bn) / 2.0;
      EXPECT_NEAR(cn.real(), expected.real(), 1e-8) << where << ": " << text(c_n);
      EXPECT_NEAR(cn.imag(), expected.imag(), 1e-8) << where << ": " << text(c_n);
    }
  }
}

TEST(Fourier, ArgumentShapes) {
  // Four arguments suffice, without a start. A constant has mean 1 and no cosine part at n = 1.
  EXPECT_EQ(text(cmd_fourier_an(seq({gen(1), x(), gen(2), gen(0)}), nullptr)), "1");
  EXPECT_EQ(text(cmd_fourier_an(seq({gen(1), x(), gen(2), gen(1)}), nullptr)), "0");
  // Three arguments are too few, six too many, and a lone x is no sequence. Any error text passes,
  // since only its presence is checked.
  EXPECT_NE(error_text([] { cmd_fourier_bn(seq({x(), x(), gen(2)}), nullptr); }), "<no error>");
  EXPECT_NE(error_text([] { cmd_fourier_cn(seq({x(), x(), gen(2), gen(1), gen(0), gen(0)}), nullptr); }),
            "<no error>");
  EXPECT_NE(error_text([] { cmd_fourier_cn(x(), nullptr); }), "<no error>");
}

}  // namespace
}  // namespace zarn
