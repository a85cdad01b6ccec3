// Sequence plots: the staircase of the cobweb is the recurrence iterated
// directly, step by step (seeded maps, chaotic ones included); the other
// objects are the graph of f, the diagonal in the attributes and the
// dashed green arrow down to the axis. Then the errors, arguments of every
// wrong shape, and the rendered cobweb.
#include "plot/sequence_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "export/svg.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "png_image.h"
#include "test_util.h"

namespace zarn {
namespace sequence_plots_test {

using point = std::complex<double>;

std::vector<point> points_of(const gen& object) {
  std::vector<point> out;
  const gen geometry = pnt_geometry(object);
  EXPECT_EQ(geometry.type, _VECT) << text(object);
  if (geometry.type != _VECT) return out;
  for (const gen& p : geometry.vect()) out.push_back(complex_numeric_value(p));
  return out;
}

int word_of(const gen& object) {
  const gen& w = object.symb().argument.vect()[1];
  return w.type == _SMALLINT_ ? w.val : -1;
}

struct recurrence {
  std::string f;  // in the engine's syntax, variable x
  std::function<double(double)> g;
};

// The staircase of plotseq(f, u0, n) is u0, then (u_k, u_k+1) and (u_k+1,
// u_k+1) with u_k+1 = f(u_k): each step checked against f applied to the
// plot's own previous term, so that a chaotic map (whose orbit any
// rounding difference changes after a few dozen steps) is checked as
// strictly as a contracting one.
TEST(SequencePlots, StaircaseIteratesTheRecurrence) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  std::mt19937 rng(1219);
  std::uniform_real_distribution<double> unit(0.05, 0.95), rate(2.5, 4.0);
  std::uniform_int_distribution<int> count(1, 60);
  for (int round = 0; round < 12; ++round) {
    // The parameters as the inputs write them (six decimals).
    const double a = std::stod(std::to_string(rate(rng))), b = std::stod(std::to_string(unit(rng)));
    const std::vector<recurrence> maps = {
        {std::to_string(a) + "*x*(1-x)", [a](double x) { return a * x * (1 - x); }},
        {"cos(x)", [](double x) { return std::cos(x); }},
        {std::to_string(b) + "*x+1", [b](double x) { return b * x + 1; }},
        {"x^2-" + std::to_string(a) + "/2", [a](double x) { return x * x - a / 2; }},
    };
    for (const recurrence& r : maps) {
      const double u0 = std::stod(std::to_string(unit(rng)));
      const int n = count(rng);
      const std::string input = "plotseq(" + r.f + ", " + std::to_string(u0) + ", " + std::to_string(n) + ")";
      SCOPED_TRACE(input);
      const gen objects = eval_parsed(input);
      ASSERT_EQ(objects.type, _VECT);
      ASSERT_EQ(objects.vect().size(), 4u);
      const gen& staircase = objects.vect()[2];
      EXPECT_EQ(pnt_geometry(staircase).subtype, VECT_LINE);
      const std::vector<point> s = points_of(staircase);
      ASSERT_EQ(s.size(), 2u * n + 1);
      EXPECT_EQ(s[0].real(), u0);
      EXPECT_EQ(s[0].imag(), 0);
      for (int k = 0; k < n; ++k) {
        const double u = s[2 * k].real(), v = s[2 * k + 1].imag();
        EXPECT_EQ(s[2 * k + 1].real(), u) << k;
        EXPECT_NEAR(v, r.g(u), 1e-12 * (1 + std::fabs(v))) << k;
        EXPECT_EQ(s[2 * k + 2], point(v, v)) << k;
      }
      // The arrow goes from the last point down to the axis.
      const std::vector<point> arrow = points_of(objects.vect()[3]);
      ASSERT_EQ(arrow.size(), 2u);
      EXPECT_EQ(arrow[0], s.back());
      EXPECT_EQ(arrow[1], point(s.back().real(), 0));
    }
  }
  // A contracting map is also iterated in full: cos from 1, 30 times.
  const std::vector<point> s = points_of(eval_parsed("plotseq(cos(x), 1)").vect()[2]);
  ASSERT_EQ(s.size(), 61u);
  double u = 1;
  for (int k = 0; k < 30; ++k) {
    u = std::cos(u);
    EXPECT_NEAR(s[2 * k + 2].real(), u, 1e-14) << k;
  }
}

// The four objects: the graph node of f, the diagonal over the x range in
// the attributes, the staircase and the arrow in green, keeping the other
// fields of the first attribute, the arrow dashed.
TEST(SequencePlots, ObjectsAndTheirAttributes) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const struct {
    const char* input;
    const char* graph;
    double xmin, xmax;
    int diagonal_word;
    int staircase_word;
  } cases[] = {
      {"plotseq(x^2, x = 0.5, 3)", "plotfunc([x^2,x])", -5, 5, 0, 2},
      {"seqplot(t^2, t, 0.5, 4)", "plotfunc([t^2,t])", -5, 5, 0, 2},
      {"graphe_suite(x^2, [0.5, 2, -1], 3)", "plotfunc([x^2,x=((-1.0) .. 2.0)])", -1, 2, 0, 2},
      {"plotseq(u^2, u = [0.5, -1, 2], 3)", "plotfunc([u^2,u=((-1.0) .. 2.0)])", -1, 2, 0, 2},
      {"plotseq(x^2, 0.5, 4, color = red)", "plotfunc([x^2,x])", -5, 5, 1, 2},
      {"plotseq(x^2, 0.5, 4, color = blue, thickness = 3)", "plotfunc([x^2,x])", -5, 5, 0x20004, 0x20002},
      {"plotseq(x^2, 0.5, 4, color = red + dot_line)", "plotfunc([x^2,x])", -5, 5, 0x800001, 0x800002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const gen objects = eval_parsed(c.input);
    ASSERT_EQ(objects.type, _VECT);
    EXPECT_EQ(objects.subtype, 0);
    ASSERT_EQ(objects.vect().size(), 4u);
    EXPECT_EQ(text(objects.vect()[0]), c.graph);
    const gen& diagonal = objects.vect()[1];
    EXPECT_EQ(pnt_geometry(diagonal).subtype, VECT_LINE);
    const std::vector<point> d = points_of(diagonal);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0], point(c.xmin, c.xmin));
    EXPECT_EQ(d[1], point(c.xmax, c.xmax));
    EXPECT_EQ(word_of(diagonal), c.diagonal_word);
    EXPECT_EQ(word_of(objects.vect()[2]), c.staircase_word);
    EXPECT_EQ(pnt_geometry(objects.vect()[3]).subtype, VECT_VECTOR);
    EXPECT_EQ(word_of(objects.vect()[3]), (c.staircase_word & ~0x1c00000) | 0x400000);
  }
  // The staircase of x^2 from 0.5 as the printed value.
  EXPECT_EQ(text(pnt_geometry(eval_parsed("plotseq(x^2, x = 0.5, 3)").vect()[2])),
            "line[0.5,0.5+0.25*i,0.25+0.25*i,0.25+0.0625*i,0.0625+0.0625*i,0.0625+0.00390625*i,"
            "0.00390625+0.00390625*i]");
}

// Errors, each before any object is built, and arguments of every wrong
// shape: an error or a value, never a crash.
TEST(SequencePlots, ErrorsAndWrongShapes) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const struct {
    const char* input;
    const char* result;  // the error, or the printed value
  } cases[] = {
      {"plotseq(x^2, [0.5, a, 2], 3)", "Non numeric range value Error: Bad Argument Value"},
      {"plotseq(x^2, [0.5, 0, inf], 3)", "Non numeric range value Error: Bad Argument Value"},
      {"plotseq(x^2, a)", "Non numeric initial value Error: Bad Argument Value"},
      {"plotseq(x^2, [1, 2])", "Non numeric initial value Error: Bad Argument Value"},
      {"plotseq(x^2, x = a, 3)", "Non numeric initial value Error: Bad Argument Value"},
      {"plotseq(x^2, 1, 2.5)", "Bad iteration number Error: Bad Argument Value"},
      {"plotseq(x^2, x, 1, n)", "Bad iteration number Error: Bad Argument Value"},
      {"plotseq(x^2, 1, 10^20)", "Bad iteration number Error: Bad Argument Value"},
      {"plotseq(x^2, 1, 0)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotseq(x^2, 1, 100001)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotseq(x^2, 1, -100001)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotseq(sqrt(x), -1, 3)", "Bad iteration Error: Bad Argument Value"},
      {"plotseq(1/x, 0, 3)", "Bad iteration Error: Bad Argument Value"},
      {"plotseq(x^2, 2, 30)", "Bad iteration Error: Bad Argument Value"},
      {"plotseq(x^2+c, 2, 3)", "Bad iteration Error: Bad Argument Value"},
      {"plotseq(x^2)", "plotseq(x^2)"},
      {"plotseq([x^2])", "plotseq Bad Argument Value"},
      {"plotseq(x^2, color = red)", "plotseq Bad Argument Value"},
      {"plotseq(5)", "plotseq(5)"},
      {"seqplot(x)", "plotseq(x)"},
  };
  for (const auto& c : cases) {
    std::string result;
    try {
      result = text(eval_parsed(c.input));
    } catch (const std::runtime_error& e) {
      result = e.what();
    }
    EXPECT_EQ(result, c.result) << c.input;
  }
  // x^2 from 1, -3 times, iterates 3 times.
  EXPECT_EQ(points_of(eval_parsed("plotseq(x^2, 1, -3)").vect()[2]).size(), 7u);
  for (const char* argument : {"", "[]", "[[]]", "[], []", "x, []", "x, [1, 2, 3, 4]", "x, [[1], 2, 3]", "\"s\", 1",
                               "x, x = [1, 2, 3], 2", "[x, x], 1, 2", "x, 2, 1, 1", "x, 1, 2, 3, 4, 5",
                               "x, 1 + i, 2", "x, undef", "x, x = 1 = 2, 1"}) {
    const std::string input = std::string("plotseq(") + argument + ")";
    try {
      eval_parsed(input);
    } catch (const std::runtime_error&) {
    }
    SUCCEED() << input;
  }
}

// The cobweb as an SVG document: read by xmllint, rendered by
// rsvg-convert with ink at the middle of every step of the staircase.
TEST(SequencePlots, CobwebRenders) {
  const plot_window_guard window(0, 1, 0, 1);
  e2e::temp_folder folder;
  const gen objects = eval_parsed("plotseq(3.2*x*(1-x), 0.2, 12)");
  rgba_image image;
  svg_pixel_map map;
  if (!render_svg_objects(objects, folder.path(), image, map, "cobweb")) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::vector<point> s = points_of(objects.vect()[2]);
  for (std::size_t k = 0; k + 1 < s.size(); ++k) {
    const point middle = (s[k] + s[k + 1]) / 2.0;
    if (std::abs(s[k + 1] - s[k]) < 0.02) continue;
    int px, py;
    map.pixel(middle.real(), middle.imag(), px, py);
    bool dark = false;
    for (int dx = -2; dx <= 2 && !dark; ++dx)
      for (int dy = -2; dy <= 2 && !dark; ++dy) {
        const int qx = px + dx, qy = py + dy;
        if (qx < 0 || qy < 0 || qx >= image.width || qy >= image.height) continue;
        const std::uint8_t* p = image.at(qx, qy);
        dark = p[3] > 100 && p[0] < 128 && p[1] < 128 && p[2] < 128;
      }
    EXPECT_TRUE(dark) << "step " << k << " at " << middle;
  }
}

}  // namespace sequence_plots_test
}  // namespace zarn
