// Numerator and denominator arithmetic of the rational forms: the gcd
// cancellation of a pair, the product and sum of two reduced pairs, and
// two polynomial helpers (square-free decomposition with the content, the
// divisors of an integer).
#include <algorithm>
#include <utility>

#include "arith/arith.h"
#include "normal/alg_ext.h"
#include "normal/normal.h"
#include "poly/cyclotomic.h"
#include "poly/monomial.h"
#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_modular.h"
#include "poly/poly_sqff.h"
#include "poly/polynome.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

gen constant_polynomial_of(const gen& v, int dim) { return gen_from_polynome(polynome_from_constant(v, dim)); }

}  // namespace

gen simplify_num_den_by_gcd(gen& num, gen& den) {
  if (gen_is_one(num) || gen_is_one(den)) return gen(1);
  if (num.type == _EXT) {
    gen v = num.pair()[0];
    const gen pmin = num.pair()[1];
    const gen g = gen_simplify_pair(v, den);
    num = make_EXT(v, pmin);
    return g;
  }
  if (num.type == _POLYNOME && den.type == _POLYNOME) {
    polynome g(num.poly().dim);
    if (num.ref_count() == 1 && den.ref_count() == 1) {
      // Unshared: both are divided in place and stay polynomial values,
      // constants included.
      polynome_simplify_into(num.poly(), den.poly(), g);
      return gen_from_polynome_ptr(new polynome(std::move(g)));
    }
    polynome a = num.poly(), b = den.poly();
    polynome_simplify_into(a, b, g);
    gen l(1);
    polynome_lcm_coeff_denominators(g, l);
    num = gen_from_polynome(a);
    den = gen_from_polynome(b);
    if (gen_is_one(l)) return gen_from_polynome_ptr(new polynome(std::move(g)));
    return gen_from_fraction(fraction(gen_from_polynome_ptr(new polynome(polynome_mul_gen(g, l))), l));
  }
  if (num.type == _POLYNOME) {
    gen c(0);
    for (const monomial& m : num.poly().coord) c = gen_gcd(c, m.coeff);
    gen g = simplify_num_den_by_gcd(c, den);
    const int dim = num.poly().dim;
    num = gen_from_polynome_ptr(new polynome(polynome_div_gen(num.poly(), g)));
    if (g.type > _DOUBLE_) {
      g = constant_polynomial_of(g, dim);
      den = constant_polynomial_of(den, dim);
    }
    return g;
  }
  if (den.type == _POLYNOME) {
    polynome a = polynome_from_constant(num, den.poly().dim);
    polynome b = den.poly();
    const polynome g = polynome_simplify(a, b);
    num = gen_from_polynome(a);
    den = gen_from_polynome(b);
    return gen_from_polynome(g);
  }
  const gen g = gen_gcd(num, den);
  num = gen_div(num, g);
  den = gen_div(den, g);
  return g;
}

void fraction_pair_mul(const gen& a_num, const gen& a_den, const gen& b_num, const gen& b_den, gen& num, gen& den) {
  // A product of algebraic numbers may bring out a factor of the
  // denominator (x^(2/3) * x^(2/3)/x is x*x^(1/3)/x): cancelled once more.
  auto finish = [&](gen n, gen d, const gen& other) {
    n = gen_mul(n, other);
    if (contains_EXT(other) && !gen_is_one(d)) simplify_num_den_by_gcd(n, d);
    num = std::move(n);
    den = std::move(d);
  };
  if (gen_is_one(a_den)) {
    gen n = a_num, d = b_den;
    simplify_num_den_by_gcd(n, d);
    finish(n, d, b_num);
    return;
  }
  if (gen_is_one(b_den)) {
    gen n = b_num, d = a_den;
    simplify_num_den_by_gcd(n, d);
    finish(n, d, a_num);
    return;
  }
  gen n = a_num, d = b_den;
  simplify_num_den_by_gcd(n, d);
  gen p = b_num, q = a_den;
  simplify_num_den_by_gcd(p, q);
  n = gen_mul(n, p);
  d = gen_mul(d, q);
  if (contains_EXT(p)) simplify_num_den_by_gcd(n, d);
  num = std::move(n);
  den = std::move(d);
}

void fraction_pair_add(const gen& a_num, const gen& a_den, const gen& b_num, const gen& b_den, gen& num, gen& den) {
  if (gen_is_one(a_den)) {
    num = gen_add(gen_mul(a_num, b_den), b_num);
    den = b_den;
    return;
  }
  if (gen_is_one(b_den)) {
    num = gen_add(gen_mul(b_num, a_den), a_num);
    den = a_den;
    return;
  }
  gen s = a_den, t = b_den;
  gen g = simplify_num_den_by_gcd(s, t);
  gen n = gen_add(gen_mul(a_num, t), gen_mul(b_num, s));
  if (g.type == _FRAC) {
    n = gen_mul(n, g.frac().den);
    g = gen(g.frac().num);
  }
  simplify_num_den_by_gcd(n, g);
  num = std::move(n);
  den = gen_mul(gen_mul(g, s), t);
}

void gen_split_num_den(const gen& e, gen& num, gen& den) {
  if (e.type == _FRAC) {
    num = e.frac().num;
    den = e.frac().den;
    return;
  }
  num = e;
  den = gen(1);
}

void split_nested_constant(const gen& e, gen& num, gen& den) {
  num = e;
  den = gen(1);
  std::vector<int> dims;
  while (num.type == _POLYNOME && polynome_is_constant(num.poly())) {
    dims.push_back(num.poly().dim);
    const gen c = num.poly().coord.front().coeff;
    num = c;
  }
  if (num.type == _EXT) num = ext_reduce_EXT(num);
  if (num.type == _FRAC) {
    const gen n = num.frac().num;
    den = num.frac().den;
    num = n;
  }
  for (std::size_t i = dims.size(); i-- > 0;) {
    num = constant_polynomial_of(num, dims[i]);
    den = constant_polynomial_of(den, dims[i]);
  }
}

bool contains_EXT(const gen& e) {
  check_stack_depth();
  if (e.type == _EXT) return true;
  if (e.type != _POLYNOME) return false;
  for (const monomial& m : e.poly().coord)
    if (contains_EXT(m.coeff)) return true;
  return false;
}

std::vector<polynome_mult> polynome_sqff_with_content(const polynome& p) {
  const polynome c = polynome_lgcd(p);
  // Over an extension the quotient may need fractions of extension values.
  std::vector<polynome_mult> factors = polynome_squarefree_factors(polynome_div_content(p, c));
  if (p.dim > 1)
    for (const polynome_mult& f : polynome_sqff_with_content(polynome_drop_first_var(c)))
      factors.emplace_back(polynome_prepend_var(f.fact, 0), f.mult);
  // The factors are normalised (a positive leading coefficient): the
  // constant they leave out, the sign above all, is put back, into an odd
  // factor when it is negative. In several variables too: -a^4+4*a^2*b is
  // a^2*(-a^2+4*b), and a sign dropped there made sqrt(-a^4+4*a^2*b) into
  // abs(a)*sqrt(a^2-4*b). The leading monomial of a product is the product
  // of the leading monomials, so the leading coefficients tell the constant.
  gen product(1);
  for (const polynome_mult& f : factors) product = gen_mul(product, gen_pow_int(polynome_lcoeff(f.fact), f.mult));
  gen k = gen_div(polynome_lcoeff(p), product);
  if (gen_is_positive(gen_neg(k), nullptr)) {
    const auto odd = std::find_if(factors.begin(), factors.end(), [](const polynome_mult& f) {
      return f.mult % 2 == 1 && !polynome_is_constant(f.fact);
    });
    if (odd != factors.end()) {
      odd->fact = polynome_neg(odd->fact);
      k = gen_neg(k);
    }
  }
  if (!gen_is_one(k)) factors.emplace_back(polynome_from_constant(k, p.dim), 1);
  return factors;
}

vecteur positive_divisors(const gen& n) {
  gen rest = gen_abs(n, nullptr);
  vecteur divisors{gen(1)};
  for (const gen_with_multiplicity& f : integer_trial_division_factors(rest)) {
    const std::size_t before = divisors.size();
    gen power(1);
    for (int j = 1; j <= f.multiplicity; ++j) {
      power = gen_mul(power, f.value);
      for (std::size_t i = 0; i < before; ++i) divisors.push_back(gen_mul(divisors[i], power));
    }
  }
  std::sort(divisors.begin(), divisors.end(), [](const gen& a, const gen& b) { return gen_is_greater(b, a, nullptr); });
  return divisors;
}

fraction fraction_pow_gen(const fraction& f, const gen& n) {
  if (n.type != _SMALLINT_) raise_bad_argument_value_msg("sym2poly/fraction pow");
  return fraction_pow_int(f, n.val);
}

}  // namespace zarn
