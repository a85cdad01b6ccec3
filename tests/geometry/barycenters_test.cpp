// Points from weights and objects: barycenters against the weighted mean
// computed directly, isobarycenters of points and of polygon objects,
// points placed on objects lying on them, and the refused arguments.
#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <string>

#include "arith/arith.h"
#include "elementary/parts_commands.h"
#include "geometry/barycenters.h"
#include "geometry/points.h"
#include "geometry/points_on_objects.h"
#include "geometry/polygons.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace barycenters_test {

gen rational_point(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-9, 9), den(1, 6);
  return gen_add(ratio(num(rng), den(rng)), gen_mul(imaginary_unit, ratio(num(rng), den(rng))));
}

gen space_point(std::mt19937& rng) {
  std::uniform_int_distribution<int> num(-9, 9), den(1, 6);
  return list({ratio(num(rng), den(rng)), ratio(num(rng), den(rng)), ratio(num(rng), den(rng))}, VECT_POINT);
}

// a and b are the same point: equal plane points, or space points equal
// coordinate by coordinate.
::testing::AssertionResult same_point(const gen& a, const gen& b) {
  const gen A = pnt_geometry(a), B = pnt_geometry(b);
  bool equal = A.type == _VECT ? B.type == _VECT && A.vect().size() == B.vect().size() : B.type != _VECT;
  if (equal && A.type == _VECT)
    for (std::size_t k = 0; k < A.vect().size(); ++k) equal = equal && gen_is_zero(gen_sub(A.vect()[k], B.vect()[k]));
  else if (equal)
    equal = gen_is_zero(gen_sub(A, B));
  if (equal) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << text(A) << " is not " << text(B);
}

TEST(Barycenters, SpecifiedForms) {
  const struct {
    const char* input;
    const char* geometry;
  } cases[] = {
      {"barycenter([point(1),1],[point(3),1])", "2"},
      {"barycenter([[point(1),point(3),point(2*i)],[1,2,3]])", "(7+6*i)/6"},
      {"barycenter([point(1),1],[point(3),2],[point(2*i),3])", "(7+6*i)/6"},
      {"barycenter(point(1),[point(3),3])", "5/2"},
      // A two-row list whose second row starts with a point object holds
      // weighted points; with plain numbers it is a table.
      {"barycenter([[point(1),1],[point(3),2]])", "7/3"},
      {"barycenter([[1+i,1],[3,2]])", "(5+3*i)/5"},
      // Two weighted points as a sequence are never a table.
      {"barycenter([1+i,1],[3,2])", "(7+i)/3"},
      {"barycenter(point(1,2,3),[point(0,0,3),2])", "point[1/3,2/3,3]"},
      {"isobarycenter(point(1),point(3),point(2*i))", "(4+2*i)/3"},
      {"isobarycenter(triangle(1,3,2*i))", "(4+2*i)/3"},
      {"isobarycenter(open_polygon(0,1,1+i,i))", "(1+i)/2"},
      {"isobarycenter(polygon(0,1,1+i,i))", "(1+i)/2"},
      {"isobarycenter(open_polygon(0,2))", "1"},
      {"isobarycenter(1+i)", "1+i"},
      {"isobarycenter(point(1,2,3),point(3,2,1))", "point[2,2,2]"},
      {"isobarycenter(triangle([0,0,0],[3,0,0],[0,3,0]))", "point[1,1,0]"},
      {"element(polygon(0,1,1+i),[1,1/2])", "(2+i)/2"},
  };
  for (const auto& c : cases) {
    const gen g = eval_parsed(c.input);
    ASSERT_TRUE(gen_is_symbolic_of(g, fn_pnt)) << c.input << " gave " << text(g);
    EXPECT_EQ(text(pnt_geometry(g)), c.geometry) << c.input;
  }
  EXPECT_EQ(pnt_geometry(eval_parsed("barycenter(point(1,2,3),[point(0,0,3),2])")).subtype, VECT_POINT);
  // A point object alone is given back as it is; options apply.
  const gen A = eval_parsed("point(5,color=red)");
  EXPECT_EQ(text(cmd_isobarycenter(A, nullptr)), text(A));
  EXPECT_EQ(text(eval_parsed("barycenter([1,1],[3,1],color=red)")), "pnt(pnt[2,1])");
  EXPECT_EQ(text(eval_parsed("element(0..5)")), "parameter(0 .. 5)");
}

TEST(Barycenters, Errors) {
  const struct {
    const char* input;
    const char* message;
  } cases[] = {
      {"barycenter([point(1),1],[point(3),-1])", "Sum of coeff is 0 Error: Bad Argument Value"},
      {"barycenter([point(1),a],[point(3),-a])", "Sum of coeff is 0 Error: Bad Argument Value"},
      {"barycenter()", "barycenter Bad Argument Value"},
      {"barycenter(1)", "barycenter Bad Argument Value"},
      {"barycenter([1,2,3],[4,5,6])", "barycenter Bad Argument Value"},
      {"barycenter([1,[1,2]],[3,1])", "barycenter Bad Argument Value"},
      {"barycenter(point(1,2,3),point(1))", "barycenter Bad Argument Value"},
      {"barycenter(open_polygon(0,1,i),1)", "barycenter Bad Argument Value"},
      {"barycenter([point(1),1],[undef,2])", "barycenter Bad Argument Value"},
      {"barycenter([[],[]])", "barycenter Bad Argument Value"},
      {"isobarycenter()", "isobarycenter Invalid dimension"},
      {"isobarycenter(color=red)", "isobarycenter Invalid dimension"},
      {"isobarycenter(point(1),point(1,2,3))", "isobarycenter Bad Argument Value"},
      {"isobarycenter(point(1),open_polygon(0,1))", "isobarycenter Bad Argument Value"},
      {"element()", "element Invalid dimension"},
      {"element(color=red)", "element Invalid dimension"},
      {"element(1)", "element Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text([&] { eval_parsed(c.input); }), c.message) << c.input;
}

// Seeded rational points and weights: barycenter is the weighted mean
// computed directly, whichever form carries the weights.
TEST(Barycenters, EqualTheWeightedMeanComputedDirectly) {
  std::mt19937 rng(120);
  std::uniform_int_distribution<int> count(1, 6), weight(-4, 6), den(1, 3);
  for (int round = 0; round < 30; ++round) {
    const bool space = round % 3 == 2;
    const int n = count(rng);
    vecteur points, weights, pairs;
    gen S(0), W(0);
    for (int k = 0; k < n; ++k) {
      const gen P = space ? space_point(rng) : rational_point(rng);
      const gen w = ratio(weight(rng), den(rng));
      points.push_back(round % 2 ? cmd_point(P, nullptr) : P);
      weights.push_back(w);
      pairs.push_back(list({points.back(), w}));
      S = k == 0 ? gen_mul(w, P) : gen_add(S, gen_mul(w, P));
      W = gen_add(W, w);
    }
    if (gen_is_zero(W)) {
      EXPECT_EQ(error_text([&] { cmd_barycenter(seq(pairs), nullptr); }), "Sum of coeff is 0 Error: Bad Argument Value");
      continue;
    }
    const gen expected = gen_div(S, W);
    EXPECT_TRUE(same_point(cmd_barycenter(seq(pairs), nullptr), expected)) << "round " << round;
    if (n >= 2 && !gen_is_symbolic_of(points[0], fn_pnt)) {
      EXPECT_TRUE(same_point(cmd_barycenter(list({list(points), list(weights)}), nullptr), expected)) << round;
    }
  }
}

// Seeded vertices: the isobarycenter of the points, of the list of them
// and of the polygon, the polygonal line and the hand-made segment through
// them is their mean.
TEST(Barycenters, IsobarycenterIsTheMeanOfTheVertices) {
  std::mt19937 rng(121);
  std::uniform_int_distribution<int> count(2, 7);
  for (int round = 0; round < 30; ++round) {
    const bool space = round % 4 == 3;
    const int n = count(rng);
    vecteur points;
    gen S(0);
    for (int k = 0; k < n; ++k) {
      points.push_back(space ? space_point(rng) : rational_point(rng));
      S = k == 0 ? points.back() : gen_add(S, points.back());
    }
    const gen mean = gen_div(S, gen(n));
    EXPECT_TRUE(same_point(cmd_isobarycenter(seq(points), nullptr), mean)) << round;
    EXPECT_TRUE(same_point(cmd_isobarycenter(list(points), nullptr), mean)) << round;
    EXPECT_TRUE(same_point(cmd_isobarycenter(cmd_polygon(seq(points), nullptr), nullptr), mean)) << round;
    EXPECT_TRUE(same_point(cmd_isobarycenter(cmd_open_polygon(seq(points), nullptr), nullptr), mean)) << round;
    if (n == 2) {
      const gen segment = pnt_make_pair(points[0], points[1], {}, VECT_GROUP, nullptr);
      EXPECT_TRUE(same_point(cmd_isobarycenter(segment, nullptr), mean)) << text(segment);
    }
  }
  // A segment from 0 to 2: its middle, both endpoints counted.
  EXPECT_EQ(text(pnt_geometry(cmd_isobarycenter(pnt_make_pair(gen(0), gen(2), {}, VECT_GROUP, nullptr), nullptr))),
            "1");
}

// P lies on the side from a to b of a plane polygon: exactly collinear,
// and between a and b.
bool on_side(const gen& P, const gen& a, const gen& b) {
  const std::complex<double> d = complex_numeric_value(gen_sub(b, a)), p = complex_numeric_value(gen_sub(P, a));
  const gen cross = cmd_im(gen_mul(cmd_conj(gen_sub(b, a), nullptr), gen_sub(P, a)), nullptr);
  const double along = (std::conj(d) * p).real();
  return gen_is_zero(cross) && along >= -1e-12 && along <= std::norm(d) + 1e-12;
}

bool on_polygon(const gen& P, const gen& polygon) {
  const vecteur& v = pnt_geometry(polygon).vect();
  for (std::size_t k = 0; k + 1 < v.size(); ++k)
    if (on_side(P, v[k], v[k + 1])) return true;
  return false;
}

// Points placed at seeded parameters lie on their object: on a side of a
// polygon, a polygonal line or a segment, on a parametric curve.
TEST(Barycenters, ElementLiesOnTheObject) {
  std::mt19937 rng(122);
  std::uniform_int_distribution<int> count(2, 6), num(-3, 12), den(1, 9), side(0, 7), along(0, 9), quarter(-8, 8);
  for (int round = 0; round < 20; ++round) {
    const int n = count(rng);
    vecteur points;
    for (int k = 0; k < n; ++k) points.push_back(rational_point(rng));
    const gen objects[] = {cmd_polygon(seq(points), nullptr), cmd_open_polygon(seq(points), nullptr),
                           pnt_make_pair(points[0], points[1], {}, VECT_GROUP, nullptr)};
    for (const gen& object : objects) {
      for (int trial = 0; trial < 4; ++trial) {
        // A value along the first side (kept in 0 .. 1 on a closed or
        // open polygon), or [k, s]: s along side k (the last side past it).
        const gen t = trial % 2 ? list({gen(side(rng)), ratio(along(rng), 9)}) : ratio(num(rng), den(rng));
        const gen P = cmd_element(seq({object, t}), nullptr);
        ASSERT_TRUE(gen_is_symbolic_of(P, fn_pnt)) << text(P);
        EXPECT_TRUE(on_polygon(pnt_geometry(P), object)) << text(pnt_geometry(P)) << " at " << text(t) << " on "
                                                          << text(pnt_geometry(object));
      }
    }
  }
  const gen curve = eval_parsed("plotparam(t+i*t^2,t=-2..2)");
  for (int trial = 0; trial < 8; ++trial) {
    const gen t = ratio(quarter(rng), 4);
    const gen P = cmd_element(seq({curve, t}), nullptr);
    gen found;
    ASSERT_TRUE(curve_parameter_of_point(curve, pnt_geometry(P), found, nullptr)) << text(pnt_geometry(P));
    EXPECT_TRUE(gen_is_zero(gen_sub(found, t))) << text(found) << " for " << text(t);
  }
}

}  // namespace barycenters_test
}  // namespace zarn
