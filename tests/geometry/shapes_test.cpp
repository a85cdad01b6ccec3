// Vertices of objects and the state the commands must leave alone: the
// basis given for a plane spans it (both directions orthogonal to the
// normal, independent) at seeded normals; a polyhedron gives each of its
// vertices once and all of them; vertices keeps the automatic naming of
// points as it was, angle the angle mode, also when they raise.
#include "geometry/shapes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "png_image.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace shapes_tests {

gen value(const std::string& s) { return eval_parsed(s); }

bool vanishes(const std::string& expression) { return gen_is_zero(value("simplify(" + expression + ")")); }

// A list as the text of a plain list (a space point prints as point[...]).
std::string plain(const gen& g) { return g.type == _VECT ? text(gen_from_vecteur(g.vect())) : text(g); }

TEST(ObjectVertices, PlaneBasisSpansThePlaneAtSeededNormals) {
  std::mt19937 rng(62);
  std::uniform_int_distribution<int> coordinate(-6, 6);
  for (int k = 0; k < 20; ++k) {
    const std::string n = "[" + std::to_string(coordinate(rng)) + "," + std::to_string(coordinate(rng)) + "," +
                          std::to_string(coordinate(rng)) + "]";
    if (n == "[0,0,0]") continue;
    const std::string d = std::to_string(coordinate(rng));
    const std::string equation = "dot(" + n + ",[x,y,z])=(" + d + ")";
    const vecteur V = object_vertices(value("plane(" + equation + ")"), true);
    ASSERT_EQ(V.size(), 3u) << n;
    EXPECT_TRUE(vanishes("dot(" + n + "," + plain(V[0]) + ")-(" + d + ")")) << text(V[0]);
    const std::string U = plain(V[1]), W = plain(V[2]);
    EXPECT_TRUE(vanishes("dot(" + U + "," + n + ")")) << n << " " << U;
    EXPECT_TRUE(vanishes("dot(" + W + "," + n + ")")) << n << " " << W;
    EXPECT_FALSE(vanishes("cross(" + U + "," + W + ")")) << n << " " << U << " " << W;
  }
}

TEST(ObjectVertices, PolyhedronGivesEachVertexOnce) {
  for (const char* solid : {"cube([0,0,0],2)", "tetrahedron([0,0,0],[1,0,0],[0,1,0],[0,0,1])",
                            "parallelepiped([0,0,0],[1,0,0],[0,2,0],[0,0,3])", "octahedron([0,0,0],[0,0,1])"}) {
    SCOPED_TRACE(solid);
    const gen object = value(solid);
    const vecteur V = object_vertices(object, true);
    EXPECT_GE(V.size(), 4u);
    for (std::size_t a = 0; a < V.size(); ++a)
      for (std::size_t b = a + 1; b < V.size(); ++b) EXPECT_FALSE(gen_is_zero(value(plain(V[a]) + "-" + plain(V[b]))));
    for (const gen& face : pnt_geometry(object).vect())
      for (const gen& p : face.vect()) {
        bool found = false;
        for (const gen& v : V) found = found || gen_is_zero(value(plain(v) + "-" + plain(p)));
        EXPECT_TRUE(found) << text(p);
      }
  }
}

TEST(ObjectVertices, ClosingVertexAndDiameter) {
  EXPECT_EQ(text(object_vertices(value("triangle(0,1,i)"), true)), "[0,1,i]");
  EXPECT_EQ(text(object_vertices(value("triangle(0,1,i)"), false)), "[0,1,i,0]");
  // A lone vertex is not taken for its own closing repetition.
  EXPECT_EQ(text(object_vertices(value("[0]"), true)), "[0]");
  EXPECT_EQ(text(object_vertices(value("circle(1,2)"), true)), "[-1,3]");
  // A face that is not a list of vertices.
  const gen bad = gen_from_vecteur(vecteur{value("[[0,0,0],[1,0,0],[0,1,0]]"), gen(5)}, VECT_POLYEDRE);
  EXPECT_EQ(error_text([&] { object_vertices(bad, true); }), "Bad Argument Value");
}

TEST(Vertices, AutomaticNamingIsLeftAsItWas) {
  for (bool setting : {true, false}) {
    eval_context_auto_name_points(nullptr) = setting;
    cmd_vertices(value("triangle(0,1,i)"), nullptr);
    EXPECT_EQ(eval_context_auto_name_points(nullptr), setting);
    cmd_vertices_abca(value("circle(0,1)"), nullptr);
    EXPECT_EQ(eval_context_auto_name_points(nullptr), setting);
    const gen bad = gen_from_vecteur(vecteur{value("[[0,0,0],[1,0,0],[0,1,0]]"), gen(5)}, VECT_POLYEDRE);
    EXPECT_NE(error_text([&] { cmd_vertices(bad, nullptr); }), "<no error>");
    EXPECT_EQ(eval_context_auto_name_points(nullptr), setting);
  }
  eval_context_auto_name_points(nullptr) = true;
}

TEST(Angle, ModeIsRestoredOnEveryExit) {
  const gen seq_ok = value("[0,1,i]"), seq_parallel = value("[line(0,1),line(i,1+i)]"), seq_plane =
                                                                                    value("[plane(z=0),point(1)]");
  for (bool radian : {true, false}) {
    eval_context_angle_radian(nullptr) = radian;
    const gen r = cmd_angle(gen_from_vecteur(seq_ok.vect(), VECT_SEQUENCE), nullptr);
    EXPECT_EQ(text(r), radian ? "pi/2" : "90.0");
    EXPECT_EQ(eval_context_angle_radian(nullptr), radian);
    for (const gen& bad : {seq_parallel, seq_plane}) {
      EXPECT_NE(error_text([&] { cmd_angle(gen_from_vecteur(bad.vect(), VECT_SEQUENCE), nullptr); }), "<no error>");
      EXPECT_EQ(eval_context_angle_radian(nullptr), radian);
    }
  }
  eval_context_angle_radian(nullptr) = true;
}


class RenderedAngles : public ::testing::Test {
 protected:
  e2e::temp_folder folder_;
  secure_mode_off_guard secure_off_;
};

// A right angle at 1-2i and an angle of pi/4 at -3+i, with their legends:
// ink at the corner of the right-angle mark, on the arc halfway through
// the angle and along the sides; the document of graph2tex has the arc and
// the legend with its value, and latex reads it.
TEST_F(RenderedAngles, MarksAndSidesAreInkedAndTheDocumentIsRead) {
  const plot_window_guard window(-5, 5, -5, 5);
  const gen right = value("angle(1-2*i,4-2*i,1+i,\"r=\")"), arc = value("angle(-3+i,2+i,2+6*i,\"a=\")");
  ASSERT_EQ(right.type, _VECT);
  ASSERT_EQ(arc.type, _VECT);
  ASSERT_EQ(right.vect().size(), 3u);
  ASSERT_EQ(arc.vect().size(), 3u);
  const vecteur all{right.vect()[1], right.vect()[2], arc.vect()[1], arc.vect()[2]};
  rgba_image image;
  svg_pixel_map map;
  const bool rendered = render_svg_objects(gen_from_vecteur(all), folder_.path(), image, map, "angles");
  const std::string name = folder_.path() + "/angles.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(0.5), gen(-5.0), gen(5.0), gen(-5.0), gen(5.0)}), all, nullptr)),
            "1");
  const std::string document = e2e::read_file(name);
  EXPECT_NE(document.find("\\psarc"), std::string::npos) << document;
  EXPECT_NE(document.find("a=pi/4"), std::string::npos) << document;
  EXPECT_NE(document.find("r=pi/2"), std::string::npos) << document;
  const std::string latex = program_on_path("latex");
  if (!latex.empty()) {
    const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "angles.tex"}, {},
                                      folder_.path() + "/console.txt", 120000, folder_.path());
    EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
  }
  if (!rendered) GTEST_SKIP() << "rsvg-convert is not installed";
  // The corner of the right-angle mark: V + (A - V)/5 + (B - V)/5.
  EXPECT_TRUE(dark_near(image, map, 1 + 0.6, -2 + 0.6));
  // The arc of radius |A - V|/5 = 1, halfway through pi/4.
  EXPECT_TRUE(dark_near(image, map, -3 + std::cos(M_PI / 8), 1 + std::sin(M_PI / 8)));
  // The sides A V B of both.
  EXPECT_TRUE(dark_near(image, map, 2.5, -2));
  EXPECT_TRUE(dark_near(image, map, 1, -0.5));
  EXPECT_TRUE(dark_near(image, map, -0.5, 1));
  EXPECT_TRUE(dark_near(image, map, -1, 3));
  // Inside the right-angle mark, away from its sides.
  EXPECT_FALSE(dark_near(image, map, 1.3, -1.7));
}

}  // namespace shapes_tests
}  // namespace zarn
