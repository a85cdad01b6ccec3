// Rational-function integration: the power and reciprocal changes of
// variable, then Hermite reduction over the square-free factorisation, one
// logarithm per linear factor, logarithm plus arctangent (or two
// logarithms) per quadratic factor, and the special denominators for the
// irreducible factors of degree 3 or more.
#include "integration/rational.h"

#include <cstdlib>
#include <numeric>
#include <vector>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "elementary/commands.h"
#include "integration/linearity.h"
#include "integration/primitives.h"
#include "integration/special_denominators.h"
#include "normal/factor.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_group.h"
#include "poly/poly_mul.h"
#include "poly/poly_partfrac.h"
#include "poly/poly_sqff.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen rd_call(const function_ref& f, const gen& u, const eval_context* ctx) { return function_ref_call(f, u, ctx); }

// l with the first element of row 0 replaced by value.
vecteur with_first_main_variable(const vecteur& l, const gen& value) {
  vecteur out = l;
  vecteur row = out.front().vect();
  row.front() = value;
  out.front() = gen_from_vecteur(std::move(row));
  return out;
}

// l without the first element of row 0.
vecteur without_first_main_variable(const vecteur& l) {
  vecteur out = l;
  if (out.front().type != _VECT) raise_bad_argument_value_msg("in integrate_rational");
  const vecteur& row = out.front().vect();
  out.front() = gen_from_vecteur(vecteur(row.begin() + 1, row.end()));
  return out;
}

gen expr(const polynome& p, const vecteur& l, const eval_context* ctx) {
  return r2e_gen(gen_from_polynome(p), l, ctx);
}

// Every exponent e of x1 becomes (e + shift) / k (integer division).
polynome exponents_shift_divide(const polynome& p, int shift, int k) {
  std::vector<monomial> terms;
  terms.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    index_t e(m.index.begin(), m.index.end());
    e[0] = (e[0] + shift) / k;
    terms.emplace_back(m.coeff, index_m(e));
  }
  polynome out = polynome_ctor_dim_coord(p.dim, std::move(terms));
  polynome_sort(out);
  return out;
}

// gcd of k with the differences of consecutive first exponents of p.
int exponent_step_gcd(int k, const polynome& p) {
  for (std::size_t i = 1; i < p.coord.size(); ++i)
    k = std::gcd(k, std::abs(p.coord[i].index[0] - p.coord[i - 1].index[0]));
  return k;
}

// The dense coefficients of p in x1 with the trailing `valuation` zeros
// removed.
modpoly coefficients_without_valuation(const polynome& p, int valuation) {
  modpoly c = polynome_coeffs_in_var(p, 0);
  c.resize(c.size() - static_cast<std::size_t>(valuation));
  return c;
}

bool modpoly_equal(const modpoly& a, const modpoly& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!gen_equal(a[i], b[i])) return false;
  return true;
}

// p(x) = x^m Q(x + 1/x) (plus) or x^m Q(x - 1/x) (minus): Q and the sign of
// the symmetry (1 or -1), or 0 when there is no such Q.
int reciprocal_decompose(const modpoly& p, modpoly& Q, bool plus) {
  if (p.empty()) return 0;
  modpoly q = p;
  if (q.size() % 2 == 0) {
    if (!gen_is_zero(q.back())) return 0;
    q.pop_back();
  }
  const int m = static_cast<int>(q.size() - 1) / 2;
  modpoly r(q.rbegin(), q.rend());
  if (!plus)
    for (std::size_t i = 1; i < r.size(); i += 2) r[i] = gen_neg(r[i]);
  int sign;
  modpoly minus_r;
  for (const gen& c : r) minus_r.push_back(gen_neg(c));
  if (modpoly_equal(q, minus_r))
    sign = -1;
  else if (modpoly_equal(q, r))
    sign = 1;
  else
    return 0;
  if (!plus && m % 2 == 1) sign = -sign;
  const modpoly h = plus ? modpoly{gen(1), gen(0), gen(1)} : modpoly{gen(1), gen(0), gen(-1)};
  Q.clear();
  for (int f = m; f >= 1; --f) {
    const modpoly hf = powmod(h, gen(f), modpoly(), nullptr);
    modpoly quo, rem;
    DivRem(q, hf, nullptr, quo, rem, true);
    if (quo.size() > 1) return 0;
    Q.push_back(quo.empty() ? gen(0) : quo.front());
    if (!rem.empty()) rem.pop_back();
    q = rem;
  }
  if (q.empty()) return 0;
  Q.push_back(q.front());
  return sign;
}

// With t = k/s, a(t)/b(t) (times dt/ds = -k/s^2 when asked) as A(s)/B(s).
void coeffs_inverse_subst(const gen& k, const modpoly& a, const modpoly& b, modpoly& A, modpoly& B,
                          bool with_derivative) {
  std::size_t n = a.size();
  const std::size_t m = b.size();
  A.assign(n, gen(0));
  B.assign(m, gen(0));
  for (std::size_t j = 0; j < n; ++j) A[j] = gen_mul(gen_pow_int(k, static_cast<int>(j)), a[n - 1 - j]);
  for (std::size_t j = 0; j < m; ++j) B[j] = gen_mul(gen_pow_int(k, static_cast<int>(j)), b[m - 1 - j]);
  if (with_derivative) {
    for (gen& c : A) c = gen_mul(gen_neg(k), c);
    n += 2;
  }
  if (m < n) B.insert(B.end(), n - m, gen(0));
  if (n < m) A.insert(A.end(), m - n, gen(0));
}

bool symmetric_pair(const modpoly& num, const modpoly& den, modpoly& U, modpoly& V, bool plus) {
  const int s1 = reciprocal_decompose(num, U, plus);
  const int s2 = reciprocal_decompose(den, V, plus);
  return s1 != 0 && s2 != 0 && s1 * s2 == 1;
}

// The four reciprocal alternatives; true with the new coefficient lists
// and plus telling which of t = x + 1/x or t = x - 1/x was accepted.
bool reciprocal_substitution(const modpoly& u, const modpoly& v, const gen& xvar, modpoly& U, modpoly& V,
                             bool& plus) {
  // A substitution that leaves a constant denominator is taken only for a
  // tangent variable, where it rewrites tan(a) +- 1/tan(a) through 2a;
  // otherwise (x^2 after t = x^2 in x/(x^4+1)) the plain arctangent is the
  // shorter answer.
  const bool symbolic = gen_is_symbolic_of(xvar, fn_tan);
  for (int alternative = 0; alternative < 4; ++alternative) {
    plus = alternative < 2;
    const bool factor_in_numerator = alternative % 2 == 0;
    const modpoly h = plus ? modpoly{gen(1), gen(0), gen(-1)} : modpoly{gen(1), gen(0), gen(1)};
    modpoly E, rem;
    DivRem(factor_in_numerator ? u : v, h, nullptr, E, rem, true);
    if (!rem.empty() && !vecteur_is_zero(rem)) continue;
    modpoly Uc, Vc;
    if (!symmetric_pair(factor_in_numerator ? E : u, factor_in_numerator ? v : E, Uc, Vc, plus)) continue;
    const std::size_t v_size = Vc.size();
    if (!factor_in_numerator)
      Vc = modpoly_mul(Vc, plus ? modpoly{gen(1), gen(0), gen(-4)} : modpoly{gen(1), gen(0), gen(4)}, nullptr);
    if (!symbolic && v_size < 2) continue;
    U = Uc;
    V = Vc;
    return true;
  }
  return false;
}

// The quadratic factor rule: a logarithm of the factor for the part
// proportional to its derivative, then a logarithm of a quotient (real
// roots) or an arctangent (complex roots) for the rest.
gen quadratic_term(const partial_fraction_term& W, const vecteur& l, const vecteur& l1, const gen& x,
                   const gen& xvar, const eval_context* ctx) {
  polynome a, b, c, disc;
  polynome_quadratic_split(W.fact, a, b, c, disc);
  const bool pos = gen_is_positive(expr(disc, l1, ctx), ctx);
  const polynome cste = polynome_drop_first_var(polynome_div(W.den, W.fact));
  polynome P = polynome_mul_gen(polynome_mul(cste, a), gen(2));
  polynome alpha, beta;
  polynome_split_linear(W.num, alpha, beta);
  polynome O = polynome_sub(polynome_mul_gen(polynome_mul(a, beta), gen(2)), polynome_mul(b, alpha));
  const gen fact = expr(W.fact, l, ctx);
  gen sum(0);
  if (!alpha.coord.empty()) {
    polynome P1 = P;
    polynome_simplify(alpha, P1);
    sum = gen_mul(gen_div(expr(alpha, l1, ctx), expr(P1, l1, ctx)), antiderivative_ln(fact, ctx));
  }
  if (O.coord.empty()) return sum;
  const gen V = expr(polynome_derivative_first_var(W.fact), l, ctx);
  if (pos) {
    const gen U = cmd_non_recursive_normal(rd_call(fn_sqrt, expr(disc, l1, ctx), ctx), ctx);
    polynome_simplify(O, P);
    const gen log_part = antiderivative_ln(gen_div(gen_sub(V, U), gen_add(V, U)), ctx);
    return gen_add(sum, gen_mul(gen_div(expr(O, l1, ctx), gen_mul(expr(P, l1, ctx), U)), log_part));
  }
  const gen U = cmd_non_recursive_normal(rd_call(fn_sqrt, expr(polynome_neg(disc), l1, ctx), ctx), ctx);
  O = polynome_mul_gen(O, gen(2));
  polynome_simplify(O, P);
  gen A = cmd_ratnormal(gen_div(V, U));
  gen Z(0);
  if (gen_is_symbolic_of(A, fn_tan)) {
    A = A.symb().argument;
  } else {
    A = rd_call(fn_atan, A, ctx);
    if (gen_is_symbolic_of(xvar, fn_tan)) {
      // One period of atan per pole of tan(b) crossed.
      const gen& tb = xvar.symb().argument;
      const gen second = expr(polynome_derivative_first_var(polynome_derivative_first_var(W.fact)), l, ctx);
      Z = gen_mul(gen_mul(rd_call(fn_sign, second, ctx), symbol_pi),
                  rd_call(fn_floor, gen_add(gen_div(tb, symbol_pi), gen_div(gen(1), gen(2))), ctx));
    } else if (!gen_equal(xvar, x)) {
      // After a reciprocal substitution the argument of atan has a pole at
      // x = 0: the jump there is cancelled.
      const gen below = gen_limit(A, x, gen(0), -1, ctx);
      const gen above = gen_limit(A, x, gen(0), 1, ctx);
      Z = gen_div(gen_mul(cmd_ratnormal(gen_sub(below, above)), gen_symbolic(fn_sign, x)), gen(2));
    }
  }
  if (!eval_context_angle_radian(ctx)) A = gen_mul(A, const_radians_per_degree);
  return gen_add(sum, gen_mul(gen_div(expr(O, l1, ctx), gen_mul(expr(P, l1, ctx), U)), gen_add(A, Z)));
}

// Raised by general_rational when a partial fraction has no clean
// expression form: integrate_rational then declines.
struct internal_form_left {};

gen general_rational(const polynome& N, const polynome& D, const vecteur& l0, const gen& x, gen& remains,
                     const gen& xvar, const eval_context* ctx) {
  const vecteur l = with_first_main_variable(l0, xvar);
  const polynome content = polynome_lgcd(D);
  const std::vector<polynome_mult> S = polynome_squarefree_factors(polynome_div(D, content));
  std::vector<partial_fraction_term> terms;
  polynome Pn(D.dim), Pd(D.dim);
  polynome_partfrac(N, D, S, terms, Pn, Pd);
  std::vector<partial_fraction_term> H, T;
  for (const partial_fraction_term& t : terms) {
    check_stack_depth();
    const partial_fraction_term w = t.mult > 1 ? partial_fraction_hermite_reduce(t, H) : t;
    polynome factor_content(w.den.dim);
    std::vector<polynome_mult> factors;
    polynome_factor(w.den, factor_content, factors, false, false, false, gen(1));
    if (factors.empty()) {
      T.push_back(w);
      continue;
    }
    polynome q(w.den.dim), m(w.den.dim);
    polynome_partfrac(w.num, w.den, factors, T, q, m);
  }
  const vecteur l1 = without_first_main_variable(l);
  for (const partial_fraction_term& W : T)
    // The expression form of a polynomial whose coefficients mix algebraic
    // extensions with polynomials in the other variables
    // (1/(a+b-sqrt(b+1)*x)) is not always brought back whole, and such a
    // value, handed on to abs or to the normal form, broke them.
    if (gen_holds_internal_form(expr(W.fact, l, ctx)) || gen_holds_internal_form(expr(W.num, l, ctx)) ||
        gen_holds_internal_form(expr(W.den, l, ctx)))
      throw internal_form_left{};
  gen sum(0);
  std::vector<partial_fraction_term> G;
  for (const partial_fraction_term& W : T) {
    const int d = polynome_first_degree(W.fact);
    if (d <= 0) continue;
    if (d == 1) {
      const gen lc = expr(polynome_first_coeff(W.den), l, ctx);
      sum = gen_add(sum, gen_mul(gen_div(expr(W.num, l, ctx), lc), antiderivative_ln(expr(W.fact, l, ctx), ctx)));
    } else if (d == 2) {
      sum = gen_add(sum, quadratic_term(W, l, l1, x, xvar, ctx));
    } else {
      const polynome P = polynome_derivative_first_var(W.den);
      polynome I(P.dim), J(P.dim), m(P.dim);
      polynome_pseudo_divrem(W.num, P, I, J, m);
      if (!J.coord.empty()) {
        const polynome mden = polynome_mul(m, W.den);
        const vecteur R = polynome_coeffs_in_var(mden, 0);
        if (!integrate_special_denominator(J, R, l, l1, sum, ctx)) G.emplace_back(J, mden, W.fact, 1);
      }
      if (!I.coord.empty()) {
        polynome_simplify(I, m);
        sum = gen_add(sum, gen_mul(gen_div(expr(I, l, ctx), expr(m, l, ctx)), antiderivative_ln(expr(W.fact, l, ctx), ctx)));
      }
    }
  }
  remains = partial_fractions_to_gen(G, l, ctx);
  gen result = gen_div(expr(polynome_integrate_first_var(Pn), l, ctx), expr(Pd, l, ctx));
  for (const partial_fraction_term& h : H) result = gen_add(result, gen_div(expr(h.num, l, ctx), expr(h.den, l, ctx)));
  return gen_add(result, sum);
}

}  // namespace

gen integrate_rational(const gen& e, const gen& x, gen& remains, gen& xvar, const eval_context* ctx) {
  check_stack_depth();
  const vecteur K = lvar_depending_on(e, x, false);
  if (K.empty()) {
    remains = gen(0);
    return gen_mul(e, xvar);
  }
  // The kernel list looks through powers with exponents free of x: x^n
  // and sqrt(x^2+1) give [x] too, and are no rational functions.
  if (K.size() > 1 || !gen_equal(K.front(), x) || !gen_is_rational_in(e, x)) {
    remains = e;
    return gen(0);
  }
  vecteur l{gen_from_vecteur(vecteur{x})};
  algvar_collect(e, l);
  // x must stay the first main variable: an algebraic extension over x
  // (which moves x to a deeper row) is no rational function either.
  const gen& row0 = l.front();
  if (row0.type != _VECT || row0.vect().empty() || !gen_equal(row0.vect().front(), x)) {
    remains = e;
    return gen(0);
  }
  const int n = static_cast<int>(row0.vect().size());
  gen num, den;
  gen_split_num_den(sym2r_gen(e, l, ctx), num, den);
  const auto has_dimension = [n](const gen& g) { return g.type != _POLYNOME || g.poly().dim == n; };
  if (num.type == _EXT || den.type == _EXT || !has_dimension(num) || !has_dimension(den)) {
    remains = e;
    return gen(0);
  }
  if (den.type != _POLYNOME) {
    const vecteur lx = with_first_main_variable(l, xvar);
    if (num.type == _POLYNOME)
      return gen_div(expr(polynome_integrate_first_var(num.poly()), lx, ctx), r2e_gen(den, lx, ctx));
    return gen_mul(e, xvar);
  }
  polynome D = den.poly();
  polynome N = num.type == _POLYNOME ? num.poly() : polynome_from_constant(num, n);
  if (N.dim != D.dim) N = num.type == _POLYNOME ? N : polynome_from_constant(num, D.dim);

  // t = x^k when every exponent of x moves in steps of k.
  const int degN = polynome_first_degree(N), degD = polynome_first_degree(D);
  int k = std::abs(degN - degD + 1);
  k = exponent_step_gcd(k, N);
  k = exponent_step_gcd(k, D);
  if (k == 0) k = degD;
  // The remainder of an integral in a new variable s = phi(t) (t the
  // variable that x stands for) is an integrand in s: in t it takes the
  // factor ds/dt, the quotient of the derivatives of the new and the old
  // xvar in the real variable.
  const gen xvar0 = xvar;
  const auto in_old_variable = [&](const gen& t, gen& rest) {
    gen r(0);
    const gen G = integrate_rational(t, x, r, xvar, ctx);
    if (gen_is_zero(r)) {
      rest = r;
    } else if (gen_is_zero(G)) {
      // Nothing integrated: the integrand stays as it came.
      rest = gen_equal(xvar0, x) ? e : subst(e, x, xvar0, false, ctx);
    } else {
      rest = gen_mul(r, cmd_ratnormal(gen_div(derive_wrt_identifier(xvar, x, ctx),
                                              derive_wrt_identifier(xvar0, x, ctx))));
    }
    return G;
  };
  if (k >= 2) {
    const int r = degD % k;
    N = exponents_shift_divide(N, r + 1, k);
    D = polynome_mul_gen(exponents_shift_divide(D, r + k, k), gen(k));
    if (k % 2 == 0 && gen_is_symbolic_of(xvar, fn_tan)) {
      const gen c = rd_call(fn_cos, cmd_ratnormal(gen_mul(gen(2), xvar.symb().argument)), ctx);
      xvar = gen_div(gen_sub(gen(1), c), gen_add(gen(1), c));
      k /= 2;
    }
    xvar = gen_pow_int(xvar, k);
    const gen t = gen_div(expr(N, l, ctx), expr(D, l, ctx));
    return in_old_variable(t, remains);
  }

  // t = x + 1/x or x - 1/x for the reciprocal symmetries.
  const int vN = polynome_valuation_in_var(N, 0), vD = polynome_valuation_in_var(D, 0);
  if (vD + degD == degN + vN + 2) {
    const modpoly u = coefficients_without_valuation(N, vN);
    const modpoly v = coefficients_without_valuation(D, vD);
    modpoly U, V;
    bool plus = true;
    if (reciprocal_substitution(u, v, xvar, U, V, plus)) {
      if (gen_is_symbolic_of(xvar, fn_tan)) {
        modpoly A, B;
        coeffs_inverse_subst(gen(plus ? 2 : -2), U, V, A, B, true);
        U = A;
        V = B;
        const gen doubled = cmd_ratnormal(gen_mul(gen(2), xvar.symb().argument));
        xvar = rd_call(plus ? fn_sin : fn_tan, doubled, ctx);
      } else {
        const gen inv = gen_inv(xvar, ctx);
        xvar = plus ? gen_add(xvar, inv) : gen_sub(xvar, inv);
      }
      polynome Up = polynome_from_coeffs_in_var(U, 0, D.dim);
      polynome Vp = polynome_from_coeffs_in_var(V, 0, D.dim);
      polynome_simplify(Up, Vp);
      const gen t = gen_div(expr(Up, l, ctx), expr(Vp, l, ctx));
      return in_old_variable(t, remains);
    }
  }
  try {
    return general_rational(N, D, l, x, remains, xvar, ctx);
  } catch (const internal_form_left&) {
  } catch (const inexact_division_error&) {
    // Partial fractions over coefficients the polynomial arithmetic does
    // not divide exactly (radicals of radicals): the integral stays.
  }
  remains = e;
  return gen(0);
}

}  // namespace zarn
