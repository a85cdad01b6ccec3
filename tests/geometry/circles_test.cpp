// Circles and arcs: the forms of circle and the diameter each gives, the
// points stored at an arc's ends checked against the circle they belong
// to (exactly, on seeded rational data, and by their angle), circles
// through two points, the space circle through a third point, wrong-shaped
// arguments, and the objects as read by the SVG and LaTeX consumers.
#include "geometry/circles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "arith/arith.h"
#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "geometry/geometry_accessors.h"
#include "geometry/midpoint_arc.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace circles_tests {

gen value(const std::string& s) { return eval_parsed(s); }

// a - b simplifies to 0.
bool equal_values(const gen& a, const gen& b) {
  return text(value("simplify((" + text(a) + ")-(" + text(b) + "))")) == "0";
}

// |z|^2 as an exact expression.
gen squared_modulus(const gen& z) { return value("(" + text(z) + ")*conj(" + text(z) + ")"); }

const gen& circle_argument(const gen& object) {
  const gen geometry = pnt_geometry(object);
  EXPECT_TRUE(gen_is_symbolic_of(geometry, fn_circle)) << text(object);
  static gen kept;
  kept = geometry.symb().argument;
  return kept;
}

TEST(Circles, EachFormGivesItsDiameterAndAngles) {
  const struct {
    const char* input;
    const char* geometry;
  } cases[] = {
      // Centre and radius: the diameter [c - r, c + r], angle 0 at c + r.
      {"circle(0,1)", "circle(pnt[group[-1,1],0,2*pi])"},
      {"circle(0,i)", "circle(pnt[group[-i,i],0,2*pi])"},
      {"circle(1+i,2)", "circle(pnt[group[-1+i,3+i],0,2*pi])"},
      {"circle(0,[[2]])", "circle(pnt[group[-2,2],0,2*pi])"},
      {"circle(0,-1)", "circle(pnt[group[1,-1],0,2*pi])"},
      {"circle(c,r)", "circle(pnt[group[c-r,c+r],0,2*pi])"},
      // Two points, the second a point object; a diameter list.
      {"circle(point(0),point(2))", "circle(pnt[group[0,2],0,2*pi])"},
      {"circle(1,point(3*i))", "circle(pnt[group[1,3*i],0,2*pi])"},
      // A list typed as the argument is the argument list; a list held by
      // a name is a diameter.
      {"circle([0,2])", "circle(pnt[group[-2,2],0,2*pi])"},
      {"circle(diameter_list)", "circle(pnt[group[0,2],0,2*pi])"},
      // A circle as a point is its centre.
      {"circle(circle(1,1),point(3))", "circle(pnt[group[1,3],0,2*pi])"},
      // Arcs.
      {"circle(0,1,0,pi/2)", "circle(pnt[group[-1,1],0,pi/2])"},
      {"circle(point(0),point(2),a,b)", "circle(pnt[group[0,2],a,b])"},
  };
  value("diameter_list:=[0,2]");
  for (const auto& c : cases) {
    const gen object = value(c.input);
    EXPECT_TRUE(gen_is_symbolic_of(object, fn_pnt)) << c.input;
    EXPECT_EQ(text(pnt_geometry(object)), c.geometry) << c.input;
  }
  // The diameter is a group, and the options give the display word.
  const gen red = value("circle(0,1,color=red)");
  EXPECT_EQ(circle_argument(red).vect()[0].subtype, VECT_GROUP);
  EXPECT_EQ(text(red.symb().argument.vect()[1]), "1");
}

// The point at angle t of circle(c, r) is c + r exp(i t): angle 0 is the
// diameter's second point.
TEST(Circles, AngleOriginIsTheDiametersSecondPoint) {
  gen centre, radius;
  ASSERT_TRUE(circle_center_radius(value("circle(0,2)"), centre, radius, false, nullptr));
  EXPECT_EQ(text(centre), "0");
  EXPECT_EQ(text(radius), "2");
  const gen ends = value("circle(0,2,0,pi/2,E0,E1)");
  ASSERT_EQ(ends.type, _VECT);
  ASSERT_EQ(ends.vect().size(), 3u);
  EXPECT_EQ(text(pnt_geometry(ends.vect()[1])), "2");
  EXPECT_EQ(text(pnt_geometry(ends.vect()[2])), "2*i");
  EXPECT_EQ(text(pnt_geometry(value("E1"))), "2*i");
  // One name stores only the first end.
  const gen one = value("circle(0,1,0,pi/2,F0)");
  EXPECT_EQ(one.vect().size(), 2u);
  EXPECT_EQ(text(pnt_geometry(value("F0"))), "1");
}

std::string rational_text(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-7, 7), den(1, 4);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

std::string complex_text(std::mt19937& rng) {
  const std::string re = rational_text(rng);
  return re + "+" + rational_text(rng) + "*i";
}

// On seeded rational centres and complex radii, the points stored at the
// arc's ends lie on the circle (|P - M|^2 = |R|^2 exactly) at the angles
// asked for (arg((P - M)/R) = a, numerically).
TEST(Circles, ArcEndsLieOnTheCircleAtTheirAngles) {
  std::mt19937 rng(151);
  const char* const angles[] = {"0", "pi/6", "pi/4", "pi/3", "pi/2", "2*pi/3", "pi", "-pi/4", "5*pi/4", "3*pi/2"};
  std::uniform_int_distribution<int> pick(0, 9);
  int checked = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string c = complex_text(rng), r = complex_text(rng);
    if (equal_values(value(r), gen(0))) continue;
    const std::string a1 = angles[pick(rng)], a2 = angles[pick(rng)];
    const std::string input = "circle(" + c + "," + r + "," + a1 + "," + a2 + ",P1,P2)";
    SCOPED_TRACE(input);
    const gen result = value(input);
    ASSERT_EQ(result.type, _VECT);
    ASSERT_EQ(result.vect().size(), 3u);
    gen centre, radius;
    ASSERT_TRUE(circle_center_radius(result.vect()[0], centre, radius, false, nullptr));
    // The centre and radius vector read back are the ones given.
    EXPECT_TRUE(equal_values(centre, value(c)));
    EXPECT_TRUE(equal_values(radius, value(r)));
    const std::string ends[] = {a1, a2};
    const char* const names[] = {"P1", "P2"};
    for (int e = 0; e < 2; ++e) {
      const gen P = pnt_geometry(result.vect()[1 + e]);
      EXPECT_EQ(text(P), text(pnt_geometry(value(names[e]))));
      EXPECT_TRUE(equal_values(squared_modulus(gen_sub(P, centre)), squared_modulus(radius))) << text(P);
      const std::complex<double> turn =
          complex_numeric_value(gen_sub(P, centre)) / complex_numeric_value(radius);
      const double a = numeric_value(value(ends[e]));
      EXPECT_NEAR(std::abs(turn - std::polar(1.0, a)), 0, 1e-9) << text(P);
    }
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

// A circle through two points P, Q (diameter [P, Q]): both are at the
// radius from the centre, and the centre is their midpoint.
TEST(Circles, CircleThroughTwoPointsHasThemAtItsRadius) {
  std::mt19937 rng(2932);
  for (int round = 0; round < 10; ++round) {
    const std::string p = complex_text(rng), q = complex_text(rng);
    SCOPED_TRACE(p + " , " + q);
    const gen object = value("circle(" + p + ",point(" + q + "))");
    gen centre, radius;
    ASSERT_TRUE(circle_center_radius(object, centre, radius, true, nullptr));
    const gen r2 = value("(" + text(radius) + ")^2");
    for (const std::string& point : {p, q})
      EXPECT_TRUE(equal_values(squared_modulus(gen_sub(value(point), centre)), r2)) << point;
    EXPECT_TRUE(equal_values(centre, pnt_geometry(cmd_midpoint(seq({value(p), value(q)}), nullptr))));
    EXPECT_TRUE(equal_values(centre, pnt_geometry(cmd_center(object, nullptr))));
  }
}

// The circle in space of diameter [P, Q] through the plane of S: every
// sample is at |Q - P|/2 from the middle and in the plane of P, Q, S; the
// first sample is Q.
TEST(Circles, SpaceCircleLiesOnItsSphereAndPlane) {
  const gen object = value("circle(point(1,0,2),point(3,2,2),point(0,1,5))");
  const gen geometry = pnt_geometry(object);
  ASSERT_TRUE(gen_is_symbolic_of(geometry, fn_curve)) << text(object);
  const gen samples = geometry.symb().argument.vect()[0].vect()[4];
  ASSERT_EQ(samples.type, _VECT);
  EXPECT_EQ(samples.vect().size(), 61u);
  const double M[3] = {2, 1, 2}, radius = std::sqrt(2.0);
  // The normal (Q - P) x (S - P) = (2, 2, 0) x (-1, 1, 3).
  const double normal[3] = {6, -6, 4};
  for (const gen& sample : samples.vect()) {
    ASSERT_EQ(sample.type, _VECT);
    double d2 = 0, along = 0;
    for (int k = 0; k < 3; ++k) {
      const double c = numeric_value(sample.vect()[k]) - M[k];
      d2 += c * c;
      along += c * normal[k];
    }
    EXPECT_NEAR(std::sqrt(d2), radius, 1e-9) << text(sample);
    EXPECT_NEAR(along, 0, 1e-9) << text(sample);
  }
  EXPECT_EQ(text(samples.vect()[0]), "point[3.0,2.0,2.0]");
}

// Wrong-shaped arguments: the message each gives, and nothing stored when
// a name is refused.
TEST(Circles, WrongShapedArgumentsAreRefused) {
  const struct {
    const char* input;
    const char* error;
  } cases[] = {
      {"circle()", "cercle Error: Bad Argument Value"},
      {"circle(color=red)", "cercle Error: Bad Argument Value"},
      {"circle(point(1))", "cercle Error: Bad Argument Value"},
      {"circle(0,[])", "circle Bad Argument Value"},
      {"circle([1,2,3],1)", "circle Bad Argument Value"},
      {"circle(point(1,2,3),2)", "circle Bad Argument Value"},
      {"circle(point(1,2,3),point(3,4,5))", "2-d instruction Error: Bad Argument Value"},
      {"circle(point(1,2,3),point(3,4,5),point(1,1,1),point(0,0,1))", "2-d instruction Error: Bad Argument Value"},
      // Three points on a line fix no plane.
      {"circle(point(0,0,0),point(2,0,0),point(4,0,0))", "circle Bad Argument Value"},
      {"circle(point(0,0,0),point(2,0,0),3)", "circle Bad Argument Value"},
      {"circle(0,point(1,2,3))", "circle Bad Argument Value"},
      // A single angle, names that cannot be assigned, too many names.
      {"circle(0,1,pi)", "circle Bad Argument Value"},
      {"circle(0,1,[0],pi)", "circle Bad Argument Value"},
      {"circle(0,1,undef,pi)", "circle Bad Argument Value"},
      {"circle(undef,point(1))", "circle Bad Argument Value"},
      {"circle(0,1,0,pi,Q1,pi)", "circle Bad Argument Value"},
      {"circle(0,1,0,pi,sin,Q2)", "circle Bad Argument Value"},
      {"circle(0,1,0,pi,Q1,Q2,Q3)", "circle Bad Argument Value"},
      {"circle(0,1,0,pi,2,Q2)", "circle Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text([&] { value(c.input); }), c.error) << c.input;
  // The good first name is not stored when the second is refused.
  EXPECT_EQ(text(value("Q1")), "Q1");
  EXPECT_EQ(text(value("Q2")), "Q2");
}

class RenderedCircles : public ::testing::Test {
 protected:
  e2e::temp_folder folder_;
  secure_mode_off_guard secure_off_;
};

// Circles and arcs as an SVG document pass xmllint and draw ink on their
// points; through graph2tex they compile with latex.
TEST_F(RenderedCircles, DocumentsOfCirclesAndArcsAreRead) {
  const plot_window_guard window(-5, 5, -5, 5);
  const vecteur all{value("circle(0,2)"), value("circle(point(1+i),point(3+i))"), value("circle(-2,1,0,pi/2)"),
                    value("arc(1,-1-2*i,pi/2)"), value("circle(-3*i,1,0,pi,color=red)")};
  rgba_image image;
  svg_pixel_map map;
  std::string document;
  if (render_svg_objects(gen_from_vecteur(all), folder_.path(), image, map, "circles", 800, &document)) {
    // Points of the full circles.
    for (const auto& p : {std::complex<double>(2, 0), std::complex<double>(0, -2), std::complex<double>(-2, 0),
                          std::complex<double>(2, 2), std::complex<double>(3, 1)})
      EXPECT_TRUE(dark_near(image, map, p.real(), p.imag())) << p;
    // The middle of the quarter arc of circle(-2, 1, 0, pi/2).
    EXPECT_TRUE(dark_near(image, map, -2 + std::cos(M_PI / 4), std::sin(M_PI / 4)));
  }
  const std::string name = folder_.path() + "/circles.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(0.5), gen(-5.0), gen(5.0), gen(-5.0), gen(5.0)}), all, nullptr)),
            "1");
  const std::string tex = e2e::read_file(name);
  // The quarter arc from angle 0 of circle(-2, 1), and the arc of arc(...)
  // from A at 90 degrees around its centre 1 - 2 i to B at 180.
  EXPECT_NE(tex.find("\\psarc[fillcolor=black](-2.0000,0.0000){1.0000}{0.0000}{90.0000}"), std::string::npos) << tex;
  EXPECT_NE(tex.find("(1.0000,-2.0000){2.0000}{90.0000}{180.0000}"), std::string::npos) << tex;
  const std::string latex = program_on_path("latex");
  if (latex.empty()) GTEST_SKIP() << "latex is not installed";
  const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "circles.tex"}, {},
                                    folder_.path() + "/console.txt", 120000, folder_.path());
  EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
}

}  // namespace circles_tests
}  // namespace zarn
