// Least-squares regressions, covariance and correlation: against GSL's fits
// and statistics on seeded data, exact data against the same data written
// out with its repetitions, and the shapes of two-variable data with their
// errors.
#include "stats/regressions.h"

#include <gsl/gsl_fit.h>
#include <gsl/gsl_statistics_double.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "stats/statistics_data.h"
#include "test_util.h"
#include "values/construct.h"

namespace zarn {
namespace {

// Rows [x, y] or [x, y, w] of a matrix.
gen rows_of(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>* w = nullptr) {
  vecteur rows;
  for (std::size_t i = 0; i < x.size(); ++i)
    rows.push_back(w ? double_list({x[i], y[i], (*w)[i]}) : double_list({x[i], y[i]}));
  return gen_from_vecteur(std::move(rows));
}

// y = a*x + b plus noise, so that the correlation is neither 0 nor 1.
std::vector<double> noisy_line(std::mt19937_64& rng, const std::vector<double>& x, double a, double b,
                               double noise) {
  std::normal_distribution<double> d(0, noise);
  std::vector<double> y(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) y[i] = a * x[i] + b + d(rng);
  return y;
}

TEST(Regressions, CorrelationAndCovarianceAgreeWithGsl) {
  std::mt19937_64 rng(97);
  for (const std::vector<double>& x : seeded_double_sets()) {
    // The sets of a repeated x have no spread to correlate with only for
    // two points; every set here has at least two distinct values.
    const std::vector<double> y = noisy_line(rng, x, -0.75, 3, 10);
    const std::size_t n = x.size();
    const std::string what = "n = " + std::to_string(n) + ", first " + std::to_string(x[0]);
    // The set with the common part 1e8 cancels about 16 digits in the sums
    // of squares of x: only its shape is checked there.
    const bool offset = x[0] > 1e7;
    const double r = gsl_stats_correlation(x.data(), 1, y.data(), 1, n);
    const double cov = gsl_stats_covariance(x.data(), 1, y.data(), 1, n) * (n - 1) / n;
    for (const gen& args : {call_args(double_list(x), double_list(y)), rows_of(x, y)}) {
      const gen c = cmd_correlation(args, nullptr);
      ASSERT_EQ(c.type, _DOUBLE_) << what << ": " << text(c);
      if (!offset) expect_close(c.dbl, r, 1e-9, what);
      EXPECT_LE(std::fabs(c.dbl), 1 + 1e-9) << what;
      const gen both = cmd_covariance_correlation(args, nullptr);
      ASSERT_TRUE(is_list_of(both, 2)) << text(both);
      if (!offset) expect_close(numeric_value(both.vect()[0]), cov, 1e-9, what);
      EXPECT_EQ(text(both.vect()[1]), text(c)) << what;
    }
  }
}

// Rows [x, y, w] weigh each observation by w; (xs, ys, frequencies) read as
// the diagonal double-entry table weigh pair k by its frequency.
TEST(Regressions, WeightedLinearRegressionAgreesWithGslWlinear) {
  std::mt19937_64 rng(41);
  for (std::size_t n : {2, 3, 8, 25, 120}) {
    const std::vector<double> x = uniform_doubles(rng, n, -20, 20);
    const std::vector<double> y = noisy_line(rng, x, 1.5, -4, 3);
    const std::vector<double> w = uniform_doubles(rng, n, 0.1, 5);
    double c0 = 0, c1 = 0, cov00 = 0, cov01 = 0, cov11 = 0, chisq = 0;
    gsl_fit_wlinear(x.data(), 1, w.data(), 1, y.data(), 1, n, &c0, &c1, &cov00, &cov01, &cov11, &chisq);
    const std::string what = "n = " + std::to_string(n);
    for (const gen& args : {rows_of(x, y, &w), call_args(double_list(x), double_list(y), double_list(w))}) {
      const gen fit = cmd_linear_regression(args, nullptr);
      ASSERT_TRUE(is_list_of(fit, 2)) << text(fit);
      expect_close(numeric_value(fit.vect()[0]), c1, 1e-9, what + " slope");
      expect_close(numeric_value(fit.vect()[1]), c0, 1e-9, what + " intercept");
    }
  }
}

// Integer frequencies are repetitions: the exact fit of the weighted data
// is the fit of the data written out, and matches GSL's unweighted fit of
// it.
TEST(Regressions, IntegerFrequenciesEqualRepeatedObservations) {
  std::mt19937_64 rng(13);
  for (int round = 0; round < 6; ++round) {
    const std::vector<int> xs = uniform_ints(rng, 3 + round, -9, 9), ys = uniform_ints(rng, xs.size(), -9, 9);
    const std::vector<int> f = uniform_ints(rng, xs.size(), 1, 4);
    std::vector<int> rx, ry;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      rx.insert(rx.end(), f[i], xs[i]);
      ry.insert(ry.end(), f[i], ys[i]);
    }
    // Draws whose x are all equal have no line to fit.
    if (std::all_of(xs.begin(), xs.end(), [&](int v) { return v == xs[0]; })) continue;
    const gen weighted = call_args(int_list(xs), int_list(ys), int_list(f));
    const gen written_out = call_args(int_list(rx), int_list(ry));
    const gen fit = cmd_linear_regression(weighted, nullptr);
    EXPECT_EQ(text(fit), text(cmd_linear_regression(written_out, nullptr))) << text(weighted);
    EXPECT_EQ(text(cmd_covariance(weighted, nullptr)), text(cmd_covariance(written_out, nullptr)));
    const std::vector<double> dx = as_doubles(rx), dy = as_doubles(ry);
    double c0 = 0, c1 = 0, cov00 = 0, cov01 = 0, cov11 = 0, sumsq = 0;
    gsl_fit_linear(dx.data(), 1, dy.data(), 1, dx.size(), &c0, &c1, &cov00, &cov01, &cov11, &sumsq);
    ASSERT_TRUE(is_list_of(fit, 2)) << text(fit);
    EXPECT_NE(fit.vect()[0].type, _DOUBLE_) << text(fit);
    expect_close(numeric_value(fit.vect()[0]), c1, 1e-12, text(weighted));
    expect_close(numeric_value(fit.vect()[1]), c0, 1e-12, text(weighted));
  }
}

TEST(Regressions, FitGivesTheCoefficientOfDeterminationAndTheRangeOfX) {
  gen slope, intercept, r2;
  double xmin = 0, xmax = 0;
  least_squares_fit(eval_parsed("[3,1,2],[7,2,4]"), gen(0), gen(0), slope, intercept, xmin, xmax, r2, nullptr);
  EXPECT_EQ(text(slope), "5/2");
  EXPECT_EQ(text(intercept), "-2/3");
  EXPECT_EQ(text(r2), "75/76");
  EXPECT_EQ(xmin, 1);
  EXPECT_EQ(xmax, 3);
}

TEST(Regressions, DataShapesAndErrors) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"linear_regression([1,2,3],[2,4,7])", "5/2,-2/3"},
      {"linear_regression([[1,2],[2,4],[3,7]])", "5/2,-2/3"},
      {"linear_regression([[1,2,1],[2,4,1],[3,7,1]])", "5/2,-2/3"},
      // The third column weighs the rows; with the column numbers 0 and 1
      // alone it is not read.
      {"linear_regression([[1,2,1],[2,4,1],[3,7,2]])", "28/11,-8/11"},
      {"linear_regression([1,2,3],[2,4,7],[1,1,2])", "28/11,-8/11"},
      {"linear_regression([[1,2,1],[2,4,1],[3,7,2]],0,1)", "5/2,-2/3"},
      {"linear_regression([[1,2,1],[2,4,1],[3,7,2]],0,1,2)", "28/11,-8/11"},
      {"linear_regression([[2,1],[4,2],[7,3]],1,0)", "5/2,-2/3"},
      // Classes count as their centres 2 and 4.
      {"linear_regression([[1..3,5],[3..5,7]])", "1,3"},
      // A double-entry table: y in row 0, x in column 0, frequencies inside.
      {"linear_regression([[\"xy\",2,4,7],[1,1,0,0],[2,0,1,0],[3,0,0,2]])", "28/11,-8/11"},
      {"linear_regression([1,2,3],[2,4,7],[[1,0,0],[0,1,0],[0,0,2]])", "28/11,-8/11"},
      {"exponential_regression([0,1,2],[1,2,4])", "2,1"},
      {"logarithmic_regression([1,2,4],[5,6,7])", "1/(ln(2)),5"},
      {"power_regression([1,2,4],[3,6,12])", "1,3"},
      {"covariance([1,2,3],[2,4,6])", "4/3"},
      {"correlation([1,2,3],[2,4,6])", "1"},
      {"correlation([1,2,3],[6,4,2])", "-1"},
      {"covariance_correlation([1,2,3],[2,4,6])", "[4/3,1]"},
      {"covariance([[1,2,2],[2,4,1],[3,6,1]])", "11/8"},
      {"covariance([[0,10,20],[1,3,1],[2,1,3]],-1)", "5/4"},
      {"covariance([a,b],[1,2])", "-1/4*a+1/4*b"},
      {"linear_regression([1,2],[1,2,3])", "linear_regression Bad Argument Value"},
      {"linear_regression(5)", "linear_regression Bad Argument Value"},
      {"linear_regression([1,2,3])", "linear_regression Bad Argument Value"},
      {"linear_regression([[1,2],[2,4]],0,5)", "linear_regression Invalid dimension"},
      {"linear_regression([[1,2],[2,4]],2)", "linear_regression Invalid dimension"},
      {"linear_regression([[1,2],[2,4]],0,1,3)", "linear_regression Invalid dimension"},
      {"linear_regression([[1,2],[2,4]],0,1,-3)", "linear_regression Invalid dimension"},
      {"covariance([[1,2],[2,4]],0,7)", "covariance Invalid dimension"},
      {"correlation([[\"xy\",2]])", "correlation Invalid dimension"},
      {"logarithmic_regression([0,1,2],[1,2,3])", "logarithmic_regression Bad Argument Value"},
      {"center2interval([1,2,4])", "0.5 .. 1.5,1.5 .. 2.5,2.5 .. 5.5"},
      {"center2interval([1,2,4],0.5)", "0.5 .. 1.5,1.5 .. 2.5,2.5 .. 5.5"},
      {"center2interval([1,2,4],0)", "center2interval Bad Argument Value"},
      {"center2interval([3])", "center2interval Bad Argument Value"},
      {"center2interval([1,x])", "center2interval Bad Argument Value"},
      {"center2interval(3)", "center2interval Bad Argument Type"},
      {"center2interval([1,2],y)", "center2interval Bad Argument Type"},
  };
  for (const auto& c : cases) EXPECT_EQ(result_text(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace zarn
