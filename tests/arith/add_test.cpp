/*
 * Checks addition and subtraction of algebra values through the plain functions, the operators,
 * the in-place forms and the symbolic and polynomial routines beneath them. Tables pair a
 * computation with a structural text of its result, so a value with the right amount but the wrong
 * type or list subtype still fails. Operands run from integers and floats through lists, strings,
 * symbolic nodes and polynomials to modular and user-defined numbers. The interruption tests share
 * global counters and flags with the arithmetic code, so they set the counter before use and clear
 * the flags afterwards.
 */
#include "arith/add.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "arith/dispatch.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "prog/commands.h"
#include "session/interrupt.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/payloads.h"
#include "precision_fixture.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// A compact structural text of the values these tests build: integers in
// decimal, big integers as big:N, doubles as d:X, lists as [..] followed by
// #subtype when it is not 0, nodes as name(argument) or name[..].
std::string show(const gen& g) {
  // The representation is part of the text: an immediate five shows as 5, a big integer five as
  // big:5 and a double five as d:5. A result that was not narrowed is thus told apart from one
  // that was.
  std::ostringstream out;
  switch (g.type) {
    case _SMALLINT_: out << g.val; break;
    // Seventeen significant digits distinguish any two different doubles. The setting stays on
    // this stream alone, since each recursive call builds its own.
    case _DOUBLE_: out.precision(17); out << "d:" << g.dbl; break;
    case _BIGINT: {
      // Given a null buffer, GMP allocates the digit text itself, and the pointer goes straight on
      // to gmp_text.
      out << "big:" << gmp_text(mpz_get_str(nullptr, 10, gen_mpz(g)));
      break;
    }
    // The precision in bits comes before the value, so lf60:1.75 checks both at once.
    case _LONGFLOAT: out << "lf" << g.lf().precision() << ":" << g.lf().to_double(); break;
    case _COMPLEX: out << "(" << show(g.pair()[0]) << "," << show(g.pair()[1]) << ")"; break;
    case _POLYNOME: {
      out << "poly{";
      bool first = true;
      for (const monomial& m : g.poly().coord) {
        if (!first) out << ",";
        first = false;
        out << show(m.coeff) << "@";
        // Exponents follow the @ with no separator, which is unambiguous for the one-variable
        // polynomials used here: 3x + 2 shows as poly{3@1,2@0}.
        for (short e : m.index.exponents()) out << e;
      }
      out << "}";
      break;
    }
    case _IDNT: out << g.idnt().name; break;
    case _VECT: {
      out << "[";
      const vecteur& v = g.vect();
      for (std::size_t i = 0; i < v.size(); ++i) out << (i ? "," : "") << show(v[i]);
      out << "]";
      // Subtype 0 leaves no mark, so an expected text without # also asserts that the result is a
      // plain list.
      if (g.subtype) out << "#" << g.subtype;
      break;
    }
    case _SYMB: {
      const gen& arg = g.symb().argument;
      out << g.symb().operation.name();
      // A list argument brings its own brackets and subtype: a sum of x and y shows as +[x,y],
      // while sin of a shows as sin(a).
      if (arg.type == _VECT)
        out << show(arg);
      else
        out << "(" << show(arg) << ")";
      break;
    }
    case _STRING: out << '"' << g.str() << '"'; break;
    case _FRAC: out << "frac(" << show(g.frac().num) << "/" << show(g.frac().den) << ")"; break;
    case _MODULAR: out << "mod(" << show(g.pair()[0]) << "," << show(g.pair()[1]) << ")"; break;
    // A type without a case above still yields a text, its type number, so an unexpected result
    // fails the comparison readably.
    default: out << "tag" << g.type; break;
  }
  return out.str();
}

gen id(char c) { return letter_gen(c); }
gen relation(const function_ref& op, const gen& a, const gen& b) { return gen_symbolic2(op, a, b); }
// The bounds are stored as a sequence, which is why interval results below end in #1. Tests of
// malformed intervals build the node directly and bypass this helper.
gen interval(const gen& low, const gen& high) {
  return gen_symbolic(fn_interval, gen_from_vecteur(vecteur_of2(low, high), VECT_SEQUENCE));
}

// Polynomials in one variable ordered by decreasing degree (plex), the
// constant last.
gen poly1_by_degree(std::initializer_list<std::pair<gen, short>> monomials) {
  // Monomials are appended exactly in the order given, with no sorting or merging, so the caller
  // must list decreasing degrees and no degree twice.
  polynome p(1);
  for (const auto& m : monomials) p.coord.emplace_back(m.first, index_m(index_t{m.second}));
  return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
}

// The computation is a callable, so it runs inside the checking loop, next to the label that names
// it on failure. Lambdas capturing by reference rely on the locals of the test, which outlive the
// table.
struct Case {
  const char* what;
  std::function<gen()> compute;
  const char* expected;
};

// The expectation is not fatal, so one wrong row does not hide the results of the rows after it.
void check_cases(const Case* cases, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(show(cases[i].compute()), cases[i].expected) << cases[i].what;
}

// N is deduced from the array, so rows can be added to a table without maintaining a count.
template <std::size_t N>
void check_cases(const Case (&cases)[N]) {
  check_cases(cases, N);
}

// ---------------------------------------------------------------------------
// Integers

TEST(AddIntegers, ImmediatesOverflowIntoBigIntegersAndNarrowBack) {
  // The two immediates are the ends of a symmetric range. Subtracting 1 from -2147483647 gives
  // -2147483648, which would fit in 32 bits, yet the plain form must return it as a big integer.
  // Results of big operands are narrowed whenever they fall back into the range: 5 - 2147483650
  // gives the immediate -2147483645.
  const gen max_int(2147483647), min_imm(-2147483647);
  const Case cases[] = {
      {"small sum", [] { return gen_add(gen(5), gen(-7)); }, "-2"},
      {"max + 1", [&] { return gen_add(max_int, gen(1)); }, "big:2147483648"},
      {"-max - 1 is big", [&] { return gen_sub(min_imm, gen(1)); }, "big:-2147483648"},
      {"max + max", [&] { return gen_add(max_int, max_int); }, "big:4294967294"},
      {"2^31 - 1 narrows", [] { return gen_add(big("2147483648"), gen(-1)); }, "2147483647"},
      {"-1 + 2^31 narrows", [] { return gen_add(gen(-1), big("2147483648")); }, "2147483647"},
      {"big + big narrows", [] { return gen_add(big("1099511627776"), big("-1099511627771")); }, "5"},
      {"big + big", [] { return gen_add(big("99999999999999999999"), big("1")); }, "big:100000000000000000000"},
      {"int - big", [] { return gen_sub(gen(5), big("1099511627776")); }, "big:-1099511627771"},
      {"int - big narrows", [] { return gen_sub(gen(5), big("2147483650")); }, "-2147483645"},
      {"big - int", [] { return gen_sub(big("2147483648"), gen(1)); }, "2147483647"},
      {"big - negative int", [] { return gen_sub(big("2147483648"), gen(-5)); }, "big:2147483653"},
      {"big - big", [] { return gen_sub(big("1099511627776"), big("1099511627770")); }, "6"},
      // The immediate -2147483648 (left by -=) has no negation in 32 bits.
      {"big + int_min", [] { return gen_add(big("4294967296"), gen(-2147483647 - 1)); }, "big:2147483648"},
      {"big - int_min", [] { return gen_sub(big("0"), gen(-2147483647 - 1)); }, "big:2147483648"},
      {"int_min - big", [] { return gen_sub(gen(-2147483647 - 1), big("-2147483648")); }, "0"},
  };
  // For the rows with the smallest 32-bit value, the correct result of 0 - (-2147483648) is
  // 2147483648, one more than an int can hold, so the magnitude has to be formed in a wider type.
  check_cases(cases);
}

TEST(AddIntegers, InPlaceFormsKeepThe32BitRangeAndUpdateUnsharedBigIntegers) {
  gen a(-2147483647);
  // The in-place form goes by what fits in 32 bits: this step reaches -2147483648 and stays
  // immediate, and the next one reaches -2147483649 and has to become big.
  a -= gen(1);
  EXPECT_EQ(a.type, _SMALLINT_);  // unlike gen_sub, which gives a big integer
  EXPECT_EQ(a.val, -2147483647 - 1);
  a -= gen(1);
  EXPECT_EQ(show(a), "big:-2147483649");

  gen b = big("1099511627776");  // 2^40
  // The new value is both stored in b and returned. Here 1099511627776 - 1099511627771 leaves 5,
  // which is narrowed in both places.
  const gen returned = gen_sub_inplace(b, big("1099511627771"), nullptr);
  EXPECT_EQ(show(b), "5");
  EXPECT_EQ(show(returned), "5");

  gen c = big("1099511627776");
  // The payload address is remembered so that an update in place can be told from a fresh
  // allocation holding the same number.
  const ref_counted* storage = c.ref;
  c += big("1");
  EXPECT_EQ(c.ref, storage);  // unshared: GMP updated its own integer
  EXPECT_EQ(show(c), "big:1099511627777");
  c += gen(-1099511);
  EXPECT_EQ(c.ref, storage);
  // Subtracting the smallest 32-bit value adds 2147483648: 1099511627777 - 1099511 is
  // 1099510528266, and with the addition it becomes 1101658011914.
  c -= gen(-2147483647 - 1);
  EXPECT_EQ(show(c), "big:1101658011914");

  // A shared payload is not touched: the other holder keeps its value.
  gen d = big("1099511627776");
  // The copy makes a second owner of the payload, so the following addition must give d new
  // storage instead of writing into the common one.
  const gen holder = d;
  d += gen(1);
  EXPECT_EQ(show(holder), "big:1099511627776");
  EXPECT_EQ(show(d), "big:1099511627777");
  EXPECT_NE(d.ref, holder.ref);

  gen e = big("2147483648");
  // Source and destination are the same object here, so the operand must not be altered before it
  // has been read: 2147483648 twice is 4294967296.
  e += e;  // aliasing of target and operand
  EXPECT_EQ(show(e), "big:4294967296");
}

TEST(AddIntegers, OperatorsAreThePlainForms) {
  gen a(3);
  EXPECT_EQ(show(a + gen(4)), "7");
  EXPECT_EQ(show(a - gen(4)), "-1");
  // The steps cross the immediate boundary both ways: 3 + 2147483647 becomes the big integer
  // 2147483650, and taking 3 away returns to the immediate 2147483647. The default-context
  // functions then repeat the crossing, which also shows that they store into a, since the second
  // starts from the result of the first.
  a += gen(2147483647);
  EXPECT_EQ(show(a), "big:2147483650");
  a -= gen(3);
  EXPECT_EQ(show(a), "2147483647");
  EXPECT_EQ(show(gen_add_inplace_default_ctx(a, gen(1))), "big:2147483648");
  EXPECT_EQ(show(gen_sub_inplace_default_ctx(a, gen(1))), "2147483647");
}

// ---------------------------------------------------------------------------
// Doubles, long floats, complex numbers

TEST(AddNumbers, DoublesAbsorbIntegers) {
  // A double operand makes the result a double on either side, for immediates and big integers
  // alike. The values are exact in binary, 4294967296.5 included, so the texts can be compared
  // without a tolerance.
  const Case cases[] = {
      {"int + double", [] { return gen_add(gen(1), gen(0.5)); }, "d:1.5"},
      {"double + int", [] { return gen_add(gen(0.5), gen(1)); }, "d:1.5"},
      {"double - int", [] { return gen_sub(gen(0.5), gen(2)); }, "d:-1.5"},
      {"int - double", [] { return gen_sub(gen(2), gen(0.5)); }, "d:1.5"},
      {"double + big", [] { return gen_add(gen(0.5), big("4294967296")); }, "d:4294967296.5"},
      {"big + double", [] { return gen_add(big("4294967296"), gen(0.5)); }, "d:4294967296.5"},
      {"big - double", [] { return gen_sub(big("4294967296"), gen(0.5)); }, "d:4294967295.5"},
      {"double - big", [] { return gen_sub(gen(0.5), big("4294967296")); }, "d:-4294967295.5"},
      {"double - double", [] { return gen_sub(gen(0.25), gen(1.0)); }, "d:-0.75"},
  };
  check_cases(cases);
  // The compound operators must agree with the plain forms: 1.5 + 2 - 0.25 is 3.25.
  gen d(1.5);
  d += gen(2.0);
  d -= gen(0.25);
  EXPECT_EQ(show(d), "d:3.25");
}

class AddLongFloats : public PrecisionRestoringTest {};

TEST_F(AddLongFloats, TwoLongFloatsKeepTheSmallerPrecisionAndDoublesWin) {
  mpfr_t m;
  mpfr_init2(m, 100);
  mpfr_set_d(m, 1.25, MPFR_RNDN);
  const gen a = gen_from_real_object(real_object(m));
  // Changing the precision discards the value of m, so it is assigned again below. The number a
  // must by now hold storage of its own, since m is reused here and cleared before a is added.
  mpfr_set_prec(m, 60);
  mpfr_set_d(m, 0.5, MPFR_RNDN);
  const gen b = gen_from_real_object(real_object(m));
  mpfr_clear(m);
  // Precisions of 100 and 60 bits combine to 60, because the extra bits of one operand mean
  // nothing beside the shorter one.
  EXPECT_EQ(show(gen_add(a, b)), "lf60:1.75");
  EXPECT_EQ(show(gen_sub(a, b)), "lf60:0.75");
  // A double operand on either side brings the result down to a plain double, whatever the
  // precision of the long float.
  EXPECT_EQ(show(gen_add(a, gen(2.0))), "d:3.25");
  EXPECT_EQ(show(gen_add(gen(2.0), a)), "d:3.25");
  EXPECT_EQ(show(gen_sub(gen(2.0), a)), "d:0.75");
  EXPECT_EQ(show(gen_sub(a, gen(0.25))), "d:1");
}

TEST(AddNumbers, ComplexPartsAddAndNarrow) {
  // The pair holds the real part, then the imaginary part. Each is computed by itself, so one sum
  // can mix a double or big real part with an integer imaginary part. A zero real part keeps the
  // pair, as in (0,2), but a zero imaginary part reduces it: 1+2i plus 2-2i is the plain integer
  // 3.
  const gen z = gen_from_complex_int(1, 2);
  const Case cases[] = {
      {"complex + int", [&] { return gen_add(z, gen(3)); }, "(4,2)"},
      {"int + complex", [&] { return gen_add(gen(3), z); }, "(4,2)"},
      {"double + complex", [&] { return gen_add(gen(0.5), z); }, "(d:1.5,2)"},
      {"complex + big", [&] { return gen_add(z, big("2147483648")); }, "(big:2147483649,2)"},
      {"complex - int", [&] { return gen_sub(z, gen(1)); }, "(0,2)"},
      {"complex + complex", [&] { return gen_add(z, gen_from_complex_int(2, 5)); }, "(3,7)"},
      {"imaginary parts cancel", [&] { return gen_add(z, gen_from_complex_int(2, -2)); }, "3"},
      {"complex - itself", [&] { return gen_sub(z, gen_from_complex_int(1, 2)); }, "0"},
      {"int - complex", [&] { return gen_sub(gen(5), z); }, "(4,-2)"},
  };
  check_cases(cases);
}

// ---------------------------------------------------------------------------
// Lists

TEST(AddLists, ElementWiseWithTheSubtypeRules) {
  // Lengths may differ: the missing elements count as zero, so a - b ends in -30. The subtype
  // rules are not symmetric: a plain list plus a sequence takes the sequence subtype, while the
  // difference keeps that of the left operand. Two points combine to a plain list, as a vector
  // between them would. In a graphic record the list is added to the first element alone, and the
  // 7 stays.
  const gen a = list({gen(1), gen(2)});
  const gen b = list({gen(10), gen(20), gen(30)});
  const gen p = list({gen(1), gen(2)}, VECT_POINT);
  const gen q = list({gen(3), gen(4)}, VECT_POINT);
  const Case cases[] = {
      {"longer tail kept", [&] { return gen_add(a, b); }, "[11,22,30]"},
      {"tail of b negated", [&] { return gen_sub(a, b); }, "[-9,-18,-30]"},
      {"tail of a kept", [&] { return gen_sub(b, a); }, "[9,18,30]"},
      {"two points give a list", [&] { return gen_add(p, q); }, "[4,6]"},
      {"point minus point", [&] { return gen_sub(q, p); }, "[2,2]"},
      {"point plus list keeps point", [&] { return gen_add(p, a); }, "[2,4]#20"},
      {"list plus point takes point", [&] { return gen_add(a, p); }, "[2,4]#20"},
      {"sequence subtype from the right", [&] { return gen_add(a, list({gen(1)}, VECT_SEQUENCE)); }, "[2,2]#1"},
      {"difference keeps the left subtype", [&] { return gen_sub(a, list({gen(1)}, VECT_SEQUENCE)); }, "[0,2]"},
      {"graphic record shifts its geometry",
       [&] { return gen_add(list({list({gen(1), gen(2)}), gen(7)}, VECT_PNT), a); }, "[[2,4],7]#8"},
      {"graphic record minus a list",
       [&] { return gen_sub(list({list({gen(1), gen(2)}), gen(7)}, VECT_PNT), a); }, "[[0,0],7]#8"},
  };
  check_cases(cases);
}

TEST(AddLists, ScalarsAddToTheConstantOrTheDiagonal) {
  // An ordinary list is treated as coefficients with the constant last, so [1,2,3] + 1 changes
  // just the 3 and marks the result with subtype 10. If nothing but zero remains, or the list was
  // empty, a scalar comes back. A square matrix gets the scalar on its diagonal instead. In the 1
  // by 2 matrix the last element is the row [1,2], so the same rule is applied again inside it and
  // gives [1,3].
  const Case cases[] = {
      {"coefficient list", [] { return gen_add(list({gen(1), gen(2), gen(3)}), gen(1)); }, "[1,2,4]#10"},
      {"scalar first", [] { return gen_add(gen(1), list({gen(1), gen(2), gen(3)})); }, "[1,2,4]#10"},
      {"square matrix", [] { return gen_add(list({list({gen(1), gen(2)}), list({gen(3), gen(4)})}), gen(1)); },
       "[[2,2],[3,5]]"},
      {"non-square matrix is a list",
       [] { return gen_add(list({list({gen(1), gen(2)})}), gen(1)); }, "[[1,3]#10]#10"},
      {"cancelling constant", [] { return gen_add(list({gen(5)}), gen(-5)); }, "0"},
      {"zero leaves the list", [] { return gen_add(list({gen(5)}, VECT_SET), gen(0)); }, "[5]#2"},
      {"empty list", [] { return gen_add(list({}), gen(3)); }, "3"},
      {"group element-wise", [] { return gen_add(list({gen(1), gen(2)}, VECT_GROUP), gen(5)); }, "[6,7]#5"},
      {"group plus a list", [] { return gen_add(list({gen(1)}, VECT_GROUP), list({gen(0), gen(5)})); }, "[[0,6]#10]#5"},
      {"point element-wise", [] { return gen_add(list({gen(1), gen(2)}, VECT_POINT), gen(5)); }, "[6,7]#20"},
      {"graphic record", [] { return gen_add(list({gen(1), gen(2), gen(3)}, VECT_PNT), gen(5)); }, "[6,2,3]#8"},
      {"list minus scalar", [] { return gen_sub(list({gen(1), gen(2)}), gen(5)); }, "[1,-3]#10"},
      {"scalar minus list", [] { return gen_sub(gen(5), list({gen(1), gen(2)})); }, "[-1,3]#10"},
  };
  // Scalar minus list negates the other coefficients too: 5 - [1,2] is [-1,3]. Groups and points
  // are exempt from the constant rule and take the scalar in each element. When a group meets a
  // list, every element adds the whole list: 1 + [0,5] gives [0,6].
  check_cases(cases);
}

// ---------------------------------------------------------------------------
// Strings

TEST(AddStrings, ConcatenateWithThePrintedOtherOperand) {
  // One string operand is enough to turn a sum into concatenation, in operand order, with the
  // other operand printed without added spaces. A difference has no textual meaning and leaves the
  // left string as it was.
  const Case cases[] = {
      {"string + string", [] { return gen_add(str("ab"), str("cd")); }, "\"abcd\""},
      {"string + int", [] { return gen_add(str("x="), gen(3)); }, "\"x=3\""},
      {"int + string", [] { return gen_add(gen(3), str("a")); }, "\"3a\""},
      {"string + identifier", [] { return gen_add(str("a="), x()); }, "\"a=x\""},
      {"identifier + string", [] { return gen_add(x(), str("!")); }, "\"x!\""},
      {"string - int", [] { return gen_sub(str("ab"), gen(3)); }, "\"ab\""},
      {"string - string", [] { return gen_sub(str("ab"), str("cd")); }, "\"ab\""},
  };
  check_cases(cases);
}

// ---------------------------------------------------------------------------
// Identifiers and nodes

TEST(AddSymbolic, SumsKeepTheOrderOfTheRulesAndFlatten) {
  const gen a = id('a'), b = id('b'), c = id('c'), d = id('d');
  // Sums are built directly from their terms, so the expected texts show what the addition did to
  // them and not how the operands were read.
  const gen ab = sum({a, b}), cd = sum({c, d});
  const gen sin_a = gen_symbolic(fn_sin, a);
  const Case cases[] = {
      {"x + y", [] { return gen_add(x(), y()); }, "+[x,y]"},
      {"y + x", [] { return gen_add(y(), x()); }, "+[y,x]"},
      {"x + x", [] { return gen_add(x(), x()); }, "+[x,x]"},
      {"x + 0", [] { return gen_add(x(), gen(0)); }, "x"},
      {"0 + x", [] { return gen_add(gen(0), x()); }, "x"},
      {"x + 2", [] { return gen_add(x(), gen(2)); }, "+[x,2]"},
      {"2 + x", [] { return gen_add(gen(2), x()); }, "+[2,x]"},
      {"sum + sum", [&] { return gen_add(ab, cd); }, "+[a,b,c,d]"},
      {"identifier + sum", [&] { return gen_add(a, cd); }, "+[a,c,d]"},
      {"node + sum", [&] { return gen_add(sin_a, cd); }, "+[c,d,sin(a)]"},
      {"sum + node", [&] { return gen_add(cd, sin_a); }, "+[c,d,sin(a)]"},
      {"node + node", [&] { return gen_add(sin_a, sin_a); }, "+[sin(a),sin(a)]"},
      {"sum + 1", [&] { return gen_add(ab, gen(1)); }, "+[a,b,1]"},
      {"(a - 1) + 1", [&] { return gen_add(sum({a, gen(-1)}), gen(1)); }, "a"},
      {"(a + b - 1) + 1", [&] { return gen_add(sum({a, b, gen(-1)}), gen(1)); }, "+[a,b]"},
      {"sorted mark kept when -1 drops",
       [&] { return gen_add(sum({a, b, gen(-1)}, VECT_SORTED), gen(1)); }, "+[a,b]#19"},
      {"sorted mark lost when appending", [&] { return gen_add(sum({a, b}, VECT_SORTED), c); }, "+[a,b,c]"},
      {"x + (-x)", [] { return gen_add(x(), neg(x())); }, "0"},
      {"(-x) + x", [] { return gen_add(neg(x()), x()); }, "0"},
  };
  // Like terms are not collected: x + x stays a two-term sum, but a term and its exact negation
  // cancel. An identifier goes in front of a sum, whereas another node goes behind it. Adding 1 to
  // a sum ending in -1 removes that term, and if a single term is left it is returned bare, so (a
  // - 1) + 1 is a and not a one-term sum.
  check_cases(cases);
}

TEST(AddSymbolic, DifferencesAreSumsWithNegatedTerms) {
  const gen a = id('a'), b = id('b'), c = id('c'), d = id('d');
  // Subtracting a sum negates its terms one by one and keeps the result flat, so ab - cd has four
  // terms and no nested sum.
  const gen ab = sum({a, b}), cd = sum({c, d});
  const gen sin_a = gen_symbolic(fn_sin, a);
  const Case cases[] = {
      {"x - y", [] { return gen_sub(x(), y()); }, "+[x,-(y)]"},
      {"x - 3", [] { return gen_sub(x(), gen(3)); }, "+[x,-3]"},
      {"3 - x", [] { return gen_sub(gen(3), x()); }, "+[3,-(x)]"},
      {"x - x", [] { return gen_sub(x(), x()); }, "0"},
      {"x - 0", [] { return gen_sub(x(), gen(0)); }, "x"},
      {"0 - x", [] { return gen_sub(gen(0), x()); }, "-(x)"},
      {"sin(a) - sin(a)", [&] { return gen_sub(sin_a, gen_symbolic(fn_sin, a)); }, "0"},
      {"sum - sum", [&] { return gen_sub(ab, cd); }, "+[a,b,-(c),-(d)]"},
      {"node - sum", [&] { return gen_sub(sin_a, cd); }, "+[-(c),-(d),sin(a)]"},
      {"sum - node", [&] { return gen_sub(ab, sin_a); }, "+[a,b,-(sin(a))]"},
      {"identifier - sum", [&] { return gen_sub(a, cd); }, "+[-(c),-(d),a]"},
      {"sum - identifier", [&] { return gen_sub(ab, c); }, "+[a,b,-(c)]"},
  };
  // Numbers are negated directly, giving -3, while symbols are wrapped in a negation node. Unlike
  // in a sum, the identifier ends up last when a sum is subtracted from it. Equal operands give 0
  // even when they are separately built nodes, as with sin(a).
  check_cases(cases);
}

// ---------------------------------------------------------------------------
// undef and the infinities

TEST(AddSymbolic, UndefAndInfinities) {
  // The symbol infinity carries no sign, while the signed ones are nodes around it. Finite
  // operands are absorbed and undef wins over everything it meets. Infinite operands give a result
  // only if their signs agree after the subtraction is applied: +inf - -inf is +inf, but infinity
  // with +inf is undef because the unsigned one could point the other way.
  const gen inf = symbol_infinity, undef = symbol_undef;
  const Case cases[] = {
      {"undef + x", [&] { return gen_add(undef, x()); }, "undef"},
      {"x + undef", [&] { return gen_add(x(), undef); }, "undef"},
      {"infinity + x", [&] { return gen_add(inf, x()); }, "infinity"},
      {"x + infinity", [&] { return gen_add(x(), inf); }, "infinity"},
      {"infinity + undef", [&] { return gen_add(inf, undef); }, "undef"},
      {"+inf + 1", [&] { return gen_add(plus_infinity, gen(1)); }, "+(infinity)"},
      {"1 + -inf", [&] { return gen_add(gen(1), minus_infinity); }, "-(infinity)"},
      {"+inf + +inf", [&] { return gen_add(plus_infinity, plus_infinity); }, "+(infinity)"},
      {"+inf + -inf", [&] { return gen_add(plus_infinity, minus_infinity); }, "undef"},
      {"infinity + +inf", [&] { return gen_add(inf, plus_infinity); }, "undef"},
      {"+inf - -inf", [&] { return gen_sub(plus_infinity, minus_infinity); }, "+(infinity)"},
      {"-inf - +inf", [&] { return gen_sub(minus_infinity, plus_infinity); }, "-(infinity)"},
      {"+inf - +inf", [&] { return gen_sub(plus_infinity, plus_infinity); }, "undef"},
      {"+inf - 5", [&] { return gen_sub(plus_infinity, gen(5)); }, "+(infinity)"},
      {"5 - +inf", [&] { return gen_sub(gen(5), plus_infinity); }, "-(infinity)"},
      {"infinity - infinity", [&] { return gen_sub(inf, inf); }, "undef"},
      {"x - undef", [&] { return gen_sub(x(), undef); }, "undef"},
  };
  check_cases(cases);
}

// The sum of two unsigned infinities has one answer whichever road computes
// it: the dispatch of two identifiers and the symbolic sum agree.
TEST(AddSymbolic, InfinityPlusInfinityIsTheSameOnEveryPath) {
  const gen inf = symbol_infinity, undef = symbol_undef;
  // These operands are all identifiers, infinity and undef included, so the fixed key of two
  // identifiers given to the dispatcher below describes each pair correctly.
  const std::pair<gen, gen> pairs[] = {{inf, inf}, {inf, undef}, {undef, inf}, {inf, x()}, {x(), inf}};
  for (const auto& p : pairs) {
    const std::string dispatched = show(gen_add(p.first, p.second));
    EXPECT_EQ(dispatched, show(gen_add_symbolic(p.first, p.second, nullptr)))
        << show(p.first) << " + " << show(p.second);
    EXPECT_EQ(dispatched, show(gen_add_dispatch(p.first, p.second, dispatch_key(_IDNT, _IDNT), nullptr)));
  }
  EXPECT_EQ(show(gen_add(inf, inf)), "undef");
  // The in-place operator is a further route to the same sum and must not leave the operand at
  // infinity.
  gen in_place = inf;
  in_place += inf;
  EXPECT_EQ(show(in_place), "undef");
  EXPECT_EQ(show(gen_sub(inf, inf)), show(gen_sub_symbolic(inf, inf, nullptr)));
}

// ---------------------------------------------------------------------------
// Relations and intervals

TEST(AddSymbolic, RelationsAddSideBySide) {
  // Left sides add to left sides and right sides to right sides, and a strict relation makes the
  // result strict. Two != say nothing about the sum: x = 0 and y = 3 satisfy x != 1 and y != 2,
  // yet x + y equals 1 + 2, so the result is undef. To subtract y < 2, it is negated to -2 < -y
  // and then added, which gives x - 2 < 1 - y.
  const Case cases[] = {
      {"equations", [] { return gen_add(relation(fn_equal, x(), gen(1)), relation(fn_equal, y(), gen(2))); },
       "=[+[x,y],3]"},
      {"inequality + value", [] { return gen_add(relation(fn_less, x(), gen(1)), gen(2)); }, "<[+[x,2],3]"},
      {"value + inequality", [] { return gen_add(gen(2), relation(fn_less, x(), gen(1))); }, "<[+[x,2],3]"},
      {"unequal + unequal", [] { return gen_add(relation(fn_unequal, x(), gen(1)), relation(fn_unequal, y(), gen(2))); },
       "undef"},
      {"> + >=", [] { return gen_add(relation(fn_greater, x(), gen(1)), relation(fn_greater_equal, y(), gen(2))); },
       ">[+[x,y],3]"},
      {">= + >", [] { return gen_add(relation(fn_greater_equal, x(), gen(1)), relation(fn_greater, y(), gen(2))); },
       ">[+[x,y],3]"},
      {"equation + inequality", [] { return gen_add(relation(fn_equal, x(), gen(1)), relation(fn_less, y(), gen(2))); },
       "<[+[x,y],3]"},
      {"inequality + equation", [] { return gen_add(relation(fn_less, y(), gen(2)), relation(fn_equal, x(), gen(1))); },
       "<[+[x,y],3]"},
      {"<= + <=", [] { return gen_add(relation(fn_less_equal, x(), gen(1)), relation(fn_less_equal, y(), gen(2))); },
       "<=[+[x,y],3]"},
      {"inequality - value", [] { return gen_sub(relation(fn_less, x(), gen(1)), gen(2)); }, "<[+[x,-2],-1]"},
      {"< - <", [] { return gen_sub(relation(fn_less, x(), gen(1)), relation(fn_less, y(), gen(2))); },
       "<[+[x,-2],+[1,-(y)]]"},
  };
  check_cases(cases);
}

// Two relations of different kinds with no rule of their own would exchange
// their operands forever: the sum stops with an error instead.
TEST(AddSymbolic, RelationsOfDifferentKindsRaiseInsteadOfRecursing) {
  // Both orders are listed for several pairs, because an exchange of operands could end in one
  // order and loop in the other. Even < with <= is refused, though both point the same way. In the
  // difference below the table, negating y <= 2 gives -2 <= -y, still of the kind <=, so the same
  // error appears.
  const std::pair<function_ref, function_ref> pairs[] = {
      {fn_less, fn_greater},     {fn_greater, fn_less},      {fn_less, fn_less_equal}, {fn_less_equal, fn_less},
      {fn_unequal, fn_less},     {fn_less, fn_unequal},      {fn_greater_equal, fn_less_equal},
      {fn_unequal, fn_greater},
  };
  for (const auto& p : pairs) {
    const gen a = relation(p.first, x(), gen(1)), b = relation(p.second, y(), gen(2));
    EXPECT_EQ(error_text([&] { gen_add(a, b); }), "Sum of relations of different kinds Error: Bad Argument Value")
        << p.first.name() << " with " << p.second.name();
  }
  // A difference of such relations goes through the sum of the negation.
  EXPECT_EQ(error_text([] { gen_sub(relation(fn_less, x(), gen(1)), relation(fn_less_equal, y(), gen(2))); }),
            "Sum of relations of different kinds Error: Bad Argument Value");
  // "=" with any relation, in either order, and two "!=" end at once.
  EXPECT_EQ(show(gen_add(relation(fn_equal, x(), gen(1)), relation(fn_unequal, y(), gen(2)))), "!=[+[x,y],3]");
  // The side of the equation comes first even though it was the right operand, hence y before x.
  // The relation that is not an equation decides the kind of the result.
  EXPECT_EQ(show(gen_add(relation(fn_unequal, x(), gen(1)), relation(fn_equal, y(), gen(2)))), "!=[+[y,x],3]");
}

// Both bounds move: [1,2] and [3,5] give [4,7], and a single value shifts each bound by the same
// amount. The operator name contains spaces, which is why the expected texts begin with one. An
// interval node whose argument is not a pair has no bounds to add, so it stays an ordinary term of
// a sum.
TEST(AddSymbolic, IntervalsAddTheirBounds) {
  const Case cases[] = {
      {"interval + interval", [] { return gen_add(interval(gen(1), gen(2)), interval(gen(3), gen(5))); },
       " .. [4,7]#1"},
      {"interval + value", [] { return gen_add(interval(gen(1), gen(2)), gen(5)); }, " .. [6,7]#1"},
      {"value + interval", [] { return gen_add(gen(5), interval(gen(1), gen(2))); }, " .. [6,7]#1"},
      {"identifier + interval", [] { return gen_add(x(), interval(gen(1), gen(2))); }, " .. [+[x,1],+[x,2]]#1"},
      // Without [low, high] arguments neither can absorb the other.
      {"malformed intervals",
       [] { return gen_add(gen_symbolic(fn_interval, x()), gen_symbolic(fn_interval, y())); }, "+[ .. (x), .. (y)]"},
      {"malformed + value", [] { return gen_add(gen_symbolic(fn_interval, x()), gen(2)); }, "+[ .. (x),2]"},
  };
  check_cases(cases);
}

TEST(AddSymbolic, UnitValuesWithTheSameUnitAddTheirValues) {
  // The unit is kept once and the values are added, so 2 and 3 of the unit m give 5 of it instead
  // of a sum of two nodes.
  const gen m = id('m');
  const gen a = gen_symbolic2(fn_unit, gen(2), m), b = gen_symbolic2(fn_unit, gen(3), m);
  EXPECT_EQ(show(gen_add(a, b)), "_[5,m]");
}

TEST(AddSymbolic, GraphicObjectsAddTheirGeometry) {
  // Adding two of these objects gives the bare result of their geometry, 5 + 7 = 12, without the
  // enclosing node. Adding a plain number keeps the node and the second entry and moves the
  // geometry alone, from 5 to 8.
  const gen a = gen_symbolic(fn_pnt, list({gen(5), gen(0)}, VECT_PNT));
  const gen b = gen_symbolic(fn_pnt, list({gen(7), gen(0)}, VECT_PNT));
  EXPECT_EQ(show(gen_add(a, b)), "12");
  EXPECT_EQ(show(gen_sub(a, b)), "-2");
  EXPECT_EQ(show(gen_add(a, gen(3))), "pnt[8,0]#8");
  EXPECT_EQ(show(gen_add(gen(3), a)), "pnt[8,0]#8");
  EXPECT_EQ(show(gen_sub(a, gen(3))), "pnt[2,0]#8");
}

// ---------------------------------------------------------------------------
// Polynomials

TEST(AddPolynomials, ScalarsChangeOnlyTheConstantTerm) {
  // One polynomial has a constant term and the other has none, so the tests cover both changing an
  // existing last monomial and appending a new one.
  const gen p = poly1_by_degree({{gen(3), 1}, {gen(2), 0}});  // 3x + 2
  const gen q = poly1_by_degree({{gen(3), 1}});                // 3x
  const Case cases[] = {
      {"p + 0", [&] { return gen_add(p, gen(0)); }, "poly{3@1,2@0}"},
      {"p + 0.0", [&] { return gen_add(p, gen(0.0)); }, "poly{3@1,2@0}"},
      {"p + 1", [&] { return gen_add(p, gen(1)); }, "poly{3@1,3@0}"},
      {"1 + p", [&] { return gen_add(gen(1), p); }, "poly{3@1,3@0}"},
      {"p + big", [&] { return gen_add(p, big("4294967296")); }, "poly{3@1,big:4294967298@0}"},
      {"constant cancels", [&] { return gen_add(p, gen(-2)); }, "poly{3@1}"},
      {"q + 2", [&] { return gen_add(q, gen(2)); }, "poly{3@1,2@0}"},
      {"p - 2", [&] { return gen_sub(p, gen(2)); }, "poly{3@1}"},
      {"q - 2 appends -2", [&] { return gen_sub(q, gen(2)); }, "poly{3@1,-2@0}"},
      {"p - 0", [&] { return gen_sub(p, gen(0)); }, "poly{3@1,2@0}"},
      {"constant collapses", [] { return gen_add(poly1_by_degree({{gen(5), 0}}), gen(1)); }, "6"},
      {"constant to zero", [] { return gen_add(poly1_by_degree({{gen(5), 0}}), gen(-5)); }, "0"},
      {"constant minus itself", [] { return gen_sub(poly1_by_degree({{gen(5), 0}}), gen(5)); }, "0"},
      {"empty + empty stays a polynome", [] { return gen_add(poly1_by_degree({}), poly1_by_degree({})); }, "poly{}"},
      {"empty + q", [&] { return gen_add(poly1_by_degree({}), q); }, "poly{3@1}"},
      {"q + empty", [&] { return gen_add(q, poly1_by_degree({})); }, "poly{3@1}"},
      {"q - empty", [&] { return gen_sub(q, poly1_by_degree({})); }, "poly{3@1}"},
  };
  // A constant term that becomes zero is removed, so 3x + 2 with -2 leaves one monomial. A
  // polynomial reduced to its constant collapses to a scalar, 6 or 0, when a scalar was added. The
  // sum of two empty polynomials stays an empty polynomial.
  check_cases(cases);
  // Only an exact zero is skipped: 1e-300 is a constant term of its own.
  EXPECT_EQ(show(gen_add(q, gen(1e-300))), "poly{3@1," + show(gen(1e-300)) + "@0}");
  // Here 2 + 1e-300 rounds to the double 2, so the value is unchanged but its type is not. That
  // change shows the addition really ran instead of being skipped as for 0.0.
  EXPECT_EQ(show(gen_add(p, gen(1e-300))), "poly{3@1,d:2@0}");
}

TEST(AddPolynomials, PolynomialSumsCheckTheirOperands) {
  // Scalars are handled before these two functions are reached, so both operands must already be
  // polynomials, and the error names the function that refused them. The same check applies on the
  // left and on the right.
  const gen q = poly1_by_degree({{gen(3), 1}});
  EXPECT_EQ(error_text([&] { addpoly(q, gen(1)); }), "addpoly Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] { addpoly(gen(1), q); }), "addpoly Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] { subpoly(x(), q); }), "subpoly Error: Bad Argument Type");
}

// ---------------------------------------------------------------------------
// Fractions

TEST(AddFractions, AUnitDenominatorGivesTheUnsimplifiedSum) {
  // A/1 + C/D = (A*D + C)/D and A/B + C/1 = (C*B + A)/B, nothing reduced.
  const fraction f = fraction_add(fraction(gen(1), gen(1)), fraction(gen(3), gen(6)));
  // With the numbers put in, 1/1 + 3/6 is (1*6 + 3)/6. A reduced result would read 3/2, so the
  // pair 9 and 6 shows that no gcd was taken.
  EXPECT_EQ(show(f.num), "9");
  EXPECT_EQ(show(f.den), "6");
  const fraction g = fraction_add(fraction(gen(3), gen(6)), fraction(gen(2), gen(1)));
  // The unit denominator is now on the right: (2*6 + 3)/6 gives 15 over 6.
  EXPECT_EQ(show(g.num), "15");
  EXPECT_EQ(show(g.den), "6");
  EXPECT_EQ(show(gen_add(gen_from_fraction(fraction(x(), gen(1))), gen_from_fraction(fraction(gen(1), gen(2))))),
            "frac(+[*[x,2],1]/2)");
}

// ---------------------------------------------------------------------------
// Modular values and user number types

TEST(AddModular, DifferentModuliAreRejected) {
  // Both residues are 3, so a comparison of the values alone would see equal operands. The moduli
  // 5 and 7 must be compared, whether the call goes through the general subtraction or directly to
  // the modular one.
  const gen a = gen_from_modular_pair(gen(3), gen(5));
  const gen b = gen_from_modular_pair(gen(3), gen(7));
  EXPECT_EQ(error_text([&] { gen_sub(a, b); }), "Mod are different Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { modular_sub(a.pair(), b.pair()); }), "Mod are different Error: Bad Argument Value");
}

TEST(AddModular, CancellationKeepsTheModulus) {
  // The symbolic functions are called directly to reach their own cancellation rule. A bare 0
  // would forget that the value lives modulo 5, so the zero has to be returned as a residue.
  const gen a = gen_from_modular_pair(gen(3), gen(5));
  EXPECT_EQ(show(gen_add_symbolic(a, neg(a), nullptr)), "mod(0,5)");
  EXPECT_EQ(show(gen_add_symbolic(neg(a), a, nullptr)), "mod(0,5)");
  EXPECT_EQ(show(gen_sub_symbolic(a, a, nullptr)), "mod(0,5)");
}

// An integer wrapped as a user number: sums and differences with values
// give plain integers, so the result shows which operation ran.
class boxed_int : public gen_user {
 public:
  // The operations use n times 100, a factor ordinary arithmetic would not introduce, so 501 for 5
  // + 1 proves that the overridden add computed it.
  int n;
  explicit boxed_int(int v) : n(v) {}
  boxed_int(const boxed_int& other) : gen_user(other), n(other.n) {}
  // Copying through the base class has to go through this virtual call, otherwise the derived type
  // and its n would be lost. The caller receives a newly allocated object.
  gen_user* clone() const override { return new boxed_int(*this); }
  using gen_user::add;
  using gen_user::sub;
  // Declaring add and sub in this class would hide the base overloads of the same names; the
  // using-declarations above keep them visible.
  gen add(const gen& other) const override { return gen_add(gen(n * 100), other); }
  gen sub(const gen& other) const override { return gen_sub(gen(n * 100), other); }
  // The negation is again a user number, so a later addition returns to add above. For 1 - 5 this
  // gives a boxed -5, and then -5*100 + 1 = -499.
  gen neg() const override { return gen_from_gen_user(boxed_int(-n)); }
};

TEST(AddUserTypes, TheUserTypeComputes) {
  const gen u = gen_from_gen_user(boxed_int(5));
  const Case cases[] = {
      {"user + value", [&] { return gen_add(u, gen(1)); }, "501"},
      {"value + user", [&] { return gen_add(gen(1), u); }, "501"},
      {"user - value", [&] { return gen_sub(u, gen(1)); }, "499"},
      {"value - user: user's negation plus value", [&] { return gen_sub(gen(1), u); }, "-499"},
  };
  check_cases(cases);
}

// ---------------------------------------------------------------------------
// Interruption

class AddInterruption : public ::testing::Test {
 protected:
  // The flags are global, so a request left pending by a failed expectation would stop arithmetic
  // in some later test. GoogleTest runs this even after a fatal failure in the test body.
  void TearDown() override {
    interruption_requested = 0;
    interrupted = 0;
  }
};

TEST_F(AddInterruption, DispatchersPollEvery256thCall) {
  interruption_counter = 0;
  // The request is pending from here on. The loops of 1000 steps are longer than 256, so if their
  // operations were counted, one of them would hit a check and throw.
  interruption_requested = 1;
  // Two immediate integers never reach a dispatcher: no count, no check.
  for (int i = 0; i < 1000; ++i) gen_add(gen(i), gen(1));
  gen d(0.5);
  for (int i = 0; i < 1000; ++i) d += gen(1.0);
  gen k(1);
  // From 1 down to -999 the value stays immediate, so the in-place subtraction keeps to its short
  // path, as the double additions do.
  for (int i = 0; i < 1000; ++i) k -= gen(1);
  EXPECT_EQ(interruption_counter, 0u);
  // Calls 1 to 255 do not check; call 256 does.
  for (int i = 1; i < 256; ++i) gen_add(gen(1), gen(0.5));
  EXPECT_EQ(interruption_counter, 255u);
  // A subtraction makes the 256th call after 255 additions, which shows that both operations
  // advance one common counter.
  EXPECT_EQ(error_text([] { gen_sub(gen(1), gen(0.5)); }), "Stopped by Ctrl-C");
  EXPECT_EQ(interruption_counter, 256u);
  EXPECT_EQ(interruption_requested, 0);  // the check consumed the request
  EXPECT_EQ(interrupted, 1);
}

TEST_F(AddInterruption, InPlaceGeneralStepsCountAndTheCounterWraps) {
  // The start is two steps below the wrap of the 32-bit unsigned counter: the addition brings it
  // to 0xFFFFFFFF and the subtraction to 0, where a check is due just as at 256.
  interruption_counter = 0xFFFFFFFEu;
  gen a = big("4294967296");
  a += gen(1);  // general in-place step: counted
  EXPECT_EQ(interruption_counter, 0xFFFFFFFFu);
  interruption_requested = 1;
  // The exception must come before the subtraction writes to its target, so that an interrupted
  // in-place operation leaves a valid old value, 4294967297.
  EXPECT_EQ(error_text([&] { a -= gen(1); }), "Stopped by Ctrl-C");
  EXPECT_EQ(interruption_counter, 0u);
  EXPECT_EQ(show(a), "big:4294967297");  // the operand was not touched
}

TEST_F(AddInterruption, SymbolicSumsCheckOnEveryCall) {
  // Starting at 1 keeps the counter far from the next regular check, so an immediate stop can only
  // come from a check that the symbolic functions make themselves.
  interruption_counter = 1;
  interruption_requested = 1;
  EXPECT_EQ(error_text([] { gen_add_symbolic(x(), y(), nullptr); }), "Stopped by Ctrl-C");
  // The previous stop cleared the request, so it has to be raised again before the subtraction is
  // tried.
  interruption_requested = 1;
  EXPECT_EQ(error_text([] { gen_sub_symbolic(x(), y(), nullptr); }), "Stopped by Ctrl-C");
}

// ---------------------------------------------------------------------------
// Vector helpers

TEST(AddHelpers, BinomialRowsAndAdjacentSums) {
  // A negative index gives the row of its absolute value, so -3 yields the same coefficients as 3.
  EXPECT_EQ(show(list(binomial_row(0))), "[1]");
  EXPECT_EQ(show(list(binomial_row(4))), "[1,4,6,4,1]");
  EXPECT_EQ(show(list(binomial_row(-3))), "[1,3,3,1]");
  EXPECT_EQ(show(list(vecteur_adjacent_sums({}))), "[1]");
  // The first element is kept, neighbours are added and a 1 closes the row: 2, 2 + 5 and 1.
  // Applied to the full row 1,2,1 this gives the next row 1,3,3,1, and the empty list starts the
  // sequence with [1].
  EXPECT_EQ(show(list(vecteur_adjacent_sums({gen(2), gen(5)}))), "[2,7,1]");
  // The middle coefficient of row 40 is 137846528820, beyond 32 bits, so the additions must go
  // through the overflow into big integers.
  const vecteur row = binomial_row(40);
  EXPECT_EQ(show(row[20]), "big:137846528820");
}

TEST(AddHelpers, EndpointsDifference) {
  // The first element is subtracted from the last, coordinate by coordinate: [4,6] - [1,2] is
  // [3,4]. An empty list has neither end and raises an error.
  EXPECT_EQ(show(vecteur_endpoints_difference({list({gen(1), gen(2)}), list({gen(4), gen(6)})})), "[3,4]");
  EXPECT_EQ(error_text([] { vecteur_endpoints_difference({}); }), "Invalid dimension");
}

}  // namespace
}  // namespace zarn
