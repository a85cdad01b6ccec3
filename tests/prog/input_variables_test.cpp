// input_variables: which items are asked, with which prompt, and which
// value is returned.
#include "prog/input_variables.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"

namespace zarn {
namespace {

struct walk_case {
  const char* variables;  // read, not evaluated
  bool as_text;
  std::vector<std::string> answers;
  std::vector<std::string> questions;
  const char* result;
};

TEST(InputVariables, ItemsPromptsAndResult) {
  const scoped_value<int> no_gui(no_gui_flag, 1);  // as in the front ends: no graphical front end to tell of stores
  const walk_case cases[] = {
      // A string prompts for the identifier after it; numbers and a string
      // not followed by an identifier are passed over.
      {"[za,\"s\",zw,3]", false, {"1", "2"}, {"[\"za\",0,za]", "[\"s\",0,zw]"}, "2"},
      {"[3,\"t\",4,\"u\"]", false, {}, {}, "0"},
      {"[\"u\",\"v\",zw]", false, {"5"}, {"[\"v\",0,zw]"}, "5"},
      {"zabc", false, {"x+1"}, {"[\"zabc\",0,zabc]"}, "x+1"},
      // As text the name loses its first and last characters.
      {"zabc", true, {"hello"}, {"[\"ab\",0,zabc,1]"}, "\"hello\""},
      {"z", true, {"w"}, {"[\"\",0,z,1]"}, "\"w\""},
      {"[\"Name\",zw]", true, {"Ann"}, {"[\"Name\",0,zw,1]"}, "\"Ann\""},
      // No items: click is asked with the empty list itself.
      {"[]", false, {"7"}, {"[]"}, "7"},
  };
  for (const walk_case& c : cases) {
    eval_context ctx;
    std::ostringstream log;
    eval_context_set_log_stream(&log, &ctx);
    console_answers answers(c.answers);
    const gen result = input_variables(parse(c.variables, &ctx), c.as_text, &ctx);
    EXPECT_EQ(gen_print(result, &ctx), c.result) << c.variables;
    EXPECT_EQ(answers.questions(), c.questions) << c.variables;
  }
}

TEST(InputVariables, EachAnswerIsStoredInItsVariable) {
  const scoped_value<int> no_gui(no_gui_flag, 1);  // as in the front ends: no graphical front end to tell of stores
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  console_answers answers({"2", "y^2"});
  input_variables(parse("[za,\"s\",zw]", &ctx), false, &ctx);
  EXPECT_EQ(gen_print(gen_eval(parse("[za,zw]", &ctx), 1, &ctx), &ctx), "[2,y^2]");
}

}  // namespace
}  // namespace zarn
