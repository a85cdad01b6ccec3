// map over operands, including an equality test that stays an equation;
// the pairing of two lists at two levels; select over a node's operands.
#include "lists/elementwise_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/add.h"
#include "arith/pow.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace {

TEST(Mapping, MapOverOperands) {
  const gen f = var("f");
  // a == b is mapped side by side into the equation f(a) = f(b).
  const gen test = gen_symbolic2(fn_same, var("a"), var("b"));
  const gen mapped = cmd_map(seq({test, f}), nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(mapped, fn_equal));
  EXPECT_EQ(text(mapped), "f(a)=(f(b))");
  // The node is evaluated again: 1 + 2 over the constant function 5 is 10.
  const gen five = gen_eval(parse("t -> 5"), 1, nullptr);
  EXPECT_EQ(text(cmd_map(seq({sum({gen(1), gen(2)}), five}), nullptr)), "10");
  // A function value keeps the kind of a list; other functions give a
  // plain list.
  const gen square = gen_from_function_ref(fn_sq, 1);
  EXPECT_EQ(text(cmd_map(seq({list({gen(2), gen(3)}, VECT_SET), square}), nullptr)), "set[4,9]");
  EXPECT_EQ(text(cmd_map(seq({list({gen(2), gen(3)}, VECT_SET), f}), nullptr)), "[f(2),f(3)]");
}

TEST(Mapping, PairingAtTwoLevels) {
  const gen a = parse("[[1,2],[3,4]]");
  const gen b = parse("[[10,20],[30,40]]");
  EXPECT_EQ(text(vecteur_elementwise_binary_plain(a, b, gen_add)), "[[11,22],[33,44]]");
  EXPECT_EQ(text(vecteur_elementwise_binary(a, gen(2), nullptr, gen_pow)), "[[1,4],[9,16]]");
  EXPECT_EQ(text(vecteur_elementwise_binary(list({gen(2), gen(3)}, VECT_SEQUENCE), ints({3, 2}), nullptr, gen_pow)),
            "8,9");
  EXPECT_EQ(error_text([] { vecteur_elementwise_binary_plain(ints({1, 2}), ints({1, 2, 3}), gen_add); }),
            "Invalid dimension");
  EXPECT_EQ(error_text([] { cmd_dot_multiply(ints({1, 2, 3})); }), "Bad Argument Value");
}

TEST(Mapping, SelectKeepsTheOperatorOfANode) {
  const gen big = gen_eval(parse("t -> t > 2"), 1, nullptr);
  const gen kept = cmd_select(seq({big, product({gen(5), gen(1), gen(7)})}), nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(kept, fn_times));
  EXPECT_EQ(text(kept.symb().argument), "[5,7]");
  // An undecided test is not zero: the operand is kept.
  EXPECT_EQ(text(cmd_select(seq({big, ints({1, 3})}), nullptr)), "[3]");
  EXPECT_EQ(text(cmd_select(seq({big, list({x(), gen(1)})}), nullptr)), "[x]");
  EXPECT_EQ(text(cmd_remove(seq({big, ints({5, 1, 3})}), nullptr)), "[1]");
}

}  // namespace
}  // namespace zarn
