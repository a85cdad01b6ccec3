#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "plot/contour_lines.h"
#include "plot/graphic.h"
#include "plot/plane_polygons.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/print.h"

namespace zarn {
namespace {

using grid = std::vector<std::vector<double>>;

// Samples f at the nodes (x0 + i*h, y0 + j*h), i, j < n.
grid sample(const std::function<double(double, double)>& f, double x0, double y0, double h, int n) {
  grid z(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) z[i][j] = f(x0 + i * h, y0 + j * h);
  return z;
}

xy point_of(const gen& p) {
  if (p.type == _COMPLEX) return {p.pair()[0].dbl, p.pair()[1].dbl};
  EXPECT_EQ(p.type, _DOUBLE_);
  return {p.dbl, 0.0};
}

// The vertices of each traced object, checking that each is a graphic
// object of a polygonal line.
std::vector<std::vector<xy>> polylines_of(const gen& objects) {
  std::vector<std::vector<xy>> out;
  EXPECT_EQ(objects.type, _VECT);
  for (const gen& o : objects.vect()) {
    EXPECT_TRUE(gen_is_symbolic_of(o, fn_pnt));
    const gen geometry = pnt_geometry(o);
    EXPECT_EQ(geometry.type, _VECT);
    EXPECT_EQ(geometry.subtype, VECT_GROUP);
    std::vector<xy> line;
    for (const gen& p : geometry.vect()) {
      line.push_back(point_of(p));
      const std::size_t n = line.size();
      if (n > 1) { EXPECT_FALSE(line[n - 1].x == line[n - 2].x && line[n - 1].y == line[n - 2].y) << "repeated vertex"; }
    }
    out.push_back(line);
  }
  return out;
}

gen trace(const grid& z, double x0, double y0, double h, const vecteur& levels, const vecteur& attributes,
          bool label, eval_context& ctx) {
  const int n = static_cast<int>(z.size());
  const double last = x0 + (n - 1) * h, lasty = y0 + (n - 1) * h;
  return contour_lines_from_grid(z, n, n, x0, last, h, y0, lasty, h, levels, attributes, label, &ctx);
}

TEST(NiceLevels, RoundValuesBetweenTheBounds) {
  struct nice_case {
    double a, b;
    bool outward;
    const char* printed;
  };
  const nice_case cases[] = {
      {-25, 25, false, "[-20,-10,0,10,20]"},
      {25, -25, false, "[-20,-10,0,10,20]"},
      {0, 1, false, "[0.2,0.4,0.6,0.8,1]"},
      {0, 1, true, "[0,0.2,0.4,0.6,0.8,1]"},
      {-12, 12, false, "[-10,-5,0,5,10]"},
      {5, 5, false, "[]"},
      {0, std::numeric_limits<double>::infinity(), false, "[]"},
      {std::nan(""), 1, false, "[]"},
  };
  for (const nice_case& c : cases) {
    const vecteur v = nice_levels(c.a, c.b, c.outward);
    EXPECT_EQ(gen_print(gen_from_vecteur(v), nullptr), c.printed) << c.a << " " << c.b;
  }
  // Integers are immediate, the others doubles.
  const vecteur v = nice_levels(0, 1, false);
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].type, _DOUBLE_);
  EXPECT_EQ(v[4].type, _SMALLINT_);
}

TEST(NiceLevels, StepBelowTheBoundsPrecisionStillEnds) {
  // p = 2e-4 is far below the spacing of doubles near 1e13: adding it would
  // never pass the bound.
  const double lo = 1e13, hi = 1e13 + 1e-3;
  const vecteur v = nice_levels(lo, hi, false);
  EXPECT_LE(v.size(), 64u);
  for (const gen& g : v) {
    ASSERT_EQ(g.type, _DOUBLE_);  // far outside the immediate range
    EXPECT_GE(g.dbl, lo - 1e-2);
    EXPECT_LE(g.dbl, hi + 1e-2);
  }
  // Huge bounds: values far outside the integer range stay doubles.
  const vecteur w = nice_levels(-1e300, 1e300, false);
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.front().type, _DOUBLE_);
  EXPECT_LE(w.size(), 64u);
}

TEST(ContourLines, SaddlePairsTopWithLeftAndRightWithBottom) {
  eval_context ctx;
  // A = Z[0][1] and D = Z[1][0] above, B and C below.
  const grid z = {{-1, 1}, {1, -1}};
  const auto lines = polylines_of(contour_lines_from_grid(z, 2, 2, 0, 1, 1, 0, 1, 1, {gen(0)}, {}, true, &ctx));
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 2u);
  ASSERT_EQ(lines[1].size(), 2u);
  // Top (0.5, 1) with left (0, 0.5); right (1, 0.5) with bottom (0.5, 0).
  EXPECT_DOUBLE_EQ(lines[0][0].x, 0.5);
  EXPECT_DOUBLE_EQ(lines[0][0].y, 1.0);
  EXPECT_DOUBLE_EQ(lines[0][1].x, 0.0);
  EXPECT_DOUBLE_EQ(lines[0][1].y, 0.5);
  EXPECT_DOUBLE_EQ(lines[1][0].x, 1.0);
  EXPECT_DOUBLE_EQ(lines[1][0].y, 0.5);
  EXPECT_DOUBLE_EQ(lines[1][1].x, 0.5);
  EXPECT_DOUBLE_EQ(lines[1][1].y, 0.0);
}

TEST(ContourLines, CornerOnTheLevelIsMovedOffIt) {
  eval_context ctx;
  // f = x with nodes on x = 0: one line along x = 0, no degenerate segment.
  const grid z = sample([](double x, double) { return x; }, -2, -2, 1, 5);
  const auto lines = polylines_of(trace(z, -2, -2, 1, {gen(0)}, {}, true, ctx));
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 5u);
  for (std::size_t k = 0; k < lines[0].size(); ++k) {
    EXPECT_LT(std::fabs(lines[0][k].x), 1e-9);
    if (k > 0) { EXPECT_NEAR(std::fabs(lines[0][k].y - lines[0][k - 1].y), 1.0, 1e-12); }
  }
}

TEST(ContourLines, FilledLevelOfXIsTheRightHalf) {
  eval_context ctx;
  const grid z = sample([](double x, double) { return x; }, -1, -1, 0.25, 9);
  // Inequations: the word gets the filled bit, the legend is empty.
  const gen objects = trace(z, -1, -1, 0.25, {gen(0)}, {}, false, ctx);
  const auto lines = polylines_of(objects);
  ASSERT_EQ(lines.size(), 1u);
  const vecteur& parts = objects.vect()[0].symb().argument.vect();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(gen_print(parts[1], nullptr), std::to_string(int(display_filled)));
  EXPECT_EQ(gen_print(parts[2], nullptr), "\"\"");
  for (double y : {-0.9, -0.3, 0.1, 0.8}) {
    for (double x : {0.1, 0.5, 0.95}) EXPECT_TRUE(inside(lines[0], {x, y})) << x << "," << y;
    for (double x : {-0.1, -0.5, -0.95}) EXPECT_FALSE(inside(lines[0], {x, y})) << x << "," << y;
  }
}

TEST(ContourLines, FilledDiscLevelIsTheSquareWithTheDiscCutOut) {
  eval_context ctx;
  const grid z = sample([](double x, double y) { return x * x + y * y - 1; }, -2, -2, 0.2, 21);
  const gen objects = trace(z, -2, -2, 0.2, {gen(0)}, {gen(int(display_filled))}, true, ctx);
  const auto lines = polylines_of(objects);
  ASSERT_EQ(lines.size(), 1u);
  for (xy p : {xy{1.8, 1.8}, xy{-1.9, 0.0}, xy{0.0, 1.5}, xy{-1.5, -1.5}}) EXPECT_TRUE(inside(lines[0], p));
  for (xy p : {xy{0.0, 0.0}, xy{0.5, -0.5}, xy{-0.7, 0.2}}) EXPECT_FALSE(inside(lines[0], p));
  // With label_levels and no legend list the legend is the level.
  EXPECT_EQ(gen_print(objects.vect()[0].symb().argument.vect()[2], nullptr), "0");
}

// On grids of one or two cells per side the border walk starts from the
// side the curve ends on and joins the curve ending on the edge where it
// stops: every corner above the level is in the region, nodes on the
// level count as above it as the crossings saw them.
TEST(ContourLines, FilledRegionsOnCoarseGridsKeepTheirCorners) {
  eval_context ctx;
  const struct {
    std::function<double(double, double)> f;
    double h;
    int n;
    std::vector<xy> in, out;
  } cases[] = {
      {[](double x, double y) { return std::min(x, y); }, 1, 3, {{0.5, 0.5}, {0.9, 0.9}, {0.1, 0.95}},
       {{-0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}}},
      {[](double x, double y) { return x + y; }, 2, 2, {{0.5, 0.6}, {0.9, 0.9}, {-0.8, 0.95}},
       {{-0.5, -0.6}, {0.8, -0.95}}},
      {[](double x, double y) { return x - y * y; }, 0.5, 5, {{0.9, 0.0}, {0.95, 0.9}, {0.95, -0.9}},
       {{-0.5, 0.5}, {0.2, 0.9}, {0.2, -0.9}}},
  };
  for (const auto& c : cases) {
    const grid z = sample(c.f, -1, -1, c.h, c.n);
    const auto lines = polylines_of(trace(z, -1, -1, c.h, {gen(0)}, {}, false, ctx));
    ASSERT_EQ(lines.size(), 1u);
    for (xy p : c.in) EXPECT_TRUE(inside(lines[0], p)) << p.x << "," << p.y;
    for (xy p : c.out) EXPECT_FALSE(inside(lines[0], p)) << p.x << "," << p.y;
  }
}

TEST(ContourLines, CircleVerticesLieWithinTheInterpolationError) {
  eval_context ctx;
  const double h = 0.25;
  const grid z = sample([](double x, double y) { return x * x + y * y; }, -5, -5, h, 41);
  const double levels[] = {0.7, 2, 9, 16};
  const auto lines = polylines_of(trace(z, -5, -5, h, {gen(0.7), gen(2), gen(9), gen(16)}, {}, true, ctx));
  ASSERT_EQ(lines.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    const double r0 = std::sqrt(levels[k]);
    // Along an edge f is a quadratic with second derivative 2: its linear
    // interpolant is within h^2/4 of f, so |r^2 - L| <= h^2/4 at a vertex.
    const double bound = h * h / (4 * r0) + 1e-12;
    const std::vector<xy>& line = lines[k];
    ASSERT_GT(line.size(), 8u);
    EXPECT_NEAR(line.front().x, line.back().x, 1e-9);  // closed
    EXPECT_NEAR(line.front().y, line.back().y, 1e-9);
    std::vector<double> angles;
    for (xy p : line) {
      EXPECT_LE(std::fabs(std::hypot(p.x, p.y) - r0), bound) << "level " << levels[k];
      angles.push_back(std::atan2(p.y, p.x));
    }
    // The other way round: the vertices go all around the circle.
    std::sort(angles.begin(), angles.end());
    double gap = angles.front() + 2 * M_PI - angles.back();
    for (std::size_t m = 1; m < angles.size(); ++m) gap = std::max(gap, angles[m] - angles[m - 1]);
    EXPECT_LT(gap, 2 * h / r0);
  }
}

TEST(ContourLines, WrongShapedInputsStayInsideTheGrid) {
  eval_context ctx;
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  // Ragged rows and counts larger than the grid: read up to the shortest row.
  const grid ragged = {{-1, 1, 2}, {1, -1}, {0.5, 0.5, 0.5, 0.5}};
  EXPECT_NO_THROW(contour_lines_from_grid(ragged, 10, 10, 0, 2, 1, 0, 2, 1, {gen(0)}, {}, false, &ctx));
  EXPECT_EQ(contour_lines_from_grid({}, 5, 5, 0, 1, 1, 0, 1, 1, {gen(0)}, {}, true, &ctx).vect().size(), 0u);
  EXPECT_EQ(contour_lines_from_grid(ragged, -3, 2, 0, 1, 1, 0, 1, 1, {gen(0)}, {}, true, &ctx).vect().size(), 0u);
  // An infinite sample counts as no value, like NaN.
  grid with_inf = sample([](double x, double y) { return x + y; }, -1, -1, 0.5, 5);
  grid with_nan = with_inf;
  with_inf[2][2] = inf;
  with_nan[2][2] = nan;
  with_inf[0][4] = -inf;
  with_nan[0][4] = nan;
  const vecteur levels = {gen(0), gen(0.5), gen_from_string("x"), gen(inf)};
  const gen a = trace(with_inf, -1, -1, 0.5, levels, {gen(int(display_filled))}, true, ctx);
  const gen b = trace(with_nan, -1, -1, 0.5, levels, {gen(int(display_filled))}, true, ctx);
  EXPECT_EQ(gen_print(a, nullptr), gen_print(b, nullptr));
  // An empty word list and a short legend list: the first word (none: 0),
  // then empty legends.
  const gen words = gen_from_vecteur(vecteur());
  const gen legends = gen_from_vecteur(vecteur{gen_from_string("a")});
  const gen c = trace(with_nan, -1, -1, 0.5, {gen(0), gen(1)}, {words, legends}, false, ctx);
  ASSERT_GE(c.vect().size(), 2u);
  EXPECT_EQ(gen_print(c.vect().back().symb().argument.vect()[2], nullptr), "\"\"");
  // A zero or infinite spacing traces nothing.
  const grid z = sample([](double x, double) { return x; }, -1, -1, 0.5, 5);
  EXPECT_EQ(contour_lines_from_grid(z, 5, 5, -1, 1, 0, -1, 1, 0.5, {gen(0)}, {}, true, &ctx).vect().size(), 0u);
  EXPECT_EQ(contour_lines_from_grid(z, 5, 5, -1, 1, inf, -1, 1, 0.5, {gen(0)}, {}, true, &ctx).vect().size(), 0u);
}

}  // namespace
}  // namespace zarn
