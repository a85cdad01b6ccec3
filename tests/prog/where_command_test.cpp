// The command | run without a context, as the server runs it: variables
// bound for the evaluation only, values of the names outside, errors.
#include "prog/where_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "arith/eval.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "test_util.h"

namespace zarn {
namespace {

// Evaluates text (statements separated by ;) with the log captured and
// gives the printed value or the error text.
std::string where_run(const std::string& text, std::string* log_text = nullptr) {
  std::ostringstream log;
  std::ostream* old = eval_context_settings(nullptr).log_stream;  // the setter gives the new stream
  eval_context_set_log_stream(&log, nullptr);
  std::string out;
  try {
    out = gen_print(gen_eval(parse(text), 1, nullptr), nullptr);
  } catch (const std::runtime_error& e) {
    out = e.what();
  }
  eval_context_set_log_stream(old, nullptr);
  if (log_text) *log_text = log.str();
  return out;
}

class Where : public ::testing::Test {
 protected:
  void SetUp() override { no_gui_flag = 1; }
  void TearDown() override { where_run("purge(wx,wy,wa,wb)"); }
};

TEST_F(Where, ConditionsBindTheVariablesForTheExpressionOnly) {
  struct where_case {
    const char* setup;  // evaluated first, may be empty
    const char* text;
    const char* expected;
  } cases[] = {
      {"", "wx^2 | wx=3", "9"},
      {"", "wf(wx,wy) | wx=1, wy=2", "wf(1,2)"},
      {"", "wx+wy | wx=1", "1+wy"},
      {"", "wx+1 | wx:=4", "5"},
      {"", "wx^2 | [wx=2, wy=7]", "4"},
      {"wx:=5", "wx^2 | wx=3", "9"},
      {"wx:=5", "wx | wx=3", "3"},
      {"wa:=wx+1", "wa^2 | wx=3", "16"},
      {"wa:=wx+1", "wa | wx=3", "4"},
      {"wy:=wx", "wy^2 | wy=3", "9"},
      {"", "abs(wx) | wx>0", "wx"},
  };
  for (const where_case& c : cases) {
    if (*c.setup) where_run(c.setup);
    const std::string before_x = where_run("wx"), before_y = where_run("wy");
    EXPECT_EQ(where_run(c.text), c.expected) << c.setup << "; " << c.text;
    EXPECT_EQ(where_run("wx"), before_x) << c.text;
    EXPECT_EQ(where_run("wy"), before_y) << c.text;
    EXPECT_TRUE(gen_identifier(parse("wx")).rec->local_values.empty()) << c.text;
    EXPECT_EQ(local_binding_level, 0);
    where_run("purge(wx,wy,wa,wb)");
  }
}

TEST_F(Where, DefinitionReportIsLogged) {
  std::string log;
  EXPECT_EQ(where_run("wx^2 | wx=3", &log), "9");
  EXPECT_EQ(log, "// Success\n");
}

TEST_F(Where, ErrorsReleaseTheVariables) {
  EXPECT_EQ(where_run("wx^2 | wx=rand(4,[1])"), "rand Invalid dimension");
  EXPECT_TRUE(gen_identifier(parse("wx")).rec->local_values.empty());
  EXPECT_EQ(local_binding_level, 0);
  EXPECT_EQ(where_run("wx"), "wx");
  // A condition node must have arguments.
  EXPECT_EQ(where_run("wx | not(wy)"), "| Bad Argument Value");
}

TEST_F(Where, OtherShapesGiveTheNode) {
  for (const gen& args : {gen(1), gen_from_vecteur(vecteur{gen(1)}, VECT_LIST),
                          gen_from_vecteur(vecteur{gen(1), gen(2), gen(3)}, VECT_LIST)}) {
    const gen r = cmd_where(args, nullptr);
    ASSERT_TRUE(gen_is_symbolic_of(r, fn_pipe));
    EXPECT_EQ(gen_print(r.symb().argument, nullptr), gen_print(args, nullptr));
  }
  // Conditions that are not nodes are ignored.
  EXPECT_EQ(where_run("wx+1 | 5"), "wx+1");
}

}  // namespace
}  // namespace zarn
