// The commands that need a window: what each gives without one, and the
// log line of the dialog commands.
#include "prog/window_stubs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "prog/commands.h"
#include "session/context.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// Runs the window commands without a window and checks their fallback results. The dialog commands
// go through one table of handlers and must each return and log this text, while the others give
// fixed values or hand back their argument.
const char* const no_window = "inputform may be used in a window environment only";

TEST(WindowStubs, DialogCommandsGiveTheInputformTextAndLogIt) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  gen (*const handlers[])(const gen&, const eval_context*) = {cmd_Dialog, cmd_Popup,  cmd_DropDown, cmd_Request,
                                                               cmd_Title,  cmd_Text,   cmd_output,   cmd_choosebox};
  const gen x = gen_from_text("x", &ctx);
  for (auto handler : handlers) {
    const gen r = handler(x, &ctx);
    ASSERT_EQ(r.type, _STRING);
    EXPECT_EQ(gen_print(r, &ctx), std::string("\"") + no_window + "\"");
  }
  // The stream is not emptied between calls, so it must hold one line for each handler, with none
  // missing or doubled.
  std::string expected_log;
  for (std::size_t k = 0; k < std::size(handlers); ++k) expected_log += std::string(no_window) + "\n";
  EXPECT_EQ(log.str(), expected_log);
  // The context must not keep a pointer to the local stream.
  eval_context_set_log_stream(nullptr, &ctx);
}

TEST(WindowStubs, FixedResults) {
  eval_context ctx;
  // Reads as a sequence of two elements, the second being a list. That lets the nop check below
  // show that only the outer level changes.
  const gen args = gen_from_text("1,[2,3]", &ctx);
  EXPECT_EQ(gen_print(cmd_window_switch(args), &ctx), "0");
  EXPECT_EQ(gen_print(cmd_current_sheet(args, &ctx), &ctx), "0");
  EXPECT_EQ(gen_print(cmd_keyboard(gen_from_vecteur(vecteur(), VECT_SEQUENCE)), &ctx), "0");
  EXPECT_EQ(gen_print(cmd_widget_size(gen(100)), &ctx), "0");
  EXPECT_EQ(gen_print(cmd_identity(args, &ctx), &ctx), "1,[2,3]");
  EXPECT_EQ(gen_print(cmd_backquote(gen_from_text("x+1", &ctx)), &ctx), "x+1");

  // nop: a sequence becomes the plain list of its elements.
  const gen listed = cmd_nop(args);
  ASSERT_EQ(listed.type, _VECT);
  EXPECT_EQ(listed.subtype, VECT_LIST);
  EXPECT_EQ(gen_print(listed, &ctx), "[1,[2,3]]");
  EXPECT_EQ(gen_print(cmd_nop(gen(3)), &ctx), "3");
  const gen set = gen_from_vecteur(vecteur{gen(1)}, VECT_SET);
  // Only a sequence is turned into a list; a set keeps its subtype.
  EXPECT_EQ(cmd_nop(set).subtype, VECT_SET);
}

}  // namespace
}  // namespace zarn
