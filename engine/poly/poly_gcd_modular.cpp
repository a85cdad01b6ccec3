// Modular gcds: gcd modulo a prime by evaluation and interpolation in the
// first variable (Brown's dense algorithm, with a sparse interpolation
// when the gcd uses few powers of x1), and the gcd over the integers from
// images modulo primes combined by Chinese remaindering.
#include "poly/poly_gcd_modular.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include <gmp.h>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "linalg/random_vectors.h"
#include "linalg/rref_modular.h"
#include "normal/ezgcd.h"
#include "normal/modpoly.h"
#include "normal/modpoly_multivariate.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_div_mod.h"
#include "poly/poly_eval.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_group.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "poly/poly_resultant.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

int min_first_degree(const polynome& p, const polynome& q) {
  return std::min(polynome_first_degree(p), polynome_first_degree(q));
}

// The modulus as a machine integer for the comparisons of the routes (a
// modulus beyond a machine integer counts as large).
long long modulus_value(const gen& m) { return m.type == _SMALLINT_ ? m.val : (1LL << 40); }

polynome monic_mod(const polynome& p, const gen& m) {
  return polynome_smod(polynome_mul_gen(p, gen_invmod(p.coord.front().coeff, m)), m);
}

polynome quotient_mod(const polynome& a, const polynome& b, const gen& m) {
  polynome q(a.dim), r(a.dim);
  hashdivrem(a, b, m, q, r);
  return q;
}

bool divides_mod(const polynome& a, const polynome& b, const gen& m) {
  polynome q(a.dim), r(a.dim);
  return hashdivrem(a, b, m, q, r) && r.coord.empty();
}

// The power pattern of a polynome of x1 alone: entry k is 1 when the power
// degree - k occurs.
index_t power_pattern(const polynome& g) {
  const int e = polynome_first_degree(g);
  index_t pattern(static_cast<std::size_t>(e) + 1, 0);
  for (const monomial& t : g.coord) pattern[static_cast<std::size_t>(e - t.index[0])] = 1;
  return pattern;
}

int zero_flags(const index_t& pattern) { return static_cast<int>(std::count(pattern.begin(), pattern.end(), 0)); }

// The value at x1 = alpha modulo m of a polynome, reduced symmetrically.
gen eval_first_var_mod(const polynome& p, int alpha, const gen& m) {
  const gen v = polynome_peval(p, vecteur{gen(alpha)}, m);
  return gen_smod(v, m);
}

// I * T * factor modulo m, for I free of x1 and T a polynomial in x1 alone:
// every product term has its own exponent vector, and taking T's powers
// from the highest down gives plex order without a merge.
polynome first_var_product_mod(const polynome& I, const polynome& T, const gen& factor, const gen& m) {
  polynome r(I.dim);
  r.coord.reserve(I.coord.size() * T.coord.size());
  for (const monomial& t : T.coord) {
    const gen scale = gen_smod(gen_mul(t.coeff, factor), m);
    if (gen_is_zero(scale)) continue;
    const int j = t.index[0];
    for (const monomial& i : I.coord) {
      gen c = gen_smod(gen_mul(i.coeff, scale), m);
      if (gen_is_zero(c)) continue;
      index_t e = i.index.exponents();
      e[0] = j;
      r.coord.emplace_back(std::move(c), index_m(std::move(e)));
    }
  }
  return r;
}

void gcdmod_trace(int level, const char* text, int n) {
  if (debug_infolevel >= level) std::cerr << text << n << " " << std::clock() << '\n';
}

}  // namespace

// ---------------------------------------------------------------------------
// The dense bivariate gcd modulo a word-size prime

namespace {

// Arithmetic modulo a prime below 2^31 on machine words, products reduced
// by Barrett's method.
struct word_field {
  std::uint64_t p, barrett, two64;  // two64 = 2^64 mod p
  explicit word_field(std::uint64_t prime)
      : p(prime), barrett(~std::uint64_t(0) / prime), two64((~std::uint64_t(0) % prime + 1) % prime) {}
  // r - p when r >= p, without a branch (the data gives no pattern to
  // predict).
  std::uint64_t fold(std::uint64_t r) const { return r - (p & (std::uint64_t(0) - static_cast<std::uint64_t>(r >= p))); }
  // The quotient estimate is short by at most two.
  std::uint64_t reduce(std::uint64_t x) const {
    const std::uint64_t q = static_cast<std::uint64_t>((static_cast<unsigned __int128>(x) * barrett) >> 64);
    return fold(fold(x - q * p));
  }
  // A sum of products (below 2^128) reduced.
  std::uint64_t reduce_wide(unsigned __int128 x) const {
    const std::uint64_t high = static_cast<std::uint64_t>(x >> 64);
    const std::uint64_t low = reduce(static_cast<std::uint64_t>(x));
    return high == 0 ? low : add(mul(reduce(high), two64), low);
  }
  std::uint64_t mul(std::uint64_t a, std::uint64_t b) const { return reduce(a * b); }
  // Products by a fixed factor f (Shoup's method): with
  // f_shoup = floor(f 2^64 / p), the high word of f_shoup * b is the
  // quotient of f*b by p or one less.
  std::uint64_t shoup(std::uint64_t f) const {
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(f) << 64) / p);
  }
  std::uint64_t mul_shoup(std::uint64_t f, std::uint64_t f_shoup, std::uint64_t b) const {
    const std::uint64_t q = static_cast<std::uint64_t>((static_cast<unsigned __int128>(f_shoup) * b) >> 64);
    return fold(f * b - q * p);
  }
  std::uint64_t add(std::uint64_t a, std::uint64_t b) const { return fold(a + b); }
  std::uint64_t sub(std::uint64_t a, std::uint64_t b) const { return fold(a + p - b); }
  // The inverse of a non-zero a, in [0, p).
  std::uint64_t inv(std::uint64_t a) const {
    const int r = int_invmod(static_cast<int>(a), static_cast<int>(p));
    return static_cast<std::uint64_t>(r < 0 ? r + static_cast<std::int64_t>(p) : r);
  }
};

// Degrees and sizes the dense bivariate gcd takes; sparser or larger
// operands go to the sparse route.
constexpr int dense_bivariate_max_degree = 2048;
constexpr double dense_bivariate_min_density = 1.0 / 16;

// A polynomial in one variable modulo the prime, constant first, without
// trailing zeros (empty for zero).
using word_poly = std::vector<std::uint64_t>;
// A polynomial in x and y: its coefficients in x (constant first), each a
// word_poly in y, the last one non-zero.
using word_poly2 = std::vector<word_poly>;

void word_trim(word_poly& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

int word_degree(const word_poly& a) { return static_cast<int>(a.size()) - 1; }

// The powers 1, x, x^2, ... of x, at least n of them.
void word_powers(std::uint64_t x, std::size_t n, const word_field& F, word_poly& powers) {
  if (powers.empty()) powers.push_back(1);
  while (powers.size() < n) powers.push_back(F.mul(powers.back(), x));
}

// a at the point whose powers are given (at least as many as a has
// coefficients): the products summed on 128 bits, reduced once.
std::uint64_t word_eval(const word_poly& a, const word_poly& powers, const word_field& F) {
  unsigned __int128 sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += static_cast<unsigned __int128>(a[k] * powers[k]);
  return F.reduce_wide(sum);
}

word_poly word_mul(const word_poly& a, const word_poly& b, const word_field& F) {
  if (a.empty() || b.empty()) return {};
  word_poly c(a.size() + b.size() - 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == 0) continue;
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] = F.add(c[i + j], F.mul(a[i], b[j]));
  }
  word_trim(c);
  return c;
}

void word_scale(word_poly& a, std::uint64_t s, const word_field& F) {
  for (std::uint64_t& c : a) c = F.mul(c, s);
  word_trim(a);
}

// a = b q + r with deg r < deg b (b non-zero); q may be null.
void word_divrem(const word_poly& a, const word_poly& b, word_poly* q, word_poly& r, const word_field& F) {
  r = a;
  const std::size_t n = b.size() - 1;
  if (q) q->assign(a.size() >= b.size() ? a.size() - n : 0, 0);
  const std::uint64_t lead_inverse = F.inv(b.back());
  for (std::size_t k = r.size(); k-- > n;) {
    if (r[k] == 0) continue;
    const std::uint64_t f = F.mul(r[k], lead_inverse), f_shoup = F.shoup(f);
    if (q) (*q)[k - n] = f;
    for (std::size_t j = 0; j < n; ++j) r[k - n + j] = F.sub(r[k - n + j], F.mul_shoup(f, f_shoup, b[j]));
    r[k] = 0;
  }
  word_trim(r);
  if (q) word_trim(*q);
}

// a = a / b for a b that divides a; false (a unspecified) when a remainder
// is left.
bool word_divide_exactly(word_poly& a, const word_poly& b, const word_field& F) {
  if (b.size() == 1 && b[0] == 1) return true;
  word_poly q, r;
  word_divrem(a, b, &q, r, F);
  a = std::move(q);
  return r.empty();
}

// a = a mod b in place (b non-zero).
void word_reduce(word_poly& a, const word_poly& b, const word_field& F) {
  const std::size_t n = b.size() - 1;
  if (a.size() <= n) return;
  const std::uint64_t lead_inverse = F.inv(b.back());
  for (std::size_t k = a.size(); k-- > n;) {
    if (a[k] == 0) continue;
    const std::uint64_t f = F.mul(a[k], lead_inverse), f_shoup = F.shoup(f);
    for (std::size_t j = 0; j < n; ++j) a[k - n + j] = F.sub(a[k - n + j], F.mul_shoup(f, f_shoup, b[j]));
    a[k] = 0;
  }
  a.resize(n);
  word_trim(a);
}

// The monic gcd (empty when both are zero).
word_poly word_gcd(word_poly a, word_poly b, const word_field& F) {
  while (!b.empty()) {
    word_reduce(a, b, F);
    std::swap(a, b);
  }
  if (!a.empty()) word_scale(a, F.inv(a.back()), F);
  return a;
}

// The monic gcd of the coefficients in x.
word_poly word_content(const word_poly2& A, const word_field& F) {
  word_poly g;
  for (const word_poly& c : A) {
    g = word_gcd(g, c, F);
    if (g.size() == 1) break;
  }
  return g;
}

void word_divide_content(word_poly2& A, const word_poly& c, const word_field& F) {
  if (c.size() == 1) return;
  for (word_poly& a : A) {
    word_poly q, r;
    word_divrem(a, c, &q, r, F);
    a = std::move(q);
  }
}

int word_degree_y(const word_poly2& A) {
  int d = -1;
  for (const word_poly& a : A) d = std::max(d, word_degree(a));
  return d;
}

// V += (v - V(a)) r / r(a) coefficient by coefficient in x, V sized to v's
// x degree bound; powers are those of a. False when V took v unchanged.
bool word_newton(word_poly2& V, const word_poly& v, const word_poly& powers, const word_poly& r,
                 std::uint64_t r_inverse, const word_field& F) {
  bool changed = false;
  for (std::size_t i = 0; i < V.size(); ++i) {
    const std::uint64_t target = i < v.size() ? v[i] : 0;
    const std::uint64_t diff = F.sub(target, word_eval(V[i], powers, F));
    if (diff == 0) continue;
    changed = true;
    const std::uint64_t s = F.mul(diff, r_inverse);
    word_poly& c = V[i];
    if (c.size() < r.size()) c.resize(r.size(), 0);
    for (std::size_t k = 0; k < r.size(); ++k) c[k] = F.add(c[k], F.mul(s, r[k]));
    word_trim(c);
  }
  return changed;
}

// V at the point whose powers are given, coefficient by coefficient in x.
word_poly word_eval_y(const word_poly2& V, const word_poly& powers, const word_field& F) {
  word_poly v(V.size());
  for (std::size_t i = 0; i < V.size(); ++i) v[i] = word_eval(V[i], powers, F);
  return v;
}

// Whether h * bar = s * a for polynomials in x.
bool word_product_is(const word_poly& h, const word_poly& bar, std::uint64_t s, const word_poly& a,
                     const word_field& F) {
  word_poly left = word_mul(h, bar, F), right = a;
  word_scale(right, s, F);
  word_trim(left);
  return left == right;
}

bool to_word_poly2(const polynome& P, const word_field& F, word_poly2& out) {
  const int dx = P.coord.front().index[0];
  out.assign(static_cast<std::size_t>(dx) + 1, word_poly());
  for (const monomial& m : P.coord) {
    std::uint64_t c;
    if (m.coeff.type == _SMALLINT_) {
      const std::int64_t v = static_cast<std::int64_t>(m.coeff.val) % static_cast<std::int64_t>(F.p);
      c = static_cast<std::uint64_t>(v < 0 ? v + static_cast<std::int64_t>(F.p) : v);
    } else if (m.coeff.type == _BIGINT) {
      c = mpz_fdiv_ui(gen_mpz(m.coeff), static_cast<unsigned long>(F.p));
    } else {
      return false;
    }
    const int i = m.index[0], j = m.index[1];
    if (j > dense_bivariate_max_degree) return false;
    word_poly& y = out[static_cast<std::size_t>(i)];
    if (y.size() <= static_cast<std::size_t>(j)) y.resize(static_cast<std::size_t>(j) + 1, 0);
    y[static_cast<std::size_t>(j)] = F.add(y[static_cast<std::size_t>(j)], c);
  }
  for (word_poly& y : out) word_trim(y);
  while (!out.empty() && out.back().empty()) out.pop_back();
  return true;
}

polynome from_word_poly2(const word_poly2& A, const word_field& F) {
  polynome out(2);
  const std::uint64_t half = F.p / 2;
  for (std::size_t i = A.size(); i-- > 0;)
    for (std::size_t j = A[i].size(); j-- > 0;) {
      const std::uint64_t c = A[i][j];
      if (c == 0) continue;
      const long long v = c > half ? static_cast<long long>(c) - static_cast<long long>(F.p) : static_cast<long long>(c);
      out.coord.emplace_back(gen(static_cast<int>(v)), index_m(index_t{static_cast<int>(i), static_cast<int>(j)}));
    }
  return out;
}

// Operands the dense route takes: two variables, lex order, degrees in
// range and at least the minimal density.
bool dense_bivariate_shape(const polynome& P, const polynome& Q) {
  if (P.dim != 2 || Q.dim != 2 || P.coord.empty() || Q.coord.empty()) return false;
  if (P.exponent_order != index_lex_greater || Q.exponent_order != index_lex_greater) return false;
  if (P.coord.front().index[0] > dense_bivariate_max_degree || Q.coord.front().index[0] > dense_bivariate_max_degree)
    return false;
  for (const polynome* X : {&P, &Q}) {
    int dy = 0;
    for (const monomial& t : X->coord) dy = std::max(dy, t.index[1]);
    const double cells = (X->coord.front().index[0] + 1.0) * (dy + 1.0);
    if (static_cast<double>(X->coord.size()) < dense_bivariate_min_density * cells) return false;
  }
  return true;
}

// Brown's dense algorithm modulo the prime of F on two non-zero operands:
// contents in y, images at points of y, their gcds and cofactors
// interpolated until the degrees prove gamma*A = H*Abar and
// gamma*B = H*Bbar for the primitive parts A, B and gamma the gcd of their
// leading coefficients in x. G becomes the gcd, monic in lex order (the
// coefficient of the highest power of x, then of y, is 1); when U and V are
// given they become the cofactors P/G and Q/G. False when the prime leaves
// too little room for the unlucky points or no image sequence settles.
bool word_gcd2(word_poly2 A, word_poly2 B, const word_field& F, word_poly2& G, word_poly2* U, word_poly2* V) {
  const word_poly cA = word_content(A, F), cB = word_content(B, F);
  word_divide_content(A, cA, F);
  word_divide_content(B, cB, F);
  const word_poly c = word_gcd(cA, cB, F);
  // Hp: the primitive gcd of A and B; QA = A/Hp, QB = B/Hp. The gcd is
  // c*Hp made monic by the factor 1/t, so that P = cA*A = G * t*(cA/c)*QA.
  auto finish = [&](word_poly2 Hp, word_poly2* QA, word_poly2* QB) {
    for (word_poly& g : Hp) g = word_mul(g, c, F);
    const std::uint64_t t = Hp.back().back();
    const std::uint64_t s = F.inv(t);
    for (word_poly& g : Hp) word_scale(g, s, F);
    G = std::move(Hp);
    auto cofactor = [&](const word_poly& content, word_poly2& Q, word_poly2& out) {
      word_poly f = content;
      if (!word_divide_exactly(f, c, F)) return false;
      word_scale(f, t, F);
      for (word_poly& q : Q) q = word_mul(q, f, F);
      while (!Q.empty() && Q.back().empty()) Q.pop_back();
      out = std::move(Q);
      return true;
    };
    if (U && !cofactor(cA, *QA, *U)) return false;
    if (V && !cofactor(cB, *QB, *V)) return false;
    return true;
  };
  const std::size_t dxA = A.size() - 1, dxB = B.size() - 1;
  if (dxA == 0 || dxB == 0) return finish(word_poly2{word_poly{1}}, &A, &B);
  const word_poly& lcA = A.back();
  const word_poly& lcB = B.back();
  const word_poly gamma = word_gcd(lcA, lcB, F);
  const int dyA = word_degree_y(A), dyB = word_degree_y(B), dgamma = word_degree(gamma);
  // Enough points make gamma*A = H*Abar and gamma*B = H*Bbar identities.
  const int needed = std::max(dgamma + dyA, dgamma + dyB) + 1;
  // The unlucky points are few; the prime must leave room for them.
  if (F.p <= static_cast<std::uint64_t>(4 * (needed + 1) * (static_cast<int>(dxA + dxB) + 1))) return false;
  std::size_t dg_min = std::min(dxA, dxB) + 1;
  word_poly2 H, Abar, Bbar;
  word_poly r{1}, powers, Aa(dxA + 1), Ba(dxB + 1);
  const std::size_t y_length = static_cast<std::size_t>(std::max(std::max(dyA, dyB), dgamma)) + 1;
  // The identities hold at the count points interpolated; once the last
  // of them left H, Abar and Bbar unchanged (settled), further points only
  // check them there (checked), without a gcd; a failed check makes the
  // point an interpolated one again.
  int count = 0, checked = 0;
  bool settled = false;
  const int max_points = 4 * needed + 64;
  int tried = 0;
  // Enough points (interpolated or checked) prove the identities.
  auto proved = [&] {
    const int total = count + checked;
    if (total < needed) return false;
    const int dH = word_degree_y(H);
    return total > dH + word_degree_y(Abar) && total > dH + word_degree_y(Bbar);
  };
  for (std::uint64_t a = 0; a < F.p && tried < max_points; ++a) {
    powers.clear();
    word_powers(a, std::max(y_length, r.size()), F, powers);
    if (word_eval(lcA, powers, F) == 0 || word_eval(lcB, powers, F) == 0) continue;
    ++tried;
    for (std::size_t i = 0; i <= dxA; ++i) Aa[i] = word_eval(A[i], powers, F);
    for (std::size_t i = 0; i <= dxB; ++i) Ba[i] = word_eval(B[i], powers, F);
    if (settled) {
      const word_poly Hv = word_eval_y(H, powers, F);
      const std::uint64_t gamma_a = word_eval(gamma, powers, F);
      if (word_product_is(Hv, word_eval_y(Abar, powers, F), gamma_a, Aa, F) &&
          word_product_is(Hv, word_eval_y(Bbar, powers, F), gamma_a, Ba, F)) {
        ++checked;
        if (proved()) break;
        continue;
      }
      settled = false;
      checked = 0;
    }
    const word_poly g = word_gcd(Aa, Ba, F);
    const std::size_t dg = g.size() - 1;
    if (dg == 0) return finish(word_poly2{word_poly{1}}, &A, &B);
    if (dg > dg_min) continue;  // unlucky point
    if (dg < dg_min) {
      dg_min = dg;
      H.assign(dg + 1, word_poly());
      Abar.assign(dxA - dg + 1, word_poly());
      Bbar.assign(dxB - dg + 1, word_poly());
      r = word_poly{1};
      count = 0;
    }
    word_poly Ha = g, Aba, Bba, rest;
    word_scale(Ha, word_eval(gamma, powers, F), F);
    word_divrem(Aa, g, &Aba, rest, F);
    word_divrem(Ba, g, &Bba, rest, F);
    const std::uint64_t r_inverse = F.inv(word_eval(r, powers, F));
    bool changed = word_newton(H, Ha, powers, r, r_inverse, F);
    changed = word_newton(Abar, Aba, powers, r, r_inverse, F) || changed;
    changed = word_newton(Bbar, Bba, powers, r, r_inverse, F) || changed;
    r = word_mul(r, word_poly{F.sub(0, a), 1}, F);
    ++count;
    settled = !changed;
    if (proved()) break;
  }
  if (!proved()) return false;
  {
    // H divides gamma*A and gamma*B with deg_x H the smallest image degree:
    // its primitive part Hp is the gcd of the primitive parts. H has gamma
    // as leading coefficient in x, so its content cH divides gamma, and
    // A/Hp = Abar/(gamma/cH).
    const word_poly cH = word_content(H, F);
    word_divide_content(H, cH, F);
    if (U || V) {
      word_poly e = gamma;
      if (!word_divide_exactly(e, cH, F)) return false;
      for (word_poly2* X : {&Abar, &Bbar})
        for (word_poly& x : *X)
          if (!word_divide_exactly(x, e, F)) return false;
    }
    return finish(std::move(H), &Abar, &Bbar);
  }
}

}  // namespace

bool polynome_gcd_mod_dense_bivariate(const polynome& P, const polynome& Q, const gen& m, polynome& D) {
  if (!dense_bivariate_shape(P, Q) || m.type != _SMALLINT_ || m.val < 3) return false;
  const word_field F(static_cast<std::uint64_t>(m.val));
  word_poly2 A, B, G;
  if (!to_word_poly2(P, F, A) || !to_word_poly2(Q, F, B) || A.empty() || B.empty()) return false;
  if (!word_gcd2(std::move(A), std::move(B), F, G, nullptr, nullptr)) return false;
  D = from_word_poly2(G, F);
  return true;
}

polynome polynome_gcd_mod(const polynome& p, const polynome& q, const gen& m) {
  check_stack_depth();
  if (p.dim != q.dim) raise_bad_argument_value_msg("Bug!");
  if (polynome_equal(p, q)) return p;
  if (p.coord.empty()) return q;
  if (q.coord.empty()) return p;
  // Two non-zero constants are units modulo the prime.
  if (p.dim == 0) return polynome_from_constant(gen(1), 0);
  if (p.dim == 1) {
    polynome d(1), pc(1), qc(1);
    bool is_real;
    polynome_gcdmod_dim1(p, q, m, d, pc, qc, false, is_real);
    return d;
  }
  if (modulus_value(m) >= 4LL * min_first_degree(p, q)) {
    polynome d(p.dim), pcof(p.dim), qcof(p.dim);
    // Dense operands in two variables: the same monic gcd on machine words.
    if (p.dim == 2 && polynome_gcd_mod_dense_bivariate(p, q, m, d)) return d.coord.empty() ? d : monic_mod(d, m);
    // Its gcd is made monic like that of the other route (the full lift of
    // xn_gcdmod leaves a constant factor).
    if (xn_gcdmod(p, q, m, d, pcof, qcof, false)) return d.coord.empty() ? d : monic_mod(d, m);
  }
  const polynome P = monic_mod(p, m), Q = monic_mod(q, m);
  polynome cont(p.dim), prim(p.dim);
  contentgcdmod(P, Q, m, cont, prim);
  if (debug_infolevel > 10)
    std::cout << "Prim" << polynome_to_string(cont) << "Cont" << polynome_to_string(prim) << '\n';
  return polynome_smod(polynome_mul(cont, prim), m);
}

void polynome_lgcd_mod(const polynome& p, const gen& m, polynome& g) {
  if (p.dim == 0) {
    g = p;
    return;
  }
  polynome acc = g.dim > 0 ? polynome_drop_first_var(g) : polynome(p.dim - 1);
  acc.dim = p.dim - 1;
  for (auto it = p.coord.cbegin(); it != p.coord.cend();) {
    if (polynome_is_one(acc)) break;
    const polynome c = polynome_next_coeff(it, p.coord.cend());
    acc = polynome_gcd_mod(acc, c, m);
  }
  g = polynome_prepend_var(acc, 0);
}

void contentgcdmod(const polynome& p, const polynome& q, const gen& m, polynome& cont, polynome& prim) {
  if (p.coord.empty() || q.coord.empty()) {
    const polynome& other = p.coord.empty() ? q : p;
    cont = polynome(other.dim);
    polynome_lgcd_mod(other, m, cont);
    prim = quotient_mod(other, cont, m);
    return;
  }
  if (p.dim != q.dim) raise_bad_argument_value_msg("gausspol/contentgcdmod");
  if (p.dim == 0) {
    cont = polynome_gcd_mod(p, q, m);
    prim = polynome_from_constant(gen(1), 0);
    return;
  }
  polynome cp(p.dim), cq(q.dim);
  polynome_lgcd_mod(p, m, cp);
  polynome_lgcd_mod(q, m, cq);
  cont = polynome_prepend_var(polynome_gcd_mod(polynome_drop_first_var(cp), polynome_drop_first_var(cq), m), 0);
  const polynome pp = quotient_mod(p, cp, m), qq = quotient_mod(q, cq, m);
  if (modulus_value(m) < 4LL * min_first_degree(p, q)) {
    polynome a = pp, b = qq;
    polynome_subresultant_gcdmod(a, b, m, prim);
  } else {
    gcdmod(pp, qq, m, prim, 0);
  }
}

namespace {

// The sparse interpolation: the coefficients of the powers of x1 that can
// occur, from one image per unknown, by a linear solve modulo m. False on
// failure (singular system, a candidate that does not divide); the caller
// then goes on densely.
bool gcdmod_sparse_solve(const std::vector<int>& points, const std::vector<polynome>& images, const index_t& pattern,
                         int delta, const polynome& s, const polynome& t, const polynome& c, const gen& m,
                         polynome& d) {
  std::vector<int> powers;
  for (std::size_t k = 0; k < pattern.size(); ++k)
    if (pattern[k]) powers.push_back(delta - static_cast<int>(k));
  const std::size_t r = powers.size();
  if (points.size() < r) return false;
  vecteur rows;
  for (std::size_t i = 0; i < r; ++i) {
    vecteur row;
    for (int j : powers) {
      gen power(1);
      for (int k = 0; k < j; ++k) power = gen_smod(gen_mul(power, gen(points[i])), m);
      row.push_back(power);
    }
    row.push_back(gen_from_polynome(images[i]));
    rows.push_back(gen_from_vecteur(row));
  }
  // The sparse solve's timing lines are debugging output, written only
  // when debugging is on.
  if (debug_infolevel != 0) std::cerr << "SPMOD " << std::clock() << '\n';
  vecteur reduced, pivots;
  gen det;
  modular_rref(rows, reduced, pivots, det, 0, static_cast<int>(r), 0, static_cast<int>(r), 1, 0, m, 0);
  if (debug_infolevel != 0) std::cerr << "SPMODend " << std::clock() << '\n';
  if (gen_is_zero(det)) return false;
  const int n = s.dim;
  polynome H(n);
  for (std::size_t k = 0; k < r && k < reduced.size(); ++k) {
    const gen& x = reduced[k].vect().back();
    if (x.type == _POLYNOME)
      H = polynome_add(H, polynome_prepend_var(x.poly(), powers[k]));
    else if (!gen_is_zero(x))
      H = polynome_add(H, polynome_from_monomial(monomial_variable_power(x, powers[k], 1, n)));
  }
  if (H.coord.empty()) return false;
  H = polynome_primitive_part_mod(H, m);
  if (!divides_mod(s, H, m) || !divides_mod(t, H, m)) return false;
  d = monic_mod(polynome_mul(H, c), m);
  return true;
}

}  // namespace

void gcdmod(const polynome& p, const polynome& q, const gen& m, polynome& d, int hint) {
  check_stack_depth();
  if (p.coord.empty() || polynome_is_one(q)) {
    d = q;
    return;
  }
  if (q.coord.empty() || polynome_is_one(p)) {
    d = p;
    return;
  }
  const int n = p.dim;
  gcdmod_trace(1, "gcdmod content dim ", n);
  const polynome cp1 = polynome_content_first_var_mod(p, m, false);
  const polynome cq1 = polynome_content_first_var_mod(q, m, false);
  polynome cp = cp1, cq = cq1;
  polynome_set_dimension(cp, n);
  polynome_set_dimension(cq, n);
  const polynome s = quotient_mod(p, cp, m), t = quotient_mod(q, cq, m);
  polynome c = polynome_gcd_mod(cp1, cq1, m);
  polynome_set_dimension(c, n);

  // Degree estimate of the gcd in x1 from images at points of x2..xn.
  int delta = 0, z = 0;
  index_t pattern;
  bool sparse = false;
  if (hint != 0) {
    delta = hint - polynome_first_degree(c);
  } else {
    vecteur b(static_cast<std::size_t>(n - 1), gen(0));
    polynome Fb(1), Gb(1);
    evaluation_points points;
    for (int attempt = 0; attempt < 2;) {
      if (attempt > 0) b = points.next(static_cast<std::size_t>(n - 1));
      if (!Find_good_eval(s, t, Fb, Gb, b, debug_infolevel > 1, m)) break;
      const polynome g = polynome_gcd_mod(Fb, Gb, m);
      const int e = polynome_first_degree(g);
      if (e == 0) {
        delta = 0;
        break;
      }
      if (delta == 0) {
        delta = e;
        pattern = power_pattern(g);
        z = zero_flags(pattern);
        ++attempt;
        continue;
      }
      if (e < delta) {
        delta = e;
        pattern = power_pattern(g);
        z = zero_flags(pattern);
        continue;  // the same attempt again, at a new random point
      }
      if (e > delta) continue;
      const index_t other = power_pattern(g);
      if (zero_flags(other) > 0) {
        pattern = index_t_or(pattern, other);
        z = zero_flags(pattern);
      } else {
        z = 0;
      }
      ++attempt;
    }
    sparse = z > 0;
  }
  if (delta == 0) {
    d = c;
    return;
  }

  gcdmod_trace(1, "gcdmod lcoeff1 dim ", n);
  polynome gamma = polynome_from_constant(gen(1), 1);
  {
    const gen ls = polynome_tail_lcoeff(s), lt = polynome_tail_lcoeff(t);
    if (ls.type == _POLYNOME && lt.type == _POLYNOME) gamma = polynome_gcd_mod(ls.poly(), lt.poly(), m);
  }
  const index_t v = polynome_degree_vector(s), w = polynome_degree_vector(t);
  int sum_v = 0, sum_w = 0;
  for (int k = 1; k < n; ++k) {
    sum_v += v[static_cast<std::size_t>(k)];
    sum_w += w[static_cast<std::size_t>(k)];
  }
  index_t C = index_gcd(index_t(v.begin() + 1, v.end()), index_t(w.begin() + 1, w.end()));
  gcdmod_trace(2, "gcdmod find alpha dim ", n);
  polynome D(n), T = polynome_from_constant(gen(1), n);
  int l = 0;
  std::vector<int> points;
  std::vector<polynome> images;
  const long long mv = modulus_value(m);
  // x1 - alpha in dim n.
  auto linear = [n](int alpha) {
    polynome x(n);
    x.coord.push_back(monomial_variable(gen(1), 1, n));
    if (alpha) x.coord.push_back(monomial_constant(gen(-alpha), n));
    return x;
  };
  std::vector<int_term32> cache_s, cache_t;
  for (long long alpha = 0;; ++alpha) {
    polynome sa(n - 1), ta(n - 1);
    bool found = false;
    for (; alpha < mv; ++alpha) {
      const gen gs = gen_smod(polynome_peval(s, vecteur{gen(static_cast<int>(alpha))}, m, false, &cache_s), m);
      if (gen_is_zero(gs)) continue;
      if (gs.type != _POLYNOME) {
        if (sum_v > 0) continue;
        d = c;
        return;
      }
      const gen gt = gen_smod(polynome_peval(t, vecteur{gen(static_cast<int>(alpha))}, m, false, &cache_t), m);
      if (gen_is_zero(gt)) continue;
      if (gt.type != _POLYNOME) {
        if (sum_w > 0) continue;
        d = c;
        return;
      }
      if (polynome_first_degree(gs.poly()) != v[1] || polynome_first_degree(gt.poly()) != w[1]) continue;
      sa = gs.poly();
      ta = gt.poly();
      found = true;
      break;
    }
    if (debug_infolevel > 1) std::cerr << "gcdmod eval " << alpha << " dim " << n << " " << std::clock() << '\n';
    if (!found) raise_bad_argument_value_msg("Modgcd: no suitable evaluation point");
    const int a = static_cast<int>(alpha);
    polynome g = polynome_gcd_mod(sa, ta, m);
    const index_t L = polynome_degree_vector(g);
    const gen gamma_a = eval_first_var_mod(gamma, a, m);
    if (L == C) {
      if (sparse) {
        points.push_back(a);
        images.push_back(g);
        if (l == delta - z) {
          if (gcdmod_sparse_solve(points, images, pattern, delta, s, t, c, m, d)) return;
          sparse = false;
          z = 0;
        }
      }
      // Dense step: the image scaled to have gamma(alpha) as leading
      // coefficient, interpolated into D.
      gcdmod_trace(2, "gcdmod interp dim ", n);
      const polynome scaled =
          polynome_smod(polynome_mul_gen(g, gen_mul(gamma_a, gen_invmod(g.coord.front().coeff, m))), m);
      const gen at = polynome_peval(D, vecteur{gen(a)}, m);
      const polynome difference = polynome_smod(polynome_sub(scaled, polynome_from_gen(at, n - 1)), m);
      const polynome I = polynome_prepend_var(difference, 0);
      const gen Ta = eval_first_var_mod(T, a, m);
      D = polynome_smod(polynome_add(D, first_var_product_mod(I, T, gen_invmod(Ta, m), m)), m);
      T = polynome_mul(T, linear(a));
      ++l;
      if (l > delta || difference.coord.empty()) {
        gcdmod_trace(1, "gcdmod pp1mod dim ", n);
        polynome H = polynome_primitive_part_mod(D, m);
        gcdmod_trace(1, "gcdmod check dim ", n);
        polynome quo(n), rem(n);
        hashdivrem(s, H, m, quo, rem);
        if (debug_infolevel != 0) {
          std::cerr << "test * " << std::clock() << '\n';
          polynome probe(n);
          smallmult(H, quo, probe, m);
          std::cerr << "test * end " << std::clock() << '\n';
        }
        if (rem.coord.empty() && divides_mod(t, H, m)) {
          d = monic_mod(polynome_mul(H, c), m);
          gcdmod_trace(1, "gcdmod found dim ", n);
          return;
        }
        if (debug_infolevel != 0) std::cerr << "Gcdmod bad guess \n";
      }
    } else if (L[0] > C[0]) {
      continue;
    } else {
      // A smaller image: the earlier points were unlucky.
      points.assign(1, a);
      images.assign(1, g);
      C = L;
      g = polynome_smod(polynome_mul_gen(g, gen_mul(gamma_a, gen_invmod(g.coord.front().coeff, m))), m);
      D = polynome_prepend_var(g, 0);
      T = linear(a);
      l = 1;
    }
  }
}

// ---------------------------------------------------------------------------
// The dense bivariate gcd over the integers

namespace {

// The primes below 2^31 from the largest down: the first from a table, the
// next ones searched.
std::uint64_t dense_gcd_prime(std::size_t k, std::uint64_t previous) {
  static const std::uint64_t table[] = {2147483647, 2147483629, 2147483587, 2147483579, 2147483563, 2147483549,
                                        2147483543, 2147483497, 2147483489, 2147483477, 2147483423, 2147483399,
                                        2147483353, 2147483323, 2147483269, 2147483249};
  if (k < sizeof table / sizeof table[0]) return table[k];
  mpz_holder n;
  for (std::uint64_t candidate = previous - 2;; candidate -= 2) {
    mpz_set_ui(n.z, static_cast<unsigned long>(candidate));
    if (mpz_probab_prime_p(n.z, 30) != 0) return candidate;
  }
}

// The product of the primes combined so far, with the words of the next
// product when it stays below 2^62.
struct crt_modulus {
  mpz_holder N, product, half;
  bool words = false;  // product below 2^62: N, product, half below too
  std::int64_t N64 = 0, product64 = 0, half64 = 0;
  std::uint64_t inverse = 0;  // 1/N modulo the next prime
  // The first prime.
  void start(std::uint64_t prime) { mpz_set_ui(N.z, static_cast<unsigned long>(prime)); }
  // Ready for one more prime.
  void next(std::uint64_t prime, const word_field& F) {
    inverse = F.inv(mpz_fdiv_ui(N.z, static_cast<unsigned long>(prime)));
    mpz_mul_ui(product.z, N.z, static_cast<unsigned long>(prime));
    mpz_fdiv_q_2exp(half.z, product.z, 1);
    words = mpz_sizeinbase(product.z, 2) <= 62;
    if (words) {
      N64 = mpz_get_si(N.z);
      product64 = mpz_get_si(product.z);
      half64 = mpz_get_si(half.z);
    }
  }
  void advance() { mpz_set(N.z, product.z); }
};

// A dense rectangle of integers indexed by the powers of x and y: the
// images modulo the primes combined by Chinese remaindering, symmetric
// modulo their product. Held in words while that product stays below
// 2^62, in GMP integers beyond.
class integer_grid {
 public:
  integer_grid(std::size_t rows, std::size_t columns) : rows_(rows), columns_(columns), words_(rows * columns, 0) {}
  ~integer_grid() {
    for (__mpz_struct& c : big_) mpz_clear(&c);
  }
  integer_grid(const integer_grid&) = delete;
  integer_grid& operator=(const integer_grid&) = delete;

  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }

  // The first image: false when it does not fit the rectangle.
  bool set(const word_poly2& W, const word_field& F) {
    if (!fits(W)) return false;
    const std::int64_t p = static_cast<std::int64_t>(F.p), half = p / 2;
    for (std::size_t i = 0; i < W.size(); ++i)
      for (std::size_t j = 0; j < W[i].size(); ++j) {
        const std::int64_t w = static_cast<std::int64_t>(W[i][j]);
        words_[i * columns_ + j] = w > half ? w - p : w;
      }
    return true;
  }
  // One more image modulo F.p; changed tells whether a value moved.
  bool combine(const word_poly2& W, const word_field& F, const crt_modulus& m, bool& changed) {
    if (!fits(W)) return false;
    if (!m.words) widen();
    for (std::size_t i = 0; i < rows_; ++i)
      for (std::size_t j = 0; j < columns_; ++j) {
        const std::size_t k = i * columns_ + j;
        const std::uint64_t w = i < W.size() && j < W[i].size() ? W[i][j] : 0;
        if (big_.empty()) {
          std::int64_t& x = words_[k];
          const std::int64_t p = static_cast<std::int64_t>(F.p), residue = x % p;
          const std::uint64_t t =
              F.mul(F.sub(w, static_cast<std::uint64_t>(residue < 0 ? residue + p : residue)), m.inverse);
          if (t == 0) continue;
          changed = true;
          x += m.N64 * static_cast<std::int64_t>(t);
          if (x > m.half64) x -= m.product64;
        } else {
          mpz_ptr x = &big_[k];
          const std::uint64_t t = F.mul(F.sub(w, mpz_fdiv_ui(x, static_cast<unsigned long>(F.p))), m.inverse);
          if (t == 0) continue;
          changed = true;
          mpz_addmul_ui(x, m.N.z, static_cast<unsigned long>(t));
          if (mpz_cmp(x, m.half.z) > 0) mpz_sub(x, x, m.product.z);
        }
      }
    return true;
  }
  void sum_of_squares(mpz_ptr s) {
    mpz_set_ui(s, 0);
    if (!big_.empty()) {
      for (__mpz_struct& c : big_) mpz_addmul(s, &c, &c);
      return;
    }
    // Squares below 2^122 summed on 128 bits, carried into s before the
    // sum could overflow.
    unsigned __int128 sum = 0;
    const unsigned __int128 room = ~static_cast<unsigned __int128>(0) >> 1;
    for (std::int64_t v : words_) {
      const std::uint64_t a = static_cast<std::uint64_t>(v < 0 ? -v : v);
      const unsigned __int128 square = static_cast<unsigned __int128>(a) * a;
      if (sum > room) add_wide(s, sum);
      sum += square;
    }
    add_wide(s, sum);
  }
  // Every value times content, divided by gamma: false when a division
  // is not exact.
  bool scale_exactly(mpz_srcptr content, mpz_srcptr gamma) {
    if (big_.empty() && mpz_fits_slong_p(content) && mpz_fits_slong_p(gamma)) {
      const __int128 c = mpz_get_si(content), g = mpz_get_si(gamma);
      bool in_words = true;
      for (std::int64_t v : words_) {
        const __int128 x = static_cast<__int128>(v) * c;
        if (x % g != 0) return false;
        const __int128 q = x / g;
        if (q > INT64_MAX || q < -INT64_MAX) in_words = false;
      }
      if (in_words) {
        for (std::int64_t& v : words_) v = static_cast<std::int64_t>(static_cast<__int128>(v) * c / g);
        return true;
      }
    }
    widen();
    for (__mpz_struct& c : big_) {
      mpz_mul(&c, &c, content);
      if (!mpz_divisible_p(&c, gamma)) return false;
      mpz_divexact(&c, &c, gamma);
    }
    return true;
  }
  polynome to_polynome() const {
    polynome out(2);
    for (std::size_t i = rows_; i-- > 0;)
      for (std::size_t j = columns_; j-- > 0;) {
        const std::size_t k = i * columns_ + j;
        if (big_.empty()) {
          if (words_[k] != 0)
            out.coord.emplace_back(gen_from_int64(words_[k]), index_m(index_t{static_cast<int>(i), static_cast<int>(j)}));
        } else if (mpz_sgn(&big_[k]) != 0) {
          out.coord.emplace_back(gen_from_mpz_narrowed(&big_[k]),
                                 index_m(index_t{static_cast<int>(i), static_cast<int>(j)}));
        }
      }
    return out;
  }

 private:
  bool fits(const word_poly2& W) const {
    if (W.size() > rows_) return false;
    for (const word_poly& w : W)
      if (w.size() > columns_) return false;
    return true;
  }
  void widen() {
    if (!big_.empty()) return;
    big_.resize(words_.size());
    for (std::size_t k = 0; k < words_.size(); ++k) mpz_init_set_si(&big_[k], static_cast<long>(words_[k]));
  }
  static void add_wide(mpz_ptr s, unsigned __int128& sum) {
    mpz_holder part;
    mpz_set_ui(part.z, static_cast<unsigned long>(sum >> 64));
    mpz_mul_2exp(part.z, part.z, 64);
    mpz_add_ui(part.z, part.z, static_cast<unsigned long>(sum));
    mpz_add(s, s, part.z);
    sum = 0;
  }

  std::size_t rows_, columns_;
  std::vector<std::int64_t> words_;
  std::vector<__mpz_struct> big_;  // empty while the values are in words_
};

int degree_in_y(const polynome& p) {
  int d = 0;
  for (const monomial& t : p.coord) d = std::max(d, t.index[1]);
  return d;
}

// norm = the largest absolute value of a coefficient; false when one is
// not an integer.
bool max_abs_coefficient(const polynome& p, mpz_ptr norm) {
  long small = 0;
  mpz_set_ui(norm, 0);
  for (const monomial& t : p.coord) {
    if (t.coeff.type == _SMALLINT_)
      small = std::max(small, std::labs(static_cast<long>(t.coeff.val)));
    else if (t.coeff.type != _BIGINT)
      return false;
    else if (mpz_cmpabs(gen_mpz(t.coeff), norm) > 0)
      mpz_abs(norm, gen_mpz(t.coeff));
  }
  if (mpz_cmp_ui(norm, static_cast<unsigned long>(small)) < 0) mpz_set_ui(norm, static_cast<unsigned long>(small));
  return true;
}

// Whether the congruences M*U = gamma*P modulo N prove the identity over
// the integers: every coefficient of M*U - gamma*P is below
// |M|_2 |U|_2 + gamma |P|_inf in absolute value (Cauchy-Schwarz: a
// coefficient of M*U is the scalar product of the coefficients of M with
// some of those of U), so the difference vanishes when N exceeds that.
// Tested as L = N - gamma |P|_inf > 0 and L^2 > |M|_2^2 |U|_2^2.
bool bound_proves_product(mpz_srcptr N, mpz_srcptr gamma_norm, mpz_srcptr squares_M, mpz_srcptr squares_U) {
  mpz_holder L, right;
  mpz_sub(L.z, N, gamma_norm);
  if (mpz_sgn(L.z) <= 0) return false;
  mpz_mul(L.z, L.z, L.z);
  mpz_mul(right.z, squares_M, squares_U);
  return mpz_cmp(L.z, right.z) > 0;
}

// The binary digits N needs for that proof (an upper estimate).
std::size_t bits_for_product_proof(mpz_srcptr gamma_norm, mpz_srcptr squares_M, mpz_srcptr squares_U) {
  mpz_holder right;
  mpz_mul(right.z, squares_M, squares_U);
  return std::max(mpz_sizeinbase(right.z, 2) / 2 + 1, mpz_sizeinbase(gamma_norm, 2)) + 1;
}

// The cofactor P/H from the identity M*U = gamma*P: with M = cont*H,
// P/H = U*cont/gamma, an exact division. False when it is not exact (which
// the identity excludes).
bool cofactor_from_identity(integer_grid& U, mpz_srcptr content, mpz_srcptr gamma, polynome& out) {
  if (!U.scale_exactly(content, gamma)) return false;
  out = U.to_polynome();
  return true;
}

}  // namespace

dense_gcd_outcome polynome_gcd_integer_dense_bivariate(const polynome& pp, const polynome& qq, const gen& gamma,
                                                       polynome& h, polynome& pcofactor, polynome& qcofactor) {
  if ((gamma.type != _SMALLINT_ && gamma.type != _BIGINT) || integer_sign(gamma) <= 0)
    return dense_gcd_outcome::declined;
  if (!dense_bivariate_shape(pp, qq)) return dense_gcd_outcome::declined;
  const mpz_holder gamma_z(gamma);
  const std::size_t dxP = static_cast<std::size_t>(pp.coord.front().index[0]),
                    dxQ = static_cast<std::size_t>(qq.coord.front().index[0]);
  const std::size_t dyP = static_cast<std::size_t>(degree_in_y(pp)), dyQ = static_cast<std::size_t>(degree_in_y(qq));
  mpz_holder gamma_normP, gamma_normQ;
  if (!max_abs_coefficient(pp, gamma_normP.z) || !max_abs_coefficient(qq, gamma_normQ.z))
    return dense_gcd_outcome::declined;
  mpz_mul(gamma_normP.z, gamma_normP.z, gamma_z.z);
  mpz_mul(gamma_normQ.z, gamma_normQ.z, gamma_z.z);
  // The bound needs a product of primes beyond gamma times the operands'
  // coefficients: operands too large for the primes this route takes go
  // the general way at once.
  const int max_primes = 64;
  if (std::max(mpz_sizeinbase(gamma_normP.z, 2), mpz_sizeinbase(gamma_normQ.z, 2)) + 64 > 30 * max_primes)
    return dense_gcd_outcome::declined;
  // The gcd T of pp and qq (primitive, positive leading coefficient) as
  // the general route gives it: that route takes the gcd's sign from the
  // symmetric residue of gamma/lc(T) modulo the product of its primes, from
  // 30011 up, positive whenever gamma/lc(T) is below 15000. Beyond, the
  // sign may depend on its first prime, and the general route answers.
  auto finish = [&](polynome& H, polynome& A1, polynome& A2, dense_gcd_outcome outcome) {
    if (!gen_is_positive(H.coord.front().coeff, nullptr)) {
      H = polynome_neg(H);
      A1 = polynome_neg(A1);
      A2 = polynome_neg(A2);
    }
    const mpz_holder lead(H.coord.front().coeff);
    mpz_holder ratio;
    mpz_fdiv_q(ratio.z, gamma_z.z, lead.z);
    if (mpz_cmp_ui(ratio.z, 15000) >= 0) return dense_gcd_outcome::declined;
    h = std::move(H);
    pcofactor = std::move(A1);
    qcofactor = std::move(A2);
    return outcome;
  };
  // The candidate: gamma times the monic gcd and the cofactors of the
  // monic gcd, combined over the primes whose gcd has the smallest leading
  // monomial (x degree, then y degree of that term) seen.
  std::unique_ptr<integer_grid> M, U, V;
  std::size_t key_x = 0, key_y = 0;
  int primes_used = 0;
  crt_modulus modulus;
  mpz_holder squares_M, squares_U, squares_V;
  std::uint64_t prime = 0;
  for (std::size_t k = 0;; ++k) {
    // Primes skipped (dividing gamma, unlucky) are few; so many of them
    // tell operands better left to the general route.
    if (k >= 4 * static_cast<std::size_t>(max_primes)) return dense_gcd_outcome::declined;
    prime = dense_gcd_prime(k, prime);
    const std::uint64_t gamma_mod = mpz_fdiv_ui(gamma_z.z, static_cast<unsigned long>(prime));
    if (gamma_mod == 0) continue;
    const word_field F(prime);
    word_poly2 A, B, G, Ui, Vi;
    if (!to_word_poly2(pp, F, A) || !to_word_poly2(qq, F, B) || A.empty() || B.empty())
      return dense_gcd_outcome::declined;
    if (!word_gcd2(std::move(A), std::move(B), F, G, &Ui, &Vi)) return dense_gcd_outcome::declined;
    // The image of T divides G with the same leading monomial (T's leading
    // coefficient divides gamma, which the prime does not divide): a
    // constant G proves T = 1, and a G of a larger leading monomial than
    // another prime's tells an unlucky prime.
    if (G.size() == 1) return dense_gcd_outcome::coprime;
    const std::size_t gx = G.size() - 1, gy = G.back().size() - 1;
    if (M && (gx > key_x || (gx == key_x && gy > key_y))) continue;
    for (word_poly& g : G) word_scale(g, gamma_mod, F);
    bool changed = false;
    if (!M || gx < key_x || (gx == key_x && gy < key_y)) {
      key_x = gx;
      key_y = gy;
      if (dxP < gx || dxQ < gx) return dense_gcd_outcome::declined;
      M.reset(new integer_grid(gx + 1, std::min(dyP, dyQ) + 1));
      U.reset(new integer_grid(dxP - gx + 1, dyP + 1));
      V.reset(new integer_grid(dxQ - gx + 1, dyQ + 1));
      if (!M->set(G, F) || !U->set(Ui, F) || !V->set(Vi, F)) return dense_gcd_outcome::declined;
      modulus.start(prime);
      primes_used = 1;
      changed = true;
    } else {
      modulus.next(prime, F);
      if (!M->combine(G, F, modulus, changed) || !U->combine(Ui, F, modulus, changed) ||
          !V->combine(Vi, F, modulus, changed))
        return dense_gcd_outcome::declined;
      modulus.advance();
      ++primes_used;
    }
    // Every prime gives M*U = gamma*pp and M*V = gamma*qq modulo it (G*Ui
    // is pp modulo the prime, G*Vi is qq), hence modulo N. Once the bound
    // proves these identities over the integers, the primitive part H of M
    // divides pp and qq (Gauss's lemma: gamma is a constant), so H divides
    // T; M's leading monomial is that of the images (the coefficients
    // above it are 0 modulo every prime, hence 0), which T's divides: H
    // and T have the same leading monomial, and H = +-T.
    M->sum_of_squares(squares_M.z);
    U->sum_of_squares(squares_U.z);
    V->sum_of_squares(squares_V.z);
    if (bound_proves_product(modulus.N.z, gamma_normP.z, squares_M.z, squares_U.z) &&
        bound_proves_product(modulus.N.z, gamma_normQ.z, squares_M.z, squares_V.z)) {
      polynome H = M->to_polynome();
      const gen content = polynome_remove_content(H);
      const mpz_holder content_z(content);
      polynome A1, A2;
      if (!cofactor_from_identity(*U, content_z.z, gamma_z.z, A1) ||
          !cofactor_from_identity(*V, content_z.z, gamma_z.z, A2))
        return dense_gcd_outcome::declined;
      return finish(H, A1, A2, dense_gcd_outcome::proved_by_bound);
    }
    if (primes_used >= max_primes) return dense_gcd_outcome::declined;
    // A candidate the last prime left as it was is most likely right: one
    // more prime when that should make the bound pass, else the trial
    // divisions (H dividing pp and qq is H = +-T as above).
    if (changed || primes_used < 2) continue;
    const std::size_t bits = std::max(bits_for_product_proof(gamma_normP.z, squares_M.z, squares_U.z),
                                      bits_for_product_proof(gamma_normQ.z, squares_M.z, squares_V.z));
    if (bits <= mpz_sizeinbase(modulus.N.z, 2) + 30) continue;
    polynome H = M->to_polynome();
    polynome_remove_content(H);
    if (polynome_division_refuted_modulo_prime(pp, H) || polynome_division_refuted_modulo_prime(qq, H)) continue;
    polynome A1(2), A2(2), rem(2);
    if (!hashdivrem1(pp, H, A1, rem, 0) || !rem.coord.empty()) continue;
    if (!hashdivrem1(qq, H, A2, rem, 0) || !rem.coord.empty()) continue;
    return finish(H, A1, A2, dense_gcd_outcome::proved_by_division);
  }
}

namespace {

// The gcd over the integers by images modulo primes; dense operands in two
// variables first by the dense route.
bool gcd_modular_integers(polynome& p, polynome& q, polynome& d, bool dense_route) {
  if (p.dim == 1) return polynome_gcd_modular_univariate(p, q, d);
  const polynome cp = polynome_lgcd(p), cq = polynome_lgcd(q);
  const polynome pp = polynome_div(p, cp), qq = polynome_div(q, cq);
  const polynome c = polynome_gcd(cp, cq);
  const gen gamma = gen_gcd(pp.coord.front().coeff, qq.coord.front().coeff);
  const polynome pfactor = polynome_div(cp, c), qfactor = polynome_div(cq, c);
  if (dense_route && p.dim == 2) {
    polynome H, A1, A2;
    switch (polynome_gcd_integer_dense_bivariate(pp, qq, gamma, H, A1, A2)) {
      case dense_gcd_outcome::declined:
        break;
      case dense_gcd_outcome::coprime:
        p = polynome_mul(pp, pfactor);
        q = polynome_mul(qq, qfactor);
        d = c;
        return true;
      case dense_gcd_outcome::proved_by_bound:
      case dense_gcd_outcome::proved_by_division:
        p = polynome_mul(A1, pfactor);
        q = polynome_mul(A2, qfactor);
        d = polynome_mul(H, c);
        return true;
    }
  }
  int e = min_first_degree(pp, qq);
  const gen start = gen_add(gamma, gen(1));
  gen prime = gen_nextprime(gen_is_greater(start, gen(30000), nullptr) ? start : gen(30000));
  gen G(1);
  polynome B(p.dim);
  for (;; prime = gen_nextprime(gen_add(prime, gen(2)))) {
    if (gen_equal(gen_irem(prime, gen(4)), gen(1)) || gen_is_zero(gen_irem(gamma, prime))) continue;
    polynome M = polynome_gcd_mod(polynome_smod(pp, prime), polynome_smod(qq, prime), prime);
    if (M.coord.empty()) continue;
    M = polynome_smod(polynome_mul_gen(M, gen_mul(gamma, gen_invmod(M.coord.front().coeff, prime))), prime);
    const int degree = polynome_first_degree(M);
    if (degree == 0) {
      p = polynome_mul(pp, pfactor);
      q = polynome_mul(qq, qfactor);
      d = c;
      return true;
    }
    if (degree > e) continue;
    // The gcd T's image divides M and has T's leading monomial (the prime
    // does not divide gamma, which T's leading coefficient divides), so M's
    // leading monomial is T's times that of M/T: the images of the smallest
    // leading monomial seen are the ones to combine, a larger one is
    // unlucky (its degree in x may be T's while its degree in the other
    // variables is not: combined with the others, it would keep every
    // candidate from dividing).
    if (gen_is_one(G) || pp.exponent_order(B.coord.front().index.exponents(), M.coord.front().index.exponents())) {
      B = M;
      G = prime;
      e = degree;
    } else if (index_m_equal(M.coord.front().index, B.coord.front().index)) {
      B = polynome_crt_combine(B, G, M, prime);
      G = gen_mul(G, prime);
    } else {
      continue;
    }
    polynome H = polynome_smod(B, G);
    polynome_remove_content(H);
    if (H.coord.empty()) continue;
    polynome A1(p.dim), A2(p.dim), rem(p.dim);
    // A candidate from too few primes is usually refuted at once modulo
    // another prime, without the division.
    if (polynome_division_refuted_modulo_prime(pp, H) || polynome_division_refuted_modulo_prime(qq, H)) continue;
    if (!hashdivrem1(pp, H, A1, rem, 0) || !rem.coord.empty()) continue;
    if (!hashdivrem1(qq, H, A2, rem, 0) || !rem.coord.empty()) continue;
    p = polynome_mul(A1, pfactor);
    q = polynome_mul(A2, qfactor);
    d = polynome_mul(H, c);
    return true;
  }
}

}  // namespace

bool polynome_gcd_modular(polynome& p, polynome& q, polynome& d, bool) {
  return gcd_modular_integers(p, q, d, true);
}

bool polynome_gcd_modular_general(polynome& p, polynome& q, polynome& d) {
  return gcd_modular_integers(p, q, d, false);
}

}  // namespace zarn
