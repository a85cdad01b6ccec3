// The convex hull checked against brute force on seeded random points
// with small integer coordinates (so with many repeats and collinear
// triples): the vertices are exactly the extreme points, they turn left
// all the way round once from the lowest point, and no point lies outside.
#include "geometry/convex_hull.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "normal/random_polynomials.h"
#include "value_builders.h"

namespace zarn {
namespace convex_hull_test {

using stats_test::draw;
using plane = std::pair<long, long>;  // (x, y)

long cross(const plane& o, const plane& a, const plane& b) {
  return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

// p lies in the closed segment [a, b].
bool on_segment(const plane& p, const plane& a, const plane& b) {
  return cross(a, b, p) == 0 && std::min(a.first, b.first) <= p.first && p.first <= std::max(a.first, b.first) &&
         std::min(a.second, b.second) <= p.second && p.second <= std::max(a.second, b.second);
}

// p lies in the closed triangle a, b, c (of either orientation).
bool in_triangle(const plane& p, const plane& a, const plane& b, const plane& c) {
  const long d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  const bool has_negative = d1 < 0 || d2 < 0 || d3 < 0, has_positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(has_negative && has_positive);
}

// The extreme points of the set: those in no segment nor triangle of the
// other points (Caratheodory: a point of the hull of the others lies in
// one of them).
std::set<plane> extreme_points(const std::set<plane>& pts) {
  const std::vector<plane> v(pts.begin(), pts.end());
  std::set<plane> out;
  for (const plane& p : v) {
    bool inside = false;
    for (std::size_t i = 0; i < v.size() && !inside; ++i)
      for (std::size_t j = i + 1; j < v.size() && !inside; ++j) {
        if (v[i] == p || v[j] == p) continue;
        inside = on_segment(p, v[i], v[j]);
        for (std::size_t k = j + 1; k < v.size() && !inside; ++k)
          if (v[k] != p && cross(v[i], v[j], v[k]) != 0) inside = in_triangle(p, v[i], v[j], v[k]);
      }
    if (!inside) out.insert(p);
  }
  return out;
}

plane coordinates(const gen& z) {
  const gen re = gen_re(z, nullptr), im = gen_im(z, nullptr);
  EXPECT_TRUE(re.type == _SMALLINT_ && im.type == _SMALLINT_) << text(z);
  return {re.val, im.val};
}

TEST(ConvexHull, VerticesAreTheExtremePointsInCounterClockwiseOrder) {
  std::mt19937 g(113);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = draw(g, 1, 12), range = draw(g, 1, 4);
    std::set<plane> pts;
    vecteur args;
    for (int k = 0; k < n; ++k) {
      const plane p{draw(g, -range, range), draw(g, -range, range)};
      pts.insert(p);
      // Complex numbers and [x, y] pairs alike.
      if (draw(g, 0, 3) == 0)
        args.push_back(list({gen(static_cast<int>(p.first)), gen(static_cast<int>(p.second))}));
      else
        args.push_back(gen_from_complex_parts(gen(static_cast<int>(p.first)), gen(static_cast<int>(p.second))));
    }
    const gen input = list(args);
    const gen result = cmd_convexhull(input, nullptr);
    ASSERT_EQ(result.type, _VECT) << text(input) << " gives " << text(result);
    std::vector<plane> hull;
    for (const gen& z : result.vect()) hull.push_back(coordinates(z));
    const std::set<plane> vertices(hull.begin(), hull.end());
    ASSERT_EQ(vertices.size(), hull.size()) << text(input) << ": a vertex repeats in " << text(result);
    EXPECT_EQ(vertices, extreme_points(pts)) << text(input) << " gives " << text(result);
    // Starts at the lowest point, the leftmost among the lowest.
    const plane lowest = *std::min_element(pts.begin(), pts.end(), [](const plane& a, const plane& b) {
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    ASSERT_FALSE(hull.empty());
    EXPECT_EQ(hull.front(), lowest) << text(input) << " gives " << text(result);
    const std::size_t h = hull.size();
    if (h < 3) continue;
    for (std::size_t k = 0; k < h; ++k) {
      const plane &a = hull[k], &b = hull[(k + 1) % h], &c = hull[(k + 2) % h];
      // A strict left turn at every vertex, and the vertices in angular
      // order around the first one: one convex turn round, not a star.
      EXPECT_GT(cross(a, b, c), 0) << text(input) << " gives " << text(result);
      if (k + 2 < h) {
        EXPECT_GT(cross(hull[0], hull[k + 1], hull[k + 2]), 0) << text(result);
      }
      // No point outside the edge a -> b.
      for (const plane& p : pts) EXPECT_GE(cross(a, b, p), 0) << text(input) << " gives " << text(result);
    }
  }
}

TEST(ConvexHull, KeepsExactNonRationalVerticesAndTheListSubtype) {
  // sqrt(2) + sqrt(2)*i lies on the segment from 0 to 2 + 2i: dropped.
  const gen hull = cmd_convexhull(eval_parsed("[0, 2, 2+2*i, sqrt(2)+sqrt(2)*i, 2*i, 1+sqrt(3)*i]"), nullptr);
  EXPECT_EQ(text(hull), "[0,2,2+2*i,2*i]");
  const gen set = cmd_convexhull(gen_from_vecteur(eval_parsed("[0, 1, i, 1+i, 1/2]").vect(), VECT_SET), nullptr);
  EXPECT_EQ(set.subtype, VECT_SET);
  EXPECT_EQ(set.vect().size(), 4u);
}

TEST(PointOrientation, SignGivesTheTurn) {
  struct row {
    const char *a, *b, *c;
    int sign;
  };
  const row rows[] = {{"0", "1", "i", 1}, {"0", "i", "1", -1}, {"0", "1+i", "3+3*i", 0}, {"1", "2+i", "-1+3*i", 1}};
  for (const row& r : rows) {
    const gen o = point_orientation(eval_parsed(r.a), eval_parsed(r.b), eval_parsed(r.c), nullptr);
    ASSERT_EQ(o.type, _SMALLINT_) << text(o);
    EXPECT_EQ(o.val > 0 ? 1 : (o.val < 0 ? -1 : 0), r.sign) << r.a << " " << r.b << " " << r.c;
  }
}

}  // namespace convex_hull_test
}  // namespace zarn
