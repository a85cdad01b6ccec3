/*
 * Computes with space lines, spheres, planes and surfaces symbolically, so coordinates may be
 * expressions and a difference is normalised before it is tested for zero. Lines are handled as a
 * point plus a parameter times a direction, and the parameter comes from dot products. A sphere
 * passes through one reader of centre and radius, which feeds both its equation and its
 * parametrisation; the two are then joined into one surface node. A surface's equation at a point
 * comes from substitution, or from eliminating its parameters when none is stored.
 */
#include "geo3d/space_lines.h"

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "geometry/geometry_accessors.h"
#include "geometry/intersections.h"
#include "geometry/points.h"
#include "normal/commands.h"
#include "normal/normal.h"
#include "normal/variable_lists.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// A two-point geometry [A, B] of three-coordinate points.
bool space_two_points(const gen& g) {
  if (g.type != _VECT || g.vect().size() != 2) return false;
  for (const gen& p : g.vect())
    if (p.type != _VECT || p.vect().size() != 3) return false;
  return true;
}

// The centre (a list of three) and the radius of a sphere, with the errors
// of sphere_equation.
void sphere_center_radius(const gen& sphere, vecteur& C, gen& r) {
  gen centre;
  if (!circle_center_radius(sphere, centre, r, false, nullptr) || centre.type != _VECT)
    raise_bad_argument_value(nullptr);
  if (centre.vect().size() != 3) raise_invalid_dimension(nullptr);
  C = centre.vect();
}

// The result no longer contains variable and vanishes where a and b, as polynomials in it, share a
// root; hypersurface_equation chains three of these.
gen resultant(const gen& a, const gen& b, const gen& variable, const eval_context* ctx) {
  return cmd_resultant(gen_from_vecteur(vecteur{a, b, variable}), ctx);
}

}  // namespace

// Each foot is its line's first point moved along the direction, with the two parameters chosen so
// that Q - P is orthogonal to both directions. That gives two linear equations, solved below by
// Cramer's rule.
bool lines3d_common_perpendicular(const gen& l1, const gen& l2, gen& P, gen& Q, vecteur& n, const eval_context* ctx) {
  // These copies must outlive A1 and A2, which are references into them.
  const gen g1 = pnt_geometry(l1), g2 = pnt_geometry(l2);
  if (!space_two_points(g1) || !space_two_points(g2)) return false;
  const vecteur& A1 = g1.vect()[0].vect();
  const vecteur& A2 = g2.vect()[0].vect();
  const vecteur d1 = vecteur_sub(g1.vect()[1].vect(), A1);
  const vecteur d2 = vecteur_sub(g2.vect()[1].vect(), A2);
  // Normalising lets components that cancel algebraically be recognised as zero in the parallel
  // test below.
  const gen normal = cmd_non_recursive_normal(gen_from_vecteur(vecteur_cross_product(d1, d2)), ctx);
  n = normal.type == _VECT ? normal.vect() : vecteur_cross_product(d1, d2);
  bool zero = true;
  for (const gen& x : n) zero = zero && gen_is_zero(x);
  if (zero) return false;
  const vecteur w = vecteur_sub(A2, A1);
  const gen a = vecteur_dot(d1, d1), b = vecteur_dot(d2, d2), c = vecteur_dot(d1, d2);
  const gen e = vecteur_dot(d1, w), f = vecteur_dot(d2, w);
  // By Lagrange's identity this equals the squared length of d1 x d2, so for real directions the
  // zero test on n above also protects the two divisions.
  const gen delta = gen_sub(gen_mul(a, b), gen_mul(c, c));
  // Example: A1 = [0,0,0], d1 = [1,0,0], A2 = [2,3,1], d2 = [0,1,0] give a = b = 1, c = 0, e = 2,
  // f = 3, so s = 2 and t = 3. Then P = [2,0,0] and Q = [2,3,1] - 3 d2 = [2,0,1]. Note the minus
  // sign: t is counted against d2.
  const gen s = gen_div(gen_sub(gen_mul(b, e), gen_mul(c, f)), delta);
  const gen t = gen_div(gen_sub(gen_mul(a, f), gen_mul(c, e)), delta);
  P = gen_from_vecteur(vecteur_add(A1, vecteur_scalar_mul(s, d1)), VECT_POINT);
  Q = gen_from_vecteur(vecteur_sub(A2, vecteur_scalar_mul(t, d2)), VECT_POINT);
  return true;
}

gen sphere_equation(const gen& sphere, const vecteur& X) {
  vecteur C;
  gen r;
  sphere_center_radius(sphere, C, r);
  const vecteur D = vecteur_sub(X, C);
  // For real values this is zero on the sphere, negative inside and positive outside: centre
  // [1,2,3], radius 2 and X = [3,2,3] give 4 - 4 = 0.
  return cmd_ratnormal(gen_sub(vecteur_dot(D, D), gen_mul(r, r)));
}

vecteur sphere_parametrization(const gen& sphere, const vecteur& params) {
  vecteur C;
  gen r;
  sphere_center_radius(sphere, C, r);
  if (params.size() < 2) raise_bad_argument_value(nullptr);
  // p acts as a latitude and q as a longitude: p = 0 is the circle at the height of the centre, p
  // = pi/2 the top point C + [0,0,r] whatever q is.
  const gen& p = params[0];
  const gen& q = params[1];
  const gen cp = symb_cos(p);
  const vecteur offset{gen_mul(r, gen_mul(cp, symb_cos(q))), gen_mul(r, gen_mul(cp, symb_sin(q))),
                       gen_mul(r, symb_sin(p))};
  return vecteur{gen_from_vecteur(vecteur_add(C, offset)), gen_from_vecteur(params),
                 gen_from_vecteur(vecteur{gen_neg(const_half_pi), gen(0)}),
                 gen_from_vecteur(vecteur{const_half_pi, const_two_pi})};
}

gen hypersphere_to_hypersurface(const gen& sphere) {
  if (!gen_is_symbolic_of(sphere, fn_hypersphere)) raise_bad_argument_value(nullptr);
  const vecteur xyz{letter_gen('x'), letter_gen('y'), letter_gen('z')};
  const vecteur uv{letter_gen('u'), letter_gen('v')};
  // The equation is written in the same x, y, z that fill the third slot, because
  // hypersurface_equation replaces exactly the variables listed there.
  return hypersurface_make(gen_from_vecteur(sphere_parametrization(sphere, uv)), sphere_equation(sphere, xyz),
                           gen_from_vecteur(xyz));
}

vecteur line_plane_intersection(const gen& line, const gen& plane, const eval_context* ctx) {
  if (line.type != _VECT || line.vect().size() != 2) raise_bad_argument_value(nullptr);
  if (plane.type != _SYMB || plane.symb().argument.type != _VECT || plane.symb().argument.vect().size() != 2)
    raise_bad_argument_value(nullptr);
  const gen& A = line.vect()[0];
  const gen& B = line.vect()[1];
  const gen& n = plane.symb().argument.vect()[0];
  const gen d = gen_sub(B, A), w = gen_sub(plane.symb().argument.vect()[1], A);
  if (n.type != _VECT || d.type != _VECT || w.type != _VECT) raise_bad_argument_value(nullptr);
  // An unsimplified expression equal to zero could pass the test below and become a divisor, hence
  // the normal form first.
  const gen delta = cmd_non_recursive_normal(vecteur_dot(d.vect(), n.vect()), ctx);
  if (gen_is_zero(delta)) return {};
  // From (A + k d - P).n = 0. With A = [0,0,0], B = [0,0,2], n = [0,0,1], P = [1,1,3]: k = 3/2 and
  // M = [0,0,3], which lies past B and so is not on the segment.
  const gen k = gen_div(vecteur_dot(w.vect(), n.vect()), delta);
  const gen M = cmd_point(point_ratnormal(gen_add(A, gen_mul(k, d))), ctx);
  return filter_points_by_line_kind(A, B, line.subtype, vecteur{M}, ctx);
}

gen hypersurface_equation(const gen& surface, const vecteur& X, const eval_context* ctx) {
  if (!gen_is_symbolic_of(surface, fn_hypersurface) || surface.symb().argument.type != _VECT)
    raise_bad_argument_value(nullptr);
  const vecteur& parts = surface.symb().argument.vect();
  if (parts.size() != 3 || parts[1].type == _VECT || parts[2].type != _VECT)
    raise_bad_argument_value_msg("Hypersurface w/o equation");
  const gen& D = parts[0];
  const gen& E = parts[1];
  if (gen_is_undef(E) && D.type == _VECT && D.vect().size() >= 2) {
    // No equation stored: eliminate the two parameters of the
    // parametrisation when the coordinates depend on them alone.
    const gen& F = D.vect()[0];
    const gen& W = D.vect()[1];
    if (W.type == _VECT && W.vect().size() == 2 && F.type == _VECT && F.vect().size() == 3 && X.size() == 3) {
      // The list starts with the two parameters, so it stays equal to W if F brings in nothing
      // else. Another variable in F makes the lists differ and the elimination is skipped.
      vecteur variables = W.vect();
      lvar_collect(F, variables);
      if (gen_equal(gen_from_vecteur(variables), gen_from_vecteur(W.vect()))) {
        const vecteur& f = F.vect();
        const gen fx = gen_sub(f[0], X[0]), fy = gen_sub(f[1], X[1]), fz = gen_sub(f[2], X[2]);
        // Example: F = [u, v, u + v] gives R1 = v - Y and R2 = v + X - Z up to sign after removing
        // u; removing v leaves X + Y - Z up to sign, for a point [X, Y, Z].
        const gen R1 = resultant(fx, fy, W.vect()[0], ctx);
        const gen R2 = resultant(fx, fz, W.vect()[0], ctx);
        return resultant(R1, R2, W.vect()[1], ctx);
      }
    }
  }
  return subst_vecteur(E, parts[2].vect(), X, false, ctx);
}

gen cmd_common_perpendicular(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(nullptr);
  const vecteur& elements = args.vect();
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  const int n = graphic_attributes_parse(elements, attributes, ctx);
  if (n < 1) raise_bad_argument_value(nullptr);
  gen P, Q;
  vecteur normal;
  // Element n - 1 is the last one before the options. If a single line precedes them, it is
  // compared with itself, the cross product is zero and the error is raised.
  if (!lines3d_common_perpendicular(elements[0], elements[n - 1], P, Q, normal, ctx))
    raise_bad_argument_value_msg("Parellel lines");
  return pnt_make_with_attributes(gen_from_vecteur(vecteur{P, Q}, VECT_LINE), attributes, ctx);
}

}  // namespace zarn
