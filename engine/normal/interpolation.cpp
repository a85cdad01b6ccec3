// Interpolation through given points: the Newton divided differences, the
// interpolating polynomial in nested Newton form, and splines of any
// degree built by Taylor shifts from piece to piece.
#include "normal/interpolation.h"

#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "calculus/contains.h"
#include "calculus/subst.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "session/interrupt.h"
#include "solve/linsolve.h"
#include "stats/commands.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

vecteur divided_differences(const vecteur& xs, const vecteur& ys, const eval_context* ctx) {
  const std::size_t n = xs.size();
  if (ys.size() < n) raise_invalid_dimension(ctx);
  vecteur r = ys;
  // Pass b divides by xs[k] - xs[k - b]: over all passes every pair of
  // abscissas meets once, so a repeated abscissa is always found here.
  for (std::size_t b = 1; b < n; ++b) {
    check_user_interruption();
    for (std::size_t k = n - 1; k >= b; --k) {
      const gen dx = gen_sub(xs[k], xs[k - b]);
      if (gen_is_exactly_zero(dx)) raise_bad_argument_value(ctx);
      r[k] = gen_div(gen_sub(r[k], r[k - 1]), dx);
      if (k == b) break;
    }
  }
  return r;
}

gen cmd_interp(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_lagrange, args);
  const vecteur& a = args.vect();
  if (a.size() < 2) raise_too_few_arguments("", ctx);
  gen xs = a[0], ys = a[1], v = default_variable;
  // (M, v [, w]): the two rows of M are the points, v the variable.
  if (xs.type == _VECT && xs.vect().size() == 2 && vecteur_is_matrix(xs.vect())) {
    v = ys;
    ys = xs.vect().back();
    xs = xs.vect().front();
  }
  if (a.size() > 2) v = a[2];
  if (xs.type != _VECT || ys.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& X = xs.vect();
  const vecteur& Y = ys.vect();
  if (X.empty() || Y.size() != X.size()) raise_invalid_dimension(ctx);
  const vecteur d = divided_differences(X, Y, ctx);
  // Horner's scheme on the Newton form: d0 + (v - x0)(d1 + (v - x1)(...)).
  gen p = d.back();
  for (std::size_t k = X.size() - 1; k-- > 0;) p = gen_add(gen_mul(p, gen_sub(v, X[k])), d[k]);
  return p;
}

namespace {

// The unknowns of a spline: " z0" ... (one leading coefficient a piece)
// or " f0" ... (the free low-order coefficients of the first piece). The
// leading blank keeps them out of reach of the user's own names.
vecteur spline_unknowns(const char* prefix, std::size_t count) {
  vecteur out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    out.push_back(gen_from_identifier(identifier_from_string(std::string(" ") + prefix + std::to_string(i))));
  return out;
}

}  // namespace

gen cmd_spline(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  vecteur a = args.vect();
  if (a.size() < 3) a.push_back(default_variable);
  if (a.size() < 4) a.push_back(gen(3));
  const gen& v = a[2];
  const gen& degree = a[3];
  if (degree.type != _SMALLINT_ || degree.val <= 0 || a[0].type != _VECT || a[1].type != _VECT)
    raise_bad_argument_type(ctx);
  const vecteur& X = a[0].vect();
  const vecteur& Y = a[1].vect();
  const std::size_t n = X.size();
  if (n < 2 || Y.size() != n) raise_invalid_dimension(ctx);
  const std::size_t d = static_cast<std::size_t>(degree.val);
  const std::size_t c = (d - 1) / 2;
  // With c >= n the conditions do not determine the spline: a single
  // polynomial that meets the end conditions has a vanishing derivative of
  // order c + 1, so the product of the x - X[i], of degree n <= c, meets
  // them all with zero ordinates and can be added to any solution. Refused
  // before any work, which also bounds d by 2n.
  if (c >= n) raise_bad_argument_value(ctx);
  const vecteur z = spline_unknowns("z", n - 1);
  const vecteur f = spline_unknowns("f", c);
  // Ordinates that are not numbers (sin(1), sqrt(2), a) enter the system
  // as parameters " y0" ...: the spline is linear in them, and the solver
  // then never rewrites them (it would turn sin(1) into exponentials).
  vecteur ordinates = Y, parameters, parameter_values;
  for (std::size_t i = 0; i < n; ++i)
    if (!gen_is_number(Y[i])) {
      ordinates[i] = gen_from_identifier(identifier_from_string(" y" + std::to_string(i)));
      parameters.push_back(ordinates[i]);
      parameter_values.push_back(Y[i]);
    }

  // Each piece is a coefficient list in powers of t = x - (its left end),
  // highest power first: the entry of t^k sits at index d - k. The first
  // piece has the leading coefficient z0, the free coefficients f of
  // t^1 ... t^c, zeros for t^(c+1) ... t^(d-1) (those derivatives vanish
  // at the first point) and passes through the first point.
  modpoly g(d + 1, gen(0));
  g[0] = z[0];
  for (std::size_t k = 1; k <= c; ++k) g[d - k] = f[k - 1];
  g[d] = ordinates[0];
  std::vector<modpoly> pieces{g};
  vecteur equations;
  equations.reserve(n - 1 + c);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    check_user_interruption();
    const gen h = gen_sub(X[i + 1], X[i]);
    if (gen_is_exactly_zero(h)) raise_bad_argument_value(ctx);
    // The same polynomial around the next point: its value there must be
    // Y[i+1]; keeping every coefficient but the leading one makes the value
    // and the derivatives of orders 1 to d - 1 continuous.
    g = modpoly_taylor_shift(g, h, nullptr);
    for (gen& coefficient : g) coefficient = cmd_ratnormal(coefficient);
    equations.push_back(gen_sub(g[d], ordinates[i + 1]));
    g[0] = i + 2 < n ? z[i + 1] : gen(0);
    pieces.push_back(g);
  }
  // Derivatives of orders d - 1 down to d - c vanish at the last point.
  for (std::size_t l = 1; l <= c; ++l) equations.push_back(g[l]);

  vecteur unknowns = z;
  unknowns.insert(unknowns.end(), f.begin(), f.end());
  const vecteur solution = linsolve_core(equations, unknowns, ctx);
  // An inconsistent system gives no solution, a singular one leaves some
  // unknown free: neither defines the spline.
  if (solution.size() != unknowns.size()) raise_bad_argument_value(ctx);
  for (const gen& value : solution)
    for (const gen& u : unknowns)
      if (gen_contains(value, u)) raise_bad_argument_value(ctx);

  vecteur names = unknowns, values;
  for (const gen& value : solution) values.push_back(subst_vecteur(value, parameters, parameter_values, false, ctx));
  names.insert(names.end(), parameters.begin(), parameters.end());
  values.insert(values.end(), parameter_values.begin(), parameter_values.end());
  pieces.pop_back();  // the state after the last point
  vecteur out;
  out.reserve(n - 1);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    modpoly& piece = pieces[i];
    for (gen& coefficient : piece) coefficient = cmd_ratnormal(subst_vecteur(coefficient, names, values, false, ctx));
    out.push_back(modpoly_to_expression(piece, gen_sub(v, X[i])));
  }
  return gen_from_vecteur(std::move(out));
}

}  // namespace zarn
