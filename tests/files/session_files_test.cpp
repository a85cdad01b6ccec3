// The session's file and history commands: the working directory, the
// current folder, write, quest/ans and execute, evaluated as user input in
// a temporary folder, with the secure-mode refusals and the errors of
// missing files and out-of-range history indices.
#include "files/session_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "arith/eval.h"
#include "input/lexer.h"
#include "prog/commands.h"
#include "prog/folders.h"
#include "prog/history_commands.h"
#include "session/context.h"
#include "session/paths.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

const char* const secure_mode_refusal = "Running in secure mode Error: Bad Argument Value";

// A file that cannot be opened also gives "", so an expected empty file needs exists() as well.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names come in the order of readdir, which is not sorted, so a test that expects several must
// sort them first. A folder that cannot be opened gives an empty list.
std::vector<std::string> folder_entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// lstat does not follow links, so a link counts as existing even when its target is gone.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// A fresh temporary folder (its real path, ending without "/"), the working
// directory and the process-wide flags, restored after each test.
class SessionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    no_gui_flag = 1;
    secure_mode = false;
    // With a null buffer getcwd allocates the text itself, and the caller has to free it; realpath
    // below does the same.
    char* cwd = ::getcwd(nullptr, 0);
    saved_cwd_ = cwd;
    std::free(cwd);
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/session_files_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    // pwd() is compared with folder_ as text, so links in the path, such as a linked /tmp, have to
    // be resolved first.
    char* real = ::realpath(pattern, nullptr);
    folder_ = real;
    std::free(real);
  }
  void TearDown() override {
    // Leaves the temporary folder before it is removed, so that the next test does not start in a
    // deleted directory.
    ASSERT_EQ(::chdir(saved_cwd_.c_str()), 0);
    // ctx_ is new for each test, but these three are process-wide and would carry over into later
    // tests.
    secure_mode = true;
    rpn_mode = false;
    current_folder = gen(0);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The printed value of the input text, or the text of its error.
  std::string run(const std::string& text) {
    // Parsing is inside the try as well, so syntax errors come back as text too. An exception of
    // another kind passes through and fails the test.
    try {
      const gen parsed = gen_from_text(text, &ctx_);
      return gen_print(gen_eval(parsed, eval_context_eval_level(&ctx_), &ctx_), &ctx_);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  // Nothing is escaped, so the path must not hold quotes or backslashes.
  std::string quoted(const std::string& path) { return "\"" + path + "\""; }

  std::string saved_cwd_;
  std::string folder_;
  eval_context ctx_;
};

TEST(CdTargetPath, WalksTheComponents) {
  // Each result ends with "/". From "/a/b/", the text "../c" first drops b, giving "/a/", then
  // adds c, giving "/a/c/"; ".." at the root stays there. Blanks, tabs and line breaks are
  // removed, doubled slashes collapse, and an empty text leads to the root. "~" stands for the
  // home folder only when it is the whole first component: "~bob/x" gives "/x/".
  struct {
    const char* start;
    const char* text;
    // A std::string, because two of the results are built from home_folder(), which has to end
    // with "/" for "x/" to follow it.
    std::string expected;
  } cases[] = {
      {"/a/b/", "..", "/a/"},
      {"/a/", "..", "/"},
      {"/", "..", "/"},
      {"/a/b/", "../c", "/a/c/"},
      {"/a/b/", "/", "/"},
      {"/a/b/", "", "/"},
      {"/a/b/", "x y", "/a/b/xy/"},
      {"/a/b/", "c\td\n", "/a/b/cd/"},
      {"/a/b/", "/usr//lib/", "/usr/lib/"},
      {"/a/b/", "~", home_folder()},
      {"/a/b/", "~/x", home_folder() + "x/"},
      {"/a/b/", "~bob/x", "/x/"},
  };
  for (const auto& c : cases) EXPECT_EQ(cd_target_path(c.start, c.text), c.expected) << c.start << " " << c.text;
}

TEST_F(SessionFiles, CdEntersAndLeavesFoldersAndPwdFollows) {
  // The folder is called "xy" because cd drops the blank from "x y".
  ASSERT_EQ(::mkdir((folder_ + "/xy").c_str(), 0700), 0);
  ASSERT_EQ(::chdir(folder_.c_str()), 0);
  // The printed path has no final "/", unlike the result of cd_target_path; only the root keeps
  // its slash.
  EXPECT_EQ(run("cd(\"x y\")"), "cd(" + quoted(folder_ + "/xy") + ")");
  EXPECT_EQ(run("pwd()"), quoted(folder_ + "/xy"));
  EXPECT_EQ(run("cd(\"..\")"), "cd(" + quoted(folder_) + ")");
  EXPECT_EQ(run("cd(\"/\")"), "cd(\"/\")");
  EXPECT_EQ(run("pwd()"), "\"/\"");
}

TEST_F(SessionFiles, CdErrorsLeaveTheDirectoryAlone) {
  ASSERT_EQ(::chdir(folder_.c_str()), 0);
  // A text that names no folder is a wrong value, while an argument that is no text is a wrong
  // type.
  EXPECT_EQ(run("cd(\"missing\")"), "cd Bad Argument Value");
  EXPECT_EQ(run("cd(5)"), "cd Bad Argument Type");
  // A text that a shell would act on is only a (missing) folder name here.
  EXPECT_EQ(run("cd(\"$(touch pwned)\")"), "cd Bad Argument Value");
  EXPECT_FALSE(exists(folder_ + "/pwned"));
  EXPECT_EQ(run("pwd()"), quoted(folder_));
}

TEST_F(SessionFiles, SecureModeRefusesEveryFileAndDirectoryCommand) {
  secure_mode = true;
  // Relative names would land in this folder too, so the final listing catches any file created
  // despite the refusals.
  ASSERT_EQ(::chdir(folder_.c_str()), 0);
  const std::string file = quoted(folder_ + "/out.txt");
  for (const std::string& input : {std::string("cd(\"/\")"), std::string("pwd()"), "write(" + file + ")",
                                   "write(" + file + ",a)", std::string("write(x)"),
                                   std::string("execute(\"write(x)\")")})
    EXPECT_EQ(run(input), secure_mode_refusal) << input;
  EXPECT_TRUE(folder_entries(folder_).empty());
}

TEST_F(SessionFiles, WriteSavesTheIdentifiersOfTheListAndSkipsTheRest) {
  const std::string file = folder_ + "/vars.txt";
  run("purge(wa,wb)");
  ASSERT_EQ(run("wa:=5"), "5");
  ASSERT_EQ(run("wb:=[1,wa]"), "[1,5]");
  // The 3 is no identifier and leaves no trace in the file. wb was stored with wa already replaced
  // by 5, so its saved line does not depend on wa.
  EXPECT_EQ(run("write(" + quoted(file) + ",wa,3,wb)"), "1");
  EXPECT_EQ(read_file(file), "wa:=5;\nwb:=[1,5];\n");
  // The file is replaced, with nothing else left in the folder.
  EXPECT_EQ(run("write(" + quoted(file) + ",wb)"), "1");
  EXPECT_EQ(read_file(file), "wb:=[1,5];\n");
  EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"vars.txt"});
  run("purge(wa,wb)");
}

TEST_F(SessionFiles, WriteSavesTheInputHistory) {
  const std::string file = folder_ + "/history.txt";
  // run() does not record its input, so the history is still empty here. write then returns 0 but
  // creates the file all the same.
  EXPECT_EQ(run("write(" + quoted(file) + ")"), "0");
  // Needed because read_file gives "" for a missing file as well.
  EXPECT_TRUE(exists(file));
  EXPECT_EQ(read_file(file), "");
  *eval_context_input_history(&ctx_) = {gen_from_text("1+1", nullptr), gen_from_text("x", nullptr)};
  EXPECT_EQ(run("write(" + quoted(file) + ")"), "1");
  // The inputs are saved as typed, so 1+1 is not replaced by 2.
  EXPECT_EQ(read_file(file), "1+1;\nx;\n");
}

TEST_F(SessionFiles, SaveHistoryWritesOneSequenceWithoutItsOwnCall) {
  const std::string file = folder_ + "/saved.txt";
  *eval_context_input_history(&ctx_) = {gen_from_text("1+1", nullptr), gen_from_text("y", nullptr),
                                        gen_from_text("save_history(\"" + file + "\")", nullptr)};
  // The call is the last history entry and is left out. The rest is joined by commas on one line,
  // where write gives each input its own line and semicolon.
  EXPECT_EQ(run("save_history(" + quoted(file) + ")"), "1");
  EXPECT_EQ(read_file(file), "1+1,y\n");
  EXPECT_EQ(run("save_history(5)"), "save_history(5)");
  EXPECT_EQ(run("save_history(" + quoted(folder_ + "/missing/h.txt") + ")"), "save_history Bad Argument Value");
  secure_mode = true;
  EXPECT_EQ(run("save_history(" + quoted(folder_ + "/other.txt") + ")"), secure_mode_refusal);
  // The same call stayed unevaluated above, so secure mode is checked before the argument.
  EXPECT_EQ(run("save_history(5)"), secure_mode_refusal);
  EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"saved.txt"});
}

TEST_F(SessionFiles, WriteFailuresAreErrorsAndLeaveNoPartialFile) {
  ASSERT_EQ(::mkdir((folder_ + "/sub").c_str(), 0700), 0);
  {
    // The inner block closes the stream, so "old" is on disk before the commands run.
    std::ofstream keep(folder_ + "/kept.txt");
    keep << "old";
  }
  // The first argument has to be the file name as a string: a list holding it, or a name in second
  // place, is an error. A lone identifier is no error and leaves the call unevaluated.
  struct {
    std::string input;
    std::string expected;
  } cases[] = {
      {"write(" + quoted(folder_ + "/missing/f.txt") + ",x)", "write Bad Argument Value"},
      {"write(" + quoted(folder_ + "/sub") + ",x)", "write Bad Argument Value"},
      {"write(" + quoted(folder_ + "/sub") + ")", "write Bad Argument Value"},
      {"write(\"\",x)", "write Bad Argument Value"},
      {"write([" + quoted(folder_ + "/f.txt") + "])", "write Bad Argument Value"},
      {"write(x," + quoted(folder_ + "/f.txt") + ")", "write Bad Argument Value"},
      {"write(x)", "write(x)"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.input), c.expected) << c.input;
  std::vector<std::string> left = folder_entries(folder_);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"kept.txt", "sub"}));
  // A write aimed at a folder must not leave a file inside it either.
  EXPECT_TRUE(folder_entries(folder_ + "/sub").empty());
  EXPECT_EQ(read_file(folder_ + "/kept.txt"), "old");
}

TEST_F(SessionFiles, WriteThroughALinkKeepsTheLink) {
  const std::string target = folder_ + "/target.txt", link = folder_ + "/link.txt";
  {
    std::ofstream out(target);
    out << "old";
  }
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  // An unusual mode, set by chmod so that the umask does not alter it; a file newly created with
  // default permissions would most likely differ.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  EXPECT_EQ(run("write(" + quoted(link) + ",x)"), "1");
  struct stat st;
  // lstat looks at the link itself, and stat further down at its target. Had a new file taken the
  // link's place, the link test would fail and the target would still hold "old".
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // x has no value, so it is saved as itself.
  EXPECT_EQ(read_file(target), "x:=x;\n");
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SessionFiles, SetFoldAcceptsFoldersMainAndHomeAndReturnsThePreviousName) {
  run("purge(fold1,notfolder)");
  ASSERT_EQ(current_folder.type, _SMALLINT_);
  const gen fold1 = gen_from_text("fold1", nullptr);
  ASSERT_EQ(fold1.type, _IDNT);
  // The next line overwrites this pointer, so it must not already hold a value.
  ASSERT_EQ(fold1.idnt().value, nullptr);
  // Makes fold1 a folder directly, by giving it an empty vector of the folder subtype. The "fold1"
  // parsed later from the SetFold inputs has to find this same value.
  fold1.idnt().value = new gen(gen_from_vecteur(vecteur(), VECT_FOLDER));
  run("notfolder:=[1,2]");
  // The order of the rows matters, as each successful call returns the folder set by the one
  // before. The start value 0 prints as "main" in quotes, while SetFold(main) stores the
  // identifier, which prints without them; hence the two SetFold(0) rows differ. The failing rows
  // must leave the folder as it was.
  struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"SetFold(home)", "\"main\""},
      {"SetFold(fold1)", "home"},
      {"SetFold(main)", "fold1"},
      {"SetFold(0)", "main"},
      {"SetFold(0)", "\"main\""},
      {"SetFold(nowhere)", "Non existent Folder Error: Bad Argument Value"},
      {"SetFold(notfolder)", "Non existent Folder Error: Bad Argument Value"},
      {"SetFold(1)", "SetFold Bad Argument Value"},
      {"SetFold(\"fold1\")", "SetFold Bad Argument Value"},
      {"SetFold([0,0])", "SetFold Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.input), c.expected) << c.input;
  // Still the plain 0 of the last successful call, so no failing row has changed it.
  EXPECT_EQ(current_folder.type, _SMALLINT_);
  run("purge(fold1,notfolder)");
}

TEST_F(SessionFiles, HistoryIndicesInsideAndOutside) {
  *eval_context_output_history(&ctx_) = {gen(10), gen(20)};
  *eval_context_input_history(&ctx_) = {gen_from_text("a", nullptr), gen_from_text("b", nullptr),
                                        gen_from_text("nodisp(c+1)", nullptr)};
  // Indices from 0 count from the oldest entry and negative ones from the end: with answers 10 and
  // 20, ans(-2) is 10. ans() takes the last entry, but quest() the one before the last, here b.
  // quest(-1) reaches nodisp(c+1) and returns it without the nodisp. An index out of range is
  // reported by its absolute value, so ans(-3) names 3.
  struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"ans()", "20"},
      {"ans(0)", "10"},
      {"ans(1)", "20"},
      {"ans(-2)", "10"},
      {"ans(2)", "ans Too few arguments: 2"},
      {"ans(-3)", "ans Too few arguments: 3"},
      {"ans(-5)", "ans Too few arguments: 5"},
      {"quest()", "b"},
      {"quest(0)", "a"},
      {"quest(-1)", "c+1"},
      {"quest(3)", "quest Too few arguments: 3"},
      {"quest(-4)", "quest Too few arguments: 4"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.input), c.expected) << c.input;
  // The extreme integers are compared without overflow.
  for (const int k : {INT_MIN, INT_MAX}) {
    try {
      cmd_ans(gen(k), &ctx_);
      // Reached only if cmd_ans did not throw.
      ADD_FAILURE() << k;
    } catch (const std::runtime_error& e) {
      // The absolute value of INT_MIN is 2147483648, one more than an int can hold, so it cannot
      // be found by negating the int.
      EXPECT_NE(std::string(e.what()).find(k == INT_MIN ? "2147483648" : "2147483647"), std::string::npos);
    }
  }
}

TEST_F(SessionFiles, HistoryModesAndEmptyHistories) {
  // With no history at all the answer is undef, whatever the index, and not the error for too few
  // entries.
  EXPECT_EQ(run("ans()"), "undef");
  EXPECT_EQ(run("quest(7)"), "undef");
  *eval_context_output_history(&ctx_) = {gen(10), gen(20)};
  *eval_context_input_history(&ctx_) = {gen(1), gen(2)};
  // Calculator syntax counts answers back from the last one.
  eval_context_syntax_mode(&ctx_) = 3;
  // Called directly, so that no input text is parsed in mode 3. Here 1 means the last answer, 20,
  // and 2 the one before it.
  EXPECT_EQ(gen_print(cmd_ans(gen(1), &ctx_), &ctx_), "20");
  EXPECT_EQ(gen_print(cmd_ans(gen(2), &ctx_), &ctx_), "10");
  eval_context_syntax_mode(&ctx_) = 0;
  rpn_mode = true;
  EXPECT_EQ(gen_print(cmd_ans(gen(0), &ctx_), &ctx_), "10");
  // quest is an error in this mode, although entry 0 exists. TearDown switches rpn_mode off again.
  EXPECT_THROW(cmd_quest(gen(0), &ctx_), std::runtime_error);
}

TEST_F(SessionFiles, ExecuteParsesInTheGivenModeAndRestoresIt) {
  *eval_context_output_history(&ctx_) = {gen(1)};
  // The second argument selects the mode, and maple_mode() shows the one in force while the text
  // runs: 1 gives 1, and -259 gives 3. A mode of 4 is refused. With -1, quest() fails as it does
  // in rpn_mode. A non-string argument leaves the call unevaluated, printed as expr under either
  // name.
  struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"execute(\"1+2\")", "3"},
      {"expr(\"1+2*3\")", "7"},
      {"execute(\"  \")", "undef"},
      {"execute([\"2*3\",0])", "6"},
      {"execute(\"maple_mode()\",1)", "1"},
      {"execute(\"maple_mode()\",-259)", "3"},
      {"execute(\"2*3\",4)", "execute Bad Argument Value"},
      {"execute(\"ans(-9)\",2)", "ans Too few arguments: 9"},
      {"execute(\"quest()\",-1)", "quest Bad Argument Value"},
      {"execute(5)", "expr(5)"},
      {"expr(5)", "expr(5)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.input), c.expected) << c.input;
    // The rows whose inner command throws, ans(-9) and quest(), check that both settings are
    // restored after an error too.
    EXPECT_EQ(eval_context_syntax_mode(&ctx_), 0) << c.input;
    EXPECT_FALSE(rpn_mode) << c.input;
  }
}

}  // namespace
}  // namespace zarn
