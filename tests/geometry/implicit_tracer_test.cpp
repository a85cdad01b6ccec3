// The implicit curve tracer: how an expression is split (lists, products,
// powers, exact curves of degree two), the grid the counts give (seen in
// the length of the predictor steps), traced points satisfying seeded
// polynomial equations within the tracer's tolerance, closed and open
// strands, points where f has no real value, the log lines, the errors,
// and traced strands with exact conics drawn as SVG and through graph2tex.
#include "geometry/implicit_tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "plot/geometry.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "png_image.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace implicit_tracer_tests {

constexpr double eps = 1e-10;

gen plot(const std::string& f, double lo = -2, double hi = 2, int nx = 400, int ny = 0,
         const eval_context* ctx = nullptr) {
  return implicit_curve_plot(eval_parsed(f), x(), y(), lo, hi, lo, hi, nx, ny, eps, vecteur{gen(0)}, false, ctx);
}

// The traced strands of a result: the point lists of its group objects.
std::vector<std::vector<std::complex<double>>> strands_of(const gen& result) {
  std::vector<std::vector<std::complex<double>>> out;
  for (const gen& object : gen_to_vecteur(result)) {
    const gen g = pnt_geometry(object);
    if (g.type != _VECT || g.subtype != VECT_GROUP) continue;
    std::vector<std::complex<double>> points;
    for (const gen& p : g.vect()) points.push_back(complex_numeric_value(p));
    out.push_back(points);
  }
  return out;
}

TEST(ImplicitCurveTrace, SplittingAndExactParts) {
  const struct {
    const char* f;
    const char* result;
  } cases[] = {
      {"1/(x^2+y^2-1)", "[]"},
      {"3", "[]"},
      {"a", "[]"},
      {"(x^2+y^2-1)^(-1)", "[]"},
      {"(x^2+y^2-1)^2", "pnt(pnt[circle(pnt[group[-1,1],0,2*pi]),0])"},
      {"x^2+y^2-1", "pnt(pnt[circle(pnt[group[-1,1],0,2*pi]),0])"},
      {"2*(x-y)", "[pnt(pnt[line[0,-1-i],0])]"},
      {"x*(y-1)^3", "[pnt(pnt[line[i,1+i],0]),pnt(pnt[line[0,i],0])]"},
      // A list gives the sequence of its traces.
      {"[x-1,y]", "pnt(pnt[line[1,1+i],0]),pnt(pnt[line[0,1],0])"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(plot(c.f)), c.result) << c.f;
  // x y - 1 is of degree two: the reduction's curves, not a trace; y - x^3
  // is traced.
  for (const gen& branch : gen_to_vecteur(plot("x*y-1")))
    EXPECT_TRUE(gen_is_symbolic_of(pnt_geometry(branch), fn_curve)) << text(branch);
  EXPECT_EQ(strands_of(plot("y-x^3")).size(), 1u);
  // A power of undecidable sign cannot be traced.
  EXPECT_NE(error_text([] { plot("(x^3-y)^a"); }).find("Unable to check sign"), std::string::npos);
}

// The grid the counts give: a single count n makes trunc(sqrt(n)) cells a
// side, more than 10,000 cells become 100 x 100. The predictor step is
// half the smaller cell side, and on this nearly straight curve the
// corrector hardly changes it: consecutive points lie about that far apart.
TEST(ImplicitCurveTrace, CountsGiveTheGrid) {
  const struct {
    int nx, ny;
    double cells_x, cells_y;
  } cases[] = {{400, 0, 20, 20}, {-400, 0, 20, 20}, {10, 0, 3, 3},      {200, 200, 100, 100},
               {100, 100, 100, 100}, {150, 50, 150, 50}, {101, 99, 101, 99}};
  for (const auto& c : cases) {
    const gen result =
        implicit_curve_trace(eval_parsed("1000*y-1000*x-x^3"), x(), y(), -2, 2, -2, 2, c.nx, c.ny, eps, {}, nullptr);
    const auto strands = strands_of(result);
    ASSERT_EQ(strands.size(), 1u) << c.nx << " x " << c.ny;
    const std::vector<std::complex<double>>& s = strands.front();
    ASSERT_GT(s.size(), 3u);
    const double h = std::min(4 / c.cells_x, 4 / c.cells_y) / 2;
    // The first point is the start on a grid edge; the last left the window.
    for (std::size_t k = 1; k + 2 < s.size(); ++k)
      EXPECT_NEAR(std::abs(s[k + 1] - s[k]), h, h * 0.01) << c.nx << " x " << c.ny << " step " << k;
  }
}

// |f| at a traced point within the tracer's tolerance: the bisection
// brackets a coordinate to 100 eps, Newton polishes further.
void expect_points_on(const gen& f, const std::vector<std::complex<double>>& points, const std::string& what) {
  const gen fx = derive_wrt(f, x(), nullptr), fy = derive_wrt(f, y(), nullptr);
  const vecteur vars = vecteur_of2(x(), y());
  for (const std::complex<double>& p : points) {
    const vecteur at = vecteur_of2(gen(p.real()), gen(p.imag()));
    const double v = numeric_value(subst_vecteur(f, vars, at, false, nullptr));
    const double gx = numeric_value(subst_vecteur(fx, vars, at, false, nullptr));
    const double gy = numeric_value(subst_vecteur(fy, vars, at, false, nullptr));
    const double scale = std::pow(1 + std::abs(p), 4) * 100;
    EXPECT_LE(std::abs(v), 100 * eps * std::hypot(gx, gy) + 1e-13 * scale) << what << " at " << p;
  }
}

std::string term(std::mt19937& rng, const char* monomial) {
  return "+(" + std::to_string(std::uniform_int_distribution<int>(-6, 6)(rng)) + ")*" + monomial;
}

TEST(ImplicitCurveTrace, SeededPolynomialsTracedOnTheirCurve) {
  std::mt19937 rng(6319);
  std::size_t traced = 0, points = 0;
  for (int n = 0; n < 24; ++n) {
    // A cubic or quartic with a leading term that keeps the degree above
    // two.
    std::string f = n % 2 ? "x^3" : "x^4+y^4";
    for (const char* m : {"y^3", "x^2*y", "x*y", "y^2", "x", "y", "1"}) f += term(rng, m);
    const gen e = eval_parsed(f);
    const gen result = implicit_curve_plot(e, x(), y(), -3, 3, -3, 3, 900, 0, eps, {}, false, nullptr);
    for (const auto& strand : strands_of(result)) {
      expect_points_on(e, strand, f);
      traced += strand.size() > 5;
      points += strand.size();
    }
  }
  EXPECT_GT(traced, 20u);
  EXPECT_GT(points, 1000u);
}

// x^4 + y^4 = 1 is one strand around the curve that ends on the recorded
// point of the cell where it closes; y = x^3 runs across the window and
// ends with one point outside its cells.
TEST(ImplicitCurveTrace, ClosedAndOpenStrands) {
  const auto closed = strands_of(plot("x^4+y^4-1", -2, 2, 400));
  ASSERT_EQ(closed.size(), 1u);
  const auto& c = closed.front();
  ASSERT_GT(c.size(), 40u);
  // On a finer grid the strand may pass a cell that the curve only clips:
  // a short strand from there ends on the traced branch.
  const auto finer = strands_of(plot("x^4+y^4-1", -2, 2, 900));
  ASSERT_FALSE(finer.empty());
  EXPECT_GT(finer.front().size(), 100u);
  for (std::size_t k = 1; k < finer.size(); ++k) EXPECT_LT(finer[k].size(), 20u);
  EXPECT_TRUE(std::find(c.begin(), c.end() - 1, c.back()) != c.end() - 1) << "the strand closes on a point of its own";
  double turned = 0;
  for (std::size_t k = 0; k + 1 < c.size(); ++k) turned += std::arg(c[k + 1] / c[k]);
  EXPECT_NEAR(std::abs(turned), 2 * M_PI, 0.5) << "once around the origin";
  expect_points_on(eval_parsed("x^4+y^4-1"), c, "x^4+y^4-1");

  const auto open = strands_of(plot("y-x^3", -2, 2, 400));
  ASSERT_EQ(open.size(), 1u);
  const auto& o = open.front();
  EXPECT_NEAR(o.front().imag(), -2, 1e-12);
  // The cells run from the window's low ends; the last row and column of
  // nodes start one more cell (here 0.2 wide).
  EXPECT_GE(o.back().imag(), 2.2);
  for (std::size_t k = 0; k + 1 < o.size(); ++k) EXPECT_LT(o[k].imag(), 2.2) << "inside until the last";
}

// sqrt(x) - y has no real value left of the y axis: no strand reaches
// there, and the points found lie on y = sqrt(x).
TEST(ImplicitCurveTrace, NodesWithoutValueStartNothing) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  const auto strands = strands_of(plot("sqrt(x)-y", -2, 2, 400, 0, &ctx));
  ASSERT_FALSE(strands.empty());
  std::size_t longest = 0;
  for (const auto& s : strands) {
    longest = std::max(longest, s.size());
    for (const auto& p : s) {
      EXPECT_GE(p.real(), -1e-9);
      EXPECT_NEAR(std::sqrt(std::max(p.real(), 0.0)), p.imag(), 1e-7) << p;
    }
  }
  EXPECT_GT(longest, 10u);
}

// Without debug traces the log holds only the warnings of correctors that
// found no value; with them it shows the rows and the cells, never on
// standard output.
TEST(ImplicitCurveTrace, LogLines) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  plot("x^4+y^4-1", -2, 2, 400, 0, &ctx);
  EXPECT_EQ(log.str(), "");
  // A 2 x 2 grid: the corrector's Newton iteration on y^4 = 0 does not
  // converge.
  plot("x^4+y^4-1", -2, 2, 4, 0, &ctx);
  EXPECT_NE(log.str().find("Warning! Could not loop or reach boundaries 1.0+y^4-1\n"), std::string::npos) << log.str();
  log.str("");
  {
    const debug_level_guard debug(1);
    testing::internal::CaptureStdout();
    implicit_curve_trace(eval_parsed("x^4+y^4-1"), x(), y(), -2, 2, -2, 2, 400, 0, eps, {}, &ctx);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
  EXPECT_NE(log.str().find("// Implicitplot row 0\n"), std::string::npos);
  EXPECT_NE(log.str().find("// Implicitplot row 20\n"), std::string::npos);
  EXPECT_NE(log.str().find("\nImplicitplot "), std::string::npos);
}

TEST(ImplicitCurvePlot, Errors) {
  const gen f = eval_parsed("x^4+y^4-1");
  const auto call = [&](const gen& u, const gen& v, double lo, double hi, int nx, int ny) {
    return error_text([&] { implicit_curve_plot(f, u, v, lo, hi, lo, hi, nx, ny, eps, {}, false, nullptr); });
  };
  EXPECT_EQ(call(gen(3), y(), -1, 1, 400, 0), "Variables must be free Error: Bad Argument Value");
  EXPECT_EQ(call(x(), parse("x+y"), -1, 1, 400, 0), "Variables must be free Error: Bad Argument Value");
  EXPECT_EQ(call(x(), y(), -1, 1, 0, 0), "Plot step count out of range Error: Bad Argument Value");
  EXPECT_EQ(call(x(), y(), -1, 1, 400, -1), "Plot step count out of range Error: Bad Argument Value");
  EXPECT_EQ(call(x(), y(), -1, 1, 100001, 1), "Plot step count out of range Error: Bad Argument Value");
  EXPECT_EQ(call(x(), y(), 1, 1, 400, 0), "Bad Argument Value");
  EXPECT_EQ(call(x(), y(), -1, INFINITY, 400, 0), "Bad Argument Value");
  // Called directly, the numeric trace checks its grid too.
  EXPECT_EQ(error_text([&] { implicit_curve_trace(f, x(), y(), -1, 1, -1, 1, 0, 0, eps, {}, nullptr); }),
            "Plot step count out of range Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { implicit_curve_trace(f, x(), y(), 1, -1, -1, 1, 4, 4, eps, {}, nullptr); }),
            "Bad Argument Value");
  // Reversed ends are the same window.
  EXPECT_EQ(text(implicit_curve_plot(f, x(), y(), 2, -2, 2, -2, 400, 0, eps, {}, false, nullptr)),
            text(implicit_curve_plot(f, x(), y(), -2, 2, -2, 2, 400, 0, eps, {}, false, nullptr)));
}

class RenderedImplicitCurves : public ::testing::Test {
 protected:
  e2e::temp_folder folder_;
  secure_mode_off_guard secure_off_;
};

// Traced strands and exact conics drawn as SVG: black ink on points of
// each curve, none at the origin inside them; through graph2tex the
// document compiles with latex.
TEST_F(RenderedImplicitCurves, CurvesAreInkedAndTheDocumentCompiles) {
  const plot_window_guard window(-3, 3, -3, 3);
  vecteur all;
  for (const char* input : {"implicitplot(x^4+y^4=1, x=-3..3, y=-3..3)", "implicitplot(y-x^3-2, x=-3..3, y=-3..3)",
                            "implicitplot(x^2+4*y^2-4, x=-3..3, y=-3..3)",
                            "implicitplot(x^2+y^2-6*y+8, x=-3..3, y=-3..3)"}) {
    const vecteur objects = gen_to_vecteur(eval_parsed(input));
    all.insert(all.end(), objects.begin(), objects.end());
  }
  rgba_image image;
  svg_pixel_map map;
  const bool rendered = render_svg_objects(gen_from_vecteur(all), folder_.path(), image, map, "implicit", 800);
  const std::string name = folder_.path() + "/implicit.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(0.5), gen(-3.0), gen(3.0), gen(-3.0), gen(3.0)}), all, nullptr)),
            "1");
  EXPECT_NE(e2e::read_file(name).find("\\ps"), std::string::npos);
  const std::string latex = program_on_path("latex");
  if (!latex.empty()) {
    const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "implicit.tex"}, {},
                                      folder_.path() + "/console.txt", 120000, folder_.path());
    EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
  }
  if (!rendered) GTEST_SKIP() << "rsvg-convert is not installed";
  const double r = std::pow(0.5, 0.25);
  const struct {
    double x, y;
  } on[] = {{1, 0},  {0, -1}, {r, r},       {-r, r},                  // x^4 + y^4 = 1
            {-1, 1}, {0, 2},  {0.5, 2.125},                           // y = x^3 + 2
            {2, 0},  {0, 1},  {-std::sqrt(2.0), -std::sqrt(0.5)},     // the ellipse
            {-0.8, 2.4}, {-1, 3 - 1e-9}};                             // the circle of centre 3 i
  for (const auto& p : on) EXPECT_TRUE(dark_near(image, map, p.x, p.y)) << p.x << ", " << p.y;
  EXPECT_FALSE(dark_near(image, map, 0, 0)) << "nothing at the centre";
  EXPECT_FALSE(dark_near(image, map, 2.5, -2.5)) << "nothing in the corner";
}

}  // namespace implicit_tracer_tests
}  // namespace zarn
