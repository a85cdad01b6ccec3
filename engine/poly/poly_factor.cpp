// The factorisation driver, the univariate splitting over the integers, the
// square-free split over finite fields and the quadratic and monic
// transforms they use.
#include "poly/poly_factor.h"

#include <algorithm>
#include <cstdint>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/order.h"
#include "arith/pow.h"
#include "linalg/random_vectors.h"
#include "normal/ezgcd.h"
#include "normal/modfactor.h"
#include "normal/modpoly.h"
#include "poly/cyclotomic.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_group.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "poly/poly_sqff.h"
#include "poly/polynome.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

bool gen_has_approx(const gen& g) {
  if (g.type == _POLYNOME) return polynome_has_approx(g.poly());
  if (g.type == _COMPLEX) return gen_has_approx(g.pair()[0]) || gen_has_approx(g.pair()[1]);
  return gen_is_approx(g);
}

// A real number known to be below zero.
bool is_negative_number(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
    case _FRAC:
    case _DOUBLE_:
    case _LONGFLOAT:
      return gen_is_greater(gen(0), g, nullptr);
    default:
      return false;
  }
}

bool is_positive_number(const gen& g) {
  switch (g.type) {
    case _SMALLINT_:
    case _BIGINT:
    case _FRAC:
    case _DOUBLE_:
    case _LONGFLOAT:
      return gen_is_greater(g, gen(0), nullptr);
    default:
      return false;
  }
}

// The constant polynome one with the order pair of model.
polynome polynome_one_like(const polynome& model) {
  polynome one = polynome_ctor_dim_like(model.dim, model);
  one.coord.emplace_back(gen(1), index_m(index_t(static_cast<std::size_t>(model.dim), 0)));
  return one;
}

// The leading coefficient of the product of fact^mult over the list (the
// leading term of a product is the product of the leading terms).
gen factors_leading_coefficient(const std::vector<polynome_mult>& factors) {
  gen lc(1);
  for (const polynome_mult& f : factors) lc = gen_mul(lc, gen_pow_int(polynome_lcoeff(f.fact), f.mult));
  return lc;
}

// content *= lc(P) / lc(prod fact^mult) so that P = content/divisor-part *
// prod exactly: the square-free split and the substitution method return
// factors up to constants.
void fix_content_constant(const polynome& P, polynome& content, const std::vector<polynome_mult>& factors) {
  if (factors.empty() || P.coord.empty()) return;
  const gen ratio = gen_div(polynome_lcoeff(P), factors_leading_coefficient(factors));
  if (ratio.type == _POLYNOME || gen_is_one(ratio)) return;
  content = polynome_mul_gen(content, ratio);
}

}  // namespace

bool polynome_has_approx(const polynome& p) {
  for (const monomial& m : p.coord)
    if (gen_has_approx(m.coeff)) return true;
  return false;
}

// --- Quadratic split and monic substitution --------------------------------

bool polynome_quadratic_split(const polynome& p, polynome& a, polynome& b, polynome& c, polynome& disc) {
  if (polynome_first_degree(p) != 2) return false;
  auto it = p.coord.cbegin();
  const auto end = p.coord.cend();
  a = polynome_next_coeff(it, end);
  if (it == end) {
    b = polynome(a.dim);
    c = polynome(a.dim);
    disc = polynome(a.dim);
    return true;
  }
  if (it->index[0] == 1)
    b = polynome_next_coeff(it, end);
  else
    b = polynome(a.dim);
  c = it != end ? polynome_next_coeff(it, end) : polynome(a.dim);
  disc = polynome_sub(polynome_mul(b, b), polynome_mul_gen(polynome_mul(a, c), gen(4)));
  return true;
}

void polynome_monic_substitution(const polynome& p, polynome& out, polynome& lc) {
  lc = polynome_drop_first_var(polynome_first_coeff(p));
  if (polynome_is_one(lc)) {
    out = p;
    return;
  }
  const int n = p.coord.front().index[0];
  index_t x1(static_cast<std::size_t>(p.dim), 0);
  x1[0] = n;
  out = polynome_ctor_dim_like(p.dim, p);
  out.coord.emplace_back(gen(1), index_m(x1));
  polynome r = polynome_one_like(lc);
  int prev = n - 1;
  auto it = p.coord.cbegin();
  const auto end = p.coord.cend();
  while (it != end && it->index[0] == n) ++it;
  while (it != end) {
    const int e = it->index[0];
    const polynome C = polynome_next_coeff(it, end);
    if (prev > e) r = polynome_mul(r, polynome_pow(lc, prev - e));
    out = polynome_add(out, polynome_prepend_var(polynome_mul(C, r), e));
    prev = e;
  }
}

polynome polynome_unscale_first_var(const polynome& p, const polynome& c) {
  if (polynome_is_one(c)) return p;
  polynome q = polynome_ctor_dim_like(p.dim, p);
  auto it = p.coord.cbegin();
  const auto end = p.coord.cend();
  while (it != end) {
    const int e = it->index[0];
    const polynome r = polynome_next_coeff(it, end);
    q = polynome_add(q, polynome_prepend_var(polynome_mul(r, polynome_pow(c, e)), e));
  }
  return polynome_div(q, polynome_lgcd(q));
}

// --- Square-free factorisation ---------------------------------------------

void polynome_squarefree_split_univariate(const polynome& p, std::vector<polynome_mult>& out, bool with_sqrt,
                                          bool complex) {
  out.clear();
  const polynome q = polynome_div(p, polynome_lgcd(p));
  const std::vector<polynome_mult> sqff = polynome_squarefree_factors(q);
  if (p.dim != 1) {
    out = sqff;
    return;
  }
  for (const polynome_mult& f : sqff) {
    polynome_vector split;
    polynome_factor_univariate_sqff(f.fact, split, with_sqrt, true, complex);
    for (const polynome& g : split) out.emplace_back(g, f.mult);
  }
}

namespace {

// g = gcd(a, b); a and b divided by it. Over a finite field the gcd is
// monic and no sign is normalised.
polynome polynome_simplify_field(polynome& a, polynome& b) {
  polynome g = polynome_gcd(a, b);
  if (polynome_first_degree(g) == 0 && g.coord.size() == 1) return polynome_one_like(a);
  a = polynome_div(a, g);
  b = polynome_div(b, g);
  return g;
}

}  // namespace

std::vector<polynome_mult> polynome_squarefree_yun_rest(const polynome& p, int, polynome& rest) {
  std::vector<polynome_mult> factors;
  polynome d = polynome_derivative_first_var(p);
  polynome q = p;
  rest = polynome_simplify_field(q, d);
  d = polynome_sub(d, polynome_derivative_first_var(q));
  int k = 1;
  for (; !d.coord.empty(); ++k) {
    check_user_interruption();
    const polynome a = polynome_simplify_field(q, d);
    if (polynome_first_degree(a) > 0) factors.emplace_back(a, k);
    rest = polynome_div(rest, q);
    d = polynome_sub(d, polynome_derivative_first_var(q));
  }
  if (polynome_first_degree(q) > 0) factors.emplace_back(q, k);
  return factors;
}

std::vector<polynome_mult> polynome_squarefree_mod_recursive(const polynome& p, int characteristic, int exponent) {
  if (polynome_is_one(p) || polynome_first_degree(p) == 0) return {};
  polynome rest(p.dim);
  std::vector<polynome_mult> list = polynome_squarefree_yun_rest(p, characteristic, rest);
  if (polynome_first_degree(rest) > 0) {
    if (polynome_exponent_gcd(rest, 0) % characteristic != 0) raise_bad_argument_value_msg("Mod factor bug!");
    polynome s = polynome_deflate_first_var(rest, characteristic);
    if (exponent != 1) {
      const gen power = gen_uint_power(static_cast<unsigned>(characteristic), static_cast<unsigned>(exponent - 1));
      const int e = gen_to_int(power);
      for (monomial& m : s.coord) m.coeff = gen_pow_int(m.coeff, e);
    }
    for (const polynome_mult& f : polynome_squarefree_mod_recursive(s, characteristic, exponent))
      list.emplace_back(f.fact, f.mult * characteristic);
  }
  return list;
}

void polynome_mult_merge_equal(std::vector<polynome_mult>& list) {
  std::vector<polynome_mult> merged;
  for (const polynome_mult& f : list) {
    bool found = false;
    for (polynome_mult& g : merged)
      if (gen_equal(gen_from_polynome(g.fact), gen_from_polynome(f.fact))) {
        g.mult += f.mult;
        found = true;
        break;
      }
    if (!found) merged.push_back(f);
  }
  list = std::move(merged);
}

std::vector<polynome_mult> polynome_squarefree_factors_mod(const polynome& p, int characteristic, int exponent) {
  std::vector<polynome_mult> list = polynome_squarefree_mod_recursive(p, characteristic, exponent);
  polynome_mult_merge_equal(list);
  return list;
}

// --- Univariate factor splitting -------------------------------------------

void polynome_factor_univariate_sqff(const polynome& p, polynome_vector& out, bool with_sqrt, bool deflate,
                                     bool complex) {
  if (polynome_has_approx(p)) not_yet_available("factorisation with approximate coefficients");
  if (deflate) {
    const int k = polynome_exponent_gcd(p, 0);
    if (k > 1) {
      gen n(k);
      const std::vector<gen_with_multiplicity> primes = integer_trial_division_factors(n);
      const int l = gen_to_int(primes.back().value);
      const polynome s = polynome_deflate_first_var(p, l);
      polynome_vector tmp;
      polynome_factor_univariate_sqff(s, tmp, false, true, complex);
      for (const polynome& f : tmp)
        polynome_factor_univariate_sqff(polynome_inflate_first_var(f, l), out, with_sqrt, false, complex);
      return;
    }
  }
  modular_environment env;
  polynome g(1);
  int index = 1;
  const int lim = linearfind_factors(p, &env, g, out, index);
  const int dg = g.coord.empty() ? 0 : polynome_first_degree(g);
  if (dg >= lim) {
    const int sign = is_negative_number(polynome_lcoeff(g)) ? -1 : 1;
    polynome m, lc;
    polynome_monic_substitution(g, m, lc);
    polynome_vector tmp;
    factorunivsqff(m, &env, tmp, index, 0, factor_primes_tried);
    for (const polynome& f : tmp) polynome_split_quadratic_sqrt(polynome_unscale_first_var(f, lc), out, with_sqrt, complex);
    if (sign == -1 && !out.empty()) out.back() = polynome_neg(out.back());
  } else if (dg >= 1) {
    polynome_split_quadratic_sqrt(g, out, with_sqrt, complex);
  }
}

// --- Driver ----------------------------------------------------------------

bool polynome_less(const polynome& a, const polynome& b) {
  if (a.coord.size() != b.coord.size() || a.coord.empty()) return false;
  for (std::size_t i = 0; i < a.coord.size(); ++i) {
    const monomial& ma = a.coord[i];
    const monomial& mb = b.coord[i];
    if (!index_m_equal(ma.index, mb.index)) return !index_m_le(mb.index, ma.index);
    if (!gen_equal(ma.coeff, mb.coeff)) {
      const gen x = gen_evalf_double(ma.coeff, 1, nullptr);
      const gen y = gen_evalf_double(mb.coeff, 1, nullptr);
      if (x.type == _DOUBLE_ && y.type == _DOUBLE_) return x.dbl < y.dbl;
      return gen_order_less(x, y);
    }
  }
  return false;
}

void polynome_factors_sort(std::vector<polynome_mult>& factors) {
  // polynome_less only orders polynomes with the same number of terms, and
  // not strictly even then: each group of equal term counts is sorted by
  // insertion within the positions the group holds, so that every
  // comparison stays inside the list and the groups keep their places.
  std::vector<std::size_t> done(factors.size(), 0);
  for (std::size_t i = 0; i < factors.size(); ++i) {
    if (done[i]) continue;
    const std::size_t terms = factors[i].fact.coord.size();
    std::vector<std::size_t> positions;
    for (std::size_t j = i; j < factors.size(); ++j)
      if (!done[j] && factors[j].fact.coord.size() == terms) {
        positions.push_back(j);
        done[j] = 1;
      }
    std::vector<polynome_mult> group;
    for (std::size_t j : positions) group.push_back(factors[j]);
    for (std::size_t a = 1; a < group.size(); ++a)
      for (std::size_t b = a; b > 0 && polynome_less(group[b].fact, group[b - 1].fact); --b)
        std::swap(group[b], group[b - 1]);
    for (std::size_t k = 0; k < positions.size(); ++k) factors[positions[k]] = group[k];
  }
}

namespace {

// Step 12 of the driver for one square-free factor g of several variables.
void factor_multivariate_sqff(polynome g, int k, std::vector<polynome_mult>& factors) {
  if (polynome_has_approx(g)) {
    factors.emplace_back(g, k);
    return;
  }
  // Irreducible when its image at a point that keeps the degree and the
  // leading coefficient in x1 is.
  vecteur pt(static_cast<std::size_t>(g.dim - 1), gen(0));
  evaluation_points points;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt == 1) pt = points.next(pt.size());
    polynome m(1), m2(1), o(1);
    Find_good_eval(g, g, m, m2, pt, false, gen(0));
    std::vector<polynome_mult> T;
    polynome_factor(m, o, T, false, false, false, gen(1));
    if (T.size() == 1 && T.front().mult == 1) {
      factors.emplace_back(g, k);
      return;
    }
  }
  polynome_vector W;
  polynome_reverse_variables(g);
  polynome_factor_substitution(g, W, false, false);
  polynome_reverse_variables(g);
  for (polynome& f : W) {
    polynome_reverse_variables(f);
    factors.emplace_back(f, k);
  }
  if (polynome_is_one(g) || polynome_first_degree(g) == 0) return;
  polynome C, D;
  polynome_monic_substitution(g, C, D);
  polynome_reverse_variables(C);
  W.clear();
  polynome_factor_substitution(C, W, false, false);
  // What the substitution could not split is listed as one more factor, so
  // that the factors always multiply back to the input.
  polynome_reverse_variables(C);
  if (!polynome_is_one(C) && polynome_first_degree(C) > 0) {
    polynome_reverse_variables(C);
    W.push_back(C);
  }
  for (polynome& f : W) {
    polynome_reverse_variables(f);
    factors.emplace_back(polynome_unscale_first_var(f, D), k);
  }
}

}  // namespace

bool polynome_factor_nested(const polynome& p, int inner, polynome& content, std::vector<polynome_mult>& factors,
                            bool with_sqrt, bool complex) {
  const polynome Q = polynome_merge_inner_vars(p, inner);
  polynome C(p.dim + inner);
  const bool ok = polynome_factor(Q, C, factors, false, with_sqrt, complex, gen(1));
  if (ok) {
    content = polynome_split_inner_vars(C, inner);
    for (polynome_mult& f : factors) f.fact = polynome_split_inner_vars(f.fact, inner);
  }
  return ok;
}

void polynome_factor_modular(const std::vector<polynome_mult>& sqff, const gen& m, modular_environment* env,
                             std::vector<polynome_mult>& factors) {
  for (const polynome_mult& f : sqff) {
    const polynome stripped = env->modular ? polynome_strip_modular(f.fact) : f.fact;
    const bool modular = env->modular;
    const modpoly q = modularize(stripped, m, env);
    std::vector<modpoly> table;
    std::vector<modpoly_mult> ddf;
    std::vector<modpoly> irreducible;
    frobenius_table(q, env, table, 0);
    distinct_degree_factor(q, table, env, ddf);
    equal_degree_split_all(ddf, table, env, irreducible);
    env->modular = modular;
    for (const modpoly& v : irreducible) {
      polynome h = modpoly_to_polynome1(v);
      if (env->modular) polynome_make_modular(h, m);
      if (polynome_first_degree(h) > 0) factors.emplace_back(h, f.mult);
    }
  }
}

bool polynome_factor_mod_coeffs(const polynome& P, polynome&, const gen& m, std::vector<polynome_mult>& factors) {
  modular_environment env;
  env.modulus = m;
  env.modular = true;
  env.field_size = m;
  if (P.dim != 1) return false;
  polynome Q = P;
  for (monomial& t : Q.coord) {
    if (t.coeff.type != _MODULAR) t.coeff = gen_makemod(t.coeff, m);
    if (t.coeff.type != _MODULAR || !gen_equal(t.coeff.pair()[1], m)) raise_bad_argument_value(nullptr);
    if (t.coeff.pair()[0].type == _COMPLEX) env.complex = true;
  }
  const std::vector<polynome_mult> S = polynome_squarefree_factors_mod(Q, m.val, 1);
  polynome_factor_modular(S, m, &env, factors);
  return true;
}

bool polynome_factor(const polynome& p, polynome& content, std::vector<polynome_mult>& factors, bool content_given,
                     bool with_sqrt, bool complex, const gen& divisor) {
  factors.clear();
  if (p.coord.empty()) {
    content = p;
    return true;
  }
  check_user_interruption();
  // Infinite, NaN or undef coefficients never cancel: no method can split
  // p; it stays whole (as the content, so that p = content still holds).
  for (const monomial& t : p.coord)
    if (gen_has_non_finite(t.coeff)) {
      content = p;
      return false;
    }
  polynome P;
  if (content_given) {
    P = p;
  } else {
    content = polynome_lgcd(p);
    if (is_negative_number(polynome_lcoeff(p)) && !content.coord.empty() && is_positive_number(polynome_lcoeff(content)))
      content = polynome_neg(content);
    P = polynome_div(p, content);
  }
  content = polynome_div_gen(content, divisor);
  if (polynome_is_one(P)) return true;
  const auto has_imaginary_part = [](const gen& g) {
    return g.type == _COMPLEX && !gen_is_zero(g.pair()[1]);
  };
  if (has_imaginary_part(divisor) || (!content.coord.empty() && has_imaginary_part(polynome_lcoeff(content))))
    complex = true;
  if (!content.coord.empty() && polynome_lcoeff(content).type == _EXT) {
    gen c(1);
    const bool ok = polynome_factor_algext(P, polynome_lcoeff(content), c, content, factors, complex);
    if (ok) content = polynome_mul_gen(content, c);
    polynome_factors_sort(factors);
    return ok;
  }
  int inner = -1;
  gen modulus;
  for (const monomial& t : p.coord) {
    if (t.coeff.type == _USERTYPE) not_yet_available("factorisation over finite fields");
    if (t.coeff.type == _EXT) {
      gen c(1);
      const bool ok = polynome_factor_algext(P, t.coeff, c, content, factors, complex);
      if (ok) content = polynome_mul_gen(content, c);
      polynome_factors_sort(factors);
      return ok;
    }
    if (t.coeff.type == _POLYNOME && inner < 0) inner = t.coeff.poly().dim;
    if (t.coeff.type == _MODULAR && modulus.type == _SMALLINT_ && modulus.val == 0) modulus = t.coeff.pair()[1];
  }
  if (inner >= 0) {
    const bool ok = polynome_factor_nested(p, inner, content, factors, with_sqrt, complex);
    polynome_factors_sort(factors);
    return ok;
  }
  if (!(modulus.type == _SMALLINT_ && modulus.val == 0)) {
    if (modulus.type != _SMALLINT_) return false;
    const bool ok = polynome_factor_mod_coeffs(P, content, modulus, factors);
    // The split makes the factors monic: the leading unit goes to content.
    if (ok) fix_content_constant(P, content, factors);
    polynome_factors_sort(factors);
    return ok;
  }
  if (!complex && !polynome_im(p).coord.empty()) complex = true;
  if (complex) {
    gen c(0);
    const bool ok = polynome_factor_complex(P, c, factors, with_sqrt);
    if (ok) content = polynome_mul_gen(content, c);
    polynome_factors_sort(factors);
    return ok;
  }
  if (P.dim == 1) {
    if (polynome_has_approx(P)) {
      const gen l = polynome_lcoeff(P);
      content = polynome_mul_gen(content, l);
      for (monomial& t : P.coord) t.coeff = gen_evalf(gen_div(t.coeff, l), 1, nullptr);
    }
    polynome_squarefree_split_univariate(P, factors, with_sqrt, complex);
  } else {
    for (const polynome_mult& s : polynome_squarefree_factors(P)) factor_multivariate_sqff(s.fact, s.mult, factors);
  }
  if (!polynome_has_approx(P)) fix_content_constant(P, content, factors);
  polynome_factors_sort(factors);
  return true;
}

}  // namespace zarn
