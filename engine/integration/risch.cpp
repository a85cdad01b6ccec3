// The Risch integration driver: the integrand rewritten into exponentials
// and logarithms, the tower of its kernels, partial fractions over the top
// kernel, Hermite reduction, the logarithmic part by the Rothstein-Trager
// resultant and the polynomial part (risch_polynomial.cpp).
#include "integration/risch.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "arith/arith.h"
#include "arith/compare.h"
#include "calculus/derive.h"
#include "calculus/exp_rewrite.h"
#include "calculus/rewrite.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/taylor.h"
#include "calculus/value_check.h"
#include "elementary/commands.h"
#include "elementary/sqrt_log_commands.h"
#include "integration/integrate_command.h"
#include "integration/integrate_core.h"
#include "integration/linearity.h"
#include "integration/primitives.h"
#include "integration/risch_internal.h"
#include "lists/list_commands.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "poly/poly_resultant.h"
#include "poly/poly_sqff.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

// --- Conversions shared with the polynomial part ---------------------------


void risch_split(const gen& r, int dim, polynome& num, polynome& den) {
  gen n, d;
  gen_split_num_den(r, n, d);
  num = polynome_from_gen(n, dim);
  den = polynome_from_gen(d, dim);
  if (num.dim != dim) num = polynome_from_constant(n, dim);
  if (den.dim != dim) den = polynome_from_constant(d, dim);
}

gen risch_expr(const polynome& p, const vecteur& l, const eval_context* ctx) {
  if (p.coord.empty()) return gen(0);
  return r2e_gen(gen_from_polynome(p), l, ctx);
}

gen risch_coeff_expr(const gen& c, const vecteur& l, const eval_context* ctx) {
  if (c.type == _POLYNOME) return r2e_gen(c, l, ctx);
  return c;
}

// e with every exponential exp(m*u) that is no kernel of the list and has
// for m a non-zero integer multiple of the argument u of a kernel T =
// exp(u), written as the power T^m (u depends on x, and so does exp(m*u)).
// The integrals of the coefficients come back with exp(-x) for 1/exp(x),
// and the rational form would take such a node for a constant
// (exp(-x)*exp(x)/(exp(x)+1) was integrated as exp(-x) times
// exp(x)/(exp(x)+1)); a gcd or a normal form writes exp(1/2*x) as
// exp(x/2), which has no rational form over a list that holds the other.
gen exponentials_as_kernel_powers(const gen& e, const vecteur& kernels, const eval_context* ctx) {
  vecteur nodes, values;
  for (const gen& node : gen_collect_nodes_of_op(e, fn_exp)) {
    if (vecteur_position(kernels, node) > 0 || vecteur_position(nodes, node) > 0) continue;
    for (const gen& T : kernels) {
      if (!gen_is_symbolic_of(T, fn_exp)) continue;
      const gen m = cmd_ratnormal(gen_div(node.symb().argument, T.symb().argument));
      if (m.type != _SMALLINT_ || m.val == 0) continue;
      nodes.push_back(node);
      values.push_back(m.val > 0 ? gen_pow_int(T, m.val) : gen_inv(gen_pow_int(T, -m.val), ctx));
      break;
    }
  }
  return nodes.empty() ? e : subst_vecteur(e, nodes, values, true, ctx);
}

void risch_to_fraction(const gen& e, const vecteur& l, polynome& num, polynome& den, const eval_context* ctx) {
  risch_split(sym2r_gen(exponentials_as_kernel_powers(e, l, ctx), l, ctx), static_cast<int>(l.size()), num, den);
}

bool risch_is_zero_expr(const gen& e, const eval_context* ctx) {
  if (gen_is_zero(e)) return true;
  return gen_is_zero(cmd_ratnormal(e)) || gen_is_zero(normal_core(e, true, ctx));
}

bool risch_depends(const gen& e, const gen& x, const eval_context* ctx) { return !gen_is_constant_wrt(e, x, ctx); }

void risch_variables(const vecteur& tower, const vecteur& extra, const gen& x, vecteur& L, vecteur& derivatives,
                     const eval_context* ctx) {
  L = tower;
  lvar_collect_vecteur(extra, L);
  const gen d = derive_wrt_identifier(gen_from_vecteur(tower), x, ctx);
  vecteur dv = d.type == _VECT ? d.vect() : vecteur{d};
  lvar_collect_vecteur(dv, L);
  derivatives.clear();
  for (const gen& di : dv) derivatives.push_back(sym2r_gen(di, L, ctx));
}

namespace {

// d/dX_i of p.
polynome risch_partial_derivative(const polynome& p, int i) {
  std::vector<monomial> terms;
  for (const monomial& m : p.coord) {
    const int e = m.index[i];
    if (e == 0) continue;
    index_t k(m.index.begin(), m.index.end());
    k[i] = static_cast<int>(e - 1);
    terms.emplace_back(gen_mul(m.coeff, gen(e)), index_m(k));
  }
  polynome out = polynome_ctor_dim_coord(p.dim, std::move(terms));
  polynome_sort(out);
  return out;
}

// The variables t and T (positions 0 and 1) exchanged.
polynome risch_swap_first_two(const polynome& p) {
  std::vector<monomial> terms;
  terms.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    index_t k(m.index.begin(), m.index.end());
    std::swap(k[0], k[1]);
    terms.emplace_back(m.coeff, index_m(k));
  }
  polynome out = polynome_ctor_dim_coord(p.dim, std::move(terms));
  polynome_sort(out);
  return out;
}

}  // namespace

// --- Derivation ------------------------------------------------------------

void risch_diff_polynome(const polynome& p, const vecteur& derivatives, polynome& num, polynome& den) {
  if (p.dim < static_cast<int>(derivatives.size()))
    raise_bad_argument_value_msg("Risch diff dimension");
  num = polynome(p.dim);
  den = polynome_from_constant(gen(1), p.dim);
  for (std::size_t i = 0; i < derivatives.size(); ++i) {
    const polynome dp = risch_partial_derivative(p, static_cast<int>(i));
    if (dp.coord.empty()) continue;
    polynome dn, dd;
    risch_split(derivatives[i], p.dim, dn, dd);
    if (dn.coord.empty()) continue;
    const polynome term = polynome_mul(dp, dn);
    if (polynome_equal(dd, den)) {
      num = polynome_add(num, term);
    } else {
      polynome N, D;
      polynome_fraction_add(num, den, term, dd, N, D);
      num = N;
      den = D;
    }
  }
  if (num.coord.empty()) {
    den = polynome_from_constant(gen(1), p.dim);
    return;
  }
  polynome_simplify(num, den);
}

fraction risch_diff(const polynome& p, const vecteur& derivatives) {
  polynome num, den;
  risch_diff_polynome(p, derivatives, num, den);
  return fraction(gen_from_polynome(num), gen_from_polynome(den));
}

void risch_diff_quotient(const polynome& a, const polynome& b, const vecteur& derivatives, polynome& num,
                         polynome& den) {
  polynome an, ad, bn, bd;
  risch_diff_polynome(a, derivatives, an, ad);
  risch_diff_polynome(b, derivatives, bn, bd);
  num = polynome_sub(polynome_mul(polynome_mul(an, b), bd), polynome_mul(polynome_mul(bn, a), ad));
  den = polynome_mul(polynome_mul(polynome_mul(b, b), bd), ad);
  if (num.coord.empty()) {
    den = polynome_from_constant(gen(1), a.dim);
    return;
  }
  polynome_simplify(num, den);
}

// --- Hermite reduction -----------------------------------------------------

partial_fraction_term hermite_reduce(const partial_fraction_term& term, const vecteur& derivatives,
                                     const vecteur& variables, gen& rational_part, const eval_context* ctx) {
  partial_fraction_term t = term;
  int m = t.mult;
  if (m <= 0) raise_bad_argument_value_msg("risch.cc/hermite_reduce");
  if (m == 1) return t;
  const polynome V = t.fact;
  polynome vn, vd;
  risch_diff_polynome(V, derivatives, vn, vd);
  polynome u0, w0, g;
  polynome_egcd(vn, V, u0, w0, g);
  polynome U = polynome_div(t.den, polynome_pow(V, m));
  polynome N = t.num;
  gen R(0);
  while (m > 1) {
    check_user_interruption();
    polynome u = u0, w = w0, k;
    polynome_abcuv_impl(vn, V, N, u, w, g, k);
    u = polynome_mul(u, vd);
    --m;
    const polynome kU = polynome_mul(k, U);
    polynome c, dd;
    risch_diff_quotient(u, kU, derivatives, c, dd);
    dd = polynome_mul_gen(dd, gen(m));
    polynome newN, newU;
    polynome_fraction_add(c, dd, w, kU, newN, newU);
    if (newN.coord.empty())
      newU = polynome_from_constant(gen(1), newN.dim);
    else
      polynome_simplify(newN, newU);
    polynome a = polynome_neg(kU), b = u;
    if (!b.coord.empty()) {
      polynome_cancel_contents(a, b);
      const polynome den = polynome_mul_gen(polynome_mul(a, polynome_pow(V, m)), gen(m));
      R = gen_add(R, gen_div(risch_expr(b, variables, ctx), risch_expr(den, variables, ctx)));
    }
    N = newN;
    U = newU;
  }
  rational_part = gen_add(rational_part, R);
  return partial_fraction_term(N, polynome_mul(U, V), V, 1);
}

// --- Rothstein-Trager resultant --------------------------------------------

polynome risch_resultant(const polynome& num, const polynome& den, const vecteur& derivatives, polynome& q) {
  polynome dn, dd;
  risch_diff_polynome(den, derivatives, dn, dd);
  q = polynome_sub(polynome_prepend_var(polynome_mul(num, dd), 0), polynome_prepend_var(dn, 1));
  polynome qs = risch_swap_first_two(q);
  const polynome ds = risch_swap_first_two(polynome_prepend_var(den, 0));
  if (!qs.coord.empty() && !gen_is_strictly_positive(qs.coord.front().coeff, nullptr)) {
    qs = polynome_neg(qs);
    q = polynome_neg(q);
  }
  return polynome_drop_first_var(polynome_resultant(qs, ds));
}

// --- The driver ------------------------------------------------------------

namespace {

bool holds_radical_apart_from_logarithms(const gen& e, const gen& x);

// The argument of a logarithm: its radicals, as factors or as bases of
// powers (ln(sqrt(x)), ln(x*(x+1)^(1/3))), are split off as logarithms of
// their radicands by the exponential normal form; what they hold is
// searched like any expression.
bool logarithm_argument_holds_radical(const gen& u, const gen& x) {
  if (is_algebraic_kernel(u)) return holds_radical_apart_from_logarithms(algebraic_argument(u), x);
  if (gen_is_symbolic_of(u, fn_times) && u.symb().argument.type == _VECT) {
    for (const gen& f : u.symb().argument.vect())
      if (logarithm_argument_holds_radical(f, x)) return true;
    return false;
  }
  if (gen_is_symbolic_of(u, fn_pow) && is_pair(u.symb().argument) && gen_is_integer(u.symb().argument.vect()[1]))
    return logarithm_argument_holds_radical(u.symb().argument.vect()[0], x);
  if (gen_is_symbolic_of(u, fn_inv)) return logarithm_argument_holds_radical(u.symb().argument, x);
  return holds_radical_apart_from_logarithms(u, x);
}

// e holds a radical of an expression in x other than a factor of the
// argument of a logarithm: the exponential normal form keeps it (exp of a
// root, the logarithm of a sum with a root, as acosh(-2*x-1) gives), and
// no transcendental tower holds it.
bool holds_radical_apart_from_logarithms(const gen& e, const gen& x) {
  if (e.type == _VECT) {
    for (const gen& g : e.vect())
      if (holds_radical_apart_from_logarithms(g, x)) return true;
    return false;
  }
  if (e.type == _FRAC) return holds_radical_apart_from_logarithms(e.frac().num, x) ||
                              holds_radical_apart_from_logarithms(e.frac().den, x);
  if (e.type != _SYMB && e.type != _EXT) return false;
  if (!gen_contains_identifier(e, x)) return false;
  if (is_algebraic_kernel(e)) return true;
  if (e.type != _SYMB) return false;
  if (gen_is_symbolic_of(e, fn_ln)) return logarithm_argument_holds_radical(e.symb().argument, x);
  return holds_radical_apart_from_logarithms(e.symb().argument, x);
}

}  // namespace

bool risch_prepare(const gen& x, gen& e, vecteur& tower, const eval_context* ctx) {
  // The towers handled are transcendental (x, exponentials, logarithms): a
  // radical of an expression in x (sqrt(x^2+1), written exp(ln(x^2+1)/2))
  // is algebraic, and its exponential form would be no transcendental
  // extension.
  for (const gen& k : lvar_list(e))
    if (is_algebraic_kernel(k) && gen_contains_identifier(k, x)) return false;
  // The real and imaginary parts of an expression in x that evaluation
  // left are no exponentials or logarithms, and the exponential normal
  // form writes them with abs and sign at best, which no tower holds:
  // for the parts of acos(-3*x^2-x+2) that took seconds on every term.
  if (!nodes_depending_on(e, fn_re, x).empty() || !nodes_depending_on(e, fn_im, x).empty()) return false;
  // asin(u) and acos(u) are logarithms of u + sqrt(u^2-1), a radical of an
  // expression in x again; writing them so beside other logarithms
  // (acos(-2*x-1)/ln(ln(-2*x-1))) took the simplifier seconds of limits
  // at branch cuts, for a tower that is refused in the end.
  if (!nodes_depending_on(e, fn_asin, x).empty() || !nodes_depending_on(e, fn_acos, x).empty()) return false;
  if (holds_radical_apart_from_logarithms(e, x)) return false;
  // The exponential normal form takes limits to merge logarithms; when one
  // of them fails (a series that does not converge in order, as for the
  // logarithm of x/(1-x) beside acos(2*x)) the integrator declines rather
  // than passing the simplifier's error on as the integral's.
  try {
    const gen original = e;
    e = tsimplify_core(pow_to_exp_depending_on(e, x, ctx), ctx);
    // Merging logarithms (ln(x^2) as 2*ln(x), ln(a)+ln(b) as ln(a*b))
    // holds on part of the line only: for x < 0, ln(x^2)-2*ln(x) is
    // -2*i*pi, no zero, and (ln(x^2)-2*ln(x))/x was integrated to 0. A
    // rewritten integrand that differs from the integrand at a sample
    // point is no integrand to work on.
    if (!gen_collect_nodes_of_op(original, fn_ln).empty() && !same_values_at_sample_points(original, e, ctx))
      return false;
  } catch (const std::runtime_error& error) {
    if (std::strcmp(error.what(), "Stopped by Ctrl-C") == 0) throw;
    return false;
  }
  tower = lvar_depending_on_recursive(e, x);
  for (const gen& k : tower)
    if (!gen_equal(k, x) && !gen_is_symbolic_of(k, fn_exp) && !gen_is_symbolic_of(k, fn_ln)) return false;
  std::reverse(tower.begin(), tower.end());
  return true;
}

namespace {

// The logarithmic part of one term with a square-free denominator: true
// with its logarithms added to logs and the correction of the polynomial
// part to K.
bool risch_logarithmic_part(const partial_fraction_term& t, const gen& x, const vecteur& L, const vecteur& L1,
                      const vecteur& derivatives, gen& logs, gen& K, const eval_context* ctx) {
  polynome Q;
  const polynome R = risch_resultant(t.num, t.den, derivatives, Q);
  polynome content(R.dim);
  std::vector<polynome_mult> factors;
  polynome_factor(R, content, factors, false, eval_context_factor_with_sqrt(ctx), false, gen(1));
  const gen tid = gen_from_identifier(identifier_from_string(" t"));
  vecteur tL{tid};
  tL.insert(tL.end(), L.begin(), L.end());
  const gen Qe = risch_expr(Q, tL, ctx);
  const gen dene = normal_core(risch_expr(t.den, L, ctx), true, ctx);
  gen sum(0), corr(0);
  for (const polynome_mult& f : factors) {
    const int deg = polynome_first_degree(f.fact);
    if (deg == 0) continue;
    if (deg > 1) return false;
    const vecteur ab = polynome_coeffs_in_var(f.fact, 0);
    const gen a = risch_coeff_expr(ab[0], L1, ctx);
    const gen b = ab.size() > 1 ? risch_coeff_expr(ab[1], L1, ctx) : gen(0);
    const gen r = cmd_ratnormal(gen_neg(gen_div(b, a)));
    if (!risch_is_zero_expr(derive_wrt_identifier(r, x, ctx), ctx)) return false;
    const gen Qr = normal_core(subst(Qe, tid, r, false, ctx), true, ctx);
    const gen G = cmd_gcd(gen_from_vecteur(vecteur{Qr, dene}));
    if (!risch_depends(G, x, ctx)) continue;
    sum = gen_add(sum, gen_mul(r, cmd_ln(G, ctx)));
    // The part of G'/G that is a polynomial in T (exponential towers).
    polynome Gn, Gd;
    risch_to_fraction(G, L, Gn, Gd, ctx);
    polynome gn, gd;
    risch_diff_polynome(Gn, derivatives, gn, gd);
    if (polynome_first_degree(Gn) > 0 && polynome_first_degree(gn) >= polynome_first_degree(Gn)) {
      polynome quo, rem, lm;
      polynome_pseudo_divrem(gn, Gn, quo, rem, lm);
      if (!quo.coord.empty())
        corr = gen_sub(corr, gen_mul(r, gen_div(risch_expr(quo, L, ctx),
                                                 gen_mul(risch_expr(lm, L, ctx), risch_expr(gd, L, ctx)))));
    }
  }
  logs = gen_add(logs, sum);
  K = gen_add(K, corr);
  return true;
}

}  // namespace


bool risch_integrate_tower(const gen& e0, const gen& x, const vecteur& tower, const gen& v, gen& result,
                           gen& log_coefficient, gen& remainder, const eval_context* ctx) {
  check_stack_depth();
  const gen e = exponentials_as_kernel_powers(e0, tower, ctx);
  check_user_interruption();
  result = gen(0);
  log_coefficient = gen(0);
  remainder = gen(0);
  if (tower.empty()) {
    result = gen_mul(e, x);
    return true;
  }
  vecteur L, derivatives;
  risch_variables(tower, vecteur{e}, x, L, derivatives, ctx);
  const vecteur L1(L.begin() + 1, L.end());
  const int n = static_cast<int>(L.size());
  const gen T = tower.front();
  const bool T_exp = gen_is_symbolic_of(T, fn_exp);

  gen num, den;
  gen_split_num_den(sym2r_gen(e, L, ctx), num, den);
  if (num.type == _EXT || den.type == _EXT) {
    remainder = e;
    return false;
  }
  polynome N = polynome_from_gen(num, n), D = polynome_from_gen(den, n);
  if (N.dim != n) N = polynome_from_constant(num, n);
  if (D.dim != n) D = polynome_from_constant(den, n);

  std::vector<partial_fraction_term> terms;
  polynome P(n), W(n);
  if (polynome_first_degree(D) <= 0) {
    P = N;
    W = D;
  } else {
    const polynome content = polynome_lgcd(D);
    // For an exponential T, the power of T dividing D is a factor of its
    // own: its terms are the Laurent part (negative powers of T), which the
    // logarithmic part cannot give (T'/T is no logarithmic derivative in T:
    // exp(-x)/(exp(x)+1) lost its -exp(-x)).
    const int v = T_exp ? polynome_valuation_in_var(D, 0) : 0;
    std::vector<polynome_mult> S;
    if (v > 0 && polynome_first_degree(D) > v) {
      index_t down(n, 0), up(n, 0);
      down[0] = -v;
      up[0] = 1;
      S = polynome_squarefree_factors(polynome_div(polynome_shift(D, index_m(down)), content));
      S.emplace_back(polynome_shift(polynome_from_constant(gen(1), n), index_m(up)), v);
    } else {
      S = polynome_squarefree_factors(polynome_div(D, content));
    }
    polynome_partfrac(N, D, S, terms, P, W);
  }

  const bool limited = !gen_is_zero(v);
  gen K(0);
  for (const partial_fraction_term& term0 : terms) {
    check_user_interruption();
    if (term0.num.coord.empty()) continue;
    // Laurent part of an exponential: the factor is T itself.
    if (T_exp && term0.fact.coord.size() == 1) {
      index_t shift(n, 0);
      shift[0] = static_cast<int>(-term0.mult);
      const gen cofactor = risch_expr(polynome_shift(term0.den, index_m(shift)), L, ctx);
      vecteur coeffs;
      for (const gen& c : polynome_coeffs_in_var(term0.num, 0))
        coeffs.push_back(gen_div(risch_coeff_expr(c, L1, ctx), cofactor));
      gen r, lc, rem;
      const bool ok = risch_integrate_polynomial_part(coeffs, -term0.mult, x, tower, v, r, lc, rem, ctx);
      result = gen_add(result, r);
      log_coefficient = gen_add(log_coefficient, lc);
      remainder = gen_add(remainder, rem);
      if (!ok && limited) return false;
      continue;
    }
    gen rational(0);
    const partial_fraction_term t =
        term0.mult > 1 ? hermite_reduce(term0, derivatives, L, rational, ctx) : term0;
    result = gen_add(result, rational);
    if (t.num.coord.empty()) continue;
    if (!limited) {
      gen logs(0), k(0);
      if (risch_logarithmic_part(t, x, L, L1, derivatives, logs, k, ctx)) {
        result = gen_add(result, logs);
        K = gen_add(K, k);
      } else {
        remainder = gen_add(remainder, gen_div(risch_expr(t.num, L, ctx), risch_expr(t.den, L, ctx)));
      }
      continue;
    }
    if (terms.size() > 1) return false;
    const gen dv = derive_wrt_identifier(v, x, ctx);
    if (risch_is_zero_expr(dv, ctx)) return false;
    const gen c = cmd_non_recursive_normal(
        gen_div(gen_mul(v, risch_expr(t.num, L, ctx)), gen_mul(dv, risch_expr(t.den, L, ctx))), ctx);
    if (!risch_is_zero_expr(derive_wrt_identifier(c, x, ctx), ctx)) return false;
    log_coefficient = gen_add(log_coefficient, c);
    // The polynomial part below still has to be integrated (x + 1/x with
    // respect to x: the logarithm of x and x^2/2).
  }

  // Polynomial part, with the correction of the logarithms (of degree 0 in
  // T) added to the constant term.
  if (!P.coord.empty()) polynome_simplify(P, W);
  const gen We = risch_expr(W, L, ctx);
  vecteur coeffs;
  if (!P.coord.empty())
    for (const gen& c : polynome_coeffs_in_var(P, 0)) coeffs.push_back(gen_div(risch_coeff_expr(c, L1, ctx), We));
  if (coeffs.empty())
    coeffs.push_back(K);
  else
    coeffs.back() = gen_add(coeffs.back(), K);
  gen r, lc, rem;
  const bool ok = risch_integrate_polynomial_part(coeffs, 0, x, tower, v, r, lc, rem, ctx);
  result = gen_add(result, r);
  log_coefficient = gen_add(log_coefficient, lc);
  remainder = gen_add(remainder, rem);
  return ok || !limited;
}

// The degree over its exponential basis above which an integrand is left:
// the polynomials of the tower grow with it, and sin(x)/x*sin(x/3)/(x/3)*
// ... *sin(x/13)/(x/13), of degree 86 thousand over exp(i x/45045), ran
// for minutes where degree 6508 (one sine fewer) takes a second.
constexpr int risch_largest_exponential_degree = 4096;

gen risch_integrate(const gen& f, const gen& x, gen& remainder, const eval_context* ctx) {
  if (exponential_basis_degree(f, x, ctx) > risch_largest_exponential_degree) {
    remainder = f;
    return gen(0);
  }
  gen e = f;
  vecteur tower;
  if (!risch_prepare(x, e, tower, ctx)) {
    remainder = f;
    return gen(0);
  }
  if (tower.empty()) return gen_mul(e, x);
  gen result, c, rem;
  risch_integrate_tower(e, x, tower, gen(0), result, c, rem, ctx);
  if (gen_is_zero(result)) {
    remainder = f;
    return gen(0);
  }
  remainder = rem;
  return result;
}

gen cmd_risch(const gen& args0, const eval_context* ctx) {
  const gen args = args0.type == _VECT ? args0 : gen_from_vecteur(vecteur{args0});
  const vecteur& v = args.vect();
  if (v.empty()) raise_bad_argument_value(ctx);
  if (v.size() >= 3) return cmd_integrate(args, ctx);
  gen x = gen_from_identifier(identifier_from_string("x"));
  if (v.size() == 2 && v[1].type == _IDNT) x = v[1];
  gen remainder(0);
  // The sums collected again, as integrate presents its antiderivatives.
  const gen A = merge_numeric_factors(cmd_regrouper(risch_integrate(v[0], x, remainder, ctx), ctx));
  if (gen_is_zero(remainder)) return A;
  return gen_add(A, symb_integrate(vecteur{remainder, x}));
}

}  // namespace zarn
