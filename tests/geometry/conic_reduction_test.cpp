// Conic reduction checked by value on random conics: the basis is
// orthonormal and direct, the reduced equation is the conic in the new
// coordinates, and every description lies on the conic. The log lines are
// checked on the context's own log stream.
#include "geometry/conic_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <sstream>
#include <string>

#include "arith/arith.h"
#include "calculus/subst.h"
#include "geometry/reduction_support.h"
#include "normal/normal.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// The value of e (in x and y) at the point (X, Y).
double conic_value_at(const gen& e, double X, double Y) {
  return numeric_value(subst_vecteur(e, vecteur{x(), y()}, vecteur{gen(X), gen(Y)}, false, nullptr));
}

double conic_value_at(const gen& e, std::complex<double> p) { return conic_value_at(e, p.real(), p.imag()); }

// Close to zero against the size of the coefficients involved.
::testing::AssertionResult nearly_zero(double v, double scale = 1.0) {
  if (std::isfinite(v) && std::fabs(v) <= 1e-8 * std::max(1.0, scale)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << v;
}

std::complex<double> at_t(const gen& z, double t) {
  return complex_numeric_value(subst(z, letter_gen('t'), gen(t), false, nullptr));
}

struct conic_result {
  gen x0, y0, nondegenerate, reduced;
  vecteur u, v, descriptions;
  std::string log;
};

conic_result conic_reduced(const gen& q) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  conic_result r;
  conic_reduce(q, vecteur{x(), y()}, r.x0, r.y0, r.u, r.v, r.nondegenerate, r.reduced, r.descriptions, &ctx);
  r.log = log.str();
  return r;
}

// Checks everything that can be checked by value.
void check_conic(const gen& q) {
  const conic_result r = conic_reduced(q);
  const std::string shown = text(q);
  const double x0 = numeric_value(r.x0), y0 = numeric_value(r.y0);
  const double u0 = numeric_value(r.u[0]), u1 = numeric_value(r.u[1]);
  const double v0 = numeric_value(r.v[0]), v1 = numeric_value(r.v[1]);
  // Orthonormal and direct: v is u turned by +90 degrees.
  EXPECT_TRUE(nearly_zero(u0 * u0 + u1 * u1 - 1)) << shown;
  EXPECT_TRUE(nearly_zero(v0 + u1)) << shown;
  EXPECT_TRUE(nearly_zero(v1 - u0)) << shown;
  // q(centre + X u + Y v) = reduced(X, Y).
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-3, 3);
  for (int k = 0; k < 3; ++k) {
    const double X = coordinate(random), Y = coordinate(random);
    const double lhs = conic_value_at(q, x0 + X * u0 + Y * v0, y0 + X * u1 + Y * v1);
    EXPECT_TRUE(nearly_zero(lhs - conic_value_at(r.reduced, X, Y), std::fabs(lhs))) << shown << ": " << text(r.reduced);
  }
  for (const gen& d : r.descriptions) {
    if (d.type == _VECT && d.vect().size() == 2) {
      EXPECT_EQ(d.subtype, VECT_LINE) << shown;
      const std::complex<double> A = complex_numeric_value(d.vect()[0]), B = complex_numeric_value(d.vect()[1]);
      for (double s : {0.0, 1.0, 2.5}) EXPECT_TRUE(nearly_zero(conic_value_at(q, A + s * (B - A)))) << shown << ": " << text(d);
    } else if (d.type == _VECT) {
      ASSERT_EQ(d.vect().size(), 5u) << text(d);
      const double tmin = numeric_value(d.vect()[2]), tmax = numeric_value(d.vect()[3]);
      for (double s : {0.0, 0.3, 0.7, 1.0})
        EXPECT_TRUE(nearly_zero(conic_value_at(q, at_t(d.vect()[0], tmin + s * (tmax - tmin))), 100.0))
            << shown << ": " << text(d);
    } else {
      EXPECT_TRUE(nearly_zero(conic_value_at(q, complex_numeric_value(d)))) << shown << ": " << text(d);
    }
  }
}

// a x^2 + 2 b x y + c y^2 + 2 d x + 2 e y + f from integer coefficients.
gen conic_of(int a, int b, int c, int d, int e, int f) {
  return eval_parsed(std::to_string(a) + "*x^2+2*(" + std::to_string(b) + ")*x*y+(" + std::to_string(c) + ")*y^2+2*(" +
                     std::to_string(d) + ")*x+2*(" + std::to_string(e) + ")*y+(" + std::to_string(f) + ")");
}

TEST(ConicReduction, CentralConicsInTheNewCoordinatesAndOnTheirCurves) {
  std::mt19937 random(121);
  std::uniform_int_distribution<int> k(-4, 4);
  for (int round = 0; round < 25; ++round) {
    const int a = k(random), b = k(random), c = k(random);
    if (a * c == b * b) continue;
    check_conic(conic_of(a, b, c, k(random), k(random), round % 5 == 0 ? 0 : k(random)));
  }
}

// The parabola family, a c = b^2: (p x + r y)^2 times a factor, with the
// quadratic part along either axis among them (p = 0 or r = 0).
TEST(ConicReduction, ParabolasAndParallelLinesInTheNewCoordinatesAndOnTheirCurves) {
  std::mt19937 random(122);
  std::uniform_int_distribution<int> k(-3, 3);
  for (int round = 0; round < 25; ++round) {
    int p = k(random), r = k(random);
    if (p == 0 && r == 0) p = 1;
    const int m = round % 3 == 0 ? 2 : 1;
    // Sometimes the linear part is along the quadratic part only (lines).
    const int d = round % 4 == 0 ? m * p * 3 : k(random), e = round % 4 == 0 ? m * r * 3 : k(random);
    check_conic(conic_of(m * p * p, m * p * r, m * r * r, d, e, k(random)));
  }
}

TEST(ConicReduction, KindsAndLogLines) {
  const struct {
    const char* q;
    const char* log;
    const char* reduced;
  } cases[] = {{"x^2+y^2-1", "Ellipsis of center (0,0)\n", "x^2+y^2-1"},
               {"(x-1)^2+4*(y+2)^2-4", "Ellipsis of center (1,-2)\n", "x^2+4*y^2-4"},
               {"x^2+y^2", "Ellipsis reduced to (0,0)\n", "x^2+y^2"},
               {"x^2+y^2+1", "Empty ellipsis\n", "x^2+y^2+1"},
               {"x*y-1", "Hyperbola of center (0,0)\n", "1/2*x^2-1/2*y^2-1"},
               {"x^2-y^2", "2 secant lines at (0,0)\n", "x^2-y^2"},
               {"x^2-y", "", "y^2+x"},
               {"x^2-1", "2 parallel lines\n", "y^2-1"},
               {"x^2+1", "Empty parabola\n", "y^2+1"},
               {"x^2", "2 parallel lines\n", "y^2"},
               // Undecidable signs: no kind, no description.
               {"a*x^2+y^2-1", "", "a*x^2+y^2-1"}};
  for (const auto& c : cases) {
    const conic_result r = conic_reduced(eval_parsed(c.q));
    EXPECT_EQ(r.log, c.log) << c.q;
    EXPECT_EQ(text(r.reduced), c.reduced) << c.q;
  }
  const conic_result circle = conic_reduced(eval_parsed("x^2+y^2-1"));
  EXPECT_EQ(circle.nondegenerate, gen(1));
  EXPECT_EQ(text(list(circle.descriptions)), "[[cos(t)+(i)*sin(t),t,0,2*pi,2*pi/60]]");
  const conic_result parabola = conic_reduced(eval_parsed("x^2-y"));
  EXPECT_EQ(text(list(parabola.u)), "[0,-1]");
  EXPECT_EQ(parabola.nondegenerate, gen(1));
  EXPECT_EQ(conic_reduced(eval_parsed("x^2+y^2")).nondegenerate, gen(0));
  EXPECT_TRUE(conic_reduced(eval_parsed("a*x^2+y^2-1")).descriptions.empty());
}

// The reduced equation of c y^2 + 2 e y + f is the equation itself in the
// new coordinates, not c times it.
TEST(ConicReduction, QuadraticPartAlongTheSecondAxisKeepsItsCoefficient) {
  const conic_result r = conic_reduced(eval_parsed("2*y^2+4*y-1"));
  EXPECT_EQ(text(r.reduced), "2*y^2-3");
  EXPECT_EQ(text(r.y0), "-1");
  check_conic(eval_parsed("3*y^2-6*y+2"));
}

TEST(ConicReduction, CommandArgumentsAndErrors) {
  const gen circle = eval_parsed("x^2+y^2-1");
  EXPECT_EQ(text(cmd_reduced_conic(circle, nullptr)),
            "[[0,0],[[1,0],[0,1]],1,x^2+y^2-1,[[cos(t)+(i)*sin(t),t,0,2*pi,2*pi/60]]]");
  // The same through [q, vars], (q, x, y) and an equation.
  EXPECT_EQ(cmd_reduced_conic(seq({circle, eval_parsed("[x,y]")}), nullptr), cmd_reduced_conic(circle, nullptr));
  EXPECT_EQ(cmd_reduced_conic(seq({circle, x(), y()}), nullptr), cmd_reduced_conic(circle, nullptr));
  EXPECT_EQ(cmd_reduced_conic(eval_parsed("x^2+y^2=1"), nullptr), cmd_reduced_conic(circle, nullptr));
  EXPECT_EQ(error_text([] { cmd_reduced_conic(gen(1), nullptr); }), "Bad Argument Type");
  EXPECT_EQ(error_text([&] { cmd_reduced_conic(seq({circle, x()}), nullptr); }), "Bad Argument Type");
  EXPECT_EQ(error_text([] { cmd_reduced_conic(list({}), nullptr); }), "Invalid dimension");
  EXPECT_EQ(error_text([&] { cmd_reduced_conic(seq({circle, x(), y(), z(), x()}), nullptr); }), "Invalid dimension");
  // First degree, and other than two variables.
  EXPECT_EQ(error_text([] { cmd_reduced_conic(eval_parsed("x+y-1"), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_reduced_conic(seq({circle, eval_parsed("[x]")}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_reduced_conic(eval_parsed("x^3+y^2"), nullptr); }),
            "q is not quadratic Error: Bad Argument Value");
}

}  // namespace
}  // namespace zarn
