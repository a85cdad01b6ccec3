// Polygons built on a side, checked by value at seeded rational data: the
// regular polygons have equal sides and every vertex at one distance from
// their centre, lie to the left of AB (in space in the plane ABP, on P's
// side), and the special triangles and quadrilaterals pass the shape tests
// of their kind. Named vertices hold the vertices of the polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "geometry/geometric_tests.h"
#include "geometry/polygon_constructions.h"
#include "geometry/seeded_values.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
#include "values/numbers.h"

namespace zarn {
namespace polygon_constructions_test {

using seeded_values::rational;

std::string plane_point(std::mt19937& rng) { return "(" + rational(rng) + "+" + rational(rng) + "*i)"; }

std::string space_point(std::mt19937& rng) {
  return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]";
}

// The vertices of a closed polygon object, the repeated first one dropped.
vecteur vertices_of(const gen& object) {
  const gen G = pnt_geometry(object);
  EXPECT_EQ(G.type, _VECT) << text(object);
  if (G.type != _VECT || G.vect().size() < 2) return {};
  EXPECT_EQ(G.subtype, VECT_GROUP);
  EXPECT_TRUE(gen_equal(G.vect().front(), G.vect().back())) << "not closed: " << text(G);
  return vecteur(G.vect().begin(), G.vect().end() - 1);
}

// |P - Q|^2, plane or space.
gen distance2(const gen& P, const gen& Q) {
  const gen d = gen_sub(P, Q);
  return gen_geometric_dot(d, d, nullptr);
}

// The value of a real quantity, as a double.
double real_value(const gen& g) { return std::real(complex_numeric_value(g)); }

// a and b are equal: exactly when exact is set, else to 1e-9 relative.
void expect_same(const gen& a, const gen& b, bool exact, const std::string& what) {
  if (exact) {
    EXPECT_TRUE(geometric_vanishes(gen_sub(a, b), nullptr)) << what << ": " << text(a) << " and " << text(b);
  } else {
    const double x = real_value(a), y = real_value(b);
    EXPECT_NEAR(x, y, 1e-9 * (1 + std::abs(y))) << what;
  }
}

// The mean of the vertices.
gen centroid(const vecteur& V) {
  gen sum(0);
  for (const gen& P : V) sum = gen_add(sum, P);
  return gen_div(sum, gen(static_cast<int>(V.size())));
}

// Every side of V as long as the first, every vertex as far from the
// centroid as the first.
void expect_regular(const vecteur& V, bool exact, const std::string& what) {
  ASSERT_GE(V.size(), 3u) << what;
  const gen O = centroid(V);
  const gen side = distance2(V[0], V[1]), radius = distance2(V[0], O);
  EXPECT_FALSE(geometric_vanishes(side, nullptr)) << what;
  for (std::size_t j = 0; j < V.size(); ++j) {
    expect_same(distance2(V[j], V[(j + 1) % V.size()]), side, exact, what + " side " + std::to_string(j));
    expect_same(distance2(V[j], O), radius, exact, what + " radius " + std::to_string(j));
  }
}

// Twice the signed area of a plane polygon: positive when counterclockwise.
double signed_area2(const vecteur& V) {
  double area = 0;
  for (std::size_t j = 0; j < V.size(); ++j) {
    const std::complex<double> p = complex_numeric_value(V[j]), q = complex_numeric_value(V[(j + 1) % V.size()]);
    area += std::imag(std::conj(p) * q);
  }
  return area;
}

TEST(RegularPolygons, EqualSidesAndRadiiCounterclockwiseInThePlane) {
  std::mt19937 rng(12501);
  for (int round = 0; round < 6; ++round) {
    const std::string A = plane_point(rng), B = plane_point(rng);
    if (geometric_vanishes(eval_parsed(A + "-" + B), nullptr)) continue;
    for (int k : {3, 4, 5, 6, 8, 12}) {
      // The exact values of cos and sin at multiples of pi/k simplify for
      // these counts; the others are compared numerically.
      const bool exact = k == 3 || k == 4 || k == 6;
      const std::string call = "isopolygon(" + A + "," + B + "," + std::to_string(k) + ")";
      SCOPED_TRACE(call);
      const vecteur V = vertices_of(eval_parsed(call));
      ASSERT_EQ(V.size(), static_cast<std::size_t>(k));
      EXPECT_TRUE(gen_equal(V[0], eval_parsed(A)));
      expect_same(V[1], eval_parsed(B), true, "second vertex");
      expect_regular(V, exact, call);
      EXPECT_GT(signed_area2(V), 0);
      // From the centre A and the vertex B.
      const std::string centred = "isopolygon(" + A + "," + B + ",-" + std::to_string(k) + ")";
      const vecteur W = vertices_of(eval_parsed(centred));
      ASSERT_EQ(W.size(), static_cast<std::size_t>(k));
      expect_same(W[0], eval_parsed(B), true, "first vertex");
      expect_same(centroid(W), eval_parsed(A), exact, centred + " centre");
      expect_regular(W, exact, centred);
      EXPECT_GT(signed_area2(W), 0);
    }
    // The dedicated commands agree with isopolygon.
    for (const auto& pair : {std::make_pair("equilateral_triangle", 3), std::make_pair("square", 4),
                             std::make_pair("hexagon", 6)}) {
      const std::string call = std::string(pair.first) + "(" + A + "," + B + ")";
      const vecteur V = vertices_of(eval_parsed(call));
      const vecteur W = vertices_of(eval_parsed("isopolygon(" + A + "," + B + "," + std::to_string(pair.second) + ")"));
      ASSERT_EQ(V.size(), W.size()) << call;
      for (std::size_t j = 0; j < V.size(); ++j) expect_same(V[j], W[j], true, call + " vertex " + std::to_string(j));
    }
    const vecteur S = vertices_of(eval_parsed("square(" + A + "," + B + ")"));
    ASSERT_EQ(S.size(), 4u);
    EXPECT_TRUE(quadrilateral_is_square(S[0], S[1], S[2], S[3], nullptr));
    EXPECT_EQ(parallelogram_kind(S[0], S[1], S[2], S[3], nullptr), 4);
  }
}

TEST(RegularPolygons, InSpaceInThePlaneOfTheThirdPointOnItsSide) {
  std::mt19937 rng(12502);
  int checked = 0;
  for (int round = 0; round < 8; ++round) {
    const std::string A = space_point(rng), B = space_point(rng), P = space_point(rng);
    const gen a = eval_parsed(A), u = gen_sub(eval_parsed(B), a), AP = gen_sub(eval_parsed(P), a);
    // The part of AP perpendicular to AB: P's side. P on the line AB fixes
    // no plane.
    const gen w = gen_cross_product(gen_cross_product(u, AP), u);
    if (geometric_vanishes(w, nullptr)) continue;
    ++checked;
    const std::string calls[] = {"isopolygon(" + A + "," + B + "," + P + ",4)",
                                 "isopolygon(" + A + "," + B + "," + P + ",6)",
                                 "isopolygon(" + A + "," + B + "," + P + ",3)",
                                 "isopolygon(" + A + "," + B + "," + P + ",-6)",
                                 "square(" + A + "," + B + "," + P + ")",
                                 "equilateral_triangle(" + A + "," + B + "," + P + ")",
                                 "hexagon(" + A + "," + B + "," + P + ")"};
    for (const std::string& call : calls) {
      SCOPED_TRACE(call);
      const vecteur V = vertices_of(eval_parsed(call));
      ASSERT_GE(V.size(), 3u);
      for (const gen& Q : V) {
        ASSERT_EQ(Q.subtype, VECT_POINT) << text(Q);
        EXPECT_TRUE(points_coplanar4(a, eval_parsed(B), eval_parsed(P), Q, nullptr)) << text(Q);
      }
      expect_regular(V, true, call);
      if (call.find(",-6)") != std::string::npos) {
        expect_same(centroid(V), a, true, "centre");
        continue;
      }
      expect_same(V[1], eval_parsed(B), true, "second vertex");
      // Every vertex after B on P's side of AB.
      for (std::size_t j = 2; j < V.size(); ++j)
        EXPECT_GT(real_value(gen_dot_product(gen_sub(V[j], a), w)), 0) << text(V[j]);
    }
    const vecteur S = vertices_of(eval_parsed(calls[4]));
    EXPECT_TRUE(quadrilateral_is_square(S[0], S[1], S[2], S[3], nullptr));
  }
  EXPECT_GT(checked, 4);
}

TEST(SpecialPolygons, PassTheShapeTestsOfTheirKind) {
  std::mt19937 rng(12601);
  std::uniform_int_distribution<int> sign(0, 1);
  for (int round = 0; round < 8; ++round) {
    const std::string A = plane_point(rng), B = plane_point(rng), C = plane_point(rng), k = rational(rng);
    const gen a = eval_parsed(A), b = eval_parsed(B);
    if (geometric_vanishes(gen_sub(a, b), nullptr) || geometric_vanishes(eval_parsed(k), nullptr) ||
        points_collinear(a, b, eval_parsed(C), nullptr))
      continue;
    SCOPED_TRACE(A + " " + B + " " + C + " " + k);
    // An angle that is no multiple of pi/2 gives a rhombus that is no
    // square; pi/2 a square.
    const std::string angle = sign(rng) ? "pi/3" : "-2*pi/3";
    vecteur V = vertices_of(eval_parsed("rhombus(" + A + "," + B + "," + angle + ")"));
    ASSERT_EQ(V.size(), 4u);
    EXPECT_EQ(rhombus_kind(V[0], V[1], V[2], V[3], nullptr), 1);
    EXPECT_EQ(parallelogram_kind(V[0], V[1], V[2], V[3], nullptr), 2);
    V = vertices_of(eval_parsed("rhombus(" + A + "," + B + ",pi/2)"));
    EXPECT_EQ(rhombus_kind(V[0], V[1], V[2], V[3], nullptr), 2);
    // A rectangle of ratio k is a square for k = 1 only.
    V = vertices_of(eval_parsed("rectangle(" + A + "," + B + "," + k + ")"));
    ASSERT_EQ(V.size(), 4u);
    const bool unit = geometric_vanishes(eval_parsed("abs(" + k + ")-1"), nullptr);
    EXPECT_EQ(rectangle_kind(V[0], V[1], V[2], V[3], nullptr), unit ? 2 : 1);
    V = vertices_of(eval_parsed("rectangle(" + A + "," + B + ",1)"));
    EXPECT_TRUE(quadrilateral_is_square(V[0], V[1], V[2], V[3], nullptr));
    // Through a point object: the side opposite AB passes through it.
    V = vertices_of(eval_parsed("rectangle(" + A + "," + B + ",point(" + C + "))"));
    ASSERT_EQ(V.size(), 4u);
    EXPECT_GE(rectangle_kind(V[0], V[1], V[2], V[3], nullptr), 1);
    EXPECT_TRUE(points_collinear(V[2], V[3], eval_parsed(C), nullptr));
    V = vertices_of(eval_parsed("parallelogram(" + A + "," + B + "," + C + ")"));
    ASSERT_EQ(V.size(), 4u);
    EXPECT_GE(parallelogram_kind(V[0], V[1], V[2], V[3], nullptr), 1);
    expect_same(V[2], eval_parsed(C), true, "third vertex");
    // Right angle at A, |AC| = |k| |AB|.
    V = vertices_of(eval_parsed("right_triangle(" + A + "," + B + "," + k + ")"));
    ASSERT_EQ(V.size(), 3u);
    EXPECT_EQ(right_angle_vertex(V[0], V[1], V[2], nullptr), 1);
    expect_same(distance2(V[0], V[2]), gen_mul(eval_parsed(k + "^2"), distance2(a, b)), true, "right_triangle");
    V = vertices_of(eval_parsed("right_triangle(" + A + "," + B + ",point(" + C + "))"));
    EXPECT_EQ(right_angle_vertex(V[0], V[1], V[2], nullptr), 1);
    // Isoceles at A: the angle at A is the one given.
    V = vertices_of(eval_parsed("isoceles_triangle(" + A + "," + B + "," + angle + ")"));
    ASSERT_EQ(V.size(), 3u);
    expect_same(distance2(V[0], V[1]), distance2(V[0], V[2]), true, "isoceles_triangle");
    expect_same(gen_div(gen_sub(V[2], a), gen_sub(b, a)), eval_parsed("exp(i*" + angle + ")"), true, "angle at A");
    V = vertices_of(eval_parsed("equilateral_triangle(" + A + "," + B + ")"));
    expect_regular(V, true, "equilateral_triangle");
  }
}

TEST(SpecialPolygons, InSpace) {
  std::mt19937 rng(12602);
  int checked = 0;
  for (int round = 0; round < 8; ++round) {
    const std::string A = space_point(rng), B = space_point(rng), P = space_point(rng), k = rational(rng);
    const gen a = eval_parsed(A), b = eval_parsed(B), p = eval_parsed(P);
    const gen u = gen_sub(b, a), w = gen_cross_product(gen_cross_product(u, gen_sub(p, a)), u);
    if (geometric_vanishes(w, nullptr) || geometric_vanishes(eval_parsed(k), nullptr)) continue;
    ++checked;
    SCOPED_TRACE(A + " " + B + " " + P + " " + k);
    vecteur V = vertices_of(eval_parsed("rectangle(" + A + "," + B + ",[" + P + "," + k + "])"));
    ASSERT_EQ(V.size(), 4u);
    EXPECT_GE(rectangle_kind(V[0], V[1], V[2], V[3], nullptr), 1);
    expect_same(distance2(V[0], V[3]), gen_mul(eval_parsed(k + "^2"), distance2(a, b)), true, "|AD|");
    EXPECT_TRUE(points_coplanar4(a, b, p, V[2], nullptr));
    // Towards P for k > 0.
    EXPECT_GT(real_value(gen_mul(eval_parsed(k), gen_dot_product(gen_sub(V[3], a), w))), 0);
    // A point alone: |AD| = |AP|.
    V = vertices_of(eval_parsed("rectangle(" + A + "," + B + "," + P + ")"));
    EXPECT_GE(rectangle_kind(V[0], V[1], V[2], V[3], nullptr), 1);
    expect_same(distance2(V[0], V[3]), distance2(a, p), true, "|AD| = |AP|");
    V = vertices_of(eval_parsed("right_triangle(" + A + "," + B + ",[" + P + "," + k + "])"));
    EXPECT_EQ(right_angle_vertex(V[0], V[1], V[2], nullptr), 1);
    // The rhombus by an angle in the plane ABP, and towards P alone.
    V = vertices_of(eval_parsed("rhombus(" + A + "," + B + ",[" + P + ",pi/3])"));
    ASSERT_EQ(V.size(), 4u);
    EXPECT_EQ(rhombus_kind(V[0], V[1], V[2], V[3], nullptr), 1);
    EXPECT_TRUE(points_coplanar4(a, b, p, V[3], nullptr));
    V = vertices_of(eval_parsed("rhombus(" + A + "," + B + "," + P + ")"));
    EXPECT_GE(rhombus_kind(V[0], V[1], V[2], V[3], nullptr), 1);
    EXPECT_TRUE(points_collinear(a, p, V[3], nullptr));
    V = vertices_of(eval_parsed("isoceles_triangle(" + A + "," + B + ",[" + P + ",pi/2])"));
    EXPECT_EQ(right_angle_vertex(V[0], V[1], V[2], nullptr), 1);
    expect_same(distance2(V[0], V[1]), distance2(V[0], V[2]), true, "isoceles_triangle");
    V = vertices_of(eval_parsed("parallelogram(" + A + "," + B + "," + P + ")"));
    EXPECT_GE(parallelogram_kind(V[0], V[1], V[2], V[3], nullptr), 1);
  }
  EXPECT_GT(checked, 4);
}

// The names hold the constructed vertices, in the order of the polygon;
// one bad name and nothing is stored.
TEST(NamedVertices, HoldTheVerticesInOrderOrNothing) {
  eval_context ctx;
  const struct {
    const char* call;
    std::size_t first;  // index of the first constructed vertex
  } cases[] = {
      {"square(1/2+i/3,2-i,N1,N2)", 2},
      {"hexagon(0,1+i,N1,N2,N3,N4)", 2},
      {"equilateral_triangle(1,i,N1)", 2},
      {"square([0,0,0],[1,2,3],[1,0,0],N1,N2)", 2},
      {"rhombus(0,2+i,pi/3,N1,N2)", 2},
      {"rectangle(0,2+i,3/2,N1,N2)", 2},
      {"right_triangle(0,2+i,3/2,N1)", 2},
      {"isoceles_triangle(0,2+i,pi/5,N1)", 2},
      {"parallelogram(0,2+i,3,N1)", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const gen result = eval_parsed(c.call, &ctx);
    ASSERT_EQ(result.type, _VECT) << text(result);
    const vecteur V = vertices_of(result.vect()[0]);
    const std::size_t names = result.vect().size() - 1;
    ASSERT_EQ(names, V.size() - c.first);
    for (std::size_t j = 0; j < names; ++j) {
      const gen stored = eval_parsed("N" + std::to_string(j + 1), &ctx);
      EXPECT_TRUE(gen_equal(pnt_geometry(stored), V[c.first + j])) << text(stored);
      EXPECT_TRUE(gen_equal(pnt_geometry(result.vect()[j + 1]), V[c.first + j]));
    }
    eval_parsed("purge(N1,N2,N3,N4)", &ctx);
  }
  // The second name is no name: the first is not stored either.
  for (const char* call : {"square(0,1,M1,pi)", "rectangle(0,2,1/2,M1,M1+1)", "hexagon(0,1,M1,M2,M3,4)",
                           "rhombus(0,1,pi/2,M1,sin)"}) {
    EXPECT_EQ(error_text([&] { eval_parsed(call, &ctx); }), "Bad Argument Value") << call;
    EXPECT_EQ(text(eval_parsed("M1", &ctx)), "M1") << call;
  }
}

}  // namespace polygon_constructions_test
}  // namespace zarn
