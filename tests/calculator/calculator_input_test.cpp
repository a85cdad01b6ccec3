// The calculator's folder, variable, input and program-control
// instructions: folders made, left and removed, variables copied and
// stored, the console answers taken by getKey, Input and InputStr, the
// random seed of RandSeed, and the type names and character codes.
#include "calculator/calculator_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/session_files.h"
#include "plot/graphic.h"
#include "prog/folders.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// Keeps what the commands write to the log of the null context (the
// standard error stream by default) for the life of the guard.
class null_context_log {
 public:
  null_context_log() : saved_(&eval_context_log_stream(nullptr)) { eval_context_set_log_stream(&text_, nullptr); }
  ~null_context_log() { eval_context_set_log_stream(saved_, nullptr); }
  null_context_log(const null_context_log&) = delete;
  null_context_log& operator=(const null_context_log&) = delete;
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::ostream* saved_;
};

// The current folder and no graphical front end, as in the front ends, for
// the life of the guard.
struct folder_guard {
  scoped_value<gen> folder{current_folder, gen(0)};
  scoped_value<int> no_gui{no_gui_flag, 1};
};

TEST(CalculatorInput, NewFoldMakesAnEmptyCurrentFolder) {
  const folder_guard guard;
  EXPECT_EQ(text(cmd_GetFold(gen(0))), "\"main\"");
  EXPECT_EQ(text(cmd_NewFold(parse("zfa"), nullptr)), "\"main\"");
  ASSERT_TRUE(parse("zfa").idnt().value);
  const gen folder = *parse("zfa").idnt().value;
  ASSERT_EQ(folder.type, _VECT);
  EXPECT_EQ(folder.subtype, VECT_FOLDER);
  EXPECT_EQ(text(gen_from_vecteur(folder.vect())), "[[]]");
  EXPECT_EQ(text(cmd_GetFold(gen(0))), "zfa");
  // A second folder is made from the main folder and becomes current.
  EXPECT_EQ(text(cmd_NewFold(parse("zfb"), nullptr)), "\"main\"");
  EXPECT_EQ(text(cmd_GetFold(gen(0))), "zfb");
  for (const char* arg : {"3", "\"zfc\"", "[zfc]"})
    EXPECT_EQ(error_text([&] { cmd_NewFold(parse(arg), nullptr); }), "Bad Argument Value") << arg;
  // DelFold goes back to the main folder and removes the folder.
  EXPECT_EQ(text(cmd_DelFold(parse("zfb"), nullptr)), "zfb");
  EXPECT_EQ(text(cmd_GetFold(gen(0))), "\"main\"");
  EXPECT_EQ(text(eval_parsed("zfb")), "zfb");
  EXPECT_EQ(text(cmd_DelFold(parse("zfa"), nullptr)), "\"main\"");
  EXPECT_EQ(text(eval_parsed("zfa")), "zfa");
}

TEST(CalculatorInput, DelFoldRemovesFoldersOnly) {
  const folder_guard guard;
  cmd_NewFold(parse("zfe"), nullptr);
  eval_parsed("SetFold(0); zfx:=[1,2]");
  cmd_SetFold(parse("zfe"), nullptr);
  // A variable, an unassigned name, or a list with one of them among folders:
  // refused before the switch to the main folder.
  for (const char* arg : {"zfx", "zfn", "[zfe,zfx]", "3"})
    EXPECT_EQ(error_text([&] { cmd_DelFold(parse(arg), nullptr); }), "Bad Argument Value") << arg;
  EXPECT_EQ(text(cmd_GetFold(gen(0))), "zfe");
  EXPECT_EQ(text(*parse("zfx").idnt().value), "[1,2]");
  cmd_DelFold(parse("zfe"), nullptr);
  EXPECT_EQ(text(eval_parsed("[zfe,zfx]")), "[zfe,[1,2]]");
  eval_parsed("purge(zfx)");
}

TEST(CalculatorInput, DelFoldRefusesAFolderThatHoldsVariables) {
  const folder_guard guard;
  cmd_NewFold(parse("zfd"), nullptr);
  eval_parsed("zfv:=5");
  EXPECT_EQ(error_text([] { cmd_DelFold(parse("zfd"), nullptr); }), "Non-empty folder Error: Bad Argument Value");
  // The switch to the main folder has happened.
  EXPECT_EQ(text(cmd_GetFold(gen(0))), "\"main\"");
  cmd_SetFold(parse("zfd"), nullptr);
  eval_parsed("purge(zfv)");
  cmd_DelFold(parse("zfd"), nullptr);
  EXPECT_EQ(text(eval_parsed("zfd")), "zfd");
}

TEST(CalculatorInput, CopyVarAndStore) {
  eval_context ctx;
  EXPECT_EQ(text(cmd_CopyVar(parse("[zca,zcb]"), &ctx)), "zca");
  EXPECT_EQ(eval_text("zcb", &ctx), "zca");
  eval_text("zca:=[1,2]", &ctx);
  EXPECT_EQ(text(cmd_CopyVar(parse("[zca,zcb]"), &ctx)), "[1,2]");
  EXPECT_EQ(eval_text("zcb", &ctx), "[1,2]");
  for (const char* arg : {"[zca]", "[zca,zcb,zcc]", "[zca,3]", "[\"zca\",zcb]", "zca"})
    EXPECT_EQ(error_text([&] { cmd_CopyVar(parse(arg), &ctx); }), "Bad Argument Type") << arg;
  // Store evaluates the value and keeps the target as written.
  eval_text("zsb:=3; zst:=7", &ctx);
  EXPECT_EQ(text(cmd_Store(parse("[zsb+1,zst]"), &ctx)), "4");
  eval_text("zsb:=10", &ctx);
  EXPECT_EQ(eval_text("zst", &ctx), "4");
}

TEST(CalculatorInput, InputStoresParsedAnswers) {
  const scoped_value<int> no_gui(no_gui_flag, 1);
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  console_answers answers({"x^2+1", "7"});
  EXPECT_EQ(text(cmd_Input(parse("[\"Value\",zia,zib]"), &ctx)), "7");
  EXPECT_EQ(answers.questions(), (std::vector<std::string>{"[\"Value\",0,zia]", "[\"zib\",0,zib]"}));
  EXPECT_EQ(eval_text("[zia,zib]", &ctx), "[x^2+1,7]");
}

struct text_input_case {
  const char* args;
  const char* answer;
  const char* question;
  const char* variable;
};

TEST(CalculatorInput, InputStrStoresTheLineAsText) {
  const scoped_value<int> no_gui(no_gui_flag, 1);
  const text_input_case cases[] = {
      {"[\"Name\",zsa]", "Ann", "[\"Name\",0,zsa,1]", "zsa"},
      {"zabc", "1+2", "[\"ab\",0,zabc,1]", "zabc"},
      {"[zq]", "w", "[\"\",0,zq,1]", "zq"},
      {"[zpr,zsv]", "", "[\"p\",0,zsv,1]", "zsv"},
      // Three items: the shared input core, answers kept as text.
      {"[\"A\",zsx,zsy]", "12", "[\"A\",0,zsx,1]", "zsx"},
  };
  for (const text_input_case& c : cases) {
    eval_context ctx;
    std::ostringstream log;
    eval_context_set_log_stream(&log, &ctx);
    console_answers answers({c.answer});
    const gen stored = cmd_InputStr(parse(c.args), &ctx);
    EXPECT_EQ(stored.type, _STRING) << c.args;
    EXPECT_EQ(answers.questions().at(0), c.question) << c.args;
    EXPECT_EQ(eval_text(c.variable, &ctx), "\"" + std::string(c.answer) + "\"") << c.args;
  }
}

TEST(CalculatorInput, GetKeyGivesTheFirstByteOfTheAnswer) {
  const struct {
    std::vector<std::string> answers;
    std::vector<int> codes;
  } cases[] = {
      {{"A", "bcd", " "}, {65, 98, 32}},
      {{"\xe9", "\x7f", "\x80"}, {-23, 127, -128}},
      // End of input: the empty answer gives 0.
      {{""}, {0, 0}},
  };
  const null_context_log log;
  for (const auto& c : cases) {
    console_answers answers(c.answers);
    for (int code : c.codes) EXPECT_EQ(text(cmd_getKey(gen(0))), std::to_string(code));
    EXPECT_EQ(answers.questions().size(), c.codes.size());
  }
  // Without an answer source there is no input at all.
  EXPECT_EQ(text(cmd_getKey(gen(0))), "0");
  // The question goes to the log as the console commands write it.
  std::string nine_questions;
  for (int k = 0; k < 9; ++k) nine_questions += "// getKey: waiting for a key\n";
  EXPECT_EQ(log.text(), nine_questions);
}

TEST(CalculatorInput, ExecIsNotSupported) {
  for (const char* arg : {"1", "x", "[1,\"a\"]"})
    EXPECT_EQ(text(cmd_Exec(parse(arg))), "\"TI instruction not supported\"");
}

TEST(CalculatorInput, RandSeedRepeatsTheDraws) {
  const scoped_value<int> seed(eval_context_random_seed(nullptr), eval_context_random_seed(nullptr));
  const std::string draws = "[rand(1000),rand(1000),rand(),randvector(3,100)]";
  EXPECT_EQ(text(cmd_RandSeed(gen(42))), "42");
  const std::string first = eval_text(draws);
  EXPECT_EQ(text(cmd_RandSeed(gen(42))), "42");
  EXPECT_EQ(eval_text(draws), first);
  // The same seed as srand gives; a real with an integer value will do.
  eval_text("srand(42)");
  EXPECT_EQ(eval_text(draws), first);
  EXPECT_EQ(text(cmd_RandSeed(gen(42.0))), "42.0");
  EXPECT_EQ(eval_text(draws), first);
  cmd_RandSeed(gen(43));
  EXPECT_NE(eval_text(draws), first);
  for (const char* arg : {"2.5", "x", "\"a\"", "[1]", "2^40"})
    EXPECT_EQ(error_text([&] { cmd_RandSeed(eval_parsed(arg)); }), "Bad Argument Value") << arg;
}

TEST(CalculatorInput, TypeNames) {
  const struct {
    const char* value;
    const char* name;
  } cases[] = {
      {"5", "NUM"},     {"2.5", "NUM"},      {"evalf(1/3,30)", "NUM"}, {"2^100", "OTHER"},
      {"1/2", "OTHER"}, {"1+2*i", "EXPR"},   {"x+1", "EXPR"},          {"sin(x)", "EXPR"},
      {"zun", "VAR"},   {"[1,2]", "LIST"},   {"[[1,2],[3,4]]", "MAT"}, {"[[1,2],[3]]", "LIST"},
      {"[]", "LIST"},   {"\"a\"", "STR"},    {"(x)->x+1", "FUNC"},     {"x=1", "EXPR"},
  };
  const null_context_log log;
  for (const auto& c : cases) EXPECT_EQ(text(cmd_getType(eval_parsed(c.value))), std::string("\"") + c.name + "\"") << c.value;
}

TEST(CalculatorInput, OrdOfStringsAndLists) {
  const struct {
    const char* value;
    const char* code;
  } cases[] = {
      {"\"A\"", "65"}, {"\"abc\"", "97"}, {"[\"A\",\"B\"]", "[65,66]"}, {"set[\"z\"]", "set[122]"},
      {"[[\"a\"],\"b\"]", "[[97],98]"}, {"[]", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(cmd_ord(eval_parsed(c.value))), c.code) << c.value;
  EXPECT_EQ(text(cmd_ord(gen_from_string("\xc3\xa9"))), "-61");
  for (const char* arg : {"\"\"", "65", "x", "[\"a\",\"\"]", "[\"a\",3]"})
    EXPECT_EQ(error_text([&] { cmd_ord(eval_parsed(arg)); }), "Bad Argument Value") << arg;
}

TEST(CalculatorInput, PromptHasNoWindow) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  console_answers answers({"5"});
  EXPECT_EQ(text(cmd_Prompt(parse("zpa"), &ctx)), "\"inputform may be used in a window environment only\"");
  EXPECT_EQ(log.str(), "inputform may be used in a window environment only\n");
  EXPECT_TRUE(answers.questions().empty());
  EXPECT_EQ(eval_text("zpa", &ctx), "zpa");
}

TEST(CalculatorInput, NewPicStoresOnePointPerRow) {
  eval_context ctx;
  EXPECT_EQ(text(cmd_NewPic(eval_parsed("([[1,2],[3,4]],zpic)", &ctx), &ctx)),
            "pnt([[1+2*i,0],8]),pnt([[3+4*i,0],8])");
  const gen stored = eval_parsed("zpic", &ctx);
  ASSERT_EQ(stored.type, _VECT);
  EXPECT_EQ(stored.subtype, VECT_SEQUENCE);
  ASSERT_EQ(stored.vect().size(), 2u);
  EXPECT_TRUE(gen_is_symbolic_of(stored.vect()[1], fn_pnt));
  // Every row is checked before anything is stored.
  for (const char* arg : {"([[1,2,3],[4,5,6]],zpq)", "([1,2],zpq)", "([[1,2]],3)", "([[1,2]])", "(zpq,[[1,2]])"})
    EXPECT_EQ(error_text([&] { cmd_NewPic(eval_parsed(arg, &ctx), &ctx); }), "Bad Argument Value") << arg;
  EXPECT_EQ(eval_text("zpq", &ctx), "zpq");
}

}  // namespace
}  // namespace zarn
