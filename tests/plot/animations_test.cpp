// Animations: the parameter values of the frames, the frames of animate3d
// against the plots made directly, what animate hands to the plot command,
// and the argument errors.
#include "plot/animations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace animations_test {

gen eval_text_value(const std::string& s) { return eval_parsed(s); }

// The frames of an animation node.
vecteur frames_of(const gen& animation) {
  EXPECT_TRUE(gen_is_symbolic_of(animation, fn_animation)) << text(animation);
  if (!gen_is_symbolic_of(animation, fn_animation) || animation.symb().argument.type != _VECT) return {};
  return animation.symb().argument.vect();
}

TEST(Animations, ParameterValuesEndAtTheRangeEnd) {
  const struct {
    double a, b;
    int n;
    std::vector<double> values;
  } cases[] = {
      {-6, 6, 10, {-6, -4.8, -3.6, -2.4, -1.2, 0, 1.2, 2.4, 3.6, 4.8, 6}},
      {0, 1, 4, {0, 0.25, 0.5, 0.75, 1}},
      {1, 0, 2, {1, 0.5, 0}},
      {0.1, 0.7, 3, {0.1, 0.3, 0.5, 0.7}},
      {-2, 3, 1, {-2, 3}},
      {-1e308, 1e308, 4, {-1e308, -5e307, 0, 5e307, 1e308}},
  };
  for (const auto& c : cases) {
    const std::vector<double> v = animation_parameter_values(c.a, c.b, c.n);
    ASSERT_EQ(v.size(), c.values.size()) << c.a << " .. " << c.b;
    for (std::size_t k = 0; k < v.size(); ++k) {
      // The ends exactly; the others within one rounding of the decimal.
      if (k == 0 || k + 1 == v.size())
        EXPECT_EQ(v[k], c.values[k]) << k;
      else
        EXPECT_NEAR(v[k], c.values[k], 1e-15 * (std::fabs(c.values[k]) + 1)) << k;
    }
  }
}

// The fault this guards against: frames made by adding the step again and
// again drift, and adding 1.2 ten times to -6 passes 6, losing the frame
// at 6.
TEST(Animations, RepeatedStepsWouldLoseTheLastFrame) {
  double t = -6;
  int repeated = 0;
  for (; t <= 6; t += 1.2) ++repeated;
  ASSERT_EQ(repeated, 10);
  const std::vector<double> v = animation_parameter_values(-6, 6, 10);
  EXPECT_EQ(v.size(), 11u);
  EXPECT_EQ(v.back(), 6.0);
  // Decimal steps land on the decimals: -6 + 7 * 1.2 is 2.4, not
  // 2.4000000000000004.
  EXPECT_EQ(v[7], 2.4);
}

// Frame k of animate3d is the plotfunc plot made directly at the k-th
// parameter value, written as a decimal.
TEST(Animations, Animate3dFramesArePlotfuncAtEachValue) {
  const struct {
    const char* animation;
    const char* plot;  // %s the parameter value
    int lo100, hi100, n;  // the range times 100, the frame count
  } cases[] = {
      {"animate3d(x^2-y*t, [x, y], t, nstep=9)", "plotfunc(x^2-y*(%s), [x, y], nstep=9)", -600, 600, 10},
      {"animate3d(x*y+t, [x=0..1, y=0..2], t=0..1, frames=4, nstep=4)",
       "plotfunc(x*y+(%s), [x=0..1, y=0..2], frames=4, nstep=4)", 0, 100, 4},
      {"animate3d(sin(x+t), x, t=-1..2, frames=3)", "plotfunc(sin(x+(%s)), x, frames=3)", -100, 200, 3},
  };
  for (const auto& c : cases) {
    const vecteur frames = frames_of(eval_text_value(c.animation));
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.n) + 1) << c.animation;
    for (int k = 0; k <= c.n; ++k) {
      // a + k (b - a)/n in hundredths, as a decimal text.
      const int hundredths = c.lo100 + k * (c.hi100 - c.lo100) / c.n;
      char value[32], plot[160];
      std::snprintf(value, sizeof value, "%s%d.%02d", hundredths < 0 ? "-" : "", std::abs(hundredths) / 100,
                    std::abs(hundredths) % 100);
      std::snprintf(plot, sizeof plot, c.plot, value);
      EXPECT_EQ(text(frames[k]), text(eval_text_value(plot))) << c.animation << " frame " << k;
    }
  }
}

// animate hands plot the arguments without the parameter, options and
// frames = n kept; until the plot command exists the frame is the node
// plot(...) evaluated.
TEST(Animations, AnimateFramesAreThePlotNodes) {
  const vecteur frames = frames_of(eval_text_value("animate(sin(x+t), x, t=0..1, frames=4, color=red)"));
  const char* values[] = {"0.0", "0.25", "0.5", "0.75", "1.0"};
  ASSERT_EQ(frames.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    const std::string plot = std::string("plot(sin(x+") + values[k] + "), x, frames=4, color=red)";
    EXPECT_EQ(text(frames[k]), text(eval_text_value(plot))) << k;
  }
  // The window's parameter range by default, 10 frames.
  EXPECT_EQ(frames_of(eval_text_value("animate(t, x, t)")).size(), 11u);
  // The last frames option counts; a zero before it is only kept.
  EXPECT_EQ(frames_of(eval_text_value("animate(t, x, t=0..1, frames=0, frames=2)")).size(), 3u);
  // A list argument keeps its brackets in the plot call.
  EXPECT_EQ(text(frames_of(eval_text_value("animate([t, x, t=0..1, frames=1])")).back()),
            text(eval_text_value("plot([1.0, x, frames=1])")));
}

TEST(Animations, FrameValueFollowsTheWindow) {
  const scoped_value<plot_window_record> window(current_plot_window(), current_plot_window());
  current_plot_window().tmin = 0;
  current_plot_window().tmax = 2;
  const vecteur frames = frames_of(eval_text_value("animate(t, x, t, frames=2)"));
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(text(frames[1]), text(eval_text_value("plot(1.0, x, frames=2)")));
}

TEST(Animations, BadArguments) {
  const struct {
    const char* input;
    const char* error;
  } cases[] = {
      {"animate(sin(x), x)", "animate Bad Argument Value"},
      {"animate(f)", "animate Bad Argument Value"},
      {"animate(f, x, 3)", "animate Bad Argument Value"},
      {"animate(f, x, t=0..a)", "animate Bad Argument Value"},
      {"animate(f, x, t=1..1)", "animate Bad Argument Value"},
      {"animate(f, x, t=0..inf)", "animate Bad Argument Value"},
      {"animate(f, x, t=0..1, frames=0)", "animate Bad Argument Value"},
      {"animate(f, x, t=0..1, frames=-3)", "animate Bad Argument Value"},
      {"animate(f, x, t=0..1, frames=2.5)", "animate Bad Argument Value"},
      {"animate3d(f, [x, y], t=0..1, frames=0)", "animate3d Bad Argument Value"},
      {"animate(f, x, t=0..1, frames=100001)", "Plot step count out of range Error: Bad Argument Value"},
      {"animate(f, x, t=0..1, frames=2^70)", "Plot step count out of range Error: Bad Argument Value"},
      // Errors of the plot command pass through.
      {"animate3d(f, 3, t=0..1, frames=1)", "Plotfunc: bad variable name Error: Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text([&] { eval_text_value(c.input); }), c.error) << c.input;
}

// Arguments of the wrong shape end in the error of the command or of the
// plot it calls, or in frames; the sanitized build runs these too.
TEST(Animations, WrongShapes) {
  const struct {
    const char* input;
    const char* outcome;  // an error text, or "N frames"
  } cases[] = {
      {"animate(f, x, [t])", "animate Bad Argument Value"},
      {"animate(f, x, t=[0, 1])", "animate Bad Argument Value"},
      {"animate(f, x, t=(0..1)..2)", "animate Bad Argument Value"},
      {"animate(f, x, t=1)", "animate Bad Argument Value"},
      {"animate(f, x, 3=0..1)", "animate Bad Argument Value"},
      {"animate([], [], [])", "animate Bad Argument Value"},
      {"animate(NULL, NULL, t)", "animate Bad Argument Value"},
      {"animate(f, x, t=0..1, frames=[2])", "animate Bad Argument Value"},
      {"animate(f, x, t=0..1, frames=(1=2))", "animate Bad Argument Value"},
      // A bare frames key is no option of animate: it goes to plot.
      {"animate(f, x, t=0..1, frames)", "11 frames"},
      {"animate3d([], [], t)", "Plotfunc: bad variable name Error: Bad Argument Value"},
      {"animate3d(t, [x], t, frames=1)", "Plotfunc: bad variable name Error: Bad Argument Value"},
      // Ends near the largest doubles: the values in between stay finite.
      {"animate3d(x+t, x, t=-1e308..1e308, frames=2)", "3 frames"},
  };
  for (const auto& c : cases) {
    std::string outcome;
    const std::string error = error_text([&] {
      const gen g = eval_text_value(c.input);
      outcome = std::to_string(frames_of(g).size()) + " frames";
    });
    EXPECT_EQ(outcome.empty() ? error : outcome, c.outcome) << c.input;
  }
  const vecteur huge = frames_of(eval_text_value("animate(t, x, t=-1e308..1e308, frames=2)"));
  ASSERT_EQ(huge.size(), 3u);
  EXPECT_EQ(text(huge[1]), text(eval_text_value("plot(0.0, x, frames=2)")));
}

}  // namespace animations_test
}  // namespace zarn
