// Midpoint, center, arc and dot paper: midpoints checked against their
// segment (on its line, equidistant from both ends) on seeded rational
// points, arcs whose ends lie on their circle under the angle asked for,
// the dot lattice over the window, and wrong-shaped arguments.
#include "geometry/midpoint_arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <set>
#include <string>

#include "arith/arith.h"
#include "geometry/geometry_accessors.h"
#include "geometry/points.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace midpoint_arc_tests {

gen value(const std::string& s) { return eval_parsed(s); }

bool is_zero_exactly(const gen& e) { return text(value("simplify(" + text(e) + ")")) == "0"; }

gen squared_modulus(const gen& z) { return value("(" + text(z) + ")*conj(" + text(z) + ")"); }

std::string complex_text(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-9, 9), den(1, 5);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + "+" + std::to_string(num(rng)) + "/" +
         std::to_string(den(rng)) + "*i)";
}

gen segment_object(const gen& A, const gen& B) { return pnt_make_pair(A, B, {}, VECT_GROUP, nullptr); }

// The midpoint M of P and Q is on the line PQ (im((M - P) conj(Q - P)) =
// 0) and as far from P as from Q, exactly; the forms of the call agree.
TEST(Midpoint, LiesOnItsSegmentAndIsEquidistant) {
  std::mt19937 rng(103);
  for (int round = 0; round < 12; ++round) {
    const gen P = value(complex_text(rng)), Q = value(complex_text(rng));
    SCOPED_TRACE(text(P) + " , " + text(Q));
    const gen M = pnt_geometry(cmd_midpoint(seq({P, Q}), nullptr));
    EXPECT_TRUE(is_zero_exactly(value("im((" + text(gen_sub(M, P)) + ")*conj(" + text(gen_sub(Q, P)) + "))")));
    EXPECT_TRUE(is_zero_exactly(gen_sub(squared_modulus(gen_sub(M, P)), squared_modulus(gen_sub(M, Q)))));
    // Of the segment object, of point objects, with display options.
    EXPECT_EQ(text(pnt_geometry(cmd_midpoint(segment_object(P, Q), nullptr))), text(M));
    EXPECT_EQ(text(pnt_geometry(cmd_midpoint(seq({cmd_point(P, nullptr), cmd_point(Q, nullptr)}), nullptr))),
              text(M));
    const gen red = cmd_midpoint(seq({segment_object(P, Q), parse("color=red")}), nullptr);
    EXPECT_EQ(text(pnt_geometry(red)), text(M));
    EXPECT_EQ(text(red.symb().argument.vect()[1]), "1");
  }
  // Two segments: the first end of the first, the second end of the
  // second.
  const gen s1 = segment_object(gen(0), gen(10)), s2 = segment_object(gen(20), value("4*i"));
  EXPECT_EQ(text(pnt_geometry(cmd_midpoint(seq({s1, s2}), nullptr))), "2*i");
  // In space, a space point.
  const gen space = pnt_geometry(value("midpoint(point(1,2,3),point(3,4,7))"));
  EXPECT_EQ(text(space), "point[2,3,5]");
  EXPECT_EQ(space.subtype, VECT_POINT);
}

TEST(Midpoint, CentreOfACircleAndOfASphere) {
  EXPECT_EQ(text(pnt_geometry(value("center(circle(point(0),point(2)))"))), "1");
  EXPECT_EQ(text(pnt_geometry(value("center(circle(1+i,3))"))), "1+i");
  EXPECT_EQ(text(value("center(circle(1,2),color=red)")), "pnt(pnt[1,1])");
  const gen sphere = pnt_geometry(value("center(hypersphere([[1,2,3],2]))"));
  EXPECT_EQ(text(sphere), "point[1,2,3]");
  EXPECT_EQ(sphere.subtype, VECT_POINT);
  EXPECT_EQ(text(pnt_geometry(value("midpoint(circle(0,1),4)"))), "2");
}

// arc(A, B, alpha, C, r) on seeded rational ends and exact angles: A and B
// are at distance r from the stored centre C, the circle's point at angle
// 0 is A and at alpha is B (exactly), and B is A turned by alpha around
// C (numerically).
TEST(Arc, EndsLieOnTheCircleUnderTheAngle) {
  std::mt19937 rng(571);
  const char* const angles[] = {"pi/2", "pi/3", "2*pi/3", "pi/6", "5*pi/6", "pi", "-pi/2", "3*pi/2", "1", "-2"};
  int checked = 0;
  for (int round = 0; round < 10; ++round) {
    const gen A = value(complex_text(rng)), B = value(complex_text(rng));
    if (is_zero_exactly(gen_sub(A, B))) continue;
    const std::string alpha = angles[round];
    const std::string input = "arc(" + text(A) + "," + text(B) + "," + alpha + ",ArcCentre,ArcRadius)";
    SCOPED_TRACE(input);
    const gen result = value(input);
    ASSERT_EQ(result.type, _VECT);
    ASSERT_EQ(result.vect().size(), 2u);
    const gen w = pnt_geometry(value("ArcCentre")), r = value("ArcRadius");
    EXPECT_EQ(text(pnt_geometry(result.vect()[1])), text(w));
    for (const gen& end : {A, B})
      EXPECT_TRUE(is_zero_exactly(gen_sub(squared_modulus(gen_sub(end, w)), value("(" + text(r) + ")^2"))));
    gen centre, radius;
    ASSERT_TRUE(circle_center_radius(result.vect()[0], centre, radius, false, nullptr));
    EXPECT_TRUE(is_zero_exactly(gen_sub(centre, w)));
    const gen args = pnt_geometry(result.vect()[0]).symb().argument;
    EXPECT_EQ(text(args.vect()[1]), "0");
    EXPECT_EQ(text(args.vect()[2]), text(value(alpha)));
    EXPECT_TRUE(is_zero_exactly(gen_sub(gen_add(centre, radius), A)));
    // B is the point at alpha: exactly where the angle is a fraction of
    // pi (tan(alpha/2) is then algebraic), numerically always.
    const gen at_alpha = value(text(centre) + "+(" + text(radius) + ")*exp(i*(" + alpha + "))");
    if (alpha.find("pi") != std::string::npos) { EXPECT_TRUE(is_zero_exactly(gen_sub(at_alpha, B))); }
    EXPECT_NEAR(std::abs(complex_numeric_value(gen_sub(at_alpha, B))), 0, 1e-9);
    const std::complex<double> turn = complex_numeric_value(gen_sub(B, w)) / complex_numeric_value(gen_sub(A, w));
    EXPECT_NEAR(std::abs(turn - std::polar(1.0, numeric_value(value(alpha)))), 0, 1e-9);
    ++checked;
  }
  EXPECT_GE(checked, 9);
}

TEST(Arc, SpecificArcsAndTheDegreeUnit) {
  EXPECT_EQ(text(pnt_geometry(value("arc(-1,1,pi/2)"))), "circle(pnt[group[1+2*i,-1],0,pi/2])");
  EXPECT_EQ(text(value("arc(-1,1,pi/2,C1)")),
            "group[pnt(pnt[circle(pnt[group[1+2*i,-1],0,pi/2]),0]),pnt(pnt[i,0,\"C1\"])]");
  EXPECT_EQ(text(value("arc(1)")), "arc(1)");
  // In degrees the angle is read as degrees and stored in radians.
  value("angle_radian:=0");
  const gen degrees = pnt_geometry(value("arc(-1,1,90)"));
  value("angle_radian:=1");
  EXPECT_EQ(text(degrees.symb().argument.vect()[0]), "group[1+2*i,-1]");
  EXPECT_TRUE(is_zero_exactly(gen_sub(degrees.symb().argument.vect()[2], value("pi/2"))));
}

// The dots of dot_paper over -5 .. 5 x -5 .. 5: 12 rows of 11, all
// distinct, each with point shape 7 and width 2 in the session's colour;
// the default display word is back afterwards, after an error too.
TEST(DotPaper, FillsTheWindowWithTheLattice) {
  const plot_window_guard window(-5, 5, -5, 5);
  const int saved = eval_context_default_graphic_attributes(nullptr);
  eval_context_default_graphic_attributes(nullptr) = 3;  // colour 3
  const gen dots = cmd_dot_paper(seq({}), nullptr);
  ASSERT_EQ(dots.type, _VECT);
  EXPECT_EQ(dots.subtype, VECT_LIST);
  ASSERT_EQ(dots.vect().size(), 132u);
  std::set<std::pair<long, long>> seen;
  for (const gen& dot : dots.vect()) {
    ASSERT_TRUE(gen_is_symbolic_of(dot, fn_pnt));
    EXPECT_EQ(text(dot.symb().argument.vect()[1]), std::to_string(0x0E080000 + 3));
    const std::complex<double> z = complex_numeric_value(pnt_geometry(dot));
    // On the unit lattice, inside -6 .. 5 x -5 .. 6.
    EXPECT_NEAR(z.real(), std::round(z.real()), 1e-9);
    EXPECT_NEAR(z.imag(), std::round(z.imag()), 1e-9);
    EXPECT_TRUE(z.real() > -6.5 && z.real() < 5.5 && z.imag() > -5.5 && z.imag() < 6.5) << z;
    seen.insert({std::lround(z.real()), std::lround(z.imag())});
  }
  EXPECT_EQ(seen.size(), 132u);
  EXPECT_EQ(eval_context_default_graphic_attributes(nullptr), 3);
  EXPECT_EQ(error_text([] { cmd_dot_paper(seq({gen(1), gen(1), gen(0)}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(eval_context_default_graphic_attributes(nullptr), 3);
  eval_context_default_graphic_attributes(nullptr) = saved;
  // A triangular lattice: rows sin 60 degrees apart, each dot at distance
  // 1 from its neighbours in the row and in the next row.
  // An angle below the axis gives the same lattice.
  EXPECT_EQ(value("dot_paper(1,1,-pi/2)").vect().size(), 132u);
  const gen triangles = value("dot_paper(1,1,pi/3)");
  ASSERT_GE(triangles.vect().size(), 24u);
  const std::complex<double> first = complex_numeric_value(pnt_geometry(triangles.vect()[0]));
  const std::complex<double> second = complex_numeric_value(pnt_geometry(triangles.vect()[1]));
  EXPECT_NEAR(std::abs(second - first), 1, 1e-9);
  // The dot at the origin has its six neighbours at distance 1.
  int at_origin = 0, neighbours = 0;
  for (const gen& dot : triangles.vect()) {
    const double d = std::abs(complex_numeric_value(pnt_geometry(dot)));
    if (d < 1e-9) ++at_origin;
    if (std::fabs(d - 1) < 1e-9) ++neighbours;
  }
  EXPECT_EQ(at_origin, 1);
  EXPECT_EQ(neighbours, 6);
  const std::complex<double> a = first;
  EXPECT_NEAR(a.imag(), -5 * std::sqrt(3.0) / 2, 1e-9);
}

TEST(MidpointArc, WrongShapedArgumentsAreRefused) {
  const plot_window_guard window(-5, 5, -5, 5);
  const struct {
    const char* input;
    const char* error;
  } cases[] = {
      {"midpoint(point(1))", "milieu Error: Bad Argument Value"},
      {"midpoint(point(1),color=red)", "milieu Error: Bad Argument Value"},
      {"midpoint(circle(0,1))", "milieu Error: Bad Argument Value"},
      {"midpoint(0,2,3)", "midpoint Bad Argument Value"},
      {"midpoint(point(1,2,3),4)", "midpoint Bad Argument Value"},
      {"midpoint(point(1,2,3),point(1,2))", "midpoint Bad Argument Value"},
      {"center(1)", "center Bad Argument Value"},
      {"center()", "center Bad Argument Value"},
      {"center(circle(0,1),circle(0,2))", "center Bad Argument Value"},
      {"center(point(1))", "center Bad Argument Value"},
      {"arc(-1,1)", "arc Invalid dimension"},
      {"arc(-1,1,color=red)", "arc Invalid dimension"},
      {"arc(-1,1,a)", "arc Bad Argument Value"},
      {"arc(-1,1,0)", "arc Bad Argument Value"},
      {"arc(-1,1,2*pi)", "arc Bad Argument Value"},
      {"arc(-1,1,[1])", "arc Bad Argument Value"},
      {"arc(point(1,2,3),1,pi/2)", "arc Bad Argument Value"},
      {"arc(undef,1,pi/2)", "arc Bad Argument Value"},
      {"arc(-1,1,pi/2,pi)", "arc Bad Argument Value"},
      {"arc(-1,1,pi/2,AC,sin)", "arc Bad Argument Value"},
      {"arc(-1,1,pi/2,AC,AR,AX)", "arc Bad Argument Value"},
      {"dot_paper(0)", "dot_paper Bad Argument Value"},
      {"dot_paper(1,0)", "dot_paper Bad Argument Value"},
      {"dot_paper(1,1,pi)", "dot_paper Bad Argument Value"},
      {"dot_paper(1,1,1e-12)", "dot_paper Bad Argument Value"},
      {"dot_paper(0.01,0.01)", "dot_paper Bad Argument Value"},
      {"dot_paper(1,1e-300)", "dot_paper Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text([&] { value(c.input); }), c.error) << c.input;
  // Nothing is stored when a name is refused.
  EXPECT_EQ(text(value("AC")), "AC");
  EXPECT_EQ(text(value("midpoint(1+i)")), "midpoint(1+i)");
  // Under the dot limit and over it.
  EXPECT_EQ(value("dot_paper(0.1,0.1)").vect().size(), 102u * 101u);
}

}  // namespace midpoint_arc_tests
}  // namespace zarn
