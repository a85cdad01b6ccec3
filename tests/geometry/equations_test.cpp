// Rational parametrisations: a circle's lies on the circle and runs over
// the given range, a two-point object's range follows its kind, sine and
// cosine (hyperbolic too) pairs become rational functions of the
// parameter, keep_range leaves the bounds alone and a parameter that is not
// an identifier is refused. The equation of a curve whose parameter is not
// an identifier, of a space curve of two coordinates and of a two-point
// object of points that are not space points are bad argument values.
#include "geometry/equations.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "calculus/contains.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace equations_tests {

gen value(const std::string& s) { return eval_parsed(s); }

bool vanishes(const std::string& expression) { return gen_is_zero(value("simplify(" + expression + ")")); }

const gen& t() { return letter_gen('t'); }

// The curve node with the parametrisation record [E, parameter, a, b].
gen curve_of(const gen& E, const gen& parameter, const gen& a, const gen& b) {
  return gen_symbolic(fn_curve, list({list({E, parameter, a, b}, VECT_PNT)}, VECT_GROUP));
}

TEST(RationalParametrization, CirclePointsLieOnTheCircle) {
  gen expr, lo, hi;
  ASSERT_TRUE(rational_parametrization(value("circle(1+2*i,3-i)"), expr, t(), 7.0, lo, hi, false, nullptr));
  EXPECT_EQ(text(lo), "-7.0");
  EXPECT_EQ(text(hi), "7.0");
  std::mt19937 rng(131);
  std::uniform_int_distribution<int> num(-40, 40);
  for (int k = 0; k < 6; ++k) {
    const std::string at = "(" + std::to_string(num(rng)) + "/7)";
    const std::string P = "subst(" + text(expr) + ",t=" + at + ")";
    EXPECT_TRUE(vanishes("abs(" + P + "-(1+2*i))^2-10")) << P;
  }
}

TEST(RationalParametrization, TwoPointRangesFollowTheKind) {
  struct row {
    const char* object;
    const char* lo;
    const char* hi;
  };
  const row rows[] = {
      {"segment(1,2+i)", "0", "1"},
      {"vector(1,2+i)", "0", "1"},
      {"half_line(1,2+i)", "0", "5.0"},
      {"line(1,2+i)", "-5.0", "5.0"},
  };
  for (const row& r : rows) {
    gen expr, lo, hi;
    ASSERT_TRUE(rational_parametrization(value(r.object), expr, t(), 5.0, lo, hi, false, nullptr)) << r.object;
    EXPECT_EQ(text(lo), r.lo) << r.object;
    EXPECT_EQ(text(hi), r.hi) << r.object;
    EXPECT_TRUE(vanishes(text(expr) + "-(1+t*(1+i))")) << r.object << ": " << text(expr);
  }
  // keep_range: the bounds stay as they were.
  gen expr, lo = gen(17), hi = gen(19);
  ASSERT_TRUE(rational_parametrization(value("line(1,2+i)"), expr, t(), 5.0, lo, hi, true, nullptr));
  EXPECT_EQ(text(lo), "17");
  EXPECT_EQ(text(hi), "19");
}

TEST(RationalParametrization, TrigonometricPairsBecomeRational) {
  struct row {
    const char* E;
    const char* equal_at_half;  // the rational form at t = 1/2
  };
  // At t = 1/2: sin -> 4/5, cos -> 3/5; sinh -> -3/4, cosh -> 5/4.
  const row rows[] = {
      {"2*cos(s)+1+i*(3*sin(s)-1)", "11/5+7/5*i"},
      {"sin(s)*cos(s)+i*s*0+i*sin(s)", "12/25+4/5*i"},
      {"cosh(s)+i*sinh(s)", "5/4-3/4*i"},
  };
  for (const row& r : rows) {
    const gen s = var("s");
    gen expr, lo, hi;
    ASSERT_TRUE(rational_parametrization(curve_of(value(r.E), s, gen(-3), gen(3)), expr, t(), 2.0, lo, hi, false,
                                         nullptr));
    EXPECT_FALSE(gen_contains(expr, s)) << r.E << ": " << text(expr);
    EXPECT_TRUE(vanishes("subst(" + text(expr) + ",t=1/2)-(" + r.equal_at_half + ")")) << r.E << ": " << text(expr);
    EXPECT_EQ(text(lo), "-2.0") << r.E;
    EXPECT_EQ(text(hi), "2.0") << r.E;
  }
  // Other kernels: the expression in t, the curve's own range.
  gen expr, lo, hi;
  ASSERT_TRUE(rational_parametrization(curve_of(value("exp(s)+i*sin(s)"), var("s"), gen(-3), gen(4)), expr, t(), 2.0,
                                       lo, hi, false, nullptr));
  EXPECT_TRUE(vanishes(text(expr) + "-(exp(t)+i*sin(t))")) << text(expr);
  EXPECT_EQ(text(lo), "-3");
  EXPECT_EQ(text(hi), "4");
}

TEST(RationalParametrization, RefusedParameters) {
  gen expr = gen(5), lo, hi;
  EXPECT_FALSE(rational_parametrization(value("circle(0,1)"), expr, gen(2), 1.0, lo, hi, false, nullptr));
  EXPECT_FALSE(rational_parametrization(gen_symbolic(fn_curve, list({})), expr, t(), 1.0, lo, hi, false, nullptr));
  EXPECT_EQ(text(expr), "5");
}

TEST(ObjectEquation, Errors) {
  const gen X = x(), Y = y(), Z = z();
  EXPECT_EQ(error_text([&] { object_equation(curve_of(value("2+i*4"), gen(2), gen(0), gen(1)), X, Y, Z, nullptr); }),
            "Wrong parameter type 2 Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { object_equation(curve_of(value("[t,t^2]"), t(), gen(0), gen(1)), X, Y, Z, nullptr); }),
            "Bad Argument Value");
  // A line object whose points are lists of two coordinates.
  const gen plane_space =
      gen_symbolic(fn_pnt, list({gen_from_vecteur(vecteur{value("[1,2]"), value("[3,4]")}, VECT_LINE), gen(0)}, VECT_PNT));
  EXPECT_EQ(error_text([&] { object_equation(plane_space, X, Y, Z, nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_equation(seq({value("circle(0,1)"), list({var("u")})}), nullptr); }),
            "Bad Argument Value");
}

// A plane curve that is not rational: y as a function of x; a space line
// in named coordinates.
TEST(ObjectEquation, CurvesAndNamedCoordinates) {
  const gen r = object_equation(curve_of(value("exp(t)+i*t"), t(), gen(0), gen(1)), x(), y(), z(), nullptr);
  EXPECT_EQ(text(r), "y=(ln(x))");
  const gen line = cmd_equation(seq({value("line([1,2,0],[1,2,5])"), list({var("a"), var("b"), var("c")})}), nullptr);
  EXPECT_EQ(text(line), "a=1,b=2");
  const gen spatial = cmd_equation(seq({value("line([0,0,0],[1,2,3])"), list({var("a"), var("b"), var("c")})}), nullptr);
  EXPECT_EQ(text(spatial), "2*a-b=0,3*a+6*b-5*c=0");
}

}  // namespace equations_tests
}  // namespace zarn
