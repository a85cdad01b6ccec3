// Parametric equations and membership: every point that a construction
// puts on an object (parameq and element at random parameters, midpoints,
// arc ends, rational points of circles) passes is_element, points just
// outside an extent do not; coplanar points, how two lines meet, and
// wrong-shaped arguments.
#include "geometry/parametric_equations.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace parametric_equations_tests {

gen value(const std::string& s) { return eval_parsed(s); }

std::string is_element(const std::string& point, const std::string& object) {
  return text(value("is_element(" + point + "," + object + ")"));
}

std::string rational(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-9, 9), den(1, 5);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

std::string complex_text(std::mt19937& rng) { return "(" + rational(rng) + "+" + rational(rng) + "*i)"; }

// Two distinct random plane points.
void two_points(std::mt19937& rng, std::string& A, std::string& B) {
  do {
    A = complex_text(rng);
    B = complex_text(rng);
  } while (text(value("simplify(" + A + "-" + B + ")")) == "0");
}

// The points of parameq and element at parameters inside the extent lie on
// the object; beyond the ends of a segment, vector or half-line they do
// not, though they stay on its line.
TEST(IsElement, PointsAtParametersOfTwoPointObjects) {
  std::mt19937 rng(105);
  struct kind_row {
    const char* command;
    bool bounded_below, bounded_above;
  };
  const kind_row kinds[] = {
      {"segment", true, true}, {"vector", true, true}, {"half_line", true, false}, {"line", false, false}};
  for (int round = 0; round < 6; ++round) {
    std::string A, B;
    two_points(rng, A, B);
    std::uniform_int_distribution<int> num(1, 9);
    const std::string inside = "(" + std::to_string(num(rng)) + "/10)";
    const std::string after = "(1+" + std::to_string(num(rng)) + "/7)";
    const std::string before = "(-" + std::to_string(num(rng)) + "/7)";
    for (const kind_row& kind : kinds) {
      const std::string object = std::string(kind.command) + "(" + A + "," + B + ")";
      SCOPED_TRACE(object);
      const std::string equation = "parameq(" + object + ",s)";
      auto at = [&](const std::string& s) { return "subst(" + equation + ",s=" + s + ")"; };
      EXPECT_EQ(is_element(at(inside), object), "1");
      EXPECT_EQ(is_element("element(" + object + "," + inside + ")", object), "1");
      EXPECT_EQ(is_element(A, object), "1");
      EXPECT_EQ(is_element(B, object), "1");
      EXPECT_EQ(is_element("midpoint(" + A + "," + B + ")", object), "1");
      EXPECT_EQ(is_element(at(after), object), kind.bounded_above ? "0" : "1");
      EXPECT_EQ(is_element(at(before), object), kind.bounded_below ? "0" : "1");
      EXPECT_EQ(is_element(at(after), "line(" + A + "," + B + ")"), "1");
      // Off the line: a quarter turn of B about A.
      EXPECT_EQ(is_element(A + "+i*(" + B + "-" + A + ")", object), "0");
    }
  }
}

// Rational points of a circle, c + r (1 - s^2 + 2 i s)/(1 + s^2), lie on
// it whichever way the diameter is given; the parametric equation at a
// rational angle is on it too; a point at another distance is not.
TEST(IsElement, RationalPointsOfCircles) {
  std::mt19937 rng(1051);
  for (int round = 0; round < 6; ++round) {
    std::string c, P;
    two_points(rng, c, P);
    const std::string s = rational(rng);
    const std::string on = "(" + c + "+(" + P + "-" + c + ")*(1-" + s + "^2+2*i*" + s + ")/(1+" + s + "^2))";
    const std::string by_centre = "circle(" + c + "," + P + "-" + c + ")";
    const std::string by_diameter = "circle(segment(" + P + ",2*" + c + "-" + P + "))";
    for (const std::string& circle : {by_centre, by_diameter}) {
      SCOPED_TRACE(circle + " at " + on);
      EXPECT_EQ(is_element(on, circle), "1");
      EXPECT_EQ(is_element(P, circle), "1");
      EXPECT_EQ(is_element("subst(parameq(" + circle + "),t=pi/3)", circle), "1");
      EXPECT_EQ(is_element("element(" + circle + ",pi/4)", circle), "1");
      EXPECT_EQ(is_element(c + "+(" + on + "-" + c + ")*5/4", circle), "0");
    }
  }
}

// The ends of an arc and its middle lie on it; the point diametrically
// opposite the middle does not, though it lies on the arc's circle.
TEST(IsElement, ArcEndsAndAngles) {
  std::mt19937 rng(1052);
  const char* const angles[] = {"pi/2", "2*pi/3", "pi/3", "-pi/2", "3*pi/2"};
  for (const char* alpha : angles) {
    std::string A, B;
    two_points(rng, A, B);
    const std::string arc = "arc(" + A + "," + B + "," + alpha + ")";
    SCOPED_TRACE(arc);
    const std::string centre = "affix(center(" + arc + "))";
    EXPECT_EQ(is_element(A, arc), "1");
    EXPECT_EQ(is_element(B, arc), "1");
    // The middle of the arc: A turned by alpha/2 about the centre.
    const std::string middle = "(" + centre + "+(" + A + "-" + centre + ")*exp(i*(" + alpha + ")/2))";
    EXPECT_EQ(is_element(middle, arc), "1");
    const std::string opposite = "(2*" + centre + "-" + middle + ")";
    EXPECT_EQ(is_element(opposite, arc), "0");
    EXPECT_EQ(is_element(opposite, "circle(" + centre + "," + A + "-" + centre + ")"), "1");
  }
}

// Each form of the argument against its expected result.
TEST(ParametricEquations, Forms) {
  struct row {
    const char* input;
    const char* expected;
  };
  const row rows[] = {
      {"normal(parameq(circle(segment(1,-1)))+exp(i*t))", "0"},
      {"normal(parameq(circle(segment(1,-1)),s)+exp(i*s))", "0"},
      {"parameq(segment(1,3))", "2*t+1"},
      {"parameq(line(1,3))", "2*t+1"},
      {"parameq(point(1+i))", "1+i"},
      {"parameq(sphere([0,0,0],2))", "[2*cos(u)*cos(v),2*cos(u)*sin(v),2*sin(u)]"},
      {"parameq(plane([0,0,0],[1,0,0],[0,1,0]),a,b)", "[a,b,0]"},
      {"parameq(plotparam(t+i*t^2,t,-2,2),s)", "s+(i)*s^2"},
      {"is_element(1,[3,1,2])", "2"},
      {"is_element(5,[3,1,2])", "0"},
      {"is_element(A)", "is_element(A)"},
      {"is_element(1,2,3)", "is_element(1,2,3)"},
      {"is_coplanar([0,0,0],[1,0,0],[0,1,0],[1,1,0])", "1"},
      {"is_coplanar([0,0,0],[1,0,0],[0,1,0],[1,1,1])", "0"},
      {"is_coplanar([0,0,0],[1,0,0],[0,1,0])", "1"},
      {"is_coplanar([0,0,0],[1,1,1],[2,2,2],[3,3,3],[0,1,0])", "1"},
  };
  for (const row& r : rows) EXPECT_EQ(text(value(r.input)), r.expected) << r.input;
}

// Points of a plane at random parameters are on it and coplanar with the
// three points that built it; a point moved along the normal is neither.
TEST(ParametricEquations, PlanePointsAreOnThePlane) {
  std::mt19937 rng(1053);
  std::uniform_int_distribution<int> coordinate(-5, 5);
  auto point = [&] {
    return "[" + std::to_string(coordinate(rng)) + "," + std::to_string(coordinate(rng)) + "," +
           std::to_string(coordinate(rng)) + "]";
  };
  int planes = 0;
  for (int round = 0; round < 6; ++round) {
    const std::string A = point(), B = point(), C = point();
    // Collinear points fix no plane.
    if (text(value("cross(" + B + "-" + A + "," + C + "-" + A + ")")) == "[0,0,0]") continue;
    ++planes;
    const std::string plane = "plane(" + A + "," + B + "," + C + ")";
    SCOPED_TRACE(plane);
    const std::string on = "subst(parameq(" + plane + "),[u,v],[" + rational(rng) + "," + rational(rng) + "])";
    EXPECT_EQ(is_element(on, plane), "1");
    EXPECT_EQ(text(value("is_coplanar(" + A + "," + B + "," + C + "," + on + ")")), "1");
    const std::string moved = on + "+cross(" + B + "-" + A + "," + C + "-" + A + ")";
    EXPECT_EQ(is_element(moved, plane), "0");
    EXPECT_EQ(text(value("is_coplanar(" + A + "," + B + "," + C + "," + moved + ")")), "0");
  }
  EXPECT_GE(planes, 4);
}

TEST(LinePairParallelTest, CrossingIdenticalParallel) {
  const gen i = value("i");
  EXPECT_EQ(line_pair_parallel_test(list({gen(0), gen(1)}), list({i, value("1+i")}), nullptr), 2);
  EXPECT_EQ(line_pair_parallel_test(list({gen(0), gen(1)}), list({gen(2), gen(3)}), nullptr), 1);
  EXPECT_EQ(line_pair_parallel_test(list({gen(0), gen(1)}), list({gen(0), i}), nullptr), 0);
}

// Wrong shapes raise the documented errors, never crash.
TEST(ParametricEquations, WrongShapes) {
  struct row {
    const char* input;
    const char* error;
  };
  const row rows[] = {
      {"parameq([1])", "Bad Argument Value"},
      {"parameq(sphere([1,2],2))", "Invalid dimension"},
      {"parameq(polygon(0,1,i))", "line2curve Error: Bad Argument Value"},
      {"is_coplanar(1)", "Bad Argument Value"},
      {"is_coplanar(0,1,i,2)", "3-d instruction Error: Bad Argument Value"},
  };
  for (const row& r : rows)
    EXPECT_NE(error_text([&] { value(r.input); }).find(r.error), std::string::npos) << r.input;
  for (const char* input : {"is_element([],[])", "is_element(1,circle(segment(x,y)))", "is_element(1,[[[]]])",
                            "is_element([1,2],segment(0,1))", "is_element(1,sphere([0,0,0],1))",
                            "is_element(point(1,2,3),circle(0,1))", "is_element(x,plane(z=0))"})
    EXPECT_NO_THROW(value(input)) << input;
}

}  // namespace parametric_equations_tests
}  // namespace zarn
