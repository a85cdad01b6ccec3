#include "geometry/tangents.h"

#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/parts.h"
#include "calculus/simplify.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/builders.h"
#include "geo3d/space_geometry.h"
#include "normal/normal.h"
#include "plot/geometry_accessors.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "plot/parametric_plots.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen tangent_default_point(const gen& geometry, const eval_context* ctx) {
  return pnt_make(geometry, gen(eval_context_default_graphic_attributes(ctx)), ctx);
}

// The rational normal form of a point, coordinate by coordinate in space.
gen tangent_ratnormal(const gen& P) {
  if (P.type != _VECT) return cmd_ratnormal(P);
  vecteur coordinates;
  for (const gen& x : P.vect()) coordinates.push_back(cmd_ratnormal(x));
  return gen_from_vecteur(coordinates, P.subtype);
}

}  // namespace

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
    // coincide, and their common part is the circle or sphere itself.
    const gen r = cmd_sqrt(RA2, ctx);
    if (plane)
      return {tangent_default_point(
          circle_make(gen_sub(A, r), gen_add(A, r), gen(0), gen_mul(gen(2), symbol_pi)), ctx)};
    return {tangent_default_point(gen_symbolic(fn_hypersphere, gen_from_vecteur(vecteur{A, r}, VECT_SEQUENCE)),
                                  ctx)};
  }
  const gen k = gen_add(gen_sub(RA2, RB2), d2);
  // H: the foot of the common chord on the line of centres; q sqrt(d2) is
  // the half-length of the chord (in space the radius of the common circle).
  const gen H = gen_add(A, gen_mul(gen_div(gen_div(k, gen(2)), d2), w));
  const gen q = gen_div(gen_div(cmd_sqrt(gen_sub(gen_mul(gen(4), gen_mul(d2, RA2)), gen_mul(k, k)), ctx), gen(2)), d2);
  if (plane) {
    // w turned a quarter turn clockwise, of the same length.
    const gen D = gen_sub(gen_im(w, ctx), gen_mul(imaginary_unit, gen_re(w, ctx)));
    const gen qD = gen_mul(q, D);
    return {tangent_default_point(cmd_ratnormal(gen_add(H, qD)), ctx),
            tangent_default_point(cmd_ratnormal(gen_sub(H, qD)), ctx)};
  }
  vecteur U, V;
  plane_basis_from_normal(w, U, V);
  const gen rho = gen_mul(q, cmd_sqrt(d2, ctx));
  const gen& x = letter_gen('x');
  const gen u = gen_div(gen_from_vecteur(U), gen_euclidean_norm(gen_from_vecteur(U), ctx));
  const gen v = gen_div(gen_from_vecteur(V), gen_euclidean_norm(gen_from_vecteur(V), ctx));
  const gen direction = gen_add(gen_mul(symb_cos(x), u), gen_mul(symb_sin(x), v));
  const gen circle = tangent_ratnormal(gen_add(H, gen_mul(rho, direction)));
  return {cmd_plotparam(gen_from_vecteur(vecteur{circle, x}, VECT_SEQUENCE), ctx)};
}

}  // namespace zarn
