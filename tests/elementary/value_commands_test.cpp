// Basic value commands (unquote, order_size, of, quote), the truncation of
// doubles to integers, and the node builders of the elementary commands.
#include "elementary/value_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/quote_commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// A context in which b is 3 and x is 2.
class ValueCommands : public ::testing::Test {
 protected:
  // g holds a function value, so g(-5) can be applied and gives 5. The names y, f and h get no
  // value here, which is why results containing them stay symbolic.
  void SetUp() override {
    ctx.symbols["b"] = gen(3);
    ctx.symbols["x"] = gen(2);
    ctx.symbols["g"] = gen_from_function_ref(fn_abs, 1);
  }
  gen parse(const std::string& text) { return gen_from_text(text, &ctx); }
  // A runtime error is returned as its message, so a failing row shows up as a text mismatch and
  // the remaining rows still run.
  std::string eval_text(const std::string& input) {
    try {
      return gen_print(gen_eval(parse(input), 25, &ctx), &ctx);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  eval_context ctx;
};

// Each evaluation removes one layer of quote. For unquote(quote(quote(b))) the argument evaluates
// to quote(b), and the further evaluation by unquote gives b, not 3. order_size evaluates its
// argument, x to 2, but its own node remains.
TEST_F(ValueCommands, QuoteKeepsItsArgumentAndUnquoteEvaluatesOnceMore) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"quote(x+1)", "x+1"},         {"x+1", "3"},
      {"quote(b)", "b"},             {"unquote(quote(b))", "3"},
      {"quote(quote(b))", "quote(b)"}, {"unquote(quote(quote(b)))", "b"},
      {"order_size(x)", "order_size(2)"}, {"order_size(y^2)", "order_size(y^2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval_text(c.first), c.second) << c.first;
}

// A sequence led by a function value becomes that function's node over the
// evaluated rest, which is not evaluated further.
TEST_F(ValueCommands, QuoteOfAFunctionValueAndArguments) {
  const gen abs_value = gen_from_function_ref(fn_abs, 1);
  const gen node = cmd_quote(seq({abs_value, parse("x"), parse("y")}), &ctx);
  ASSERT_TRUE(gen_is_symbolic_of(node, fn_abs));
  EXPECT_TRUE(same(node.symb().argument, seq({gen(2), parse("y")})));
  // A single argument stays wrapped in a sequence: with x equal to 2 the node holds the sequence
  // of -2, not the bare number.
  const gen single = cmd_quote(seq({abs_value, parse("-x")}), &ctx);
  ASSERT_TRUE(gen_is_symbolic_of(single, fn_abs));
  EXPECT_TRUE(same(single.symb().argument, seq({gen(-2)})));
  // Anything else comes back as it is, unevaluated.
  const gen plain = seq({parse("x"), abs_value});
  // The function value has to come first and the container has to be a sequence. With x in front,
  // in a plain list or in an empty sequence nothing is evaluated, so x does not become 2.
  EXPECT_TRUE(same(cmd_quote(plain, &ctx), plain));
  EXPECT_TRUE(same(cmd_quote(list({abs_value, parse("x")}), &ctx), list({abs_value, parse("x")})));
  EXPECT_TRUE(same(cmd_quote(seq({}), &ctx), seq({})));
}

// Applying a sum applies each of its terms: (f+h)(x) becomes f(2)+h(2). Functions without a value
// keep their node, but their arguments are still evaluated.
TEST_F(ValueCommands, OfAppliesTheFunctionToItsArguments) {
  EXPECT_EQ(eval_text("g(-5)"), "5");
  EXPECT_EQ(eval_text("g(-x)"), "2");
  EXPECT_EQ(eval_text("f(x,b)"), "f(2,3)");
  EXPECT_EQ(eval_text("(f+h)(x)"), "f(2)+h(2)");
  // The function and its arguments arrive unevaluated and are evaluated
  // here.
  EXPECT_TRUE(same(cmd_of(list({parse("g"), parse("-b")}), &ctx), gen(3)));
  // A value that is not a list stays the node of(value).
  const gen node = cmd_of(parse("g"), &ctx);
  ASSERT_TRUE(gen_is_symbolic_of(node, fn_of));
  EXPECT_TRUE(same(node.symb().argument, parse("g")));
  EXPECT_TRUE(gen_is_symbolic_of(cmd_of(list({}), &ctx), fn_of));
}

// The cast drops the fraction, so -2.7 gives -2 where a floor would give -3. The expected values
// are built as big integers from 2147483648 up, and also for -2147483648, although a 32-bit int
// could hold that one.
TEST(DoubleTruncation, TowardZeroAndNarrowedWhenItFits) {
  const std::vector<std::pair<double, gen>> cases = {
      {2.7, gen(2)},
      {-2.7, gen(-2)},
      {-0.5, gen(0)},
      {2147483647.0, gen(2147483647)},
      {2147483648.0, big("2147483648")},
      {-2147483648.0, big("-2147483648")},
      {1e20, big("100000000000000000000")},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(gen_from_double_truncated(c.first), c.second)) << c.first;
  // Infinity has no integer part and must raise an error instead of giving a number.
  EXPECT_EQ(error_text([] { gen_from_double_truncated(1.0 / 0.0); }), "Bad Argument Value");
}

TEST(ElementaryBuilders, NodesAreBuiltUnevaluated) {
  const gen x = gen_from_text("x", nullptr), y = gen_from_text("y", nullptr);
  EXPECT_EQ(gen_print(symb_inv(gen(2)), nullptr), "1/2");
  EXPECT_TRUE(gen_is_symbolic_of(symb_inv(gen(2)), fn_inv));
  // The form rests on ceil(x) = -floor(-x): for 2.5, floor(-2.5) is -3 and its negation is 3. The
  // builder does not compute this even for a number, so 2.5 also gives a minus node.
  const gen ceil_form = ceil_as_floor_form(x);
  ASSERT_TRUE(gen_is_symbolic_of(ceil_form, fn_minus));
  EXPECT_TRUE(same(ceil_form.symb().argument, symb_floor(symb_neg(x))));
  EXPECT_TRUE(gen_is_symbolic_of(ceil_as_floor_form(gen(2.5)), fn_minus));
  EXPECT_EQ(gen_print(symb_sin(x), nullptr), "sin(x)");
  EXPECT_TRUE(same(symb_less_list(list({x, y})), symb_less(x, y)));
  // The two equality builders differ in the subtype of their argument list, so code that matches
  // or rebuilds these nodes cannot swap one for the other.
  EXPECT_EQ(symb_equal(x, y).symb().argument.subtype, VECT_SEQUENCE);
  EXPECT_EQ(symb_equal_equal(x, y).symb().argument.subtype, VECT_LIST);
  // A times node needs at least two factors: no factors give the neutral element 1, and a single
  // factor comes back unchanged.
  EXPECT_TRUE(same(symb_multiply_list({}), gen(1)));
  EXPECT_TRUE(same(symb_multiply_list({x}), x));
  const gen product = symb_multiply_list({x, y});
  ASSERT_TRUE(gen_is_symbolic_of(product, fn_times));
  EXPECT_EQ(product.symb().argument.subtype, VECT_SEQUENCE);
  EXPECT_EQ(gen_print(symb_powmod3(x, y, gen(7)), nullptr), "powmod(x,y,7)");
  // A sequence of one argument is unwrapped to the argument itself, while two or more stay
  // together as one sequence in second place.
  EXPECT_TRUE(same(symb_of(x, seq({y})), gen_symbolic2(fn_of, x, y)));
  EXPECT_TRUE(same(symb_of(x, seq({x, y})), gen_symbolic2(fn_of, x, seq({x, y}))));
  EXPECT_TRUE(gen_is_symbolic_of(symb_sto(gen(1), x, true), fn_array_sto));
  EXPECT_TRUE(gen_is_symbolic_of(symb_sto(gen(1), x, false), fn_sto));
}

}  // namespace
}  // namespace zarn
