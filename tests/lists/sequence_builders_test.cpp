// $ and makelist compute the same terms for the same rule and range, in
// both directions and with every kind of step; the forms of $ without an
// equation; the null-step refusal of both.
#include "lists/sequence_builders.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/eval.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace {

// The terms of $(k^2 + 1, k = lo .. hi, step) as a list.
std::string dollar_terms(const std::string& lo, const std::string& hi, const std::string& step) {
  const gen k = var("k");
  const gen rule = sum({power(k, gen(2)), gen(1)});
  const gen range = gen_make_equation(k, interval_make(parse(lo), parse(hi)));
  const gen terms = cmd_dollar(list({rule, range, parse(step)}), nullptr);
  return text(gen_from_vecteur(terms.vect()));
}

// makelist(k -> k^2 + 1, lo, hi, step).
std::string makelist_terms(const std::string& lo, const std::string& hi, const std::string& step) {
  const gen f = gen_eval(parse("k -> k^2 + 1"), 1, nullptr);
  const auto value = [](const std::string& t) { return gen_eval(parse(t), 1, nullptr); };
  return text(cmd_makelist(seq({f, value(lo), value(hi), value(step)}), nullptr));
}

TEST(SequenceBuilders, DollarAndMakelistAgree) {
  struct range_case {
    const char* lo;
    const char* hi;
    const char* step;
    const char* terms;
  } cases[] = {
      {"1", "4", "1", "[2,5,10,17]"},
      {"4", "1", "1", "[17,10,5,2]"},
      {"4", "1", "-1", "[17,10,5,2]"},
      {"-3", "3", "2", "[10,2,2,10]"},
      {"3", "-3", "-2", "[10,2,2,10]"},
      {"0", "1", "1/3", "[1,10/9,13/9,2]"},
      {"1", "2", "0.5", "[2,3.25,5.0]"},
      {"2", "2", "7", "[5]"},
      {"10^12", "10^12+2", "1", "[1000000000000000000000001,1000000000002000000000002,1000000000004000000000005]"},
  };
  for (const range_case& c : cases) {
    EXPECT_EQ(dollar_terms(c.lo, c.hi, c.step), c.terms) << c.lo << " .. " << c.hi << " by " << c.step;
    EXPECT_EQ(makelist_terms(c.lo, c.hi, c.step), c.terms) << c.lo << " .. " << c.hi << " by " << c.step;
  }
}

TEST(SequenceBuilders, StepsThatDoNotMoveAreRefusedByBoth) {
  const std::string refused = "Invalid null step Error: Bad Argument Value";
  for (const char* step : {"0", "0.0", "1e-12"}) {
    EXPECT_EQ(error_text([&] { dollar_terms("1", "3", step); }), refused) << step;
    EXPECT_EQ(error_text([&] { makelist_terms("1", "3", step); }), refused) << step;
  }
  // Large doubles absorb a unit step: the running value would stay put.
  EXPECT_EQ(error_text([&] { dollar_terms("1e20", "2e20", "1"); }), refused);
  EXPECT_EQ(error_text([&] { makelist_terms("1e20", "2e20", "1"); }), refused);
}

TEST(SequenceBuilders, DollarWithoutEquation) {
  // A count evaluates the rule each time.
  EXPECT_EQ(text(cmd_dollar(list({x(), gen(3)}), nullptr)), "x,x,x");
  // Variable, range (and step) as separate operands.
  const gen k = var("k");
  EXPECT_EQ(text(cmd_dollar(list({power(k, gen(2)), k, interval_make(gen(1), gen(3))}), nullptr)), "1,4,9");
  EXPECT_EQ(text(cmd_dollar(list({k, k, interval_make(gen(6), gen(1)), gen(-2)}), nullptr)), "6,4,2");
  // A bare range is enumerated through a variable of its own.
  EXPECT_EQ(text(cmd_dollar(interval_make(gen(1), gen(4)), nullptr)), "1,2,3,4");
  // Forms that name no count and no range stay unevaluated.
  EXPECT_EQ(text(cmd_dollar(list({x(), gen(-1)}), nullptr)), "x$-1");
  EXPECT_TRUE(gen_is_symbolic_of(cmd_dollar(list({x()}), nullptr), fn_dollar));
  EXPECT_TRUE(gen_is_symbolic_of(cmd_dollar(gen(5), nullptr), fn_dollar));
  // The left side of the rule must be a name.
  EXPECT_EQ(error_text([] { cmd_dollar(list({x(), gen_make_equation(gen(2), interval_make(gen(1), gen(3)))}), nullptr); }),
            "Bad Argument Value");
}

TEST(SequenceBuilders, RowSeparatorStacksRows) {
  const gen m = parse("[[1,2],[3,4]]");
  EXPECT_EQ(text(cmd_semicolon(list({ints({1, 2}), gen(3)}))), "[[1,2],[3]]");
  EXPECT_EQ(text(cmd_semicolon(list({m, m}))), "[[1,2],[3,4],[1,2],[3,4]]");
  EXPECT_EQ(text(cmd_semicolon(list({x(), list({y()}, VECT_SEQUENCE)}))), "[[x],[y]]");
  EXPECT_TRUE(gen_is_symbolic_of(cmd_semicolon(x()), fn_semicolon));
}

}  // namespace
}  // namespace zarn
