// As sets, (A minus B) union (A intersect B) is A, for random lists with
// repetitions; minus and intersect keep A's order and repetitions between
// them.
#include "lists/set_commands.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "lists/list_commands.h"
#include "prog/commands.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

vecteur random_small_values(std::mt19937& rng, std::size_t n) {
  std::uniform_int_distribution<int> value(0, 6);
  vecteur v;
  for (std::size_t i = 0; i < n; ++i) {
    const int k = value(rng);
    // Some symbols among the integers: equality is by value, not order.
    v.push_back(k == 6 ? x() : gen(k));
  }
  return v;
}

std::set<std::string> as_text_set(const gen& g) {
  std::set<std::string> out;
  for (const gen& e : g.vect()) out.insert(text(e));
  return out;
}

TEST(SetCommands, MinusAndIntersectSplitTheFirstOperand) {
  std::mt19937 rng(1316);
  for (int round = 0; round < 60; ++round) {
    const gen a = list(random_small_values(rng, round % 9));
    const gen b = list(random_small_values(rng, round % 5));
    const gen difference = cmd_minus(seq({a, b}));
    const gen common = cmd_intersect(seq({a, b}), nullptr);
    ASSERT_EQ(difference.subtype, VECT_SET);
    ASSERT_EQ(common.subtype, VECT_SET);
    // Every element of A goes to exactly one side, in A's order.
    EXPECT_EQ(difference.vect().size() + common.vect().size(), a.vect().size());
    std::size_t d = 0, c = 0;
    for (const gen& e : a.vect()) {
      if (d < difference.vect().size() && text(difference.vect()[d]) == text(e))
        ++d;
      else if (c < common.vect().size() && text(common.vect()[c]) == text(e))
        ++c;
    }
    EXPECT_EQ(d + c, a.vect().size()) << text(a) << " " << text(b);
    const gen joined = cmd_union(seq({difference, common}), nullptr);
    EXPECT_EQ(as_text_set(joined), as_text_set(a)) << text(a) << " " << text(b);
  }
}

TEST(SetCommands, RefusedOperands) {
  EXPECT_EQ(error_text([] { cmd_minus(seq({x(), ints({1})})); }), "Minus Error: Bad Argument Value");
  EXPECT_TRUE(gen_is_symbolic_of(cmd_minus(ints({1})), fn_set_minus));
  EXPECT_EQ(error_text([] { cmd_intersect(seq({ints({1}), x()}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_intersect(ints({1}), nullptr); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
