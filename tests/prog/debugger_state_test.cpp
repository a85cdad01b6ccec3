// The debugger state record and its two resets.
#include "prog/debugger_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "session/context.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// Puts a record in the state of a debugged program two calls deep.
void make_busy(debug_state& d) {
  // The call stack and both saved lists get two entries, one per call, so that a reset has
  // something to clear in each.
  d.call_stack = vecteur{gen(1), gen(2)};
  d.saved_breakpoint_lists = {{1}, {2, 3}};
  d.saved_instruction_numbers = {4, 5};
  d.breakpoints = vecteur{gen(6)};
  d.debug_mode = true;
  d.sst_mode = true;
}

TEST(DebuggerState, NewRecordIsIdle) {
  eval_context ctx;
  const debug_state* d = eval_context_debug_state(&ctx);
  ASSERT_NE(d, nullptr);
  // The one flag that starts true; with it false the stepping commands refuse.
  EXPECT_TRUE(d->debug_allowed);
  EXPECT_FALSE(d->debug_mode);
  EXPECT_FALSE(d->sst_mode);
  EXPECT_FALSE(d->sst_in_mode);
  EXPECT_EQ(d->current_instruction, 0);
  EXPECT_EQ(d->indentation, 0);
  EXPECT_EQ(d->debug_done, 0);
  EXPECT_TRUE(d->call_stack.empty());
  EXPECT_TRUE(d->breakpoints.empty());
  EXPECT_TRUE(d->saved_breakpoint_lists.empty());
  // The value slots start as the small integer 0, so both tag and number are checked.
  for (const gen* slot : {&d->debug_info, &d->debug_input, &d->debug_extra, &d->bound_variables}) {
    EXPECT_EQ(slot->type, _SMALLINT_);
    EXPECT_EQ(slot->val, 0);
  }
}

TEST(DebuggerState, ResetOfAContextTouchesOnlyItsRecord) {
  eval_context ctx;
  debug_state& d = *eval_context_debug_state(&ctx);
  make_busy(d);
  // This level is global, not part of the record, so resetting a given context must leave it at 3.
  local_binding_level = 3;
  debug_state_reset(&ctx);
  EXPECT_TRUE(d.call_stack.empty());
  EXPECT_TRUE(d.saved_breakpoint_lists.empty());
  EXPECT_FALSE(d.debug_mode);
  // Breakpoints, the single-step mode and the saved instruction numbers stay.
  EXPECT_EQ(d.breakpoints.size(), 1u);
  EXPECT_TRUE(d.sst_mode);
  EXPECT_EQ(d.saved_instruction_numbers.size(), 2u);
  EXPECT_EQ(local_binding_level, 3);
  // Put back by hand, as later tests share the level.
  local_binding_level = 0;
}

TEST(DebuggerState, ResetOfTheNullContextAlsoResetsTheBindingLevel) {
  debug_state& d = *eval_context_debug_state(nullptr);
  make_busy(d);
  local_binding_level = 3;
  debug_state_reset(nullptr);
  EXPECT_EQ(local_binding_level, 0);
  EXPECT_TRUE(d.call_stack.empty());
  EXPECT_TRUE(d.saved_breakpoint_lists.empty());
  EXPECT_FALSE(d.debug_mode);
  // The process-wide record outlives the test, and make_busy also set breakpoints and sst_mode, so
  // the whole record is replaced.
  d = debug_state();
}

TEST(DebuggerState, ErrorValueResetsTheProcessWideRecord) {
  debug_state& d = *eval_context_debug_state(nullptr);
  make_busy(d);
  local_binding_level = 2;
  // Capture has to start before the call, which writes the message to stderr as well as returning
  // it.
  testing::internal::CaptureStderr();
  const gen value = debug_state_error_value(std::runtime_error("boom Error: Bad Argument Value"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "boom Error: Bad Argument Value\n");
  // Fatal on failure, since str() below is meaningful only for a string.
  ASSERT_EQ(value.type, _STRING);
  EXPECT_EQ(value.str(), "boom Error: Bad Argument Value");
  EXPECT_TRUE(d.call_stack.empty());
  EXPECT_TRUE(d.saved_breakpoint_lists.empty());
  // Cleared here, whereas debug_state_reset with a context keeps these numbers.
  EXPECT_TRUE(d.saved_instruction_numbers.empty());
  EXPECT_FALSE(d.debug_mode);
  EXPECT_EQ(local_binding_level, 0);
  d = debug_state();
}

}  // namespace
}  // namespace zarn
