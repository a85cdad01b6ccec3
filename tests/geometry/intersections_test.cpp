// Where lines, half-lines and segments meet each other, circles and
// spheres: every point found lies on both objects, the count follows the
// sign of the discriminant (a tangent gives two equal points), parallel
// carriers give [] or the common part, and wrong shapes raise errors.
#include "geometry/intersections.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "geometry/parametric_equations.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace intersections_tests {

gen value(const std::string& s) { return eval_parsed(s); }
gen geometry(const std::string& s) { return pnt_geometry(value(s)); }

std::string rational(std::mt19937& rng, int lo = -9, int hi = 9) {
  std::uniform_int_distribution<int> num(lo, hi), den(1, 5);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

std::string complex_text(std::mt19937& rng) { return "(" + rational(rng) + "+" + rational(rng) + "*i)"; }

std::string space_text(std::mt19937& rng) {
  return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]";
}

bool equal_points(const gen& a, const gen& b) { return text(value("simplify(" + text(a) + "-(" + text(b) + "))")) == "0"; }

void two_points(std::mt19937& rng, std::string& A, std::string& B) {
  do {
    A = complex_text(rng);
    B = complex_text(rng);
  } while (equal_points(value(A), value(B)));
}

// The geometries of the objects found, as one printed list.
std::string geometries(const vecteur& found) {
  vecteur g;
  for (const gen& object : found) g.push_back(pnt_geometry(object));
  return text(g);
}

const short kinds[] = {VECT_LINE, VECT_HALFLINE, VECT_GROUP};

gen two_point(const gen& A, const gen& B, short kind) { return gen_from_vecteur(vecteur{A, B}, kind); }

// Crossing carriers: the lines meet in exactly one point, on both lines;
// half-lines and segments keep it exactly when it lies on both of them.
TEST(LineLineIntersection, CrossingCarriersAtRandom) {
  std::mt19937 rng(1041);
  int crossings = 0, kept = 0;
  for (int round = 0; round < 8; ++round) {
    std::string a, b, c, d;
    two_points(rng, a, b);
    two_points(rng, c, d);
    const gen A = value(a), B = value(b), C = value(c), D = value(d);
    if (line_pair_parallel_test(gen_from_vecteur(vecteur{A, B}), gen_from_vecteur(vecteur{C, D}), nullptr) != 0) continue;
    const vecteur lines = line_line_intersection(A, B, C, D, VECT_LINE, VECT_LINE, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    ++crossings;
    const gen P = pnt_geometry(lines[0]);
    for (short kind1 : kinds)
      for (short kind2 : kinds) {
        SCOPED_TRACE(a + " " + b + " " + c + " " + d + " kinds " + std::to_string(kind1) + " " +
                     std::to_string(kind2));
        const gen first = two_point(A, B, kind1), second = two_point(C, D, kind2);
        const vecteur found = line_line_intersection(A, B, C, D, kind1, kind2, nullptr);
        const bool on_both = point_on_object(P, first, nullptr) && point_on_object(P, second, nullptr);
        ASSERT_EQ(found.size(), on_both ? 1u : 0u);
        if (on_both) { EXPECT_TRUE(equal_points(pnt_geometry(found[0]), P)); }
        kept += on_both;
      }
  }
  EXPECT_GE(crossings, 6);
  // Some segment or half-line pairs keep the point, some lose it.
  EXPECT_GT(kept, crossings);
  EXPECT_LT(kept, 9 * crossings);
}

// Each form against its expected meeting, printed as geometries.
TEST(LineLineIntersection, Forms) {
  struct row {
    const char *A, *B, *C, *D;
    short kind1, kind2;
    const char* expected;
  };
  const row rows[] = {
      {"0", "2", "1-i", "1+i", VECT_GROUP, VECT_GROUP, "[1]"},
      {"0", "2", "3-i", "3+i", VECT_GROUP, VECT_GROUP, "[]"},
      {"0", "2", "3-i", "3+i", VECT_LINE, VECT_LINE, "[3]"},
      {"0", "1", "-1-i", "-1+i", VECT_HALFLINE, VECT_LINE, "[]"},
      {"0", "1", "-1-i", "-1+i", VECT_LINE, VECT_LINE, "[-1]"},
      // Parallel carriers: distinct ones never meet.
      {"0", "1", "i", "1+i", VECT_LINE, VECT_LINE, "[]"},
      {"0", "1+i", "1", "2+i", VECT_GROUP, VECT_LINE, "[]"},
      // One carrier: the common part.
      {"0", "1", "2", "3", VECT_LINE, VECT_LINE, "[line[0,1]]"},
      {"0", "2", "1", "3", VECT_GROUP, VECT_GROUP, "[group[1,2]]"},
      {"0", "2", "3", "1", VECT_GROUP, VECT_GROUP, "[group[1,2]]"},
      {"0", "1", "1", "2", VECT_GROUP, VECT_GROUP, "[1]"},
      {"0", "1", "2", "3", VECT_GROUP, VECT_GROUP, "[]"},
      {"0", "1", "2", "1", VECT_HALFLINE, VECT_HALFLINE, "[group[0,2]]"},
      {"0", "1", "0", "-1", VECT_HALFLINE, VECT_HALFLINE, "[0]"},
      {"0", "1", "-1", "-2", VECT_HALFLINE, VECT_HALFLINE, "[]"},
      {"0", "1", "3", "5", VECT_HALFLINE, VECT_HALFLINE, "[halfline[3,4]]"},
      {"0", "-1", "-3", "-5", VECT_HALFLINE, VECT_HALFLINE, "[halfline[-3,-4]]"},
      {"0", "1", "-3", "5", VECT_HALFLINE, VECT_LINE, "[halfline[0,1]]"},
      {"1+i", "3+3*i", "0", "2+2*i", VECT_LINE, VECT_GROUP, "[group[0,2+2*i]]"},
      {"2*i", "2*i+1", "5+2*i", "4+2*i", VECT_LINE, VECT_HALFLINE, "[halfline[5+2*i,4+2*i]]"},
      // An object reduced to one point.
      {"1", "1", "0", "2", VECT_GROUP, VECT_GROUP, "[1]"},
      {"3", "3", "0", "2", VECT_GROUP, VECT_GROUP, "[]"},
      {"0", "2", "i", "i", VECT_LINE, VECT_GROUP, "[]"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.A) + " " + r.B + " " + r.C + " " + r.D);
    const vecteur found =
        line_line_intersection(value(r.A), value(r.B), value(r.C), value(r.D), r.kind1, r.kind2, nullptr);
    EXPECT_EQ(geometries(found), r.expected);
    // Whatever is found lies on both objects.
    for (const gen& object : found) {
      const gen g = pnt_geometry(object);
      const gen probe = g.type == _VECT ? g.vect().front() : g;
      EXPECT_TRUE(point_on_object(probe, two_point(value(r.A), value(r.B), r.kind1), nullptr));
      EXPECT_TRUE(point_on_object(probe, two_point(value(r.C), value(r.D), r.kind2), nullptr));
    }
  }
}

// Random lines and circles: the number of points follows the sign of r^2 -
// dist^2 (the distance from the centre to the line), each point lies on
// both objects; tangents built from rational points of the circle give
// two equal points, the point of contact.
TEST(LineCircleIntersection, DiscriminantAndMembershipAtRandom) {
  std::mt19937 rng(1042);
  int counts[3] = {0, 0, 0};
  for (int round = 0; round < 12; ++round) {
    std::string a, b;
    two_points(rng, a, b);
    const std::string c = complex_text(rng), r = rational(rng, 1, 12);
    const bool tangent = round % 3 == 0;
    std::string T;
    if (tangent) {
      // A tangent at the rational point T = c + r w of the circle.
      const std::string s = rational(rng), w = "((1-" + s + "^2+2*i*" + s + ")/(1+" + s + "^2))";
      T = "(" + c + "+" + r + "*" + w + ")";
      a = "(" + T + "-" + rational(rng, 1, 5) + "*i*" + w + ")";
      b = "(" + T + "+" + rational(rng, 1, 5) + "*i*" + w + ")";
    }
    const std::string circle = "circle(" + c + "," + r + ")";
    SCOPED_TRACE("line(" + a + "," + b + ") " + circle);
    const std::string discriminant =
        "sign(normal(" + r + "^2-im((" + c + "-" + a + ")*conj(" + b + "-" + a + "))^2/abs(" + b + "-" + a + ")^2))";
    const std::string sign = text(value(discriminant));
    if (tangent) { EXPECT_EQ(sign, "0"); }
    const gen circle_geometry = geometry(circle);
    const vecteur on_line =
        line_circle_intersection(two_point(value(a), value(b), VECT_LINE), circle_geometry, nullptr);
    ASSERT_EQ(on_line.size(), sign == "-1" ? 0u : 2u);
    ++counts[sign == "-1" ? 0 : sign == "0" ? 1 : 2];
    if (sign == "0") {
      EXPECT_TRUE(equal_points(pnt_geometry(on_line[0]), pnt_geometry(on_line[1])));
      if (tangent) { EXPECT_TRUE(equal_points(pnt_geometry(on_line[0]), value(T))); }
    }
    if (sign == "1") { EXPECT_FALSE(equal_points(pnt_geometry(on_line[0]), pnt_geometry(on_line[1]))); }
    for (short kind : kinds) {
      const gen line = two_point(value(a), value(b), kind);
      const vecteur found = line_circle_intersection(line, circle_geometry, nullptr);
      std::size_t expected = 0;
      for (const gen& P : on_line) expected += point_on_object(pnt_geometry(P), line, nullptr) ? 1 : 0;
      EXPECT_EQ(found.size(), expected);
      for (const gen& P : found) {
        EXPECT_TRUE(point_on_object(pnt_geometry(P), line, nullptr)) << text(P);
        EXPECT_TRUE(point_on_object(pnt_geometry(P), circle_geometry, nullptr)) << text(P);
      }
    }
  }
  // The seeds reach secants, tangents and lines that miss.
  EXPECT_GT(counts[0], 0);
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
}

// Random lines in space and spheres: as for circles, with the distance
// from the centre to the line by Pythagoras.
TEST(LineCircleIntersection, SpheresAtRandom) {
  std::mt19937 rng(1043);
  int secants = 0;
  for (int round = 0; round < 6; ++round) {
    std::string a, b;
    do {
      a = space_text(rng);
      b = space_text(rng);
    } while (text(value("normal(" + a + "-" + b + ")")) == "[0,0,0]");
    const std::string c = space_text(rng), r = rational(rng, 1, 15);
    const std::string sphere = "sphere(" + c + "," + r + ")";
    SCOPED_TRACE("line(" + a + "," + b + ") " + sphere);
    const std::string ca = "(" + a + "-" + c + ")", u = "(" + b + "-" + a + ")";
    const std::string sign = text(value("sign(normal(" + r + "^2-dot(" + ca + "," + ca + ")+dot(" + ca + "," + u +
                                        ")^2/dot(" + u + "," + u + ")))"));
    const gen sphere_geometry = geometry(sphere);
    secants += sign == "1";
    for (short kind : kinds) {
      const gen line = two_point(value(a), value(b), kind);
      const vecteur found = line_circle_intersection(line, sphere_geometry, nullptr);
      if (kind == VECT_LINE) { EXPECT_EQ(found.size(), sign == "-1" ? 0u : 2u); }
      for (const gen& P : found) {
        EXPECT_TRUE(point_on_object(pnt_geometry(P), line, nullptr)) << text(P);
        EXPECT_TRUE(point_on_object(pnt_geometry(P), sphere_geometry, nullptr)) << text(P);
      }
    }
  }
  EXPECT_GT(secants, 0);
  EXPECT_LT(secants, 6);
}

TEST(LineCircleIntersection, Forms) {
  struct row {
    const char *A, *B;
    short kind;
    const char *circle, *expected;
  };
  const row rows[] = {
      {"-2", "2", VECT_LINE, "circle(0,1)", "[1,-1]"},
      {"0", "2", VECT_GROUP, "circle(0,1)", "[1]"},
      {"0", "2", VECT_HALFLINE, "circle(0,1)", "[1]"},
      {"2*i", "1+2*i", VECT_LINE, "circle(0,1)", "[]"},
      {"i", "1+i", VECT_LINE, "circle(0,1)", "[i,i]"},
      {"3", "4", VECT_HALFLINE, "circle(0,1)", "[]"},
      {"1", "1", VECT_LINE, "circle(0,1)", "[1]"},
      {"2", "2", VECT_LINE, "circle(0,1)", "[]"},
      // Points of space, as every construction makes them (not plain lists).
      {"[0,0,-5]", "[0,0,5]", VECT_LINE, "sphere([0,0,0],3)", "[point[0,0,3],point[0,0,-3]]"},
      {"[0,0,0]", "[0,0,5]", VECT_GROUP, "sphere([0,0,0],3)", "[point[0,0,3]]"},
      {"[3,0,-1]", "[3,0,1]", VECT_LINE, "sphere([0,0,0],3)", "[point[3,0,0],point[3,0,0]]"},
      {"[4,0,-1]", "[4,0,1]", VECT_LINE, "sphere([0,0,0],3)", "[]"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.A) + " " + r.B + " " + r.circle);
    EXPECT_EQ(geometries(line_circle_intersection(two_point(value(r.A), value(r.B), r.kind), geometry(r.circle),
                                                  nullptr)),
              r.expected);
  }
}

// Of the candidates, those on the covered part of the line, as given.
TEST(FilterPointsByLineKind, KeepsCoveredCandidatesInOrder) {
  const vecteur candidates{value("-1"), value("point(1/2)"), value("2"), value("0"), value("1")};
  EXPECT_EQ(text(filter_points_by_line_kind(gen(0), gen(1), VECT_LINE, candidates, nullptr)), text(candidates));
  EXPECT_EQ(geometries(filter_points_by_line_kind(gen(0), gen(1), VECT_HALFLINE, candidates, nullptr)),
            "[1/2,2,0,1]");
  EXPECT_EQ(geometries(filter_points_by_line_kind(gen(0), gen(1), VECT_GROUP, candidates, nullptr)), "[1/2,0,1]");
  // An undecidable sign keeps the candidate.
  EXPECT_EQ(geometries(filter_points_by_line_kind(gen(0), gen(1), VECT_GROUP, vecteur{value("a")}, nullptr)), "[a]");
}

TEST(LineCircleIntersection, WrongShapes) {
  const gen circle = geometry("circle(0,1)"), sphere = geometry("sphere([0,0,0],1)");
  const gen space_line = geometry("line([0,0,0],[1,1,1])"), plane_line = geometry("line(0,1)");
  EXPECT_EQ(error_text([&] { line_circle_intersection(space_line, circle, nullptr); }),
            "3-d line/2-d circle Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { line_circle_intersection(plane_line, sphere, nullptr); }),
            "2-d line/sphere Error: Bad Argument Value");
  EXPECT_NE(error_text([&] { line_circle_intersection(gen(1), circle, nullptr); }), "<no error>");
  EXPECT_NE(error_text([&] { line_circle_intersection(plane_line, gen(1), nullptr); }), "<no error>");
  EXPECT_NE(error_text([&] { line_circle_intersection(plane_line, plane_line, nullptr); }), "<no error>");
  EXPECT_NE(error_text([&] { line_circle_intersection(two_point(gen(0), value("[1,0,0]"), VECT_LINE), sphere, nullptr); }),
            "<no error>");
  // A radius whose comparison with the distance cannot be decided.
  EXPECT_NE(error_text([&] { line_circle_intersection(plane_line, geometry("circle(2*i,r)"), nullptr); })
                .find("Unable to check sign"),
            std::string::npos);
}

}  // namespace intersections_tests
}  // namespace zarn
