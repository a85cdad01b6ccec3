// The keyword-language commands against keyword files of a folder made for
// the test, and input and textinput through the evaluator with scripted
// answers.
#include "prog/language_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/name_table.h"
#include "session/help.h"
#include "session/paths.h"
#include "test_util.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// The work folder holds a help file and the French and Spanish keyword
// files; the selected languages, the keyword tables and the help database
// are restored after each test.
class LanguageCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zarn_language_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    write("aide_cas", "");
    write("doc/fr/keywords", "sin zzsinus\n");
    write("doc/es/keywords", "cos zzcoseno\n");
    saved_work_folder_ = work_folder();
    work_folder() = root_.string() + "/";
    saved_install_folders_ = help_install_folders();
    help_install_folders().clear();
    saved_languages_ = selected_languages();
    selected_languages().clear();
    saved_database_ = std::move(help_database());
  }
  void TearDown() override {
    help_database() = std::move(saved_database_);
    selected_languages() = saved_languages_;
    quietly([] { lexer_read_keyword_files(selected_languages(), keyword_translations(), keyword_reverse()); });
    work_folder() = saved_work_folder_;
    help_install_folders() = saved_install_folders_;
    fs::remove_all(root_);
  }
  void write(const std::string& name, const std::string& text) {
    const fs::path path = root_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Runs f; returns what it wrote on the console.
  template <class F>
  std::string quietly(F f) {
    stream_capture console(std::cout);
    f();
    return console.text();
  }
  std::string run(const std::string& input, eval_context& ctx) {
    std::string printed;
    quietly([&] { printed = gen_print(gen_eval(parse(input, &ctx), 1, &ctx), &ctx); });
    return printed;
  }

  fs::path root_;
  std::string saved_work_folder_;
  std::vector<std::string> saved_install_folders_;
  std::vector<int> saved_languages_;
  std::unique_ptr<std::vector<help_entry>> saved_database_;
};

TEST_F(LanguageCommands, ArgumentsThatNameALanguage) {
  struct named {
    const char* input;
    const char* result;
    std::vector<int> selected;  // afterwards, starting from none
  };
  const named cases[] = {
      {"add_language(1)", "1", {1}},
      {"add_language(3)", "1", {3}},
      {"add_language(\"fr\")", "1", {1}},
      {"add_language(\"francais\")", "1", {1}},
      {"add_language(\"es\")", "1", {3}},
      {"add_language(\"sp\")", "1", {3}},
      {"add_language(\"en\")", "1", {2}},
      // Not a language: 0 and nothing read. Numbers outside 1 to 3 would
      // name a keyword file of no language.
      {"add_language(\"de\")", "0", {}},
      {"add_language(\"f\")", "0", {}},
      {"add_language(\"\")", "0", {}},
      {"add_language(\"FR\")", "0", {}},
      {"add_language(0)", "0", {}},
      {"add_language(4)", "0", {}},
      {"add_language(-1)", "0", {}},
      {"add_language(2.5)", "0", {}},
      {"add_language(1.0)", "0", {}},
      {"add_language(10^20)", "0", {}},
      {"add_language(x)", "0", {}},
      {"add_language([1])", "0", {}},
      {"add_language(true)", "0", {}},
      {"remove_language(7)", "0", {}},
  };
  for (const named& c : cases) {
    selected_languages().clear();
    eval_context ctx;
    std::string console;
    std::string result;
    console = quietly([&] { result = gen_print(gen_eval(parse(c.input, &ctx), 1, &ctx), &ctx); });
    EXPECT_EQ(result, c.result) << c.input;
    EXPECT_EQ(selected_languages(), c.selected) << c.input;
    if (c.selected.empty()) { EXPECT_EQ(console, "") << c.input; }
  }
}

TEST_F(LanguageCommands, SelectedNamesReadAsTheirCommands) {
  eval_context ctx;
  EXPECT_EQ(run("show_language()", ctx), "[]");
  EXPECT_EQ(run("add_language(1)", ctx), "1");
  EXPECT_EQ(run("add_language(1)", ctx), "1");
  EXPECT_EQ(run("show_language()", ctx), "[1]");
  EXPECT_EQ(run("zzsinus(0)", ctx), "0");
  EXPECT_EQ(run("add_language(\"espanol\")", ctx), "1");
  EXPECT_EQ(run("show_language()", ctx), "[1,3]");
  EXPECT_EQ(run("zzcoseno(0)", ctx), "1");
  // Removing a language that is not selected changes nothing.
  EXPECT_EQ(run("remove_language(2)", ctx), "1");
  EXPECT_EQ(run("show_language()", ctx), "[1,3]");
  EXPECT_EQ(run("remove_language(\"fr\")", ctx), "1");
  EXPECT_EQ(run("show_language()", ctx), "[3]");
  EXPECT_EQ(run("zzsinus(0)", ctx), "zzsinus(0)");
  EXPECT_EQ(run("zzcoseno(0)", ctx), "1");
  // The context's own language setting is left alone.
  EXPECT_EQ(eval_context_language(&ctx), 0);
}

TEST_F(LanguageCommands, ShownOneBasedOutsideTheOwnSyntax) {
  eval_context ctx;
  run("add_language(3)", ctx);
  run("add_language(1)", ctx);
  EXPECT_EQ(run("show_language()", ctx), "[3,1]");
  eval_context_syntax_mode(&ctx) = 1;
  EXPECT_EQ(run("show_language()", ctx), "[4,2]");
}

struct input_case {
  std::vector<std::string> inputs;
  std::vector<std::string> answers;
  std::vector<std::string> expected;
};

TEST(InputCommands, ScriptedAnswers) {
  const scoped_value<int> no_gui(no_gui_flag, 1);  // as in the front ends: no graphical front end to tell of stores
  const input_case cases[] = {
      // The name of the variable is asked even when it has a value.
      {{"zi:=5", "input(zi)", "zi", "zi+1"}, {"2*k"}, {"5", "2*k", "2*k", "2*k+1"}},
      {{"input(\"Size\",zi,zj)", "[zi,zj]"}, {"3", "4"}, {"4", "[3,4]"}},
      {{"textinput(zi)", "zi"}, {"1+1"}, {"\"1+1\"", "\"1+1\""}},
      {{"textinput(\"Name\",zi)", "zi"}, {"Ann Lee"}, {"\"Ann Lee\"", "\"Ann Lee\""}},
      // No console: input stores undef, textinput the empty string.
      {{"zi:=5", "input(zi)", "zi"}, {}, {"5", "undef", "undef"}},
      {{"zi:=5", "textinput(zi)", "zi"}, {}, {"5", "\"\"", "\"\""}},
  };
  for (const input_case& c : cases) {
    eval_context ctx;
    std::ostringstream log;
    eval_context_set_log_stream(&log, &ctx);
    console_answers answers(c.answers);
    std::vector<std::string> printed;
    for (const std::string& input : c.inputs)
      printed.push_back(gen_print(gen_eval(parse(input, &ctx), 1, &ctx), &ctx));
    EXPECT_EQ(printed, c.expected) << c.inputs[1];
  }
}

TEST(InputCommands, PromptsGoToTheLog) {
  const scoped_value<int> no_gui(no_gui_flag, 1);  // as in the front ends: no graphical front end to tell of stores
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  console_answers answers({"1", "2"});
  gen_eval(parse("input(\"Width\",zw,zh)", &ctx), 1, &ctx);
  EXPECT_EQ(log.str(), "// [\"Width\",0,zw]\n// [\"zh\",0,zh]\n");
}

}  // namespace
}  // namespace zarn
