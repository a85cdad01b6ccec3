// Factorisation over the Gaussian rationals by the norm method (Trager):
// the polynomial is written with i as an extra first variable, its norm
// (the resultant with y^2 + 1 after a shift x -> x - k*y that makes the
// norm square-free) is factored over the rationals, and each factor of the
// norm, shifted back, gives a factor by a gcd with the input. The same
// norm method factors over any algebraic extension, and quadratics split
// over the square root of their discriminant.
#include "poly/poly_factor.h"

#include <algorithm>
#include <utility>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/compare.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/pow.h"
#include "normal/alg_ext.h"
#include "elementary/sqrt_log_commands.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_group.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "poly/poly_resultant.h"
#include "poly/poly_sqff.h"
#include "poly/polynome.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// p(x1 + a, x2, ...) for a number a, through the coefficient list in x1.
polynome polynome_shift_first_var(const polynome& p, const gen& a) {
  const vecteur shifted = modpoly_taylor_shift(polynome_coeffs_in_var(p, 1), a, nullptr);
  return polynome_from_coeffs_in_var(shifted, 1, p.dim);
}

// Of the extension coefficients of v and of field, all written over one
// minimal polynomial (common extensions rewrite the shared payloads in
// place); field receives an extension value over that polynomial. False
// when no coefficient is an extension value.
bool ext_coefficients_over_one_field(vecteur& v, gen& field) {
  for (int round = 0; round < 8; ++round) {
    gen pmin;
    bool same = true;
    auto visit = [&](gen& c, bool reduce) {
      if (reduce && c.type == _FRAC && c.frac().num.type == _EXT) c = gen_div(ext_reduce_EXT(c.frac().num), c.frac().den);
      if (reduce && c.type == _EXT) c = ext_reduce_EXT(c);
      const gen& n = c.type == _FRAC ? c.frac().num : c;
      if (n.type != _EXT) return;
      if (pmin.type == _SMALLINT_ && pmin.val == 0) {
        pmin = n;
        return;
      }
      if (!gen_equal(n.pair()[1], pmin.pair()[1])) {
        same = false;
        // The sum brings both numbers, and every value sharing their
        // minimal polynomials, over a common extension.
        (void)ext_add(pmin, n, nullptr);
      }
    };
    // The field stands for its minimal polynomial only: its value is not
    // reduced (it may be the minimal polynomial itself).
    if (field.type == _EXT) visit(field, field.pair()[1].type != _VECT);
    for (gen& c : v) visit(c, true);
    if (pmin.type != _EXT) return false;
    if (same) {
      field = pmin;
      return true;
    }
  }
  raise_bad_argument_value_msg("alg_ext/common_EXT");
}

// The dense polynomial in x with extension coefficients over the list m as
// a polynomial in (alpha, x), denominators cleared.
polynome polynome_in_alpha_and_x(const vecteur& s, const vecteur& m) {
  vecteur values;
  gen den(1);
  for (const gen& c : s) {
    gen n = c, d(1);
    if (c.type == _FRAC) {
      n = c.frac().num;
      d = c.frac().den;
    }
    gen list = n.type == _EXT ? n.pair()[0] : gen_from_vecteur(vecteur{n});
    if (list.type != _VECT) list = gen_from_vecteur(vecteur{list});
    vecteur l = modpoly_operator_rem(list.vect(), m);
    for (gen& x : l) {
      x = gen_div(x, d);
      if (x.type == _FRAC) den = gen_lcm(den, x.frac().den);
    }
    values.push_back(gen_from_vecteur(std::move(l)));
  }
  polynome F(2);
  const std::size_t n = values.size();
  for (std::size_t j = 0; j < n; ++j) {
    const vecteur& l = values[j].vect();
    for (std::size_t i = 0; i < l.size(); ++i) {
      if (gen_is_exactly_zero(l[i])) continue;
      index_t e(2, 0);
      e[0] = static_cast<int>(l.size() - 1 - i);
      e[1] = static_cast<int>(n - 1 - j);
      F.coord.emplace_back(gen_mul(l[i], den), index_m(e));
    }
  }
  polynome_sort(F);
  return F;
}

// a made monic over the coefficient field.
vecteur ext_monic(vecteur a) {
  a = modpoly_trim_mod(a, nullptr);
  if (a.empty() || gen_is_one(a.front())) return a;
  const gen u = gen_inv(a.front(), nullptr);
  for (gen& c : a) c = gen_mul(c, u);
  return a;
}

// The monic gcd of two dense polynomials whose coefficients lie in a field
// (numbers and extension values), by Euclid's algorithm.
vecteur ext_monic_gcd(vecteur a, vecteur b) {
  a = ext_monic(a);
  b = ext_monic(b);
  while (!b.empty()) {
    check_user_interruption();
    modpoly q, r;
    DivRem(a, b, nullptr, q, r, true);
    a = std::move(b);
    b = ext_monic(r);
  }
  return ext_monic(a);
}

// The square-free decomposition of a monic dense polynomial over a field of
// characteristic 0 (Yun): pairs (factor, multiplicity).
std::vector<std::pair<vecteur, int>> ext_squarefree_factors(const vecteur& f) {
  std::vector<std::pair<vecteur, int>> out;
  vecteur d = modpoly_derivative(f);
  vecteur a0 = ext_monic_gcd(f, d);
  vecteur b = modpoly_operator_div(f, a0);
  vecteur c = modpoly_operator_div(d, a0);
  vecteur dd = modpoly_operator_sub(c, modpoly_derivative(b));
  for (int k = 1; b.size() > 1; ++k) {
    check_user_interruption();
    const vecteur a = ext_monic_gcd(b, dd);
    if (a.size() > 1) out.emplace_back(a, k);
    vecteur nb = modpoly_operator_div(b, a);
    c = modpoly_operator_div(dd, a);
    dd = modpoly_operator_sub(c, modpoly_derivative(nb));
    b = ext_monic(nb);
  }
  return out;
}

// sqrt(d) for a number d as a value of the rational form: a rational
// number or complex number, or an extension value.
gen sqrt_as_extension(const gen& d) {
  // Over a list of one empty row a radical of a number is an extension
  // value, wrapped as a constant of that row.
  gen r = sym2r_gen(cmd_sqrt(d, nullptr), vecteur{gen_from_vecteur(vecteur{})}, nullptr);
  gen num, den;
  gen_split_num_den(r, num, den);
  auto unwrap = [](gen g) {
    while (g.type == _POLYNOME && polynome_is_constant(g.poly())) {
      const gen c = g.poly().coord.front().coeff;
      g = c;
    }
    return g;
  };
  return gen_div(unwrap(num), unwrap(den));
}

// f (coefficients numbers or extension values over the list m) as a
// polynome with the root alpha as a new first variable, denominators
// cleared.
polynome polynome_with_extension_variable(const polynome& f, const vecteur& m) {
  polynome F(f.dim + 1);
  gen den(1);
  std::vector<std::pair<vecteur, index_t>> parts;
  for (const monomial& t : f.coord) {
    gen n = t.coeff, d(1);
    if (n.type == _FRAC) {
      d = n.frac().den;
      n = n.frac().num;
    }
    gen list = n.type == _EXT ? n.pair()[0] : gen_from_vecteur(vecteur{n});
    if (list.type != _VECT) list = gen_from_vecteur(vecteur{list});
    vecteur l = modpoly_operator_rem(list.vect(), m);
    for (gen& x : l) {
      x = gen_div(x, d);
      if (x.type == _FRAC) den = gen_lcm(den, x.frac().den);
    }
    parts.emplace_back(std::move(l), index_t(t.index.begin(), t.index.end()));
  }
  for (const auto& part : parts) {
    const vecteur& l = part.first;
    for (std::size_t i = 0; i < l.size(); ++i) {
      if (gen_is_exactly_zero(l[i])) continue;
      index_t e(1, static_cast<int>(l.size() - 1 - i));
      e.insert(e.end(), part.second.begin(), part.second.end());
      F.coord.emplace_back(gen_mul(l[i], den), index_m(e));
    }
  }
  polynome_sort(F);
  return F;
}

// Every coefficient of p reduces to zero.
bool polynome_is_zero_over_extension(const polynome& p) {
  for (const monomial& t : p.coord) {
    gen c = t.coeff;
    if (c.type == _FRAC && c.frac().num.type == _EXT) c = c.frac().num;
    if (c.type == _EXT) c = ext_reduce_EXT(c);
    if (!gen_is_zero(c)) return false;
  }
  return true;
}

// p divided by its leading coefficient.
polynome polynome_make_monic(const polynome& p) {
  if (p.coord.empty() || gen_is_one(polynome_lcoeff(p))) return p;
  return polynome_mul_gen(p, gen_inv(polynome_lcoeff(p), nullptr));
}

// Several variables: the norm method with the main variable x1 shifted by
// multiples of the root, each factor of the norm (factored over the
// rationals in all the variables) taken back by a gcd over the extension.
bool polynome_factor_algext_multivariate(const polynome& p, const gen& ext, gen& coef,
                                         std::vector<polynome_mult>& factors, bool complex) {
  vecteur v;
  v.reserve(p.coord.size());
  for (const monomial& t : p.coord) v.push_back(t.coeff);
  gen field = ext;
  if (!ext_coefficients_over_one_field(v, field)) return false;
  polynome P = p;
  for (std::size_t i = 0; i < v.size(); ++i) P.coord[i].coeff = v[i];
  P.coord.erase(std::remove_if(P.coord.begin(), P.coord.end(), [](const monomial& t) { return gen_is_zero(t.coeff); }),
                P.coord.end());
  if (P.coord.empty()) return false;
  const vecteur m = min_pol(field);
  polynome G(P.dim + 1);
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (gen_is_exactly_zero(m[i])) continue;
    index_t e(static_cast<std::size_t>(P.dim + 1), 0);
    e[0] = static_cast<int>(m.size() - 1 - i);
    G.coord.emplace_back(m[i], index_m(e));
  }
  const gen alpha = make_EXT(gen_from_vecteur(vecteur_of2(gen(1), gen(0))), gen_from_vecteur(m));
  const polynome monic = polynome_make_monic(P);
  for (const polynome_mult& part : polynome_squarefree_factors(monic)) {
    const polynome& s = part.fact;
    if (s.coord.empty() || polynome_is_constant(s)) continue;
    if (polynome_first_degree(s) <= 1) {
      factors.emplace_back(s, part.mult);
      continue;
    }
    int shift = 0;
    std::vector<polynome_mult> N;
    if (!polynome_factor_norm(polynome_with_extension_variable(s, m), G, shift, N, complex)) return false;
    std::vector<polynome> found;
    if (N.size() > 1 || (N.size() == 1 && N.front().mult > 1)) {
      for (const polynome_mult& h : N) {
        const polynome back = shift != 0 ? polynome_shift_first_var(h.fact, gen_mul(gen(shift), alpha)) : h.fact;
        const polynome g = polynome_gcd(back, s);
        if (polynome_first_degree(g) > 0) found.push_back(polynome_make_monic(g));
      }
    }
    // The factors found must give s back; otherwise s is kept whole, which
    // is never wrong.
    polynome product = polynome_from_constant(gen(1), s.dim);
    for (const polynome& g : found) product = polynome_mul(product, g);
    if (found.size() < 2 || !polynome_is_zero_over_extension(polynome_sub(product, polynome_make_monic(s)))) {
      factors.emplace_back(s, part.mult);
      continue;
    }
    for (const polynome& g : found) factors.emplace_back(g, part.mult);
  }
  gen lc(1);
  for (const polynome_mult& f : factors) lc = gen_mul(lc, gen_pow_int(polynome_lcoeff(f.fact), f.mult));
  coef = gen_div(polynome_lcoeff(P), lc);
  return true;
}

}  // namespace

bool polynome_factor_algext(const polynome& p, const gen& ext, gen& coef, polynome& content,
                            std::vector<polynome_mult>& factors, bool complex) {
  (void)content;
  if (p.dim != 1) return polynome_factor_algext_multivariate(p, ext, coef, factors, complex);
  // Every coefficient over one minimal polynomial, the field of ext
  // included.
  vecteur v = polynome_univariate_to_vecteur(p);
  gen field = ext;
  if (!ext_coefficients_over_one_field(v, field)) return false;
  const vecteur m = min_pol(field);
  coef = v.front();
  const gen unit = gen_inv(coef, nullptr);
  for (gen& c : v) c = gen_mul(c, unit);
  // G: the minimal polynomial in the first variable of (alpha, x).
  polynome G(2);
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (gen_is_exactly_zero(m[i])) continue;
    index_t e(2, 0);
    e[0] = static_cast<int>(m.size() - 1 - i);
    G.coord.emplace_back(m[i], index_m(e));
  }
  const gen alpha = make_EXT(gen_from_vecteur(vecteur_of2(gen(1), gen(0))), gen_from_vecteur(m));
  for (const auto& part : ext_squarefree_factors(v)) {
    const vecteur& s = part.first;
    if (s.size() <= 1) continue;
    if (s.size() == 2) {
      factors.emplace_back(polynome_from_univariate_vecteur(s), part.second);
      continue;
    }
    const polynome F = polynome_in_alpha_and_x(s, m);
    int shift = 0;
    std::vector<polynome_mult> N;
    if (!polynome_factor_norm(F, G, shift, N, complex)) return false;
    for (const polynome_mult& h : N) {
      vecteur hv = polynome_univariate_to_vecteur(h.fact);
      if (shift != 0) hv = modpoly_taylor_shift(hv, gen_mul(gen(shift), alpha), nullptr);
      const vecteur g = ext_monic_gcd(s, hv);
      if (g.size() <= 1) continue;
      factors.emplace_back(polynome_from_univariate_vecteur(g), part.second);
    }
  }
  return true;
}

void polynome_split_quadratic_sqrt(const polynome& p, polynome_vector& out, bool with_sqrt, bool complex) {
  if (with_sqrt && p.dim <= 1 && polynome_first_degree(p) == 2) {
    polynome a, b, c, disc;
    polynome_quadratic_split(p, a, b, c, disc);
    // D = 4AC - B^2, the discriminant with its sign changed.
    const gen D = gen_neg(gen_from_polynome(disc));
    gen g;
    if (!complex && gen_try_evalf(D, g, 1, nullptr) && gen_is_greater_equal(g, gen(0), nullptr)) {
      out.push_back(p);
      return;
    }
    // The two linear factors have coefficients in Q(sqrt(B^2 - 4AC)):
    // (A*x + (B + s)/2) * (x + (B - s)/(2A)) with s the square root.
    const gen A = gen_from_polynome(a), B = gen_from_polynome(b);
    const gen s = sqrt_as_extension(gen_neg(D));
    const gen half(gen_div(gen(1), gen(2)));
    const gen first_constant = gen_mul(gen_add(B, s), half);
    const gen second_constant = gen_div(gen_sub(B, s), gen_mul(gen(2), A));
    out.push_back(polynome_from_univariate_vecteur(vecteur_of2(A, first_constant)));
    out.push_back(polynome_from_univariate_vecteur(vecteur_of2(gen(1), second_constant)));
    return;
  }
  out.push_back(p);
}

bool polynome_factor_norm(const polynome& F, const polynome& G, int& k, std::vector<polynome_mult>& N,
                          bool complex) {
  for (k = 0;; ++k) {
    check_user_interruption();
    polynome Fk = F;
    if (k > 0) {
      // F(x1, x2 - k*x1, ...): the coefficient list in x2 shifted by the
      // polynome -k*x1 of the other variables.
      index_t e(static_cast<std::size_t>(F.dim - 1), 0);
      e[0] = 1;
      polynome shift(F.dim - 1);
      shift.coord.emplace_back(gen(-k), index_m(e));
      const vecteur shifted = modpoly_taylor_shift(polynome_coeffs_in_var(F, 2), gen_from_polynome(shift), nullptr);
      Fk = polynome_from_coeffs_in_var(shifted, 2, F.dim);
    }
    const polynome R = polynome_drop_first_var(polynome_resultant(Fk, G));
    const polynome g = polynome_gcd(R, polynome_derivative_first_var(R));
    if (polynome_first_degree(g) > 0) continue;
    polynome S(F.dim);
    return polynome_factor(R, S, N, true, false, complex, gen(1));
  }
}

bool polynome_factor_complex(const polynome& p, gen& coef, std::vector<polynome_mult>& factors, bool with_sqrt) {
  coef = polynome_lcoeff(p);
  if (polynome_has_approx(p)) {
    // Linear factors from the numeric roots; they are monic, so coef stays
    // the leading coefficient.
    if (p.dim != 1) {
      factors.emplace_back(p, 1);
      coef = gen(1);
      return true;
    }
    polynome_factor_approx(p, factors, true);
    return true;
  }
  for (const polynome_mult& s : polynome_squarefree_factors(p)) {
    const int k = s.mult;
    const int d = polynome_first_degree(s.fact);
    if (d == 0) continue;
    if (d == 1) {
      factors.push_back(s);
      coef = gen_div(coef, gen_pow_int(polynome_lcoeff(s.fact), k));
      continue;
    }
    const polynome E = polynome_add(polynome_prepend_var(polynome_re(s.fact), 0),
                                    polynome_prepend_var(polynome_im(s.fact), 1));
    polynome G(E.dim);
    index_t y2(static_cast<std::size_t>(E.dim), 0), y0(static_cast<std::size_t>(E.dim), 0);
    y2[0] = 2;
    G.coord.emplace_back(gen(1), index_m(y2));
    G.coord.emplace_back(gen(1), index_m(y0));
    int shift = 0;
    std::vector<polynome_mult> N;
    if (!polynome_factor_norm(E, G, shift, N, false)) return false;
    for (const polynome_mult& h : N) {
      const polynome back = shift ? polynome_shift_first_var(h.fact, gen_from_complex_int(0, shift)) : h.fact;
      // The gcd with this square-free part only: with p itself it would
      // take in roots of the parts of other multiplicities.
      const polynome g = polynome_gcd(back, s.fact);
      if (polynome_first_degree(g) == 0) continue;
      coef = gen_div(coef, gen_pow_int(polynome_lcoeff(g), k));
      polynome_vector R;
      polynome_split_quadratic_sqrt(g, R, with_sqrt, true);
      for (const polynome& r : R) factors.emplace_back(r, k);
    }
  }
  return true;
}

}  // namespace zarn
