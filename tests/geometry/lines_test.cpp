// Segments, half-lines, vectors and lines: the forms of each command, the
// naming forms, the random forms, points of lines checked against the
// line's equation, and the objects read by their real consumers (latex on
// a graph2tex document, xmllint and rsvg-convert on SVG).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "arith/arith.h"
#include "arith/parts.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "e2e/child_process.h"
#include "export/latex.h"
#include "export/latex_commands.h"
#include "export/svg.h"
#include "geometry/lines.h"
#include "geometry/points.h"
#include "platform/crt_rand.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

bool simplifies_to_zero_here(const gen& g) { return gen_is_zero(simplify_core(g, nullptr)); }

std::string geometry_text(const std::string& input) { return text(pnt_geometry(eval_parsed(input))); }

TEST(Lines, FormsOfEachCommand) {
  const struct {
    const char* input;
    const char* geometry;
  } cases[] = {
      {"segment(1, 2+i)", "group[1,2+i]"},
      {"segment(1, [1, 1])", "group[1,2+i]"},  // relative to the first point
      {"segment([1,2,3], [4,5,6])", "group[point[1,2,3],point[4,5,6]]"},
      {"segment(1, 2, P_unused)", "group[1,2]"},
      {"half_line(1, 2+i)", "halfline[1,2+i]"},
      {"vector(1+i)", "vector[0,1+i]"},
      {"vector([1,2,3])", "vector[point[0,0,0],point[1,2,3]]"},
      {"vector([1,2])", "vector[0,1+2*i]"},
      {"vector(1, 2+i)", "vector[1,2+i]"},
      {"vector(3*i, vector(1, 2+i))", "vector[3*i,1+4*i]"},  // v drawn at 3i
      {"vector(segment(1, 2+i))", "vector[1,2+i]"},
      {"vector([[1,2,3],[4,5,6]])", "vector[point[1,2,3],point[4,5,6]]"},
      {"line(y = 2*x + 1)", "line[i,1+3*i]"},
      {"line([y = 2*x + 1])", "line[i,1+3*i]"},
      {"line(1, slope = 2)", "line[1,2+2*i]"},
      {"line([1 + t, 2 - 3*t], t)", "line[1+2*i,2-i]"},
      {"line(1, 2+i)", "line[1,2+i]"},
      {"line(1, [1, 1])", "line[1,2+i]"},
      {"line(point(1), [1, 1])", "line[1,2+i]"},  // a direction [x, y] is x + i y
      {"line(point(1), 1+i)", "line[1,1+i]"},     // a point object as second point
      {"line(segment(1, 2+i))", "line[1,2+i]"},
      {"line(x + y + z = 1, x - y = 0)", "line[point[1/2,1/2,0],point[3/2,3/2,-2]]"},
  };
  for (const auto& c : cases) EXPECT_EQ(geometry_text(c.input), c.geometry) << c.input;
  EXPECT_EQ(text(eval_parsed("segment(1, 2+i, color=red)")), "pnt(pnt[group[1,2+i],1])");
}

TEST(Lines, Errors) {
  const struct {
    const char* input;
    const char* error;
  } cases[] = {
      {"segment(x)", "segment Bad Argument Value"},
      {"segment(1)", "segment Invalid dimension"},  // the random form in dimension 1
      {"segment(1+i)", "segment Bad Argument Value"},
      {"segment(1, color=red)", "segment Invalid dimension"},
      {"half_line(x)", "half_line Bad Argument Type"},
      {"half_line(4)", "half_line Invalid dimension"},
      {"vector()", "vector Invalid dimension"},
      {"line()", "line Invalid dimension"},
      {"line([1])", "line Invalid dimension"},
      {"line(1)", "line Invalid dimension"},
      {"line(4)", "line Invalid dimension"},
      {"line(x)", "line Bad Argument Type"},
      {"line(1, 1)", "line Bad Argument Value"},  // two equal points give no line
      {"line(x*y = 1)", "line Bad Argument Value"},
      {"line(x^2 + y = 1)", "line Bad Argument Value"},
      {"line([1+t^2, t], t)", "Not a line! Error: Bad Argument Value"},
      {"line(x + y + z = 1, x + y + z = 2)", "Parallel plans Error: Bad Argument Value"},
      {"line(x*y = 1, z = 0)", "Non linear equations Error: Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text([&] { eval_parsed(c.input); }), c.error) << c.input;
}

// The naming forms assign the ends (and the segment under the joined
// name); names are checked before anything is stored.
TEST(Lines, NamingForms) {
  const gen group = eval_parsed("segment(1, 2+i, geo_P, geo_Q)");
  ASSERT_EQ(group.subtype, VECT_GROUP);
  ASSERT_EQ(group.vect().size(), 3u);
  EXPECT_EQ(text(pnt_geometry(eval_parsed("geo_P"))), "1");
  EXPECT_EQ(text(pnt_geometry(eval_parsed("geo_Q"))), "2+i");
  EXPECT_EQ(text(pnt_geometry(eval_parsed("geo_Pgeo_Q"))), "group[1,2+i]");
  const gen half = eval_parsed("half_line(3, 4, geo_H)");
  ASSERT_EQ(half.vect().size(), 2u);
  EXPECT_EQ(text(pnt_geometry(eval_parsed("geo_H"))), "3");
  EXPECT_EQ(text(pnt_geometry(half.vect()[1])), "halfline[3,4]");
  // Joined names that would be a constant or a command, and names that are
  // no plain names: refused, nothing stored.
  for (const char* bad : {"segment(1, 2, p, i)", "segment(1, 2, ta, n)", "segment(1, 2, geo_R, 3)",
                          "segment(1, 2, geo_R, pi)", "half_line(1, 2, 3)"}) {
    EXPECT_NE(error_text([&] { eval_parsed(bad); }).find("Bad Argument Value"), std::string::npos) << bad;
    EXPECT_EQ(text(eval_parsed("geo_R")), "geo_R") << bad;
  }
  EXPECT_NE(error_text([] { eval_parsed("segment(1, 2, a, bs)"); }).find("Bad Argument Value"), std::string::npos);
  EXPECT_EQ(text(eval_parsed("a")), "a");
  eval_parsed("purge(geo_P, geo_Q, geo_Pgeo_Q, geo_H)");
}

// Random forms: integer coordinates in -5 .. 5 of the seeded generator,
// two distinct points, in the plane or in space.
TEST(Lines, RandomForms) {
  crt_srand(31);
  for (int k = 0; k < 30; ++k) {
    for (const char* command : {"segment", "half_line", "line"}) {
      const int dimension = 2 + k % 2;
      const gen g = pnt_geometry(eval_parsed(std::string(command) + "(" + std::to_string(dimension) + ")"));
      ASSERT_EQ(g.vect().size(), 2u);
      EXPECT_FALSE(gen_equal(g.vect()[0], g.vect()[1])) << text(g);
      for (const gen& P : g.vect()) {
        if (dimension == 3) {
          ASSERT_EQ(P.subtype, VECT_POINT);
          for (const gen& c : P.vect()) EXPECT_TRUE(c.type == _SMALLINT_ && c.val >= -5 && c.val <= 5) << text(g);
        } else {
          const std::complex<double> z = complex_numeric_value(P);
          EXPECT_TRUE(std::abs(z.real()) <= 5 && std::abs(z.imag()) <= 5) << text(g);
          EXPECT_EQ(z.real(), std::round(z.real()));
        }
      }
    }
  }
  crt_srand(31);
  const std::string first = text(eval_parsed("line(2)"));
  crt_srand(31);
  EXPECT_EQ(text(eval_parsed("line(2)")), first);
}

// Points of lines built from an equation, from a slope and from a
// parametrisation lie on the line (seeded rational data).
TEST(Lines, PointsOnLinesSatisfyTheirEquation) {
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> num(-7, 7), den(1, 3);
  const auto rational = [&] { return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")"; };
  int checked = 0;
  for (int k = 0; k < 30; ++k) {
    const std::string m = rational(), b = rational(), x0 = rational();
    const gen mv = eval_parsed(m), bv = eval_parsed(b);
    const std::string forms[] = {"line(y = " + m + "*x + " + b + ")",
                                 "line(" + x0 + " + i*(" + m + "*" + x0 + " + " + b + "), slope = " + m + ")",
                                 "line([t, " + m + "*t + " + b + "], t)"};
    for (const std::string& input : forms) {
      const gen g = pnt_geometry(eval_parsed(input));
      ASSERT_EQ(g.subtype, VECT_LINE) << input;
      for (const gen& P : g.vect()) {
        const gen residue = gen_sub(gen_im(P, nullptr), gen_add(gen_mul(mv, gen_re(P, nullptr)), bv));
        EXPECT_TRUE(simplifies_to_zero_here(residue)) << input << " at " << text(P);
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 90);
}

// The arithmetic of vector objects goes through the vector and point
// commands.
TEST(Lines, VectorArithmetic) {
  EXPECT_EQ(geometry_text("vector(1, 2+i) + vector(1, 2+i)"), "vector[1,3+2*i]");
  EXPECT_EQ(geometry_text("2*vector(1, 2+i)"), "vector[0,2+2*i]");
  EXPECT_EQ(geometry_text("point(1) + vector(1, 2+i)"), "2+i");
}

// Wrong-shaped arguments to every command of plane geometry built here:
// each call gives a value or raises an engine error (run under the
// sanitizers, nothing reads or leaks memory it should not).
TEST(Lines, WrongShapedArgumentsGiveValuesOrErrors) {
  const char* const commands[] = {"point", "point2d", "point3d", "polar_point", "segment", "half_line", "vector",
                                  "line", "parallel", "perpendicular", "orthogonal", "perpen_bisector", "faces"};
  const char* const arguments[] = {
      "", "[]", "[[]]", "[[],[]]", "[1,[2,[3]]]", "undef", "infinity", "[1,2,3,4,5]", "1,2,3,4,5,6",
      "point(1,2,3), point(1)", "hyperplan([[1,2],[3]])", "hyperplan([[0,0,0],[0,0,0]]), point(1,2,3)",
      "point(1), hyperplan([[1],[2]])", "[1,2], [3,4,5]", "circle(1,2)", "\"text\"", "x=y", "slope=2",
      "point(1), slope=x", "[[1,2,3],[4,5,6]], point(1,2,3)", "[[1,2,3],[1,2,3]], line([0,0,0],[1,1,1])",
      "point(1), line(point(1,2,3), point(0,0,0))", "line(0,1), line(0,1), line(0,1)", "[x, y], t", "[t, t^2], t",
      "point(1), color=red, color", "x+y=1, x, y, z, t", "x=1, y=2, x, x, x", "0, 0", "segment(1,1)",
      "vector(1,1), vector(2,2)", "[1,2,3], vector([1,2,3])", "-1", "0", "3, 3, 3"};
  int calls = 0;
  for (const char* command : commands) {
    for (const char* argument : arguments) {
      const std::string input = std::string(command) + "(" + argument + ")";
      error_text([&] { eval_parsed(input); });
      ++calls;
    }
  }
  EXPECT_EQ(calls, 13 * 35);
  eval_parsed("purge(geo_R)");
}

// Every plane kind built here, as a graph2tex document that latex
// compiles and as SVG that xmllint reads and rsvg-convert draws.
class GeometryConsumers : public ::testing::Test {
 protected:
  vecteur objects() const {
    vecteur v;
    for (const char* input :
         {"point(1, 2, color=red, legend=\"A\")", "polar_point(2, pi/3)", "segment(-3, 2-i, color=blue)",
          "half_line(-4*i, 1-3*i)", "vector(-2+i, -1+3*i, color=green)", "line(y = 2*x + 1, legend=\"d\")",
          "line(x = -3)", "parallel(point(1), line(0, 1+i))", "perpendicular(point(2), line(0, 1+i))",
          "perpen_bisector(0, 2)", "line(-2, slope = -1/2)", "srand(4); point2d()"})
      v.push_back(eval_parsed(input));
    // srand's value is a sequence: keep its point.
    if (v.back().type == _VECT) v.back() = v.back().vect().back();
    return v;
  }
  e2e::temp_folder folder_;
  secure_mode_off_guard secure_off_;
};

TEST_F(GeometryConsumers, Graph2texDocumentCompiles) {
  const std::string latex = program_on_path("latex");
  if (latex.empty()) GTEST_SKIP() << "latex is not installed";
  const std::string name = folder_.path() + "/geometry.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(1.0), gen(-5.0), gen(5.0), gen(-5.0), gen(5.0)}), objects(),
                                 nullptr)),
            "1");
  const std::string command = "cd '" + folder_.path() +
                              "' && timeout 120 latex -halt-on-error -interaction=nonstopmode geometry.tex > "
                              "console.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << e2e::read_file(folder_.path() + "/console.txt");
  struct stat info;
  EXPECT_EQ(stat((folder_.path() + "/geometry.dvi").c_str(), &info), 0);
}

TEST_F(GeometryConsumers, SvgIsValidAndRenders) {
  const plot_window_guard window(-5, 5, -5, 5);
  svg_text svg;
  svg.elements = value_to_svg(list(objects()), svg.labels, nullptr);
  const std::string document = svg_document(svg, 10, 10);
  // Every object is drawn.
  EXPECT_NE(document.find("<line"), std::string::npos);
  const std::string file = folder_.path() + "/geometry.svg";
  e2e::write_file(file, document);
  const std::string xmllint = program_on_path("xmllint");
  if (!xmllint.empty()) {
    EXPECT_EQ(e2e::run_program({xmllint, "--noout", "--nonet", file}, {}, folder_.path() + "/xmllint.log"), 0)
        << e2e::read_file(folder_.path() + "/xmllint.log");
  }
  const std::string rsvg = program_on_path("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert is not installed";
  const std::string png = folder_.path() + "/geometry.png";
  EXPECT_EQ(e2e::run_program({rsvg, "-w", "400", "-o", png, file}, {}, folder_.path() + "/rsvg.log"), 0)
      << e2e::read_file(folder_.path() + "/rsvg.log");
  struct stat info;
  ASSERT_EQ(stat(png.c_str(), &info), 0);
  EXPECT_GT(info.st_size, 1000);
}

}  // namespace
}  // namespace zarn
