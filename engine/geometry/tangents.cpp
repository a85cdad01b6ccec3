#include "geometry/tangents.h"
#include "platform/startup_code.h"

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "calculus/derive.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/elementary_builders.h"
#include "elementary/exp_command.h"
#include "elementary/parts_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "geo3d/space_geometry.h"
#include "geometry/geometry_accessors.h"
#include "geometry/intersections.h"
#include "geometry/lines.h"
#include "geometry/parallels.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "plot/parametric_plots.h"
#include "session/context.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

vecteur circle_circle_intersection(const gen& A, const gen& RA2, const gen& B, const gen& RB2, bool plane,
                                   const eval_context* ctx) {
  const gen w = gen_sub(B, A);
  const gen d2 = gen_squared_norm(w, ctx);
  const gen s = gen_sub(gen_sub(d2, RA2), RB2);
  // The two meet exactly when |rA - rB| <= d <= rA + rB, that is when
  // s^2 <= 4 rA^2 rB^2: farther apart, or one inside the other (concentric
  // circles of different radii included), they have no common point. A
  // comparison that cannot be decided goes on with the construction.
  const gen excess = cmd_ratnormal(gen_sub(gen_mul(s, s), gen_mul(gen(4), gen_mul(RA2, RB2))));
  if (gen_is_greater(excess, gen(0), ctx)) return {};
  if (!plane && (!gen_is_vecteur3(A) || !gen_is_vecteur3(B))) raise_bad_argument_value(nullptr);
  if (gen_is_zero(simplify_core(d2, ctx))) {
    // The same centre and (by the test above) the same radius: the two
    // coincide, and their common part is the circle or sphere itself (the
    // centre for a radius 0).
    if (gen_is_zero(simplify_core(RA2, ctx))) return {pnt_make_session_default(A, ctx)};
    const gen r = cmd_sqrt(RA2, ctx);
    if (plane)
      return {pnt_make_session_default(
          whole_circle_make(gen_sub(A, r), gen_add(A, r)), ctx)};
    return {pnt_make_session_default(gen_symbolic(fn_hypersphere, gen_from_vecteur(vecteur{A, r}, VECT_SEQUENCE)),
                                  ctx)};
  }
  const gen k = gen_add(gen_sub(RA2, RB2), d2);
  // H: the foot of the common chord on the line of centres; q sqrt(d2) is
  // the half-length of the chord (in space the radius of the common circle).
  const gen H = gen_add(A, gen_mul(gen_div(gen_div(k, gen(2)), d2), w));
  const gen radicand = cmd_ratnormal(gen_sub(gen_mul(gen(4), gen_mul(d2, RA2)), gen_mul(k, k)));
  const gen q = gen_div(gen_div(cmd_sqrt(radicand, ctx), gen(2)), d2);
  if (plane) {
    // w turned a quarter turn clockwise, of the same length.
    const gen D = gen_sub(gen_im(w, ctx), gen_mul(imaginary_unit, gen_re(w, ctx)));
    const gen qD = gen_mul(q, D);
    return {pnt_make_session_default(cmd_ratnormal(gen_add(H, qD)), ctx),
            pnt_make_session_default(cmd_ratnormal(gen_sub(H, qD)), ctx)};
  }
  vecteur U, V;
  plane_basis_from_normal(w, U, V);
  const gen rho = gen_mul(q, cmd_sqrt(d2, ctx));
  const gen& x = letter_gen('x');
  const gen u = gen_div(gen_from_vecteur(U), gen_euclidean_norm(gen_from_vecteur(U), ctx));
  const gen v = gen_div(gen_from_vecteur(V), gen_euclidean_norm(gen_from_vecteur(V), ctx));
  const gen direction = gen_add(gen_mul(symb_cos(x), u), gen_mul(symb_sin(x), v));
  const gen circle = point_ratnormal(gen_add(H, gen_mul(rho, direction)));
  return {cmd_plotparam(gen_from_vecteur(vecteur{circle, x}, VECT_SEQUENCE), ctx)};
}

namespace {

gen tangent_line(const gen& A, const gen& B, const eval_context* ctx) {
  return cmd_line(gen_from_vecteur(vecteur{A, B}, VECT_SEQUENCE), ctx);
}

gen tangent_plane(const gen& normal, const gen& point, const eval_context* ctx) {
  return pnt_make_default(gen_symbolic(fn_hyperplan, gen_from_vecteur(vecteur{normal, point})), ctx);
}

gen tangent_subst(const gen& e, const gen& t, const gen& value, const eval_context* ctx) {
  return subst(e, t, value, false, ctx);
}

// The point h of a tangent to a circle or sphere, or false when h is the
// angle of the point of contact: a point object, a space point, or a value
// whose imaginary part is not zero.
bool tangent_h_is_point(const gen& h, const eval_context* ctx) {
  if (h.type == _VECT || gen_is_symbolic_of(h, fn_pnt)) return true;
  return !gen_is_zero(simplify_core(cmd_im(h, ctx), ctx));
}

// The tangents of a circle or sphere g through or at h.
void tangents_of_circle(const gen& g, const gen& h, vecteur& results, const eval_context* ctx) {
  gen u, v;
  if (!circle_center_radius(g, u, v, false, ctx)) raise_bad_argument_value(nullptr);
  v = cmd_ratnormal(v);
  const bool space = u.type == _VECT;
  if (!tangent_h_is_point(h, ctx)) {
    // An angle fixes a point of a circle only.
    if (space) raise_bad_argument_value(nullptr);
    const gen P = gen_add(u, gen_mul(v, cmd_exp(gen_mul(imaginary_unit, h), ctx)));
    results.push_back(cmd_perpendicular(gen_from_vecteur(vecteur{P, P, u}, VECT_SEQUENCE), ctx));
    return;
  }
  const gen M = pnt_geometry(h);
  // A plane point and a sphere, or a space point and a circle.
  if ((M.type == _VECT) != space) raise_bad_argument_value(nullptr);
  const gen w = gen_sub(M, u);
  const gen r2 = gen_mul(v, cmd_conj(v, ctx));
  // The squared length of the tangent segment from M.
  const gen G = cmd_non_recursive_normal(gen_sub(gen_squared_norm(w, ctx), r2), ctx);
  if (gen_is_zero(G)) {
    if (space) {
      results.push_back(tangent_plane(w, M, ctx));
      return;
    }
    const gen turned = gen_sub(gen_im(w, ctx), gen_mul(imaginary_unit, gen_re(w, ctx)));
    results.push_back(tangent_line(M, gen_add(M, turned), ctx));
    return;
  }
  if (gen_is_positive(gen_neg(G), ctx)) return;  // M inside
  // Outside a sphere the tangents form a cone, not one plane.
  if (space) raise_bad_argument_value(nullptr);
  // The circle of centre M through the points of contact.
  const vecteur contacts = circle_circle_intersection(u, r2, M, G, true, ctx);
  if (contacts.empty()) return;
  results.push_back(tangent_line(M, pnt_geometry(contacts.front()), ctx));
  results.push_back(tangent_line(M, pnt_geometry(contacts.back()), ctx));
}

void tangents_of_surface(const gen& g, const gen& h, vecteur& results, const eval_context* ctx) {
  const gen& R = g.symb().argument;
  if (R.type != _VECT || R.vect().size() < 3) raise_bad_argument_value(nullptr);
  const vecteur& r = R.vect();
  const bool has_equation = r[1].type != _VECT;
  const gen& record = has_equation ? r[0] : R;
  const gen equation = has_equation ? r[1] : symbol_undef;
  const gen& variables = r[2];
  if (h.type == _VECT) {
    if (record.type != _VECT || record.vect().size() < 2) raise_bad_argument_value(nullptr);
    const gen& X = record.vect()[0];
    const gen& V = record.vect()[1];
    const gen J = cmd_ratnormal(subst(derive_wrt(X, V, ctx), V, h, false, ctx));
    gen M = cmd_ratnormal(subst(X, V, h, false, ctx));
    if (!gen_is_matrix(J) || J.vect().size() != 2) raise_bad_argument_value(nullptr);
    if (M.type == _VECT) M = gen_from_vecteur(M.vect(), VECT_POINT);
    const vecteur normal = vecteur_cross_product(J.vect().front().vect(), J.vect().back().vect());
    results.push_back(tangent_plane(gen_from_vecteur(normal), M, ctx));
    return;
  }
  if (gen_is_undef(equation)) raise_bad_argument_value_msg("Hypersurface w/o equation not implemented");
  const gen M = pnt_geometry(h);
  const gen residue = simplify_core(subst(equation, variables, M, false, ctx), ctx);
  if (!gen_is_zero(residue)) raise_bad_argument_value_msg("f(t)!=0:" + gen_print(residue, ctx));
  const gen N = cmd_ratnormal(subst(derive_wrt(equation, variables, ctx), variables, M, false, ctx));
  results.push_back(tangent_plane(gen_div(N, gen_euclidean_norm(N, ctx)), M, ctx));
}

void tangents_of_curve(const gen& g, const gen& h, vecteur& results, const eval_context* ctx) {
  const gen& argument = g.symb().argument;
  if (argument.type != _VECT || argument.vect().empty() || argument.vect()[0].type != _VECT ||
      argument.vect()[0].vect().size() < 2)
    raise_bad_argument_value(nullptr);
  const gen& z = argument.vect()[0].vect()[0];
  const gen& t = argument.vect()[0].vect()[1];
  const gen dz = derive_wrt_identifier(z, t, ctx);
  if (!gen_is_symbolic_of(h, fn_pnt)) {
    const gen Q = tangent_subst(z, t, h, ctx);
    results.push_back(tangent_line(Q, gen_add(Q, tangent_subst(dz, t, h, ctx)), ctx));
    return;
  }
  const gen M = pnt_geometry(h);
  gen X = cmd_re(z, ctx), Y = cmd_im(z, ctx), dX = cmd_re(dz, ctx), dY = cmd_im(dz, ctx);
  for (gen* e : {&X, &Y, &dX, &dY}) subst_as_real(*e, t, ctx);
  const gen xM = cmd_re(M, ctx), yM = cmd_im(M, ctx);
  // The graph of a function parametrised by its abscissa passes through M
  // at the parameter re(M).
  if (gen_is_zero(cmd_non_recursive_normal(gen_sub(tangent_subst(Y, t, xM, ctx), yM), ctx)) &&
      gen_is_zero(cmd_non_recursive_normal(gen_sub(tangent_subst(X, t, xM, ctx), xM), ctx))) {
    results.push_back(tangent_line(M, gen_add(M, tangent_subst(dz, t, xM, ctx)), ctx));
    return;
  }
  // The parameters where the tangent passes through M.
  const gen condition = gen_sub(gen_mul(dX, gen_sub(Y, yM)), gen_mul(dY, gen_sub(X, xM)));
  for (const gen& T : solve_for_identifier(condition, t, 0, ctx)) {
    if (gen_is_undef(T)) raise_bad_argument_value_msg("Unable to solve");
    const gen Q = tangent_subst(z, t, T, ctx);
    if (gen_is_zero(cmd_non_recursive_normal(gen_sub(M, Q), ctx)))
      results.push_back(tangent_line(M, gen_add(M, tangent_subst(dz, t, T, ctx)), ctx));
    else
      results.push_back(tangent_line(M, Q, ctx));
  }
}

}  // namespace

gen tangent_core(const gen& args, const eval_context* ctx) {
  gen data = args;
  if (data.type != _VECT) {
    // A point made by element keeps [object, parameter] in its attributes.
    const gen& inner = gen_is_symbolic_of(data, fn_pnt) ? data.symb().argument : symbol_undef;
    if (inner.type != _VECT || inner.vect().size() < 2 || inner.vect()[1].type != _VECT ||
        inner.vect()[1].vect().size() < 2 || inner.vect()[1].vect()[1].type != _VECT)
      raise_bad_argument_value(nullptr);
    data = inner.vect()[1].vect()[1];
  }
  // At least one object and the point or parameter.
  if (data.vect().size() < 2) raise_bad_argument_value(nullptr);
  const vecteur& v = data.vect();
  const gen& h = v.back();
  vecteur results;
  for (size_t j = 0; j + 1 < v.size(); ++j) {
    gen g = pnt_geometry(v[j]);
    if (g.type == _VECT && !g.vect().empty() && gen_is_symbolic_of(g.vect().back(), fn_pnt))
      g = pnt_geometry(g.vect().front());
    if (g.type == _VECT)
      results.push_back(pnt_make_default(g, ctx));
    else if (gen_is_symbolic_of(g, fn_circle) || gen_is_symbolic_of(g, fn_hypersphere))
      tangents_of_circle(g, h, results, ctx);
    else if (gen_is_symbolic_of(g, fn_hyperplan))
      results.push_back(pnt_make_default(g, ctx));
    else if (gen_is_symbolic_of(g, fn_hypersurface))
      tangents_of_surface(g, h, results, ctx);
    else if (gen_is_symbolic_of(g, fn_curve))
      tangents_of_curve(g, h, results, ctx);
    else
      raise_bad_argument_value(nullptr);
  }
  if (results.size() == 1) return results.front();
  return gen_from_vecteur(results, VECT_GROUP);
}

gen cmd_tangent(const gen& args, const eval_context* ctx) {
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const vecteur arguments = gen_seq_to_vecteur(args);
  const int n = graphic_attributes_parse(arguments, attributes, ctx);
  if (n == 0) raise_invalid_dimension(nullptr);
  const gen s = n == 1 ? tangent_core(arguments.front(), ctx)
                       : tangent_core(gen_from_vecteur(vecteur(arguments.begin(), arguments.begin() + n), args.subtype), ctx);
  return pnt_with_attributes_deep(s, attributes, ctx);
}

ZARN_STARTUP_CODE void register_tangent_commands() {
  static const unary_function_eval tangent_object(cmd_tangent, "tangent");
  function_ref_register(&tangent_object, 0, 1);
}

}  // namespace zarn
