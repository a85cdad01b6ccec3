// Lines, centres and circles of a triangle. On seeded rational triangles:
// the incircle and the excircle opposite A are tangent to the three side
// lines, the circumcircle passes through the three vertices, the
// orthocentre lies on the three altitudes, and the median, bisectors and
// altitude through A have their defining properties, all checked exactly.
// Against an outside oracle (SymPy's geometry, skipped without python3 and
// SymPy): the orthocentre, circumcentre and circumradius, incentre and
// inradius, the excentre opposite A and its radius, and the directions of
// the altitude, median and both bisectors through A, compared exactly. The
// reader of three points for the conics takes them apart or as a two-point
// object and a point.
#include "geometry/seeded_values.h"
#include "geometry/triangles.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/python_oracle.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace triangles_tests {

using seeded_values::vanishes;

gen value(const std::string& s) { return eval_parsed(s); }

struct rational_text {
  std::string engine, python;
};

rational_text rational(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-5, 5), den(1, 2);
  const int p = num(rng), q = den(rng);
  return {"(" + std::to_string(p) + "/" + std::to_string(q) + ")",
          "Rational(" + std::to_string(p) + "," + std::to_string(q) + ")"};
}

struct triangle_data {
  std::string A, B, C;               // the affixes x + y i for the engine
  std::string pA, pB, pC;            // Point(x, y) for SymPy
  std::string args() const { return A + "," + B + "," + C; }
};

// Seeded triangles of rational vertices, none flat.
std::vector<triangle_data> random_triangles(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::vector<triangle_data> triangles;
  while (static_cast<int>(triangles.size()) < count) {
    triangle_data t;
    std::string* affix[] = {&t.A, &t.B, &t.C};
    std::string* point[] = {&t.pA, &t.pB, &t.pC};
    for (int k = 0; k < 3; ++k) {
      const rational_text x = rational(rng), y = rational(rng);
      *affix[k] = "(" + x.engine + "+" + y.engine + "*i)";
      *point[k] = "Point(" + x.python + "," + y.python + ")";
    }
    // Twice the signed area vanishes for flat triangles.
    const std::string area = "im(conj(" + t.B + "-" + t.A + ")*(" + t.C + "-" + t.A + "))";
    if (!vanishes(area)) triangles.push_back(t);
  }
  return triangles;
}

// The ends of the diameter of a circle object.
void diameter(const gen& circle, gen& P, gen& Q) {
  const gen G = pnt_geometry(circle);
  ASSERT_TRUE(gen_is_symbolic_of(G, fn_circle)) << text(circle);
  const gen& d = G.symb().argument.vect()[0];
  P = d.vect()[0];
  Q = d.vect()[1];
}

std::string centre_of(const gen& P, const gen& Q) { return "((" + text(P) + ")+(" + text(Q) + "))/2"; }
std::string squared_radius_of(const gen& P, const gen& Q) {
  return "abs((" + text(Q) + ")-(" + text(P) + "))^2/4";
}

// The squared distance from the point z to the line through u and v,
// written out: |im(conj(v - u)(z - u))|^2 / |v - u|^2.
std::string squared_distance_to_line(const std::string& z, const std::string& u, const std::string& v) {
  return "im(conj((" + v + ")-(" + u + "))*((" + z + ")-(" + u + ")))^2/abs((" + v + ")-(" + u + "))^2";
}

// z lies on the line through u and v.
bool on_line(const std::string& z, const std::string& u, const std::string& v) {
  return vanishes("im(conj((" + v + ")-(" + u + "))*((" + z + ")-(" + u + ")))");
}

TEST(TriangleCircles, TangentAndThroughTheVerticesAtRandom) {
  for (const triangle_data& t : random_triangles(14123, 5)) {
    SCOPED_TRACE(t.args());
    gen P, Q;
    // The circumcircle: every vertex at the radius from the centre.
    diameter(value("circumcircle(" + t.args() + ")"), P, Q);
    for (const std::string& V : {t.A, t.B, t.C})
      EXPECT_TRUE(vanishes("abs(" + V + "-" + centre_of(P, Q) + ")^2-" + squared_radius_of(P, Q))) << V;
    // The incircle and the excircle opposite A: every side line at the
    // radius from the centre.
    for (const char* command : {"incircle", "excircle"}) {
      diameter(value(std::string(command) + "(" + t.args() + ")"), P, Q);
      const std::string I = centre_of(P, Q), r2 = squared_radius_of(P, Q);
      const std::string sides[][2] = {{t.A, t.B}, {t.B, t.C}, {t.C, t.A}};
      for (const auto& side : sides)
        EXPECT_TRUE(vanishes(squared_distance_to_line(I, side[0], side[1]) + "-" + r2)) << command;
      // The incentre is inside: on the same side of BC as A; the
      // excentre opposite A on the other side.
      const gen sign_A = value("sign(im(conj(" + t.C + "-" + t.B + ")*(" + t.A + "-" + t.B + ")))");
      const gen sign_I = value("sign(evalf(im(conj(" + t.C + "-" + t.B + ")*(" + I + "-" + t.B + "))))");
      EXPECT_EQ(numeric_value(sign_I), std::string(command) == "incircle" ? numeric_value(sign_A)
                                                                           : -numeric_value(sign_A))
          << command;
    }
  }
}

TEST(TriangleLines, OrthocentreAndLinesThroughAAtRandom) {
  for (const triangle_data& t : random_triangles(14122, 8)) {
    SCOPED_TRACE(t.args());
    const std::string H = text(pnt_geometry(value("orthocenter(" + t.args() + ")")));
    // The altitude from each vertex, built by altitude itself, holds H.
    const std::string rotations[] = {t.A + "," + t.B + "," + t.C, t.B + "," + t.C + "," + t.A,
                                     t.C + "," + t.A + "," + t.B};
    for (const std::string& args : rotations) {
      const gen line = pnt_geometry(value("altitude(" + args + ")"));
      ASSERT_EQ(line.type, _VECT);
      EXPECT_TRUE(on_line(H, text(line.vect()[0]), text(line.vect()[1]))) << args;
    }
    // Through A: the altitude is perpendicular to BC, the median holds the
    // midpoint of BC, every point of the interior bisector is as far from
    // line AB as from line AC, and the exterior bisector is perpendicular
    // to the interior one.
    const auto second = [&](const char* command) {
      const gen line = pnt_geometry(value(std::string(command) + "(" + t.args() + ")"));
      EXPECT_TRUE(line.type == _VECT && line.subtype == VECT_LINE) << command;
      EXPECT_TRUE(vanishes(text(line.vect()[0]) + "-" + t.A)) << command;
      return text(line.vect()[1]);
    };
    const std::string altitude = second("altitude"), median = second("median_line");
    const std::string bisector = second("bisector"), exbisector = second("exbisector");
    EXPECT_TRUE(vanishes("re(conj(" + altitude + "-" + t.A + ")*(" + t.C + "-" + t.B + "))"));
    EXPECT_TRUE(on_line("(" + t.B + "+" + t.C + ")/2", t.A, median));
    EXPECT_TRUE(vanishes(squared_distance_to_line(bisector, t.A, t.B) + "-" +
                         squared_distance_to_line(bisector, t.A, t.C)));
    EXPECT_TRUE(vanishes(squared_distance_to_line(exbisector, t.A, t.B) + "-" +
                         squared_distance_to_line(exbisector, t.A, t.C)));
    EXPECT_TRUE(vanishes("re(conj(" + exbisector + "-" + t.A + ")*(" + bisector + "-" + t.A + "))"));
    // The interior bisector separates B from C; the exterior one does not.
    const auto side = [&](const std::string& P, const std::string& V) {
      return numeric_value(value("sign(evalf(im(conj(" + P + "-" + t.A + ")*(" + V + "-" + t.A + "))))"));
    };
    EXPECT_EQ(side(bisector, t.B), -side(bisector, t.C));
    EXPECT_EQ(side(exbisector, t.B), side(exbisector, t.C));
  }
}

// The oracle's side: the engine's values parsed with i the imaginary
// unit, compared exactly (a difference that does not simplify is tested by
// its minimal polynomial, which is x exactly for zero).
const char* const python_prelude = R"(import sys
from sympy import *
from sympy.geometry import *

X = Symbol('X')
bad = 0

def value(s):
    return sympify(s.replace('^', '**'), locals={'i': I})

def point(s):
    z = expand_complex(value(s))
    return Point(re(z), im(z), evaluate=False)

def zero(e):
    e = expand(e)
    if e == 0 or radsimp(e) == 0 or simplify(e) == 0:
        return True
    return minimal_polynomial(e, X) == X

def report(k, what, engine, oracle):
    global bad
    bad += 1
    print('case %d: %s: engine %s, oracle %s' % (k, what, engine, oracle))

def same_point(k, what, P, Q):
    if not (zero(P.x - Q.x) and zero(P.y - Q.y)):
        report(k, what, P, Q)

def same_number(k, what, a, b):
    if not zero(a - b):
        report(k, what, a, b)

def cross(u, v):
    return u.x * v.y - u.y * v.x

def dot(u, v):
    return u.x * v.x + u.y * v.y

# The centre and the squared radius of the circle of diameter [P, Q].
def circle(P, Q):
    P, Q = point(P), point(Q)
    return (P + Q) / 2, dot(Q - P, Q - P) / 4

# The sign of the equation of line l at P.
def side(l, P):
    a, b, c = l.coefficients
    return sign(radsimp(a * P.x + b * P.y + c))

# Of SymPy's two bisectors of the lines VP and VQ at V, the interior one of
# the angle PVQ (it separates P from Q) and the exterior one.
def bisectors_at(V, P, Q):
    first, second = Line(V, P).bisectors(Line(V, Q))
    return (first, second) if side(first, P) != side(first, Q) else (second, first)

def check(k, A, B, C, H, circum, inc, exc, altitude, median, bisector, exbisector):
    t = Triangle(A, B, C)
    same_point(k, 'orthocenter', point(H), t.orthocenter)
    O, R = circle(*circum)
    same_point(k, 'circumcentre', O, t.circumcenter)
    same_number(k, 'circumradius', R, t.circumradius**2)
    I, r = circle(*inc)
    same_point(k, 'incentre', I, t.incenter)
    same_number(k, 'inradius', r, t.inradius**2)
    # The excentre opposite A: where the interior bisector at A meets the
    # exterior bisector at B; its radius is SymPy's exradius of side BC.
    interior_A, exterior_A = bisectors_at(A, B, C)
    J = interior_A.intersection(bisectors_at(B, C, A)[1])[0]
    E, rho = circle(*exc)
    same_point(k, 'excentre', E, J)
    same_number(k, 'exradius', rho, t.exradii[t.sides[1]]**2)
    # The lines through A: the engine's second point P, the direction P - A
    # along SymPy's line.
    for what, P, d in (('altitude', altitude, t.altitudes[A]), ('median', median, t.medians[A]),
                       ('bisector', bisector, interior_A), ('exbisector', exbisector, exterior_A)):
        u = point(P) - A
        w = d.p2 - d.p1
        if zero(u.x) and zero(u.y):
            report(k, what, P, 'a direction')
        elif not zero(cross(u, w)):
            report(k, what, P, d)
)";

TEST(TriangleOracle, AgreesWithSympy) {
  if (!sympy_available()) GTEST_SKIP() << "python3 with SymPy is not installed";
  const std::vector<triangle_data> triangles = random_triangles(1412223, 6);
  std::ostringstream script;
  script << python_prelude;
  const auto quoted = [](const gen& g) { return "'" + text(g) + "'"; };
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    const triangle_data& t = triangles[k];
    SCOPED_TRACE(t.args());
    const auto circle_ends = [&](const char* command) {
      gen P, Q;
      diameter(value(std::string(command) + "(" + t.args() + ")"), P, Q);
      return "(" + quoted(P) + "," + quoted(Q) + ")";
    };
    const auto second = [&](const char* command) {
      const gen line = pnt_geometry(value(std::string(command) + "(" + t.args() + ")"));
      EXPECT_EQ(line.type, _VECT) << command;
      return quoted(line.vect()[1]);
    };
    script << "check(" << k << "," << t.pA << "," << t.pB << "," << t.pC << ","
           << quoted(pnt_geometry(value("orthocenter(" + t.args() + ")"))) << "," << circle_ends("circumcircle")
           << "," << circle_ends("incircle") << "," << circle_ends("excircle") << "," << second("altitude") << ","
           << second("median_line") << "," << second("bisector") << "," << second("exbisector") << ")\n";
  }
  script << "print('checked %d' % " << triangles.size() << ")\nsys.exit(1 if bad else 0)\n";
  std::string out;
  EXPECT_EQ(run_python_program(script.str(), out), 0) << out;
  EXPECT_NE(out.find("checked " + std::to_string(triangles.size())), std::string::npos) << out;
}

// The three points of a conic's data: apart, or a two-point object then a
// point, with point objects and space points; anything else refused.
TEST(ThreePointsFromArgs, ApartOrFromATwoPointObject) {
  struct row {
    const char* args;
    const char* A;
    const char* B;
    const char* C;
  };
  const row rows[] = {
      {"[segment(1,2*i),3]", "1", "2*i", "3"},
      {"[1,2*i,3]", "1", "2*i", "3"},
      {"[point(1),point(2*i),point(3)]", "1", "2*i", "3"},
      {"[line(1,2*i),point(3)]", "1", "2*i", "3"},
      {"[point(0,0,0),point(1,0,0),point(0,0,1)]", "point[0,0,0]", "point[1,0,0]", "point[0,0,1]"},
  };
  for (const row& r : rows) {
    gen A, B, C;
    three_points_from_args(value(r.args), A, B, C, nullptr);
    EXPECT_EQ(text(A), r.A) << r.args;
    EXPECT_EQ(text(B), r.B) << r.args;
    EXPECT_EQ(text(C), r.C) << r.args;
  }
  for (const char* args : {"[1,2]", "[1,2,3,4]", "[triangle(0,1,i),2]", "[segment(0,1)]", "[segment(0,1),2,3]"}) {
    gen A, B, C;
    EXPECT_EQ(error_text([&] { three_points_from_args(value(args), A, B, C, nullptr); }), "Bad Argument Value")
        << args;
  }
}

// The readers of the triangle data and their messages.
TEST(TriangleReaders, Errors) {
  gen A, B, C;
  vecteur attributes;
  EXPECT_EQ(error_text([&] { gen23points(gen(1), A, B, C, attributes, nullptr); }),
            "plot/gen23points Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { gen23points(value("[1]"), A, B, C, attributes, nullptr); }), "Invalid dimension");
  gen23points(value("[point(1),segment(2,3*i),color=red]"), A, B, C, attributes, nullptr);
  EXPECT_EQ(text(gen_from_vecteur(vecteur{A, B, C})), "[1,2,3*i]");
  EXPECT_EQ(text(gen_from_vecteur(attributes)), "[1]");
  attributes.clear();
  EXPECT_EQ(text(triangle_vertices_arg(value("triangle(0,1,i)"), attributes, nullptr)), "[0,1,i]");
  EXPECT_EQ(error_text([&] { triangle_vertices_arg(value("segment(0,1)"), attributes, nullptr); }),
            "Bad Argument Value");
  EXPECT_EQ(text(tritangent_circle(value("[0,1,2]"), attributes, false, nullptr)), "undef");
}

}  // namespace triangles_tests
}  // namespace zarn
