// Points of the plane as pairs of doubles and the even-odd test of a point
// against a polygon, for the tests that check traced regions.
#pragma once

#include <vector>

namespace zarn {

struct xy {
  double x, y;
};

// Even-odd rule; the polygon through the vertices is closed implicitly.
inline bool inside(const std::vector<xy>& poly, xy p) {
  bool in = false;
  for (std::size_t k = 0, m = poly.size() - 1; k < poly.size(); m = k++) {
    const xy a = poly[k], b = poly[m];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace zarn
