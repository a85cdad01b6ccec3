// The debugger's mode, watch and breakpoint commands, Pause, and the
// numbering of instructions.
#include "prog/debugger_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "prog/program_builders.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// A fresh top-level context, so that each test starts with an idle
// debugger record.
struct DebuggerCommands : ::testing::Test {
  eval_context ctx;
  // A reference, so changes a command makes through &ctx show here; ctx must be declared first, as
  // members initialise in that order.
  debug_state& d = *eval_context_debug_state(&ctx);
  // The flag is global: left at 1, it would make the commands of the next test inert.
  void TearDown() override { no_gui_flag = 0; }
};

TEST_F(DebuggerCommands, InertInTheServer) {
  no_gui_flag = 1;
  const gen call = parse("f(2)");
  // Up to the halt call below, arguments come back unevaluated and the record stays as it was;
  // sst_in alone gives 0.
  EXPECT_EQ(text(cmd_debug(call, &ctx)), "f(2)");
  EXPECT_EQ(text(cmd_sst(gen(5), &ctx)), "5");
  EXPECT_EQ(text(cmd_cont(gen(5), &ctx)), "5");
  EXPECT_EQ(text(cmd_sst_in(gen(5), &ctx)), "0");
  EXPECT_EQ(text(cmd_watch(parse("a"), &ctx)), "a");
  EXPECT_EQ(text(cmd_rmbreakpoint(gen(1), &ctx)), "1");
  EXPECT_FALSE(d.debug_mode);
  // halt has no such check.
  EXPECT_EQ(text(cmd_halt(list({}), &ctx)), "1");
  EXPECT_TRUE(d.debug_mode);
  EXPECT_TRUE(d.sst_mode);
}

TEST_F(DebuggerCommands, ModesWhenTheDebuggerIsReachable) {
  EXPECT_EQ(text(cmd_sst(gen(0), &ctx)), "1");
  EXPECT_TRUE(d.debug_mode && d.sst_mode);
  EXPECT_EQ(text(cmd_cont(gen(0), &ctx)), "1");
  EXPECT_FALSE(d.sst_mode);
  EXPECT_EQ(text(cmd_sst_in(gen(0), &ctx)), "1");
  EXPECT_TRUE(d.sst_in_mode);
  // Cleared so that the next check shows debug setting both flags itself; they stay set after it
  // returns.
  d.debug_mode = d.sst_in_mode = false;
  EXPECT_EQ(text(cmd_debug(parse("1+2"), &ctx)), "3");
  EXPECT_TRUE(d.debug_mode && d.sst_in_mode);
  // While the debugger loop waits, the commands refuse and change nothing.
  d = debug_state();
  d.debug_allowed = false;
  // The argument 9 tells a refusal, 0, from an echo. debug still evaluates its expression and only
  // leaves the modes off.
  for (auto command : {cmd_sst, cmd_sst_in, cmd_cont, cmd_halt}) EXPECT_EQ(text(command(gen(9), &ctx)), "0");
  EXPECT_EQ(text(cmd_debug(parse("2*3"), &ctx)), "6");
  EXPECT_FALSE(d.debug_mode || d.sst_mode || d.sst_in_mode);
}

TEST_F(DebuggerCommands, WatchesAreKeptOnceAndRemovedByIndexOrValue) {
  cmd_watch(parse("a"), &ctx);
  cmd_watch(parse("b"), &ctx);
  EXPECT_EQ(text(cmd_watch(parse("a"), &ctx)), "[a,b]");
  // Watches count from 0, so this removes a. An index past the end returns the list unchanged,
  // while a value not found, or a negative number, gives 0.
  EXPECT_EQ(text(cmd_rmwatch(gen(0), &ctx)), "[b]");
  EXPECT_EQ(text(cmd_rmwatch(gen(5), &ctx)), "[b]");
  EXPECT_EQ(text(cmd_rmwatch(parse("z"), &ctx)), "0");
  EXPECT_EQ(text(cmd_rmwatch(gen(-1), &ctx)), "0");
  // A list works element by element; an empty list means the variables of
  // the innermost call.
  d.bound_variables = list({parse("u"), parse("v")});
  EXPECT_EQ(text(cmd_watch(list({}), &ctx)), "[b,u,v]");
  // Results are gathered in order: removing u from [b,u,v] leaves [b,v], and w is not watched,
  // hence 0. In the next call the empty list stands for u and v: u is already gone, v goes and
  // leaves [b].
  EXPECT_EQ(text(cmd_rmwatch(list({parse("u"), parse("w")}), &ctx)), "[[b,v],0]");
  EXPECT_EQ(text(cmd_rmwatch(list({}), &ctx)), "[0,[b]]");
}

TEST_F(DebuggerCommands, BreakpointsRemovedByPositionOrValue) {
  d.breakpoints = vecteur{list({parse("f"), gen(1)}), list({parse("g"), gen(2)}), list({parse("h"), gen(3)})};
  // Positions count from 1, unlike those of watches: 0 and 4 lie outside 1..3 and change nothing.
  // A pair is matched by value and gives 0 once it is gone.
  EXPECT_EQ(text(cmd_rmbreakpoint(gen(0), &ctx)), "[[f,1],[g,2],[h,3]]");
  EXPECT_EQ(text(cmd_rmbreakpoint(gen(4), &ctx)), "[[f,1],[g,2],[h,3]]");
  EXPECT_EQ(text(cmd_rmbreakpoint(gen(1), &ctx)), "[[g,2],[h,3]]");
  EXPECT_EQ(text(cmd_rmbreakpoint(list({parse("h"), gen(3)}), &ctx)), "[[g,2]]");
  EXPECT_EQ(text(cmd_rmbreakpoint(list({parse("h"), gen(3)}), &ctx)), "0");
}

TEST_F(DebuggerCommands, PauseGivesZero) {
  EXPECT_EQ(text(cmd_Pause(parse("x"), &ctx)), "0");
  EXPECT_EQ(text(cmd_Pause(list({}), &ctx)), "0");
}

TEST_F(DebuggerCommands, InstructionNumbering) {
  const gen a = parse("a:=1"), b = parse("b:=2"), c = parse("c"), e = parse("e");
  struct numbering_case {
    const char* what;
    gen instruction;
    // How far the number must advance. A construct counts one for itself plus its instructions:
    // the test with a block branch gives 1 + (1 + 2) + 1 = 5. A loop leaves out its start, test
    // and step, and a block used as its body adds nothing of its own: 1 + 2 = 3.
    int count;
  };
  const numbering_case cases[] = {
      {"plain instruction", parse("a+1"), 1},
      {"test of single instructions", ifte_make(parse("x>0"), a, b), 3},
      {"block of four", bloc_make(list({a, b, c, e})), 5},
      {"block of one", bloc_make(a), 2},
      {"test with a block branch", ifte_make(parse("x>0"), bloc_make(list({a, b})), c), 5},
      {"loop over a list body", for_make(list({a, parse("a<3"), b, list({c, e})})), 3},
      {"loop over a block body", for_make(list({a, parse("a<3"), b, bloc_make(list({c, e}))})), 3},
      {"loop over one instruction", for_make(list({a, parse("a<3"), b, c})), 2},
      {"local block", localbloc_make(list({parse("t"), list({a, b, c})}), nullptr), 4},
      {"try and catch", gen_symbolic(fn_try_catch, list({a, parse("err"), bloc_make(list({b, c}))})), 5},
  };
  for (const numbering_case& k : cases) {
    SCOPED_TRACE(k.what);
    d.current_instruction = 10;
    count_instructions(k.instruction, &ctx);
    EXPECT_EQ(d.current_instruction, 10 + k.count);
  }
  const vecteur body{a, ifte_make(parse("x>0"), a, b), c, e};
  d.current_instruction = 0;
  // The end is exclusive: the test counts 3 and c counts 1. The whole list then adds 1 + 3 + 1 + 1
  // = 6 to the running number, from 4 to 10.
  count_instruction_range(body.begin() + 1, body.begin() + 3, &ctx);
  EXPECT_EQ(d.current_instruction, 4);
  count_instruction_list(body, &ctx);
  EXPECT_EQ(d.current_instruction, 10);
}

}  // namespace
}  // namespace zarn
