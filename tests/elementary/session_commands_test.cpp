// rm_a_z and rm_all_vars with a context: locks stop the clearing, RPN mode
// purges identifiers one by one, variable files are deleted only outside
// secure mode.
#include "elementary/session_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "elementary/sto.h"
#include "input/lexer.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

gen scanned(const std::string& name) { return gen_from_text(name, nullptr); }
std::string printed(const gen& g, const eval_context* ctx) { return gen_print(g, ctx); }

// The flags reset in TearDown live outside any one context and would carry over into the next
// test. They are reset there even when an assertion ends a test early.
class SessionCommands : public ::testing::Test {
 protected:
  void SetUp() override { no_gui_flag = 1; }
  void TearDown() override {
    rpn_mode = false;
    secure_mode = true;
    eval_context_variables_as_files(nullptr) = false;
  }
};

TEST_F(SessionCommands, LockedVariableStopsRmAllVarsAfterEarlierPurges) {
  eval_context ctx, other;
  sto_assign(gen(1), scanned("sa"), &ctx);
  sto_assign(gen(2), scanned("sz"), &ctx);
  // A lock is a raw pointer with subtype 4 to the context that holds it, kept in the table in
  // place of the variable's value. It points to other, so clearing through ctx has to be refused.
  const gen lock = rawptr_gen_ctor(&other, 4);
  ctx.symbols["slocked"] = lock;
  try {
    cmd_rm_all_vars(gen(0), &ctx);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "slocked is locked by thread " + printed(lock, &ctx) + " Error: Bad Argument Type");
  }
  // VARS lists by name: sa was purged before the lock, sz comes after it.
  EXPECT_EQ(ctx.symbols.count("sa"), 0u);
  EXPECT_EQ(ctx.symbols.count("slocked"), 1u);
  EXPECT_EQ(ctx.symbols.count("sz"), 1u);
}

TEST_F(SessionCommands, RmAzInRpnModePurgesEveryLetter) {
  eval_context ctx;
  rpn_mode = true;
  sto_assign(gen(1), letter_gen('a'), &ctx);
  sto_assign(gen(2), letter_gen('I'), &ctx);
  sto_assign(gen(3), symbol_PICT, &ctx);
  sto_assign(gen(4), scanned("ab"), &ctx);
  EXPECT_EQ(printed(cmd_rm_a_z(gen(9), &ctx), &ctx), "9");
  ASSERT_EQ(ctx.symbols.size(), 1u);
  EXPECT_EQ(ctx.symbols.count("ab"), 1u);
}

TEST_F(SessionCommands, RmAzDeletesLetterFilesOutsideSecureMode) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zarn_rm_a_z_test";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  // Each temporary stream is closed at the end of its statement, so the files are complete before
  // the command runs.
  for (const char* name : {"a.cas", "z.cas", "ab.cas"}) std::ofstream(name) << "1";
  eval_context_variables_as_files(nullptr) = true;

  // Variable files are switched on, yet secure mode alone must keep a.cas on disk.
  secure_mode = true;
  cmd_rm_a_z(gen(0), nullptr);
  EXPECT_TRUE(std::filesystem::exists("a.cas"));

  secure_mode = false;
  cmd_rm_a_z(gen(0), nullptr);
  // The outcomes are recorded first because the names are relative and the folder is about to be
  // removed. Checking them after the cleanup leaves nothing behind when an expectation fails.
  const bool a_kept = std::filesystem::exists("a.cas");
  const bool z_kept = std::filesystem::exists("z.cas");
  const bool ab_kept = std::filesystem::exists("ab.cas");
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(a_kept);
  EXPECT_FALSE(z_kept);
  EXPECT_TRUE(ab_kept);
}

}  // namespace
}  // namespace zarn
