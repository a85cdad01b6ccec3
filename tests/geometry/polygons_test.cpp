// Polygons from vertex lists: the geometry each command builds from the
// forms of vertices, the arguments it refuses, seeded exact vertices kept
// as given, and the polygons as the SVG writer and graph2tex draw them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "export/svg.h"
#include "geometry/points.h"
#include "geometry/polygons.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "png_image.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace polygons_test {

TEST(Polygons, GeometryOfEachForm) {
  const struct {
    const char* input;
    const char* geometry;
  } cases[] = {
      {"triangle(0,1,i)", "group[0,1,i,0]"},
      {"triangle(0,1,i,2)", "group[0,1,i,0]"},
      {"triangle([0,1,i])", "group[0,1,i,0]"},
      {"quadrilateral(0,1,1+i,i)", "group[0,1,1+i,i,0]"},
      {"quadrilateral(0,1,1+i,i,5)", "group[0,1,1+i,i,0]"},
      {"polygon(0,1,1+i,i)", "group[0,1,1+i,i,0]"},
      {"polygon([0,1,1+i,i])", "group[0,1,1+i,i,0]"},
      {"open_polygon(0,1,1+i,i)", "group[0,1,1+i,i]"},
      {"open_polygon([0,1,1+i,i])", "group[0,1,1+i,i]"},
      // Coordinate pairs are plane points, for every command.
      {"polygon([0,0],[1,0],[0,1])", "group[0,1,i,0]"},
      {"triangle([0,0],[1,0],[0,1])", "group[0,1,i,0]"},
      {"open_polygon([1,2],[3,4])", "group[1+2*i,3+4*i]"},
      // Point objects lose their wrapper; a two-point object gives its
      // first point.
      {"polygon(point(1),point(2,3),point(-i))", "group[1,2+3*i,-i,1]"},
      {"triangle(polygon(5,6),1,i)", "group[5,1,i,5]"},
      // Options are not vertices, after a sequence or after one list.
      {"open_polygon(a,b,c,color=red)", "group[a,b,c]"},
      {"polygon([0,1,i],color=red)", "group[0,1,i,0]"},
      // Space vertices make a space polygon of space points.
      {"triangle([0,0,0],[1,0,0],[0,1,0])", "group[point[0,0,0],point[1,0,0],point[0,1,0],point[0,0,0]]"},
      {"open_polygon(point(1,2,3),[4,5,6])", "group[point[1,2,3],point[4,5,6]]"},
  };
  for (const auto& c : cases) {
    const gen g = eval_parsed(c.input);
    ASSERT_TRUE(gen_is_symbolic_of(g, fn_pnt)) << c.input << " gave " << text(g);
    EXPECT_EQ(text(pnt_geometry(g)), c.geometry) << c.input;
    EXPECT_EQ(pnt_geometry(g).subtype, VECT_GROUP) << c.input;
  }
  EXPECT_EQ(text(eval_parsed("open_polygon(a,b,c,color=red)")), "pnt(pnt[group[a,b,c],1])");
  EXPECT_TRUE(gen_is_3d_graphic(eval_parsed("triangle([0,0,0],[1,0,0],[0,1,0])")));
}

TEST(Polygons, RefusedAndUnevaluatedArguments) {
  const struct {
    const char* input;
    const char* result;
  } cases[] = {
      {"polygon([A])", "polygon Invalid dimension"},
      {"polygon(1,color=red)", "polygon Invalid dimension"},
      {"open_polygon([1])", "open_polygon Invalid dimension"},
      {"triangle(0,1)", "triangle Invalid dimension"},
      {"triangle(0,1,color=red)", "triangle Invalid dimension"},
      {"quadrilateral(0,1,2)", "quadrilateral Invalid dimension"},
      // A vertex without a point, and plane and space vertices mixed.
      {"polygon(0,[],1)", "polygon Bad Argument Value"},
      {"triangle(0,1,[])", "triangle Bad Argument Value"},
      {"polygon(0,1,[1,2,3])", "polygon Bad Argument Value"},
      {"triangle([0,0,0],[1,0,0],[0,1,0,1])", "triangle Bad Argument Value"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(error_text([&] { eval_parsed(c.input); }), c.result) << c.input;
  // One value that is no list is given back, to be evaluated again later.
  for (const char* name : {"triangle", "quadrilateral", "polygon", "open_polygon"}) {
    EXPECT_EQ(text(eval_parsed(std::string(name) + "(x)")), std::string(name) + "(x)");
    EXPECT_EQ(text(eval_parsed(std::string(name) + "(point(1))")), std::string(name) + "(pnt(pnt[1,0]))");
  }
}

// Seeded exact points: every vertex is kept as given, in order, and the
// closed commands repeat the first vertex once at the end.
TEST(Polygons, SeededVerticesAreKeptInOrder) {
  std::mt19937 rng(124);
  std::uniform_int_distribution<int> num(-9, 9), den(1, 5), count(2, 7);
  for (int round = 0; round < 20; ++round) {
    const int n = count(rng);
    vecteur points;
    for (int k = 0; k < n; ++k)
      points.push_back(gen_add(ratio(num(rng), den(rng)), gen_mul(imaginary_unit, ratio(num(rng), den(rng)))));
    vecteur args;
    for (const gen& P : points) args.push_back(round % 2 ? cmd_point(P, nullptr) : P);
    const gen closed = pnt_geometry(cmd_polygon(seq(args), nullptr));
    const gen open = pnt_geometry(cmd_open_polygon(list(args), nullptr));
    ASSERT_EQ(closed.vect().size(), points.size() + 1);
    ASSERT_EQ(open.vect().size(), points.size());
    for (int k = 0; k < n; ++k) {
      EXPECT_TRUE(gen_is_zero(gen_sub(closed.vect()[k], points[k]))) << text(closed) << " at " << k;
      EXPECT_TRUE(gen_is_zero(gen_sub(open.vect()[k], points[k]))) << text(open) << " at " << k;
    }
    EXPECT_TRUE(closed.vect().back() == closed.vect().front());
    if (n >= 3) {
      const gen t = pnt_geometry(cmd_triangle(seq(args), nullptr));
      ASSERT_EQ(t.vect().size(), 4u);
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(gen_is_zero(gen_sub(t.vect()[k], points[k])));
      EXPECT_TRUE(t.vect()[3] == t.vect()[0]);
    }
  }
}

class RenderedPolygons : public ::testing::Test {
 protected:
  e2e::temp_folder folder_;
  secure_mode_off_guard secure_off_;
};

// The polygons drawn as SVG: the document passes xmllint, and rendered,
// black ink lies on every side (at the middle of each), not inside the
// square nor where an open polygon would close; through graph2tex they
// compile with latex.
TEST_F(RenderedPolygons, SidesAreInkedAndTheDocumentsAreRead) {
  const plot_window_guard window(-5, 5, -5, 5);
  const vecteur all{eval_parsed("triangle(-4-4*i,-1-4*i,-4-i)"), eval_parsed("quadrilateral(1+i,4+i,4+4*i,1+4*i)"),
                    eval_parsed("polygon([-4,1],[-1,1],[-1,4],[-3,4])"),
                    eval_parsed("open_polygon(1-4*i,2-i,3-i,4-4*i)")};
  rgba_image image;
  svg_pixel_map map;
  std::string document;
  const bool rendered = render_svg_objects(gen_from_vecteur(all), folder_.path(), image, map, "polygons", 800, &document);
  const std::string name = folder_.path() + "/polygons.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(0.5), gen(-5.0), gen(5.0), gen(-5.0), gen(5.0)}), all, nullptr)),
            "1");
  EXPECT_NE(e2e::read_file(name).find("\\ps"), std::string::npos);
  const std::string latex = program_on_path("latex");
  if (!latex.empty()) {
    const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "polygons.tex"}, {},
                                      folder_.path() + "/console.txt", 120000, folder_.path());
    EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
  }
  if (!rendered) GTEST_SKIP() << "rsvg-convert is not installed";
  for (const gen& object : all) {
    const vecteur& v = pnt_geometry(object).vect();
    for (std::size_t k = 0; k + 1 < v.size(); ++k) {
      const std::complex<double> a = complex_numeric_value(v[k]), b = complex_numeric_value(v[k + 1]);
      const std::complex<double> m = (a + b) / 2.0;
      // Black ink; the grid lines are blue.
      EXPECT_TRUE(dark_near(image, map, m.real(), m.imag()))
          << text(object) << " side " << k;
    }
  }
  EXPECT_FALSE(dark_near(image, map, 2.5, 2.5)) << "the square is not filled";
  // The open polygon has no closing side from 4-4i back to 1-4i.
  EXPECT_FALSE(dark_near(image, map, 2.5, -4)) << "the polygonal line is not closed";
  if (latex.empty()) GTEST_SKIP() << "latex is not installed";
}

}  // namespace polygons_test
}  // namespace zarn
