// The main of every test program.
//
// Run plainly, a test program is an ordinary GoogleTest program: every
// selected case runs in this one process.
//
// ctest runs it with a selection of its own instead: the cases of one test
// file (--zarn_cases_of=FILE), or the cases of every file but the listed
// ones (--zarn_cases_not_of=FILE,FILE,...), or one of N parts of them
// (--zarn_part=K/N: every N-th case, from the K-th on; a long file runs in
// parts side by side). Each selected case then runs
// apart, in a child forked after engine_startup: it starts from the state
// a fresh program has, leaves nothing behind for the next case, and its
// crash, sanitizer report or leak fails that case alone. The program is
// started once per test file instead of once per case, which saves most
// of the suite's time under the sanitizers (a sanitized test program takes
// a quarter of a second to start and end).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "startup.h"

namespace {

struct case_selection {
  bool active = false;
  bool complement = false;          // the cases of every file not listed
  std::vector<std::string> files;   // base names of test files
  unsigned part = 1, parts = 1;     // this run takes every parts-th case, from the part-th on
  unsigned case_time_limit = 0;     // seconds a case may take (0: no limit)
};

bool take_option(const char* arg, const char* name, std::string& value) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  value = arg + n + 1;
  return true;
}

std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// Reads this program's own options (GoogleTest has taken its own out of
// argv already). Returns false, with a message, on an unknown option.
bool read_selection(int argc, char** argv, case_selection& selection) {
  for (int k = 1; k < argc; ++k) {
    std::string value;
    if (take_option(argv[k], "--zarn_cases_of", value)) {
      selection.active = true;
      selection.complement = false;
      selection.files = split_list(value);
    } else if (take_option(argv[k], "--zarn_cases_not_of", value)) {
      selection.active = true;
      selection.complement = true;
      selection.files = split_list(value);
    } else if (take_option(argv[k], "--zarn_part", value)) {
      // K/N: the K-th of N parts of the selection (a long file runs in parts)
      unsigned part = 0, parts = 0;
      if (std::sscanf(value.c_str(), "%u/%u", &part, &parts) != 2 || part < 1 || part > parts) {
        std::fprintf(stderr, "bad part %s\n", value.c_str());
        return false;
      }
      selection.part = part;
      selection.parts = parts;
    } else if (take_option(argv[k], "--zarn_case_time_limit", value)) {
      selection.case_time_limit = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[k]);
      return false;
    }
  }
  return true;
}

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool selected(const testing::TestInfo& info, const case_selection& selection) {
  const std::string file = base_name(info.file());
  bool listed = false;
  for (const std::string& f : selection.files) listed = listed || f == file;
  return listed != selection.complement;
}

bool disabled(const testing::TestInfo& info) {
  return std::strncmp(info.test_suite_name(), "DISABLED_", 9) == 0 ||
         std::strncmp(info.name(), "DISABLED_", 9) == 0;
}

volatile sig_atomic_t running_case = 0;  // process group of the running case

void on_time_limit(int) {
  if (running_case > 0) kill(-running_case, SIGKILL);
}

// Runs one case in a forked child of its own process group; returns the
// text of its failure, or an empty text when it passed.
std::string run_apart(const std::string& full_name, unsigned time_limit) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) return std::string("could not start: ") + std::strerror(errno);
  if (child == 0) {
    setpgid(0, 0);
    signal(SIGALRM, SIG_DFL);
    // The child runs exactly this case, whatever sharding the
    // environment asks of the program.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    GTEST_FLAG_SET(filter, full_name);
    int rc = RUN_ALL_TESTS();
    if (testing::UnitTest::GetInstance()->test_to_run_count() != 1) {
      std::printf("[  FAILED  ] %s: the filter selected %d cases instead of this one\n", full_name.c_str(),
                  testing::UnitTest::GetInstance()->test_to_run_count());
      rc = 1;
    }
    std::fflush(stdout);
    std::exit(rc);  // exit handlers run, the leak check among them
  }
  setpgid(child, child);
  running_case = child;
  if (time_limit) alarm(time_limit);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  alarm(0);
  running_case = 0;
  if (waited < 0) return std::string("lost: ") + std::strerror(errno);
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return "";
    return "exit code " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    if (WTERMSIG(status) == SIGKILL && time_limit)
      return "killed after its time limit of " + std::to_string(time_limit) + " s, or by a signal";
    return std::string("signal ") + strsignal(WTERMSIG(status));
  }
  return "ended abnormally";
}

int run_selected_apart(const case_selection& selection) {
  std::vector<std::string> cases;
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  unsigned index = 0;
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const testing::TestInfo& info = *suite.GetTestInfo(t);
      if (!selected(info, selection) || disabled(info)) continue;
      if (index++ % selection.parts == selection.part - 1)
        cases.push_back(std::string(info.test_suite_name()) + "." + info.name());
    }
  }
  struct sigaction action {};
  action.sa_handler = on_time_limit;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);

  std::vector<std::string> failures;
  for (const std::string& name : cases) {
    const std::string why = run_apart(name, selection.case_time_limit);
    if (!why.empty()) {
      failures.push_back(name + ": " + why);
      std::printf("[  FAILED  ] %s (%s)\n", name.c_str(), why.c_str());
    }
  }
  std::printf("%zu cases, each in a process of its own: %zu passed, %zu failed\n", cases.size(),
              cases.size() - failures.size(), failures.size());
  for (const std::string& f : failures) std::printf("  failed: %s\n", f.c_str());
  return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  case_selection selection;
  if (!read_selection(argc, argv, selection)) return 2;
  zarn::engine_startup();
  // Listing the cases, and the child processes GoogleTest starts for a
  // death test (which get the same options again), run as usual.
  if (!selection.active || GTEST_FLAG_GET(list_tests) || !GTEST_FLAG_GET(internal_run_death_test).empty())
    return RUN_ALL_TESTS();
  return run_selected_apart(selection);
}
