// piecewise as nested when nodes, and when decided by assumptions on its
// test, with the notes on the log stream.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "prog/conditional.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"

namespace zarn {
namespace {

gen test_of(const function_ref& op, const gen& a, const gen& b) { return gen_symbolic2(op, a, b); }

TEST(ConditionalRewrites, PiecewiseBecomesNestedWhen) {
  const gen c1 = test_of(fn_less, x(), gen(0));
  const gen c2 = test_of(fn_greater, x(), gen(0));
  EXPECT_EQ(text(piecewise_to_when(list({c1, gen(-1), c2, gen(1), gen(0)}), nullptr)),
            text(when_make(c1, gen(-1), when_make(c2, gen(1), gen(0)))));
  EXPECT_EQ(text(piecewise_to_when(list({c1, gen(-1), c2, gen(1)}), nullptr)),
            text(when_make(c1, gen(-1), when_make(c2, gen(1), symbol_undef))));
  EXPECT_EQ(text(piecewise_to_when(list({c1, gen(-1)}), nullptr)), "((x<0)? -1 : undef)");
  // Three elements: the when node over the list as it is.
  const gen three = piecewise_to_when(list({c1, gen(-1), gen(1)}), nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(three, fn_when));
  EXPECT_EQ(text(three.symb().argument), "[x<0,-1,1]");
  EXPECT_EQ(text(piecewise_to_when(gen(4), nullptr)), "4");
  for (const gen& short_list : {list({c1}), list({})})
    EXPECT_EQ(error_text([&] { piecewise_to_when(short_list, nullptr); }), "Bad Argument Value");
}

TEST(ConditionalRewrites, WhenDecidedByAssumption) {
  eval_context ctx;
  std::ostringstream log;
  std::ostream* old = eval_context_settings(&ctx).log_stream;  // the setter gives the new stream
  eval_context_set_log_stream(&log, &ctx);
  const gen a = var("a"), b = var("b");
  EXPECT_EQ(text(when_by_assumption(list({test_of(fn_equal, x(), gen(0)), a, b}), &ctx)), "b");
  EXPECT_EQ(text(when_by_assumption(list({test_of(fn_unequal, x(), gen(0)), a, b}), &ctx)), "a");
  EXPECT_EQ(log.str(), "Assuming false condition x=0\nAssuming true condition x!=0\n");
  eval_context_set_log_stream(old, &ctx);
  // sign(d)(a - b)/2 + (a + b)/2, d = l - r for > and >=, r - l for < and <=.
  EXPECT_EQ(text(when_by_assumption(list({test_of(fn_greater, x(), gen(0)), gen(1), gen(-1)}), &ctx)), "sign(x)");
  const gen below = when_by_assumption(list({test_of(fn_less_equal, x(), gen(1)), a, b}), &ctx);
  for (int value : {-3, 5}) {
    // Evaluated at a point on either side, it is a or b.
    eval_context local(&ctx);
    local.symbols["x"] = gen(value);
    local.symbols["a"] = gen(10);
    local.symbols["b"] = gen(20);
    EXPECT_EQ(text(gen_eval(below, 10, &local)), value < 1 ? "10" : "20") << text(below);
  }
  EXPECT_EQ(error_text([&] { when_by_assumption(list({x(), a, b}), &ctx); }),
            "Unable to handle when condition x Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { when_by_assumption(list({x(), a}), &ctx); }), "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
