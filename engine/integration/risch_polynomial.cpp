// The polynomial part of the Risch integrator: a polynomial (a Laurent
// polynomial for an exponential) in the top kernel T integrated power by
// power, which for an exponential leads to Risch differential equations
// y' + f*y = g solved by bounding the denominator and the degree of y and
// by Rothstein's reduction.
#include <algorithm>
#include <vector>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "elementary/commands.h"
#include "elementary/exp_command.h"
#include "integration/risch.h"
#include "integration/risch_internal.h"
#include "normal/normal.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Solves y' + f*y = g and integrates polynomials in the top kernel T = tower.front(), descending
// to the tower without T for the coefficients. risch_de picks a denominator h, turns the equation
// into a*z' + b*z = c for z = h*y, bounds the degree of z and hands it to risch_spde. That one
// reduces a until it is free of T, then peels off leading terms or goes back to risch_de once per
// power of T. risch_integrate_polynomial_part calls risch_de for the nonzero powers of an
// exponential. Variable 0 of the polynomes is T, and coefficient vectors run from the highest
// power down.
vecteur rp_smaller_tower(const vecteur& tower) { return vecteur(tower.begin() + 1, tower.end()); }

// T^m for a tower kernel, exponentials written exp(m*u).
gen rp_kernel_power(const gen& T, int m, const eval_context* ctx) {
  if (m == 0) return gen(1);
  if (gen_is_symbolic_of(T, fn_exp)) return cmd_exp(gen_mul(gen(m), T.symb().argument), ctx);
  return gen_pow_int(T, m);
}

// sum of list[i]*T^(k - 1 - i + last_exponent).
gen rp_kernel_polynomial(const vecteur& list, const gen& T, int last_exponent, const eval_context* ctx) {
  gen sum(0);
  const int k = static_cast<int>(list.size());
  // With three entries and last_exponent = -1 the powers are T^1, T^0 and T^-1, which is how
  // Laurent polynomials are rebuilt.
  for (int i = 0; i < k; ++i)
    if (!gen_is_zero(list[i]))
      sum = gen_add(sum, gen_mul(list[i], rp_kernel_power(T, k - 1 - i + last_exponent, ctx)));
  return sum;
}

// A small integer value of e, when e normalises to one.
bool rp_small_integer_value(const gen& e, int& value) {
  const gen r = cmd_ratnormal(e);
  // On failure value keeps its old content, so callers must test the result before reading it.
  if (r.type != _SMALLINT_) return false;
  value = r.val;
  return true;
}

// The limited integration of e in the tower with respect to v: true with
// an integer logarithmic coefficient in m.
bool rp_limited_integer_coefficient(const gen& e, const gen& x, const vecteur& tower, const gen& v, int& m,
                                 const eval_context* ctx) {
  if (tower.empty()) return false;
  gen y, c, rem;
  if (!risch_integrate_tower(e, x, tower, v, y, c, rem, ctx) || !gen_is_zero(rem)) return false;
  return rp_small_integer_value(c, m);
}

// b must divide a, as a gcd or a known factor does; nothing here checks for a remainder.
polynome rp_exact_div(const polynome& a, const polynome& b) { return polynome_div(a, b); }

polynome rp_one_like(int dim) { return polynome_from_constant(gen(1), dim); }

bool rp_is_zero(const polynome& p) { return p.coord.empty(); }

// The zero polynome gets degree -1, so the degree comparisons and bounds below need no separate
// case for it.
int rp_degree(const polynome& p) { return p.coord.empty() ? -1 : polynome_first_degree(p); }

// p divided by T^k (k its valuation or less).
polynome rp_shift_down(const polynome& p, int k) {
  if (k == 0 || p.coord.empty()) return p;
  index_t s(p.dim, 0);
  s[0] = static_cast<int>(-k);
  return polynome_shift(p, index_m(s));
}

polynome rp_kernel_monomial(int k, int dim) {
  index_t e(dim, 0);
  e[0] = static_cast<int>(k);
  return polynome_from_monomial(monomial(gen(1), index_m(e)));
}

gen rp_lowest_coefficient(const polynome& p, const vecteur& L, const eval_context* ctx) {
  const vecteur c = polynome_coeffs_in_var(p, 0);
  const int nu = polynome_valuation_in_var(p, 0);
  // Coefficients come highest first, so T^nu sits nu places before the end: T^3 + 5*T gives {1, 0,
  // 5, 0}, nu = 1 and entry 2, which is 5. The coefficient is free of T, hence the list without
  // its first variable.
  return risch_coeff_expr(c[c.size() - 1 - static_cast<std::size_t>(nu)], vecteur(L.begin() + 1, L.end()), ctx);
}

}  // namespace

// Divides a, b and c by their common gcd, in place. The result is false when a and b still share a
// factor containing T: that factor would divide a*z' + b*z but not c, so no z polynomial in T
// exists. A zero c is left out of the gcd and stays zero.
bool risch_cancel_common_gcd(polynome& a, polynome& b, polynome& c) {
  polynome g = polynome_gcd(a, b);
  if (!rp_is_zero(c)) g = polynome_gcd(g, c);
  if (rp_is_zero(g)) return false;
  a = rp_exact_div(a, g);
  b = rp_exact_div(b, g);
  if (!rp_is_zero(c)) c = rp_exact_div(c, g);
  return polynome_first_degree(polynome_gcd(a, b)) == 0;
}

// Solves a*z' + b*z = c when the leading term of b*z cannot be cancelled by a*z', so that the
// leading term of z is fixed by those of c and b. The sum of the parts found is kept as num/den.
// For a = b = 1 and c = x, the first pass gives x and leaves -1, the second gives -1 and leaves 0,
// so z = x - 1.
bool risch_de_no_cancellation(const polynome& b0, const polynome& a0, const polynome& c0, const vecteur& derivatives,
                              polynome& num, polynome& den) {
  polynome a = a0, b = b0, c = c0;
  num = polynome(c.dim);
  den = rp_one_like(c.dim);
  // Each pass removes the leading part of z; the degree of c drops.
  for (int pass = 0; !rp_is_zero(c); ++pass) {
    check_user_interruption();
    // A nonzero c of lower degree than b can no longer be matched by b*z; the pass limit bounds
    // the loop as well.
    if (rp_is_zero(b) || rp_degree(c) < rp_degree(b) || pass > 1000) return false;
    polynome q, r, s;
    // Pseudo-division gives s*c = b*q + r, so the next part of z is q/s, with s free of T.
    polynome_pseudo_divrem(c, b, q, r, s);
    polynome qn, qd;
    risch_diff_quotient(q, s, derivatives, qn, qd);
    polynome N, D;
    polynome_fraction_add(num, den, q, s, N, D);
    if (!rp_is_zero(N)) polynome_simplify(N, D);
    num = N;
    den = rp_is_zero(N) ? rp_one_like(c.dim) : D;
    const polynome sqd = polynome_mul(s, qd);
    // This is c - b*(q/s) - a*(q/s)', multiplied by s*qd to clear denominators. a and b get the
    // same factor below, so the equation for the rest of z stays equivalent.
    const polynome next = polynome_sub(polynome_sub(polynome_mul(c, sqd), polynome_mul(polynome_mul(b, q), qd)),
                                       polynome_mul(polynome_mul(a, qn), s));
    // Without a strict drop in degree the loop would make no progress, so this counts as no
    // solution.
    if (!rp_is_zero(next) && rp_degree(next) >= rp_degree(c)) return false;
    a = polynome_mul(a, sqd);
    b = polynome_mul(b, sqd);
    c = next;
    if (!rp_is_zero(c)) {
      // Keep the coefficients small.
      polynome g = polynome_gcd(polynome_gcd(a, b), c);
      a = rp_exact_div(a, g);
      b = rp_exact_div(b, g);
      c = rp_exact_div(c, g);
    }
  }
  return true;
}

// Finds z of degree at most n in T with a*z' + b*z = c. The first variables must match the tower,
// since T is read as variable 0. Each reduction lowers n by the degree of a, which ends the
// recursion.
bool risch_spde(const polynome& a0, const polynome& b0, const polynome& c0, const gen& x, const vecteur& tower,
                const vecteur& derivatives, const vecteur& variables, int n, gen& z, const eval_context* ctx) {
  check_stack_depth();
  check_user_interruption();
  if (rp_is_zero(c0)) {
    z = gen(0);
    return true;
  }
  polynome a = a0, b = b0, c = c0;
  // The zero right side was answered above, so a negative bound here means that no solution is
  // left.
  if (n < 0 || !risch_cancel_common_gcd(a, b, c)) return false;
  const gen T = tower.front();
  const bool T_is_x = gen_equal(T, x);
  const int da = rp_degree(a), db = rp_degree(b);
  if (da > 0) {
    polynome r, q, k;
    // With b*r + a*q = k*c, writing z = a*h + r/k makes the whole equation divisible by a. What
    // remains is a*h' + (b + a')*h = q/k - (r/k)', an equation of the same kind with the bound n -
    // da.
    polynome_abcuv(b, a, c, r, q, k);
    polynome an, ad, rn, rd;
    risch_diff_polynome(a, derivatives, an, ad);
    risch_diff_quotient(r, k, derivatives, rn, rd);
    // The common denominator of a', r/k and (r/k)'; multiplying by it keeps the three new
    // coefficients polynomes.
    const polynome D = polynome_mul(polynome_mul(ad, k), rd);
    const polynome a2 = polynome_mul(a, D);
    const polynome b2 = polynome_mul(polynome_add(polynome_mul(b, ad), an), polynome_mul(k, rd));
    const polynome c2 = polynome_mul(polynome_sub(polynome_mul(q, rd), polynome_mul(rn, k)), ad);
    gen h;
    if (!risch_spde(a2, b2, c2, x, tower, derivatives, variables, n - da, h, ctx)) return false;
    z = gen_add(gen_mul(risch_expr(a, variables, ctx), h),
                gen_div(risch_expr(r, variables, ctx), risch_expr(k, variables, ctx)));
    return true;
  }
  // Only a*z' = c is left, with a free of x, so z is the integral of c divided by a.
  if (T_is_x && rp_is_zero(b)) {
    z = gen_div(risch_expr(polynome_integrate_first_var(c), variables, ctx), risch_expr(a, variables, ctx));
    return true;
  }
  // With a free of T, b*z outranks a*z' here: either differentiation lowers the degree in x, or b
  // itself raises the degree.
  if (T_is_x || db > 0) {
    polynome num, den;
    if (!risch_de_no_cancellation(b, a, c, derivatives, num, den)) return false;
    z = gen_div(risch_expr(num, variables, ctx), risch_expr(den, variables, ctx));
    return true;
  }
  // Cancellation: a and b free of T.
  const vecteur L1(variables.begin() + 1, variables.end());
  const gen ae = risch_expr(a, variables, ctx);
  vecteur cs;
  for (const gen& ci : polynome_coeffs_in_var(c, 0)) cs.push_back(gen_div(risch_coeff_expr(ci, L1, ctx), ae));
  if (rp_is_zero(b)) {
    gen lc, rem;
    // v = 1 has a zero logarithmic derivative, so a logarithm can't contribute, and a remainder
    // means failure.
    return risch_integrate_polynomial_part(cs, 0, x, tower, gen(1), z, lc, rem, ctx) && gen_is_zero(rem);
  }
  const int dc = rp_degree(c);
  if (n < dc || T.type != _SYMB) return false;
  const gen f = gen_div(risch_expr(b, variables, ctx), ae);
  const vecteur S = rp_smaller_tower(tower);
  const gen& u = T.symb().argument;
  const gen du = derive_wrt_identifier(u, x, ctx);
  const bool T_exp = gen_is_symbolic_of(T, fn_exp);
  vecteur y(cs.size(), gen(0));
  gen above(0);  // y of the power i + 1
  // The order must run downwards: for a logarithm, differentiating y*T^(i+1) also yields
  // (i+1)*y*u'/u at power i, so the equation for T^i needs the solution just found above it. For
  // an exponential the powers don't mix, but i*u' is added to f.
  for (int i = dc; i >= 0; --i) {
    const gen& ci = cs[static_cast<std::size_t>(dc - i)];
    gen yi;
    if (T_exp) {
      if (!risch_de(gen_add(f, gen_mul(gen(i), du)), ci, x, S, yi, false, ctx)) return false;
    } else {
      const gen g = gen_sub(ci, gen_mul(gen_mul(gen(i + 1), above), gen_div(du, u)));
      if (!risch_de(f, g, x, S, yi, false, ctx)) return false;
    }
    y[static_cast<std::size_t>(dc - i)] = yi;
    above = yi;
  }
  z = rp_kernel_polynomial(y, T, 0, ctx);
  return true;
}

// y is written only on success in the general case; with f = 0 it is passed straight to the tower
// integration. The caller sets skip_normal_denominator when the poles of f can't contribute
// integer residues.
bool risch_de(const gen& f, const gen& g, const gen& x, const vecteur& tower, gen& y, bool skip_normal_denominator,
              const eval_context* ctx) {
  check_stack_depth();
  check_user_interruption();
  if (tower.empty()) return false;
  if (risch_is_zero_expr(f, ctx)) {
    // y' = g with y in the field: a limited integration with no logarithm.
    gen c, rem;
    return risch_integrate_tower(g, x, tower, gen(1), y, c, rem, ctx) && gen_is_zero(rem);
  }
  const gen T = tower.front();
  const vecteur S = rp_smaller_tower(tower);
  const bool T_is_x = gen_equal(T, x);
  const bool T_exp = gen_is_symbolic_of(T, fn_exp);
  vecteur L, derivatives;
  risch_variables(tower, vecteur{f, g}, x, L, derivatives, ctx);
  const int dim = static_cast<int>(L.size());
  polynome fn, fd, gn, gd;
  risch_to_fraction(f, L, fn, fd, ctx);
  risch_to_fraction(g, L, gn, gd, ctx);
  polynome h = rp_one_like(dim);
  polynome fdr = fd, gdr = gd;

  // Special part: the power of an exponential T in the denominator of y.
  if (T_exp) {
    const int nfd = polynome_valuation_in_var(fd, 0), ngd = polynome_valuation_in_var(gd, 0);
    fdr = rp_shift_down(fd, nfd);
    gdr = rp_shift_down(gd, ngd);
    if (!rp_is_zero(gn)) {
      // The order of g at T = 0, negative for a pole; dg, df and m0 all count powers of T.
      const int dg = polynome_valuation_in_var(gn, 0) - ngd;
      int m0 = 0;
      if (dg < 0) {
        const int df = polynome_valuation_in_var(fn, 0) - nfd;
        if (df > 0) {
          m0 = dg;
        } else if (df < 0) {
          // Here f*y dominates y' near T = 0, so the order of y is that of g less that of f: dg =
          // -3 and df = -1 give m0 = -2 and h = T^2.
          m0 = std::min(0, dg - df);
        } else {
          // y ~ T^m near T = 0 needs -f(0) = m*T'/T + (a logarithmic
          // derivative): the limited integration of -f(0) with respect to
          // T gives m.
          m0 = dg;
          const gen f0 = gen_div(rp_lowest_coefficient(fn, L, ctx), rp_lowest_coefficient(fdr, L, ctx));
          int m = 0;
          if (rp_limited_integer_coefficient(gen_neg(f0), x, S, T, m, ctx)) m0 = std::min(m, dg);
        }
      }
      if (m0 < 0) h = rp_kernel_monomial(-m0, dim);
    }
  }

  // Normal part: simple poles of f whose residue is an integer let y have
  // a pole of that order there.
  if (!skip_normal_denominator && (!T_exp || polynome_valuation_in_var(fd, 0) == 0)) {
    // w is the product of the distinct factors of fdr containing T. If fdr = p^2, w and B are both
    // p and the gcd test below skips the step, so only simple poles are treated.
    const polynome w = rp_exact_div(fdr, polynome_gcd(fdr, polynome_derivative_first_var(fdr)));
    if (rp_degree(w) > 0) {
      const polynome B = rp_exact_div(fdr, w);
      if (polynome_first_degree(polynome_gcd(w, B)) == 0) {
        polynome s1, s2, k;
        polynome_abcuv(w, B, fn, s1, s2, k);
        if (polynome_is_constant(k) && !rp_is_zero(s2)) {
          const gen kc = polynome_lcoeff(k);
          polynome q;
          const polynome R = risch_resultant(s2, w, derivatives, q);
          polynome content(R.dim);
          std::vector<polynome_mult> factors;
          polynome_factor(R, content, factors, false, false, false, gen(1));
          for (const polynome_mult& fm : factors) {
            if (polynome_first_degree(fm.fact) != 1) continue;
            const vecteur ab = polynome_coeffs_in_var(fm.fact, 0);
            if (ab.size() < 2 || ab[0].type == _POLYNOME || ab[1].type == _POLYNOME) continue;
            const gen root = gen_neg(gen_div(ab[1], ab[0]));
            int r = 0;
            // Roots belong to a numerator scaled by k, so dividing by kc gives the residue itself;
            // only nonzero integers add a factor to h.
            if (!rp_small_integer_value(gen_div(root, kc), r) || r == 0) continue;
            const polynome G = polynome_gcd(polynome_horner_first_var(q, root), w);
            h = polynome_mul(h, polynome_pow(G, r < 0 ? -r : r));
          }
        }
      }
    }
  }

  // The poles of g beyond those that f explains.
  const polynome C = polynome_gcd(fdr, gdr);
  // Differentiation raises a pole by one order, so y needs one less than g: gdr = (T-1)^3 and fdr
  // = T-1 add (T-1)^2. Where f has the pole (T-1)^2 instead, f*y supplies two orders and only T-1
  // is added.
  h = polynome_mul(h, rp_exact_div(polynome_gcd(gdr, polynome_derivative_first_var(gdr)),
                                polynome_gcd(C, polynome_derivative_first_var(C))));

  // The equation for z = h*y.
  polynome hn, hd;
  risch_diff_polynome(h, derivatives, hn, hd);
  const polynome P = polynome_mul(rp_exact_div(polynome_mul(fd, gd), polynome_gcd(fd, gd)), hd);
  // Putting y = z/h into the equation and multiplying by h^2 gives h*z' + (h*f - h')*z = h^2*g. P
  // clears the denominators of f, g and h'.
  polynome a = polynome_mul(h, P);
  polynome b = polynome_sub(polynome_mul(polynome_mul(h, fn), rp_exact_div(P, fd)), polynome_mul(hn, rp_exact_div(P, hd)));
  polynome c = polynome_mul(polynome_mul(polynome_mul(h, h), gn), rp_exact_div(P, gd));
  if (!risch_cancel_common_gcd(a, b, c)) return false;

  // Degree bound.
  const int da = rp_degree(a), db = rp_degree(b), dc = rp_degree(c);
  int n;
  const gen la = risch_expr(polynome_first_coeff(a), L, ctx);
  const gen lb = rp_is_zero(b) ? gen(0) : risch_expr(polynome_first_coeff(b), L, ctx);
  if (T_is_x) {
    n = dc - std::max(da - 1, db);
    // Both terms then have the same degree, and the leading ones cancel when n*la + lb = 0. For a
    // = x and b = -3 this gives 3, and indeed x*z' - 3*z vanishes for z = x^3.
    if (da - 1 == db) {
      int p = 0;
      if (rp_small_integer_value(gen_neg(gen_div(lb, la)), p)) n = std::max(n, p);
      if (rp_small_integer_value(gen_div(lb, la), p)) n = std::max(n, p);
    }
  } else if (T.type != _SYMB) {
    raise_bad_argument_value(ctx);
  } else if (T_exp) {
    // Differentiating y*T^n keeps the power n for an exponential, so a counts with its full
    // degree, unlike the da - 1 used for x.
    n = dc - std::max(da, db);
    int m = 0;
    if (da == db && rp_limited_integer_coefficient(gen_neg(gen_div(lb, la)), x, S, T, m, ctx)) n = std::max(n, m);
  } else {
    n = dc - std::max(da, db);
    int m = 0;
    if (da == db + 1 && rp_limited_integer_coefficient(gen_neg(gen_div(lb, la)), x, S, T.symb().argument, m, ctx))
      n = std::max(n, m);
  }
  gen z;
  if (!risch_spde(a, b, c, x, tower, derivatives, L, n, z, ctx)) return false;
  const gen candidate = gen_div(z, risch_expr(h, L, ctx));
  // The bounds above are heuristic in places: a candidate that does not
  // satisfy the equation is no solution.
  const gen check = gen_sub(gen_add(derive_wrt_identifier(candidate, x, ctx), gen_mul(f, candidate)), g);
  if (!risch_is_zero_expr(check, ctx)) return false;
  y = candidate;
  return true;
}

// Integrates the sum of A[i]*T^(k-1-i+e0), where k is the size of A; the tower must not be empty.
// e0 is used only for an exponential T. When v is nonzero, a failing term of an exponential ends
// the work with false and result is then incomplete; when v is zero, such terms are collected in
// remainder and the result is still true.
bool risch_integrate_polynomial_part(const vecteur& A, int e0, const gen& x, const vecteur& tower, const gen& v,
                                     gen& result, gen& log_coefficient, gen& remainder, const eval_context* ctx) {
  result = gen(0);
  log_coefficient = gen(0);
  remainder = gen(0);
  const int k = static_cast<int>(A.size());
  const gen T = tower.front();
  const bool limited = !gen_is_zero(v);
  if (tower.size() == 1) {
    // T = x: term by term.
    gen sum(0);
    for (int j = 0; j < k; ++j) {
      const gen& c = A[static_cast<std::size_t>(k - 1 - j)];
      if (gen_is_zero(c)) continue;
      sum = gen_add(sum, gen_mul(cmd_ratnormal(gen_div(c, gen(j + 1))), gen_pow_int(x, j + 1)));
    }
    result = sum;
    return true;
  }
  if (!gen_is_symbolic_of(T, fn_exp) && !gen_is_symbolic_of(T, fn_ln)) raise_bad_argument_value(ctx);
  const vecteur S = rp_smaller_tower(tower);
  const gen& u = T.symb().argument;
  if (gen_is_symbolic_of(T, fn_ln)) {
    // In this branch du is T' = u'/u, whereas the exponential branch below uses du for u'.
    const gen du = cmd_ratnormal(derive_wrt_identifier(T, x, ctx));
    // r[i] is the coefficient of T^(k-i) in the integral, one power above A[i]. The last entry
    // stays zero because the constant term comes from the final integration.
    vecteur r(static_cast<std::size_t>(k) + 1, gen(0));
    for (int i = 0; k - i >= 2; ++i) {
      // For the integral of ln(x), A = {1, 0}: the first pass integrates 1 and sets r[1] = x, then
      // the last step integrates 0 - x*(1/x) = -1, giving x*ln(x) - x.
      const gen l = gen_sub(A[static_cast<std::size_t>(i)], gen_mul(gen_mul(gen(k - i), r[i]), du));
      gen y, c, rem;
      if (!risch_integrate_tower(l, x, S, u, y, c, rem, ctx) || !gen_is_zero(rem)) {
        remainder = rp_kernel_polynomial(A, T, 0, ctx);
        return false;
      }
      r[static_cast<std::size_t>(i) + 1] = y;
      // The integration may leave c*u'/u, which is c*T'. It is absorbed by adding c/(k-i) to the
      // coefficient one power higher, whose derivative supplies exactly that term.
      r[static_cast<std::size_t>(i)] = gen_add(r[static_cast<std::size_t>(i)], gen_div(c, gen(k - i)));
    }
    if (k == 0) return true;
    const gen l = gen_sub(A[static_cast<std::size_t>(k) - 1], gen_mul(r[static_cast<std::size_t>(k) - 1], du));
    gen y, c, rem;
    const bool ok = risch_integrate_tower(l, x, S, v, y, c, rem, ctx);
    result = gen_add(y, rp_kernel_polynomial(r, T, 0, ctx));
    log_coefficient = c;
    remainder = rem;
    return ok;
  }
  // T = exp(u).
  const gen du = derive_wrt_identifier(u, x, ctx);
  vecteur p(static_cast<std::size_t>(k), gen(0));
  for (int i = 0; i < k; ++i) {
    const gen& a = A[static_cast<std::size_t>(i)];
    if (gen_is_zero(a)) continue;
    const int m = k - 1 - i + e0;
    if (m != 0) {
      gen y;
      // Since (y*T^m)' = (y' + m*u'*y)*T^m, each power has its own equation with f = m*u'. That f
      // is a derivative and has no residues, so the search for integer residues is skipped.
      if (risch_de(gen_mul(gen(m), du), a, x, S, y, true, ctx)) {
        p[static_cast<std::size_t>(i)] = y;
      } else {
        remainder = gen_add(remainder, gen_mul(a, rp_kernel_power(T, m, ctx)));
        if (limited) return false;
      }
    } else {
      // T^0 is an ordinary integrand of the smaller tower and the only term that can set
      // log_coefficient; p[i] stays zero since y goes straight into result.
      gen y, c, rem;
      const bool ok = risch_integrate_tower(a, x, S, v, y, c, rem, ctx);
      result = gen_add(result, y);
      log_coefficient = c;
      remainder = gen_add(remainder, rem);
      if (!ok && limited) return false;
    }
  }
  result = gen_add(result, rp_kernel_polynomial(p, T, e0, ctx));
  return true;
}

}  // namespace zarn
