// The factorisation driver, the univariate splitting over the integers, the
// square-free split over finite fields and the quadratic and monic
// transforms they use.
#include "poly/poly_factor.h"

#include <algorithm>
#include <cmath>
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
#include "arith/parts.h"
#include "arith/pow.h"
#include "elementary/rounding_commands.h"
#include "linalg/numeric_roots.h"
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
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/small_records.h"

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

namespace {

// Approximate coefficients below the zero threshold of the polynomial
// arithmetic still count here: the polynomials of this path are built
// directly, and only exact zeros are left out.
polynome approx_univariate(const vecteur& v) {
  polynome p(1);
  const int n = static_cast<int>(v.size());
  for (int i = 0; i < n; ++i)
    if (!gen_is_exactly_zero(v[static_cast<std::size_t>(i)]))
      p.coord.push_back(monomial_variable_power(v[static_cast<std::size_t>(i)], n - 1 - i, 1, 1));
  return p;
}

bool has_imaginary_part(const gen& z) { return !gen_is_exactly_zero(gen_im(z, nullptr)); }

// x - z, or x when z is zero. A real or imaginary part below the
// accuracy of the root finder relative to |z| is rounding noise: dropped.
polynome approx_linear_factor(gen z) {
  if (z.type == _COMPLEX) {
    const gen size = gen_evalf_double(gen_abs(z, nullptr), 1, nullptr);
    const auto tiny = [&](const gen& part) {
      const gen p = gen_evalf_double(gen_abs(part, nullptr), 1, nullptr);
      return size.type == _DOUBLE_ && p.type == _DOUBLE_ && p.dbl <= 1e-12 * size.dbl;
    };
    if (tiny(z.pair()[0]))
      z = gen_mul(z.pair()[1], gen_from_complex_int(0, 1));
    else if (tiny(z.pair()[1]))
      z = z.pair()[0];
  }
  return approx_univariate(vecteur_of2(gen(1), gen_neg(z)));
}

// x^2 - 2*Re(z)*x + |z|^2, the real quadratic with the roots z and conj(z);
// a real part that is rounding noise beside |z| is dropped.
polynome approx_real_quadratic(const gen& z) {
  gen re = gen_re(z, nullptr);
  const gen im = gen_im(z, nullptr);
  const gen size = gen_evalf_double(gen_abs(z, nullptr), 1, nullptr);
  const gen part = gen_evalf_double(gen_abs(re, nullptr), 1, nullptr);
  if (size.type == _DOUBLE_ && part.type == _DOUBLE_ && part.dbl <= 1e-12 * size.dbl) re = gen(0);
  return approx_univariate(vecteur{gen(1), gen_mul(gen(-2), re), gen_add(gen_mul(re, re), gen_mul(im, im))});
}

double approx_distance(const gen& a, const gen& b) {
  const gen d = gen_evalf_double(gen_abs(gen_sub(a, b), nullptr), 1, nullptr);
  return d.type == _DOUBLE_ ? d.dbl : HUGE_VAL;
}

double approx_size(const gen& z) {
  const gen a = gen_evalf_double(gen_abs(z, nullptr), 1, nullptr);
  return a.type == _DOUBLE_ ? a.dbl : 0.0;
}

// Without a square-free split, roots closer than this relative to their
// size are taken as one multiple root: the root finder spreads a root of
// multiplicity m over about eps^(1/m) around it, and their mean is far more
// accurate than any of them.
constexpr double approx_cluster_tolerance = 1e-5;

struct approx_root_cluster {
  gen mean;
  int count;
};

std::vector<approx_root_cluster> approx_root_clusters(const vecteur& roots, bool real_coefficients,
                                                      double tolerance_factor) {
  std::vector<approx_root_cluster> clusters;
  std::vector<bool> used(roots.size(), false);
  for (std::size_t k = 0; k < roots.size(); ++k) {
    if (used[k]) continue;
    used[k] = true;
    std::vector<std::size_t> members{k};
    // Single linkage: a root joins when it is near any member.
    for (std::size_t m = 0; m < members.size(); ++m) {
      const gen& z = roots[members[m]];
      for (std::size_t j = 0; j < roots.size(); ++j)
        if (!used[j] && approx_distance(roots[j], z) <=
                            tolerance_factor * std::max(approx_size(z), approx_size(roots[j]))) {
          used[j] = true;
          members.push_back(j);
        }
    }
    gen total(0);
    for (std::size_t j : members) total = gen_add(total, roots[j]);
    gen mean = gen_evalf(gen_div(total, gen(static_cast<int>(members.size()))), 1, nullptr);
    // A real polynomial's multiple real root comes back as nearby complex
    // roots whose imaginary parts cancel only approximately.
    if (real_coefficients && members.size() > 1 &&
        approx_size(gen_im(mean, nullptr)) <= tolerance_factor * approx_size(mean))
      mean = gen_re(mean, nullptr);
    clusters.push_back({mean, static_cast<int>(members.size())});
  }
  return clusters;
}

bool polynome_has_complex_coefficients(const polynome& p) {
  for (const monomial& m : p.coord)
    if (m.coeff.type == _COMPLEX && !gen_is_exactly_zero(m.coeff.pair()[1])) return true;
  return false;
}

// The numeric roots of p(s*y)/s^n, s = 2^e a power of 2 near the size of
// the roots of p: the roots and factors are found for roots of size about
// 1, so that roots far from 1 are not lost below the zero threshold of
// approximate numbers.
vecteur approx_scaled_roots(const polynome& p, int& e) {
  vecteur c = polynome_coeffs_in_var(p, 1);
  e = 0;
  const std::size_t n = c.size();
  if (n < 2) return {};
  const double lead = approx_size(c.front());
  double size = 0;
  for (std::size_t k = 1; k < n; ++k) {
    const double a = approx_size(c[k]);
    if (a > 0 && lead > 0) size = std::max(size, std::pow(a / lead, 1.0 / static_cast<double>(k)));
  }
  if (size > 0 && std::isfinite(size)) e = static_cast<int>(std::lround(std::log2(size)));
  for (std::size_t k = 1; k < n && e != 0; ++k) c[k] = gen_mul(c[k], gen(std::ldexp(1.0, -e * static_cast<int>(k))));
  return poly_roots_numeric(c);
}

// f(y) with y = x/2^e: the coefficient of x^(n-k) multiplied by 2^(-e*k).
polynome approx_unscale(const polynome& f, int e) {
  if (e == 0) return f;
  polynome out = f;
  const int n = polynome_first_degree(f);
  for (monomial& t : out.coord) t.coeff = gen_mul(t.coeff, gen(std::ldexp(1.0, e * (n - t.index[0]))));
  return out;
}

// Approximate coefficients: the numeric roots give monic linear factors
// (all of them in complex mode) or, for a pair of conjugate roots of a real
// polynomial, one real quadratic factor. Unless p is known square-free, a
// cluster of roots gives one factor with its multiplicity. The leading
// coefficient of p is left to the caller.
std::vector<polynome_mult> factor_approx_by_roots(const polynome& p, bool complex, bool squarefree) {
  const bool real = !polynome_has_complex_coefficients(p);
  int e = 0;
  const vecteur roots = approx_scaled_roots(p, e);
  const std::vector<approx_root_cluster> clusters =
      approx_root_clusters(roots, real, squarefree ? 0.0 : approx_cluster_tolerance);
  std::vector<polynome_mult> out;
  std::vector<bool> used(clusters.size(), false);
  for (std::size_t k = 0; k < clusters.size(); ++k) {
    if (used[k]) continue;
    used[k] = true;
    const gen& z = clusters[k].mean;
    if (complex || !real || !has_imaginary_part(z)) {
      out.emplace_back(approx_linear_factor(z), clusters[k].count);
      continue;
    }
    // The partner is the unused root of the same multiplicity nearest to
    // conj(z): the root finder usually lists it next, but nothing requires
    // it to.
    const gen zc = gen_conj_default(z);
    std::size_t partner = clusters.size();
    double best = HUGE_VAL;
    for (std::size_t j = k + 1; j < clusters.size(); ++j) {
      if (used[j] || clusters[j].count != clusters[k].count || !has_imaginary_part(clusters[j].mean))
        continue;
      const double d = approx_distance(clusters[j].mean, zc);
      if (d < best) {
        best = d;
        partner = j;
      }
    }
    if (partner == clusters.size()) {
      out.emplace_back(approx_linear_factor(z), clusters[k].count);
      continue;
    }
    used[partner] = true;
    out.emplace_back(approx_real_quadratic(z), clusters[k].count);
  }
  for (polynome_mult& f : out) f.fact = approx_unscale(f.fact, e);
  return out;
}

// A rational within eps (relative) of the real number d, by continued
// fractions; undef when d is not a finite double. Zero only for zero.
gen rational_near(const gen& g, double eps) {
  const gen v = gen_evalf_double(g, 1, nullptr);
  if (v.type != _DOUBLE_ || !std::isfinite(v.dbl)) return symbol_undef;
  const double d = v.dbl;
  double x = std::fabs(d);
  gen p0(0), q0(1), p1(1), q1(0);
  for (int i = 0; i < 64; ++i) {
    const double a = std::floor(x);
    // A double above 2^53 is an integer: its exact value.
    const gen ga = a > 9e15 ? cmd_floor(gen(a), nullptr) : gen_from_int64(static_cast<std::int64_t>(a));
    const gen p2 = gen_add(gen_mul(ga, p1), p0);
    const gen q2 = gen_add(gen_mul(ga, q1), q0);
    p0 = p1;
    q0 = q1;
    p1 = p2;
    q1 = q2;
    const gen value = gen_evalf_double(gen_div(p1, q1), 1, nullptr);
    if (value.type == _DOUBLE_ && std::fabs(value.dbl - std::fabs(d)) <= eps * std::fabs(d)) break;
    const double frac = x - a;
    if (frac <= 0 || !std::isfinite(1 / frac)) break;
    x = 1 / frac;
  }
  const gen r = gen_div(p1, q1);
  return d < 0 ? gen_neg(r) : r;
}

// p with every coefficient replaced by a nearby rational, all multiplied
// by their common denominator (the square-free split works on integer
// polynomials); false when a coefficient is not a real number.
bool polynome_rationalise(const polynome& p, polynome& out) {
  out = p;
  gen den(1);
  for (monomial& m : out.coord) {
    if (gen_is_approx(m.coeff)) m.coeff = rational_near(m.coeff, 1e-12);
    if (gen_is_undef(m.coeff) || m.coeff.type == _COMPLEX || m.coeff.type == _EXT || m.coeff.type == _POLYNOME)
      return false;
    if (m.coeff.type == _FRAC) den = gen_lcm(den, m.coeff.frac().den);
  }
  for (monomial& m : out.coord) m.coeff = gen_mul(m.coeff, den);
  return true;
}

}  // namespace

void polynome_factor_approx(const polynome& p, std::vector<polynome_mult>& factors, bool complex) {
  // Multiplicities come first from the exact square-free split of a nearby
  // polynomial with rational coefficients; each square-free part is then
  // split by its numeric roots. When that split finds nothing, the roots of
  // p itself are used (the rounding to rationals would move a multiple
  // root's cluster apart), nearby roots taken as one multiple root.
  polynome exact;
  if (polynome_rationalise(p, exact) && polynome_first_degree(exact) == polynome_first_degree(p)) {
    const std::vector<polynome_mult> parts = polynome_squarefree_factors(exact);
    const bool split = parts.size() > 1 || (parts.size() == 1 && parts.front().mult > 1);
    if (split) {
      for (const polynome_mult& s : parts) {
        if (polynome_first_degree(s.fact) == 0) continue;
        polynome f = s.fact;
        const gen lc = polynome_lcoeff(f);
        for (monomial& m : f.coord) m.coeff = gen_evalf(gen_div(m.coeff, lc), 1, nullptr);
        for (polynome_mult& g : factor_approx_by_roots(f, complex, true))
          factors.emplace_back(g.fact, g.mult * s.mult);
      }
      return;
    }
  }
  for (polynome_mult& f : factor_approx_by_roots(p, complex, false)) factors.push_back(std::move(f));
}

void polynome_factor_univariate_sqff(const polynome& p, polynome_vector& out, bool with_sqrt, bool deflate,
                                     bool complex) {
  if (polynome_has_approx(p)) {
    for (const polynome_mult& f : factor_approx_by_roots(p, complex, true))
      for (int k = 0; k < f.mult; ++k) out.push_back(f.fact);
    return;
  }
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

bool polynome_factor_user_coeffs(const polynome& P, const gen& coefficient, polynome& content,
                                 std::vector<polynome_mult>& factors) {
  std::vector<gen_with_multiplicity> F;
  if (!coefficient.user().polynomial_factor(P, F)) return false;
  // The factors come with the constant of the factorisation among them
  // (a number of the type, or a polynome of degree 0).
  for (const gen_with_multiplicity& f : F) {
    if (f.value.type == _POLYNOME && !polynome_is_constant(f.value.poly()) && !f.value.poly().coord.empty()) {
      factors.emplace_back(f.value.poly(), f.multiplicity);
      continue;
    }
    const gen c = f.value.type == _POLYNOME ? polynome_constant_coeff(f.value.poly()) : f.value;
    content = polynome_mul_gen(content, gen_pow_int(c, f.multiplicity));
  }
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
  } else if (polynome_has_approx(p) && p.dim == 1) {
    // A gcd of approximate coefficients means nothing (and the division
    // by it would drop coefficients below the zero threshold): the leading
    // coefficient goes to the content in the numeric split below.
    content = polynome_from_constant(gen(1), p.dim);
    P = p;
  } else {
    content = polynome_lgcd(p);
    if (is_negative_number(polynome_lcoeff(p)) && !content.coord.empty() && is_positive_number(polynome_lcoeff(content)))
      content = polynome_neg(content);
    // A constant content divides coefficient by coefficient: an extension
    // value written on a power basis may keep a denominator when the
    // number itself has none (sqrt(2) = (a^3-9*a)/2 for a = sqrt(2)+sqrt(3)),
    // which the integral division refuses. So may the quotient by a
    // non-constant content over an extension (the content in y of
    // ((3+sqrt(7))*y+x)*(x^2+3+sqrt(7))), divided out over the field.
    P = polynome_is_constant(content) ? polynome_div_gen(p, polynome_lcoeff(content))
                                      : polynome_div_content(p, content);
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
    if (t.coeff.type == _USERTYPE) {
      const bool ok = polynome_factor_user_coeffs(P, t.coeff, content, factors);
      polynome_factors_sort(factors);
      return ok;
    }
    // An extension value divided by an integer is a fraction of it: the
    // same field ((1+sqrt(2))*sqrt(3)/2 took the integer factoriser).
    const gen& ext_value = t.coeff.type == _FRAC ? t.coeff.frac().num : t.coeff;
    if (ext_value.type == _EXT) {
      gen c(1);
      const bool ok = polynome_factor_algext(P, ext_value, c, content, factors, complex);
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
    // Scaled term by term: an approximate c below the zero threshold must
    // not make the content vanish.
    if (ok)
      for (monomial& t : content.coord) t.coeff = gen_mul(t.coeff, c);
    polynome_factors_sort(factors);
    return ok;
  }
  if (P.dim == 1) {
    if (polynome_has_approx(P)) {
      const gen l = polynome_lcoeff(P);
      // The coefficients are scaled one by one: a leading coefficient
      // below the zero threshold of approximate numbers must not make the
      // content vanish.
      for (monomial& t : content.coord) t.coeff = gen_mul(t.coeff, l);
      for (monomial& t : P.coord) t.coeff = gen_evalf(gen_div(t.coeff, l), 1, nullptr);
      polynome_factor_approx(P, factors, complex);
      polynome_factors_sort(factors);
      return true;
    }
    polynome_squarefree_split_univariate(P, factors, with_sqrt, complex);
  } else if (polynome_has_approx(P)) {
    // Several variables with approximate coefficients: no exact method
    // applies, the polynomial is its own factor.
    factors.emplace_back(P, 1);
  } else {
    for (const polynome_mult& s : polynome_squarefree_factors(P)) factor_multivariate_sqff(s.fact, s.mult, factors);
  }
  if (!polynome_has_approx(P)) fix_content_constant(P, content, factors);
  polynome_factors_sort(factors);
  return true;
}

}  // namespace zarn
