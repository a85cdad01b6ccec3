// Modular coefficients, symmetric base and Chinese remaindering of
// polynomes, and the machine-integer helpers of the fast products.
#include "poly/poly_modular.h"

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "elementary/parts_commands.h"
#include "poly/poly_arith.h"
#include "poly/poly_mul_packed.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {

// Applies modular operations to the coefficients of sorted term lists. The reductions keep the
// terms in their order and drop those that become zero, so their results need no sorting; the
// symmetric base expansion adds a variable and sorts at its end. Chinese remaindering comes in two
// forms: polynome_crt_combine merges two term lists and computes its own cofactor, while
// crt_combine_gen joins two single values with a cofactor given by the caller. The last helpers
// work on terms whose exponents are already packed in a word.
void polynome_smod_into(const polynome& p, const gen& m, polynome& out) {
  // Clearing before the walk is the reason why out may not be p: its terms would be gone.
  out.coord.clear();
  out.coord.reserve(p.coord.size());
  for (const monomial& t : p.coord) {
    gen c = gen_smod(t.coeff, m);
    if (!gen_is_zero(c)) out.coord.emplace_back(std::move(c), index_m(t.index));
  }
}

polynome polynome_smod(const polynome& p, const gen& m) {
  polynome r = polynome_ctor_dim_like(p.dim, p);
  polynome_smod_into(p, m, r);
  return r;
}

polynome polynome_irem(const polynome& p, const gen& m) {
  polynome r = polynome_ctor_dim_like(p.dim, p);
  r.coord.reserve(p.coord.size());
  for (const monomial& t : p.coord) {
    gen c = gen_irem(t.coeff, m);
    if (!gen_is_zero(c)) r.coord.emplace_back(std::move(c), index_m(t.index));
  }
  return r;
}

void polynome_make_modular(polynome& p, const gen& m) {
  // A coefficient that is a multiple of m becomes zero: it is removed, so
  // that no term holds a zero.
  std::size_t kept = 0;
  // Compaction in place: kept never passes k, so no term is overwritten before it is read. With m
  // = 5, coefficients 3, 10, 4 leave two terms, the third moved to slot 1.
  for (std::size_t k = 0; k < p.coord.size(); ++k) {
    gen c = gen_makemod(p.coord[k].coeff, m);
    if (gen_is_zero(c)) continue;
    p.coord[kept].coeff = std::move(c);
    if (kept != k) p.coord[kept].index = p.coord[k].index;
    ++kept;
  }
  p.coord.resize(kept);
}

// Element 0 of the pair is the value; the modulus is dropped. Coefficients of other types pass
// unchanged, so mixed lists are accepted.
polynome polynome_strip_modular(const polynome& p) {
  polynome r(p.dim);
  r.coord.reserve(p.coord.size());
  for (const monomial& t : p.coord)
    r.coord.emplace_back(t.coeff.type == _MODULAR ? t.coeff.pair()[0] : t.coeff, t.index);
  return r;
}

// On a non-zero return out is the coefficient that gave the tag. On 0 it is the last coefficient,
// or unchanged if p has no terms.
int polynome_special_coeff_type(const polynome& p, gen& out) {
  for (const monomial& t : p.coord) {
    out = t.coeff;
    if (t.coeff.type == _EXT || t.coeff.type == _MODULAR || t.coeff.type == _USERTYPE) return t.coeff.type;
  }
  return 0;
}

// l is read as well as written: the caller sets it first and may carry it over several polynomes.
// From l = 1, coefficients 1/4 and 5/6 give 12.
void polynome_lcm_coeff_denominators(const polynome& p, gen& l) {
  for (const monomial& t : p.coord)
    if (t.coeff.type == _FRAC) l = gen_lcm(l, t.coeff.frac().den);
}

namespace {

// These wrappers give the commands the one-argument form that polynome_apply is called with.
gen re_default(const gen& g) { return cmd_re(g, nullptr); }
gen im_default(const gen& g) { return cmd_im(g, nullptr); }
gen conj_default(const gen& g) { return cmd_conj(g, nullptr); }

}  // namespace

polynome polynome_re(const polynome& p) { return polynome_apply(p, re_default); }
polynome polynome_im(const polynome& p) { return polynome_apply(p, im_default); }
polynome polynome_conj(const polynome& p) { return polynome_apply(p, conj_default); }

// The digits come out lowest first: with b = 5, 8 gives the digit -2, then (8 + 2) / 5 = 2, so 8 =
// -2 + 2 * 5. Coefficients must be integers; for b of 3 or more each step shrinks |g|, which ends
// the loop.
polynome polynome_symmetric_base_expand(const polynome& p, const gen& xi) {
  const gen b = gen_re(xi, nullptr);
  polynome r(p.dim + 1);
  for (const monomial& t : p.coord) {
    gen g = t.coeff;
    for (int k = 0; !gen_is_zero(g); ++k) {
      const gen d = gen_smod(g, b);
      if (!gen_is_zero(d)) r.coord.push_back(monomial_prepend(monomial(d, t.index), k));
      // Subtracting the digit first makes the division by b exact.
      g = gen_iquo(gen_sub(g, d), b);
    }
  }
  // Each coefficient emits rising powers of the new first variable, so the terms are out of order
  // until here.
  polynome_sort(r);
  return r;
}

// m1 and m2 must be coprime. With u m1 + v m2 = g, the coefficient is alpha + m1 (u (beta - alpha)
// / g). For m1 = 3, m2 = 5, alpha = 1, beta = 3 and u = 2 this is 13, or -2 in symmetric form
// modulo 15.
polynome polynome_crt_combine(const polynome& a, const gen& m1, const polynome& b, const gen& m2) {
  const gen M = gen_mul(m1, m2);
  gen u, v, g;
  gen_iegcd(m1, m2, u, v, g);
  polynome r(a.dim);
  r.coord.reserve(a.coord.size() + b.coord.size());
  auto combine = [&](const gen& alpha, const gen& beta, const index_m& e) {
    gen c = gen_smod(gen_add(alpha, gen_mul(m1, gen_iquo(gen_mul(u, gen_sub(beta, alpha)), g))), M);
    if (!gen_is_zero(c)) r.coord.emplace_back(std::move(c), e);
  };
  std::size_t i = 0, j = 0;
  // Merge of two lists in decreasing lexicographic order; a term missing on one side counts as 0
  // there. In another order equal exponents could miss each other and appear twice in r.
  while (i < a.coord.size() || j < b.coord.size()) {
    if (j == b.coord.size() ||
        (i < a.coord.size() && index_m_not_equal(a.coord[i].index, b.coord[j].index) &&
         index_lex_greater(a.coord[i].index.exponents(), b.coord[j].index.exponents()))) {
      combine(a.coord[i].coeff, gen(0), a.coord[i].index);
      ++i;
    } else if (i == a.coord.size() || index_m_not_equal(a.coord[i].index, b.coord[j].index)) {
      combine(gen(0), b.coord[j].coeff, b.coord[j].index);
      ++j;
    } else {
      combine(a.coord[i].coeff, b.coord[j].coeff, a.coord[i].index);
      ++i;
      ++j;
    }
  }
  return r;
}

// To get c modulo m1 and d modulo m2, with m = m1 m2, u must be 0 modulo m1 and -1 modulo m2. For
// m = 15, u = 9, c = 1, d = 3: 1 - 18 = -17, which becomes -2. Equal inputs return c as it is, not
// reduced.
gen crt_combine_gen(const gen& m, const gen& u, const gen& c, const gen& d) {
  if (gen_equal(c, d)) return c;
  if (m.type == _BIGINT && u.type == _BIGINT && gen_is_plain_integer(c) && gen_is_plain_integer(d)) {
    mpz_holder r(c), diff(d), q;
    mpz_sub(diff.z, r.z, diff.z);            // c - d
    mpz_addmul(r.z, diff.z, gen_mpz(u));     // c + (c - d) u
    mpz_fdiv_r(q.z, r.z, gen_mpz(m));        // [0, m)
    mpz_sub(r.z, gen_mpz(m), q.z);
    // r now holds m - q. When that is not larger than q, the negative representative is taken: for
    // m = 15 and q = 13, r is 2 and q becomes -2.
    if (mpz_cmp(r.z, q.z) <= 0) mpz_sub(q.z, q.z, gen_mpz(m));
    return gen_from_mpz_narrowed(q.z);
  }
  return gen_smod(gen_add(gen_mul(u, gen_sub(c, d)), c), m);
}

// Comparing the machine integers first saves the conversions and the modular work when the images
// agree.
gen crt_combine_gen_int64(const gen& m, const gen& u, std::int64_t c, std::int64_t d) {
  if (c == d) return gen_from_int64(c);
  return crt_combine_gen(m, u, gen_from_int64(c), gen_from_int64(d));
}

void int64_terms_reduce_mod(const std::vector<int64_term32>& a, std::vector<int64_term32>& out, int m) {
  std::vector<int64_term32> r;
  r.reserve(a.size());
  for (const int64_term32& t : a) {
    // The remainder keeps the sign of the coefficient: -7 modulo 5 gives -2, not 3.
    const std::int64_t c = t.coeff % m;
    if (c) r.push_back(int64_term32{c, t.word});
  }
  out.swap(r);
}

void int_terms_mul_map(const std::vector<int_term32>& a, const std::vector<int_term32>& b,
                       std::vector<int_term32>& out, int m) {
  int_mul32(a, b, out, m);
}

// The words are copied unchanged, so the result must be unpacked with the radices that packed a.
void int64_terms_to_packed32(const std::vector<int64_term32>& a, std::vector<packed_term32>& out) {
  out.clear();
  out.reserve(a.size());
  for (const int64_term32& t : a) out.emplace_back(gen_from_int64(t.coeff), t.word);
}

}  // namespace zarn
