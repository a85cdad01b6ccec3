// Conics: parabolas, hyperbolas and ellipses of seeded focal data keep
// their focal property (sum or difference of the focal distances, distance
// to the focus equal to the distance to the directrix) at seeded parameters
// and at every sample; the conic through five seeded points of a random
// conic is that conic up to a factor, and what it draws lies on it; the
// conics drawn through graph2tex compile with latex.
#include "geometry/conics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <string>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace conics_test {

using vec3 = std::array<double, 3>;

vec3 sub(const vec3& a, const vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const vec3& a) { return std::sqrt(dot(a, a)); }
vec3 cross(const vec3& a, const vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A plane point (x + i y) or a point of space as three coordinates.
vec3 coordinates(const gen& g) {
  const gen p = pnt_geometry(g);
  if (p.type == _VECT) {
    vec3 v{};
    for (int k = 0; k < 3; ++k) v[k] = numeric_value(p.vect()[k]);
    return v;
  }
  const std::complex<double> z = complex_numeric_value(p);
  return {z.real(), z.imag(), 0.0};
}

// One sampled curve: its parametrisation in its parameter and its samples.
struct sampled_curve {
  gen expression, parameter;
  double lo = 0, hi = 0;
  vecteur samples;
};

// The record of a curve object: plane curves keep the samples beside the
// record [expression, t, lo, hi], space curves after it.
sampled_curve curve_parts(const gen& object) {
  const gen G = pnt_geometry(object);
  EXPECT_TRUE(gen_is_symbolic_of(G, fn_curve)) << text(object);
  sampled_curve c;
  if (!gen_is_symbolic_of(G, fn_curve)) return c;
  const vecteur& parts = G.symb().argument.vect();
  const vecteur& record = parts[0].vect();
  c.expression = record[0];
  c.parameter = record[1];
  c.lo = numeric_value(record[2]);
  c.hi = numeric_value(record[3]);
  c.samples = record.size() > 4 ? record[4].vect() : parts[1].vect();
  return c;
}

vec3 point_at(const sampled_curve& c, double t) {
  return coordinates(subst(c.expression, c.parameter, gen(t), false, nullptr));
}

std::string random_plane_point(std::mt19937& rng) {
  std::uniform_int_distribution<int> d(-5, 5);
  return std::to_string(d(rng)) + "+" + std::to_string(d(rng)) + "*i";
}

std::string random_space_point(std::mt19937& rng) {
  std::uniform_int_distribution<int> d(-5, 5);
  return "point(" + std::to_string(d(rng)) + "," + std::to_string(d(rng)) + "," + std::to_string(d(rng)) + ")";
}

// The property of a point P of the conic: zero on the curve.
using focal_property = std::function<double(const vec3&)>;

// Checks the property at eight seeded parameters and at every sample, that
// the seeded points are distinct (the curve is no single point) and, in
// space, that they lie in the plane through base of the normal (when not
// zero).
void check_curve(const sampled_curve& c, const focal_property& property, const vec3& base, const vec3& normal,
                 std::mt19937& rng, const std::string& what) {
  EXPECT_EQ(c.samples.size(), 61u) << what;
  std::uniform_real_distribution<double> u(c.lo, c.hi);
  std::vector<vec3> seen;
  for (int k = 0; k < 8; ++k) {
    const vec3 P = point_at(c, u(rng));
    EXPECT_NEAR(property(P), 0, 1e-9 * (1 + norm(P))) << what;
    EXPECT_NEAR(dot(sub(P, base), normal), 0, 1e-9 * (1 + norm(P)) * norm(normal)) << what;
    for (const vec3& Q : seen) EXPECT_GT(norm(sub(P, Q)), 1e-9) << what;
    seen.push_back(P);
  }
  for (const gen& s : c.samples) {
    const vec3 P = coordinates(s);
    EXPECT_NEAR(property(P), 0, 1e-8 * (1 + norm(P))) << what << " sample " << text(s);
  }
}

// Ellipses and hyperbolas of seeded foci, in the plane and in space, from
// a semi-major axis or from a point of the curve. The two branches of a
// hyperbola keep opposite differences of the focal distances; each conic
// starts (t = 0) at a vertex, at a from the centre.
TEST(Conics, CentralConicsKeepTheirFocalSumOrDifference) {
  std::mt19937 rng(20261219);
  int checked = 0;
  for (int round = 0; round < 24; ++round) {
    const bool space = round % 3 == 2, ellipse = round % 2 == 0, from_point = space || round % 4 < 2;
    const std::string F1 = space ? random_space_point(rng) : random_plane_point(rng);
    const std::string F2 = space ? random_space_point(rng) : random_plane_point(rng);
    const std::string X = space ? random_space_point(rng) : "point(" + random_plane_point(rng) + ")";
    const vec3 f1 = coordinates(eval_parsed(F1)), f2 = coordinates(eval_parsed(F2));
    const double c = norm(sub(f2, f1)) / 2;
    double a;
    std::string third;
    vec3 normal{0, 0, 0};
    if (from_point) {
      const vec3 x = coordinates(eval_parsed(X));
      a = ellipse ? (norm(sub(x, f1)) + norm(sub(x, f2))) / 2 : (norm(sub(x, f1)) - norm(sub(x, f2))) / 2;
      third = X;
      normal = space ? cross(sub(f2, f1), sub(x, f1)) : vec3{0, 0, 1};
    } else {
      // A semi-major axis q/4 on the right side of c.
      int q = 0;
      for (int tries = 0; tries < 100 && q == 0; ++tries) {
        q = std::uniform_int_distribution<int>(1, 40)(rng);
        if (ellipse ? q / 4.0 <= c : q / 4.0 >= c) q = 0;
      }
      a = q / 4.0;
      third = std::to_string(q) + "/4";
      normal = {0, 0, 1};
    }
    // Foci and point collinear (in space), or equal foci: no conic to
    // check here.
    if (c == 0 || (space && norm(normal) < 1e-9) || (!ellipse && std::fabs(a) < 1e-9)) continue;
    if (!space) {
      // Plane points have no third coordinate to test.
      normal = {0, 0, 0};
    }
    const std::string call = std::string(ellipse ? "ellipse(" : "hyperbola(") + F1 + "," + F2 + "," + third + ")";
    const gen drawn = eval_parsed(call);
    const vec3 G{(f1[0] + f2[0]) / 2, (f1[1] + f2[1]) / 2, (f1[2] + f2[2]) / 2};
    if (ellipse) {
      const sampled_curve curve = curve_parts(drawn);
      check_curve(curve, [&](const vec3& P) { return norm(sub(P, f1)) + norm(sub(P, f2)) - 2 * a; }, f1, normal, rng,
                  call);
      EXPECT_NEAR(norm(sub(point_at(curve, 0), G)), std::fabs(a), 1e-9) << call;
      // Once round: the last sample is the first.
      EXPECT_NEAR(norm(sub(coordinates(curve.samples.front()), coordinates(curve.samples.back()))), 0, 1e-9)
          << call;
    } else {
      ASSERT_EQ(drawn.type, _VECT) << call << " gave " << text(drawn);
      ASSERT_EQ(drawn.vect().size(), 2u) << call;
      for (int branch = 0; branch < 2; ++branch) {
        const double sign = branch == 0 ? 1 : -1;
        const sampled_curve curve = curve_parts(drawn.vect()[branch]);
        check_curve(curve, [&](const vec3& P) { return norm(sub(P, f1)) - norm(sub(P, f2)) - sign * 2 * a; },
                    f1, normal, rng, call + " branch " + std::to_string(branch));
        EXPECT_NEAR(norm(sub(point_at(curve, 0), G)), std::fabs(a), 1e-9) << call;
      }
    }
    ++checked;
  }
  EXPECT_GE(checked, 18);
}

// Parabolas of a seeded focus and vertex (in space with a third point of
// their plane), and of a vertex and focal distance: every point is as far
// from the focus as from the directrix, the point at parameter t is |t|
// from the axis, and t = 0 is the vertex.
TEST(Conics, ParabolasAreAsFarFromTheFocusAsFromTheDirectrix) {
  std::mt19937 rng(19122026);
  int checked = 0;
  for (int round = 0; round < 18; ++round) {
    const int form = round % 3;  // 0 plane focus and vertex, 1 space, 2 vertex and distance
    std::string call;
    vec3 f, v, normal{0, 0, 0};
    if (form == 2) {
      const std::string V = random_plane_point(rng);
      int c = 0;
      while (c == 0) c = std::uniform_int_distribution<int>(-6, 6)(rng);
      call = "parabola(" + V + "," + std::to_string(c) + "/2)";
      v = coordinates(eval_parsed(V));
      f = {v[0], v[1] + c / 2.0, 0};
    } else {
      const bool space = form == 1;
      const std::string F = space ? random_space_point(rng) : "point(" + random_plane_point(rng) + ")";
      const std::string V = space ? random_space_point(rng) : "point(" + random_plane_point(rng) + ")";
      const std::string S = space ? random_space_point(rng) : "";
      f = coordinates(eval_parsed(F));
      v = coordinates(eval_parsed(V));
      if (norm(sub(f, v)) == 0) continue;
      if (space) {
        normal = cross(sub(f, v), sub(coordinates(eval_parsed(S)), v));
        if (norm(normal) < 1e-9) continue;
      }
      call = "parabola(" + F + "," + V + (space ? "," + S : "") + ")";
    }
    const vec3 axis = sub(f, v);
    const double b = norm(axis);
    const vec3 e{axis[0] / b, axis[1] / b, axis[2] / b};
    // The directrix (plane) through 2 V - F, normal to the axis.
    const vec3 foot{2 * v[0] - f[0], 2 * v[1] - f[1], 2 * v[2] - f[2]};
    const sampled_curve curve = curve_parts(eval_parsed(call));
    check_curve(curve, [&](const vec3& P) { return norm(sub(P, f)) - std::fabs(dot(sub(P, foot), e)); }, v,
                normal, rng, call);
    EXPECT_NEAR(norm(sub(point_at(curve, 0), v)), 0, 1e-9) << call;
    for (double t : {-2.5, 1.25, 3.0}) {
      const vec3 from_vertex = sub(point_at(curve, t), v);
      const double along = dot(from_vertex, e);
      EXPECT_NEAR(along, t * t / (4 * b), 1e-9) << call;
      EXPECT_NEAR(std::sqrt(std::max(0.0, dot(from_vertex, from_vertex) - along * along)), std::fabs(t), 1e-9)
          << call;
    }
    ++checked;
  }
  EXPECT_GE(checked, 15);
}

// The coefficients [x^2, x y, y^2, x, y, 1] of a quadratic polynomial.
std::vector<gen> coefficients(const gen& q, const gen& x, const gen& y) {
  const auto at0 = [&](const gen& e) {
    return cmd_ratnormal(subst(e, list({x, y}), list({gen(0), gen(0)}), false, nullptr));
  };
  const gen qx = derive_wrt(q, x, nullptr), qy = derive_wrt(q, y, nullptr);
  return {cmd_ratnormal(gen_div(at0(derive_wrt(qx, x, nullptr)), gen(2))), at0(derive_wrt(qx, y, nullptr)),
          cmd_ratnormal(gen_div(at0(derive_wrt(qy, y, nullptr)), gen(2))), at0(qx), at0(qy), at0(q)};
}

// Random conics with integer coefficients through a rational point P0,
// not degenerate (a non-zero determinant of their 3 x 3 matrix): the
// other point where a line of rational slope m through P0 meets one is
// rational. Through P0 and four such points the conic is found again up
// to a factor, and every point it draws is on it.
TEST(Conics, FiveSeededPointsOfARandomConicGiveItBack) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coefficient(-5, 5), numerator(-9, 9), denominator(1, 4);
  const gen x = var("cx"), y = var("cy");
  int checked = 0;
  for (int round = 0; round < 30 && checked < 12; ++round) {
    const gen x0 = ratio(numerator(rng), denominator(rng)), y0 = ratio(numerator(rng), denominator(rng));
    std::vector<gen> c(6);
    for (int k = 0; k < 5; ++k) c[k] = gen(coefficient(rng));
    // c5 puts P0 on the conic.
    c[5] = cmd_ratnormal(gen_neg(gen_add(gen_add(gen_add(gen_mul(c[0], gen_mul(x0, x0)), gen_mul(c[1], gen_mul(x0, y0))),
                                                 gen_add(gen_mul(c[2], gen_mul(y0, y0)), gen_mul(c[3], x0))),
                                         gen_mul(c[4], y0))));
    // 4 det of [[c0, c1/2, c3/2], [c1/2, c2, c4/2], [c3/2, c4/2, c5]].
    const gen det = cmd_ratnormal(gen_sub(
        gen_add(gen_mul(gen_mul(gen(4), c[0]), gen_sub(gen_mul(c[2], c[5]), gen_div(gen_mul(c[4], c[4]), gen(4)))),
                gen_mul(c[1], gen_sub(gen_div(gen_mul(c[3], c[4]), gen(2)), gen_mul(c[1], c[5])))),
        gen_mul(c[3], gen_sub(gen_div(gen_mul(c[1], c[4]), gen(2)), gen_mul(c[3], c[2])))));
    if (gen_is_zero(det)) continue;
    vecteur points{gen_add(x0, gen_mul(imaginary_unit, y0))};
    for (int tries = 0; points.size() < 5 && tries < 20; ++tries) {
      const gen m = ratio(numerator(rng), denominator(rng));
      // (x0 + u, y0 + m u) on the conic: u (A u + B) = 0.
      const gen A = cmd_ratnormal(gen_add(gen_add(c[0], gen_mul(c[1], m)), gen_mul(c[2], gen_mul(m, m))));
      const gen B = cmd_ratnormal(gen_add(
          gen_add(gen_mul(gen_mul(gen(2), c[0]), x0), gen_mul(c[1], gen_add(y0, gen_mul(m, x0)))),
          gen_add(gen_add(gen_mul(gen_mul(gen(2), c[2]), gen_mul(y0, m)), c[3]), gen_mul(c[4], m))));
      if (gen_is_zero(A) || gen_is_zero(B)) continue;
      const gen u = cmd_ratnormal(gen_neg(gen_div(B, A)));
      const gen P = cmd_ratnormal(gen_add(gen_add(x0, u), gen_mul(imaginary_unit, gen_add(y0, gen_mul(m, u)))));
      bool fresh = true;
      for (const gen& Q : points) fresh = fresh && !gen_is_zero(cmd_ratnormal(gen_sub(P, Q)));
      if (fresh) points.push_back(P);
    }
    if (points.size() < 5) continue;
    const gen Q = gen_add(gen_add(gen_add(gen_mul(c[0], gen_mul(x, x)), gen_mul(c[1], gen_mul(x, y))),
                                  gen_add(gen_mul(c[2], gen_mul(y, y)), gen_mul(c[3], x))),
                          gen_add(gen_mul(c[4], y), c[5]));
    const gen E = conic_equation_through(points, x, y, nullptr);
    const std::vector<gen> e = coefficients(E, x, y);
    for (int j = 0; j < 6; ++j)
      for (int k = j + 1; k < 6; ++k)
        EXPECT_TRUE(gen_is_zero(cmd_ratnormal(gen_sub(gen_mul(e[j], c[k]), gen_mul(e[k], c[j])))))
            << text(E) << " is not a multiple of " << text(Q) << " through " << text(points);
    // What is drawn: a circle (the ends of its diameter) or sampled
    // curves, on the conic.
    const gen drawn = conic_through_five_points(points, nullptr);
    vecteur on;
    std::function<void(const gen&)> collect = [&](const gen& part) {
      if (gen_is_symbolic_of(part, fn_circle)) {
        const vecteur& ends = part.symb().argument.vect()[0].vect();
        on.insert(on.end(), ends.begin(), ends.end());
      } else if (part.type == _VECT) {
        for (const gen& piece : part.vect()) collect(piece);
      } else {
        const vecteur s = curve_parts(part).samples;
        on.insert(on.end(), s.begin(), s.end());
      }
    };
    collect(drawn);
    EXPECT_FALSE(on.empty()) << text(drawn);
    double scale = 0;
    for (const gen& k : c) scale += std::fabs(numeric_value(k));
    for (const gen& p : on) {
      const vec3 z = coordinates(p);
      double value = 0;
      const double monomials[6] = {z[0] * z[0], z[0] * z[1], z[1] * z[1], z[0], z[1], 1};
      for (int k = 0; k < 6; ++k) value += numeric_value(c[k]) * monomials[k];
      EXPECT_NEAR(value, 0, 1e-8 * scale * (1 + dot(z, z))) << text(Q) << " at " << text(p);
    }
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

// Degenerate data: four collinear points and a fifth give the line times
// a line through the fifth; a repeated point leaves a larger kernel, of
// which the first conic passes through the points. Every given point is
// on the equation found.
TEST(Conics, DegenerateFivePointDataStillPassThroughThePoints) {
  const gen x = var("cx"), y = var("cy");
  const char* cases[] = {"[0,1,2,3,i]", "[0,1,1,i,2+i]", "[1,-1,i,-i,(1+i)/sqrt(2)]", "[point(1,2),3,4*i,-1,-2-i]"};
  for (const char* data : cases) {
    const vecteur points = eval_parsed(data).vect();
    const gen E = conic_equation_through(points, x, y, nullptr);
    EXPECT_FALSE(gen_is_zero(cmd_ratnormal(E))) << data;
    for (const gen& P : points) {
      const vec3 z = coordinates(P);
      const gen at = subst(E, list({x, y}), list({gen(z[0]), gen(z[1])}), false, nullptr);
      EXPECT_NEAR(std::abs(complex_numeric_value(at)), 0, 1e-9) << data << ": " << text(E) << " at " << text(P);
    }
  }
  // The four collinear points 0, 1, 2, 3 on y = 0: a multiple of x y, the
  // first conic of the family y (a x + b (y - 1)).
  const gen ratio_to_xy =
      cmd_ratnormal(gen_div(conic_equation_through(eval_parsed("[0,1,2,3,i]").vect(), x, y, nullptr), gen_mul(x, y)));
  EXPECT_TRUE(ratio_to_xy.type == _SMALLINT_ && ratio_to_xy.val != 0) << text(ratio_to_xy);
  EXPECT_EQ(text(pnt_geometry(eval_parsed("conic(1,-1,i,-i,(1+i)/sqrt(2))"))), "circle(pnt[group[-1,1],0,2*pi])");
  EXPECT_EQ(error_text([] { eval_parsed("conic(point(1,0,0),1,2,3,4)"); }), "conic Bad Argument Value");
  EXPECT_EQ(error_text([] { eval_parsed("conic(1,2,3,4)"); }), "conic Invalid dimension");
}

class RenderedConics : public ::testing::Test {
 protected:
  e2e::temp_folder folder_;
  secure_mode_off_guard secure_off_;
};

// An ellipse, both branches of a hyperbola, a parabola and a conic through
// five points, written by graph2tex: the document draws them and latex
// compiles it.
TEST_F(RenderedConics, TheDocumentCompilesWithLatex) {
  const plot_window_guard window(-5, 5, -5, 5);
  vecteur all{eval_parsed("ellipse(-1,1,2)"), eval_parsed("parabola(0,1,color=red)"),
              eval_parsed("conic(1,-1,i,-i,(1+i)/sqrt(2))"), eval_parsed("conic(0,1,i,1+i,2+3*i)")};
  const gen h = eval_parsed("hyperbola(-2,2,1,color=blue)");
  all.insert(all.end(), h.vect().begin(), h.vect().end());
  const std::string name = folder_.path() + "/conics.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(0.5), gen(-5.0), gen(5.0), gen(-5.0), gen(5.0)}), all, nullptr)),
            "1");
  const std::string document = e2e::read_file(name);
  EXPECT_NE(document.find("\\ps"), std::string::npos);
  const std::string latex = program_on_path("latex");
  if (latex.empty()) GTEST_SKIP() << "latex is not installed";
  const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "conics.tex"}, {},
                                    folder_.path() + "/console.txt", 120000, folder_.path());
  EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
}

}  // namespace conics_test
}  // namespace zarn
