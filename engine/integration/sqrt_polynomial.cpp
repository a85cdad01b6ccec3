// Integrands rational in x and in the square root of a polynomial K: the
// rational part by integrate_rational, the powers of K in the denominator
// of the algebraic part removed by an undetermined-coefficient
// (Hermite-Ostrogradsky) reduction, and for a quadratic K the rest by the
// half-angle substitution (arcsine) or Euler's substitution.
#include <algorithm>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/chinese_commands.h"
#include "elementary/command_table.h"
#include "elementary/division_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/integrate_core.h"
#include "integration/linearity.h"
#include "integration/methods.h"
#include "integration/primitives.h"
#include "integration/rational.h"
#include "normal/commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen sq_seq(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

// The dense coefficient list of the polynomial P in x, highest first.
vecteur coefficients(const gen& P, const gen& x, const eval_context* ctx) {
  const gen c = cmd_e2r(sq_seq(vecteur{P, x}), ctx);
  if (c.type == _FRAC && c.frac().num.type == _VECT && c.frac().den.type != _VECT) {
    // A common denominator free of x kept apart: (x+1)/3 as [1,1]/3.
    vecteur out = c.frac().num.vect();
    for (gen& coefficient : out) coefficient = cmd_ratnormal(gen_div(coefficient, c.frac().den));
    return out;
  }
  if (c.type != _VECT) {
    if (gen_is_constant_wrt(P, x, ctx)) return gen_is_zero(P) ? vecteur{} : vecteur{P};
    raise_bad_argument_value(ctx);
  }
  return c.vect();
}

vecteur padded(vecteur v, int length) {
  if (static_cast<int>(v.size()) < length) v.insert(v.begin(), static_cast<std::size_t>(length) - v.size(), gen(0));
  return v;
}

// rows * s = rhs solved exactly by Gauss-Jordan elimination; unknowns
// without a pivot are set to 0. False when the system is inconsistent.
// Entries may be symbolic: each is kept in rational normal form so that
// zero tests decide.
bool solve_exact_linear_system(std::vector<vecteur> rows, vecteur rhs, vecteur& solution) {
  const std::size_t m = rows.size();
  const std::size_t n = m == 0 ? 0 : rows.front().size();
  std::vector<int> pivot_column(m, -1);
  std::size_t r = 0;
  for (std::size_t c = 0; c < n && r < m; ++c) {
    std::size_t p = r;
    while (p < m && gen_is_zero(rows[p][c])) ++p;
    if (p == m) continue;
    std::swap(rows[p], rows[r]);
    std::swap(rhs[p], rhs[r]);
    const gen pivot = rows[r][c];
    for (std::size_t i = 0; i < m; ++i) {
      if (i == r || gen_is_zero(rows[i][c])) continue;
      const gen f = cmd_ratnormal(gen_div(rows[i][c], pivot));
      for (std::size_t j = c; j < n; ++j) rows[i][j] = cmd_ratnormal(gen_sub(rows[i][j], gen_mul(f, rows[r][j])));
      rhs[i] = cmd_ratnormal(gen_sub(rhs[i], gen_mul(f, rhs[r])));
    }
    pivot_column[r] = static_cast<int>(c);
    ++r;
  }
  for (std::size_t i = r; i < m; ++i)
    if (!gen_is_zero(rhs[i])) return false;
  solution.assign(n, gen(0));
  for (std::size_t i = 0; i < r; ++i)
    solution[static_cast<std::size_t>(pivot_column[i])] = cmd_ratnormal(gen_div(rhs[i], rows[i][static_cast<std::size_t>(pivot_column[i])]));
  return true;
}

gen horner(const vecteur& v, const gen& x) { return modpoly_horner(v, x); }

}  // namespace

bool integrate_sqrt_polynomial(const gen& e, const gen& x, const gen& radical, gen& remains, gen& result,
                               const eval_context* ctx) {
  check_stack_depth();
  const gen& K = radical.symb().argument.vect()[0];
  const gen& S = K;
  const int power = radical.symb().argument.vect()[1].frac().num.val;
  const gen root = function_ref_call(fn_sqrt, K, ctx);
  // 1. e in y standing for sqrt(K).
  const gen y = gen_from_identifier(identifier_from_string(" x"));
  const gen ey = subst_eval_complex(e, radical, gen_pow_int(y, power), ctx);
  vecteur lv{y};
  lvar_collect(ey, lv);
  gen num, den;
  gen_split_num_den(sym2r_gen(ey, lv, ctx), num, den);
  num = r2e_gen(num, lv, ctx);
  den = r2e_gen(den, lv, ctx);
  // 2. y out of the denominator: u den + v (y^2 - K) = d.
  const gen minimal = gen_sub(gen_mul(y, y), K);
  const gen bezout = cmd_egcd(sq_seq(vecteur{den, minimal, y}), ctx);
  if (bezout.type != _VECT || bezout.vect().size() != 3) raise_bad_argument_value(ctx);
  num = cmd_rem(sq_seq(vecteur{gen_mul(num, bezout.vect()[0]), minimal, y}), ctx);
  den = bezout.vect()[2];
  gen A, B;
  if (!gen_is_linear_in(num, y, A, B, ctx)) raise_bad_argument_value(ctx);
  // 3. The rational part.
  gen xvar = x;
  gen R = integrate_rational(cmd_ratnormal(gen_div(B, den)), x, remains, xvar, ctx);
  // 4. The algebraic part A sqrt(S)/den = b/(U S^c sqrt(S)).
  gen U = den, b = A;
  int c = 0;
  // The division takes the radicals of the coefficients (sqrt(10) in
  // sqrt(10)-x^2) for variables of their own: a remainder that vanishes
  // only once sqrt(10)^2 is 10 is a zero of its normal form.
  const auto divides = [&](const gen& quotient_remainder) {
    return gen_is_zero(quotient_remainder.vect()[1]) || gen_is_zero(cmd_ratnormal(quotient_remainder.vect()[1]));
  };
  gen qr = cmd_quorem(sq_seq(vecteur{U, S, x}), ctx);
  if (divides(qr)) {
    U = qr.vect()[0];
    for (;;) {
      qr = cmd_quorem(sq_seq(vecteur{U, S, x}), ctx);
      if (!divides(qr)) break;
      U = qr.vect()[0];
      ++c;
    }
  } else {
    b = gen_mul(A, S);
  }
  const gen Sc = gen_pow_int(S, c);
  // 5. b/(U Sc) = D/Sc + r1/U.
  const gen split = cmd_egcd(sq_seq(vecteur{U, Sc, x}), ctx);
  if (split.type != _VECT || split.vect().size() != 3) raise_bad_argument_value(ctx);
  const gen& p = split.vect()[0];
  const gen& q = split.vect()[1];
  const gen& g = split.vect()[2];
  const gen qr2 = cmd_quorem(sq_seq(vecteur{gen_mul(b, q), U, x}), ctx);
  const gen r1 = gen_div(qr2.vect()[1], g);
  const gen D = cmd_ratnormal(gen_div(gen_add(gen_mul(b, p), gen_mul(qr2.vect()[0], Sc)), g));
  // 6. D/(Sc sqrt(S)) = (2 P sqrt(S)/Sc)' + 2 mu/sqrt(S).
  const vecteur Dc = coefficients(D, x, ctx);
  const vecteur Sl = coefficients(S, x, ctx);
  const int dD = static_cast<int>(Dc.size()) - 1;
  const int dS = static_cast<int>(Sl.size()) - 1;
  const int N = std::max({dD, dS * (c + 1) - 2, dS - 1});
  gen Q = D;
  bool reduced = true;
  if (N > 0) {
    const gen dSx = derive_wrt_identifier(S, x, ctx);
    const gen weight = gen(1 - 2 * c);
    const int degP = N - dS + 1;
    std::vector<vecteur> columns;
    for (int k = 0; k <= degP; ++k) {
      gen column = gen_mul(gen_mul(weight, dSx), gen_pow_int(x, k));
      if (k >= 1) column = gen_add(column, gen_mul(gen(2 * k), gen_mul(S, gen_pow_int(x, k - 1))));
      columns.push_back(padded(coefficients(cmd_ratnormal(column), x, ctx), N + 1));
    }
    for (int k = 0; k <= dS - 2; ++k)
      columns.push_back(padded(coefficients(cmd_ratnormal(gen_mul(gen(2), gen_mul(Sc, gen_pow_int(x, k)))), x, ctx), N + 1));
    std::vector<vecteur> rows(static_cast<std::size_t>(N + 1), vecteur(columns.size(), gen(0)));
    bool fits = true;
    for (std::size_t j = 0; j < columns.size(); ++j) {
      if (columns[j].size() != rows.size()) fits = false;
      for (std::size_t i = 0; fits && i < rows.size(); ++i) rows[i][j] = columns[j][i];
    }
    vecteur solution;
    const vecteur rhs = padded(Dc, N + 1);
    if (fits && rhs.size() == rows.size() && solve_exact_linear_system(rows, rhs, solution)) {
      vecteur reversed(solution.rbegin(), solution.rend());
      const std::size_t nmu = static_cast<std::size_t>(std::max(dS - 1, 0));
      const vecteur mu(reversed.begin(), reversed.begin() + static_cast<std::ptrdiff_t>(nmu));
      const vecteur P(reversed.begin() + static_cast<std::ptrdiff_t>(nmu), reversed.end());
      Q = gen_mul(gen(2), horner(mu, x));
      const gen P2 = gen_mul(gen(2), horner(P, x));
      R = gen_add(R, gen_div(gen_mul(P2, root), Sc));
    } else {
      reduced = false;
    }
  }
  // 7. What is left over sqrt(K).
  const gen h_times_root = reduced ? gen_add(Q, gen_div(r1, U)) : gen_add(gen_div(D, Sc), gen_div(r1, U));
  const gen h = gen_div(h_times_root, root);
  // 8. Quadratic K: half-angle or Euler's substitution.
  gen a, bq, cq;
  if (quadratic_coefficients(K, x, a, bq, cq, ctx) && !gen_is_zero(a)) {
    if (gen_is_positive(gen_neg(a), ctx)) {
      const gen delta = gen_sub(gen_mul(bq, bq), gen_mul(gen(4), gen_mul(a, cq)));
      // sqrt without the absolute value of a square; a plain root for a
      // positive constant, where the two agree.
      const gen s = gen_is_positive(delta, ctx) ? function_ref_call(fn_sqrt, delta, ctx) : sqrt_noabs(delta, ctx);
      const gen r = function_ref_call(fn_sqrt, gen_neg(a), ctx);
      const gen u = gen_from_identifier(identifier_from_string(" u"));
      // With L = 2 a x + b, 4 a K = L^2 - s^2, so L = s sin(t) and
      // 2 r sqrt(K) = s cos(t) for t in [-pi/2, pi/2]; the variable is
      // u = -tan(t/2) = (2 r sqrt(K) - s)/L, written -L/(2 r sqrt(K) + s),
      // which has no removable singularity at L = 0 and stays in [-1, 1].
      // Then L = -2 s u/(1 + u^2), sqrt(K) = (s + L u)/(2 r) and
      // dx/sqrt(K) = (2/r) du/(1 + u^2).
      const gen linear = gen_add(gen_mul(gen(2), gen_mul(a, x)), bq);
      const gen forward = gen_neg(gen_div(linear, gen_add(gen_mul(gen(2), gen_mul(r, root)), s)));
      const gen z = gen_div(gen_add(s, gen_mul(linear, u)), gen_mul(gen(2), r));
      const gen one_u2 = gen_add(gen(1), gen_mul(u, u));
      gen P = gen_eval(gen_div(subst_eval_complex(h_times_root, K, gen_mul(z, z), ctx), one_u2), 1, ctx);
      P = subst_eval_complex(
          P, x, gen_div(gen_sub(gen_neg(gen_div(gen_mul(gen(2), gen_mul(u, s)), one_u2)), bq), gen_mul(gen(2), a)),
          ctx);
      gen rem_u(0);
      gen xu = u;
      const gen G = integrate_rational(P, u, rem_u, xu, ctx);
      const gen atan_u = gen_symbolic(fn_atan, u);
      const gen asin_form = gen_mul(
          gen_div(gen(1), gen(2)),
          function_ref_call(fn_asin, cmd_ratnormal(gen_div(gen_sub(gen_neg(gen_mul(gen(2), gen_mul(a, x))), bq),
                                                           gen_abs(s, ctx))),
                            ctx));
      const vecteur vars{atan_u, u}, values{asin_form, forward};
      const gen two_r = gen_div(gen(2), r);
      // Nothing integrated in u: the integral stays as it was.
      if (gen_is_zero(G) && !gen_is_zero(rem_u)) {
        remains = gen_add(remains, h);
        result = R;
        return true;
      }
      // What stays of the integral in u goes back to x with the factor
      // du/dx: the remainder is integrated in x.
      if (!gen_is_zero(rem_u))
        remains = gen_add(remains, gen_mul(subst_vecteur_eval_complex(gen_mul(two_r, rem_u), vars, values, ctx),
                                           derive_wrt_identifier(forward, x, ctx)));
      result = gen_add(R, subst_vecteur_eval_complex(gen_mul(two_r, G), vars, values, ctx));
      return true;
    }
    const gen w = function_ref_call(fn_sqrt, a, ctx);
    const gen m = gen_from_identifier(identifier_from_string(" m"));
    const gen euler_den = gen_sub(bq, gen_mul(gen(2), gen_mul(w, m)));
    const gen mw = gen_add(m, gen_mul(w, x));
    gen P = gen_eval(gen_div(subst_eval_complex(h_times_root, K, gen_mul(mw, mw), ctx), euler_den), 1, ctx);
    P = subst_eval_complex(P, x, gen_div(gen_sub(gen_mul(m, m), cq), euler_den), ctx);
    gen rem_m(0);
    gen G;
    {
      // Euler's substitution takes sqrt(a) real. With the sign of a
      // unknown (a parameter), the logarithms are the plain ones: they keep
      // the result right as a complex function for a < 0, where the
      // logarithm of a modulus of a complex value would not be.
      const bool a_positive = gen_is_positive(a, ctx);
      setting_guard plain_logarithms(eval_context_ln_abs_antiderivative(ctx),
                                     a_positive && eval_context_ln_abs_antiderivative(ctx));
      G = integrate_by_linearity(P, m, rem_m, ctx);
    }
    const gen back = gen_sub(root, gen_mul(w, x));
    if (gen_is_zero(G) && !gen_is_zero(rem_m)) {
      remains = gen_add(remains, h);
      result = R;
      return true;
    }
    // The integral left in m goes back to x with the factor dm/dx (it was
    // left in x as it stood in m).
    if (!gen_is_zero(rem_m))
      remains = gen_add(remains, gen_mul(subst_eval_complex(gen_mul(gen(2), rem_m), m, back, ctx),
                                         derive_wrt_identifier(back, x, ctx)));
    result = gen_add(R, subst_eval_complex(gen_mul(gen(2), G), m, back, ctx));
    return true;
  }
  // 9. Degree above 2: the rest stays.
  remains = gen_add(remains, h);
  result = R;
  return true;
}

}  // namespace zarn
