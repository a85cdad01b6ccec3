// User programs: definition and its report, calls through the of command,
// argument binding, the recursion limit, goto and return, and the state
// that a failing call must leave as it found it.
#include "prog/program.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "prog/program_builders.h"
#include "prog/commands.h"
#include "prog/settings_commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Defines name(params) := body as the parser does, evaluates the
// assignment and gives the definition report.
std::string define(const std::string& name, const vecteur& params, const gen& body) {
  std::ostringstream log;
  std::ostream* old = eval_context_settings(nullptr).log_stream;  // the setter gives the new stream
  eval_context_set_log_stream(&log, nullptr);
  const gen definition = function_definition_make(seq(params), gen(0), body, parse(name), false, nullptr);
  eval_context_set_log_stream(old, nullptr);
  gen_eval(definition, 1, nullptr);
  return log.str();
}

// Stores are not reported to a front end, as in the server.
struct Programs : ::testing::Test {
  void SetUp() override { no_gui_flag = 1; }
  // The definitions are removed: a recursive one holds its own name.
  void TearDown() override {
    no_gui_flag = 0;
    for (const char* name : {"pf", "pg", "ph", "pt", "pa", "pb", "pc", "pr", "pn", "pq", "pj", "pm", "pz"}) {
      identifier id = gen_identifier(parse(name));
      identifier_unassign(id);
    }
  }
  debug_state& d = *eval_context_debug_state(nullptr);
  int level = local_binding_level;
  void expect_idle() {
    EXPECT_EQ(local_binding_level, level);
    EXPECT_TRUE(d.call_stack.empty());
    EXPECT_TRUE(d.saved_breakpoint_lists.empty());
    EXPECT_TRUE(d.saved_instruction_numbers.empty());
  }
};

TEST_F(Programs, CallsBindTheirArguments) {
  define("pf", {parse("x")}, parse("x+1"));
  define("pg", {parse("x"), parse("y")}, parse("x*y"));
  define("ph", {parse("x")}, parse("x"));
  define("pt", {parse("x::integer")}, parse("x^2"));
  const struct {
    const char* input;
    const char* result;
  } cases[] = {
      {"pf(2)", "3"},
      {"pg(3,4)", "12"},
      // One parameter receives several arguments as one sequence.
      {"ph(1,2)", "1,2"},
      {"pt(3)", "9"},
      {"pg(1)", "\"[1] size() != [x,y] Error: Bad Argument Value\""},
      {"pt(2.5)", "\"Argument should be of type DOM_INT Error: Bad Argument Type\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::string got;
    try {
      got = eval_text(c.input);
    } catch (const std::runtime_error& e) {
      got = std::string("\"") + e.what() + "\"";
    }
    EXPECT_EQ(got, c.result);
    expect_idle();
  }
  // The parameters evaluate as before the calls.
  EXPECT_EQ(eval_text("x+y"), "x+y");
}

TEST_F(Programs, DefinitionReports) {
  EXPECT_EQ(define("pa", {parse("x")}, parse("x+1")), "// Parsing pa\n// Success compiling pa\n");
  EXPECT_EQ(define("pb", {parse("x")}, list({parse("yw:=x"), parse("break")})),
            "// Parsing pb\n// Warning: yw, declared as global variable(s) compiling pb\n");
  EXPECT_EQ(define("pc", {parse("x")}, list({parse("x=1"), parse("x")})),
            "// Parsing pc\n// Warning, assignation is :=, check these lines: x=1 compiling pc\n");
  std::ostringstream log;
  std::ostream* old = eval_context_settings(nullptr).log_stream;  // the setter gives the new stream
  eval_context_set_log_stream(&log, nullptr);
  program_make(seq({parse("x")}), gen(0), parse("x*2"), nullptr);
  eval_context_set_log_stream(old, nullptr);
  EXPECT_EQ(log.str(), "// Success\n");
  EXPECT_EQ(program_check(gen_symbolic(fn_program, gen(1)), nullptr), "// Invalid program");
}

TEST_F(Programs, RecursionLimitCountsActiveCalls) {
  // A program whose body calls itself through an identifier until the
  // counter reaches 0; no test construct is needed: the depth is bounded by
  // the limit.
  define("pr", {parse("n")}, parse("pr(n+1)"));
  EXPECT_EQ(error_text([] { eval_text("pr(0)"); }), "Too many recursions Error: Bad Argument Value");
  expect_idle();
  // 51 nested calls run: with the limit lowered to 3, 4 calls run and the
  // fifth is refused; the count restarts after the failure.
  const int saved_limit = max_recursion_level;
  max_recursion_level = 3;
  define("pn", {parse("n")}, parse("pn(n+1)"));
  EXPECT_EQ(error_text([] { eval_text("pn(0)"); }), "Too many recursions Error: Bad Argument Value");
  EXPECT_EQ(d.current_instruction, 0);
  max_recursion_level = saved_limit;
  expect_idle();
}

TEST_F(Programs, ReturnAndGoto) {
  define("pq", {parse("x")}, list({parse("return(x+1)"), parse("x+100")}));
  EXPECT_EQ(eval_text("pq(1)"), "2");
  define("pj", {parse("x")},
            list({gen_symbolic(fn_goto, parse("lb")), parse("x+100"), gen_symbolic(fn_label, parse("lb")), parse("x+1")}));
  EXPECT_EQ(eval_text("pj(1)"), "2");
  define("pm", {parse("x")}, list({gen_symbolic(fn_goto, parse("nowhere")), parse("x")}));
  EXPECT_EQ(error_text([] { eval_text("pm(1)"); }), "Label nowhere not found Error: Bad Argument Value");
  expect_idle();
}

TEST_F(Programs, ProgramCommandCapturesFreeVariablesOnlyDuringACall) {
  const gen args = list({seq({parse("x")}), gen(0), list({parse("local(t, t:=x+zc)"), parse("t*zc")})});
  gen_eval(parse("zc:=5"), 1, nullptr);
  EXPECT_EQ(gen_print(cmd_program(args, nullptr).symb().argument, nullptr),
            gen_print(args, nullptr));
  d.saved_breakpoint_lists.push_back({});
  const std::string captured = gen_print(cmd_program(args, nullptr).symb().argument, nullptr);
  d.saved_breakpoint_lists.clear();
  identifier id = gen_identifier(parse("zc"));
  identifier_unassign(id);
  // zc is replaced by its value; the parameter x and the local t are not.
  EXPECT_EQ(captured.find("zc"), std::string::npos);
  EXPECT_NE(captured.find("t*5"), std::string::npos);
  EXPECT_NE(captured.find("x+5"), std::string::npos);
}

TEST_F(Programs, BadProgramLists) {
  EXPECT_EQ(error_text([] { program_apply(list({gen(1), gen(2)}), symbol_undef, nullptr); }),
            "Bad Argument Value");
  // A value that is not a list is evaluated.
  EXPECT_EQ(gen_print(program_apply(parse("1+2"), symbol_undef, nullptr), nullptr), "3");
  // A complex number as a parameter makes every call fail; the imaginary
  // unit, which i reads as, is the name i instead.
  define("pz", {gen_eval(parse("2+3*i"), 1, nullptr)}, parse("1"));
  EXPECT_EQ(error_text([] { eval_text("pz(1)"); }), "Not bindable2+3*i Error: Bad Argument Value");
  define("pi1", {parse("i")}, parse("i+1"));
  EXPECT_EQ(eval_text("pi1(4)"), "5");
}

}  // namespace
}  // namespace zarn
