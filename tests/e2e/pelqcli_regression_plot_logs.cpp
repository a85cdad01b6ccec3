// End-to-end test of the log lines of the regression plots through pelqcli:
// the fitted equation and the coefficient of determination go to the log
// stream of the evaluation's context, which for pelqcli is the console, one
// line per plot, before the curve is built; the results hold only the
// legends that the option words ask for, never the log line.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pelqcli_console.h"

namespace {

using e2e::console_run;
using e2e::pelqcli_run;

TEST(PelqcliRegressionPlotLogs, EachPlotLogsItsFitOnOneLine) {
  const console_run run = pelqcli_run(
      "linear_regression_plot([1,2,3], [2,4,7], equation, correlation);"
      "linear_regression_plot([1,2,3], [2,4,7]);"
      "exponential_regression_plot([0,1,2], [1,2,4]);"
      "logarithmic_regression_plot([1,2,4], [1,2,3], equation);"
      "power_regression_plot([1.0,2.0,4.0], [3.0,6.0,12.0], correlation)");
  EXPECT_EQ(run.console,
            "y=2.5*x+-0.667 , R2=0.987\n"
            "y=2.5*x+-0.667 , R2=0.987\n"
            "y=exp(0.693*x+0) , R2=1\n"
            "y=1.44*ln(x)+1 , R2=1\n"
            "y=3*x^1 , R2=1\n");
  EXPECT_EQ(run.out.find("y=exp(0.693*x+0)"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("y=3*x^1 , R2=1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("pnt(pnt[plotfunc([1/(ln(2))*ln(x)+1,x=(1.0 .. 7.0)]),0,\"y=1.44*ln(x)+1\"])"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("pnt(pnt[plotfunc([3.0*exp(1.0*ln(x)),x=(1.0 .. 7.0)]),0,\" , R2=1\"])"), std::string::npos) << run.out;
}

// Data that fails to fit, or whose fit has no numeric coefficients, logs
// nothing.
TEST(PelqcliRegressionPlotLogs, NoLineWithoutNumericFit) {
  const console_run run = pelqcli_run(
      "linear_regression_plot(5);linear_regression_plot([1,2,3],[a,4,7]);power_regression_plot([1,2,3],[0,1,3])");
  EXPECT_EQ(run.console, "");
}

}  // namespace
