// boxwhisker, cumulated_frequencies and histogram: the bars' areas against
// a count of the data, the ogive's heights against the cumulative shares,
// the box corners against quartiles; and the real consumers of the
// pictures (latex with PSTricks, rsvg-convert).
#include "stats/frequency_plots.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "export/svg.h"
#include "plot/graphic.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "stats/data_arguments.h"
#include "stats/quantiles.h"
#include "stats/statistics_data.h"
#include "test_paths.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"

namespace zarn {
namespace {

std::complex<double> point(const gen& g) { return complex_numeric_value(g); }

// The vertices of a graphic object whose geometry is a group of points.
std::vector<std::complex<double>> vertices(const gen& object) {
  const gen geometry = pnt_geometry(object);
  EXPECT_TRUE(geometry.type == _VECT && geometry.subtype == VECT_GROUP) << text(object);
  std::vector<std::complex<double>> out;
  if (geometry.type != _VECT) return out;
  for (const gen& p : geometry.vect()) out.push_back(point(p));
  return out;
}

// A bar: its class lo..hi and its height, read from its closed outline
// [lo, lo + i h, hi + i h, hi, lo].
struct bar {
  double lo, hi, height;
};

bar read_bar(const gen& object) {
  const std::vector<std::complex<double>> v = vertices(object);
  EXPECT_EQ(v.size(), 5u) << text(object);
  if (v.size() != 5) return {0, 0, 0};
  EXPECT_EQ(v[0], v[4]) << text(object);
  EXPECT_EQ(v[0].imag(), 0.0);
  EXPECT_EQ(v[3].imag(), 0.0);
  EXPECT_EQ(v[1], std::complex<double>(v[0].real(), v[2].imag())) << text(object);
  EXPECT_EQ(v[2].real(), v[3].real());
  return {v[0].real(), v[3].real(), v[1].imag()};
}

std::vector<bar> read_bars(const gen& result) {
  std::vector<bar> bars;
  EXPECT_EQ(result.type, _VECT) << text(result);
  if (result.type != _VECT) return bars;
  for (const gen& object : result.vect()) bars.push_back(read_bar(object));
  return bars;
}

// Raw data, with the start and width of their classes: uniform doubles, and
// integers counted in unit classes (every value on a class end) or in
// classes of a tenth (ends that doubles cannot hold exactly).
struct raw_case {
  std::vector<double> data;
  double start, width;
};

std::vector<raw_case> raw_cases() {
  std::mt19937_64 rng(56);
  std::vector<raw_case> cases;
  for (std::size_t n : {1, 2, 7, 50, 400}) {
    cases.push_back({uniform_doubles(rng, n, -3, 9), 0, 1});
    cases.push_back({uniform_doubles(rng, n, 100, 101), 100.05, 0.013});
    cases.push_back({as_doubles(uniform_ints(rng, n, -4, 12)), 0, 1});
    cases.push_back({as_doubles(uniform_ints(rng, n, 0, 30)), -0.5, 2.5});
  }
  std::vector<double> tenths;
  for (int k = 0; k <= 40; ++k) tenths.push_back(k * 0.1);
  cases.push_back({tenths, 0, 0.1});
  return cases;
}

// The bars of raw data: contiguous classes of the given width from the
// class of the least value to that of the greatest; their areas are the
// shares of the values in them, which add up to 1.
TEST(FrequencyPlots, HistogramBarAreasAreTheSharesOfTheirClassesAndAddUpToOne) {
  for (const raw_case& c : raw_cases()) {
    const std::string what = "n = " + std::to_string(c.data.size()) + ", width " + std::to_string(c.width);
    const gen result = cmd_histogram(call_args(double_list(c.data), gen(c.start), gen(c.width)), nullptr);
    EXPECT_EQ(result.subtype, VECT_SEQUENCE) << what;
    const std::vector<bar> bars = read_bars(result);
    ASSERT_FALSE(bars.empty()) << what;
    const double n = static_cast<double>(c.data.size());
    double area = 0, counted = 0;
    for (std::size_t k = 0; k < bars.size(); ++k) {
      const bar& b = bars[k];
      EXPECT_NEAR(b.hi - b.lo, c.width, 1e-9 * c.width) << what;
      if (k) { EXPECT_NEAR(b.lo, bars[k - 1].hi, 1e-9 * c.width) << what; }
      area += (b.hi - b.lo) * b.height;
      // The count of the bar, from its height, against the values that lie
      // in its class well away from its ends (on an end the rounding of
      // the class computation decides, and the total still has them all).
      const double count = b.height * n * c.width;
      EXPECT_NEAR(count, std::round(count), 1e-9) << what;
      counted += std::round(count);
      const double margin = 1e-9 * c.width;
      const double inside = static_cast<double>(std::count_if(c.data.begin(), c.data.end(), [&](double v) {
        return v >= b.lo + margin && v < b.hi - margin;
      }));
      const double near_ends = static_cast<double>(std::count_if(c.data.begin(), c.data.end(), [&](double v) {
        return std::fabs(v - b.lo) <= margin || std::fabs(v - b.hi) <= margin;
      }));
      EXPECT_GE(std::round(count), inside) << what << " bar " << k;
      EXPECT_LE(std::round(count), inside + near_ends) << what << " bar " << k;
    }
    EXPECT_NEAR(area, 1.0, 1e-12) << what;
    EXPECT_EQ(counted, n) << what;
    const auto [least, greatest] = std::minmax_element(c.data.begin(), c.data.end());
    EXPECT_LE(bars.front().lo, *least + 1e-9 * c.width) << what;
    EXPECT_GT(bars.back().hi, *greatest - 1e-9 * c.width) << what;
  }
}

// A table of [class, count] rows: one bar per row, in a list, of height
// count / (total * width).
TEST(FrequencyPlots, HistogramOfATableGivesEachClassItsDensity) {
  std::mt19937_64 rng(7);
  for (int trial = 0; trial < 20; ++trial) {
    const std::vector<int> counts = uniform_ints(rng, 1 + trial % 6, 0, 9);
    const std::vector<double> widths = uniform_doubles(rng, counts.size(), 0.1, 5);
    vecteur rows;
    double lo = -2, total = 0;
    for (std::size_t k = 0; k < counts.size(); ++k) {
      rows.push_back(list_of(vecteur_of2(interval_make(gen(lo), gen(lo + widths[k])), gen(counts[k]))));
      lo += widths[k];
      total += counts[k];
    }
    if (total == 0) {
      EXPECT_EQ(error_text([&] { cmd_histogram(gen_from_vecteur(rows), nullptr); }), "Bad Argument Value");
      continue;
    }
    const gen result = cmd_histogram(gen_from_vecteur(rows), nullptr);
    EXPECT_EQ(result.subtype, VECT_LIST);
    const std::vector<bar> bars = read_bars(result);
    ASSERT_EQ(bars.size(), counts.size());
    double area = 0;
    for (std::size_t k = 0; k < bars.size(); ++k) {
      EXPECT_NEAR(bars[k].height, counts[k] / total / widths[k], 1e-12) << "row " << k;
      area += (bars[k].hi - bars[k].lo) * bars[k].height;
    }
    EXPECT_NEAR(area, 1.0, 1e-12);
  }
}

TEST(FrequencyPlots, HistogramRefusesWidthsAndTotalsThatMakeNoDensity) {
  const gen data = int_list({1, 2, 2, 3});
  for (double width : {0.0, -1.0, std::nan(""), HUGE_VAL, 1e-300})
    EXPECT_EQ(error_text([&] { cmd_histogram(call_args(data, gen(0), gen(width)), nullptr); }),
              "Bad Argument Value")
        << width;
  EXPECT_EQ(error_text([&] { cmd_histogram(gen_from_vecteur({int_list({0, 0}), int_list({1, 0})}), nullptr); }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_histogram(gen_from_vecteur({var("a")}), nullptr); }), "Invalid dimension");
}

// The ogive of every frequency column: from height 0 at the left end of the
// first class through the cumulative shares at the right ends to height 1
// exactly; rows in any order give the same polygon.
TEST(FrequencyPlots, CumulativePolygonRisesThroughTheCumulativeSharesToOne) {
  std::mt19937_64 rng(11);
  for (int trial = 0; trial < 20; ++trial) {
    const std::size_t classes = 1 + trial % 7, columns = 1 + trial % 3;
    const std::vector<double> widths = uniform_doubles(rng, classes, 0.5, 4);
    std::vector<std::vector<double>> frequencies(columns);
    for (auto& f : frequencies) {
      f = uniform_doubles(rng, classes, 0, 10);
      f[trial % classes] += 1;  // a positive total
    }
    vecteur rows;
    std::vector<double> ends;
    double lo = 3;
    for (std::size_t k = 0; k < classes; ++k) {
      vecteur row{interval_make(gen(lo), gen(lo + widths[k]))};
      for (const auto& f : frequencies) row.push_back(gen(f[k]));
      rows.push_back(gen_from_vecteur(row));
      lo += widths[k];
      ends.push_back(lo);
    }
    vecteur shuffled = rows;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    const gen result = cmd_cumulated_frequencies(gen_from_vecteur(rows), nullptr);
    EXPECT_EQ(text(cmd_cumulated_frequencies(gen_from_vecteur(shuffled), nullptr)), text(result));
    ASSERT_TRUE(is_sequence(result) && result.vect().size() == columns) << text(result);
    for (std::size_t i = 0; i < columns; ++i) {
      const gen& object = result.vect()[i];
      EXPECT_EQ(pnt_display_word(object.symb().argument.vect()[1]), static_cast<int>(i + 1));
      const std::vector<std::complex<double>> v = vertices(object);
      ASSERT_EQ(v.size(), classes + 1);
      EXPECT_EQ(v.front(), std::complex<double>(3, 0));
      EXPECT_EQ(v.back().imag(), 1.0) << text(object);
      double total = 0, running = 0;
      for (double f : frequencies[i]) total += f;
      for (std::size_t k = 0; k < classes; ++k) {
        running += frequencies[i][k];
        EXPECT_NEAR(v[k + 1].real(), ends[k], 1e-12);
        EXPECT_NEAR(v[k + 1].imag(), running / total, 1e-12);
        EXPECT_GE(v[k + 1].imag(), v[k].imag());
      }
    }
  }
}

TEST(FrequencyPlots, CumulativePolygonRefusesATotalOfZero) {
  const gen table = gen_from_vecteur({list_of(vecteur_of2(interval_make(gen(0), gen(1)), gen(0))),
                                      list_of(vecteur_of2(interval_make(gen(1), gen(2)), gen(0)))});
  EXPECT_EQ(error_text([&] { cmd_cumulated_frequencies(table, nullptr); }), "Bad Argument Value");
}

// The four objects of box i of boxwhisker(data, band) hold the five values
// of quartiles(data) for variable i at the places of the box's slice.
void expect_boxes_at_quartiles(const gen& data, const std::vector<std::vector<double>>& five, bool vertical,
                               double lo, double hi) {
  const gen band = interval_make(gen(lo), gen(hi));
  const gen result =
      cmd_boxwhisker(call_args(data, vertical ? gen_symbolic2(fn_equal, default_variable, band) : band), nullptr);
  ASSERT_TRUE(is_sequence(result) && result.vect().size() == 4 * five.size()) << text(result);
  const double step = (hi - lo) / (4.0 * static_cast<double>(five.size()));
  // (along the values, across the band) of a vertex.
  const auto coordinates = [vertical](std::complex<double> p) {
    return vertical ? std::make_pair(p.imag(), p.real()) : std::make_pair(p.real(), p.imag());
  };
  for (std::size_t i = 0; i < five.size(); ++i) {
    const double p1 = hi - (4 * i + 1) * step, p2 = hi - (4 * i + 2) * step, p3 = hi - (4 * i + 3) * step;
    const std::vector<double>& q = five[i];
    const std::vector<std::vector<std::pair<double, double>>> expected = {
        {{q[0], p2}, {q[1], p2}},
        vertical ? std::vector<std::pair<double, double>>{{q[1], p1}, {q[1], p3}, {q[3], p3}, {q[3], p1}, {q[1], p1}}
                 : std::vector<std::pair<double, double>>{{q[3], p3}, {q[1], p3}, {q[1], p1}, {q[3], p1}, {q[3], p3}},
        {{q[2], p3}, {q[2], p1}},
        {{q[3], p2}, {q[4], p2}}};
    for (std::size_t o = 0; o < 4; ++o) {
      const std::vector<std::complex<double>> v = vertices(result.vect()[4 * i + o]);
      ASSERT_EQ(v.size(), expected[o].size()) << "box " << i << " object " << o;
      for (std::size_t k = 0; k < v.size(); ++k) {
        const auto [along, across] = coordinates(v[k]);
        EXPECT_EQ(along, expected[o][k].first) << "box " << i << " object " << o << " vertex " << k;
        EXPECT_NEAR(across, expected[o][k].second, 1e-12) << "box " << i << " object " << o << " vertex " << k;
      }
    }
  }
}

std::vector<double> column_of(const gen& five, std::size_t c) {
  std::vector<double> out;
  for (const gen& row : five.vect()) out.push_back(numeric_value(row.vect()[c]));
  return out;
}

TEST(FrequencyPlots, BoxCornersAreTheQuartilesOfEachVariable) {
  std::mt19937_64 rng(5);
  for (std::size_t n : {1, 2, 5, 8, 33}) {
    const gen list = double_list(uniform_doubles(rng, n, -10, 10));
    const std::vector<double> five = column_of(cmd_quartiles(list, nullptr), 0);
    expect_boxes_at_quartiles(list, {five}, false, -5, 5);
    expect_boxes_at_quartiles(list, {five}, true, 0, 4);
    // Three variables as the columns of a matrix.
    vecteur rows;
    const std::vector<double> a = uniform_doubles(rng, n, 0, 1), b = uniform_doubles(rng, n, -100, 100);
    const std::vector<int> c = uniform_ints(rng, n, 1, 6);
    for (std::size_t k = 0; k < n; ++k) rows.push_back(gen_from_vecteur({gen(a[k]), gen(b[k]), gen(c[k])}));
    const gen matrix = gen_from_vecteur(rows);
    const gen by_columns = cmd_quartiles(matrix, nullptr);
    const std::vector<std::vector<double>> boxes = {column_of(by_columns, 0), column_of(by_columns, 1),
                                                    column_of(by_columns, 2)};
    expect_boxes_at_quartiles(matrix, boxes, false, 0, 9);
    expect_boxes_at_quartiles(matrix, boxes, true, -3, 3);
  }
  // Values with frequencies: one box from the weighted quartiles.
  const gen weighted = call_args(int_list({1, 2, 3}), int_list({5, 1, 1}));
  const gen weighted_five = cmd_quartiles(weighted, nullptr);
  std::vector<double> five;
  for (const gen& g : weighted_five.vect()) five.push_back(numeric_value(g));
  EXPECT_EQ(five, (std::vector<double>{1, 1, 1, 2, 3}));
  const gen result = cmd_boxwhisker(weighted, nullptr);
  ASSERT_TRUE(is_sequence(result) && result.vect().size() == 4) << text(result);
  const std::vector<std::complex<double>> box = vertices(result.vect()[1]);
  ASSERT_EQ(box.size(), 5u);
  EXPECT_EQ(box[0], std::complex<double>(2, -2.5));
  EXPECT_EQ(box[2], std::complex<double>(1, 2.5));
}

// Keeps the plot window of the process and the secure flag, restored at
// the end of the test.
class FrequencyPlotPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_window_ = {current_plot_window().xmin, current_plot_window().xmax,
                     current_plot_window().ymin, current_plot_window().ymax};
    saved_secure_ = secure_mode_flag;
    objects_ = graphic_objects_of_case_file("frequency_plots.txt");
    ASSERT_GT(objects_.size(), 40u);
  }
  void TearDown() override {
    current_plot_window().xmin = saved_window_[0];
    current_plot_window().xmax = saved_window_[1];
    current_plot_window().ymin = saved_window_[2];
    current_plot_window().ymax = saved_window_[3];
    secure_mode_flag = saved_secure_;
  }
  std::vector<double> saved_window_;
  bool saved_secure_ = true;
  vecteur objects_;
  e2e::temp_folder folder_;
};

TEST_F(FrequencyPlotPictures, Graph2texDocumentCompilesWithLatex) {
  if (program_on_path("latex").empty()) GTEST_SKIP() << "latex is not installed";
  secure_mode_flag = false;
  const std::string name = folder_.path() + "/plots.tex";
  ASSERT_EQ(text(graph2tex_write(gen_from_vecteur({gen_from_string(name), gen(0.3), gen(-6.0), gen(32.0), gen(-6.0),
                                                   gen(32.0)}),
                                 objects_, nullptr)),
            "1");
  const std::string document = e2e::read_file(name);
  EXPECT_NE(document.find("\\psline"), std::string::npos);
  const std::string command = "cd '" + folder_.path() +
                              "' && timeout 120 latex -halt-on-error -interaction=nonstopmode plots.tex > console.txt "
                              "2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << e2e::read_file(folder_.path() + "/console.txt");
  EXPECT_TRUE(std::ifstream(folder_.path() + "/plots.dvi").good());
}

TEST_F(FrequencyPlotPictures, SvgDocumentRendersWithRsvgConvert) {
  const std::string rsvg = program_on_path("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert is not installed";
  current_plot_window().xmin = -6;
  current_plot_window().xmax = 32;
  current_plot_window().ymin = -6;
  current_plot_window().ymax = 32;
  svg_text svg;
  for (const gen& object : objects_) {
    const std::string element = value_to_svg(object, svg.labels, nullptr);
    // Bars, boxes and ogives are polygons and polylines.
    EXPECT_TRUE(element.rfind("<polygon", 0) == 0 || element.rfind("<polyline", 0) == 0) << element;
    svg.elements += element;
  }
  const std::string file = folder_.path() + "/plots.svg", png = folder_.path() + "/plots.png";
  e2e::write_file(file, svg_document(svg, 10, 10));
  const int code = e2e::run_program({rsvg, "-o", png, file}, {}, folder_.path() + "/rsvg.log");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(e2e::read_file(folder_.path() + "/rsvg.log"), "");
  EXPECT_EQ(e2e::read_file(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace zarn
