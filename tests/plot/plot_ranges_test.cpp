// The readers of variable and range arguments of the plot commands.
#include "plot/plot_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plot/graphic.h"
#include "test_util.h"

namespace zarn {
namespace {

// For an equation the left side is returned even when it is not a name, so 5=3 gives 5. A bare
// number or a list gives undef.
TEST(PlotRanges, VariableOfARange) {
  const struct {
    const char* range;
    const char* variable;
  } cases[] = {{"x", "x"}, {"x=0..1", "x"}, {"5=3", "5"}, {"3", "undef"}, {"[x,y]", "undef"}};
  for (const auto& c : cases) EXPECT_EQ(text(plot_variable_of(parse(c.range))), c.variable) << c.range;
}

// The starting values 7 and 8 match no bound read here, so an output that was left alone can be
// told from one that was written.
TEST(PlotRanges, IntervalToDoubles) {
  double lo = 7, hi = 8;
  EXPECT_TRUE(interval_to_doubles(parse("0..pi"), lo, hi, nullptr));
  EXPECT_EQ(lo, 0.0);
  EXPECT_NEAR(hi, M_PI, 1e-15);
  // The call above has overwritten both, so they are set again before the refusal is tried.
  lo = 7, hi = 8;
  // The lower bound 0 is numeric, yet lo keeps 7: neither output is written unless both bounds can
  // be read.
  EXPECT_FALSE(interval_to_doubles(parse("0..a"), lo, hi, nullptr));
  EXPECT_EQ(lo, 7.0);
  EXPECT_EQ(hi, 8.0);
  // Reversed bounds are accepted and not swapped, so a caller that needs lo below hi has to order
  // them itself.
  EXPECT_TRUE(interval_to_doubles(parse("2..1"), lo, hi, nullptr));
  EXPECT_EQ(lo, 2.0);
  EXPECT_EQ(hi, 1.0);
  EXPECT_FALSE(interval_to_doubles(parse("[0,1]"), lo, hi, nullptr));
}

TEST(PlotRanges, ReadVarRange) {
  const struct {
    const char* range;
    bool ok;
    const char* var;  // "v" when untouched
    double lo, hi;
  } cases[] = {
      {"x", true, "x", -6, 6},
      {"x=-1..2", true, "x", -1, 2},
      // Not numeric: the defaults stay, the variable is still set.
      {"x=0..a", false, "x", -6, 6},
      {"3=0..1", false, "v", -6, 6},
      {"x+1", false, "v", -6, 6},
  };
  for (const auto& c : cases) {
    // A fresh v for each row shows whether the variable was replaced.
    gen var = parse("v");
    double lo = 100, hi = 100;
    // Unlike interval_to_doubles, this reader writes lo and hi even when it returns false: the
    // 100s give way to -6 and 6 in each refused row.
    EXPECT_EQ(read_var_range(parse(c.range), -6, 6, var, lo, hi, nullptr), c.ok) << c.range;
    EXPECT_EQ(text(var), c.var) << c.range;
    EXPECT_EQ(lo, c.lo) << c.range;
    EXPECT_EQ(hi, c.hi) << c.range;
  }
}

TEST(PlotRanges, ParametricRangeAndStep) {
  // The window is shared by the whole process. A default record makes the expected step of 0.3
  // independent of earlier tests.
  const plot_window_record saved = current_plot_window();
  current_plot_window() = plot_window_record();
  const struct {
    const char* args;
    const char* var;
    std::size_t first;
    double lo, hi, step;
    bool range_found, step_found;
    const char* rest;
  } cases[] = {
      {"[f,t=0..1,tstep=-0.1]", "t", 1, 0, 1, 0.1, true, true, "[f]"},
      {"[f]", "t=0..2", 1, 0, 2, 0.3, true, false, "[f]"},
      // Arguments before first are never examined; two in a row are both
      // removed.
      {"[t=5..6,tstep=1,t=1..3,g]", "t", 1, 1, 3, 1, true, true, "[t=(5 .. 6),g]"},
      {"[f,s=0..1]", "t", 1, 100, 100, 0.3, false, false, "[f,s=(0 .. 1)]"},
      // A step that is no real number keeps the default.
      {"[f,tstep=a]", "t", 1, 100, 100, 0.3, false, true, "[f]"},
  };
  for (const auto& c : cases) {
    // The reader removes the arguments it uses, so it works on a list of its own that is compared
    // with rest afterwards.
    vecteur args = parse(c.args).vect();
    // The variable may carry its own range: t=0..2 supplies the bounds and is reduced to t.
    gen var = parse(c.var);
    double lo = 100, hi = 100, step = 0;
    bool range_found = false, step_found = false;
    // In the third row index 0 is skipped, then tstep=1 and t=1..3 are removed. The second slides
    // into the place of the first, so a scan that moved on after a removal would miss it.
    plot_read_param_range(args, var, c.first, lo, hi, step, range_found, step_found, nullptr);
    EXPECT_EQ(lo, c.lo) << c.args;
    EXPECT_EQ(hi, c.hi) << c.args;
    // The sign of the step is dropped: tstep=-0.1 gives 0.1.
    EXPECT_DOUBLE_EQ(step, c.step) << c.args;
    EXPECT_EQ(range_found, c.range_found) << c.args;
    // The flag tells that a step argument was met, not that its value was used: tstep=a sets it
    // while the step stays 0.3.
    EXPECT_EQ(step_found, c.step_found) << c.args;
    EXPECT_EQ(text(args), c.rest) << c.args;
    EXPECT_EQ(text(var), "t") << c.args;
  }
  // The checks in the loop are EXPECT ones, which do not leave the function on failure, so this
  // restore is still reached.
  current_plot_window() = saved;
}

TEST(PlotRanges, DoubleToStringDigits) {
  // The digit count is held between 2 and 15 in these cases: 0 and 1 both give 0.33, and 40 gives
  // fifteen threes.
  EXPECT_EQ(double_to_string_digits(1.0 / 3, 4), "0.3333");
  EXPECT_EQ(double_to_string_digits(1.0 / 3, 0), "0.33");
  EXPECT_EQ(double_to_string_digits(1.0 / 3, 1), "0.33");
  EXPECT_EQ(double_to_string_digits(1.0 / 3, 40), "0.333333333333333");
  EXPECT_EQ(double_to_string_digits(1e20, 3), "1e+20");
  // The node's argument is one plain list, not a sequence of two.
  const gen node = symb_plotfunc(parse("x^2"), parse("x"));
  ASSERT_TRUE(gen_is_symbolic_of(node, fn_plotfunc));
  const gen& arg = node.symb().argument;
  ASSERT_EQ(arg.type, _VECT);
  EXPECT_EQ(arg.subtype, VECT_LIST);
  EXPECT_EQ(text(arg.vect()), "[x^2,x]");
}

}  // namespace
}  // namespace zarn
