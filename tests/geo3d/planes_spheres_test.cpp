// Planes and spheres: rational points of random spheres are cospheric and
// on their sphere, a moved one is not; spheres through parameq points;
// the forms of plane and sphere, and wrong-shaped arguments.
#include "geo3d/planes_spheres.h"
#include "geometry/seeded_values.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "geo3d/space_geometry.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace planes_spheres_tests {

using seeded_values::rational;

gen value(const std::string& s) { return eval_parsed(s); }
std::string eval(const std::string& s) { return text(value(s)); }

std::string point3(std::mt19937& rng) { return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]"; }

// C + r w, w the rational unit vector (2a, 2b, a^2 + b^2 - 1)/(a^2 + b^2 + 1)
// (inverse stereographic projection of (a, b)): an exact point of the
// sphere of centre C and radius r.
std::string sphere_point(const std::string& C, const std::string& r, std::mt19937& rng) {
  const std::string a = rational(rng), b = rational(rng);
  const std::string q = "(" + a + "^2+" + b + "^2)";
  return "(" + C + "+" + r + "*[2*" + a + ",2*" + b + "," + q + "-1]/(" + q + "+1))";
}

TEST(IsCospheric, RationalPointsOfRandomSpheres) {
  std::mt19937 rng(1502);
  std::uniform_int_distribution<int> radius(1, 6);
  for (int round = 0; round < 6; ++round) {
    const std::string C = point3(rng), r = std::to_string(radius(rng));
    const std::string sphere = "sphere(" + C + "," + r + ")";
    SCOPED_TRACE(sphere);
    std::vector<std::string> points;
    for (int k = 0; k < 7; ++k) points.push_back(eval(sphere_point(C, r, rng)));
    std::string list = "[";
    for (std::size_t k = 0; k < points.size(); ++k) list += (k ? "," : "") + points[k];
    EXPECT_EQ(eval("is_cospheric(" + list + "])"), "1");
    // Repetitions of the points after the first two change nothing; a
    // repetition of the first or the second, once both are known, lies on
    // their line and on no sphere with them.
    EXPECT_EQ(eval("is_cospheric(" + list + "," + points[5] + "," + points[2] + "])"), "1");
    EXPECT_EQ(eval("is_cospheric(" + list + "," + points[1] + "])"), "0");
    EXPECT_EQ(eval("is_cospheric([" + points[0] + "," + points[0] + "," + list.substr(1) + "])"), "1");
    for (const std::string& P : points) EXPECT_EQ(eval("is_element(" + P + "," + sphere + ")"), "1");
    // The parametric equation at a rational-cosine angle is on it too.
    EXPECT_EQ(eval("is_element(subst(parameq(" + sphere + "),[u,v],[pi/3,pi/4])," + sphere + ")"), "1");
    // One point moved off the sphere, at any place in the list.
    for (std::size_t moved = 0; moved < points.size(); moved += 3) {
      std::string other = "[";
      for (std::size_t k = 0; k < points.size(); ++k)
        other += (k ? "," : "") + (k == moved ? "(" + C + "+(" + points[k] + "-" + C + ")*6/5)" : points[k]);
      EXPECT_EQ(eval("is_cospheric(" + other + "])"), "0") << "moved " << moved;
    }
    EXPECT_EQ(eval("is_element(" + C + "+(" + points[0] + "-" + C + ")*6/5," + sphere + ")"), "0");
    // The sphere on the diameter [C, P] has the same points as the one of
    // centre (C + P)/2 through P.
    EXPECT_EQ(eval("is_element(" + points[2] + ",sphere(2*" + C + "-" + points[2] + ",point(" + points[2] + ")))"),
              "1");
  }
}

// Degenerate sets: repetitions of the first point are skipped until a
// second one is found; after that three points on a line (a repetition of
// the first or the second among them) or four coplanar points off one
// circle lie on no sphere.
TEST(IsCospheric, DegenerateSets) {
  struct row {
    const char* input;
    const char* expected;
  };
  const row rows[] = {
      {"is_cospheric([])", "1"},
      {"is_cospheric([[1,2,3]])", "1"},
      {"is_cospheric([[0,0,0],[0,0,0],[1,0,0]])", "1"},
      {"is_cospheric([[0,0,0],[1,0,0],[1,0,0]])", "0"},
      {"is_cospheric([[0,0,0],[1,0,0],[0,0,0]])", "0"},
      {"is_cospheric([[0,0,0],[1,0,0],[0,1,0],[1,0,0],[0,1,0]])", "0"},
      {"is_cospheric([[0,0,0],[1,0,0],[0,1,0],[0,1,0],[0,0,1],[0,0,1]])", "1"},
      {"is_cospheric([[0,0,0],[1,0,0],[2,0,0]])", "0"},
      {"is_cospheric([[0,0,0],[0,1,0],[1,0,0],[2,0,0]])", "0"},
      {"is_cospheric([[0,0,0],[1,0,0],[0,1,0],[1,2,0]])", "0"},
      {"is_cospheric([[0,0,0],[1,0,0],[0,1,0],[1,1,0],[0,0,1]])", "1"},
      {"is_cospheric([[0,0,0],[1,0,0],[0,1,0],[1,1,0],[2,2,0]])", "0"},
      {"is_cospheric([[1,0,0],[0,1,0],[0,0,1],[-1,0,0],[0,-1,0]])", "1"},
      {"is_cospheric([[1,0,0],[0,1,0],[0,0,1],[-1,0,0],[0,-1,0],[0,0,2]])", "0"},
      {"is_cospheric([1,i,-1,-i])", "1"},
      {"is_cospheric([1,i,-1,2])", "0"},
  };
  for (const row& r : rows) EXPECT_EQ(eval(r.input), r.expected) << r.input;
}

TEST(PointsCospheric5, InversionTest) {
  auto p = [](const char* s) { return value(s); };
  EXPECT_TRUE(points_cospheric5(p("[1,0,0]"), p("[0,1,0]"), p("[0,0,1]"), p("[-1,0,0]"), p("[0,0,-1]"), nullptr));
  EXPECT_FALSE(points_cospheric5(p("[1,0,0]"), p("[0,1,0]"), p("[0,0,1]"), p("[-1,0,0]"), p("[0,0,2]"), nullptr));
  // Five points of one plane count (the inversion maps that plane to a plane).
  EXPECT_TRUE(points_cospheric5(p("[0,0,0]"), p("[1,0,0]"), p("[0,1,0]"), p("[1,2,0]"), p("[5,3,0]"), nullptr));
  EXPECT_TRUE(points_cospheric5(p("[1,0,0]"), p("[1,0,0]"), p("[0,0,1]"), p("[-1,0,0]"), p("[0,0,2]"), nullptr));
}

TEST(PlaneAndSphere, Forms) {
  struct row {
    const char* input;
    const char* expected;
  };
  const row rows[] = {
      {"plane([0,0,0],[1,0,0],[0,1,0])", "pnt(pnt[hyperplan([0,0,1],[0,0,0]),0])"},
      {"plane([0,0,0],line([1,0,0],[0,1,0]))", "pnt(pnt[hyperplan([0,0,1],[0,0,0]),0])"},
      {"plane([1,2,3],5)", "pnt(pnt[hyperplan([1,2,3],5),0])"},
      {"plane([0,0,0],[1,0,0],[0,1,0],color=red)", "pnt(pnt[hyperplan([0,0,1],[0,0,0]),1])"},
      {"sphere([0,0,0],2)", "pnt(pnt[hypersphere([0,0,0],2),0])"},
      {"sphere([0,0,0],point(2,0,0))", "pnt(pnt[hypersphere(point[1,0,0],1),0])"},
      {"sphere([0,0,0],[3,4,0])", "pnt(pnt[hypersphere([0,0,0],5),0])"},
      {"sphere(1,2)", "pnt(pnt[hypersphere(point[1,0,0],2),0])"},
      {"sphere([1,2])", "pnt(pnt[hypersphere(point[1,0,0],2),0])"},
  };
  for (const row& r : rows) EXPECT_EQ(eval(r.input), r.expected) << r.input;
  // Random planes: three random points that fix a plane, never a zero
  // normal nor an error, however many are drawn.
  for (int k = 0; k < 300; ++k) {
    const gen plane = k % 2 ? cmd_plane(list({}), nullptr) : cmd_plane(gen(7), nullptr);
    EXPECT_NE(text(hyperplan_normal(plane)), "[0,0,0]") << text(plane);
  }
}

TEST(PlaneAndSphere, WrongShapes) {
  const char* const inputs[] = {"plane([0,0,0],[1,0,0])",          "plane([0,0,0],[1,0,0],[2,0,0])",
                                "plane([0,0,0],[1,1,1],[-2,-2,-2])", "plane([0,0,0],[1,0],[0,1,0])",
                                "plane([0,0,0],[1,0,0],[0,1,0],[0,0,1])", "plane(\"a\")",
                                "sphere(5)",                       "sphere([0,0,0],color=red)",
                                "is_cospheric(1)"};
  for (const char* input : inputs)
    EXPECT_NE(error_text([&] { value(input); }).find("Bad Argument Value"), std::string::npos) << input;
}

}  // namespace planes_spheres_tests
}  // namespace zarn
