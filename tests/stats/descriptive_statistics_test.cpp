// mean, variance, stddev and stddevp: against GSL's statistics on seeded
// data, weighted forms against the same data with its repetitions written
// out, and the argument forms and their errors.
#include "stats/descriptive_statistics.h"

#include <gsl/gsl_statistics_double.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "stats/statistics_data.h"
#include "test_util.h"

namespace zarn {
namespace {

TEST(DescriptiveStatistics, MeanAndStddevpAgreeWithGslOnSeededDoubles) {
  for (const std::vector<double>& data : seeded_double_sets()) {
    const gen list = double_list(data);
    const std::string what = "n = " + std::to_string(data.size()) + ", first " + std::to_string(data[0]);
    const gen mean = cmd_mean(list, nullptr);
    ASSERT_EQ(mean.type, _DOUBLE_) << what;
    expect_close(mean.dbl, gsl_stats_mean(data.data(), 1, data.size()), 1e-12, what);
    // stddevp divides by n - 1, as gsl_stats_sd does.
    const gen sd = cmd_stddevp(list, nullptr);
    ASSERT_EQ(sd.type, _DOUBLE_) << what;
    // The data with the common part 1e8 keeps about 8 digits less.
    expect_close(sd.dbl, gsl_stats_sd(data.data(), 1, data.size()), data[0] > 1e7 ? 1e-6 : 1e-10, what);
    // variance and stddev divide by n.
    const double n = static_cast<double>(data.size());
    const double population = gsl_stats_variance(data.data(), 1, data.size()) * (n - 1) / n;
    expect_close(numeric_value(cmd_variance(list, nullptr)), population, data[0] > 1e7 ? 1e-6 : 1e-10, what);
    expect_close(numeric_value(cmd_stddev(list, nullptr)), std::sqrt(population), data[0] > 1e7 ? 1e-6 : 1e-10,
                 what);
  }
}

TEST(DescriptiveStatistics, ExactDataGiveExactResultsOfTheSameValue) {
  std::mt19937_64 rng(7);
  for (std::size_t n : {2, 5, 31}) {
    const std::vector<int> data = uniform_ints(rng, n, -1000, 1000);
    const std::vector<double> d = as_doubles(data);
    const gen list = int_list(data);
    const gen mean = cmd_mean(list, nullptr);
    const gen sd = cmd_stddevp(list, nullptr);
    EXPECT_NE(mean.type, _DOUBLE_);
    EXPECT_NE(sd.type, _DOUBLE_);
    expect_close(numeric_value(mean), gsl_stats_mean(d.data(), 1, n), 1e-12, text(mean));
    expect_close(numeric_value(sd), gsl_stats_sd(d.data(), 1, n), 1e-12, text(sd));
  }
}

// Integer weights are repetitions: the weighted statistic equals the
// statistic of the data written out with every value repeated.
TEST(DescriptiveStatistics, IntegerWeightsEqualRepeatedValues) {
  std::mt19937_64 rng(11);
  for (int round = 0; round < 6; ++round) {
    const std::vector<int> values = uniform_ints(rng, 2 + round, -20, 20);
    std::vector<int> weights = uniform_ints(rng, values.size(), 1, 4);
    std::vector<int> repeated;
    for (std::size_t i = 0; i < values.size(); ++i) repeated.insert(repeated.end(), weights[i], values[i]);
    const gen weighted = call_args(int_list(values), int_list(weights));
    const gen written_out = int_list(repeated);
    for (auto command : {cmd_mean, cmd_variance, cmd_stddev, cmd_stddevp})
      EXPECT_EQ(text(gen_sub(command(weighted, nullptr), command(written_out, nullptr))), "0")
          << text(weighted);
    // Against GSL's weighted mean with real weights.
    const std::vector<double> v = as_doubles(values), w = as_doubles(weights);
    expect_close(numeric_value(cmd_mean(weighted, nullptr)), gsl_stats_wmean(w.data(), 1, v.data(), 1, v.size()),
                 1e-12, text(weighted));
  }
}

TEST(DescriptiveStatistics, ArgumentForms) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"mean([1,2,3,4])", "5/2"},
      {"variance([1,2,3,4])", "5/4"},
      {"stddev([1,2,3,4])", "sqrt(5)/2"},
      {"stddevp([1,2,3,4])", "sqrt(15)/3"},
      {"mean([[1,2],[3,4]])", "[2,3]"},
      {"variance([[1,2],[3,6]])", "[1,4]"},
      {"mean([1,2,3],[1,1,2])", "9/4"},
      {"variance([1,2,3],[1,1,2])", "11/16"},
      {"stddevp([1,2,3],[1,1,2])", "sqrt(33)/6"},
      // Classes count as their centres 5 and 15.
      {"mean([0..10,10..20],[3,7])", "12"},
      {"mean([[1,2],[3,4],[5,6]],0)", "11/3"},
      {"mean([[1,2],[3,4],[5,6]],1,0)", "44/9"},
      // A matrix of values with a matrix of weights: one statistic per column.
      {"mean([[1,2],[3,4]],[[1,1],[1,3]])", "[2,7/2]"},
      {"mean(x)", "x"},
      {"variance(x)", "0"},
      {"mean([a,b])", "(a+b)/2"},
      {"variance([a,b])", "1/4*a^2-1/2*a*b+1/4*b^2"},
      {"moyenne([2,4])", "3"},
      {"ecart_type([1,3])", "1"},
      {"stdDev([1,3])", "sqrt(2)"},
      {"ecart_type_population([1,3])", "sqrt(2)"},
      // One observation has no spread with the divisor n - 1: 0/0, also
      // for doubles, whose quotient is no number (not a number times i).
      {"stddevp([5])", "undef"},
      {"stddevp([5.0])", "undef"},
      {"stddevp([5.0],[1])", "undef"},
      {"stddevp([[5.0,1.0]])", "[undef,undef]"},
      {"mean(1,2,3)", "mean Bad Argument Value"},
      {"mean(x,[1])", "mean Bad Argument Value"},
      {"mean([1,2],[1])", "mean Bad Argument Value"},
      {"mean([[1,2],[3,4]],5)", "mean Invalid dimension"},
      {"mean([])", "mean Bad Argument Value"},
      {"variance([1,[2,3]])", "variance Bad Argument Value"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(result_text(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace zarn
