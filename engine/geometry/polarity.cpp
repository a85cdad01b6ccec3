#include "geometry/polarity.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/parts.h"
#include "elementary/elementary_builders.h"
#include "geometry/circles.h"
#include "geometry/geometric_tests.h"
#include "geometry/geometry_accessors.h"
#include "geometry/geometry_predicates.h"
#include "geometry/intersections.h"
#include "geometry/lines.h"
#include "geometry/parametric_equations.h"
#include "geometry/points.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

function_ref fn_harmonic_conjugate, fn_harmonic_division, fn_is_harmonic_line_bundle, fn_pole, fn_polar,
    fn_reciprocation, fn_is_conjugate, fn_radical_axis, fn_powerpc, fn_is_harmonic_circle_bundle;

gen argument_sequence(vecteur v) { return gen_from_vecteur(std::move(v), VECT_SEQUENCE); }

// The geometry of g is a two-element list (of anything): a line for the
// constructions that tell lines from points.
bool is_line_geometry(const gen& g) { return g.type == _VECT && g.vect().size() == 2; }

// The line geometry of an argument: two different plane points, else a
// bad argument value.
gen plane_line_of(const gen& object, const eval_context* ctx) {
  const gen g = pnt_geometry(object);
  if (!is_line_geometry(g) || !is_plane_point(g.vect()[0]) || !is_plane_point(g.vect()[1]) ||
      points_coincide(g.vect()[0], g.vect()[1], ctx))
    raise_bad_argument_value(nullptr);
  return g;
}

// The line carrying the two-point geometry g (a segment or half-line is
// met beyond its ends).
gen carrying_line(const gen& g) { return gen_from_vecteur(vecteur_of2(g.vect()[0], g.vect()[1]), VECT_LINE); }

// The common point of the lines AB and CD, which cross.
gen lines_meet(const gen& A, const gen& B, const gen& C, const gen& D, const eval_context* ctx) {
  const vecteur found = line_line_intersection(A, B, C, D, VECT_LINE, VECT_LINE, ctx);
  if (found.empty()) raise_bad_argument_value(nullptr);
  return pnt_geometry(found.front());
}

// A point that a construction may build on: finite and defined.
bool is_finite_point(const gen& P) { return is_plane_point(P) && !gen_is_inf(P) && !gen_is_undef(P); }

// The results carry the display options when some were given.
gen with_options(const gen& result, const vecteur& attrs, int n, const vecteur& args, const eval_context* ctx) {
  if (static_cast<std::size_t>(n) == args.size()) return result;
  return pnt_with_attributes_deep(result, attrs, ctx);
}

// ---- Harmonic conjugates ---------------------------------------------

// The harmonic conjugate of C with respect to A and B, C on the line AB.
gen point_harmonic_conjugate(const gen& A, const gen& B, const gen& C, const eval_context* ctx) {
  if (!is_plane_point(C) || !points_collinear(A, B, C, ctx)) raise_bad_argument_value(nullptr);
  const gen num = gen_sub(gen_add(gen_mul(A, C), gen_mul(B, C)), gen_mul(gen(2), gen_mul(A, B)));
  const gen den = gen_sub(gen_sub(gen_mul(gen(2), C), B), A);
  return cmd_normal(gen_div(num, den), ctx);
}

[[noreturn]] void raise_conj_harmonique() { raise_bad_argument_value_msg("conj_harmonique"); }

// The line through P along the direction u (not zero), a line object.
gen line_along(const gen& P, const gen& u, const eval_context* ctx) {
  if (!is_finite_point(P)) raise_bad_argument_value(nullptr);
  return cmd_line(argument_sequence({P, cmd_normal(gen_add(P, u), ctx)}), ctx);
}

// The line harmonic to X with respect to the lines L1 and L2 (line
// geometries of two different points each).
gen line_harmonic_conjugate(const gen& L1, const gen& L2, const gen& X, const eval_context* ctx) {
  const gen& P1 = L1.vect()[0];
  const gen& P2 = L2.vect()[0];
  const gen u = gen_sub(L1.vect()[1], P1);
  const gen v = gen_sub(L2.vect()[1], P2);
  gen C = X;
  if (directions_parallel(u, v, ctx)) {
    // Parallel lines: on the perpendicular through C, the conjugate of C
    // with respect to the feet G1, G2; the result is the parallel there.
    if (C.type == _VECT) {
      if (C.vect().size() != 2 || !directions_parallel(gen_sub(C.vect()[0], C.vect()[1]), u, ctx))
        raise_conj_harmonique();
      C = C.vect()[0];
    }
    if (!is_plane_point(C)) raise_bad_argument_value(nullptr);
    const gen G1 = cmd_normal(gen_add(P1, gen_mul(line_projection_parameter(P1, L1.vect()[1], C, ctx), u)), ctx);
    const gen G2 = cmd_normal(gen_add(P2, gen_mul(line_projection_parameter(P2, L2.vect()[1], C, ctx), v)), ctx);
    return line_along(point_harmonic_conjugate(G1, G2, C, ctx), u, ctx);
  }
  // Crossing lines at O: the parallel to L1 through a point C of the line
  // meets L2 at M, and the reflection of C through M lies on the conjugate.
  const gen O = cmd_normal(lines_meet(P1, L1.vect()[1], P2, L2.vect()[1], ctx), ctx);
  if (C.type == _VECT) {
    if (C.vect().size() != 2) raise_conj_harmonique();
    if (!is_plane_point(C.vect()[0]) || !is_plane_point(C.vect()[1]) ||
        !point_on_object(O, carrying_line(C), ctx))
      raise_bad_argument_value(nullptr);
    C = gen_add(O, gen_sub(C.vect()[0], C.vect()[1]));
  }
  if (!is_plane_point(C)) raise_bad_argument_value(nullptr);
  const gen M = lines_meet(C, gen_add(C, u), P2, L2.vect()[1], ctx);
  const gen D = cmd_normal(gen_sub(gen_mul(gen(2), M), C), ctx);
  return cmd_line(argument_sequence({O, D}), ctx);
}

// ---- Polarity ---------------------------------------------------------

// The centre and radius vector of a plane circle, else a bad argument value.
void plane_circle_of(const gen& object, gen& c, gen& R, const eval_context* ctx) {
  if (!circle_center_radius(object, c, R, false, ctx) || !is_plane_point(c)) raise_bad_argument_value(nullptr);
}

// The circle and the last data argument of (circle, X) or (centre, radius,
// X): n data arguments.
void circle_and_object(const vecteur& v, int n, gen& c, gen& R, gen& X, const eval_context* ctx) {
  if (n == 3) {
    if (v[0].type == _VECT || v[1].type == _VECT) raise_bad_argument_value(nullptr);
    plane_circle_of(cmd_circle(argument_sequence({v[0], v[1]}), ctx), c, R, ctx);
  } else if (n == 2) {
    plane_circle_of(v[0], c, R, ctx);
  } else {
    raise_bad_argument_value(nullptr);
  }
  X = pnt_geometry(v[n - 1]);
}

// The pole of the line [P1, P2] with respect to the circle (c, R): at
// distance |R|^2/d from c on the normal through c, d the distance from c
// to the line; a line through c has the pole infinity.
gen pole_point(const gen& c, const gen& R, const gen& line, const eval_context* ctx) {
  const gen f = gen_sub(line.vect()[0], c);
  const gen l = gen_sub(line.vect()[1], c);
  const gen normal_direction =
      gen_add(gen_im(gen_sub(f, l), ctx), gen_mul(imaginary_unit, gen_re(gen_sub(l, f), ctx)));
  const gen area = gen_im(gen_mul(f, gen_conj(l, ctx)), ctx);
  return cmd_ratnormal(gen_add(c, gen_div(gen_mul(gen_squared_norm(R, ctx), normal_direction), area)));
}

// The polar of P with respect to the circle (c, R), a line object.
gen polar_line(const gen& c, const gen& R, const gen& P, const eval_context* ctx) {
  if (!is_plane_point(P)) raise_bad_argument_value(nullptr);
  const gen d = gen_sub(P, c);
  const gen X = cmd_normal(gen_re(d, ctx), ctx), Y = cmd_normal(gen_im(d, ctx), ctx);
  const bool x0 = geometric_vanishes(X, ctx), y0 = geometric_vanishes(Y, ctx);
  if (x0 && y0) raise_bad_argument_value(nullptr);
  const gen R2 = gen_squared_norm(R, ctx);
  gen A, B;
  if (x0) {
    A = gen_add(c, gen_div(gen_mul(imaginary_unit, R2), Y));
    B = gen_add(A, gen(1));
  } else if (y0) {
    A = gen_add(c, gen_div(R2, X));
    B = gen_add(A, imaginary_unit);
  } else {
    // Where the polar crosses the horizontal and the vertical through c.
    A = gen_add(c, gen_div(R2, X));
    B = gen_add(c, gen_div(gen_mul(imaginary_unit, R2), Y));
  }
  return cmd_line(argument_sequence({cmd_non_recursive_normal(A, ctx), cmd_non_recursive_normal(B, ctx)}), ctx);
}

// A bare two-point geometry (not a list of objects to reciprocate).
bool is_bare_two_point(const gen& g) {
  if (!is_line_geometry(g) || !is_plane_point(g.vect()[0]) || !is_plane_point(g.vect()[1])) return false;
  return g.subtype == VECT_GROUP || g.subtype == VECT_LINE || g.subtype == VECT_HALFLINE ||
         g.subtype == VECT_VECTOR;
}

// ---- Radical axis -----------------------------------------------------

// Two points U, V of the radical axis of the circles (c1, R1), (c2, R2):
// U on the line of the centres, V on the perpendicular through U.
void radical_axis_points(const gen& c1, const gen& R1, const gen& c2, const gen& R2, gen& U, gen& V,
                         const eval_context* ctx) {
  const gen w = gen_sub(c2, c1);
  if (geometric_vanishes(w, ctx)) raise_bad_argument_value_msg("Circle centers are identical");
  const gen k =
      cmd_ratnormal(gen_div(gen_sub(gen_squared_norm(R1, ctx), gen_squared_norm(R2, ctx)), gen_squared_norm(w, ctx)));
  U = cmd_non_recursive_normal(cmd_ratnormal(gen_div(gen_add(gen_add(c1, c2), gen_mul(k, w)), gen(2))), ctx);
  V = cmd_non_recursive_normal(cmd_ratnormal(gen_add(U, gen_mul(imaginary_unit, w))), ctx);
}

// The same centre and the same radius.
bool same_circle(const gen& c1, const gen& R1, const gen& c2, const gen& R2, const eval_context* ctx) {
  return geometric_vanishes(gen_sub(c1, c2), ctx) &&
         geometric_vanishes(gen_sub(gen_squared_norm(R1, ctx), gen_squared_norm(R2, ctx)), ctx);
}

}  // namespace

gen cmd_harmonic_conjugate(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_harmonic_conjugate, args);
  const vecteur& v = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(v, attrs, ctx);
  if (n != 3) raise_bad_argument_value(nullptr);
  const gen A = pnt_geometry(v[0]), B = pnt_geometry(v[1]), C = pnt_geometry(v[2]);
  gen result;
  if (A.type == _VECT) {
    if (B.type != _VECT) raise_bad_argument_value(nullptr);
    result = line_harmonic_conjugate(plane_line_of(A, ctx), plane_line_of(B, ctx), C, ctx);
  } else {
    if (B.type == _VECT || !is_plane_point(A) || !is_plane_point(B)) raise_bad_argument_value(nullptr);
    result = pnt_make_default(point_harmonic_conjugate(A, B, C, ctx), ctx);
  }
  return with_options(result, attrs, n, v, ctx);
}

gen cmd_harmonic_division(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() <= 3) return gen_symbolic(fn_harmonic_division, args);
  const vecteur& v = args.vect();
  if (!assignable_name(v[3])) raise_bad_argument_value(nullptr);
  const int level = eval_context_eval_level(ctx);
  vecteur points;
  for (int k = 0; k < 3; ++k) points.push_back(gen_eval(v[k], level, ctx));
  const gen D = cmd_harmonic_conjugate(argument_sequence(points), ctx);
  vecteur result;
  for (const gen& P : points) result.push_back(gen_is_graphic_object(P) ? P : pnt_make_session_default(P, ctx));
  result.push_back(gen_eval(symb_sto(D, v[3], false), level, ctx));
  return gen_from_vecteur(std::move(result), VECT_GROUP);
}

int line_triple_bundle_test(const gen& L1, const gen& L2, const gen& L3, const eval_context* ctx) {
  const auto parallel = [ctx](const gen& L, const gen& M) {
    return directions_parallel(gen_sub(L.vect()[0], L.vect()[1]), gen_sub(M.vect()[0], M.vect()[1]), ctx);
  };
  if (parallel(L1, L2)) return parallel(L1, L3) ? 2 : 0;
  // The common point of L1 and L2 is on L3 (also when L3 is L1 again).
  const gen O = lines_meet(L1.vect()[0], L1.vect()[1], L2.vect()[0], L2.vect()[1], ctx);
  return point_on_object(O, carrying_line(L3), ctx) ? 1 : 0;
}

gen cmd_is_harmonic_line_bundle(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || is_bare_two_point(args)) {
    plane_line_of(args, ctx);
    return gen(3);
  }
  const vecteur& v = args.vect();
  if (v.empty()) return gen_symbolic(fn_is_harmonic_line_bundle, args);
  const gen L1 = plane_line_of(v[0], ctx);
  if (v.size() == 1) return gen(3);
  // The second line: the first one that is not the first line again.
  std::size_t k = 1;
  gen L2 = plane_line_of(v[1], ctx);
  while (line_pair_parallel_test(L1, L2, ctx) == 1 && k + 1 < v.size()) L2 = plane_line_of(v[++k], ctx);
  if (k + 1 == v.size()) {
    const int b = line_pair_parallel_test(L1, L2, ctx);
    return gen(b == 1 ? 3 : b == 2 ? 2 : 1);
  }
  int result = 0;
  for (std::size_t j = k + 1; j < v.size(); ++j) {
    result = line_triple_bundle_test(L1, L2, plane_line_of(v[j], ctx), ctx);
    if (result == 0) return gen(0);
  }
  return gen(result);
}

gen cmd_pole(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_pole, args);
  const vecteur& v = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(v, attrs, ctx);
  gen c, R, L;
  circle_and_object(v, n, c, R, L, ctx);
  if (!is_line_geometry(L) || !is_plane_point(L.vect()[0]) || !is_plane_point(L.vect()[1]))
    raise_bad_argument_value(nullptr);
  return with_options(pnt_make_default(pole_point(c, R, L, ctx), ctx), attrs, n, v, ctx);
}

gen cmd_polar(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_polar, args);
  const vecteur& v = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(v, attrs, ctx);
  gen c, R, P;
  circle_and_object(v, n, c, R, P, ctx);
  return with_options(polar_line(c, R, P, ctx), attrs, n, v, ctx);
}

gen cmd_reciprocation(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().empty()) return gen_symbolic(fn_reciprocation, args);
  const vecteur& v = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(v, attrs, ctx);
  if (n < 1) raise_bad_argument_value(nullptr);
  const gen& X = v[n - 1];
  if (X.type == _VECT && !is_bare_two_point(X)) {
    // A list of objects: the image of each in turn.
    vecteur images;
    vecteur w = v;
    for (const gen& element : X.vect()) {
      w[n - 1] = element;
      images.push_back(cmd_reciprocation(gen_from_vecteur(w, args.subtype), ctx));
    }
    return gen_from_vecteur(std::move(images), X.subtype);
  }
  return pnt_geometry(X).type == _VECT ? cmd_pole(args, ctx) : cmd_polar(args, ctx);
}

gen cmd_is_conjugate(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() <= 2) return gen_symbolic(fn_is_conjugate, args);
  const vecteur& v = args.vect();
  if (v.size() > 4) return gen(0);
  const gen A = pnt_geometry(v[0]), B = pnt_geometry(v[1]), C = pnt_geometry(v[2]);
  if (v.size() == 3) {
    gen c, R;
    plane_circle_of(A, c, R, ctx);
    const bool B_line = is_line_geometry(B), C_line = is_line_geometry(C);
    if ((!B_line && !is_plane_point(B)) || (!C_line && !is_plane_point(C))) raise_bad_argument_value(nullptr);
    if (B_line && C_line) {
      const gen pole = pole_point(c, R, plane_line_of(B, ctx), ctx);
      return gen(point_on_object(pole, carrying_line(plane_line_of(C, ctx)), ctx));
    }
    if (B_line != C_line) {
      const gen& point = B_line ? C : B;
      const gen pole = pole_point(c, R, plane_line_of(B_line ? B : C, ctx), ctx);
      return gen(geometric_vanishes(gen_sub(point, pole), ctx) ? 1 : 0);
    }
    // Two points: conjugate when the circle on their diameter is orthogonal
    // to the circle (a point with itself when it lies on the circle).
    const gen diameter_circle = whole_circle_make(B, C);
    return cmd_is_orthogonal(gen_from_vecteur(vecteur_of2(A, diameter_circle)), ctx);
  }
  const gen D = pnt_geometry(v[3]);
  const bool A_line = is_line_geometry(A), B_line = is_line_geometry(B);
  if (A_line && B_line) {
    const gen G = carrying_line(pnt_geometry(cmd_harmonic_conjugate(argument_sequence({v[0], v[1], v[2]}), ctx)));
    if (is_line_geometry(D))
      return gen(point_on_object(D.vect()[0], G, ctx) && point_on_object(D.vect()[1], G, ctx) ? 1 : 0);
    return gen(point_on_object(D, G, ctx));
  }
  if (A_line || B_line) return gen(0);
  if (is_line_geometry(C) || is_line_geometry(D)) raise_bad_argument_value(nullptr);
  return cmd_is_harmonic(args, ctx);
}

gen cmd_radical_axis(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_radical_axis, args);
  const vecteur& v = args.vect();
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(v, attrs, ctx);
  gen c1, R1, c2, R2;
  if (n == 4) {
    plane_circle_of(cmd_circle(argument_sequence({v[0], v[1]}), ctx), c1, R1, ctx);
    plane_circle_of(cmd_circle(argument_sequence({v[2], v[3]}), ctx), c2, R2, ctx);
  } else if (n == 2) {
    plane_circle_of(v[0], c1, R1, ctx);
    plane_circle_of(v[1], c2, R2, ctx);
  } else {
    raise_bad_argument_value(nullptr);
  }
  gen U, V;
  radical_axis_points(c1, R1, c2, R2, U, V, ctx);
  return with_options(cmd_line(argument_sequence({U, V}), ctx), attrs, n, v, ctx);
}

gen cmd_powerpc(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_powerpc, args);
  const vecteur& v = args.vect();
  gen c, R, P;
  circle_and_object(v, static_cast<int>(v.size()), c, R, P, ctx);
  if (!is_plane_point(P)) raise_bad_argument_value(nullptr);
  return cmd_non_recursive_normal(
      cmd_ratnormal(gen_sub(gen_squared_norm(gen_sub(c, P), ctx), gen_squared_norm(R, ctx))), ctx);
}

int circle_triple_bundle_test(const gen& c1, const gen& R1, const gen& c2, const gen& R2, const gen& c3,
                              const gen& R3, const eval_context* ctx) {
  if (geometric_vanishes(gen_sub(c1, c2), ctx)) return geometric_vanishes(gen_sub(c3, c1), ctx) ? 2 : 0;
  // In a pencil of distinct centres each centre has one circle: a third
  // circle about the first centre belongs when it is the first again.
  if (geometric_vanishes(gen_sub(c3, c1), ctx)) return same_circle(c1, R1, c3, R3, ctx) ? 1 : 0;
  if (!points_collinear(c1, c2, c3, ctx)) return 0;
  gen U12, V12, U13, V13;
  radical_axis_points(c1, R1, c2, R2, U12, V12, ctx);
  radical_axis_points(c1, R1, c3, R3, U13, V13, ctx);
  const gen L13 = gen_from_vecteur(vecteur_of2(U13, V13), VECT_LINE);
  return point_on_object(U12, L13, ctx) && point_on_object(V12, L13, ctx) ? 1 : 0;
}

gen cmd_is_harmonic_circle_bundle(const gen& args, const eval_context* ctx) {
  gen c1, R1;
  if (args.type != _VECT) {
    plane_circle_of(args, c1, R1, ctx);
    return gen(3);
  }
  const vecteur& v = args.vect();
  if (v.empty()) return gen_symbolic(fn_is_harmonic_circle_bundle, args);
  plane_circle_of(v[0], c1, R1, ctx);
  if (v.size() == 1) return gen(3);
  // The second circle: the first one that differs from the first.
  gen c2, R2;
  std::size_t k = 1;
  plane_circle_of(v[1], c2, R2, ctx);
  while (same_circle(c1, R1, c2, R2, ctx) && k + 1 < v.size()) plane_circle_of(v[++k], c2, R2, ctx);
  if (k + 1 == v.size()) {
    if (same_circle(c1, R1, c2, R2, ctx)) return gen(3);
    return gen(geometric_vanishes(gen_sub(c1, c2), ctx) ? 2 : 1);
  }
  int result = 0;
  for (std::size_t j = k + 1; j < v.size(); ++j) {
    gen c3, R3;
    plane_circle_of(v[j], c3, R3, ctx);
    result = circle_triple_bundle_test(c1, R1, c2, R2, c3, R3, ctx);
    if (result == 0) return gen(0);
  }
  return gen(result);
}

ZARN_STARTUP_CODE void register_polarity_commands() {
  static const unary_function_eval harmonic_conjugate_object(cmd_harmonic_conjugate, "harmonic_conjugate");
  fn_harmonic_conjugate = function_ref_register(&harmonic_conjugate_object, 0, 1);
  static const unary_function_eval harmonic_division_object(cmd_harmonic_division, "harmonic_division");
  fn_harmonic_division = function_ref_register(&harmonic_division_object, 1, 1);
  static const unary_function_eval is_harmonic_line_bundle_object(cmd_is_harmonic_line_bundle,
                                                                  "is_harmonic_line_bundle");
  fn_is_harmonic_line_bundle = function_ref_register(&is_harmonic_line_bundle_object, 0, 1);
  static const unary_function_eval pole_object(cmd_pole, "pole");
  fn_pole = function_ref_register(&pole_object, 0, 1);
  static const unary_function_eval polar_object(cmd_polar, "polar");
  fn_polar = function_ref_register(&polar_object, 0, 1);
  static const unary_function_eval reciprocation_object(cmd_reciprocation, "reciprocation");
  fn_reciprocation = function_ref_register(&reciprocation_object, 0, 1);
  static const unary_function_eval is_conjugate_object(cmd_is_conjugate, "is_conjugate");
  fn_is_conjugate = function_ref_register(&is_conjugate_object, 0, 1);
  static const unary_function_eval radical_axis_object(cmd_radical_axis, "radical_axis");
  fn_radical_axis = function_ref_register(&radical_axis_object, 0, 1);
  static const unary_function_eval powerpc_object(cmd_powerpc, "powerpc");
  fn_powerpc = function_ref_register(&powerpc_object, 0, 1);
  static const unary_function_eval is_harmonic_circle_bundle_object(cmd_is_harmonic_circle_bundle,
                                                                    "is_harmonic_circle_bundle");
  fn_is_harmonic_circle_bundle = function_ref_register(&is_harmonic_circle_bundle_object, 0, 1);
}

}  // namespace zarn
