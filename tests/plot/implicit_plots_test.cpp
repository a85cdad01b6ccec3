// The implicit plot command: what plotimplicit hands to the curve tracer or
// the surface plotter for each form of its arguments, and the errors it
// raises itself. The hand-off is checked on the request the command
// prepares; the curves drawn are checked with the tracer
// (tests/geometry/implicit_tracer_test.cpp).
#include "plot/implicit_plots.h"

#include <gtest/gtest.h>

#include <string>

#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "plot/plot_window_guard.h"
#include "session/context.h"
#include "test_util.h"

namespace zarn {
namespace implicit_plots_test {

// The arguments as the handler receives them: evaluated.
gen arguments(const std::string& text) { return eval_parsed(text); }

struct expected_request {
  const char* args;
  bool surface;
  const char* expression;
  const char* x;
  const char* y;
  const char* z;  // "0" for a curve
  double xmin, xmax, ymin, ymax, zmin, zmax;
  int nx, ny, nz;
  const char* attributes;
};

TEST(ImplicitPlots, RequestHandedToThePlotters) {
  const plot_window_guard window(-3, 3, -2, 1, -1, 4);
  const expected_request cases[] = {
      // One expression: x and y over the window, plot_sample_count steps.
      {"x^2+y^2=1", false, "x^2+y^2-1", "x", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      {"x*y", false, "x*y", "x", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      // Variables one by one or as one list.
      {"x^2+y^2=1, x, y", false, "x^2+y^2-1", "x", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      {"x^2+y^2=1, [x, y]", false, "x^2+y^2-1", "x", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      {"u^2=v, [u=0..1, v=-2..2]", false, "u^2-v", "u", "v", "0", 0, 1, -2, 2, -1, 4, 400, 0, 0, "[0]"},
      // Three variables: a surface, the z range the window's by default.
      {"x^2+y^2+z^2=4, [x, y, z]", true, "x^2+y^2+z^2-4", "x", "y", "z", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      {"x+y+z, x, y, z=0..2, zstep=0.5", true, "x+y+z", "x", "y", "z", -3, 3, -2, 1, 0, 2, 400, 0, 4, "[0]"},
      {"x+y+w, [x=-1..1, y, w=0..1]", true, "x+y+w", "x", "y", "w", -1, 1, -2, 1, 0, 1, 400, 0, 0, "[0]"},
      // Given ranges; a fourth argument that is an option keeps the plot
      // plane, and the steps become counts over the given ranges.
      {"f, x=-2..2, y=-1..1", false, "f", "x", "y", "0", -2, 2, -1, 1, -1, 4, 400, 0, 0, "[0]"},
      {"f, x=-2..2, y=-1..1, xstep=0.1", false, "f", "x", "y", "0", -2, 2, -1, 1, -1, 4, 40, 0, 0, "[0]"},
      {"f, x, y, nstep=50, ystep=0.5", false, "f", "x", "y", "0", -3, 3, -2, 1, -1, 4, 50, 6, 0, "[0]"},
      // A z range whose range is not numeric does not make a surface.
      {"f, x, y, z=0..a", false, "f", "x", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      // Only x given: the predefined y over the window's y range.
      {"x^2-y, x=0..1", false, "x^2-y", "x", "y", "0", 0, 1, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      // A range that is not numeric keeps the window's; a range argument that names
      // no variable leaves the integer 0, which the plotters reject.
      {"f, x=a..b, y", false, "f", "x", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      {"f, 3, y", false, "f", "0", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      {"f, x, x+y", false, "f", "x", "0", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      // Lists of equations become lists of differences.
      {"[x=y, x^2=1], x, y", false, "[x-y,x^2-1]", "x", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
      // Display attributes after the default word; an equation 2 = ... is
      // the expression, not the colour option of key 2.
      {"f, x, y, color=red", false, "f", "x", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[1]"},
      {"2=x^2+y^2, x, y", false, "-x^2-y^2+2", "x", "y", "0", -3, 3, -2, 1, -1, 4, 400, 0, 0, "[0]"},
  };
  for (const auto& c : cases) {
    const implicit_plot_request r = implicit_plot_prepare(arguments(c.args), nullptr);
    SCOPED_TRACE(c.args);
    EXPECT_EQ(r.surface, c.surface);
    EXPECT_EQ(text(r.expression), c.expression);
    EXPECT_EQ(text(r.x), c.x);
    EXPECT_EQ(text(r.y), c.y);
    EXPECT_EQ(text(r.z), c.z);
    EXPECT_DOUBLE_EQ(r.xmin, c.xmin);
    EXPECT_DOUBLE_EQ(r.xmax, c.xmax);
    EXPECT_DOUBLE_EQ(r.ymin, c.ymin);
    EXPECT_DOUBLE_EQ(r.ymax, c.ymax);
    EXPECT_DOUBLE_EQ(r.zmin, c.zmin);
    EXPECT_DOUBLE_EQ(r.zmax, c.zmax);
    EXPECT_EQ(r.nx, c.nx);
    EXPECT_EQ(r.ny, c.ny);
    EXPECT_EQ(r.nz, c.nz);
    EXPECT_EQ(text(gen_from_vecteur(r.attributes)), c.attributes);
    // The plotters factor the expression themselves.
    EXPECT_FALSE(r.factored);
  }
}

TEST(ImplicitPlots, CountsToleranceAndAttributesComeFromTheSession) {
  const scoped_value<int> count(plot_sample_count, 100);
  eval_context ctx;
  eval_context_epsilon(&ctx) = 1e-7;
  eval_context_default_graphic_attributes(&ctx) = 3;
  const implicit_plot_request r = implicit_plot_prepare(arguments("x-y, x, y"), &ctx);
  EXPECT_EQ(r.nx, 100);
  EXPECT_EQ(r.ny, 0);
  EXPECT_DOUBLE_EQ(r.eps, 1e-7);
  EXPECT_EQ(text(gen_from_vecteur(r.attributes)), "[3]");
  const implicit_plot_request single = implicit_plot_prepare(arguments("x-y"), &ctx);
  EXPECT_EQ(single.nx, 100);
  EXPECT_DOUBLE_EQ(single.eps, 1e-7);
  EXPECT_EQ(text(gen_from_vecteur(single.attributes)), "[3]");
}

// The form with the variables in a list is the form with them one by one,
// whatever follows them.
TEST(ImplicitPlots, VariableListIsTheSpreadForm) {
  const char* pairs[][2] = {
      {"x^3-y^2, [x=-1..2, y=0..3], xstep=0.5, color=blue", "x^3-y^2, x=-1..2, y=0..3, xstep=0.5, color=blue"},
      {"x*y*z-1, [x, y=1..2, z=-1..0], nstep=20", "x*y*z-1, x, y=1..2, z=-1..0, nstep=20"},
      {"x*y, [[x, y], z]", "x*y, x, y, z"},
  };
  for (const auto& p : pairs) {
    const implicit_plot_request a = implicit_plot_prepare(arguments(p[0]), nullptr);
    const implicit_plot_request b = implicit_plot_prepare(arguments(p[1]), nullptr);
    SCOPED_TRACE(p[0]);
    EXPECT_EQ(a.surface, b.surface);
    EXPECT_EQ(text(a.expression), text(b.expression));
    EXPECT_EQ(text(gen_from_vecteur(vecteur{a.x, a.y, a.z})), text(gen_from_vecteur(vecteur{b.x, b.y, b.z})));
    EXPECT_EQ(a.xmin, b.xmin);
    EXPECT_EQ(a.xmax, b.xmax);
    EXPECT_EQ(a.ymin, b.ymin);
    EXPECT_EQ(a.ymax, b.ymax);
    EXPECT_EQ(a.zmin, b.zmin);
    EXPECT_EQ(a.zmax, b.zmax);
    EXPECT_EQ(a.nx, b.nx);
    EXPECT_EQ(a.nz, b.nz);
    EXPECT_EQ(text(gen_from_vecteur(a.attributes)), text(gen_from_vecteur(b.attributes)));
  }
}

TEST(ImplicitPlots, Errors) {
  const struct {
    const char* args;
    const char* error;
  } cases[] = {
      // Lists of fewer than two elements.
      {"[x^2+y^2-1]", "Bad Argument Value"},
      {"[]", "Bad Argument Value"},
      // The option reader's counts.
      {"f, x, y, nstep=0", "Plot step count out of range Error: Bad Argument Value"},
      {"f, [x, y], xstep=1e-9", "Plot step count out of range Error: Bad Argument Value"},
      {"f, x, y, z, zstep=1e-9", "Plot step count out of range Error: Bad Argument Value"},
      // A range argument that names no variable: the curve tracer refuses
      // it, and so does the surface plotter.
      {"x^2+y^2=1, 3, y", "Variables must be free Error: Bad Argument Value"},
      {"x^2+y^2=1, x, x+y, xstep=0.1", "Variables must be free Error: Bad Argument Value"},
      {"x^2+y^2+z^2=1, 2, y, z", "Variables must be free Error: Bad Argument Value"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_text([&] { cmd_plotimplicit(arguments(c.args), nullptr); }), c.error) << c.args;
}

}  // namespace implicit_plots_test
}  // namespace zarn
