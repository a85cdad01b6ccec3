/*
 * Checks fraction handling on gen values: recognising minus one and the square roots of minus one,
 * building reduced quotients, turning them into symbolic nodes and dividing with polynomials. The
 * helpers at the top build values by hand in a chosen representation, because the expected answer
 * can depend on the type tag as well as on the number. Most tests then fill a table of labelled
 * cases and loop over it, printing the label on a mismatch. EXPECT failures do not stop a test, so
 * one run reports each failing row.
 */
#include <gtest/gtest.h>
#include <gmp.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "arith/fraction.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "elementary/commands.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "test_util.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/payloads.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Always a _BIGINT, whatever the size.
gen big_of(long n) {
  // GMP integers need an explicit init and clear. z is cleared before the value is returned, so
  // the helper relies on gen_from_mpz not keeping a reference to its limbs.
  mpz_t z;
  mpz_init_set_si(z, n);
  gen g = gen_from_mpz(z);
  mpz_clear(z);
  return g;
}

// Stores c as the single monomial of exponent 0 in one variable. Filling coord directly keeps the
// value a _POLYNOME, where a division such as gen_div may collapse a constant to a plain number.
gen constant_polynome(const gen& c) {
  polynome p(1);
  p.coord.emplace_back(c, index_m(index_t{0}));
  return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
}

// The one monomial has coefficient -1 but exponent 1. It catches a minus-one test that looks at
// the coefficient and forgets the exponent.
gen linear_polynome() {
  polynome p(1);
  p.coord.emplace_back(gen(-1), index_m(index_t{1}));
  return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
}

// A user value that answers the minus-one test itself.
struct minus_one_user : gen_user {
  // Returned as is by is_minus_one, so the test can tell that the object itself was asked and not
  // its tag.
  bool answer;
  explicit minus_one_user(bool a) : answer(a) {}
  // The copy has to carry answer along; a clone with another flag would make the stored value
  // reply differently from the one passed in.
  gen_user* clone() const override { return new minus_one_user(answer); }
  bool is_minus_one() const override { return answer; }
};

// The argument is a temporary that dies at the end of this statement, so the returned gen has to
// live on a copy of it.
gen user(bool answer) { return gen_from_gen_user(minus_one_user(answer)); }

// Goes through the representations one by one, mostly pairing a value that counts as minus one
// with a close neighbour that does not.
TEST(FractionTest, MinusOneByTag) {
  struct Case {
    const char* what;
    gen value;
    bool expected;
  };
  // Being minus one depends on the stored form. The double -1.0 counts while the long float -1
  // does not; a one-element list counts through its element, but a second element, even 0, spoils
  // it. For modular values the stored residue is what matters: -1 % 5 counts, whereas 4 % 5 does
  // not, although both name the same class.
  const std::vector<Case> cases = {
      {"-1", gen(-1), true},
      {"1", gen(1), false},
      {"-1.0", gen(-1.0), true},
      {"-1.0000001", gen(-1.0000001), false},
      {"big -1", big_of(-1), true},
      {"big 1", big_of(1), false},
      {"long float -1", gen_from_real_object(real_object(-1.0)), false},
      // The imaginary part is zero within the default epsilon.
      {"-1.0+1e-11*i", complex(gen(-1.0), gen(1e-11)), true},
      {"-1+i", complex(gen(-1), gen(1)), false},
      {"constant polynome -1", constant_polynome(gen(-1)), true},
      {"polynome -x", linear_polynome(), false},
      {"[-1]", gen_from_vecteur(vecteur_of1(gen(-1))), true},
      {"[-1,0]", gen_from_vecteur(vecteur_of2(gen(-1), gen(0))), false},
      {"-(1)", gen_symbolic(fn_minus, gen(1)), true},
      {"-(x)", gen_symbolic(fn_minus, letter_gen('x')), false},
      {"3/(-3)", gen_from_fraction(fraction(gen(3), gen(-3))), true},
      {"3/3", gen_from_fraction(fraction(gen(3), gen(3))), false},
      // Modulo 2, minus one is stored as one and still counts.
      {"1 % 2", gen_from_modular_pair(gen(1), gen(2)), true},
      {"-1 % 5", gen_from_modular_pair(gen(-1), gen(5)), true},
      {"4 % 5 (unreduced)", gen_from_modular_pair(gen(4), gen(5)), false},
      {"user yes", user(true), true},
      {"user no", user(false), false},
      {"identifier x", letter_gen('x'), false},
      {"string", gen_from_string("-1"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(gen_is_minus_one(c.value), c.expected) << c.what;
}

// ---------------------------------------------------------------------------
// Construction, symbolic form, polynomial quotients

TEST(FractionTest, ConstructorCollapsesAndKeepsRationalsInLowestTerms) {
  // Letters without a value keep a quotient from being computed, so with them a collapse can come
  // only from a special numerator or denominator such as 0, 1 or -1.
  const gen x = letter_gen('x');
  const gen y = letter_gen('y');
  struct Case {
    const char* what;
    gen num, den, expected;
  };
  // The Gaussian rows can be checked by multiplying with the conjugate. For 2/(2+2i), 2(2-2i) =
  // 4-4i over 8, and removing the common factor 4 leaves (1-i)/2. For (3+i)/(1+2i), (3+i)(1-2i) =
  // 5-5i over 5, so the denominator becomes 1 and the plain value 1-i remains. In 1/(-2^31) the
  // sign moves to the numerator, and 2^31 exceeds INT_MAX, hence the big integer below the bar.
  const std::vector<Case> cases = {
      {"0/5", gen(0), gen(5), gen(0)},
      {"0.0/x", gen(0.0), x, gen(0)},
      // Zero only within epsilon is not exactly zero.
      {"1e-12/x", gen(1e-12), x, frac(gen(1e-12), x)},
      {"x/1", x, gen(1), x},
      {"x/(-1)", x, gen(-1), gen_symbolic(fn_minus, x)},
      {"x/y stays", x, y, frac(x, y)},
      {"(2x)/(4y): no gcd of expressions", gen_symbolic2(fn_times, gen(2), x), gen(4),
       frac(gen_symbolic2(fn_times, gen(2), x), gen(4))},
      // Rational numbers: lowest terms, positive denominator.
      {"2/4", gen(2), gen(4), frac(gen(1), gen(2))},
      {"1/(-2)", gen(1), gen(-2), frac(gen(-1), gen(2))},
      {"-6/-4", gen(-6), gen(-4), frac(gen(3), gen(2))},
      {"4/2", gen(4), gen(2), gen(2)},
      {"big/big to small", big_of(6000000000L), big_of(4000000000L), frac(gen(3), gen(2))},
      {"big/-big", big_of(-5000000000L), big_of(-1000000000L) , gen(5)},
      {"(-2^31)/(-2^31)", gen(INT_MIN), gen(INT_MIN), gen(1)},
      {"1/(-2^31)", gen(1), gen(INT_MIN), frac(gen(-1), big_of(2147483648L))},
      // An exact zero denominator never reaches a division.
      {"5/0", gen(5), gen(0), symbol_infinity},
      {"0/0", gen(0), gen(0), symbol_undef},
      {"big/big zero", big_of(5000000000L), big_of(0), symbol_infinity},
      // Gaussian rationals: a Gaussian integer over a positive integer in
      // lowest terms, whatever the denominator they came with.
      {"2/(2+2i)", gen(2), complex(gen(2), gen(2)), frac(complex(gen(1), gen(-1)), gen(2))},
      {"(1-i)/(1-i)", complex(gen(1), gen(-1)), complex(gen(1), gen(-1)), gen(1)},
      {"(-i)/(-2i)", complex(gen(0), gen(-1)), complex(gen(0), gen(-2)), frac(gen(1), gen(2))},
      {"i/(1-i)", complex(gen(0), gen(1)), complex(gen(1), gen(-1)), frac(complex(gen(-1), gen(1)), gen(2))},
      {"(-2+2i)/8", complex(gen(-2), gen(2)), gen(8), frac(complex(gen(-1), gen(1)), gen(4))},
      {"(2+4i)/(-6)", complex(gen(2), gen(4)), gen(-6), frac(complex(gen(-1), gen(-2)), gen(3))},
      {"(3+i)/(1+2i)", complex(gen(3), gen(1)), complex(gen(1), gen(2)), complex(gen(1), gen(-1))},
      {"(1+i)/2 stays", complex(gen(1), gen(1)), gen(2), frac(complex(gen(1), gen(1)), gen(2))},
  };
  // The expected values are built with frac, which has to leave its arguments as given for this
  // comparison to say anything about the reduction.
  for (const Case& c : cases)
    EXPECT_TRUE(same(gen_from_fraction_reduced(fraction(c.num, c.den)), c.expected)) << c.what;
  // Equal rationals are equal values whatever the record they came from.
  EXPECT_TRUE(gen_equal(gen_from_fraction_reduced(fraction(gen(2), gen(4))),
                        gen_from_fraction_reduced(fraction(gen(-1), gen(-2)))));
}

// A numerator of 1 gives a bare inv node and -1 is absorbed into the denominator, so neither
// leaves a product behind. Other numerators become numerator times inv(denominator).
TEST(FractionTest, SymbolicForm) {
  const gen p = letter_gen('p');
  EXPECT_TRUE(same(_FRAC2_SYMB(frac(gen(1), p)), gen_symbolic(fn_inv, p)));
  EXPECT_TRUE(same(_FRAC2_SYMB(frac(gen(-1), p)), gen_symbolic(fn_inv, gen_symbolic(fn_minus, p))));
  // With a number below the bar the sign is folded in at once: -1/2 gives inv(-2), not inv of a
  // minus node.
  EXPECT_TRUE(same(_FRAC2_SYMB(frac(gen(-1), gen(2))), gen_symbolic(fn_inv, gen(-2))));
  const gen product = _FRAC2_SYMB(frac(gen(3), p));
  // The product takes one list of two factors as its argument, not two separate arguments; the
  // next check also pins the subtype of that list.
  EXPECT_TRUE(same(product, gen_symbolic(fn_times, gen_from_vecteur(vecteur_of2(gen(3), gen_symbolic(fn_inv, p))))));
  EXPECT_EQ(product.symb().argument.subtype, VECT_LIST);
  // The raw fraction record and the gen wrapping it must lead to the same expression.
  EXPECT_TRUE(same(fraction_to_symbolic(fraction(gen(3), p)), product));
  // A value that is not a fraction is refused, even an integer that could be read as 3/1.
  EXPECT_EQ(error_text([] { _FRAC2_SYMB(gen(3)); }), "gen/_FRAC2_SYMB Error: Bad Argument Value");
}

// Quotients of a number and a polynomial, first through the two direct functions and then through
// gen_div, which must agree with them on exact operands.
TEST(FractionTest, QuotientsWithPolynomials) {
  // Each pair is a coefficient followed by its exponent, so this is 4x + 2.
  const gen four_x_plus_2 = poly1({{gen(4), 1}, {gen(2), 0}});
  const gen two_x_plus_1 = poly1({{gen(2), 1}, {gen(1), 0}});
  const gen two_x_plus_2 = poly1({{gen(2), 1}, {gen(2), 0}});
  const gen x_plus_1 = poly1({{gen(1), 1}, {gen(1), 0}});
  // A polynomial without monomials is zero; dividing it must give the plain integer 0 and not an
  // empty polynomial.
  const gen empty(_POLYNOME, 0, new ref_polynome(polynome(1)));
  struct Case {
    const char* what;
    gen result, expected;
  };
  // Only the common integer factor is cancelled. The coefficients of 4x+2 share 2 with 6, so
  // 6/(4x+2) becomes 3/(2x+1) and (4x+2)/6 becomes (2x+1)/3. A double divisor is different: it is
  // divided into the coefficients, giving 2.0x+1.0. The divisions run while the table is being
  // built, so an exception in one row ends the test before a single comparison.
  const std::vector<Case> cases = {
      {"6/(4x+2)", gen_over_polynome(gen(6), four_x_plus_2.poly()), frac(gen(3), two_x_plus_1)},
      {"0/(4x+2)", gen_over_polynome(gen(0), four_x_plus_2.poly()), gen(0)},
      {"6/3 (constant)", gen_over_polynome(gen(6), poly1({{gen(3), 0}}).poly()), gen(2)},
      {"6/4 (constant)", gen_over_polynome(gen(6), poly1({{gen(4), 0}}).poly()), frac(gen(3), gen(2))},
      // 1/3 is a fraction, not a number to fold into the coefficients.
      {"(4x+2)/6", polynome_over_gen(four_x_plus_2.poly(), gen(6)), frac(two_x_plus_1, gen(3))},
      {"(2x+2)/2", polynome_over_gen(two_x_plus_2.poly(), gen(2)), x_plus_1},
      {"(2x+1)/3: coprime", polynome_over_gen(two_x_plus_1.poly(), gen(3)), frac(two_x_plus_1, gen(3))},
      {"(2x+1)/1", polynome_over_gen(two_x_plus_1.poly(), gen(1)), two_x_plus_1},
      {"0/2", polynome_over_gen(empty.poly(), gen(2)), gen(0)},
      // Through division.
      {"gen_div 6/(4x+2)", gen_div(gen(6), four_x_plus_2), frac(gen(3), two_x_plus_1)},
      {"gen_div (4x+2)/6", gen_div(four_x_plus_2, gen(6)), frac(two_x_plus_1, gen(3))},
      {"gen_div (4x+2)/2.0", gen_div(four_x_plus_2, gen(2.0)), poly1({{gen(2.0), 1}, {gen(1.0), 0}})},
      {"constant polynome 6 / 2.0 collapses", gen_div(poly1({{gen(6), 0}}), gen(2.0)), gen(3.0)},
  };
  for (const Case& c : cases) EXPECT_TRUE(same(c.result, c.expected)) << c.what;
}

// Both i and -i qualify, since each squares to -1.
TEST(FractionTest, SquareRootsOfMinusOne) {
  const gen i = complex(gen(0), gen(1));
  struct Case {
    const char* what;
    gen value;
    bool expected;
  };
  // Wrappers follow the same pattern as in the minus-one test: a constant polynomial or a
  // one-element list answers for its content, while a list of two never qualifies, even with i in
  // both places.
  const std::vector<Case> cases = {
      {"i", i, true},
      {"-i", complex(gen(0), gen(-1)), true},
      {"1+i", complex(gen(1), gen(1)), false},
      {"constant polynome i", constant_polynome(i), true},
      {"constant polynome 1", constant_polynome(gen(1)), false},
      {"[i]", gen_from_vecteur(vecteur_of1(i)), true},
      {"[i, i]", gen_from_vecteur(vecteur_of2(i, i)), false},
      {"-1", gen(-1), false},
      {"identifier x", letter_gen('x'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(gen_is_sqrt_minus_one(c.value), c.expected) << c.what;
}

}  // namespace
}  // namespace zarn
