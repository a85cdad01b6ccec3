// The helpers of the geometry constructions: points of given coordinates,
// central symmetry in space, random points and the look-ups over lists of
// graphic objects.
#include "geometry/construction_helpers.h"

#include <gtest/gtest.h>

#include <complex>
#include <sstream>
#include <string>

#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/errors.h"

namespace zarn {
namespace construction_helpers_tests {

gen value(const std::string& s) { return eval_parsed(s); }

// Wraps a bare geometry in a pnt node with a zero attribute word and no legend, the smallest
// record the look-ups below are given as an object.
gen object(const gen& geometry) {
  return gen_symbolic(fn_pnt, gen_from_vecteur(vecteur_of2(geometry, gen(0)), VECT_PNT));
}

// The attribute word of the cases; it prints as 1 in the expected texts.
const int red = 1;

TEST(PointFromCoordinates, NumericAndSymbolicPoints) {
  const gen legend = str("A");
  // The attributes are nested or flattened depending on the point: 1+2*i with the word and a
  // legend gives three flat elements, [1+2*i,1,"A"], while a+b*i keeps them as one inner list,
  // [1,"A"]. A single attribute stays in a list of its own in both. The subtype tells the two
  // kinds of result apart: 0 for a record taken as it stands, -1 for a newly built point.
  const struct {
    gen g;
    vecteur attrs;
    const char* expected;
    short subtype;
  } cases[] = {
      {value("1+2*i"), {gen(red)}, "pnt(pnt[1+2*i,[1]])", -1},
      {value("1+2*i"), {gen(red), legend}, "pnt(pnt[1+2*i,1,\"A\"])", -1},
      // A numeric point is stored evaluated, a symbolic one as given.
      {parse("1+1"), {gen(red)}, "pnt(pnt[2,[1]])", -1},
      {parse("sqrt(4)+i"), {}, "pnt(pnt[2+i,[]])", -1},
      {parse("a+a"), {gen(red)}, "pnt(pnt[a+a,[1]])", -1},
      {value("a+b*i"), {gen(red), legend}, "pnt(pnt[a+b*(i),[1,\"A\"]])", -1},
      // Records: three elements, or a legend string second, as they stand.
      {value("[a,2,\"B\"]"), {gen(red)}, "pnt(a,2,\"B\")", 0},
      {value("[a,\"B\"]"), {gen(red)}, "pnt(a,\"B\")", 0},
      // [geometry, legend] with the word of the attributes.
      {value("[a,b]"), {gen(red)}, "pnt(pnt[a,1,b])", -1},
      {value("[a,b]"), {}, "pnt(pnt[a,0,b])", -1},
  };
  for (const auto& c : cases) {
    const gen p = point_make_from_coordinates(c.g, c.attrs, nullptr);
    EXPECT_EQ(text(p), c.expected) << text(c.g);
    EXPECT_EQ(p.subtype, c.subtype) << text(c.g);
  }
  // A list of one, four or no elements is neither a record nor a [geometry, legend] pair, so it
  // raises an error, and the message names pointon.
  for (const char* bad : {"[a]", "[a,b,c,d]", "[]"})
    EXPECT_EQ(error_text([&] { point_make_from_coordinates(value(bad), {gen(red)}, nullptr); }),
              "pointon Error: Bad Argument Value")
        << bad;
}

TEST(ConstructionHelpers, ReflectionAndRandomPoints) {
  // The first argument is the centre and the second the point reflected, so the image is 2*centre
  // - point. For centre [1,2,3] and point [1,0,-1] that is [2-1, 4-0, 6+1] = [1,4,7]. Complex
  // operands follow the same formula.
  const gen image = point_reflection_3d(value("[1,1,1]"), value("[0,0,0]"));
  EXPECT_EQ(text(image), "point[2,2,2]");
  EXPECT_EQ(text(point_reflection_3d(value("[1,2,3]"), value("[1,0,-1]"))), "point[1,4,7]");
  EXPECT_EQ(text(point_reflection_3d(value("1+i"), value("0"))), "2+2*i");
  // The draw is random, so the range is tested over many draws and no exact value is expected.
  for (int k = 0; k < 50; ++k) {
    const std::complex<double> z = complex_numeric_value(random_geometry_point(false));
    EXPECT_TRUE(z.real() >= -5 && z.real() <= 5 && z.imag() >= -5 && z.imag() <= 5) << z;
    EXPECT_EQ(z.real(), std::round(z.real()));
  }
  // The attributes follow the geometry as separate elements, the word at index 1 and the legend at
  // index 2.
  const gen p = random_point_object(false, {gen(red), str("P")}, nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(p, fn_pnt));
  EXPECT_EQ(text(p.symb().argument.vect()[1]), "1");
  EXPECT_EQ(text(p.symb().argument.vect()[2]), "\"P\"");
  for (int k = 0; k < 20; ++k) {
    const gen q = random_geometry_point(true);
    ASSERT_EQ(q.type, _VECT);
    EXPECT_EQ(q.subtype, VECT_POINT);
    ASSERT_EQ(q.vect().size(), 3u);
    for (const gen& c : q.vect()) EXPECT_TRUE(c.type == _SMALLINT_ && c.val >= -5 && c.val <= 5) << text(q);
  }
}

TEST(ConstructionHelpers, FirstThreeVertices) {
  const gen A = gen(0), B = gen(1), C = gen_from_complex_int(0, 1);
  EXPECT_EQ(text(pnt_first_three_vertices(object(list({A, B, C, A}, VECT_GROUP)))), "[0,1,i]");
  // The fourth vertex, 5, differs from the first, and the answer is still the first three: the
  // outline need not be closed.
  EXPECT_EQ(text(pnt_first_three_vertices(object(list({A, B, C, gen(5)}, VECT_GROUP)))), "[0,1,i]");
  const gen not_polygons[] = {
      object(list({A, B}, VECT_GROUP)),
      object(C),
      list({A, B, C, A}, VECT_GROUP),  // a bare geometry
      gen_symbolic(fn_pnt, gen(5)),
      gen_symbolic(fn_pnt, list({})),
      gen_symbolic(fn_curve, list({list({A, B, C, A}), list({A, B, C})}, VECT_GROUP)),
      gen_symbolic(fn_parameter, list({A, B, C, A})),
  };
  // The integer 0 stands for "no three vertices"; malformed pnt nodes and geometries outside a pnt
  // give it too, without an error.
  for (const gen& g : not_polygons) EXPECT_EQ(text(pnt_first_three_vertices(g)), "0") << text(g);
}

TEST(ConstructionHelpers, FirstPointAndCircleObjects) {
  const gen segment = object(list({gen(0), gen(1)}, VECT_GROUP));
  const gen circle = object(circle_make(gen(0), gen(2), gen(0), const_two_pi));
  const gen point = object(gen_from_complex_int(1, 1));
  const gen curve = object(gen_symbolic(fn_curve, list({gen(1)})));
  // The expected values are zero-based positions in L, with -1 when nothing matches. In the first
  // row the circle is at 1 and the point at 2; the segment at 0 counts as neither.
  const struct {
    vecteur L;
    int point, circle;
  } cases[] = {
      {{segment, circle, point}, 2, 1},
      {{}, -1, -1},
      {{segment, curve}, -1, -1},
      {{object(list({gen(1), gen(2), gen(3)}, VECT_POINT))}, 0, -1},
      {{object(value("a+i*b"))}, 0, -1},
      {{object(gen_symbolic(fn_hypersphere, list({value("[0,0,0]"), gen(1)}))), point}, 1, -1},
      {{object(gen_symbolic(fn_bitmap, list({gen(1)}))), circle}, -1, 1},
      // Values that are no objects, or hold no geometry, are passed over.
      {{gen(1), gen_from_complex_int(0, 1), gen_symbolic(fn_pnt, gen(5)), gen_symbolic(fn_pnt, list({})), point}, 4,
       -1},
      {{gen_symbolic(fn_parameter, list({gen(1), gen(0), gen(2), gen(1)})), circle_make(gen(0), gen(2), gen(0), gen(1)),
        circle},
       -1, 2},
      {{object(gen_symbolic(fn_circle, gen(5)))}, -1, 0},  // a circle node of any shape is a circle here
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list_first_point_object(c.L), c.point) << text(c.L);
    EXPECT_EQ(list_first_circle_object(c.L), c.circle) << text(c.L);
  }
}

TEST(ConstructionHelpers, StoTarget) {
  EXPECT_EQ(text(sto_target(symb_sto(gen(3), var("a"), false))), "a");
  // Parsed without evaluation, so that the assignment is still a node whose target can be read.
  EXPECT_EQ(text(sto_target(parse("b:=[1,2]"))), "b");
  EXPECT_EQ(text(sto_target(gen(5))), "5");
  EXPECT_EQ(text(sto_target(value("[a,3]"))), "[a,3]");
  // A sto node without arguments has no target to take and comes back unchanged, as do values that
  // are no assignment.
  const gen empty = gen_symbolic(fn_sto, list({}));
  EXPECT_EQ(text(sto_target(empty)), text(empty));
}

}  // namespace construction_helpers_tests
}  // namespace zarn
