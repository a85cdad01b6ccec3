// End-to-end cases: text in, parsed, evaluated and printed.
//
// Each file of tests/cases/eval holds cases of two lines: "> " and the input
// text, then "= " and the exact printed result. A line "mode N" sets the
// syntax mode for the cases after it, "digits N" the number of decimal
// digits; "#" lines are comments. An error
// raised by the evaluation is printed as the result, as the front ends do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "arith/eval.h"
#include "session/context.h"
#include "values/print.h"
#include "values/read_number.h"
#include "test_paths.h"

namespace zarn {
namespace {

struct eval_case {
  std::string file;
  int line;
  int mode;
  int digits;
  std::string input;
  std::string expected;
};

// The case files, by name, in order.
std::vector<std::string> eval_case_files() {
  const std::filesystem::path folder = std::filesystem::path(zarn::test_paths::cases_folder()) / "eval";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".txt") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<eval_case> read_eval_cases(const std::string& file) {
  std::vector<eval_case> cases;
  const std::filesystem::path path = std::filesystem::path(zarn::test_paths::cases_folder()) / "eval" / file;
  {
    std::ifstream in(path);
    std::string line;
    int number = 0, mode = 0, digits = 12;
    eval_case pending;
    bool has_input = false;
    while (std::getline(in, line)) {
      ++number;
      if (line.empty() || line[0] == '#') continue;
      if (line.rfind("mode ", 0) == 0) {
        mode = std::stoi(line.substr(5));
      } else if (line.rfind("digits ", 0) == 0) {
        digits = std::stoi(line.substr(7));
      } else if (line.rfind("> ", 0) == 0) {
        pending = {path.filename().string(), number, mode, digits, line.substr(2), ""};
        has_input = true;
      } else if (line.rfind("= ", 0) == 0 && has_input) {
        pending.expected = line.substr(2);
        // "\n" in a result stands for a line end inside the printed text.
        for (std::size_t at = pending.expected.find("\\n"); at != std::string::npos;
             at = pending.expected.find("\\n", at + 1))
          pending.expected.replace(at, 2, "\n");
        cases.push_back(pending);
        has_input = false;
      } else {
        ADD_FAILURE() << path << ":" << number << ": unreadable case line";
      }
    }
    if (has_input) ADD_FAILURE() << path << ": input without result";
  }
  return cases;
}

// Parse, evaluate and print as the front ends do: an error becomes the
// result's text.
std::string run_eval_case(const eval_case& c) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = c.mode;
  eval_context_decimal_digits(&ctx) = c.digits;
  gen result;
  try {
    const gen parsed = gen_from_text(c.input, &ctx);
    result = gen_eval(parsed, eval_context_eval_level(&ctx), &ctx);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return gen_print(result, &ctx);
}

// One test per case file: each runs in a process of its own under the test
// runner, so a file's cases start from the settings of a fresh start.
class EvalCases : public ::testing::TestWithParam<std::string> {};

TEST_P(EvalCases, PrintedResults) {
  const std::vector<eval_case> cases = read_eval_cases(GetParam());
  ASSERT_FALSE(cases.empty());
  no_gui_flag = 1;  // as the front ends set it: no graphical front end is told of stores
  for (const eval_case& c : cases)
    EXPECT_EQ(run_eval_case(c), c.expected) << c.file << ":" << c.line << ": " << c.input;
}

INSTANTIATE_TEST_SUITE_P(Files, EvalCases, ::testing::ValuesIn(eval_case_files()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.size() - 4);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(EvalCaseFiles, ArePresent) { EXPECT_GT(eval_case_files().size(), 100u); }

}  // namespace
}  // namespace zarn
