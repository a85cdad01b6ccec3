// The random commands called directly: the range of every kind of draw,
// the reproducibility that reseeding with each draw gives, samples without
// repetition and their size limit.
#include "prog/random_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "prog/commands.h"
#include "prog/settings_commands.h"
#include "session/context.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

std::string rand_error(const gen& args, const eval_context* ctx) {
  try {
    cmd_rand(args, ctx);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

class Random : public ::testing::Test {
 protected:
  void SetUp() override { no_gui_flag = 1; }
  eval_context ctx;
};

// Many draws of rand(n) stay within the range of the mode and reach both
// of its ends.
TEST_F(Random, IntegerDrawsCoverExactlyTheirRange) {
  struct range_case {
    int n, mode, low, high;
  } cases[] = {
      {1, 0, 0, 0},   {6, 0, 0, 5},  {-6, 0, -5, 0}, {2, 0, 0, 1},
      {1, 3, 1, 1},   {6, 3, 1, 6},  {-6, 3, -6, -1}, {0, 0, 0, 0},
  };
  for (const range_case& c : cases) {
    eval_context_syntax_mode(&ctx) = c.mode;
    std::set<int> seen;
    for (int k = 0; k < 3000; ++k) {
      const gen r = cmd_rand(gen(c.n), &ctx);
      ASSERT_EQ(r.type, _SMALLINT_);
      seen.insert(r.val);
    }
    EXPECT_EQ(*seen.begin(), c.low) << "rand(" << c.n << ") in mode " << c.mode;
    EXPECT_EQ(*seen.rbegin(), c.high) << "rand(" << c.n << ") in mode " << c.mode;
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1);
  }
}

// rand() is the raw 15-bit draw; the seed setting holds the generator's
// state, so the same seed gives the same sequence, and srand fixes it.
TEST_F(Random, SameSeedSameSequence) {
  auto draws = [&](int count) {
    std::vector<int> out;
    for (int k = 0; k < count; ++k) {
      const gen r = cmd_rand(seq({}), &ctx);
      EXPECT_EQ(r.type, _SMALLINT_);
      EXPECT_GE(r.val, 0);
      EXPECT_LE(r.val, 32767);
      out.push_back(r.val);
    }
    return out;
  };
  cmd_srand(gen(2024), &ctx);
  const std::vector<int> first = draws(6);
  cmd_srand(gen(2024), &ctx);
  EXPECT_EQ(draws(6), first);
  cmd_srand(gen(2025), &ctx);
  EXPECT_NE(draws(6), first);
  // Restarting from the seed setting kept at any point of a sequence
  // continues it.
  cmd_srand(gen(2024), &ctx);
  draws(3);
  const int kept = eval_context_random_seed(&ctx);
  draws(2);
  eval_context_random_seed(&ctx) = kept;
  const std::vector<int> rest = draws(3);
  EXPECT_EQ(rest, std::vector<int>(first.begin() + 3, first.end()));
  // rand(n) and a sample draw from the same sequence.
  cmd_srand(gen(7), &ctx);
  const gen a = cmd_rand(seq({gen(3), gen(1), gen(100)}), &ctx);
  cmd_srand(gen(7), &ctx);
  EXPECT_EQ(gen_print(cmd_rand(seq({gen(3), gen(1), gen(100)}), &ctx), &ctx), gen_print(a, &ctx));
}

// Samples: abs(n) different elements, in the list or the integer range,
// whatever the order of the bounds; more than there are is an error.
TEST_F(Random, SamplesHaveDistinctElementsOfTheirPool) {
  struct sample_case {
    const char* args;
    std::size_t size;
    int low, high;  // for integer ranges
  } cases[] = {
      {"3,1,10", 3, 1, 10}, {"3,10,1", 3, 1, 10}, {"-4,5,8", 4, 5, 8},
      {"10,1,10", 10, 1, 10}, {"2,-3,-2", 2, -3, -2}, {"5,0,2000000000", 5, 0, 2000000000},
  };
  for (const sample_case& c : cases) {
    for (int round = 0; round < 200; ++round) {
      const gen r = cmd_rand(parse(c.args, &ctx), &ctx);
      ASSERT_EQ(r.type, _VECT) << c.args;
      ASSERT_EQ(r.vect().size(), c.size) << c.args;
      std::set<int> distinct;
      for (const gen& x : r.vect()) {
        ASSERT_EQ(x.type, _SMALLINT_);
        EXPECT_GE(x.val, c.low);
        EXPECT_LE(x.val, c.high);
        distinct.insert(x.val);
      }
      EXPECT_EQ(distinct.size(), c.size) << c.args;
    }
  }
  for (int round = 0; round < 200; ++round) {
    const gen r = cmd_rand(parse("2,[a,b,c]", &ctx), &ctx);
    ASSERT_EQ(r.type, _VECT);
    ASSERT_EQ(r.vect().size(), 2u);
    std::set<std::string> names;
    for (const gen& x : r.vect()) names.insert(gen_print(x, &ctx));
    EXPECT_EQ(names.size(), 2u);
    for (const std::string& name : names) EXPECT_TRUE(name == "a" || name == "b" || name == "c") << name;
  }
  // Every element of a full sample appears once.
  const gen all = cmd_rand(parse("-3,[a,b,c]", &ctx), &ctx);
  std::set<std::string> names;
  for (const gen& x : all.vect()) names.insert(gen_print(x, &ctx));
  EXPECT_EQ(names, (std::set<std::string>{"a", "b", "c"}));

  for (const char* too_many : {"4,[a,b,c]", "-4,[a,b,c]", "1,[]", "11,1,10"})
    EXPECT_EQ(rand_error(parse(too_many, &ctx), &ctx), "Invalid dimension") << too_many;
}

// Two bounds: a double between them, an integer from the lower bound to the
// upper one less in syntax mode 1, a long float at the first bound's
// precision; equal bounds give the bound itself.
TEST_F(Random, DrawsBetweenTwoBounds) {
  std::set<int> seen;
  for (int k = 0; k < 2000; ++k) {
    const gen r = cmd_rand(seq({gen(1), gen(10)}), &ctx);
    ASSERT_EQ(r.type, _DOUBLE_);
    EXPECT_GE(r.dbl, 1.0);
    EXPECT_LT(r.dbl, 10.0);
    const gen reversed = cmd_rand(seq({gen(10), gen(1)}), &ctx);
    ASSERT_EQ(reversed.type, _DOUBLE_);
    EXPECT_GT(reversed.dbl, 1.0);
    EXPECT_LE(reversed.dbl, 10.0);
  }
  eval_context_syntax_mode(&ctx) = 1;
  for (int k = 0; k < 2000; ++k) {
    const gen r = cmd_rand(seq({gen(10), gen(1)}), &ctx);
    ASSERT_EQ(r.type, _SMALLINT_);
    seen.insert(r.val);
  }
  // From the smaller bound up to the larger one less, as the doubles of
  // the other modes lie in [1, 10).
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // A big bound: an integer between 0 and the bound in mode 1.
  const gen big = parse("2^100", &ctx);
  const gen big_value = gen_eval(big, 1, &ctx);
  const gen quarter = gen_eval(parse("2^98", &ctx), 1, &ctx);
  int above_quarter = 0;
  for (int k = 0; k < 50; ++k) {
    const gen r = cmd_rand(big_value, &ctx);
    ASSERT_TRUE(r.type == _SMALLINT_ || r.type == _BIGINT);
    EXPECT_FALSE(gen_is_zero(gen_greater_equal(r, gen(0), &ctx))) << gen_print(r, &ctx);
    EXPECT_FALSE(gen_is_zero(gen_greater_equal(big_value, r, &ctx))) << gen_print(r, &ctx);
    if (!gen_is_zero(gen_greater(r, quarter, &ctx))) ++above_quarter;
  }
  EXPECT_GT(above_quarter, 25) << "the high digits of a wide range are drawn too";
  eval_context_syntax_mode(&ctx) = 0;
  const gen r = cmd_rand(big_value, &ctx);
  ASSERT_EQ(r.type, _DOUBLE_);
  EXPECT_GE(r.dbl, 0.0);
  EXPECT_LE(r.dbl, 1.2676506002282294e30);

  const gen one = gen_to_long_float(gen(1), 200);
  const gen two = gen_to_long_float(gen(2), 200);
  for (int k = 0; k < 20; ++k) {
    const gen x = random_in_range(vecteur{one, two}, &ctx);
    ASSERT_EQ(x.type, _LONGFLOAT);
    EXPECT_GE(x.lf().precision(), 200);
    const gen as_double = gen_evalf_double(x, 1, &ctx);
    ASSERT_EQ(as_double.type, _DOUBLE_);
    EXPECT_GE(as_double.dbl, 1.0);
    EXPECT_LE(as_double.dbl, 2.0);
  }
  const int seed = eval_context_random_seed(&ctx);
  EXPECT_EQ(gen_print(cmd_rand(seq({gen(4), gen(4)}), &ctx), &ctx), "4");
  EXPECT_EQ(eval_context_random_seed(&ctx), seed) << "equal bounds draw nothing";
}

// In syntax mode 1 two integers take as many draws as their distance has
// base-32768 digits, plus one, and give a + r (b - a) / 32768^n: the
// result is computed here from the raw draws of the same seed.
TEST_F(Random, IntegerBoundsInMapleSyntaxFollowTheDraws) {
  struct bounds_case {
    const char* a;
    const char* b;
    int draws;
  } cases[] = {{"1", "10", 1}, {"10", "1", 1}, {"-5", "40000", 2}, {"0", "2^40", 3}};
  for (const bounds_case& c : cases) {
    eval_context_syntax_mode(&ctx) = 1;
    const gen a = gen_eval(parse(c.a), 1, &ctx);
    const gen b = gen_eval(parse(c.b), 1, &ctx);
    cmd_srand(gen(99), &ctx);
    gen r(0), scale(1);
    for (int k = 0; k < c.draws; ++k) {
      r = gen_add(gen_mul(r, gen(32768)), cmd_rand(seq({}), &ctx));
      scale = gen_mul(scale, gen(32768));
    }
    const bool swapped = !gen_is_zero(gen_greater(a, b, &ctx));
    const gen low = swapped ? b : a;
    const gen width = swapped ? gen_sub(a, b) : gen_sub(b, a);
    const gen expected = gen_add(low, gen_iquo(gen_mul(r, width), scale));
    cmd_srand(gen(99), &ctx);
    EXPECT_EQ(gen_print(random_in_range(vecteur{a, b}, &ctx), &ctx), gen_print(expected, &ctx)) << c.a << ", " << c.b;
  }
  eval_context_syntax_mode(&ctx) = 0;
}

// rand(a .. b) is a function of no argument drawing anew at each call;
// values it cannot draw from come back as the node rand(...).
TEST_F(Random, IntervalGivesADrawingFunctionAndOtherShapesStayUnevaluated) {
  const gen f = cmd_rand(parse("1 .. 6", &ctx), &ctx);
  ASSERT_TRUE(gen_is_symbolic_of(f, fn_program));
  std::set<double> values;
  for (int k = 0; k < 50; ++k) {
    const gen r = gen_apply(f, seq({}), &ctx);
    ASSERT_EQ(r.type, _DOUBLE_);
    EXPECT_GE(r.dbl, 1.0);
    EXPECT_LT(r.dbl, 6.0);
    values.insert(r.dbl);
  }
  EXPECT_GT(values.size(), 40u);

  struct unevaluated_case {
    const char* args;
    const char* printed;
  } cases[] = {
      {"2.5", "rand(2.5)"}, {"x", "rand(x)"}, {"1,x", "rand(1,x)"}, {"1,2,3,4", "rand(1,2,3,4)"},
      {"1,2.5,3", "rand(1,2.5,3)"},
  };
  for (const unevaluated_case& c : cases)
    EXPECT_EQ(gen_print(cmd_rand(gen_eval(parse(c.args, &ctx), 1, &ctx), &ctx), &ctx), c.printed) << c.args;
}

}  // namespace
}  // namespace zarn
