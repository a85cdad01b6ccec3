// Distances checked against an outside oracle: on seeded rational data the
// squared distances of points, lines, half-lines, segments, circles,
// planes, spheres and space lines agree with those that SymPy's geometry
// gives (Point, Line, Ray, Segment, Circle, Plane, Line3D and their 3-D
// kinds). One python3 run checks every case; skipped without python3 or
// SymPy.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/python_oracle.h"
#include "test_util.h"

namespace zarn {
namespace distances_oracle_tests {

// A rational number written for both sides.
struct rational_text {
  // Both strings spell the same value. The engine form keeps its parentheses so that a fraction
  // stays whole inside a product such as (-3/2)*i, and the Python form goes through Rational
  // because a bare -3/2 would be a float there.
  std::string engine, python;
};

// The numerator lies in lo..hi and the denominator in 1..3. The fraction is written unreduced, so
// 2/2 and 1/1 are different texts for one value.
rational_text rational(std::mt19937& rng, int lo = -6, int hi = 6) {
  std::uniform_int_distribution<int> num(lo, hi), den(1, 3);
  // The two initialisers run left to right, so the numerator takes its draw before the
  // denominator. Swapping them changes the cases that a seed gives.
  const int p = num(rng), q = den(rng);
  return {"(" + std::to_string(p) + "/" + std::to_string(q) + ")",
          "Rational(" + std::to_string(p) + "," + std::to_string(q) + ")"};
}

struct point_text {
  std::string engine, python;  // the affix or coordinate list; Point(...) / Point3D(...)
};

// The coordinates are drawn in separate declarators, x before y, which keeps the order of the
// draws fixed. Two rational() calls as operands of one expression would leave that order to the
// compiler.
point_text plane_point(std::mt19937& rng) {
  const rational_text x = rational(rng), y = rational(rng);
  return {"(" + x.engine + "+" + y.engine + "*i)", "Point(" + x.python + "," + y.python + ")"};
}

// The engine text is a bare coordinate list. It serves as it stands inside line(...), plane(...)
// or sphere(...), while the cases that measure from a single space point wrap it in point(...).
point_text space_point(std::mt19937& rng) {
  const rational_text x = rational(rng), y = rational(rng), z = rational(rng);
  return {"[" + x.engine + "," + y.engine + "," + z.engine + "]",
          "Point3D(" + x.python + "," + y.python + "," + z.python + ")"};
}

struct oracle_case {
  // Squared on this side only: check() in the Python prelude squares the oracle's distance before
  // comparing, so an entry that holds the same quantity on both sides would fail.
  std::string engine;  // evaluates to the squared distance
  std::string python;  // evaluates to the distance
};

// Two distinct points.
template <class F>
void two_points(std::mt19937& rng, F make, point_text& A, point_text& B) {
  do {
    A = make(rng);
    B = make(rng);
  } while (A.engine == B.engine);
}

// Each of the 4 rounds gives 19 cases, 10 in the plane and 9 in space, and two fixed ones follow,
// 78 in all. One generator feeds every draw, so an added, removed or moved draw changes the random
// cases after it.
std::vector<oracle_case> generate_cases() {
  std::mt19937 rng(14132);
  std::vector<oracle_case> cases;
  const char* const plane_kinds[][2] = {{"line", "Line"}, {"half_line", "Ray"}, {"segment", "Segment"}};
  const char* const space_kinds[][2] = {{"line", "Line3D"}, {"half_line", "Ray3D"}, {"segment", "Segment3D"}};
  // Radii run from 1/2 to 5 and cannot be 0, so no circle or sphere shrinks to a point.
  std::uniform_int_distribution<int> radius_numerator(1, 5), radius_denominator(1, 2);
  // Captures by reference so that it advances the shared generator and distributions; a copied
  // generator would repeat the same radius at each call.
  const auto radius = [&](rational_text& r) {
    const int p = radius_numerator(rng), q = radius_denominator(rng);
    r = {"(" + std::to_string(p) + "/" + std::to_string(q) + ")",
         "Rational(" + std::to_string(p) + "," + std::to_string(q) + ")"};
  };
  for (int round = 0; round < 4; ++round) {
    point_text P = plane_point(rng), Q = plane_point(rng), A, B, C, D;
    cases.push_back({"distance2(" + P.engine + "," + Q.engine + ")", P.python + ".distance(" + Q.python + ")"});
    for (const auto& kind : plane_kinds) {
      two_points(rng, plane_point, A, B);
      // A fresh P for each kind, so the line, half-line and segment cases do not share their
      // point.
      P = plane_point(rng);
      cases.push_back({"distance2(" + P.engine + "," + kind[0] + "(" + A.engine + "," + B.engine + "))",
                       std::string(kind[1]) + "(" + A.python + "," + B.python + ").distance(" + P.python + ")"});
      // Against a circle: 0 when they meet, else from the nearest point
      // outside or the farthest inside.
      C = plane_point(rng);
      rational_text r;
      radius(r);
      // Named once because linear_circle() needs the object itself: it asks for its intersection
      // with the circle, its distance to the centre and, within the disc, its defining points.
      const std::string object = std::string(kind[1]) + "(" + A.python + "," + B.python + ")";
      const std::string circle = "Circle(" + C.python + "," + r.python + ")";
      // The leading std::string is needed: "distance2(" and kind[0] are both character pointers,
      // which cannot be added.
      cases.push_back({std::string("distance2(") + kind[0] + "(" + A.engine + "," + B.engine + "),circle(" + C.engine +
                           "," + r.engine + "))",
                       "linear_circle(" + object + "," + circle + ")"});
    }
    // Point and circle, two circles.
    C = plane_point(rng);
    D = plane_point(rng);
    rational_text r1, r2;
    radius(r1);
    radius(r2);
    P = plane_point(rng);
    // The absolute value covers both sides of the circle: with radius 3, a point at 5 from the
    // centre and one at 1 from it are both at distance 2.
    cases.push_back({"distance2(" + P.engine + ",circle(" + C.engine + "," + r1.engine + "))",
                     "Abs(" + P.python + ".distance(" + C.python + ")-" + r1.python + ")"});
    cases.push_back(
        {"distance2(circle(" + C.engine + "," + r1.engine + "),circle(" + D.engine + "," + r2.engine + "))",
         "two_circles(Circle(" + C.python + "," + r1.python + "),Circle(" + D.python + "," + r2.python + "))"});
    // Two segments.
    two_points(rng, plane_point, A, B);
    // C and D held the circle centres until here and are now the ends of the second segment; the
    // circle cases have already copied their texts.
    two_points(rng, plane_point, C, D);
    cases.push_back(
        {"distance2(segment(" + A.engine + "," + B.engine + "),segment(" + C.engine + "," + D.engine + "))",
         "two_segments(Segment(" + A.python + "," + B.python + "),Segment(" + C.python + "," + D.python + "))"});
    // Space: a point and a plane through three points, a sphere, the
    // space lines; a line against a plane; two lines.
    point_text E, F, G, X = space_point(rng);
    // Pairwise different texts still allow three points on one line. Such a draw stays in the
    // list: plane_or_none() then gives None, for which check() wants the engine to answer undef.
    do {
      E = space_point(rng);
      F = space_point(rng);
      G = space_point(rng);
    } while (E.engine == F.engine || F.engine == G.engine || E.engine == G.engine);
    const std::string plane_engine = "plane(" + E.engine + "," + F.engine + "," + G.engine + ")";
    const std::string plane_python = "Plane(" + E.python + "," + F.python + "," + G.python + ")";
    // The distance is passed as a lambda so that the Plane is built only after the collinearity
    // test, since SymPy raises an error for a plane through collinear points.
    cases.push_back(
        {"distance2(point(" + X.engine + ")," + plane_engine + ")",
         "plane_or_none(" + E.python + "," + F.python + "," + G.python + ",lambda p: p.distance(" + X.python + "))"});
    // r1 is drawn anew as the sphere's radius, and E, one of the plane's points, serves as its
    // centre.
    radius(r1);
    cases.push_back({"distance2(point(" + X.engine + "),sphere(" + E.engine + "," + r1.engine + "))",
                     "Abs(" + X.python + ".distance(" + E.python + ")-" + r1.python + ")"});
    for (const auto& kind : space_kinds) {
      point_text S, T;
      two_points(rng, space_point, S, T);
      X = space_point(rng);
      const std::string object_engine = std::string(kind[0]) + "(" + S.engine + "," + T.engine + ")";
      const std::string object_python = std::string(kind[1]) + "(" + S.python + "," + T.python + ")";
      cases.push_back(
          {"distance2(point(" + X.engine + ")," + object_engine + ")", object_python + ".distance(" + X.python + ")"});
      // The plane is the round's single one, so all three kinds of object are measured against the
      // same E, F and G.
      cases.push_back({std::string("distance2(") + object_engine + "," + plane_engine + ")",
                       "plane_or_none(" + E.python + "," + F.python + "," + G.python + ",lambda p: p.distance(" +
                           object_python + "))"});
    }
    point_text S, T, U, V;
    two_points(rng, space_point, S, T);
    two_points(rng, space_point, U, V);
    cases.push_back({"distance2(line(" + S.engine + "," + T.engine + "),line(" + U.engine + "," + V.engine + "))",
                     "Line3D(" + S.python + "," + T.python + ").distance(Line3D(" + U.python + "," + V.python + "))"});
  }
  // A segment across a circle and parallel space lines.
  cases.push_back({"distance2(segment(-2,2),circle(0,1))", "0"});
  // Both lines have direction (1,2,3) and are offset by v = (1,1,1), so the squared distance is
  // |v|^2 - (v.d)^2/|d|^2 = 3 - 36/14 = 3/7.
  cases.push_back({"distance2(line([0,0,0],[1,2,3]),line([1,1,1],[2,3,4]))",
                   "Line3D(Point3D(0,0,0),Point3D(1,2,3)).distance(Line3D(Point3D(1,1,1),Point3D(2,3,4)))"});
  return cases;
}

// The oracle's helpers for what SymPy has no distance of: a linear object
// and a circle, two circles, two segments. Each decides meeting with
// SymPy's intersection.
const char* const python_prelude = R"(import sys
from sympy import *
from sympy.geometry import *

def linear_circle(o, c):
    if o.intersection(c):
        return 0
    d = o.distance(c.center)
    if d > c.radius:
        return d - c.radius
    # Within the disc: a segment, from its farther end.
    return c.radius - Max(*[p.distance(c.center) for p in o.points])

def two_circles(c1, c2):
    d = c1.center.distance(c2.center)
    if d == 0 and c1.radius == c2.radius:
        return 0
    if c1.intersection(c2):
        return 0
    if d > c1.radius + c2.radius:
        return d - c1.radius - c2.radius
    return Abs(c1.radius - c2.radius) - d

def two_segments(s1, s2):
    if s1.intersection(s2):
        return 0
    return Min(*([s2.distance(p) for p in s1.points] + [s1.distance(p) for p in s2.points]))

def plane_or_none(a, b, c, f):
    if Point3D.are_collinear(a, b, c):
        return None
    return f(Plane(a, b, c))

bad = 0
def check(k, engine, oracle):
    global bad
    if oracle is None:
        ok = engine == 'undef'
    else:
        try:
            e = sympify(engine.replace('^', '**'))
            diff = e - Integer(oracle)**2 if isinstance(oracle, int) else e - oracle**2
            ok = simplify(diff) == 0 or abs(N(diff, 30)) < 1e-9
        except Exception as x:
            ok = False
    if not ok:
        bad += 1
        print('case %d: engine %s, oracle %s' % (k, engine, None if oracle is None else oracle**2))
)";

// The engine evaluates the cases in this process and its answers are written into one script, so
// SymPy is loaded for a single checking run instead of once per case.
TEST(DistancesOracle, SquaredDistancesAgreeWithSympy) {
  if (!sympy_available()) GTEST_SKIP() << "python3 with SymPy is not installed";
  const std::vector<oracle_case> cases = generate_cases();
  std::ostringstream script;
  script << python_prelude;
  int undecided = 0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const std::string engine = eval_text(cases[k].engine);
    SCOPED_TRACE(cases[k].engine);
    // An expectation, not an assertion: the loop goes on after an engine error, so one run reports
    // all of them.
    EXPECT_EQ(engine.find("Error"), std::string::npos) << engine;
    if (engine == "undef") ++undecided;
    // The engine's answer is quoted, since check() compares it with 'undef' and turns ^ into **
    // before parsing. The oracle expression is bare and Python evaluates it before entering
    // check(), outside its try block, so an exception there ends the script.
    script << "check(" << k << ", '" << engine << "', " << cases[k].python << ")\n";
  }
  // The exit status tells whether a case disagreed, and the disagreeing cases are printed by
  // check() itself.
  script << "print('checked %d' % " << cases.size() << ")\nsys.exit(1 if bad else 0)\n";
  // Only planes through collinear draws may be undefined.
  EXPECT_LE(undecided, 2);
  std::string out;
  EXPECT_EQ(run_python_program(script.str(), out), 0) << out;
  // The total is written into the script as a constant, so finding it shows that the last line was
  // reached; it is not a count kept by check().
  EXPECT_NE(out.find("checked " + std::to_string(cases.size())), std::string::npos) << out;
}

}  // namespace distances_oracle_tests
}  // namespace zarn
