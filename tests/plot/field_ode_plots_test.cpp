// Field and ODE plots checked against the mathematics they draw: every
// field vector lies along the field at its node, with the length of the
// scale (normalize) or the scale times the field's norm; the solution
// curves lie on the exact solutions (exp(t), the unit circle), in
// increasing time, cut by the step budget and by the ranges of their
// variables; the points given to interactive_plotode start their curves.
// Then the errors, arguments of every wrong shape, and the SVG documents
// of the plots, read by xmllint and rendered by rsvg-convert.
#include "plot/field_ode_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/child_process.h"
#include "export/svg.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "png_image.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace field_ode_plots_test {

using point = std::complex<double>;

// A plane point as it is stored: the parts of a complex number of doubles
// read directly (an approximation would round away an imaginary part far
// below the real one).
point point_value(const gen& p) {
  if (p.type == _COMPLEX && p.pair()[0].type == _DOUBLE_ && p.pair()[1].type == _DOUBLE_)
    return {p.pair()[0].dbl, p.pair()[1].dbl};
  return complex_numeric_value(p);
}

// The points of a graphic object's geometry list.
std::vector<point> points_of(const gen& object) {
  std::vector<point> out;
  const gen geometry = pnt_geometry(object);
  EXPECT_EQ(geometry.type, _VECT) << text(object);
  if (geometry.type != _VECT) return out;
  for (const gen& p : geometry.vect()) out.push_back(point_value(p));
  return out;
}

short geometry_kind(const gen& object) { return pnt_geometry(object).subtype; }

// The default window of a fresh front end: x in -5 .. 5, y in -2.4 .. 2.1,
// 14 steps per axis: the nodes -5 + k 10/14, -2.4 + l 4.5/14 and the scale
// L = min(dx, dy)/2.
constexpr double grid_dx = 10.0 / 14, grid_dy = 4.5 / 14, grid_scale = 4.5 / 28;

struct field_case {
  const char* input;
  double (*u)(double, double);
  double (*w)(double, double);
  short kind;
};

const field_case field_cases[] = {
    {"plotfield(x*y, [x, y])", [](double, double) { return 1.0; }, [](double x, double y) { return x * y; },
     VECT_GROUP},
    {"fieldplot([y, -x], [x, y])", [](double, double y) { return y; }, [](double x, double) { return -x; },
     VECT_VECTOR},
    {"plotfield([x-y^2, sin(x)+y], x, y)", [](double x, double y) { return x - y * y; },
     [](double x, double y) { return std::sin(x) + y; }, VECT_VECTOR},
    {"plotfield(y = x^2/3, [x, y])", [](double, double) { return 1.0; },
     [](double x, double y) { return y - x * x / 3; }, VECT_GROUP},
    {"plotfield(exp(x/3), -y, x, y)", [](double x, double) { return std::exp(x / 3); },
     [](double, double y) { return -y; }, VECT_VECTOR},
};

// Each vector starts at its node (a node of the grid, each used once, x
// varying slowest), points along the field there (cross product 0, dot
// product positive) and is the scale times the field long.
TEST(FieldPlots, EachVectorFollowsTheFieldAtItsNode) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  for (const field_case& c : field_cases) {
    SCOPED_TRACE(c.input);
    const gen field = eval_parsed(c.input);
    ASSERT_EQ(field.type, _VECT);
    EXPECT_EQ(field.subtype, VECT_GROUP);
    ASSERT_EQ(field.vect().size(), 15u * 15u);
    for (std::size_t n = 0; n < field.vect().size(); ++n) {
      const gen& object = field.vect()[n];
      EXPECT_EQ(geometry_kind(object), c.kind);
      const std::vector<point> ends = points_of(object);
      ASSERT_EQ(ends.size(), 2u);
      const double x = -5 + static_cast<double>(n / 15) * grid_dx, y = -2.4 + static_cast<double>(n % 15) * grid_dy;
      EXPECT_NEAR(ends[0].real(), x, 1e-9) << n;
      EXPECT_NEAR(ends[0].imag(), y, 1e-9) << n;
      const double u = c.u(x, y), w = c.w(x, y);
      const point d = ends[1] - ends[0];
      const double norm = std::hypot(u, w);
      EXPECT_NEAR(d.real() * w - d.imag() * u, 0, 1e-9 * (1 + norm * norm)) << n;
      EXPECT_GT(d.real() * u + d.imag() * w, 0) << n;
      EXPECT_NEAR(std::abs(d), grid_scale * norm, 1e-9 * (1 + norm)) << n;
    }
  }
}

// With normalize every vector has the length L and is centred on its node.
TEST(FieldPlots, NormalizedVectorsHaveTheScaleLengthCentredOnTheNode) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  for (const field_case& c : field_cases) {
    const std::string input = std::string(c.input).insert(std::string(c.input).size() - 1, ", normalize");
    SCOPED_TRACE(input);
    const gen field = eval_parsed(input);
    ASSERT_EQ(field.type, _VECT);
    ASSERT_EQ(field.vect().size(), 15u * 15u);
    for (std::size_t n = 0; n < field.vect().size(); ++n) {
      const std::vector<point> ends = points_of(field.vect()[n]);
      ASSERT_EQ(ends.size(), 2u);
      const double x = -5 + static_cast<double>(n / 15) * grid_dx, y = -2.4 + static_cast<double>(n % 15) * grid_dy;
      const point middle = (ends[0] + ends[1]) / 2.0, d = ends[1] - ends[0];
      EXPECT_NEAR(middle.real(), x, 1e-9) << n;
      EXPECT_NEAR(middle.imag(), y, 1e-9) << n;
      EXPECT_NEAR(std::abs(d), grid_scale, 1e-9) << n;
      const double u = c.u(x, y), w = c.w(x, y);
      EXPECT_NEAR(d.real() * w - d.imag() * u, 0, 1e-9 * (1 + std::hypot(u, w))) << n;
      EXPECT_GT(d.real() * u + d.imag() * w, 0) << n;
    }
  }
}

// The grid counts: 14 steps by default on each axis, xstep and nstep set
// the x count and the y count with it, ystep the y count alone; a
// reversed range is read increasing; nodes without a real value of the
// field, and zero vectors under normalize, are left out.
TEST(FieldPlots, GridCounts) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const struct {
    const char* input;
    std::size_t objects;
  } cases[] = {
      {"plotfield(x*y, [x, y=-5..5], xstep=1)", 11 * 11},
      {"plotfield(x*y, [x, y=-5..5], xstep=1, ystep=0.5)", 11 * 21},
      {"plotfield(x*y, [x, y=-5..5], ystep=0.5)", 15 * 21},
      {"plotfield(x*y, [x, y], nstep=4)", 5 * 5},
      {"plotfield(x*y, [x=0..1, y=0..1], xstep=0.5, ystep=0.25)", 3 * 5},
      {"plotfield(x*y, [x=1..0, y=1..0], xstep=0.5, ystep=0.25)", 3 * 5},
      {"plotfield([x, y], [x=-1..1, y=-1..1], nstep=2, normalize)", 3 * 3 - 1},
      {"plotfield(sqrt(x), [x=-1..1, y=0..1], nstep=4)", 3 * 5},
      {"plotfield(a, [x, y])", 0},
  };
  for (const auto& c : cases) {
    const gen field = eval_parsed(c.input);
    ASSERT_EQ(field.type, _VECT) << c.input;
    EXPECT_EQ(field.vect().size(), c.objects) << c.input;
  }
  // The attributes reach every object.
  const gen red = eval_parsed("plotfield(x*y, [x, y], nstep=2, color=red)");
  ASSERT_EQ(red.type, _VECT);
  for (const gen& object : red.vect()) EXPECT_EQ(text(object.symb().argument.vect()[1]), "1");
}

// fieldplot_core itself: a tiny or vanishing step never loops; a count is
// computed first and refused beyond the plot limits.
TEST(FieldPlots, StepCountsAreCheckedBeforeTheGridIsWalked) {
  const gen x = eval_parsed("x"), y = eval_parsed("y");
  const vecteur attributes{gen(0)};
  for (const auto& steps : std::vector<std::pair<double, double>>{{1e-300, 0.1}, {0.1, 1e-300}, {0, 0.1},
                                                                    {-0.1, 0.1}, {1e-4, 1e-4}, {NAN, 0.1}}) {
    EXPECT_EQ(error_text([&] {
                fieldplot_core(gen(1), x, x, y, 0, 1, steps.first, 0, 1, steps.second, 2.0, attributes, false,
                               nullptr);
              }),
              "Plot step count out of range Error: Bad Argument Value")
        << steps.first << " " << steps.second;
  }
  // A last node within rounding of the end is kept: 0.1 * 10 and 0.3 * 10 /
  // 3 land a little off 1.
  const gen ten = fieldplot_core(gen(1), x, x, y, 0, 1, 0.05, 0, 1, 0.5 / 3, 2.0, attributes, false, nullptr);
  ASSERT_EQ(ten.type, _VECT);
  EXPECT_EQ(ten.vect().size(), 11u * 4u);
  // A reversed range has no node.
  const gen none = fieldplot_core(gen(1), x, x, y, 1, 0, 0.05, 0, 1, 0.05, 2.0, attributes, false, nullptr);
  EXPECT_EQ(text(none), "group[]");
}

struct ode_curve {
  std::vector<double> t;
  std::vector<point> z;  // plane points
};

ode_curve plane_curve(const std::string& input) {
  ode_curve c;
  const gen object = eval_parsed(input);
  EXPECT_TRUE(gen_is_symbolic_of(object, fn_pnt)) << input;
  const gen geometry = pnt_geometry(object);
  EXPECT_EQ(geometry.subtype, VECT_GROUP) << input;
  if (geometry.type != _VECT) return c;
  for (const gen& p : geometry.vect()) c.z.push_back(point_value(p));
  return c;
}

// y' = y through (0, 1): the points t + i*y(t) lie on exp(t) within a
// relative 1e-6 on both sides of 0, in increasing t, 100 steps each way.
TEST(OdePlots, ExponentialSolution) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const ode_curve c = plane_curve("plotode(y, [t, y], [0, 1])");
  ASSERT_GT(c.z.size(), 150u);
  std::size_t at_start = 0;
  for (std::size_t k = 0; k < c.z.size(); ++k) {
    const double t = c.z[k].real(), y = c.z[k].imag();
    EXPECT_NEAR(y / std::exp(t), 1, 1e-6) << "t = " << t;
    if (k > 0) { EXPECT_GT(t, c.z[k - 1].real()); }
    if (t == 0) at_start = k;
  }
  EXPECT_EQ(c.z[at_start], point(0, 1));
  EXPECT_LT(c.z.front().real(), -20);
  EXPECT_GT(c.z.back().real(), 20);
  // The same through odeplot, with a time range and the initial point as
  // a complex number.
  const ode_curve d = plane_curve("odeplot(y, [t = -2..2, y], 1*i, tstep = 0.1)");
  ASSERT_GT(d.z.size(), 30u);
  EXPECT_EQ(d.z.front().real(), -2);
  EXPECT_EQ(d.z.back().real(), 2);
  for (const point& z : d.z) EXPECT_NEAR(z.imag() / std::exp(z.real()), 1, 1e-6) << z.real();
}

// x' = -y, y' = x through (1, 0): in the plane its points lie on the unit
// circle; without plane the same solution is made of space points [t,
// cos t, sin t].
TEST(OdePlots, CircleInThePlaneAndInSpace) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const ode_curve c = plane_curve("odeplot([-y, x], [t, x, y], [0, 1, 0], plane)");
  ASSERT_GT(c.z.size(), 150u);
  for (const point& z : c.z) EXPECT_NEAR(std::abs(z), 1, 1e-6) << z;
  const gen space = pnt_geometry(eval_parsed("odeplot([-y, x], [t, x, y], [0, 1, 0])"));
  ASSERT_EQ(space.type, _VECT);
  ASSERT_EQ(space.vect().size(), c.z.size());
  double previous = -1e300;
  for (std::size_t k = 0; k < space.vect().size(); ++k) {
    const gen& p = space.vect()[k];
    ASSERT_EQ(p.subtype, VECT_POINT);
    ASSERT_EQ(p.vect().size(), 3u);
    const double t = numeric_value(p.vect()[0]), x = numeric_value(p.vect()[1]), y = numeric_value(p.vect()[2]);
    EXPECT_NEAR(x, std::cos(t), 1e-6) << t;
    EXPECT_NEAR(y, std::sin(t), 1e-6) << t;
    EXPECT_EQ(point(x, y), c.z[k]);
    EXPECT_GT(t, previous);
    previous = t;
  }
  // plane may come after a display attribute.
  EXPECT_EQ(text(pnt_geometry(eval_parsed("odeplot([-y, x], [t, x, y], [0, 1, 0], color = red, plane)"))),
            text(pnt_geometry(eval_parsed("odeplot([-y, x], [t, x, y], [0, 1, 0], plane)"))));
}

// The step budget: 2 trunc((tmax - tmin)/tstep) + 1 steps each way with
// both a range and tstep, else 100. The stiff y' = -50 (y - cos t) keeps
// its steps near 0.06: the 17 steps of t = -2..2, tstep = 0.5 stop it
// close to 0, 100 steps carry it beyond the range.
TEST(OdePlots, StepBudget) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const ode_curve short_budget = plane_curve("odeplot(-50*(y-cos(t)), [t = -2..2, y], [0, 1], tstep = 0.5)");
  ASSERT_FALSE(short_budget.z.empty());
  EXPECT_GT(short_budget.z.front().real(), -1);
  EXPECT_LT(short_budget.z.back().real(), 1);
  const ode_curve default_budget = plane_curve("odeplot(-50*(y-cos(t)), [t, y], [0, 1], tstep = 0.5)");
  EXPECT_LT(default_budget.z.front().real(), -2);
  EXPECT_GT(default_budget.z.back().real(), 2);
  // Forward the solution stays on its attracting curve y ~ cos t
  // (backward every error grows like exp(50 |t|)).
  for (const point& z : default_budget.z)
    if (z.real() > 0.5) { EXPECT_NEAR(z.imag(), std::cos(z.real()), 0.05) << z.real(); }
}

// A range of a state variable ends the curve at the first point outside
// it; each range bounds its own variable, in either order, a reversed
// range read increasing.
TEST(OdePlots, StateRangesStopTheCurve) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const struct {
    const char* input;
    int component;  // 0: x, 1: y of the plane point
    double lo, hi;
  } cases[] = {
      {"odeplot(y, [t, y], [0, 1], y = 0.5..3)", 1, 0.5, 3},
      {"odeplot(y, [t, y], [0, 1], y = 3..0.5)", 1, 0.5, 3},
      {"odeplot(y, [t, y], [0, 1], t = -1..2)", 0, -1, 2},
      {"odeplot(y, [t, y = 0.5..3], [0, 1])", 1, 0.5, 3},
      {"odeplot([-y, x], [t, x, y], [0, 1, 0], plane, x = -0.5..2)", 0, -0.5, 2},
      {"odeplot([-y, x], [t, x, y], [0, 1, 0], y = -2..0.5, plane)", 1, -2, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const ode_curve curve = plane_curve(c.input);
    ASSERT_GT(curve.z.size(), 3u);
    const auto value = [&](std::size_t k) { return c.component == 0 ? curve.z[k].real() : curve.z[k].imag(); };
    // Inside the range but for the last point of each direction.
    for (std::size_t k = 1; k + 1 < curve.z.size(); ++k) {
      EXPECT_GE(value(k), c.lo) << k;
      EXPECT_LE(value(k), c.hi) << k;
    }
    EXPECT_TRUE(value(curve.z.size() - 1) < c.lo || value(curve.z.size() - 1) > c.hi);
  }
}

// The points that click answers start the curves: a real r the point (r,
// 0), a complex number its point; the first answer that is no point ends
// the input with the log line. The curves of x' = y, y' = -x are the
// circles through their start points, in the plane.
TEST(OdePlots, InteractiveCurvesStartAtThePointsGiven) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const struct {
    std::vector<std::string> answers;
    std::vector<point> starts;
  } cases[] = {
      {{}, {}},
      {{"1+2*i", "0.5", "[1,2]", "3"}, {{1, 2}, {0.5, 0}}},
      {{"sqrt(2)*i", "a"}, {{0, std::sqrt(2.0)}}},
      {{"1/0"}, {}},
  };
  for (const auto& c : cases) {
    eval_context ctx;
    std::ostringstream log;
    eval_context_set_log_stream(&log, &ctx);
    console_answers answers(c.answers);
    const gen result = eval_parsed("interactive_odeplot([y, -x], [x, y], nstep = 4)", &ctx);
    ASSERT_EQ(result.type, _VECT);
    EXPECT_EQ(result.subtype, 0);
    ASSERT_EQ(result.vect().size(), c.starts.size() + 1);
    EXPECT_EQ(text(result.vect()[0]), text(eval_parsed("plotfield([y, -x], [x, y], nstep = 4)")));
    for (std::size_t k = 0; k < c.starts.size(); ++k) {
      const std::vector<point> z = points_of(result.vect()[k + 1]);
      ASSERT_FALSE(z.empty());
      bool passes = false;
      for (const point& p : z) {
        EXPECT_NEAR(std::abs(p), std::abs(c.starts[k]), 1e-6);
        passes = passes || std::abs(p - c.starts[k]) < 1e-12;
      }
      EXPECT_TRUE(passes) << c.starts[k];
    }
    EXPECT_NE(log.str().find("End interactive_plotode\n"), std::string::npos) << log.str();
  }
}

// The errors of each command, and arguments of every wrong shape: an error
// or a value, never a crash (the sanitized build runs this too).
TEST(FieldAndOdePlots, ErrorsAndWrongShapes) {
  const plot_window_guard window(-5, 5, -2.4, 2.1);
  const struct {
    const char* input;
    const char* error;
  } errors[] = {
      {"plotfield(f)", "plotfield Bad Argument Value"},
      {"plotfield(x*y)", "plotfield Bad Argument Value"},
      {"plotfield([x*y])", "plotfield Bad Argument Value"},
      {"plotfield(x*y, [x])", "plotfield Bad Argument Value"},
      {"plotfield(x*y, [x, y, z])", "plotfield Bad Argument Value"},
      {"plotfield([1, 2, 3], [x, y])", "plotfield Bad Argument Value"},
      {"plotfield([1, 2, 3], x, y)", "plotfield Bad Argument Value"},
      {"plotfield(x*y, [x, 2])", "plotfield Bad Argument Value"},
      {"plotfield(x*y, [x, y], color = red)", "<no error>"},
      {"plotfield(x*y, [x, y], xstep = 0)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotfield(x*y, [x, y], ystep = 1e-9)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotfield(x*y, [x, y], xstep = 1e-4, ystep = 1e-4)", "Plot step count out of range Error: Bad Argument Value"},
      {"plotode(f, [t, y])", "plotode Invalid dimension"},
      {"plotode(f)", "plotode Invalid dimension"},
      {"odeplot(f, [t = 1..5, y], [1, 0])", "Time Error: Bad Argument Value"},
      {"odeplot(y, [t = 2..-2, y], [0, 1])", "Time Error: Bad Argument Value"},
      {"odeplot(y, [t, y], [0, 1], tstep = 0)", "Time Error: Bad Argument Value"},
      {"odeplot(y, [t = -1e9..1e9, y], [0, 1], tstep = 0.1)", "Plot step count out of range Error: Bad Argument Value"},
      {"odeplot(y, [t], [0, 1])", "odeplot Bad Argument Value"},
      {"odeplot(y, t, [0, 1])", "odeplot Bad Argument Value"},
      {"odeplot(y, [t, x, y, z], [0, 1, 0])", "odeplot Bad Argument Value"},
      {"odeplot(y, [t, y], [0])", "odeplot Bad Argument Value"},
      {"odeplot(y, [t, y], [a, 1])", "odeplot Bad Argument Value"},
      {"odeplot(y, [t, y], [0, b])", "odeplot Bad Argument Value"},
      {"odeplot([y, 1, 2], [t, x, y], [0, 1, 0])", "odeplot Invalid dimension"},
      {"odeplot(c*y, [t, y], [0, 1])", "odeplot Bad Argument Value"},
  };
  for (const auto& e : errors) EXPECT_EQ(error_text([&] { eval_parsed(e.input); }), e.error) << e.input;
  for (const char* command : {"plotfield", "plotode", "interactive_plotode"}) {
    for (const char* argument : {"", "5", "[]", "[[]]", "[[], []]", "[[], [], []]", "[x, [x, y]]", "\"s\"",
                                 "undef, undef, undef", "[1, 2], [t, x, y], [0, [1], 0]", "x, [x=a..b, y]",
                                 "y, [t, y], 1+2*i", "y, [t, y], [0, 1], x=a..b, y=1..", "0, [0, 0], [0, 0]",
                                 "inf, [x, y]", "x, [x, y], y, [x, y]", "[t], [t, y], [[0], 1]"}) {
      const std::string input = std::string(command) + "(" + argument + ")";
      eval_context ctx;
      std::ostringstream log;
      eval_context_set_log_stream(&log, &ctx);
      try {
        eval_parsed(input, &ctx);
      } catch (const std::runtime_error&) {
      }
      SUCCEED() << input;
    }
  }
}

// Renders graphic objects as an SVG document through rsvg-convert, after
// xmllint has read it; false when rsvg-convert is missing.
class RenderedFieldPlots : public ::testing::Test {
 protected:
  bool render(const gen& objects, rgba_image& image, svg_pixel_map& map) {
    return render_svg_objects(objects, folder_.path(), image, map);
  }
  e2e::temp_folder folder_;
};

// The circle of an ODE plot, a field of arrows and a slope field render:
// the circle's ink lies on the unit circle, every arrow's tip is drawn.
TEST_F(RenderedFieldPlots, CurvesAndFieldsRender) {
  const plot_window_guard window(-2, 2, -2, 2);
  rgba_image image;
  svg_pixel_map map;
  const gen circle = eval_parsed("odeplot([-y, x], [t, x, y], [0, 1, 0], plane)");
  if (!render(circle, image, map)) GTEST_SKIP() << "rsvg-convert is not installed";
  for (int k = 0; k < 24; ++k)
    EXPECT_TRUE(dark_near(image, map, std::cos(k * M_PI / 12), std::sin(k * M_PI / 12))) << k;
  EXPECT_FALSE(dark_near(image, map, 0, 0));
  EXPECT_FALSE(dark_near(image, map, 1.5, 1.5));

  const gen arrows = eval_parsed("plotfield([y, -x], [x, y], nstep = 4)");
  ASSERT_TRUE(render(arrows, image, map));
  for (const gen& object : arrows.vect()) {
    const std::vector<point> ends = points_of(object);
    if (std::abs(ends[1] - ends[0]) < 0.05 || std::fabs(ends[1].real()) > 1.9 || std::fabs(ends[1].imag()) > 1.9)
      continue;
    EXPECT_TRUE(dark_near(image, map, ends[1].real(), ends[1].imag())) << ends[1];
  }
  const gen slopes = eval_parsed("plotfield(x*y, [x, y], nstep = 4, normalize)");
  ASSERT_TRUE(render(slopes, image, map));
  for (const gen& object : slopes.vect()) {
    const std::vector<point> ends = points_of(object);
    EXPECT_TRUE(dark_near(image, map, (ends[0].real() + ends[1].real()) / 2, (ends[0].imag() + ends[1].imag()) / 2));
  }
}

}  // namespace field_ode_plots_test
}  // namespace zarn
