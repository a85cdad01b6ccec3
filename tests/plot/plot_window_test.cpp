// The plot window: xyztrange completes and applies its entries, checks
// them all before it changes anything, and the window value that the
// session archive saves reads back to the same window.
#include "plot/plot_window.h"

#include <gtest/gtest.h>

#include <string>

#include "plot/graphic.h"
#include "test_util.h"

namespace zarn {
namespace {

class PlotWindow : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = current_plot_window();
    current_plot_window() = plot_window_record();
  }
  void TearDown() override { current_plot_window() = saved_; }
  std::string run(const std::string& input) {
    try {
      return gen_print(gen_eval(parse(input, &ctx_), 1, &ctx_), &ctx_);
    } catch (const std::runtime_error& e) {
      return std::string("error: ") + e.what();
    }
  }
  // The sixteen entries of the window value, printed.
  std::string window() { return text(plot_window_value(&ctx_)); }
  plot_window_record saved_;
  eval_context ctx_;
};

TEST_F(PlotWindow, EntriesCompletedAndApplied) {
  const struct {
    const char* input;
    const char* result;
    const char* window;
  } cases[] = {
      {"xyztrange([-1,1,-2,2])", "[-1,1,-2,2]",
       "xyztrange(-1.0,1.0,-2.0,2.0,-5.0,5.0,-6.0,6.0,-1.0,1.0,-2.0,2.0,1,0.0,1.0,1)"},
      // The seventh value sets tmin, tmax keeps its value.
      {"xyztrange([-1,1,-2,2,-3,3,0])", "[-1,1,-2,2,-3,3,0]",
       "xyztrange(-1.0,1.0,-2.0,2.0,-3.0,3.0,0.0,6.0,-1.0,1.0,-2.0,2.0,1,0.0,1.0,1)"},
      // With eight the view still comes from the first four.
      {"xyztrange([0,1,0,2,0,3,0,4])", "[0,1,0,2,0,3,0,4]",
       "xyztrange(0.0,1.0,0.0,2.0,0.0,3.0,0.0,4.0,0.0,1.0,0.0,2.0,1,0.0,1.0,1)"},
      // Twelve: nothing completed; symbolic numbers are evaluated.
      {"xyztrange([-pi/2,pi/2,-1,1,-2,2,-3,3,-4,4,-5,5])", "[-pi/2,pi/2,-1,1,-2,2,-3,3,-4,4,-5,5]",
       "xyztrange(-1.57079632679,1.57079632679,-1.0,1.0,-2.0,2.0,-3.0,3.0,-4.0,4.0,-5.0,5.0,1,0.0,1.0,1)"},
      // Axes, classes and flags: 2 clears hidden3d and sets the second flag.
      {"xyztrange([-5,5,-5,5,-5,5,-6,6,-5,5,-5,5,0,2.5,0.5,2])", "[-5,5,-5,5,-5,5,-6,6,-5,5,-5,5,0,2.5,0.5,2]",
       "xyztrange(-5.0,5.0,-5.0,5.0,-5.0,5.0,-6.0,6.0,-5.0,5.0,-5.0,5.0,0,2.5,0.5,2)"},
      {"xyztrange([-5,5,-5,5,-5,5,-6,6,-5,5,-5,5,1.5,0,1,3])", "[-5,5,-5,5,-5,5,-6,6,-5,5,-5,5,1.5,0,1,3]",
       "xyztrange(-5.0,5.0,-5.0,5.0,-5.0,5.0,-6.0,6.0,-5.0,5.0,-5.0,5.0,1,0.0,1.0,3)"},
  };
  for (const auto& c : cases) {
    current_plot_window() = plot_window_record();
    eval_context_set_show_axes(1, &ctx_);
    EXPECT_EQ(run(c.input), c.result) << c.input;
    EXPECT_EQ(window(), c.window) << c.input;
  }
}

TEST_F(PlotWindow, BadEntriesChangeNothing) {
  const std::string initial = window();
  const char* const refused[] = {
      "xyztrange([a,1,2,3])",
      "xyztrange([1,2,3])",
      "xyztrange(5)",
      "xyztrange([-1,1,-2,infinity])",
      "xyztrange([-1,1,-2,i])",
      // A bad range after good axes, classes and flags: those are not
      // applied either.
      "xyztrange([-5,5,-5,5,-5,5,-6,6,-5,5,-5,a,0,2,3,0])",
      "xyztrange([-5,5,-5,5,-5,5,-6,6,-5,5,-5,5,a,2,3,0])",
      "xyztrange([-5,5,-5,5,-5,5,-6,6,-5,5,-5,5,0,b,3,0])",
      "xyztrange([-5,5,-5,5,-5,5,-6,6,-5,5,-5,5,0,2,3,c])",
  };
  for (const char* input : refused) {
    EXPECT_EQ(run(input).rfind("error: ", 0), 0u) << input;
    EXPECT_EQ(window(), initial) << input;
  }
}

TEST_F(PlotWindow, ValueReadsBackToTheSameWindow) {
  run("xyztrange([-1.5,2.25,-3,4,-7,8,0,9,-1,1,-2,2,0,0.5,2,2])");
  const gen value = plot_window_value(&ctx_);
  EXPECT_TRUE(is_plain_window_value(value));
  const plot_window_record before = current_plot_window();
  current_plot_window() = plot_window_record();
  eval_context_set_show_axes(1, &ctx_);
  plot_window_set(value.symb().argument.vect(), &ctx_);
  EXPECT_EQ(text(plot_window_value(&ctx_)), text(value));
  EXPECT_EQ(current_plot_window().class_size, before.class_size);
  EXPECT_EQ(eval_context_show_axes(&ctx_), 0);
  // Only a list of numbers is a plain window value.
  EXPECT_FALSE(is_plain_window_value(parse("xyztrange([a,1,2,3,4,5,6,7,8,9,10,11,1,0,1,1])")));
  EXPECT_FALSE(is_plain_window_value(parse("xyztrange([1,2,3,4])")));
}

TEST(ArgumentLists, SequencesAndNonEmptyLists) {
  EXPECT_EQ(text(gen_seq_to_vecteur(parse("[1,2]"))), "[[1,2]]");
  EXPECT_EQ(text(gen_seq_to_vecteur(parse("1,2"))), "[1,2]");
  EXPECT_EQ(text(gen_seq_to_vecteur(gen(5))), "[5]");
  EXPECT_EQ(text(gen_to_vecteur_nonempty(parse("[]"))), "[[]]");
  EXPECT_EQ(text(gen_to_vecteur_nonempty(parse("set[1,2]"))), "[1,2]");
  EXPECT_EQ(text(gen_to_vecteur(parse("set[1,2]"))), "[1,2]");
}

TEST(Tail, DropsTheFirstElementOrCharacter) {
  const struct {
    const char* input;
    const char* result;
  } cases[] = {
      {"tail(\"abc\")", "\"bc\""}, {"tail(\"a\")", "\"\""},      {"tail(\"\")", "\"\""},
      {"tail([1,2,3])", "[2,3]"},  {"tail(set[1,2])", "set[2]"}, {"tail([])", "[]"},
      {"tail(5)", "[]"},           {"tail(x+1)", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval_text(c.input), c.result) << c.input;
}

}  // namespace
}  // namespace zarn
