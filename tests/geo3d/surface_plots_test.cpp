// Surface plots: every sampled point of a graph is (x, y, f(x, y)) on the
// grid of its ranges, every point of a parametric surface is the
// parametrisation at its parameters; plot3d and graphe3d are one command.
// Then the real consumer: gnuplot draws a surface plot and a closed
// cylinder from their grids.
#include "geo3d/surface_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "e2e/child_process.h"
#include "input/name_table.h"
#include "plot/graphic.h"
#include "plot/plot_script.h"
#include "plot/plot_window_guard.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/function.h"

namespace zarn {
namespace surface_plots_tests {

// [P, [a, b], [amin, bmin], [amax, bmax], grid] and the equation of a
// surface object.
struct surface_parts {
  vecteur record;
  gen equation;
};

// EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
// that returns one.
surface_parts surface_of(const gen& object) {
  surface_parts s;
  EXPECT_TRUE(gen_is_symbolic_of(object, fn_pnt)) << text(object);
  const gen& h = object.symb().argument.vect()[0];
  EXPECT_TRUE(gen_is_symbolic_of(h, fn_hypersurface)) << text(object);
  s.record = h.symb().argument.vect()[0].vect();
  s.equation = h.symb().argument.vect()[1];
  return s;
}

double coordinate(const gen& point, int k) { return numeric_value(point.vect()[k]); }

using surface_function = std::function<double(double, double)>;

TEST(SurfacePlots, GraphSamplesAreTheFunctionOnTheGrid) {
  // A variable given without a range takes the window's: x from -5 to 5 and y from -3 to 2. The
  // third row relies on both, the last one only for t, which is the first variable there.
  const plot_window_guard window(-5, 5, -3, 2);
  struct row {
    const char* input;
    double xa, xb, ya, yb;
    surface_function f;
  };
  // The second row runs y from 1 down to -1, and the samples must follow that order with a step of
  // -0.1. The fourth gives a function with its ranges by position instead of by variable name.
  const row rows[] = {
      {"plot3d(x*y, x=0..1, y=0..2)", 0, 1, 0, 2, [](double x, double y) { return x * y; }},
      {"plot3d(sin(x)+y^2, x=-1..2, y=1..-1)", -1, 2, 1, -1,
       [](double x, double y) { return std::sin(x) + y * y; }},
      {"graphe3d(exp(-x^2-y^2), x, y)", -5, 5, -3, 2, [](double x, double y) { return std::exp(-x * x - y * y); }},
      {"plot3d((a,b)->a-b^3, -2..0, 0..3)", -2, 0, 0, 3, [](double x, double y) { return x - y * y * y; }},
      {"plot3d(y*t-t, t, y=0..1)", -5, 5, 0, 1, [](double t, double y) { return y * t - t; }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    const surface_parts s = surface_of(eval_parsed(r.input));
    const vecteur& grid = s.record[4].vect();
    // 400 points by default: 20 steps per variable.
    ASSERT_EQ(grid.size(), 21u);
    for (std::size_t i = 0; i < grid.size(); ++i) {
      const vecteur& points = grid[i].vect();
      ASSERT_EQ(points.size(), 21u);
      for (std::size_t j = 0; j < points.size(); ++j) {
        // The first index follows the first variable and the second index the second. In the
        // second row i = 10 gives x = -1 + 10 * 3 / 20 = 0.5.
        const double x = r.xa + i * (r.xb - r.xa) / 20, y = r.ya + j * (r.yb - r.ya) / 20;
        EXPECT_NEAR(coordinate(points[j], 0), x, 1e-12);
        EXPECT_NEAR(coordinate(points[j], 1), y, 1e-12);
        // The tolerance grows with the value: at a = -2, b = 3 the function is -29 and 3e-8 is
        // allowed.
        EXPECT_NEAR(coordinate(points[j], 2), r.f(x, y), 1e-9 * (1 + std::fabs(r.f(x, y))));
      }
    }
  }
}

TEST(SurfacePlots, ParametricSamplesAreTheParametrisation) {
  // The window is -5 to 5, yet the first surface has to start at -6: parameters without a range do
  // not follow the window.
  const plot_window_guard window(-5, 5, -5, 5);
  using point_function = std::function<void(double, double, double*)>;
  // The sizes follow from the fixed step of 0.3. A range of 12 has 40 steps and 41 samples; b =
  // 1..2 has room for three whole steps, so four samples ending at 1.9, and the end of the range
  // is not sampled.
  struct row {
    const char* input;
    double umin, vmin;
    std::size_t rows, columns;
    point_function f;
  };
  const row rows[] = {
      // The default parameter range -6 .. 6 in steps of 0.3.
      {"plot3d([u, v, u*v], u, v)", -6, -6, 41, 41,
       [](double u, double v, double* p) { p[0] = u, p[1] = v, p[2] = u * v; }},
      {"plot3d([cos(a)*b, sin(a)*b, b^2], a=0..3, b=1..2)", 0, 1, 11, 4,
       [](double a, double b, double* p) { p[0] = std::cos(a) * b, p[1] = std::sin(a) * b, p[2] = b * b; }},
      {"plot3d([(a,b)->a+b, (a,b)->a-b, (a,b)->a*b], 0..1.5, -1..0.5)", 0, -1, 6, 6,
       [](double a, double b, double* p) { p[0] = a + b, p[1] = a - b, p[2] = a * b; }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    const surface_parts s = surface_of(eval_parsed(r.input));
    // A surface given by three coordinates carries no equation, only its parametrisation.
    EXPECT_EQ(text(s.equation), "undef");
    const vecteur& grid = s.record[4].vect();
    ASSERT_EQ(grid.size(), r.rows);
    for (std::size_t i = 0; i < grid.size(); ++i) {
      const vecteur& points = grid[i].vect();
      ASSERT_EQ(points.size(), r.columns);
      for (std::size_t j = 0; j < points.size(); ++j) {
        double p[3];
        // The step is not stretched to fit the range, unlike the graphs above, which split each
        // range into 20 equal parts.
        r.f(r.umin + 0.3 * i, r.vmin + 0.3 * j, p);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(coordinate(points[j], k), p[k], 1e-9) << i << "," << j;
      }
    }
  }
}

// One handler under both names; a single argument leaves the node of
// plot3d under either.
TEST(SurfacePlots, Graphe3dIsPlot3d) {
  gen plot3d, graphe3d;
  EXPECT_EQ(lexer_lookup_name("plot3d", plot3d, nullptr), T_UNARY_OP);
  EXPECT_EQ(lexer_lookup_name("graphe3d", graphe3d, nullptr), T_UNARY_OP);
  ASSERT_EQ(plot3d.type, _FUNCTION);
  ASSERT_EQ(graphe3d.type, _FUNCTION);
  EXPECT_EQ(function_ref_eval_handler(plot3d.func()), cmd_plot3d);
  EXPECT_EQ(function_ref_eval_handler(graphe3d.func()), cmd_plot3d);
  const gen node = eval_parsed("graphe3d(x^2)");
  EXPECT_TRUE(gen_is_symbolic_of(node, fn_plot3d));
  EXPECT_EQ(text(node), "plot3d(x^2)");
  EXPECT_EQ(text(eval_parsed("plot3d(x^2)")), "plot3d(x^2)");
}

// The "x y z" lines of one row of a grid, and the rows of a grid, each
// followed by a blank line, as gnuplot reads a mesh.
std::string mesh_lines(const vecteur& grid) {
  std::string out;
  for (const gen& row : grid) {
    for (const gen& p : row.vect())
      out += std::to_string(coordinate(p, 0)) + " " + std::to_string(coordinate(p, 1)) + " " +
             std::to_string(coordinate(p, 2)) + "\n";
    // The blank line ends a scan line; without it gnuplot would join all the points into one curve
    // and could not draw the cross lines of the mesh.
    out += "\n";
  }
  return out;
}

TEST(SurfacePlots, GnuplotDrawsASurfacePlotAndAClosedCylinder) {
  const std::string gnuplot = program_on_path("gnuplot");
  if (gnuplot.empty()) GTEST_SKIP() << "gnuplot is not installed";
  const plot_window_guard window(-5, 5, -5, 5);
  // The axes setting and the debug level outlive this test, so their values are kept here and put
  // back by the last two statements.
  const int saved_axes = eval_context_show_axes(nullptr);
  const int saved_debug = debug_infolevel;
  debug_infolevel = 0;
  eval_context_set_show_axes(1, nullptr);
  std::vector<std::string> meshes{mesh_lines(surface_of(eval_parsed("plot3d(x*y/5, x, y)")).record[4].vect())};
  const gen cylinder = eval_parsed("cylinder([1,1,-2], [1,0,2], 3/2, 4)");
  ASSERT_EQ(cylinder.type, _VECT);
  // The cylinder evaluates to a list of surfaces, and each becomes a mesh of its own.
  for (const gen& part : cylinder.vect()) meshes.push_back(mesh_lines(surface_of(part).record[4].vect()));
  const e2e::temp_folder folder;
  const std::string path = folder.path() + "/";
  for (const bool hidden : {true, false}) {
    // The style lines are written again on each pass, so gnuplot has to accept the script with
    // hidden lines on and off.
    current_plot_window().hidden3d = hidden;
    {
      // The inner block closes the stream, so the whole script is on disk before gnuplot reads it.
      std::ofstream script(path + "script.gp");
      script << "set terminal png size 320,240\nset output 'surfaces.png'\n";
      write_surface_style(script);
      write_axes_arrows(script);
      script << "splot";
      for (std::size_t k = 0; k < meshes.size(); ++k) script << (k ? ", " : " ") << "'-' using 1:2:3 with lines";
      script << "\n";
      // Each '-' in the splot command reads inline data up to a line holding e, so the meshes must
      // follow in the order of the entries, one for each.
      for (const std::string& mesh : meshes) script << mesh << "e\n";
    }
    // Changing into the folder makes the relative output name land there, and the timeout turns a
    // hanging gnuplot into a failure.
    const std::string command =
        "cd '" + folder.path() + "' && timeout 60 '" + gnuplot + "' script.gp > out.txt 2> errors.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << e2e::read_file(path + "errors.txt");
    // gnuplot can print a warning and still exit with 0, so its error output must be empty as
    // well.
    EXPECT_EQ(e2e::read_file(path + "errors.txt"), "");
    // Only the eight-byte PNG signature is compared, since the pixels depend on the installed
    // gnuplot and its fonts.
    EXPECT_EQ(e2e::read_file(path + "surfaces.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  }
  eval_context_set_show_axes(saved_axes, nullptr);
  debug_infolevel = saved_debug;
}

}  // namespace surface_plots_tests
}  // namespace zarn
