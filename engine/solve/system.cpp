// Polynomial systems: the numerators of the equations are triangularised by
// a lexicographic Groebner basis and solved polynomial by polynomial, from
// the one in the fewest unknowns upwards, by the one-unknown solver and
// substitution of the values found.
#include <cmath>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/index.h"
#include "session/context.h"
#include "solve/fsolve.h"
#include "solve/groebner.h"
#include "solve/helpers.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// A rational within eps (relative) of d, by continued fractions.
gen rational_near(double d, double eps) {
  if (!std::isfinite(d)) return gen(d);
  const bool negative = d < 0;
  double x = std::fabs(d);
  gen p0(0), q0(1), p1(1), q1(0);
  for (int i = 0; i < 64; ++i) {
    const double a = std::floor(x);
    const gen ga = gen_from_int64(static_cast<std::int64_t>(a));
    const gen p2 = gen_add(gen_mul(ga, p1), p0);
    const gen q2 = gen_add(gen_mul(ga, q1), q0);
    p0 = p1;
    q0 = q1;
    p1 = p2;
    q1 = q2;
    const gen value = gen_evalf_double(gen_div(p1, q1), 1, nullptr);
    if (value.type == _DOUBLE_ && std::fabs(value.dbl - std::fabs(d)) <= eps * std::max(1.0, std::fabs(d))) break;
    const double frac = x - a;
    if (frac <= 0 || a > 9e15) break;
    x = 1 / frac;
  }
  const gen r = gen_div(p1, q1);
  return negative ? gen_neg(r) : r;
}

// Approximate numbers replaced by nearby exact rationals.
gen exact_value(const gen& g, double eps, const eval_context* ctx) {
  switch (g.type) {
    case _DOUBLE_:
      return rational_near(g.dbl, eps);
    case _LONGFLOAT:
      return exact_value(gen_evalf_double(g, 1, ctx), eps, ctx);
    case _COMPLEX:
      return gen_add(exact_value(g.pair()[0], eps, ctx), gen_mul(imaginary_unit, exact_value(g.pair()[1], eps, ctx)));
    case _VECT: {
      vecteur v = g.vect();
      for (gen& x : v) x = exact_value(x, eps, ctx);
      return gen_from_vecteur(std::move(v), g.subtype);
    }
    case _SYMB:
      return gen_eval(gen_symbolic(g.symb().operation, exact_value(g.symb().argument, eps, ctx)), 1, ctx);
    default:
      return g;
  }
}

bool depends_on(const gen& h, const gen& v, const eval_context* ctx) {
  return !gen_is_exactly_zero(cmd_ratnormal(derive_wrt(h, v, ctx)));
}

}  // namespace

vecteur solve_system(const vecteur& eqs, const vecteur& unknowns, bool complex, const eval_context* ctx) {
  const std::size_t n = unknowns.size();
  vecteur v = unknowns;
  bool replaced = false;
  for (gen& u : v)
    if (u.type != _IDNT) {
      u = gen_from_identifier(identifier_anonymous());
      replaced = true;
    }
  vecteur e = equations_to_differences_list(eqs);
  if (replaced) e = subst_in_vecteur_vars(e, unknowns, v, false, ctx);
  if (eval_context_approx_mode(ctx))
    return vecteur_of1(multiroot_solve(e, v, vecteur(n, gen(0.0)), 10, eval_context_epsilon(ctx), ctx));
  const bool approx = vecteur_has_approx(e);
  if (approx) e = exact_value(gen_from_vecteur(e), eval_context_epsilon(ctx), ctx).vect();
  for (const gen& u : v) {
    vecteur kernels;
    for (const gen& eq : e)
      for (const gen& k : lvar_depending_on_recursive(eq, u))
        if (vecteur_position(kernels, k) == 0) kernels.push_back(k);
    if (kernels.size() >= 2)
      return vecteur_of1(gen_from_string(gen_print(gen_from_vecteur(kernels), ctx) + " is not rational w.r.t. " +
                                         gen_print(u, ctx)));
  }
  vecteur rows = vecteur_of1(gen_from_vecteur(v));
  for (const gen& eq : e) algvar_collect(eq, rows);
  std::vector<polynome> polys;
  for (const gen& eq : e) {
    const fraction f = sym2r_fraction(eq, rows, ctx);
    if (f.num.type == _POLYNOME) {
      polys.push_back(f.num.poly());
      continue;
    }
    if (gen_is_exactly_zero(f.num)) continue;
    return vecteur();
  }
  std::vector<polynome> g = groebner_buchberger(polys, order_plex, ctx);
  std::reverse(g.begin(), g.end());
  vecteur partial = vecteur_of1(gen_from_vecteur(vecteur()));
  const int mode = complex ? 1 : 0;
  for (const polynome& poly : g) {
    if (partial.empty()) break;
    const gen h0 = r2e_gen(gen_from_polynome(poly), rows, ctx);
    vecteur next;
    for (const gen& sg : partial) {
      vecteur s = sg.vect();
      std::size_t k = s.size();
      const vecteur last(v.end() - static_cast<long>(k), v.end());
      const gen h = cmd_ratnormal(subst_vecteur(h0, last, s, false, ctx));
      // The unknown to solve for: a free one among the last k in which h
      // still depends, else the preceding unknowns enter one at a time.
      gen chosen;
      bool found = false;
      for (std::size_t i = 0; i < k && !found; ++i)
        if (same_identifier(s[i], last[i]) && depends_on(h, last[i], ctx)) {
          chosen = last[i];
          found = true;
        }
      while (!found && k < n) {
        const gen u = v[n - k - 1];
        s.insert(s.begin(), u);
        ++k;
        if (depends_on(h, u, ctx)) {
          chosen = u;
          found = true;
        }
      }
      if (!found) {
        if (gen_is_zero(h)) next.push_back(gen_from_vecteur(s));
        continue;
      }
      for (const gen& z : solve_for_identifier(h, chosen, mode, ctx)) {
        vecteur t = s;
        for (gen& entry : t) entry = cmd_ratnormal(subst(entry, chosen, z, false, ctx));
        next.push_back(gen_from_vecteur(std::move(t)));
      }
    }
    partial = std::move(next);
  }
  for (gen& sg : partial) {
    vecteur s = sg.vect();
    while (s.size() < n) s.insert(s.begin(), v[n - s.size() - 1]);
    gen full = gen_from_vecteur(std::move(s));
    if (replaced) full = subst_vecteur(full, v, unknowns, false, ctx);
    if (approx) full = gen_evalf(full, 1, ctx);
    sg = full;
  }
  return partial;
}

}  // namespace zarn
