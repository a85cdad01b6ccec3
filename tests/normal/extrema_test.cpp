// Extrema and value ranges: the forms of the six modes of fminmax, the
// order and uniqueness of the points found, the errors of its arguments,
// the ranges of expressions the sign test uses, and the signs those ranges
// decide against the values.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "normal/sign.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Without a graphical front end to tell of stores, as the front ends run;
// an assumption a test makes on x goes away with it.
class Extrema : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_no_gui_ = no_gui_flag;
    no_gui_flag = 1;
  }
  void TearDown() override {
    eval_parsed("purge(x)");
    no_gui_flag = saved_no_gui_;
  }

 private:
  int saved_no_gui_ = 0;
};
using ValueRanges = Extrema;

// fminmax of the parsed "[e, x = lo .. hi]" in the mode, printed.
std::string extrema_text(const std::string& args, int mode) { return text(fminmax(eval_parsed(args), mode, nullptr)); }

TEST_F(Extrema, ModesGiveValuesOrPoints) {
  struct row {
    const char* args;
    int mode;
    const char* printed;
  };
  const row rows[] = {
      // The minimum at the critical point 1, the maximum at the right end.
      {"[x^2-2*x, x = 0 .. 3]", 0, "line[-1,3]"},
      {"[x^2-2*x, x = 0 .. 3]", 1, "-1"},
      {"[x^2-2*x, x = 0 .. 3]", 2, "3"},
      {"[x^2-2*x, x = 0 .. 3]", 3, "line[[1],[3]]"},
      {"[x^2-2*x, x = 0 .. 3]", 4, "[1]"},
      {"[x^2-2*x, x = 0 .. 3]", 5, "[3]"},
      // The critical point 0 first sets the maximum 0, the left end raises
      // it to 1, the right end reaches 1 again and is appended.
      {"[x^2, x = -1 .. 1]", 5, "[-1,1]"},
      {"[x^2, x = -1 .. 1]", 4, "[0]"},
      {"[abs(x), x = -2 .. 1]", 0, "line[0,2]"},
      {"[abs(x), x = -2 .. 1]", 3, "line[[0],[-2]]"},
      {"[exp(x), x = 0 .. 1]", 0, "line[1,exp(1)]"},
      {"[atan(x), x = 0 .. 1]", 2, "pi/4"},
      // Ends given in decreasing order, an unsigned infinity at an end.
      {"[x^2-2*x, x = 3 .. 0]", 1, "-1"},
      {"[1/(x^2+1), x = -infinity .. infinity]", 0, "line[0,1]"},
      // One argument: the variable x over the whole line.
      {"x^2-2*x", 4, "[1]"},
      {"sin(x)", 5, "[pi/2]"},
      // A periodic family inside a finite interval, member by member.
      {"[sin(x), x = 0 .. 20]", 5, "[pi/2,5*pi/2,9*pi/2]"},
      {"[cos(x), x = 0 .. +infinity]", 5, "[0,2*pi]"},
      // A constant reaches its extrema everywhere.
      {"[5, x = 0 .. 1]", 3, "line[[x],[x]]"},
      // A logarithm of a positive argument passes the extrema through; at
      // a pole the one-sided limits count.
      {"[ln(x^2+1), x = -1 .. 2]", 0, "line[0,ln(5)]"},
      {"[x+1/x, x = 0 .. +infinity]", 0, "line[2,+(infinity)]"},
  };
  for (const row& r : rows) EXPECT_EQ(extrema_text(r.args, r.mode), r.printed) << r.args << " mode " << r.mode;
}

TEST_F(Extrema, UndecidedSearchesRaiseTheirOwnError) {
  // Critical points the solver gives as a family over an infinite interval
  // of an expression that does not repeat; a function with jumps; no
  // candidate with a real value.
  for (const char* args : {"[x+sin(x), x = -infinity .. infinity]", "[floor(x), x = 0 .. 3]",
                           "[sqrt(-1-x^2), x = -1 .. 1]"})
    EXPECT_THROW(fminmax(eval_parsed(args), 0, nullptr), extrema_not_found_error) << args;
}

TEST_F(Extrema, ArgumentErrors) {
  EXPECT_EQ(error_text([] { fminmax(eval_parsed("[x^2, x, y]"), 0, nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { fminmax(eval_parsed("[x^2, 3]"), 0, nullptr); }), "Bad Argument Value");
  const gen three_ends = gen_make_equation(x(), gen_symbolic(fn_interval, ints({1, 2, 3})));
  EXPECT_EQ(error_text([&] { fminmax(list({power(x(), gen(2)), three_ends}), 0, nullptr); }),
            "fminmax, range [1,2,3] Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { fminmax(eval_parsed("[x^2, x = a .. b]"), 0, nullptr); }),
            "Unable to check sign: 0>a");
}

TEST_F(Extrema, RangesFromAssumptions) {
  eval_parsed("assume(x>0)");
  EXPECT_EQ(extrema_text("[x+1/x, x]", 3), "line[[1],[0,+(infinity)]]");
  eval_parsed("assume(x<0 || x>1)");
  EXPECT_EQ(error_text([] { fminmax(eval_parsed("[x^2, x]"), 0, nullptr); }),
            "Or condition not implemented Error: Bad Argument Value");
}

TEST_F(Extrema, UpdateKeepsTheOrderFoundAndEachPointOnce) {
  gen minimum = eval_parsed("+infinity"), maximum = eval_parsed("-infinity");
  vecteur at_minimum, at_maximum;
  const vecteur range = {gen(-2), gen(2)};
  const gen e = power(x(), gen(2));
  // 3 is outside the interval; -1 and 1 give the same value; 1 twice.
  fminmax_update({gen(0), gen(3), gen(-1), gen(1), gen(1)}, range, e, x(), minimum, maximum, at_minimum, at_maximum, 0,
                 nullptr);
  EXPECT_EQ(text(minimum), "0");
  EXPECT_EQ(text(maximum), "1");
  EXPECT_EQ(text(at_minimum), "[0]");
  EXPECT_EQ(text(at_maximum), "[-1,1]");
  // From the right of 0 1/x grows without bound, from the left it falls.
  fminmax_update({gen(0)}, range, gen_inv(x(), nullptr), x(), minimum, maximum, at_minimum, at_maximum, 1, nullptr);
  EXPECT_EQ(text(maximum), "+(infinity)");
  EXPECT_EQ(text(at_maximum), "[0]");
}

TEST_F(ValueRanges, OfExpressions) {
  struct row {
    const char* e;
    const char* printed;
  };
  const row rows[] = {
      {"sin(x)", "[line[-1,1]]"},
      {"cos(2*x)+1", "[line[0,2]]"},
      {"exp(x)", "[line[0,+(infinity)]]"},
      {"x^2+1", "[line[1,+(infinity)]]"},
      {"sin(2)", "[line[-1,1]]"},
      // A range it cannot find is the whole line.
      {"x*sin(x)", "[line[-infinity,+(infinity)]]"},
      {"3", "[line[-infinity,+(infinity)]]"},
  };
  for (const row& r : rows) {
    vecteur intervals;
    value_range_intervals(eval_parsed(r.e), intervals, nullptr);
    EXPECT_EQ(text(list(intervals)), r.printed) << r.e;
  }
}

// Signs decided through the ranges of the functions an expression holds
// agree with its values; those the ranges cannot decide stay 0.
TEST_F(ValueRanges, DecideSignsThatAgreeWithValues) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> coordinate(-6, 6);
  for (const char* input : {"sin(x)+2", "cos(3*x)-2", "exp(x)+1", "atan(x)+2", "-atan(x)-2", "2-sin(x)^2",
                            "sin(x)+cos(x)+3"}) {
    const gen e = eval_parsed(input);
    const int s = sign_of_expression(e, nullptr);
    ASSERT_NE(s, 0) << input;
    for (int k = 0; k < 6; ++k) {
      const gen at = subst(e, x(), gen(coordinate(rng)), false, nullptr);
      EXPECT_EQ(numeric_value(gen_evalf(at, 1, nullptr)) > 0 ? 1 : -1, s) << input;
    }
  }
  for (const char* input : {"sin(x)+1/2", "exp(x)-1", "atan(x)+1", "sin(x)*y"})
    EXPECT_EQ(sign_of_expression(eval_parsed(input), nullptr), 0) << input;
}

}  // namespace
}  // namespace zarn
