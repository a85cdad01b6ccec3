/*
 * Computes where planes, spheres, curves and surfaces of space meet, and rewrites a plane as a
 * parametrised surface that also carries its equation. The intersection functions return a list of
 * results, empty when nothing is found, and raise errors for malformed shapes. Two planes and a
 * plane with a sphere are solved by vector formulas; general surfaces are handled by substituting
 * one shape into the other and passing the equations to the solver. The helpers at the top unwrap
 * nodes and return references into them, so the node has to outlive the result. The current plot
 * window supplies sampling bounds and default parameter ranges.
 */
#include "geo3d/space_intersections.h"

#include <cmath>

#include "arith/arith.h"
#include "arith/compare.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/trig_commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/points.h"
#include "linalg/list_helpers.h"
#include "arith/vector_ops.h"
#include "normal/normal.h"
#include "plot/curve_samplers.h"
#include "geometry/geometry_accessors.h"
#include "geometry/geometric_tests.h"
#include "plot/graphic.h"
#include "plot/parametric_plots.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen space_meet_list(const vecteur& v) { return gen_from_vecteur(v); }

// The elements of the argument of a node, which must be a non-empty list.
const vecteur& space_meet_node_elements(const gen& node) {
  if (node.type != _SYMB || node.symb().argument.type != _VECT || node.symb().argument.vect().empty())
    raise_bad_argument_value(nullptr);
  return node.symb().argument.vect();
}

// The parametrisation [X, t, ...] of a space curve node (X a list).
const vecteur& space_meet_curve_record(const gen& curve) {
  // K must hold at least the point formula and its parameter; bounds in entries 2 and 3 are
  // optional and are read by curve_parameter_within_range.
  const vecteur& C = space_meet_node_elements(curve);
  const gen& K = C[0];
  if (K.type != _VECT || K.vect().size() < 2 || K.vect()[0].type != _VECT) raise_bad_argument_value(nullptr);
  return K.vect();
}

// The identifier is made from the given name as it stands, so it is distinct from others only as
// far as the caller's choice of name makes it so.
gen space_meet_fresh(const char* name) { return gen_from_identifier(identifier_from_string(name)); }

gen space_meet_sequence(const gen& a, const gen& b) { return gen_from_vecteur(vecteur{a, b}, VECT_SEQUENCE); }

}  // namespace

// Tells whether t belongs to the part of the curve that is drawn. A shape without a
// parametrisation record, or with a record lacking the two bounds, accepts every t that is not of
// complex type. Both ends are included: for the range 0 to 2, t = 2 gives the difference 0 and
// stays, while t = 3 gives 1 and is refused.
bool curve_parameter_within_range(const gen& curve, const gen& t, const eval_context* ctx) {
  if (t.type == _COMPLEX) return false;
  // This local keeps the geometry alive while K, start and end refer into it.
  const gen arguments = pnt_geometry(curve);
  if (arguments.type != _SYMB || arguments.symb().argument.type != _VECT || arguments.symb().argument.vect().empty())
    return true;
  const gen& K = arguments.symb().argument.vect()[0];
  if (K.type != _VECT || K.vect().size() < 4) return true;
  const gen& start = K.vect()[2];
  const gen& end = K.vect()[3];
  // An infinite bound excludes nothing, so its subtraction is skipped.
  if (!gen_equal(start, const_minus_infinity) && gen_is_strictly_positive(gen_sub(start, t), ctx)) return false;
  if (!gen_equal(end, const_plus_infinity) && gen_is_strictly_positive(gen_sub(t, end), ctx)) return false;
  return true;
}

// The line runs along d = N1 x N2 and is returned as two of its points. Its first point is reached
// from P1 by moving inside plane 1, along w, until plane 2 is met. For z = 0 through the origin
// with N1 = [0, 0, 1], and x = 2 with N2 = [1, 0, 0] and P2 = [2, 0, 0]: d = [0, 1, 0], w = [1, 0,
// 0], f = -2, so P = [2, 0, 0] and Q = [2, 1, 0].
vecteur inter_plane_plane(const gen& plane1, const gen& plane2, const eval_context* ctx) {
  vecteur N1, P1, N2, P2;
  hyperplan_parts(plane1, N1, P1);
  hyperplan_parts(plane2, N2, P2);
  if (N1.size() != 3 || N2.size() != 3 || P1.size() != 3 || P2.size() != 3) raise_invalid_dimension(nullptr);
  const vecteur d = vecteur_cross_product(N1, N2);
  const gen between = gen_sub(space_meet_list(P1), space_meet_list(P2));
  if (geometric_vanishes(gen_from_vecteur(d), ctx)) {
    // Parallel planes: one plane when plane 2's point lies on plane 1.
    if (geometric_vanishes(vecteur_dot(between.vect(), N1), ctx)) return {pnt_make_default(pnt_geometry(plane1), ctx)};
    return {};
  }
  // Being orthogonal to N1, w keeps the point in plane 1. The divisor w . N2 equals d . d, which
  // is why the parallel case has to be settled before this division.
  const vecteur w = vecteur_cross_product(d, N1);
  const gen f = gen_div(vecteur_dot(between.vect(), N2), vecteur_dot(w, N2));
  const gen P = gen_as_point(gen_sub(space_meet_list(P1), gen_mul(f, space_meet_list(w))));
  const gen Q = gen_as_point(gen_add(P, space_meet_list(d)));
  return {pnt_make_default(gen_from_vecteur(vecteur{P, Q}, VECT_LINE), ctx)};
}

// F is the foot of the perpendicular from the centre C to the plane, and the squared distance
// delta2 is compared with the squared radius: equal gives the single point F, larger gives
// nothing, smaller gives a circle around F. With C at the origin, r = 5, n = [0, 0, 2] and P = [0,
// 0, 3]: a = 4, f = 3/2, F = [0, 0, 3], delta2 = 9, and the circle has radius 4.
vecteur inter_plane_sphere(const gen& plane, const gen& sphere, const eval_context* ctx) {
  gen C, r;
  if (!circle_center_radius(sphere, C, r, false, ctx) || C.type != _VECT || C.vect().size() != 3)
    raise_bad_argument_value(nullptr);
  vecteur n, P;
  hyperplan_parts(plane, n, P);
  if (n.size() != 3 || P.size() != 3) raise_invalid_dimension(nullptr);
  const gen a = vecteur_dot(n, n);
  const gen rho2 = cmd_ratnormal(gen_mul(r, r));
  const gen f = gen_div(vecteur_dot(gen_sub(space_meet_list(P), C).vect(), n), a);
  const gen delta2 = cmd_ratnormal(gen_mul(gen_mul(f, f), a));
  const gen F = gen_add(C, gen_mul(f, space_meet_list(n)));
  // Tangency is tested first, so that it yields a point instead of a circle of radius zero.
  if (geometric_vanishes(gen_sub(rho2, delta2), ctx)) return {cmd_point(F, ctx)};
  // An undecidable comparison is an error, not a miss.
  if (!gen_is_greater_checked(rho2, delta2, ctx)) return {};
  vecteur w, w2;
  plane_basis_from_normal(space_meet_list(n), w, w2);
  const gen gap = gen_sub(rho2, delta2);
  // The basis vectors are not normalised and generally differ in length, so each gets its own
  // factor. In the example above gap = 16, w = [1, 0, 0] and w2 = [0, 2, 0], hence c = 4 and c2 =
  // 2, and both products have length 4.
  const gen c = cmd_sqrt(cmd_ratnormal(gen_div(gap, vecteur_dot(w, w))), ctx);
  const gen c2 = cmd_sqrt(cmd_ratnormal(gen_div(gap, vecteur_dot(w2, w2))), ctx);
  const gen& t = letter_gen('t');
  const gen& u = letter_gen('u');
  // The circle adds only the parameter t; u is there because the surface sampler is given a pair
  // of parameters.
  const gen U = gen_add(gen_add(F, gen_mul(gen_mul(cmd_cos(t, ctx), c), space_meet_list(w))),
                        gen_mul(gen_mul(cmd_sin(t, ctx), c2), space_meet_list(w2)));
  const plot_window_record& window = current_plot_window();
  const double two_pi = 2 * M_PI;
  const vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const gen sampled = surface_param_sampler(U, vecteur_of2(t, u), window.xmin, window.xmax, window.ymin, window.ymax,
                                            window.zmin, window.zmax, 0, two_pi, 0, 0, 0, 0, attributes, M_PI / 30, 0,
                                            symbol_undef, vecteur_of2(t, u), ctx);
  if (gen_is_graphic_object(sampled)) return {sampled};
  // Symbolic data give no samples: the circle as its parametrisation.
  return {pnt_make(curve_make(gen_from_vecteur(vecteur{U, t, gen(0), const_two_pi}, VECT_PNT),
                              gen_from_vecteur(vecteur{}, VECT_GROUP)),
                   attributes.front(), ctx)};
}

// Accepts the bare hyperplan node only, unlike hyperplan_parts. The result carries both the point
// P + u U + v V and the equation (xyz - P) . n, so either form can be used for an intersection.
// For n = [0, 0, 1] and P = [1, 2, 3] these are [1 + u, 2 + v, 3] and z - 3.
gen hyperplan_to_hypersurface(const gen& plane) {
  if (!gen_is_symbolic_of(plane, fn_hyperplan)) raise_bad_argument_value(nullptr);
  vecteur n, P;
  hyperplan_parts(plane, n, P);
  if (n.size() != 3) raise_invalid_dimension(nullptr);
  vecteur U, V;
  plane_basis_from_normal(space_meet_list(n), U, V);
  const gen &u = letter_gen('u'), &v = letter_gen('v');
  const gen point =
      gen_add(gen_add(space_meet_list(P), gen_mul(u, space_meet_list(U))), gen_mul(v, space_meet_list(V)));
  const gen xyz = gen_from_vecteur(vecteur{letter_gen('x'), letter_gen('y'), letter_gen('z')});
  const gen equation = vecteur_dot(gen_sub(xyz, space_meet_list(P)).vect(), n);
  return hypersurface_make(gen_from_vecteur(vecteur{point, gen_from_vecteur(vecteur_of2(u, v))}), equation, xyz);
}

vecteur inter_surface_curve(const gen& surface, const gen& curve, const eval_context* ctx) {
  const vecteur& R = space_meet_node_elements(surface);
  const vecteur& K = space_meet_curve_record(curve);
  const gen& X = K[0];
  const gen& tau = K[1];
  vecteur found;
  // Both branches below end here: a parameter outside the curve's range is dropped, the others are
  // put into X to give a point.
  const auto push_at = [&](const gen& t0) {
    if (curve_parameter_within_range(curve, t0, ctx)) found.push_back(cmd_point(subst(X, tau, t0, false, ctx), ctx));
  };
  // The equation is preferred because it leaves a single unknown. For x^2 + y^2 + z^2 - 1 and the
  // curve [t, 0, 0], E is t^2 - 1 with the roots 1 and -1; a curve limited to 0 to 2 keeps only
  // the first.
  if (R.size() == 3 && R[1].type != _VECT && !gen_is_undef(R[1]) && R[2].type == _VECT) {
    // An equation: the curve put into it.
    const gen E = subst_vecteur(R[1], R[2].vect(), X.vect(), false, ctx);
    for (const gen& t0 : solve_equations(E, tau, 0, ctx)) push_at(t0);
    return found;
  }
  if (R.size() < 2 || R[0].type != _VECT || R[0].vect().size() < 2 || R[0].vect()[1].type != _VECT)
    raise_bad_argument_value(nullptr);
  // A parametrisation: both points equal, for the surface's parameters and
  // the curve's.
  const vecteur& record = R[0].vect();
  const gen difference = gen_sub(record[0], X);
  if (difference.type != _VECT) raise_bad_argument_value(nullptr);
  vecteur unknowns = record[1].vect();
  // The curve's parameter goes last, which is what lets the loop read it from the back of each
  // solution.
  unknowns.push_back(tau);
  for (const gen& solution : solve_equations(difference, gen_from_vecteur(unknowns), 0, ctx))
    if (solution.type == _VECT && !solution.vect().empty()) push_at(solution.vect().back());
  return found;
}

vecteur inter_surface_surface(const gen& s1, const gen& s2, const eval_context* ctx) {
  const vecteur& S1 = space_meet_node_elements(s1);
  const vecteur& S2 = space_meet_node_elements(s2);
  const bool parametric1 = S1[0].type == _VECT, parametric2 = S2[0].type == _VECT;
  // After the swap the first surface is parametrised, so the recursion goes one level deep at
  // most. Two surfaces that both lack a parametrisation give an empty list below.
  if (!parametric1 && parametric2) return inter_surface_surface(s2, s1, ctx);
  const gen s = space_meet_fresh(" s"), t = space_meet_fresh(" t"), u = space_meet_fresh(" u"),
            v = space_meet_fresh(" v");
  if (!parametric1) return {};
  const vecteur& R1 = S1[0].vect();
  if (R1.size() < 2) raise_bad_argument_value(nullptr);
  // Renaming the parameters keeps the two surfaces independent; if both used u and v, equating
  // their points would tie the parameters together.
  const gen M = subst(R1[0], R1[1], gen_from_vecteur(vecteur_of2(s, t)), false, ctx);
  vecteur curves;
  if (parametric2 && S2.size() <= 2) {
    const vecteur& R2 = S2[0].vect();
    if (R2.size() < 2) raise_bad_argument_value(nullptr);
    const gen N = subst(R2[0], R2[1], gen_from_vecteur(vecteur_of2(u, v)), false, ctx);
    if (M.type != _VECT || N.type != _VECT || M.vect().size() != 3 || N.vect().size() != 3)
      raise_bad_argument_value(nullptr);
    vecteur system;
    for (int i = 0; i < 3; ++i) system.push_back(gen_sub(M.vect()[i], N.vect()[i]));
    // Three coordinate equations are solved for t, u and v, leaving s free to run along the curve.
    // The order of the unknowns matters: the loop takes t from entry 0 of each solution and needs
    // only that, since M then depends on s alone.
    const gen W = cmd_solve(space_meet_sequence(gen_from_vecteur(system), gen_from_vecteur(vecteur_of3(t, u, v))), ctx);
    if (W.type != _VECT) raise_bad_argument_value(nullptr);
    for (const gen& w : W.vect()) {
      if (w.type != _VECT || w.vect().size() != 3) continue;
      const gen Q = cmd_ratnormal(subst(M, t, w.vect()[0], false, ctx));
      curves.push_back(plotparam_dispatch(space_meet_sequence(Q, s), false, ctx));
    }
    return curves;
  }
  if (S2.size() < 3 || S2[2].type != _VECT) raise_bad_argument_value(nullptr);
  if (M.type != _VECT) raise_bad_argument_value(nullptr);
  // With the coordinates of M put into the second surface's equation, one relation between s and t
  // remains; solving it for one of them leaves the other as the curve's parameter.
  const gen E = subst_vecteur(S2[1], S2[2].vect(), M.vect(), false, ctx);
  gen unknown = t, free = s;
  int k = 0;
  bool swapped = false;
  // An equation free of t can only be solved for s. For M = [s, t, 0] and x - 1, E is s - 1, and
  // the result is the curve [1, t, 0] with t running.
  if (gen_is_zero(derive_wrt(E, t, ctx))) {
    unknown = s;
    free = t;
    k = 1;
    swapped = true;
  }
  gen W = cmd_solve(space_meet_sequence(E, unknown), ctx);
  if (W.type != _VECT) raise_bad_argument_value(nullptr);
  // No solution in t still leaves s to try; swapped prevents solving for s a second time.
  if (!swapped && W.vect().empty()) {
    unknown = s;
    free = t;
    k = 1;
    W = cmd_solve(space_meet_sequence(E, unknown), ctx);
    if (W.type != _VECT) raise_bad_argument_value(nullptr);
  }
  gen lo(current_plot_window().tmin), hi(current_plot_window().tmax);
  // The first surface's own bounds replace the window's when present. Index k picks those of the
  // free parameter: 0 for s, 1 for t, the order used in the renaming of M.
  if (R1.size() > 3 && R1[2].type == _VECT && R1[3].type == _VECT &&
      R1[2].vect().size() > static_cast<std::size_t>(k) && R1[3].vect().size() > static_cast<std::size_t>(k)) {
    lo = R1[2].vect()[k];
    hi = R1[3].vect()[k];
  }
  for (const gen& w : W.vect()) {
    const gen Q = cmd_ratnormal(subst(M, unknown, w, false, ctx));
    curves.push_back(plotparam_dispatch(space_meet_sequence(Q, symb_equal(free, interval_make(lo, hi))), false, ctx));
  }
  return curves;
}

}  // namespace zarn
