// Harmonic conjugates, pencils, polarity, the radical axis and the power
// of a point, checked by value on seeded rational data: the conjugate of
// three collinear points makes the cross ratio -1 and the conjugate of a
// line does so on every transversal; the pole of the polar of a point is
// the point and every point of the polar is conjugate to it; the power of
// a point is the squared length of a tangent from it and the product of
// the signed chords of a line through it; the points of the radical axis
// have equal powers; lines through one point, parallels and circles of
// one pencil are recognised, and broken pencils are not.
#include "geometry/polarity.h"
#include "geometry/seeded_values.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arith/compare.h"
#include "geometry/geometry_accessors.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "values/numbers.h"

namespace zarn {
namespace polarity_tests {

using seeded_values::rational;
using seeded_values::complex_text;
using seeded_values::vanishes;

gen value(const std::string& s) { return eval_parsed(s); }

std::string geometry_text(const gen& object) { return "(" + text(pnt_geometry(object)) + ")"; }

// The two points of a line object, as texts.
std::vector<std::string> line_points(const gen& object) {
  const gen g = pnt_geometry(object);
  EXPECT_EQ(g.type, _VECT);
  if (g.type != _VECT || g.vect().size() != 2) return {"undef", "undef"};
  return {"(" + text(g.vect()[0]) + ")", "(" + text(g.vect()[1]) + ")"};
}

// The point of the line PQ at parameter t.
std::string on_line(const std::string& P, const std::string& Q, const std::string& t) {
  return "(" + P + "+" + t + "*(" + Q + "-" + P + "))";
}

// D = harmonic_conjugate(A, B, C) for C at a seeded parameter of the line
// AB: the cross ratio (A, B; C, D) is -1, and D lies on the line AB.
TEST(HarmonicConjugate, CrossRatioOfTheConjugatePointIsMinusOne) {
  std::mt19937 rng(156);
  int checked = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string A = complex_text(rng), B = complex_text(rng), t = rational(rng);
    if (vanishes(A + "-" + B) || vanishes(t + "-1/2") || vanishes(t) || vanishes(t + "-1")) continue;
    const std::string C = on_line(A, B, t);
    SCOPED_TRACE(A + " " + B + " " + C);
    const gen D = value("harmonic_conjugate(" + A + "," + B + "," + C + ")");
    ASSERT_TRUE(gen_is_graphic_object(D));
    const std::string d = geometry_text(D);
    EXPECT_TRUE(vanishes("cross_ratio(" + A + "," + B + "," + C + "," + d + ")+1")) << d;
    EXPECT_TRUE(vanishes("im((" + d + "-" + A + ")*conj(" + B + "-" + A + "))")) << d;
    // The conjugacy is symmetric: C is the conjugate of D.
    EXPECT_TRUE(vanishes(geometry_text(value("harmonic_conjugate(" + A + "," + B + "," + d + ")")) + "-" + C));
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

// Three seeded lines through O (and three seeded parallels): the
// conjugate line passes through O (is parallel), and a transversal meets
// the four lines in a harmonic division. The lines form a pencil with it.
TEST(HarmonicConjugate, ConjugateLineIsHarmonicOnATransversal) {
  std::mt19937 rng(1561);
  int checked = 0;
  for (int round = 0; round < 10; ++round) {
    const bool parallel = round % 2 == 1;
    const std::string O = complex_text(rng), u = complex_text(rng), v = complex_text(rng), w = complex_text(rng);
    if (vanishes(u) || vanishes("im(" + u + "*conj(" + v + "))") || vanishes("im(" + u + "*conj(" + w + "))") ||
        vanishes("im(" + v + "*conj(" + w + "))"))
      continue;
    // Crossing: the lines through O along u, v, w. Parallel: along u
    // through O, O + v and O + w.
    const std::string L1 = "line(" + O + "," + O + "+" + u + ")";
    const std::string L2 = parallel ? "line(" + O + "+" + v + "," + O + "+" + v + "+" + u + ")"
                                    : "line(" + O + "," + O + "+" + v + ")";
    const std::string L3 = parallel ? "line(" + O + "+" + w + "," + O + "+" + w + "+" + u + ")"
                                    : "line(" + O + "," + O + "+" + w + ")";
    SCOPED_TRACE(L1 + " " + L2 + " " + L3);
    const gen L4 = value("harmonic_conjugate(" + L1 + "," + L2 + "," + L3 + ")");
    ASSERT_TRUE(gen_is_graphic_object(L4));
    const std::string l4 = geometry_text(L4);
    if (parallel)
      EXPECT_EQ(text(value("is_parallel(" + l4 + "," + L1 + ")")), "1");
    else
      EXPECT_EQ(text(value("is_element(" + O + "," + l4 + ")")), "1");
    // A transversal along a seeded direction, through none of the points
    // where the lines meet: it meets the four lines once each.
    const std::string S = complex_text(rng);
    const std::string T = "line(" + S + "," + S + "+" + u + "*i+" + rational(rng) + ")";
    std::vector<std::string> meets;
    for (const std::string& L : {L1, L2, L3, l4}) {
      const gen found = value("inter(" + T + "," + L + ")");
      ASSERT_EQ(found.type, _VECT);
      if (found.vect().size() == 1) meets.push_back(geometry_text(found.vect()[0]));
    }
    if (meets.size() != 4 || vanishes(meets[0] + "-" + meets[1])) continue;
    EXPECT_TRUE(vanishes("cross_ratio(" + meets[0] + "," + meets[1] + "," + meets[2] + "," + meets[3] + ")+1"))
        << l4;
    EXPECT_EQ(text(value("is_conjugate(" + L1 + "," + L2 + "," + L3 + "," + l4 + ")")), "1");
    EXPECT_EQ(text(value("is_harmonic_line_bundle([" + L1 + "," + L2 + "," + L3 + "," + l4 + "])")),
              parallel ? "2" : "1");
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

// A fourth line off the common point of three concurrent ones, or not
// parallel to three parallels, breaks the pencil.
TEST(LineBundle, AFourthLineOffThePencilGivesZero) {
  std::mt19937 rng(1562);
  for (int round = 0; round < 6; ++round) {
    const std::string O = complex_text(rng), u = complex_text(rng), v = complex_text(rng);
    if (vanishes(u) || vanishes("im(" + u + "*conj(" + v + "))")) continue;
    const std::string lines = "line(" + O + "," + O + "+" + u + "),line(" + O + "," + O + "+" + v + "),line(" + O +
                              "," + O + "+" + u + "+" + v + ")";
    SCOPED_TRACE(lines);
    EXPECT_EQ(text(value("is_harmonic_line_bundle([" + lines + "])")), "1");
    EXPECT_EQ(text(value("is_harmonic_line_bundle([" + lines + ",line(" + O + "+" + u + "*i," + O + "+" + u +
                         "*i+" + v + ")])")),
              "0");
    EXPECT_EQ(line_triple_bundle_test(pnt_geometry(value("line(" + O + "," + O + "+" + u + ")")),
                                      pnt_geometry(value("line(" + O + "+" + v + "," + O + "+" + v + "+" + u + ")")),
                                      pnt_geometry(value("line(" + O + "," + O + "+" + v + ")")), nullptr),
              0);
  }
}

// pole(polar(P)) is P, the polar of the pole of a line is the line, and
// every point of the polar is conjugate to P; circles given as objects or
// as centre and complex radius vector.
TEST(Polarity, PoleOfThePolarIsThePoint) {
  std::mt19937 rng(154);
  int checked = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string c = complex_text(rng), r = complex_text(rng), P = complex_text(rng);
    if (vanishes(r) || vanishes(P + "-" + c)) continue;
    const std::string circle = round % 2 ? "circle(" + c + "," + r + ")" : c + "," + r;
    SCOPED_TRACE(circle + " " + P);
    const gen polar = value("polar(" + circle + ",point(" + P + "))");
    ASSERT_TRUE(gen_is_graphic_object(polar));
    const std::string polar_text = geometry_text(polar);
    EXPECT_TRUE(vanishes(geometry_text(value("pole(" + circle + "," + polar_text + ")")) + "-" + P));
    const std::vector<std::string> ends = line_points(polar);
    const std::string Q = on_line(ends[0], ends[1], rational(rng));
    EXPECT_TRUE(vanishes("re((" + Q + "-" + c + ")*conj(" + P + "-" + c + "))-abs(" + r + ")^2")) << Q;
    EXPECT_EQ(text(value("is_conjugate(circle(" + c + "," + r + "),point(" + P + "),point(" + Q + "))")), "1");
    EXPECT_EQ(text(value("is_conjugate(circle(" + c + "," + r + "),point(" + P + ")," + polar_text + ")")), "1");
    // The line of two seeded points: the polar of its pole is that line.
    const std::string E = complex_text(rng), F = complex_text(rng);
    if (!vanishes(E + "-" + F) && !vanishes("im((" + E + "-" + c + ")*conj(" + F + "-" + c + "))")) {
      const gen pole = value("pole(" + circle + ",line(" + E + "," + F + "))");
      const gen back = value("polar(" + circle + "," + geometry_text(pole) + ")");
      for (const std::string& X : line_points(back))
        EXPECT_EQ(text(value("is_element(point(" + X + "),line(" + E + "," + F + "))")), "1") << X;
    }
    ++checked;
  }
  EXPECT_GE(checked, 8);
}

// The power of a seeded point outside a seeded circle is the squared
// length of the tangents from it (to their points of contact), and for a
// line through the point and a point inside the circle the product of the
// signed lengths to the two meeting points.
TEST(PowerOfAPoint, TangentLengthAndChordProduct) {
  std::mt19937 rng(155);
  int tangents = 0, chords = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string c = complex_text(rng), r = rational(rng, 1, 9), P = complex_text(rng);
    const std::string circle = "circle(" + c + "," + r + ")";
    SCOPED_TRACE(circle + " " + P);
    const std::string power = text(value("powerpc(" + circle + ",point(" + P + "))"));
    EXPECT_TRUE(vanishes(power + "-(abs(" + P + "-" + c + ")^2-" + r + "^2)"));
    if (gen_is_greater(value(power), gen(0), nullptr)) {
      const gen found = value("tangent(" + circle + ",point(" + P + "))");
      ASSERT_EQ(found.type, _VECT);
      ASSERT_EQ(found.vect().size(), 2u);
      for (const gen& line : found.vect()) {
        const std::string T = line_points(line)[1];
        EXPECT_TRUE(vanishes("abs(" + T + "-" + c + ")^2-" + r + "^2")) << T;
        EXPECT_TRUE(vanishes("abs(" + T + "-" + P + ")^2-(" + power + ")")) << T;
      }
      ++tangents;
    }
    // Through a point inside the circle: two meeting points X, Y, and
    // (X - P) conj(Y - P) is the power (positive outside, where both lie on
    // one side of P; negative inside).
    const std::string inner = "(" + c + "+" + r + "*" + rational(rng, -3, 3) + "/4+" + r + "*i*" +
                              rational(rng, -3, 3) + "/4)";
    if (vanishes(inner + "-" + P)) continue;
    const gen found = value("inter(line(" + P + "," + inner + ")," + circle + ")");
    ASSERT_EQ(found.type, _VECT);
    ASSERT_EQ(found.vect().size(), 2u);
    const std::string X = geometry_text(found.vect()[0]), Y = geometry_text(found.vect()[1]);
    EXPECT_TRUE(vanishes("(" + X + "-" + P + ")*conj(" + Y + "-" + P + ")-(" + power + ")")) << X << " " << Y;
    ++chords;
  }
  EXPECT_GE(tangents, 3);
  EXPECT_GE(chords, 8);
}

// The two points of the radical axis and a seeded point on it have equal
// powers with respect to both circles; the axis is perpendicular to the
// line of the centres.
TEST(RadicalAxis, PointsOfTheAxisHaveEqualPowers) {
  std::mt19937 rng(1551);
  int checked = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string c1 = complex_text(rng), c2 = complex_text(rng), r1 = complex_text(rng), r2 = rational(rng);
    if (vanishes(c1 + "-" + c2)) continue;
    const std::string C1 = "circle(" + c1 + "," + r1 + ")", C2 = "circle(" + c2 + "," + r2 + ")";
    SCOPED_TRACE(C1 + " " + C2);
    const gen axis = value("radical_axis(" + C1 + "," + C2 + ")");
    ASSERT_TRUE(gen_is_graphic_object(axis));
    const std::vector<std::string> ends = line_points(axis);
    for (const std::string& X : {ends[0], ends[1], on_line(ends[0], ends[1], rational(rng))})
      EXPECT_TRUE(vanishes("powerpc(" + C1 + "," + X + ")-powerpc(" + C2 + "," + X + ")")) << X;
    EXPECT_TRUE(vanishes("re((" + ends[1] + "-" + ends[0] + ")*conj(" + c2 + "-" + c1 + "))"));
    // The same axis from centres and radii.
    EXPECT_EQ(text(value("radical_axis(" + c1 + "," + r1 + "," + c2 + "," + r2 + ")")), text(axis));
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

// Circles of a seeded pencil: x^2 + y^2 - 2 re(conj(c) z) + k for the
// combinations (1 - s) f1 + s f2 of two circles; each has the centre
// (1 - s) c1 + s c2 and k = (1 - s) k1 + s k2. They form a pencil (1),
// concentric circles 2; a circle moved off the line of centres, or with
// its radius changed, breaks it (0).
TEST(CircleBundle, CirclesOfASeededPencil) {
  std::mt19937 rng(1552);
  int checked = 0;
  for (int round = 0; round < 8; ++round) {
    const std::string c1 = complex_text(rng), c2 = complex_text(rng), r1 = rational(rng, 1, 9);
    if (vanishes(c1 + "-" + c2)) continue;
    const std::string r2 = rational(rng, 1, 9);
    // k = |c|^2 - r^2 for each circle.
    const std::string k1 = "(abs(" + c1 + ")^2-" + r1 + "^2)", k2 = "(abs(" + c2 + ")^2-" + r2 + "^2)";
    std::vector<std::string> circles = {"circle(" + c1 + "," + r1 + ")", "circle(" + c2 + "," + r2 + ")"};
    for (int j = 0; j < 2; ++j) {
      const std::string s = rational(rng);
      const std::string c = "((1-" + s + ")*" + c1 + "+" + s + "*" + c2 + ")";
      // r^2 = |c|^2 - k; take s where it is positive.
      const std::string r2s = "(abs(" + c + ")^2-((1-" + s + ")*" + k1 + "+" + s + "*" + k2 + "))";
      if (!gen_is_greater(value(r2s), gen(0), nullptr)) continue;
      circles.push_back("circle(" + c + ",sqrt(" + r2s + "))");
    }
    if (circles.size() < 3) continue;
    std::string list;
    for (const std::string& C : circles) list += (list.empty() ? "" : ",") + C;
    SCOPED_TRACE(list);
    EXPECT_EQ(text(value("is_harmonic_circle_bundle([" + list + "])")), "1");
    EXPECT_EQ(text(value("is_harmonic_circle_bundle([" + list + ",circle(" + c1 + "+" + c2 + "*i-" + c1 + "*i,1)])")),
              "0");
    EXPECT_EQ(text(value("is_harmonic_circle_bundle([" + list + ",circle(" + c2 + "," + r2 + "+1)])")), "0");
    EXPECT_EQ(text(value("is_harmonic_circle_bundle([circle(" + c1 + "," + r1 + "),circle(" + c1 + "," + r1 +
                         "+1),circle(" + c1 + "," + r2 + "+" + r1 + "+2)])")),
              "2");
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

// The helper behind the circle pencils, on its own: concentric pairs, a
// third circle about the first centre (the first circle again or not),
// centres off one line.
TEST(CircleBundle, TripleTestCases) {
  struct row {
    const char *c1, *R1, *c2, *R2, *c3, *R3;
    int expected;
  };
  const row rows[] = {
      {"0", "1", "0", "2", "0", "3", 2},           // concentric
      {"0", "1", "0", "2", "1", "3", 0},           // concentric pair, third centre elsewhere
      {"0", "1", "4", "1", "0", "1", 1},           // the first circle again
      {"0", "1", "4", "1", "0", "-i", 1},          // the same circle, its radius vector turned
      {"0", "1", "4", "1", "0", "2", 0},           // the first centre, another radius
      {"0", "1", "4", "1", "8", "sqrt(33)", 1},    // one radical axis x = 2
      {"0", "1", "4", "1", "8", "1", 0},           // collinear centres, another axis
      {"0", "1", "4", "1", "8+i", "sqrt(33)", 0},  // a centre off the line
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.c3) + " " + r.R3);
    EXPECT_EQ(circle_triple_bundle_test(value(r.c1), value(r.R1), value(r.c2), value(r.R2), value(r.c3), value(r.R3),
                                        nullptr),
              r.expected);
  }
}

}  // namespace polarity_tests
}  // namespace zarn
