// The project's help file data/aide_cas, checked as a user meets it:
// every name a user can call has an entry, every entry is complete (its
// arguments, a description in each of the three languages, one to three
// examples, see-also items that are entries themselves), and every example
// evaluates without error. The results of the examples are kept beside the
// file in data/aide_cas_results (the help file has no place for them): an
// example listed there must print that result.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "input/name_table.h"
#include "prog/protected_eval.h"
#include "session/context.h"
#include "session/help.h"
#include "test_paths.h"
#include "test_util.h"
#include "values/print.h"

namespace zarn {
namespace {

std::string help_file_path() { return test_paths::project_data_folder() + "/aide_cas"; }
std::string results_file_path() { return test_paths::project_data_folder() + "/aide_cas_results"; }

// The help database of the project's file (element 0 is the empty entry).
const std::vector<help_entry>& project_help() {
  static const std::vector<help_entry> entries = [] {
    int count = 0;
    return help_file_read(help_file_path(), count, false);
  }();
  return entries;
}

// The stated results: example text as findhelp shows it -> printed result.
// The file holds pairs of lines "> example" and "= result"; a line "~ why"
// instead of the result marks an example that only a session can run (it
// needs earlier inputs in the history), which the test shows but does not
// evaluate; other lines are comments.
struct stated_examples {
  std::map<std::string, std::string> results;
  std::map<std::string, std::string> session_only;
};

stated_examples read_stated_examples() {
  stated_examples stated;
  std::ifstream in(results_file_path());
  std::string line, example;
  while (std::getline(in, line)) {
    if (line.rfind("> ", 0) == 0) {
      example = line.substr(2);
    } else if (line.rfind("= ", 0) == 0 && !example.empty()) {
      stated.results[example] = line.substr(2);
      example.clear();
    } else if (line.rfind("~ ", 0) == 0 && !example.empty()) {
      stated.session_only[example] = line.substr(2);
      example.clear();
    }
  }
  return stated;
}


// One entry per file entry: the first of its names (each name of a file
// entry gives a copy of it in the database).
std::vector<help_entry> file_entries() {
  std::vector<help_entry> result;
  std::set<std::string> seen;
  for (std::size_t i = 1; i < project_help().size(); ++i) {
    const help_entry& e = project_help()[i];
    if (e.names.empty() || !seen.insert(e.names[0].text).second) continue;
    help_entry first = e;
    first.name = e.names[0].text;
    result.push_back(first);
  }
  return result;
}

// The command names the scanner reads itself (keywords such as if, for,
// expand or DUP that it turns into a command object): every pattern line of
// engine/input/scanner.l whose action makes a function token, with each
// quoted word of its pattern.
std::set<std::string> scanner_command_names() {
  std::set<std::string> names;
  std::ifstream in(test_paths::project_data_folder() + "/../engine/input/scanner.l");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] != '"') continue;
    const std::size_t brace = line.find('{');
    if (brace == std::string::npos) continue;
    // The action: the rest of the line and the lines up to its closing brace.
    std::string action = line.substr(brace);
    for (std::size_t j = i + 1; j < lines.size() && action.find('}') == std::string::npos; ++j) action += lines[j];
    if (action.substr(0, action.find('}')).find("FN_TOKEN") == std::string::npos) continue;
    const std::string pattern = line.substr(0, brace);
    for (std::size_t at = pattern.find('"'); at != std::string::npos;) {
      const std::size_t end = pattern.find('"', at + 1);
      if (end == std::string::npos) break;
      const std::string word = pattern.substr(at + 1, end - at - 1);
      // Multi-word keywords ("end if") cannot be names of a help entry.
      if (!word.empty() && word.find(' ') == std::string::npos &&
          (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_'))
        names.insert(word);
      at = pattern.find('"', end + 1);
    }
  }
  return names;
}

TEST(HelpFile, EveryCommandNameHasAnEntry) {
  std::set<std::string> names;
  for (std::size_t i = 1; i < project_help().size(); ++i) names.insert(project_help()[i].name);
  std::set<std::string> callable = scanner_command_names();
  ASSERT_TRUE(callable.count("expand")) << "the scanner's names were not found";
  for (const auto& [name, value] : builtin_name_table()) callable.insert(name);
  std::vector<std::string> missing;
  for (const std::string& name : callable)
    if (!names.count(name)) missing.push_back(name);
  std::string listed;
  for (std::size_t k = 0; k < missing.size() && k < 40; ++k) listed += " " + missing[k];
  EXPECT_TRUE(missing.empty()) << missing.size() << " names without an entry:" << listed;
}

TEST(HelpFile, EveryEntryIsComplete) {
  std::set<std::string> names;
  for (std::size_t i = 1; i < project_help().size(); ++i) names.insert(project_help()[i].name);
  for (const help_entry& e : file_entries()) {
    SCOPED_TRACE(e.name);
    for (int language = 1; language <= 3; ++language) {
      int found = 0;
      for (const localized_text& d : e.descriptions) found += d.language == language && !d.text.empty();
      EXPECT_EQ(found, 1) << "descriptions in language " << language;
    }
    EXPECT_GE(e.examples.size(), 1u);
    EXPECT_LE(e.examples.size(), 3u);
    for (const help_see_also& s : e.see_also) EXPECT_TRUE(names.count(s.name)) << "see also " << s.name;
  }
}

// A name belongs to one entry: with two, findhelp would show either.
TEST(HelpFile, NoNameInTwoEntries) {
  std::map<std::string, std::string> owner;
  for (const help_entry& e : file_entries())
    for (const localized_text& n : e.names) {
      const auto [at, inserted] = owner.emplace(n.text, e.name);
      EXPECT_TRUE(inserted) << n.text << " in the entries " << at->second << " and " << e.name;
    }
}

// Every stated result belongs to an example of the file (a result left
// behind by a changed example would check nothing).
TEST(HelpFile, EveryStatedResultHasItsExample) {
  std::set<std::string> shown;
  for (const help_entry& e : file_entries())
    for (const std::string& example : help_expand_examples(e).examples) shown.insert(example);
  const stated_examples stated = read_stated_examples();
  for (const auto& [example, result] : stated.results) EXPECT_TRUE(shown.count(example)) << example;
  for (const auto& [example, why] : stated.session_only) EXPECT_TRUE(shown.count(example)) << example;
  // Only a few examples may need a session.
  EXPECT_LE(stated.session_only.size(), 8u);
}

// The examples of the entries whose index modulo example_shards is the
// parameter, each entry in a context of its own, from a private folder with
// secure mode off, as in the programs (examples of file commands read and
// write there: it holds the small files they name).
constexpr int example_shards = 16;

void write_example_files() {
  std::ofstream("example.txt") << "1+2";
  std::ofstream("example.map") << "f:=proc(x) local y; y:=x^2; y+1 end:";
  std::ofstream("example.mu") << "f:=proc(x) begin x^2+1 end_proc:";
}

class HelpExamples : public ::testing::TestWithParam<int> {};

TEST_P(HelpExamples, EvaluateAndGiveTheirStatedResults) {
  const stated_examples stated = read_stated_examples();
  const std::map<std::string, std::string>& results = stated.results;
  const std::filesystem::path saved = std::filesystem::current_path();
  std::string folder = (std::filesystem::temp_directory_path() / "pelq-help-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  std::filesystem::current_path(folder);
  write_example_files();
  const secure_mode_off_guard insecure;
  const std::vector<help_entry> entries = file_entries();
  for (std::size_t i = GetParam(); i < entries.size(); i += example_shards) {
    const help_entry shown = help_expand_examples(entries[i]);
    eval_context ctx;
    for (const std::string& example : shown.examples) {
      SCOPED_TRACE(example);
      if (stated.session_only.count(example)) continue;
      std::string printed;
      try {
        printed = gen_print(eval_at_context_level(gen_from_text(example, &ctx), &ctx), &ctx);
      } catch (const std::exception& e) {
        ADD_FAILURE() << "raises " << e.what();
        continue;
      }
      const auto stated = results.find(example);
      if (stated != results.end()) {
        EXPECT_EQ(printed, stated->second);
      }
    }
  }
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Shards, HelpExamples, ::testing::Range(0, example_shards));

}  // namespace
}  // namespace zarn
