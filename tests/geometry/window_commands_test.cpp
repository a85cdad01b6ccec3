// The axes switch and the session value: switch_axes stores an integer as
// it is and toggles otherwise, the window it returns carries the setting
// at position 12 and the 3-D flags at position 15; the session value has
// its items in order, leaves out the names that begin with a blank and,
// written and read back, restores the window and the assignments.
#include "geometry/window_commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "plot/graphic.h"
#include "plot/plot_window.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/session_archive.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/function_ref.h"

namespace zarn {
namespace window_commands_tests {

// The plot window and the axes setting put back when a test ends.
struct window_guard {
  const eval_context* ctx;
  plot_window_record saved = current_plot_window();
  int axes = eval_context_show_axes(ctx);
  explicit window_guard(const eval_context* c) : ctx(c) {}
  ~window_guard() {
    current_plot_window() = saved;
    eval_context_set_show_axes(axes, ctx);
  }
};

TEST(SwitchAxes, IntegersAreStoredOtherValuesToggle) {
  eval_context ctx;
  const window_guard guard(&ctx);
  const gen hidden = cmd_switch_axes(gen(0), &ctx);
  ASSERT_EQ(hidden.type, _VECT);
  ASSERT_EQ(hidden.vect().size(), 16u);
  EXPECT_EQ(text(hidden.vect()[12]), "0");
  EXPECT_EQ(eval_context_show_axes(&ctx), 0);
  // Twice toggled: back where it was; a real number toggles too.
  cmd_switch_axes(seq({}), &ctx);
  EXPECT_EQ(eval_context_show_axes(&ctx), 1);
  cmd_switch_axes(seq({}), &ctx);
  EXPECT_EQ(eval_context_show_axes(&ctx), 0);
  cmd_switch_axes(gen(1.5), &ctx);
  EXPECT_EQ(eval_context_show_axes(&ctx), 1);
  EXPECT_EQ(text(cmd_switch_axes(gen(2), &ctx).vect()[12]), "2");
  EXPECT_EQ(eval_context_show_axes(&ctx), 2);
  // The window itself is applied unchanged.
  const plot_window_record& w = current_plot_window();
  EXPECT_EQ(w.xmin, guard.saved.xmin);
  EXPECT_EQ(w.window_ymax, guard.saved.window_ymax);
}

TEST(SwitchAxes, FlagsAtPositionFifteen) {
  eval_context ctx;
  const window_guard guard(&ctx);
  struct row {
    bool hidden, second;
    const char* flags;
  };
  for (const row& r : {row{true, true, "3"}, row{true, false, "1"}, row{false, false, "0"}, row{false, true, "2"}}) {
    current_plot_window().hidden3d = r.hidden;
    current_plot_window().flag_2 = r.second;
    EXPECT_EQ(text(cmd_switch_axes(gen(1), &ctx).vect()[15]), r.flags) << r.hidden << r.second;
    EXPECT_EQ(current_plot_window().hidden3d, r.hidden);
    EXPECT_EQ(current_plot_window().flag_2, r.second);
  }
}

TEST(SessionSnapshot, ItemsInOrderWithoutInternalNames) {
  eval_context ctx;
  const window_guard guard(&ctx);
  const vecteur bare = session_snapshot(false, &ctx);
  ASSERT_EQ(bare.size(), 5u);
  EXPECT_TRUE(gen_is_symbolic_of(bare[0], fn_cas_setup));
  EXPECT_TRUE(is_plain_window_value(bare[1]));
  EXPECT_TRUE(bare[2].vect().empty());
  EXPECT_TRUE(bare[3].vect().empty());
  EXPECT_TRUE(gen_is_symbolic_of(bare[4], fn_pelq_mode));

  ctx.symbols["a"] = gen(1);
  ctx.symbols[" hidden"] = gen(2);
  ctx.symbols["  t"] = gen(3);
  ctx.symbols["b c"] = gen(4);
  ctx.input_history.push_back(gen(7));
  ctx.output_history.push_back(gen(7));
  const vecteur items = session_snapshot(true, &ctx);
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[2].vect().size(), 1u);
  EXPECT_EQ(text(items[4]), "a:=1");
  ASSERT_TRUE(gen_is_symbolic_of(items[5], fn_sto));
  EXPECT_EQ(items[5].symb().argument.vect()[1].idnt().name, "b c");
}

// The window with the axes switched off and a changed range, written and
// read into a fresh context: the window, the setting and the assignments
// come back, the internal name does not.
TEST(SessionSnapshot, RoundTripThroughTheArchive) {
  eval_context source;
  const window_guard guard(&source);
  current_plot_window().xmin = -2.5;
  cmd_switch_axes(gen(0), &source);
  source.symbols["c"] = eval_parsed("circle(0,1)");
  source.symbols[" internal"] = gen(5);
  std::ostringstream os(std::ios::out | std::ios::binary);
  archive_write_session(false, os, &source);

  current_plot_window() = guard.saved;
  eval_context fresh;
  eval_context_set_show_axes(1, &fresh);
  std::ostringstream log;
  eval_context_set_log_stream(&log, &fresh);
  ASSERT_NE(session_archive_read_text(os.str(), -1, gen(0), &fresh).type, _SMALLINT_) << log.str();
  EXPECT_EQ(current_plot_window().xmin, -2.5);
  EXPECT_EQ(eval_context_show_axes(&fresh), 0);
  ASSERT_EQ(fresh.symbols.count("c"), 1u);
  EXPECT_EQ(text(fresh.symbols["c"]), "pnt(pnt[circle(pnt[group[-1,1],0,2*pi]),0])");
  EXPECT_EQ(fresh.symbols.count(" internal"), 0u);
  EXPECT_EQ(log.str(), "");
}

}  // namespace window_commands_tests
}  // namespace zarn
