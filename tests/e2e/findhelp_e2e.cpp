// End-to-end tests of findhelp's search for the help file "aide_cas": the
// programs run from a folder that holds none, on a work folder that holds
// none, and still find the project's own help file: the built program the
// project's data/ folder, an installed program the share/zarn/ folder
// beside its bin/ folder (found where the program is, not where it was
// built).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/child_process.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;
using e2e::read_file;
using e2e::run_program;
using e2e::temp_folder;
using e2e::write_file;

// Runs program on the input text in a fresh work folder, from the folder
// `from` as the current folder; returns the output file's text.
std::string run_from(const std::string& program, const std::string& from, const std::string& input) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", input);
  const fs::path saved = fs::current_path();
  fs::current_path(from);
  const int rc = run_program({program, work.slash(), "x"}, {}, work.slash() + "run.txt");
  fs::current_path(saved);
  EXPECT_EQ(rc, 0) << read_file(work.slash() + "run.txt");
  return read_file(work.slash() + "Out.txt");
}

// The help text of sin in the project's help file, as the result prints.
const char* const sin_help =
    "\"sin(Expr)\nSee also: 1/ cos 2/ tan 3/ asin 4/ sinh \nEx1:sin(pi/6)\nEx2:sin(pi/4)\nEx3:sin(1.0)\n\"";

TEST(FindhelpSearch, BuiltProgramFindsTheProjectsHelpFile) {
  // No help file in the current folder, nor in the work folder: the one of
  // the project's data/ folder is found (it was "No help file found").
  temp_folder elsewhere;
  ASSERT_FALSE(e2e::file_exists(elsewhere.slash() + "aide_cas"));
  if (e2e::file_exists("/usr/local/share/zarn/aide_cas")) GTEST_SKIP() << "a help file is installed on this machine";
  const std::string out = run_from(zarn::test_paths::pelqcli_program(), elsewhere.path(), "findhelp(sin)");
  EXPECT_NE(out.find(sin_help), std::string::npos) << out;
  EXPECT_EQ(out.find("No help file found"), std::string::npos) << out;
}

TEST(FindhelpSearch, InstalledProgramFindsShareZarnBesideItsFolder) {
  // An installed layout PREFIX/bin/pelqcli with PREFIX/share/zarn/aide_cas
  // holding an entry of its own: that file is the one read, not the
  // project's.
  temp_folder prefix;
  fs::create_directories(prefix.slash() + "bin");
  fs::create_directories(prefix.slash() + "share/zarn");
  const std::string program = prefix.slash() + "bin/pelqcli";
  fs::copy_file(zarn::test_paths::pelqcli_program(), program);
  fs::permissions(program, fs::perms::owner_all);
  write_file(prefix.slash() + "share/zarn/aide_cas", "# sin\n0 x\n2 Sine, from the installed file.\n");
  if (e2e::file_exists("/usr/local/share/zarn/aide_cas")) GTEST_SKIP() << "a help file is installed on this machine";
  temp_folder elsewhere;
  const std::string out = run_from(program, elsewhere.path(), "findhelp(sin,2)");
  EXPECT_NE(out.find("\"sin(x)\nSine, from the installed file.\n\""), std::string::npos) << out;
}

TEST(FindhelpSearch, CurrentFolderComesFirst) {
  // A help file in the current folder is read before every other one.
  temp_folder here;
  write_file(here.slash() + "aide_cas", "# sin\n0 y\n2 Sine, from the current folder.\n");
  const std::string out = run_from(zarn::test_paths::pelqcli_program(), here.path(), "findhelp(sin,2)");
  EXPECT_NE(out.find("\"sin(y)\nSine, from the current folder.\n\""), std::string::npos) << out;
}

}  // namespace
