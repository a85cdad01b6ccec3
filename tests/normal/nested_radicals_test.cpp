// Products and quotients of nested square roots keep their value through
// the normal form: their common extension has a primitive element of high
// degree whose value lists cancel to many digits.
#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <string>

#include "normal/normal.h"
#include "test_util.h"

namespace zarn {
namespace {

// A random factor: sqrt(a+b*sqrt(c)), sqrt(c), c^(1/4) or
// sqrt(p/(q*sqrt(c))) with small integers, c not a square.
std::string random_radical_factor(std::mt19937& draw) {
  static const int non_squares[] = {2, 3, 5, 6, 7, 10, 11, 37};
  const int c = non_squares[draw() % 8];
  const int a = 1 + static_cast<int>(draw() % 40);
  int b = static_cast<int>(draw() % 13) - 6;
  if (b == 0) b = 1;
  switch (draw() % 5) {
    case 0: return "sqrt(" + std::to_string(c) + ")";
    case 1: return std::to_string(c) + "^(1/4)";
    case 2:
      return "sqrt(" + std::to_string(a) + "/(" + std::to_string(1 + draw() % 9) + "*sqrt(" + std::to_string(c) +
             ")))";
    default: return "sqrt(" + std::to_string(a) + "+" + std::to_string(b) + "*sqrt(" + std::to_string(c) + "))";
  }
}

std::complex<double> radical_value_of(const gen& g) { return complex_numeric_value(g); }

bool near_value(std::complex<double> a, std::complex<double> b) {
  return std::isfinite(a.real()) && std::isfinite(a.imag()) && std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

TEST(NestedRadicals, NormalKeepsTheValueOfProductsAndQuotients) {
  std::mt19937 draw(20261219);
  for (int k = 0; k < 14; ++k) {
    // Two or three factors, one of them possibly in the denominator.
    std::string e = random_radical_factor(draw) + "*" + random_radical_factor(draw);
    if (draw() % 2 == 0) e += (draw() % 2 == 0 ? "/" : "*") + random_radical_factor(draw);
    const gen w = eval_parsed(e);
    const std::complex<double> expected = radical_value_of(w);
    ASSERT_TRUE(std::isfinite(expected.real()) && std::isfinite(expected.imag())) << e;
    const gen n = eval_parsed("normal(" + e + ")");
    EXPECT_TRUE(near_value(radical_value_of(n), expected)) << e << "\n  normal gives " << text(n);
    // The exact form behind it, when a rootof of the primitive element
    // (no closed form names it), has the same value.
    const gen core = normal_core(w, true, nullptr);
    if (text(core).find("rootof") != std::string::npos) {
      EXPECT_TRUE(near_value(radical_value_of(core), expected)) << e << "\n  normal_core gives " << text(core);
    }
  }
}

TEST(NestedRadicals, NormalOfLargeCommonExtensionsKeepsTheValueWithoutRootof) {
  // Numbers whose form in the primitive element of their common extension
  // has thousands of terms, and smaller ones beside them: denested
  // radicands, negative radicands, fourth and cube roots.
  const char* const cases[] = {
      "sqrt(5+sqrt(11))*sqrt(18/(6*sqrt(2)))",
      "sqrt(37+4*sqrt(11))*sqrt(34-5*sqrt(2))",
      "10^(1/4)*sqrt(33+6*sqrt(7))",
      "sqrt(1-sqrt(2))*sqrt(3)",
      "2^(1/3)*sqrt(3+sqrt(5))",
      "sqrt(7+4*sqrt(3))*3^(1/4)*sqrt(2)",
      "6^(1/4)*10^(1/4)/5^(1/4)",
  };
  for (const char* e : cases) {
    const std::complex<double> expected = radical_value_of(eval_parsed(e));
    const gen n = eval_parsed(std::string("normal(") + e + ")");
    EXPECT_TRUE(near_value(radical_value_of(n), expected)) << e << "\n  normal gives " << text(n);
    EXPECT_EQ(text(n).find("rootof"), std::string::npos) << e << "\n  normal gives " << text(n);
    EXPECT_LT(text(n).size(), 200u) << e;
  }
}

TEST(NestedRadicals, RootofOfLargeCommonExtensionEvaluatesExactly) {
  // sqrt(37-6*sqrt(37))*sqrt(2)*sqrt(77/(74*sqrt(37))): a rootof of degree
  // 32 whose value list has 140-digit coefficients.
  const std::string e = "sqrt(-6*sqrt(37)+37)*sqrt(2)*sqrt(77/(74*sqrt(37)))";
  const gen core = normal_core(eval_parsed(e), true, nullptr);
  EXPECT_NEAR(numeric_value(core), 0.415012693813122730836, 1e-12) << text(core);
  // normal writes it through its square, in the field of sqrt(37).
  EXPECT_EQ(text(eval_parsed("normal(" + e + ")")), "sqrt((77*sqrt(37)-462)/37)");
  // At 40 digits the value is right to the last digits.
  eval_context ctx;
  eval_context_decimal_digits(&ctx) = 40;
  const gen at40 = gen_evalf(gen_sub(core, eval_parsed(e)), 1, &ctx);
  EXPECT_LT(std::abs(numeric_value(gen_evalf_double(at40, 1, nullptr))), 1e-35) << text(at40);
}

}  // namespace
}  // namespace zarn
