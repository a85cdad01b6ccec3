/*
 * Checks indexing of lists, strings, matrices, symbolic nodes, identifiers and tables, followed by
 * the norm Linfnorm and a few small arithmetic wrappers. gen_index_int takes a machine integer and
 * gen_index_gen takes an arbitrary value, such as a range, a double or a sequence of indices.
 * Positions count from 0 here whatever the syntax mode; the mode of an eval_context changes the
 * number shown in error messages and the base read from an indexed logarithm. Several tests also
 * fix which combinations stay unevaluated as an fn_at node instead of raising an error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "arith/index.h"
#include "elementary/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// Both ends are included and l is the last position, not a length: range(1, 3) on "abcdef" selects
// "bcd".
gen range(int m, int l) { return interval_make(gen(m), gen(l)); }
// Three rows of two columns. The unequal dimensions let a swapped row and column show up as a
// wrong value or as a different size in the message.
gen matrix() { return list({ints({1, 2}), ints({3, 4}), ints({5, 6})}); }

// Composes the complete message, including the line break before Error. shown is a long long
// because INT_MAX displayed plus one no longer fits in an int.
std::string outside(long long shown, int size, const char* mode) {
  return "Index outside range : " + std::to_string(shown) + ", vector size is " + std::to_string(size) +
         ", syntax compatibility mode " + mode + "\n Error: Invalid dimension";
}

// For a list of 3 the valid positions are 0 to 2.
TEST(IndexInt, ListElementsAndOutOfRangeMessages) {
  const gen v = ints({10, 20, 30});
  EXPECT_TRUE(same(gen_index_int(v, 0), gen(10)));
  EXPECT_TRUE(same(gen_index_int(v, 2), gen(30)));
  // Default context: own syntax, the index shown as it is.
  EXPECT_EQ(error_text([&] { gen_index_int(v, 3); }), outside(3, 3, "pelq"));
  // A negative position is an error; it does not count from the end of the list.
  EXPECT_EQ(error_text([&] { gen_index_int(v, -1); }), outside(-1, 3, "pelq"));
  EXPECT_EQ(error_text([&] { gen_index_int(v, INT_MIN); }), outside(INT_MIN, 3, "pelq"));
  // The other modes count from 1: the 0-based index is shown plus one, even
  // the largest one.
  const struct {
    // Written into a fresh context for each row, so that no mode leaks into the next one.
    int mode;
    // The text expected in the message. Mode 7 has no name there and appears as its number.
    const char* name;
  } modes[] = {{1, "maple"}, {2, "mupad"}, {3, "ti"}, {7, "7"}};
  for (const auto& m : modes) {
    eval_context ctx;
    // The accessor is assigned through, so it changes ctx itself and has to run before the
    // indexing calls.
    eval_context_syntax_mode(&ctx) = m.mode;
    EXPECT_EQ(error_text([&] { gen_index_int_ctx(v, 3, &ctx); }), outside(4, 3, m.name)) << m.mode;
    // Adding one in int arithmetic would overflow here; the message must show 2147483648.
    EXPECT_EQ(error_text([&] { gen_index_int_ctx(v, INT_MAX, &ctx); }), outside(2147483648LL, 3, m.name));
  }
}

// A symbolic node is indexed like its written form: position 0 is the operator and the operands
// start at 1, so a+b has the valid positions 0, 1 and 2.
TEST(IndexInt, SymbolicNodesIdentifiersAndOtherValues) {
  const gen a = var("a"), b = var("b"), x = var("x");
  const gen sum = gen_symbolic2(fn_plus, a, b);
  const gen zero = gen_index_int(sum, 0);
  // Must be fatal: the next line reads the value as a function, which makes sense only for this
  // tag.
  ASSERT_EQ(zero.type, _FUNCTION);
  EXPECT_TRUE(zero.func() == fn_plus);
  EXPECT_TRUE(same(gen_index_int(sum, 1), a));
  EXPECT_TRUE(same(gen_index_int(sum, 2), b));
  // Unlike for lists, the message for a node carries neither the index nor the size.
  EXPECT_EQ(error_text([&] { gen_index_int(sum, 3); }), "Invalid dimension");
  EXPECT_EQ(error_text([&] { gen_index_int(sum, -1); }), "Invalid dimension");
  // A node over one argument that is not a list.
  const gen sine = gen_symbolic(fn_sin, x);
  // A lone argument counts as operand 1, although no list surrounds it.
  EXPECT_TRUE(same(gen_index_int(sine, 1), x));
  EXPECT_EQ(error_text([&] { gen_index_int(sine, 2); }), "Invalid dimension");
  // An identifier stays indexed, unevaluated.
  EXPECT_TRUE(same(gen_index_int(x, 2), gen_symbolic2(fn_at, x, gen(2))));
  // Strings are refused at this level; reading characters is left to gen_index_gen.
  for (const gen& g : {gen(5), gen(2.5), str("abc"), gen_from_complex_int(1, 2)})
    EXPECT_EQ(error_text([&] { gen_index_int(g, 0); }), "Gen [int] Error: Bad Argument Type");
}

// Indexing ln by a number selects a base. The base is what the user wrote, so the position must be
// shifted back in modes that count from 1.
TEST(IndexInt, LogarithmToABaseIsTheSameInEveryMode) {
  const gen ln = gen_from_function_ref(fn_ln, 1);
  // In the default context nothing is shifted, and 2 means base 2 directly.
  const gen base2 = gen_index_int(ln, 2);
  EXPECT_NE(base2.type, _FUNCTION);
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = 1;
  // ln[2] in mode 1 reaches here as 1.
  EXPECT_EQ(gen_print(gen_index_int_ctx(ln, 1, &ctx), nullptr), gen_print(base2, nullptr));
  // The same position 1 without the mode must give another result; otherwise the comparison above
  // would pass even if the context were ignored.
  EXPECT_NE(gen_print(gen_index_int(ln, 1), nullptr), gen_print(base2, nullptr));
  EXPECT_EQ(gen_print(base2, nullptr), "'ln'/ln(2)");
}

TEST(IndexGen, StringsAndRanges) {
  EXPECT_EQ(gen_index_gen(str("abc"), gen(1)).str(), "b");
  EXPECT_EQ(gen_index_gen(str("abcdef"), range(1, 3)).str(), "bcd");
  // This is the type error that gen_index_int raises for strings, not the range message used for
  // lists.
  EXPECT_EQ(error_text([&] { gen_index_gen(str("abc"), gen(3)); }), "Gen [int] Error: Bad Argument Type");
  // Ranges reaching outside a string are clamped; nothing outside is read.
  const struct {
    int m, l;
    const char* expected;
  } strings[] = {{-2, 1, "ab"}, {2, 10, "c"}, {5, 7, ""}, {-5, -1, ""}, {0, 2, "abc"}};
  // The ends are cut to 0..2 for "abc": -2..1 becomes 0..1 and gives "ab", and 2..10 becomes 2..2
  // and gives "c". An ascending range wholly outside still gives a string, an empty one; the tag
  // is checked first because str() depends on it.
  for (const auto& c : strings) {
    const gen r = gen_index_gen(str("abc"), range(c.m, c.l));
    ASSERT_EQ(r.type, _STRING) << c.m << ".." << c.l;
    EXPECT_EQ(r.str(), c.expected) << c.m << ".." << c.l;
  }
  // A reversed range is an empty list, even for a string.
  EXPECT_TRUE(same(gen_index_gen(str("abc"), range(2, 1)), ints({})));

  // Lists follow the same clamping: 2..10 on four elements leaves positions 2 and 3, while -3..0
  // leaves position 0.
  const struct {
    int m, l;
    gen expected;
  } lists[] = {{1, 2, ints({2, 3})}, {2, 10, ints({3, 4})}, {5, 7, ints({})}, {2, 1, ints({})},
               {-3, 0, ints({1})},   {-3, -1, ints({})}, {0, 3, ints({1, 2, 3, 4})}};
  for (const auto& c : lists)
    EXPECT_TRUE(same(gen_index_gen(ints({1, 2, 3, 4}), range(c.m, c.l)), c.expected)) << c.m << ".." << c.l;
  // The list keeps its subtype, also when empty.
  const gen set = list({gen(1), gen(2), gen(3)}, VECT_SET);
  EXPECT_TRUE(same(gen_index_gen(set, range(0, 1)), list({gen(1), gen(2)}, VECT_SET)));
  EXPECT_TRUE(same(gen_index_gen(set, range(1, 0)), list({}, VECT_SET)));
  // A range of something that is neither a list nor a string stays indexed.
  const gen x = var("x");
  EXPECT_TRUE(same(gen_index_gen(gen(5), range(0, 1)), gen_symbolic2(fn_at, gen(5), range(0, 1))));
  EXPECT_TRUE(same(gen_index_gen(x, range(0, 1)), gen_symbolic(fn_at, seq({x, range(0, 1)}))));
}

// An index made of several values is a path: the first picks a row and the next an element within
// it.
TEST(IndexGen, MatricesDoublesAndListsOfIndices) {
  const gen m = matrix();
  EXPECT_TRUE(same(gen_index_gen(m, seq({gen(1), gen(0)})), gen(3)));
  EXPECT_TRUE(same(gen_index_gen(m, ints({2, 1})), gen(6)));
  // A list nested in the index list is not a path but a selection, here of rows 0 and 2.
  EXPECT_TRUE(same(gen_index_gen(m, list({ints({0, 2})})), list({ints({1, 2}), ints({5, 6})})));
  // A range followed by another index applies that index to each selected row. Here the order of
  // the ends does not matter: 5..1 below is read as 1..5 and cut to rows 1 and 2, whereas a
  // reversed range used alone gives an empty list.
  EXPECT_TRUE(same(gen_index_gen(m, seq({range(0, 1), gen(1)})), ints({2, 4})));
  // Reversed and clamped row ranges.
  EXPECT_TRUE(same(gen_index_gen(m, seq({range(5, 1), gen(0)})), ints({3, 5})));
  EXPECT_TRUE(same(gen_index_gen(m, seq({range(7, 9), gen(0)})), ints({})));
  // A range as the last index slices the last level.
  EXPECT_TRUE(same(gen_index_gen(m, seq({gen(2), range(0, 0)})), ints({5})));
  EXPECT_TRUE(same(gen_index_gen(m, gen(1.0)), ints({3, 4})));
  EXPECT_TRUE(same(gen_index_gen(m, gen(1.7)), ints({3, 4})));
  // Doubles are truncated towards zero before use, so -1.5 is reported as -1 and not as -2.
  EXPECT_EQ(error_text([&] { gen_index_gen(m, gen(-1.5)); }), outside(-1, 3, "pelq"));
  // The size reported belongs to the level that failed: row 1 has 2 elements.
  EXPECT_EQ(error_text([&] { gen_index_gen(m, seq({gen(1), gen(2)})); }), outside(2, 2, "pelq"));
  // A double beyond the machine integers cannot be a position.
  EXPECT_TRUE(same(gen_index_gen(m, gen(1e20)), gen_symbolic2(fn_at, m, gen(1e20))));
  // An index that is not a number stays unevaluated.
  const gen y = var("y");
  EXPECT_TRUE(same(gen_index_gen(m, y), gen_symbolic2(fn_at, m, y)));
}

TEST(IndexGen, PendingIndicesOfIdentifiers) {
  const gen x = var("x");
  const gen once = gen_index_gen(x, gen(2));
  EXPECT_TRUE(same(once, gen_symbolic(fn_at, seq({x, gen(2)}))));
  // The new index joins those already pending.
  const gen twice = gen_index_gen(gen_index_int(x, 2), gen(3));
  // x[2][3] becomes one fn_at node over the sequence 2, 3 instead of a node inside a node, and a
  // further index extends that sequence.
  EXPECT_TRUE(same(twice, gen_symbolic2(fn_at, x, seq({gen(2), gen(3)}))));
  const gen thrice = gen_index_gen(twice, gen(4));
  EXPECT_TRUE(same(thrice, gen_symbolic2(fn_at, x, seq({gen(2), gen(3), gen(4)}))));
}

// Keys are arbitrary values, so the integer 7 is looked up as a key and not as a position.
TEST(IndexGen, Tables) {
  gen t = gen_new_table();
  const gen a = var("a"), b = var("b");
  t.table().m[a] = gen(1);
  t.table().m[gen(7)] = gen(70);
  EXPECT_TRUE(same(gen_index_gen(t, a), gen(1)));
  EXPECT_TRUE(same(gen_index_gen(t, gen(7)), gen(70)));
  // A missing key is not an error of its own.
  EXPECT_TRUE(same(gen_index_gen(t, b), gen_symbolic2(fn_at, t, b)));
  // A missing integer key ends in the type error of integer indexing, while the missing identifier
  // above stays unevaluated.
  EXPECT_EQ(error_text([&] { gen_index_gen(t, gen(8)); }), "Gen [int] Error: Bad Argument Type");
}

// For a complex number the norm adds the absolute values of the two parts: 3-4i gives 7, not the
// modulus 5. An empty list gives 0.
TEST(Linfnorm, NumbersListsAndExpressions) {
  const struct {
    gen value, expected;
  } cases[] = {
      {gen(-3), gen(3)},
      {gen(4), gen(4)},
      {gen(-2.5), gen(2.5)},
      {big("-123456789012345678901234567890"), big("123456789012345678901234567890")},
      {gen_from_complex_int(3, -4), gen(7)},
      {gen_from_complex_double(-1.5, 2.0), gen(3.5)},
      {ints({1, -5, 3}), gen(5)},
      {ints({}), gen(0)},
  };
  for (const auto& c : cases) {
    const gen n = Linfnorm(c.value, nullptr);
    EXPECT_EQ(gen_print(n, nullptr), gen_print(c.expected, nullptr)) << gen_print(c.value, nullptr);
    // Printed text alone cannot tell a small from a big integer, so the tag is compared as well.
    EXPECT_EQ(n.type, c.expected.type);
  }
  // The smallest immediate integer's absolute value needs a big integer.
  EXPECT_EQ(gen_print(Linfnorm(gen(INT_MIN), nullptr), nullptr), "2147483648");
  const gen x = var("x");
  EXPECT_TRUE(same(Linfnorm(x, nullptr), gen_symbolic(fn_abs, x)));
  EXPECT_EQ(error_text([&] { Linfnorm(str("abc"), nullptr); }), "Linfnorm Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] { Linfnorm(gen_new_table(), nullptr); }), "Linfnorm Error: Bad Argument Type");
}

TEST(Wrappers, SquarePowerAndNegatedFirstElement) {
  EXPECT_TRUE(same(gen_square(gen(-7)), gen(49)));
  // 65536 squared is 2^32, which must widen instead of wrapping to 0.
  EXPECT_EQ(gen_print(gen_square(gen(65536)), nullptr), "4294967296");
  EXPECT_TRUE(same(gen_pow_callback(gen(2), gen(10), nullptr), gen(1024)));
  const vecteur v = ints({3, 4, 5}).vect();
  EXPECT_TRUE(same(gen_from_vecteur(vecteur_negate_first(v)), ints({-3, 4, 5})));
  EXPECT_TRUE(same(gen_from_vecteur(v), ints({3, 4, 5})));  // the operand is untouched
  // There is no first element to negate, so the empty list has to come back before any element is
  // touched.
  EXPECT_TRUE(vecteur_negate_first(vecteur()).empty());
}

}  // namespace
}  // namespace zarn
