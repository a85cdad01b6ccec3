/*
 * Exercises multiplication of gen values through its entry points: the plain, context and operator
 * products, the in-place and write-into-result forms, powers by squaring and the squared modulus.
 * The tests compare the value and often the type tag as well, because equal numbers can be stored
 * as immediates or as big integers. Where storage reuse or sharing matters they compare payload
 * pointers. Recording user numbers turn a product into text, which makes operand order and
 * grouping visible. The interruption test drives a global flag that has to be cleared again before
 * other products run.
 */
#include "arith/mul.h"

#include <gtest/gtest.h>
#include <gmp.h>
#include <mpfr.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "arith/dispatch.h"
#include "arith/equal.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "session/interrupt.h"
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

const gen& w() { return letter_gen('w'); }

// A user number that records the products it takes part in, to show their
// order and grouping.
class trace_number : public gen_user {
 public:
  explicit trace_number(std::string t) : text(std::move(t)) {}
  gen_user* clone() const override { return new trace_number(text); }
  // The receiver is written on the left and the argument on the right, with parentheses around
  // each product. The string therefore shows which object had its mul called and in which order
  // nested products were formed.
  gen mul(const gen& other) const override {
    return gen_from_gen_user(trace_number("(" + text + "*" + text_of(other) + ")"));
  }
  // No recorded number claims to be the unit, so code that asks this question has no reason to
  // drop a factor from the trace.
  bool is_one() const override { return false; }

  // The cast is unchecked, so a user value passed here must hold a trace_number. Immediates are
  // spelled as decimal numbers, and a factor of another type shows up as a question mark.
  static std::string text_of(const gen& g) {
    if (g.type == _USERTYPE) return static_cast<const trace_number&>(g.user()).text;
    if (g.type == _SMALLINT_) return std::to_string(g.val);
    return "?";
  }

  std::string text;
};

gen traced(const char* name) { return gen_from_gen_user(trace_number(name)); }

// ---------------------------------------------------------------------------
// Integers

TEST(MulIntegers, ImmediateProductsNarrowOnlyInside32Bits) {
  struct Case {
    gen a, b;
    bool immediate;
    const char* text;
  };
  // The rows sit around the limits of the immediate range. 46340 squared is 2147395600 and would
  // still fit in 32 bits, while 46341 squared passes 2147483647. The product -2147483648 is
  // expected as a big integer although an int could hold it, so this road keeps INT_MIN out of its
  // immediate results.
  const Case cases[] = {
      {gen(65536), gen(65536), false, "4294967296"},
      {gen(65536), gen(-32768), false, "-2147483648"},
      {gen(-1), gen(2147483647), true, "-2147483647"},
      {gen(46341), gen(46341), false, "2147488281"},
      {gen(INT_MIN), gen(-1), false, "2147483648"},
      {gen(INT_MIN), gen(INT_MIN), false, "4611686018427387904"},
      {gen(0), gen(INT_MIN), true, "0"},
      {gen(-7), gen(6), true, "-42"},
  };
  for (const Case& c : cases) {
    const gen p = gen_mul(c.a, c.b);
    if (c.immediate) {
      // The type must be asserted before val or the big payload is read, since each is meaningful
      // for its own tag only. A mismatch ends the test here instead of reading the wrong member.
      ASSERT_EQ(p.type, _SMALLINT_) << c.text;
      EXPECT_EQ(std::to_string(p.val), c.text);
    } else {
      ASSERT_EQ(p.type, _BIGINT) << c.text;
      EXPECT_EQ(big_text(p), c.text);
    }
    // The context form and the operator take the same road.
    EXPECT_TRUE(same(gen_mul_ctx(c.a, c.b, nullptr), p)) << c.text;
    EXPECT_TRUE(same(c.a * c.b, p)) << c.text;
  }
}

TEST(MulIntegers, BigIntegerProductsShrinkWhenTheyFit) {
  struct Case {
    gen a, b;
    const char* text;
    bool immediate;
  };
  // Narrowing depends on the result and not on the operands: two big integers 2 and 3 give the
  // immediate 6. The limit is the same as for immediates, so -2147483647 times -1 shrinks, while
  // 2147483648 times -1 stays big at -2^31.
  const Case cases[] = {
      {big("1099511627776"), gen(2), "2199023255552", false},
      {gen(-3), big("1099511627776"), "-3298534883328", false},
      {big("1099511627776"), gen(0), "0", true},
      {gen(0), big("1099511627776"), "0", true},
      {big("2"), big("3"), "6", true},
      {big("65536"), big("65536"), "4294967296", false},
      {big("2147483648"), gen(-1), "-2147483648", false},
      {big("-2147483647"), gen(-1), "2147483647", true},
      {gen(INT_MIN), big("-1"), "2147483648", false},
      {big("123456789012345678901"), big("-1000000000000"), "-123456789012345678901000000000000", false},
  };
  for (const Case& c : cases) {
    const gen p = gen_mul(c.a, c.b);
    if (c.immediate) {
      ASSERT_EQ(p.type, _SMALLINT_) << c.text;
      EXPECT_EQ(std::to_string(p.val), c.text);
    } else {
      ASSERT_EQ(p.type, _BIGINT) << c.text;
      EXPECT_EQ(big_text(p), c.text);
    }
  }
}

// ---------------------------------------------------------------------------
// Doubles, long floats and complex numbers

TEST(MulNumbers, DoublesAbsorbIntegersAndLongFloats) {
  struct Case {
    gen a, b;
    double expected;
  };
  const Case cases[] = {
      {gen(1), gen(0.5), 0.5},
      {gen(0.5), gen(3), 1.5},
      {gen(1.5), gen(-2.0), -3.0},
      {gen(0.5), big("1099511627776"), 549755813888.0},
      {big("1099511627776"), gen(0.25), 274877906944.0},
      {gen(2.0), long_float(3.0), 6.0},
      {long_float(3.0), gen(-0.5), -1.5},
  };
  for (const Case& c : cases) {
    const gen p = gen_mul(c.a, c.b);
    ASSERT_EQ(p.type, _DOUBLE_) << c.expected;
    // Exact comparison is fine here because the operands and products are exactly representable in
    // binary. For example, 2^40 times 0.5 is 2^39, or 549755813888.
    EXPECT_EQ(p.dbl, c.expected);
  }
}

TEST(MulNumbers, TwoLongFloatsGiveALongFloat) {
  const gen p = gen_mul(long_float(1.5), long_float(-4.0));
  ASSERT_EQ(p.type, _LONGFLOAT);
  EXPECT_EQ(p.lf().to_double(), -6.0);
}

TEST(MulNumbers, ComplexProducts) {
  struct Case {
    gen a, b, expected;
  };
  // The first row is (3 - 8) + (4 + 6)i = -5 + 10i. The row with 0.5 spells out the subtype bits,
  // since both parts must come back as doubles and be flagged so. With 2^32 times i the parts
  // differ in storage: an immediate 0 beside a big integer.
  const Case cases[] = {
      {complex(gen(1), gen(2)), complex(gen(3), gen(4)), complex(gen(-5), gen(10))},
      {gen(2), complex(gen(1), gen(-2)), complex(gen(2), gen(-4))},
      {complex(gen(1), gen(-2)), gen(-3), complex(gen(-3), gen(6))},
      {complex(gen(1), gen(2)), gen(0.5), gen(_COMPLEX, COMPLEX_REAL_DOUBLE | COMPLEX_IMAG_DOUBLE,
                                                new ref_gen_pair(gen(0.5), gen(1.0)))},
      {big("4294967296"), complex(gen(0), gen(1)), complex(gen(0), big("4294967296"))},
      // i * i: the zero imaginary part collapses to the real part.
      {complex(gen(0), gen(1)), complex(gen(0), gen(1)), gen(-1)},
      {complex(gen(1), gen(1)), complex(gen(1), gen(-1)), gen(2)},
  };
  for (const Case& c : cases) EXPECT_TRUE(same(gen_mul(c.a, c.b), c.expected));
}

// ---------------------------------------------------------------------------
// Polynomes

TEST(MulPolynomes, UnitsAndEmptyPolynomesShortCut) {
  // The checks below compare payload pointers, not values, so an equal but freshly copied polynome
  // would fail them.
  const gen p = poly1({{2, 1}, {3, 0}});
  const gen empty(_POLYNOME, 0, new ref_polynome(polynome(1)));
  const gen unit = poly1({{1, 0}});
  // A unit scalar gives the polynome itself, sharing its payload.
  EXPECT_EQ(gen_mul(gen(1), p).ref, p.ref);
  EXPECT_EQ(gen_mul(p, gen(1.0)).ref, p.ref);
  EXPECT_EQ(gen_mul(p, big("1")).ref, p.ref);
  // A polynome without terms is zero, and it is handed back as the result from whichever side it
  // stands on.
  EXPECT_EQ(gen_mul(p, empty).ref, empty.ref);
  EXPECT_EQ(gen_mul(empty, p).ref, empty.ref);
  EXPECT_EQ(gen_mul(unit, p).ref, p.ref);
  EXPECT_EQ(gen_mul(p, unit).ref, p.ref);
  EXPECT_EQ(mulpoly(p, unit).ref, p.ref);
}

TEST(MulPolynomes, MulpolyRejectsOtherValues) {
  const gen p = poly1({{2, 1}});
  // mulpoly takes two polynomes and refuses a scalar or an identifier on either side. Products
  // with a scalar have to go through gen_mul, which accepts them.
  EXPECT_EQ(error_text([&] { mulpoly(p, gen(2)); }), "mulpoly Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] { mulpoly(x(), p); }), "mulpoly Error: Bad Argument Type");
}

// ---------------------------------------------------------------------------
// Lists

TEST(MulLists, ZeroTimesADensePolynomialIsTheZero) {
  // The zero is not spread over the coefficients: the zero factor itself comes back. Its type
  // survives, so 0.0 gives 0.0, and 1e-12 is returned as it is rather than rounded to 0.
  const gen coefficients = list({gen(1), gen(2), gen(3)}, VECT_POLY1);
  EXPECT_TRUE(same(gen_mul(gen(0), coefficients), gen(0)));
  EXPECT_TRUE(same(gen_mul(coefficients, gen(0.0)), gen(0.0)));
  // Zero by the epsilon test.
  EXPECT_TRUE(same(gen_mul(gen(1e-12), coefficients), gen(1e-12)));
}

TEST(MulLists, GraphicRecordsScaleTheirGeometryOnly) {
  // The first entry holds the geometry, here 1 + i, and is the one entry that gets multiplied. The
  // 3 behind it must come through unchanged.
  const gen record = list({complex(gen(1), gen(1)), gen(3)}, VECT_PNT);
  EXPECT_TRUE(same(gen_mul(record, gen(2)), list({complex(gen(2), gen(2)), gen(3)}, VECT_PNT)));
  EXPECT_TRUE(same(gen_mul(gen(-1), record), list({complex(gen(-1), gen(-1)), gen(3)}, VECT_PNT)));
  // The geometry is the left factor in both orders.
  const gen traced_record = list({traced("g"), gen(3)}, VECT_PNT);
  const gen scaled = gen_mul(gen(2), traced_record);
  EXPECT_EQ(trace_number::text_of(scaled.vect()[0]), "(g*2)");
}

TEST(MulLists, VecteurMulFirstLeavesTheRestAlone) {
  // An empty list has no first entry to multiply and must simply give an empty list.
  EXPECT_TRUE(vecteur_mul_first(gen(5), vecteur()).empty());
  const vecteur v{gen(2), gen(3), x()};
  const vecteur r = vecteur_mul_first(gen(5), v);
  EXPECT_TRUE(same(list(r), list({gen(10), gen(3), x()})));
  EXPECT_TRUE(same(list(v), list({gen(2), gen(3), x()})));  // the source is unchanged
}

// ---------------------------------------------------------------------------
// Modular values

TEST(MulModular, DifferentModuliAreRefused) {
  const gen a = modular(gen(3), gen(5));
  const gen b = modular(gen(4), gen(7));
  EXPECT_EQ(error_text([&] { gen_mul(a, b); }), "Mod are different Error: Bad Argument Value");
  // The pairs are passed directly as well, to show that modular_mul makes the check itself and
  // does not depend on gen_mul having done it.
  EXPECT_EQ(error_text([&] { modular_mul(a.pair(), b.pair()); }), "Mod are different Error: Bad Argument Value");
}

TEST(MulModular, ModularTimesExpressionsBuildsProductNodes) {
  // A modular value and an expression are not combined further. They become the two factors of a
  // product node, in the order in which they were given.
  const gen m = modular(gen(3), gen(5));
  EXPECT_TRUE(same(gen_mul(m, x()), product({m, x()})));
  EXPECT_TRUE(same(gen_mul(x(), m), product({x(), m})));
  const gen node = gen_symbolic(fn_sin, x());
  EXPECT_TRUE(same(gen_mul(m, node), product({m, node})));
}

// ---------------------------------------------------------------------------
// Symbolic products

TEST(MulSymbolic, SpecialFactors) {
  const gen node = gen_symbolic(fn_sin, x());
  struct Case {
    gen a, b, expected;
  };
  // An absorbing or neutral factor ends the product without building a node. Zero keeps its own
  // type, so 0.0 times the node is 0.0 and not the integer 0. The test for one looks through
  // representations: a big integer 1 and 1 + 0.0i both leave the other operand alone.
  const Case cases[] = {
      {symbol_undef, x(), symbol_undef},
      {node, symbol_undef, symbol_undef},
      // undef wins over an infinity, which is looked at later.
      {symbol_undef, symbol_infinity, symbol_undef},
      {gen(0), x(), gen(0)},
      {x(), gen(0), gen(0)},
      {gen(0.0), node, gen(0.0)},
      {node, gen(-0.0), gen(-0.0)},
      {gen(1), x(), x()},
      {x(), gen(1), x()},
      {big("1"), node, node},
      {node, complex(gen(1), gen(0.0)), node},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    EXPECT_TRUE(same(gen_mul(cases[i].a, cases[i].b), cases[i].expected)) << i;
}

TEST(MulSymbolic, ProductNodesAreFlatAndKeepTheOperandOrder) {
  const gen xy = product({x(), y()});
  const gen zw = product({z(), w()});
  const gen node = gen_symbolic(fn_sin, x());
  struct Case {
    gen a, b, expected;
  };
  // Operands that are already products have their factors spliced in, so (x*y)*(z*w) is one node
  // with four arguments and not a product of two products. Factors are neither sorted nor merged:
  // y*x stays y*x, and node*node is not turned into a power.
  const Case cases[] = {
      {x(), y(), product({x(), y()})},
      {y(), x(), product({y(), x()})},
      {xy, z(), product({x(), y(), z()})},
      {z(), xy, product({z(), x(), y()})},
      {xy, zw, product({x(), y(), z(), w()})},
      {node, x(), product({node, x()})},
      {x(), node, product({x(), node})},
      {node, node, product({node, node})},
      {gen(3), x(), product({gen(3), x()})},
      {gen_from_string("ab"), gen_from_string("cd"), product({gen_from_string("ab"), gen_from_string("cd")})},
      // -2^31 has no positive counterpart among the immediates: no sign move.
      {gen(INT_MIN), x(), product({gen(INT_MIN), x()})},
  };
  for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const gen p = gen_mul(cases[i].a, cases[i].b);
    EXPECT_TRUE(same(p, cases[i].expected)) << i;
    // The argument can be read only once the result is known to be symbolic. Its subtype is
    // checked on its own to pin down the kind of list that flattening produces.
    ASSERT_EQ(p.type, _SYMB) << i;
    EXPECT_EQ(p.symb().argument.subtype, VECT_LIST) << i;
  }
}

TEST(MulSymbolic, FlatteningDoesNotTouchTheOperands) {
  const gen xy = product({x(), y()});
  const gen p = gen_mul(xy, z());
  EXPECT_TRUE(same(xy, product({x(), y()})));
  // Argument lists are reference counted, so appending z to the list of xy in place would change
  // that expression for its other holders. A different pointer shows that the factors went into a
  // new list.
  EXPECT_NE(p.symb().argument.ref, xy.symb().argument.ref);
}

TEST(MulSymbolic, NegativeIntegersMoveOutAsASign) {
  // The sign becomes an outer minus node and the absolute value keeps its position among the
  // factors: x * -3 is -(x*3), not -(3*x).
  EXPECT_TRUE(same(gen_mul(gen(-3), x()), gen_symbolic(fn_minus, product({gen(3), x()}))));
  EXPECT_TRUE(same(gen_mul(x(), gen(-3)), gen_symbolic(fn_minus, product({x(), gen(3)}))));
  const gen xy = product({x(), y()});
  // (-1) * (x*y): the remaining factor 1 disappears.
  EXPECT_TRUE(same(gen_mul(gen(-1), xy), gen_symbolic(fn_minus, xy)));
  // The factor left after removing the sign is still flattened into the product, giving three
  // arguments under the minus.
  EXPECT_TRUE(same(gen_mul(gen(-2), xy), gen_symbolic(fn_minus, product({gen(2), x(), y()}))));
}

TEST(MulSymbolic, EquationsMultiplySideBySide) {
  const gen a = letter_gen('a'), b = letter_gen('b'), c = letter_gen('c'), d = letter_gen('d');
  const gen ab = gen_symbolic2(fn_equal, a, b);
  const gen cd = gen_symbolic2(fn_equal, c, d);
  // A factor that is not an equation is applied to both sides and stays on the side it came from,
  // so x * (a=b) is x*a = x*b. Two equations pair left with left and right with right.
  EXPECT_TRUE(same(gen_mul(ab, gen(2)), gen_symbolic2(fn_equal, product({a, gen(2)}), product({b, gen(2)}))));
  EXPECT_TRUE(same(gen_mul(x(), ab), gen_symbolic2(fn_equal, product({x(), a}), product({x(), b}))));
  EXPECT_TRUE(same(gen_mul(ab, cd), gen_symbolic2(fn_equal, product({a, c}), product({b, d}))));
}

TEST(MulSymbolic, UnitValuesCarryTheirUnit) {
  const gen meter = gen_from_string("m");
  const gen two_meters = gen_symbolic2(fn_unit, gen(2), meter);
  // The number inside the unit node is multiplied and the unit is wrapped around the result again:
  // 2 m times 3 is 6 m. The last check wants -6 inside the node, not a minus around 6 m.
  EXPECT_TRUE(same(gen_mul(two_meters, gen(3)), gen_symbolic2(fn_unit, gen(6), meter)));
  EXPECT_TRUE(same(gen_mul(gen(3), two_meters), gen_symbolic2(fn_unit, gen(6), meter)));
  EXPECT_TRUE(same(gen_mul(two_meters, x()), gen_symbolic2(fn_unit, product({gen(2), x()}), meter)));
  // A negative factor stays inside: units come before signs.
  EXPECT_TRUE(same(gen_mul(gen(-3), two_meters), gen_symbolic2(fn_unit, gen(-6), meter)));
}

TEST(MulSymbolic, GraphicObjectsRebuildWithTheirArgumentScaled) {
  // The scaling must reach the record inside the node: 3 * (1 + 2i) is 3 + 6i, the trailing 0 is
  // untouched, and the result is again a pnt node instead of a product node.
  const gen point = gen_symbolic(fn_pnt, list({complex(gen(1), gen(2)), gen(0)}, VECT_PNT));
  const gen expected = gen_symbolic(fn_pnt, list({complex(gen(3), gen(6)), gen(0)}, VECT_PNT));
  EXPECT_TRUE(same(gen_mul(point, gen(3)), expected));
  EXPECT_TRUE(same(gen_mul(gen(3), point), expected));
}

// ---------------------------------------------------------------------------
// Default branch: user numbers

TEST(MulUserNumbers, TheUserNumberMultipliesOnEitherSide) {
  const gen u = traced("u");
  EXPECT_EQ(trace_number::text_of(gen_mul(u, gen(3))), "(u*3)");
  // A user number on the right is taken to commute.
  EXPECT_EQ(trace_number::text_of(gen_mul(gen(3), u)), "(u*3)");
  // With user numbers on both sides, the left one does the multiplying and order is preserved.
  EXPECT_EQ(trace_number::text_of(gen_mul(u, traced("v"))), "(u*v)");
}

// ---------------------------------------------------------------------------
// In-place forms

TEST(MulInPlace, ImmediatesAndDoublesChangeInPlace) {
  gen a(6);
  // The boolean mark is set on purpose: multiplying in place must also clear the subtype, or 42
  // would still be tagged as a boolean.
  a.subtype = SMALLINT_BOOLEAN;
  const gen copy = gen_mul_inplace(a, gen(7), nullptr);
  EXPECT_TRUE(same(a, gen(42)));  // a plain integer again
  EXPECT_TRUE(same(copy, gen(42)));
  // The same operands give a big integer through gen_mul. The in-place form accepts the full int
  // range, so equal values may carry different types depending on the road taken.
  gen overflow(65536);
  overflow *= gen(-32768);
  ASSERT_EQ(overflow.type, _SMALLINT_);  // -2^31 fits the 32-bit word
  EXPECT_EQ(overflow.val, INT_MIN);
  overflow *= gen(2);
  ASSERT_EQ(overflow.type, _BIGINT);
  EXPECT_EQ(big_text(overflow), "-4294967296");
  gen d(1.5);
  d *= gen(4.0);
  EXPECT_TRUE(same(d, gen(6.0)));
}

TEST(MulInPlace, AnUnsharedBigIntegerKeepsItsStorage) {
  gen a = big("1099511627776");
  // This is a raw pointer and not a gen copy, so the reference count stays at one. A second holder
  // would make the value shared and rule out writing into its storage.
  const ref_counted* storage = a.ref;
  a *= gen(-3);
  EXPECT_EQ(a.ref, storage);
  EXPECT_EQ(big_text(a), "-3298534883328");
  // Both operands are the same object, so the storage being written is also being read. The value
  // is 3 * 2^40 up to sign, and its square is 9 * 2^80.
  a *= a;
  EXPECT_EQ(a.ref, storage);
  EXPECT_EQ(big_text(a), "10880332376531662572355584");
  // The value shrinks back to an immediate when it fits.
  a *= gen(0);
  EXPECT_TRUE(same(a, gen(0)));
}

TEST(MulInPlace, ASharedBigIntegerIsLeftToItsOtherHolders) {
  gen a = big("1099511627776");
  // The copy shares the payload. Multiplying within that storage would change this value too, so
  // the product has to move to storage of its own.
  const gen other = a;
  a *= gen(2);
  EXPECT_EQ(big_text(other), "1099511627776");
  EXPECT_EQ(big_text(a), "2199023255552");
  EXPECT_NE(a.ref, other.ref);
}

TEST(MulInPlace, OtherPairsTakeTheGeneralProduct) {
  gen a = x();
  a *= y();
  EXPECT_TRUE(same(a, product({x(), y()})));
}

// ---------------------------------------------------------------------------
// gen_mul_into

TEST(MulInto, ReusesTheResultStorage) {
  gen c(0.0);
  gen_mul_into(gen(1.5), gen(2.0), c);
  EXPECT_TRUE(same(c, gen(3.0)));

  gen i(7);
  gen_mul_into(gen(-6), gen(7), i);
  EXPECT_TRUE(same(i, gen(-42)));
  // 2^32 no longer fits an immediate, so the result variable changes its type from the one it held
  // before the call.
  gen_mul_into(gen(65536), gen(65536), i);
  ASSERT_EQ(i.type, _BIGINT);
  EXPECT_EQ(big_text(i), "4294967296");

  // An unshared big result keeps its storage and stays big, even for 0.
  gen b = big("1099511627776");
  const ref_counted* storage = b.ref;
  // Unlike the *= form, this road does not shrink the value afterwards. A zero may therefore come
  // back as a big integer, and callers must not take the type tag as a sign of size.
  gen_mul_into(gen(0), big("123456789012345678901"), b);
  ASSERT_EQ(b.type, _BIGINT);
  EXPECT_EQ(b.ref, storage);
  EXPECT_EQ(big_text(b), "0");
  gen_mul_into(big("123456789012345678901"), gen(-2), b);
  EXPECT_EQ(b.ref, storage);
  EXPECT_EQ(big_text(b), "-246913578024691357802");
  gen_mul_into(big("4294967296"), big("4294967296"), b);
  EXPECT_EQ(big_text(b), "18446744073709551616");
  // The result may be an operand.
  gen_mul_into(gen(3), b, b);
  // This is 3 * 2^64, formed while b is both the right operand and the destination.
  EXPECT_EQ(big_text(b), "55340232221128654848");
  // Two immediates into a big result: the ordinary narrowed product.
  gen_mul_into(gen(6), gen(7), b);
  EXPECT_TRUE(same(b, gen(42)));
}

TEST(MulInto, ASharedResultIsReplacedNotChanged) {
  gen c = big("1099511627776");
  const gen other = c;
  gen_mul_into(gen(2), gen(3), c);
  EXPECT_TRUE(same(c, gen(6)));
  EXPECT_EQ(big_text(other), "1099511627776");
  // By now c holds the immediate 6, so there is no big storage left to reuse.
  gen_mul_into(gen(0), big("1099511627776"), c);
  EXPECT_TRUE(same(c, gen(0)));  // through gen_mul: narrowed
}

// ---------------------------------------------------------------------------
// Powers by squaring

TEST(MulPowBySquaring, SquaresThenMultipliesOnTheRight) {
  gen out;
  gen_pow_by_squaring(traced("x"), 5, out);
  // The bits of the exponent are taken from the top. For 5, binary 101, x is squared, squared
  // again for the 0 bit, then squared no further but multiplied by x for the last 1.
  EXPECT_EQ(trace_number::text_of(out), "(((x*x)*(x*x))*x)");
  gen_pow_by_squaring(traced("x"), 1, out);
  EXPECT_EQ(trace_number::text_of(out), "x");
  // 13 is binary 1101, so the powers run 3, 27, 729 and 1594323, with exponents 1, 3, 6 and 13.
  gen_pow_by_squaring(gen(3), 13, out);
  EXPECT_TRUE(same(out, gen(1594323)));
  gen_pow_by_squaring(gen(-2), 63, out);
  EXPECT_EQ(big_text(out), "-9223372036854775808");
  // The result may be the base itself.
  gen base(2);
  // 10 is binary 1010, so the value passes through 2, 4, 32 and 1024. The step from 4 to 32 still
  // needs the original 2, which must survive although the output is the same variable.
  gen_pow_by_squaring(base, 10, base);
  EXPECT_TRUE(same(base, gen(1024)));
}

TEST(MulPowBySquaring, ZeroExponentIsRefused) {
  gen out;
  // An exponent of zero raises an error instead of giving 1, so callers have to deal with it
  // beforehand.
  EXPECT_EQ(error_text([&] { gen_pow_by_squaring(gen(2), 0, out); }), "Pow Error: Bad Argument Value");
}

// ---------------------------------------------------------------------------
// Squared modulus

TEST(MulNorm2, RealAndComplexNumbers) {
  // For a complex number this is the sum of the squared parts, 9 + 16 = 25, with no square root
  // taken. Real numbers are simply squared and keep their kind: integers stay exact and doubles
  // stay doubles.
  EXPECT_TRUE(same(gen_norm2(complex(gen(3), gen(4)), nullptr), gen(25)));
  EXPECT_TRUE(same(gen_norm2(gen(-7), nullptr), gen(49)));
  EXPECT_TRUE(same(gen_norm2(gen(-2.5), nullptr), gen(6.25)));
  EXPECT_EQ(big_text(gen_norm2(big("-4294967296"), nullptr)), "18446744073709551616");
}

TEST(MulHelpers, LongFloatIntegerPartLeavesOtherValuesAlone) {
  EXPECT_TRUE(same(long_float_integer_part(gen(7), nullptr), gen(7)));
  // A double is not a long float, so 2.5 keeps its fraction here.
  EXPECT_TRUE(same(long_float_integer_part(gen(2.5), nullptr), gen(2.5)));
  EXPECT_TRUE(same(long_float_integer_part(list({x(), gen(1)}, VECT_SEQUENCE), nullptr),
                   list({x(), gen(1)}, VECT_SEQUENCE)));
}

// ---------------------------------------------------------------------------
// Interruption

TEST(MulInterruption, TheDispatcherPollsEvery256thCallAndTheFastPathNever) {
  // Setting the flag by hand stands for a pending Ctrl-C, and it stays pending for both loops
  // below.
  ctrl_c_flag = 1;
  // A thousand calls span several polling intervals. If this road polled, the exception would
  // escape here and fail the test.
  for (int i = 0; i < 1000; ++i) gen_mul(gen(2), gen(3));
  std::string stopped;
  // Earlier tests leave the call counter at an unknown position, but 256 calls in a row must cross
  // a polling point. The loop ends as soon as a message has been caught.
  for (int i = 0; i < 256 && stopped.empty(); ++i) {
    try {
      gen_mul(gen(2.0), gen(3.0));
    } catch (const std::runtime_error& e) {
      stopped = e.what();
    }
  }
  // The flag is global, so leaving it set would interrupt products in tests that run later in the
  // same process.
  ctrl_c_flag = 0;
  EXPECT_EQ(stopped, "Stopped by Ctrl-C");
}

}  // namespace
}  // namespace zarn
