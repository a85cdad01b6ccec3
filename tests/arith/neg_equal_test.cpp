/*
 * Checks how values are negated and compared: gen_neg, gen_equal and its context form, gen_is_one
 * and vecteur_position. Many tests walk a local table of cases and print the row index on failure,
 * so a row inserted in the middle renumbers those after it. Negation results are compared with a
 * hand-built expected value through same(), while equality rows hold the expected answer as a
 * bool. The user-defined number class feeds the negation, equality and is-one tests alike. Each
 * test builds its own values and contexts, so the tests do not depend on the order in which they
 * run.
 */
#include <gtest/gtest.h>
#include <gmp.h>
#include <mpfr.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "arith/equal.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "arith/fraction_pair.h"
#include "prog/commands.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/payloads.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Helpers

gen poly(int dim, std::initializer_list<std::pair<gen, index_t>> terms) {
  // Terms are stored in the order given, with no sorting or merging here, so a caller must list
  // them in the order it wants compared. Each exponent list should have dim entries: {gen(2), {1,
  // 0}} in dimension 2 is 2 times the first variable.
  polynome p(dim);
  for (const auto& t : terms) p.coord.push_back(monomial(t.first, index_m(t.second)));
  return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
}

// A user number known by a name: equal to values carrying the same name,
// negated by a leading minus.
class named_number : public gen_user {
 public:
  explicit named_number(std::string n) : name(std::move(n)) {}
  gen_user* clone() const override { return new named_number(name); }
  // Only puts a minus in front and never removes one, so negating "-u" would give "--u". A test of
  // double negation would need another rule here.
  gen neg() const override { return gen_from_gen_user(named_number("-" + name)); }
  bool equal(const gen& other) const override {
    // The type test must come first, since the cast is unchecked. It also assumes that every user
    // value compared here is a named_number; a second user class in these tests would need a way
    // to tell the two apart.
    return other.type == _USERTYPE && static_cast<const named_number&>(other.user()).name == name;
  }
  // Tied to the name alone, so that the IsOne table can get a yes from a user value that has no
  // numeric content.
  bool is_one() const override { return name == "one"; }
  std::string name;
};

gen named(const char* n) { return gen_from_gen_user(named_number(n)); }

// ---------------------------------------------------------------------------
// Negation of numbers

TEST(Negation, Integers) {
  // The flag immediate states which representation the result must have, and so where its digits
  // are read from: the val field or big_text.
  struct Case {
    gen g;
    bool immediate;
    const char* text;
  };
  const Case cases[] = {
      {gen(2147483647), true, "-2147483647"},
      {gen(-2147483647), true, "2147483647"},
      {gen(0), true, "0"},
      // The immediate -2^31 has no immediate negation.
      {gen(INT_MIN), false, "2147483648"},
      // 32 binary digits: no shrink.
      {big("2147483648"), false, "-2147483648"},
      {big("-2147483648"), false, "2147483648"},
      // A big integer whose negation fits narrows back.
      {big("2147483647"), true, "-2147483647"},
      {big("-5"), true, "5"},
      {big("-123456789012345678901"), false, "123456789012345678901"},
  };
  for (const Case& c : cases) {
    const gen n = gen_neg(c.g);
    if (c.immediate) {
      // The type is asserted before the payload is read, because val means something only for an
      // immediate integer. A failed ASSERT leaves the whole test, so later rows are then not run.
      ASSERT_EQ(n.type, _SMALLINT_) << c.text;
      EXPECT_EQ(std::to_string(n.val), c.text);
    } else {
      ASSERT_EQ(n.type, _BIGINT) << c.text;
      EXPECT_EQ(big_text(n), c.text);
    }
    // Unary minus must give the same value as gen_neg on every row, including those that change
    // between immediate and big.
    EXPECT_TRUE(same(-c.g, n)) << c.text;
  }
}

TEST(Negation, DoublesFlipOnlyTheSignBit) {
  const gen zero = gen_neg(gen(0.0));
  ASSERT_EQ(zero.type, _DOUBLE_);
  // The sign bit is read directly because -0.0 == 0.0 holds in floating point: a result of plain
  // 0.0 would pass an ordinary comparison.
  EXPECT_TRUE(std::signbit(zero.dbl));
  EXPECT_EQ(gen_neg(gen(-1.5)).dbl, 1.5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const gen n = gen_neg(gen(nan));
  ASSERT_EQ(n.type, _DOUBLE_);
  EXPECT_TRUE(std::isnan(n.dbl));
  // A NaN compares unequal to everything, itself included, so only its sign bit can show that the
  // negation took place.
  EXPECT_NE(std::signbit(n.dbl), std::signbit(nan));
  // Negating twice must bring back the very same bits. Comparing the dbl fields would fail even
  // for a correct result, since both are NaN.
  EXPECT_EQ(gen_neg(n).bits, gen(nan).bits);
  const gen inf = gen_neg(gen(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(inf.dbl, -std::numeric_limits<double>::infinity());
}

TEST(Negation, LongFloatsComplexAndFractions) {
  const gen lf = gen_neg(long_float(2.5));
  ASSERT_EQ(lf.type, _LONGFLOAT);
  // 2.5 has an exact binary form, so the conversion back to double can be compared without a
  // tolerance.
  EXPECT_EQ(lf.lf().to_double(), -2.5);
  EXPECT_TRUE(same(gen_neg(complex(gen(1), gen(-2))), complex(gen(-1), gen(2))));
  // Each part follows the integer rules by itself. The real part 2147483648 becomes -2147483648
  // and stays big, while the imaginary part, the immediate -2^31, has to widen to a big integer.
  EXPECT_TRUE(same(gen_neg(complex(big("2147483648"), gen(INT_MIN))),
                   complex(big("-2147483648"), big("2147483648"))));
  // Only the numerator changes sign.
  EXPECT_TRUE(same(gen_neg(frac(gen(3), gen(4))), frac(gen(-3), gen(4))));
  // A negative denominator is left as it is: x/(-4) becomes (-x)/(-4), and the two signs are not
  // cancelled.
  EXPECT_TRUE(same(gen_neg(frac(x(), gen(-4))), frac(neg(x()), gen(-4))));
}

TEST(Negation, StringsAndUserNumbers) {
  EXPECT_TRUE(same(gen_neg(gen_from_string("ab")), gen_from_string("-ab")));
  EXPECT_TRUE(same(gen_neg(gen_from_string("")), gen_from_string("-")));
  // Reaches named_number::neg, which supplies the leading minus expected below. The type is
  // asserted first because the cast to named_number is unchecked.
  const gen u = gen_neg(named("u"));
  ASSERT_EQ(u.type, _USERTYPE);
  EXPECT_EQ(static_cast<const named_number&>(u.user()).name, "-u");
}

// ---------------------------------------------------------------------------
// Negation of identifiers and nodes

TEST(Negation, IdentifiersAndTheSpecialValues) {
  EXPECT_TRUE(same(gen_neg(x()), neg(x())));
  // undef and the infinity without a sign are their own negation, whereas the two signed
  // infinities change places.
  EXPECT_TRUE(same(gen_neg(symbol_undef), symbol_undef));
  EXPECT_TRUE(same(gen_neg(symbol_infinity), symbol_infinity));
  EXPECT_TRUE(same(gen_neg(plus_infinity), minus_infinity));
  EXPECT_TRUE(same(gen_neg(minus_infinity), plus_infinity));
  // Built separately: recognised by value, not by identity.
  EXPECT_TRUE(same(gen_neg(gen_symbolic(fn_plus, symbol_infinity)), minus_infinity));
}

TEST(Negation, SymbolicNodes) {
  const gen one(1);
  const gen inv_x = gen_symbolic(fn_inv, x());
  // Kept in a variable, not written inside the table, because it is compared again after the loop
  // to show that gen_neg left its operand alone.
  const gen sum_sorted = gen_symbolic(fn_plus, list({x(), y()}, VECT_SORTED));
  struct Case {
    gen g, expected;
  };
  // For the order relations the operator stays and the sides trade places: x < 1 becomes -1 < -x.
  // Negating the sides without the exchange would give -x < -1, which is false whenever x < 1 is
  // true. Equality-like relations need no exchange, so their sides stay where they are.
  const Case cases[] = {
      {neg(x()), x()},
      {neg(list({x(), y()})), list({x(), y()})},
      {gen_symbolic(fn_plus, list({x(), y()})), gen_symbolic(fn_plus, list({neg(x()), neg(y())}))},
      // The terms' list loses its mark: the negated sum is not sorted.
      {sum_sorted, gen_symbolic(fn_plus, list({neg(x()), neg(y())}))},
      {gen_symbolic(fn_plus, list({x(), gen(-3), neg(y())})),
       gen_symbolic(fn_plus, list({neg(x()), gen(3), y()}))},
      {gen_symbolic2(fn_equal, x(), one), gen_symbolic2(fn_equal, neg(x()), gen(-1))},
      {gen_symbolic2(fn_unequal, x(), one), gen_symbolic2(fn_unequal, neg(x()), gen(-1))},
      {gen_symbolic2(fn_same, x(), one), gen_symbolic2(fn_same, neg(x()), gen(-1))},
      {gen_symbolic2(fn_less, x(), one), gen_symbolic2(fn_less, gen(-1), neg(x()))},
      {gen_symbolic2(fn_less_equal, x(), one), gen_symbolic2(fn_less_equal, gen(-1), neg(x()))},
      {gen_symbolic2(fn_greater, x(), y()), gen_symbolic2(fn_greater, neg(y()), neg(x()))},
      {gen_symbolic2(fn_greater_equal, x(), one), gen_symbolic2(fn_greater_equal, gen(-1), neg(x()))},
      // A unit value keeps its unit; an interval turns around.
      {gen_symbolic2(fn_unit, gen(2), x()), gen_symbolic2(fn_unit, gen(-2), x())},
      {gen_symbolic2(fn_interval, gen(1), x()),
       gen_symbolic(fn_interval, list({neg(x()), gen(-1)}, VECT_SEQUENCE))},
      // Anything else: a negation node.
      {inv_x, neg(inv_x)},
      {gen_symbolic(fn_sin, x()), neg(gen_symbolic(fn_sin, x()))},
      {gen_symbolic2(fn_times, gen(2), x()), neg(gen_symbolic2(fn_times, gen(2), x()))},
      // A relation without its two sides has no sides to move.
      {gen_symbolic(fn_less, x()), neg(gen_symbolic(fn_less, x()))},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const gen n = gen_neg(cases[i].g);
    EXPECT_TRUE(same(n, cases[i].expected)) << i;
    // Reads the subtype of the argument list directly, for sums, relations and units. Intervals
    // are left out because their result carries VECT_SEQUENCE, and negation nodes because they
    // only wrap the operand. The type test on the argument comes before its subtype is used as a
    // list mark.
    if (n.type == _SYMB && n.symb().operation != fn_minus && n.symb().operation != fn_interval &&
        n.symb().argument.type == _VECT) {
      EXPECT_EQ(n.symb().argument.subtype, VECT_LIST) << i;
    }
  }
  // The operand is not changed.
  EXPECT_TRUE(same(sum_sorted, gen_symbolic(fn_plus, list({x(), y()}, VECT_SORTED))));
}

TEST(Negation, FunctionsAndOtherPayloadsBecomeNodes) {
  const gen f = gen_from_function_ref(fn_sin, 1);
  EXPECT_TRUE(same(gen_neg(f), neg(f)));
  // Both sides must be built from this one table: gen_equal tells two separately created tables
  // apart even when both are empty.
  const gen table = gen_new_table();
  EXPECT_TRUE(same(gen_neg(table), neg(table)));
}

// ---------------------------------------------------------------------------
// Negation of lists

TEST(Negation, Lists) {
  // a and b are chosen so that reversing and negating cannot be confused: [a, b] reversed is
  // [3-2i, 1+i], while negating each element would give [-1-i, -3+2i].
  const gen a = complex(gen(1), gen(1));
  const gen b = complex(gen(3), gen(-2));
  struct Case {
    gen g, expected;
  };
  const Case cases[] = {
      {list({gen(1), gen(-2)}), list({gen(-1), gen(2)})},
      {list({gen(1), x()}, VECT_SEQUENCE), list({gen(-1), neg(x())}, VECT_SEQUENCE)},
      {list({}, VECT_SET), list({}, VECT_SET)},
      {list({list({gen(1), gen(2)}), list({gen(3), gen(INT_MIN)})}, VECT_MATRIX),
       list({list({gen(-1), gen(-2)}), list({gen(-3), big("2147483648")})}, VECT_MATRIX)},
      // A vector object runs the other way.
      {list({a, b}, VECT_VECTOR), list({b, a}, VECT_VECTOR)},
      // A vector object of another length is an ordinary list.
      {list({a}, VECT_VECTOR), list({complex(gen(-1), gen(-1))}, VECT_VECTOR)},
      // A graphic record: the geometry only.
      {list({a, gen(5), gen_from_string("A")}, VECT_PNT),
       list({complex(gen(-1), gen(-1)), gen(5), gen_from_string("A")}, VECT_PNT)},
      {list({}, VECT_PNT), list({}, VECT_PNT)},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_TRUE(same(gen_neg(cases[i].g), cases[i].expected)) << i;
}

// ---------------------------------------------------------------------------
// Equality of numbers

TEST(Equality, IntegersAndDoubles) {
  struct Case {
    gen a, b;
    bool equal;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The double rows sit on both sides of the tolerance: 1.00000000001 is 1e-11 away from 1 and
  // equal, 1.0000001 is 1e-7 away and not. Two NaNs count as equal here, unlike with the built-in
  // ==. The big integers that would fit an immediate check that the representation does not
  // matter, only the value.
  const Case cases[] = {
      {gen(1), gen(1.0), true},
      {gen(1.0), gen(1), true},
      // An integer is converted exactly: no tolerance.
      {gen(1), gen(1.00000000001), false},
      {gen(1.00000000001), gen(1), false},
      // Two doubles: within the epsilon (1e-10), strictly.
      {gen(1.0), gen(1.00000000001), true},
      {gen(1.0), gen(1.0000001), false},
      {gen(nan), gen(nan), true},
      {gen(nan), gen(1.0), false},
      {gen(-0.0), gen(0.0), true},
      {gen(0), gen(-0.0), true},
      {gen(3), gen(-3), false},
      {gen(INT_MIN), gen(INT_MIN), true},
      {big("2147483648"), big("2147483648"), true},
      {big("2147483647"), gen(2147483647), true},
      {gen(-5), big("-5"), true},
      {big("2147483648"), gen(INT_MIN), false},
      {big("-2147483648"), gen(INT_MIN), true},
  };
  // The two functions and the two operators must agree on each row, with "not equal" the exact
  // opposite of "equal", NaN rows included.
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    EXPECT_EQ(gen_equal(cases[i].a, cases[i].b), cases[i].equal) << i;
    EXPECT_EQ(gen_not_equal(cases[i].a, cases[i].b), !cases[i].equal) << i;
    EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << i;
    EXPECT_EQ(cases[i].a != cases[i].b, !cases[i].equal) << i;
  }
}

TEST(Equality, TheDoubleToleranceIsTheContextEpsilon) {
  eval_context ctx;
  // The accessor returns a reference, so this assignment changes the epsilon of ctx. With 1e-3, a
  // gap of 0.0005 is accepted and one of 0.002 refused.
  eval_context_epsilon(&ctx) = 1e-3;
  EXPECT_TRUE(gen_equal_ctx(gen(1.0), gen(1.0005), &ctx));
  EXPECT_FALSE(gen_equal_ctx(gen(1.0), gen(1.002), &ctx));
  // Without a context the default of 1e-10 applies, so the same gap of 0.0005 is refused: setting
  // the epsilon of ctx does not leak into plain gen_equal.
  EXPECT_FALSE(gen_equal(gen(1.0), gen(1.0005)));
}

TEST(Equality, MixedNumbersThroughTheirDifference) {
  // Big integer with double, double with long float, two long floats: the
  // difference is zero within the default epsilon.
  EXPECT_TRUE(gen_equal(big("1099511627776"), gen(1099511627776.0)));
  // The integer is 2^40, too large for an immediate, yet it and its successor are both exact as
  // doubles, being below 2^53. The difference is therefore exactly 1 and not a rounding effect.
  EXPECT_FALSE(gen_equal(big("1099511627776"), gen(1099511627777.0)));
  EXPECT_TRUE(gen_equal(gen(2.0), long_float(2.0)));
  EXPECT_TRUE(gen_equal(long_float(2.0), long_float(2.0)));
  EXPECT_FALSE(gen_equal(long_float(2.0), long_float(2.5)));
}

TEST(Equality, ComplexNumbers) {
  EXPECT_TRUE(gen_equal(complex(gen(1), gen(2)), complex(gen(1), gen(2))));
  EXPECT_FALSE(gen_equal(complex(gen(1), gen(2)), complex(gen(2), gen(1))));
  // The parts are compared pairwise by the mixed-number rules, so 1.0 matches 1 and 2 matches 2.0.
  EXPECT_TRUE(gen_equal(complex(gen(1.0), gen(2)), complex(gen(1), gen(2.0))));
  // An integer equals a complex whose imaginary part is zero within epsilon.
  EXPECT_TRUE(gen_equal(gen(2), complex(gen(2), gen(1e-12))));
  EXPECT_TRUE(gen_equal(complex(big("4294967296"), gen(0.0)), big("4294967296")));
  EXPECT_FALSE(gen_equal(gen(2), complex(gen(2), gen(1))));
  // A double and a complex are never equal.
  EXPECT_FALSE(gen_equal(gen(2.0), complex(gen(2), gen(0.0))));
  // Checked in both orders. As 2 equals 2.0 and also equals 2 + 0.0i, this makes equality across
  // number kinds non-transitive; code must not conclude a == c from a == b and b == c.
  EXPECT_FALSE(gen_equal(complex(gen(2), gen(0.0)), gen(2.0)));
}

// ---------------------------------------------------------------------------
// Equality of modular values: residue classes

TEST(Equality, ModularValuesCompareByResidue) {
  // 3 modulo 5 is stored in the symmetric range as -2; it stands for the
  // class of 3, and equals every integer of that class.
  const gen three_mod_5 = modular(gen(-2), gen(5));
  struct Case {
    gen a, b;
    bool equal;
  };
  // A row is true when the difference is a multiple of the modulus. For the stored -2, the integer
  // 8 gives 8 + 2 = 10 and matches, while 2 gives 4 and does not. The sign of the modulus plays no
  // part: 2 modulo -5 equals -3, as they differ by 5.
  const Case cases[] = {
      {three_mod_5, gen(3), true},
      {gen(3), three_mod_5, true},
      {three_mod_5, gen(-2), true},
      {gen(-2), three_mod_5, true},
      {three_mod_5, gen(8), true},
      {three_mod_5, gen(-7), true},
      {three_mod_5, gen(2), false},
      {gen(-3), three_mod_5, false},
      {three_mod_5, big("3"), true},
      {three_mod_5, big("100000000000000000003"), true},
      {three_mod_5, big("100000000000000000002"), false},
      {modular(gen(0), gen(5)), gen(0), true},
      {modular(gen(0), gen(5)), gen(5), true},
      {modular(gen(0), gen(5)), gen(1), false},
      {modular(gen(-1), gen(5)), gen(-1), true},
      {modular(gen(-1), gen(5)), gen(4), true},
      {modular(gen(-1), gen(5)), gen(1), false},
      {modular(gen(2), gen(-5)), gen(2), true},
      {modular(gen(2), gen(-5)), gen(-3), true},
      {modular(big("-1"), big("100000000000000000000")), big("99999999999999999999"), true},
      {modular(big("-1"), big("100000000000000000000")), gen(-1), true},
      {modular(big("-1"), big("100000000000000000000")), gen(1), false},
      // Two modular values: equal moduli and congruent values.
      {three_mod_5, modular(gen(3), gen(5)), true},
      {three_mod_5, modular(gen(8), gen(5)), true},
      {three_mod_5, modular(gen(-2), gen(5)), true},
      {modular(gen(3), gen(5)), modular(gen(3), gen(7)), false},
      {modular(gen(3), gen(5)), modular(gen(4), gen(5)), false},
      {modular(gen(1), big("100000000000000000000")), modular(big("100000000000000000001"), big("100000000000000000000")),
       true},
      // A modular value is not a double, nor its own value as a list.
      {three_mod_5, gen(3.0), false},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_EQ(gen_equal(cases[i].a, cases[i].b), cases[i].equal) << i;
}

// An integer against a modular value answers as the integer brought into
// the modulus against the same modular value, and as the test of a zero
// difference k - v, whichever representative the modular value holds.
TEST(Equality, IntegerAgainstModularAgreesWithCongruence) {
  for (int m : {5, -5, 7, 2}) {
    // v runs past the reduced range on purpose, so the stored representative is often not the
    // symmetric one: 8 and -7 both stand for the class of 3 modulo 5.
    for (int v = -9; v <= 9; ++v) {
      const gen stored = modular(gen(v), gen(m));
      for (int k = -12; k <= 12; ++k) {
        // The remainder in C++ takes the sign of the dividend, but it is zero exactly when the
        // division is exact. Comparing with 0 is thus right for negative differences and for m =
        // -5: k = -12, v = 3 gives -15 % -5 = 0.
        const bool congruent = (k - v) % m == 0;
        EXPECT_EQ(gen_equal(gen(k), stored), congruent) << k << " " << v << " " << m;
        EXPECT_EQ(gen_equal(stored, gen(k)), congruent) << k << " " << v << " " << m;
        EXPECT_EQ(gen_equal(modular(gen(k), gen(m)), stored), congruent) << k << " " << v << " " << m;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Equality of containers and expressions

TEST(Equality, Lists) {
  const gen l12 = list({gen(1), gen(2)});
  struct Case {
    gen a, b;
    bool equal;
  };
  // Elements are compared with the number rules, so 2 matches 2.0, but the subtypes must agree:
  // the same elements as a plain list and as a sequence are different.
  const Case cases[] = {
      {l12, l12, true},
      {l12, list({gen(1), gen(2.0)}), true},
      {l12, list({gen(1), gen(2)}, VECT_SEQUENCE), false},
      {l12, list({gen(1), gen(2), gen(3)}), false},
      {l12, list({gen(2), gen(1)}), false},
      {list({gen(1), gen(2)}, VECT_SET), list({gen(1), gen(2)}, VECT_SET), true},
      {list({gen(1), gen(2)}, VECT_MATRIX), list({gen(1), gen(2)}, VECT_MATRIX), true},
      // A subtype other than line and set: elementwise only.
      {list({gen(1), gen(2)}, VECT_MATRIX), list({gen(2), gen(1)}, VECT_MATRIX), false},
      {list({}), list({}), true},
      {list({}), gen(0), false},
      // Degenerate lines: [0, 0] is equal to itself only.
      {list({gen(0), gen(0)}, VECT_LINE), list({gen(0), gen(0)}, VECT_LINE), true},
      {list({gen(0), gen(0)}, VECT_LINE), list({gen(0), gen(1)}, VECT_LINE), false},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_EQ(gen_equal(cases[i].a, cases[i].b), cases[i].equal) << i;
  // Calls the comparison by subtype directly, so the length rule is checked in that function
  // itself: {1} is contained in {1, 2} but is not equal to it. The null context selects no epsilon
  // of its own.
  EXPECT_FALSE(vecteur_equal_by_subtype(vecteur{gen(1)}, vecteur{gen(1), gen(2)}, VECT_SET, nullptr));
}

TEST(Equality, StringsIdentifiersFunctionsAndNodes) {
  const gen sin_x = gen_symbolic(fn_sin, x());
  struct Case {
    gen a, b;
    bool equal;
  };
  // Comparison is structural and by kind. The identifier x differs from the string "x", and 2/4
  // differs from 1/2 because numerator and denominator are compared as they stand, without
  // reduction.
  const Case cases[] = {
      {gen_from_string("ab"), gen_from_string("ab"), true},
      {gen_from_string("ab"), gen_from_string("abc"), false},
      {x(), x(), true},
      {x(), y(), false},
      {x(), gen_from_string("x"), false},
      {gen_from_function_ref(fn_sin, 1), gen_from_function_ref(fn_sin, 1), true},
      {gen_from_function_ref(fn_sin, 1), gen_from_function_ref(fn_cos, 1), false},
      {sin_x, gen_symbolic(fn_sin, x()), true},
      {sin_x, gen_symbolic(fn_cos, x()), false},
      {sin_x, gen_symbolic(fn_sin, y()), false},
      // Nothing is simplified: x + y and y + x are different nodes.
      {gen_symbolic2(fn_plus, x(), y()), gen_symbolic2(fn_plus, y(), x()), false},
      {gen_symbolic2(fn_plus, x(), y()), gen_symbolic2(fn_times, x(), y()), false},
      {gen_symbolic2(fn_plus, x(), gen(1)), gen_symbolic2(fn_plus, x(), gen(1.0)), true},
      {gen(1), x(), false},
      {sin_x, x(), false},
      {frac(gen(2), gen(4)), frac(gen(1), gen(2)), false},
      {frac(gen(1), gen(2)), frac(gen(1), gen(2)), true},
      {frac(gen(1), gen(2)), gen(0.5), false},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_EQ(gen_equal(cases[i].a, cases[i].b), cases[i].equal) << i;
}

TEST(Equality, IdentifiersWithTheSameNameAreEqual) {
  identifier_record* twin = new identifier_record("x");
  const gen other_x(_IDNT, 0, twin);
  // Makes sure that the two values refer to different records. Without this, the equality below
  // could succeed on the shared pointer and would prove nothing about names.
  EXPECT_NE(other_x.ref, x().ref);
  EXPECT_TRUE(gen_equal(other_x, x()));
}

TEST(Equality, Polynomes) {
  // Two terms in two variables: 2 times the first variable, plus 3. The comparisons below each
  // change one thing: the kind of a coefficient, an exponent, the number of terms, the dimension,
  // and last the type of the value.
  const gen p = poly(2, {{gen(2), {1, 0}}, {gen(3), {0, 0}}});
  EXPECT_TRUE(gen_equal(p, p));
  EXPECT_TRUE(gen_equal(p, poly(2, {{gen(2), {1, 0}}, {gen(3.0), {0, 0}}})));
  EXPECT_FALSE(gen_equal(p, poly(2, {{gen(2), {0, 1}}, {gen(3), {0, 0}}})));
  EXPECT_FALSE(gen_equal(p, poly(2, {{gen(2), {1, 0}}})));
  EXPECT_FALSE(gen_equal(p, poly(3, {{gen(2), {1, 0, 0}}, {gen(3), {0, 0, 0}}})));
  EXPECT_FALSE(gen_equal(p, gen(3)));
}

TEST(Equality, OtherKindsByIdentityOrUserTest) {
  const gen table = gen_new_table();
  // The copy refers to the same table, which is what makes it equal; a new table is a different
  // one although it is just as empty.
  const gen copy = table;
  EXPECT_TRUE(gen_equal(table, copy));
  EXPECT_FALSE(gen_equal(table, gen_new_table()));
  EXPECT_TRUE(gen_equal(named("u"), named("u")));
  EXPECT_FALSE(gen_equal(named("u"), named("v")));
  EXPECT_FALSE(gen_equal(gen(1), named("u")));
  // With the user value on the left and a plain integer on the right, the type test in
  // named_number::equal is what would keep the integer from being cast.
  EXPECT_FALSE(gen_equal(named("u"), gen(1)));
  const gen root = gen_from_rootof(vecteur{gen(1), gen(0), gen(-2)}, gen(1));
  EXPECT_TRUE(gen_equal(root, gen(root)));
  // Built from the same data as root, yet not equal: these values compare by identity, so only a
  // copy of root matches it.
  EXPECT_FALSE(gen_equal(root, gen_from_rootof(vecteur{gen(1), gen(0), gen(-2)}, gen(1))));
}

// ---------------------------------------------------------------------------
// Ones

TEST(Equality, IsOne) {
  struct Case {
    gen g;
    bool one;
  };
  // Being one is not the same as equalling 1. The long float 1.0 is refused, although gen_equal
  // accepts a long float against a double of the same value, while 3/3 and a one-element list
  // holding 1 are accepted. Modulo 1 the value 0 is refused too, even though 0 and 1 are congruent
  // there.
  const Case cases[] = {
      {gen(1), true},
      {gen(1.0), true},
      {big("1"), true},
      {list({gen(1)}), true},
      {list({gen(1.0)}, VECT_SEQUENCE), true},
      {frac(gen(3), gen(3)), true},
      {complex(gen(1), gen(1e-12)), true},
      {poly(1, {{gen(1), {0}}}), true},
      {modular(gen(1), gen(5)), true},
      // By residue: an unreduced 6 modulo 5 is one as well.
      {modular(gen(6), gen(5)), true},
      {modular(gen(1), gen(2)), true},
      {named("one"), true},
      {long_float(1.0), false},
      {gen(1.0000000001), false},
      {gen(-1), false},
      {gen(0), false},
      {list({gen(1), gen(1)}), false},
      {frac(gen(2), gen(3)), false},
      {complex(gen(1), gen(1)), false},
      {poly(1, {{gen(1), {1}}}), false},
      {modular(gen(0), gen(1)), false},
      {x(), false},
      {gen_from_string("1"), false},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_EQ(gen_is_one(cases[i].g), cases[i].one) << i;
}


// The position of a value in a list of variables is that of the first
// element gen_equal finds equal: identifiers by record or by name (two
// records of one name are equal), nodes by structure, numbers by value.
TEST(VecteurPosition, FirstElementThatGenEqualFinds) {
  // Hides the file-level helper of the same name: within this test, named builds identifiers, not
  // user numbers.
  const auto named = [](const char* name) { return gen_from_identifier(identifier_from_string(name)); };
  const gen x = named("x"), x_again = named("x"), y = named("y");
  // The last two entries repeat earlier ones, x under a separate value and 2 as a double, so a
  // search that ran backwards or kept the last match would give 6 or 7 instead of 2 or 1.
  const vecteur variables = {gen(2), x, y, eval_parsed("x^2"), eval_parsed("sqrt(2)"), x_again, gen(2.0)};
  const vecteur sought = {x,          x_again,       y,         named("y"), named("t"), eval_parsed("x^2"),
                          eval_parsed("y^2"), eval_parsed("sqrt(2)"), gen(2), gen(2.0), gen(3), named("xx")};
  // The empty list covers the case where nothing can be found, and {y, x} shows that the answer
  // follows the order of the list.
  for (const vecteur& v : {variables, vecteur{}, vecteur{x_again}, vecteur{y, x}}) {
    for (const gen& e : sought) {
      int expected = 0;
      // Positions count from 1, which leaves 0 free to mean "not found" and lets it serve as the
      // loop's stop condition. For y in variables the match is at index 2, so expected becomes 3
      // and the loop ends.
      for (std::size_t i = 0; i < v.size() && expected == 0; ++i)
        if (gen_equal(v[i], e)) expected = static_cast<int>(i) + 1;
      EXPECT_EQ(vecteur_position(v, e), expected) << text(e) << " in " << text(v);
    }
  }
  // A fixed answer next to the computed ones: x_again itself is sixth in the list, but the equal x
  // in second place is found first.
  EXPECT_EQ(vecteur_position(variables, x_again), 2);
}

}  // namespace
}  // namespace zarn
