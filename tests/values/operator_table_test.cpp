#include <gtest/gtest.h>

#include "elementary/commands.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/operator_table.h"
#include "values/print.h"

namespace zarn {
namespace {

TEST(OperatorTableTest, BinaryNodeSides) {
  const gen x = letter_gen('x');
  const gen y = letter_gen('y');
  gen left = gen(7), right = gen(8);
  ASSERT_TRUE(binary_node_sides(gen_symbolic2(fn_equal, x, y), fn_equal, left, right));
  EXPECT_EQ(gen_print(left, nullptr), "x");
  EXPECT_EQ(gen_print(right, nullptr), "y");

  // Another operator, one or three arguments, a non-list argument, a value
  // that is not a node: false, and the sides are left alone.
  const gen rejected[] = {
      gen_symbolic2(fn_less, x, y),
      gen_symbolic(fn_equal, gen_from_vecteur(vecteur_of1(x))),
      gen_symbolic(fn_equal, gen_from_vecteur(vecteur{x, y, x})),
      gen_symbolic(fn_equal, x),
      gen_from_vecteur(vecteur_of2(x, y)),
  };
  for (const gen& g : rejected) {
    left = gen(7);
    right = gen(8);
    EXPECT_FALSE(binary_node_sides(g, fn_equal, left, right)) << gen_print(g, nullptr);
    EXPECT_EQ(left.val, 7);
    EXPECT_EQ(right.val, 8);
  }

  // A sequence of two counts as well: only the size of the list matters.
  ASSERT_TRUE(binary_node_sides(gen_symbolic(fn_equal, gen_from_vecteur(vecteur_of2(y, x), VECT_SEQUENCE)),
                                fn_equal, left, right));
  EXPECT_EQ(gen_print(left, nullptr), "y");
}

TEST(OperatorTableTest, InParentheses) { EXPECT_EQ(in_parentheses("a+b"), "(a+b)"); }

}  // namespace
}  // namespace zarn
