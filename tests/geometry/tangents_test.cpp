// Common points of two circles or spheres: every point found lies on both,
// circles that are too far apart or nested have none, equal circles have
// the circle in common. Tangents: each line through a point outside a
// circle touches it (its distance from the centre is the radius, at a
// point of contact on the circle, perpendicular to the radius), tangents
// at points of curves and surfaces follow the derivative, and the errors.
// Circle meetings and circle tangents agree with SymPy's geometry on
// seeded rational data when python3 with sympy is installed.
#include "geometry/seeded_values.h"
#include "geometry/tangents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "e2e/child_process.h"
#include "geometry/geometry_accessors.h"
#include "geometry/python_oracle.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace tangents_tests {

using seeded_values::rational;
using seeded_values::complex_text;
using seeded_values::vanishes;

gen value(const std::string& s) { return eval_parsed(s); }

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
      {"1+i", "0", "1+i", "0", 1},      // the same point
      {"0", "0", "3", "9", 2},          // a point on a circle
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
    if (r.count == 1 && std::string(r.RA2) == "0") {
      EXPECT_EQ(text(pnt_geometry(found[0])), r.A);
    } else if (r.count == 1) {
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
  skip = !sympy_available();
  if (skip) return "";
  std::string out;
  return run_python_program(program, out) == 0 ? out : "error";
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
  for (int round = 0; round < 8; ++round) {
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

// The lines (pairs [A, B]) of a tangent result: one line or a group.
std::vector<std::pair<gen, gen>> lines_of(const gen& result) {
  std::vector<std::pair<gen, gen>> lines;
  const auto add = [&](const gen& object) {
    const gen g = pnt_geometry(object);
    EXPECT_TRUE(g.type == _VECT && g.subtype == VECT_LINE && g.vect().size() == 2) << text(object);
    if (g.type == _VECT && g.vect().size() == 2) lines.push_back({g.vect()[0], g.vect()[1]});
  };
  if (result.type == _VECT) {
    EXPECT_EQ(result.subtype, VECT_GROUP);
    for (const gen& object : result.vect()) add(object);
  } else {
    add(result);
  }
  return lines;
}

gen tangents(const std::string& arguments) { return tangent_core(value("[" + arguments + "]"), nullptr); }

// Tangents to seeded rational circles from rational points: outside, two
// lines through the point, each touching the circle at its second point;
// on the circle one line alone, perpendicular to the radius there; inside
// an empty group.
TEST(TangentCore, CircleThroughAPointAtRandom) {
  std::mt19937 rng(2504);
  int outside = 0, inside = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string c = complex_text(rng), r = rational(rng, 1, 12), M = complex_text(rng);
    SCOPED_TRACE("circle(" + c + "," + r + ") from " + M);
    const std::string r2 = "(" + r + ")^2";
    const gen result = tangents("circle(" + c + "," + r + "),point(" + M + ")");
    const gen power = value("abs(" + M + "-" + c + ")^2-" + r2);
    if (numeric_value(power) < 0) {
      ASSERT_EQ(result.type, _VECT);
      EXPECT_TRUE(result.vect().empty());
      ++inside;
      continue;
    }
    const auto lines = lines_of(result);
    ASSERT_EQ(lines.size(), 2u);
    ++outside;
    EXPECT_FALSE(vanishes(text(lines[0].second) + "-(" + text(lines[1].second) + ")"));
    for (const auto& [A, T] : lines) {
      const std::string a = "(" + text(A) + ")", t = "(" + text(T) + ")", u = "(" + t + "-" + a + ")";
      EXPECT_TRUE(vanishes(a + "-" + M));
      // Distance from the centre to the line: |im((c - A) conj(u))| / |u|.
      EXPECT_TRUE(vanishes("im((" + c + "-" + a + ")*conj(" + u + "))^2-" + r2 + "*abs(" + u + ")^2"));
      EXPECT_TRUE(on_circle(T, c, r2));
      EXPECT_TRUE(vanishes("re((" + t + "-" + c + ")*conj(" + u + "))"));
    }
  }
  EXPECT_GT(outside, 3);
  EXPECT_GT(inside, 0);
  // On the circle: one line, not in a group, perpendicular to the radius.
  const gen on = tangents("circle(1/2+i/3,5/4),point(1/2+3/4+(1/3+1)*i)");
  ASSERT_TRUE(gen_is_graphic_object(on));
  const auto line = lines_of(on);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_TRUE(vanishes(text(line[0].first) + "-(5/4+4/3*i)"));
  EXPECT_TRUE(vanishes("re((" + text(line[0].first) + "-(1/2+i/3))*conj(" + text(line[0].second) + "-(" +
                       text(line[0].first) + ")))"));
}

// A real h is the angle of the point of contact, from the direction of
// the radius vector of the circle; an element point of the circle gives
// the same line.
TEST(TangentCore, CircleAtAnAngle) {
  const std::string circles[] = {"circle(0,1)", "circle(1+i,2)", "circle(1,2+i)", "circle(-3,2*i-1)"};
  for (const std::string& C : circles)
    for (const char* angle : {"0", "pi/3", "1", "-5/2"}) {
      SCOPED_TRACE(C + " at " + angle);
      gen u, v;
      ASSERT_TRUE(circle_center_radius(value(C), u, v, false, nullptr));
      const std::string P = "(" + text(u) + "+(" + text(v) + ")*exp(i*" + angle + "))";
      const auto line = lines_of(tangents(C + "," + angle));
      ASSERT_EQ(line.size(), 1u);
      const std::string a = "(" + text(line[0].first) + ")", b = "(" + text(line[0].second) + ")";
      EXPECT_NEAR(std::abs(complex_numeric_value(value(a + "-" + P))), 0.0, 1e-12);
      EXPECT_NEAR(numeric_value(value("re((" + P + "-(" + text(u) + "))*conj(" + b + "-" + a + "))")), 0.0, 1e-12);
      EXPECT_GT(std::abs(complex_numeric_value(value(b + "-" + a))), 1e-6);
      EXPECT_EQ(text(tangent_core(value("element(" + C + "," + angle + ")"), nullptr)), text(tangents(C + "," + angle)));
    }
}

// Curves: at a parameter the line from z(T) along z'(T); through a point
// off the curve, lines touching it where z(T) - M is along z'(T); through
// a double point one line for each branch.
TEST(TangentCore, Curves) {
  std::mt19937 rng(2449);
  for (int round = 0; round < 6; ++round) {
    const std::string a = rational(rng, 1, 6), b = rational(rng), c = rational(rng), T = rational(rng);
    const std::string z = "t+i*(" + a + "*t^2+" + b + "*t+" + c + ")";
    SCOPED_TRACE(z + " at " + T);
    const std::string K = "plotparam(" + z + ",t)";
    const auto at = lines_of(tangents(K + "," + T));
    ASSERT_EQ(at.size(), 1u);
    EXPECT_TRUE(vanishes(text(at[0].first) + "-subst(" + z + ",t=" + T + ")"));
    EXPECT_TRUE(vanishes(text(at[0].second) + "-(" + text(at[0].first) + ")-subst(diff(" + z + ",t),t=" + T + ")"));
    // Below the parabola: two tangents.
    const std::string M = "(" + T + "+i*(subst(" + a + "*t^2+" + b + "*t+" + c + ",t=" + T + ")-1))";
    const auto through = lines_of(tangents(K + ",point(" + M + ")"));
    ASSERT_EQ(through.size(), 2u);
    for (const auto& [A, Q] : through) {
      EXPECT_TRUE(vanishes(text(A) + "-" + M));
      const gen q = value("re(" + text(Q) + ")");
      EXPECT_NEAR(std::abs(complex_numeric_value(value(text(Q) + "-subst(" + z + ",t=" + text(q) + ")"))), 0.0, 1e-9);
      EXPECT_NEAR(numeric_value(value("im((" + text(Q) + "-" + M + ")*conj(subst(diff(" + z + ",t),t=" + text(q) + ")))")),
                  0.0, 1e-9);
    }
  }
  // The graph of x^2 through (1, 1); the double point 0 of t^2 - 1 + i (t^3 - t).
  EXPECT_EQ(text(tangents("plotparam(x+i*x^2,x),point(1,1)")), "pnt(pnt[line[1+i,2+3*i],0])");
  const auto branches = lines_of(tangents("plotparam(t^2-1+i*(t^3-t),t),point(0)"));
  ASSERT_EQ(branches.size(), 2u);
  std::vector<std::string> directions;
  for (const auto& [A, B] : branches) {
    EXPECT_EQ(text(A), "0");
    directions.push_back(text(B));
  }
  std::sort(directions.begin(), directions.end());
  EXPECT_EQ(directions, (std::vector<std::string>{"-2+2*i", "2+2*i"}));
}

// Surfaces with an equation: the plane at a point of the surface (normal
// the unit gradient) and the plane at the parameters of that point
// (normal the cross product of the derivatives) are the same plane.
TEST(TangentCore, SurfaceByPointAndByParameters) {
  std::mt19937 rng(3987);
  for (int round = 0; round < 5; ++round) {
    const std::string f = rational(rng) + "*x^2+" + rational(rng) + "*x*y+" + rational(rng) + "*y^3";
    const std::string x0 = rational(rng), y0 = rational(rng);
    const std::string z0 = text(value("subst(" + f + ",[x,y],[" + x0 + "," + y0 + "])"));
    SCOPED_TRACE(f + " at " + x0 + "," + y0);
    const std::string F = "plotfunc(" + f + ",[x,y])";
    const gen by_point = pnt_geometry(tangents(F + ",point(" + x0 + "," + y0 + "," + z0 + ")"));
    const gen by_parameters = pnt_geometry(tangents(F + ",[" + x0 + "," + y0 + "]"));
    for (const gen& plane : {by_point, by_parameters}) {
      ASSERT_TRUE(gen_is_symbolic_of(plane, fn_hyperplan)) << text(plane);
      EXPECT_TRUE(vanishes(text(plane.symb().argument.vect()[1]) + "-[" + x0 + "," + y0 + "," + z0 + "]"));
    }
    const std::string n1 = text(by_point.symb().argument.vect()[0]), n2 = text(by_parameters.symb().argument.vect()[0]);
    EXPECT_TRUE(vanishes("cross(" + n1 + "," + n2 + ")"));
    EXPECT_TRUE(vanishes(n1 + "*" + n1 + "-1"));
    // The normal against the gradient of z - f.
    EXPECT_TRUE(vanishes("cross(" + n2 + ",subst([-diff(" + f + ",x),-diff(" + f + ",y),1],[x,y],[" + x0 + "," + y0 +
                         "]))"));
  }
}

// Spheres: at a point on the sphere the plane of normal M - centre through
// M; inside nothing; outside, and at an angle, no answer.
TEST(TangentCore, Spheres) {
  const gen plane = pnt_geometry(tangents("sphere(point(1,1,1),3),point(2,3,3)"));
  ASSERT_TRUE(gen_is_symbolic_of(plane, fn_hyperplan));
  EXPECT_EQ(text(plane.symb().argument), "[[1,2,2],point[2,3,3]]");
  const gen none = tangents("sphere(point(1,1,1),3),point(1,1,2)");
  EXPECT_TRUE(none.type == _VECT && none.vect().empty());
  for (const char* arguments : {"sphere(point(1,1,1),3),point(9,1,1)", "sphere(point(1,1,1),3),1",
                                "sphere(point(1,1,1),3),point(1)", "circle(0,1),point(1,0,0)"})
    EXPECT_EQ(error_text([&] { tangents(arguments); }), "Bad Argument Value") << arguments;
}

TEST(TangentCore, ObjectsAndErrors) {
  // Lines and planes are their own tangents; several objects in order.
  EXPECT_EQ(text(tangents("segment(0,1+i),point(1)")), "pnt(pnt[group[0,1+i],0])");
  EXPECT_EQ(text(tangents("plane(z=1),point(1,1,1)")),
            text(pnt_make_default(pnt_geometry(value("plane(z=1)")), nullptr)));
  EXPECT_EQ(text(tangents("circle(0,1),circle(3,1),point(2)")),
            "group[pnt(pnt[line[2,((-i)*sqrt(3)+1)/2],0]),pnt(pnt[line[2,((i)*sqrt(3)+1)/2],0]),pnt(pnt[line[2,2+i],0])]");
  struct row {
    const char* arguments;
    const char* error;
  };
  const row rows[] = {
      {"", "Bad Argument Value"},
      {"circle(0,1)", "Bad Argument Value"},
      {"point(1),point(2)", "Bad Argument Value"},
      {"x^2,point(1)", "Bad Argument Value"},
      {"plotparam([u,v,u*v],[u,v]),point(1,1,1)", "Hypersurface w/o equation not implemented Error: Bad Argument Value"},
      {"plotfunc(x*y,[x,y]),point(1,1,2)", "f(t)!=0:1 Error: Bad Argument Value"},
  };
  for (const row& r : rows) EXPECT_EQ(error_text([&] { tangents(r.arguments); }), r.error) << r.arguments;
  EXPECT_EQ(error_text([] { tangent_core(value("1+i"), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { tangent_core(value("point(1)"), nullptr); }), "Bad Argument Value");
}

// Tangents from a point to a circle against SymPy's Circle.tangent_lines:
// each of SymPy's lines is one of ours (both its points on it), as many.
TEST(TangentCore, CircleTangentsAgreeWithSympy) {
  std::mt19937 rng(2594);
  struct data {
    std::string c, r, M;
  };
  std::vector<data> cases;
  std::ostringstream program;
  program << "from sympy import Circle, Point, Rational, N\n"
          << "def show(lines):\n"
          << "    print(len(lines), ' '.join('%.17g %.17g %.17g %.17g' % (N(l.p1.x, 30), N(l.p1.y, 30), N(l.p2.x, 30), "
             "N(l.p2.y, 30)) for l in lines))\n";
  const auto sympy_point = [](const std::string& z) {
    return "Point(Rational('" + text(value("re(" + z + ")")) + "'),Rational('" + text(value("im(" + z + ")")) + "'))";
  };
  for (int round = 0; round < 8; ++round) {
    data d{complex_text(rng), rational(rng, 1, 12), complex_text(rng)};
    // One point on the circle: c + r (3 + 4 i)/5.
    if (round == 0) d.M = "(" + d.c + "+" + d.r + "*(3+4*i)/5)";
    cases.push_back(d);
    program << "show(Circle(" << sympy_point(d.c) << ", Rational('" << text(value(d.r)) << "')).tangent_lines("
            << sympy_point(d.M) << "))\n";
  }
  bool skip = false;
  const std::string output = run_python(program.str(), skip);
  if (skip) GTEST_SKIP() << "python3 with sympy is not installed";
  std::istringstream in(output);
  int two = 0;
  for (const data& d : cases) {
    SCOPED_TRACE("circle(" + d.c + "," + d.r + ") from " + d.M);
    size_t n = 0;
    in >> n;
    std::vector<std::complex<double>> points(2 * n);
    for (auto& p : points) {
      double re = 0, im = 0;
      in >> re >> im;
      p = {re, im};
    }
    ASSERT_TRUE(static_cast<bool>(in)) << output;
    const auto ours = lines_of(tangents("circle(" + d.c + "," + d.r + "),point(" + d.M + ")"));
    ASSERT_EQ(ours.size(), n);
    for (size_t k = 0; k < n; ++k) {
      bool found = false;
      for (const auto& [A, B] : ours) {
        const std::complex<double> a = complex_numeric_value(A), u = complex_numeric_value(B) - a;
        const auto off = [&](std::complex<double> p) { return std::abs((std::conj(u) * (p - a)).imag()) / std::abs(u); };
        found = found || (off(points[2 * k]) < 1e-9 && off(points[2 * k + 1]) < 1e-9);
      }
      EXPECT_TRUE(found) << output;
    }
    two += n == 2;
  }
  EXPECT_GT(two, 3);
}

}  // namespace tangents_tests
}  // namespace zarn
