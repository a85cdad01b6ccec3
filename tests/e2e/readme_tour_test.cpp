// The tour of README.md runs as it is written: every input of its section
// "A short tour" goes through the real pelqcli, and each printed result has
// to be the one the README shows under it. The fenced blocks of that
// section are a case table (e2e/cli_cases.h): "> " an input, "= " what
// pelqcli prints for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/cli_cases.h"
#include "test_paths.h"

namespace {
namespace readme_tour {

const char* const tour_heading = "## A short tour";

std::string readme_text() { return e2e::read_file(zarn::test_paths::project_data_folder() + "/../README.md"); }

// The tour's table: the README with every line blanked but those inside the
// plain fenced blocks of the tour's section (a block opened with a language,
// such as "```sh", holds commands, not cases), so that a case keeps its
// README line number.
std::string tour_table(const std::string& readme) {
  std::istringstream in(readme);
  std::string line, table;
  bool in_section = false, in_fence = false, in_cases = false;
  while (std::getline(in, line)) {
    if (!in_fence && line.rfind("## ", 0) == 0) in_section = line == tour_heading;
    const bool fence = line.rfind("```", 0) == 0;
    if (fence) {
      in_fence = !in_fence;
      in_cases = in_fence && in_section && line == "```";
    }
    table += (in_cases && !fence ? line : "") + "\n";
  }
  return table;
}

// Runs the whole tour in one pelqcli session, the inputs in the README's
// order, and gives one line per input whose results differ from the shown
// ones (empty when the README tells the truth).
std::vector<std::string> tour_failures(const std::string& readme) {
  std::istringstream table(tour_table(readme));
  const std::vector<e2e::cli_case> cases = e2e::read_cli_cases(table, "README.md");
  if (cases.empty()) return {"README.md has no tour under \"" + std::string(tour_heading) + "\""};
  e2e::cli_case tour;
  for (const e2e::cli_case& c : cases) {
    tour.input += c.input;
    if (c.input.empty() || c.input.back() != ';') tour.input += ';';
    tour.input += '\n';
  }
  std::vector<std::string> results;
  const std::string run = e2e::run_cli_input(tour, results);
  if (!run.empty()) return {run};
  std::vector<std::string> failures;
  std::size_t at = 0;
  for (const e2e::cli_case& c : cases) {
    const std::size_t from = std::min(at, results.size()), to = std::min(at + c.expected.size(), results.size());
    const std::vector<std::string> got(results.begin() + from, results.begin() + to);
    if (got != c.expected) {
      std::string text = "README.md:" + std::to_string(c.line) + ": " + c.input + " prints";
      for (const std::string& r : got) text += "\n  = " + r;
      text += "\nwhere the README shows";
      for (const std::string& r : c.expected) text += "\n  = " + r;
      failures.push_back(text);
    }
    at += c.expected.size();
  }
  if (results.size() > at)
    failures.push_back("the tour's inputs give " + std::to_string(results.size()) + " results, the README shows " +
                       std::to_string(at));
  return failures;
}

TEST(ReadmeTour, EveryShownResultIsWhatPelqcliPrints) {
  const std::string readme = readme_text();
  ASSERT_FALSE(readme.empty());
  for (const std::string& failure : tour_failures(readme)) ADD_FAILURE() << failure;
}

// The check itself: a tour whose shown result is changed in one place fails
// at that place, and there only.
TEST(ReadmeTour, AChangedResultIsNoticed) {
  std::string readme = readme_text();
  const std::size_t section = readme.find(std::string("\n") + tour_heading + "\n");
  ASSERT_NE(section, std::string::npos);
  const std::size_t shown = readme.find("\n= ", section);
  ASSERT_NE(shown, std::string::npos);
  readme.insert(shown + 3, "1+");
  const int line = static_cast<int>(std::count(readme.begin(), readme.begin() + shown + 1, '\n')) + 1;
  const std::vector<std::string> failures = tour_failures(readme);
  ASSERT_EQ(failures.size(), 1u);
  // The failure names the input, one line above the changed result.
  EXPECT_EQ(failures[0].rfind("README.md:" + std::to_string(line - 1) + ": ", 0), 0u) << failures[0];
}

}  // namespace readme_tour
}  // namespace
