#include "geometry/geometry_predicates.h"
#include "platform/startup_code.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "arith/vector_ops.h"
#include "calculus/simplify.h"
#include "elementary/commands.h"
#include "elementary/parts_commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/geometric_tests.h"
#include "geometry/geometry_accessors.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

function_ref fn_area, fn_is_collinear, fn_is_parallel, fn_cross_ratio, fn_is_orthogonal, fn_is_perpendicular,
    fn_is_harmonic, fn_division_point;

gen truth(bool b) { return gen(b ? 1 : 0); }

// q simplifies to zero.
bool predicate_vanishes(const gen& q, const eval_context* ctx) { return gen_is_zero(simplify_core(q, ctx)); }

gen normal_of(const gen& e, const eval_context* ctx) { return cmd_non_recursive_normal(e, ctx); }

// The arguments of a command taking exactly n objects, or null.
const vecteur* exactly(const gen& arg, std::size_t n) { return is_list_of(arg, n) ? &arg.vect() : nullptr; }

bool is_plane(const gen& g) { return gen_is_symbolic_of(g, fn_hyperplan); }
bool is_line(const gen& g) { return is_pair(g); }

// A geometry node that is not a point: a graphic value without a geometry
// (a pnt node typed by hand), a curve, circle, sphere, plane, surface or
// bitmap.
bool is_non_point_node(const gen& g) {
  if (gen_is_graphic_object(g)) return true;
  for (const function_ref* f : {&fn_circle, &fn_hypersphere, &fn_hyperplan, &fn_hypersurface, &fn_bitmap})
    if (gen_is_symbolic_of(g, *f)) return true;
  return false;
}

// The point of an argument that must be one: its geometry, a plane point
// or a point in space (a three-element list). A geometry that cannot be a
// point (another list, a geometry node) is a bad argument value.
gen point_argument(const gen& g, const eval_context* ctx) {
  const gen P = pnt_geometry(g);
  if (is_non_point_node(P) || (P.type == _VECT && !gen_is_vecteur3(P))) raise_bad_argument_value(ctx);
  return P;
}

// The points of the arguments v: all plane points or all points in space.
vecteur point_arguments(const vecteur& v, const eval_context* ctx) {
  vecteur points;
  points.reserve(v.size());
  for (const gen& g : v) {
    points.push_back(point_argument(g, ctx));
    if ((points.back().type == _VECT) != (points.front().type == _VECT)) raise_bad_argument_value(ctx);
  }
  return points;
}

// P0 - P1 of a two-point geometry.
gen line_direction(const gen& line) { return gen_sub(line.vect()[0], line.vect()[1]); }

// The normal of a plane as a list value.
gen plane_normal(const gen& plane) { return gen_from_vecteur(hyperplan_normal(plane)); }

// The normal of a plane and a direction are parallel; a direction that is
// not a list of the normal's length is a bad argument value.
bool normal_parallel_to(const gen& normal, const gen& direction, const eval_context* ctx) {
  if (direction.type != _VECT) raise_bad_argument_value(ctx);
  return vecteurs_parallel_test(direction.vect(), normal.vect(), ctx);
}

// The dot product of a plane's normal with the direction of a line
// vanishes: the line is parallel to the plane.
bool line_parallel_to_plane(const gen& plane, const gen& line, const eval_context* ctx) {
  return predicate_vanishes(gen_geometric_dot(plane_normal(plane), line_direction(line), ctx), ctx);
}

// Twice the signed area of the triangle V0 U W of the plane, u = U - V0
// and w = W - V0: re(u) im(w) - im(u) re(w).
gen plane_cross(const gen& u, const gen& w, const eval_context* ctx) {
  return gen_sub(gen_mul(cmd_re(u, ctx), cmd_im(w, ctx)), gen_mul(cmd_im(u, ctx), cmd_re(w, ctx)));
}

// The area of the polygon of the vertices v (more than two): the shoelace
// rule in the plane, half the length of the vector area in space (the sum
// of the cross products of a fan, which does not depend on the vertex the
// fan starts from). undef when the vertices are not all plane points or
// all points of space.
gen polygon_area(vecteur v, const eval_context* ctx) {
  for (gen& P : v) P = pnt_geometry(P);
  if (!gen_equal(v.front(), v.back())) v.push_back(v.front());
  const bool space = gen_is_vecteur3(v.front());
  for (const gen& P : v)
    if ((space && !gen_is_vecteur3(P)) || (!space && (P.type == _VECT || is_non_point_node(P)))) return symbol_undef;
  const gen& V0 = v.front();
  if (space) {
    vecteur total{gen(0), gen(0), gen(0)};
    for (std::size_t i = 2; i + 1 < v.size(); ++i) {
      const vecteur c = vecteur_cross_product(gen_sub(v[i - 1], V0).vect(), gen_sub(v[i], V0).vect());
      for (std::size_t k = 0; k < 3; ++k) total[k] = gen_add(total[k], c[k]);
    }
    for (gen& c : total) c = normal_of(c, ctx);
    return normal_of(gen_div(vecteur_l2_norm(total, ctx), gen(2)), ctx);
  }
  gen sum(0);
  for (std::size_t i = 2; i + 1 < v.size(); ++i)
    sum = gen_add(sum, plane_cross(gen_sub(v[i - 1], V0), gen_sub(v[i], V0), ctx));
  return normal_of(gen_div(sum, gen(2)), ctx);
}

// The circle node g draws its whole circle: no arc angles, or angles that
// are a whole turn apart.
bool is_full_circle(const gen& g, const eval_context* ctx) {
  const gen& C = g.symb().argument;
  if (C.type != _VECT || C.vect().size() < 3) return true;
  const gen turn = gen_sub(C.vect()[2], C.vect()[1]);
  return predicate_vanishes(gen_sub(turn, const_two_pi), ctx) ||
         predicate_vanishes(gen_add(turn, const_two_pi), ctx);
}

}  // namespace

gen cmd_division_point(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() < 3) return gen_symbolic(fn_division_point, arg);
  const vecteur& v = arg.vect();
  // What cannot be a point is refused before it is evaluated again.
  for (std::size_t k = 0; k < 2; ++k)
    if (is_non_point_node(pnt_geometry(v[k]))) raise_bad_argument_value(ctx);
  const vecteur ends =
      point_arguments(vecteur_of2(gen_eval_default_level(v[0], ctx), gen_eval_default_level(v[1], ctx)), ctx);
  const gen& A = ends[0];
  const gen& B = ends[1];
  const gen k = gen_eval_default_level(v[2], ctx);
  if (k.type == _VECT || is_non_point_node(k)) raise_bad_argument_value(ctx);
  const gen d = normal_of(gen_sub(gen(1), k), ctx);
  if (gen_is_zero(d)) raise_bad_argument_value(ctx);
  const gen M = normal_of(gen_div(gen_add(A, gen_mul(gen_sub(d, gen(1)), B)), d), ctx);
  return pnt_make_default(M, ctx);
}

gen cmd_is_harmonic(const gen& arg, const eval_context* ctx) {
  const vecteur* v = exactly(arg, 4);
  if (!v) return gen_symbolic(fn_is_harmonic, arg);
  const vecteur p = point_arguments(*v, ctx);
  return truth(harmonic_division_test(p[0], p[1], p[2], p[3], ctx));
}

gen cmd_cross_ratio(const gen& arg, const eval_context* ctx) {
  const vecteur* v = exactly(arg, 4);
  if (!v) return gen_symbolic(fn_cross_ratio, arg);
  const vecteur p = point_arguments(*v, ctx);
  const gen &A = p[0], &B = p[1], &C = p[2], &D = p[3];
  const gen ratio = gen_div(gen_mul(gen_sub(C, A), gen_sub(D, B)), gen_mul(gen_sub(C, B), gen_sub(D, A)));
  return normal_of(normal_of(ratio, ctx), ctx);
}

gen perpendicularity_test(const gen& arg, bool perpendicular, const eval_context* ctx) {
  const vecteur* v = exactly(arg, 2);
  if (!v) return gen_symbolic(perpendicular ? fn_is_perpendicular : fn_is_orthogonal, arg);
  const gen P = pnt_geometry((*v)[0]);
  const gen Q = pnt_geometry((*v)[1]);
  if (is_plane(P)) {
    const gen n = plane_normal(P);
    if (is_list_of(Q, 3) && !gen_is_matrix(Q)) return truth(normal_parallel_to(n, Q, ctx));
    if (gen_is_matrix(Q) && Q.vect().size() == 2)
      return truth(normal_parallel_to(n, gen_sub(Q.vect()[1], Q.vect()[0]), ctx));
    if (is_plane(Q)) return truth(predicate_vanishes(gen_geometric_dot(n, plane_normal(Q), ctx), ctx));
  } else if (is_plane(Q)) {
    return perpendicularity_test(gen_from_vecteur(vecteur_of2(Q, P)), false, ctx);
  }
  if (P.type == _VECT) {
    if (!is_line(P) || !is_line(Q)) raise_bad_argument_value(ctx);
    const vecteur& p = P.vect();
    const vecteur& q = Q.vect();
    // Lines of space that do not meet are not perpendicular.
    if (perpendicular && p[0].type == _VECT && !points_coplanar4(p[0], p[1], q[0], q[1], ctx)) return gen(0);
    return truth(directions_perpendicular(gen_sub(p[0], p[1]), gen_sub(q[0], q[1]), ctx));
  }
  if (Q.type == _VECT) raise_bad_argument_value(ctx);
  gen c1, r1, c2, r2;
  if (!gen_is_symbolic_of(P, fn_circle) || !gen_is_symbolic_of(Q, fn_circle) ||
      !circle_center_radius(P, c1, r1, false, ctx) || !circle_center_radius(Q, c2, r2, false, ctx))
    raise_bad_argument_value(ctx);
  return truth(circles_orthogonal(c1, r1, c2, r2, ctx));
}

gen cmd_is_perpendicular(const gen& arg, const eval_context* ctx) { return perpendicularity_test(arg, true, ctx); }

gen cmd_is_orthogonal(const gen& arg, const eval_context* ctx) { return perpendicularity_test(arg, false, ctx); }

gen cmd_is_parallel(const gen& arg, const eval_context* ctx) {
  const vecteur* v = exactly(arg, 2);
  if (!v) return gen_symbolic(fn_is_parallel, arg);
  const gen P = pnt_geometry((*v)[0]);
  const gen Q = pnt_geometry((*v)[1]);
  if (is_plane(P)) {
    if (is_plane(Q)) return truth(normal_parallel_to(plane_normal(P), plane_normal(Q), ctx));
    if (is_line(Q)) return truth(line_parallel_to_plane(P, Q, ctx));
  }
  if (is_plane(Q)) {
    if (!is_line(P)) raise_bad_argument_value(ctx);
    return truth(line_parallel_to_plane(Q, P, ctx));
  }
  if (!is_line(P) || !is_line(Q)) raise_bad_argument_value(ctx);
  return truth(directions_parallel(line_direction(P), line_direction(Q), ctx));
}

gen cmd_is_collinear(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() == 1) {
    const gen G = pnt_geometry(arg.type == _VECT ? arg.vect().front() : arg);
    if (G.type == _VECT || gen_is_graphic_object(G)) raise_bad_argument_value(ctx);
    return gen(2);
  }
  if (arg.vect().empty()) return gen_symbolic(fn_is_collinear, arg);
  const vecteur v = point_arguments(arg.vect(), ctx);
  const gen& A = v[0];
  std::size_t b = 1;
  while (b < v.size() && gen_equal(v[b], A)) ++b;
  if (b == v.size()) return gen(2);
  for (std::size_t c = b + 1; c < v.size(); ++c)
    if (!points_collinear(A, v[b], v[c], ctx)) return gen(0);
  return gen(1);
}

gen polygon_predicate_apply(const gen& g, gen (*pred)(const gen&, const eval_context*), const eval_context* ctx) {
  if (!gen_is_symbolic_of(g, fn_pnt)) return gen(0);
  const gen& arg = g.symb().argument;
  if (arg.type != _VECT || arg.vect().empty()) return gen(0);
  const gen& geometry = arg.vect().front();
  if (geometry.type != _VECT || geometry.vect().size() < 2) return gen(0);
  const vecteur& vertices = geometry.vect();
  if (!gen_equal(vertices.front(), vertices.back())) return gen(0);
  return pred(gen_from_vecteur(vecteur(vertices.begin(), vertices.end() - 1), VECT_SEQUENCE), ctx);
}

gen cmd_area(const gen& arg, const eval_context* ctx) {
  const gen G = pnt_geometry(arg);
  if (gen_is_symbolic_of(G, fn_circle)) {
    gen centre, radius;
    if (!circle_center_radius(G, centre, radius, false, ctx)) return symbol_undef;
    // An arc has no area of its own (the sector is not the arc).
    if (!is_full_circle(G, ctx)) return gen_symbolic(fn_area, arg);
    // The radius vector (B - A)/2 of a diameter [A, B] is complex unless
    // the diameter is horizontal: its squared length, not its square.
    return gen_mul(normal_of(gen_squared_norm(radius, ctx), ctx), symbol_pi);
  }
  // A sphere's area is that of its surface, a matter of space geometry.
  if (gen_is_symbolic_of(G, fn_hypersphere)) return gen_symbolic(fn_area, arg);
  if (G.type == _VECT && G.vect().size() > 2 && G.subtype != VECT_POINT) return polygon_area(G.vect(), ctx);
  return symbol_undef;
}

ZARN_STARTUP_CODE void register_geometry_predicate_commands() {
  static const unary_function_eval area_object(cmd_area, "area");
  fn_area = function_ref_register(&area_object, 0, 1);
  static const unary_function_eval is_collinear_object(cmd_is_collinear, "is_collinear");
  fn_is_collinear = function_ref_register(&is_collinear_object, 0, 1);
  static const unary_function_eval is_parallel_object(cmd_is_parallel, "is_parallel");
  fn_is_parallel = function_ref_register(&is_parallel_object, 0, 1);
  static const unary_function_eval cross_ratio_object(cmd_cross_ratio, "cross_ratio");
  fn_cross_ratio = function_ref_register(&cross_ratio_object, 0, 1);
  static const unary_function_eval is_orthogonal_object(cmd_is_orthogonal, "is_orthogonal");
  fn_is_orthogonal = function_ref_register(&is_orthogonal_object, 0, 1);
  static const unary_function_eval is_perpendicular_object(cmd_is_perpendicular, "is_perpendicular");
  fn_is_perpendicular = function_ref_register(&is_perpendicular_object, 0, 1);
  static const unary_function_eval is_harmonic_object(cmd_is_harmonic, "is_harmonic");
  fn_is_harmonic = function_ref_register(&is_harmonic_object, 0, 1);
  static const unary_function_eval division_point_object(cmd_division_point, "division_point");
  fn_division_point = function_ref_register(&division_point_object, 0, 1);
}

}  // namespace zarn
