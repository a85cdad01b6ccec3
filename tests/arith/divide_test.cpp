/*
 * Runs tables of operands through division and inversion and compares each result with a value
 * built by the test helpers. Quotient rows go to expect_quotients, which repeats the same division
 * through four entry points, so a rule that holds in one of them must hold in the others.
 * Inversion has a table of its own because it differs from division at some points: a double zero
 * inverts to the infinity symbol, while -1/0.0 divides to the floating -HUGE_VAL. Results that
 * need a closer look, such as NaN and long floats, are tested outside the tables by type first and
 * payload second. The interruption test raises a request that its own first quotient has to use up
 * before other quotients can run.
 */
#include "arith/divide.h"

#include <gtest/gtest.h>
#include <gmp.h>
#include <mpfr.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "arith/dispatch.h"
#include "arith/equal.h"
#include "arith/fraction.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "prog/rpn_operators.h"
#include "session/interrupt.h"
#include "test_util.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/function_ref.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/payloads.h"
#include "value_builders.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Helpers

// The _COMPLEX record with the double flags the constructor sets, but kept
// even when the imaginary part is zero.
gen complex_flagged(const gen& re, const gen& im) {
  // The two flags are set independently, so a mixed record is possible: parts 0 and -1.0 give
  // COMPLEX_IMAG_DOUBLE alone.
  short sub = 0;
  if (re.type == _DOUBLE_) sub |= COMPLEX_REAL_DOUBLE;
  if (im.type == _DOUBLE_) sub |= COMPLEX_IMAG_DOUBLE;
  return gen(_COMPLEX, sub, new ref_gen_pair(re, im));
}

gen equation(const gen& a, const gen& b) { return gen_symbolic2(fn_equal, a, b); }

// One row of a quotient table. The label is a bare pointer, so it has to be a string literal or
// something else that outlives the table.
struct quotient_case {
  const char* what;
  gen a, b, expected;
};

// Checks the table through every entry point: gen_div, its context form,
// its second name and the operator /.
void expect_quotients(const std::vector<quotient_case>& cases) {
  for (const quotient_case& c : cases) {
    // EXPECT rather than ASSERT lets the remaining entry points and rows run after a failure; the
    // label tells which row failed.
    EXPECT_TRUE(same(gen_div(c.a, c.b), c.expected)) << c.what;
    EXPECT_TRUE(same(gen_div_ctx(c.a, c.b, nullptr), c.expected)) << c.what;
    EXPECT_TRUE(same(gen_div_inline(c.a, c.b), c.expected)) << c.what;
    EXPECT_TRUE(same(c.a / c.b, c.expected)) << c.what;
  }
}

// A user number whose inverse and products are recorded as strings.
class recorder : public gen_user {
 public:
  explicit recorder(std::string t) : text(std::move(t)) {}
  // The clone holds its own copy of the text, so it stays usable after the original is gone.
  gen_user* clone() const override { return new recorder(text); }
  gen inv() const override { return gen_from_string("inv(" + text + ")"); }
  // Records only whether the other factor is a fraction, not its value: multiplying by 1/2 or by
  // 1/3 both give "u*frac", while an integer factor would give "u*?".
  gen mul(const gen& other) const override {
    return gen_from_string(text + "*" + (other.type == _FRAC ? std::string("frac") : std::string("?")));
  }
  // These four answers keep the value from passing for zero, one, minus one or an equal of
  // anything, even itself, so a shortcut relying on them cannot replace the call to inv or mul
  // that the tests look for.
  bool is_zero() const override { return false; }
  bool is_one() const override { return false; }
  bool is_minus_one() const override { return false; }
  bool equal(const gen&) const override { return false; }
  std::string text;
};

// ---------------------------------------------------------------------------
// Integers

TEST(DivideIntegers, ExactQuotientsAndLowestTerms) {
  // The sign ends up in the numerator: 6/(-4) loses the common factor 2 to give 3/(-2), then
  // becomes -3/2. Rows with -2^31 cover the edge of the int range, since its negation 2147483648
  // needs a big integer. In the other direction, 4294967296/65536 must come back as the immediate
  // 65536.
  expect_quotients({
      {"6/3", gen(6), gen(3), gen(2)},
      {"1/2", gen(1), gen(2), frac(gen(1), gen(2))},
      {"6/(-4): positive denominator", gen(6), gen(-4), frac(gen(-3), gen(2))},
      {"(-6)/(-4)", gen(-6), gen(-4), frac(gen(3), gen(2))},
      {"0/5", gen(0), gen(5), gen(0)},
      {"-2^31/-1 leaves the immediates", gen(INT_MIN), gen(-1), big("2147483648")},
      {"-2^31/2", gen(INT_MIN), gen(2), gen(-1073741824)},
      {"3/-2^31", gen(3), gen(INT_MIN), frac(gen(-3), big("2147483648"))},
      {"big/small exact", big("10000000000000000000000"), gen(4), big("2500000000000000000000")},
      {"big/small narrowed", big("4294967296"), gen(65536), gen(65536)},
      {"big/big", big("10000000000000000000000"), big("-15000000000000000000000"), frac(gen(-2), gen(3))},
      {"small/big", gen(5), big("10000000000000000000000"), frac(gen(1), big("2000000000000000000000"))},
      {"small/big dividing", big("-2147483648"), big("-2147483648"), gen(1)},
  });
}

TEST(DivideIntegers, ExactZeroDivisorsGiveInfinityOrUndef) {
  const gen big_zero = big("0");  // a zero that was not narrowed
  // An exact zero divisor is decided by value, whether it is an immediate or a big integer. The
  // numerator then picks the result: 0 gives undef, and 5, -5 and i give the same unsigned
  // infinity.
  expect_quotients({
      {"5/0", gen(5), gen(0), symbol_infinity},
      {"-5/0 (unsigned)", gen(-5), gen(0), symbol_infinity},
      {"0/0", gen(0), gen(0), symbol_undef},
      {"big/0", big("10000000000000000000000"), gen(0), symbol_infinity},
      {"big/big zero", big("10000000000000000000000"), big_zero, symbol_infinity},
      {"small/big zero", gen(3), big_zero, symbol_infinity},
      {"i/0", complex_flagged(gen(0), gen(1)), gen(0), symbol_infinity},
  });
  // Called directly, the ratio has to handle a zero denominator itself, with the same results as
  // the full division.
  EXPECT_TRUE(same(gen_integer_ratio(gen(0), gen(0)), symbol_undef));
  EXPECT_TRUE(same(gen_integer_ratio(gen(2), big_zero), symbol_infinity));
}

TEST(DivideIntegers, IntegerRatioOfGaussianIntegers) {
  // The gcd of 1+i and 2 is complex: only the integer gcd of its parts
  // (one) is divided out, so the denominator stays real.
  EXPECT_TRUE(same(gen_integer_ratio(complex_flagged(gen(1), gen(1)), gen(2)),
                   frac(complex_flagged(gen(1), gen(1)), gen(2))));
  // The integer gcd of 2, 4 and 6 is 2, leaving (1+2i)/(-3); moving the sign up negates both parts
  // and gives (-1-2i)/3.
  EXPECT_TRUE(same(gen_integer_ratio(complex_flagged(gen(2), gen(4)), gen(-6)),
                   frac(complex_flagged(gen(-1), gen(-2)), gen(3))));
  EXPECT_TRUE(same(gen_integer_ratio(gen(4), gen(-6)), frac(gen(-2), gen(3))));
}

// ---------------------------------------------------------------------------
// Doubles, long floats and complex numbers

TEST(DivideNumbers, DoublesGiveTheIeeeQuotient) {
  // A double on either side switches off the exact zero rule: 1.0/0 is HUGE_VAL, not the infinity
  // symbol that 5/0 gives. The finite rows use values that binary floating point holds exactly,
  // such as 2^40/4 = 2^38, so no tolerance is needed.
  expect_quotients({
      {"1/2.0", gen(1), gen(2.0), gen(0.5)},
      {"3.0/2", gen(3.0), gen(2), gen(1.5)},
      {"big/double", big("1099511627776"), gen(4.0), gen(274877906944.0)},
      {"double/big", gen(1.0), big("1099511627776"), gen(1.0 / 1099511627776.0)},
      {"1.0/0: no zero test", gen(1.0), gen(0), gen(HUGE_VAL)},
      {"-1/0.0", gen(-1), gen(0.0), gen(-HUGE_VAL)},
  });
  // NaN compares unequal even to itself, so this quotient is kept out of the table and tested with
  // isnan.
  const gen nan = gen_div(gen(0.0), gen(0));
  ASSERT_EQ(nan.type, _DOUBLE_);
  EXPECT_TRUE(std::isnan(nan.dbl));
}

TEST(DivideNumbers, LongFloatTimesAValue) {
  const gen p = real_object_mul_gen(real_object(1.5), long_float(4.0));
  // The type is asserted first because lf() is only meaningful on a long float; the same order is
  // used for dbl and symb() elsewhere.
  ASSERT_EQ(p.type, _LONGFLOAT);
  EXPECT_EQ(p.lf().to_double(), 6.0);
}

TEST(DivideNumbers, ComplexQuotients) {
  // A complex divisor is removed by its conjugate: (1+2i)(3-4i) = 11+2i over 9+16 = 25. When the
  // real denominator divides both parts no fraction remains, and a vanishing imaginary part leaves
  // a plain integer: (2+2i)(1-i) = 4 over 2 gives 2.
  expect_quotients({
      {"(2+4i)/2", complex_flagged(gen(2), gen(4)), gen(2), complex_flagged(gen(1), gen(2))},
      {"(1+i)/2 does not divide", complex_flagged(gen(1), gen(1)), gen(2),
       frac(complex_flagged(gen(1), gen(1)), gen(2))},
      {"(3+i)/(-2)", complex_flagged(gen(3), gen(1)), gen(-2), frac(complex_flagged(gen(-3), gen(-1)), gen(2))},
      {"1/i by the conjugate", gen(1), complex_flagged(gen(0), gen(1)), complex_flagged(gen(0), gen(-1))},
      {"(1+2i)/(3+4i)", complex_flagged(gen(1), gen(2)), complex_flagged(gen(3), gen(4)),
       frac(complex_flagged(gen(11), gen(2)), gen(25))},
      {"(2+2i)/(1+i)", complex_flagged(gen(2), gen(2)), complex_flagged(gen(1), gen(1)), gen(2)},
      {"2/(1+i)", gen(2), complex_flagged(gen(1), gen(1)), complex_flagged(gen(1), gen(-1))},
      {"1/(1.0+1.0i)", gen(1), complex_flagged(gen(1.0), gen(1.0)), complex_flagged(gen(0.5), gen(-0.5))},
      {"(1+2i)/0.5", complex_flagged(gen(1), gen(2)), gen(0.5), complex_flagged(gen(2.0), gen(4.0))},
  });
}

// ---------------------------------------------------------------------------
// Lists

TEST(DivideLists, ListsOverScalarsKeepTheirSubtype) {
  // The set subtype marks the numerator, so the rows below can show that the result takes its
  // subtype from the left operand even when the divisor is a list with another one.
  const gen v = list({gen(1), gen(2), gen(3)}, VECT_SET);
  // A divisor list of one element acts as a scalar: [1,2,3]/[2] equals [1,2,3]/2. Lists of equal
  // length are divided pairwise, so [2,4]/[2,8] gives [1,1/2]. A zero numerator over a list
  // collapses to 0, whereas 2 over the same list stays a fraction.
  expect_quotients({
      {"[1,2,3]/2", v, gen(2), list({frac(gen(1), gen(2)), gen(1), frac(gen(3), gen(2))}, VECT_SET)},
      {"[1,2,3]/[2]", v, list({gen(2)}), list({frac(gen(1), gen(2)), gen(1), frac(gen(3), gen(2))}, VECT_SET)},
      {"[2,4]/[2,8]", list({gen(2), gen(4)}), list({gen(2), gen(8)}), list({gen(1), frac(gen(1), gen(2))})},
      {"[1,2]/(1/2)", list({gen(1), gen(2)}), frac(gen(1), gen(2)), list({gen(2), gen(4)})},
      {"[[2,4],[6,8]]/2 row by row", list({list({gen(2), gen(4)}), list({gen(6), gen(8)})}), gen(2),
       list({list({gen(1), gen(2)}), list({gen(3), gen(4)})})},
      {"[x]/x", list({x()}), x(), list({gen(1)})},
      // A scalar over a list that is not a matrix stays a fraction.
      {"2/[1,2]", gen(2), list({gen(1), gen(2)}), frac(gen(2), list({gen(1), gen(2)}))},
      {"0/[1,2]", gen(0), list({gen(1), gen(2)}), gen(0)},
  });
}

TEST(DivideLists, ListsOfDifferentSizesAreRefused) {
  // Two elements over three fit neither the pairwise rule nor the rule for a list of one element,
  // so the call must raise an error instead of cutting the longer list short.
  EXPECT_EQ(error_text([] { gen_div(list({gen(1), gen(2)}), list({gen(1), gen(2), gen(3)})); }),
            "Invalid dimension");
}

// ---------------------------------------------------------------------------
// Fractions

TEST(DivideFractions, RationalNumbersStayInLowestTerms) {
  // Cross products are reduced afterwards: (2/3)/(4/5) is 10/12, then 5/6. A denominator of one
  // disappears, so (1/2)/(-1/4) = 4/(-2) is the integer -2. With complex parts,
  // ((1+i)/2)/((1-i)/2) is (2+2i)/(2-2i), which the conjugate turns into 8i/8 = i.
  expect_quotients({
      {"(2/3)/(4/5)", frac(gen(2), gen(3)), frac(gen(4), gen(5)), frac(gen(5), gen(6))},
      {"(1/2)/(1/2)", frac(gen(1), gen(2)), frac(gen(1), gen(2)), gen(1)},
      {"(1/2)/(-1/4)", frac(gen(1), gen(2)), frac(gen(-1), gen(4)), gen(-2)},
      {"(2/3)/4", frac(gen(2), gen(3)), gen(4), frac(gen(1), gen(6))},
      {"(2/3)/(-2)", frac(gen(2), gen(3)), gen(-2), frac(gen(-1), gen(3))},
      {"7/(2/3)", gen(7), frac(gen(2), gen(3)), frac(gen(21), gen(2))},
      {"6/(2/3)", gen(6), frac(gen(2), gen(3)), gen(9)},
      {"big/(1/2)", big("10000000000000000000000"), frac(gen(1), gen(2)), big("20000000000000000000000")},
      {"(1/2)/(1+i)", frac(gen(1), gen(2)), complex_flagged(gen(1), gen(1)),
       frac(complex_flagged(gen(1), gen(-1)), gen(4))},
      // A complex part: cross products divided again.
      {"((1+i)/2)/((1-i)/2)", frac(complex_flagged(gen(1), gen(1)), gen(2)),
       frac(complex_flagged(gen(1), gen(-1)), gen(2)), complex_flagged(gen(0), gen(1))},
  });
}

TEST(DivideFractions, AFractionMeetsAnExpressionAsASymbolicQuotient) {
  // (2/3)/x: the fraction becomes 2 * inv(3), then the quotient by x.
  const gen q = gen_div(frac(gen(2), gen(3)), x());
  ASSERT_EQ(q.type, _SYMB);
  EXPECT_TRUE(q.symb().operation == fn_times);
  // The expected value repeats the multiplications in the same order, 2 by inv(3) first and inv(x)
  // second, because the shape of the resulting node may depend on that order.
  EXPECT_TRUE(same(q, gen_mul(gen_mul(gen(2), symb_inv(gen(3))), symb_inv(x()))));
}

// ---------------------------------------------------------------------------
// General rules

TEST(DivideGeneral, SpecialValuesAndSymbolicQuotients) {
  // Special values come before the rule for equal operands: x/x is 1 but infinity/infinity is
  // undef. A zero numerator keeps its own type, integer or double. A numerator of one leaves the
  // bare inverse node, without a product around it.
  expect_quotients({
      {"undef/x", symbol_undef, x(), symbol_undef},
      {"x/undef", x(), symbol_undef, symbol_undef},
      {"x/1", x(), gen(1), x()},
      {"x/1.0", x(), gen(1.0), x()},
      {"x/(-1)", x(), gen(-1), gen_neg(x())},
      {"0/x keeps the integer zero", gen(0), x(), gen(0)},
      {"0.0/x keeps the double zero", gen(0.0), x(), gen(0.0)},
      {"x/infinity", x(), symbol_infinity, gen(0)},
      {"5/(-infinity)", gen(5), minus_infinity, gen(0)},
      {"infinity/infinity", symbol_infinity, symbol_infinity, symbol_undef},
      {"x/x", x(), x(), gen(1)},
      {"x/y", x(), y(), gen_symbolic(fn_times, list({x(), symb_inv(y())}))},
      {"1/x", gen(1), x(), symb_inv(x())},
      {"string/x", gen_from_string("s"), x(), gen_symbolic(fn_times, list({gen_from_string("s"), symb_inv(x())}))},
  });
}

TEST(DivideGeneral, EquationsAreDividedSideBySide) {
  const gen a = letter_gen('a'), b = letter_gen('b'), c = letter_gen('c'), d = letter_gen('d');
  // Each side of the expected equation is itself computed by gen_div, so this tests how the
  // division is distributed and not the form of a/2.
  EXPECT_TRUE(same(gen_div(equation(a, b), gen(2)), equation(gen_div(a, gen(2)), gen_div(b, gen(2)))));
  EXPECT_TRUE(same(gen_div(equation(a, b), equation(c, d)), equation(gen_div(a, c), gen_div(b, d))));
  // The scalar is divided by each side in turn; it does not become a fraction over the whole
  // equation.
  EXPECT_TRUE(same(gen_div(gen(2), equation(c, d)), equation(gen_div(gen(2), c), gen_div(gen(2), d))));
  const gen q = gen_div(equation(a, b), gen(2));
  // The rebuilt equation must hold its two sides in a plain list, not in a sequence.
  EXPECT_EQ(q.symb().argument.subtype, VECT_LIST);
}

TEST(DivideGeneral, StringsWithoutAnExpressionAreABadArgumentType) {
  // A string over a number is an error in either order, unlike a string over x, which the table of
  // general rules expects as a symbolic product.
  EXPECT_EQ(error_text([] { gen_div(gen_from_string("s"), gen(2)); }), "Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_div(gen(2), gen_from_string("s")); }), "Bad Argument Type");
}

TEST(DivideGeneral, UserNumbersDivideThroughTheirInverse) {
  // u/2 = u * inv(2): the user type's product with the fraction 1/2.
  EXPECT_TRUE(same(gen_div(gen_from_gen_user(recorder("u")), gen(2)), gen_from_string("u*frac")));
}

TEST(DivideGeneral, TheGeneralRulesPollTheUserInterruption) {
  // The request has to be raised before the quotient. If the division did not use it up, it would
  // stay pending and could stop a later, unrelated test.
  on_ctrl_c();
  EXPECT_EQ(error_text([] { gen_div(x(), y()); }), "Stopped by Ctrl-C");
  // The request was acted on: the next quotient runs.
  EXPECT_TRUE(same(gen_div(x(), x()), gen(1)));
}

TEST(DivideCommand, APairGivesTheQuotientAnythingElseTheNode) {
  // The arguments arrive as a sequence of two, and the result is already reduced: 6 and -4 give
  // -3/2.
  EXPECT_TRUE(same(function_ref_call(fn_rpn_divide, list({gen(6), gen(-4)}, VECT_SEQUENCE), nullptr),
                   frac(gen(-3), gen(2))));
  const gen three = list({gen(1), gen(2), gen(3)});
  // With three elements or a lone value the command does not raise an error; it returns itself
  // applied to the unchanged argument.
  EXPECT_TRUE(same(function_ref_call(fn_rpn_divide, three, nullptr), gen_symbolic(fn_rpn_divide, three)));
  EXPECT_TRUE(same(function_ref_call(fn_rpn_divide, gen(5), nullptr), gen_symbolic(fn_rpn_divide, gen(5))));
}

// ---------------------------------------------------------------------------
// Inverse

TEST(Inverse, NumbersAndSpecialValues) {
  struct Case {
    const char* what;
    gen g, expected;
  };
  // Swapping a fraction keeps the denominator positive: -3/4 becomes 4/(-3), then -4/3, and 1/2
  // becomes the integer 2. A double zero of either sign gives the symbol infinity, not HUGE_VAL.
  // The inverse of 1+i stays a fraction with a complex denominator, whereas dividing 2 by 1+i
  // applies the conjugate.
  const std::vector<Case> cases = {
      {"0", gen(0), symbol_infinity},
      {"0.0", gen(0.0), symbol_infinity},
      {"-0.0", gen(-0.0), symbol_infinity},
      {"big zero", big("0"), symbol_infinity},
      {"1", gen(1), gen(1)},
      {"-1", gen(-1), gen(-1)},
      {"2", gen(2), frac(gen(1), gen(2))},
      // Mended: a negative integer gives a negative numerator.
      {"-2", gen(-2), frac(gen(-1), gen(2))},
      {"big", big("10000000000000000000000"), frac(gen(1), big("10000000000000000000000"))},
      {"-big", big("-10000000000000000000000"), frac(gen(-1), big("10000000000000000000000"))},
      {"0.5", gen(0.5), gen(2.0)},
      {"i", complex_flagged(gen(0), gen(1)), complex_flagged(gen(0), gen(-1))},
      {"-i", complex_flagged(gen(0), gen(-1)), complex_flagged(gen(0), gen(1))},
      {"-1.0i", complex_flagged(gen(0), gen(-1.0)), complex_flagged(gen(0), gen(1.0))},
      {"1+i (not reduced)", complex_flagged(gen(1), gen(1)), frac(gen(1), complex_flagged(gen(1), gen(1)))},
      {"3/4", frac(gen(3), gen(4)), frac(gen(4), gen(3))},
      {"-3/4", frac(gen(-3), gen(4)), frac(gen(-4), gen(3))},
      {"1/2", frac(gen(1), gen(2)), gen(2)},
      {"-1/2", frac(gen(-1), gen(2)), gen(-2)},
      {"infinity", symbol_infinity, gen(0)},
      {"+infinity", plus_infinity, gen(0)},
      {"-infinity", minus_infinity, gen(0)},
      {"undef", symbol_undef, symbol_undef},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same(gen_inv(c.g, nullptr), c.expected)) << c.what;
    EXPECT_TRUE(same(gen_inv_entry(c.g, nullptr), c.expected)) << c.what;
  }
  // The long float is read back as a double; 0.25 is exact in binary, so plain equality is enough.
  const gen r = gen_inv(long_float(4.0), nullptr);
  ASSERT_EQ(r.type, _LONGFLOAT);
  EXPECT_EQ(r.lf().to_double(), 0.25);
}

TEST(Inverse, ExpressionsGiveNodes) {
  EXPECT_TRUE(same(gen_inv(x(), nullptr), symb_inv(x())));
  // Inverting an inverse unwraps it and gives back x, so repeated inversion does not build nested
  // nodes.
  EXPECT_TRUE(same(gen_inv(symb_inv(x()), nullptr), x()));
  const gen minus = gen_inv(gen_neg(x()), nullptr);
  ASSERT_EQ(minus.type, _SYMB);
  // The sign is pulled outside: the inverse of -x is minus applied to inv(x), not inv applied to
  // -x.
  EXPECT_TRUE(minus.symb().operation == fn_minus);
  EXPECT_TRUE(same(minus.symb().argument, symb_inv(x())));
  // The inverse of a product is the product of the inverses, not evaluated.
  const gen xy = gen_symbolic(fn_times, list({x(), y()}));
  EXPECT_TRUE(same(gen_inv(xy, nullptr), gen_symbolic(fn_times, list({symb_inv(x()), symb_inv(y())}))));
  // Values without a numeric inverse.
  const gen s = gen_from_string("s");
  EXPECT_TRUE(same(gen_inv(s, nullptr), symb_inv(s)));
  const gen f = gen_from_function_ref(fn_times, 0);
  EXPECT_TRUE(same(gen_inv(f, nullptr), symb_inv(f)));
  polynome p(1);
  p.coord.emplace_back(gen(2), index_m(index_t{1}));
  // A polynomial in one variable with the single term of coefficient 2 and exponent 1; a heap copy
  // is handed to the gen.
  const gen pg = gen_from_polynome_ptr(new polynome(p));
  EXPECT_TRUE(same(gen_inv(pg, nullptr), symb_inv(pg)));
}

TEST(Inverse, ListsAreInvertedElementByElement) {
  EXPECT_TRUE(same(gen_inv(list({gen(2), gen(4)}, VECT_SEQUENCE), nullptr),
                   list({frac(gen(1), gen(2)), frac(gen(1), gen(4))}, VECT_SEQUENCE)));
  // An empty list has no element to invert and comes back empty instead of raising an error.
  EXPECT_TRUE(same(gen_inv(list({}), nullptr), list({})));
  // A graphic record: only the geometry.
  const gen record = list({gen(2), gen(3)}, VECT_PNT);
  // Only the first element of the record is inverted: 2 becomes 1/2, and the 3 after it is carried
  // over unchanged.
  EXPECT_TRUE(same(gen_inv(record, nullptr), list({frac(gen(1), gen(2)), gen(3)}, VECT_PNT)));
  // An empty record has no first element, so the helper must cope with that before touching it.
  EXPECT_TRUE(pnt_inv(vecteur()).empty());
  // A dense polynomial: the fraction [1] / g.
  const gen dense = list({gen(1), gen(2)}, VECT_POLY1);
  // The subtype decides here: the same elements 1 and 2 in a plain list would be inverted one by
  // one to 1 and 1/2.
  EXPECT_TRUE(same(gen_inv(dense, nullptr), frac(list({gen(1)}, VECT_POLY1), dense)));
}

TEST(Inverse, UserNumbersUseTheirOwnInverse) {
  // The string made by the user type's inv is returned as it is, with no inverse node around it.
  EXPECT_TRUE(same(gen_inv(gen_from_gen_user(recorder("u")), nullptr), gen_from_string("inv(u)")));
}

}  // namespace
}  // namespace zarn
