// The geometry accessors, the centre and radius of circles and spheres, and
// the curves of lines and circles.
#include "geometry/geometry_accessors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "calculus/subst.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace geometry_accessors_tests {

// Checks how centre and radius are read out of circle and sphere nodes, how lines and circles
// become parametrised curves, and how the accessor commands answer malformed graphic values.
// Inputs are either parsed from text or assembled node by node, which allows shapes with missing
// or wrong parts. Results are mostly compared as printed text; where the printed form may vary,
// the expected string goes through the same evaluation first. Curves are taken apart into their
// parametrisation and evaluated at chosen parameter values. The tests keep no fixture or variable
// between them.
gen value(const std::string& s) { return eval_parsed(s); }

// Wraps a geometry in a graphic node: a two-entry list of subtype VECT_PNT, the geometry first and
// 0 second. Giving a function the same kind of shape bare and wrapped shows whether it looks
// through the wrapper.
gen object(const gen& geometry) {
  return gen_symbolic(fn_pnt, gen_from_vecteur(vecteur_of2(geometry, gen(0)), VECT_PNT));
}

// The arguments are the two ends of a diameter, not a centre and a radius: "0" and "2" give centre
// 1 and radius 1. The angles 0 and const_two_pi make the arc a whole turn.
gen full_circle(const std::string& a, const std::string& b) {
  return circle_make(value(a), value(b), gen(0), const_two_pi);
}

// The printed value of f(g), or the text of the error it raises.
template <class F>
std::string outcome(F f, const gen& g) {
  std::string result;
  // The assignment happens only when both f and text return, so after an error result is still
  // empty and the error text is what the caller gets.
  const std::string error = error_text([&] { result = text(f(g, nullptr)); });
  return error == "<no error>" ? result : error;
}

// The parametrisation [point, parameter, low, high] of a curve node.
vecteur curve_parametrisation(const gen& curve) {
  // The ASSERT macros need a function returning void, hence EXPECT here.
  EXPECT_TRUE(gen_is_symbolic_of(curve, fn_curve));
  // Entry 0 of the curve's argument is the parametrisation; entry 1 carries the subtype of the
  // source list, which the line test reads.
  return curve.symb().argument.vect()[0].vect();
}

// The point of a parametrisation at the parameter value t, as a complex
// double.
std::complex<double> curve_point_at(const vecteur& p, const std::string& t) {
  // p[1] has to be the very identifier that occurs in p[0], or nothing is replaced. Taking t as
  // text lets a value such as pi/2 stay symbolic until the final conversion to doubles.
  return complex_numeric_value(subst(p[0], p[1], value(t), false, nullptr));
}

TEST(CircleCenterRadius, CirclesAndSpheres) {
  // For a diameter from a to b the centre is (a+b)/2 and the radius vector (b-a)/2: 2 and 2+2*i
  // give 2+i and i, of length 1. Swapping the ends keeps centre and length but flips the vector,
  // so both orders of 1 and -1 are listed.
  const struct {
    gen g;
    const char* centre;
    const char* radius_vector;
    const char* length;
  } cases[] = {
      // The radius vector points from the centre to the diameter's second
      // point, the point of angle 0.
      {full_circle("0", "2"), "1", "1", "1"},
      {full_circle("1", "-1"), "0", "-1", "1"},
      {full_circle("-1", "1"), "0", "1", "1"},
      {full_circle("2", "2+2*i"), "2+i", "i", "1"},
      {object(full_circle("2*i", "0")), "i", "-i", "1"},
      {full_circle("a", "a+2*b"), "a+b", "b", "abs(b)"},
      // An arc reads the same.
      {circle_make(gen(0), gen(2), gen(0), const_half_pi), "1", "1", "1"},
      // A sphere gives what it holds, whatever follows the radius.
      {gen_symbolic(fn_hypersphere, list({value("[0,0,0]"), gen(2)})), "[0,0,0]", "2", "2"},
      {object(gen_symbolic(fn_hypersphere, list({value("[1,2,3]"), var("r"), gen(7)}))), "[1,2,3]", "r", "r"},
  };
  for (const auto& c : cases) {
    gen centre, radius;
    // With false as fourth argument the radius comes back as a vector, with true as its length. A
    // false result would leave nothing to compare, so the test stops there.
    ASSERT_TRUE(circle_center_radius(c.g, centre, radius, false, nullptr)) << text(c.g);
    EXPECT_EQ(text(centre), text(value(c.centre))) << text(c.g);
    EXPECT_EQ(text(radius), text(value(c.radius_vector))) << text(c.g);
    ASSERT_TRUE(circle_center_radius(c.g, centre, radius, true, nullptr));
    EXPECT_EQ(text(radius), text(value(c.length))) << text(c.g);
    EXPECT_EQ(text(cmd_radius(c.g, nullptr)), text(value(c.length))) << text(c.g);
  }
}

TEST(CircleCenterRadius, OtherShapesAnswerFalseAndLeaveTheOutputs) {
  const gen not_circles[] = {
      gen(3),
      value("[0,2]"),
      object(list({gen(0), gen(2)}, VECT_GROUP)),
      gen_symbolic(fn_circle, gen(5)),            // not a list
      gen_symbolic(fn_circle, list({})),          // no diameter
      gen_symbolic(fn_circle, list({gen(5)})),    // a diameter that is no list
      gen_symbolic(fn_circle, list({list({}, VECT_GROUP)})),
      object(gen_symbolic(fn_curve, list({gen(1)}))),
      gen_symbolic(fn_pnt, gen(5)),
      gen_symbolic(fn_pnt, list({})),
  };
  for (const gen& g : not_circles) {
    // Named symbols are put into the outputs beforehand, so that any write made before the
    // function gives up shows in the printed text.
    gen centre = var("c0"), radius = var("r0");
    EXPECT_FALSE(circle_center_radius(g, centre, radius, true, nullptr)) << text(g);
    EXPECT_EQ(text(centre), "c0");
    EXPECT_EQ(text(radius), "r0");
    // The command turns the false answer into 0 instead of raising an error.
    EXPECT_EQ(text(cmd_radius(g, nullptr)), "0") << text(g);
  }
  // A hand-made sphere without its radius.
  gen centre, radius;
  // The node is still recognised as a sphere, so the missing second entry raises an error instead
  // of giving the false of the shapes above.
  EXPECT_EQ(error_text([&] {
              circle_center_radius(gen_symbolic(fn_hypersphere, list({gen(1)})), centre, radius, false, nullptr);
            }),
            "Bad Argument Value");
}

TEST(CurveConversions, LinesRunOverTheirRange) {
  const gen A = gen_from_complex_int(1, 1);
  const gen B = gen(3);
  const struct {
    short kind;
    bool whole_line;
  } cases[] = {{VECT_LINE, true}, {VECT_GROUP, false}, {VECT_HALFLINE, false}, {VECT_VECTOR, false}};
  for (const auto& c : cases) {
    const gen g = list({A, B}, c.kind);
    const gen curve = line2curve(g);
    const vecteur p = curve_parametrisation(curve);
    ASSERT_EQ(p.size(), 4u);
    // The curve remembers which kind of line it came from.
    EXPECT_EQ(curve.symb().argument.vect()[1].subtype, c.kind);
    ASSERT_EQ(p[1].type, _IDNT);
    // The leading space is part of the expected name; the circle test below compares with
    // letter_gen('t') instead.
    EXPECT_EQ(p[1].idnt().name, " t");
    // Only VECT_LINE runs from minus to plus infinity; the other three kinds in the table get 0 to
    // 1.
    if (c.whole_line) {
      EXPECT_TRUE(gen_is_minus_infinity(p[2])) << text(p[2]);
      EXPECT_TRUE(gen_is_plus_infinity(p[3])) << text(p[3]);
    } else {
      EXPECT_EQ(text(p[2]), "0");
      EXPECT_EQ(text(p[3]), "1");
    }
    // t = 0 is A, t = 1 is B.
    EXPECT_EQ(curve_point_at(p, "0"), std::complex<double>(1, 1));
    EXPECT_EQ(curve_point_at(p, "1"), std::complex<double>(3, 0));
    // Halfway is (1+i) + (2-i)/2 = 2+0.5*i. Exact comparison of doubles works because these
    // coordinates are all represented exactly in binary.
    EXPECT_EQ(curve_point_at(p, "1/2"), std::complex<double>(2, 0.5));
  }
  // Each curve has its own parameter.
  const gen g = list({A, B}, VECT_LINE);
  // Both parameters have the same name, so the comparison is between their references.
  EXPECT_NE(curve_parametrisation(line2curve(g))[1].ref, curve_parametrisation(line2curve(g))[1].ref);
  // A segment in space.
  const vecteur p = curve_parametrisation(line2curve(list({value("[0,0,0]"), value("[2,4,6]")}, VECT_GROUP)));
  // Points in space are lists, not complex numbers, so curve_point_at does not apply and the
  // midpoint is compared as text.
  EXPECT_EQ(text(subst(p[0], p[1], value("1/2"), false, nullptr)), "[1,2,3]");
  // The last value is a valid line inside a graphic node: line2curve wants the bare list, whereas
  // circle2curve also accepts a wrapped circle.
  for (const gen& bad : {value("[1,2,3]"), gen(5), list({}), object(list({A, B}, VECT_LINE))})
    EXPECT_EQ(error_text([&] { line2curve(bad); }), "line2curve Error: Bad Argument Value") << text(bad);
}

TEST(CurveConversions, CirclesStartAtTheDiametersSecondPoint) {
  const double pi = std::acos(-1.0);
  // The expected point is centre + v*exp(i*t), v being the radius vector. For the diameter from 0
  // to 2 at pi/2 that is 1+i; for the one from 1 to -1 it is -i, since v is -1.
  const struct {
    gen g;
    const char* t;
    std::complex<double> point;
  } cases[] = {
      {full_circle("-1", "1"), "0", {1, 0}},
      {full_circle("-2", "2"), "pi/2", {0, 2}},
      {full_circle("0", "2"), "0", {2, 0}},
      {full_circle("0", "2"), "pi", {0, 0}},
      {full_circle("0", "2"), "pi/2", {1, 1}},
      {object(full_circle("1", "-1")), "0", {-1, 0}},
      {object(full_circle("1", "-1")), "pi/2", {0, -1}},
  };
  for (const auto& c : cases) {
    const vecteur p = curve_parametrisation(circle2curve(c.g, nullptr));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_TRUE(same_identifier(p[1], letter_gen('t')));
    EXPECT_EQ(text(p[2]), "0");
    EXPECT_NEAR(numeric_value(p[3]), 2 * pi, 1e-12);
    const std::complex<double> z = curve_point_at(p, c.t);
    // A tolerance is needed because the cosine of pi/2 in doubles is tiny but not exactly 0.
    EXPECT_NEAR(std::abs(z - c.point), 0, 1e-12) << text(c.g) << " at " << c.t;
  }
  // The diameter [1, -1]: centre 0, radius vector -1.
  EXPECT_EQ(text(curve_parametrisation(circle2curve(full_circle("1", "-1"), nullptr))[0]),
            text(parse("-exp(i*t)")));
  // The empty graphic node checks that the geometry is not read from a list without entries.
  for (const gen& bad : {gen(5), value("[0,2]"), gen_symbolic(fn_circle, gen(5)), gen_symbolic(fn_pnt, list({}))})
    EXPECT_EQ(error_text([&] { circle2curve(bad, nullptr); }), "circle2curve Error: Bad Argument Value")
        << text(bad);
}

TEST(GeometryShapes, PointToComplexAndTwoPointTests) {
  // Two coordinates x and y become x+i*y, symbolic ones included. A complex number or a graphic
  // object comes back unchanged, while lists of three or no entries raise an error.
  EXPECT_EQ(text(point_to_complex(value("[3,4]"))), "3+4*i");
  EXPECT_EQ(text(point_to_complex(value("[a,b]"))), text(value("a+i*b")));
  EXPECT_EQ(text(point_to_complex(value("1+2*i"))), "1+2*i");
  EXPECT_EQ(text(point_to_complex(object(gen(2)))), text(object(gen(2))));
  EXPECT_EQ(error_text([] { point_to_complex(value("[1,2,3]")); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { point_to_complex(list({})); }), "Bad Argument Value");

  // Wrapped and bare lists of two entries both count; three entries, a single point or a node
  // whose argument is no list do not.
  EXPECT_TRUE(geometry_is_two_point(object(list({gen(0), gen(1)}, VECT_LINE))));
  EXPECT_TRUE(geometry_is_two_point(value("[0,1]")));
  EXPECT_FALSE(geometry_is_two_point(object(value("[0,1,i]"))));
  EXPECT_FALSE(geometry_is_two_point(object(gen(1))));
  EXPECT_FALSE(geometry_is_two_point(gen_symbolic(fn_pnt, gen(5))));
  EXPECT_TRUE(gen_is_vecteur3(value("[1,2,3]")));
  EXPECT_FALSE(gen_is_vecteur3(value("[1,2]")));
  // Unlike the two-point test, this one does not look through the graphic node.
  EXPECT_FALSE(gen_is_vecteur3(object(value("[1,2,3]"))));
}

// Graphic values of every wrong shape: each accessor answers with a value
// of the rule for that shape or its error, never reading past an end.
TEST(GeometryAccessors, MalformedGraphicValues) {
  // The first case expects polar coordinates [sqrt(5),atan(2)], from the modulus sqrt(1+4) and the
  // ratio 2/1.
  const gen z = gen_from_complex_int(1, 2);
  const struct {
    gen g;
    // Each string is what outcome returns, a printed value or an error text. The one-entry vector
    // is expected to answer entry by entry, vector[1] and vector[0], while the point of two
    // entries gives its coordinates 1 and 2.
    const char *abscissa, *ordinate, *cote, *affix, *coordinates, *polar, *radius, *slope;
  } cases[] = {
      // A graphic object with its geometry only.
      {gen_symbolic(fn_pnt, list({z})), "1", "2", "3-d instruction Error: Bad Argument Value", "1+2*i", "[1,2]",
       "[sqrt(5),atan(2)]", "0", "Bad Argument Value"},
      // Graphic objects that hold no geometry.
      {gen_symbolic(fn_pnt, list({})), "Bad Argument Value", "Bad Argument Value",
       "3-d instruction Error: Bad Argument Value", "Bad Argument Value", "Bad Argument Value", "Bad Argument Value",
       "0", "Bad Argument Value"},
      {gen_symbolic(fn_pnt, gen(5)), "Bad Argument Value", "Bad Argument Value",
       "3-d instruction Error: Bad Argument Value", "Bad Argument Value", "Bad Argument Value", "Bad Argument Value",
       "0", "Bad Argument Value"},
      {object(gen_symbolic(fn_curve, list({gen(1)}))), "Bad Argument Value", "Bad Argument Value",
       "3-d instruction Error: Bad Argument Value", "Bad Argument Value", "Bad Argument Value", "Bad Argument Value",
       "0", "Bad Argument Value"},
      // Circle nodes of wrong shapes are no circle: no radius; a circle is a
      // graphic object, which has no coordinates.
      {object(gen_symbolic(fn_circle, gen(5))), "Bad Argument Value", "Bad Argument Value",
       "3-d instruction Error: Bad Argument Value", "Bad Argument Value", "Bad Argument Value", "Bad Argument Value",
       "0", "Bad Argument Value"},
      {object(gen_symbolic(fn_circle, list({list({}, VECT_GROUP)}))), "Bad Argument Value", "Bad Argument Value",
       "3-d instruction Error: Bad Argument Value", "Bad Argument Value", "Bad Argument Value", "Bad Argument Value",
       "0", "Bad Argument Value"},
      // A sphere without its radius.
      {object(gen_symbolic(fn_hypersphere, list({gen(1)}))), "re(hypersphere([1]))", "im(hypersphere([1]))",
       "3-d instruction Error: Bad Argument Value", "hypersphere([1])",
       "[re(hypersphere([1])),im(hypersphere([1]))]", "Bad Argument Value", "Bad Argument Value",
       "Bad Argument Value"},
      // Short lists: a vector with one end, empty groups and points.
      {object(list({gen(1)}, VECT_VECTOR)), "vector[1]", "vector[0]", "3-d instruction Error: Bad Argument Value",
       "vector[1]", "vector[1]", "Bad Argument Value", "0", "Bad Argument Value"},
      {object(list({}, VECT_GROUP)), "group[]", "group[]", "3-d instruction Error: Bad Argument Value", "group[]",
       "group[]", "Bad Argument Value", "0", "Bad Argument Value"},
      {object(list({}, VECT_POINT)), "point[]", "point[]", "3-d instruction Error: Bad Argument Value", "point[]",
       "[]", "Bad Argument Value", "0", "Bad Argument Value"},
      {object(list({gen(1), gen(2)}, VECT_POINT)), "1", "2", "3-d instruction Error: Bad Argument Value", "point[1,2]",
       "[1,2]", "[sqrt(5),atan(2)]", "0", "Bad Argument Value"},
  };
  for (const auto& c : cases) {
    // The printed input labels failures and is also the expected result of cmd_head, which must
    // hand these graphic values back unchanged.
    const std::string g = text(c.g);
    EXPECT_EQ(outcome(cmd_abscissa, c.g), c.abscissa) << g;
    EXPECT_EQ(outcome(cmd_ordinate, c.g), c.ordinate) << g;
    EXPECT_EQ(outcome(cmd_cote, c.g), c.cote) << g;
    EXPECT_EQ(outcome(cmd_affix, c.g), c.affix) << g;
    EXPECT_EQ(outcome(cmd_coordinates, c.g), c.coordinates) << g;
    EXPECT_EQ(outcome(cmd_polar_coordinates, c.g), c.polar) << g;
    EXPECT_EQ(outcome(cmd_radius, c.g), c.radius) << g;
    EXPECT_EQ(outcome(cmd_slope, c.g), c.slope) << g;
    // cmd_head is called without a context, so the lambda gives it the two-argument form that
    // outcome calls.
    EXPECT_EQ(outcome([](const gen& x, const eval_context*) { return cmd_head(x); }, c.g), g);
  }
}

}  // namespace geometry_accessors_tests
}  // namespace zarn
