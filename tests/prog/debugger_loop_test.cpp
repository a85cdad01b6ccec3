// The debugger loop without and with a (scripted) front end, the kill
// command and the program listing.
#include "prog/debugger_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// A front end always connected, whose user types the next scripted
// command while the loop pauses.
struct scripted_front_end {
  static std::deque<gen> commands;
  static debug_state* record;
  static std::vector<int> notified;
  static int connection_state() { return 1; }
  static void notify(int code) { notified.push_back(code); }
  static void pause(int) {
    if (commands.empty()) return;
    record->debug_input = commands.front();
    commands.pop_front();
  }
};
std::deque<gen> scripted_front_end::commands;
debug_state* scripted_front_end::record = nullptr;
std::vector<int> scripted_front_end::notified;

const debugger_front_end scripted{scripted_front_end::connection_state, scripted_front_end::notify,
                                  scripted_front_end::pause};

// A fresh top-level context with its log captured, so that each test starts
// with an idle debugger record.
struct DebuggerLoop : ::testing::Test {
  eval_context ctx;
  debug_state& d = *eval_context_debug_state(&ctx);
  std::ostringstream log;
  void SetUp() override { eval_context_set_log_stream(&log, &ctx); }
  void TearDown() override {
    set_debugger_front_end(nullptr);
    scripted_front_end::commands.clear();
    scripted_front_end::notified.clear();
    eval_context_set_log_stream(nullptr, &ctx);
  }
  void connect(std::initializer_list<gen> commands) {
    scripted_front_end::commands = commands;
    scripted_front_end::record = &d;
    set_debugger_front_end(&scripted);
  }
};

const std::string no_front_end =
    "Sorry! Debugging requires a true operating system\nPlease try pelq on Linux or an Unix\n";

TEST_F(DebuggerLoop, StopsOnlyWhenSteppingOrAtABreakpoint) {
  d.current_instruction = 3;
  debug_loop(gen(0), &ctx);  // neither stepping nor at a breakpoint
  EXPECT_EQ(log.str(), "");
  d.current_breakpoints = {2, 3};
  d.debug_allowed = false;
  debug_loop(gen(0), &ctx);  // not allowed
  EXPECT_EQ(log.str(), "");
  d.debug_allowed = true;
  debug_loop(gen(0), &ctx);  // at breakpoint 3, no front end
  EXPECT_EQ(log.str(), no_front_end);
  d.current_breakpoints.clear();
  d.sst_mode = true;
  debug_loop(gen(0), &ctx);
  EXPECT_EQ(log.str(), no_front_end + no_front_end);
}

// After halt() every following instruction of a running program writes the
// two lines, and the program runs on to its result.
TEST_F(DebuggerLoop, HaltedProgramRunsOn) {
  no_gui_flag = 1;
  const gen f = eval_parsed("(x)->{local y; y:=x+1; halt(); y:=y*2; y}", &ctx);
  const gen result = gen_apply(f, gen(3), &ctx);
  EXPECT_EQ(text(result), "8");
  // The definition of the program logs first.
  EXPECT_EQ(log.str().substr(log.str().find("Sorry")), no_front_end + no_front_end);
  EXPECT_FALSE(d.debug_mode);
  EXPECT_TRUE(d.call_stack.empty());
}

TEST_F(DebuggerLoop, FrontEndCommands) {
  d.sst_mode = true;
  d.call_stack = vecteur{parse("[f,2]")};
  d.current_breakpoints = {4};
  d.current_instruction = 2;
  d.watches = vecteur{parse("a"), parse("1+1")};
  ctx.symbols["a"] = gen(7);
  // An expression is evaluated and handed back; cont ends the stop.
  connect({parse("a*3"), gen_from_function_ref(fn_cont, 0)});
  debug_loop(gen(42), &ctx);
  EXPECT_FALSE(d.sst_mode);
  EXPECT_EQ(d.debug_done, 1);
  EXPECT_EQ(text(d.debug_info), "[[f,2],[4],a*3,21,2,[a,1+1],[7,2]]");
  EXPECT_EQ(scripted_front_end::notified, (std::vector<int>{2, 2}));
  EXPECT_TRUE(d.debug_allowed);
  EXPECT_EQ(log.str(), "");

  // sst and sst_in, as values or as nodes.
  d.sst_mode = true;
  connect({gen_symbolic(fn_sst_in, gen(0))});
  debug_loop(gen(0), &ctx);
  EXPECT_TRUE(d.sst_mode && d.sst_in_mode);
  connect({gen_from_function_ref(fn_sst, 0)});
  debug_loop(gen(0), &ctx);
  EXPECT_TRUE(d.sst_mode);
  EXPECT_FALSE(d.sst_in_mode);
  // Outside the own syntax the breakpoints count from 1.
  eval_context_syntax_mode(&ctx) = 1;
  connect({gen_from_function_ref(fn_cont, 0)});
  debug_loop(gen(0), &ctx);
  EXPECT_EQ(text(vecteur(d.debug_info.vect().begin(), d.debug_info.vect().begin() + 2)), "[[f,2],[5]]");

  // kill ends the program.
  d.sst_mode = true;
  connect({gen_symbolic(fn_kill, gen_from_vecteur(vecteur(), VECT_SEQUENCE))});
  EXPECT_EQ(error_text([&] { debug_loop(gen(0), &ctx); }), "Program killed Error: Bad Argument Value");
  EXPECT_TRUE(d.call_stack.empty());
  EXPECT_FALSE(d.debug_mode);
}

// Without watches the front end is shown the local variables of the
// running program; without a program the call and breakpoints are undef.
TEST_F(DebuggerLoop, InformationWithoutWatches) {
  eval_context child(&ctx);
  child.symbols["u"] = gen(1);
  const vecteur info = debug_information(gen(5), &child);
  ASSERT_EQ(info.size(), 7u);
  EXPECT_EQ(text(info), "[undef,undef,0,5,0,[u],[1]]");
}

TEST(Kill, ClearsTheCallsAndRaises) {
  debug_state& d = *eval_context_debug_state(nullptr);
  d.call_stack = vecteur{parse("[f,1]")};
  d.saved_breakpoint_lists = {{1}};
  d.saved_instruction_numbers = {3};
  d.debug_mode = true;
  local_binding_level = 4;
  EXPECT_EQ(error_text([] { cmd_kill(gen_from_vecteur(vecteur(), VECT_SEQUENCE), nullptr); }),
            "Program killed Error: Bad Argument Value");
  EXPECT_TRUE(d.call_stack.empty() && d.saved_breakpoint_lists.empty() && d.saved_instruction_numbers.empty());
  EXPECT_FALSE(d.debug_mode);
  EXPECT_EQ(local_binding_level, 0);
  EXPECT_EQ(error_text([] { cmd_kill(gen(1), nullptr); }), "Bad Argument Type");
}

// A program killed from inside stops, its caller too, and the session goes
// on: the next program runs normally.
TEST(Kill, EndsTheRunningPrograms) {
  no_gui_flag = 1;
  const gen g = eval_parsed("g:=(x)->{kill(); x}");
  const gen f = eval_parsed("f:=(x)->{g(x)+1}");
  EXPECT_EQ(error_text([] { eval_parsed("f(2)"); }), "Program killed Error: Bad Argument Value");
  EXPECT_TRUE(eval_context_debug_state(nullptr)->call_stack.empty());
  EXPECT_EQ(text(eval_parsed("((y)->y+1)(4)")), "5");
  eval_parsed("purge(f)");
  eval_parsed("purge(g)");
}

// The listing of g, one string per line.
std::vector<std::string> listing(const std::string& input, int indentation = 0) {
  eval_context ctx;
  eval_context_debug_state(&ctx)->indentation = indentation;
  std::vector<std::string> lines;
  program_listing(parse(input, &ctx), lines, &ctx);
  EXPECT_EQ(eval_context_debug_state(&ctx)->indentation, indentation);
  return lines;
}

TEST(ProgramListing, NestedConstructs) {
  using lines = std::vector<std::string>;
  EXPECT_EQ(listing("ifte(x>1,a,b)", 4), (lines{"    if(x>1)", "     a", "      b"}));
  EXPECT_EQ(listing("a+1"), (lines{"a+1"}));
  EXPECT_EQ(listing("for (j:=1; j<=3; j++) {s:=s+j; t:=j}"), (lines{"for(j:=1;j<=3;j++)", "  s:=s+j", "  t:=j"}));
  EXPECT_EQ(listing("bloc([a,b])"), (lines{"bloc", "  a", "  b"}));
  EXPECT_EQ(listing("try {iquo(7,0)} catch (err) {err}"),
            (lines{"try", " bloc", "   iquo(7,0)", "  bloc", "    err"}));
  eval_context ctx;
  std::vector<std::string> local;
  const gen body = gen_from_vecteur(vecteur{parse("z:=1"), parse("z")});
  program_listing(gen_symbolic2(fn_local, parse("[z]"), body), local, &ctx);
  EXPECT_EQ(local, (lines{"local [z]", "  z:=1", "  z"}));
  // A program in a block: first joined on one line, then listed.
  std::vector<std::string> block;
  program_listing_block(vecteur{parse("(x)->x+1"), parse("c")}, block, &ctx);
  EXPECT_EQ(block, (lines{"   (x)->x+1", " (x)->x+1", "c"}));
}

}  // namespace
}  // namespace zarn
