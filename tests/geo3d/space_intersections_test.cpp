// Where objects of space meet: the line of two planes lies on both,
// parallel planes give nothing or the plane, a sphere meets a plane in a
// point, nothing or a circle whose samples lie on both; a plane as a
// surface vanishes on its parametrisation; surfaces meet curves and
// surfaces on points and curves that satisfy both equations.
#include "geo3d/space_intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "arith/arith.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "geo3d/space_lines.h"
#include "geometry/parametric_equations.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace space_intersections_tests {

gen value(const std::string& s) { return eval_parsed(s); }
gen geometry(const std::string& s) { return pnt_geometry(value(s)); }

std::string rational(std::mt19937& rng, int lo = -6, int hi = 6) {
  std::uniform_int_distribution<int> num(lo, hi), den(1, 4);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}
std::string point3(std::mt19937& rng) { return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]"; }

bool vanishes(const gen& g) { return gen_is_zero(simplify_core(g, nullptr)); }

std::string geometries(const vecteur& found) {
  vecteur g;
  for (const gen& object : found) g.push_back(pnt_geometry(object));
  return text(gen_from_vecteur(g));
}

TEST(InterPlanePlane, Forms) {
  struct row {
    const char *p1, *p2, *expected;
  };
  const row rows[] = {
      {"plane(z=0)", "plane(x=0)", "[line[point[0,0,0],point[0,1,0]]]"},
      // Parallel planes: distinct ones never meet, the same plane (given
      // by another normal and point) is the answer.
      {"plane(z=0)", "plane(z=1)", "[]"},
      {"plane(x+y=1)", "plane(-2*x-2*y=0)", "[]"},
      {"plane(x+y=1)", "plane(-2*x-2*y=-2)", "[hyperplan([1,1,0],point[0,1,0])]"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.p1) + " " + r.p2);
    EXPECT_EQ(geometries(inter_plane_plane(geometry(r.p1), geometry(r.p2), nullptr)), r.expected);
  }
}

TEST(InterPlanePlane, LineOnBothPlanesAtRandom) {
  std::mt19937 rng(1140);
  for (int round = 0; round < 8; ++round) {
    const std::string p1 = "plane(" + point3(rng) + "," + point3(rng) + "," + point3(rng) + ")";
    const std::string p2 = "plane(" + point3(rng) + "," + point3(rng) + "," + point3(rng) + ")";
    SCOPED_TRACE(p1 + " " + p2);
    const gen P1 = value(p1), P2 = value(p2);
    const vecteur found = inter_plane_plane(pnt_geometry(P1), pnt_geometry(P2), nullptr);
    ASSERT_EQ(found.size(), 1u);
    const gen line = pnt_geometry(found[0]);
    ASSERT_EQ(line.subtype, VECT_LINE);
    EXPECT_FALSE(vanishes(gen_sub(line.vect()[1], line.vect()[0])));
    for (const gen& P : line.vect()) {
      EXPECT_EQ(point_on_object(P, P1, nullptr), 1) << text(P);
      EXPECT_EQ(point_on_object(P, P2, nullptr), 1) << text(P);
    }
  }
}

// The samples of the circle lie (to rounding) on the sphere and the plane.
void expect_samples_on(const gen& curve_object, const double centre[3], double radius, const double normal[3],
                       double offset) {
  const gen curve = pnt_geometry(curve_object);
  ASSERT_TRUE(gen_is_symbolic_of(curve, fn_curve)) << text(curve);
  // The samples follow the parametrisation [X, t, 0, 2 pi] in its record.
  const vecteur& record = curve.symb().argument.vect()[0].vect();
  ASSERT_EQ(record.size(), 5u);
  const gen& samples = record[4];
  ASSERT_EQ(samples.type, _VECT);
  ASSERT_EQ(samples.vect().size(), 61u);
  for (const gen& P : samples.vect()) {
    double d2 = 0, dot = 0;
    for (int k = 0; k < 3; ++k) {
      const double x = numeric_value(P.vect()[k]);
      d2 += (x - centre[k]) * (x - centre[k]);
      dot += x * normal[k];
    }
    EXPECT_NEAR(std::sqrt(d2), radius, 1e-9);
    EXPECT_NEAR(dot, offset, 1e-9);
  }
}

TEST(InterPlaneSphere, ContactMissAndCircle) {
  const gen sphere = geometry("sphere([0,0,0],1)");
  EXPECT_EQ(geometries(inter_plane_sphere(geometry("plane(z=1)"), sphere, nullptr)), "[point[0,0,1]]");
  EXPECT_EQ(geometries(inter_plane_sphere(geometry("plane(z=2)"), sphere, nullptr)), "[]");
  const vecteur circle = inter_plane_sphere(geometry("plane(z=0)"), sphere, nullptr);
  ASSERT_EQ(circle.size(), 1u);
  const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  expect_samples_on(circle[0], origin, 1, up, 0);
  // A random plane through a point inside a random sphere.
  const vecteur tilted = inter_plane_sphere(geometry("plane(x+2*y-2*z=3)"), geometry("sphere([1,1,0],2)"), nullptr);
  ASSERT_EQ(tilted.size(), 1u);
  const double centre[3] = {1, 1, 0}, normal[3] = {1, 2, -2};
  expect_samples_on(tilted[0], centre, 2, normal, 3);
}

TEST(InterPlaneSphere, Errors) {
  const gen sphere = geometry("sphere([0,0,0],1)");
  try {
    inter_plane_sphere(geometry("plane(z=a)"), sphere, nullptr);
    ADD_FAILURE() << "an undecidable comparison must raise";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Unable to check sign: "), std::string::npos) << e.what();
  }
  EXPECT_THROW(inter_plane_sphere(geometry("plane(z=0)"), value("circle(0,1)"), nullptr), std::runtime_error);
  EXPECT_THROW(inter_plane_sphere(geometry("plane(z=0)"), value("hypersphere([1,2],1)"), nullptr), std::runtime_error);
}

TEST(HyperplanToHypersurface, EquationVanishesOnTheParametrisation) {
  std::mt19937 rng(1141);
  for (int round = 0; round < 4; ++round) {
    const std::string p = "plane(" + point3(rng) + "," + point3(rng) + "," + point3(rng) + ")";
    SCOPED_TRACE(p);
    const gen plane = geometry(p);
    const gen surface = hyperplan_to_hypersurface(plane);
    ASSERT_TRUE(gen_is_symbolic_of(surface, fn_hypersurface));
    const vecteur& S = surface.symb().argument.vect();
    ASSERT_EQ(S.size(), 3u);
    const gen& X = S[0].vect()[0];
    EXPECT_TRUE(vanishes(subst_vecteur(S[1], S[2].vect(), X.vect(), false, nullptr))) << text(S[1]);
    // A point of the parametrisation lies on the plane.
    const gen at = subst_vecteur(X, S[0].vect()[1].vect(), vecteur{ratio(2, 3), gen(-5)}, false, nullptr);
    EXPECT_EQ(point_on_object(at, plane, nullptr), 1) << text(at);
  }
  EXPECT_THROW(hyperplan_to_hypersurface(value("sphere([0,0,0],1)")), std::runtime_error);
  EXPECT_THROW(hyperplan_to_hypersurface(value("hyperplan([[1,0],[0,0,0]])")), std::runtime_error);
}

TEST(InterSurfaceCurve, ImplicitAndParametricSurfaces) {
  const gen curve = value("plotparam([t,t,t],t)");
  const gen plane = hyperplan_to_hypersurface(geometry("plane(x+y+z=3)"));
  EXPECT_EQ(geometries(inter_surface_curve(plane, pnt_geometry(curve), nullptr)), "[point[1,1,1]]");
  // The sphere's equation: the two points at distance 1 from the origin.
  const gen sphere = hypersphere_to_hypersurface(geometry("sphere([0,0,0],1)"));
  const vecteur two = inter_surface_curve(sphere, pnt_geometry(curve), nullptr);
  ASSERT_EQ(two.size(), 2u);
  for (const gen& P : two) EXPECT_EQ(point_on_object(P, value("sphere([0,0,0],1)"), nullptr), 1) << text(P);
  // A surface known only by its parametrisation: z = x y.
  const gen saddle =
      gen_symbolic(fn_hypersurface, list({list({list({var("u"), var("v"), parse("u*v")}), list({var("u"), var("v")})}),
                                          symbol_undef, list({x(), y(), z()})}));
  const vecteur on_saddle = inter_surface_curve(saddle, pnt_geometry(value("plotparam([t,2,6],t)")), nullptr);
  EXPECT_EQ(geometries(on_saddle), "[point[3,2,6]]");
  // The range of the curve bounds the solutions.
  EXPECT_EQ(geometries(inter_surface_curve(plane, pnt_geometry(value("plotparam([t,t,t],t=-1..1/2)")), nullptr)), "[]");
  EXPECT_THROW(inter_surface_curve(plane, pnt_geometry(value("plotparam(t+i*t,t)")), nullptr), std::runtime_error);
}

TEST(InterSurfaceSurface, CurvesOnBothSurfaces) {
  // A plane and a sphere: each curve's parametrisation satisfies both
  // equations.
  const gen plane = hyperplan_to_hypersurface(geometry("plane(z=1/2)"));
  const gen sphere = hypersphere_to_hypersurface(geometry("sphere([0,0,0],1)"));
  const vecteur curves = inter_surface_surface(plane, sphere, nullptr);
  ASSERT_FALSE(curves.empty());
  for (const gen& c : curves) {
    const gen curve = pnt_geometry(gen_is_graphic_object(c) ? c : c.vect().front());
    ASSERT_TRUE(gen_is_symbolic_of(curve, fn_curve)) << text(c);
    const vecteur& K = curve.symb().argument.vect()[0].vect();
    ASSERT_EQ(K[0].type, _VECT) << text(K[0]);
    const vecteur& X = K[0].vect();
    EXPECT_TRUE(vanishes(gen_sub(X[2], ratio(1, 2)))) << text(K[0]);
    EXPECT_TRUE(
        vanishes(gen_sub(gen_add(gen_add(gen_mul(X[0], X[0]), gen_mul(X[1], X[1])), gen_mul(X[2], X[2])), gen(1))))
        << text(K[0]);
  }
  // Two surfaces without parametrisations: nothing to solve for.
  const gen implicit =
      gen_symbolic(fn_hypersurface, list({symbol_undef, parse("x^2+y^2+z^2-1"), list({x(), y(), z()})}));
  EXPECT_TRUE(inter_surface_surface(implicit, implicit, nullptr).empty());
}

}  // namespace space_intersections_tests
}  // namespace zarn
