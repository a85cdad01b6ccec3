// Square roots and logarithms: the integer square split, the numeric paths
// (doubles and long floats at their own precision) and the helpers that
// the command line cannot reach.
#include "elementary/sqrt_log_commands.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <complex>
#include <string>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"
#include "value_builders.h"

namespace zarn {
namespace {

TEST(IntegerSquareSplit, TakesOutSquaresOfSmallPrimesAndASquareCofactor) {
  struct row {
    gen n;
    std::string rest, root;
    bool positive;
  };
  // 10007 is the first prime above 10000: trial division leaves its
  // square as the cofactor, a perfect square whose root is taken out; a
  // cofactor that is no square (10007*10009) stays in the rest.
  const row rows[] = {
      {gen(12), "3", "2", true},
      {gen(-12), "3", "2", false},
      {gen(8), "2", "2", true},
      {gen(2 * 3 * 3 * 5 * 5 * 5 * 7 * 7), "10", "105", true},
      {gen(9973 * 9973), "1", "9973", true},
      {gen_mul(gen(2), gen_mul(gen(10007), gen(10007))), "2", "10007", true},
      {gen_mul(gen(-2), gen_mul(gen(10007), gen(10007))), "2", "10007", false},
      {gen_mul(gen(2), gen_mul(gen(10007), gen(10009))), "200320126", "1", true},
      {gen_mul(gen(3), gen_pow_int(gen(48221), 4)), "3", "2325264841", true},
      {gen(4 * 10007), "10007", "2", true},
      {integer("3802951800684688204490109616128"), "3", "1125899906842624", true},  // 3 * 2^100
      {gen(1), "1", "1", true},
      {gen(0), "0", "1", true},
  };
  for (const row& r : rows) {
    gen rest, root;
    bool positive = false;
    integer_square_split(r.n, rest, root, positive);
    EXPECT_EQ(gen_print_default(rest), r.rest) << gen_print_default(r.n);
    EXPECT_EQ(gen_print_default(root), r.root) << gen_print_default(r.n);
    EXPECT_EQ(positive, r.positive) << gen_print_default(r.n);
  }
}

// A square root that stayed a power node somewhere in g.
bool holds_power_node(const gen& g) {
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (holds_power_node(e)) return true;
    return false;
  }
  return g.type == _SYMB && (g.symb().operation == fn_pow || holds_power_node(g.symb().argument));
}

// sqrt(r)^2 is r: exactly where the root is exact, numerically where it
// keeps a square root; and the root is the principal one.
TEST(SqrtLog, SquareOfTheRootGivesTheNumberBack) {
  for (const char* r : {"12", "-12", "8", "2/3", "4/9", "-5/7", "1/8", "0", "-1", "7/(-8)", "3+4*i", "-3-4*i", "2*i",
                        "-2*i", "5-12*i", "8-6*i", "1+i", "-7+2*i", "123456789012345678901234567890"}) {
    const gen value = eval_parsed(r);
    const gen root = cmd_sqrt(value, nullptr);
    const std::complex<double> z = gen_to_complex_double(gen_evalf(value, 1, nullptr));
    const std::complex<double> w = gen_to_complex_double(gen_evalf(root, 1, nullptr));
    EXPECT_LT(std::abs(w * w - z), 1e-12 * (1 + std::abs(z))) << r;
    EXPECT_LT(std::abs(w - std::sqrt(z)), 1e-12 * (1 + std::abs(w))) << r;
    const gen square = gen_pow(root, gen(2), nullptr);
    if (!holds_power_node(root)) {
      EXPECT_TRUE(gen_equal(square, value)) << r << ": " << gen_print_default(square);
    }
  }
}

TEST(SqrtLog, DoublesGoThroughTheRunTimeLibrary) {
  EXPECT_EQ(cmd_sqrt(gen(2.0), nullptr).dbl, std::sqrt(2.0));
  const gen minus_two = cmd_sqrt(gen(-2.0), nullptr);
  ASSERT_EQ(minus_two.type, _COMPLEX);
  EXPECT_EQ(minus_two.pair()[0].dbl, 0.0);
  EXPECT_EQ(minus_two.pair()[1].dbl, 1.4142135623730951);
  // A NaN takes the branch of the negative numbers.
  EXPECT_EQ(cmd_sqrt(gen(std::nan("")), nullptr).type, _COMPLEX);

  EXPECT_EQ(cmd_ln(gen(10.0), nullptr).dbl, std::log(10.0));
  const gen ln_minus_one = cmd_ln(gen(-1.0), nullptr);
  ASSERT_EQ(ln_minus_one.type, _COMPLEX);
  EXPECT_EQ(ln_minus_one.pair()[0].dbl, 0.0);
  EXPECT_EQ(ln_minus_one.pair()[1].dbl, 3.141592653589793);
  EXPECT_TRUE(gen_equal(cmd_ln(gen(-0.0), nullptr), const_minus_infinity));

  EXPECT_EQ(cmd_log10(gen(100.0), nullptr).dbl, 2.0);
  const gen log_minus_ten = cmd_log10(gen(-10.0), nullptr);
  ASSERT_EQ(log_minus_ten.type, _COMPLEX);
  EXPECT_DOUBLE_EQ(log_minus_ten.pair()[0].dbl, 1.0);
  EXPECT_DOUBLE_EQ(log_minus_ten.pair()[1].dbl, 1.3643763538418412);
  const gen log_zero = cmd_log10(gen(0.0), nullptr);
  ASSERT_EQ(log_zero.type, _COMPLEX);
  EXPECT_TRUE(std::isinf(log_zero.pair()[0].dbl) && log_zero.pair()[0].dbl < 0);
}

TEST(SqrtLog, LongFloatsKeepTheirPrecision) {
  for (long bits : {60L, 200L, 1000L}) {
    const gen root = cmd_sqrt(long_float(2, bits), nullptr);
    ASSERT_EQ(root.type, _LONGFLOAT);
    EXPECT_EQ(root.lf().precision(), bits);
    mpfr_t expected;
    mpfr_init2(expected, bits);
    mpfr_sqrt_ui(expected, 2, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(root.lf().number, expected)) << bits;

    const gen log = cmd_ln(long_float(3, bits), nullptr);
    ASSERT_EQ(log.type, _LONGFLOAT);
    EXPECT_EQ(log.lf().precision(), bits);
    mpfr_set_ui(expected, 3, MPFR_RNDN);
    mpfr_log(expected, expected, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(log.lf().number, expected)) << bits;
    mpfr_clear(expected);
  }
  // Negative long floats: sqrt gives i*sqrt(-x), ln the complex ln(-x) +
  // i*pi, pi approximated too, all at the operand's precision.
  const gen imaginary_root = cmd_sqrt(long_float(-2, 200), nullptr);
  ASSERT_EQ(imaginary_root.type, _COMPLEX);
  EXPECT_TRUE(gen_is_exactly_zero(imaginary_root.pair()[0]));
  EXPECT_TRUE(gen_equal(imaginary_root.pair()[1], cmd_sqrt(long_float(2, 200), nullptr)));
  EXPECT_EQ(imaginary_root.pair()[1].lf().precision(), 200);
  const gen negative = cmd_ln(long_float(-3, 200), nullptr);
  ASSERT_EQ(negative.type, _COMPLEX);
  const gen& real_part = negative.pair()[0];
  const gen& imaginary_part = negative.pair()[1];
  ASSERT_EQ(real_part.type, _LONGFLOAT);
  ASSERT_EQ(imaginary_part.type, _LONGFLOAT);
  EXPECT_EQ(real_part.lf().precision(), 200);
  EXPECT_EQ(imaginary_part.lf().precision(), 200);
  EXPECT_TRUE(gen_equal(real_part, cmd_ln(long_float(3, 200), nullptr)));
  mpfr_t pi;
  mpfr_init2(pi, 200);
  mpfr_const_pi(pi, MPFR_RNDN);
  EXPECT_TRUE(mpfr_equal_p(imaginary_part.lf().number, pi));
  mpfr_clear(pi);
}

TEST(SqrtLog, LogarithmOfAnExponentialOnlyForRealExponents) {
  const gen x = gen_from_identifier(identifier_from_string("x"));
  EXPECT_TRUE(gen_equal(cmd_ln(gen_symbolic(fn_exp, x), nullptr), x));
  EXPECT_EQ(gen_print_default(cmd_ln(gen_symbolic(fn_exp, gen(1)), nullptr)), "1");
  const gen complex_exponent = gen_symbolic(fn_exp, imaginary_unit);
  EXPECT_TRUE(gen_equal(cmd_ln(complex_exponent, nullptr), gen_symbolic(fn_ln, complex_exponent)));
}

TEST(SqrtLog, DerivativesAndTheServicesTheyCall) {
  EXPECT_EQ(gen_print_default(sqrt_derivative(gen(4), nullptr)), "1/4");
  EXPECT_TRUE(gen_equal(log10_derivative(gen(1), nullptr), gen_inv(cmd_ln(gen(10), nullptr), nullptr)));
  EXPECT_EQ(gen_print_default(gen_log(gen(1), nullptr)), "0");
  // The last root the equation solver finds, without absolute values.
  EXPECT_EQ(gen_print_default(sqrt_noabs(gen(2), nullptr)), "-(sqrt(2))");
  // Square matrices go to the matrix functions.
  const gen matrix = gen_from_vecteur(vecteur{gen_from_vecteur(vecteur{gen(1)}, 0)}, 0);
  EXPECT_EQ(text(cmd_ln(matrix, nullptr)), "[[0]]");
  EXPECT_EQ(text(cmd_alog10(matrix, nullptr)), "[[10]]");
}

}  // namespace
}  // namespace zarn
