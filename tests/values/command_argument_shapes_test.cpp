// Every command of the statistics, plotting and plane geometry, space
// geometry, algebra and calculator sets called with arguments of a wrong
// shape: a list, a matrix, a segment, an interval, a string or a nested
// list, alone and in each place of two to five arguments whose other
// places hold small integers, points of space, data lists or expressions.
// Each call must end, with an answer or an error, and no exception other
// than the engine's runtime errors may leave protected evaluation.
//
// A watchdog interrupts a call that runs past a limit far above what any
// call needs, as Ctrl-C does, so that a hang shows as a failure naming its
// call instead of stopping the test program; the verdicts do not depend
// on the machine's speed. The commands are dealt to shards that ctest runs
// apart; the sanitizer build, several times slower, fills the other places
// with small integers only.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "input/name_table.h"
#include "prog/protected_eval.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/sanitizer.h"
#include "startup.h"
#include "test_util.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

// The command sets whose argument shapes are checked: the start-up groups
// of the plotting file (with plane geometry), space geometry, algebra,
// statistics and the calculator set.
const std::set<std::string> checked_groups = {"graphic", "space_geometry", "algebra", "stats", "compat"};

// Commands left out: they wait for a person (console input, pauses), end
// the evaluation on purpose, change the process-wide state of the others,
// or are loops, which run as long as their condition holds (a list is
// true) until interrupted, as they should.
const std::set<std::string> skipped = {
    "Input", "InputStr", "Prompt", "Request", "RequestStr", "Pause", "getKey", "GetKey", "click", "DispHome",
    "Stop", "Exit", "Disp", "DelVar", "Archive", "Unarchiv", "NewFold", "SetFold", "CopyVar", "MoveVar", "Rename",
    "Lock", "Unlock", "NewProb", "ClrHome", "PopUp", "Dialog", "pour", "tantque", "repeter", "For", "While", "Loop",
};

// Interrupts the engine when one call runs longer than its limit.
class call_watchdog {
 public:
  explicit call_watchdog(double seconds) {
    watcher_ = std::thread([this, seconds] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return done_; })) {
        fired_ = true;
        ctrl_c_flag = 1;
      }
    });
  }
  ~call_watchdog() { stop(); }
  bool stop() {
    if (watcher_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
      }
      done_cv_.notify_all();
      watcher_.join();
      ctrl_c_flag = 0;
    }
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread watcher_;
};

// The wrong shapes and the filler of the other places.
const char* const shapes[] = {"[1,2]", "[[1,2],[3,4]]", "segment(0,1)", "1..2", "\"a\"", "[[1,[2]],3]"};
// Fillers of the other places: numbers, points of space, data lists, a
// variable with a range.
const char* const fillers[][3] = {{"1", "2", "3"},
                                  {"[0,0,0]", "[1,0,0]", "[0,1,0]"},
                                  {"[1,2,3]", "[4,5,6]", "[7,8,10]"},
                                  {"x^2", "x", "3"}};

struct finding {
  std::string call, what;
};

// The fillers of four and five places: data lists, a variable, a number
// and a point of space.
const char* const long_fillers[] = {"[1,2,3]", "[4,5,6]", "x", "3", "[0,0,1]"};

// The calls of one command: each shape alone, then in each place of two
// and of three arguments, with fillers from the first filler_sets sets,
// and of four and five arguments.
std::vector<std::string> calls_of(const std::string& name, std::size_t filler_sets) {
  std::vector<std::string> calls;
  for (const char* shape : shapes) {
    calls.push_back(name + "(" + shape + ")");
    for (int arity = 4; arity <= 5; ++arity)
      for (int place = 0; place < arity; ++place) {
        std::string args;
        for (int k = 0; k < arity; ++k) args += std::string(k ? "," : "") + (k == place ? shape : long_fillers[k]);
        calls.push_back(name + "(" + args + ")");
      }
    for (std::size_t f = 0; f < filler_sets; ++f)
      for (int arity = 2; arity <= 3; ++arity)
        for (int place = 0; place < arity; ++place) {
          std::string args;
          for (int k = 0; k < arity; ++k) args += std::string(k ? "," : "") + (k == place ? shape : fillers[f][k]);
          calls.push_back(name + "(" + args + ")");
        }
  }
  return calls;
}

// The checked command names, sorted.
const std::vector<std::string>& checked_names() {
  static const std::vector<std::string> names = [] {
    engine_startup();
    std::vector<std::string> n;
    for (const command_group& g : command_groups())
      if (checked_groups.count(g.group))
        for (const std::string& name : g.names)
          if (!skipped.count(name)) n.push_back(name);
    std::sort(n.begin(), n.end());
    return n;
  }();
  return names;
}

// The groups of the start-up: each name once, in the group of the entry
// point that registered it, and every registered name in a group.
TEST(CommandGroups, EachEntryPointListsTheNamesItRegistered) {
  engine_startup();
  std::map<std::string, std::string> group_of;
  std::size_t total = 0;
  for (const command_group& g : command_groups())
    for (const std::string& name : g.names) {
      ++total;
      EXPECT_TRUE(group_of.emplace(name, g.group).second) << name << " in " << g.group << " and " << group_of[name];
    }
  EXPECT_EQ(total, builtin_registration_order().size());
  const std::pair<const char*, const char*> known[] = {
      {"normald", "stats"},   {"pmin", "stats"},         {"cube", "space_geometry"}, {"conic", "graphic"},
      {"ellipse", "graphic"}, {"factor", "normal"},      {"cSolve", "compat"},       {"reduced_conic", "algebra"},
      {"sin", "elementary"},  {"solve", "solve"}};
  for (const auto& [name, group] : known) EXPECT_EQ(group_of[name], group) << name;
}

constexpr int shard_count = 24;

class CommandArgumentShapes : public ::testing::TestWithParam<int> {};

TEST_P(CommandArgumentShapes, EveryCallEnds) {
  const std::vector<std::string>& names = checked_names();
  ASSERT_GT(names.size(), 500u);
  const bool saved_secure = secure_mode_flag;
  secure_mode_flag = true;  // no call writes a file
  // The console questions of the input commands are answered at once.
  console_answers answers(std::vector<std::string>(100000, "1"));
  const std::size_t filler_sets = engine_address_sanitizer_build() ? 1 : sizeof(fillers) / sizeof(fillers[0]);
  const double limit = engine_address_sanitizer_build() ? 60 : 10;
  std::vector<finding> findings;
  int inputs = 0, commands = 0;
  for (std::size_t k = static_cast<std::size_t>(GetParam()); k < names.size(); k += shard_count) {
    ++commands;
    for (const std::string& text : calls_of(names[k], filler_sets)) {
      ++inputs;
      eval_context ctx;
      std::ostringstream log;
      eval_context_set_log_stream(&log, &ctx);
      call_watchdog watchdog(limit);
      std::string escaped;
      try {
        const gen parsed = gen_from_text(text, &ctx);
        (void)gen_print(protected_eval(parsed, &ctx), &ctx);
      } catch (const std::runtime_error&) {
      } catch (const std::exception& e) {
        escaped = e.what();
      }
      const bool late = watchdog.stop();
      eval_context_set_log_stream(nullptr, &ctx);
      if (late)
        findings.push_back({text, "did not end within " + std::to_string(static_cast<int>(limit)) + " s"});
      else if (!escaped.empty())
        findings.push_back({text, "let an exception out: " + escaped});
    }
  }
  secure_mode_flag = saved_secure;
  std::cout << inputs << " calls of " << commands << " commands, " << findings.size() << " findings\n";
  for (const finding& f : findings) ADD_FAILURE() << f.call << ": " << f.what;
}

INSTANTIATE_TEST_SUITE_P(Shards, CommandArgumentShapes, ::testing::Range(0, shard_count));

}  // namespace
}  // namespace zarn
