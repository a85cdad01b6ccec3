#include "geometry/object_intersection.h"

#include <utility>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/parts.h"
#include "calculus/derive.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/command_table.h"
#include "elementary/sqrt_log_commands.h"
#include "geo3d/polyhedron_sections.h"
#include "geo3d/space_geometry.h"
#include "geo3d/space_intersections.h"
#include "geo3d/space_lines.h"
#include "geometry/distances.h"
#include "geometry/intersections.h"
#include "geometry/parametric_equations.h"
#include "geometry/points.h"
#include "geometry/tangents.h"
#include "normal/normal.h"
#include "plot/geometry_accessors.h"
#include "plot/geometric_tests.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "prog/command_table.h"
#include "session/context.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The one-element answer of a pair that no rule covers.
vecteur object_meet_unevaluated(const gen& G1, const gen& G2) {
  return {gen_symbolic(fn_inter, gen_from_vecteur(vecteur{G1, G2}))};
}

bool object_meet_is_node(const gen& G) {
  return G.type == _SYMB && (gen_is_symbolic_of(G, fn_circle) || gen_is_symbolic_of(G, fn_curve) ||
                             gen_is_symbolic_of(G, fn_hyperplan) || gen_is_symbolic_of(G, fn_hypersphere) ||
                             gen_is_symbolic_of(G, fn_hypersurface) || gen_is_symbolic_of(G, fn_pnt));
}

// A point of space: a list of subtype VECT_POINT of three coordinates, or
// the geometry of a graphic object that is a plain list of three
// coordinates none of which is complex.
bool object_meet_is_space_point(const gen& G, bool from_object) {
  if (G.type != _VECT || G.vect().size() != 3) return false;
  for (const gen& x : G.vect())
    if (x.type == _VECT || object_meet_is_node(x)) return false;
  if (G.subtype == VECT_POINT) return true;
  return from_object && G.subtype == VECT_LIST && !gen_contains_complex(G);
}

// A point of the plane: any value that is neither a list nor a geometry
// node (numbers and expressions read as x + i y).
bool object_meet_is_plane_point(const gen& G) { return G.type != _VECT && !object_meet_is_node(G); }

// The data of a geometry are numbers (no free names): coordinates,
// centres and radii, normals and points.
bool object_meet_numeric(const gen& G, const eval_context* ctx) {
  if (G.type == _VECT) {
    for (const gen& x : G.vect())
      if (!object_meet_numeric(x, ctx)) return false;
    return true;
  }
  if (gen_is_symbolic_of(G, fn_circle) || gen_is_symbolic_of(G, fn_hypersphere)) {
    gen centre, radius;
    return circle_center_radius(G, centre, radius, false, ctx) && object_meet_numeric(centre, ctx) &&
           object_meet_numeric(radius, ctx);
  }
  if (gen_is_symbolic_of(G, fn_hyperplan)) return object_meet_numeric(G.symb().argument, ctx);
  // A curve binds its own parameter.
  if (gen_is_symbolic_of(G, fn_curve)) return true;
  if (G.type == _SYMB && object_meet_is_node(G)) return false;
  return has_numeric_value(G, ctx);
}

// A point P (geometry) against another object G.
vecteur object_meet_point(const gen& P, const gen& G, const gen& G1, const gen& G2, const eval_context* ctx) {
  const bool point_other = object_meet_is_plane_point(G) || object_meet_is_space_point(G, true);
  const bool testable =
      !point_other && (G.type == _VECT || gen_is_symbolic_of(G, fn_circle) || gen_is_symbolic_of(G, fn_hypersphere) ||
                       gen_is_symbolic_of(G, fn_hyperplan) || gen_is_symbolic_of(G, fn_curve));
  if (!testable) return object_meet_unevaluated(G1, G2);
  if (G.type == _VECT && G.subtype == VECT_POLYEDRE) {
    // On the surface of the solid: in one of its faces.
    if (!object_meet_numeric(P, ctx) || !object_meet_numeric(G, ctx)) return object_meet_unevaluated(G1, G2);
    if (inter_polyhedron(G.vect(), P, ctx).empty()) return {};
    return {pnt_make_session_default(P, ctx)};
  }
  if (point_on_object(P, G, ctx)) return {pnt_make_session_default(P, ctx)};
  if (object_meet_numeric(P, ctx) && object_meet_numeric(G, ctx)) return {};
  return object_meet_unevaluated(G1, G2);
}

// A two-point object or a circle as a curve; a half-line runs over [0,
// +infinity), not over [0, 1].
gen object_meet_as_curve(const gen& G, const eval_context* ctx) {
  if (G.type == _VECT && G.vect().size() == 2) {
    gen curve = line2curve(G);
    if (G.subtype == VECT_HALFLINE) {
      vecteur parts = curve.symb().argument.vect();
      vecteur record = parts[0].vect();
      record[3] = const_plus_infinity;
      parts[0] = gen_from_vecteur(record, parts[0].subtype);
      curve = gen_symbolic(fn_curve, gen_from_vecteur(parts, curve.symb().argument.subtype));
    }
    return curve;
  }
  if (gen_is_symbolic_of(G, fn_circle)) return circle2curve(G, ctx);
  return G;
}

// A curve object as an unbounded curve: its parameter range is the range
// it was drawn over, not an end of the object (a parabola is drawn for t
// in -4 .. 4, an ellipse for t in 0 .. 2 pi, a curve without a range over
// the window's), so the range of its record becomes -infinity ..
// +infinity for the meeting, and a point whose parameter lies beyond the
// drawn range is kept (inter(line(y = 3 x - 1), parabola(0, 1)) lost the
// point at x = 6 + 4 sqrt(2), the line and the ellipse(-4, 4, 5) the point
// at a negative angle). Segments and half-lines keep their ends, and arcs
// their angles.
gen object_meet_whole_curve(const gen& G) {
  if (!gen_is_symbolic_of(G, fn_curve)) return G;
  const gen& arguments = G.symb().argument;
  if (arguments.type != _VECT || arguments.vect().empty()) return G;
  const gen& K = arguments.vect()[0];
  if (K.type != _VECT || K.vect().size() < 4) return G;
  vecteur record = K.vect();
  record[2] = const_minus_infinity;
  record[3] = const_plus_infinity;
  vecteur parts = arguments.vect();
  parts[0] = gen_from_vecteur(record, K.subtype);
  return gen_symbolic(fn_curve, gen_from_vecteur(parts, arguments.subtype));
}

// The parametrisation [expression, parameter, ...] of a curve node.
const vecteur& object_meet_curve_record(const gen& curve) {
  const gen& arguments = curve.symb().argument;
  if (arguments.type != _VECT || arguments.vect().empty()) raise_bad_argument_value(nullptr);
  const gen& K = arguments.vect()[0];
  if (K.type != _VECT || K.vect().size() < 2 || K.vect()[1].type != _IDNT) raise_bad_argument_value(nullptr);
  return K.vect();
}

// One side of a curve-curve meeting: the curve, the object it was made of,
// and its expression in a fresh parameter.
struct object_meet_side {
  gen curve, original, expression, parameter, x, y;
};

object_meet_side object_meet_make_side(const gen& curve, const gen& original, const char* name,
                                       const eval_context* ctx) {
  const vecteur& K = object_meet_curve_record(curve);
  object_meet_side side;
  side.curve = curve;
  side.original = original;
  side.parameter = gen_from_identifier(identifier_from_string(name));
  side.expression = subst(K[0], K[1], side.parameter, false, ctx);
  side.x = gen_re(side.expression, ctx);
  subst_as_real(side.x, side.parameter, ctx);
  side.y = gen_im(side.expression, ctx);
  subst_as_real(side.y, side.parameter, ctx);
  return side;
}

// A circle node that is an arc, not a full turn.
bool object_meet_is_arc(const gen& G, const eval_context* ctx) {
  if (!gen_is_symbolic_of(G, fn_circle)) return false;
  const gen& arguments = G.symb().argument;
  return arguments.type == _VECT && arguments.vect().size() >= 3 &&
         !geometric_vanishes(gen_sub(gen_sub(arguments.vect()[2], arguments.vect()[1]), const_two_pi), ctx);
}

// The points found on the circles through which an arc passes, kept when
// they lie on the arcs themselves.
vecteur object_meet_on_arcs(const vecteur& found, const gen& G1, const gen& G2, const eval_context* ctx) {
  const bool arc1 = object_meet_is_arc(G1, ctx), arc2 = object_meet_is_arc(G2, ctx);
  if (!arc1 && !arc2) return found;
  vecteur kept;
  for (const gen& g : found) {
    const gen P = pnt_geometry(g);
    if (P.type == _VECT || object_meet_is_node(P) ||
        ((!arc1 || point_on_object(P, G1, ctx)) && (!arc2 || point_on_object(P, G2, ctx))))
      kept.push_back(g);
  }
  return kept;
}

// The value t of a side's parameter lies on the object: within the range
// of a curve; a full circle takes every angle; an arc by the membership
// test of the point.
bool object_meet_side_keeps(const object_meet_side& side, const gen& t, const gen& point, const eval_context* ctx) {
  if (gen_is_symbolic_of(side.original, fn_circle))
    return !object_meet_is_arc(side.original, ctx) || point_on_object(point, side.original, ctx);
  return curve_parameter_within_range(side.curve, cmd_ratnormal(t), ctx);
}

// Two space curves: the system of their three coordinates in both
// parameters.
vecteur object_meet_space_curves(const object_meet_side& first, const object_meet_side& second, const gen& C1,
                                 const gen& C2, const eval_context* ctx) {
  const gen difference = gen_sub(first.expression, second.expression);
  if (first.expression.type != _VECT || second.expression.type != _VECT || difference.type != _VECT ||
      difference.vect().size() != 3)
    raise_bad_argument_value(ctx);
  vecteur found;
  const gen unknowns = gen_from_vecteur(vecteur{first.parameter, second.parameter});
  for (const gen& solution : solve_equations(difference, unknowns, 0, ctx)) {
    if (solution.type != _VECT || solution.vect().size() != 2) continue;
    const gen &p = solution.vect()[0], &q = solution.vect()[1];
    // A free parameter left: the curves share an arc.
    if (gen_contains_identifier(p, first.parameter) || gen_contains_identifier(p, second.parameter) ||
        gen_contains_identifier(q, first.parameter) || gen_contains_identifier(q, second.parameter))
      return object_meet_unevaluated(C1, C2);
    if (!curve_parameter_within_range(first.curve, cmd_ratnormal(p), ctx) ||
        !curve_parameter_within_range(second.curve, cmd_ratnormal(q), ctx))
      continue;
    found.push_back(cmd_point(cmd_ratnormal(subst(second.expression, second.parameter, q, false, ctx)), ctx));
  }
  return found;
}

// A plane curve Z0 + Z1 C + Z2 S with C = cos t, S = sin t (an ellipse)
// or C = cosh t, S = sinh t (a branch of a hyperbola, where C > 0).
struct object_meet_conic_form {
  gen z0, z1, z2;
  bool hyperbolic = false;
};

// e with cos(t), sin(t) (or cosh(t), sinh(t)) replaced by C and S; false
// when t is left elsewhere or the two kinds mix.
bool object_meet_replace_trig(const gen& e, const gen& t, const gen& C, const gen& S, int& kind, gen& out) {
  if (e.type == _SYMB) {
    const symbolic_node& node = e.symb();
    const bool circular = node.operation == fn_cos || node.operation == fn_sin;
    const bool hyperbolic = node.operation == fn_cosh || node.operation == fn_sinh;
    if ((circular || hyperbolic) && gen_equal(node.argument, t)) {
      const int k = circular ? 1 : 2;
      if (kind != 0 && kind != k) return false;
      kind = k;
      out = node.operation == fn_cos || node.operation == fn_cosh ? C : S;
      return true;
    }
    gen argument;
    if (!object_meet_replace_trig(node.argument, t, C, S, kind, argument)) return false;
    out = gen_symbolic(node.operation, argument);
    return true;
  }
  if (e.type == _VECT) {
    vecteur v;
    for (const gen& x : e.vect()) {
      gen y;
      if (!object_meet_replace_trig(x, t, C, S, kind, y)) return false;
      v.push_back(y);
    }
    out = gen_from_vecteur(v, e.subtype);
    return true;
  }
  if (gen_equal(e, t)) return false;
  out = e;
  return true;
}

// The expression of a plane curve in its parameter t as Z0 + Z1 C + Z2 S.
bool object_meet_read_conic_form(const gen& expression, const gen& t, object_meet_conic_form& f,
                                 const eval_context* ctx) {
  const gen C = gen_from_identifier(identifier_from_string(" C"));
  const gen S = gen_from_identifier(identifier_from_string(" S"));
  int kind = 0;
  gen e;
  if (!object_meet_replace_trig(expression, t, C, S, kind, e) || kind == 0) return false;
  e = gen_eval(e, 1, ctx);
  if (gen_contains_identifier(e, t)) return false;
  const gen z1 = derive_wrt(e, C, ctx), z2 = derive_wrt(e, S, ctx);
  // Affine in C and S: the derivatives are free of both.
  for (const gen& d : {z1, z2})
    if (gen_contains_identifier(d, C) || gen_contains_identifier(d, S)) return false;
  f.z0 = subst(subst(e, C, gen(0), false, ctx), S, gen(0), false, ctx);
  f.z1 = z1;
  f.z2 = z2;
  f.hyperbolic = kind == 2;
  return true;
}

// A line, segment or half-line [A, B] against a curve of conic form. The
// line's equation Im((Z - A) conj(B - A)) = 0 is alpha C + beta S + gamma
// = 0, solved with C^2 + S^2 = 1 (C^2 - S^2 = 1 and C > 0 on a hyperbola's
// branch) by the quadratic formula: the points are exact with one square
// root, where solving the trigonometric equation for t left nested
// arctangents whose simplification took most of a minute (the line
// y = x + 1 against ellipse(0, 2 + i, 4)). False, for the general method,
// when a sign cannot be decided.
bool object_meet_line_conic(const gen& line, const object_meet_conic_form& f, vecteur& found,
                            const eval_context* ctx) {
  const gen &A = line.vect().front(), &B = line.vect().back();
  const gen D = gen_conj(gen_sub(B, A), ctx);
  const auto part = [&](const gen& z) { return simplify_core(gen_im(gen_mul(z, D), ctx), ctx); };
  const gen alpha = part(f.z1), beta = part(f.z2), gamma = part(gen_sub(f.z0, A));
  const auto zero = [&](const gen& g) { return gen_is_zero(simplify_core(g, ctx)); };
  const auto positive = [&](const gen& g) { return gen_is_strictly_positive(simplify_core(g, ctx), ctx); };
  const auto negative = [&](const gen& g) { return gen_is_strictly_positive(simplify_core(gen_neg(g), ctx), ctx); };
  // The (C, S) pairs found.
  std::vector<std::pair<gen, gen>> roots;
  if (!f.hyperbolic) {
    const gen r2 = simplify_core(gen_add(gen_mul(alpha, alpha), gen_mul(beta, beta)), ctx);
    if (zero(r2)) return false;
    const gen disc = simplify_core(gen_sub(r2, gen_mul(gamma, gamma)), ctx);
    if (negative(disc)) {
      found.clear();
      return true;
    }
    const bool tangent = zero(disc);
    if (!tangent && !positive(disc)) return false;
    const gen root = tangent ? gen(0) : cmd_sqrt(disc, ctx);
    for (int sign : tangent ? std::vector<int>{1} : std::vector<int>{1, -1}) {
      const gen w = gen_mul(gen(sign), root);
      roots.emplace_back(gen_div(gen_sub(gen_mul(beta, w), gen_mul(alpha, gamma)), r2),
                         gen_div(gen_neg(gen_add(gen_mul(alpha, w), gen_mul(beta, gamma))), r2));
    }
  } else {
    std::vector<gen> cs;
    if (zero(beta)) {
      if (zero(alpha)) return false;
      cs.push_back(gen_div(gen_neg(gamma), alpha));
    } else {
      // S = -(gamma + alpha C)/beta and C^2 - S^2 = 1:
      // (beta^2 - alpha^2) C^2 - 2 alpha gamma C - (gamma^2 + beta^2) = 0.
      const gen a2 = simplify_core(gen_sub(gen_mul(beta, beta), gen_mul(alpha, alpha)), ctx);
      const gen a1 = gen_mul(gen(-2), gen_mul(alpha, gamma));
      const gen a0 = gen_neg(gen_add(gen_mul(gamma, gamma), gen_mul(beta, beta)));
      if (zero(a2)) {
        if (zero(a1)) return false;
        cs.push_back(gen_div(gen_neg(a0), a1));
      } else {
        const gen disc = simplify_core(gen_sub(gen_mul(a1, a1), gen_mul(gen(4), gen_mul(a2, a0))), ctx);
        if (negative(disc)) {
          found.clear();
          return true;
        }
        const bool tangent = zero(disc);
        if (!tangent && !positive(disc)) return false;
        const gen root = tangent ? gen(0) : cmd_sqrt(disc, ctx);
        for (int sign : tangent ? std::vector<int>{1} : std::vector<int>{1, -1})
          cs.push_back(gen_div(gen_add(gen_neg(a1), gen_mul(gen(sign), root)), gen_mul(gen(2), a2)));
      }
    }
    for (const gen& c : cs) {
      const gen cn = simplify_core(c, ctx);
      // On the branch: C = cosh t >= 1.
      if (negative(gen_sub(cn, gen(1)))) continue;
      if (!zero(gen_sub(cn, gen(1))) && !positive(gen_sub(cn, gen(1)))) return false;
      if (zero(beta)) {
        const gen s = cmd_sqrt(simplify_core(gen_sub(gen_mul(cn, cn), gen(1)), ctx), ctx);
        roots.emplace_back(cn, s);
        if (!zero(s)) roots.emplace_back(cn, gen_neg(s));
      } else {
        roots.emplace_back(cn, gen_div(gen_neg(gen_add(gamma, gen_mul(alpha, cn))), beta));
      }
    }
  }
  vecteur points;
  for (const auto& [c, s] : roots) {
    const gen z = gen_add(f.z0, gen_add(gen_mul(f.z1, c), gen_mul(f.z2, s)));
    const gen x = simplify_core(gen_re(z, ctx), ctx), y = simplify_core(gen_im(z, ctx), ctx);
    points.push_back(pnt_make_session_default(cmd_ratnormal(gen_add(x, gen_mul(imaginary_unit, y))), ctx));
  }
  found = filter_points_by_line_kind(A, B, line.subtype, points, ctx);
  return true;
}

// Two plane curves: solve x1 = x2 for one parameter, put the solutions
// into y1 = y2 and solve for the other.
vecteur object_meet_curves(const gen& C1, const gen& O1, const gen& C2, const gen& O2, const eval_context* ctx) {
  // A straight object against an ellipse or a branch of a hyperbola.
  for (int side = 0; side < 2; ++side) {
    const gen& L = side == 0 ? O1 : O2;
    const gen& K = side == 0 ? C2 : C1;
    const gen& other = side == 0 ? O2 : O1;
    if (L.type != _VECT || L.vect().size() != 2 || L.vect().front().type == _VECT ||
        gen_is_symbolic_of(other, fn_circle))
      continue;
    const vecteur& record = object_meet_curve_record(K);
    object_meet_conic_form f;
    vecteur found;
    if (object_meet_read_conic_form(record[0], record[1], f, ctx) && object_meet_line_conic(L, f, found, ctx))
      return found;
  }
  object_meet_side first = object_meet_make_side(C1, O1, " p", ctx);
  object_meet_side second = object_meet_make_side(C2, O2, " q", ctx);
  if (first.expression.type == _VECT || second.expression.type == _VECT)
    return object_meet_space_curves(first, second, C1, C2, ctx);
  const gen dx = gen_sub(first.x, second.x);
  vecteur S = solve_for_identifier(dx, first.parameter, 0, ctx);
  if (S.empty()) {
    S = solve_for_identifier(dx, second.parameter, 0, ctx);
    std::swap(first, second);
  }
  const gen dy = gen_sub(second.y, first.y);
  vecteur found;
  for (const gen& s : S) {
    const gen e = subst(dy, first.parameter, s, false, ctx);
    // The curves share an arc: no finite list of points.
    if (geometric_vanishes(e, ctx)) return object_meet_unevaluated(C1, C2);
    for (const gen& u : solve_for_identifier(e, second.parameter, 0, ctx)) {
      const gen x = simplify_core(subst(second.x, second.parameter, u, false, ctx), ctx);
      const gen y = simplify_core(subst(second.y, second.parameter, u, false, ctx), ctx);
      const gen point = cmd_ratnormal(gen_add(x, gen_mul(imaginary_unit, y)));
      const gen t = subst(s, second.parameter, u, false, ctx);
      if (!object_meet_side_keeps(second, u, point, ctx) || !object_meet_side_keeps(first, t, point, ctx)) continue;
      found.push_back(pnt_make_session_default(point, ctx));
    }
  }
  return found;
}

bool object_meet_is_circle(const gen& G) { return gen_is_symbolic_of(G, fn_circle); }
bool object_meet_is_sphere(const gen& G) { return gen_is_symbolic_of(G, fn_hypersphere); }
bool object_meet_is_plane(const gen& G) { return gen_is_symbolic_of(G, fn_hyperplan); }
bool object_meet_is_polyhedron(const gen& G) { return G.type == _VECT && G.subtype == VECT_POLYEDRE; }

// Two two-point objects [A, B] and [C, D].
vecteur object_meet_two_points(const gen& G1, const gen& G2, const eval_context* ctx) {
  const gen &A = G1.vect().front(), &B = G1.vect().back();
  const gen &C = G2.vect().front(), &D = G2.vect().back();
  const gen u = gen_sub(B, A), v = gen_sub(D, C);
  const bool space1 = u.type == _VECT, space2 = v.type == _VECT;
  if (space1 != space2) raise_bad_argument_value(ctx);
  if (space1) {
    if (u.vect().size() != 3 || v.vect().size() != 3) raise_bad_argument_value(ctx);
    return lines3d_intersection(A, B, C, D, G1.subtype, G2.subtype, ctx);
  }
  return line_line_intersection(A, B, C, D, G1.subtype, G2.subtype, ctx);
}

// The conversions to curves and surfaces and the meetings of those.
vecteur object_meet_curves_surfaces(const gen& a, const gen& b, gen G1, gen G2, const eval_context* ctx) {
  const gen O1 = G1, O2 = G2;
  G1 = object_meet_as_curve(object_meet_whole_curve(G1), ctx);
  G2 = object_meet_as_curve(object_meet_whole_curve(G2), ctx);
  if (object_meet_is_plane(G1)) {
    if (object_meet_is_plane(G2)) return inter_plane_plane(G1, G2, ctx);
    if (object_meet_is_sphere(G2)) return inter_plane_sphere(G1, G2, ctx);
    return geo_intersection(b, a, ctx);
  }
  if (object_meet_is_plane(G2)) {
    if (object_meet_is_sphere(G1)) return inter_plane_sphere(G2, G1, ctx);
    G2 = hyperplan_to_hypersurface(G2);
  }
  if (object_meet_is_sphere(G1)) G1 = hypersphere_to_hypersurface(G1);
  if (object_meet_is_sphere(G2)) G2 = hypersphere_to_hypersurface(G2);
  const bool surface1 = gen_is_symbolic_of(G1, fn_hypersurface), surface2 = gen_is_symbolic_of(G2, fn_hypersurface);
  const bool curve1 = gen_is_symbolic_of(G1, fn_curve), curve2 = gen_is_symbolic_of(G2, fn_curve);
  if (surface1 && curve2) return inter_surface_curve(G1, G2, ctx);
  if (surface2 && curve1) return inter_surface_curve(G2, G1, ctx);
  if (surface1 && surface2) return inter_surface_surface(G1, G2, ctx);
  if (curve1 && curve2) {
    object_meet_curve_record(G1);
    object_meet_curve_record(G2);
    try {
      return object_meet_curves(G1, O1, G2, O2, ctx);
    } catch (const std::runtime_error&) {
      return object_meet_unevaluated(G1, G2);
    }
  }
  return object_meet_unevaluated(G1, G2);
}

}  // namespace

vecteur polygon_edges_intersection(const vecteur& vertices, const gen& other, const eval_context* ctx) {
  vecteur found;
  for (std::size_t k = 1; k < vertices.size(); ++k) {
    const gen edge = pnt_make_default(gen_from_vecteur(vecteur{vertices[k - 1], vertices[k]}, VECT_GROUP), ctx);
    for (const gen& g : geo_intersection(edge, other, ctx)) {
      if (vecteur_position(found, g) != 0) continue;
      // The same point reached in two forms (a vertex shared by two edges).
      const gen P = pnt_geometry(g);
      bool known = false;
      if (P.type != _SYMB || !object_meet_is_node(P))
        for (const gen& f : found) {
          const gen Q = pnt_geometry(f);
          if ((Q.type == _VECT) == (P.type == _VECT) && (Q.type != _VECT || Q.vect().size() == P.vect().size()) &&
              !(Q.type == _SYMB && object_meet_is_node(Q)) && geometric_vanishes(gen_sub(P, Q), ctx)) {
            known = true;
            break;
          }
        }
      if (!known) found.push_back(g);
    }
  }
  // A point on a common part found on another edge (a segment along an
  // edge and the ends it shares with the next edges) is that part's.
  vecteur kept;
  for (const gen& g : found) {
    const gen P = pnt_geometry(g);
    bool covered = false;
    if (!(P.type == _VECT && P.vect().size() == 2) && !(P.type == _SYMB && object_meet_is_node(P)))
      for (const gen& f : found) {
        const gen Q = pnt_geometry(f);
        if (Q.type == _VECT && Q.vect().size() == 2 && point_on_object(P, Q, ctx)) {
          covered = true;
          break;
        }
      }
    if (!covered) kept.push_back(g);
  }
  return kept;
}

vecteur geo_intersection(const gen& a, const gen& b, const eval_context* ctx) {
  // A bare point of space, line, half-line, vector or polyhedron is one
  // object, not a list of its parts.
  const auto one_object = [](const gen& g) {
    return object_meet_is_space_point(g, false) ||
           (g.type == _VECT && (g.subtype == VECT_LINE || g.subtype == VECT_HALFLINE || g.subtype == VECT_VECTOR ||
                                g.subtype == VECT_POLYEDRE));
  };
  const bool a_point = one_object(a), b_point = one_object(b);
  if (a.type == _VECT && !a_point) {
    if (b.type != _VECT || b_point) return geo_intersection(b, a, ctx);
    vecteur found;
    for (const gen& e : a.vect())
      for (const gen& g : geo_intersection(e, b, ctx)) found.push_back(g);
    return found;
  }
  if (b.type == _VECT && !b_point) {
    vecteur found;
    for (const gen& e : b.vect())
      for (const gen& g : geo_intersection(a, e, ctx)) found.push_back(g);
    return found;
  }
  const gen G1 = pnt_geometry(a), G2 = pnt_geometry(b);
  const bool point1 =
      object_meet_is_plane_point(G1) || object_meet_is_space_point(G1, G1.type == _VECT && a.type != _VECT);
  const bool point2 =
      object_meet_is_plane_point(G2) || object_meet_is_space_point(G2, G2.type == _VECT && b.type != _VECT);
  if (point1 && point2) return object_meet_unevaluated(G1, G2);
  if (point1) return object_meet_point(G1, G2, G1, G2, ctx);
  if (point2) return object_meet_point(G2, G1, G1, G2, ctx);
  const bool round1 = object_meet_is_circle(G1) || object_meet_is_sphere(G1);
  const bool round2 = object_meet_is_circle(G2) || object_meet_is_sphere(G2);
  if (G1.type == _VECT && G1.vect().size() >= 2) {
    if (object_meet_is_polyhedron(G1)) return inter_polyhedron(G1.vect(), b, ctx);
    if (G1.vect().size() > 2) return polygon_edges_intersection(G1.vect(), b, ctx);
    if (object_meet_is_polyhedron(G2)) return inter_polyhedron(G2.vect(), a, ctx);
    if (G2.type == _VECT && G2.vect().size() > 2) return polygon_edges_intersection(G2.vect(), a, ctx);
    if (G2.type == _VECT && G2.vect().size() == 2) return object_meet_two_points(G1, G2, ctx);
    if (round2) return object_meet_on_arcs(line_circle_intersection(G1, G2, ctx), G1, G2, ctx);
    if (object_meet_is_plane(G2)) return line_plane_intersection(G1, G2, ctx);
    return object_meet_curves_surfaces(a, b, G1, G2, ctx);
  }
  if (G1.type == _VECT && object_meet_is_polyhedron(G1)) return inter_polyhedron(G1.vect(), b, ctx);
  if (G2.type == _VECT) {
    if (object_meet_is_polyhedron(G2)) return inter_polyhedron(G2.vect(), a, ctx);
    if (G2.vect().size() > 2) return polygon_edges_intersection(G2.vect(), a, ctx);
    if (G2.vect().size() == 2) {
      if (object_meet_is_plane(G1)) return line_plane_intersection(G2, G1, ctx);
      if (round1) return object_meet_on_arcs(line_circle_intersection(G2, G1, ctx), G1, G2, ctx);
      return object_meet_curves_surfaces(a, b, G1, G2, ctx);
    }
  }
  if (object_meet_is_circle(G1) && object_meet_is_circle(G2)) {
    gen c1, r1, c2, r2;
    circle_center_radius(G1, c1, r1, false, ctx);
    circle_center_radius(G2, c2, r2, false, ctx);
    return object_meet_on_arcs(
        circle_circle_intersection(c1, gen_squared_norm(r1, ctx), c2, gen_squared_norm(r2, ctx), true, ctx), G1, G2,
        ctx);
  }
  if (object_meet_is_sphere(G1) && object_meet_is_sphere(G2)) {
    gen c1, r1, c2, r2;
    circle_center_radius(G1, c1, r1, false, ctx);
    circle_center_radius(G2, c2, r2, false, ctx);
    return circle_circle_intersection(c1, gen_squared_norm(r1, ctx), c2, gen_squared_norm(r2, ctx), false, ctx);
  }
  return object_meet_curves_surfaces(a, b, G1, G2, ctx);
}

}  // namespace zarn
