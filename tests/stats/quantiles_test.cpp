// median, quartile1, quartile3, quantile and quartiles: the picked order
// statistics against a sort of the same data, the weighted forms against
// the data written out with its repetitions and against the cumulative
// frequencies, and the argument forms and errors.
#include "stats/quantiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "stats/statistics_data.h"
#include "test_util.h"

namespace zarn {
namespace {

double expect_double(const gen& g) {
  EXPECT_EQ(g.type, _DOUBLE_) << text(g);
  return g.type == _DOUBLE_ ? g.dbl : std::nan("");
}

TEST(Quantiles, OrderStatisticsAreTheSortedValuesAtTruncatedIndices) {
  for (const std::vector<double>& data : seeded_double_sets()) {
    std::vector<double> sorted = data;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = data.size();
    const gen list = double_list(data);
    const std::string what = "n = " + std::to_string(n);
    EXPECT_EQ(expect_double(cmd_median(list, nullptr)), sorted[(n - 1) / 2]) << what;
    EXPECT_EQ(expect_double(cmd_quartile1(list, nullptr)), sorted[(n - 1) / 4]) << what;
    EXPECT_EQ(expect_double(cmd_quartile3(list, nullptr)), sorted[3 * (n - 1) / 4]) << what;
    for (double q : {0.0, 0.1, 0.5, 0.9, 0.999}) {
      const gen row = cmd_quantile(call_args(list, gen(q)), nullptr);
      ASSERT_TRUE(is_list_of(row, 1)) << text(row);
      EXPECT_EQ(expect_double(row.vect()[0]), sorted[static_cast<std::size_t>(q * (n - 1))]) << what << " q = " << q;
    }
    const gen five = cmd_quartiles(list, nullptr);
    ASSERT_TRUE(is_list_of(five, 5));
    const std::size_t index[] = {0, (n - 1) / 4, (n - 1) / 2, 3 * (n - 1) / 4, n - 1};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(expect_double(five.vect()[k].vect()[0]), sorted[index[k]]) << what;
  }
}

// A matrix is one variable per column: its results are those of the
// columns on their own.
TEST(Quantiles, MatrixColumnsAreSeparateVariables) {
  std::mt19937_64 rng(3);
  vecteur rows;
  const std::vector<double> a = uniform_doubles(rng, 9, -5, 5), b = uniform_doubles(rng, 9, 100, 200);
  for (std::size_t i = 0; i < a.size(); ++i) rows.push_back(double_list({a[i], b[i]}));
  const gen m = gen_from_vecteur(rows);
  const gen by_columns = cmd_median(m, nullptr);
  EXPECT_EQ(text(by_columns), text(gen_from_vecteur(vecteur_of2(cmd_median(double_list(a), nullptr),
                                                                  cmd_median(double_list(b), nullptr)))));
  const gen five = cmd_quartiles(m, nullptr);
  ASSERT_TRUE(is_list_of(five, 5));
  EXPECT_EQ(text(five.vect()[2]), text(by_columns));
}

// With integer frequencies the median and the first quartile are those of
// the data written out (the first value whose cumulative frequency reaches
// the share is the value at index ceil(share*n) - 1 = floor((n-1)/k) of the
// n sorted observations). The third quartile and the quantiles are checked
// against the cumulative frequencies themselves.
TEST(Quantiles, IntegerFrequenciesAgainstTheWrittenOutData) {
  std::mt19937_64 rng(5);
  for (int round = 0; round < 20; ++round) {
    const std::vector<int> values = uniform_ints(rng, 1 + round % 7, -30, 30);
    const std::vector<int> frequencies = uniform_ints(rng, values.size(), round % 3 == 0 ? 0 : 1, 5);
    std::vector<int> repeated;
    for (std::size_t i = 0; i < values.size(); ++i) repeated.insert(repeated.end(), frequencies[i], values[i]);
    if (repeated.empty()) continue;
    std::sort(repeated.begin(), repeated.end());
    const std::size_t n = repeated.size();
    const gen args = call_args(int_list(values), int_list(frequencies));
    const std::string what = text(args);
    // The weighted forms give the value as typed: an integer.
    EXPECT_EQ(text(cmd_median(args, nullptr)), std::to_string(repeated[(n - 1) / 2])) << what;
    EXPECT_EQ(text(cmd_quartile1(args, nullptr)), std::to_string(repeated[(n - 1) / 4])) << what;
    const auto by_cumulative = [&](double share) {
      const double target = share * static_cast<double>(n);
      for (std::size_t k = 0; k < n; ++k)
        if (static_cast<double>(k + 1) >= target) return repeated[k];
      return repeated.back();
    };
    EXPECT_EQ(text(cmd_quartile3(args, nullptr)), std::to_string(by_cumulative(0.75))) << what;
    EXPECT_EQ(text(cmd_quantile(call_args(int_list(values), int_list(frequencies), gen(0.6)), nullptr)),
              std::to_string(by_cumulative(0.6)))
        << what;
    // The ends are the least and the greatest value observed: a value of
    // frequency 0 is no observation.
    const gen five = cmd_quartiles(args, nullptr);
    ASSERT_TRUE(is_list_of(five, 5)) << what;
    EXPECT_EQ(text(five.vect()[0]), std::to_string(repeated.front())) << what;
    EXPECT_EQ(text(five.vect()[4]), std::to_string(repeated.back())) << what;
  }
}

TEST(Quantiles, ArgumentForms) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"median([1,2,3,4])", "2.0"},
      {"median([3,1,2])", "2.0"},
      {"median(5)", "5.0"},
      {"quartile1([1,2,3,4,5,6,7,8])", "2.0"},
      {"quartile3([1,2,3,4,5,6,7,8])", "6.0"},
      {"quantile([1,2,3,4,5],0.5)", "[3.0]"},
      {"median([[1,10],[2,20],[3,30]])", "[2.0,20.0]"},
      {"quartiles([5,1,4,2,3])", "[[1.0],[2.0],[3.0],[4.0],[5.0]]"},
      {"median([1,2,3],[1,1,5])", "3"},
      {"quartile1([1,2,3],[1,1,5])", "2"},
      {"quartiles([1,2,3],[5,1,1])", "[1,1,1,2,3]"},
      {"median([1/2,1/3],[1,1])", "1/3"},
      // A class given as [low, centre, high] counts by its centre.
      {"median([[0,1,9],2,3])", "2.0"},
      {"quantile([1,2,3,4,5],1.0)", " Error: Invalid dimension"},
      {"quantile([1,2,3,4,5],-0.5)", " Error: Invalid dimension"},
      {"quantile([1,2,3],1/2)", "quantile Bad Argument Value"},
      {"quantile(3,0.5)", "quantile Bad Argument Value"},
      {"median([])", "median Bad Argument Value"},
      {"quartile1([])", "quartile1 Bad Argument Value"},
      {"quantile([],0.5)", "quantile Bad Argument Value"},
      {"quartiles([])", "quartiles Bad Argument Value"},
      // Symbols decide no order. A table of frequencies must be two lists
      // of equal length with real values and real non-negative
      // frequencies, not all zero: any other has no quantile (undef).
      {"median([1,x,3])", "median Bad Argument Value"},
      {"median(x,y)", "undef"},
      {"quartile1(x,y)", "undef"},
      {"quartiles(x,y)", "[undef,undef,undef,undef,undef]"},
      {"median([1,2],[1,2,3])", "undef"},
      {"median([1,2],[1,-1])", "undef"},
      {"median([1,2],[0,0])", "undef"},
      {"median([1,2],[a,1])", "undef"},
      {"median([a,2],[1,1])", "undef"},
      {"quantile([1,2],[1,2,3],0.5)", "undef"},
  };
  for (const auto& c : cases) EXPECT_EQ(result_text(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace zarn
