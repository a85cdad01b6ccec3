// The configuration file performs only settings commands; the setup text
// gives back the settings it was made from.
#include "session/configuration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "prog/settings_commands.h"
#include "session/context.h"
#include "session/paths.h"
#include "session/session_archive.h"
#include "test_util.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// A work folder and a home folder, each possibly with a pelq.rc.
struct Configuration : ::testing::Test {
  fs::path root;
  std::string saved_work_folder;
  eval_context ctx;
  bool saved_secure_mode = secure_mode_flag;
  void SetUp() override {
    no_gui_flag = 1;
    secure_mode_flag = false;  // integer_format refuses to run in secure mode
    char pattern[] = "/tmp/zarn_rc_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "work");
    fs::create_directories(root / "home");
    saved_work_folder = work_folder();
  }
  void TearDown() override {
    secure_mode_flag = saved_secure_mode;
    work_folder() = saved_work_folder;
    fs::remove_all(root);
  }
  std::string write_rc(const char* folder, const std::string& text) {
    const fs::path path = root / folder / "pelq.rc";
    std::ofstream(path) << text;
    return path.string();
  }
};

TEST_F(Configuration, OnlySettingsCommandsArePerformed) {
  const std::string written = (root / "written").string();
  const std::string rc = write_rc("work",
                                  "cas_setup(1,0,0,0,0,[1e-9,1e-14],20); Digits:=15; epsilon(1/1000);"
                                  "f(x):=x+1; write(\"" + written + "\",1); approx_mode(f(0)); integer_format(16);"
                                  "threads(iquo(7,0)); cas_setup(0,0,0,1,0,[1e-10,1e-15],12,[x,50,0,25])");
  stream_capture errors(std::cerr);
  read_configuration_file(rc, &ctx, true);
  // Performed: the first cas_setup, Digits, epsilon, integer_format.
  EXPECT_TRUE(eval_context_approx_mode(&ctx));
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 15);
  EXPECT_NEAR(eval_context_epsilon(&ctx), 1e-3, 1e-15);
  EXPECT_DOUBLE_EQ(eval_context_proba_epsilon(&ctx), 1e-14);
  EXPECT_EQ(eval_context_integer_format(&ctx), 16);
  // Skipped: the definition, the file write, and settings commands whose
  // arguments would run a command or read a variable.
  EXPECT_FALSE(fs::exists(written));
  EXPECT_EQ(text(gen_eval(parse("f(2)"), 1, &ctx)), "f(2)");
  EXPECT_EQ(eval_context_angle_radian(&ctx), false);  // the last cas_setup did not run
  const std::string log = errors.text();
  EXPECT_EQ(log.find("// Reading config file " + rc + "\n"), 0u) << log;
  for (int k : {3, 4, 5, 7, 8})
    EXPECT_NE(log.find("Config file: item " + std::to_string(k) + " skipped"), std::string::npos) << k << log;
  EXPECT_EQ(log.find("item 6 skipped"), std::string::npos) << log;
  EXPECT_NE(log.find("// User configuration done\n"), std::string::npos);
}

TEST_F(Configuration, MissingFileAndErrors) {
  {
    stream_capture errors(std::cerr);
    read_configuration_file((root / "none").string(), &ctx, true);
    EXPECT_EQ(errors.text(), "// Unable to find config file " + (root / "none").string() + "\n");
  }
  {
    stream_capture errors(std::cerr);
    read_configuration_file((root / "none").string(), &ctx, false);
    EXPECT_EQ(errors.text(), "");
  }
  // An error ends the file: the commands after it are not performed.
  const std::string rc = write_rc("work", "Digits:=20; cas_setup(1,2); Digits:=30");
  EXPECT_NE(error_text([&] { read_configuration_file(rc, &ctx, false); }), "<no error>");
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 20);
}

// The work folder's file is read first, the home folder's last; an error
// in the first stops the loading.
TEST_F(Configuration, WorkFolderThenHomeFolder) {
  work_folder() = (root / "work").string();
  environment_guard env({{"ZARN_HOME", (root / "home").string()}});
  write_rc("work", "Digits:=20; epsilon:=1e-5");
  write_rc("home", "Digits:=30");
  load_configuration(&ctx, false);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 30);
  EXPECT_DOUBLE_EQ(eval_context_epsilon(&ctx), 1e-5);

  write_rc("work", "Digits:=25; cas_setup(1)");
  write_rc("home", "Digits:=35");
  stream_capture errors(std::cerr);
  load_configuration(&ctx, false);
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 25);
  EXPECT_EQ(errors.text().rfind("Error in config file pelq.rc ", 0), 0u) << errors.text();
}

TEST_F(Configuration, SetupTextRestoresTheSettings) {
  EXPECT_EQ(session_setup_text(&ctx), "cas_setup(0,0,0,1,0,[1e-10,1e-15],12,[1,50,0,25],0,1,0),pelq_mode(0)");
  // Other settings, and number formats that must not change the text.
  const gen epsilons = gen_from_vecteur(vecteur{gen(2.5e-8), gen(1.25e-13)});
  const vecteur items{gen(1), gen(1), gen(0), gen(0), gen(3 + 16 * 16), epsilons,
                      gen(7), gen(0), gen(1),  gen(0), gen(1)};
  cas_setup_apply(items, &ctx);
  eval_context_set_syntax_mode(2, &ctx);
  const std::string setup = session_setup_text(&ctx);
  EXPECT_EQ(setup, "cas_setup(1,1,0,0,259,[2.5e-08,1.25e-13],7,[1,50,0,25],1,0,1),pelq_mode(2)");
  eval_context fresh;
  gen_eval(parse(setup, &fresh), 1, &fresh);
  EXPECT_EQ(text(eval_context_settings_vecteur(&fresh)), text(eval_context_settings_vecteur(&ctx)));
  EXPECT_EQ(eval_context_syntax_mode(&fresh), 2);
}

}  // namespace
}  // namespace zarn
