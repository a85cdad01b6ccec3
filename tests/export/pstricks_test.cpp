// PSTricks drawing of one graphic object: clipping to the window, the
// drawing of each kind of geometry with its attributes, and legends.
#include "export/pstricks.h"

#include <gtest/gtest.h>

#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace {

const pstricks_window window{-5, -5, 5, 5};

struct clip_case {
  const char* what;
  pstricks_point a, b;
  int subtype;
  bool visible;
  pstricks_point p, q;
};

TEST(PstricksClipping, SegmentsVectorsAndLines) {
  const clip_case cases[] = {
      {"inside", {0, 0}, {1, 1}, VECT_GROUP, true, {0, 0}, {1, 1}},
      {"end on the edge", {0, 0}, {5, 0}, VECT_GROUP, true, {0, 0}, {5, 0}},
      {"B outside", {0, 0}, {10, 0}, VECT_GROUP, true, {0, 0}, {5, 0}},
      {"A outside: direction kept", {10, 0}, {0, 0}, VECT_VECTOR, true, {5, 0}, {0, 0}},
      {"A inside, vector out of the top", {0, 0}, {0, 20}, VECT_VECTOR, true, {0, 0}, {0, 5}},
      {"both outside, crossing", {-10, 0}, {10, 0}, VECT_GROUP, true, {-5, 0}, {5, 0}},
      {"both outside, diagonal", {-10, -10}, {10, 10}, VECT_GROUP, true, {-5, -5}, {5, 5}},
      {"both outside, short of the window", {6, 0}, {10, 0}, VECT_GROUP, false, {}, {}},
      {"both outside, line misses", {-10, 6}, {10, 7}, VECT_GROUP, false, {}, {}},
      {"line through two inside points", {0, 0}, {1, 0}, VECT_LINE, true, {-5, 0}, {5, 0}},
      {"steep line: bottom then top", {0, 0}, {1, 4}, VECT_LINE, true, {-1.25, -5}, {1.25, 5}},
      {"vertical line", {2, 0}, {2, 1}, VECT_LINE, true, {2, -5}, {2, 5}},
      // Through the corner (-5,-5): found on the left and the bottom edge.
      {"line through a corner", {-5, -5}, {0, 5}, VECT_LINE, true, {-5, -5}, {0, 5}},
      {"line missing the window", {0, 6}, {1, 6}, VECT_LINE, false, {}, {}},
  };
  for (const clip_case& c : cases) {
    pstricks_point P, Q;
    ASSERT_EQ(clip_segment_to_window(c.a, c.b, window, c.subtype, P, Q), c.visible) << c.what;
    if (!c.visible) continue;
    EXPECT_NEAR(P.x, c.p.x, 1e-12) << c.what;
    EXPECT_NEAR(P.y, c.p.y, 1e-12) << c.what;
    EXPECT_NEAR(Q.x, c.q.x, 1e-12) << c.what;
    EXPECT_NEAR(Q.y, c.q.y, 1e-12) << c.what;
  }
  EXPECT_TRUE(point_in_window(5, -5, window));
  EXPECT_FALSE(point_in_window(5.0000001, 0, window));
}

TEST(PstricksStyles, Tables) {
  EXPECT_EQ(pstricks_colour_name(0), "black");
  EXPECT_EQ(pstricks_colour_name(4), "blue");
  EXPECT_EQ(pstricks_colour_name(49), "gray");
  EXPECT_EQ(pstricks_colour_name(8), "black");
  EXPECT_EQ(pstricks_dot_style(1), "[dotstyle=square*]");
  EXPECT_EQ(pstricks_dot_style(0), "[dotstyle=*]");
  EXPECT_EQ(pstricks_arrow(VECT_VECTOR), "{->}");
  EXPECT_EQ(pstricks_arrow(VECT_GROUP), "");
  EXPECT_EQ(pstricks_attribute_word({gen(0)}), 0);
  EXPECT_EQ(pstricks_attribute_word({gen(0), gen(5)}), 5);
  EXPECT_EQ(pstricks_attribute_word({gen(0), ints({6, 1})}), 6);
  EXPECT_EQ(pstricks_attribute_word({gen(0), str("red")}), 0);
  // The 3-D options of an object keep its word inside color(list).
  EXPECT_EQ(pstricks_attribute_word({gen(0), gen_symbolic(fn_color, list({gen(4), str(""), ints({99, 1})}))}), 4);
  EXPECT_EQ(pstricks_attribute_word({gen(0), gen_symbolic(fn_color, list({}))}), 0);
}

gen segment_geometry(const gen& a, const gen& b, int subtype) { return list({a, b}, static_cast<short>(subtype)); }

// The object vector [geometry, attribute word, legend].
vecteur object(const gen& geometry, int word, const char* legend = nullptr) {
  vecteur A{geometry, gen(word)};
  if (legend) A.push_back(str(legend));
  return A;
}

struct drawing {
  int drawn;
  std::string document, formula;
  pstricks_legend_place place;
};

drawing draw(const vecteur& A) {
  drawing d;
  d.drawn = graphic_to_pstricks(&d.document, A, window, d.place, &d.formula, nullptr);
  return d;
}

const std::string black_settings = "\\psset{linecolor=black}\n\\psset{linewidth=0.5000pt}\n";

constexpr int filled = 1 << 30;
constexpr int red = 1;

TEST(PstricksDrawing, Points) {
  drawing d = draw(object(gauss(1, 2), 0));
  EXPECT_EQ(d.drawn, 1);
  EXPECT_EQ(d.document, black_settings + "\\psdots[dotstyle=*](1.0000,2.0000)\n");
  EXPECT_EQ(d.formula, "\\psset{linecolor=black}\n\\psset{linewidth=     0.500000pt}\n"
                       "\\psdots[dotstyle=*](     1.000000,     2.000000)\n");
  EXPECT_EQ(d.place.x, 1);
  EXPECT_EQ(d.place.y, 2);
  // Line width field 2: 1.5 point; shape 1, square dots; a real point.
  d = draw(object(gen(3), (2 << 16) | (1 << 25)));
  EXPECT_EQ(d.document, "\\psset{linecolor=black}\n\\psset{linewidth=1.5000pt}\n"
                        "\\psdots[dotstyle=square*](3.0000,0.0000)\n");
  // Shape 4 is an invisible point: no dot, but a place for its legend.
  d = draw(object(gauss(1, 1), 4 << 25, "P"));
  EXPECT_EQ(d.drawn, 1);
  EXPECT_EQ(d.document, black_settings);
  // A symbolic point draws nothing beyond its settings.
  d = draw(object(x(), 0));
  EXPECT_EQ(d.drawn, 0);
  EXPECT_EQ(d.document, black_settings);
  EXPECT_EQ(draw(vecteur()).drawn, 0);
}

TEST(PstricksDrawing, SegmentsVectorsLinesAndHalfLines) {
  drawing d = draw(object(segment_geometry(gen(0), gauss(1, 1), VECT_VECTOR), 0));
  EXPECT_EQ(d.document, black_settings + "\\psline{->}(0.0000,0.0000)(1.0000,1.0000)\n");
  EXPECT_TRUE(d.place.may_have_legend);
  EXPECT_EQ(d.place.x, 0.5);
  d = draw(object(segment_geometry(gen(0), gauss(1, 1), VECT_GROUP), 0));
  EXPECT_EQ(d.document, black_settings + "\\psline(0.0000,0.0000)(1.0000,1.0000)\n");
  EXPECT_FALSE(d.place.may_have_legend);  // segments carry no legend
  d = draw(object(segment_geometry(gen(0), gen(1), VECT_LINE), 0));
  EXPECT_EQ(d.document, black_settings + "\\psline(-5.0000,0.0000)(5.0000,0.0000)\n");
  // A half-line is drawn six times its defining length, whatever the window.
  d = draw(object(segment_geometry(gen(0), gen(1), VECT_HALFLINE), 0));
  EXPECT_EQ(d.document, black_settings + "\\psline(0.0000,0.0000)(6.0000,0.0000)\n");
  // Outside the window: the settings only, still reported as drawn.
  d = draw(object(segment_geometry(gauss(6, 6), gauss(7, 8), VECT_GROUP), 0));
  EXPECT_EQ(d.drawn, 1);
  EXPECT_EQ(d.document, black_settings);
  EXPECT_EQ(draw(object(segment_geometry(x(), gen(1), VECT_GROUP), 0)).drawn, 0);
}

gen circle_node(const gen& arg) { return gen_symbolic(fn_circle, arg); }

TEST(PstricksDrawing, CirclesAndArcs) {
  // Diameter from -1 to 1: centre 0, radius 1.
  drawing d = draw(object(circle_node(list({ints({-1, 1})})), red | filled));
  EXPECT_EQ(d.document, "\\psset{linecolor=red}\n\\psset{linewidth=0.5000pt}\n"
                        "\\pscircle[linestyle=none,fillstyle=solid,fillcolor=red](0.0000,0.0000){1.0000}\n");
  EXPECT_EQ(d.place.x, 1);
  // circle(A, B) with the two ends as arguments.
  d = draw(object(circle_node(list({gen(0), gauss(2, 0)})), red));
  EXPECT_EQ(d.document, "\\psset{linecolor=red}\n\\psset{linewidth=0.5000pt}\n"
                        "\\pscircle[fillcolor=red](1.0000,0.0000){1.0000}\n");
  // An arc from 0 to pi/2, the diameter pointing along the y axis (pi/2):
  // from 90 to 180 degrees. Unfilled: the arc alone; filled: the sector.
  const gen arc = circle_node(list({list({gauss(0, -1), gauss(0, 1)}), gen(0), gen(1.5707963267948966)}));
  d = draw(object(arc, 0));
  EXPECT_EQ(d.document, black_settings + "\\psarc[fillcolor=black](0.0000,0.0000){1.0000}{90.0000}{180.0000}\n");
  EXPECT_NEAR(d.place.x, 0, 1e-12);
  EXPECT_NEAR(d.place.y, 1, 1e-12);
  d = draw(object(arc, filled));
  EXPECT_EQ(d.document, black_settings +
                            "\\pswedge[linestyle=none,fillstyle=solid,fillcolor=black](0.0000,0.0000){1.0000}"
                            "{90.0000}{180.0000}\n");
  // The arc builder's layout: angle 0 is the second end of the diameter, so
  // the arc from 0 to pi/2 of the diameter [-1, 1] runs from 1 to i, and
  // with the ends exchanged from -1 to -i.
  const gen quarter = gen(1.5707963267948966);
  d = draw(object(circle_make(gen(-1), gen(1), gen(0), quarter), 0));
  EXPECT_EQ(d.document, black_settings + "\\psarc[fillcolor=black](0.0000,0.0000){1.0000}{0.0000}{90.0000}\n");
  EXPECT_NEAR(d.place.x, 1, 1e-12);
  EXPECT_NEAR(d.place.y, 0, 1e-12);
  d = draw(object(circle_make(gen(1), gen(-1), gen(0), quarter), 0));
  EXPECT_EQ(d.document, black_settings + "\\psarc[fillcolor=black](0.0000,0.0000){1.0000}{180.0000}{270.0000}\n");
  // Symbolic angles: the whole circle.
  d = draw(object(circle_node(list({ints({-1, 1}), x(), gen(1)})), 0));
  EXPECT_EQ(d.document, black_settings + "\\pscircle[fillcolor=black](0.0000,0.0000){1.0000}\n");
  EXPECT_EQ(draw(object(circle_node(list({list({x(), gen(1)})})), 0)).drawn, 0);
}

TEST(PstricksDrawing, PolygonsAndCurves) {
  const std::string edge = "\\psline[fillcolor=black]";
  drawing d = draw(object(list({gen(0), gen(1), gauss(1, 1)}), 0));
  EXPECT_EQ(d.document, black_settings + edge + "(     0.000000,     0.000000)(     1.000000,     0.000000)\n" +
                            edge + "(     1.000000,     0.000000)(     1.000000,     1.000000)\n\n");
  EXPECT_EQ(d.place.x, 1);
  EXPECT_EQ(d.place.y, 1);
  // A vertex that is not numeric breaks the line: no edge from (0, 0), none
  // across the gap.
  d = draw(object(list({x(), gen(1), gauss(1, 1), y(), gen(2)}), 0));
  EXPECT_EQ(d.document,
            black_settings + edge + "(     1.000000,     0.000000)(     1.000000,     1.000000)\n\n");
  // An edge leaving the window is cut at its edge.
  d = draw(object(list({gen(0), gen(10), gauss(10, 1)}), 0));
  EXPECT_EQ(d.document, black_settings + edge + "(     0.000000,     0.000000)(     5.000000,     0.000000)\n\n");
  // Filled: vertices inside, and the visible parts of edges to outside ones.
  d = draw(object(list({gen(0), gen(10), gauss(0, 1)}), filled));
  EXPECT_EQ(d.document, black_settings +
                            "\\pspolygon[linestyle=none,fillstyle=solid,fillcolor=black](     0.000000,     0.000000)"
                            "(     0.000000,     0.000000)(     5.000000,     0.000000)(     0.000000,     1.000000)\n");
  // Filled with fewer than three points: no area, no command.
  d = draw(object(list({gauss(8, 8), gauss(9, 8), gauss(9, 9)}), filled));
  EXPECT_EQ(d.document, black_settings + "\n");
  // A curve draws its sampled points.
  const gen curve = gen_symbolic(fn_curve, list({x(), list({gen(0), gen(1), gen(2)}, VECT_GROUP)}));
  d = draw(object(curve, 0));
  EXPECT_EQ(d.document, black_settings + edge + "(     0.000000,     0.000000)(     1.000000,     0.000000)\n" +
                            edge + "(     1.000000,     0.000000)(     2.000000,     0.000000)\n\n");
}

TEST(PstricksLegends, PlaceColourAndEscaping) {
  pstricks_legend_place place;
  place.x = 1;
  place.y = 2;
  place.colour = red;
  std::string document, formula;
  pstricks_legend(&document, object(gen(0), 0, "A_1"), place, 2.0, &formula);
  EXPECT_EQ(document, "\\uput{0.0500}[45.0000](1.0000,2.0000){\\color{red} A\\_1}\n");
  EXPECT_EQ(formula, "\\uput{     0.050000}[    45.000000](     1.000000,     2.000000){\\color{red} A\\_1}\n");
  document.clear();
  place.quadrant = 3;
  pstricks_legend(&document, object(gen(0), 0, "alpha"), place, 1.0, nullptr);
  EXPECT_EQ(document, "\\uput{0.1000}[315.0000](1.0000,2.0000){\\color{red} $\\alpha$}\n");
  // A legend that is not a string: its printed text.
  document.clear();
  pstricks_legend(&document, {gen(0), gen(0), product({gen(2), x()})}, place, 1.0, nullptr);
  EXPECT_EQ(document, "\\uput{0.1000}[315.0000](1.0000,2.0000){\\color{red} 2*x}\n");
}

}  // namespace
}  // namespace zarn
