// Fraction records: normal form, powers, equality, printing and the
// operators between fractions and values.
#include <gtest/gtest.h>

#include <sstream>

#include "arith/fraction_pair.h"
#include "poly/poly_test_util.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Joins the two parts as they are stored, without reducing them. The denominator is shown even
// when it is 1, so an unreduced result cannot pass as a reduced one.
std::string ftext(const fraction& f) { return text(f.num) + "/" + text(f.den); }

// Common factors are cancelled and a unit in the denominator moves to the numerator: 3/(-1)
// becomes -3/1, and 2/i becomes -2*i/1. Doubles are divided out, so 2.0/4.0 gives 0.5/1.
TEST(FractionRecord, NormalForm) {
  EXPECT_EQ(ftext(fraction_normal(fraction(gen(6), gen(4)))), "3/2");
  EXPECT_EQ(ftext(fraction_normal(fraction(gen(3), gen(-1)))), "-3/1");
  EXPECT_EQ(ftext(fraction_normal(fraction(gen(2), gauss(0, 1)))), "-2*i/1");
  EXPECT_EQ(ftext(fraction_normal(fraction(gen(2.0), gen(4.0)))), "0.5/1");
}

TEST(FractionRecord, Powers) {
  // A negative exponent swaps the parts first: (2/3)^-2 = (3/2)^2 = 9/4.
  EXPECT_EQ(ftext(fraction_pow_int(fraction(gen(2), gen(3)), -2)), "9/4");
  EXPECT_EQ(ftext(fraction_pow_int(fraction(gen(2), gen(3)), 0)), "1/1");
  const gen one_poly = gen_from_polynome_ptr(new polynome(polynome_from_constant(gen(1), 1)));
  const fraction f = fraction_pow_int(fraction(x(), one_poly), 3);
  EXPECT_EQ(f.den.ref, one_poly.ref);  // the same denominator value
}

TEST(FractionRecord, SumsProductsQuotients) {
  // Results come out reduced: 2/12-3/12 = -1/12, and a difference of zero is stored as 0/1.
  EXPECT_EQ(ftext(fraction_sub(fraction(gen(1), gen(6)), fraction(gen(1), gen(4)))), "-1/12");
  EXPECT_EQ(ftext(fraction_sub(fraction(gen(1), gen(2)), fraction(gen(1), gen(2)))), "0/1");
  EXPECT_EQ(ftext(fraction_div(fraction(gen(3), gen(4)), fraction(gen(5), gen(1)))), "3/20");
  EXPECT_EQ(ftext(fraction_div(fraction(gen(5), gen(1)), fraction(gen(3), gen(4)))), "20/3");
  EXPECT_EQ(ftext(fraction_div(fraction(gen(2), gen(3)), fraction(gen(4), gen(9)))), "3/2");
  EXPECT_EQ(ftext(fraction_mul(fraction(gen(2), gen(3)), fraction(gen(3), gen(4)))), "1/2");
  // A plain value acts as a fraction over 1. The operand order matters below: 6/(4/3) = 9/2, but
  // (4/3)/6 = 2/9.
  EXPECT_EQ(ftext(fraction_mul_gen(fraction(gen(1), gen(6)), gen(4))), "2/3");
  EXPECT_EQ(ftext(gen_mul_fraction(gen(4), fraction(gen(1), gen(6)))), "2/3");
  EXPECT_EQ(ftext(fraction_div_gen(fraction(gen(4), gen(3)), gen(6))), "2/9");
  EXPECT_EQ(ftext(gen_div_fraction(gen(6), fraction(gen(4), gen(3)))), "9/2");
  EXPECT_EQ(ftext(gen_add_fraction(gen(2), fraction(gen(1), gen(3)))), "7/3");
  EXPECT_EQ(ftext(fraction_add_gen(fraction(gen(1), gen(3)), gen(2))), "7/3");
  EXPECT_EQ(ftext(gen_sub_fraction(gen(2), fraction(gen(1), gen(3)))), "5/3");
  EXPECT_EQ(ftext(fraction_sub_gen(fraction(gen(1), gen(3)), gen(2))), "-5/3");
  EXPECT_EQ(ftext(fraction_sub(fraction(gen(1), gen(3)), fraction(gen(2), gen(1)))), "-5/3");
}

TEST(FractionRecord, EqualityAndPrinting) {
  // Equality compares the stored parts and does not reduce, so 1/2 and 2/4 differ although their
  // values agree.
  EXPECT_FALSE(fraction_equal(fraction(gen(1), gen(2)), fraction(gen(2), gen(4))));
  EXPECT_TRUE(fraction_equal(fraction(gen(1), gen(2)), fraction(gen(1), gen(2))));
  EXPECT_EQ(ftext(fraction(gen(5))), "5/1");
  std::ostringstream out;
  fraction_print_stream(out, fraction(gen(3), gen(4)));
  // The stream form writes a space after the denominator.
  EXPECT_EQ(out.str(), "3/4 ");
}

}  // namespace
}  // namespace zarn
