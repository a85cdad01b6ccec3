// Closed forms of products of polynomials and rational functions over an
// index range.
#include "calculus/range_product.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "arith/arith.h"
#include "calculator/commands.h"
#include "calculus/contains.h"
#include "calculus/derive.h"
#include "calculus/limit.h"
#include "calculus/rewrite.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/integer_commands.h"
#include "integration/shift_helpers.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "poly/poly_records.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Two irreducible factors further apart than this are not telescoped: the
// closed form would hold as many boundary terms.
constexpr int telescoping_max_shift = 100;

gen range_sequence(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

gen range_poly_expr(const polynome& p, const vecteur& vars, const eval_context* ctx) {
  return r2e_gen(gen_from_polynome(p), vars, ctx);
}

// The factorisation of P over the rationals (content apart, which comes
// back as a constant polynome); false when the factoriser fails.
bool range_factor(const polynome& P, polynome& content, std::vector<polynome_mult>& factors) {
  content = polynome_from_constant(gen(1), P.dim);
  return polynome_factor(P, content, factors, false, false, false, gen(1));
}

// F = a*k + b: a and b as expressions (a free of k).
void range_linear_coefficients(const gen& F, const gen& k, gen& a, gen& b, const eval_context* ctx) {
  a = derive_wrt(F, k, ctx);
  b = cmd_non_recursive_normal(gen_sub(F, gen_mul(a, k)), ctx);
}

// The root -b/a of a linear factor lies at lo + j for an integer j >= 0.
bool linear_factor_vanishes_from(const gen& F, const gen& k, const gen& lo, const eval_context* ctx) {
  gen a, b;
  range_linear_coefficients(F, k, a, b, ctx);
  const gen offset = cmd_normal(gen_sub(gen_neg(gen_div(b, a)), lo), ctx);
  return gen_is_integer(offset) && gen_is_positive(offset, ctx);
}

// factorial(u) whose argument has a constant part that is a rational but
// no integer (factorial(n - 1/3), factorial(-1/2)) written Gamma(u + 1):
// the factorial has no value of its own there, exact or approximate,
// while Gamma has (sqrt(pi) at the half-integers, floats everywhere).
// Applied last: simplifying writes Gamma back as a factorial.
gen fractional_factorials_to_gamma(const gen& e, const eval_context* ctx) {
  vecteur nodes, values;
  for (const gen& f : gen_collect_nodes_of_op(e, fn_factorial)) {
    const gen& u = f.symb().argument;
    const vecteur names = lvar_list(u);
    const gen constant = cmd_normal(subst_vecteur(u, names, vecteur(names.size(), gen(0)), false, ctx), ctx);
    if (constant.type != _FRAC) continue;
    nodes.push_back(f);
    values.push_back(function_ref_call(fn_Gamma, cmd_normal(gen_add(u, gen(1)), ctx), ctx));
  }
  if (nodes.empty()) return e;
  return subst_vecteur(e, nodes, values, true, ctx);
}

// A power of a negative rational to a symbolic exponent, (-3)^(n-1).
bool negative_base_power(const gen& g, const eval_context* ctx) {
  const gen& a = g.symb().argument;
  if (a.type != _VECT || a.vect().size() != 2) return false;
  const gen& base = a.vect()[0];
  return (base.type == _SMALLINT_ || base.type == _BIGINT || base.type == _FRAC) && !gen_is_positive(base, ctx) &&
         !gen_is_exactly_zero(base) && !gen_is_number(a.vect()[1]);
}

// simplify_core of e with its product nodes (factors without closed form)
// held aside: simplifying evaluates them, which would run the product
// command on them again. The powers of negative numbers are held aside as
// well: simplified, (-1)^n would come back as exp(i*n*pi).
gen range_simplify(const gen& e, const eval_context* ctx) {
  vecteur nodes = gen_collect_nodes_of_op(e, fn_product);
  for (const gen& p : gen_collect_nodes_of_op(e, fn_pow))
    if (negative_base_power(p, ctx)) nodes.push_back(p);
  if (nodes.empty()) return simplify_core(e, ctx);
  vecteur names;
  for (std::size_t i = 0; i < nodes.size(); ++i) names.push_back(gen_from_identifier(identifier_anonymous()));
  const gen held = subst_vecteur(e, nodes, names, true, ctx);
  return subst_vecteur(simplify_core(held, ctx), names, nodes, true, ctx);
}

// One factor of q(k): base^(mult*k), or factorial(k + shift)^mult.
struct antiproduct_term {
  bool is_factorial;
  gen value;  // the base of the power, or the shift of the factorial
  int mult;
};

// The factors of q(k) (see polynome_factorial_antiproduct); the factors
// of P without closed form multiplied into rest.
std::vector<antiproduct_term> range_antiproduct_terms(const polynome& P, const vecteur& vars, const gen& k, gen& rest,
                                                      const eval_context* ctx) {
  std::vector<antiproduct_term> terms;
  polynome content;
  std::vector<polynome_mult> factors;
  if (!range_factor(P, content, factors)) {
    rest = range_poly_expr(P, vars, ctx);
    return terms;
  }
  // The content is a factor free of k like any other: it enters once per
  // term (the product of 2k + 4 carries a 2 for each k).
  const gen c = range_poly_expr(content, vars, ctx);
  if (!gen_is_one(c)) terms.push_back({false, c, 1});
  for (const polynome_mult& f : factors) {
    check_user_interruption();
    const gen F = range_poly_expr(f.fact, vars, ctx);
    const int degree = polynome_first_degree(f.fact);
    if (degree == 0) {
      terms.push_back({false, F, f.mult});
    } else if (degree == 1) {
      // a^k * factorial(k + b/a - 1) grows by a * (k + b/a) = F(k).
      gen a, b;
      range_linear_coefficients(F, k, a, b, ctx);
      if (!gen_is_one(a)) terms.push_back({false, a, f.mult});
      terms.push_back({true, cmd_non_recursive_normal(gen_sub(gen_div(b, a), gen(1)), ctx), f.mult});
    } else {
      rest = gen_mul(rest, gen_pow_int(F, f.mult));
    }
  }
  return terms;
}

// The telescoped quotient of prod F(k) / prod G(k) over lo .. hi when
// F(k) = G(k + d): the boundary terms of G that do not cancel.
gen telescoped_quotient(const gen& G, const gen& k, int d, const gen& lo, const gen& hi, const eval_context* ctx) {
  const auto at = [&](const gen& v) { return subst(G, k, v, false, ctx); };
  gen num(1), den(1);
  if (d > 0) {
    for (int i = 1; i <= d; ++i) num = gen_mul(num, at(gen_add(hi, gen(i))));
    for (int i = 0; i < d; ++i) den = gen_mul(den, at(gen_add(lo, gen(i))));
  } else {
    for (int i = 1; i <= -d; ++i) num = gen_mul(num, at(gen_sub(lo, gen(i))));
    for (int i = 0; i < -d; ++i) den = gen_mul(den, at(gen_sub(hi, gen(i))));
  }
  return gen_div(num, den);
}

// The factors of one side of the quotient with their multiplicities.
struct product_side {
  polynome content;
  std::vector<polynome_mult> factors;
};

polynome side_polynome(const product_side& s) {
  polynome p = s.content;
  for (const polynome_mult& f : s.factors)
    if (f.mult > 0) p = polynome_mul(p, polynome_pow(f.fact, f.mult));
  return p;
}

bool side_vanishes_from(const product_side& s, const vecteur& vars, const gen& lo, const eval_context* ctx) {
  const gen& k = vars.front();
  for (const polynome_mult& f : s.factors)
    if (f.mult > 0 && polynome_first_degree(f.fact) == 1 &&
        linear_factor_vanishes_from(range_poly_expr(f.fact, vars, ctx), k, lo, ctx))
      return true;
  return false;
}

bool side_has_nonlinear(const product_side& s) {
  for (const polynome_mult& f : s.factors)
    if (f.mult > 0 && polynome_first_degree(f.fact) >= 2) return true;
  return false;
}

}  // namespace

gen polynome_factorial_antiproduct(const polynome& P, const vecteur& vars, const gen& k, gen& rest,
                                   const eval_context* ctx) {
  gen q(1);
  for (const antiproduct_term& t : range_antiproduct_terms(P, vars, k, rest, ctx)) {
    if (t.is_factorial)
      q = gen_mul(q, gen_pow_int(gen_symbolic(fn_factorial, gen_add(k, t.value)), t.mult));
    else
      q = gen_mul(q, gen_pow(t.value, gen_mul(gen(t.mult), k), ctx));
  }
  return q;
}

gen polynome_range_product(const polynome& P, const vecteur& vars, const gen& k, const gen& lo, const gen& hi,
                           const eval_context* ctx) {
  gen rest(1);
  // q(hi + 1) / q(lo) factor by factor, so that each power free of k comes
  // out as one power c^(hi - lo + 1).
  const gen count = cmd_non_recursive_normal(gen_add(gen_sub(hi, lo), gen(1)), ctx);
  const gen top = cmd_non_recursive_normal(gen_add(hi, gen(1)), ctx);
  gen quotient(1);
  for (const antiproduct_term& t : range_antiproduct_terms(P, vars, k, rest, ctx)) {
    gen f;
    if (t.is_factorial)
      f = gen_div(cmd_factorial(cmd_non_recursive_normal(gen_add(top, t.value), ctx)),
                  cmd_factorial(cmd_non_recursive_normal(gen_add(lo, t.value), ctx)));
    else
      f = gen_pow(t.value, count, ctx);
    quotient = gen_mul(quotient, gen_pow_int(f, t.mult));
  }
  if (gen_is_one(rest)) return quotient;
  return gen_mul(quotient, gen_symbolic(fn_product, range_sequence(vecteur{rest, k, lo, hi})));
}

bool polynome_range_vanishes(const polynome& P, const vecteur& vars, const gen& lo, const eval_context* ctx) {
  if (P.coord.empty()) return true;
  product_side s;
  if (!range_factor(P, s.content, s.factors)) return false;
  return side_vanishes_from(s, vars, lo, ctx);
}

bool rational_range_product(const polynome& N, const polynome& D, const vecteur& vars, const gen& lo, const gen& hi,
                            gen& result, const eval_context* ctx) {
  if (N.coord.empty() || D.coord.empty()) return false;
  const gen& k = vars.front();
  const bool infinite = gen_is_plus_infinity(hi);
  if (gen_is_inf(lo) || (gen_is_inf(hi) && !infinite)) return false;
  product_side num, den;
  if (!range_factor(N, num.content, num.factors) || !range_factor(D, den.content, den.factors)) {
    if (infinite) return false;
    result = fractional_factorials_to_gamma(
        range_simplify(gen_div(polynome_range_product(N, vars, k, lo, hi, ctx),
                               polynome_range_product(D, vars, k, lo, hi, ctx)),
                       ctx),
        ctx);
    return true;
  }
  // A term that is zero or undefined inside the range: the closed forms
  // through factorials would hold only for some upper bounds (and an
  // infinite product of terms with a pole has no value).
  if (side_vanishes_from(den, vars, lo, ctx)) return false;
  if (side_vanishes_from(num, vars, lo, ctx)) {
    if (!infinite) return false;
    result = gen(0);
    return true;
  }
  // An upper bound standing for +infinity while the partial products are
  // built; the limit then removes it.
  const gen upper = infinite ? gen_from_identifier(identifier_from_string(" M")) : hi;
  // Irreducible factors of the numerator that are integer shifts of
  // factors of the denominator telescope: F(k) = G(k + d) leaves |d|
  // boundary terms of G.
  gen telescoped(1);
  for (polynome_mult& f : num.factors) {
    if (polynome_first_degree(f.fact) < 2) continue;
    const vecteur fc = polynome_coeffs_in_var(f.fact, 1);
    for (polynome_mult& g : den.factors) {
      if (f.mult == 0) break;
      if (g.mult == 0 || polynome_first_degree(g.fact) != polynome_first_degree(f.fact)) continue;
      int d = 0;
      if (!modpoly_is_integer_shift(fc, polynome_coeffs_in_var(g.fact, 1), d) || std::abs(d) > telescoping_max_shift)
        continue;
      check_user_interruption();
      const int m = std::min(f.mult, g.mult);
      const gen G = range_poly_expr(g.fact, vars, ctx);
      telescoped = gen_mul(telescoped, gen_pow_int(telescoped_quotient(G, k, d, lo, upper, ctx), m));
      f.mult -= m;
      g.mult -= m;
    }
  }
  if (infinite && (side_has_nonlinear(num) || side_has_nonlinear(den))) return false;
  const gen partial = gen_mul(telescoped, gen_div(polynome_range_product(side_polynome(num), vars, k, lo, upper, ctx),
                                                  polynome_range_product(side_polynome(den), vars, k, lo, upper, ctx)));
  if (!infinite) {
    result = fractional_factorials_to_gamma(range_simplify(partial, ctx), ctx);
    return true;
  }
  const gen limit = gen_limit(range_simplify(partial, ctx), upper, plus_infinity, 0, ctx);
  if (gen_contains(limit, upper) || gen_has_non_finite(limit) || gen_contains(limit, symbol_infinity)) return false;
  result = fractional_factorials_to_gamma(range_simplify(limit, ctx), ctx);
  return true;
}

}  // namespace zarn
