// Points on objects and point builders: the point of a segment, line,
// polygon, circle or curve at a parameter, element points that remember
// where they were taken, the parameter of a point on a curve found again,
// the objects built from points and from a linear parametrisation, the
// reflection in a plane; then wrong-shaped values.
#include "geometry/points_on_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "geometry/geometry_accessors.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace points_on_objects_tests {

gen value(const std::string& s) { return eval_parsed(s); }

// Wraps a geometry in the graphic node that the routines under test take and return. The second
// entry of its VECT_PNT list is the word, 0 by default, which is the 0 printed at the end of
// expected texts such as pnt(pnt[2,0]).
gen object(const gen& geometry, const gen& word = gen(0)) {
  return gen_symbolic(fn_pnt, gen_from_vecteur(vecteur_of2(geometry, word), VECT_PNT));
}

// Both ends have the same form for each kind of two-point object. The subtype alone makes the pair
// a segment (VECT_GROUP), line, half-line or vector, and so decides whether a parameter is held
// within bounds.
gen pair(const char* a, const char* b, short subtype) { return list({value(a), value(b)}, subtype); }

// The circle of the diameter from A to B, angle 0 at B.
gen circle_of(const char* A, const char* B) { return circle_make(value(A), value(B), gen(0), value("2*pi")); }

// The expression must use the name t, since var("t") is fixed as the parameter. The range ends are
// given as text and evaluated, so an end may be symbolic, as in the sign error tested further
// down.
gen curve_of(const std::string& e, const std::string& t0, const std::string& t1) {
  return curve_make(list({value(e), var("t"), value(t0), value(t1)}, VECT_PNT), list({}));
}

// parameter2point puts its own place in front of the message, unlike the other builders here,
// which raise the bare "Bad Argument Value". The texts are compared whole, so the prefix matters.
const char* const bad_parameter = "plot.cc/parameter2point Error: Bad Argument Value";

TEST(PointsOnObjects, ParameterToPoint) {
  // The first vertex is repeated at the end, so the four entries make three sides numbered from 0.
  // Side 1 runs from 2 to 2+2*i and its middle is 2+i; side 9 is taken as side 2, from 2+2*i back
  // to 0, with middle 1+i.
  const gen polygon = list({value("0"), value("2"), value("2+2*i"), value("0")}, VECT_GROUP);
  const struct {
    // What t means depends on the object: a fraction of the way from the first point to the
    // second, an angle for a circle, or a list [side, s] for a polygon. A vector is not held to 0
    // .. 1: from 1 to 2 at t = -2 the point is 1 + (-2)*(2-1) = -1.
    gen object, t;
    std::string expected;
  } cases[] = {
      // Segments and polygons keep t in 0 .. 1, half-lines above 0.
      {pair("0", "2", VECT_GROUP), gen(3), "pnt(pnt[2,0])"},
      {pair("0", "2", VECT_GROUP), gen(-1), "pnt(pnt[0,0])"},
      {pair("0", "2", VECT_GROUP), ratio(1, 4), "pnt(pnt[1/2,0])"},
      {pair("0", "2", VECT_LINE), gen(3), "pnt(pnt[6,0])"},
      {pair("0", "2", VECT_LINE), gen(-1), "pnt(pnt[-2,0])"},
      {pair("1", "2", VECT_VECTOR), gen(-2), "pnt(pnt[-1,0])"},
      {pair("0", "i", VECT_HALFLINE), gen(-1), "pnt(pnt[0,0])"},
      {pair("0", "i", VECT_HALFLINE), gen(5), "pnt(pnt[5*i,0])"},
      // [side, s]: side 1 of the polygon, a side past the last is the last.
      {polygon, list({gen(1), ratio(1, 2)}), "pnt(pnt[2+i,0])"},
      {polygon, list({gen(9), ratio(1, 2)}), "pnt(pnt[1+i,0])"},
      {list({ints({0, 0, 0}), ints({2, 4, 6})}, VECT_GROUP), ratio(1, 2), "pnt(pnt[[1,2,3],0])"},
      // Circles: angle 0 is the diameter's second point.
      {circle_of("-2", "2"), value("pi/2"), "pnt(pnt[2*i,0])"},
      {circle_of("-1", "1"), gen(0), "pnt(pnt[1,0])"},
      {circle_of("1", "-1"), gen(0), "pnt(pnt[-1,0])"},
      {circle_of("i", "-i"), value("pi"), "pnt(pnt[i,0])"},
      // The word of a graphic object is kept.
      {object(pair("0", "2", VECT_GROUP), gen(4)), ratio(1, 2), "pnt(pnt[1,4])"},
      // A curve gives its bare point.
      {curve_of("t+i*t^2", "0", "1"), gen(3), "3+9*i"},
      // Objects without points at a parameter.
      {gen(5), gen(1), "0"},
      {list({gen(1)}), gen(1), "0"},
      {gen_from_vecteur(ints({1, 2, 3}).vect(), VECT_POINT), gen(1), "0"},
      {gen_symbolic(fn_circle, gen(5)), gen(1), "0"},
      {gen_symbolic(fn_circle, list({})), gen(1), "0"},
      {gen_symbolic(fn_curve, list({gen(1)})), gen(1), "0"},
      {gen_symbolic(fn_curve, gen(1)), gen(1), "0"},
      {gen_symbolic(fn_pnt, gen(5)), gen(1), "0"},
      {gen_symbolic(fn_pnt, list({})), gen(1), "0"},
      {gen_symbolic(fn_hypersphere, list({ints({0, 0, 0}), gen(1)})), gen(1), "0"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(text(parameter2point(vecteur_of2(k.object, k.t), nullptr)), k.expected) << text(k.object) << " at "
                                                                                       << text(k.t);
  // A side past the last is accepted, but a negative side, a fractional side or a side without its
  // s raises the error, as does a missing object or parameter.
  const std::function<gen()> malformed[] = {
      [] { return parameter2point({}, nullptr); },
      [] { return parameter2point({pair("0", "2", VECT_GROUP)}, nullptr); },
      [&] { return parameter2point({polygon, list({gen(-1), gen(0)})}, nullptr); },
      [&] { return parameter2point({polygon, list({gen(1)})}, nullptr); },
      [&] { return parameter2point({polygon, list({ratio(1, 2), gen(0)})}, nullptr); },
  };
  for (const auto& f : malformed) EXPECT_EQ(error_text(f), bad_parameter);
}

// An element point has the list [word, [object, parameter]] where a plain point has only its word.
// The whole text is compared, so both the point computed and what it remembers are checked.
TEST(PointsOnObjects, ElementPointsKeepTheirObject) {
  // An interval gives a parameter node instead of a point. Alone it is kept whole as 1 .. 5; with
  // a value after it, its ends are split out and the value becomes the third argument.
  const gen range = gen_symbolic(fn_interval, ints({1, 5}));
  EXPECT_EQ(text(element_of_object(range, {}, nullptr)), "parameter(1 .. 5)");
  EXPECT_EQ(text(element_of_object(seq({range, gen(2)}), {}, nullptr)), "parameter(1,5,2)");
  const gen segment = object(pair("0", "2", VECT_GROUP));
  // With no parameter given, 1/2 is used and remembered: on the segment from 0 to 2 that is the
  // point 1.
  const gen middle = element_of_object(segment, {}, nullptr);
  EXPECT_EQ(text(middle), "pnt(pnt[1,[0,[pnt(pnt[group[0,2],0]),1/2]]])");
  // The first attribute, 4, takes the place of the default word 0 inside the remembered list, and
  // the name "M" follows as a third entry. The point is 0 + 2/4 = 1/2.
  EXPECT_EQ(text(element_of_object(seq({segment, ratio(1, 4)}), {gen(4), str("M")}, nullptr)),
            "pnt(pnt[1/2,[4,[pnt(pnt[group[0,2],0]),1/4]],\"M\"])");
  // A list of objects stands for its first.
  EXPECT_EQ(text(element_of_object(seq({list({segment, segment}), gen(1)}), {}, nullptr)),
            "pnt(pnt[2,[0,[pnt(pnt[group[0,2],0]),1]]])");
  const gen curve = object(curve_of("t+i*t^2", "0", "1"));
  // The curve is drawn over 0 .. 1, yet the parameter 2 is not cut back to 1: the point is 2 +
  // i*2^2 = 2+4*i.
  EXPECT_EQ(text(pnt_geometry(element_of_object(seq({curve, gen(2)}), {}, nullptr))), "2+4*i");
  // Some of these values make parameter2point answer 0, meaning no point. An element has to be a
  // point, so here the same values must raise an error.
  const std::function<gen()> wrong[] = {
      [] { return element_of_object(list({}), {}, nullptr); },
      [] { return element_of_object(gen(5), {}, nullptr); },
      [] { return element_of_object(seq({gen_symbolic(fn_pnt, gen(5)), gen(1)}), {}, nullptr); },
      [] { return element_of_object(seq({object(gen_symbolic(fn_circle, gen(5))), gen(1)}), {}, nullptr); },
      [] { return element_of_object(seq({gen_symbolic(fn_interval, gen(1)), gen(1)}), {}, nullptr); },
  };
  for (const auto& f : wrong) EXPECT_EQ(error_text(f), "Bad Argument Value");
}

// Seeded rational curves: the point at a seeded parameter, found on the
// curve again, gives that parameter back; a point beside the curve or
// beyond its range is not on it.
TEST(PointsOnObjects, CurveParameterOfAPointIsFoundAgain) {
  // The fixed seed repeats the same curves on every run with one standard library. The
  // distributions may map the generator's numbers differently in another library, so the checks
  // below must hold for any draw.
  std::mt19937 rng(11);
  // Numerators stay within -4 .. 4 and denominators are at least 1, so a drawn parameter never
  // leaves the range -5 .. 5 given to the curves. Widening these bounds means widening that range
  // too.
  std::uniform_int_distribution<int> small(-4, 4), den(1, 3);
  for (int round = 0; round < 10; ++round) {
    const std::string a = std::to_string(small(rng)), b = std::to_string(small(rng)), c = std::to_string(small(rng));
    const std::vector<std::string> expressions = {
        "(" + a + ")*t^2+t+i*(" + b + "*t+" + c + ")",  // x not monotonic when a is not 0
        "t+i*(" + a + "*t^3+" + b + "*t)",
        "(" + c + ")+i*t",  // vertical: x does not depend on t
    };
    for (const std::string& e : expressions) {
      const gen curve = curve_of(e, "-5", "5");
      const gen t = value("(" + std::to_string(small(rng)) + ")/" + std::to_string(den(rng)));
      const gen M = parameter2point(vecteur_of2(curve, t), nullptr);
      gen found;
      // A miss must stop the test here, because found would then hold no parameter for the
      // comparison that follows.
      ASSERT_TRUE(curve_parameter_of_point(curve, M, found, nullptr)) << e << " at " << text(t);
      // A curve that passes twice through M gives the first parameter
      // found: it must give the same point.
      EXPECT_EQ(text(value("simplify(" + text(parameter2point(vecteur_of2(curve, found), nullptr)) + "-(" + text(M) +
                           "))")),
                "0")
          << e << " at " << text(t) << " found " << text(found);
      gen none;
      // The offsets 1/7 and 1/5 keep the moved point off all three curves. The vertical one has a
      // fixed x. On the cubic, x forces a shift of t by 1/7, which changes y by a fraction whose
      // denominator has no factor 5. On the first curve, matching y needs a shift of 1/(5*b),
      // which changes x by a fraction with no factor 7, and b = 0 leaves y unable to move at all.
      EXPECT_FALSE(curve_parameter_of_point(curve, value("(" + text(M) + ")+1/7+i/5"), none, nullptr)) << e;
    }
  }
  gen t;
  // A line's curve runs over every real parameter.
  const gen line = line2curve(pair("0", "1+i", VECT_LINE));
  // The parameter -3 gives 0 + (-3)*(1+i) = -3-3*i, well outside the 0 .. 1 between the two points
  // that define the line.
  EXPECT_TRUE(curve_parameter_of_point(line, value("-3-3*i"), t, nullptr));
  EXPECT_EQ(text(t), "-3");
  // Matching x alone would give t = -3 again, but y would then be -3 and not 0, so both
  // coordinates have to agree.
  EXPECT_FALSE(curve_parameter_of_point(line, value("-3"), t, nullptr));
  // A circle's curve: its lower half lies beyond the solver's principal
  // solutions, a whole turn away.
  const gen circle = circle2curve(circle_of("-1", "1"), nullptr);
  // The circle has centre 0 and radius 1, with angle 0 at the point 1. The angles pi/3 and 5*pi/3
  // share the same x, so y must choose between them. The answer is compared with the angle itself
  // and not up to whole turns: 3*pi/2 must not come back as -pi/2.
  for (const char* angle : {"pi/3", "2*pi/3", "4*pi/3", "5*pi/3", "3*pi/2", "0", "pi"}) {
    const gen M = parameter2point(vecteur_of2(circle, value(angle)), nullptr);
    ASSERT_TRUE(curve_parameter_of_point(circle, M, t, nullptr)) << angle << " " << text(M);
    EXPECT_EQ(text(value("simplify(" + text(t) + "-(" + angle + "))")), "0") << angle << " gives " << text(t);
  }
  // The point 1/2 is inside the circle, at distance 1/2 from the centre instead of 1.
  EXPECT_FALSE(curve_parameter_of_point(circle, value("1/2"), t, nullptr));
  EXPECT_TRUE(curve_parameter_of_point(curve_of("t+i*t", "0", "1"), value("1/2+i/2"), t, nullptr));
  EXPECT_EQ(text(t), "1/2");
  // The equations have the solution t = 2, but the range ends at 1, so the point is refused.
  EXPECT_FALSE(curve_parameter_of_point(curve_of("t+i*t", "0", "1"), value("2+2*i"), t, nullptr));
  // Every parameter fits a constant curve, so nothing can be solved for t; the answer expected is
  // 0, the start of the range.
  EXPECT_TRUE(curve_parameter_of_point(curve_of("1+i", "0", "1"), value("1+i"), t, nullptr));
  EXPECT_EQ(text(t), "0");
  // The shapes refused are a curve without its upper end, a curve whose argument is not a list, a
  // value that is no curve, and a space point sought on a plane curve. These raise an error,
  // whereas a well-formed point off the curve gives false.
  const std::function<void()> wrong[] = {
      [] {
        gen s;
        curve_parameter_of_point(curve_make(list({value("t"), var("t"), gen(0)}, VECT_PNT), list({})), gen(0), s,
                                 nullptr);
      },
      [] {
        gen s;
        curve_parameter_of_point(gen_symbolic(fn_curve, gen(1)), gen(0), s, nullptr);
      },
      [] {
        gen s;
        curve_parameter_of_point(gen(5), gen(0), s, nullptr);
      },
      [] {
        gen s;
        curve_parameter_of_point(curve_of("t", "0", "1"), ints({1, 2, 3}), s, nullptr);
      },
  };
  for (const auto& f : wrong) EXPECT_EQ(error_text(f), "on Error: Bad Argument Type");
  // The solution t = 0 has to be compared with the symbolic end a, which cannot be decided, so an
  // error is raised instead of an answer. Only the start of the message is compared: rfind from
  // position 0 gives 0 exactly when the text begins with that prefix.
  EXPECT_EQ(error_text([] {
              gen s;
              curve_parameter_of_point(curve_of("t", "a", "1"), gen(0), s, nullptr);
            }).rfind("Unable to check sign: ", 0),
            0u);
}

TEST(PointsOnObjects, ObjectsFromPoints) {
  // Where a point is expected, a circle stands for its centre and a segment for its middle: this
  // one, of diameter 1 to 3, gives 2 below, and the segment from 0 to 2 gives 1.
  const gen circle = object(circle_of("1", "3"));
  // A coordinate pair becomes a complex number and a triple a space point. For VECT_VECTOR the
  // second pair is a displacement: [1,2] and [3,4] give the ends 1+2*i and 1+2*i + 3+4*i = 4+6*i.
  const struct {
    gen args;
    int subtype;
    std::string expected;
  } cases[] = {
      {list({gen(0), ints({1, 1})}), VECT_GROUP, "pnt(pnt[group[0,1+i],0])"},
      {list({ints({1, 2}), ints({3, 4})}), VECT_VECTOR, "pnt(pnt[vector[1+2*i,4+6*i],0])"},
      {list({ints({1, 2, 3}), ints({4, 5, 6})}), VECT_GROUP, "pnt(pnt[group[point[1,2,3],point[4,5,6]],0])"},
      {list({circle, value("i")}), VECT_LINE, "pnt(pnt[line[2,i],0])"},
      {list({object(pair("0", "2", VECT_GROUP)), value("5")}), VECT_HALFLINE, "pnt(pnt[halfline[1,5],0])"},
      {list({value("a+i*b"), value("c")}), VECT_LINE, "pnt(pnt[line[a+(i)*b,c],0])"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(text(pnt_from_points(k.args, k.subtype, {}, nullptr)), k.expected) << text(k.args);
  EXPECT_EQ(text(pnt_from_points(list({gen(0), gen(1)}), VECT_GROUP, {gen(1), str("s")}, nullptr)),
            "pnt(pnt[group[0,1],1,\"s\"])");
  const std::function<gen()> wrong[] = {
      [] { return pnt_from_points(gen(1), VECT_GROUP, {}, nullptr); },
      [] { return pnt_from_points(list({gen(0), gen_symbolic(fn_pnt, gen(5))}), VECT_GROUP, {}, nullptr); },
      [] { return pnt_from_points(list({gen(0), gen_symbolic(fn_curve, gen(5))}), VECT_GROUP, {}, nullptr); },
  };
  for (const auto& f : wrong) EXPECT_EQ(error_text(f), "Bad Argument Value");
}

// The line is given by its points at t = 0 and t = 1: [1+2*t,3-t] gives 1+3*i and 3+2*i. Symbolic
// coefficients work the same way, so [a*t+b,c] starts at b+i*c.
TEST(PointsOnObjects, LineFromParametrisation) {
  const gen t = var("t");
  const struct {
    std::string coordinates, expected;
  } cases[] = {
      {"[1+2*t,3-t]", "pnt(pnt[line[1+3*i,3+2*i],0])"},
      {"[t,0]", "pnt(pnt[line[0,1],0])"},
      {"[5,2*t]", "pnt(pnt[line[5,5+2*i],0])"},
      {"[t,2*t,1]", "pnt(pnt[line[point[0,0,1],point[1,2,1]],0])"},
      {"[a*t+b,c]", "pnt(pnt[line[b+(i)*c,a+b+(i)*c],0])"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(text(line_from_parametric({value(k.coordinates), t}, {}, nullptr)), k.expected) << k.coordinates;
  EXPECT_EQ(error_text([&] { line_from_parametric({value("[t^2,t]"), t}, {}, nullptr); }),
            "Not a line! Error: Bad Argument Value");
  // One coordinate that is not linear in t is enough to refuse the whole line, even when the
  // others are.
  EXPECT_EQ(error_text([&] { line_from_parametric({value("[t,2,sin(t)]"), t}, {}, nullptr); }),
            "Not a line! Error: Bad Argument Value");
  // Wrong shapes are told apart from curved coordinates by the shorter message. The parameter must
  // be present and be a name, and the coordinates must be a list of two or three.
  const std::function<gen()> wrong[] = {
      [&] { return line_from_parametric({value("[t,2]")}, {}, nullptr); },
      [&] { return line_from_parametric({value("t"), t}, {}, nullptr); },
      [&] { return line_from_parametric({value("[t]"), t}, {}, nullptr); },
      [&] { return line_from_parametric({value("[t,1,2,3]"), t}, {}, nullptr); },
      [&] { return line_from_parametric({value("[t,2]"), gen(1)}, {}, nullptr); },
  };
  for (const auto& f : wrong) EXPECT_EQ(error_text(f), "Bad Argument Value");
}

TEST(PointsOnObjects, PolylinesReflectionsAndSpacePoints) {
  EXPECT_EQ(text(polyline_from_pairs({ints({0, 0}), ints({1, 2}), ints({3, 0})}, {gen(2)}, nullptr)),
            "pnt(pnt[group[0,1+2*i,3],2])");
  EXPECT_EQ(error_text([] { polyline_from_pairs({ints({0, 0}), gen(1)}, {}, nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { polyline_from_pairs({ints({0, 0, 1})}, {}, nullptr); }), "Bad Argument Value");
  // The plane z = 1 and the plane x + y + z = 0.
  const gen z1 = list({ints({0, 0, 1}), ints({0, 0, 1}), gen(1)});
  // A plane is the list of its normal, a point on it and the squared length of the normal. The
  // point has z = 5, which is 4 above the plane z = 1, so the image has z = 5 - 2*4 = -3.
  EXPECT_EQ(text(reflect_point_in_plane(z1, ints({2, 3, 5}), nullptr)), "point[2,3,-3]");
  const gen diagonal = list({ints({1, 1, 1}), ints({0, 0, 0}), gen(3)});
  // The dot product with the normal is 3 and the squared length is 3, so twice the normal is
  // subtracted: 1 - 2 = -1 in each coordinate.
  EXPECT_EQ(text(reflect_point_in_plane(diagonal, ints({1, 1, 1}), nullptr)), "point[-1,-1,-1]");
  // The dot product is 1 - 1 + 0 = 0, so the point lies in the plane and is its own image.
  EXPECT_EQ(text(reflect_point_in_plane(diagonal, ints({1, -1, 0}), nullptr)), "point[1,-1,0]");
  // The last entry has a zero normal with squared length 0, which fixes no plane and would leave a
  // division by zero; it must raise the same error as the wrong shapes.
  const std::function<gen()> wrong[] = {
      [] { return reflect_point_in_plane(ints({1, 2}), ints({1, 1, 1}), nullptr); },
      [] { return reflect_point_in_plane(list({gen(1), ints({0, 0, 0}), gen(1)}), ints({1, 1, 1}), nullptr); },
      [] { return reflect_point_in_plane(list({ints({0, 0, 1}), gen(0), gen(1)}), ints({1, 1, 1}), nullptr); },
      [] { return reflect_point_in_plane(list({ints({0, 0, 1}), ints({0, 0, 0}), gen(1)}), gen(1), nullptr); },
      [] { return reflect_point_in_plane(list({ints({0, 0, 1}), ints({0, 0}), gen(1)}), ints({1, 1, 1}), nullptr); },
      [] { return reflect_point_in_plane(list({ints({0, 0, 0}), ints({0, 0, 0}), gen(0)}), ints({1, 1, 1}), nullptr); },
  };
  for (const auto& f : wrong) EXPECT_EQ(error_text(f), "Bad Argument Value");
  const gen point = gen_from_vecteur(vecteur{gen(1), gen(2), value("3+4*i")}, VECT_POINT);
  // The third coordinate 3+4*i is replaced by its modulus, the square root of 9 + 16, which is 5;
  // the first two stay as they are.
  EXPECT_EQ(text(point_third_coord_modulus(point, nullptr)), "point[1,2,5]");
  // These come back unchanged: a third coordinate that is already real, a plain list without the
  // point subtype, a bare complex number, and a point with only two coordinates.
  for (const gen& g : {gen_from_vecteur(ints({1, 2, 3}).vect(), VECT_POINT), value("[1,2,3+4*i]"), value("3+4*i"),
                       gen_from_vecteur(vecteur{gen(1), value("3+4*i")}, VECT_POINT)})
    EXPECT_EQ(text(point_third_coord_modulus(g, nullptr)), text(g));
}

// Hand-made graphic values and shapes that fit nothing, through every
// routine: each gives 0, the value unchanged, a point object or an error,
// never reads past an end.
TEST(PointsOnObjects, WrongShapedGraphicValues) {
  // Each value is used both as the object and as its parameter or second point, so the 17 entries
  // give 289 pairs. A new entry is tried against all the others without further code.
  const std::vector<gen> odd = {
      gen_symbolic(fn_pnt, gen(5)),
      gen_symbolic(fn_pnt, list({})),
      object(list({})),
      object(list({gen(1)}, VECT_GROUP)),
      object(gen_symbolic(fn_circle, gen(5))),
      gen_symbolic(fn_curve, list({gen(1)})),
      gen_symbolic(fn_curve, list({list({}, VECT_PNT)})),
      gen_symbolic(fn_curve, gen(2)),
      gen_symbolic(fn_circle, list({})),
      gen_symbolic(fn_circle, list({list({})}, VECT_PNT)),
      gen_symbolic(fn_hypersphere, list({})),
      gen_symbolic(fn_interval, gen(1)),
      list({}),
      list({list({})}),
      list({gen(1), ints({1, 2, 3})}),
      list({gen(1), ints({1, 2})}, VECT_GROUP),
      gen(1),
  };
  // Both a result and a std::runtime_error are accepted. Any other exception type, such as
  // std::out_of_range, is not caught here and fails the test.
  const auto survives = [](const std::function<gen()>& f) {
    try {
      (void)f();
    } catch (const std::runtime_error&) {
    }
  };
  for (const gen& g : odd) {
    for (const gen& t : odd) {
      survives([&] { return parameter2point({g, t}, nullptr); });
      survives([&] { return element_of_object(seq({g, t}), {}, nullptr); });
      survives([&] { return pnt_from_points(list({g, t}), VECT_GROUP, {}, nullptr); });
      // Here g serves twice, as the normal of the plane and as the point to reflect, so one call
      // tries the shape in both places.
      survives([&] { return reflect_point_in_plane(list({g, t, gen(1)}), g, nullptr); });
      survives([&] { return cmd_pixon(list({g, t}), nullptr); });
      survives([&] { return line_from_parametric({g, t}, {}, nullptr); });
      survives([&] {
        gen s;
        // The found flag is turned into a gen only to fit the function type that survives takes;
        // its value is not checked.
        return gen(curve_parameter_of_point(g, t, s, nullptr) ? 1 : 0);
      });
    }
    survives([&] { return element_of_object(g, {}, nullptr); });
    survives([&] { return polyline_from_pairs({g}, {}, nullptr); });
    survives([&] { return cmd_pixoff(g, nullptr); });
    // None of the odd values is a three-coordinate point with the point subtype, so each must come
    // back as it was.
    EXPECT_EQ(text(point_third_coord_modulus(g, nullptr)), text(g));
    // Only values that cannot supply two coordinates are certain to be refused. The two-entry
    // lists are left to the looser check in the loop above.
    if (g.type != _VECT || g.vect().size() < 2) {
      EXPECT_EQ(error_text([&] { cmd_pixon(g, nullptr); }), "Bad Argument Value") << text(g);
    }
  }
  // What a wrong object answers: no point (0) from parameter2point, an
  // error from element, which must give a point.
  for (const gen& g : {gen_symbolic(fn_pnt, gen(5)), object(gen_symbolic(fn_circle, gen(5))), gen(1)}) {
    EXPECT_EQ(text(parameter2point({g, ratio(1, 2)}, nullptr)), "0") << text(g);
    EXPECT_EQ(error_text([&] { element_of_object(seq({g, ratio(1, 2)}), {}, nullptr); }), "Bad Argument Value")
        << text(g);
  }
}

}  // namespace points_on_objects_tests
}  // namespace zarn
