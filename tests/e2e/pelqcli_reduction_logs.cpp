// End-to-end test of the log lines of reduced_conic and reduced_quadric
// through pelqcli: the kind of curve or surface goes to the log stream of
// the evaluation's context, which for pelqcli is the standard error stream
// (the console), one line per reduction, and never into the results.
#include <gtest/gtest.h>

#include <string>

#include "e2e/child_process.h"
#include "test_paths.h"

namespace {

using e2e::read_file;
using e2e::temp_folder;
using e2e::write_file;

// The console text of pelqcli run on the inputs in a fresh folder.
std::string pelqcli_console(const std::string& inputs) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", inputs);
  const int code = e2e::run_program({zarn::test_paths::pelqcli_program(), work.slash(), "x"}, {},
                                    work.slash() + "console.txt", e2e::program_timeout_ms, work.slash());
  EXPECT_EQ(code, 0) << read_file(work.slash() + "console.txt");
  const std::string out = read_file(work.slash() + "Out.txt");
  // The results hold no log line.
  EXPECT_EQ(out.find("center"), std::string::npos) << out;
  return read_file(work.slash() + "console.txt");
}

TEST(PelqcliReductionLogs, EachReductionLogsItsKindOnOneLine) {
  const std::string console = pelqcli_console(
      "reduced_conic(x^2+y^2=1);reduced_conic(x*y=1);reduced_conic(x^2-y=0);reduced_conic(x^2+1);"
      "reduced_quadric(x^2+y^2+z^2-1);reduced_quadric(x^2+y^2-z^2);reduced_quadric(x^2-y);"
      "reduced_quadric((x-1)^2+2*(y+1)^2+3*z^2-6)");
  // x^2 - y = 0 is a parabola, which logs nothing.
  EXPECT_EQ(console,
            "Ellipsis of center (0,0)\n"
            "Hyperbola of center (0,0)\n"
            "Empty parabola\n"
            "Ellipsoid of center Vector [0,0,0]\n"
            "Cone of center Vector [0,0,0]\n"
            "Paraboloid cylinder\n"
            "Ellipsoid of center Vector [1,-1,0]\n");
}

// The curves and surfaces are written in t (u and v): an assigned one is
// reported, and the reduction goes on.
TEST(PelqcliReductionLogs, AssignedParametersAreReported) {
  EXPECT_EQ(pelqcli_console("t:=1;reduced_conic(x^2+y^2-1)"),
            "Variable t should be purged\nEllipsis of center (0,0)\n");
  EXPECT_EQ(pelqcli_console("u:=2;reduced_quadric(x^2+y^2+z^2-1)"),
            "Variable u should be purged\nEllipsoid of center Vector [0,0,0]\n");
}

}  // namespace
