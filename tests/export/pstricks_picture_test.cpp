// PSTricks pictures: the window fitted to the coordinates (autoscale), the
// collection of coordinates, the frame and axes of both faces.
#include "export/pstricks_picture.h"

#include <gtest/gtest.h>

#include <numeric>

#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace {

struct autoscale_case {
  const char* what;
  std::vector<double> values;
  double lo, hi;
};

std::vector<double> range_values(int from, int to) {
  std::vector<double> v(static_cast<std::size_t>(to - from + 1));
  std::iota(v.begin(), v.end(), static_cast<double>(from));
  return v;
}

TEST(PstricksAutoscale, FitsTheRangeToTheValues) {
  std::vector<double> outlier = range_values(1, 19);
  outlier.push_back(1000);
  const autoscale_case cases[] = {
      {"no value: the range stays", {}, -5, 5},
      {"one value: the range stays", {3}, -5, 5},
      // q1 = v[1] = 1, q9 = v[9] = 9: 16 > 9, the whole spread by 1.1.
      {"0..9", range_values(0, 9), -0.45, 9.45},
      // q1 = v[2] = 3, q9 = v[18] = 19: 32 <= 999, the outlier is left out.
      {"1..19 and 1000", outlier, 1, 21},
      {"unsorted", {9, 0, 5, 1, 8, 2, 7, 3, 6, 4}, -0.45, 9.45},
      // Equal values: width 1, then 1.25.
      {"equal values", {2, 2, 2}, 1.375, 2.625},
  };
  for (const autoscale_case& c : cases) {
    double lo = -5, hi = 5;
    autoscale_range(c.values, lo, hi);
    EXPECT_NEAR(lo, c.lo, 1e-12) << c.what;
    EXPECT_NEAR(hi, c.hi, 1e-12) << c.what;
  }
  double lo = 0, hi = 2;
  zoom_range(lo, hi, 1.5);
  EXPECT_DOUBLE_EQ(lo, -0.5);
  EXPECT_DOUBLE_EQ(hi, 2.5);
}

gen pnt(const gen& geometry, int word = 0) { return gen_symbolic(fn_pnt, list({geometry, gen(word)}, VECT_PNT)); }

TEST(PstricksPictures, CoordinatesOfTheObjects) {
  std::vector<double> xs, ys;
  const gen curve = gen_symbolic(fn_curve, list({x(), list({gen(1), gauss(2, 3)}, VECT_GROUP)}));
  const gen space_point = list({gen(4), gen(5), gauss(3, 4)}, VECT_POINT);
  collect_pnt_coordinates(
      list({pnt(gauss(1, 2)), x(), pnt(list({gen(0), y(), gen(7)})), pnt(curve), pnt(space_point)}), xs, ys,
      nullptr);
  // The symbol y and the bare x add nothing; the space point gives x and y.
  EXPECT_EQ(xs, (std::vector<double>{1, 0, 7, 1, 2, 4}));
  EXPECT_EQ(ys, (std::vector<double>{2, 0, 0, 0, 3, 5}));
}

class PictureWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {current_plot_window().xmin, current_plot_window().xmax,
              current_plot_window().ymin, current_plot_window().ymax};
    saved_axes_ = eval_context_show_axes(nullptr);
    current_plot_window().xmin = -5;
    current_plot_window().xmax = 5;
    current_plot_window().ymin = -2.4;
    current_plot_window().ymax = 2.1;
  }
  void TearDown() override {
    current_plot_window().xmin = saved_[0];
    current_plot_window().xmax = saved_[1];
    current_plot_window().ymin = saved_[2];
    current_plot_window().ymax = saved_[3];
    eval_context_show_axes(nullptr) = saved_axes_;
  }
  std::vector<double> saved_;
  int saved_axes_ = 1;
};

const char* const frame_lines = "\\psset{linewidth=.5pt}\n\\psset{arrowsize=2pt 4}\n\\psset{linecolor=black}\n";

// One point: no fitting, the plot window on both axes, 12 cm wide.
TEST_F(PictureWindow, FormulaPictureOfOnePoint) {
  EXPECT_EQ(pstricks_picture_text(pnt(gauss(1, 2)), nullptr),
            std::string("\\begin{pspicture}(    -6.000000,    -2.880000)(     6.000000,     2.520000)\n"
                        "\\psset{unit=     1.200000cm}\n") +
                frame_lines +
                "\\psline[linestyle=dashed]{->}(    -5.000000,     0.000000)(     5.000000,     0.000000)\n"
                "\\psline[linestyle=dashed]{->}(     0.000000,    -2.400000)(     0.000000,     2.100000)\n"
                "\\psset{linecolor=black}\n\\psset{linewidth=     0.500000pt}\n"
                "\\psdots[dotstyle=*](     1.000000,     2.000000)\n"
                "\\end{pspicture}\n");
}

// Two points fit the window: 1..3 by 1.1 on x, so the y axis (x = 0) is
// outside and not drawn; without the axes setting neither axis is.
TEST_F(PictureWindow, FittedWindowAndAxes) {
  const gen points = list({pnt(gauss(1, -1)), pnt(gauss(3, 1))});
  const std::string text = pstricks_picture_text(points, nullptr);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "\\begin{pspicture}(     4.909091,    -6.000000)(    16.909091,     6.000000)");
  EXPECT_NE(text.find("\\psline[linestyle=dashed]{->}(     0.900000,     0.000000)(     3.100000,     0.000000)\n"),
            std::string::npos);
  EXPECT_EQ(text.find("(     0.000000,    -1.100000)"), std::string::npos);
  eval_context_show_axes(nullptr) = 0;
  EXPECT_EQ(pstricks_picture_text(points, nullptr).find("linestyle=dashed"), std::string::npos);
}

TEST_F(PictureWindow, DocumentPicture) {
  const gen point = gen_symbolic(fn_pnt, list({gauss(1, 2), gen(1), str("A")}, VECT_PNT));
  const std::string name = "pic.tex";
  EXPECT_EQ(pstricks_picture_document({gen(3), list({point})}, -5, 5, -2.4, 2.1, 1.2, 1.2, &name, nullptr),
            std::string("\n%file pic.tex\n% Generated by pelq\n\\noindent\n"
                        "\\begin{pspicture}(-6.0000,-2.8800)(6.0000,2.5200)\n\\psset{unit=1.2000cm}\n") +
                frame_lines +
                "\\psline[linestyle=dashed]{->}(-5.0000,0.0000)(5.0000,0.0000)\n"
                "\\psline[linestyle=dashed]{->}(0.0000,-2.4000)(0.0000,2.1000)\n"
                "\\psset{linecolor=red}\n\\psset{linewidth=0.5000pt}\n\\psdots[dotstyle=*](1.0000,2.0000)\n"
                "\\uput{0.0833}[45.0000](1.0000,2.0000){\\color{red} A}\n"
                "\\end{pspicture} \n\n");
  // Different units: both are set.
  const std::string two = pstricks_picture_document({}, 0, 1, 0, 1, 2, 3, nullptr, nullptr);
  EXPECT_EQ(two.substr(0, two.find("\\psset{linewidth")),
            "\n% Generated by pelq\n\\noindent\n\\begin{pspicture}(0.0000,0.0000)(2.0000,3.0000)\n"
            "\\psset{unit=2.0000cm}\n\\psset{xunit=2.0000cm}\n\\psset{yunit=3.0000cm}\n");
}

// A 3-D object is left out of both faces: its coordinates are no plane
// drawing.
TEST_F(PictureWindow, SpaceObjectsAreLeftOut) {
  const gen space = pnt(list({gen(1), gen(2), gen(3)}, VECT_POINT));
  EXPECT_EQ(pstricks_picture_text(list({pnt(gen(1)), space}), nullptr).find("(     2.000000"), std::string::npos);
  const std::string document = pstricks_picture_document({space}, -5, 5, -5, 5, 1, 1, nullptr, nullptr);
  EXPECT_EQ(document.find("\\psset{linewidth=0.5000pt}"), std::string::npos);
}

}  // namespace
}  // namespace zarn
