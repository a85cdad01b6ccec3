#include "geometry/implicit_curves.h"

#include "algebra/conic_reduction.h"
#include "algebra/fraction_commands.h"
#include "arith/arith.h"
#include "arith/compare.h"
#include "arith/evalf.h"
#include "arith/gcd.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/normal.h"
#include "plot/argument_readers.h"
#include "plot/graphic.h"
#include "plot/parametric_plots.h"
#include "solve/helpers.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen times_i(const gen& g) { return gen_mul(imaginary_unit, g); }

// a x + b y + c = 0 (a and b constants, not both zero): the line through
// (0, -c/b) in the direction (b, -a), or the vertical line x = -c/a.
gen linear_curve(gen a, gen b, gen c, const eval_context* ctx) {
  const bool vertical = gen_is_zero(b);
  const gen g = gen_gcd(a, b);
  if (!gen_is_zero(g)) {
    a = cmd_non_recursive_normal(gen_div(a, g), ctx);
    b = cmd_non_recursive_normal(gen_div(b, g), ctx);
    c = cmd_non_recursive_normal(gen_div(c, g), ctx);
  }
  if (!vertical) {
    const gen p = times_i(cmd_ratnormal(gen_neg(gen_div(c, b))));
    return gen_from_vecteur(vecteur_of2(p, gen_add(p, gen_sub(b, times_i(a)))), VECT_LINE);
  }
  const gen p = cmd_ratnormal(gen_neg(gen_div(c, a)));
  return gen_from_vecteur(vecteur_of2(p, gen_add(p, imaginary_unit)), VECT_LINE);
}

// (A/2)(x^2 + y^2) + D x + E y + c = 0 with A not zero: the full circle of
// centre -(D + i E)/A and squared radius (D^2 + E^2 - 2 c A)/A^2, or no
// part (the empty sequence) when that is negative.
gen circular_curve(gen A, gen D, gen E, gen c, const eval_context* ctx) {
  if (gen_is_positive(gen_neg(A), ctx)) {
    A = gen_neg(A);
    D = gen_neg(D);
    E = gen_neg(E);
    c = gen_neg(c);
  }
  const gen m = cmd_ratnormal(gen_neg(gen_div(gen_add(D, times_i(E)), A)));
  const gen r2 = cmd_ratnormal(
      gen_div(gen_sub(gen_add(gen_mul(D, D), gen_mul(E, E)), gen_mul(gen(2), gen_mul(c, A))), gen_mul(A, A)));
  // x^2 + y^2 + 1 = 0 has no real point: no circle of imaginary radius.
  if (gen_is_strictly_positive(gen_neg(r2), ctx)) return gen_from_vecteur(vecteur(), VECT_SEQUENCE);
  const gen r = cmd_non_recursive_normal(cmd_sqrt(r2, ctx), ctx);
  return whole_circle_make(gen_sub(m, r), gen_add(m, r));
}

// The sampled curve (an arc, or a list of arcs) with the expression of its
// records replaced by e.
gen curve_with_expression(const gen& sampled, const gen& e) {
  if (sampled.type == _VECT) {
    vecteur arcs;
    for (const gen& arc : sampled.vect()) arcs.push_back(curve_with_expression(arc, e));
    return gen_from_vecteur(arcs, sampled.subtype);
  }
  if (sampled.type != _SYMB) return sampled;
  const symbolic_node& node = sampled.symb();
  if (node.operation != fn_curve) return gen_symbolic(node.operation, curve_with_expression(node.argument, e));
  if (node.argument.type != _VECT || node.argument.vect().empty() || node.argument.vect()[0].type != _VECT ||
      node.argument.vect()[0].vect().empty())
    return sampled;
  vecteur parts = node.argument.vect();
  vecteur record = parts[0].vect();
  record[0] = e;
  parts[0] = gen_from_vecteur(record, parts[0].subtype);
  return gen_symbolic(fn_curve, gen_from_vecteur(parts, node.argument.subtype));
}

// The parts of the conic f = 0 listed by the conic reduction: lines and
// points as they are, parametrisations [z, t, start, end, step] sampled.
gen conic_curve(const gen& f, const gen& x, const gen& y, const eval_context* ctx) {
  gen x0, y0, nondegenerate, reduced;
  vecteur u, v, descriptions;
  conic_reduce(f, vecteur_of2(x, y), x0, y0, u, v, nondegenerate, reduced, descriptions, ctx);
  vecteur parts;
  for (const gen& d : descriptions) {
    if (d.type != _VECT) {
      parts.push_back(d);
    } else if (d.vect().size() == 2) {
      parts.push_back(d);
    } else if (d.vect().size() == 5) {
      // The samples from the parametrisation with its constants
      // approximated once: the exact constants of a conic through distant
      // points are roots of polynomials of large degree, each evaluated
      // anew at every sample otherwise (ten seconds for
      // conic(10^6,1,i,1+i,2+3*i)). The record keeps the exact one.
      // The expression as the sampler reads its arguments.
      vecteur request = eval_args_keep_vars(gen_from_vecteur(d.vect(), VECT_SEQUENCE), ctx);
      const gen exact = request[0];
      request[0] = gen_evalf(exact, 1, ctx);
      const gen sampled = plotparam_dispatch(gen_from_vecteur(request, VECT_SEQUENCE), false, ctx);
      parts.push_back(pnt_geometry(curve_with_expression(sampled, exact)));
    }
  }
  if (parts.size() == 1) return parts.front();
  return gen_from_vecteur(std::move(parts), VECT_SEQUENCE);
}

}  // namespace

int implicit_quadratic_curve(const gen& equation, const gen& x, const gen& y, gen& result, const eval_context* ctx) {
  const gen fraction = cmd_fxnd(equations_to_differences(equation));
  if (fraction.type != _VECT || fraction.vect().size() != 2) return 0;
  const gen f = fraction.vect()[0];
  const gen fx = derive_wrt(f, x, ctx), fy = derive_wrt(f, y, ctx);
  if (gen_is_zero(fx) && gen_is_zero(fy)) return 0;
  gen fxx = derive_wrt(fx, x, ctx), fxy = derive_wrt(fx, y, ctx), fyy = derive_wrt(fy, y, ctx);
  // Degree at most two: every third derivative vanishes.
  for (const gen* v : {&x, &y})
    for (const gen* second : {&fxx, &fxy, &fyy})
      if (!gen_is_zero(derive_wrt(*second, *v, ctx))) return 0;
  const vecteur vars = vecteur_of2(x, y), origin = vecteur_of2(gen(0), gen(0));
  const gen c = cmd_ratnormal(subst_vecteur(f, vars, origin, false, ctx));
  fxx = cmd_ratnormal(fxx);
  fyy = cmd_ratnormal(fyy);
  fxy = cmd_ratnormal(fxy);
  if (gen_is_zero(fxy) && gen_is_zero(fxx) && gen_is_zero(fyy)) {
    result = linear_curve(cmd_ratnormal(fx), cmd_ratnormal(fy), c, ctx);
    return 1;
  }
  if (gen_is_zero(fxy) && gen_is_zero(cmd_ratnormal(gen_sub(fxx, fyy)))) {
    const gen D = cmd_ratnormal(subst_vecteur(fx, vars, origin, false, ctx));
    const gen E = cmd_ratnormal(subst_vecteur(fy, vars, origin, false, ctx));
    result = circular_curve(fxx, D, E, c, ctx);
    return 1;
  }
  result = conic_curve(f, x, y, ctx);
  return 1;
}

}  // namespace zarn
