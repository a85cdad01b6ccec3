// The environment variables the engine understands, the path helpers and
// the browser command, with the environment given as a table.
#include "session/environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "input/lexer.h"
#include "prog/settings_commands.h"
#include "session/browser.h"
#include "session/context.h"
#include "session/paths.h"
#include "test_util.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// The settings the reader may change, put back afterwards.
struct Environment : ::testing::Test {
  eval_context ctx;
  // gtest builds a new fixture for each test, so these initialisers read the globals just before
  // the body runs. ctx needs no such copy: it is a member and goes away with the fixture.
  bool saved_rpn_mode = rpn_mode;
  int saved_threads_allowed = threads_allowed_flag;
  int saved_mpzclass_allowed = mpzclass_allowed_flag;
  int saved_debug = debug_infolevel;
  void TearDown() override {
    rpn_mode = saved_rpn_mode;
    threads_allowed_flag = saved_threads_allowed;
    mpzclass_allowed_flag = saved_mpzclass_allowed;
    debug_infolevel = saved_debug;
  }
};

TEST_F(Environment, EmptyEnvironmentSetsOnlyTheLanguage) {
  environment_guard none({});
  // Language and syntax mode both start away from 0, so the checks below tell a reset from a value
  // left alone: the language goes from 2 to 0, the syntax mode stays 1.
  eval_context_set_language(2, &ctx);
  eval_context_set_syntax_mode(1, &ctx);
  stream_capture errors(std::cerr);
  EXPECT_EQ(read_environment_settings(&ctx, true), "doc/local/");
  EXPECT_EQ(eval_context_language(&ctx), 0);
  EXPECT_EQ(eval_context_syntax_mode(&ctx), 1);
  EXPECT_EQ(rpn_mode, saved_rpn_mode);
  EXPECT_EQ(errors.text(), "");
}

TEST_F(Environment, LanguageFromLang) {
  struct lang_case {
    const char* lang;
    int language;
    const char* folder;
  };
  // A longer value counts by its start, so "fr_FR.UTF-8" gives 1. Case matters ("FR" gives 0), one
  // letter is too short, and "sp" is a second spelling for "es". Whatever is not recognised falls
  // back to language 0 and doc/local/.
  const lang_case cases[] = {{"fr_FR.UTF-8", 1, "doc/fr/"}, {"en", 2, "doc/en/"},  {"es_ES", 3, "doc/es/"},
                             {"sp", 3, "doc/es/"},          {"de_DE", 0, "doc/local/"}, {"f", 0, "doc/local/"},
                             {"FR", 0, "doc/local/"},       {"", 0, "doc/local/"}};
  for (const lang_case& c : cases) {
    environment_guard env({{"LANG", c.lang}});
    // Set again for each case, so that a case expecting 0 shows the language being written and not
    // a leftover from the case before.
    eval_context_set_language(2, &ctx);
    EXPECT_EQ(read_environment_settings(&ctx, false), c.folder) << c.lang;
    EXPECT_EQ(eval_context_language(&ctx), c.language) << c.lang;
  }
}

// The variables apply in their fixed order and tell what they change when
// asked to; a new debug level is always told.
TEST_F(Environment, ModesFlagsAndDebugLevel) {
  {
    // The order of this table does not matter: RPN is reported first although it stands third
    // here. An empty value still counts as set, as ZARN_TI shows, and " 3rd" is read as 3: the
    // leading blank is skipped and the letters after the digits are ignored.
    environment_guard env({{"ZARN_PELQ_MODE", "2"}, {"ZARN_TI", ""}, {"PELQ_RPN", "1"}, {"ZARN_MONO", "x"},
                           {"ZARN_MPZCLASS", "x"}, {"ZARN_DEBUG", " 3rd"}});
    // Each flag starts at the opposite of the value expected below, so a variable that had no
    // effect would be noticed.
    threads_allowed_flag = 1;
    mpzclass_allowed_flag = 0;
    rpn_mode = false;
    stream_capture errors(std::cerr);
    read_environment_settings(&ctx, true);
    EXPECT_EQ(errors.text(),
              "// Setting RPN mode\n// Setting maple mode 2\n// Setting zarn TI mode\n"
              "// Threads polynomial * disabled\n// mpz_class enabled\n// Setting debug_infolevel to 3\n");
  }
  EXPECT_TRUE(rpn_mode);
  EXPECT_EQ(eval_context_syntax_mode(&ctx), 3);  // ZARN_TI comes after ZARN_PELQ_MODE
  EXPECT_EQ(threads_allowed_flag, 0);
  EXPECT_EQ(mpzclass_allowed_flag, 1);
  EXPECT_EQ(debug_infolevel, 3);
  {
    // A number below the int range is clamped to the smallest int instead of wrapping. The second
    // argument is false here, so the two mode variables act without a message and only the debug
    // line appears.
    environment_guard env({{"ZARN_DEBUG", "-99999999999"}, {"ZARN_MAPLE", ""}, {"ZARN_C", ""}});
    stream_capture errors(std::cerr);
    read_environment_settings(&ctx, false);
    EXPECT_EQ(errors.text(), "// Setting debug_infolevel to -2147483648\n");
  }
  EXPECT_EQ(eval_context_syntax_mode(&ctx), 1);  // ZARN_MAPLE comes after ZARN_C
}

TEST(InstallPaths, HomeFolder) {
  struct home_case {
    std::map<std::string, std::string> env;
    const char* home;
  };
  // ZARN_HOME wins over PELQ_HOME, and a final slash is added only when it is missing. Unset and
  // empty differ: with neither variable the result is "/", while an empty ZARN_HOME gives an empty
  // string.
  const home_case cases[] = {{{{"ZARN_HOME", "/opt/x"}, {"PELQ_HOME", "/opt/y"}}, "/opt/x/"},
                             {{{"PELQ_HOME", "/opt/y/"}}, "/opt/y/"},
                             {{}, "/"},
                             {{{"ZARN_HOME", ""}}, ""}};
  for (const home_case& c : cases) {
    environment_guard env(c.env);
    EXPECT_EQ(home_folder(), c.home);
  }
}

TEST(InstallPaths, NamesAndExtensions) {
  struct extension_case {
    const char* name;
    const char* expected;
  };
  // Only a dot inside the last path component, and not at its start, begins an extension. So
  // "a.b.c" loses just "c", while ".profile" and "dir.d/file" get ".tex" appended. The third
  // argument stands in for an empty name.
  const extension_case cases[] = {{"a.b.c", "a.b.tex"},     {".profile", ".profile.tex"}, {"", "x.tex"},
                                  {"abc", "abc.tex"},       {"a.", "a.tex"},              {"dir/a.txt", "dir/a.tex"},
                                  {"dir.d/file", "dir.d/file.tex"}, {"dir/.profile", "dir/.profile.tex"}};
  for (const extension_case& c : cases) EXPECT_EQ(replace_extension(c.name, "tex", "x"), c.expected) << c.name;

  // The final slash is kept, so the directory part and the file name can be joined directly:
  // "a/b/" and "c" give back "a/b/c".
  EXPECT_EQ(path_directory_part("a/b/c"), "a/b/");
  EXPECT_EQ(path_directory_part("/c"), "/");
  EXPECT_EQ(path_directory_part("abc"), "");
  EXPECT_EQ(path_directory_part("a/b/"), "a/b/");

  // The language is also the index into folders, so a value added here needs its own element
  // there. 4 lies past the known codes and falls back to local/ like 0.
  for (int language : {0, 1, 2, 3, 4}) {
    const char* folders[] = {"local/", "fr/", "en/", "es/", "local/"};
    EXPECT_EQ(language_subfolder(language), folders[language]);
    EXPECT_EQ(doc_folder_for_language(language), std::string("doc/") + folders[language]);
  }
  // Here the whole name must match: "fra" gives 0, although a LANG value may go on after its first
  // two letters.
  EXPECT_EQ(language_code_from_name("fr"), 1);
  EXPECT_EQ(language_code_from_name("en"), 2);
  EXPECT_EQ(language_code_from_name("es"), 3);
  EXPECT_EQ(language_code_from_name("sp"), 3);
  EXPECT_EQ(language_code_from_name("Fr"), 0);
  EXPECT_EQ(language_code_from_name("fra"), 0);
  EXPECT_TRUE(file_is_missing(nullptr));
  EXPECT_TRUE(file_is_missing("/nonexistent/zarn"));
  EXPECT_FALSE(file_is_missing("/"));
}

// A folder holding one program file "tool", removed afterwards.
struct PathSearch : ::testing::Test {
  fs::path folder;
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/zarn_path_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // test body starts. The file gets no execute permission, and the search is still expected to
    // find it.
    std::ofstream(folder / "tool") << "#!/bin/sh\n";
  }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(PathSearch, FoldersOfPath) {
  const std::string dir = folder.string();
  struct path_case {
    std::string path;
    std::string command_line;
    bool found;
  };
  const path_case cases[] = {
      {"::" + dir + "::", "tool -x 'y z'", true},  // empty folders skipped, arguments ignored
      {"/nonexistent:" + dir + "/", "tool", true},
      {"/nonexistent", "tool", false},
      {"", "tool", false},
      {"/nonexistent", dir + "/tool", true},  // an absolute command is not searched
      {"/nonexistent", dir + "/none", false},
  };
  for (const path_case& c : cases) {
    environment_guard env({{"PATH", c.path}});
    EXPECT_EQ(command_in_path(c.command_line), c.found) << c.path << " | " << c.command_line;
  }
  // Without PATH the command is taken as it is.
  environment_guard env({});
  EXPECT_TRUE(command_in_path(dir + "/tool"));
  EXPECT_FALSE(command_in_path("tool"));
}

// The browser command is a program and its arguments: the target stays one
// argument whatever it holds.
TEST(Browser, ProgramAndOneArgument) {
  // An installed firefox or chromium changes both the program chosen and the form of a drive path,
  // so the checks below depend on this.
  const bool desktop = file_is_readable("/usr/bin/firefox") || file_is_readable("/usr/bin/chromium");
  environment_guard env({{"BROWSER", "my browser'; rm -rf /"}});
  stream_capture errors(std::cerr);
  const std::string address = "http://host/a b'c\";x";
  const browser_invocation web = browser_command(address);
  EXPECT_EQ(web.arguments, std::vector<std::string>{address});
  if (!desktop) {
    EXPECT_EQ(web.program, "my browser'; rm -rf /");
  }

  const browser_invocation local = browser_command("/opt/doc/it's here.html");
  EXPECT_EQ(local.arguments, std::vector<std::string>{"file:/opt/doc/it's here.html"});

  // A path in the drive form of the POSIX layer of another system.
  const browser_invocation drive = browser_command("/cygdrive/d/docs/a.html");
  // Fatal, because the next check reads element 0.
  ASSERT_EQ(drive.arguments.size(), 1u);
  EXPECT_EQ(drive.arguments[0], desktop ? "file:/cygdrive/d/docs/a.html" : "file:d:\\docs\\a.html");
  EXPECT_NE(errors.text().find("s1=d:/docs/a.html\n"), std::string::npos) << errors.text();

  // The backslashes are doubled in this result: the literal stands for two characters at each
  // separator, where the argument from browser_command has one.
  EXPECT_EQ(browser_file_path("/cygdrive/d/docs/a.html"), "d:\\\\docs\\\\a.html");
  EXPECT_EQ(browser_file_path("/opt/a.html"), "/opt/a.html");
  // A relative help folder gives a relative name, put under c:/pelq/.
  const std::string saved = work_folder();
  // No leading slash, so the folder is made under the current one and the work folder set below is
  // relative.
  char pattern[] = "zarn_help_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::ofstream(std::string(pattern) + "/aide_cas") << "help\n";
  work_folder() = std::string(pattern) + "/";
  EXPECT_EQ(browser_file_path("a.html"), std::string("c:\\\\pelq\\\\") + pattern + "\\\\a.html");
  work_folder() = saved;
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace zarn
