// tableseq reads the horizontal range of the plot window at each call.
#include "calculus/tableseq.h"

#include <gtest/gtest.h>

#include <string>

#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

TEST(SequenceTable, PlotBoundsFollowTheWindow) {
  const double saved_min = current_plot_window().xmin, saved_max = current_plot_window().xmax;
  const gen args = seq({parse("x/2+1"), x(), gen(1)});
  const std::string before = text(cmd_tableseq(args, nullptr));
  current_plot_window().xmin = -1.5;
  current_plot_window().xmax = 2.5;
  const std::string after = text(cmd_tableseq(args, nullptr));
  current_plot_window().xmin = saved_min;
  current_plot_window().xmax = saved_max;
  EXPECT_NE(before.find("[A1,-5.0,5.0]"), std::string::npos) << before;
  EXPECT_NE(after.find("[A1,-1.5,2.5]"), std::string::npos) << after;
  // Bounds given with the initial value win over the window.
  const std::string given = text(cmd_tableseq(seq({x(), x(), parse("[1, 0.5, 3]")}), nullptr));
  EXPECT_NE(given.find("[A1,0.5,3.0]"), std::string::npos) << given;
}

}  // namespace
}  // namespace zarn
