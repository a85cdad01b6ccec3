// Class tables: counts of given intervals in any order against a direct
// count, tables of a start and width that place every value once in the
// class that holds it, weighted tables against repeated values, and the
// argument forms with their errors.
#include "stats/class_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "prog/program_builders.h"
#include "stats/statistics_data.h"
#include "test_util.h"
#include "values/construct.h"

namespace zarn {
namespace {

double interval_end(const gen& interval, int which) { return numeric_value(interval.symb().argument.vect()[which]); }

TEST(ClassTables, IntervalsInAnyOrderGetTheirOwnCounts) {
  std::mt19937_64 rng(5);
  for (int round = 0; round < 10; ++round) {
    const std::vector<int> data = uniform_ints(rng, 30, -10, 10);
    vecteur intervals;
    std::vector<std::pair<int, int>> ends;
    for (int k = 0; k < 6; ++k) {
      const std::vector<int> e = uniform_ints(rng, 2, -12, 12);
      const int lo = std::min(e[0], e[1]), hi = std::max(e[0], e[1]);
      ends.emplace_back(lo, hi);
      intervals.push_back(interval_make(gen(lo), gen(hi)));
    }
    const gen table = class_counts_by_intervals(int_list(data), intervals, nullptr);
    ASSERT_TRUE(is_list_of(table, intervals.size())) << text(table);
    for (std::size_t k = 0; k < ends.size(); ++k) {
      int expected = 0;
      for (int v : data) expected += ends[k].first <= v && v < ends[k].second;
      const vecteur& row = table.vect()[k].vect();
      EXPECT_EQ(text(row[0]), text(intervals[k]));
      EXPECT_EQ(text(row[1]), std::to_string(expected)) << text(intervals[k]) << " in " << text(int_list(data));
    }
  }
}

// Every value falls in exactly one class, lo <= v < hi; the classes are
// contiguous from that of the least value to that of the greatest.
TEST(ClassTables, TablesOfAStartAndWidthPlaceEveryValueOnce) {
  std::mt19937_64 rng(17);
  for (double width : {0.1, 0.25, 1.0, 3.0, 7.5}) {
    for (double start : {0.0, -0.05, 1.3}) {
      std::vector<double> data = uniform_doubles(rng, 40, -20, 20);
      // Values on class ends: a value equal to an upper end belongs to the
      // next class.
      data.push_back(start + 2 * width);
      data.push_back(start - 3 * width);
      const gen table = class_table(double_list(data), start, width, nullptr);
      ASSERT_EQ(table.type, _VECT);
      const vecteur& rows = table.vect();
      int total = 0;
      for (std::size_t k = 0; k < rows.size(); ++k) {
        const double lo = interval_end(rows[k].vect()[0], 0), hi = interval_end(rows[k].vect()[0], 1);
        if (k > 0) { EXPECT_NEAR(lo, interval_end(rows[k - 1].vect()[0], 1), 1e-9 * width); }
        int expected = 0;
        for (double v : data) expected += lo <= v && v < hi;
        EXPECT_EQ(text(rows[k].vect()[1]), std::to_string(expected)) << lo << " .. " << hi;
        total += expected;
      }
      EXPECT_EQ(total, static_cast<int>(data.size())) << "width " << width << ", start " << start;
      const double first = *std::min_element(data.begin(), data.end());
      const double last = *std::max_element(data.begin(), data.end());
      EXPECT_LE(interval_end(rows.front().vect()[0], 0), first);
      EXPECT_GT(interval_end(rows.front().vect()[0], 1), first);
      EXPECT_GT(interval_end(rows.back().vect()[0], 1), last);
    }
  }
}

// Integer weights are repetitions: rows [value, weight] give the table of
// the values written out that many times.
TEST(ClassTables, WeightsCountAsRepetitions) {
  std::mt19937_64 rng(3);
  for (int round = 0; round < 6; ++round) {
    const std::vector<int> values = uniform_ints(rng, 8, -15, 15), weights = uniform_ints(rng, 8, 1, 4);
    vecteur rows;
    std::vector<int> written_out;
    for (std::size_t i = 0; i < values.size(); ++i) {
      rows.push_back(int_list({values[i], weights[i]}));
      written_out.insert(written_out.end(), weights[i], values[i]);
    }
    EXPECT_EQ(text(class_table(gen_from_vecteur(rows), 0.5, 4, nullptr)),
              text(class_table(int_list(written_out), 0.5, 4, nullptr)));
  }
}

TEST(ClassTables, ArgumentFormsAndErrors) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"classes([1,2,3],[0..2,2..4])", "[[0 .. 2,1],[2 .. 4,2]]"},
      {"classes([1,2,3],[2..4,0..2])", "[[2 .. 4,2],[0 .. 2,1]]"},
      {"classes([1,2,3],[0..3,1..2])", "[[0 .. 3,2],[1 .. 2,1]]"},
      {"classes([[1,9],[2,9],[3,9]],[0..2,2..4])", "[[0 .. 2,1],[2 .. 4,2]]"},
      {"classes([1,2,2,7],0,5)", "[[0.0 .. 5.0,3],[5.0 .. 10.0,1]]"},
      // The class settings: start 0, width 1.
      {"classes([1,2,2,4.5])", "[[1.0 .. 2.0,1],[2.0 .. 3.0,2],[3.0 .. 4.0,0],[4.0 .. 5.0,1]]"},
      // Centres become contiguous intervals with their own start.
      {"classes([1,2,3,4],0,[1,3])", "[[0.0 .. 2.0,1],[2.0 .. 4.0,2]]"},
      // Rows [value, weight]: weights are added, exactly.
      {"classes([[1,1/2],[3,5],[1.5,1/3]],0,2)", "[[0.0 .. 2.0,5/6],[2.0 .. 4.0,5]]"},
      {"classes([[1],[2],[6]],0,5)", "[[0.0 .. 5.0,2],[5.0 .. 10.0,1]]"},
      {"classes([],0,1)", "[]"},
      // Entries that are not numbers are left out.
      {"classes([a,1,2],0,5)", "[[0.0 .. 5.0,2]]"},
      {"classes([a],0,5)", "classes Invalid dimension"},
      {"classes([1,2],0,0)", "classes Bad Argument Value"},
      {"classes([1,2],0,-1)", "classes Bad Argument Value"},
      {"classes([1,2],0,1e-300)", "classes Bad Argument Value"},
      {"classes([[a,1],[2,1]],0,1)", "classes Bad Argument Value"},
      {"classes(x,[0..1])", "classes Bad Argument Value"},
      {"classes([1,2],[0..1,b])", "classes Bad Argument Value"},
      {"classes([1,2],[0..x])", "classes Bad Argument Value"},
      {"classes([1,2],0,x)", "classes Bad Argument Value"},
      {"classes([1,2],0,1,2)", "classes Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(result_text(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace zarn
