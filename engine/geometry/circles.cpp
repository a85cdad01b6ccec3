#include "geometry/circles.h"

#include <cmath>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/vector_ops.h"
#include "calculus/simplify.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/trig_commands.h"
#include "geometry/geometry_accessors.h"
#include "geometry/points.h"
#include "normal/normal.h"
#include "plot/curve_samplers.h"
#include "plot/graphic.h"
#include "plot/implicit_plots.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

[[noreturn]] void raise_circle_error() { raise_bad_argument_value_msg("cercle"); }

gen evaluated(const gen& g, const eval_context* ctx) { return gen_eval(g, eval_context_eval_level(ctx), ctx); }

// The point at angle a of the circle of centre M and radius vector R, as
// a point object.
gen circle_point_object(const gen& M, const gen& R, const gen& a, const eval_context* ctx) {
  const gen P = cmd_non_recursive_normal(gen_add(M, gen_mul(R, cmd_exp(gen_mul(imaginary_unit, a), ctx))), ctx);
  return cmd_point(P, ctx);
}

// The circle of diameter [P, Q] (space points) in the plane of P, Q and S:
// M + cos(t) R + sin(t) W with W the radius vector R turned a quarter turn
// towards S in that plane, sampled over a full turn in 60 steps.
gen space_circle(const gen& M, const gen& R, const gen& P, const gen& S, const vecteur& attrs,
                 const eval_context* ctx) {
  if (S.type != _VECT || S.vect().size() != 3 || R.vect().size() != 3) raise_bad_argument_value(nullptr);
  const vecteur& r = R.vect();
  const gen SP = gen_sub(S, P);
  if (SP.type != _VECT) raise_bad_argument_value(nullptr);
  vecteur W = vecteur_cross_product(vecteur_cross_product(r, SP.vect()), r);
  const gen RR = cmd_non_recursive_normal(vecteur_dot(r, r), ctx);
  const gen WW = cmd_non_recursive_normal(vecteur_dot(W, W), ctx);
  // A zero W: S on the line PQ (or P = Q); those points fix no plane.
  if (gen_is_zero(RR) || gen_is_zero(WW) || gen_is_zero(simplify_core(WW, ctx))) raise_bad_argument_value(nullptr);
  const gen scale = cmd_sqrt(cmd_non_recursive_normal(gen_div(RR, WW), ctx), ctx);
  for (gen& w : W) w = cmd_non_recursive_normal(gen_mul(scale, w), ctx);
  const gen t = gen_from_identifier(identifier_from_string("t"));
  const gen u = gen_from_identifier(identifier_from_string("u"));
  const gen curve = gen_add(gen_add(M, gen_mul(cmd_cos(t, ctx), R)),
                            gen_mul(cmd_sin(t, ctx), gen_from_vecteur(W, VECT_POINT)));
  const double two_pi = 2 * M_PI;
  return surface_param_sampler(curve, vecteur_of2(t, u), -5, 5, -5, 5, -5, 5, 0, two_pi, 0, 0, 0, 0, attrs,
                               two_pi / 60, 0, symbol_undef, vecteur_of2(t, u), ctx);
}

}  // namespace

gen construction_point(const gen& object, int index, const eval_context* ctx) {
  const gen G = pnt_geometry(object);
  gen centre, radius;
  if (gen_is_symbolic_of(G, fn_circle) && circle_center_radius(G, centre, radius, false, ctx)) return centre;
  const gen P = object_point(G, index, ctx);
  if (P.type == _VECT && P.subtype != VECT_POINT && P.vect().size() == 2)
    return point_affix(P.vect()[0], P.vect()[1]);
  return P;
}

gen cmd_circle(const gen& argument, const eval_context* ctx) {
  const vecteur args = gen_to_vecteur(argument);
  if (args.empty()) raise_circle_error();
  vecteur attrs{gen(eval_context_default_graphic_attributes(ctx))};
  const int n = graphic_attributes_parse(args, attrs, ctx);
  if (n <= 0) raise_circle_error();
  gen A0 = evaluated(args[0], ctx);
  // One argument that is no two-point object: the implicit curve of an
  // equation or expression.
  if (n == 1 && !gen_is_graphic_object(A0) && !(A0.type == _VECT && A0.vect().size() == 2))
    return cmd_plotimplicit(A0, ctx);
  gen diameter;
  int k;
  if (gen_is_symbolic_of(A0, fn_pnt)) A0 = pnt_geometry(A0);
  if (A0.type == _VECT && A0.vect().size() == 2) {
    diameter = A0;
    k = 1;
  } else {
    if (n <= 1) raise_circle_error();
    gen A1 = evaluated(args[1], ctx);
    if (gen_is_graphic_object(A1)) {
      diameter = gen_from_vecteur(vecteur_of2(A0, pnt_geometry(A1)), VECT_GROUP);
    } else {
      while (A1.type == _VECT) {
        if (A1.vect().empty()) raise_bad_argument_value(nullptr);
        A1 = A1.vect().front();
      }
      if (A0.type == _VECT) raise_bad_argument_value(nullptr);
      diameter = gen_from_vecteur(vecteur_of2(gen_sub(A0, A1), gen_add(A0, A1)), VECT_GROUP);
    }
    k = 2;
  }
  if (diameter.type != _VECT || diameter.vect().size() != 2) raise_bad_argument_value(nullptr);
  const gen P = construction_point(diameter.vect()[0], 0, ctx);
  const gen Q = construction_point(diameter.vect()[1], 1, ctx);
  if (gen_is_undef(P) || gen_is_undef(Q)) raise_bad_argument_value(nullptr);
  const bool space = P.type == _VECT;
  if (space != (Q.type == _VECT)) raise_bad_argument_value(nullptr);
  const gen M = cmd_non_recursive_normal(gen_div(gen_add(P, Q), gen(2)), ctx);
  const gen R = cmd_non_recursive_normal(gen_div(gen_sub(Q, P), gen(2)), ctx);
  if (space) {
    if (n != k + 1) raise_2d_instruction();
    const gen S = construction_point(pnt_geometry(evaluated(args[k], ctx)), 2, ctx);
    if (M.type != _VECT || R.type != _VECT) raise_bad_argument_value(nullptr);
    return space_circle(M, R, P, S, attrs, ctx);
  }
  // A plane circle: the angles, then at most two names.
  if (n == k + 1 || n > k + 4) raise_bad_argument_value(nullptr);
  gen a1(0), a2 = gen_mul(gen(2), symbol_pi);
  if (n > k + 1) {
    a1 = evaluated(args[k], ctx);
    a2 = evaluated(args[k + 1], ctx);
  }
  if (a1.type == _VECT || a2.type == _VECT || gen_is_undef(a1) || gen_is_undef(a2)) raise_bad_argument_value(nullptr);
  for (int j = k + 2; j < n; ++j)
    if (!assignable_name(args[j])) raise_bad_argument_value(nullptr);
  // The diameter of the points taken from the data: a group of two plane
  // points, whatever object gave them.
  const gen object = pnt_make_with_attributes(circle_make(P, Q, a1, a2), attrs, ctx);
  if (n < k + 3) return object;
  vecteur result{object};
  const int level = eval_context_eval_level(ctx);
  result.push_back(gen_eval(symb_sto(circle_point_object(M, R, a1, ctx), args[k + 2], false), level, ctx));
  if (n > k + 3)
    result.push_back(gen_eval(symb_sto(circle_point_object(M, R, a2, ctx), args[k + 3], false), level, ctx));
  return gen_from_vecteur(std::move(result), VECT_GROUP);
}

}  // namespace zarn
