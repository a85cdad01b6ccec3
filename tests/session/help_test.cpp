// The help file reader, the lookup with its best matches, the help text,
// and the help languages that add and remove translated names.
#include "session/help.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "input/name_table.h"
#include "session/context.h"
#include "session/findhelp.h"
#include "session/help_languages.h"
#include "session/paths.h"
#include "test_paths.h"
#include "test_util.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class HelpFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zarn_help_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = root_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::vector<help_entry> read(const std::string& text, int& count) {
    return help_file_read(write("aide_cas", text), count, false);
  }

  fs::path root_;
};

const std::string five_lines = "# sin sinus\n0 x\n2 Sine.\n-1 cos\nsin(0)\n";

TEST_F(HelpFiles, FiveLineFile) {
  int count = -1;
  const std::vector<help_entry> entries = read(five_lines, count);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "");
  EXPECT_EQ(entries[1].name, "sin");
  EXPECT_EQ(entries[2].name, "sinus");
  for (std::size_t i = 1; i < 3; ++i) {
    const help_entry& e = entries[i];
    EXPECT_EQ(e.syntax, "x");
    ASSERT_EQ(e.descriptions.size(), 1u);
    EXPECT_EQ(e.descriptions[0].language, 2);
    EXPECT_EQ(e.descriptions[0].text, "Sine.");
    ASSERT_EQ(e.see_also.size(), 1u);
    EXPECT_EQ(e.see_also[0].number, 1);
    EXPECT_EQ(e.see_also[0].name, "cos");
    EXPECT_EQ(e.examples, std::vector<std::string>{"sin(0)"});
    ASSERT_EQ(e.names.size(), 2u);
    EXPECT_EQ(e.names[1].text, "sinus");
    EXPECT_EQ(e.language, 0);
  }
}

TEST_F(HelpFiles, LookupExpandsExamplesAndFormats) {
  int count = 0;
  std::vector<help_entry> entries = read(five_lines + "x^2\n", count);
  const int size = static_cast<int>(entries.size());
  const help_entry sinus = help_lookup("sinus", entries, size, true);
  EXPECT_EQ(sinus.syntax, "sinus(x)\n");
  // sin is a name of the entry: sin(0) is shown with sinus; x^2 becomes a call.
  EXPECT_EQ(sinus.examples, (std::vector<std::string>{"sinus(0)", "sinus(x^2)"}));
  entries = read(five_lines, count);
  EXPECT_EQ(help_format(help_lookup("sin", entries, size, true), 2), "sin(x)\nSine.\nSee also: 1/ cos \nEx1:sin(0)\n");
  // No description in the language asked for.
  EXPECT_EQ(help_format(help_lookup("sin", entries, size, true), 1), "sin(x)\nSee also: 1/ cos \nEx1:sin(0)\n");
  // Not verbose: the syntax as written.
  EXPECT_EQ(help_lookup("sin", entries, size, false).syntax, "x");
  // An example starting with a blank is kept as it is.
  help_entry blank;
  blank.name = "f";
  blank.examples = {" f(1)", "g(2)", "(3)"};
  blank.names = {localized_text{0, "f"}};
  EXPECT_EQ(help_expand_examples(blank).examples, (std::vector<std::string>{" f(1)", "f(g(2))", "f((3))"}));
}

TEST_F(HelpFiles, LineKinds) {
  int count = 0;
  const std::vector<help_entry> entries =
      read("before\n2 ignored\n# f\n\n12abc text\n-3 tan\n0\n00 zero\n1234567890123 big\n0   spaced  \n# g\n", count);
  ASSERT_EQ(count, 2);
  const help_entry& f = entries[1];
  EXPECT_EQ(f.examples, (std::vector<std::string>{"12abc text", "0", "00 zero", "1234567890123 big"}));
  ASSERT_EQ(f.see_also.size(), 1u);
  EXPECT_EQ(f.see_also[0].number, 3);
  EXPECT_EQ(f.see_also[0].name, "tan");
  EXPECT_TRUE(f.descriptions.empty());  // lines before the first entry are dropped
  EXPECT_EQ(f.syntax, "spaced  ");
  // g has no syntax line: it keeps the one read before it.
  EXPECT_EQ(entries[2].name, "g");
  EXPECT_EQ(entries[2].syntax, "spaced  ");
  EXPECT_TRUE(entries[2].examples.empty());
}

TEST_F(HelpFiles, NamesAndOrder) {
  int count = 0;
  // Two blanks: the rest, blank included, is the last name.
  const std::vector<help_entry> entries = read("# zeta  beta\n# alpha\n#\n", count);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1].name, " beta");
  EXPECT_EQ(entries[2].name, "alpha");
  EXPECT_EQ(entries[3].name, "zeta");
}

TEST_F(HelpFiles, LongLineEndsTheFile) {
  int count = 0;
  const std::string long_name(2000, 'a');
  const std::vector<help_entry> entries = read("# f\n" + long_name + "\n# g\n", count);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(entries[1].examples.size(), 1u);
  EXPECT_EQ(entries[1].examples[0].size(), 1599u);
}

TEST_F(HelpFiles, MissingFile) {
  const std::string path = (root_ / "none").string();
  int count = -1;
  stream_capture errors(std::cerr);
  const std::vector<help_entry> quiet = help_file_read(path, count, false);
  EXPECT_EQ(errors.text(), "");
  const std::vector<help_entry> entries = help_file_read(path, count, true);
  EXPECT_EQ(errors.text(), "Help file " + path + " not found\n");
  EXPECT_EQ(count, 0);
  EXPECT_EQ(entries.size(), 1u);
}

TEST(HelpScore, Examples) {
  const std::vector<std::pair<std::pair<const char*, const char*>, int>> scores = {
      {{"sin", "sin"}, 6},  {{"sin", "SIN"}, 3},         {{"sin", "sinh"}, 5}, {{"sin", "cos"}, -2},
      {{"factr", "factor"}, 9}, {{"", "abc"}, -3},        {{"abc", ""}, -2},     {{"a", "b"}, -1}};
  for (const auto& s : scores)
    EXPECT_EQ(help_match_score(s.first.first, s.first.second), s.second) << s.first.first << " " << s.first.second;
}

TEST(HelpLookup, FailuresAndBestMatches) {
  std::vector<help_entry> empty(1);
  EXPECT_EQ(help_lookup("x", empty, 1, true).syntax, "No help available for x\nBest match has score 0\n");
  EXPECT_TRUE(help_lookup("x", empty, 1, true).see_also.empty());
  EXPECT_EQ(help_lookup("x", empty, 1, true).name, "x");
  EXPECT_EQ(help_lookup("x", empty, 1, false).syntax, "NULL");
  EXPECT_EQ(help_lookup("x", empty, 1, false).name, "");
  EXPECT_EQ(help_lookup("x", empty, 0, true).syntax, "No help available for x\n");

  // Twelve names close to the query: the best first, then those within 4
  // of the best, at most 9 proposals.
  std::vector<help_entry> entries(1);
  for (const char* name : {"abcd", "abce", "abcf", "abcg", "abch", "abci", "abcj", "abck", "abcl", "abcm", "abcn",
                           "zzzzzz", "abc"}) {
    help_entry e;
    e.name = name;
    entries.push_back(e);
  }
  const help_entry found = help_lookup("abcx", entries, static_cast<int>(entries.size()), true);
  EXPECT_EQ(found.syntax, "No help available for abcx\nBest match has score 5\n");
  ASSERT_EQ(found.see_also.size(), 9u);
  EXPECT_EQ(found.see_also[0].number, 1);
  EXPECT_EQ(found.see_also[0].name, "abcd");
  EXPECT_EQ(found.see_also[8].number, 9);
  EXPECT_EQ(found.see_also[8].name, "abcl");
  EXPECT_EQ(help_format(found, 2),
            "No help available for abcx\nBest match has score 5\nSee also: 1/ abcd 2/ abce 3/ abcf 4/ abcg 5/ abch "
            "6/ abci 7/ abcj 8/ abck 9/ abcl \n");
}

// The keyword files and the help file of a folder made for the test; the
// work folder points at it, the help languages and the database are reset
// around the test.
class HelpLanguages : public HelpFiles {
 protected:
  void SetUp() override {
    HelpFiles::SetUp();
    write("aide_cas", five_lines + "# cos\n0 y\n1 Cosinus.\n");
    write("doc/fr/keywords", "sin zzsinus zzsin2\ncos zzcosinus\n");
    write("doc/es/keywords", "sin zzseno\n");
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
    {
      stream_capture console(std::cout);
      lexer_read_keyword_files(selected_languages(), keyword_translations(), keyword_reverse());
    }
    rebuild_help_name_list();
    work_folder() = saved_work_folder_;
    help_install_folders() = saved_install_folders_;
    HelpFiles::TearDown();
  }
  void load() {
    int count = 0;
    help_database() = std::make_unique<std::vector<help_entry>>(help_file_read(root_.string() + "/aide_cas", count, false));
    rebuild_help_name_list();
  }
  // The entry names of the database and the names of the entry sin.
  std::string state() const {
    std::string text;
    for (const help_entry& e : *help_database()) {
      text += e.name + "(" + std::to_string(e.language) + ")";
      if (e.name == "sin")
        for (const localized_text& n : e.names) text += "[" + std::to_string(n.language) + n.text + "]";
      text += " ";
    }
    return text;
  }
  // Adds or removes a language; returns what it wrote on the error stream.
  template <class F>
  std::string quietly(F f) {
    stream_capture console(std::cout);
    stream_capture errors(std::cerr);
    f();
    return errors.text();
  }

  std::string saved_work_folder_;
  std::vector<std::string> saved_install_folders_;
  std::vector<int> saved_languages_;
  std::unique_ptr<std::vector<help_entry>> saved_database_;
};

TEST_F(HelpLanguages, AddTwiceThenRemove) {
  load();
  const std::string before = state();
  EXPECT_EQ(before, "(0) cos(0) sin(0)[0sin][0sinus] sinus(0) ");
  EXPECT_EQ(quietly([] { add_help_language(1); }), "Added 3 synonyms\n");
  EXPECT_EQ(state(),
            "(0) cos(0) sin(0)[0sin][0sinus][1zzsinus][1zzsin2] sinus(0) zzcosinus(1) zzsin2(1) zzsinus(1) ");
  EXPECT_EQ(help_name_list(), (std::vector<std::string>{"", "cos", "sin", "sinus", "zzcosinus", "zzsin2", "zzsinus"}));
  EXPECT_EQ(keyword_translations().at("zzsinus"), "sin");
  // A translated entry shows its examples with the translated name.
  const std::vector<help_entry>& entries = *help_database();
  EXPECT_EQ(help_lookup("zzsin2", entries, static_cast<int>(entries.size()), true).examples,
            std::vector<std::string>{"zzsin2(0)"});
  // The second time: nothing, no report.
  EXPECT_EQ(quietly([] { add_help_language(1); }), "");
  EXPECT_EQ(quietly([] { add_help_language(3); }), "Added 1 synonyms\n");
  EXPECT_EQ(selected_languages(), (std::vector<int>{1, 3}));
  quietly([] { remove_help_language(1); });
  EXPECT_EQ(state(), "(0) cos(0) sin(0)[0sin][0sinus][3zzseno] sinus(0) zzseno(3) ");
  EXPECT_EQ(keyword_translations().count("zzsinus"), 0u);
  quietly([] { remove_help_language(3); });
  EXPECT_EQ(state(), before);
  EXPECT_TRUE(selected_languages().empty());
  // Removing a language that is not selected, or the file's own entries'
  // language 0, changes nothing.
  quietly([] { remove_help_language(2); });
  quietly([] { remove_help_language(0); });
  EXPECT_EQ(state(), before);
}

TEST_F(HelpLanguages, AddedBeforeTheDatabaseIsLoaded) {
  EXPECT_EQ(quietly([] { add_help_language(1); }), "");
  EXPECT_EQ(keyword_translations().at("zzcosinus"), "cos");
  load();
  EXPECT_EQ(state(), "(0) cos(0) sin(0)[0sin][0sinus] sinus(0) ");
  eval_context ctx;
  std::string folder;
  quietly([&] { folder = set_help_language(3, &ctx); });
  EXPECT_EQ(folder, "doc/es/");
  EXPECT_EQ(eval_context_language(&ctx), 3);
  EXPECT_EQ(state(), "(0) cos(0) sin(0)[0sin][0sinus][3zzseno] sinus(0) zzseno(3) ");
}

// findhelp reads the help file once and keeps it; without any help file it
// fails.
TEST_F(HelpLanguages, FindhelpLoadsOnce) {
  // The current folder and the installed file come first: only when they
  // hold no help file does this test know where the entries come from.
  const std::vector<std::string> locations = help_file_locations();
  ASSERT_EQ(locations.size(), 3u);
  EXPECT_EQ(locations[0], "aide_cas");
  EXPECT_EQ(locations[2], root_.string() + "/aide_cas");
  for (std::size_t i = 0; i < 2; ++i)
    if (file_is_readable(locations[i].c_str())) GTEST_SKIP() << "a help file is installed at " << locations[i];
  const gen sinus_two = gen_from_vecteur(vecteur{parse("sinus"), gen(2)}, VECT_SEQUENCE);
  EXPECT_EQ(text(cmd_findhelp(sinus_two, nullptr)), "\"sinus(x)\nSine.\nSee also: 1/ cos \nEx1:sinus(0)\n\"");
  fs::remove(root_ / "aide_cas");
  EXPECT_EQ(text(cmd_findhelp(parse("cos"), nullptr)), "\"cos(y)\n\"");
  help_database().reset();
  EXPECT_EQ(error_text([] { cmd_findhelp(parse("cos"), nullptr); }), "No help file found Error: Bad Argument Value");
}

}  // namespace
}  // namespace zarn
