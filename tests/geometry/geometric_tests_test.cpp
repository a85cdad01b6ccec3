// The exact geometric tests: dot products, parallel and perpendicular
// directions, collinear, coplanar and concyclic points, harmonic division
// and the kinds of quadrilaterals and right triangles.
#include "geometry/geometric_tests.h"

#include <gtest/gtest.h>

#include <string>

#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"

namespace zarn {
namespace geometric_tests_tests {

gen value(const std::string& s) { return eval_parsed(s); }

// Builds the graphic node directly, with 0 as its second entry, so the tests can wrap geometries
// of their choice without going through a drawing command.
gen object(const gen& geometry) {
  return gen_symbolic(fn_pnt, gen_from_vecteur(vecteur_of2(geometry, gen(0)), VECT_PNT));
}

TEST(GeometricTests, DotProductsAndProjection) {
  // A complex number stands for the plane direction (re, im): 1*3 + 2*(-1) = 1.
  EXPECT_EQ(text(gen_geometric_dot(value("1+2*i"), value("3-i"), nullptr)), "1");
  EXPECT_EQ(text(gen_geometric_dot(value("[1,2,3]"), value("[4,5,6]"), nullptr)), "32");
  // Graphic vectors stand for their directions.
  const gen u = object(list({gen(0), value("[1,2,3]")}, VECT_VECTOR));
  // The direction is end minus start, here (1,0,0), so its product with (1,2,3) is 1. Using the
  // end point (2,1,1) alone would give 7.
  const gen v = object(list({value("[1,1,1]"), value("[2,1,1]")}, VECT_VECTOR));
  EXPECT_EQ(text(gen_geometric_dot(u, v, nullptr)), "1");
  // A graphic point counts as the vector from the origin: (0,2).(3,5) = 10.
  EXPECT_EQ(text(gen_geometric_dot(object(value("2*i")), value("3+5*i"), nullptr)), "10");
  // Wrong shapes: a space and a plane direction, graphic values without a
  // geometry.
  const gen wrong[][2] = {
      {value("[1,2,3]"), value("1+i")},
      {gen_symbolic(fn_pnt, gen(5)), value("1+i")},
      {value("1"), gen_symbolic(fn_pnt, list({}))},
      {object(gen_symbolic(fn_curve, list({gen(1)}))), value("i")},
  };
  // Each pair must raise an error; a returned number would hide a mix of dimensions or a malformed
  // graphic node.
  for (const auto& w : wrong)
    EXPECT_EQ(error_text([&] { gen_geometric_dot(w[0], w[1], nullptr); }), "Bad Argument Value") << text(w[0]);
  // The parameter is (X-A).(B-A)/|B-A|^2 for A, B and X in argument order: 2/4 = 1/2. It is 0 at A
  // and 1 at B, and X need not lie on the line.
  EXPECT_EQ(text(line_projection_parameter(value("0"), value("2"), value("1+i"), nullptr)), "1/2");
  // The same formula in space: 4/16 = 1/4; the offset (5,5) across the line does not count.
  EXPECT_EQ(text(line_projection_parameter(value("[0,0,0]"), value("[0,0,4]"), value("[5,5,1]"), nullptr)), "1/4");
}

// A true answer needs a proof that the cross or dot product vanishes. For sqrt(2)+i and
// 2+i*sqrt(2) the cross product is sqrt(2)*sqrt(2) - 2 = 0, which is found only after
// simplification.
TEST(GeometricTests, ParallelAndPerpendicularDirections) {
  const struct {
    const char *u, *v;
    bool parallel, perpendicular;
  } cases[] = {
      {"1+i", "2+2*i", true, false},
      {"1+i", "1-i", false, true},
      {"0", "3+i", true, true},  // the zero direction
      {"1", "x+i*y", false, false},  // undecidable: false both ways
      {"sqrt(2)+i", "2+i*sqrt(2)", true, false},
      {"[1,2,3]", "[2,4,6]", true, false},
      {"[1,0,0]", "[0,1,0]", false, true},
      {"[1,1]", "[1,1,0]", false, false},  // the space dot product is taken over the common length
      {"[1,2,3]", "1+i", false, false},  // a space and a plane direction
  };
  for (const auto& c : cases) {
    const gen u = value(c.u), v = value(c.v);
    // Two lists of different lengths must raise an error, so the flags of such a row are not read.
    // A list against a complex number does not enter here and is expected to give false for both
    // tests.
    if (u.type == _VECT && v.type == _VECT && u.vect().size() != v.vect().size()) {
      EXPECT_EQ(error_text([&] { directions_parallel(u, v, nullptr); }), "Bad Argument Value");
      continue;
    }
    EXPECT_EQ(directions_parallel(u, v, nullptr), c.parallel) << c.u << " " << c.v;
    EXPECT_EQ(directions_perpendicular(u, v, nullptr), c.perpendicular) << c.u << " " << c.v;
  }
}

// The ratio is that of the first list to the second. It is checked even when the lists are not
// parallel: [1,2] and [0,4] give 1/2 from their second entries. A second list of zeros gives
// infinity, a first list of zeros gives 0.
TEST(GeometricTests, ParallelListsGiveTheirRatio) {
  const struct {
    const char *u, *v;
    bool parallel;
    const char* ratio;
  } cases[] = {
      {"[1,2]", "[0,4]", false, "1/2"},
      {"[0,2]", "[0,4]", true, "1/2"},
      {"[1,2]", "[0,0]", true, "infinity"},
      {"[0,0,0]", "[1,2,3]", true, "0"},
      {"[a,2*a]", "[1,2]", true, "a"},
  };
  for (const auto& c : cases) {
    gen ratio;
    EXPECT_EQ(vecteurs_parallel(value(c.u).vect(), value(c.v).vect(), ratio, nullptr), c.parallel) << c.u;
    EXPECT_EQ(text(ratio), c.ratio) << c.u;
    // The variant without a ratio has to give the same answer for each row.
    EXPECT_EQ(vecteurs_parallel_test(value(c.u).vect(), value(c.v).vect(), nullptr), c.parallel) << c.u;
  }
  EXPECT_EQ(error_text([] { vecteurs_parallel_test(value("[1,2]").vect(), value("[1,2,3]").vect(), nullptr); }),
            "Bad Argument Value");
}

TEST(GeometricTests, CollinearAndHarmonicPoints) {
  EXPECT_TRUE(points_collinear(value("0"), value("1"), value("2"), nullptr));
  EXPECT_FALSE(points_collinear(value("0"), value("1"), value("i"), nullptr));
  // Two equal points lie on a line with any third one, so a repeated point counts as collinear.
  EXPECT_TRUE(points_collinear(value("0"), value("0"), value("i"), nullptr));
  EXPECT_TRUE(points_collinear(value("[0,0,0]"), value("[1,1,1]"), value("[3,3,3]"), nullptr));
  // The cross product of (1,1,1) and (3,3,2) is (-1,1,0), so changing one coordinate of the
  // previous example is enough to leave the line.
  EXPECT_FALSE(points_collinear(value("[0,0,0]"), value("[1,1,1]"), value("[3,3,2]"), nullptr));

  // The division is harmonic when (C-A)/(C-B) and (D-A)/(D-B) are opposite: here (-1)/(-2) = 1/2
  // and (1/3)/(-2/3) = -1/2.
  EXPECT_TRUE(harmonic_division_test(value("0"), value("1"), value("-1"), value("1/3"), nullptr));
  // The ratios are 2/1 = 2 and 3/2, which are not opposite.
  EXPECT_FALSE(harmonic_division_test(value("0"), value("1"), value("2"), value("3"), nullptr));
  // The first division moved by i, so the points lie off the real axis and the ratios are
  // unchanged.
  EXPECT_TRUE(harmonic_division_test(value("i"), value("1+i"), value("-1+i"), value("1/3+i"), nullptr));
  // The same division on a line of space.
  EXPECT_TRUE(harmonic_division_test(value("[0,0,0]"), value("[1,1,1]"), value("[-1,-1,-1]"), value("[1/3,1/3,1/3]"),
                                     nullptr));
  EXPECT_FALSE(harmonic_division_test(value("[0,0,0]"), value("[1,1,1]"), value("[2,2,2]"), value("[3,3,3]"),
                                      nullptr));
  // C = B: (C - A)/(C - B) is infinite.
  EXPECT_FALSE(harmonic_division_test(value("0"), value("1"), value("1"), value("1/3"), nullptr));
  // The point i is not on the line through 0 and 1. That is a wrong argument and raises an error,
  // unlike collinear points that merely fail the test.
  EXPECT_EQ(error_text([] { harmonic_division_test(value("0"), value("1"), value("i"), value("2"), nullptr); }),
            "Bad Argument Value");
}

TEST(GeometricTests, CoplanarPoints) {
  EXPECT_TRUE(points_coplanar4(value("[0,0,0]"), value("[1,0,0]"), value("[0,1,0]"), value("[5,7,0]"), nullptr));
  // The three differences from the first point are the unit vectors, whose determinant is 1.
  EXPECT_FALSE(points_coplanar4(value("[0,0,0]"), value("[1,0,0]"), value("[0,1,0]"), value("[0,0,1]"), nullptr));
  // The differences from the first point are (1,0,-1) times 1, sqrt(2)-1 and 2, so the four points
  // are even on one line, and the determinant vanishes only once the square roots are simplified.
  EXPECT_TRUE(points_coplanar4(value("[1,1,1]"), value("[2,1,0]"), value("[sqrt(2),1,2-sqrt(2)]"),
                               value("[3,1,-1]"), nullptr));
  const std::string three_d = "3-d instruction Error: Bad Argument Value";
  EXPECT_EQ(error_text([] { points_coplanar4(value("0"), value("1"), value("i"), value("2"), nullptr); }), three_d);
  EXPECT_EQ(error_text([] { points_coplanar4(value("[0,0]"), value("[1,0]"), value("[0,1]"), value("[1,1]"), nullptr); }),
            three_d);
  // One plane point among space points is enough for the refusal.
  EXPECT_EQ(error_text([] { points_coplanar4(value("[0,0,0]"), value("1"), value("[0,1,0]"), value("[1,1,0]"), nullptr); }),
            three_d);
}

// Points on one line count as concyclic, and so does a set with a repeated point, since at most
// three distinct points remain. An answer that cannot be decided, as with the free symbol a, is
// false.
TEST(GeometricTests, ConcyclicPoints) {
  const struct {
    const char *a, *b, *c, *d;
    bool concyclic;
  } cases[] = {
      {"1", "i", "-1", "-i", true},
      {"1", "i", "-1", "2", false},
      {"0", "1", "2", "3", true},  // on one line
      {"1", "1/2+i*sqrt(3)/2", "-1", "-i", true},
      {"2+i", "1+2*i", "i", "1", true},  // the circle of centre 1 + i through 1
      {"[1,1]", "[0,2]", "[-1,1]", "[0,0]", true},  // points as coordinate pairs
      {"1", "i", "-1", "a", false},  // undecidable
      {"1", "1", "i", "5", true},    // a repeated point
      // Space: on the unit circle of the plane z = 0, off that plane, on a
      // circle of a slanted plane, on a line.
      {"[1,0,0]", "[0,1,0]", "[-1,0,0]", "[0,-1,0]", true},
      {"[1,0,0]", "[0,1,0]", "[-1,0,0]", "[0,0,1]", false},
      {"[1,0,0]", "[0,1,0]", "[0,0,1]", "[1/3+2/3,1/3-1/3,1/3-1/3]", true},
      {"[1,0,0]", "[0,1,0]", "[-1,0,0]", "[0,-2,0]", false},
      {"[0,0,0]", "[1,1,1]", "[2,2,2]", "[3,3,3]", true},
      {"[0,0,0]", "[0,0,0]", "[1,5,2]", "[3,1,4]", true},  // three distinct points
  };
  for (const auto& c : cases)
    EXPECT_EQ(points_concyclic4(value(c.a), value(c.b), value(c.c), value(c.d), nullptr), c.concyclic)
        << c.a << " " << c.b << " " << c.c << " " << c.d;
  // The message depends on the first point's shape: three coordinates mixed with plane points give
  // the 3-d error, four coordinates the plain one.
  EXPECT_EQ(error_text([] { points_concyclic4(value("[1,0,0]"), value("i"), value("-1"), value("-i"), nullptr); }),
            "3-d instruction Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { points_concyclic4(value("[1,0,0,0]"), value("i"), value("-1"), value("-i"), nullptr); }),
            "Bad Argument Value");
}

TEST(GeometricTests, RightAnglesAndQuadrilaterals) {
  // The result is the position, counted from 1, of the vertex with the right angle, so the same
  // triangle gives 1, 2 or 3 as the point 0 moves through the arguments.
  EXPECT_EQ(right_angle_vertex(value("0"), value("1"), value("i"), nullptr), 1);
  EXPECT_EQ(right_angle_vertex(value("1"), value("0"), value("i"), nullptr), 2);
  EXPECT_EQ(right_angle_vertex(value("1"), value("i"), value("0"), nullptr), 3);
  // All sides of this triangle have length 2, so no angle is right and the result is 0.
  EXPECT_EQ(right_angle_vertex(value("0"), value("2"), value("1+i*sqrt(3)"), nullptr), 0);
  // At the second point the sides are (0,0,-1) and (0,1,0), whose dot product is 0.
  EXPECT_EQ(right_angle_vertex(value("[0,0,0]"), value("[0,0,1]"), value("[0,1,1]"), nullptr), 2);
  // The parallelogram column reads 0 none, 1 plain, 2 rhombus, 3 rectangle, 4 square; the rhombus
  // and rectangle columns read 0 no, 1 yes, 2 square. For 0, 2, 3+i, 1+i opposite sides agree, but
  // side lengths 2 and sqrt(2) and a dot product of 2 leave it plain.
  const struct {
    const char *a, *b, *c, *d;
    int parallelogram, rhombus, rectangle;
    bool square;
  } cases[] = {
      {"0", "1", "1+i", "i", 4, 2, 2, true},
      {"0", "2", "2+i", "i", 3, 0, 1, false},
      {"0", "2", "3+i*sqrt(3)", "1+i*sqrt(3)", 2, 1, 0, false},  // a rhombus of side 2
      {"0", "2", "3+i", "1+i", 1, 0, 0, false},
      {"0", "1", "2+i", "i", 0, 0, 0, false},
      {"0", "1+i", "2*i", "-1+i", 4, 2, 2, true},  // a square on its corner
      {"0", "sqrt(2)", "sqrt(2)+i*sqrt(2)", "i*sqrt(2)", 4, 2, 2, true},
      {"[0,0,0]", "[1,0,0]", "[1,0,1]", "[0,0,1]", 4, 2, 2, true},
      {"[0,0,0]", "[2,0,0]", "[2,1,1]", "[0,1,1]", 3, 0, 1, false},
      {"0", "1", "1+i", "a", 0, 0, 0, false},  // undecidable
  };
  for (const auto& c : cases) {
    // The vertices are passed in order around the figure, so A and C are opposite corners; another
    // order would describe a different quadrilateral.
    const gen A = value(c.a), B = value(c.b), C = value(c.c), D = value(c.d);
    EXPECT_EQ(parallelogram_kind(A, B, C, D, nullptr), c.parallelogram) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(rhombus_kind(A, B, C, D, nullptr), c.rhombus) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(rectangle_kind(A, B, C, D, nullptr), c.rectangle) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(quadrilateral_is_square(A, B, C, D, nullptr), c.square) << c.a << " " << c.b << " " << c.c;
  }
}

TEST(GeometricTests, IndependentPoints) {
  // The list grows from call to call and each candidate is judged against the points already kept,
  // so the result depends on the order in which they are offered.
  vecteur L;
  for (const char* p : {"0", "0", "1", "2", "i", "5"}) independent_points_add(L, value(p), nullptr);
  // 0 again and 2 on the line through 0 and 1 are dropped; after three
  // points everything is kept.
  EXPECT_EQ(text(L), "[0,1,i,5]");
  vecteur S;
  // In space, [2,2,2] is dropped as lying on the line through the first two kept points, and
  // [1,0,0] leaves that line and becomes the third.
  for (const char* p : {"[0,0,0]", "[0,0,0]", "[1,1,1]", "[2,2,2]", "[1,0,0]"}) independent_points_add(S, value(p), nullptr);
  EXPECT_EQ(text(S), "[[0,0,0],[1,1,1],[1,0,0]]");
}

}  // namespace geometric_tests_tests
}  // namespace zarn
