// Convex hull by the Graham scan. The points are sorted around the lowest
// one by exact cross products rather than by their polar angles: seen from
// the lowest (then leftmost) point every other point lies in the half-open
// upper half-plane, where the sign of a cross product orders directions
// exactly, with no arctangent to compare. Every sign the scan needs must
// be decided; otherwise the command answers with its unevaluated node
// rather than a hull that holds only for some values of the symbols.
#include "geometry/convex_hull.h"

#include <algorithm>
#include <vector>

#include "arith/arith.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "session/interrupt.h"
#include "stats/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Raised inside the scan (and through std::sort) when a sign is not
// decided; caught by cmd_convexhull only.
struct undecided_order {};

// The sign of g: 1, -1 or 0, or undecided_order.
int sign_of(const gen& g, const eval_context* ctx) {
  if (gen_is_exactly_zero(g)) return 0;
  const gen v = gen_is_number(g) ? g : cmd_ratnormal(g);
  if (gen_is_exactly_zero(v)) return 0;
  const gen s = gen_sign(v, ctx);
  if (s.type == _SMALLINT_ && s.val >= -1 && s.val <= 1) return s.val;
  if (s.type == _DOUBLE_) return s.dbl > 0 ? 1 : (s.dbl < 0 ? -1 : 0);
  throw undecided_order{};
}

struct plane_point {
  gen z;     // the point as given, a complex number
  gen x, y;  // its coordinates
};

// The orientation of a, b, c from their coordinates.
gen orientation(const plane_point& a, const plane_point& b, const plane_point& c) {
  return gen_sub(gen_mul(gen_sub(b.x, a.x), gen_sub(c.y, a.y)), gen_mul(gen_sub(b.y, a.y), gen_sub(c.x, a.x)));
}

// A point in any of the accepted forms as a complex number; a list that
// is not a pair gives the list of its elements' conversions.
gen point_affix(const gen& g) {
  if (gen_is_symbolic_of(g, fn_pnt)) {
    // A hand-made pnt without a geometry list is its own geometry: it is
    // not a point, and is left as it is.
    const gen geometry = pnt_geometry(g);
    return geometry.ref == g.ref ? g : point_affix(geometry);
  }
  if (g.type != _VECT) return g;
  const vecteur& v = g.vect();
  if (v.size() == 2 && v[0].type != _VECT && v[1].type != _VECT)
    return gen_add(v[0], gen_mul(gen_from_complex_int(0, 1), v[1]));
  vecteur out;
  out.reserve(v.size());
  for (const gen& e : v) out.push_back(point_affix(e));
  return gen_from_vecteur(std::move(out));
}

// A work entry of the scan: a point other than the pivot, its offset from
// the pivot and the squared length of that offset.
struct hull_entry {
  plane_point p;
  gen dx, dy, distance;
};

// u comes before v: a smaller angle around the pivot (a positive cross
// product of the offsets), or the same angle and a smaller distance.
bool hull_angle_less(const hull_entry& u, const hull_entry& v, const eval_context* ctx) {
  const int cross = sign_of(gen_sub(gen_mul(u.dx, v.dy), gen_mul(u.dy, v.dx)), ctx);
  if (cross != 0) return cross > 0;
  return sign_of(gen_sub(u.distance, v.distance), ctx) < 0;
}

vecteur graham_scan(const vecteur& points, const eval_context* ctx) {
  std::vector<plane_point> pts;
  pts.reserve(points.size());
  for (const gen& z : points) {
    if (z.type == _VECT) raise_bad_argument_value(ctx);
    pts.push_back({z, cmd_ratnormal(gen_re(z, ctx)), cmd_ratnormal(gen_im(z, ctx))});
  }
  // Pivot: the lowest point, the leftmost among the lowest, the first
  // among copies.
  std::size_t pivot = 0;
  for (std::size_t k = 1; k < pts.size(); ++k) {
    const int dy = sign_of(gen_sub(pts[k].y, pts[pivot].y), ctx);
    if (dy < 0 || (dy == 0 && sign_of(gen_sub(pts[k].x, pts[pivot].x), ctx) < 0)) pivot = k;
  }
  const plane_point o = pts[pivot];
  std::vector<hull_entry> entries;
  entries.reserve(pts.size());
  for (const plane_point& p : pts) {
    const gen dx = cmd_ratnormal(gen_sub(p.x, o.x)), dy = cmd_ratnormal(gen_sub(p.y, o.y));
    if (sign_of(dx, ctx) == 0 && sign_of(dy, ctx) == 0) continue;  // a copy of the pivot
    entries.push_back({p, dx, dy, cmd_ratnormal(gen_add(gen_mul(dx, dx), gen_mul(dy, dy)))});
  }
  check_user_interruption();
  std::sort(entries.begin(), entries.end(),
            [ctx](const hull_entry& u, const hull_entry& v) { return hull_angle_less(u, v, ctx); });

  // The stack keeps strict left turns only: a point where the boundary
  // turns right or goes straight on is popped, so collinear points on an
  // edge and copies of a vertex are dropped. Along the last ray the points
  // come nearest first and each pops the one before it.
  std::vector<plane_point> stack{o};
  for (const hull_entry& e : entries) {
    check_user_interruption();
    while (stack.size() >= 2 && sign_of(orientation(stack[stack.size() - 2], stack.back(), e.p), ctx) <= 0)
      stack.pop_back();
    stack.push_back(e.p);
  }
  vecteur out;
  out.reserve(stack.size());
  for (const plane_point& p : stack) out.push_back(p.z);
  return out;
}

}  // namespace

gen point_orientation(const gen& a, const gen& b, const gen& c, const eval_context* ctx) {
  const gen ab = gen_sub(b, a), ac = gen_sub(c, a);
  return gen_sub(gen_mul(gen_re(ab, ctx), gen_im(ac, ctx)), gen_mul(gen_im(ab, ctx), gen_re(ac, ctx)));
}

gen cmd_convexhull(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  vecteur points;
  for (const gen& element : args.vect()) {
    const gen z = point_affix(element);
    if (z.type == _VECT)
      points.insert(points.end(), z.vect().begin(), z.vect().end());
    else
      points.push_back(z);
  }
  const short subtype = args.subtype == VECT_SEQUENCE ? static_cast<short>(VECT_LIST) : args.subtype;
  if (points.empty()) return gen_from_vecteur(vecteur{}, subtype);
  vecteur hull;
  try {
    hull = graham_scan(points, ctx);
  } catch (const undecided_order&) {
    return gen_symbolic(fn_convexhull, args);
  }
  return gen_from_vecteur(std::move(hull), subtype);
}

}  // namespace zarn
