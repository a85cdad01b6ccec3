#include "geo3d/quadrics.h"

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "calculator/commands.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "geometry/quadric_reduction.h"
#include "linalg/determinant.h"
#include "normal/normal.h"
#include "numbers/fraction_commands.h"
#include "plot/graphic.h"
#include "plot/implicit_plots.h"
#include "plot/parametric_plots.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// The surface object of a parametric description [X, u = a..b, v = c..d,
// ustep = h, vstep = k] of the reduction, its equation slot set to s and
// its variable slot to [x, y, z]; another geometry as the sampler gave it.
gen quadric_surface_component(const vecteur& description, const gen& s, const vecteur& vars,
                              const eval_context* ctx) {
  gen g = pnt_geometry(plotparam_dispatch(gen_from_vecteur(description, VECT_SEQUENCE), false, ctx));
  if (!gen_is_symbolic_of(g, fn_hypersurface)) return g;
  const gen& argument = g.symb().argument;
  if (argument.type != _VECT || argument.vect().size() != 3) return g;
  vecteur parts = argument.vect();
  parts[1] = s;
  parts[2] = gen_from_vecteur(vars);
  return gen_symbolic(fn_hypersurface, gen_from_vecteur(std::move(parts), VECT_SEQUENCE));
}

}  // namespace

bool quadric_geometry(const gen& equation, const gen& x, const gen& y, const gen& z, gen& result, bool approximate,
                      const eval_context* ctx) {
  const gen fraction = cmd_fxnd(equations_to_differences(equation));
  const gen s = fraction.type == _VECT && !fraction.vect().empty() ? fraction.vect()[0] : fraction;
  gen gx = derive_wrt(s, x, ctx), gy = derive_wrt(s, y, ctx), gz = derive_wrt(s, z, ctx);
  if (gen_is_zero(gx) && gen_is_zero(gy) && gen_is_zero(gz)) return false;
  gen sxx = derive_wrt(gx, x, ctx), sxy = derive_wrt(gx, y, ctx), syy = derive_wrt(gy, y, ctx);
  gen sxz = derive_wrt(gx, z, ctx), syz = derive_wrt(gy, z, ctx), szz = derive_wrt(gz, z, ctx);
  // Degree at most two: every third derivative vanishes.
  for (const gen& v : {x, y, z})
    for (const gen* second : {&sxx, &sxy, &syy, &sxz, &syz, &szz})
      if (!gen_is_zero(derive_wrt(*second, v, ctx))) return false;
  const vecteur vars{x, y, z};
  gen c0 = cmd_ratnormal(subst_vecteur(s, vars, vecteur{gen(0), gen(0), gen(0)}, false, ctx));
  for (gen* second : {&sxx, &syy, &sxy, &sxz, &syz, &szz}) *second = cmd_ratnormal(*second);
  // Functions whose derivatives vanish where they should not (abs(x) has
  // the derivative sign(x), whose own derivative is 0) pass the degree
  // test: s must also be its Taylor polynomial of degree two at 0.
  const vecteur origin{gen(0), gen(0), gen(0)};
  gen taylor = c0;
  const gen* first[3] = {&gx, &gy, &gz};
  for (int k = 0; k < 3; ++k)
    taylor = gen_add(taylor, gen_mul(cmd_ratnormal(subst_vecteur(*first[k], vars, origin, false, ctx)), vars[k]));
  const gen half = gen_div(gen(1), gen(2));
  taylor = gen_add(taylor, gen_mul(half, gen_add(gen_add(gen_mul(sxx, gen_mul(x, x)), gen_mul(syy, gen_mul(y, y))),
                                                 gen_mul(szz, gen_mul(z, z)))));
  taylor = gen_add(taylor, gen_add(gen_add(gen_mul(sxy, gen_mul(x, y)), gen_mul(sxz, gen_mul(x, z))),
                                   gen_mul(syz, gen_mul(y, z))));
  if (!gen_is_zero(cmd_ratnormal(gen_sub(s, taylor)))) return false;
  if (gen_is_zero(sxx) && gen_is_zero(syy) && gen_is_zero(sxy) && gen_is_zero(sxz) && gen_is_zero(syz) &&
      gen_is_zero(szz)) {
    // A plane: the normal without the common factor of its coefficients.
    const bool has_x = !gen_is_zero(gx), has_y = !gen_is_zero(gy);
    const gen g = gen_gcd(gen_gcd(gx, gy), gz);
    gx = cmd_non_recursive_normal(gen_div(gx, g), ctx);
    gy = cmd_non_recursive_normal(gen_div(gy, g), ctx);
    gz = cmd_non_recursive_normal(gen_div(gz, g), ctx);
    c0 = cmd_non_recursive_normal(gen_div(c0, g), ctx);
    vecteur P{gen(0), gen(0), gen(0)};
    if (has_x)
      P[0] = cmd_ratnormal(gen_div(gen_neg(c0), gx));
    else if (has_y)
      P[1] = cmd_ratnormal(gen_div(gen_neg(c0), gy));
    else
      P[2] = cmd_ratnormal(gen_div(gen_neg(c0), gz));
    result = gen_symbolic(fn_hyperplan, gen_from_vecteur(vecteur{gen_from_vecteur(vecteur{gx, gy, gz}),
                                                                gen_from_vecteur(std::move(P))}));
    return true;
  }
  gen rx, ry, rz, reduced(0);
  vecteur u, v, w, eigenvalues, descriptions, centre;
  quadric_reduce(s, vars, rx, ry, rz, u, v, w, eigenvalues, reduced, descriptions, centre, approximate, ctx);
  vecteur kept;
  for (const gen& component : descriptions) {
    if (component.type != _VECT) {
      kept.push_back(component);
      continue;
    }
    const vecteur& parts = component.vect();
    if (parts.size() == 2)
      kept.push_back(component);
    else if (parts.size() == 5)
      kept.push_back(quadric_surface_component(parts, s, vars, ctx));
    else if (parts.size() == 3)
      // A quadric reduced to its centre (x^2 + y^2 + z^2 = 0): that point.
      kept.push_back(gen_with_subtype(component, VECT_POINT));
  }
  result = kept.size() == 1 ? kept.front() : gen_from_vecteur(std::move(kept));
  return true;
}

gen cmd_quadric(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return cmd_quadric(gen_from_vecteur(vecteur{args}, VECT_SEQUENCE), ctx);
  const vecteur& elements = args.vect();
  vecteur attributes{gen(eval_context_default_graphic_attributes(ctx))};
  int n = graphic_attributes_parse(elements, attributes, ctx);
  if (n == 0) raise_invalid_dimension(nullptr);
  bool approximate = true;
  if (gen_equal(elements[n - 1], gen_from_function_ref(fn_exact, 1))) {
    approximate = false;
    if (--n == 0) raise_invalid_dimension(nullptr);
  }
  const gen x = letter_gen('x'), y = letter_gen('y'), z = letter_gen('z');
  if (n == 1) {
    gen result;
    if (quadric_geometry(elements[0], x, y, z, result, approximate, ctx))
      return pnt_with_attributes_deep(result, attributes, ctx);
    // The implicit plot of the arguments as typed: a single one alone, not
    // as a list of one (which the plot would refuse).
    return cmd_plotimplicit(elements.size() == 1 ? elements.front() : args, ctx);
  }
  if (n >= 2 && n <= 5) return cmd_plotimplicit(args, ctx);
  if (n != 9) raise_invalid_dimension(nullptr);
  // The quadric a X^2 + b XY + c Y^2 + d X + e Y + f + g Z^2 + h ZX + k ZY +
  // l Z through the nine points: a kernel vector of the 9 x 10 system.
  vecteur M;
  for (int i = 0; i < 9; ++i) {
    const gen P = pnt_geometry(elements[i]);
    if (P.type != _VECT || P.vect().size() != 3) raise_bad_argument_value(nullptr);
    const gen &X = P.vect()[0], &Y = P.vect()[1], &Z = P.vect()[2];
    M.push_back(gen_from_vecteur(vecteur{gen_mul(X, X), gen_mul(X, Y), gen_mul(Y, Y), X, Y, gen(1), gen_mul(Z, Z),
                                         gen_mul(Z, X), gen_mul(Z, Y), Z}));
  }
  const vecteur K = matrix_kernel(M, ctx);
  if (K.empty() || K.front().type != _VECT || K.front().vect().size() != 10)
    raise_bad_argument_value_msg("Bug in quadrique reducing " + gen_print(gen_from_vecteur(M), ctx));
  const vecteur& k = K.front().vect();
  const gen X = gen_from_identifier(identifier_from_string(" x"));
  const gen Y = gen_from_identifier(identifier_from_string(" y"));
  const gen Z = gen_from_identifier(identifier_from_string(" z"));
  const gen monomials[10] = {gen_mul(X, X), gen_mul(X, Y), gen_mul(Y, Y), X, Y, gen(1),
                             gen_mul(Z, Z), gen_mul(Z, X), gen_mul(Z, Y), Z};
  gen E(0);
  for (int i = 0; i < 10; ++i) E = gen_add(E, gen_mul(k[i], monomials[i]));
  gen result;
  if (!quadric_geometry(E, X, Y, Z, result, approximate, ctx))
    raise_bad_argument_value_msg("Bug in quadrique, equation " + gen_print(E, ctx));
  return pnt_with_attributes_deep(result, attributes, ctx);
}

}  // namespace zarn
