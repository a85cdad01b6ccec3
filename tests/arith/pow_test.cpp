#include "arith/pow.h"

#include <gtest/gtest.h>
#include <gmp.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "arith/dispatch.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "elementary/power_command.h"
#include "poly/poly_pow.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Helpers

gen pw(const gen& a, const gen& b) { return gen_pow(a, b, nullptr); }

// re + i im as the constructor makes it: the real part alone when im is zero.
gen constructed_complex(const gen& re, const gen& im) { return gen_from_complex_parts(re, im); }

// The double inside g, which must be one.
double dbl(const gen& g) {
  EXPECT_EQ(g.type, _DOUBLE_) << text(g);
  return g.type == _DOUBLE_ ? g.dbl : std::nan("");
}

// n-fold product by gen_mul: the slow, obviously right power.
gen repeated_product(const gen& a, unsigned n) {
  gen r(1);
  for (unsigned i = 0; i < n; ++i) r = gen_mul(r, a);
  return r;
}

// Test doubles for the exponential and the logarithm: each gives its
// unevaluated node, so that the routes through exp(b ln a) show in the
// result. The guard installs them for one test and puts the real commands
// back.
gen fake_exp_handler(const gen& x, const eval_context*) { return gen_symbolic(fn_exp, x); }
gen fake_ln_handler(const gen& x, const eval_context*) { return gen_symbolic(fn_ln, x); }

class fake_exp_ln {
 public:
  fake_exp_ln() : saved_exp_(fn_exp), saved_ln_(fn_ln) {
    static const unary_function_eval exp_object(fake_exp_handler, "exp");
    static const unary_function_eval ln_object(fake_ln_handler, "ln");
    fn_exp = function_ref_from_static(&exp_object);
    fn_ln = function_ref_from_static(&ln_object);
  }
  ~fake_exp_ln() {
    fn_exp = saved_exp_;
    fn_ln = saved_ln_;
  }

 private:
  function_ref saved_exp_, saved_ln_;
};

// ---------------------------------------------------------------------------
// Integers

TEST(PowIntegers, AgreeWithRepeatedProductsAcrossTheImmediateLimit) {
  // Bases and exponents around the points where the result leaves the
  // immediate range (2^31, 3^20, 46341^2) and where the sign alternates.
  const int bases[] = {-46341, -7, -3, -2, -1, 0, 1, 2, 3, 7, 46341};
  for (int a : bases) {
    for (unsigned n = 1; n <= 40; ++n) {
      const gen expected = repeated_product(gen(a), n);
      const gen got = pw(gen(a), gen(static_cast<int>(n)));
      EXPECT_EQ(got.type, expected.type) << a << "^" << n;
      EXPECT_EQ(text(got), text(expected)) << a << "^" << n;
    }
  }
}

TEST(PowIntegers, MachineWordPowersAgreeWithGmp) {
  // Powers of immediate bases that fit in 64 bits are computed in machine
  // words: the same values and kinds as GMP's, on both sides of 2^31, 2^32
  // and 2^63 (2^21 cubed is 2^63, 2097151 cubed just below it).
  const int bases[] = {INT_MIN,  -2147483647, -2097152, -2097151, -65536, -65535, -46341, -3, -1, 0, 1, 2,
                       3,        46340,       46341,    65535,    65536,  2097151, 2097152, 2147483647};
  for (int a : bases) {
    const unsigned magnitude = a < 0 ? 0u - static_cast<unsigned>(a) : static_cast<unsigned>(a);
    for (unsigned n = 0; n <= 64; ++n) {
      const gen p = gen_uint_power(magnitude, n);
      const gen expected = a < 0 && (n & 1u) ? gen_neg(p) : p;
      const gen got = gen_pow_int(gen(a), static_cast<int>(n));
      if (a == 0 && n == 0) continue;  // 0^0 is undef, before any power
      EXPECT_EQ(got.type, expected.type) << a << "^" << n;
      EXPECT_EQ(text(got), text(expected)) << a << "^" << n;
    }
  }
}

TEST(PowIntegers, ResultsNarrowOnlyWhenTheyFit) {
  struct Case {
    gen a;
    int n;
    short type;
    const char* text;
  };
  const Case cases[] = {
      {gen(2), 10, _SMALLINT_, "1024"},
      {gen(2), 30, _SMALLINT_, "1073741824"},
      {gen(2), 31, _BIGINT, "2147483648"},
      {gen(-2), 31, _BIGINT, "-2147483648"},
      {gen(-2), 3, _SMALLINT_, "-8"},
      {gen(2), 100, _BIGINT, "1267650600228229401496703205376"},
      {big("12345678901234567890"), 2, _BIGINT, "152415787532388367501905199875019052100"},
      {big("-12345678901234567890"), 3, _BIGINT, "-1881676372353657772490265749424677022198701224860897069000"},
      // A big integer whose power is small comes back as an immediate.
      {big("-1"), 7, _SMALLINT_, "-1"},
      {big("5"), 0, _SMALLINT_, "1"},
      {gen(-1), 1000001, _SMALLINT_, "-1"},
  };
  for (const Case& c : cases) {
    const gen g = pw(c.a, gen(c.n));
    EXPECT_EQ(g.type, c.type) << c.text;
    EXPECT_EQ(text(g), c.text);
  }
}

TEST(PowIntegers, PowersTooLargeToStoreAreRefusedNotAborted) {
  // 12345^(2^31 - 1) would need some 3 * 10^10 bits: GMP would abort the
  // process. The size is checked before anything is allocated.
  EXPECT_EQ(error_text([] { pw(gen(12345), gen(INT_MAX)); }), "Pow Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { pw(big("-12345678901234567890"), gen(100000000)); }), "Pow Error: Bad Argument Value");
  // Bases that do not grow are fine with any exponent.
  EXPECT_EQ(text(pw(gen(-1), gen(INT_MAX))), "-1");
  EXPECT_EQ(text(pw(big("1"), gen(INT_MAX))), "1");
  EXPECT_EQ(text(pw(gen(0), gen(INT_MAX))), "0");
}

TEST(PowIntegers, ZeroBasesGiveUndefAndInfinitiesNeverAnError) {
  EXPECT_EQ(text(pw(gen(0), gen(5))), "0");
  EXPECT_TRUE(gen_is_undef(pw(gen(0), gen(0))));
  EXPECT_TRUE(gen_is_infinity_symbol(pw(gen(0), gen(-1))));
  EXPECT_TRUE(gen_equal(pw(gen(0), gen(-2)), plus_infinity));
  // gen_pow_int tests the base against 0 by value, so the double 0.0 too.
  EXPECT_TRUE(gen_is_undef(gen_pow_int(gen(0.0), 0)));
  EXPECT_TRUE(gen_is_infinity_symbol(gen_pow_int(gen(0.0), -3)));
  EXPECT_TRUE(gen_equal(gen_pow_int(gen(0.0), -4), plus_infinity));
  EXPECT_EQ(dbl(gen_pow_int(gen(0.0), 2)), 0.0);
}

TEST(PowIntegers, NegativeExponentsInvertThePositivePower) {
  EXPECT_TRUE(gen_equal(pw(gen(2), gen(-2)), ratio(1, 4)));
  EXPECT_EQ(text(pw(gen(2), gen(-2))), "1/4");
  EXPECT_EQ(text(pw(gen(-2), gen(-3))), "-1/8");
  EXPECT_EQ(text(pw(gen(2), gen(-31))), "1/2147483648");
  // The exponent -2^31 has no positive int counterpart; the power is still
  // taken without overflow.
  EXPECT_EQ(text(gen_pow_int(gen(1), INT_MIN)), "1");
  EXPECT_EQ(text(gen_pow_int(gen(-1), INT_MIN)), "1");
}

// ---------------------------------------------------------------------------
// Doubles

TEST(PowDoubles, PlatformPowerWhereTheBaseIsNotNegative) {
  EXPECT_EQ(dbl(pw(gen(2.0), gen(0.5))), std::sqrt(2.0));
  EXPECT_EQ(dbl(pw(gen(2), gen(0.5))), std::sqrt(2.0));
  EXPECT_EQ(dbl(pw(gen(2.0), gen(3))), 8.0);
  EXPECT_EQ(dbl(pw(gen(0.5), gen(-1))), 2.0);
  EXPECT_EQ(dbl(pw(big("4294967296"), gen(0.5))), 65536.0);
  EXPECT_EQ(dbl(pw(gen(0.5), big("100000000000000000000"))), 0.0);
  // The integral test recognises 2.0 and sends it to the exact route: the
  // negative base needs no logarithm.
  EXPECT_EQ(dbl(pw(gen(-2.0), gen(2.0))), 4.0);
  EXPECT_EQ(dbl(pw(gen(-3.0), gen(3.0))), -27.0);
}

TEST(PowDoubles, NegativeIntegerBasesTakeTheRuleOfNegativeDoubles) {
  // The C power would be NaN: (-8)^0.5 is 2*sqrt(2)*i, as (-8.0)^0.5.
  for (const gen& base : {gen(-8), big("-8")}) {
    const gen g = pw(base, gen(0.5));
    ASSERT_EQ(g.type, _COMPLEX) << text(g);
    EXPECT_NEAR(dbl(g.pair()[0]), 0.0, 1e-15);
    EXPECT_NEAR(dbl(g.pair()[1]), 2.0 * std::sqrt(2.0), 1e-15);
  }
  const gen cube = pw(gen(-8), gen(1.0 / 3.0));
  ASSERT_EQ(cube.type, _COMPLEX) << text(cube);
  EXPECT_NEAR(dbl(cube.pair()[0]), 1.0, 1e-12);
  EXPECT_NEAR(dbl(cube.pair()[1]), std::sqrt(3.0), 1e-12);
}

TEST(PowDoubles, ExponentsOutsideTheIntRangeAreNotIntegral) {
  // b + 0.5 would not fit an int: no conversion is attempted.
  EXPECT_EQ(dbl(pw(gen(0.5), gen(1e300))), 0.0);
  EXPECT_EQ(dbl(pw(gen(1.0), gen(-1e300))), 1.0);
  EXPECT_TRUE(std::isnan(dbl(pw(gen(2.0), gen(std::nan(""))))));
  EXPECT_EQ(dbl(pw(gen(2.0), gen(std::numeric_limits<double>::infinity()))),
            std::numeric_limits<double>::infinity());
}

TEST(PowDoubles, NegativeBasesGoThroughExpOfBLnA) {
  const fake_exp_ln fake;
  // An integer exponent: the sign by parity times exp(n ln |a|).
  const gen odd = pw(gen(-2.0), gen(3));
  ASSERT_TRUE(gen_is_symbolic_of(odd, fn_minus));
  EXPECT_EQ(text(odd.symb().argument), "exp(3*ln(2.0))");
  EXPECT_EQ(text(pw(gen(-2.0), gen(2))), "exp(2*ln(2.0))");
  // A big exponent keeps the negative base inside the logarithm.
  EXPECT_EQ(text(pw(gen(-2.0), big("10000000000"))), "exp(10000000000*ln(-2.0))");
  // The general rules: a double base with a symbolic exponent.
  EXPECT_EQ(text(pw(gen(2.0), x())), "exp(x*ln(2.0))");
}

// ---------------------------------------------------------------------------
// Complex numbers, fractions, modular values, user values

TEST(PowExact, ComplexNumbersAndFractions) {
  const gen i = constructed_complex(gen(0), gen(1));
  const gen one_plus_i = constructed_complex(gen(1), gen(1));
  EXPECT_EQ(text(pw(i, gen(2))), "-1");
  EXPECT_EQ(pw(i, gen(2)).type, _SMALLINT_);
  EXPECT_EQ(text(pw(i, gen(3))), "-i");
  EXPECT_EQ(text(pw(one_plus_i, gen(4))), "-4");
  EXPECT_EQ(text(pw(one_plus_i, gen(0))), "1");
  EXPECT_EQ(text(pw(i, gen(-1))), "-i");
  EXPECT_EQ(text(pw(ratio(1, 2), gen(3))), "1/8");
  EXPECT_EQ(text(pw(ratio(2, 3), gen(-2))), "9/4");
  EXPECT_EQ(text(pw(ratio(-2, 3), gen(-3))), "-27/8");
  // x^0 of a fraction is the integer 1, x^-1 of 1/2 the integer 2.
  const gen one = pw(ratio(1, 2), gen(0));
  EXPECT_EQ(one.type, _SMALLINT_);
  EXPECT_EQ(text(one), "1");
  const gen two = pw(ratio(1, 2), gen(-1));
  EXPECT_EQ(two.type, _SMALLINT_);
  EXPECT_EQ(text(two), "2");
}

TEST(PowExact, FractionRecordPowers) {
  const fraction f(gen(-2), gen(3));
  const fraction sq = fraction_pow_int(f, 2);
  EXPECT_EQ(text(sq.num), "4");
  EXPECT_EQ(text(sq.den), "9");
  // Inverting keeps the sign in the numerator.
  const fraction inv = fraction_pow_int(f, -1);
  EXPECT_EQ(text(inv.num), "-3");
  EXPECT_EQ(text(inv.den), "2");
  const fraction unit = fraction_pow_int(f, 0);
  EXPECT_EQ(text(unit.num), "1");
  EXPECT_EQ(text(unit.den), "1");
  // A denominator one is not raised.
  const fraction whole = fraction_pow_int(fraction(x(), gen(1)), 3);
  EXPECT_EQ(text(whole.num), "x^3");
  EXPECT_EQ(text(whole.den), "1");
  const fraction ones = fraction_pow_int(fraction(gen(-1), gen(1)), INT_MIN);
  EXPECT_EQ(text(ones.num), "1");
  EXPECT_EQ(text(ones.den), "1");
}

// A user number that records its products, to show the square-and-multiply
// grouping.
class power_trace_number : public gen_user {
 public:
  explicit power_trace_number(std::string t) : label(std::move(t)) {}
  gen_user* clone() const override { return new power_trace_number(label); }
  gen mul(const gen& other) const override {
    return gen_from_gen_user(power_trace_number("(" + label + "*" + of(other) + ")"));
  }
  bool is_one() const override { return false; }
  bool equal(const gen& other) const override { return other.type == _USERTYPE && of(other) == label; }
  static std::string of(const gen& g) {
    return g.type == _USERTYPE ? static_cast<const power_trace_number&>(g.user()).label : "?";
  }
  std::string label;
};

TEST(PowExact, UserValuesAreRaisedBySquareAndMultiply) {
  const gen u = gen_from_gen_user(power_trace_number("u"));
  EXPECT_EQ(power_trace_number::of(pw(u, gen(1))), "u");
  EXPECT_EQ(power_trace_number::of(pw(u, gen(5))), "(((u*u)*(u*u))*u)");
  EXPECT_EQ(power_trace_number::of(pw(u, gen(6))), "(((u*u)*u)*((u*u)*u))");
  EXPECT_EQ(text(pw(u, gen(0))), "1");
}

// ---------------------------------------------------------------------------
// Lists and matrices

TEST(PowLists, ElementWiseUnlessAMatrix) {
  const gen v = list({gen(1), gen(2), gen(3)});
  EXPECT_EQ(text(pw(v, gen(2))), "[1,4,9]");
  EXPECT_EQ(text(pw(list({gen(1), gen(2)}), list({gen(3), gen(4)}))), "[1,16]");
  EXPECT_EQ(error_text([&] { pw(list({gen(1), gen(2)}), list({gen(1), gen(2), gen(3)})); }),
            "Invalid dimension");
  // A list exponent keeps its own subtype; a list base keeps its own.
  const gen s = pw(gen(2), list({gen(1), gen(2), gen(3)}, VECT_SET));
  EXPECT_EQ(s.subtype, VECT_SET);
  EXPECT_EQ(text(s), "set[2,4,8]");
  EXPECT_EQ(pw(list({gen(1), gen(2)}, VECT_SEQUENCE), gen(3)).subtype, VECT_SEQUENCE);
  // Nested lists that are not a matrix (rows of different lengths) are
  // walked one level: each row raised as a whole, itself element-wise.
  EXPECT_EQ(text(pw(list({list({gen(1), gen(2)}), list({gen(3)})}), gen(2))), "[[1,4],[9]]");
  // Nor is a list whose second row starts with a list; the empty list is
  // walked too.
  const gen nested = list({list({gen(1), gen(2)}), list({list({gen(3)}), gen(4)})});
  EXPECT_EQ(text(pw(nested, gen(0))), "[[1,1],[[1],1]]");
  EXPECT_EQ(text(pw(list({}), gen(2))), "[]");
}

TEST(PowLists, MatrixPowersStartFromTheIdentity) {
  const gen m = list({list({gen(1), gen(2)}), list({gen(3), gen(4)})});
  EXPECT_EQ(text(pw(m, gen(0))), "[[1,0],[0,1]]");
  EXPECT_EQ(pw(m, gen(0)).subtype, VECT_LIST);
  EXPECT_EQ(text(pw(m, gen(1))), "[[1,2],[3,4]]");
  const gen row = list({list({gen(1), gen(2), gen(3)})});
  EXPECT_EQ(text(pw(row, gen(0))), "[[1]]");
}

TEST(PowLists, DensePolynomialsAreNotWalked) {
  // [1, 1] as a dense polynomial is x+1, not a list of two numbers: x^0 is
  // 1, not [1, 1].
  const gen p = list({gen(1), gen(1)}, VECT_POLY1);
  EXPECT_EQ(text(pw(p, gen(0))), "1");
  EXPECT_EQ(pw(p, gen(1)).ref, p.ref);
}

// ---------------------------------------------------------------------------
// Symbolic bases and exponents

TEST(PowSymbolic, IntegerPowersOfNamesAndNodes) {
  EXPECT_EQ(text(pw(x(), gen(2))), "x^2");
  EXPECT_TRUE(gen_is_symbolic_of(pw(x(), gen(2)), fn_pow));
  EXPECT_EQ(text(pw(x(), gen(1))), "x");
  EXPECT_EQ(text(pw(x(), gen(0))), "1");
  EXPECT_TRUE(gen_is_undef(pw(symbol_undef, gen(2))));
  EXPECT_TRUE(gen_is_undef(pw(symbol_undef, x())));
  // (x^2)^3 multiplies the exponents.
  EXPECT_EQ(text(pw(pw(x(), gen(2)), gen(3))), "x^6");
  EXPECT_EQ(text(pw(pw(x(), gen(2)), gen(-1))), "1/(x^2)");
  EXPECT_EQ(text(gen_pow_int_core(symb_pow(x(), gen(3)), 2)), "x^6");
  // 2*y as an exponent is split by the product rule: (x^y)^2.
  EXPECT_EQ(text(gen_pow_int_core(pw(x(), y()), 2)), "(x^y)^2");
  // A sum raised to an integer stays a node.
  const gen sum = gen_symbolic(fn_plus, list({x(), gen(1)}));
  EXPECT_EQ(text(pw(sum, gen(3))), "(x+1)^3");
  EXPECT_EQ(text(pw(sum, gen(0))), "1");
  EXPECT_EQ(text(pw(sum, gen(1))), "x+1");
  EXPECT_EQ(text(pw(x(), y())), "x^y");
  EXPECT_EQ(text(pw(gen(2), x())), "2^x");
  EXPECT_EQ(text(pw(gen(1), x())), "1");
}

TEST(PowSymbolic, AbsoluteValuesLoseTheirBarsForEvenPowers) {
  const gen abs_x = gen_symbolic(fn_abs, x());
  EXPECT_EQ(text(pw(abs_x, gen(2))), "x^2");
  EXPECT_EQ(text(pw(abs_x, gen(4))), "x^4");
  EXPECT_EQ(text(pw(abs_x, gen(3))), "abs(x)*x^2");
  // In complex mode |x|^2 is not x^2.
  eval_context ctx;
  eval_context_complex_mode(&ctx) = true;
  EXPECT_EQ(text(gen_pow(abs_x, gen(2), &ctx)), "abs(x)^2");
  // Nor when a complex number is inside.
  const gen abs_ix = gen_symbolic(fn_abs, gen_mul(constructed_complex(gen(0), gen(1)), x()));
  EXPECT_TRUE(gen_is_symbolic_of(pw(abs_ix, gen(2)), fn_pow));
}

TEST(PowSymbolic, UnitsEquationsAndExponentials) {
  const gen meter = gen_from_identifier(identifier_from_string("m"));
  const gen three_meters = gen_symbolic2(fn_unit, gen(3), meter);
  const gen area = pw(three_meters, gen(2));
  ASSERT_TRUE(gen_is_symbolic_of(area, fn_unit));
  EXPECT_EQ(text(area.symb().argument.vect()[0]), "9");
  EXPECT_EQ(text(area.symb().argument.vect()[1]), "m^2");

  const gen eq = gen_symbolic2(fn_equal, x(), gen(2));
  const gen squared = pw(eq, gen(2));
  ASSERT_TRUE(gen_is_symbolic_of(squared, fn_equal));
  EXPECT_EQ(text(squared.symb().argument.vect()[0]), "x^2");
  EXPECT_EQ(text(squared.symb().argument.vect()[1]), "4");

  const fake_exp_ln fake;
  const gen exp_x = gen_symbolic(fn_exp, x());
  // exp(x)^y is exp(x*y); an integer power keeps the node when exp does
  // not simplify.
  EXPECT_EQ(text(pw(exp_x, y())), "exp(x*y)");
  EXPECT_EQ(text(pw(exp_x, gen(2))), "exp(x)^2");
  EXPECT_EQ(text(pw(exp_x, gen(1))), "exp(x)");
}

TEST(PowSymbolic, StringsAndFunctionValuesStayNodesButHaveNoIntegerCore) {
  const gen s = gen_from_string("a");
  EXPECT_TRUE(gen_is_symbolic_of(pw(s, gen(2)), fn_pow));
  const gen f = gen_from_function_ref(fn_sq, 1);
  EXPECT_TRUE(gen_is_symbolic_of(pw(f, gen(3)), fn_pow));
  EXPECT_EQ(error_text([&] { gen_pow_int_core(s, 2); }), "Pow Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] { gen_pow_int_core(f, 2); }), "Pow Error: Bad Argument Type");
}

TEST(PowSymbolic, NegativeIntegerBasesSplitOffMinusOne) {
  EXPECT_EQ(text(pw(gen(-2), x())), "(-1)^x*2^x");
  EXPECT_EQ(text(pw(big("-10000000000"), x())), "(-1)^x*10000000000^x");
}

// ---------------------------------------------------------------------------
// Product exponents

TEST(PowProductExponent, TheIntegerPartIsTakenOnlyWhenItIsAMachineInteger) {
  // Integer factors whose product leaves the immediate range: nothing to
  // split.
  const gen big_exponent = product({gen(100000), gen(100000), symb_inv(gen(3))});
  const gen kept = pw(x(), big_exponent);
  ASSERT_TRUE(gen_is_symbolic_of(kept, fn_pow));
  EXPECT_EQ(kept.symb().argument.vect()[1].ref, big_exponent.ref);
  // A symbolic denominator: (x^(O/D))^N, nothing evaluated.
  const gen over_y = pw(x(), product({gen(2), symb_inv(y())}));
  ASSERT_TRUE(gen_is_symbolic_of(over_y, fn_pow));
  EXPECT_TRUE(gen_is_symbolic_of(over_y.symb().argument.vect()[0], fn_pow));
  EXPECT_EQ(text(over_y.symb().argument.vect()[1]), "2");
  // A zero denominator (y/0 stays y*inv(0)) leaves the power alone instead
  // of dividing by zero.
  const gen over_zero = product({y(), symb_inv(gen(0))});
  const gen p = pw(x(), over_zero);
  ASSERT_TRUE(gen_is_symbolic_of(p, fn_pow));
  EXPECT_EQ(text(p.symb().argument.vect()[1]), text(over_zero));
  // An integer quotient: no root is left.
  EXPECT_EQ(text(pw(x(), product({gen(4), symb_inv(gen(2))}))), "x^2");
  EXPECT_EQ(text(pw(x(), product({gen(-2), symb_inv(gen(2))}))), "1/x");
}

// ---------------------------------------------------------------------------
// Infinite bases

TEST(PowInfinity, LimitsByTheSignOfTheExponent) {
  const gen inf = symbol_infinity;
  EXPECT_TRUE(gen_equal(pw(inf, gen(2)), plus_infinity));
  EXPECT_TRUE(gen_is_infinity_symbol(pw(inf, gen(3))));
  EXPECT_EQ(text(pw(inf, gen(-1))), "0");
  EXPECT_TRUE(gen_is_undef(pw(inf, gen(0))));
  EXPECT_TRUE(gen_equal(pw(minus_infinity, gen(3)), minus_infinity));
  EXPECT_TRUE(gen_equal(pw(minus_infinity, gen(2)), plus_infinity));
  EXPECT_TRUE(gen_equal(pw(plus_infinity, gen(2.5)), plus_infinity));
  EXPECT_TRUE(gen_is_infinity_symbol(pw(inf, gen(2.5))));
  EXPECT_EQ(text(pw(minus_infinity, gen(-2.5))), "0");
  EXPECT_TRUE(gen_is_undef(pw(minus_infinity, gen(0.0))));
}

// ---------------------------------------------------------------------------
// The handlers

TEST(PowCommand, NamesSumsAndProductsKeepTheirNodes) {
  const gen sum = gen_symbolic(fn_plus, list({x(), gen(1)}));
  const gen prod = product({gen(2), x()});
  struct Case {
    gen base, exponent;
    const char* text;
  };
  const Case cases[] = {
      {x(), gen(1), "x"},
      {x(), gen(0), "1"},
      {x(), gen(5), "x^5"},
      {x(), gen(-1), "x^-1"},
      {sum, gen(0), "1"},
      {sum, gen(3), "(x+1)^3"},
      {prod, gen(3), "(2*x)^3"},
      {gen(2), gen(3), "8"},
      {gen(2), x(), "2^x"},
      {symbol_undef, gen(2), "undef"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text(cmd_pow(list({c.base, c.exponent}), nullptr)), c.text) << c.text;
  // The node keeps the argument list it was given.
  const gen args = list({x(), gen(5)});
  const gen node = cmd_pow(args, nullptr);
  EXPECT_EQ(node.symb().argument.ref, args.ref);
  // The infinities go on to gen_pow.
  EXPECT_TRUE(gen_equal(cmd_pow(list({symbol_infinity, gen(2)}), nullptr), plus_infinity));
  EXPECT_TRUE(gen_equal(cmd_pow(list({plus_infinity, gen(2)}), nullptr), plus_infinity));
}

TEST(PowCommand, ArgumentShapes) {
  EXPECT_EQ(text(cmd_pow(x(), nullptr)), "x");
  EXPECT_EQ(error_text([] { cmd_pow(list({gen(1), gen(2), gen(3)}), nullptr); }),
            "bad pow [1,2,3] Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_pow(list({}), nullptr); }), "bad pow [] Error: Bad Argument Value");
}

TEST(PowCommand, SquareIsTheIntegerPowerTwo) {
  EXPECT_EQ(text(cmd_sq(x())), "x^2");
  EXPECT_EQ(text(cmd_sq(gen(-46341))), "2147488281");
  EXPECT_EQ(text(cmd_sq(constructed_complex(gen(1), gen(1)))), "2*i");
  EXPECT_EQ(text(cmd_sq(ratio(-1, 3))), "1/9");
  EXPECT_EQ(text(cmd_sq(gen(0))), "0");
}

// ---------------------------------------------------------------------------
// Interruption

TEST(PowInterruption, PowersPollTheSharedCounter) {
  ctrl_c_flag = 1;
  std::string stopped = "<no error>";
  for (int i = 0; i < 256 && stopped == "<no error>"; ++i)
    stopped = error_text([] { gen_pow(x(), gen(2), nullptr); });
  ctrl_c_flag = 0;
  EXPECT_EQ(stopped, "Stopped by Ctrl-C");
}

}  // namespace
}  // namespace zarn
