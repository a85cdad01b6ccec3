#include "geometry/distances.h"
#include "platform/startup_code.h"

#include <cmath>

#include <stdexcept>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/derive.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/sqrt_log_commands.h"
#include "geo3d/space_lines.h"
#include "geometry/geometric_tests.h"
#include "geometry/geometry_accessors.h"
#include "geometry/intersections.h"
#include "geometry/points.h"
#include "geometry/points_on_objects.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "prog/identifiers.h"
#include "session/context.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen dist_square(const gen& g) { return gen_pow(g, gen(2), nullptr); }

bool dist_vanishes(const gen& g, const eval_context* ctx) { return gen_is_zero(cmd_non_recursive_normal(g, ctx)); }

bool dist_is_vect_point(const gen& g) { return g.type == _VECT && g.subtype == VECT_POINT; }

// A list of vertices (a segment, line, half-line, vector or polygon), as
// opposed to a single point.
bool dist_is_vertex_list(const gen& g) { return g.type == _VECT && g.subtype != VECT_POINT; }

bool dist_is_circle(const gen& g) { return gen_is_symbolic_of(g, fn_circle); }
bool dist_is_sphere(const gen& g) { return gen_is_symbolic_of(g, fn_hypersphere); }
bool dist_is_curve(const gen& g) { return gen_is_symbolic_of(g, fn_curve); }

// The node hyperplan([N, M]) of two lists.
bool dist_is_plane(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_hyperplan)) return false;
  const gen& parts = g.symb().argument;
  return parts.type == _VECT && parts.vect().size() == 2 && parts.vect()[0].type == _VECT &&
         parts.vect()[1].type == _VECT;
}

// The parametrisation [E, t, a, b, ...] of a curve node, or null.
const vecteur* dist_curve_parametrisation(const gen& g) {
  if (!dist_is_curve(g)) return nullptr;
  const gen& parts = g.symb().argument;
  if (parts.type != _VECT || parts.vect().empty()) return nullptr;
  const gen& P = parts.vect()[0];
  if (P.type != _VECT || P.vect().size() < 4) return nullptr;
  return &P.vect();
}

// The vertices of a chain, a coordinate list read as a point of space.
vecteur dist_vertices(const vecteur& chain) {
  vecteur vertices;
  for (const gen& v : chain) vertices.push_back(v.type == _VECT ? gen_with_subtype(v, VECT_POINT) : v);
  return vertices;
}

// The smallest of the values added; undef as soon as one is undef.
class dist_smallest {
 public:
  explicit dist_smallest(const eval_context* ctx) : ctx_(ctx) {}
  void add(const gen& e) {
    if (undefined_) return;
    if (gen_is_undef(e)) {
      undefined_ = true;
      return;
    }
    if (!found_ || gen_is_greater_equal_checked(value_, e, ctx_)) value_ = e;
    found_ = true;
  }
  gen value() const { return undefined_ ? symbol_undef : found_ ? value_ : const_plus_infinity; }

 private:
  const eval_context* ctx_;
  bool found_ = false, undefined_ = false;
  gen value_;
};

// The parameter t of the nearest point A + t (B - A) lies in the range of
// an object of the kind: anywhere on a line, t >= 0 on a half-line, 0 <=
// t <= 1 on a segment.
bool dist_kind_covers(const gen& t, int kind, const eval_context* ctx) {
  if (kind == VECT_LINE) return true;
  if (!gen_is_positive_checked(t, ctx)) return false;
  return kind == VECT_HALFLINE || gen_is_greater_equal_checked(gen(1), t, ctx);
}

// The point of the object through A, B of the kind nearest to X (a point of
// the same dimension).
gen dist_nearest_point_on_edge(const gen& X, const gen& A, const gen& B, int kind, const eval_context* ctx) {
  if (dist_vanishes(gen_sub(B, A), ctx)) return A;
  const gen t = cmd_non_recursive_normal(line_projection_parameter(A, B, X, ctx), ctx);
  if (kind != VECT_LINE && !gen_is_positive_checked(t, ctx)) return A;
  if (kind != VECT_LINE && kind != VECT_HALFLINE && gen_is_greater_checked(t, gen(1), ctx)) return B;
  const gen foot = cmd_non_recursive_normal(gen_add(gen_mul(t, B), gen_mul(gen_sub(gen(1), t), A)), ctx);
  return foot.type == _VECT ? gen_with_subtype(foot, VECT_POINT) : foot;
}

gen point_edge_squared_distance(const gen& X, const gen& A, const gen& B, int kind, const eval_context* ctx) {
  if ((X.type == _VECT) != (A.type == _VECT) || (A.type == _VECT) != (B.type == _VECT)) return symbol_undef;
  return squared_distance(dist_nearest_point_on_edge(X, A, B, kind, ctx), X, ctx);
}

// The edge through A, B of the kind against the circle or sphere of centre
// c and radius R (a length): 0 when it meets the curve, else the distance
// from its nearest point outside, or from its farthest point inside (a
// segment within the disc).
gen edge_circle_squared_distance(const gen& A, const gen& B, int kind, const gen& c, const gen& R,
                                 const eval_context* ctx) {
  if ((A.type == _VECT) != (c.type == _VECT)) return symbol_undef;
  const gen near = point_edge_squared_distance(c, A, B, kind, ctx);
  if (gen_is_undef(near)) return near;
  const gen R2 = dist_square(R);
  if (gen_is_greater_checked(near, R2, ctx)) return dist_square(gen_sub(cmd_sqrt(near, ctx), R));
  if (kind == VECT_LINE || kind == VECT_HALFLINE) return gen(0);
  const gen a = squared_distance(A, c, ctx), b = squared_distance(B, c, ctx);
  const gen far = gen_is_greater_equal_checked(a, b, ctx) ? a : b;
  if (gen_is_greater_checked(R2, far, ctx)) return dist_square(gen_sub(R, cmd_sqrt(far, ctx)));
  return gen(0);
}

// The edge through A, B of the kind against the plane through M of normal
// N: 0 when it crosses the plane, else the distance from its nearest end
// (from any of its points when it is parallel to the plane).
gen edge_plane_squared_distance(const gen& A, const gen& B, int kind, const gen& plane, const eval_context* ctx) {
  if (A.type != _VECT || B.type != _VECT) return symbol_undef;
  const vecteur& parts = plane.symb().argument.vect();
  const vecteur& N = parts[0].vect();
  const vecteur& M = parts[1].vect();
  if (N.size() != A.vect().size() || M.size() != A.vect().size()) return symbol_undef;
  const gen sA = cmd_non_recursive_normal(vecteur_dot(N, vecteur_sub(A.vect(), M)), ctx);
  const gen sB = cmd_non_recursive_normal(vecteur_dot(N, vecteur_sub(B.vect(), M)), ctx);
  const gen dA = squared_distance(A, plane, ctx);
  if (gen_is_zero(sA)) return gen(0);
  const gen slope = cmd_non_recursive_normal(gen_sub(sB, sA), ctx);
  if (kind == VECT_LINE) return gen_is_zero(slope) ? dA : gen(0);
  if (kind == VECT_HALFLINE) {
    // From A the half-line heads towards the plane when the signs differ.
    return !gen_is_zero(slope) && !gen_is_positive_checked(gen_mul(sA, slope), ctx) ? gen(0) : dA;
  }
  if (!gen_is_strictly_positive_checked(gen_mul(sA, sB), ctx)) return gen(0);
  const gen dB = squared_distance(B, plane, ctx);
  return gen_is_greater_equal_checked(dA, dB, ctx) ? dB : dA;
}

// Two edges: 0 when they meet (the length of the common perpendicular when
// its feet lie on both in space), else the smallest distance from an end of
// one to the other (from a point of one to the other for two lines).
gen edge_edge_squared_distance(const gen& A, const gen& B, int kind1, const gen& C, const gen& D, int kind2,
                               const eval_context* ctx) {
  const bool space = A.type == _VECT;
  if (space != (B.type == _VECT) || space != (C.type == _VECT) || space != (D.type == _VECT)) return symbol_undef;
  if (!space) {
    if (!line_line_intersection(A, B, C, D, kind1, kind2, ctx).empty()) return gen(0);
  } else {
    gen p, q;
    vecteur n;
    if (lines3d_common_perpendicular(gen_from_vecteur(vecteur{A, B}), gen_from_vecteur(vecteur{C, D}), p, q, n, ctx) &&
        dist_kind_covers(cmd_non_recursive_normal(line_projection_parameter(A, B, p, ctx), ctx), kind1, ctx) &&
        dist_kind_covers(cmd_non_recursive_normal(line_projection_parameter(C, D, q, ctx), ctx), kind2, ctx))
      return cmd_non_recursive_normal(squared_distance(p, q, ctx), ctx);
  }
  dist_smallest d(ctx);
  const auto ends = [&](const gen& P, const gen& Q, int kind, const gen& R, const gen& S, int other) {
    if (kind != VECT_LINE) d.add(point_edge_squared_distance(P, R, S, other, ctx));
    if (kind != VECT_LINE && kind != VECT_HALFLINE) d.add(point_edge_squared_distance(Q, R, S, other, ctx));
  };
  ends(A, B, kind1, C, D, kind2);
  ends(C, D, kind2, A, B, kind1);
  if (kind1 == VECT_LINE && kind2 == VECT_LINE) d.add(point_edge_squared_distance(A, C, D, VECT_LINE, ctx));
  return d.value();
}

gen two_circles_squared_distance(const gen& C1, const gen& R1, const gen& C2, const gen& R2, const eval_context* ctx) {
  const gen d = gen_euclidean_norm(gen_sub(C2, C1), ctx);
  const gen apart = gen_sub(gen_sub(d, R1), R2);
  if (gen_is_positive_checked(apart, ctx)) return dist_square(apart);
  // One inside the other without meeting it.
  const gen inside = gen_sub(gen_abs(gen_sub(R1, R2), ctx), d);
  if (gen_is_strictly_positive_checked(inside, ctx)) return dist_square(inside);
  return gen(0);
}

}  // namespace

gen squared_distance(const gen& a, const gen& b, const eval_context* ctx) {
  const gen P = pnt_geometry(a);
  const gen Q = point_third_coord_modulus(pnt_geometry(b), ctx);
  gen C, R, C2, R2;
  if (dist_is_vect_point(P)) {
    if (dist_is_vect_point(Q)) {
      if (Q.vect().size() != P.vect().size()) return symbol_undef;
      const vecteur d = vecteur_sub(Q.vect(), P.vect());
      return vecteur_dot(d, d);
    }
    if (dist_is_plane(Q)) {
      const gen& parts = Q.symb().argument;
      const vecteur& N = parts.vect()[0].vect();
      return gen_div(dist_square(vecteur_dot(N, vecteur_sub(P.vect(), parts.vect()[1].vect()))), vecteur_dot(N, N));
    }
    if (dist_is_sphere(Q) && circle_center_radius(Q, C, R, true, ctx))
      return dist_square(gen_sub(gen_euclidean_norm(gen_sub(P, C), ctx), R));
    if (Q.type == _VECT && Q.vect().size() == 2 && Q.vect()[0].type == _VECT && Q.vect()[1].type == _VECT) {
      const vecteur u = vecteur_sub(Q.vect()[1].vect(), Q.vect()[0].vect());
      const vecteur w = vecteur_sub(Q.vect()[0].vect(), P.vect());
      const vecteur h = vecteur_sub(w, vecteur_scalar_mul(gen_div(vecteur_dot(w, u), vecteur_dot(u, u)), u));
      return vecteur_dot(h, h);
    }
    return symbol_undef;
  }
  if (P.type == _VECT) {
    if (P.vect().size() != 2) return symbol_undef;
    if (dist_is_vect_point(Q)) return squared_distance(Q, P, ctx);
    if (Q.type == _VECT && Q.vect().size() == 2) {
      gen p, q;
      vecteur n;
      if (!lines3d_common_perpendicular(P, Q, p, q, n, ctx)) return symbol_undef;
      const gen pq = gen_sub(p, q);
      if (pq.type != _VECT) return symbol_undef;
      return vecteur_dot(pq.vect(), pq.vect());
    }
    return symbol_undef;
  }
  if (Q.type == _VECT) return squared_distance(Q, P, ctx);
  if (dist_is_curve(P)) return curve_squared_distance(P, Q, ctx);
  if (dist_is_curve(Q)) return curve_squared_distance(Q, P, ctx);
  if (dist_is_circle(P) && circle_center_radius(P, C, R, true, ctx)) {
    if (dist_is_circle(Q) && circle_center_radius(Q, C2, R2, true, ctx))
      return two_circles_squared_distance(C, R, C2, R2, ctx);
    if (!is_plane_point(Q)) return symbol_undef;
    return dist_square(gen_sub(gen_euclidean_norm(gen_sub(Q, C), ctx), R));
  }
  if (dist_is_circle(Q)) return squared_distance(Q, P, ctx);
  if (dist_is_sphere(P) && dist_is_sphere(Q) && circle_center_radius(P, C, R, true, ctx) &&
      circle_center_radius(Q, C2, R2, true, ctx))
    return two_circles_squared_distance(C, R, C2, R2, ctx);
  const bool plane1 = dist_is_plane(P), plane2 = dist_is_plane(Q);
  if (dist_is_sphere(P) && plane2 && circle_center_radius(P, C, R, true, ctx)) {
    const gen d = squared_distance(gen_with_subtype(C, VECT_POINT), Q, ctx);
    if (gen_is_undef(d) || !gen_is_greater_checked(d, dist_square(R), ctx)) return gen_is_undef(d) ? d : gen(0);
    return dist_square(gen_sub(cmd_sqrt(d, ctx), R));
  }
  if (plane1 && dist_is_sphere(Q)) return squared_distance(Q, P, ctx);
  if (plane1 && plane2) {
    // Parallel planes are apart by the distance of a point of one to the
    // other; other planes meet.
    const vecteur& N1 = P.symb().argument.vect()[0].vect();
    const vecteur& N2 = Q.symb().argument.vect()[0].vect();
    if (N1.size() != 3 || N2.size() != 3) return symbol_undef;
    if (!dist_vanishes(gen_from_vecteur(vecteur_cross_product(N1, N2)), ctx)) return gen(0);
    return squared_distance(gen_with_subtype(P.symb().argument.vect()[1], VECT_POINT), Q, ctx);
  }
  if (!is_plane_point(P) || !is_plane_point(Q)) return symbol_undef;
  const gen d = gen_sub(P, Q);
  return cmd_normal(gen_add(dist_square(gen_re(d, ctx)), dist_square(gen_im(d, ctx))), ctx);
}

gen squared_distance_to_polyline(vecteur::const_iterator first, vecteur::const_iterator last, const gen& object,
                                 int kind, const eval_context* ctx) {
  const gen X = point_third_coord_modulus(pnt_geometry(object), ctx);
  if (first == last) return const_plus_infinity;
  if (last - first == 1) return squared_distance(*first, X, ctx);
  // A line is a curve too.
  if (dist_is_curve(X)) raise_distance_curve_curve();
  dist_smallest d(ctx);
  gen c, R;
  if ((dist_is_circle(X) || dist_is_sphere(X)) && circle_center_radius(X, c, R, true, ctx)) {
    if (c.type == _VECT) c = gen_with_subtype(c, VECT_POINT);
    for (auto B = first + 1; B != last; ++B) d.add(edge_circle_squared_distance(*(B - 1), *B, kind, c, R, ctx));
    return d.value();
  }
  if (dist_is_plane(X)) {
    for (auto B = first + 1; B != last; ++B) d.add(edge_plane_squared_distance(*(B - 1), *B, kind, X, ctx));
    return d.value();
  }
  if (X.type != _VECT && !is_plane_point(X)) return symbol_undef;
  for (auto B = first + 1; B != last; ++B) d.add(point_edge_squared_distance(X, *(B - 1), *B, kind, ctx));
  return d.value();
}

gen squared_distance_dispatch(const gen& a, const gen& b, const eval_context* ctx) {
  gen G1 = pnt_geometry(a), G2 = pnt_geometry(b);
  const bool vector1 = G1.type == _VECT && G1.subtype == VECT_VECTOR;
  const bool vector2 = G2.type == _VECT && G2.subtype == VECT_VECTOR;
  if (vector1 || vector2) {
    // Free vectors: the length of their difference; a vector has no
    // distance to a point or a figure.
    if (!vector1 || !vector2) return symbol_undef;
    const gen d1 = vecteur_endpoints_difference(G1.vect()), d2 = vecteur_endpoints_difference(G2.vect());
    if (d1.type != _VECT || d2.type != _VECT || d1.vect().size() != d2.vect().size()) return symbol_undef;
    const vecteur d = vecteur_sub(d1.vect(), d2.vect());
    return vecteur_dot(d, d);
  }
  const vecteur L1 = dist_is_vertex_list(G1) ? dist_vertices(G1.vect()) : vecteur{G1};
  const vecteur L2 = dist_is_vertex_list(G2) ? dist_vertices(G2.vect()) : vecteur{G2};
  if (L1.size() == 1 && L2.size() == 1) return squared_distance(L1[0], L2[0], ctx);
  if (L1.size() == 1) return squared_distance_to_polyline(L2.begin(), L2.end(), L1[0], G2.subtype, ctx);
  if (L2.size() == 1) return squared_distance_to_polyline(L1.begin(), L1.end(), L2[0], G1.subtype, ctx);
  // Two chains: the smallest distance between an edge of one and an edge
  // of the other.
  dist_smallest d(ctx);
  for (std::size_t i = 1; i < L1.size(); ++i)
    for (std::size_t j = 1; j < L2.size(); ++j)
      d.add(edge_edge_squared_distance(L1[i - 1], L1[i], G1.subtype, L2[j - 1], L2[j], G2.subtype, ctx));
  return d.value();
}

gen curve_squared_distance(const gen& curve, const gen& object, const eval_context* ctx) {
  const gen X = point_third_coord_modulus(pnt_geometry(object), ctx);
  if (dist_is_curve(X)) raise_distance_curve_curve();
  if (dist_is_circle(X)) return curve_squared_distance(curve, circle2curve(X, ctx), ctx);
  const vecteur* P = dist_curve_parametrisation(pnt_geometry(curve));
  if (!P) return symbol_undef;
  const gen s = object_projection_parameter(curve, X, ctx);
  if (gen_is_undef(s)) return s;
  return squared_distance(cmd_non_recursive_normal(subst((*P)[0], (*P)[1], s, false, ctx), ctx), X, ctx);
}

gen object_projection_parameter(const gen& object, const gen& point, const eval_context* ctx) {
  const gen X = pnt_geometry(point);
  if (dist_is_circle(X) || dist_is_curve(X) || X.type == _VECT) raise_bad_argument_value(nullptr);
  const gen O = pnt_geometry(object);
  if (O.type == _VECT && O.vect().size() >= 2) return line_projection_parameter(O.vect()[0], O.vect()[1], X, ctx);
  gen c, r;
  if (dist_is_circle(O) && circle_center_radius(O, c, r, false, ctx)) {
    // The angle from the radius vector, which points at the angle 0.
    return cmd_arg(cmd_non_recursive_normal(gen_div(gen_sub(X, c), r), ctx), ctx);
  }
  const vecteur* P = dist_curve_parametrisation(O);
  if (!P) return symbol_undef;
  const gen& E = (*P)[0];
  const gen& t = (*P)[1];
  const gen& start = (*P)[2];
  const gen& end = (*P)[3];
  // The critical parameters of the squared distance: E'(t) . (X - E(t)) = 0.
  gen f = gen_geometric_dot(derive_wrt_identifier(E, t, ctx), gen_sub(X, E), ctx);
  subst_as_real(f, t, ctx);
  vecteur S = solve_equations(f, t, 0, ctx);
  // The solver gives principal solutions (-acos(...) for a point below an
  // ellipse drawn from 0 to 2 pi): on a curve of period 2 pi a solution is
  // moved by whole turns into the range (a point on the ellipse was at
  // distance 8.6 from it).
  const gen turn = gen_mul(gen(2), symbol_pi);
  const bool periodic = gen_is_zero(simplify_core(gen_sub(subst(E, t, gen_add(t, turn), false, ctx), E), ctx));
  const gen low = gen_evalf_double(start, 1, ctx);
  if (periodic && low.type == _DOUBLE_ && std::isfinite(low.dbl))
    for (gen& s : S) {
      const gen a = gen_evalf_double(s, 1, ctx);
      if (a.type != _DOUBLE_ || !std::isfinite(a.dbl) || a.dbl >= low.dbl) continue;
      const double turns = std::ceil((low.dbl - a.dbl) / (2 * M_PI) - 1e-12);
      if (turns < 1e6) s = gen_add(s, gen_mul(gen(static_cast<int>(turns)), turn));
    }
  S.push_back(end);
  gen best = start;
  gen D = squared_distance(subst(E, t, start, false, ctx), X, ctx);
  for (const gen& s : S) {
    // Real parameters of the curve's range only.
    if (!gen_is_zero(gen_im(s, ctx))) continue;
    if (gen_is_greater(start, s, ctx) || gen_is_greater(s, end, ctx)) continue;
    const gen e = squared_distance(subst(E, t, s, false, ctx), X, ctx);
    if (gen_is_greater_equal_checked(D, e, ctx)) {
      best = s;
      D = e;
    }
  }
  return best;
}

vecteur lines3d_intersection(const gen& A1, const gen& B1, const gen& A2, const gen& B2, int kind1, int kind2,
                             const eval_context* ctx) {
  gen p, q;
  vecteur n;
  if (!lines3d_common_perpendicular(gen_from_vecteur(vecteur{A1, B1}), gen_from_vecteur(vecteur{A2, B2}), p, q, n, ctx))
    return {};
  if (!gen_is_zero(cmd_non_recursive_normal(gen_sub(p, q), ctx))) return {};
  // The point in normal form: the feet come unnormalised, which on solids
  // of radicals (sections of a tetrahedron) grew to screens of radicals.
  const vecteur found{pnt_make_session_default(point_ratnormal(p), ctx)};
  return filter_points_by_line_kind(A2, B2, kind2, filter_points_by_line_kind(A1, B1, kind1, found, ctx), ctx);
}

gen cmd_distance2(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.subtype != VECT_SEQUENCE || args.vect().size() != 2) raise_bad_argument_value(nullptr);
  const gen& a = args.vect()[0];
  const gen& b = args.vect()[1];
  if (a.type == _VECT && b.type == _VECT) {
    // Coordinate lists rather than graphic objects.
    if (a.vect().size() != b.vect().size()) raise_invalid_dimension(nullptr);
    const vecteur d = vecteur_sub(a.vect(), b.vect());
    return vecteur_dot(d, d);
  }
  return squared_distance_dispatch(a, b, ctx);
}

gen cmd_distance(const gen& args, const eval_context* ctx) { return cmd_sqrt(cmd_distance2(args, ctx), ctx); }

gen cmd_perimetre(const gen& args, const eval_context* ctx) {
  const gen G = pnt_geometry(args);
  gen c, R;
  if (dist_is_circle(G) && circle_center_radius(G, c, R, true, ctx)) return gen_mul(gen_mul(gen(2), R), symbol_pi);
  if (G.type != _VECT || G.vect().size() <= 2) return symbol_undef;
  vecteur V = G.vect();
  if (!gen_equal(V.back(), V.front())) V.push_back(V.front());
  gen sum(0);
  for (std::size_t k = 1; k < V.size(); ++k) sum = gen_add(sum, cmd_sqrt(squared_distance(V[k - 1], V[k], ctx), ctx));
  return sum;
}

bool point_near_object(const gen& point, const gen& object, double eps, const eval_context* ctx) {
  if (gen_is_symbolic_of(object, fn_hyperplan) || gen_is_symbolic_of(object, fn_animation)) return false;
  if (object.type == _VECT && object.subtype == VECT_POLYEDRE) {
    for (const gen& face : object.vect())
      for (const gen& element : gen_to_vecteur(face))
        if (point_near_object(point, element, eps, ctx)) return true;
    return false;
  }
  if (object.type == _VECT && object.subtype != VECT_POINT && object.vect().size() > 6) {
    for (const gen& element : object.vect())
      if (point_near_object(point, element, eps, ctx)) return true;
    return false;
  }
  if (dist_is_curve(object) && object.symb().argument.type == _VECT && object.symb().argument.vect().size() >= 2)
    return point_near_object(point, object.symb().argument.vect()[1], eps, ctx);
  if (gen_is_symbolic_of(object, fn_hypersurface)) {
    const gen& parts = object.symb().argument;
    if (parts.type != _VECT || parts.vect().size() < 2) return false;
    const gen& description = parts.vect()[0];
    if (description.type == _VECT && description.vect().size() > 4 && description.vect()[4].type == _VECT)
      return point_near_object(point, description.vect()[4], eps, ctx);
    return false;
  }
  try {
    const gen d = gen_evalf_double(squared_distance_dispatch(point, object, ctx), eval_context_eval_level(ctx), ctx);
    return d.type == _DOUBLE_ && d.dbl < eps * eps;
  } catch (const std::runtime_error&) {
    // A picked point is near what can be measured; an object that cannot
    // (undecidable signs, no rule) is not picked.
    return false;
  }
}

std::vector<int> objects_near_point(const vecteur& entries, const gen& point, double eps, const eval_context* ctx) {
  std::vector<int> found;
  const gen P = gen_evalf(point, 1, ctx);
  if (!expression_identifiers(P).empty()) return found;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    for (const gen& element : gen_to_vecteur(entries[k])) {
      if (!gen_is_graphic_object(element)) continue;
      const gen S = pnt_geometry(gen_evalf(element, 1, ctx));
      if ((dist_is_curve(S) || gen_is_symbolic_of(S, fn_hypersurface) || expression_identifiers(S).empty()) &&
          point_near_object(P, S, eps, ctx)) {
        found.push_back(static_cast<int>(k));
        break;
      }
    }
  }
  return found;
}

ZARN_STARTUP_CODE void register_distance_commands() {
  static const unary_function_eval distance2_object(cmd_distance2, "distance2");
  function_ref_register(&distance2_object, 0, 1);
  static const unary_function_eval distance_object(cmd_distance, "distance");
  function_ref_register(&distance_object, 0, 1);
  static const unary_function_eval perimetre_object(cmd_perimetre, "perimetre");
  function_ref_register(&perimetre_object, 0, 1);
}

}  // namespace zarn
