// Lines and planes from linear equations, checked two ways on seeded
// rational coefficients: the points of the line (or plane) satisfy the
// equations they were built from, and the direction is orthogonal to the
// normals.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "calculus/derive.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "geometry/linear_equations.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

// Each random test writes equations as text from seeded rational coefficients, parses them and
// passes them to line_or_plane_from_equations. It then reads the geometry back and substitutes its
// points into the difference of the same equations, where the simplified result must be zero. The
// gradient of that difference serves as the expected normal, and tells in advance which draws are
// degenerate. Fixed cases pin the exact points chosen, the refusals and the handling of named
// variables and options.
bool is_zero_exactly(const gen& g) { return gen_is_zero(simplify_core(g, nullptr)); }

// The equation text of a x + b y (+ c z) = d with small rationals.
struct random_coefficients {
  std::mt19937 rng{2026};
  // Zero numerators are possible, so terms vanish now and then and the tests must handle that. The
  // parentheses keep a negative coefficient readable after a plus sign, as in (2)/3*x+(-5)/4*y.
  std::string next() {
    std::uniform_int_distribution<int> num(-6, 6), den(1, 4);
    return "(" + std::to_string(num(rng)) + ")/" + std::to_string(den(rng));
  }
};

// The gradient [d/dx, d/dy, d/dz] of e.
gen derive_list(const gen& e) { return derive_wrt(e, list({x(), y(), z()}), nullptr); }

// The value of the difference of an equation at the point (x, y, z).
gen value_at(const gen& difference, const gen& X, const gen& Y, const gen& Z) {
  return subst(difference, list({x(), y(), z()}), list({X, Y, Z}), false, nullptr);
}

TEST(LinearEquations, PlaneLinesSatisfyTheirEquation) {
  random_coefficients r;
  int lines = 0;
  for (int k = 0; k < 40; ++k) {
    const std::string a = r.next(), b = r.next(), d = r.next();
    const std::string eq = a + "*x+" + b + "*y=" + d;
    const gen parsed = eval_parsed(eq);
    gen line;
    const std::string error = error_text([&] { line = line_or_plane_from_equations({parsed}, false, nullptr); });
    // With both coefficients zero the call must fail whatever d is, even for 0=0.
    if (is_zero_exactly(eval_parsed(a)) && is_zero_exactly(eval_parsed(b))) {
      EXPECT_EQ(error, "Bad Argument Value") << eq;  // no variable term
      continue;
    }
    ASSERT_EQ(error, "<no error>") << eq;
    const gen g = pnt_geometry(line);
    ASSERT_EQ(g.subtype, VECT_LINE) << eq;
    const gen diff = equation_difference(parsed);
    // Points of the plane are complex numbers x + i y, so the real and imaginary parts are the
    // coordinates; z does not occur in the equation and is given as 0.
    for (const gen& P : g.vect())
      EXPECT_TRUE(is_zero_exactly(value_at(diff, gen_re(P, nullptr), gen_im(P, nullptr), gen(0))))
          << eq << " at " << text(P);
    // Two equal points could both satisfy the equation and still determine no line.
    EXPECT_FALSE(is_zero_exactly(gen_sub(g.vect()[1], g.vect()[0]))) << eq;
    ++lines;
  }
  // A round is skipped only when both numerators are zero, about 1 in 169, so this bound shows
  // that the checks above really ran.
  EXPECT_GT(lines, 30);
}

TEST(LinearEquations, SpaceLinesLieOnBothPlanes) {
  random_coefficients r;
  int lines = 0;
  for (int k = 0; k < 30; ++k) {
    std::string e1 = r.next() + "*x+" + r.next() + "*y+" + r.next() + "*z=" + r.next();
    std::string e2 = r.next() + "*x+" + r.next() + "*y+" + r.next() + "*z=" + r.next();
    const gen p1 = eval_parsed(e1), p2 = eval_parsed(e2);
    const gen d1 = equation_difference(p1), d2 = equation_difference(p2);
    // The differences are linear, so their gradients are constant and are the normals of the two
    // planes.
    const gen n1 = derive_list(d1), n2 = derive_list(d2);
    gen line;
    const std::string error = error_text([&] { line = line_or_plane_from_equations({p1, p2}, false, nullptr); });
    // The cross product also vanishes for identical planes and for a zero normal, so those draws
    // expect the same error.
    const bool parallel = is_zero_exactly(gen_cross_product(n1, n2));
    if (parallel) {
      EXPECT_EQ(error, "Parallel plans Error: Bad Argument Value") << e1 << ", " << e2;
      continue;
    }
    ASSERT_EQ(error, "<no error>") << e1 << ", " << e2;
    const gen g = pnt_geometry(line);
    ASSERT_EQ(g.subtype, VECT_LINE);
    // A linear equation that holds at two distinct points holds on the whole line through them, so
    // checking the two defining points is enough.
    for (const gen& P : g.vect()) {
      ASSERT_EQ(P.subtype, VECT_POINT);
      const vecteur& c = P.vect();
      EXPECT_TRUE(is_zero_exactly(value_at(d1, c[0], c[1], c[2]))) << e1 << " at " << text(P);
      EXPECT_TRUE(is_zero_exactly(value_at(d2, c[0], c[1], c[2]))) << e2 << " at " << text(P);
    }
    ++lines;
  }
  EXPECT_GT(lines, 20);
}

TEST(LinearEquations, PlanesFromOneEquation) {
  random_coefficients r;
  for (int k = 0; k < 20; ++k) {
    const std::string eq = r.next() + "*x+" + r.next() + "*y+" + r.next() + "*z=" + r.next();
    const gen parsed = eval_parsed(eq);
    const gen d = equation_difference(parsed);
    // A zero gradient means that no variable is left, hence no plane to compare with.
    if (is_zero_exactly(derive_list(d))) continue;
    const gen plane = pnt_geometry(line_or_plane_from_equations({parsed}, true, nullptr));
    ASSERT_TRUE(gen_is_symbolic_of(plane, fn_hyperplan)) << eq;
    const gen& parts = plane.symb().argument;
    const gen& normal = parts.vect()[0];
    const gen& point = parts.vect()[1];
    EXPECT_EQ(point.subtype, VECT_POINT);
    // Equality is required here, not mere proportionality: a rescaled or reversed normal would
    // fail.
    EXPECT_TRUE(is_zero_exactly(gen_sub(normal, derive_list(d)))) << eq;
    EXPECT_TRUE(is_zero_exactly(value_at(d, point.vect()[0], point.vect()[1], point.vect()[2]))) << eq;
  }
  // The expected point lies on an axis: x = y = 0 leaves z = 1 here, while y=2 below has no z term
  // and gives [0,2,0].
  EXPECT_EQ(text(pnt_geometry(line_or_plane_from_equations({eval_parsed("x+y+z=1")}, true, nullptr))),
            "hyperplan([1,1,1],point[0,0,1])");
  EXPECT_EQ(text(pnt_geometry(line_or_plane_from_equations({eval_parsed("y=2")}, true, nullptr))),
            "hyperplan([0,1,0],point[0,2,0])");
  EXPECT_EQ(error_text([] { line_or_plane_from_equations({eval_parsed("x=1"), eval_parsed("y=2")}, true, nullptr); }),
            "Bad Argument Value");
}

// Linear means every second derivative is zero, the mixed ones too.
TEST(LinearEquations, NonLinearEquationsAreRefused) {
  // In x*y=1 the second derivatives in x and in y are both zero; only the mixed one, equal to 1,
  // reveals the product.
  for (const char* eq : {"x*y=1", "x^2+y=1", "sin(x)=y", "x*y+x=2"})
    EXPECT_EQ(error_text([&] { line_or_plane_from_equations({eval_parsed(eq)}, false, nullptr); }),
              "Bad Argument Value")
        << eq;
  EXPECT_EQ(error_text([] { line_or_plane_from_equations({eval_parsed("x*z=1")}, true, nullptr); }),
            "Bad Argument Value");
  // With two equations the message differs, and the nonlinear one is tried in first and then in
  // second place.
  EXPECT_EQ(error_text([] {
              line_or_plane_from_equations({eval_parsed("x*y=1"), eval_parsed("z=0")}, false, nullptr);
            }),
            "Non linear equations Error: Bad Argument Value");
  EXPECT_EQ(error_text([] {
              line_or_plane_from_equations({eval_parsed("x+y=1"), eval_parsed("z^2=0")}, false, nullptr);
            }),
            "Non linear equations Error: Bad Argument Value");
}

TEST(LinearEquations, VariablesAndErrors) {
  // The variables after the equation replace x and y in that order: u = 0 gives v = 4, the point
  // 4*i, and u = 1 gives v = 2, the point 1+2*i.
  EXPECT_EQ(text(pnt_geometry(line_or_plane_from_equations({eval_parsed("2*u+v=4"), var("u"), var("v")}, false,
                                                           nullptr))),
            "line[4*i,1+2*i]");
  EXPECT_EQ(text(pnt_geometry(line_or_plane_from_equations({eval_parsed("x=3")}, false, nullptr))), "line[3,3+i]");
  // The normals [0,1,0] and [0,0,1] have the cross product [1,0,0], which is the step between the
  // two points.
  EXPECT_EQ(text(pnt_geometry(line_or_plane_from_equations({eval_parsed("y=1"), eval_parsed("z=2")}, false,
                                                           nullptr))),
            "line[point[0,1,2],point[1,1,2]]");
  EXPECT_EQ(error_text([] { line_or_plane_from_equations({}, false, nullptr); }), "Invalid dimension");
  // A number cannot stand for a variable, and below, neither can the same variable twice.
  EXPECT_EQ(error_text([] { line_or_plane_from_equations({eval_parsed("x+y=1"), gen(2), y()}, false, nullptr); }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([] { line_or_plane_from_equations({eval_parsed("x+y=1"), x(), x()}, false, nullptr); }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([] { line_or_plane_from_equations({eval_parsed("a=1")}, false, nullptr); }),
            "Bad Argument Value");
  // Options after the data.
  const gen red = line_or_plane_from_equations({eval_parsed("y=x"), eval_parsed("color=red")}, false, nullptr);
  // Although color=red has the form of an equation, it is not taken as a second plane: the line
  // stays in the plane and the attribute is stored beside it.
  EXPECT_EQ(text(red), "pnt(pnt[line[0,1+i],1])");
}

}  // namespace
}  // namespace zarn
