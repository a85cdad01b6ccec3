#include "geometry/linear_equations.h"

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/logic_commands.h"
#include "geometry/points.h"
#include "normal/normal.h"
#include "plot/graphic.h"
#include "plot/measures.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

gen equation_difference(const gen& e) {
  if (!gen_is_equation(e)) return e;
  const gen& sides = e.symb().argument;
  if (sides.type != _VECT || sides.vect().size() != 2) return e;
  return gen_sub(sides.vect()[0], sides.vect()[1]);
}

namespace {

// Every element of g (lists at any depth) has the normal form 0.
bool normalizes_to_zero(const gen& g, const eval_context* ctx) {
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (!normalizes_to_zero(e, ctx)) return false;
    return true;
  }
  return gen_is_zero(cmd_non_recursive_normal(g, ctx));
}

// The variable given at args[k] when there are more than k data arguments,
// else the default identifier after its purge check.
gen equation_variable(const vecteur& args, int n, int k, char letter, void (*purge_check)(const eval_context*),
                      const eval_context* ctx) {
  if (n > k) return args[k];
  purge_check(ctx);
  return letter_gen(letter);
}

// The variables must be distinct identifiers.
void check_variables(const vecteur& vars) {
  for (std::size_t i = 0; i < vars.size(); ++i) {
    if (vars[i].type != _IDNT) raise_bad_argument_value(nullptr);
    for (std::size_t j = 0; j < i; ++j)
      if (same_identifier(vars[i], vars[j])) raise_bad_argument_value(nullptr);
  }
}

// The solution [u, v] of a11 u + a12 v = b1, a21 u + a22 v = b2, whose
// determinant the caller knows to be non-zero (Cramer's rule).
void solve_2x2(const gen& a11, const gen& a12, const gen& a21, const gen& a22, const gen& b1, const gen& b2, gen& u,
               gen& v, const eval_context* ctx) {
  const gen det = gen_sub(gen_mul(a11, a22), gen_mul(a12, a21));
  u = cmd_non_recursive_normal(gen_div(gen_sub(gen_mul(b1, a22), gen_mul(a12, b2)), det), ctx);
  v = cmd_non_recursive_normal(gen_div(gen_sub(gen_mul(a11, b2), gen_mul(b1, a21)), det), ctx);
}

gen space_line_from_two_equations(const gen& G, const vecteur& args, int n, const vecteur& attrs,
                                  const eval_context* ctx) {
  const vecteur vars{equation_variable(args, n, 2, 'x', purge_check_x, ctx),
                     equation_variable(args, n, 3, 'y', purge_check_y, ctx),
                     equation_variable(args, n, 4, 'z', purge_check_z, ctx)};
  check_variables(vars);
  const gen variables = gen_from_vecteur(vars);
  const gen F = equation_difference(args[1]);
  const gen N1 = derive_wrt(G, variables, ctx);
  const gen N2 = derive_wrt(F, variables, ctx);
  if (N1.type != _VECT || N2.type != _VECT || N1.vect().size() != 3 || N2.vect().size() != 3)
    raise_bad_argument_value(nullptr);
  if (!normalizes_to_zero(derive_wrt(N1, variables, ctx), ctx) ||
      !normalizes_to_zero(derive_wrt(N2, variables, ctx), ctx))
    raise_bad_argument_value_msg("Non linear equations");
  const vecteur& a = N1.vect();
  const vecteur& b = N2.vect();
  vecteur h = vecteur_cross_product(a, b);
  for (gen& c : h) c = cmd_non_recursive_normal(c, ctx);
  if (normalizes_to_zero(gen_from_vecteur(h), ctx)) raise_bad_argument_value_msg("Parallel plans");
  // The constant terms: each equation reads N.[X, Y, Z] + constant = 0.
  const vecteur zeros{gen(0), gen(0), gen(0)};
  const gen g0 = gen_neg(subst_vecteur(G, vars, zeros, false, ctx));
  const gen f0 = gen_neg(subst_vecteur(F, vars, zeros, false, ctx));
  // The common point with the coordinate along the largest free direction
  // set to 0: the 2 x 2 system left has the determinant h_z, -h_y or h_x.
  vecteur R{gen(0), gen(0), gen(0)};
  if (!gen_is_zero(h[2]))
    solve_2x2(a[0], a[1], b[0], b[1], g0, f0, R[0], R[1], ctx);
  else if (!gen_is_zero(h[1]))
    solve_2x2(a[0], a[2], b[0], b[2], g0, f0, R[0], R[2], ctx);
  else
    solve_2x2(a[1], a[2], b[1], b[2], g0, f0, R[1], R[2], ctx);
  vecteur S(3);
  for (int k = 0; k < 3; ++k) S[k] = cmd_non_recursive_normal(gen_add(R[k], h[k]), ctx);
  return pnt_make_pair(gen_from_vecteur(R, VECT_POINT), gen_from_vecteur(S, VECT_POINT), attrs, VECT_LINE, ctx);
}

}  // namespace

gen line_or_plane_from_equations(const vecteur& args, bool plane, const eval_context* ctx) {
  vecteur attrs = geometry_default_attributes(ctx);
  const int n = graphic_attributes_parse(args, attrs, ctx);
  if (n <= 0) raise_invalid_dimension(nullptr);
  const gen G = equation_difference(args[0]);
  if (n >= 2 && gen_is_equation(args[1])) {
    if (plane) raise_bad_argument_value(nullptr);
    return space_line_from_two_equations(G, args, n, attrs, ctx);
  }
  vecteur vars{equation_variable(args, n, 1, 'x', purge_check_x, ctx),
               equation_variable(args, n, 2, 'y', purge_check_y, ctx)};
  if (plane) vars.push_back(equation_variable(args, n, 3, 'z', purge_check_z, ctx));
  check_variables(vars);
  const gen variables = gen_from_vecteur(vars);
  const gen gradient = derive_wrt(G, variables, ctx);
  if (gradient.type != _VECT || gradient.vect().size() != vars.size()) raise_bad_argument_value(nullptr);
  // Linear: every second derivative is zero, the mixed ones too (x*y = 1
  // is no line).
  if (!normalizes_to_zero(derive_wrt(gradient, variables, ctx), ctx)) raise_bad_argument_value(nullptr);
  vecteur coefficients = gradient.vect();
  for (gen& c : coefficients) c = cmd_non_recursive_normal(c, ctx);
  if (normalizes_to_zero(gen_from_vecteur(coefficients), ctx)) raise_bad_argument_value(nullptr);
  const gen a = coefficients[0], b = coefficients[1], c = plane ? coefficients[2] : gen(0);
  const gen d = subst_vecteur(G, vars, vecteur(vars.size(), gen(0)), false, ctx);
  if (plane) {
    vecteur P{gen(0), gen(0), gen(0)};
    if (!gen_is_zero(c))
      P[2] = gen_neg(gen_div(d, c));
    else if (!gen_is_zero(b))
      P[1] = gen_neg(gen_div(d, b));
    else
      P[0] = gen_neg(gen_div(d, a));
    for (gen& p : P) p = cmd_ratnormal(p);
    const gen node = gen_symbolic(
        fn_hyperplan, gen_from_vecteur(vecteur_of2(gen_from_vecteur(coefficients), gen_from_vecteur(P, VECT_POINT)),
                                       VECT_SEQUENCE));
    return pnt_make_with_attributes(node, attrs, ctx);
  }
  gen V, W;
  if (gen_is_zero(b)) {
    V = gen_div(d, gen_neg(a));  // on the real axis, direction i a
    W = gen_add(V, gen_mul(imaginary_unit, a));
  } else {
    V = gen_mul(imaginary_unit, gen_neg(gen_div(d, b)));  // on the imaginary axis
    W = gen_sub(gen_add(V, b), gen_mul(imaginary_unit, a));
  }
  return pnt_make_pair(cmd_ratnormal(V), cmd_ratnormal(W), attrs, VECT_LINE, ctx);
}

}  // namespace zarn
