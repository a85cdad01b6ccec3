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
#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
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

}  // namespace shapes_tests
}  // namespace zarn
