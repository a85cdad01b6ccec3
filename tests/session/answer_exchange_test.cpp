// The answer side of the front-end exchange: the private exchange files,
// reading an answer back, and what process_answer records and applies.
#include "session/answer_exchange.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "elementary/commands.h"
#include "plot/display_list.h"
#include "plot/graphic.h"
#include "platform/private_files.h"
#include "prog/commands.h"
#include "prog/rpn_commands.h"
#include "session/archive.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// PELQ_TMP names a private folder made for the test; every flag starts
// false and is reset afterwards.
class AnswerExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zarn_exchange_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    tmp_ = std::make_unique<env_guard>("PELQ_TMP", folder_.c_str());
    reset_flags();
    graphic_display_list().clear();
  }
  void TearDown() override {
    reset_flags();
    graphic_display_list().clear();
    tmp_.reset();
    fs::remove_all(folder_);
  }
  static void reset_flags() {
    child_protocol_flag = child_running_flag = child_done_flag = false;
    terminal_answer_mode = history_concat_mode = front_end_debug_requested = false;
  }
  // Writes an answer file: the archived entry and result, then the text.
  void write_answer(const gen& entry, const gen& result, const std::string& text) {
    std::ostringstream bytes;
    archive_write_gen(bytes, entry, nullptr);
    archive_write_gen(bytes, result, nullptr);
    std::ofstream(temp_answer_file_name(), std::ios::binary) << bytes.str() << text;
  }
  static std::string history_text(const vecteur* v) { return text(gen_from_vecteur(*v)); }

  std::string folder_;
  std::unique_ptr<env_guard> tmp_;
};

TEST_F(AnswerExchange, FileNamesInThePrivateFolder) {
  EXPECT_EQ(temp_answer_file_name(), folder_ + "/#cas_sortie#0");
  EXPECT_EQ(temp_entry_file_name(), folder_ + "/#cas_entree#0");
}

// A folder others may use is not used itself: the files go to a private
// folder made inside it.
TEST_F(AnswerExchange, SharedFolderIsNotUsed) {
  ASSERT_EQ(chmod(folder_.c_str(), 01777), 0);
  const fs::path answer = temp_answer_file_name();
  ASSERT_FALSE(answer.empty());
  EXPECT_EQ(answer.filename(), "#cas_sortie#0");
  EXPECT_EQ(answer.parent_path().parent_path(), fs::path(folder_));
  EXPECT_TRUE(folder_is_private(answer.parent_path().string()));
  EXPECT_EQ(fs::path(temp_entry_file_name()).parent_path(), answer.parent_path());
}

TEST_F(AnswerExchange, EveryFlagFalseRecordsOnly) {
  eval_context ctx;
  gen entry = parse("1+2"), result = gen(3);
  EXPECT_TRUE(process_answer(entry, result, &ctx));
  EXPECT_EQ(history_text(eval_context_input_history(&ctx)), "[1+2]");
  EXPECT_EQ(history_text(eval_context_output_history(&ctx)), "[3]");
  EXPECT_EQ(text(gen_from_vecteur(graphic_display_list())), "[0]");
  EXPECT_FALSE(child_running_flag || child_done_flag || child_protocol_flag || front_end_debug_requested);
  // A result that would change the front end's state is only recorded.
  const gen target = var("zz_exchange");
  gen store = gen_symbolic(fn_sto, list({gen(5), target})), stored = store;
  EXPECT_TRUE(process_answer(store, stored, &ctx));
  EXPECT_EQ(target.idnt().value, nullptr);
  EXPECT_EQ(eval_context_output_history(&ctx)->size(), 2u);
}

// The framed answer: the printed result, the LaTeX form of entry and
// result, and the prompt of the next input.
TEST_F(AnswerExchange, TerminalProtocol) {
  eval_context ctx;
  terminal_answer_mode = true;
  gen entry = parse("x^2+1/2"), result = parse("x^2+1/2");
  stream_capture out(std::cout);
  process_answer(entry, result, &ctx);
  EXPECT_EQ(out.text(),
            "\x02verbatim:ans(0) x^2+1/2\n"
            "\x02latex:$$ x^{2}+\\frac{1}{2}\\quad = \\quad x^{2}+\\frac{1}{2}$$\x05\n"
            "\x02" "channel:prompt\x05" "quest(1) \x05");
}

TEST_F(AnswerExchange, ConcatenatedHistories) {
  eval_context ctx;
  history_concat_mode = true;
  gen entry = ints({1, 2}), result = ints({3, 4});
  EXPECT_TRUE(process_answer(entry, result, &ctx));
  EXPECT_EQ(history_text(eval_context_input_history(&ctx)), "[1,2]");
  EXPECT_EQ(history_text(eval_context_output_history(&ctx)), "[3,4]");
  EXPECT_EQ(text(gen_from_vecteur(graphic_display_list())), "[0,0]");
  gen zero_entry = gen(0), zero_result = gen(0);
  process_answer(zero_entry, zero_result, &ctx);
  EXPECT_EQ(eval_context_output_history(&ctx)->size(), 2u);
}

TEST_F(AnswerExchange, ReadsAnAnswerBack) {
  eval_context ctx;
  gen entry, result;
  std::string printed = "old";
  // Nothing runs on the other side: nothing is read.
  EXPECT_FALSE(read_child_answer(entry, result, printed, &ctx));
  EXPECT_EQ(printed, "old");

  // The archived result ends with a line end, which the text loses.
  write_answer(parse("x+x"), gen(6), "6\xA4 ignored");
  child_evaluation_start(gen(0));
  EXPECT_TRUE(child_running_flag);
  EXPECT_TRUE(read_child_answer(entry, result, printed, &ctx));
  EXPECT_EQ(printed, "6");
  EXPECT_EQ(text(entry), "x+x");
  EXPECT_EQ(history_text(eval_context_output_history(&ctx)), "[6]");
  EXPECT_FALSE(child_running_flag);

  // A missing answer file: reported, nothing recorded.
  fs::remove(temp_answer_file_name());
  child_evaluation_start(gen(0));
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;
  stream_capture errors(std::cerr);
  EXPECT_FALSE(read_child_answer(entry, result, printed, &ctx));
  EXPECT_EQ(errors.text(), "Read error on " + temp_answer_file_name() + "\n");
  EXPECT_FALSE(child_running_flag);
  EXPECT_EQ(no_gui_flag, 0);
  no_gui_flag = saved_no_gui;
  EXPECT_EQ(eval_context_output_history(&ctx)->size(), 1u);
}

TEST_F(AnswerExchange, ChildProtocolRequestsAndStateChanges) {
  eval_context ctx;
  // The other side asks for the debugger.
  child_protocol_evaluation_start(gen(0));
  gen debug_call = gen_symbolic(fn_debug, x()), none = gen(0);
  EXPECT_TRUE(process_answer(debug_call, none, &ctx));
  EXPECT_TRUE(front_end_debug_requested);
  ASSERT_NE(eval_context_debug_state(&ctx), nullptr);
  EXPECT_EQ(text(eval_context_debug_state(&ctx)->debug_info), "x");
  EXPECT_EQ(eval_context_debug_state(&ctx)->debug_done, 1);
  EXPECT_FALSE(child_running_flag);
  EXPECT_TRUE(eval_context_output_history(&ctx)->empty());

  // A store made on the other side happens here too.
  child_protocol_evaluation_start(gen(0));
  const gen target = var("zz_exchange_target");
  gen entry = gen(0), store = gen_symbolic(fn_sto, list({parse("y+1"), target}));
  EXPECT_FALSE(process_answer(entry, store, &ctx));
  ASSERT_NE(target.idnt().value, nullptr);
  EXPECT_EQ(text(*target.idnt().value), "y+1");
  EXPECT_TRUE(child_done_flag);
  EXPECT_FALSE(child_running_flag || child_protocol_flag);
  // Reserved words stay as they are.
  child_protocol_evaluation_start(gen(0));
  gen store_pi = gen_symbolic(fn_sto, list({gen(3), symbol_pi}));
  {
    stream_capture errors(std::cerr);
    EXPECT_FALSE(process_answer(entry, store_pi, &ctx));
    EXPECT_EQ(errors.text(), "pi: reserved word Error: Bad Argument Value\n");
  }
  EXPECT_EQ(text(*symbol_pi.idnt().value), "3.14159265359");
  // ... and a purge.
  child_protocol_evaluation_start(gen(0));
  gen purge = gen_symbolic(fn_purge, target);
  EXPECT_FALSE(process_answer(entry, purge, &ctx));
  EXPECT_EQ(target.idnt().value, nullptr);
  EXPECT_TRUE(eval_context_output_history(&ctx)->empty());

  // A front-end request carried by a signal: answered in the entry file,
  // readable by the owner only.
  child_protocol_evaluation_start(gen(0));
  gen signal = gen_symbolic(fn_signal, gen(1)), request = gen_symbolic(fn_widget_size, gen(7));
  EXPECT_FALSE(process_answer(signal, request, &ctx));
  struct stat st;
  ASSERT_EQ(stat(temp_entry_file_name().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(text(read_entry_file_value()), text(gen_eval(request, 1, &ctx)));
}

TEST_F(AnswerExchange, EntryFileErrorsAndHelpers) {
  EXPECT_EQ(read_entry_file_value().type, _STRING);
  child_protocol_evaluation_start(gen(0));
  EXPECT_TRUE(child_protocol_flag && child_running_flag && !child_done_flag);
  EXPECT_EQ(text(child_evaluation_end(gen(4))), "4");
  EXPECT_TRUE(child_done_flag && !child_running_flag && !child_protocol_flag);
  EXPECT_EQ(text(gen_from_vecteur(vecteur_resize_undef(ints({1, 2, 3}).vect(), -2))), "[1,2]");
  EXPECT_EQ(text(gen_from_vecteur(vecteur_resize_undef(ints({1}).vect(), 3))), "[1,undef,undef]");
}

TEST_F(AnswerExchange, DisplayList) {
  const gen point = gen_symbolic(fn_pnt, list({gauss(1, 2)}));
  update_display_list({point, gen(5), list({point, gen(1)}), x()});
  EXPECT_EQ(graphic_display_list().size(), 4u);
  EXPECT_EQ(text(graphic_display_list()[1]), "0");
  EXPECT_TRUE(gen_is_graphic_object(graphic_display_list()[0]));
  update_display_list({gen_symbolic(fn_erase, gen(0)), gen(1)});
  EXPECT_EQ(text(gen_from_vecteur(graphic_display_list())), "[0]");
}

}  // namespace
}  // namespace zarn
