// Points of plane and space geometry: the point commands, random points
// for names, polar points, the point of an object and the name check of
// the commands that assign.
#include <gtest/gtest.h>

#include <string>

#include "arith/arith.h"
#include "geometry/points.h"
#include "platform/crt_rand.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

gen object_of(const gen& geometry) { return gen_symbolic(fn_pnt, list({geometry, gen(0)}, VECT_PNT)); }

// The forms of point that give the same plane or space point.
TEST(Points, EveryFormOfACoordinatePairGivesTheSameObject) {
  const struct {
    const char* input;
    const char* same_as;
  } cases[] = {
      {"point(1,2)", "point(1+2*i)"},
      {"point([1,2])", "point(1+2*i)"},
      {"point(1,2,3)", "point([1,2,3])"},
      {"point(3/2,-1/3)", "point(3/2-i/3)"},
      {"point(a,b)", "point(a+i*b)"},
      {"point(1,2,color=red)", "point(1+2*i,color=red)"},
  };
  for (const auto& c : cases) {
    const gen a = eval_parsed(c.input);
    const gen b = eval_parsed(c.same_as);
    EXPECT_EQ(text(a), text(b)) << c.input;
    EXPECT_TRUE(gen_is_graphic_object(a)) << c.input;
  }
  const gen space = pnt_geometry(eval_parsed("point(1,2,3)"));
  EXPECT_EQ(space.subtype, VECT_POINT);
  EXPECT_EQ(pnt_geometry(eval_parsed("point(1,2,3,4)")).vect().size(), 4u);
  EXPECT_EQ(text(pnt_geometry(eval_parsed("point(1,2)"))), "1+2*i");
}

TEST(Points, ComplexDataAreEachAPoint) {
  const gen two = eval_parsed("point(1+i, 2)");
  ASSERT_EQ(two.type, _VECT);
  EXPECT_EQ(two.subtype, VECT_SEQUENCE);
  ASSERT_EQ(two.vect().size(), 2u);
  EXPECT_EQ(text(pnt_geometry(two.vect()[0])), "1+i");
  EXPECT_EQ(text(pnt_geometry(two.vect()[1])), "2");
  // A point object is given back as it is, and wrapped again with options.
  const gen A = eval_parsed("point(3)");
  EXPECT_EQ(text(cmd_point(A, nullptr)), text(A));
  const gen wrapped = cmd_point(seq({A, parse("color=red")}), nullptr);
  EXPECT_EQ(text(pnt_geometry(wrapped)), text(A));
}

TEST(Points, Errors) {
  EXPECT_EQ(error_text([] { eval_parsed("point()"); }), "point Invalid dimension");
  EXPECT_EQ(error_text([] { eval_parsed("point(color=red)"); }), "point Invalid dimension");
  EXPECT_EQ(error_text([] { eval_parsed("point(1,[2,3])"); }), "point Bad Argument Value");
  EXPECT_EQ(error_text([] { eval_parsed("point(1,[2,3],color=red)"); }), "point Bad Argument Value");
  for (const char* bad : {"polar_point(1)", "polar_point(1,2,3)", "polar_point(2,pi/2,color=red)"})
    EXPECT_EQ(error_text([&] { eval_parsed(bad); }), "polar_point Bad Argument Value") << bad;
}

// polar_point is exact on exact data, and its point has the modulus r and
// the argument theta (checked numerically on seeded data).
TEST(Points, PolarPoints) {
  EXPECT_EQ(text(pnt_geometry(eval_parsed("polar_point(2, pi/2)"))), "2*i");
  EXPECT_EQ(text(pnt_geometry(eval_parsed("polar_point(1, pi)"))), "-1");
  crt_srand(11);
  for (int k = 0; k < 10; ++k) {
    const int r = crt_rand() % 7 + 1, p = crt_rand() % 11 - 5, q = crt_rand() % 5 + 1;
    const std::string input = "polar_point(" + std::to_string(r) + ", " + std::to_string(p) + "/" +
                              std::to_string(q) + ")";
    const std::complex<double> z = complex_numeric_value(pnt_geometry(eval_parsed(input)));
    EXPECT_NEAR(std::abs(z), r, 1e-9) << input;
    EXPECT_NEAR(std::abs(z - std::polar(double(r), double(p) / q)), 0, 1e-9) << input;
  }
}

// Random points are those of the seeded generator: draw / 3276 - 5, x then
// y (then z), so a seed gives the same points again.
TEST(Points, RandomPointsForNames) {
  crt_srand(99);
  const int x = crt_rand() / 3276 - 5, y = crt_rand() / 3276 - 5;
  crt_srand(99);
  const gen P = eval_parsed("point2d()");
  EXPECT_EQ(text(pnt_geometry(P)), text(gen_add(gen(x), gen_mul(imaginary_unit, gen(y)))));
  crt_srand(99);
  const gen named = eval_parsed("point2d(geo_A, geo_B)");
  ASSERT_EQ(named.type, _VECT);
  ASSERT_EQ(named.vect().size(), 2u);
  EXPECT_EQ(text(pnt_geometry(eval_parsed("geo_A"))), text(pnt_geometry(P)));
  EXPECT_EQ(text(pnt_geometry(named.vect()[1])), text(pnt_geometry(eval_parsed("geo_B"))));
  const gen S = pnt_geometry(eval_parsed("point3d()"));
  ASSERT_EQ(S.type, _VECT);
  EXPECT_EQ(S.subtype, VECT_POINT);
  EXPECT_EQ(S.vect().size(), 3u);
  eval_parsed("point3d(geo_C)");
  EXPECT_EQ(pnt_geometry(eval_parsed("geo_C")).subtype, VECT_POINT);
  eval_parsed("purge(geo_A, geo_B, geo_C)");
}

// The names are checked before anything is stored.
TEST(Points, RandomPointsRefuseNamesThatAreNotPlain) {
  for (const char* bad : {"point2d(geo_D, pi)", "point2d(geo_D, 3)", "point2d(geo_D, sin)", "point3d(geo_D, i)",
                          "point2d(geo_D, infinity)", "point2d(geo_D, x+1)"}) {
    EXPECT_EQ(error_text([&] { eval_parsed(bad); }).find("Bad Argument Value") != std::string::npos, true) << bad;
    EXPECT_EQ(text(eval_parsed("geo_D")), "geo_D") << bad;  // nothing stored
  }
  EXPECT_TRUE(assignable_name(var("P_1")));
  EXPECT_FALSE(assignable_name(parse("pi")));
  EXPECT_FALSE(assignable_name(gen(3)));
  EXPECT_FALSE(assignable_name_text("sin"));
  EXPECT_FALSE(assignable_name_text("pi"));
  EXPECT_FALSE(assignable_name_text("if"));
  EXPECT_FALSE(assignable_name_text("1A"));
  EXPECT_FALSE(assignable_name_text(" 12"));
  EXPECT_TRUE(assignable_name_text("AB"));
}

TEST(Points, PointOfAnObject) {
  const gen A = gen_from_complex_int(1, 2), B = gen(3);
  const gen space = gen_from_vecteur({gen(1), gen(2), gen(3)}, VECT_POINT);
  const gen segment = list({A, B}, VECT_GROUP);
  const gen triangle = list({A, B, gen(0), A}, VECT_GROUP);
  const gen diameter = gen_symbolic(fn_circle, list({list({gen(0), gen(2)}, VECT_GROUP), gen(1)}, VECT_PNT));
  const gen circle3 = gen_symbolic(fn_circle, list({list({gen(0), gen(2)}, VECT_GROUP), gen(0), gen(1)}, VECT_PNT));
  const gen sphere = gen_symbolic(fn_hypersphere, list({space, gen(2)}));
  const gen plane = gen_symbolic(fn_hyperplan, list({ints({0, 0, 1}), ints({4, 5, 6})}));
  const struct {
    gen object;
    int index;
    std::string want;
  } cases[] = {
      {object_of(segment), 0, "1+2*i"},
      {object_of(segment), 1, "3"},
      {triangle, 5, "1+2*i"},  // the last stored entry, the first vertex
      {object_of(sphere), 0, "point[1,2,3]"},
      {plane, 0, "point[4,5,6]"},
      {object_of(circle3), 0, "undef"},
      {list({}, VECT_GROUP), 0, "undef"},
      {A, 1, "1+2*i"},
      {ints({1, 2}), 1, "[1,2]"},
      {space, 1, "point[1,2,3]"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(object_point(c.object, c.index, nullptr)), c.want) << text(c.object);
  // A circle given by its diameter: its centre for index 0, the first
  // point of the diameter otherwise.
  const gen two = gen_symbolic(fn_circle, list({gen(0), gen(2)}));
  EXPECT_EQ(text(object_point(two, 0, nullptr)), "1");
  EXPECT_EQ(text(object_point(two, 1, nullptr)), "0");
  (void)diameter;
  const gen curve = gen_symbolic(fn_curve, list({x(), list({}, VECT_GROUP)}));
  EXPECT_EQ(error_text([&] { object_point(curve, 0, nullptr); }), "Bad Argument Value");
}

TEST(Points, IntMask) {
  EXPECT_EQ(text(gen_int_mask(gen(0x1234), 0xff)), "52");
  const gen masked = gen_int_mask(list({gen(0x1ff), list({gen(0x100)}, VECT_SEQUENCE)}, VECT_PNT), 0xff);
  EXPECT_EQ(masked.subtype, VECT_LIST);
  EXPECT_EQ(masked.vect()[1].subtype, VECT_LIST);
  EXPECT_EQ(text(masked), "[255,[0]]");
  EXPECT_EQ(text(gen_int_mask(x(), 0xff)), "x");
}

}  // namespace
}  // namespace zarn
