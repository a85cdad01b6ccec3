// Implicit curves of degree two: the exact line, circle or conic parts of
// an equation, the equations declined (degree three, no gradient), and,
// on seeded equations, every part's parametrisation satisfying the
// equation at seeded parameter values.
#include "geometry/implicit_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "arith/arith.h"
#include "arith/parts.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "geometry/geometry_accessors.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {
namespace implicit_curves_tests {

gen curve_of(const std::string& equation, int& accepted) {
  gen result(12345);
  accepted = implicit_quadratic_curve(eval_parsed(equation), x(), y(), result, nullptr);
  return result;
}

TEST(ImplicitQuadraticCurve, LinesAndCircles) {
  const struct {
    const char* equation;
    const char* curve;
  } cases[] = {
      // The point (0, 2) and that point moved by (3, -2).
      {"2*x+3*y-6", "line[2*i,3]"},
      {"2*x+3*y=6", "line[2*i,3]"},
      // Divided by the gcd 2 first.
      {"4*x+6*y-12", "line[2*i,3]"},
      {"x=4", "line[4,4+i]"},
      {"y=-1", "line[-i,1-i]"},
      // Only the numerator counts.
      {"(x-y)/(x^2+1)", "line[0,-1-i]"},
      {"a*x+b*y+c", "line[(i)*(-c)/b,b-(i)*a+(i)*(-c)/b]"},
      {"x^2+y^2-2*x", "circle(pnt[group[0,2],0,2*pi])"},
      // The leading coefficient made positive first.
      {"-x^2-y^2+1", "circle(pnt[group[-1,1],0,2*pi])"},
      {"4*x^2+4*y^2-8*y+3", "circle(pnt[group[(-1+2*i)/2,(1+2*i)/2],0,2*pi])"},
      {"x^2+y^2=1/4", "circle(pnt[group[-1/2,1/2],0,2*pi])"},
      {"x^2+y^2-a", "circle(pnt[group[-(sqrt(a)),sqrt(a)],0,2*pi])"},
      // A squared radius of zero: the point circle; a negative one: no part.
      {"x^2+y^2", "circle(pnt[group[0,0],0,2*pi])"},
      {"x^2+y^2+1", "NULL"},
      {"-x^2-y^2-2*x-3", "NULL"},
      // Degenerate conics: the reduction's lines.
      {"x^2-y^2", "line[0,1+i],line[0,1-i]"},
      {"x^2-1", "line[1,1-i],line[-1,-1-i]"},
      {"x^2+4*x*y+4*y^2+1", "NULL"},
  };
  for (const auto& c : cases) {
    int accepted = 0;
    const gen g = curve_of(c.equation, accepted);
    EXPECT_EQ(accepted, 1) << c.equation;
    EXPECT_EQ(text(g), c.curve) << c.equation;
  }
}

TEST(ImplicitQuadraticCurve, ConicsAreSampledCurves) {
  const struct {
    const char* equation;
    std::size_t parts;
  } cases[] = {{"x*y-1", 2}, {"x^2-y", 1}, {"x^2+2*y^2-1", 1}, {"3*x^2-2*x*y+y^2-4*x+1", 1}, {"x^2-4*y^2-4", 2}};
  for (const auto& c : cases) {
    int accepted = 0;
    const gen g = curve_of(c.equation, accepted);
    ASSERT_EQ(accepted, 1) << c.equation;
    const vecteur parts = c.parts == 1 ? vecteur{g} : g.vect();
    EXPECT_EQ(c.parts == 1 ? g.type != _VECT : g.subtype == VECT_SEQUENCE, true) << c.equation << ": " << text(g);
    ASSERT_EQ(parts.size(), c.parts) << c.equation << ": " << text(g);
    for (const gen& p : parts) EXPECT_TRUE(gen_is_symbolic_of(p, fn_curve)) << c.equation << ": " << text(p);
  }
}

TEST(ImplicitQuadraticCurve, DeclinedEquationsLeaveTheResult) {
  for (const char* equation : {"x^3-y", "x*y^2-1", "x^2*y^2-1", "7", "a", "sin(x)-y", "2=2"}) {
    int accepted = 1;
    const gen g = curve_of(equation, accepted);
    EXPECT_EQ(accepted, 0) << equation;
    EXPECT_EQ(text(g), "12345") << equation;
  }
}

// f at the plane point z, exactly when z is exact.
gen value_at(const gen& f, const gen& z) {
  return cmd_normal(subst_vecteur(f, vecteur_of2(x(), y()), vecteur_of2(gen_re(z, nullptr), gen_im(z, nullptr)),
                                  false, nullptr),
                    nullptr);
}

double numeric_at(const gen& f, const gen& z) {
  const std::complex<double> p = complex_numeric_value(z);
  return numeric_value(subst_vecteur(f, vecteur_of2(x(), y()), vecteur_of2(gen(p.real()), gen(p.imag())), false,
                                     nullptr));
}

// Every part of the curve of f satisfies f: a line at seeded rational
// parameters exactly, a circle at seeded angles and a sampled conic at
// seeded values of its parameter numerically (relative to the size of the
// coefficients and of the point).
void expect_parts_on(const gen& f, const gen& curve, std::mt19937& rng, const std::string& what) {
  const vecteur parts = curve.type == _VECT && curve.subtype == VECT_SEQUENCE ? curve.vect() : vecteur{curve};
  std::uniform_int_distribution<int> num(-20, 20), den(1, 7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const gen& part : parts) {
    if (part.type == _VECT && part.subtype == VECT_LINE) {
      const gen A = part.vect()[0], B = part.vect()[1];
      for (int k = 0; k < 3; ++k) {
        const gen t = gen_div(gen(num(rng)), gen(den(rng)));
        const gen P = gen_add(A, gen_mul(t, gen_sub(B, A)));
        EXPECT_TRUE(gen_is_zero(value_at(f, P))) << what << " at " << text(P);
      }
    } else if (gen_is_symbolic_of(part, fn_circle)) {
      gen centre, radius;
      ASSERT_TRUE(circle_center_radius(part, centre, radius, false, nullptr)) << what;
      for (int k = 0; k < 3; ++k) {
        const double theta = 2 * M_PI * unit(rng);
        const gen P = gen_add(centre, gen_mul(radius, gen_from_complex_double(std::cos(theta), std::sin(theta))));
        const double scale = 1 + std::norm(complex_numeric_value(P));
        EXPECT_LT(std::abs(numeric_at(f, P)), 1e-9 * 400 * scale) << what << " at angle " << theta;
      }
    } else if (gen_is_symbolic_of(part, fn_curve)) {
      const vecteur& parametrisation = part.symb().argument.vect()[0].vect();
      const gen &z = parametrisation[0], &t = parametrisation[1];
      const double lo = numeric_value(parametrisation[2]), hi = numeric_value(parametrisation[3]);
      for (int k = 0; k < 3; ++k) {
        const double s = lo + (hi - lo) * unit(rng);
        const gen P = subst(z, t, gen(s), false, nullptr);
        const double scale = 1 + std::norm(complex_numeric_value(P));
        EXPECT_LT(std::abs(numeric_at(f, P)), 1e-9 * 400 * scale) << what << " at t = " << s;
      }
    } else {
      // A point conic: the point itself.
      EXPECT_TRUE(gen_is_zero(value_at(f, part))) << what << " at " << text(part);
    }
  }
}

std::string coefficient(std::mt19937& rng) { return std::to_string(std::uniform_int_distribution<int>(-9, 9)(rng)); }

TEST(ImplicitQuadraticCurve, SeededPartsSatisfyTheEquation) {
  std::mt19937 rng(20261219);
  int lines = 0, circles = 0, conics = 0;
  for (int n = 0; n < 90; ++n) {
    std::string text_of_f;
    switch (n % 3) {
      case 0:
        text_of_f = coefficient(rng) + "*x+(" + coefficient(rng) + ")*y+(" + coefficient(rng) + ")";
        break;
      case 1: {
        const std::string A = std::to_string(std::uniform_int_distribution<int>(1, 5)(rng));
        text_of_f = A + "*(x^2+y^2)+(" + coefficient(rng) + ")*x+(" + coefficient(rng) + ")*y+(" +
                    coefficient(rng) + ")";
        break;
      }
      default: {
        // (a - c)^2 + 4 b^2 a square, so that the axes need no nested
        // radicals: b = 0, a = c, or a Pythagorean pair (a - c, 2 b).
        static const int pairs[][2] = {{0, 0}, {0, 1}, {0, -3}, {2, 0}, {-5, 0}, {3, 2}, {-3, 2}, {5, -6}, {8, 3}};
        const auto& p = pairs[std::uniform_int_distribution<int>(0, 8)(rng)];
        const int c = std::uniform_int_distribution<int>(-6, 6)(rng);
        text_of_f = "(" + std::to_string(c + p[0]) + ")*x^2+(" + std::to_string(2 * p[1]) + ")*x*y+(" +
                    std::to_string(c) + ")*y^2+(" + coefficient(rng) + ")*x+(" + coefficient(rng) + ")*y+(" +
                    coefficient(rng) + ")";
      }
    }
    const gen f = eval_parsed(text_of_f);
    gen curve;
    if (implicit_quadratic_curve(f, x(), y(), curve, nullptr) == 0) {
      // Declined only without a gradient.
      EXPECT_TRUE(gen_is_zero(derive_wrt(f, x(), nullptr)) && gen_is_zero(derive_wrt(f, y(), nullptr))) << text_of_f;
      continue;
    }
    lines += curve.type == _VECT && curve.subtype == VECT_LINE;
    circles += gen_is_symbolic_of(curve, fn_circle);
    conics += n % 3 == 2;
    expect_parts_on(f, curve, rng, text_of_f);
  }
  EXPECT_GT(lines, 20);
  EXPECT_GT(circles, 10);
  EXPECT_GT(conics, 20);
}

}  // namespace implicit_curves_tests
}  // namespace zarn
