// Logistic regression: a synthetic logistic series gives back its total and
// the time of its peak, with the initial cumulative given or estimated; the
// sample times of an interval; the report in the log; and the errors.
#include "stats/logistic_regression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "prog/builders.h"
#include "session/context.h"
#include "stats/statistics_data.h"
#include "test_util.h"
#include "values/construct.h"

namespace zarn {
namespace {

// Yearly productions y_k of a resource of total K whose production is r
// times the cumulative C_k = C_{k-1} + y_k times the share 1 - C_k/K still
// to be produced: the discrete logistic model. c0 is the cumulative before
// the first year; the series runs for n years, or, when n is 0, until
// `after` years past the time at which the cumulative reaches K/2, where
// the production peaks. crossing receives that time, from 0 at the first
// sample.
std::vector<double> logistic_series(double K, double r, double c0, std::size_t n, double& crossing, double after = 0) {
  std::vector<double> y;
  double previous = c0;
  crossing = std::nan("");
  for (std::size_t k = 0; n ? k < n : std::isnan(crossing) || k <= crossing + after; ++k) {
    // (r/K) C^2 + (1 - r) C - previous = 0, its positive root.
    const double a = r / K, b = 1 - r;
    const double c = (-b + std::sqrt(b * b + 4 * a * previous)) / (2 * a);
    if (std::isnan(crossing) && c >= K / 2) crossing = k - 1 + (K / 2 - previous) / (c - previous);
    y.push_back(c - previous);
    previous = c;
  }
  return y;
}

struct fit_result {
  double total = 0, peak = 0, tmax = 0, tmin = 0, last = 0;
  std::string log;
};

fit_result fit(const gen& args) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  fit_result out;
  gen R;
  const gen result = logistic_fit(args, out.tmin, out.last, R, &ctx);
  EXPECT_TRUE(is_list_of(result, 6)) << text(result);
  if (!is_list_of(result, 6)) return out;
  out.total = numeric_value(result.vect()[2]);
  out.peak = numeric_value(result.vect()[3]);
  out.tmax = numeric_value(result.vect()[4]);
  EXPECT_EQ(text(R), text(result.vect()[5]));
  out.log = log.str();
  return out;
}

std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Series that start a thousandth of the way to their total, so that their
// first years grow geometrically, as the estimate of the initial
// cumulative supposes, and end 15 or 30 years past their peak.
TEST(LogisticRegression, SyntheticSeriesGivesItsTotalAndPeakTime) {
  const double K = 1000, c0 = K / 1000;
  for (double r : {0.04, 0.05, 0.1}) {
    for (double after : {15.0, 30.0}) {
      double crossing = 0;
      const std::vector<double> y = logistic_series(K, r, c0, 0, crossing, after);
      const std::string what = "r = " + std::to_string(r) + ", " + std::to_string(y.size()) + " samples";
      for (const gen& args : {call_args(double_list(y), gen(0), gen(c0)), call_args(double_list(y), gen(0))}) {
        const fit_result f = fit(args);
        EXPECT_NEAR(f.total, K, 0.01 * K) << what << (args.vect().size() == 2 ? ", estimated" : "");
        EXPECT_NEAR(f.tmax, crossing, 0.01 * crossing) << what;
        // The peak production K*r/4 of the model.
        EXPECT_NEAR(f.peak, K * r / 4, 0.01 * K * r / 4) << what;
      }
    }
  }
}

// A start s gives the times s, s+1, ...; an interval spreads the samples
// over its years, so that the same series over twice the years peaks twice
// as far from the start.
TEST(LogisticRegression, SampleTimesOfAStartAndOfAnInterval) {
  double crossing = 0;
  const std::vector<double> y = logistic_series(500, 0.2, 5, 30, crossing);
  const fit_result yearly = fit(call_args(double_list(y), gen(1950), gen(5)));
  EXPECT_EQ(yearly.tmin, 1950);
  EXPECT_EQ(yearly.last, 1979);
  const fit_result spread = fit(call_args(double_list(y), interval_make(gen(1950), gen(2009)), gen(5)));
  EXPECT_EQ(spread.tmin, 1950);
  EXPECT_EQ(spread.last, 2009);
  EXPECT_NEAR(spread.tmax - 1950, 2 * (yearly.tmax - 1950), 1e-6);
  EXPECT_NEAR(spread.total, yearly.total, 1e-9 * yearly.total);
}

TEST(LogisticRegression, ReportsTheEstimatesInTheLog) {
  double crossing = 0;
  const std::vector<double> y = logistic_series(1000, 0.1, 10, 20, crossing);
  const std::vector<std::string> given = lines_of(fit(call_args(double_list(y), gen(1950), gen(10))).log);
  ASSERT_EQ(given.size(), 3u);
  EXPECT_EQ(given[0].rfind("Pinstant=", 0), 0u) << given[0];
  EXPECT_NE(given[0].find("*Pcumul+"), std::string::npos) << given[0];
  EXPECT_EQ(given[1].rfind("Correlation ", 0), 0u) << given[1];
  EXPECT_NE(given[1].find(", Estimated total P="), std::string::npos) << given[1];
  EXPECT_EQ(given[2], "Returning estimated Pcumul, Pinstant, Ptotal, Pinstantmax, tmax, R");
  const std::vector<std::string> estimated = lines_of(fit(call_args(double_list(y), gen(1950))).log);
  ASSERT_EQ(estimated.size(), 5u);
  EXPECT_EQ(estimated[0].rfind("Initial cumulative estimated to ", 0), 0u) << estimated[0];
  EXPECT_EQ(estimated[1].rfind("Correlation for 5 first years to estimate initial cumulative : ", 0), 0u)
      << estimated[1];
  EXPECT_EQ(estimated[2].rfind("Pinstant=", 0), 0u) << estimated[2];
}

TEST(LogisticRegression, Errors) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"logistic_regression([1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19],1950)",
       "Guessing initial production requires more than 20 samples Error: Invalid dimension"},
      {"logistic_regression([1,2,3,4,5],1950,3,x)", "logistic_regression Invalid dimension"},
      {"logistic_regression([1,2,3,4,5])", "logistic_regression Invalid dimension"},
      {"logistic_regression(1,1950)", "logistic_regression Bad Argument Value"},
      {"logistic_regression([1,2,3,4,5],t,3)", "logistic_regression Bad Argument Value"},
      {"logistic_regression([1,2,3,4,5],1950..t,3)", "logistic_regression Bad Argument Value"},
      // The plot fits first; a fit that succeeds reaches the curve: the
      // node of the fitted function, with the coefficient of determination
      // as its legend.
      {"logistic_regression_plot(1,1950)", "logistic_regression_plot Bad Argument Value"},
      {"logistic_regression_plot([1,2,3],1950)",
       "Guessing initial production requires more than 20 samples Error: Invalid dimension"},
      {"logistic_regression_plot([1,2,3,4,3,2],1950,1,correlation)",
       "pnt(pnt[plotfunc([6.63635040947/(1+cosh(-0.662102805654*x+1293.28300306)),x=(1950.0 .. 1960.0)]),0,\"R2=0.933045768766\"])"},
  };
  for (const auto& c : cases) EXPECT_EQ(result_text(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace zarn
