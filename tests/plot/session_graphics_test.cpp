// The session graphics state: the display list that erase empties and
// signal extends, the automatic point names, and the recording of typed
// inputs as a procedure.
#include "plot/display_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "plot/graphic.h"
#include "values/construct.h"
#include "test_util.h"

namespace zarn {
namespace {

TEST(SessionGraphics, PointNameIncrement) {
  const struct {
    const char* from;
    const char* to;
  } cases[] = {{"A", "B"}, {"Y", "Z"}, {"Z", "AA"}, {"AZ", "BA"}, {"ZZ", "AAA"}, {"", "B"}, {"AAZZ", "ABAA"}};
  for (const auto& c : cases) {
    std::string s = c.from;
    point_name_increment(s);
    EXPECT_EQ(s, c.to) << '"' << c.from << '"';
  }
}

TEST(SessionGraphics, NextIdentifierSkipsKnownNames) {
  // Every step lands on a plain identifier, never on a name the scanner
  // reads as a command or constant (D is the derivative operator, E and I
  // are constants in some syntaxes).
  std::string s = "A";
  for (int i = 0; i < 60; ++i) {
    point_name_next_identifier(s);
    EXPECT_EQ(gen_from_text_blank_undef(s, nullptr).type, _IDNT) << s;
  }
  std::string z = "Z";
  point_name_next_identifier(z);
  EXPECT_EQ(z.size(), 2u);
}

TEST(SessionGraphics, LastErasePosition) {
  eval_context ctx;
  vecteur& outputs = *eval_context_output_history(&ctx);
  EXPECT_EQ(history_last_erase_position(&ctx), 0);
  outputs = {gen(1), gen_symbolic(fn_erase, gen(0)), gen(2), gen(3)};
  EXPECT_EQ(history_last_erase_position(&ctx), 2);
  outputs.push_back(gen_from_function_ref(fn_erase, 1));
  outputs.push_back(gen(4));
  EXPECT_EQ(history_last_erase_position(&ctx), 5);
  outputs = {gen(1), gen(2)};
  EXPECT_EQ(history_last_erase_position(&ctx), 0);
}

// The histories and the display list after each input of a table, all in
// one context; the display list is the process's and is emptied first.
class SessionGraphicsCommands : public testing::Test {
 protected:
  void SetUp() override {
    graphic_display_list().clear();
    eval_context_set_log_stream(&log_, &ctx_);
  }
  void TearDown() override { graphic_display_list().clear(); }
  std::string run(const std::string& input) {
    try {
      return gen_print(gen_eval(parse(input, &ctx_), eval_context_eval_level(&ctx_), &ctx_), &ctx_);
    } catch (const std::runtime_error& e) {
      return std::string("error: ") + e.what();
    }
  }
  // As the front ends do: the input and its result join the histories
  // after the evaluation.
  std::string typed(const std::string& input) {
    const gen e = parse(input, &ctx_);
    gen result;
    try {
      result = gen_eval(e, eval_context_eval_level(&ctx_), &ctx_);
    } catch (const std::runtime_error& err) {
      result = gen_from_string(err.what());
    }
    eval_context_input_history(&ctx_)->push_back(e);
    eval_context_output_history(&ctx_)->push_back(result);
    return gen_print(result, &ctx_);
  }
  // As in the front ends: no graphical front end to tell of stores, and
  // file commands allowed unless a test turns secure mode on.
  const scoped_value<int> no_gui_{no_gui_flag, 1};
  const scoped_value<bool> open_{secure_mode_flag, false};
  eval_context ctx_;
  std::ostringstream log_;
};

TEST_F(SessionGraphicsCommands, SignalRecordsInTheHistories) {
  EXPECT_EQ(run("signal(1+1)"), "2");
  EXPECT_EQ(text(*eval_context_input_history(&ctx_)), "[signal(1+1)]");
  EXPECT_EQ(text(*eval_context_output_history(&ctx_)), "[2]");
  EXPECT_EQ(text(graphic_display_list()), "[2]");
  // An error of the evaluation records nothing.
  EXPECT_EQ(run("signal([[1,2]]*[[1,2,3]])").rfind("error: ", 0), 0u);
  EXPECT_EQ(eval_context_input_history(&ctx_)->size(), 1u);
  EXPECT_EQ(graphic_display_list().size(), 1u);
}

TEST_F(SessionGraphicsCommands, EraseEmptiesTheDisplayList) {
  run("signal(3)");
  ASSERT_EQ(graphic_display_list().size(), 1u);
  EXPECT_EQ(typed("erase"), "erase");
  EXPECT_TRUE(graphic_display_list().empty());
  // Once stored the erase entry is the last erase of the output history.
  EXPECT_EQ(history_last_erase_position(&ctx_), 2);
}

TEST_F(SessionGraphicsCommands, RecordingErrors) {
  EXPECT_EQ(run("debut_enregistrement(p)"), "p");
  EXPECT_EQ(run("debut_enregistrement(\"p\")"),
            "error: Donner le nom de la procedure sane guillements Error: Bad Argument Value");
  EXPECT_EQ(run("fin_enregistrement(3)"), "error: Donner le nom de fichier Error: Bad Argument Value");
  EXPECT_EQ(run("fin_enregistrement(\"never_written.txt\")"),
            "error: Instruction debut_enregistrement non trouvee Error: Bad Argument Value");
  // A refused marker marks nothing.
  typed("debut_enregistrement(\"p\")");
  EXPECT_EQ(run("fin_enregistrement(\"never_written.txt\")"),
            "error: Instruction debut_enregistrement non trouvee Error: Bad Argument Value");
  {
    const scoped_value<bool> secure(secure_mode_flag, true);
    typed("debut_enregistrement(p)");
    EXPECT_EQ(run("fin_enregistrement(\"never_written.txt\")"),
              "error: Running in secure mode Error: Bad Argument Value");
    std::ifstream in("never_written.txt");
    EXPECT_FALSE(in.is_open());
  }
}

std::string file_text(const std::string& name) {
  std::ifstream in(name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(SessionGraphicsCommands, RecordedProcedureRuns) {
  const std::string file = "session_graphics_test_proc.txt";
  std::remove(file.c_str());
  typed("1+1");
  typed("debut_enregistrement(rp)");
  typed("ra:=1");
  typed("rb:=ra+1");
  typed("ra:=5");
  // The front end stores the command after it runs: every input after the
  // marker is recorded, the last one too.
  typed("fin_enregistrement(\"" + file + "\")");
  EXPECT_EQ(file_text(file), "rp():={\n ra:=1;\n rb:=ra+1;\n ra:=5;\n}\n");
  run("rb:=0");
  run("rp()");
  EXPECT_EQ(run("[ra,rb]"), "[5,2]");
  // A front end that stores the command first: it is not part of the
  // procedure.
  typed("debut_enregistrement(rq)");
  typed("rc:=7");
  eval_context_input_history(&ctx_)->push_back(parse("fin_enregistrement(\"" + file + "\")", &ctx_));
  run("fin_enregistrement(\"" + file + "\")");
  EXPECT_EQ(file_text(file), "rq():={\n rc:=7;\n}\n");
  run("purge(ra,rb,rc,rp,rq)");
  std::remove(file.c_str());
}

TEST_F(SessionGraphicsCommands, UnwritableFileChangesNothing) {
  typed("debut_enregistrement(rz)");
  typed("1");
  EXPECT_EQ(run("fin_enregistrement(\"no_such_folder_57/x.txt\")"),
            "error: Unable to open file no_such_folder_57/x.txt Error: Bad Argument Value");
  EXPECT_EQ(run("rz"), "rz");
}

}  // namespace
}  // namespace zarn
