// Roots of a polynomial in the unknown: exact formulas up to degree 2, a
// shifted power decomposition, roots of unity of cyclotomic polynomials and
// numeric roots for approximate coefficients.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "arith/arith.h"
#include "compat/identifiers.h"
#include "elementary/command_table.h"
#include "elementary/exp_command.h"
#include "elementary/sqrt_log_commands.h"
#include "linalg/numeric_roots.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/cyclotomic.h"
#include "poly/poly_convert.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "solve/helpers.h"
#include "solve/kernel_inverse.h"
#include "solve/solve.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

namespace {

// Euler's totient of a small positive n.
int totient(int n) {
  int result = n;
  for (int p = 2; p * p <= n; ++p) {
    if (n % p) continue;
    while (n % p == 0) n /= p;
    result -= result / p;
  }
  if (n > 1) result -= result / n;
  return result;
}

// n when the integer coefficients p (highest first) are those of the n-th
// cyclotomic polynomial, else 0. Exact: compares with every Phi_k of the
// same degree (phi(k) = d implies k <= 2 d^2 for d >= 2).
int cyclotomic_order_exact(const vecteur& p) {
  for (const gen& c : p)
    if (c.type != _SMALLINT_) return 0;
  const int d = static_cast<int>(p.size()) - 1;
  if (d < 1 || !gen_is_one(p.front())) return 0;
  const int bound = 2 * d * d + 2;
  for (int k = 1; k <= bound; ++k) {
    if (totient(k) != d) continue;
    const vecteur phi = cyclotomic(k);
    bool same = phi.size() == p.size();
    for (std::size_t i = 0; same && i < p.size(); ++i) same = gen_equal(phi[i], p[i]);
    if (same) return k;
  }
  return 0;
}

// The numeric roots of the coefficient list: all of them in complex mode,
// those with a zero imaginary part otherwise.
vecteur numeric_roots(const vecteur& p, int mode, const eval_context* ctx) {
  const vecteur roots = poly_roots_numeric(p);
  if (mode & 1) return roots;
  const double eps = eval_context_epsilon(ctx);
  vecteur real;
  for (const gen& r : roots) {
    if (r.type != _COMPLEX) {
      real.push_back(r);
      continue;
    }
    const gen im = gen_evalf_double(r.pair()[1], 1, ctx);
    if (im.type == _DOUBLE_ && std::fabs(im.dbl) <= eps) real.push_back(r.pair()[0]);
  }
  return real;
}

// disc vanishes up to rounding: |disc| is below a tolerance times the size
// |b^2| + |a*c| of the coefficients' squares. Both are approximated in a wide
// exponent range (exp(1000)^2 overflows doubles, exp(-800) flushes to 0) and
// compared relatively (exp(-800) is no zero beside a coefficient of its
// size); a size that has no finite value leaves the discriminant non-zero.
bool numerically_zero(const gen& disc, const gen& b, const gen& a, const gen& c, const eval_context* ctx) {
  gen d, scale;
  if (!gen_try_evalf_decision(gen_abs(disc, ctx), d, ctx) ||
      !gen_try_evalf_decision(gen_add(gen_abs(gen_mul(b, b), ctx), gen_abs(gen_mul(a, c), ctx)), scale, ctx))
    return false;
  if (gen_is_exactly_zero(scale)) return gen_is_exactly_zero(d);
  // Long floats of decision_digits digits resolve far smaller ratios than
  // doubles: exp(-40) beside 1 is no rounding error there.
  const double tolerance = d.type == _LONGFLOAT && scale.type == _LONGFLOAT ? 1e-24 : 1e-12;
  const gen ratio = gen_evalf_double(gen_div(d, scale), 1, ctx);
  return ratio.type == _DOUBLE_ && ratio.dbl <= tolerance;
}

gen polynomial_in(const vecteur& coefficients, const gen& x) {
  gen sum(0);
  const std::size_t n = coefficients.size();
  for (std::size_t i = 0; i < n; ++i)
    sum = gen_add(sum, gen_mul(coefficients[i], gen_pow(x, gen(static_cast<int>(n - 1 - i)), nullptr)));
  return sum;
}

void append_filtered(const gen& x, vecteur roots, vecteur& solutions, int mode, const eval_context* ctx) {
  filter_solutions_in_range(x, roots, mode, ctx);
  vecteur_append(solutions, roots);
}

}  // namespace

vecteur quadratic_roots(const gen& a, const gen& b, const gen& c, const eval_context* ctx, gen* discriminant) {
  // With b/2 a fraction the roots are (-b +- sqrt(b^2-4ac))/(2a), else
  // (-b/2 +- sqrt((b/2)^2-ac))/a, which keeps even b out of the radical.
  // Symbolic parts are brought to normal form: b = 4*x would otherwise
  // leave 4*x/2*4*x/2 under the root.
  // (Constants such as sqrt(2) are left alone: their discriminant is
  // decided numerically below.)
  const auto reduced = [](const gen& g) {
    return g.type == _SYMB && !expression_identifiers(g).empty() ? cmd_ratnormal(g) : g;
  };
  const gen half = reduced(gen_div(b, gen(2)));
  const bool use_delta = half.type == _FRAC ||
                         (!gen_is_plain_integer(half) && !gen_is_one(sym2r_fraction(half, lvar_list(half), ctx).den));
  gen disc, minus_b, denominator;
  if (use_delta) {
    disc = reduced(gen_sub(gen_mul(b, b), gen_mul(gen(4), gen_mul(a, c))));
    minus_b = gen_neg(b);
    denominator = reduced(gen_mul(gen(2), a));
  } else {
    disc = reduced(gen_sub(gen_mul(half, half), gen_mul(a, c)));
    minus_b = gen_neg(half);
    denominator = a;
  }
  // A symbolic constant discriminant that vanishes numerically (exp(2)
  // against exp(1)^2) is taken as zero: a double root, which is a root in
  // real mode too. Exact numbers are decided exactly.
  if (!gen_is_plain_integer(disc) && disc.type != _FRAC && lvar_list(disc).empty() == false &&
      expression_identifiers(disc).empty() && numerically_zero(disc, b, a, c, ctx)) {
    if (discriminant) *discriminant = gen(0);
    const gen root = cmd_normal(gen_div(minus_b, denominator), ctx);
    return {root, root};
  }
  if (discriminant) *discriminant = disc;
  const gen root = cmd_sqrt(disc, ctx);
  return {gen_div(gen_add(minus_b, root), denominator), gen_div(gen_sub(minus_b, root), denominator)};
}

vecteur cubic_roots(const vecteur& p, const eval_context* ctx) {
  // x = t - b/3 gives t^3 + P t + Q with P = c - b^2/3 and
  // Q = 2 b^3/27 - b c/3 + d (b, c, d the coefficients over the leading
  // one). With C a cube root of -Q/2 + sqrt(Q^2/4 + P^3/27), the roots are
  // w C - P/(3 w C) for the cube roots of unity w: D = -P/(3 C) rather
  // than a second cube root keeps C D = -P/3 whatever branch C takes.
  const gen b = cmd_ratnormal(gen_div(p[1], p[0])), c = cmd_ratnormal(gen_div(p[2], p[0])),
            d = cmd_ratnormal(gen_div(p[3], p[0]));
  const gen P = cmd_ratnormal(gen_sub(c, gen_div(gen_mul(b, b), gen(3))));
  const gen Q = cmd_ratnormal(gen_add(gen_sub(gen_div(gen_mul(gen(2), gen_pow_int(b, 3)), gen(27)),
                                              gen_div(gen_mul(b, c), gen(3))),
                                      d));
  const gen shift = gen_neg(gen_div(b, gen(3)));
  const gen third = gen_from_fraction(fraction(gen(1), gen(3)));
  vecteur roots;
  if (gen_is_zero(P)) {
    // t^3 = -Q.
    const gen C = gen_pow(gen_neg(Q), third, ctx);
    for (int k = 0; k < 3; ++k) {
      const gen w = cmd_exp(gen_div(gen_mul(gen_mul(gen(2 * k), symbol_pi), imaginary_unit), gen(3)), ctx);
      roots.push_back(gen_add(shift, gen_mul(w, C)));
    }
    return roots;
  }
  const gen delta = cmd_ratnormal(gen_add(gen_div(gen_mul(Q, Q), gen(4)), gen_div(gen_pow_int(P, 3), gen(27))));
  const gen C = gen_pow(gen_add(gen_neg(gen_div(Q, gen(2))), cmd_sqrt(delta, ctx)), third, ctx);
  for (int k = 0; k < 3; ++k) {
    const gen w = cmd_exp(gen_div(gen_mul(gen_mul(gen(2 * k), symbol_pi), imaginary_unit), gen(3)), ctx);
    const gen wC = gen_mul(w, C);
    roots.push_back(gen_add(shift, gen_sub(wC, gen_div(P, gen_mul(gen(3), wC)))));
  }
  return roots;
}

bool poly_shift_decompose(const vecteur& p, vecteur& q, gen& s, int& k) {
  const std::size_t n = p.size();
  if (n < 4) return false;
  s = cmd_ratnormal(gen_div(gen_neg(p[1]), gen_mul(gen(static_cast<int>(n - 1)), p[0])));
  vecteur t = modpoly_taylor_shift(p, s, nullptr);
  for (gen& c : t) c = cmd_ratnormal(c);
  int g = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (!gen_is_exactly_zero(t[i])) g = int_gcd(g, static_cast<int>(i));
  if (g < 2) return false;
  q.clear();
  for (std::size_t i = 0; i < n; i += static_cast<std::size_t>(g)) q.push_back(t[i]);
  k = g;
  return true;
}

void solve_polynomial_append(const gen& e, const gen& x, vecteur& solutions, int mode, const eval_context* ctx) {
  vecteur l = vecteur_of1(x);
  lvar_collect(e, l);
  const fraction f = sym2r_fraction(e, l, ctx);
  if (f.num.type != _POLYNOME) return;
  const vecteur others(l.begin() + 1, l.end());
  vecteur p;
  for (const gen& c : polynome_coeffs_in_var(f.num.poly(), 1)) p.push_back(r2sym_gen(c, others, ctx));
  vecteur q;
  gen s;
  int k = 0;
  if (poly_shift_decompose(p, q, s, k)) {
    vecteur ys;
    solve_isolate_append(polynomial_in(q, x), x, ys, mode, ctx);
    vecteur roots;
    for (const gen& y : ys) {
      const bool neg = gen_is_strictly_positive(gen_neg(y), ctx);
      const gen root = gen_pow(neg ? gen_neg(y) : y, gen_from_fraction(fraction(gen(1), gen(k))), ctx);
      if (mode & 1) {
        if (neg) {
          for (int j = 0; j < k; ++j)
            roots.push_back(gen_add(s, gen_mul(cmd_exp(gen_div(gen_mul(gen_mul(imaginary_unit, symbol_pi), gen(2 * j + 1)), gen(k)), ctx), root)));
        } else {
          roots.push_back(gen_add(s, root));
          for (int j = 1; j < k; ++j)
            roots.push_back(gen_add(s, gen_mul(cmd_exp(gen_div(gen_mul(gen_mul(imaginary_unit, symbol_pi), gen(2 * j)), gen(k)), ctx), root)));
        }
      } else if (k % 2) {
        roots.push_back(neg ? gen_sub(s, root) : gen_add(s, root));
      } else if (!neg) {
        roots.push_back(gen_add(s, root));
        roots.push_back(gen_sub(s, root));
      }
    }
    append_filtered(x, roots, solutions, mode, ctx);
    return;
  }
  switch (p.size()) {
    case 0:
    case 1:
      return;
    case 2: {
      const gen r = gen_div(gen_neg(p[1]), p[0]);
      if (!(mode & 1) && gen_contains_complex(r)) return;
      append_filtered(x, vecteur_of1(r), solutions, mode, ctx);
      return;
    }
    case 3: {
      gen disc;
      const vecteur roots = quadratic_roots(p[0], p[1], p[2], ctx, &disc);
      if (!(mode & 1) && gen_is_strictly_positive(gen_neg(disc), ctx)) return;
      append_filtered(x, roots, solutions, mode, ctx);
      return;
    }
    default:
      break;
  }
  if (vecteur_has_approx(p)) {
    append_filtered(x, numeric_roots(p, mode, ctx), solutions, mode, ctx);
    return;
  }
  const int n = cyclotomic_order_exact(p);
  if (n) {
    vecteur roots;
    if (mode & 1)
      for (int j = 1; j <= n / 2; ++j) {
        if (int_gcd(j, n) != 1) continue;
        const gen angle = gen_div(gen_mul(gen_mul(gen(2 * j), symbol_pi), imaginary_unit), gen(n));
        roots.push_back(cmd_exp(angle, ctx));
        roots.push_back(cmd_exp(gen_neg(angle), ctx));
      }
    append_filtered(x, roots, solutions, mode, ctx);
    return;
  }
  const vecteur approx = gen_evalf(gen_from_vecteur(p), 1, ctx).vect();
  bool numeric = true;
  for (const gen& c : approx) numeric = numeric && gen_is_number(c);
  // A cubic with symbolic coefficients (a parameter of a system): its
  // roots by Cardano's formulas, exact for every value of the parameters.
  if (!numeric && p.size() == 4) {
    append_filtered(x, cubic_roots(p, ctx), solutions, mode, ctx);
    return;
  }
  eval_context_log_stream(ctx) << "Warning! Algebraic extension not implemented yet for poly "
                               << gen_print(gen_from_vecteur(p), ctx) << '\n';
  // The numeric roots need numbers for every coefficient: a symbolic one
  // made the root finder raise "Unable to convert to real" (solve(w^3 + a w
  // + 1, w)).
  if (numeric && gen_has_approx(gen_from_vecteur(approx)))
    append_filtered(x, numeric_roots(approx, mode, ctx), solutions, mode, ctx);
}

}  // namespace zarn
