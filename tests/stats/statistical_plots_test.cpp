// The statistical charts checked against what they draw, computed a second
// way: the slices of a pie cover the turn exactly once and their legends'
// percentages add to 100 and agree with their angles; the bars stand on
// the axis at the height of their values; the quadrature sums of plotarea
// equal the closed forms of the rules for x^2; the polygon area equals
// the area of rectangles and triangles. Then the real consumers: the
// objects of the end-to-end cases, exported by graph2tex, compile with
// latex, and as SVG render with rsvg-convert.
#include "stats/statistical_plots.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "export/svg.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "normal/random_polynomials.h"
#include "test_paths.h"
#include "stats/statistics_data.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace statistical_plots_test {

using stats_test::draw;

// The argument list of a graphic object pnt([geometry, word, legend]).
const vecteur& parts(const gen& object) {
  EXPECT_TRUE(gen_is_symbolic_of(object, fn_pnt));
  return object.symb().argument.vect();
}

// The percentage written in a slice legend "label:p%".
double legend_percentage(const gen& object) {
  const std::string legend = parts(object).at(2).str();
  const std::size_t colon = legend.rfind(':');
  EXPECT_NE(colon, std::string::npos) << legend;
  EXPECT_EQ(legend.back(), '%') << legend;
  return std::stod(legend.substr(colon + 1, legend.size() - colon - 2));
}

// A random chart of 1 to 8 values from 0 to 20 (zeros included), at least
// one of them positive.
std::vector<int> random_values(std::mt19937& g) {
  std::vector<int> values(static_cast<std::size_t>(draw(g, 1, 8)));
  for (int& v : values) v = draw(g, 0, 3) == 0 ? 0 : draw(g, 1, 20);
  values[static_cast<std::size_t>(draw(g, 0, static_cast<int>(values.size()) - 1))] = draw(g, 1, 20);
  return values;
}

gen int_list(const std::vector<int>& values) {
  vecteur v;
  for (int e : values) v.push_back(gen(e));
  return list(v);
}

TEST(Camembert, SlicesCoverTheTurnOnceAndPercentagesAddToHundred) {
  std::mt19937 g(56);
  const gen two_pi = gen_mul(gen(2), symbol_pi);
  for (int trial = 0; trial < 40; ++trial) {
    const std::vector<int> values = random_values(g);
    const gen pie = cmd_camembert(int_list(values), nullptr);
    ASSERT_EQ(pie.type, _VECT);
    long total = 0;
    std::size_t positive = 0;
    for (int v : values) {
      total += v;
      positive += v > 0;
    }
    // One slice per positive value, in order.
    ASSERT_EQ(pie.vect().size(), positive) << text(int_list(values));
    gen previous_end(0);
    double percentages = 0;
    std::size_t slice = 0;
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (values[j] == 0) continue;
      const gen& object = pie.vect()[slice++];
      const gen& arc = parts(object)[0];
      ASSERT_TRUE(gen_is_symbolic_of(arc, fn_circle));
      const vecteur& a = arc.symb().argument.vect();
      ASSERT_EQ(a.size(), 3u);
      // Each slice starts where the previous one ended, exactly.
      EXPECT_TRUE(gen_is_exactly_zero(gen_sub(a[1], previous_end))) << text(arc);
      // Its angle is its share of the turn, and its legend says so.
      const double angle = numeric_value(gen_sub(a[2], a[1]));
      EXPECT_NEAR(angle, 2 * M_PI * values[j] / total, 1e-12);
      const double p = legend_percentage(object);
      EXPECT_NEAR(p, 100.0 * values[j] / total, 5e-3 * std::max(1.0, p / 10)) << parts(object)[2].str();
      percentages += p;
      previous_end = a[2];
      // The pie of centre 0 and radius 1: the diameter from -1 to 1.
      EXPECT_EQ(text(a[0]), "group[-1,1]");
    }
    // The last slice ends at 2 pi exactly.
    EXPECT_TRUE(gen_is_exactly_zero(gen_sub(previous_end, two_pi))) << text(previous_end);
    // Four significant digits per legend: the sum is 100 up to their
    // rounding.
    EXPECT_NEAR(percentages, 100.0, 0.01 * static_cast<double>(positive)) << text(int_list(values));
  }
}

TEST(Camembert, QuadrantFollowsTheStartAngle) {
  // Eight equal slices start at 0, pi/4, ..., 7 pi/4: quadrants 0 0 1 1 2 2 3 3.
  const gen pie = cmd_camembert(int_list({1, 1, 1, 1, 1, 1, 1, 1}), nullptr);
  ASSERT_EQ(pie.vect().size(), 8u);
  for (std::size_t j = 1; j < 8; ++j) {
    const int word = parts(pie.vect()[j])[1].val;
    EXPECT_EQ((static_cast<unsigned>(word) >> 28) & 3u, j / 2) << j;
    EXPECT_EQ(word & 0xffff, static_cast<int>(j % 7)) << j;
    EXPECT_NE(word & 0x40000000, 0) << j;
  }
}

TEST(BarPlot, BarsStandOnTheAxisAtTheHeightOfTheirValues) {
  std::mt19937 g(8);
  for (int trial = 0; trial < 20; ++trial) {
    vecteur values;
    const int n = draw(g, 1, 10);
    for (int k = 0; k < n; ++k) values.push_back(draw(g, 0, 1) ? gen(draw(g, -9, 9)) : ratio(draw(g, -9, 9), 4));
    const gen bars = cmd_bar_plot(list(values), nullptr);
    ASSERT_EQ(bars.vect().size(), values.size());
    for (std::size_t j = 0; j < values.size(); ++j) {
      const vecteur& corners = parts(bars.vect()[j])[0].vect();
      ASSERT_EQ(corners.size(), 5u);
      const double h = numeric_value(values[j]);
      const std::complex<double> expected[5] = {
          {j + 0.4, h}, {j + 0.4, 0}, {j - 0.4, 0}, {j - 0.4, h}, {j + 0.4, h}};
      for (int c = 0; c < 5; ++c) {
        const std::complex<double> z = complex_numeric_value(corners[static_cast<std::size_t>(c)]);
        EXPECT_NEAR(z.real(), expected[c].real(), 1e-12) << j << " " << c;
        EXPECT_NEAR(z.imag(), expected[c].imag(), 1e-12) << j << " " << c;
      }
      // The height is the value itself, exactly.
      EXPECT_TRUE(gen_is_exactly_zero(gen_sub(gen_im(corners[0], nullptr), values[j]))) << text(corners[0]);
    }
  }
}

TEST(BarPlot, SecondSeriesStartsAfterTheFirst) {
  // Columns: the labels, then two titled series of two values.
  const gen chart = cmd_bar_plot(parse("[[\" \",\"S1\",\"S2\"],[\"a\",1,2],[\"b\",3,4]]"), nullptr);
  ASSERT_EQ(chart.vect().size(), 6u);
  // Series s starts at 3 s: its title at 3 s + 0.5 - 2 i, its bars at 3 s + 1, 3 s + 2.
  EXPECT_EQ(complex_numeric_value(parts(chart.vect()[3])[0]), std::complex<double>(3.5, -2));
  const vecteur& last = parts(chart.vect()[5])[0].vect();
  EXPECT_EQ(complex_numeric_value(last[1]), std::complex<double>(5.4, 0));
  EXPECT_EQ(complex_numeric_value(last[0]), std::complex<double>(5.4, 4));
}

// The closed forms of the rules for the integral of x^2 over [0, 1] in n
// steps.
double closed_form(int rule, int n) {
  const double m = n;
  switch (rule) {
    case area_rule_trapezoid: return 1.0 / 3 + 1 / (6 * m * m);
    case area_rule_right_rectangle: return (m + 1) * (2 * m + 1) / (6 * m * m);
    case area_rule_left_rectangle: return (m - 1) * (2 * m - 1) / (6 * m * m);
    default: return 1.0 / 3 - 1 / (12 * m * m);
  }
}

TEST(AreaRules, SumsEqualTheClosedFormsOfTheRules) {
  const gen f = power(x(), gen(2));
  for (int rule = area_rule_trapezoid; rule <= area_rule_middle_point; ++rule) {
    for (int n = 1; n <= 7; ++n) {
      vecteur outline;
      const gen S = area_rule_sum(f, x(), gen(0), gen(1), n, rule, outline, nullptr);
      EXPECT_NEAR(numeric_value(S), closed_form(rule, n), 1e-12) << rule << " " << n;
      // The trapezoids' n + 1 vertices, or two corners per rectangle, from
      // a to b.
      ASSERT_EQ(outline.size(), static_cast<std::size_t>(rule == area_rule_trapezoid ? n + 1 : 2 * n));
      EXPECT_NEAR(complex_numeric_value(outline.front()).real(), 0, 1e-15);
      EXPECT_NEAR(complex_numeric_value(outline.back()).real(), 1, 1e-12);
    }
  }
  // The values of the examples: two steps.
  vecteur outline;
  EXPECT_NEAR(numeric_value(area_rule_sum(f, x(), gen(0), gen(1), 2, area_rule_trapezoid, outline, nullptr)), 0.375,
              1e-15);
  EXPECT_NEAR(numeric_value(area_rule_sum(f, x(), gen(0), gen(1), 2, area_rule_middle_point, outline, nullptr)),
              0.3125, 1e-15);
  // No rule of another code: refused, not given the area 0.
  EXPECT_NE(error_text([&] { area_rule_sum(f, x(), gen(0), gen(1), 2, 23, outline, nullptr); }), "<no error>");
  EXPECT_NE(error_text([&] { area_rule_sum(f, x(), gen(0), gen(1), 2, 18, outline, nullptr); }), "<no error>");
}

TEST(PolygonArea, EqualsRectangleAndTriangleAreas) {
  std::mt19937 g(1);
  for (int trial = 0; trial < 30; ++trial) {
    const int x0 = draw(g, -5, 5), y0 = draw(g, -5, 5), w = draw(g, 1, 6), h = draw(g, 1, 6);
    vecteur rectangle{gauss(x0, y0), gauss(x0 + w, y0), gauss(x0 + w, y0 + h), gauss(x0, y0 + h)};
    EXPECT_EQ(text(polygon_area(rectangle, nullptr)), std::to_string(w * h));
    // Clockwise, and closed by the repeated first vertex: the same area.
    vecteur clockwise(rectangle.rbegin(), rectangle.rend());
    clockwise.push_back(clockwise.front());
    EXPECT_EQ(text(polygon_area(clockwise, nullptr)), std::to_string(w * h));
    // A triangle: half the absolute cross product of two sides.
    const int ax = draw(g, -5, 5), ay = draw(g, -5, 5), bx = draw(g, -5, 5), by = draw(g, -5, 5);
    const long cross = static_cast<long>(ax - x0) * (by - y0) - static_cast<long>(ay - y0) * (bx - x0);
    const gen area = polygon_area({gauss(x0, y0), gauss(ax, ay), gauss(bx, by)}, nullptr);
    EXPECT_TRUE(gen_is_exactly_zero(gen_sub(area, ratio(static_cast<int>(std::labs(cross)), 2)))) << text(area);
  }
}

class ChartConsumers : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_secure_ = secure_mode_flag;
    secure_mode_flag = false;
    saved_window_ = {current_plot_window().xmin, current_plot_window().xmax,
                     current_plot_window().ymin, current_plot_window().ymax};
  }
  void TearDown() override {
    secure_mode_flag = saved_secure_;
    current_plot_window().xmin = saved_window_[0];
    current_plot_window().xmax = saved_window_[1];
    current_plot_window().ymin = saved_window_[2];
    current_plot_window().ymax = saved_window_[3];
  }
  e2e::temp_folder folder_;
  bool saved_secure_ = true;
  std::vector<double> saved_window_;
};

TEST_F(ChartConsumers, Graph2texDocumentCompiles) {
  const std::string latex = program_on_path("latex");
  if (latex.empty()) GTEST_SKIP() << "latex is not installed";
  const vecteur objects = graphic_objects_of_case_file("statistical_plots.txt");
  ASSERT_GT(objects.size(), 40u);
  const std::string name = folder_.path() + "/charts.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(0.5), gen(-3.0), gen(12.0), gen(-3.0), gen(10.0)}), objects,
                                 nullptr)),
            "1");
  const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "charts.tex"}, {},
                                    folder_.path() + "/console.txt", 120000, folder_.path());
  EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
  EXPECT_TRUE(e2e::file_exists(folder_.path() + "/charts.dvi"));
  // Every slice is drawn as a wedge, every bar as a filled polygon.
  const std::string document = e2e::read_file(name);
  EXPECT_NE(document.find("\\pswedge"), std::string::npos);
  EXPECT_NE(document.find("\\pspolygon"), std::string::npos);
}

TEST_F(ChartConsumers, SvgDocumentRenders) {
  const std::string rsvg = program_on_path("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert is not installed";
  const vecteur objects = graphic_objects_of_case_file("statistical_plots.txt");
  ASSERT_GT(objects.size(), 40u);
  current_plot_window().xmin = -3;
  current_plot_window().xmax = 12;
  current_plot_window().ymin = -3;
  current_plot_window().ymax = 10;
  svg_text svg;
  svg.elements = value_to_svg(list(objects), svg.labels, nullptr);
  // The pies as circles, the lines of listplot and polygonplot as
  // polylines, the scatter points as crosses of lines, with their labels.
  // (The SVG writer draws a polygon given as a plain list as the text
  // "vect2svg error", which the renderer shows as text.)
  EXPECT_NE(svg.elements.find("<circle"), std::string::npos);
  EXPECT_NE(svg.elements.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.labels.find(":75%"), std::string::npos);
  const std::string file = folder_.path() + "/charts.svg";
  e2e::write_file(file, svg_document(svg, 10, 10));
  const std::string png = folder_.path() + "/charts.png";
  const int code = e2e::run_program({rsvg, "-o", png, file}, {}, folder_.path() + "/rsvg.log");
  EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/rsvg.log");
  EXPECT_EQ(e2e::read_file(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace statistical_plots_test
}  // namespace zarn
