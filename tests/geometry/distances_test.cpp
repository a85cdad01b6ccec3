// Distances and the meeting of space lines: a found meeting point lies on
// both objects, skew and parallel lines give nothing, the kinds of the
// objects keep a point only inside them.
#include "geometry/distances.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace distances_tests {

gen value(const std::string& s) { return eval_parsed(s); }
std::string eval(const std::string& s) { return text(value(s)); }

std::string rational(std::mt19937& rng, int lo = -9, int hi = 9) {
  std::uniform_int_distribution<int> num(lo, hi), den(1, 4);
  return "(" + std::to_string(num(rng)) + "/" + std::to_string(den(rng)) + ")";
}

std::string point3(std::mt19937& rng) { return "[" + rational(rng) + "," + rational(rng) + "," + rational(rng) + "]"; }

const short kinds[] = {VECT_LINE, VECT_HALFLINE, VECT_GROUP};

// Lines through a common point M: A = M + a d, B = M + b d with rational a,
// b, so the parameter of M along A + t (B - A) is -a/(b - a); the point is
// kept exactly when that parameter lies in the object's range.
TEST(Lines3dIntersection, MeetingLinesAtRandom) {
  std::mt19937 rng(14132);
  int kept = 0, dropped = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string M = point3(rng), d1 = point3(rng), d2 = point3(rng);
    if (eval("cross(" + d1 + "," + d2 + ")") == "[0,0,0]") continue;
    const std::string a1 = rational(rng), b1 = rational(rng), a2 = rational(rng), b2 = rational(rng);
    if (eval(a1 + "-" + b1) == "0" || eval(a2 + "-" + b2) == "0") continue;
    const gen A1 = value(M + "+" + a1 + "*" + d1), B1 = value(M + "+" + b1 + "*" + d1);
    const gen A2 = value(M + "+" + a2 + "*" + d2), B2 = value(M + "+" + b2 + "*" + d2);
    const std::string t1 = eval("-" + a1 + "/(" + b1 + "-" + a1 + ")"), t2 = eval("-" + a2 + "/(" + b2 + "-" + a2 + ")");
    SCOPED_TRACE(M + " " + text(A1) + text(B1) + text(A2) + text(B2));
    for (short k1 : kinds)
      for (short k2 : kinds) {
        const auto inside = [](const std::string& t, short kind) {
          if (kind == VECT_LINE) return true;
          if (eval(t + ">=0") != "1") return false;
          return kind == VECT_HALFLINE || eval(t + "<=1") == "1";
        };
        const vecteur found = lines3d_intersection(A1, B1, A2, B2, k1, k2, nullptr);
        if (inside(t1, k1) && inside(t2, k2)) {
          ASSERT_EQ(found.size(), 1u);
          ASSERT_TRUE(gen_is_graphic_object(found[0]));
          EXPECT_TRUE(gen_is_zero(gen_sub(value(M), pnt_geometry(found[0])))) << text(found[0]);
          EXPECT_EQ(pnt_geometry(found[0]).subtype, VECT_POINT);
          ++kept;
        } else {
          EXPECT_TRUE(found.empty());
          ++dropped;
        }
      }
    // Moved off the first line's plane with the second: skew lines.
    const gen shift = value("cross(" + d1 + "," + d2 + ")");
    EXPECT_TRUE(lines3d_intersection(A1, B1, gen_add(A2, shift), gen_add(B2, shift), VECT_LINE, VECT_LINE, nullptr)
                    .empty());
  }
  EXPECT_GT(kept, 10);
  EXPECT_GT(dropped, 10);
}

TEST(Lines3dIntersection, ParallelAndDegenerate) {
  const gen O = ints({0, 0, 0}), X = ints({1, 0, 0}), Y = ints({0, 1, 0});
  // Parallel and equal carriers have no common perpendicular: nothing.
  EXPECT_TRUE(lines3d_intersection(O, X, Y, gen_add(X, Y), VECT_LINE, VECT_LINE, nullptr).empty());
  EXPECT_TRUE(lines3d_intersection(O, X, X, gen_add(X, X), VECT_LINE, VECT_LINE, nullptr).empty());
  const vecteur axes = lines3d_intersection(O, X, O, Y, VECT_GROUP, VECT_GROUP, nullptr);
  ASSERT_EQ(axes.size(), 1u);
  EXPECT_EQ(text(pnt_geometry(axes[0])), "point[0,0,0]");
  // Plane points are not space lines.
  EXPECT_TRUE(lines3d_intersection(gen(0), gen(1), gen(0), value("i"), VECT_LINE, VECT_LINE, nullptr).empty());
}

}  // namespace distances_tests
}  // namespace zarn
