#include "geo3d/polyhedron_sections.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "arith/arith.h"
#include "arith/equal.h"
#include "arith/vector_ops.h"
#include "geometry/geometric_tests.h"
#include "geometry/object_intersection.h"
#include "geometry/parametric_equations.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "session/context.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/numbers.h"

namespace zarn {

namespace {

bool section_is_pair(const gen& G) { return G.type == _VECT && G.vect().size() == 2; }

bool section_is_space_vector(const gen& g) { return g.type == _VECT && g.vect().size() == 3; }

// Whether the point P of the face's plane lies in the closed polygon V (its
// first vertex repeated last): on an edge exactly, else inside by the
// crossings of a ray in the plane of the two coordinates that the normal n
// leaves the largest.
bool section_point_in_face(const gen& P, const vecteur& V, const vecteur& n, const eval_context* ctx) {
  if (point_on_object(P, gen_from_vecteur(V, VECT_GROUP), ctx)) return true;
  if (!section_is_space_vector(P) || n.size() != 3) return false;
  double normal[3];
  for (int k = 0; k < 3; ++k) normal[k] = std::fabs(numeric_real_value(n[k], ctx));
  int drop = 0;
  for (int k = 1; k < 3; ++k)
    if (normal[k] > normal[drop]) drop = k;
  const int i = drop == 0 ? 1 : 0, j = drop == 2 ? 1 : 2;
  const auto coordinate = [&](const gen& Q, int k) { return numeric_real_value(Q.vect()[k], ctx); };
  const double px = coordinate(P, i), py = coordinate(P, j);
  bool inside = false;
  for (std::size_t k = 0; k + 1 < V.size(); ++k) {
    if (!section_is_space_vector(V[k]) || !section_is_space_vector(V[k + 1])) return false;
    const double x1 = coordinate(V[k], i), y1 = coordinate(V[k], j);
    const double x2 = coordinate(V[k + 1], i), y2 = coordinate(V[k + 1], j);
    if ((y1 > py) != (y2 > py) && px < x1 + (py - y1) * (x2 - x1) / (y2 - y1)) inside = !inside;
  }
  return inside;
}

// The two-point geometry G of space points lies in the plane through P
// spanned by u and w: both its points do.
bool line_in_plane(const gen& G, const gen& P, const gen& u, const gen& w) {
  const vecteur n = vecteur_cross_product(u.vect(), w.vect());
  for (const gen& Q : G.vect()) {
    const gen d = gen_sub(Q, P);
    if (!section_is_space_vector(d) || !gen_is_zero(cmd_ratnormal(vecteur_dot(d.vect(), n)))) return false;
  }
  return true;
}

}  // namespace

vecteur inter_polyhedron(const vecteur& faces, const gen& other, const eval_context* ctx) {
  vecteur fragments;
  for (const gen& face : faces) {
    const gen F = pnt_geometry(face);
    if (F.type != _VECT || F.vect().size() <= 2) continue;
    const vecteur& v = F.vect();
    const gen u = gen_sub(v[1], v[0]), w = gen_sub(v[2], v[0]);
    if (!section_is_space_vector(u) || !section_is_space_vector(w)) continue;
    const gen plane = gen_symbolic(
        fn_hyperplan, gen_from_vecteur(vecteur{gen_from_vecteur(vecteur_cross_product(u.vect(), w.vect())), v[0]}));
    vecteur found;
    {
      const auto_name_points_off unnamed(ctx);
      found = geo_intersection(plane, other, ctx);
      // A line lying in the face's plane meets the plane in no point, yet
      // the face along the part of the line inside it.
      const gen G = pnt_geometry(other);
      if (found.empty() && section_is_pair(G) && line_in_plane(G, v[0], u, w)) found.push_back(other);
    }
    for (const gen& piece : face_section_pieces(v, found, ctx)) fragments.push_back(piece);
  }
  return section_chain_segments(fragments, ctx);
}

vecteur face_section_pieces(const vecteur& face, const vecteur& objects, const eval_context* ctx) {
  if (face.size() < 3) raise_invalid_dimension(nullptr);
  vecteur V = face;
  if (!gen_equal(V.back(), V.front())) V.push_back(V.front());
  vecteur normal;
  const gen u = gen_sub(V[1], V[0]), w = gen_sub(V[2], V[0]);
  if (section_is_space_vector(u) && section_is_space_vector(w)) normal = vecteur_cross_product(u.vect(), w.vect());
  vecteur pieces;
  for (const gen& O : objects) {
    const gen G = pnt_geometry(O);
    if (gen_is_symbolic_of(G, fn_hyperplan)) {
      // The other object holds the face's plane: the whole face.
      pieces.push_back(pnt_make_default(gen_from_vecteur(V, VECT_GROUP), ctx));
      continue;
    }
    if (!section_is_pair(G)) {
      if (G.type == _SYMB || section_point_in_face(G, V, normal, ctx)) pieces.push_back(O);
      continue;
    }
    // The crossings with the edges: the edges it runs along, and points.
    const vecteur E = polygon_edges_intersection(V, O, ctx);
    vecteur edges, points;
    for (const gen& e : E)
      if (section_is_pair(pnt_geometry(e))) edges.push_back(e);
    for (const gen& e : E) {
      const gen P = pnt_geometry(e);
      if (section_is_pair(P)) continue;
      bool on_edge = false;
      for (const gen& s : edges) on_edge = on_edge || point_on_object(P, s, ctx);
      if (!on_edge) points.push_back(P);
    }
    for (const gen& s : edges) pieces.push_back(s);
    // A segment or half-line lying in the face may end inside it: its end
    // bounds the piece as a crossing would.
    vecteur ends;
    if (G.subtype != VECT_LINE) ends.push_back(G.vect().front());
    if (G.subtype != VECT_LINE && G.subtype != VECT_HALFLINE) ends.push_back(G.vect().back());
    for (const gen& P : ends) {
      if (vecteur_position(points, P) != 0 || !section_point_in_face(P, V, normal, ctx)) continue;
      bool on_edge = false;
      for (const gen& s : edges) on_edge = on_edge || point_on_object(P, s, ctx);
      if (!on_edge) points.push_back(P);
    }
    // The points in order along the object, paired first with second, ...
    const gen& A = G.vect().front();
    const gen direction = gen_sub(G.vect().back(), A);
    std::vector<std::pair<double, gen>> along;
    for (const gen& P : points)
      along.emplace_back(numeric_real_value(gen_geometric_dot(gen_sub(P, A), direction, ctx), ctx), P);
    // Two crossings stay in the order of the edges.
    if (along.size() > 2)
      std::stable_sort(
          along.begin(), along.end(),
          [](const std::pair<double, gen>& x, const std::pair<double, gen>& y) { return x.first < y.first; });
    std::size_t k = 0;
    for (; k + 1 < along.size(); k += 2)
      pieces.push_back(
          pnt_make_default(gen_from_vecteur(vecteur{along[k].second, along[k + 1].second}, VECT_GROUP), ctx));
    if (k < along.size()) pieces.push_back(pnt_make_default(along[k].second, ctx));
  }
  return pieces;
}

vecteur section_chain_segments(const vecteur& fragments, const eval_context* ctx) {
  vecteur result;
  std::vector<vecteur> chains;
  // A piece on an edge or at a corner is found on every face through it
  // (a plane through the equator of an octahedron meets each of its edges
  // from the faces above and below): each piece counts once.
  vecteur seen;
  for (const gen& fragment : fragments) {
    const gen G = pnt_geometry(fragment);
    if (!section_is_pair(G)) {
      if (vecteur_position(result, G) == 0) result.push_back(G);
      continue;
    }
    const gen &A = G.vect()[0], &B = G.vect()[1];
    const gen reversed = gen_from_vecteur(vecteur{B, A}, G.subtype);
    if (vecteur_position(seen, G) != 0 || vecteur_position(seen, reversed) != 0) continue;
    seen.push_back(G);
    bool joined = false;
    for (vecteur& chain : chains) {
      const gen &first = chain.front(), &last = chain.back();
      if (gen_equal(A, last)) {
        chain.push_back(B);
      } else if (gen_equal(B, last)) {
        chain.push_back(A);
      } else if (gen_equal(A, first)) {
        chain.insert(chain.begin(), B);
      } else if (gen_equal(B, first)) {
        chain.insert(chain.begin(), A);
      } else {
        continue;
      }
      joined = true;
      break;
    }
    if (!joined) chains.push_back(vecteur{A, B});
  }
  for (const vecteur& chain : chains) result.push_back(pnt_make_default(gen_from_vecteur(chain, VECT_GROUP), ctx));
  return result;
}

}  // namespace zarn
