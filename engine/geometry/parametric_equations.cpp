#include "geometry/parametric_equations.h"
#include "platform/startup_code.h"

#include <cmath>

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/index.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/trig_commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/geometric_tests.h"
#include "geometry/geometry_accessors.h"
#include "geometry/points_on_objects.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

function_ref is_element_ref;

bool vanishes(const gen& g, const eval_context* ctx) { return gen_is_zero(simplify_core(g, ctx)); }

bool is_graphic_object(const gen& g) { return gen_is_symbolic_of(g, fn_pnt); }

}  // namespace

gen cmd_parameq(const gen& args, const eval_context* ctx) {
  gen object = args;
  gen first = letter_gen('t');
  gen second;
  int n = 1;
  if (args.type == _VECT) {
    const vecteur& elements = args.vect();
    if (elements.size() < 2) raise_bad_argument_value(nullptr);
    // The group [object, named points] of the naming forms.
    if (is_graphic_object(elements[1])) return cmd_parameq(elements[0], ctx);
    object = elements[0];
    first = elements[1];
    n = static_cast<int>(elements.size());
    if (n >= 3) second = elements[2];
  }
  gen g = pnt_geometry(object);
  if (gen_is_symbolic_of(g, fn_hypersurface)) {
    const gen& a = g.symb().argument;
    if (a.type == _VECT && a.vect().size() == 3 && a.vect()[0].type == _VECT && !a.vect()[0].vect().empty())
      return a.vect()[0].vect()[0];
    return symbol_undef;
  }
  const bool sphere = gen_is_symbolic_of(g, fn_hypersphere), plane = gen_is_symbolic_of(g, fn_hyperplan);
  if (!sphere && !plane) {
    if (n == 1) purge_check_t(ctx);
    if (gen_is_symbolic_of(g, fn_circle))
      g = circle2curve(g, ctx);
    else if (g.type == _VECT)
      g = line2curve(g);
    if (g.type != _SYMB) return g;
    if (gen_is_symbolic_of(g, fn_curve)) {
      const gen& a = g.symb().argument;
      const gen& p = a.type == _VECT && !a.vect().empty() ? a.vect()[0] : a;
      if (p.type != _VECT || p.vect().size() < 2) raise_bad_argument_value(nullptr);
      gen e = subst(p.vect()[0], p.vect()[1], first, false, ctx);
      if (e.type == _VECT) e = gen_with_subtype(e, VECT_LIST);
      return e;
    }
    return g;
  }
  if (n < 2) {
    purge_check_u(ctx);
    first = letter_gen('u');
  }
  if (n < 3) {
    purge_check_v(ctx);
    second = letter_gen('v');
  }
  if (sphere) {
    gen centre, radius;
    if (!circle_center_radius(g, centre, radius, false, ctx) || centre.type != _VECT)
      raise_bad_argument_value(nullptr);
    if (centre.vect().size() != 3) raise_invalid_dimension(nullptr);
    const gen cu = cmd_cos(first, ctx);
    const vecteur offset{gen_mul(radius, gen_mul(cu, cmd_cos(second, ctx))),
                         gen_mul(radius, gen_mul(cu, cmd_sin(second, ctx))), gen_mul(radius, cmd_sin(first, ctx))};
    return gen_add(gen_with_subtype(centre, VECT_LIST), gen_from_vecteur(offset));
  }
  vecteur normal, point, U, V;
  hyperplan_parts(g, normal, point);
  plane_basis_from_normal(gen_from_vecteur(normal), U, V);
  return gen_add(gen_add(gen_mul(first, gen_from_vecteur(U)), gen_mul(second, gen_from_vecteur(V))),
                 gen_from_vecteur(point));
}

namespace {

// P on the two-point object [A, B] of the given kind, within its extent: a
// segment or vector from A to B, a half-line from A through B, a line
// without bounds. A degenerate object [A, A] holds A only.
bool point_on_two_point(const gen& P, const gen& A, const gen& B, short kind, const eval_context* ctx) {
  const gen AB = gen_sub(B, A);
  if (vanishes(AB, ctx)) return vanishes(gen_sub(P, A), ctx);
  if (!points_collinear(A, B, P, ctx)) return false;
  if (kind == VECT_LINE) return true;
  const gen t = simplify_core(line_projection_parameter(A, B, P, ctx), ctx);
  if (!gen_is_positive(t, ctx)) return false;
  if (kind == VECT_HALFLINE) return true;
  return gen_is_positive(simplify_core(gen_sub(gen(1), t), ctx), ctx);
}

// P, known to be on the circle, within the angles of the arc circle(
// [diameter, a0, a1]) (a0 at a1 counter-clockwise when a1 > a0, clockwise
// otherwise). The angle of P is measured numerically, from the diameter's
// second point; a turn or more is the whole circle.
bool point_within_arc(const gen& P, const gen& arguments, const gen& centre, const gen& radius,
                      const eval_context* ctx) {
  if (arguments.type != _VECT || arguments.vect().size() < 3) return true;
  const gen a0 = gen_evalf_double(arguments.vect()[1], 1, ctx), a1 = gen_evalf_double(arguments.vect()[2], 1, ctx);
  if (a0.type != _DOUBLE_ || a1.type != _DOUBLE_) return false;
  const double two_pi = 2 * M_PI, tolerance = 1e-9;
  const double span = a1.dbl - a0.dbl;
  if (std::fabs(span) >= two_pi - tolerance) return true;
  const gen theta = gen_evalf_double(cmd_arg(gen_div(gen_sub(P, centre), radius), ctx), 1, ctx);
  if (theta.type != _DOUBLE_) return false;
  double d = span >= 0 ? theta.dbl - a0.dbl : a0.dbl - theta.dbl;
  d -= two_pi * std::floor(d / two_pi);
  return d <= std::fabs(span) + tolerance || d >= two_pi - tolerance;
}

}  // namespace

int point_on_object(const gen& point, const gen& object, const eval_context* ctx) {
  const gen P = pnt_geometry(point);
  const gen O = pnt_geometry(object);
  if (O.type == _VECT && O.subtype <= VECT_SET) {
    // gen_equal compares values; an element that is a graphic object is
    // compared by its geometry, as the point is.
    const vecteur& items = O.vect();
    for (std::size_t k = 0; k < items.size(); ++k)
      if (gen_equal(P, items[k]) || (is_graphic_object(items[k]) && gen_equal(P, pnt_geometry(items[k]))))
        return static_cast<int>(k) + 1;
    return 0;
  }
  if (gen_is_symbolic_of(O, fn_circle)) {
    const gen& arguments = O.symb().argument;
    const gen diameter = pnt_geometry(arguments.type == _VECT && !arguments.vect().empty() ? arguments.vect()[0]
                                                                                       : arguments);
    if (diameter.type != _VECT || diameter.vect().size() != 2) return 0;
    const gen& A = diameter.vect()[0];
    const gen& B = diameter.vect()[1];
    // The angle in a semicircle: P sees the diameter at a right angle (or
    // is one of its ends).
    if (!vanishes(gen_sub(P, A), ctx) && !vanishes(gen_sub(P, B), ctx) &&
        !directions_perpendicular(gen_sub(P, A), gen_sub(P, B), ctx))
      return 0;
    gen centre, radius;
    if (!circle_center_radius(O, centre, radius, false, ctx)) return 0;
    return point_within_arc(P, arguments, centre, radius, ctx) ? 1 : 0;
  }
  if (gen_is_symbolic_of(O, fn_hypersphere)) {
    gen centre, radius;
    if (!circle_center_radius(O, centre, radius, false, ctx)) return 0;
    const gen d = gen_sub(P, centre);
    if ((d.type == _VECT) != (centre.type == _VECT)) return 0;
    return vanishes(gen_sub(gen_squared_norm(d, ctx), gen_mul(radius, radius)), ctx) ? 1 : 0;
  }
  if (gen_is_symbolic_of(O, fn_hyperplan)) {
    if (P.type != _VECT || P.vect().size() != 3) return 0;
    vecteur normal, Q;
    hyperplan_parts(O, normal, Q);
    return vanishes(gen_geometric_dot(gen_sub(P, gen_from_vecteur(Q)), gen_from_vecteur(normal), ctx), ctx) ? 1 : 0;
  }
  if (gen_is_symbolic_of(O, fn_curve)) {
    gen t;
    return curve_parameter_of_point(O, P, t, ctx) ? 1 : 0;
  }
  if (gen_is_symbolic_of(O, fn_hypersurface)) {
    // A point of space is on a surface whose equation in its three
    // variables vanishes there; a surface without an equation (a map that
    // is not affine drops it) decides nothing.
    const gen& arguments = O.symb().argument;
    if (P.type != _VECT || P.vect().size() != 3 || arguments.type != _VECT || arguments.vect().size() < 3) return 0;
    gen equation = arguments.vect()[1];
    const gen& variables = arguments.vect()[2];
    if (gen_is_undef(equation) || variables.type != _VECT || variables.vect().size() != 3) return 0;
    if (gen_is_symbolic_of(equation, fn_equal) && is_pair(equation.symb().argument))
      equation = gen_sub(equation.symb().argument.vect()[0], equation.symb().argument.vect()[1]);
    return vanishes(subst_vecteur(equation, variables.vect(), P.vect(), false, ctx), ctx) ? 1 : 0;
  }
  // A point of the plane (a number) is on no object of space (lists of
  // coordinates), nor a point of space on one of the plane: taken
  // together, the number went into every coordinate.
  if (O.type == _VECT && !O.vect().empty() && (P.type == _VECT) != (O.vect()[0].type == _VECT)) return 0;
  if (O.type == _VECT && O.vect().size() == 2)
    return point_on_two_point(P, O.vect()[0], O.vect()[1], O.subtype, ctx) ? 1 : 0;
  if (O.type == _VECT && O.subtype == VECT_GROUP && O.vect().size() > 2) {
    // A polygon (its first vertex repeated last) or a polyline: its sides.
    const vecteur& vertices = O.vect();
    for (std::size_t k = 0; k + 1 < vertices.size(); ++k)
      if (point_on_two_point(P, vertices[k], vertices[k + 1], VECT_GROUP, ctx)) return 1;
    return 0;
  }
  return 0;
}

int line_pair_parallel_test(const gen& L1, const gen& L2, const eval_context* ctx) {
  const gen A = gen_index_int(L1, 0), B = gen_index_int(L1, 1);
  const gen C = gen_index_int(L2, 0), D = gen_index_int(L2, 1);
  const gen u = gen_sub(A, B), v = gen_sub(C, D);
  if (!vanishes(gen_im(gen_mul(u, gen_conj(v, ctx)), ctx), ctx)) return 0;
  return point_on_object(C, gen_from_vecteur(vecteur{A, B}, VECT_LINE), ctx) ? 1 : 2;
}

gen cmd_is_element(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) return gen_symbolic(is_element_ref, args);
  return gen(point_on_object(args.vect()[0], args.vect()[1], ctx));
}

gen cmd_is_coplanar(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(nullptr);
  vecteur points;
  for (const gen& element : args.vect()) {
    const gen g = pnt_geometry(element);
    if (g.type == _VECT && g.vect().size() == 2) {
      independent_points_add(points, g.vect().front(), ctx);
      independent_points_add(points, g.vect().back(), ctx);
    } else {
      independent_points_add(points, g, ctx);
    }
  }
  for (std::size_t k = 3; k < points.size(); ++k)
    if (!points_coplanar4(points[0], points[1], points[2], points[k], ctx)) return gen(0);
  return gen(1);
}

ZARN_STARTUP_CODE void register_parametric_equation_commands() {
  static const unary_function_eval parameq_object(cmd_parameq, "parameq");
  function_ref_register(&parameq_object, 0, 1);
  static const unary_function_eval is_element_object(cmd_is_element, "is_element");
  is_element_ref = function_ref_register(&is_element_object, 0, 1);
  static const unary_function_eval is_coplanar_object(cmd_is_coplanar, "is_coplanar");
  function_ref_register(&is_coplanar_object, 0, 1);
}

}  // namespace zarn
