// Polynomial systems: the numerators of the equations are triangularised by
// a lexicographic Groebner basis and solved polynomial by polynomial, from
// the one in the fewest unknowns upwards, by the one-unknown solver and
// substitution of the values found.
#include <cmath>

#include "arith/arith.h"
#include "arith/evalf.h"
#include "prog/identifiers.h"
#include "elementary/parts_commands.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_first_var.h"
#include "poly/monomial_index.h"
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

// h is zero for every value of its names. The rational normal form takes
// radicals for independent names and leaves sqrt(u)^2 - u (the quadratic
// roots of a parameter: [x*y=a, y*z=1, z*w=2, x+w=a] lost its solutions
// that way); the normal form reduces those. Where it cannot tell (the
// nested cube roots of a cubic's roots), h is evaluated at points of
// rational values of its names, its real and imaginary parts each at 30,
// 60 and 90 digits: a zero whose rounding error shrinks with the precision
// is zero there, two approximations that agree are not (the sign decision
// of the value arithmetic). Zero at a point and not zero at none is zero.
bool vanishes_identically(const gen& h, const eval_context* ctx) {
  if (gen_is_zero(h)) return true;
  const gen n = cmd_normal(h, ctx);
  if (gen_is_zero(n)) return true;
  if (gen_is_number(n)) return false;
  const vecteur names = expression_identifiers(n);
  static const int numerators[] = {37, 53, 71, 89, 103, 131, 149, 167};
  int zeros = 0;
  for (int point = 0; point < 3; ++point) {
    vecteur values;
    for (std::size_t k = 0; k < names.size(); ++k)
      values.push_back(gen_div(gen(numerators[(k + 3 * point) % 8]), gen(17 + 6 * point)));
    // Evaluated exactly first: abs(37/17)^3 left as it is has no real
    // long-float value to decide on.
    const gen at = gen_eval(subst_vecteur(n, names, values, false, ctx), 1, ctx);
    const int re = gen_numeric_sign_decision(cmd_re(at, ctx), ctx);
    const int im = gen_numeric_sign_decision(cmd_im(at, ctx), ctx);
    if (re == 1 || re == -1 || im == 1 || im == -1) return false;
    if (re == 0 && im == 0) ++zeros;
  }
  return zeros > 0;
}

// No value of v was found for h = 0: when h is a polynomial of degree 4 or
// more in v whose coefficients hold other names, its roots are beyond the
// formulas of the one-unknown solver, not absent, and an empty answer
// would deny the solutions the system has: "Unable to isolate v in h", as
// the one-unknown solver says of what it cannot solve.
void raise_if_unsolved(const gen& h, const gen& v, const eval_context* ctx) {
  vecteur l = vecteur_of1(v);
  lvar_collect(h, l);
  if (l.size() < 2) return;
  const fraction f = sym2r_fraction(h, l, ctx);
  if (f.num.type != _POLYNOME || polynome_first_degree(f.num.poly()) < 4) return;
  throw std::runtime_error("Unable to isolate " + gen_print(v, ctx) + " in " + gen_print(h, ctx));
}

bool depends_on(const gen& h, const gen& v, const eval_context* ctx) {
  const gen d = cmd_ratnormal(derive_wrt(h, v, ctx));
  return !gen_is_exactly_zero(d) && !vanishes_identically(d, ctx);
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
      // still depends, else the preceding unknowns enter one at a time. Of
      // these candidates, in this order, the first in which h is rational
      // is taken, and the first one at all only when h is rational in none:
      // a polynomial of a system with fewer equations than unknowns, after
      // the values of the others went in, holds some unknowns under square
      // roots (2 z a + w^2 + ... with a = (3 w + sqrt(4 w^4 - 7 w^2))/...),
      // and solving it for such a one (w, before z) sent a radical equation
      // to Groebner bases that never ended; z, linear, leaves w free.
      gen chosen;
      bool found = false;
      std::size_t chosen_inserts = 0;
      {
        gen first;
        std::size_t first_inserts = 0;
        bool have_first = false;
        const auto consider = [&](const gen& u, std::size_t inserts) {
          if (found || !depends_on(h, u, ctx)) return;
          if (!have_first) {
            first = u;
            first_inserts = inserts;
            have_first = true;
          }
          const vecteur kernels = lvar_depending_on_recursive(h, u);
          if (kernels.size() == 1 && same_identifier(kernels[0], u)) {
            chosen = u;
            chosen_inserts = inserts;
            found = true;
          }
        };
        for (std::size_t i = 0; i < k; ++i)
          if (same_identifier(s[i], last[i])) consider(last[i], 0);
        for (std::size_t j = 1; k + j <= n; ++j) consider(v[n - k - j], j);
        if (!found && have_first) {
          chosen = first;
          chosen_inserts = first_inserts;
          found = true;
        }
      }
      for (std::size_t j = 0; j < chosen_inserts; ++j) {
        s.insert(s.begin(), v[n - k - 1]);
        ++k;
      }
      // No unknown left that h depends on: every unknown enters, free.
      if (!found)
        while (k < n) {
          s.insert(s.begin(), v[n - k - 1]);
          ++k;
        }
      if (!found) {
        if (vanishes_identically(h, ctx)) next.push_back(gen_from_vecteur(s));
        continue;
      }
      const vecteur values = solve_for_identifier(h, chosen, mode, ctx);
      if (values.empty()) raise_if_unsolved(h, chosen, ctx);
      for (const gen& z : values) {
        vecteur t = s;
        for (gen& entry : t) entry = cmd_ratnormal(subst(entry, chosen, z, false, ctx));
        next.push_back(gen_from_vecteur(std::move(t)));
      }
    }
    partial = std::move(next);
  }
  // Only the numerators went into the bases: a solution at which a
  // denominator of the equations vanishes is none.
  vecteur kept;
  for (const gen& sg : partial) {
    vecteur s = sg.vect();
    while (s.size() < n) s.insert(s.begin(), v[n - s.size() - 1]);
    if (singular_at_values(e, v, s, ctx)) continue;
    gen full = gen_from_vecteur(std::move(s));
    if (replaced) full = subst_vecteur(full, v, unknowns, false, ctx);
    if (approx) full = gen_evalf(full, 1, ctx);
    kept.push_back(full);
  }
  return kept;
}

}  // namespace zarn
