// The request loop's pieces: reading an input text into inputs, evaluating
// one input as a front end does, and one server cycle over a work folder.
#include "session/server_loop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>

#include "elementary/commands.h"
#include "platform/files.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

std::string joined(const std::string& bytes) {
  input_text_builder text;
  for (char c : bytes) text.add(c);
  return text.text();
}

TEST(InputText, BackslashLineFeedJoinsLines) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"1+\\\n2", "1+2"},
      {"a\\\r\nb", "a\\\r\nb"},  // a carriage return between: no joining
      {"a\nb", "a\nb"},
      {"a\\", "a\\"},
      {"\\\n\\\n", ""},
      {"a\\\\\nb", "a\\b"},  // only the backslash right before the line feed goes
      {"\\\nx\\\ny", "xy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joined(c.bytes), c.text) << c.bytes;
    // Given as two blocks cut anywhere (a backslash ending the first, the
    // line feed starting the second), then as one: the same text.
    const std::string bytes = c.bytes;
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      input_text_builder text;
      text.add(bytes.data(), cut);
      text.add(bytes.data() + cut, bytes.size() - cut);
      EXPECT_EQ(text.text(), c.text) << c.bytes << " cut at " << cut;
    }
  }
}

std::vector<std::string> printed_inputs(const std::string& text) {
  vecteur inputs = {gen(99)};  // replaced, not extended
  std::istringstream in(text);
  vecteur_read_from_stream(in, inputs, nullptr);
  std::vector<std::string> printed;
  for (const gen& g : inputs) printed.push_back(gen_print_default(g));
  return printed;
}

TEST(InputText, ParsedVecteursGiveTheirElements) {
  using texts = std::vector<std::string>;
  EXPECT_EQ(printed_inputs("[1,2,3]"), (texts{"1", "2", "3"}));
  EXPECT_EQ(printed_inputs("[[1,2]]"), (texts{"[1,2]"}));
  EXPECT_EQ(printed_inputs("1;x=y"), (texts{"1", "x=y"}));
  EXPECT_EQ(printed_inputs("1+\\\n2"), (texts{"1+2"}));
  EXPECT_EQ(printed_inputs("7"), (texts{"7"}));
  EXPECT_EQ(printed_inputs("[]"), texts{});
  // The empty text is the one input "" (the empty string).
  EXPECT_EQ(printed_inputs(""), (texts{"\"\""}));
  // A text that does not parse is one string input of itself.
  EXPECT_EQ(printed_inputs("if x then"), (texts{"\"if x then\""}));
}

// A text nested deeper than the parser follows is not evaluated as a
// string of itself: the one input says why nothing of it is evaluated.
TEST(InputText, NestingTooDeepIsOneInputSayingSo) {
  using texts = std::vector<std::string>;
  const texts refused = {"\"Input nested too deeply: nothing was evaluated\""};
  EXPECT_EQ(printed_inputs("1;" + std::string(1000000, '(') + "2" + std::string(1000000, ')') + ";3"), refused);
  EXPECT_EQ(printed_inputs(std::string(1000000, '[') + std::string(1000000, ']')), refused);
  // A thousand levels read.
  const texts thousand = printed_inputs(std::string(1000, '(') + "2" + std::string(1000, ')') + ";3");
  EXPECT_EQ(thousand, (texts{"2", "3"}));
}

TEST(QuitMarker, OnlyAStringStartingWithQuit) {
  EXPECT_TRUE(is_quit_result("\"QUIT\""));
  EXPECT_TRUE(is_quit_result("\"QUIT now\""));
  EXPECT_FALSE(is_quit_result("QUIT"));
  EXPECT_FALSE(is_quit_result("\"QUI\""));
  EXPECT_FALSE(is_quit_result("\"quit\""));
  EXPECT_FALSE(is_quit_result(" \"QUIT\""));
  EXPECT_FALSE(is_quit_result(""));
}

// A number type whose evaluation fails in a chosen way and which cannot be
// printed.
class failing_object : public gen_user {
 public:
  explicit failing_object(int how) : how_(how) {}
  gen_user* clone() const override { return new failing_object(how_); }
  gen eval(int, const eval_context*) const override {
    if (how_ == 0) throw std::bad_alloc();
    if (how_ == 1) throw 42;
    throw std::runtime_error("no value here");
  }
  std::string print(const eval_context*) const override { throw std::runtime_error("cannot print this"); }

 private:
  int how_;
};

TEST(FrontEndInput, EveryFailureBecomesTheResult) {
  const std::size_t names = eval_context_function_name_stack(nullptr).size();
  const struct {
    int how;
    const char* printed;
  } cases[] = {
      {0, "\"Out of memory\""},
      {1, "\"Unknown error during evaluation\""},
      {2, "\"no value here\""},
  };
  for (const auto& c : cases) {
    const gen failing = gen_from_gen_user(failing_object(c.how));
    const evaluated_input record = evaluate_front_end_input(failing);
    EXPECT_EQ(record.printed_result, c.printed);
    EXPECT_EQ(record.result.type, _STRING);
    // The input cannot be printed: its record shows why.
    EXPECT_EQ(record.printed_input, "\"cannot print this\"");
  }
  EXPECT_EQ(eval_context_function_name_stack(nullptr).size(), names);
}

// Records what a front end writes of a result: the pieces since the last
// restart, and how many restarts came.
class recording_result_sink : public result_text_sink {
 public:
  void write(const char* bytes, std::size_t count) override {
    text.append(bytes, count);
    ++pieces;
  }
  void restart() override {
    text.clear();
    pieces = 0;
    ++restarts;
  }
  std::string text;
  int pieces = 0, restarts = 0;
};

// A value whose evaluation gives a sum of many terms, the last of which
// cannot be printed (or, with printable set, a plain sum).
class sum_maker : public gen_user {
 public:
  explicit sum_maker(bool printable) : printable_(printable) {}
  gen_user* clone() const override { return new sum_maker(printable_); }
  gen eval(int, const eval_context*) const override {
    vecteur terms;
    for (int k = 1; k <= 30000; ++k) terms.push_back(gen_from_text("x^" + std::to_string(k), nullptr));
    if (!printable_) terms.push_back(gen_from_gen_user(failing_object(2)));
    return gen_symbolic(fn_plus, gen_from_vecteur(terms));
  }
  std::string print(const eval_context*) const override { return "sum_maker"; }

 private:
  bool printable_;
};

// Into a sink, a large result comes in pieces; when its printing fails the
// sink restarts and gets the error's text, which is the result, as
// printed_result would hold it.
TEST(FrontEndInput, ResultsPrintIntoASink) {
  const gen plain = gen_from_gen_user(sum_maker(true));
  recording_result_sink sink;
  const evaluated_input record = evaluate_front_end_input(plain, "made", sink);
  EXPECT_EQ(record.printed_input, "made");
  EXPECT_EQ(record.printed_result, "");
  EXPECT_EQ(sink.restarts, 0);
  EXPECT_GT(sink.pieces, 2);
  EXPECT_EQ(sink.text, gen_print_default(record.result));
  EXPECT_EQ(sink.text, evaluate_front_end_input(plain).printed_result);

  const gen failing = gen_from_gen_user(sum_maker(false));
  recording_result_sink after_failure;
  const evaluated_input failed = evaluate_front_end_input(failing, "made", after_failure);
  EXPECT_EQ(after_failure.restarts, 1);
  EXPECT_EQ(after_failure.text, "\"cannot print this\"");
  EXPECT_EQ(failed.result.type, _STRING);
  EXPECT_EQ(gen_print_default(eval_context_output_history(nullptr)->back()), "\"cannot print this\"");
  EXPECT_EQ(evaluate_front_end_input(failing).printed_result, after_failure.text);
}

TEST(FrontEndInput, InputsAndResultsGoToTheHistories) {
  vecteur& inputs = *eval_context_input_history(nullptr);
  vecteur& outputs = *eval_context_output_history(nullptr);
  const std::size_t before = inputs.size();
  ASSERT_EQ(outputs.size(), before);
  const gen input = gen_from_text("1+2", nullptr);
  const evaluated_input record = evaluate_front_end_input(input);
  EXPECT_EQ(record.printed_input, "1+2");
  EXPECT_EQ(record.printed_result, "3");
  ASSERT_EQ(inputs.size(), before + 1);
  ASSERT_EQ(outputs.size(), before + 1);
  EXPECT_EQ(gen_print_default(inputs.back()), "1+2");
  EXPECT_EQ(gen_print_default(outputs.back()), "3");
}

TEST(ServerFiles, WorkFolderIsAPrefixOfTwoArguments) {
  const char* two[] = {"pelqserver", "/w/", "x"};
  const server_files with_folder = server_files_for(3, two);
  EXPECT_EQ(with_folder.folder, "/w/");
  EXPECT_EQ(with_folder.input, "/w/Cas.txt");
  EXPECT_EQ(with_folder.output, "/w/Out.txt");
  EXPECT_EQ(with_folder.log, "/w/log.txt");
  const char* glued[] = {"pelqserver", "/w/dir", "x"};
  EXPECT_EQ(server_files_for(3, glued).input, "/w/dirCas.txt");
  const char* one[] = {"pelqserver", "/w/"};
  const char* three[] = {"pelqserver", "/w/", "x", "y"};
  for (const server_files& f : {server_files_for(2, one), server_files_for(4, three), server_files_for(1, one)}) {
    EXPECT_EQ(f.folder, "/");
    EXPECT_EQ(f.input, "/Cas.txt");
  }
}

TEST(ServerFiles, RelativeFoldersAreMadeAbsolute) {
  char current[4096];
  ASSERT_NE(getcwd(current, sizeof current), nullptr);
  const std::string here = std::string(current) + (std::string(current) == "/" ? "" : "/");
  EXPECT_EQ(absolute_work_folder("w/"), here + "w/");
  EXPECT_EQ(absolute_work_folder("w"), here + "w");  // still a prefix
  EXPECT_EQ(absolute_work_folder(""), here);
  EXPECT_EQ(absolute_work_folder("/a/b/"), "/a/b/");
  const char* relative[] = {"pelqserver", "w/", "x"};
  const server_files files = server_files_for(3, relative);
  EXPECT_EQ(files.folder, here + "w/");
  EXPECT_EQ(files.input, here + "w/Cas.txt");
  EXPECT_EQ(files.archive, here + "w/pelq.ar");
}

class ServerCycle : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelq-cycle-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern + "/";
    const char* argv[] = {"pelqserver", folder.c_str(), "x"};
    files = server_files_for(3, argv);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write_input(const std::string& bytes) { std::ofstream(files.input, std::ios::binary) << bytes; }

  std::string folder;
  server_files files;
  std::ostringstream errors;
};

TEST_F(ServerCycle, RecordsAndQuitMarker) {
  write_input("1+2;\"QUIT\";4");
  EXPECT_TRUE(server_cycle(files, errors));
  EXPECT_EQ(read(files.output),
            "// 1+2\r\n3\xA4 \r\n"
            "// \"QUIT\"\r\n\"QUIT\"\xA4 \r\n"
            "// 4\r\n4\xA4 \r\n");
  write_input("\"QUI\"");
  EXPECT_FALSE(server_cycle(files, errors));
  EXPECT_EQ(read(files.output), "// \"QUI\"\r\n\"QUI\"\xA4 \r\n");
  EXPECT_EQ(errors.str(), "");
}

TEST_F(ServerCycle, MissingInputIsCreatedEmpty) {
  EXPECT_FALSE(server_cycle(files, errors));
  EXPECT_TRUE(std::filesystem::exists(files.input));
  EXPECT_EQ(read(files.output), "// \"\"\r\n\"\"\xA4 \r\n");
}

TEST_F(ServerCycle, UnwritableOutputIsReported) {
  write_input("5");
  std::filesystem::create_directory(files.output);
  const std::size_t before = eval_context_output_history(nullptr)->size();
  EXPECT_FALSE(server_cycle(files, errors));
  EXPECT_EQ(errors.str().rfind("pelqserver: cannot write the output file " + files.output, 0), 0u) << errors.str();
  // The input was still evaluated.
  EXPECT_EQ(eval_context_output_history(nullptr)->size(), before + 1);
}

// A request held until the input ends: the input stops at its next poll
// with the interruption error, which a try block inside cannot swallow, the
// inputs after it are left out and the request is finished with the cycle.
extern "C" void request_interruption(int) { ctrl_c_flag = 1; }

TEST_F(ServerCycle, InterruptionEndsTheCycle) {
  // As in the server: no graphical front end to tell of assignments.
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;
  hold_interruption_requests = true;
  write_input("k:=0;while(1){ try { k:=k+1 } catch(err) { k:=k+1 } };k:=100");
  // The request comes while the loop runs, as from a signal handler.
  struct sigaction action, previous;
  action.sa_handler = request_interruption;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
  struct itimerval timer = {{0, 0}, {0, 200000}};
  ASSERT_EQ(setitimer(ITIMER_REAL, &timer, nullptr), 0);
  EXPECT_FALSE(server_cycle(files, errors));
  sigaction(SIGALRM, &previous, nullptr);
  hold_interruption_requests = false;
  const std::string out = read(files.output);
  EXPECT_EQ(out.rfind("// k:=0\r\n0\xA4 \r\n// while(1)", 0), 0u) << out;
  const std::string stopped = "\r\n\"Stopped by Ctrl-C\"\xA4 \r\n";
  ASSERT_GT(out.size(), stopped.size());
  EXPECT_EQ(out.substr(out.size() - stopped.size()), stopped) << out;
  EXPECT_EQ(out.find("k:=100"), std::string::npos) << out;
  EXPECT_FALSE(user_interruption_pending());
  EXPECT_EQ(interrupted_flag, 0);
  // The next cycle runs as usual.
  write_input("1+1;2+2");
  EXPECT_FALSE(server_cycle(files, errors));
  EXPECT_EQ(read(files.output), "// 1+1\r\n2\xA4 \r\n// 2+2\r\n4\xA4 \r\n");
  EXPECT_EQ(errors.str(), "");
  no_gui_flag = saved_no_gui;
}

// Refused files are reported on the error stream and the log alike.
TEST_F(ServerCycle, RefusedFilesAreReportedInTheLog) {
  std::filesystem::create_symlink(folder + "elsewhere", files.input);
  std::ostringstream log;
  EXPECT_FALSE(server_cycle(files, errors, &log));
  const std::string line = "pelqserver: cannot read the input file " + files.input +
                           ": is a symbolic link, not a regular file\n";
  EXPECT_EQ(errors.str(), line);
  EXPECT_EQ(log.str(), line);
  EXPECT_FALSE(std::filesystem::exists(folder + "elsewhere"));
  EXPECT_EQ(read(files.output), "// \"\"\r\n\"\"\xA4 \r\n");
}

// A held request throws at every poll until the front end takes it, except
// in a destructor that unwinding runs and in the clean-up of a handler.
TEST(FrontEndInterruption, HeldRequestsLeaveCleanUpUndisturbed) {
  struct polls_when_destroyed {
    bool& threw;
    ~polls_when_destroyed() {
      try {
        check_user_interruption();
      } catch (...) {
        threw = true;
      }
    }
  };
  hold_interruption_requests = true;
  ctrl_c_flag = 1;
  bool threw_in_destructor = false;
  try {
    polls_when_destroyed guard{threw_in_destructor};
    throw std::logic_error("on the way up");
  } catch (const std::logic_error&) {
    EXPECT_NO_THROW(check_user_interruption());
  }
  EXPECT_FALSE(threw_in_destructor);
  EXPECT_THROW(check_user_interruption(), std::runtime_error);
  EXPECT_THROW(check_user_interruption(), std::runtime_error);
  EXPECT_TRUE(user_interruption_pending());
  EXPECT_TRUE(take_user_interruption());
  EXPECT_NO_THROW(check_user_interruption());
  EXPECT_FALSE(take_user_interruption());
  hold_interruption_requests = false;
  // Not held: one poll consumes one request.
  ctrl_c_flag = 1;
  EXPECT_THROW(check_user_interruption(), std::runtime_error);
  EXPECT_NO_THROW(check_user_interruption());
  EXPECT_TRUE(take_user_interruption());  // the interrupted flag tells it
}

// The front ends' signal handlers only raise flags; a second SIGINT or
// SIGTERM while the first is pending ends the process by that signal, the
// request of SIGUSR1 never does. Run in child processes.
TEST(FrontEndSignals, SecondStopSignalEndsTheProcess) {
  const auto second_signal = [](int first, int second) {
    install_front_end_signal_handlers();
    raise(first);
    if (!ctrl_c_flag) _exit(1);
    if (termination_requested != (first == SIGTERM ? 1 : 0)) _exit(2);
    // Finished requests, and SIGUSR1 requests, are no first stop signal.
    finish_user_interruption();
    raise(SIGUSR1);
    raise(SIGUSR1);
    if (!ctrl_c_flag) _exit(3);
    raise(first);
    raise(second);
    _exit(4);
  };
  EXPECT_EXIT(second_signal(SIGINT, SIGINT), testing::KilledBySignal(SIGINT), "");
  EXPECT_EXIT(second_signal(SIGTERM, SIGINT), testing::KilledBySignal(SIGINT), "");
  EXPECT_EXIT(second_signal(SIGINT, SIGTERM), testing::KilledBySignal(SIGTERM), "");
}

TEST(RawFile, BytesAreKeptAsTheyAre) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelq-raw-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string path = pattern + "/f";
  const std::string bytes("a\r\n\0\xA4 \n\r", 8);
  raw_file out;
  ASSERT_TRUE(out.create_always(path));
  EXPECT_TRUE(out.write(bytes));
  EXPECT_TRUE(out.close());
  raw_file in;
  ASSERT_TRUE(in.open_always(path));
  std::string back;
  char c;
  while (in.read_byte(c)) back += c;
  EXPECT_EQ(back, bytes);
  in.close();
  // Creating again truncates.
  ASSERT_TRUE(out.create_always(path));
  EXPECT_TRUE(out.close());
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  std::filesystem::remove_all(pattern);
  EXPECT_FALSE(in.open_always(pattern + "/no/such/folder"));
  EXPECT_NE(in.error(), "");
}

}  // namespace
}  // namespace zarn
