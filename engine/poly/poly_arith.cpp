// Term-wise operations on sparse polynomials.
#include "poly/poly_arith.h"

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "arith/index.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "poly/poly_mul.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/small_records.h"

namespace zarn {

namespace {

// The shared body of the two merges: Negate selects the difference.
template <bool Negate>
void monomials_merge(monomial_iterator a, monomial_iterator a_end, monomial_iterator b, monomial_iterator b_end,
                     std::vector<monomial>& out, exponent_order_fn greater) {
  // Clears out before reading either list, so the iterators must not point into out itself. Both
  // lists must already be sorted by `greater`, with the larger terms first.
  out.clear();
  out.reserve(static_cast<std::size_t>((a_end - a) + (b_end - b)));
  auto take_b = [&](const monomial& m) {
    if (Negate)
      out.push_back(monomial_neg(m));
    else
      out.push_back(m);
  };
  // A two-pointer walk: the larger of the two front terms goes out first, which keeps the result
  // sorted. For (2x^2 + 3x) - (2x^2 + 5), the x^2 terms meet and cancel, 3x is taken from a, and
  // the leftover 5 is appended as -5.
  while (a != a_end) {
    if (b == b_end) {
      out.insert(out.end(), a, a_end);
      return;
    }
    // Equality is settled first, because a false answer from `greater` is read below as "b's term
    // is larger".
    if (index_m_not_equal(a->index, b->index)) {
      if (greater(a->index.exponents(), b->index.exponents())) {
        out.push_back(*a);
        ++a;
      } else {
        take_b(*b);
        ++b;
      }
      continue;
    }
    gen s = Negate ? gen_sub(a->coeff, b->coeff) : gen_add(a->coeff, b->coeff);
    // The new term shares a's exponent record. Leaving out a zero sum keeps the rule that a
    // polynome has no zero terms.
    if (!gen_is_zero(s)) out.emplace_back(std::move(s), index_m(a->index));
    ++a;
    ++b;
  }
  // The rest of b goes through take_b term by term, unlike the block copy of a's tail, because a
  // difference still has to negate it.
  for (; b != b_end; ++b) take_b(*b);
}

bool is_modular(const gen& g) { return g.type == _MODULAR; }

}  // namespace

void monomials_merge_add(monomial_iterator a_begin, monomial_iterator a_end, monomial_iterator b_begin,
                         monomial_iterator b_end, std::vector<monomial>& out, exponent_order_fn greater) {
  monomials_merge<false>(a_begin, a_end, b_begin, b_end, out, greater);
}

void monomials_merge_sub(monomial_iterator a_begin, monomial_iterator a_end, monomial_iterator b_begin,
                         monomial_iterator b_end, std::vector<monomial>& out, exponent_order_fn greater) {
  monomials_merge<true>(a_begin, a_end, b_begin, b_end, out, greater);
}

polynome polynome_add(const polynome& a, const polynome& b) {
  check_user_interruption();
  if (a.coord.empty()) return b;
  if (b.coord.empty()) return a;
  polynome r = polynome_ctor_dim_like(a.dim, a);
  monomials_merge_add(a.coord.begin(), a.coord.end(), b.coord.begin(), b.coord.end(), r.coord, a.exponent_order);
  return r;
}

polynome polynome_sub(const polynome& a, const polynome& b) {
  check_user_interruption();
  // Only an empty b has a shortcut. With an empty a the merge loop does not run, and its final
  // loop yields the negated terms of b.
  if (b.coord.empty()) return a;
  polynome r = polynome_ctor_dim_like(a.dim, a);
  monomials_merge_sub(a.coord.begin(), a.coord.end(), b.coord.begin(), b.coord.end(), r.coord, a.exponent_order);
  return r;
}

void polynome_add_into(const polynome& a, const polynome& b, polynome& out) {
  if (a.coord.empty()) {
    out = b;
    return;
  }
  if (b.coord.empty()) {
    out = a;
    return;
  }
  // The merge goes into a local list because out may be a or b, whose terms must stay intact until
  // the merge ends. The swap then replaces only the term list of out.
  std::vector<monomial> merged;
  monomials_merge_add(a.coord.begin(), a.coord.end(), b.coord.begin(), b.coord.end(), merged, a.exponent_order);
  out.coord.swap(merged);
}

void polynome_add_assign(polynome& p, const polynome& q) {
  if (q.coord.empty()) return;
  if (p.coord.empty()) {
    // Only the dimension and the terms are taken from q. The orders of p stay, so q's terms should
    // already be sorted by them.
    p.dim = q.dim;
    p.coord = q.coord;
    return;
  }
  // Both lists are sorted, so if the last term of p is above the first of q, every term of p is
  // above every term of q. For p = x^3 + x^2 and q = x + 1, appending gives a sorted result with
  // no merge.
  if (p.exponent_order(p.coord.back().index.exponents(), q.coord.front().index.exponents())) {
    p.coord.reserve(p.coord.size() + q.coord.size());
    p.coord.insert(p.coord.end(), q.coord.begin(), q.coord.end());
    return;
  }
  p = polynome_add(p, q);
}

polynome polynome_neg(const polynome& p) {
  polynome r = polynome_ctor_dim_like(p.dim, p);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) r.coord.push_back(monomial_neg(m));
  return r;
}

polynome polynome_mul_gen(const polynome& p, const gen& c) {
  check_user_interruption();
  // A modular one does not take this shortcut, since the products with it can change the kind of
  // the coefficients.
  if (!is_modular(c) && gen_equal(c, gen(1))) return p;
  polynome r = polynome_ctor_dim_like(p.dim, p);
  polynome_mul_gen_into(p, c, r);
  return r;
}

polynome gen_mul_polynome(const gen& c, const polynome& p) {
  check_user_interruption();
  return polynome_mul_gen(p, c);
}

void polynome_mul_gen_into(const polynome& p, const gen& c, polynome& out) {
  const bool in_place = &out == &p;
  if (!in_place) out.coord.clear();
  // A copy, so that in the in-place case c may be one of p's own coefficients, which the loop
  // below overwrites.
  gen g(c);
  // The modulus is read from the second half of the leading coefficient's pair. Converting before
  // the zero test lets a c that is a multiple of the modulus count as zero.
  if (!is_modular(g) && !p.coord.empty() && is_modular(p.coord.front().coeff))
    g = gen_makemod(g, p.coord.front().coeff.pair()[1]);
  if (gen_is_zero(g)) {
    out.coord.clear();
    return;
  }
  // Products are tested for zero as well: a modular or approximate product
  // of two non-zero values may vanish, and no term may hold a zero.
  if (in_place) {
    if (gen_is_one(g)) return;
    // Compacts in place: kept is the next free slot and never passes k, so no unread term is
    // overwritten. If the second of three products vanishes, the third term moves into slot 1 and
    // the list shrinks to two.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < out.coord.size(); ++k) {
      gen product = gen_mul(out.coord[k].coeff, g);
      if (gen_is_zero(product)) continue;
      out.coord[kept].coeff = std::move(product);
      if (kept != k) out.coord[kept].index = out.coord[k].index;
      ++kept;
    }
    out.coord.resize(kept);
    return;
  }
  out.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    gen product = gen_mul(m.coeff, g);
    if (!gen_is_zero(product)) out.coord.emplace_back(std::move(product), index_m(m.index));
  }
}

polynome polynome_div_gen(const polynome& p, const gen& c) {
  if (gen_equal(c, gen(1))) return p;
  polynome r = polynome_ctor_dim_like(p.dim, p);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    // The divisor is used as given, with no test for zero here.
    gen q = gen_div(m.coeff, c);
    // A quotient that underflows to zero must not stay as a term.
    if (!gen_is_zero(q)) r.coord.emplace_back(std::move(q), index_m(m.index));
  }
  return r;
}

polynome polynome_apply(const polynome& p, gen (*f)(const gen&)) {
  polynome r(p.dim);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    gen c = f(m.coeff);
    if (!gen_is_zero(c)) r.coord.emplace_back(std::move(c), index_m(m.index));
  }
  return r;
}

polynome polynome_shift(const polynome& p, const index_m& s) {
  polynome r(p.dim);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) r.coord.push_back(monomial_shift(m, s));
  return r;
}

polynome polynome_shift_mul(const polynome& p, const index_m& s, const gen& c) {
  // Adding the same s to each exponent vector leaves the comparison of two terms unchanged in the
  // plex, tdeg and revlex orders, so the result needs no sorting.
  polynome r = polynome_ctor_dim_like(p.dim, p);
  r.coord.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    monomial t = monomial_shift_mul(m, s, c);
    if (!gen_is_zero(t.coeff)) r.coord.push_back(std::move(t));
  }
  return r;
}

gen polynome_content(const polynome& p) {
  if (p.coord.empty()) return gen(1);
  // The loop starts again at this first term, so a single coefficient is still passed through
  // gen_gcd, unless it is already one. For 6x + 4 the value goes 6, then 2.
  gen g = p.coord.front().coeff;
  for (const monomial& m : p.coord) {
    // A gcd of 1 stays 1 against integers only: with a fraction it drops
    // below (the content of x^2+x/4 is 1/4), so fractions still count.
    if (gen_is_one(g) && m.coeff.type != _FRAC && (m.coeff.type != _COMPLEX || gen_is_gaussian_integer(m.coeff)))
      continue;
    g = gen_gcd(g, m.coeff);
  }
  return g;
}

gen polynome_remove_content(polynome& p) {
  // The content must be taken before p is overwritten. 6x + 4 returns 2 and leaves 3x + 2; a p
  // with no terms returns 1 and stays empty.
  gen c = polynome_content(p);
  p = polynome_div_gen(p, c);
  return c;
}

bool polynome_integer_norm(const polynome& p, gen& norm) {
  norm = gen(1);
  for (const monomial& m : p.coord) {
    if (!gen_is_gaussian_integer(m.coeff)) return false;
    norm = gen_max(norm, Linfnorm(m.coeff, nullptr), nullptr);
  }
  return true;
}

gen polynome_max_abs_coeff(const polynome& p) {
  gen r(0);
  for (const monomial& m : p.coord) r = gen_max(r, gen_abs(m.coeff, nullptr), nullptr);
  return r;
}

polynome Tpow(const polynome& p, int n) {
  if (n < 0) raise_bad_argument_value_msg("poly/Tpow n<0");
  // A single term needs no polynomial product: 2x^3 to the power 4 is 16x^12. This case comes
  // before the tests of n, so it handles n = 0 and n = 1 as well.
  if (p.coord.size() == 1) {
    const monomial& m = p.coord.front();
    polynome r = polynome_from_monomial(monomial(gen_pow_int(m.coeff, n), index_m_mul_int(m.index, n)));
    // A power of a zero divisor may vanish: no term may hold a zero.
    if (gen_is_zero(r.coord.front().coeff)) r.coord.clear();
    return r;
  }
  if (n == 0) return polynome_from_constant(gen(1), p.dim);
  if (n == 1) return p;
  // The square counts as the first product and the loop adds n - 2 more, so n = 5 takes four
  // products in all.
  polynome r = polynome_mul(p, p);
  for (int k = 2; k < n; ++k) r = polynome_mul(r, p);
  return r;
}

void polynome_trim_leading(polynome& p, int d) {
  std::size_t k = 0;
  while (k < p.coord.size() && p.coord[k].index[0] >= d) ++k;
  // Nothing is erased when all the terms qualify. With first exponents 5, 4, 2, d = 4 leaves the
  // last term, while d = 1 changes nothing. The scan stops at the first smaller exponent, so the
  // terms should be sorted by falling first exponent.
  if (k > 0 && k < p.coord.size()) p.coord.erase(p.coord.begin(), p.coord.begin() + static_cast<std::ptrdiff_t>(k));
}

void bigint_add_product(mpz_t acc, mpz_t scratch, const gen& a, const gen& b) { mpz_add_product(acc, scratch, a, b); }

}  // namespace zarn
