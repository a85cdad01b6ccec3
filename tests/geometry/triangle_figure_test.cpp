// A whole triangle figure as its readers see it: the right triangle 0, 4,
// 3i with its median, altitude and bisector from the right angle, its
// circumcircle and incircle, the squares on its sides (outside) and the
// legended marks of its angles, drawn as SVG (rendered by rsvg-convert and
// read back as pixels) and written by graph2tex (compiled by latex).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

#include "e2e/child_process.h"
#include "export/latex_commands.h"
#include "export/svg.h"
#include "plot/graphic.h"
#include "plot/plot_window_guard.h"
#include "plot/rendered_svg.h"
#include "png_image.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace triangle_figure_test {

class TriangleFigure : public ::testing::Test {
 protected:
  e2e::temp_folder folder_;
  secure_mode_off_guard secure_off_;
};

TEST_F(TriangleFigure, EveryPartIsInkedAndTheDocumentCompiles) {
  const plot_window_guard window(-6, 8, -6, 8);
  vecteur all;
  for (const char* input :
       {"triangle(0,4,3*i)", "median_line(0,4,3*i)", "altitude(0,4,3*i)", "bisector(0,4,3*i)",
        "circumcircle(0,4,3*i)", "incircle(0,4,3*i)", "square(4,0)", "square(3*i,4)", "square(0,3*i)"})
    all.push_back(eval_parsed(input));
  // The marks and sides of the three angles, each legended.
  for (const char* input : {"angle(0,4,3*i,\"A=\")", "angle(4,3*i,0,\"B\")", "angle(3*i,0,4,\"C=\")"}) {
    const gen marked = eval_parsed(input);
    ASSERT_EQ(marked.type, _VECT) << input << " gives " << text(marked);
    ASSERT_EQ(marked.vect().size(), 3u) << input;
    all.push_back(marked.vect()[1]);
    all.push_back(marked.vect()[2]);
  }
  for (const gen& object : all) ASSERT_TRUE(gen_is_graphic_object(object)) << text(object);

  rgba_image image;
  svg_pixel_map map;
  const bool rendered = render_svg_objects(gen_from_vecteur(all), folder_.path(), image, map, "triangle", 900);
  const std::string name = folder_.path() + "/triangle.tex";
  ASSERT_EQ(text(graph2tex_write(list({str(name), gen(0.5), gen(-6.0), gen(8.0), gen(-6.0), gen(8.0)}), all, nullptr)),
            "1");
  const std::string document = e2e::read_file(name);
  // The circumcircle and the incircle as whole arcs, the arc marks at B
  // and C, and the legends, the right angle's and C's with their values.
  EXPECT_NE(document.find("(2.0000,1.5000){2.5000}"), std::string::npos) << document;
  EXPECT_NE(document.find("(1.0000,1.0000){1.0000}"), std::string::npos) << document;
  EXPECT_NE(document.find("\\psarc[fillcolor=black](4.0000,0.0000)"), std::string::npos) << document;
  EXPECT_NE(document.find("\\psarc[fillcolor=black](0.0000,3.0000)"), std::string::npos) << document;
  EXPECT_NE(document.find("A=pi/2}"), std::string::npos) << document;
  EXPECT_NE(document.find(" B}"), std::string::npos) << document;
  EXPECT_NE(document.find("C=atan(4/3)}"), std::string::npos) << document;
  const std::string latex = program_on_path("latex");
  if (!latex.empty()) {
    const int code = e2e::run_program({latex, "-halt-on-error", "-interaction=nonstopmode", "triangle.tex"}, {},
                                      folder_.path() + "/console.txt", 120000, folder_.path());
    EXPECT_EQ(code, 0) << e2e::read_file(folder_.path() + "/console.txt");
  }
  if (!rendered) GTEST_SKIP() << "rsvg-convert is not installed";
  const auto inked = [&](std::complex<double> z) { return dark_near(image, map, z.real(), z.imag()); };
  // The circumcircle: centre 2 + 3i/2, radius 5/2; the incircle: centre
  // 1 + i, radius 1 (points away from the other objects).
  for (double t : {0.3, 2.2, 4.0})
    EXPECT_TRUE(inked(std::complex<double>(2, 1.5) + std::polar(2.5, t))) << "circumcircle at " << t;
  for (double t : {-0.9, 1.9})
    EXPECT_TRUE(inked(std::complex<double>(1, 1) + std::polar(1.0, t))) << "incircle at " << t;
  // The outer sides of the squares.
  for (std::complex<double> z : {std::complex<double>(2, -4), std::complex<double>(5, 5.5),
                                 std::complex<double>(-3, 1.5)})
    EXPECT_TRUE(inked(z)) << "square side at " << z;
  // The lines through 0: median y = 3x/4, altitude y = 4x/3, bisector y = x,
  // seen beyond the triangle on the other side of the vertex.
  EXPECT_TRUE(inked({-4, -3})) << "median";
  EXPECT_TRUE(inked({-3, -4})) << "altitude";
  EXPECT_TRUE(inked({-5, -5})) << "bisector";
  // The right-angle mark at 0, the polyline 4/5, 4/5 + 3i/5, 3i/5 (halfway
  // along its first side, off the lines); nothing far from every part.
  EXPECT_TRUE(inked({0.8, 0.3})) << "right-angle mark";
  EXPECT_FALSE(inked({6.5, -3})) << "empty corner of the figure";
}

}  // namespace triangle_figure_test
}  // namespace zarn
