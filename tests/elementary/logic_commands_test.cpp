// Logic commands: truth tables, the undecided symbolic cases, equations read
// as tests, and the early stop of chains of three or more operands.
#include "elementary/logic_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// An operand whose evaluation raises: max of nothing.
gen failing_operand() { return gen_symbolic(fn_max, list({})); }

TEST(LogicCommands, NotOfNumbersListsAndUndecidedValues) {
  EXPECT_TRUE(same(cmd_not(gen(0)), gen(1)));
  EXPECT_TRUE(same(cmd_not(gen(2.5)), gen(0)));
  EXPECT_TRUE(same(cmd_not(gen(0.0)), gen(1)));
  EXPECT_TRUE(same(cmd_not(big("100000000000000000000")), gen(0)));
  EXPECT_TRUE(same(cmd_not(gauss(0, 1)), gen(0)));
  EXPECT_EQ(text(cmd_not(list({gen(0), gen(1)}))), "[1,0]");
  EXPECT_EQ(cmd_not(seq({gen(0), gen(3)})).subtype, VECT_SEQUENCE);
  // Undecided: the node not(value); an equation is read as a test first.
  EXPECT_EQ(text(cmd_not(parse("x<1"))), "not(x<1)");
  EXPECT_EQ(text(cmd_not(parse("x"))), "not(x)");
  const gen test = cmd_not(parse("x=y"));
  ASSERT_TRUE(gen_is_symbolic_of(test, fn_not));
  EXPECT_TRUE(gen_is_symbolic_of(test.symb().argument, fn_same));
}

struct binary_case {
  const char* input;  // evaluated in the own syntax
  const char* result;
};

TEST(LogicCommands, ConnectivesOfTwoOperands) {
  const std::vector<binary_case> cases = {
      {"1 && 1", "1"},     {"1 && 0", "0"},       {"0 && x", "0"},           {"x && true", "(x && true)"},
      {"x && 0", "0"},     {"1 || 0", "1"},       {"0 || 0", "0"},           {"0 || x", "x"},
      {"x || y", "(x || y)"}, {"2.5 && 1", "1.0"}, {"0.0 || 0", "0"},         {"[1,0] && [1,1]", "[1,0]"},
      {"[0,1] || 0", "[0,1]"}, {"(1=1) && (2=2)", "1"}, {"(x=1) || (y=2)", "0"}, {"1 xor 0", "1"},
      {"1 xor 1", "0"},    {"0 xor 0", "0"},      {"x xor y", "0"},          {"x xor 0", "1"},
      {"[1,0] xor [1,1]", "[0,1]"},
  };
  for (const binary_case& c : cases) {
    std::string result;
    try {
      result = text(gen_eval(parse(c.input), 25, nullptr));
    } catch (const std::runtime_error& e) {
      result = e.what();
    }
    EXPECT_EQ(result, c.result) << c.input;
  }
}

// Two operands are always both evaluated; a longer list stops at the first
// operand that decides.
TEST(LogicCommands, ChainsStopAtTheDecidingOperand) {
  EXPECT_EQ(error_text([] { cmd_or(seq({gen(1), failing_operand()}), nullptr); }), "max Invalid dimension");
  EXPECT_EQ(error_text([] { cmd_and(seq({gen(0), failing_operand()}), nullptr); }), "max Invalid dimension");
  EXPECT_TRUE(same(cmd_or(list({gen(0), gen(1), failing_operand()}), nullptr), gen(1)));
  EXPECT_TRUE(same(cmd_and(list({gen(1), gen(0), failing_operand()}), nullptr), gen(0)));
  EXPECT_EQ(error_text([] { cmd_or(list({gen(0), gen(0), failing_operand()}), nullptr); }),
            "max Invalid dimension");
  // A symbolic running value decides nothing.
  EXPECT_EQ(text(cmd_and(list({parse("x"), gen(1), parse("y")}), nullptr)), "(x && 1 && y)");
  // The equation operands of a chain are tests.
  EXPECT_TRUE(same(cmd_and(list({parse("1=1"), parse("2=2"), parse("3=3")}), nullptr), gen(1)));
}

TEST(LogicCommands, ListsOfOtherShapes) {
  EXPECT_TRUE(same(cmd_or(list({}), nullptr), list({})));
  EXPECT_TRUE(same(cmd_and(gen(3), nullptr), gen(3)));
  EXPECT_TRUE(same(cmd_or(parse("1=1"), nullptr), gen(1)));
  EXPECT_TRUE(same(cmd_and(list({gen(1)}), nullptr), gen(1)));
}

TEST(LogicCommands, XorFoldsLongerLists) {
  const std::vector<std::pair<vecteur, int>> cases = {
      {{gen(1), gen(1), gen(1)}, 1}, {{gen(1), gen(1), gen(0)}, 0}, {{gen(1), gen(0), gen(0)}, 1},
      {{gen(0), gen(0), gen(0)}, 0}, {{gen(0), gen(1), gen(1)}, 0}, {{gen(1)}, 1},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same(cmd_xor(list(c.first), nullptr), gen(c.second))) << text(list(c.first));
  // No first value to fold from: the empty list comes back as it is.
  EXPECT_TRUE(same(cmd_xor(list({}), nullptr), list({})));
  EXPECT_TRUE(same(cmd_xor(gen(5), nullptr), gen(5)));
}

TEST(LogicCommands, TruthXor) {
  EXPECT_TRUE(same(truth_xor(gen(0), gen(0)), gen(0)));
  EXPECT_TRUE(same(truth_xor(gen(0), gen(3)), gen(1)));
  EXPECT_TRUE(same(truth_xor(gen(2), gen(3)), gen(0)));
  EXPECT_TRUE(same(truth_xor(gen(0.0), parse("x")), gen(1)));
}

TEST(LogicCommands, EquationsAndRelations) {
  const std::vector<std::pair<const char*, bool>> relations = {
      {"a=b", true},   {"a<b", true},  {"a<=b", true}, {"a!=b", true}, {"a>b", true},
      {"a>=b", true},  {"a==b", false}, {"a+b", false}, {"a", false},   {"not(a)", false},
  };
  for (const auto& r : relations) EXPECT_EQ(gen_is_relation(parse(r.first)), r.second) << r.first;
  EXPECT_TRUE(gen_is_equation(parse("a=b")));
  EXPECT_TRUE(gen_is_equation(symb_equal(gen(1), gen(2))));
  EXPECT_TRUE(gen_is_equation(gen_make_equation(gen(1), gen(2))));
  EXPECT_FALSE(gen_is_equation(parse("a<b")));
  EXPECT_FALSE(gen_is_equation(parse("a==b")));
}

}  // namespace
}  // namespace zarn
