// Factorisation over the Gaussian rationals by the norm method (Trager):
// the polynomial is written with i as an extra first variable, its norm
// (the resultant with y^2 + 1 after a shift x -> x - k*y that makes the
// norm square-free) is factored over the rationals, and each factor of the
// norm, shifted back, gives a factor by a gcd with the input. The same
// norm method factors over any algebraic extension, and quadratics split
// over the square root of their discriminant.
#include "poly/poly_factor.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "arith/add.h"
#include "arith/fraction.h"
#include "arith/iquo.h"
#include "arith/modular.h"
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
#include "values/bigint.h"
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

// The field Q[t]/m(t) holds i: m, irreducible over the rationals, splits
// over the Gaussian rationals. Such a field is closed under the complex
// split already, and Gaussian coefficients met in its arithmetic would be
// zero divisors there.
bool extension_holds_i(const vecteur& m) {
  if (m.size() < 3 || (m.size() - 1) % 2 != 0) return false;
  for (const gen& c : m)
    if (!gen_is_plain_integer(c) && !(c.type == _FRAC && gen_is_plain_integer(c.frac().num) &&
                                      gen_is_plain_integer(c.frac().den)))
      return false;
  gen coef;
  std::vector<polynome_mult> parts;
  if (!polynome_factor_complex(polynome_from_univariate_vecteur(m), coef, parts, false)) return false;
  return parts.size() > 1 || (parts.size() == 1 && parts.front().mult > 1);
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
  if (complex && extension_holds_i(m)) complex = false;
  polynome G(P.dim + 1);
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (gen_is_exactly_zero(m[i])) continue;
    index_t e(static_cast<std::size_t>(P.dim + 1), 0);
    e[0] = static_cast<int>(m.size() - 1 - i);
    G.coord.emplace_back(m[i], index_m(e));
  }
  const gen alpha = make_EXT(gen_from_vecteur(vecteur_of2(gen(1), gen(0))), gen_from_vecteur(m));
  // The square-free split works on P itself: made monic, its coefficients
  // become fractions of extension values, over which the gcds of the split
  // found no common factor and left repeated factors in one part (whose
  // norm is then never square-free).
  for (const polynome_mult& part : polynome_squarefree_factors(P)) {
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


// ---------------------------------------------------------------------------
// Arithmetic over Q(alpha) on value lists. The factorisations that build a
// common extension need the factors' values only: their coefficients are
// kept as value lists with rational entries, reduced modulo the minimal
// polynomial m; gcds and inverses go through images modulo primes, so that
// no fraction of extension values (whose simplification runs a Euclid over
// the rationals each time) is ever formed, nor the growing remainders of a
// Euclid over Q(alpha).

using field_element = vecteur;              // value list modulo m, no leading zeros
using field_polynomial = std::vector<field_element>;  // highest power first

bool is_rational_entry(const gen& c) {
  return gen_is_integer(c) || (c.type == _FRAC && gen_is_integer(c.frac().num) && gen_is_integer(c.frac().den));
}

bool rational_list(const vecteur& v) {
  for (const gen& c : v)
    if (!is_rational_entry(c)) return false;
  return true;
}

field_element field_reduce(const vecteur& v, const vecteur& m) {
  return modpoly_trim_mod(v.size() >= m.size() ? modpoly_operator_rem(v, m) : v, nullptr);
}

// c as a value list over m: a rational number, an extension value over m
// or such a value over a rational number. False for anything else.
bool field_element_of(const gen& c, const vecteur& m, field_element& out) {
  if (is_rational_entry(c)) {
    out = gen_is_exactly_zero(c) ? field_element{} : field_element{c};
    return true;
  }
  if (c.type == _FRAC) {
    if (!is_rational_entry(c.frac().den) || !field_element_of(c.frac().num, m, out)) return false;
    for (gen& x : out) x = gen_div(x, c.frac().den);
    return true;
  }
  if (c.type != _EXT || c.pair()[1].type != _VECT || c.pair()[1].vect() != m) return false;
  const gen& v = c.pair()[0];
  if (v.type != _VECT) return field_element_of(v, m, out);
  if (!rational_list(v.vect())) return false;
  out = field_reduce(v.vect(), m);
  return true;
}

// The value of a list over m: a number, or an extension value over the
// payload pmin (the field's own) with integer entries over a positive
// integer.
gen field_element_value(const field_element& v, const gen& pmin) {
  if (v.empty()) return gen(0);
  if (v.size() == 1) return v.front();
  gen den(1);
  for (const gen& x : v)
    if (x.type == _FRAC) den = gen_lcm(den, x.frac().den);
  vecteur n;
  n.reserve(v.size());
  for (const gen& x : v) n.push_back(gen_mul(x, den));
  const gen e = make_EXT(gen_from_vecteur(std::move(n)), pmin);
  return gen_is_one(den) ? e : gen_from_fraction_reduced(fraction(e, den));
}

field_element field_mul(const field_element& a, const field_element& b, const vecteur& m) {
  if (a.empty() || b.empty()) return {};
  return field_reduce(modpoly_operator_mul(a, b), m);
}

// n/d with |n|, d at most about sqrt(m/2) and n = a*d modulo m; false when
// there is none.
bool rational_reconstruction(const gen& a, const gen& m, gen& out) {
  // The bound 2^k with 2^(2k+1) <= m: numerator and denominator within it
  // are unique.
  const std::uint64_t bits = integer_bit_length(m);
  if (bits < 4) return false;
  const gen bound = gen_pow_int(gen(2), static_cast<int>((bits - 2) / 2));
  gen r0 = m, r1 = gen_irem(a, m), s0(0), s1(1);
  if (gen_is_strictly_positive(gen_neg(r1), nullptr)) r1 = gen_add(r1, m);
  while (gen_is_greater(r1, bound, nullptr)) {
    const gen q = gen_iquo(r0, r1);
    const gen r = gen_sub(r0, gen_mul(q, r1));
    const gen s = gen_sub(s0, gen_mul(q, s1));
    r0 = r1;
    r1 = r;
    s0 = s1;
    s1 = s;
  }
  if (gen_is_exactly_zero(s1) || gen_is_greater(gen_abs(s1, nullptr), bound, nullptr)) return false;
  if (!gen_is_one(gen_gcd(s1, m))) return false;
  out = gen_div(r1, s1);
  return true;
}

// The inverse of the nonzero value list v modulo m (rational entries, m
// irreducible) from its images modulo primes near 2^30, by Chinese
// remainders and rational reconstruction; a candidate is taken only when
// its product with v reduces to 1 exactly. False when none is found within
// the primes tried.
bool field_inverse_modular(const field_element& v, const vecteur& m, field_element& out) {
  gen dv(1), dm(1);
  for (const gen& x : v)
    if (x.type == _FRAC) dv = gen_lcm(dv, x.frac().den);
  for (const gen& x : m)
    if (x.type == _FRAC) dm = gen_lcm(dm, x.frac().den);
  const vecteur V = modpoly_operator_mul_scalar(dv, v), M = modpoly_operator_mul_scalar(dm, m);
  const std::size_t n = M.size() - 1;
  gen prime(1073741824), modulus(1);
  vecteur residues;
  int images = 0, next_try = 1;
  for (int attempt = 0; attempt < 600; ++attempt) {
    check_user_interruption();
    prime = gen_nextprime(gen_add(prime, gen(1)));
    modular_environment env;
    env.modulus = prime;
    env.modular = true;
    const vecteur Mq = modpoly_trim_mod(vecteur_smod(M, prime), nullptr);
    const vecteur Vq = modpoly_trim_mod(vecteur_smod(V, prime), nullptr);
    if (Mq.size() != M.size() || Vq.empty()) continue;
    modpoly u, w, d;
    modpoly_egcd(Vq, Mq, &env, u, w, d);
    if (d.size() != 1 || gen_is_exactly_zero(d.front())) continue;
    gen unit;
    modular_environment_inverse(unit, d.front(), &env);
    u = vecteur_smod(modpoly_operator_mul_scalar(unit, u), prime);
    if (u.size() > n) continue;
    u.insert(u.begin(), n - u.size(), gen(0));
    residues = images == 0 ? u : modpoly_ichinrem(residues, u, modulus, prime);
    modulus = gen_mul(modulus, prime);
    if (++images < next_try) continue;
    next_try = images + std::max(1, images / 2);
    field_element candidate;
    candidate.reserve(n);
    bool found = true;
    for (const gen& r : residues) {
      gen q;
      if (!rational_reconstruction(r, modulus, q)) {
        found = false;
        break;
      }
      candidate.push_back(q);
    }
    if (!found) continue;
    candidate = modpoly_trim_mod(candidate, nullptr);
    const field_element product = field_mul(candidate, V, M);
    if (product.size() == 1 && gen_is_one(product.front())) {
      out = field_reduce(modpoly_operator_mul_scalar(dv, candidate), m);
      return true;
    }
  }
  return false;
}

field_element field_inverse(const field_element& v, const vecteur& m) {
  if (v.size() == 1) return {gen_inv(v.front(), nullptr)};
  field_element out;
  if (field_inverse_modular(v, m, out)) return out;
  // Euclid over the rationals: u*v + w*m = g with g a number.
  modpoly u, w, g;
  modpoly_egcd(v, m, nullptr, u, w, g);
  if (g.size() != 1) raise_bad_argument_value(nullptr);
  return field_reduce(modpoly_operator_div_scalar(u, g.front()), m);
}

field_polynomial field_trim(field_polynomial a) {
  std::size_t k = 0;
  while (k < a.size() && a[k].empty()) ++k;
  a.erase(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(k));
  return a;
}

field_polynomial field_monic(field_polynomial a, const vecteur& m) {
  a = field_trim(std::move(a));
  if (a.empty() || (a.front().size() == 1 && gen_is_one(a.front().front()))) return a;
  const field_element u = field_inverse(a.front(), m);
  for (field_element& c : a) c = field_mul(c, u, m);
  return a;
}

// a = q*b + r for a monic b.
void field_divrem(field_polynomial a, const field_polynomial& b, const vecteur& m, field_polynomial& q,
                  field_polynomial& r) {
  q.clear();
  a = field_trim(std::move(a));
  while (a.size() >= b.size()) {
    check_user_interruption();
    const field_element c = a.front();
    q.push_back(c);
    if (!c.empty())
      for (std::size_t i = 1; i < b.size(); ++i) a[i] = modpoly_operator_sub(a[i], field_mul(c, b[i], m));
    a.erase(a.begin());
  }
  r = field_trim(std::move(a));
}

// --- The gcd over Q(alpha) by images modulo primes -------------------------
// Modulo a prime p the minimal polynomial m becomes M_p and Q(alpha) the
// ring F_p[y]/(M_p), where Euclid's algorithm runs while every leading
// coefficient met is invertible (otherwise the prime is skipped). The
// monic gcd of the images has a degree at least that of the true gcd G
// (G's image divides both), so a candidate rebuilt from images of one
// degree by Chinese remainders and rational reconstruction that divides
// both polynomials exactly is G itself.

using residue_element = std::vector<std::uint64_t>;  // lowest power of y first, length deg m
using residue_polynomial = std::vector<residue_element>;  // highest power of x first

std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t p) {
  return static_cast<std::uint64_t>(static_cast<unsigned __int128>(a) * b % p);
}

std::uint64_t pow_mod(std::uint64_t a, std::uint64_t e, std::uint64_t p) {
  std::uint64_t r = 1;
  while (e > 0) {
    if (e & 1) r = mul_mod(r, a, p);
    a = mul_mod(a, a, p);
    e >>= 1;
  }
  return r;
}

std::uint64_t inv_mod(std::uint64_t a, std::uint64_t p) { return pow_mod(a, p - 2, p); }

// An integer modulo p.
std::uint64_t integer_mod(const gen& c, std::uint64_t p) {
  gen r = gen_irem(c, gen(static_cast<int>(p)));
  if (gen_is_strictly_positive(gen_neg(r), nullptr)) r = gen_add(r, gen(static_cast<int>(p)));
  return static_cast<std::uint64_t>(r.val);
}

// A rational number modulo p; false when p divides its denominator.
bool rational_mod(const gen& c, std::uint64_t p, std::uint64_t& out) {
  if (c.type != _FRAC) {
    out = integer_mod(c, p);
    return true;
  }
  const std::uint64_t d = integer_mod(c.frac().den, p);
  if (d == 0) return false;
  out = mul_mod(integer_mod(c.frac().num, p), inv_mod(d, p), p);
  return true;
}

struct residue_field {
  std::uint64_t p;
  std::vector<std::uint64_t> M;  // monic, lowest power first, length n+1
  std::size_t n;
};

bool is_zero_element(const residue_element& a) {
  for (std::uint64_t x : a)
    if (x != 0) return false;
  return true;
}

residue_element element_mul(const residue_element& a, const residue_element& b, const residue_field& F) {
  const std::size_t n = F.n;
  std::vector<std::uint64_t> t(2 * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == 0) continue;
    for (std::size_t j = 0; j < n; ++j) t[i + j] = (t[i + j] + mul_mod(a[i], b[j], F.p)) % F.p;
  }
  for (std::size_t k = 2 * n - 1; k-- > n;) {
    const std::uint64_t c = t[k];
    if (c == 0) continue;
    // t -= c * y^(k-n) * M
    for (std::size_t i = 0; i <= n; ++i) {
      std::uint64_t& x = t[k - n + i];
      x = (x + F.p - mul_mod(c, F.M[i], F.p)) % F.p;
    }
  }
  t.resize(n);
  return t;
}

// The inverse of a in F_p[y]/(M_p); false when a and M_p share a factor.
bool element_inverse(const residue_element& a, const residue_field& F, residue_element& out) {
  const std::uint64_t p = F.p;
  auto trim = [](std::vector<std::uint64_t>& v) {
    while (!v.empty() && v.back() == 0) v.pop_back();
  };
  std::vector<std::uint64_t> r0 = F.M, r1 = a, s0, s1{1};
  trim(r1);
  if (r1.empty()) return false;
  while (r1.size() > 1) {
    // r0 = q*r1 + r, s = s0 - q*s1
    std::vector<std::uint64_t> r = r0, q(r0.size() >= r1.size() ? r0.size() - r1.size() + 1 : 0, 0);
    const std::uint64_t li = inv_mod(r1.back(), p);
    while (r.size() >= r1.size()) {
      const std::uint64_t c = mul_mod(r.back(), li, p);
      const std::size_t shift = r.size() - r1.size();
      q[shift] = c;
      for (std::size_t i = 0; i < r1.size(); ++i) r[shift + i] = (r[shift + i] + p - mul_mod(c, r1[i], p)) % p;
      trim(r);
    }
    if (r.empty()) return false;
    std::vector<std::uint64_t> s(std::max(s0.size(), q.size() + s1.size()), 0);
    for (std::size_t i = 0; i < s0.size(); ++i) s[i] = s0[i];
    for (std::size_t i = 0; i < q.size(); ++i)
      for (std::size_t j = 0; j < s1.size(); ++j) s[i + j] = (s[i + j] + p - mul_mod(q[i], s1[j], p)) % p;
    trim(s);
    r0 = std::move(r1);
    r1 = std::move(r);
    s0 = std::move(s1);
    s1 = std::move(s);
  }
  const std::uint64_t u = inv_mod(r1.front(), p);
  out.assign(F.n, 0);
  for (std::size_t i = 0; i < s1.size() && i < F.n; ++i) out[i] = mul_mod(s1[i], u, p);
  return s1.size() <= F.n;
}

// The image of a value list (highest power first, rational entries).
bool element_image(const field_element& v, const residue_field& F, residue_element& out) {
  out.assign(F.n, 0);
  if (v.size() > F.n) return false;
  for (std::size_t k = 0; k < v.size(); ++k)
    if (!rational_mod(v[v.size() - 1 - k], F.p, out[k])) return false;
  return true;
}

bool polynomial_image(const field_polynomial& a, const residue_field& F, residue_polynomial& out) {
  out.resize(a.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!element_image(a[i], F, out[i])) return false;
  return true;
}

// The monic gcd of the images; false at a leading coefficient that is no
// unit.
bool residue_gcd(residue_polynomial a, residue_polynomial b, const residue_field& F, residue_polynomial& out) {
  auto trim = [](residue_polynomial& v) {
    std::size_t k = 0;
    while (k < v.size() && is_zero_element(v[k])) ++k;
    v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k));
  };
  auto monic = [&](residue_polynomial& v) {
    trim(v);
    if (v.empty()) return true;
    residue_element u;
    if (!element_inverse(v.front(), F, u)) return false;
    for (residue_element& c : v) c = element_mul(c, u, F);
    return true;
  };
  if (!monic(a) || !monic(b)) return false;
  if (a.size() < b.size()) std::swap(a, b);
  while (!b.empty()) {
    check_user_interruption();
    // a = a mod b, b monic
    while (a.size() >= b.size() && !a.empty()) {
      const residue_element c = a.front();
      for (std::size_t i = 1; i < b.size(); ++i) {
        const residue_element t = element_mul(c, b[i], F);
        for (std::size_t k = 0; k < F.n; ++k) a[i][k] = (a[i][k] + F.p - t[k]) % F.p;
      }
      a.erase(a.begin());
      trim(a);
    }
    std::swap(a, b);
    if (!monic(b)) return false;
  }
  out = std::move(a);
  return true;
}

// The monic gcd of a and b over Q(alpha) through images modulo primes;
// false when none is found within the primes tried. With checked set the
// result divides both exactly, which proves it the gcd; otherwise it is
// the first reconstruction that the next images leave unchanged, which
// the caller must prove (the factors of a square-free polynomial are
// proved by their product).
bool field_gcd_modular(const field_polynomial& a, const field_polynomial& b, const vecteur& m, bool checked,
                       field_polynomial& out) {
  if (a.empty() || b.empty()) return false;
  const std::size_t n = m.size() - 1;
  gen dm(1);
  for (const gen& x : m)
    if (x.type == _FRAC) dm = gen_lcm(dm, x.frac().den);
  const vecteur M = modpoly_operator_mul_scalar(dm, m);
  std::uint64_t p = (std::uint64_t(1) << 30);
  gen modulus(1);
  vecteur residues;  // every coefficient, x-degree by x-degree, highest y first
  std::size_t degree = 0;
  int images = 0, next_try = 1;
  field_polynomial previous;
  for (int attempt = 0; attempt < 400; ++attempt) {
    check_user_interruption();
    p = static_cast<std::uint64_t>(gen_nextprime(gen(static_cast<int>(p + 1))).val);
    residue_field F{p, {}, n};
    const std::uint64_t lead = integer_mod(M.front(), p);
    if (lead == 0) continue;
    const std::uint64_t li = inv_mod(lead, p);
    F.M.assign(n + 1, 0);
    for (std::size_t k = 0; k <= n; ++k) F.M[k] = mul_mod(integer_mod(M[n - k], p), li, p);
    residue_polynomial A, B, G;
    if (!polynomial_image(a, F, A) || !polynomial_image(b, F, B)) continue;
    if (is_zero_element(A.front()) || is_zero_element(B.front())) continue;
    if (!residue_gcd(A, B, F, G)) continue;
    const std::size_t d = G.size() - 1;
    if (images > 0 && d > degree) continue;
    vecteur image;
    image.reserve(G.size() * n);
    for (const residue_element& c : G)
      for (std::size_t k = n; k-- > 0;) image.push_back(gen(static_cast<int>(c[k])));
    if (images == 0 || d < degree) {
      degree = d;
      residues = vecteur_smod(image, gen(static_cast<int>(p)));
      modulus = gen(static_cast<int>(p));
      images = 1;
      next_try = 1;
      previous.clear();
    } else {
      residues = modpoly_ichinrem(residues, image, modulus, gen(static_cast<int>(p)));
      modulus = gen_mul(modulus, gen(static_cast<int>(p)));
      ++images;
    }
    if (degree == 0) {
      out = field_polynomial{field_element{gen(1)}};
      return true;
    }
    if (images < next_try) continue;
    next_try = checked ? images + std::max(1, images / 3) : images + 1;
    field_polynomial candidate;
    bool found = true;
    for (std::size_t i = 0; i <= degree && found; ++i) {
      vecteur c;
      for (std::size_t k = 0; k < n; ++k) {
        gen q;
        if (!rational_reconstruction(residues[i * n + k], modulus, q)) {
          found = false;
          break;
        }
        c.push_back(q);
      }
      candidate.push_back(modpoly_trim_mod(c, nullptr));
    }
    if (!found) continue;
    if (!checked) {
      if (candidate == previous) {
        out = std::move(candidate);
        return true;
      }
      previous = std::move(candidate);
      continue;
    }
    field_polynomial q, ra, rb;
    field_divrem(a, candidate, m, q, ra);
    if (!ra.empty()) continue;
    field_divrem(b, candidate, m, q, rb);
    if (!rb.empty()) continue;
    out = std::move(candidate);
    return true;
  }
  return false;
}

field_polynomial field_gcd(field_polynomial a, field_polynomial b, const vecteur& m) {
  {
    field_polynomial g;
    const field_polynomial ta = field_trim(a), tb = field_trim(b);
    if (!ta.empty() && !tb.empty() && field_gcd_modular(ta, tb, m, true, g)) return g;
  }
  a = field_monic(std::move(a), m);
  b = field_monic(std::move(b), m);
  while (!b.empty()) {
    field_polynomial q, r;
    field_divrem(a, b, m, q, r);
    a = std::move(b);
    b = field_monic(std::move(r), m);
  }
  return a;
}

// a/b for a monic b dividing a.
field_polynomial field_quotient(const field_polynomial& a, const field_polynomial& b, const vecteur& m) {
  field_polynomial q;
  field_polynomial t = field_trim(a);
  while (t.size() >= b.size()) {
    const field_element c = t.front();
    q.push_back(c);
    if (!c.empty())
      for (std::size_t i = 1; i < b.size(); ++i) t[i] = modpoly_operator_sub(t[i], field_mul(c, b[i], m));
    t.erase(t.begin());
  }
  return q;
}

field_polynomial field_derivative(const field_polynomial& a) {
  field_polynomial d;
  const std::size_t n = a.size();
  for (std::size_t i = 0; i + 1 < n; ++i) d.push_back(modpoly_operator_mul_scalar(gen(static_cast<int>(n - 1 - i)), a[i]));
  return field_trim(std::move(d));
}

field_polynomial field_product(const field_polynomial& a, const field_polynomial& b, const vecteur& m) {
  if (a.empty() || b.empty()) return {};
  field_polynomial out(a.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j)
      out[i + j] = modpoly_trim_mod(modpoly_operator_add(out[i + j], field_mul(a[i], b[j], m)), nullptr);
  return field_trim(std::move(out));
}

field_polynomial field_sub(const field_polynomial& a, const field_polynomial& b) {
  const std::size_t n = std::max(a.size(), b.size());
  field_polynomial out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const field_element& x = i + a.size() >= n ? a[i + a.size() - n] : field_element{};
    const field_element& y = i + b.size() >= n ? b[i + b.size() - n] : field_element{};
    out[i] = modpoly_trim_mod(modpoly_operator_sub(x, y), nullptr);
  }
  return field_trim(std::move(out));
}

// The square-free parts of a monic polynomial with their multiplicities
// (Yun), over Q(alpha).
std::vector<std::pair<field_polynomial, int>> field_squarefree_factors(const field_polynomial& f, const vecteur& m) {
  std::vector<std::pair<field_polynomial, int>> out;
  const field_polynomial d = field_derivative(f);
  const field_polynomial a0 = field_gcd(f, d, m);
  field_polynomial b = field_quotient(f, a0, m);
  field_polynomial c = field_quotient(d, a0, m);
  field_polynomial dd = field_sub(c, field_derivative(b));
  for (int k = 1; b.size() > 1; ++k) {
    check_user_interruption();
    const field_polynomial a = field_gcd(b, dd, m);
    if (a.size() > 1) out.emplace_back(a, k);
    const field_polynomial nb = field_quotient(b, a, m);
    c = field_quotient(dd, a, m);
    dd = field_sub(c, field_derivative(nb));
    b = field_monic(nb, m);
  }
  return out;
}

// h(x + s*alpha) for h with rational coefficients, by Horner.
field_polynomial field_shifted(const vecteur& h, int s, const vecteur& m) {
  field_polynomial acc;
  const field_element shift = s == 0 ? field_element{} : field_reduce(vecteur{gen(s), gen(0)}, m);
  for (const gen& c : h) {
    // acc*(x + shift) + c
    field_polynomial next(acc.size() + 1);
    for (std::size_t i = 0; i < acc.size(); ++i) next[i] = acc[i];
    for (std::size_t i = 0; i < acc.size(); ++i)
      next[i + 1] = modpoly_trim_mod(modpoly_operator_add(next[i + 1], field_mul(acc[i], shift, m)), nullptr);
    next.back() = modpoly_trim_mod(modpoly_operator_add(next.back(), gen_is_exactly_zero(c) ? field_element{} : field_element{c}), nullptr);
    acc = field_trim(std::move(next));
  }
  return acc;
}

vecteur field_polynomial_values(const field_polynomial& f, const gen& pmin) {
  vecteur out;
  out.reserve(f.size());
  for (const field_element& c : f) out.push_back(field_element_value(c, pmin));
  return out;
}

// The minimal polynomial m (coefficients from the leading one) as a
// polynomial in the first variable of (alpha, x).
polynome minimal_polynomial_in_alpha(const vecteur& m) {
  polynome G(2);
  for (std::size_t i = 0; i < m.size(); ++i) {
    if (gen_is_exactly_zero(m[i])) continue;
    index_t e(2, 0);
    e[0] = static_cast<int>(m.size() - 1 - i);
    G.coord.emplace_back(m[i], index_m(e));
  }
  return G;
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
  if (complex && extension_holds_i(m)) complex = false;
  coef = v.front();
  const gen unit = gen_inv(coef, nullptr);
  for (gen& c : v) c = gen_mul(c, unit);
  const polynome G = minimal_polynomial_in_alpha(m);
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

bool polynome_factor_algext_values(const polynome& p, const gen& ext, std::vector<polynome_mult>& factors) {
  gen coef(1);
  polynome content(p.dim);
  auto general = [&] {
    factors.clear();
    return polynome_factor_algext(p, ext, coef, content, factors, false);
  };
  if (p.dim != 1) return general();
  vecteur v = polynome_univariate_to_vecteur(p);
  gen field = ext;
  if (!ext_coefficients_over_one_field(v, field)) return false;
  const vecteur m = min_pol(field);
  if (m.size() < 3 || !rational_list(m)) return general();
  const gen pmin = field.type == _EXT && field.pair()[1].type == _VECT ? field.pair()[1] : gen_from_vecteur(m);
  field_polynomial f;
  f.reserve(v.size());
  for (const gen& c : v) {
    field_element e;
    if (!field_element_of(c, m, e)) return general();
    f.push_back(std::move(e));
  }
  f = field_monic(std::move(f), m);
  const polynome G = minimal_polynomial_in_alpha(m);
  for (const auto& part : field_squarefree_factors(f, m)) {
    const field_polynomial& s = part.first;
    if (s.size() <= 1) continue;
    const vecteur values = field_polynomial_values(s, pmin);
    if (s.size() == 2) {
      factors.emplace_back(polynome_from_univariate_vecteur(values), part.second);
      continue;
    }
    int shift = 0;
    std::vector<polynome_mult> N;
    if (!polynome_factor_norm(polynome_in_alpha_and_x(values, m), G, shift, N, false)) return false;
    // The norm is square-free: its irreducible factors h give the
    // irreducible factors gcd(s, h(x + shift*alpha)) of s, one each. Monic
    // candidates, one for each h and none constant, whose product is s are
    // therefore these factors; otherwise each gcd is taken by Euclid.
    std::vector<field_polynomial> shifted, found;
    for (const polynome_mult& h : N) {
      const vecteur hv = polynome_univariate_to_vecteur(h.fact);
      if (!rational_list(hv)) return general();
      shifted.push_back(field_shifted(hv, shift, m));
    }
    bool proved = true;
    field_polynomial product{field_element{gen(1)}};
    for (const field_polynomial& b : shifted) {
      field_polynomial g;
      if (!field_gcd_modular(s, b, m, false, g) || g.size() <= 1) {
        proved = false;
        break;
      }
      product = field_product(product, g, m);
      found.push_back(std::move(g));
    }
    if (!proved || field_sub(product, s).size() != 0) {
      found.clear();
      for (const field_polynomial& b : shifted) found.push_back(field_gcd(s, b, m));
    }
    for (const field_polynomial& g : found) {
      if (g.size() <= 1) continue;
      factors.emplace_back(polynome_from_univariate_vecteur(field_polynomial_values(g, pmin)), part.second);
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
  // For a square-free F only finitely many shifts give a norm with a
  // repeated factor: at most one for each pair of roots of F in x2 (over
  // each conjugate root of G) and each pair of roots of G, n^2 * m^2 / 2
  // for degrees n of F in x2 and m of G in x1. Reaching more means F is not
  // square-free (its square-free split failed over these coefficients).
  const long n = polynome_degree_in_var(F, 1), m = polynome_first_degree(G);
  const long last = n * n * m * m / 2 + 2;
  for (k = 0;; ++k) {
    check_user_interruption();
    if (k > last) return false;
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
      polynome g = polynome_gcd(back, s.fact);
      if (polynome_first_degree(g) == 0) continue;
      // A leading coefficient i or -i goes to coef: factor(x^2-2, i) gave
      // (-i)*((i)*x^2-2*i).
      const gen lead = polynome_lcoeff(g);
      if (lead.type == _COMPLEX && gen_is_exactly_zero(lead.pair()[0]) &&
          (gen_is_one(lead.pair()[1]) || gen_is_minus_one(lead.pair()[1])))
        g = polynome_mul_gen(g, gen_neg(lead));
      coef = gen_div(coef, gen_pow_int(polynome_lcoeff(g), k));
      polynome_vector R;
      polynome_split_quadratic_sqrt(g, R, with_sqrt, true);
      for (const polynome& r : R) factors.emplace_back(r, k);
    }
  }
  return true;
}

}  // namespace zarn
