// End-to-end test of the warnings of the function plots through pelqcli:
// a plot in x or y while that variable has a value still plots the
// variable, and the log stream (the console for pelqcli) says so, one line
// per variable; the results hold none of it.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pelqcli_console.h"

namespace {

using e2e::console_run;
using e2e::pelqcli_run;

TEST(PelqcliPlotLogs, AssignedPlotVariablesAreReported) {
  const struct {
    const char* inputs;
    const char* console;
  } cases[] = {
      {"x:=3;plotfunc(x^2,x)", "Variable x should be purged\n"},
      {"y:=2;plotfunc(t^2,t)", "Variable y should be purged\n"},
      {"x:=1;y:=2;plotfunc(x*y,[x=0..1,y=0..1],nstep=1)", "Variable x should be purged\nVariable y should be purged\n"},
      {"plotfunc(x^2,x);DrawFunc x+1", ""},
  };
  for (const auto& c : cases) {
    const console_run run = pelqcli_run(c.inputs);
    EXPECT_EQ(run.console, c.console) << c.inputs;
    EXPECT_EQ(run.out.find("purged"), std::string::npos) << run.out;
    // The plot is made all the same.
    const bool plotted =
        run.out.find("plotfunc([") != std::string::npos || run.out.find("hypersurface") != std::string::npos;
    EXPECT_TRUE(plotted) << run.out;
  }
}

}  // namespace
