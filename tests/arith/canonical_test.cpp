#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/canonical.h"
#include "arith/equal.h"
#include "elementary/commands.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// The pair's second element, a product node, is marked as canonical.
bool rest_is_sorted_product(const gen& pair) {
  const gen& rest = pair.vect()[1];
  return gen_is_symbolic_of(rest, fn_times) && rest.symb().argument.subtype == VECT_SORTED;
}

TEST(Canonical, PairsOfSummands) {
  struct pair_case {
    const char* name;
    gen term;
    const char* expected;
  };
  const std::vector<pair_case> cases = {
      {"a number", gen(3), "[3,1]"},
      {"a double", gen(2.5), "[2.5,1]"},
      {"a complex number", complex(gen(1), gen(2)), "[1+2*i,1]"},
      {"a name", x(), "[1,x]"},
      {"a list", list({x()}), "[1,[x]]"},
      {"a negation", neg(x()), "[-1,x]"},
      {"a double negation", neg(neg(x())), "[1,x]"},
      {"2*x*3", product({gen(2), x(), gen(3)}), "[6,x]"},
      {"x*2*y*3", product({x(), gen(2), y(), gen(3)}), "[6,x*y]"},
      {"y*x: factors sorted", product({y(), x()}), "[1,x*y]"},
      {"(-x)*y", product({neg(x()), y()}), "[-1,x*y]"},
      {"(-x)*(-y)", product({neg(x()), neg(y())}), "[1,x*y]"},
      {"3*(-x)", product({gen(3), neg(x())}), "[-3,x]"},
      // Inverses of numbers divide the coefficient; the quotient 1/2 is a
      // fraction, not a number of tag 0..4, so it stays in the rest (the
      // product over the single entry 1/2).
      {"2*inv(4)", product({gen(2), gen_symbolic(fn_inv, gen(4))}), "[1,1/2]"},
      {"2.0*inv(4)", product({gen(2.0), gen_symbolic(fn_inv, gen(4))}), "[0.5,1]"},
      // A name sorts before the inv node (tag order) and stops the fold.
      {"6*inv(4)*x", product({gen(6), gen_symbolic(fn_inv, gen(4)), x()}), "[6,x/4]"},
      {"2*3: numbers only", product({gen(2), gen(3)}), "[6,1]"},
      {"1*x: a one is not kept", product({gen(1), x()}), "[1,x]"},
  };
  for (const pair_case& c : cases)
    EXPECT_EQ(text(term_to_coefficient_pair(c.term, false, nullptr)), c.expected) << c.name;
}

TEST(Canonical, EmptyProductIsKeptAsANode) {
  const gen empty = product({});
  const gen pair = term_to_coefficient_pair(empty, false, nullptr);
  EXPECT_TRUE(gen_equal(pair.vect()[0], gen(1)));
  EXPECT_TRUE(gen_is_symbolic_of(pair.vect()[1], fn_times));
  EXPECT_TRUE(pair.vect()[1].symb().argument.vect().empty());
}

TEST(Canonical, EqualBasesMergeIntoPowers) {
  // x*x: the product over the single entry x^2, marked canonical.
  const gen square = term_to_coefficient_pair(product({x(), x()}), false, nullptr);
  EXPECT_EQ(text(square.vect()[0]), "1");
  EXPECT_TRUE(rest_is_sorted_product(square));
  EXPECT_EQ(square.vect()[1].symb().argument.vect().size(), 1u);
  EXPECT_EQ(text(square.vect()[1].symb().argument.vect()[0]), "x^2");
  // x^2 * y * x and x * (-x)^... : the bases meet whatever their order.
  EXPECT_EQ(text(term_to_coefficient_pair(product({power(x(), gen(2)), y(), x()}), false, nullptr)), "[1,x^3*y]");
  EXPECT_EQ(text(term_to_coefficient_pair(product({x(), y(), neg(x())}), false, nullptr)), "[-1,x^2*y]");
  // Three factors after the coefficient: a sorted product as the rest.
  const gen three = term_to_coefficient_pair(product({z(), gen(5), y(), x()}), false, nullptr);
  EXPECT_EQ(text(three), "[5,x*y*z]");
  EXPECT_TRUE(rest_is_sorted_product(three));
}

TEST(Canonical, TrustedProductsAreTakenAsTheyAre) {
  const gen unsorted = product({y(), x()});
  EXPECT_EQ(text(term_to_coefficient_pair(unsorted, true, nullptr)), "[y,x]");
  EXPECT_EQ(text(term_to_coefficient_pair(product({y(), x()}, VECT_SORTED), false, nullptr)), "[y,x]");
  // Only two-factor products are trusted.
  EXPECT_EQ(text(term_to_coefficient_pair(product({z(), y(), x()}), true, nullptr)), "[1,x*y*z]");
}

TEST(Canonical, FunctionArgumentsAreMadeCanonical) {
  const gen pair = term_to_coefficient_pair(gen_symbolic(fn_sin, sum({x(), y(), x()})), false, nullptr);
  EXPECT_EQ(text(pair), "[1,sin(y+2*x)]");
  const gen inner = pair.vect()[1].symb().argument;
  EXPECT_TRUE(gen_is_symbolic_of(inner, fn_plus));
  EXPECT_EQ(inner.symb().argument.subtype, VECT_SORTED);
}

TEST(Canonical, SumsToPairsAndBack) {
  // x + x: one pair, the sum 2*x.
  const vecteur twice = sum_to_coefficient_pairs(sum({x(), x()}), nullptr);
  EXPECT_EQ(text(twice), "[[2,x]]");
  EXPECT_EQ(text(coefficient_pairs_to_sum(twice)), "2*x");
  // 1 + x + 2: the numbers are summed into one pair, the sum is x + 3.
  const vecteur with_constant = sum_to_coefficient_pairs(sum({gen(1), x(), gen(2)}), nullptr);
  EXPECT_EQ(text(with_constant), "[[1,x],[1,3]]");
  const gen rebuilt = coefficient_pairs_to_sum(with_constant);
  EXPECT_EQ(text(rebuilt), "x+3");
  EXPECT_EQ(rebuilt.symb().argument.subtype, VECT_SORTED);
  // x + y - x: the merged coefficient 0 stays, and so does its 0 summand.
  const vecteur cancelled = sum_to_coefficient_pairs(sum({x(), y(), neg(x())}), nullptr);
  EXPECT_EQ(text(cancelled), "[[1,y],[0,x]]");
  EXPECT_EQ(text(coefficient_pairs_to_sum(cancelled)), "y+0");
  // Numbers that cancel leave no constant pair.
  EXPECT_EQ(text(sum_to_coefficient_pairs(sum({gen(2), x(), gen(-2)}), nullptr)), "[[1,x]]");
  // Not a sum: the one pair of the value.
  EXPECT_EQ(text(sum_to_coefficient_pairs(product({gen(2), x(), gen(3)}), nullptr)), "[[6,x]]");
}

TEST(Canonical, SortedSumsAreTakenAsTheyAre) {
  // The list is marked canonical: no sorting, no merging.
  const vecteur pairs = sum_to_coefficient_pairs(sum({x(), y(), x()}, VECT_SORTED), nullptr);
  EXPECT_EQ(text(pairs), "[[1,x],[1,y],[1,x]]");
}

TEST(Canonical, RebuildingFromPairs) {
  EXPECT_EQ(text(coefficient_pairs_to_sum({})), "0");
  EXPECT_EQ(text(coefficient_pairs_to_sum({list({gen(3), gen(1)})})), "3");
  // A one-factor product as the rest gives its factor.
  EXPECT_EQ(text(coefficient_pairs_to_sum({list({gen(1), product({power(x(), gen(2))}, VECT_SORTED)})})), "x^2");
  EXPECT_EQ(error_text([] { coefficient_pairs_to_sum({x()}); }), "Bad Argument Type");
}

TEST(Canonical, CanonicalSums) {
  struct canonical_case {
    const char* name;
    gen g;
    const char* expected;
  };
  const std::vector<canonical_case> cases = {
      {"y+x", sum({y(), x()}), "y+x"},
      {"x+y", sum({x(), y()}), "y+x"},
      {"x*x + 2*x*3 + x*x + 1", sum({product({x(), x()}), product({gen(2), x(), gen(3)}), product({x(), x()}), gen(1)}),
       "2*x^2+6*x+1"},
      // The rest of x^2 is the power node, that of x*x the product over
      // x^2: the two summands stay apart.
      {"x^2 + x*x", sum({power(x(), gen(2)), product({x(), x()})}), "x^2+x^2"},
      {"x*y + y*x", sum({product({x(), y()}), product({y(), x()})}), "2*x*y"},
      {"a single term", product({gen(2), x(), gen(3)}), "6*x"},
      {"a number", gen(7), "7"},
  };
  for (const canonical_case& c : cases) EXPECT_EQ(text(gen_canonical_sum(c.g, nullptr)), c.expected) << c.name;
  // Canonical forms are fixed points.
  for (const canonical_case& c : cases) {
    const gen once = gen_canonical_sum(c.g, nullptr);
    EXPECT_TRUE(gen_equal(gen_canonical_sum(once, nullptr), once)) << c.name;
  }
  // Lists element by element, keeping their subtype.
  const gen v = gen_canonical_sum(list({sum({x(), x()}), sum({y(), x()})}, VECT_SET), nullptr);
  EXPECT_EQ(v.subtype, VECT_SET);
  EXPECT_EQ(text(v.vect()[0]), "2*x");
  EXPECT_EQ(text(v.vect()[1]), "y+x");
}

// The argument is read, never changed.
TEST(Canonical, OperandsAreNotModified) {
  const gen s = sum({product({y(), x()}), x(), x()});
  const std::string before = text(s);
  gen_canonical_sum(s, nullptr);
  EXPECT_EQ(text(s), before);
  EXPECT_EQ(s.symb().argument.subtype, VECT_LIST);
}

}  // namespace
}  // namespace zarn
