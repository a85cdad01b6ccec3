// click through the evaluator: the argument arrives unevaluated, the
// question goes to the context's log, the answer comes from the answer
// source and is returned or stored.
#include "plot/click.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"

namespace zarn {
namespace {

// The printed results of the inputs evaluated one after the other in ctx.
std::vector<std::string> run_all(const std::vector<std::string>& inputs, eval_context& ctx) {
  std::vector<std::string> printed;
  for (const std::string& input : inputs) {
    try {
      printed.push_back(gen_print(gen_eval(parse(input, &ctx), eval_context_eval_level(&ctx), &ctx), &ctx));
    } catch (const std::runtime_error& e) {
      printed.push_back(std::string("error: ") + e.what());
    }
  }
  return printed;
}

struct click_case {
  const char* what;
  std::vector<std::string> inputs;  // evaluated in order in one context
  std::vector<std::string> answers;
  std::vector<std::string> expected;
};

TEST(Click, AnswersReturnedOrStored) {
  const scoped_value<int> no_gui(no_gui_flag, 1);  // as in the front ends: no graphical front end to tell of stores
  const click_case cases[] = {
      {"one argument: the answer parsed, not evaluated", {"click(\"p\")"}, {"1+2"}, {"1+2"}},
      {"no answer source line: undef", {"click(\"p\")"}, {}, {"undef"}},
      {"a blank line: undef", {"click(\"p\")"}, {"   "}, {"undef"}},
      {"only the first line of an answer counts", {"click(\"p\")"}, {"7\n8"}, {"7"}},
      {"a target: the answer is stored into it although it has a value",
       {"zc:=5", "click(\"p\",0,zc)", "zc", "zc+1"},
       {"2*3"},
       {"5", "2*3", "6", "7"}},
      {"the target 0: returned, nothing stored", {"click(\"p\",0,0)"}, {"4"}, {"4"}},
      {"four arguments: the line as a string", {"click(\"p\",0,zc,1)", "zc"}, {"a+b"}, {"\"a+b\"", "\"a+b\""}},
      {"four arguments, target 0: the string returned", {"click(\"p\",0,0,1)"}, {"x"}, {"\"x\""}},
      {"four arguments, no answer: the empty string", {"click(\"p\",0,zc,1)", "zc"}, {}, {"\"\"", "\"\""}},
      {"a list answer is stored like any other", {"click(\"p\",0,zc)", "zc"}, {"[1,2]"}, {"[1,2]", "[1,2]"}},
      {"no answer with a target: undef stored", {"zc:=5", "click(\"p\",0,zc)", "zc"}, {}, {"5", "undef", "undef"}},
      {"the store's error passes", {"click(\"p\",0,3)"}, {"1"}, {"error: sto 3 not allowed! Error: Bad Argument Type"}},
  };
  for (const click_case& c : cases) {
    eval_context ctx;
    std::ostringstream log;
    eval_context_set_log_stream(&log, &ctx);
    console_answers answers(c.answers);
    EXPECT_EQ(run_all(c.inputs, ctx), c.expected) << c.what;
  }
}

TEST(Click, QuestionIsTheWholeArgumentOnOneLogLine) {
  const scoped_value<int> no_gui(no_gui_flag, 1);  // as in the front ends: no graphical front end to tell of stores
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  console_answers answers({"1", "2"});
  // The default is evaluated but only shown: the question prints the
  // argument as written.
  run_all({"zd:=4", "click(\"Value of a\")", "click(\"b\",zd+1,zb)"}, ctx);
  EXPECT_EQ(log.str(), "// \"Value of a\"\n// \"b\",zd+1,zb\n");
  EXPECT_EQ(answers.questions(), (std::vector<std::string>{"\"Value of a\"", "\"b\",zd+1,zb"}));
}

}  // namespace
}  // namespace zarn
