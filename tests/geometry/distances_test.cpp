// Distances and the meeting of space lines: a found meeting point lies on
// both objects, skew and parallel lines give nothing, the kinds of the
// objects keep a point only inside them. Distances are checked by value:
// the nearest point that the projection parameter gives is on the object
// at the distance found, and no sampled point of the objects is nearer.
#include "geometry/distances.h"
#include "geometry/seeded_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace distances_tests {

using seeded_values::rational;

gen value(const std::string& s) { return eval_parsed(s); }
std::string eval(const std::string& s) { return text(value(s)); }

std::string point3(std::mt19937& rng) { return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]"; }

const short kinds[] = {VECT_LINE, VECT_HALFLINE, VECT_GROUP};

// Lines through a common point M: A = M + a d, B = M + b d with rational a,
// b, so the parameter of M along A + t (B - A) is -a/(b - a); the point is
// kept exactly when that parameter lies in the object's range.
TEST(Lines3dIntersection, MeetingLinesAtRandom) {
  std::mt19937 rng(14132);
  int kept = 0, dropped = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string M = point3(rng), d1 = point3(rng), d2 = point3(rng);
    if (eval("cross(" + d1 + "," + d2 + ")") == "[0,0,0]") continue;
    const std::string a1 = rational(rng), b1 = rational(rng), a2 = rational(rng), b2 = rational(rng);
    if (eval(a1 + "-" + b1) == "0" || eval(a2 + "-" + b2) == "0") continue;
    const gen A1 = value(M + "+" + a1 + "*" + d1), B1 = value(M + "+" + b1 + "*" + d1);
    const gen A2 = value(M + "+" + a2 + "*" + d2), B2 = value(M + "+" + b2 + "*" + d2);
    const std::string t1 = eval("-" + a1 + "/(" + b1 + "-" + a1 + ")"),
                      t2 = eval("-" + a2 + "/(" + b2 + "-" + a2 + ")");
    SCOPED_TRACE(M + " " + text(A1) + text(B1) + text(A2) + text(B2));
    for (short k1 : kinds)
      for (short k2 : kinds) {
        const auto inside = [](const std::string& t, short kind) {
          if (kind == VECT_LINE) return true;
          if (eval(t + ">=0") != "1") return false;
          return kind == VECT_HALFLINE || eval(t + "<=1") == "1";
        };
        const vecteur found = lines3d_intersection(A1, B1, A2, B2, k1, k2, nullptr);
        if (inside(t1, k1) && inside(t2, k2)) {
          ASSERT_EQ(found.size(), 1u);
          ASSERT_TRUE(gen_is_graphic_object(found[0]));
          EXPECT_TRUE(gen_is_zero(gen_sub(value(M), pnt_geometry(found[0])))) << text(found[0]);
          EXPECT_EQ(pnt_geometry(found[0]).subtype, VECT_POINT);
          ++kept;
        } else {
          EXPECT_TRUE(found.empty());
          ++dropped;
        }
      }
    // Moved off the first line's plane with the second: skew lines.
    const gen shift = value("cross(" + d1 + "," + d2 + ")");
    EXPECT_TRUE(
        lines3d_intersection(A1, B1, gen_add(A2, shift), gen_add(B2, shift), VECT_LINE, VECT_LINE, nullptr).empty());
  }
  EXPECT_GT(kept, 10);
  EXPECT_GT(dropped, 10);
}

TEST(Lines3dIntersection, ParallelAndDegenerate) {
  const gen O = ints({0, 0, 0}), X = ints({1, 0, 0}), Y = ints({0, 1, 0});
  // Parallel and equal carriers have no common perpendicular: nothing.
  EXPECT_TRUE(lines3d_intersection(O, X, Y, gen_add(X, Y), VECT_LINE, VECT_LINE, nullptr).empty());
  EXPECT_TRUE(lines3d_intersection(O, X, X, gen_add(X, X), VECT_LINE, VECT_LINE, nullptr).empty());
  const vecteur axes = lines3d_intersection(O, X, O, Y, VECT_GROUP, VECT_GROUP, nullptr);
  ASSERT_EQ(axes.size(), 1u);
  EXPECT_EQ(text(pnt_geometry(axes[0])), "point[0,0,0]");
  // Plane points are not space lines.
  EXPECT_TRUE(lines3d_intersection(gen(0), gen(1), gen(0), value("i"), VECT_LINE, VECT_LINE, nullptr).empty());
}

double number(const gen& g) {
  const gen d = gen_evalf_double(g, 1, nullptr);
  EXPECT_EQ(d.type, _DOUBLE_) << text(g);
  return d.type == _DOUBLE_ ? d.dbl : NAN;
}

// A plane point with rational coordinates, as text and as a double.
struct sample_point {
  std::string text;
  std::complex<double> z;
};

sample_point plane_point(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-9, 9), den(1, 3);
  const int a = num(rng), b = den(rng), c = num(rng), d = den(rng);
  return {"(" + std::to_string(a) + "/" + std::to_string(b) + "+" + std::to_string(c) + "/" + std::to_string(d) + "*i)",
          {double(a) / b, double(c) / d}};
}

// The nearest point of a line, half-line or segment: A + t (B - A) with the
// parameter of the projection, moved into the object's range.
TEST(Distances, ProjectionParameterGivesTheNearestPointOfLines) {
  std::mt19937 rng(2178);
  const char* const kinds[] = {"line", "half_line", "segment"};
  for (int round = 0; round < 8; ++round) {
    const sample_point A = plane_point(rng), B = plane_point(rng), X = plane_point(rng);
    if (A.z == B.z) continue;
    for (const char* kind : kinds) {
      const std::string object = std::string(kind) + "(" + A.text + "," + B.text + ")";
      SCOPED_TRACE(object + " " + X.text);
      const gen t = object_projection_parameter(value(object), value(X.text), nullptr);
      // The foot of the perpendicular: X - F is orthogonal to B - A.
      const gen F = value("(" + A.text + ")+(" + text(t) + ")*(" + B.text + "-" + A.text + ")");
      EXPECT_EQ(eval("simplify(re((" + X.text + "-(" + text(F) + "))*conj(" + B.text + "-" + A.text + ")))"), "0");
      std::string nearest = text(t);
      if (std::string(kind) != "line" && number(t) < 0) nearest = "0";
      if (std::string(kind) == "segment" && number(t) > 1) nearest = "1";
      const gen N = value("(" + A.text + ")+(" + nearest + ")*(" + B.text + "-" + A.text + ")");
      EXPECT_EQ(eval("simplify(distance2(" + X.text + "," + object + ")-abs(" + X.text + "-(" + text(N) + "))^2)"),
                "0");
    }
  }
}

// The point at the parameter of a circle (centre + radius vector * exp(i t),
// the radius vector pointing at the angle 0) is its nearest point.
TEST(Distances, ProjectionParameterGivesTheNearestPointOfCircles) {
  std::mt19937 rng(2179);
  for (int round = 0; round < 8; ++round) {
    const sample_point P = plane_point(rng), Q = plane_point(rng), X = plane_point(rng);
    if (P.z == Q.z) continue;
    // The circle of centre P and radius vector Q, which is not real.
    const std::string circle = "circle(" + P.text + "," + Q.text + ")";
    SCOPED_TRACE(circle + " " + X.text);
    const gen t = object_projection_parameter(value(circle), value(X.text), nullptr);
    const std::complex<double> c = P.z, r = Q.z;
    const std::complex<double> foot = c + r * std::exp(std::complex<double>(0, number(t)));
    const double d2 = number(value("distance2(" + X.text + "," + circle + ")"));
    EXPECT_NEAR(d2, std::norm(foot - X.z), 1e-9);
    EXPECT_NEAR(std::sqrt(d2), std::abs(std::abs(X.z - c) - std::abs(r)), 1e-9);
  }
}

// On a curve: the distance is the one to the point at the parameter found,
// and no sampled point of the curve is nearer.
TEST(Distances, CurveDistanceIsTheSmallestOverTheCurve) {
  std::mt19937 rng(2180);
  const gen curve = pnt_geometry(value("plotparam(t+i*t^2,t=-1..1)"));
  for (int round = 0; round < 6; ++round) {
    const sample_point X = plane_point(rng);
    SCOPED_TRACE(X.text);
    const gen s = object_projection_parameter(curve, value(X.text), nullptr);
    const double u = number(s);
    EXPECT_GE(u, -1 - 1e-12);
    EXPECT_LE(u, 1 + 1e-12);
    const double d2 = number(curve_squared_distance(curve, value(X.text), nullptr));
    EXPECT_NEAR(d2, std::norm(std::complex<double>(u, u * u) - X.z), 1e-9);
    for (int k = 0; k <= 400; ++k) {
      const double v = -1 + k / 200.0;
      EXPECT_LE(d2, std::norm(std::complex<double>(v, v * v) - X.z) + 1e-12) << v;
    }
  }
  EXPECT_EQ(error_text([&] { curve_squared_distance(curve, curve, nullptr); }),
            "Distance curve/curve not implemented Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { curve_squared_distance(curve, value("circle(0,1)"), nullptr); }),
            "Distance curve/curve not implemented Error: Bad Argument Value");
}

// Edges against circles and edges: the distance is the smallest over
// sampled points of the edges (to the circle as a curve), and 0 when they
// meet.
TEST(Distances, EdgesAgainstCirclesAndEdgesBySampling) {
  std::mt19937 rng(2181);
  std::uniform_int_distribution<int> radius(1, 6);
  int zero = 0, apart = 0;
  for (int round = 0; round < 12; ++round) {
    const sample_point A = plane_point(rng), B = plane_point(rng), C = plane_point(rng), D = plane_point(rng);
    if (A.z == B.z || C.z == D.z) continue;
    const int R = radius(rng);
    const std::string segment = "segment(" + A.text + "," + B.text + ")";
    const std::string circle = "circle(" + C.text + "," + std::to_string(R) + ")";
    SCOPED_TRACE(segment + " " + circle + " " + D.text);
    const int steps = 2000;
    double to_circle = INFINITY, to_segment = INFINITY;
    for (int k = 0; k <= steps; ++k) {
      const std::complex<double> p = A.z + (B.z - A.z) * (double(k) / steps);
      to_circle = std::min(to_circle, std::abs(std::abs(p - C.z) - R));
      for (int j = 0; j <= 200; ++j) {
        const std::complex<double> q = C.z + (D.z - C.z) * (double(j) / 200);
        to_segment = std::min(to_segment, std::abs(p - q));
      }
    }
    const double d = number(value("distance(" + segment + "," + circle + ")"));
    EXPECT_LE(d, to_circle + 1e-12);
    EXPECT_NEAR(d, to_circle, 0.02);
    (d == 0 ? zero : apart) += 1;
    const double e = number(value("distance(" + segment + ",segment(" + C.text + "," + D.text + "))"));
    EXPECT_LE(e, to_segment + 1e-12);
    EXPECT_NEAR(e, to_segment, 0.05);
  }
  EXPECT_GT(zero, 1);
  EXPECT_GT(apart, 1);
}

TEST(Distances, SpaceLinesAndWrongArguments) {
  const gen x_axis = list({ints({0, 0, 0}), ints({1, 0, 0})}, VECT_LINE);
  // Skew lines: the squared length of the common perpendicular; parallel
  // ones have none.
  EXPECT_EQ(text(squared_distance(x_axis, list({ints({0, 5, 1}), ints({0, 6, 1})}, VECT_LINE), nullptr)), "1");
  EXPECT_EQ(text(squared_distance(x_axis, list({ints({0, 1, 0}), ints({1, 1, 0})}, VECT_LINE), nullptr)), "undef");
  // A space point against a whole line, whatever the kind.
  const gen P = gen_from_vecteur(ints({5, 2, 0}).vect(), VECT_POINT);
  EXPECT_EQ(text(squared_distance(P, list({ints({0, 0, 0}), ints({1, 0, 0})}, VECT_GROUP), nullptr)), "4");
  // Through the chain the segment's end is nearer.
  EXPECT_EQ(text(squared_distance_dispatch(P, list({ints({0, 0, 0}), ints({1, 0, 0})}, VECT_GROUP), nullptr)), "20");
  EXPECT_EQ(text(squared_distance(value("1+i"), value("sphere([0,0,0],1)"), nullptr)), "undef");
  EXPECT_EQ(error_text([] { object_projection_parameter(value("line(0,1)"), value("circle(0,1)"), nullptr); }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([] {
              object_projection_parameter(value("line(0,1)"), ints({1, 2}), nullptr);
            }),
            "Bad Argument Value");
  EXPECT_EQ(text(object_projection_parameter(value("point(1)"), value("2"), nullptr)), "undef");
}

TEST(Distances, Picking) {
  const gen segment = value("segment(0,1)");
  EXPECT_TRUE(point_near_object(value("0.5+0.001*i"), pnt_geometry(segment), 0.01, nullptr));
  EXPECT_FALSE(point_near_object(value("0.5+0.1*i"), pnt_geometry(segment), 0.01, nullptr));
  EXPECT_FALSE(
      point_near_object(value("[0.0,0.0,1.0]"), pnt_geometry(value("plane([0,0,1],[1,0,1],[0,1,1])")), 0.5, nullptr));
  // A sampled curve through its samples.
  EXPECT_TRUE(
      point_near_object(value("0.5+0.251*i"), pnt_geometry(value("plotparam(t+i*t^2,t=-1..1)")), 0.01, nullptr));
  const vecteur entries{value("circle(0,1)"), value("point(3)"), list({value("line(2,2+i)"), value("point(1)")})};
  EXPECT_EQ(objects_near_point(entries, value("1.002"), 0.01, nullptr), (std::vector<int>{0, 2}));
  EXPECT_EQ(objects_near_point(entries, value("2.005+5*i"), 0.01, nullptr), (std::vector<int>{2}));
  EXPECT_TRUE(objects_near_point(entries, value("a"), 0.01, nullptr).empty());
}

}  // namespace distances_tests
}  // namespace zarn
