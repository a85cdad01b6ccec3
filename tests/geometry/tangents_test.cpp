// Common points of two circles or spheres: every point found lies on both,
// circles that are too far apart or nested have none, equal circles have
// the circle in common; and the points agree with SymPy's geometry on
// seeded rational data when python3 with sympy is installed.
#include "geometry/tangents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "e2e/child_process.h"
#include "plot/geometry_accessors.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace tangents_tests {

gen value(const std::string& s) { return eval_parsed(s); }

std::string rational(std::mt19937& rng, int lo = -9, int hi = 9) {
  std::uniform_int_distribution<int> num(lo, hi), den(1, 4);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

std::string complex_text(std::mt19937& rng) { return "(" + rational(rng) + "+" + rational(rng) + "*i)"; }

bool vanishes(const std::string& expression) { return text(value("simplify(" + expression + ")")) == "0"; }

// |P - C|^2 = R2, exactly.
bool on_circle(const gen& P, const std::string& C, const std::string& R2) {
  return vanishes("abs((" + text(P) + ")-" + C + ")^2-(" + R2 + ")");
}

// Two circles through a common rational point P: two points on both, P
// among them.
TEST(CircleCircleIntersection, MeetingCirclesAtRandom) {
  std::mt19937 rng(14141);
  for (int round = 0; round < 10; ++round) {
    const std::string A = complex_text(rng), B = complex_text(rng), P = complex_text(rng);
    if (vanishes(A + "-" + B) || vanishes(A + "-" + P) || vanishes(B + "-" + P)) continue;
    const std::string RA2 = text(value("abs(" + P + "-" + A + ")^2")), RB2 = text(value("abs(" + P + "-" + B + ")^2"));
    SCOPED_TRACE(A + " " + RA2 + " " + B + " " + RB2 + " through " + P);
    const vecteur found = circle_circle_intersection(value(A), value(RA2), value(B), value(RB2), true, nullptr);
    ASSERT_EQ(found.size(), 2u);
    bool P_found = false;
    for (const gen& object : found) {
      ASSERT_TRUE(gen_is_graphic_object(object));
      const gen Q = pnt_geometry(object);
      EXPECT_TRUE(on_circle(Q, A, RA2)) << text(Q);
      EXPECT_TRUE(on_circle(Q, B, RB2)) << text(Q);
      P_found = P_found || vanishes(text(Q) + "-" + P);
    }
    EXPECT_TRUE(P_found);
  }
}

// Circles that do not meet, or touch, or coincide.
TEST(CircleCircleIntersection, SeparatedNestedTouchingAndEqual) {
  struct row {
    const char *A, *RA2, *B, *RB2;
    size_t count;
  };
  const row rows[] = {
      {"0", "1", "5", "4", 0},          // too far apart
      {"0", "25", "1+i", "1", 0},       // the second inside the first
      {"1+i", "1", "0", "25", 0},       // the first inside the second
      {"2", "9", "2", "4", 0},          // concentric
      {"0", "1", "3", "4", 2},          // touching from outside: the point 1 twice
      {"0", "9", "1", "4", 2},          // touching from inside: the point 3 twice
      {"0", "4", "0", "4", 1},          // the same circle
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.A) + " " + r.RA2 + " " + r.B + " " + r.RB2);
    const vecteur found = circle_circle_intersection(value(r.A), value(r.RA2), value(r.B), value(r.RB2), true, nullptr);
    ASSERT_EQ(found.size(), r.count);
    if (r.count == 2) {
      EXPECT_EQ(text(pnt_geometry(found[0])), text(pnt_geometry(found[1])));
      EXPECT_TRUE(on_circle(pnt_geometry(found[0]), r.A, r.RA2));
      EXPECT_TRUE(on_circle(pnt_geometry(found[0]), r.B, r.RB2));
    }
    if (r.count == 1) {
      gen centre, radius;
      ASSERT_TRUE(circle_center_radius(found[0], centre, radius, true, nullptr));
      EXPECT_EQ(text(centre), r.A);
      EXPECT_TRUE(vanishes(text(radius) + "^2-" + r.RA2));
    }
  }
}

// Spheres meet in a circle, given as a curve of x: its points at several
// values of x lie on both spheres; spheres apart or nested have nothing in
// common; centres that are not space points are refused.
TEST(CircleCircleIntersection, Spheres) {
  const gen A = value("[1,0,2]"), B = value("[3,1,0]");
  const vecteur found = circle_circle_intersection(A, gen(9), B, gen(4), false, nullptr);
  ASSERT_EQ(found.size(), 1u);
  const gen curve = pnt_geometry(found[0]);
  ASSERT_TRUE(curve.type == _SYMB && curve.symb().argument.type == _VECT);
  const gen expression = curve.symb().argument.vect()[0].vect()[0];
  for (const char* x : {"0", "1", "2/3", "-5/2"}) {
    const gen P = value("subst(" + text(expression) + ",x=" + x + ")");
    EXPECT_NEAR(numeric_value(value("(" + text(P) + "-[1,0,2])*(" + text(P) + "-[1,0,2])")), 9.0, 1e-9) << x;
    EXPECT_NEAR(numeric_value(value("(" + text(P) + "-[3,1,0])*(" + text(P) + "-[3,1,0])")), 4.0, 1e-9) << x;
  }
  EXPECT_TRUE(circle_circle_intersection(A, gen(1), B, gen(1), false, nullptr).empty());
  EXPECT_TRUE(circle_circle_intersection(A, gen(100), B, gen(1), false, nullptr).empty());
  EXPECT_NE(error_text([] { circle_circle_intersection(gen(0), gen(4), gen(1), gen(4), false, nullptr); })
                .find("Bad Argument Value"),
            std::string::npos);
}

// Runs a python3 program; its output, or "" with skip set when python3
// with sympy is not installed.
std::string run_python(const std::string& program, bool& skip) {
  skip = program_on_path("python3").empty() || std::system("python3 -c 'import sympy' >/dev/null 2>&1") != 0;
  if (skip) return "";
  e2e::temp_folder folder;
  e2e::write_file(folder.slash() + "oracle.py", program);
  const std::string out = folder.slash() + "out.txt";
  if (e2e::run_program({program_on_path("python3"), folder.slash() + "oracle.py"}, {}, out) != 0) return "error";
  return e2e::read_file(out);
}

std::vector<std::complex<double>> read_points(std::istringstream& in) {
  size_t n = 0;
  in >> n;
  std::vector<std::complex<double>> points(n);
  for (auto& p : points) {
    double re = 0, im = 0;
    in >> re >> im;
    p = {re, im};
  }
  return points;
}

// Each point of one list within 1e-9 of a point of the other, and as many.
bool same_points(std::vector<std::complex<double>> a, std::vector<std::complex<double>> b) {
  if (a.size() != b.size()) return false;
  for (const auto& p : a) {
    bool matched = false;
    for (const auto& q : b) matched = matched || std::abs(p - q) < 1e-9;
    if (!matched) return false;
  }
  return true;
}

TEST(CircleCircleIntersection, AgreesWithSympy) {
  std::mt19937 rng(2829);
  struct data {
    std::string A, RA2, B, RB2;
  };
  std::vector<data> cases;
  std::ostringstream program;
  program << "from sympy import Circle, Point, Rational, sqrt, N, re, im\n"
          << "def show(points):\n"
          << "    points = [p for p in points if isinstance(p, Point)]\n"
          << "    print(len(points), ' '.join('%.17g %.17g' % (N(p.x, 30), N(p.y, 30)) for p in points))\n";
  for (int round = 0; round < 12; ++round) {
    data d{complex_text(rng), rational(rng, 1, 30), complex_text(rng), rational(rng, 1, 30)};
    if (vanishes(d.A + "-" + d.B)) continue;
    cases.push_back(d);
    const auto sympy_point = [](const std::string& z) {
      return "Point(" + text(value("re(" + z + ")")) + "," + text(value("im(" + z + ")")) + ")";
    };
    const auto sympy_number = [](const std::string& q) { return "Rational('" + text(value(q)) + "')"; };
    program << "show(Circle(" << sympy_point(d.A) << ", sqrt(" << sympy_number(d.RA2) << ")).intersection(Circle("
            << sympy_point(d.B) << ", sqrt(" << sympy_number(d.RB2) << "))))\n";
  }
  bool skip = false;
  const std::string output = run_python(program.str(), skip);
  if (skip) GTEST_SKIP() << "python3 with sympy is not installed";
  std::istringstream in(output);
  int meeting = 0;
  for (const data& d : cases) {
    SCOPED_TRACE(d.A + " " + d.RA2 + " " + d.B + " " + d.RB2);
    const std::vector<std::complex<double>> expected = read_points(in);
    ASSERT_TRUE(static_cast<bool>(in)) << output;
    std::vector<std::complex<double>> found;
    for (const gen& object :
         circle_circle_intersection(value(d.A), value(d.RA2), value(d.B), value(d.RB2), true, nullptr))
      found.push_back(complex_numeric_value(pnt_geometry(object)));
    // A touching pair is one point for SymPy, the same point twice here.
    if (found.size() == 2 && std::abs(found[0] - found[1]) < 1e-12) found.pop_back();
    EXPECT_TRUE(same_points(found, expected)) << output;
    meeting += !found.empty();
  }
  EXPECT_GT(meeting, 2);
}

}  // namespace tangents_tests
}  // namespace zarn
