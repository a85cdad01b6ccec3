#include "geo3d/polyhedra.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "arith/arith.h"
#include "geo3d/space_geometry.h"
#include "geometry/lines.h"
#include "linalg/vector_ops.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

vecteur polyhedron_attributes(const eval_context* ctx) {
  return vecteur{gen(eval_context_default_graphic_attributes(ctx))};
}

namespace {

// The sign of an exact or approximate quantity: rational numbers directly,
// anything else after its normal form, by the engine's sign (doubles
// within the context's epsilon of zero are zero). An undecided sign raises
// "Unable to check sign: ".
int hull_sign(const gen& h, const eval_context* ctx) {
  gen v = h;
  if (v.type != _SMALLINT_ && v.type != _BIGINT && v.type != _FRAC && v.type != _DOUBLE_)
    v = cmd_non_recursive_normal(h, ctx);
  if (gen_is_zero(v)) return 0;
  const gen s = gen_sign(v, ctx);
  if (s.type == _SMALLINT_) return s.val;
  if (s.type == _DOUBLE_) return s.dbl > 0 ? 1 : (s.dbl < 0 ? -1 : 0);
  raise_unable_to_check_sign(v, nullptr);
}

vecteur point_difference(const vecteur& a, const vecteur& b) {
  return vecteur{gen_sub(a[0], b[0]), gen_sub(a[1], b[1]), gen_sub(a[2], b[2])};
}

bool is_zero_vector(const vecteur& v, const eval_context* ctx) {
  return hull_sign(v[0], ctx) == 0 && hull_sign(v[1], ctx) == 0 && hull_sign(v[2], ctx) == 0;
}

// A triangle of the hull being built: its corners, counter-clockwise seen
// from outside, the triangle across each edge v[k] -> v[k + 1], the
// outward normal (v1 - v0) x (v2 - v0), and the points not yet added that
// lie strictly outside its plane, with their heights above it.
struct hull_facet {
  int v[3];
  int across[3];
  vecteur normal;
  std::vector<int> outside;
  std::vector<gen> heights;
  bool alive = true;
};

// The incremental hull: each point still to add belongs to one facet it
// lies strictly outside of; the furthest point of a facet is added next,
// the facets it sees are replaced by the cone from the point over their
// horizon, and their points go to the new facets (or are inside). A point
// outside the new hull and outside a replaced facet is outside a facet of
// the cone, so no point is lost. All decisions are exact side tests.
class exact_hull {
 public:
  exact_hull(const std::vector<vecteur>& points, const eval_context* ctx)
      : P(points), ctx_(ctx), start_of_(points.size(), -1), end_of_(points.size(), -1) {}

  // The faces as lists of point positions; empty when the points lie on
  // one line.
  std::vector<std::vector<int>> faces() {
    int i1 = -1, i2 = -1, i3 = -1;
    const int n = static_cast<int>(P.size());
    for (int i = 1; i < n && i1 < 0; ++i)
      if (!is_zero_vector(point_difference(P[i], P[0]), ctx_)) i1 = i;
    if (i1 < 0) return {};
    const vecteur d1 = point_difference(P[i1], P[0]);
    vecteur plane_normal;
    for (int i = i1 + 1; i < n && i2 < 0; ++i) {
      plane_normal = vecteur_cross_product(d1, point_difference(P[i], P[0]));
      if (!is_zero_vector(plane_normal, ctx_)) i2 = i;
    }
    if (i2 < 0) return {};
    int orientation = 0;
    for (int i = i2 + 1; i < n && i3 < 0; ++i) {
      orientation = hull_sign(vecteur_dot(plane_normal, point_difference(P[i], P[0])), ctx_);
      if (orientation != 0) i3 = i;
    }
    if (i3 < 0) return {planar_hull(plane_normal)};
    build(0, i1, i2, i3, orientation);
    return merged_faces();
  }

 private:
  const std::vector<vecteur>& P;
  const eval_context* ctx_;
  std::vector<hull_facet> F;
  std::vector<int> start_of_, end_of_;

  gen height(int f, int p) const { return vecteur_dot(F[f].normal, point_difference(P[p], P[F[f].v[0]])); }

  int add_facet(int a, int b, int c) {
    hull_facet facet;
    facet.v[0] = a;
    facet.v[1] = b;
    facet.v[2] = c;
    facet.across[0] = facet.across[1] = facet.across[2] = -1;
    facet.normal = vecteur_cross_product(point_difference(P[b], P[a]), point_difference(P[c], P[a]));
    F.push_back(std::move(facet));
    return static_cast<int>(F.size()) - 1;
  }

  // The edge of facet g that runs from a to b.
  int edge_of(int g, int a, int b) const {
    for (int k = 0; k < 3; ++k)
      if (F[g].v[k] == a && F[g].v[(k + 1) % 3] == b) return k;
    raise_bad_argument_value(nullptr);
  }

  void link(int f, int k, int g) {
    F[f].across[k] = g;
    F[g].across[edge_of(g, F[f].v[(k + 1) % 3], F[f].v[k])] = f;
  }

  // Gives p to the first facet of candidates it lies strictly outside of;
  // false when there is none.
  bool assign(int p, const std::vector<int>& candidates) {
    for (int f : candidates) {
      gen h = height(f, p);
      if (hull_sign(h, ctx_) > 0) {
        F[f].outside.push_back(p);
        F[f].heights.push_back(std::move(h));
        return true;
      }
    }
    return false;
  }

  void build(int i0, int i1, int i2, int i3, int orientation) {
    // The tetrahedron with its faces turned outwards: i3 lies above the
    // triangle (i0, i1, i2) when orientation is positive.
    if (orientation > 0) std::swap(i1, i2);
    const int f0 = add_facet(i0, i1, i2), f1 = add_facet(i0, i3, i1), f2 = add_facet(i1, i3, i2),
              f3 = add_facet(i2, i3, i0);
    link(f0, 0, f1);
    link(f0, 1, f2);
    link(f0, 2, f3);
    link(f1, 1, f2);
    link(f2, 1, f3);
    link(f3, 1, f1);
    const std::vector<int> first{f0, f1, f2, f3};
    for (int p = 0; p < static_cast<int>(P.size()); ++p)
      if (p != i0 && p != i1 && p != i2 && p != i3) assign(p, first);
    std::vector<int> pending = first;
    while (!pending.empty()) {
      const int f = pending.back();
      pending.pop_back();
      if (!F[f].alive || F[f].outside.empty()) continue;
      std::size_t best = 0;
      for (std::size_t k = 1; k < F[f].outside.size(); ++k)
        if (hull_sign(gen_sub(F[f].heights[k], F[f].heights[best]), ctx_) > 0) best = k;
      const int p = F[f].outside[best];
      F[f].outside.erase(F[f].outside.begin() + static_cast<std::ptrdiff_t>(best));
      F[f].heights.erase(F[f].heights.begin() + static_cast<std::ptrdiff_t>(best));
      for (int g : add_point(p, f)) pending.push_back(g);
      // f is replaced by now; its remaining points went to the new facets.
    }
  }

  // Adds the point p, which lies outside the facet f0, and returns the new
  // facets.
  std::vector<int> add_point(int p, int f0) {
    // The facets that p sees (strictly above their planes) form one
    // connected region whose border, the horizon, is a simple cycle.
    std::vector<int> visible{f0};
    std::vector<char> seen_state;  // per facet: 0 untested, 1 visible, 2 not
    seen_state.assign(F.size(), 0);
    seen_state[f0] = 1;
    for (std::size_t at = 0; at < visible.size(); ++at)
      for (int g : F[visible[at]].across) {
        if (seen_state[g] != 0) continue;
        seen_state[g] = hull_sign(height(g, p), ctx_) > 0 ? 1 : 2;
        if (seen_state[g] == 1) visible.push_back(g);
      }
    std::vector<int> created;
    for (int f : visible)
      for (int k = 0; k < 3; ++k) {
        const int g = F[f].across[k];
        if (seen_state[g] == 1) continue;
        const int a = F[f].v[k], b = F[f].v[(k + 1) % 3];
        // A vertex that starts two horizon edges would mean the horizon is
        // not a simple cycle, which cannot happen for a point outside a
        // convex hull.
        if (start_of_[a] >= 0) raise_bad_argument_value(nullptr);
        const int nf = add_facet(a, b, p);
        link(nf, 0, g);
        start_of_[a] = nf;
        end_of_[b] = nf;
        created.push_back(nf);
      }
    for (int nf : created) {
      F[nf].across[1] = start_of_[F[nf].v[1]];
      F[nf].across[2] = end_of_[F[nf].v[0]];
    }
    for (int nf : created) start_of_[F[nf].v[0]] = end_of_[F[nf].v[1]] = -1;
    for (int f : visible) {
      F[f].alive = false;
      std::vector<int> points = std::move(F[f].outside);
      F[f].outside.clear();
      F[f].heights.clear();
      for (int q : points) assign(q, created);
    }
    return created;
  }

  // The facets grouped by plane (coplanar neighbours joined), each group's
  // border as a cycle, without the vertices where the border goes straight
  // on.
  std::vector<std::vector<int>> merged_faces() {
    const int count = static_cast<int>(F.size());
    std::vector<int> group(count);
    std::iota(group.begin(), group.end(), 0);
    auto root = [&](int f) {
      while (group[f] != f) f = group[f] = group[group[f]];
      return f;
    };
    for (int f = 0; f < count; ++f) {
      if (!F[f].alive) continue;
      for (int k = 0; k < 3; ++k) {
        const int g = F[f].across[k];
        if (g < f) continue;
        const int a = F[f].v[k], b = F[f].v[(k + 1) % 3];
        int opposite = F[g].v[0];
        for (int c : F[g].v)
          if (c != a && c != b) opposite = c;
        if (hull_sign(height(f, opposite), ctx_) == 0) group[root(g)] = root(f);
      }
    }
    std::vector<std::vector<int>> members(count);
    for (int f = 0; f < count; ++f)
      if (F[f].alive) members[root(f)].push_back(f);
    std::vector<std::vector<int>> result;
    std::vector<int> next(P.size(), -1);
    for (int r = 0; r < count; ++r) {
      if (members[r].empty()) continue;
      std::vector<int> starts;
      bool simple = true;
      for (int f : members[r])
        for (int k = 0; k < 3; ++k)
          if (root(F[f].across[k]) != r) {
            const int a = F[f].v[k];
            simple = simple && next[a] < 0;
            next[a] = F[f].v[(k + 1) % 3];
            starts.push_back(a);
          }
      // The border of a face is one cycle through each of its vertices
      // once; approximate data whose side tests disagree within the
      // tolerance may join facets otherwise, which then stay triangles.
      std::vector<int> cycle;
      if (simple && !starts.empty())
        for (int v = starts.front(); cycle.size() <= starts.size() && v >= 0 && (cycle.empty() || v != starts.front());
             v = next[v])
          cycle.push_back(v);
      for (int v : starts) next[v] = -1;
      if (cycle.size() == starts.size() && simple) {
        cycle = without_straight_vertices(cycle, F[r].normal);
        if (cycle.size() >= 3) result.push_back(cycle);
      } else {
        for (int f : members[r]) result.push_back({F[f].v[0], F[f].v[1], F[f].v[2]});
      }
    }
    return result;
  }

  // The cycle of a convex polygon of normal n without the vertices at
  // which it does not turn (between two vertices on one line).
  std::vector<int> without_straight_vertices(const std::vector<int>& cycle, const vecteur& n) const {
    const std::size_t m = cycle.size();
    std::vector<int> kept;
    for (std::size_t k = 0; k < m; ++k) {
      const vecteur& a = P[cycle[(k + m - 1) % m]];
      const vecteur& b = P[cycle[k]];
      const vecteur& c = P[cycle[(k + 1) % m]];
      const vecteur turn = vecteur_cross_product(point_difference(b, a), point_difference(c, b));
      if (hull_sign(vecteur_dot(turn, n), ctx_) != 0) kept.push_back(cycle[k]);
    }
    return kept;
  }

  // The convex polygon of points of one plane of normal n, counter-
  // clockwise seen from the side of n: the monotone chain over the two
  // coordinates other than one where n is not zero.
  std::vector<int> planar_hull(const vecteur& n) const {
    int axis = 0;
    while (hull_sign(n[axis], ctx_) == 0) ++axis;
    const int c1 = (axis + 1) % 3, c2 = (axis + 2) % 3;
    std::vector<int> order(P.size());
    std::iota(order.begin(), order.end(), 0);
    auto compare = [&](int i, int j) {
      const int s = hull_sign(gen_sub(P[i][c1], P[j][c1]), ctx_);
      if (s != 0) return s < 0 ? -1 : 1;
      const int t = hull_sign(gen_sub(P[i][c2], P[j][c2]), ctx_);
      return t < 0 ? -1 : (t > 0 ? 1 : 0);
    };
    std::stable_sort(order.begin(), order.end(), [&](int i, int j) { return compare(i, j) < 0; });
    order.erase(std::unique(order.begin(), order.end(), [&](int i, int j) { return compare(i, j) == 0; }), order.end());
    // The turn a -> b -> c in the coordinates (c1, c2): positive
    // counter-clockwise.
    auto turn = [&](int a, int b, int c) {
      const gen u1 = gen_sub(P[b][c1], P[a][c1]), u2 = gen_sub(P[b][c2], P[a][c2]);
      const gen w1 = gen_sub(P[c][c1], P[a][c1]), w2 = gen_sub(P[c][c2], P[a][c2]);
      return hull_sign(gen_sub(gen_mul(u1, w2), gen_mul(u2, w1)), ctx_);
    };
    std::vector<int> chain;
    for (int pass = 0; pass < 2; ++pass) {
      const std::size_t floor = chain.size();
      for (std::size_t k = 0; k < order.size(); ++k) {
        const int p = pass == 0 ? order[k] : order[order.size() - 1 - k];
        while (chain.size() >= floor + 2 && turn(chain[chain.size() - 2], chain.back(), p) <= 0) chain.pop_back();
        chain.push_back(p);
      }
      chain.pop_back();  // the first point of the other chain
    }
    // The coordinates (c1, c2, axis) are a direct frame: the turns have the
    // orientation of n when n[axis] is positive.
    if (hull_sign(n[axis], ctx_) < 0) std::reverse(chain.begin(), chain.end());
    return chain;
  }
};

}  // namespace

gen polyedre_make(vecteur& faces, const vecteur& attrs, const eval_context* ctx) {
  for (gen& face : faces) {
    if (face.type != _VECT) raise_bad_argument_value_msg("Each element must be a face (vector of 3/4 points)");
    if (face.vect().size() < 3) raise_bad_argument_value_msg("at least 3 points by face");
    vecteur vertices = face.vect();
    for (gen& v : vertices) {
      v = pnt_geometry(v);
      if (v.type == _VECT) v = gen_with_subtype(v, VECT_POINT);
    }
    face = gen_from_vecteur(std::move(vertices), VECT_GROUP);
  }
  return pnt_make_with_attributes(gen_from_vecteur(faces, VECT_POLYEDRE), attrs, ctx);
}

vecteur convex_polyhedron_faces(const gen& points, const eval_context* ctx) {
  if (points.type != _VECT || points.vect().size() < 3) raise_bad_argument_value(nullptr);
  std::vector<vecteur> P;
  P.reserve(points.vect().size());
  for (const gen& element : points.vect()) {
    const gen p = pnt_geometry(element);
    if (p.type != _VECT || p.vect().size() != 3) raise_invalid_dimension(nullptr);
    P.push_back(p.vect());
  }
  exact_hull hull(P, ctx);
  std::vector<std::vector<int>> faces = hull.faces();
  for (std::vector<int>& face : faces)
    std::rotate(face.begin(), std::min_element(face.begin(), face.end()), face.end());
  std::sort(faces.begin(), faces.end());
  vecteur result;
  result.reserve(faces.size());
  for (const std::vector<int>& face : faces) {
    vecteur vertices;
    vertices.reserve(face.size());
    for (int i : face) vertices.push_back(gen_from_vecteur(P[i], VECT_POINT));
    result.push_back(gen_from_vecteur(std::move(vertices), VECT_GROUP));
  }
  return result;
}

namespace {

// p is a point of space, as a point object or its coordinates: a list of
// three entries, the first of which is no list.
bool is_space_point_value(const gen& p) {
  const gen g = pnt_geometry(p);
  return g.type == _VECT && g.vect().size() == 3 && pnt_geometry(g.vect()[0]).type != _VECT;
}

bool all_space_points(const vecteur& v) {
  for (const gen& p : v)
    if (!is_space_point_value(p)) return false;
  return true;
}

// The pyramid over the polygon base with the apex S: the triangles on the
// edges of the closed base, then the base without its closing vertex,
// backwards (seen from the other side than the triangles, so that every
// edge is run once in each direction).
gen pyramid_over(const gen& base_object, const gen& S, const vecteur& attrs, const eval_context* ctx) {
  const gen B = pnt_geometry(base_object);
  if (B.type != _VECT) raise_bad_argument_value(nullptr);
  vecteur V = B.vect();
  if (!V.empty() && !gen_equal(V.front(), V.back())) V.push_back(V.front());
  // At least three vertices and the closing one.
  const std::size_t m = V.size();
  if (m < 4) raise_invalid_dimension(nullptr);
  vecteur faces;
  for (std::size_t i = 0; i + 1 < m; ++i) faces.push_back(gen_from_vecteur(vecteur{V[i], V[i + 1], S}));
  vecteur base{V[0]};
  for (std::size_t i = m - 2; i > 0; --i) base.push_back(V[i]);
  faces.push_back(gen_from_vecteur(std::move(base)));
  return polyedre_make(faces, attrs, ctx);
}

}  // namespace

gen cmd_polyhedron(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  const vecteur& elements = args.vect();
  vecteur attrs = polyhedron_attributes(ctx);
  const int n = graphic_attributes_parse(elements, attrs, ctx);
  if (n == 0) raise_invalid_dimension(nullptr);
  vecteur D(elements.begin(), elements.begin() + n);
  // One list of points or of faces stands for its elements.
  if (n == 1 && !is_space_point_value(D[0])) {
    const gen only = pnt_geometry(D[0]);
    if (only.type == _VECT) D = only.vect();
  }
  if (n == 2 && !is_space_point_value(D[0])) return pyramid_over(D[0], D[1], attrs, ctx);
  vecteur faces;
  if (!D.empty() && all_space_points(D))
    faces = convex_polyhedron_faces(gen_from_vecteur(D), ctx);
  else
    faces = D;
  return polyedre_make(faces, attrs, ctx);
}

gen cmd_line_segments(const gen& args, const eval_context* ctx) {
  const auto_name_points_off naming_off(ctx);
  vecteur segments;
  for (const gen& face : gen_to_vecteur(pnt_geometry(args))) {
    if (!gen_is_matrix(face)) raise_bad_argument_value(nullptr);
    const vecteur& V = face.vect();
    for (std::size_t k = 0; k < V.size(); ++k)
      segments.push_back(cmd_segment(gen_from_vecteur(vecteur{V[k], V[(k + 1) % V.size()]}, VECT_SEQUENCE), ctx));
  }
  return gen_from_vecteur(std::move(segments), VECT_LIST);
}

}  // namespace zarn
