// Quadrics: planes of degree-one equations, the surfaces of quadrics with
// their equation and variables, the forms that go to the implicit plot,
// the errors, and the quadric through nine rational points of a random
// quadric, which must be that quadric up to a factor.
#include "geo3d/quadrics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "normal/normal.h"
#include "numbers/fraction_commands.h"
#include "plot/graphic.h"
#include "solve/helpers.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace quadrics_tests {

gen value(const std::string& s) { return eval_parsed(s); }
const vecteur& space_vars() {
  static const vecteur v{x(), y(), z()};
  return v;
}

// The geometry of the first object of a result (a list or one object).
gen first_geometry(const gen& result) {
  const gen object = result.type == _VECT && !result.vect().empty() ? result.vect().front() : result;
  return pnt_geometry(object);
}

TEST(QuadricGeometry, PlanesOfDegreeOne) {
  const struct {
    const char* equation;
    const char* plane;
  } cases[] = {
      {"x+y+z=1", "hyperplan([[1,1,1],[1,0,0]])"},
      {"2*x+4*y=6", "hyperplan([[1,2,0],[3,0,0]])"},
      {"z=3", "hyperplan([[0,0,1],[0,0,3]])"},
      // The gcd of the coefficients is taken out, the constant follows.
      {"6*y-4*z=2", "hyperplan([[0,3,-2],[0,1/3,0]])"},
      // A rational expression counts by its numerator.
      {"(3*y-2*z)/(x^2+1)", "hyperplan([[0,3,-2],[0,0,0]])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    gen result;
    ASSERT_TRUE(quadric_geometry(value(c.equation), x(), y(), z(), result, true, nullptr));
    EXPECT_EQ(text(result), c.plane);
    // The point lies on the plane.
    const gen s = cmd_fxnd(equations_to_differences(value(c.equation))).vect()[0];
    const vecteur& np = result.symb().argument.vect();
    EXPECT_EQ(text(cmd_ratnormal(subst_vecteur(s, space_vars(), np[1].vect(), false, nullptr))), "0");
  }
}

TEST(QuadricGeometry, SurfacesCarryTheirEquation) {
  gen result;
  ASSERT_TRUE(quadric_geometry(value("x^2+y^2+z^2=1"), x(), y(), z(), result, true, nullptr));
  ASSERT_TRUE(gen_is_symbolic_of(result, fn_hypersurface));
  const vecteur& parts = result.symb().argument.vect();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(text(parts[1]), "x^2+y^2+z^2-1");
  EXPECT_EQ(text(parts[2]), "[x,y,z]");
  // Every sampled point is on the sphere.
  const vecteur& grid = parts[0].vect()[4].vect();
  ASSERT_FALSE(grid.empty());
  for (const gen& row : grid)
    for (const gen& p : row.vect()) {
      double r2 = 0;
      for (const gen& c : p.vect()) r2 += numeric_value(c) * numeric_value(c);
      EXPECT_NEAR(r2, 1.0, 1e-9);
    }
  // The exact reduction gives the same surface.
  gen exact_result;
  ASSERT_TRUE(quadric_geometry(value("x^2+y^2+z^2=1"), x(), y(), z(), exact_result, false, nullptr));
  EXPECT_EQ(text(exact_result), text(result));
  // A hyperbolic cylinder: two sheets, each with the equation.
  ASSERT_TRUE(quadric_geometry(value("x*y=1"), x(), y(), z(), result, true, nullptr));
  ASSERT_EQ(result.type, _VECT);
  ASSERT_EQ(result.vect().size(), 2u);
  for (const gen& sheet : result.vect()) EXPECT_EQ(text(sheet.symb().argument.vect()[1]), "x*y-1");
  // Two parallel planes; a quadric reduced to its centre gives that point.
  ASSERT_TRUE(quadric_geometry(value("x^2-1"), x(), y(), z(), result, true, nullptr));
  EXPECT_EQ(text(result), "[hyperplan([1.0,0.0,0.0],[1.0,0.0,0.0]),hyperplan([1.0,0.0,0.0],[-1.0,0.0,0.0])]");
  ASSERT_TRUE(quadric_geometry(value("x^2+y^2+z^2"), x(), y(), z(), result, true, nullptr));
  EXPECT_EQ(text(result), "point[0.0,0.0,0.0]");
  // No real point: nothing.
  ASSERT_TRUE(quadric_geometry(value("x^2+y^2+z^2+1"), x(), y(), z(), result, true, nullptr));
  EXPECT_EQ(text(result), "[]");
}

TEST(QuadricGeometry, OtherDegreesAreRefused) {
  // abs(x) + y has the derivatives sign(x) and 0 of a plane's.
  const char* const cases[] = {"5",         "1=1",    "x^3+y",      "x*y*z-1",
                               "x^2*y",     "sin(x)+y", "exp(z)",   "abs(x)+y",
                               "x^2+abs(y)", "x*sign(y)+z"};
  for (const char* c : cases) {
    gen result = gen(7);
    EXPECT_FALSE(quadric_geometry(value(c), x(), y(), z(), result, true, nullptr)) << c;
    EXPECT_EQ(text(result), "7") << c;
  }
}

TEST(Quadric, CommandForms) {
  EXPECT_EQ(eval_text("quadric(x+y+z=1)"), "pnt(pnt[hyperplan([[1,1,1],[1,0,0]]),0])");
  EXPECT_EQ(eval_text("quadric(z=3,color=red)"), "pnt(pnt[hyperplan([[0,0,1],[0,0,3]]),1])");
  // Not a quadric, or several data arguments: the implicit plot, as typed.
  EXPECT_EQ(eval_text("quadric(x^3+y^2+z^2=1,x,y,z)"), eval_text("implicitplot(x^3+y^2+z^2=1,x,y,z)"));
  EXPECT_EQ(eval_text("quadric(x^2+y^2+z^2=1,x,y,z)"), eval_text("implicitplot(x^2+y^2+z^2=1,x,y,z)"));
  EXPECT_EQ(error_text([] { eval_parsed("quadric(x*y*z=1)"); }),
            error_text([] { eval_parsed("implicitplot(x*y*z=1)"); }));
  const struct {
    const char* input;
    const char* error;
  } errors[] = {
      {"quadric(exact)", "quadric Invalid dimension"},
      {"quadric(color=red)", "quadric Invalid dimension"},
      {"quadric(point(1,0,0),point(0,1,0),point(0,0,1),point(1,1,0),point(1,0,1),point(0,1,1),point(2,3,4))",
       "quadric Invalid dimension"},
      {"quadric(1,2,3,4,5,6,7,8,9,10)", "quadric Invalid dimension"},
      // A plane point among the nine.
      {"quadric(point(1,0,0),point(0,1,0),point(0,0,1),point(-1,0,0),point(0,-1,0),point(0,0,-1),"
       "point(3/5,4/5,0),point(0,3/5,4/5),point(4/5,0))",
       "quadric Bad Argument Value"},
  };
  for (const auto& e : errors) EXPECT_EQ(error_text([&] { eval_parsed(e.input); }), e.error) << e.input;
}

// Nine points of the unit sphere: the sphere, written in the internal
// variables; with exact the same.
TEST(Quadric, NinePointsOfTheSphere) {
  const std::string points =
      "point(1,0,0),point(0,1,0),point(0,0,1),point(-1,0,0),point(0,-1,0),point(0,0,-1),point(3/5,4/5,0),"
      "point(0,3/5,4/5),point(4/5,0,3/5)";
  for (const std::string& tail : {std::string(), std::string(",exact")}) {
    const gen g = first_geometry(value("quadric(" + points + tail + ")"));
    ASSERT_TRUE(gen_is_symbolic_of(g, fn_hypersurface)) << tail;
    EXPECT_EQ(text(g.symb().argument.vect()[1]), "-` x`^2-` y`^2-` z`^2+1") << tail;
    EXPECT_EQ(text(g.symb().argument.vect()[2]), "[` x`,` y`,` z`]") << tail;
  }
}

std::string rational(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-6, 6), den(1, 3);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

// The quadric through nine rational points of a random quadric q is q up
// to a constant factor. The points: P0 chosen first (the constant term
// makes q vanish there), then the second meeting point P0 + t d of q with
// lines through P0 of random directions d, t = -(grad q(P0) . d) / Q(d)
// rational.
TEST(Quadric, NineSeededPointsOfARandomQuadricGiveItBack) {
  std::mt19937 rng(104);
  std::uniform_int_distribution<int> coefficient(-4, 4);
  const gen X = value("` x`"), Y = value("` y`"), Z = value("` z`");
  for (int round = 0; round < 6; ++round) {
    std::string q;
    const char* monomials[] = {"x^2", "y^2", "z^2", "x*y", "y*z", "z*x", "x", "y", "z"};
    for (const char* m : monomials) q += "+(" + std::to_string(coefficient(rng)) + ")*" + m;
    // A genuine quadric: make sure the square terms are there.
    q += "+x^2+2*y^2-z^2";
    const std::string P0 = "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]";
    const std::string Q = "(" + q + ")";
    const std::string quadric = "normal(" + Q + "-subst(" + Q + ",[x,y,z]," + P0 + "))";
    const gen qe = value(quadric);
    SCOPED_TRACE(text(qe));
    std::vector<std::string> points;
    while (points.size() < 9) {
      const std::string d = "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]";
      const std::string line = "subst(" + text(qe) + ",[x,y,z]," + P0 + "+t*" + d + ")";
      // q(P0 + t d) = t (a t + b); a = 0 leaves no second point.
      const gen a = value("coeff(" + line + ",t,2)");
      if (text(a) == "0") continue;
      const gen b = value("coeff(" + line + ",t,1)");
      if (text(b) == "0") continue;
      points.push_back("point(" + text(value(P0 + "+(" + text(b) + ")/(-(" + text(a) + "))*" + d)) + ")");
    }
    std::string args;
    for (std::size_t k = 0; k < points.size(); ++k) args += (k ? "," : "") + points[k];
    // Every point is on q.
    for (const std::string& p : points)
      ASSERT_EQ(text(value("normal(subst(" + text(qe) + ",[x,y,z],coordinates(" + p + ")))")), "0") << p;
    const gen g = first_geometry(value("quadric(" + args + ")"));
    ASSERT_TRUE(gen_is_symbolic_of(g, fn_hypersurface)) << text(g);
    const gen E = subst_vecteur(g.symb().argument.vect()[1], {X, Y, Z}, space_vars(), false, nullptr);
    const gen ratio = cmd_ratnormal(gen_div(E, qe));
    EXPECT_TRUE(ratio.type == _SMALLINT_ || ratio.type == _FRAC || ratio.type == _BIGINT) << text(ratio);
    EXPECT_NE(text(ratio), "0");
  }
}

}  // namespace quadrics_tests
}  // namespace zarn
