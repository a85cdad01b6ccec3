// Packing polynomes into term lists of machine words and back.
#include "poly/poly_packed.h"

#include <limits>

#include "arith/modular.h"
#include "values/bigint.h"
#include "values/construct.h"

namespace zarn {

// Folds each exponent vector into a mixed-radix word by Horner's rule and peels the digits off
// again from the last variable to the first, so both directions need the same radices. Shared
// templates, chosen by coefficient kind, do the packing, and two more do the unpacking, term by
// term or relative to the previous word. The exported functions fix the record, the word width and
// the coefficient conversion. The int64 packer takes big coefficients through the GMP conversions
// at the end.
std::uint32_t pack_exponent32(const index_m& e, const radix_vector& radices) {
  std::uint32_t acc = 0;
  const int* v = e.begin();
  for (std::size_t i = 0; i < radices.size(); ++i)
    acc = acc * static_cast<std::uint32_t>(radices[i]) + static_cast<std::uint32_t>(v[i]);
  return acc;
}

// With radices {4, 5} the exponents (2, 3) give 2 * 5 + 3 = 13. An exponent that reaches its radix
// carries into the digit before it: (0, 5) gives 5, the same word as (1, 0), so the bounds must
// hold before the call.
std::uint64_t pack_exponent64(const index_m& e, const radix_vector& radices) {
  std::uint64_t acc = 0;
  const int* v = e.begin();
  for (std::size_t i = 0; i < radices.size(); ++i)
    acc = acc * static_cast<std::uint64_t>(static_cast<std::uint32_t>(radices[i])) + static_cast<std::uint32_t>(v[i]);
  return acc;
}

namespace {

// Digits come off in the reverse order of packing: with radices {4, 5}, 13 % 5 = 3, then 13 / 5 =
// 2 and 2 % 4 = 2, hence (2, 3). A radix of 0 would divide by zero.
template <class Word>
void unpack_exponent(Word u, const radix_vector& radices, index_t& e) {
  e.resize(radices.size());
  for (std::size_t i = radices.size(); i-- > 0;) {
    const Word r = static_cast<Word>(static_cast<std::uint32_t>(radices[i]));
    e[i] = static_cast<int>(u % r);
    u /= r;
  }
}

// Complete unpacking of every term, in list order; with SkipZero the terms
// whose machine coefficient is 0 are left out.
template <class Term, class Word, bool SkipZero = false, class MakeCoeff>
void unpack_complete(const std::vector<Term>& terms, const radix_vector& radices, polynome& out, MakeCoeff make) {
  out.dim = static_cast<int>(radices.size());
  out.coord.clear();
  out.coord.reserve(terms.size());
  index_m_block_builder exponents;
  index_t e;
  for (const Term& t : terms) {
    if constexpr (SkipZero) {
      // pack_int_terms keeps residues of 0, so they are dropped here before they become polynome
      // terms.
      if (t.coeff == 0) continue;
    }
    unpack_exponent<Word>(t.word, radices, e);
    out.coord.emplace_back(make(t), exponents.make(e));
  }
}

// Incremental unpacking of a list sorted by decreasing word: when only the
// last digit went down, it alone is updated.
template <class Term, class Word, class MakeCoeff>
void unpack_incremental(const std::vector<Term>& terms, const radix_vector& radices, polynome& out, MakeCoeff make) {
  out.dim = static_cast<int>(radices.size());
  out.coord.clear();
  out.coord.reserve(terms.size());
  index_m_block_builder exponents;
  // The unpacker starts from the largest word, so the first term is unpacked in full. With radices
  // {4, 5}, going from 13 to 11 lowers just the last digit from 3 to 1, while going on to 9
  // borrows from the digit before and takes the full path to (1, 4).
  sorted_word_unpacker<Word> unpack(radices);
  for (const Term& t : terms) out.coord.emplace_back(make(t), exponents.make(unpack(t.word)));
}

template <class Term, class Word, class PackWord>
void pack_gen_terms(const polynome& p, const radix_vector& radices, std::vector<Term>& out, PackWord pack) {
  out.clear();
  out.reserve(p.coord.size());
  for (const monomial& m : p.coord) out.emplace_back(m.coeff, pack(m.index, radices));
}

// max_abs covers the whole list when the result is true; after a refusal it covers just the terms
// packed so far.
template <class Term, class PackWord>
bool pack_int64_terms(const polynome& p, const radix_vector& radices, std::vector<Term>& out, std::uint64_t& max_abs,
                      PackWord pack) {
  out.clear();
  out.reserve(p.coord.size());
  max_abs = 0;
  mpz_holder tmp;
  for (const monomial& m : p.coord) {
    std::int64_t c;
    // An immediate int needs no size check. The bit size of a GMP integer ignores the sign, so 62
    // bits admit magnitudes up to 2^62 - 1, which is what bigint_to_int64 can rebuild.
    if (m.coeff.type == _SMALLINT_) {
      c = m.coeff.val;
    } else if (m.coeff.type == _BIGINT && mpz_sizeinbase(gen_mpz(m.coeff), 2) <= 62) {
      bigint_to_int64(gen_mpz(m.coeff), tmp.z, c);
    } else {
      return false;
    }
    const std::uint64_t a = c < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
    if (a > max_abs) max_abs = a;
    out.push_back(Term{c, pack(m.index, radices)});
  }
  return true;
}

// With m = 7 the coefficient 14 has residue 0 and is still pushed, so a successful call yields one
// record per term of p, in p's order.
template <class Term, class PackWord>
bool pack_int_terms(const polynome& p, const radix_vector& radices, std::vector<Term>& out, int m, PackWord pack) {
  out.clear();
  out.reserve(p.coord.size());
  const gen modulus(m);
  for (const monomial& t : p.coord) {
    const gen r = gen_smod(t.coeff, modulus);
    if (r.type != _SMALLINT_) return false;
    out.push_back(Term{r.val, pack(t.index, radices)});
  }
  return true;
}

}  // namespace

void unpack_exponent32(std::uint32_t u, const radix_vector& radices, index_t& e) { unpack_exponent(u, radices, e); }
void unpack_exponent64(std::uint64_t u, const radix_vector& radices, index_t& e) { unpack_exponent(u, radices, e); }

void to_packed32(const polynome& p, const radix_vector& radices, std::vector<packed_term32>& out) {
  pack_gen_terms<packed_term32, std::uint32_t>(p, radices, out, pack_exponent32);
}
void to_packed64(const polynome& p, const radix_vector& radices, std::vector<packed_term64>& out) {
  pack_gen_terms<packed_term64, std::uint64_t>(p, radices, out, pack_exponent64);
}
bool to_int64_terms32(const polynome& p, const radix_vector& radices, std::vector<int64_term32>& out,
                      std::uint64_t& max_abs) {
  return pack_int64_terms(p, radices, out, max_abs, pack_exponent32);
}
bool to_int64_terms64(const polynome& p, const radix_vector& radices, std::vector<int64_term64>& out,
                      std::uint64_t& max_abs) {
  return pack_int64_terms(p, radices, out, max_abs, pack_exponent64);
}
bool to_double_terms32(const polynome& p, const radix_vector& radices, std::vector<double_term32>& out) {
  out.clear();
  out.reserve(p.coord.size());
  for (const monomial& m : p.coord) {
    // Integer coefficients are refused too, not converted, so a polynome of mixed kinds fails
    // here.
    if (m.coeff.type != _DOUBLE_) return false;
    out.push_back(double_term32{m.coeff.dbl, pack_exponent32(m.index, radices)});
  }
  return true;
}
bool to_int_terms32(const polynome& p, const radix_vector& radices, std::vector<int_term32>& out, int m) {
  return pack_int_terms(p, radices, out, m, pack_exponent32);
}
bool to_int_terms64(const polynome& p, const radix_vector& radices, std::vector<int_term64>& out, int m) {
  return pack_int_terms(p, radices, out, m, pack_exponent64);
}

void from_packed32(const std::vector<packed_term32>& terms, const radix_vector& radices, polynome& out) {
  unpack_complete<packed_term32, std::uint32_t>(terms, radices, out, [](const packed_term32& t) { return t.coeff; });
}
void from_packed64(const std::vector<packed_term64>& terms, const radix_vector& radices, polynome& out) {
  unpack_complete<packed_term64, std::uint64_t>(terms, radices, out, [](const packed_term64& t) { return t.coeff; });
}
void from_packed32_sorted(const std::vector<packed_term32>& terms, const radix_vector& radices, polynome& out) {
  unpack_incremental<packed_term32, std::uint32_t>(terms, radices, out,
                                                   [](const packed_term32& t) { return t.coeff; });
}
void from_packed64_sorted(const std::vector<packed_term64>& terms, const radix_vector& radices, polynome& out) {
  unpack_incremental<packed_term64, std::uint64_t>(terms, radices, out,
                                                   [](const packed_term64& t) { return t.coeff; });
}
void from_double_terms32(const std::vector<double_term32>& terms, const radix_vector& radices, polynome& out) {
  unpack_incremental<double_term32, std::uint32_t>(terms, radices, out,
                                                   [](const double_term32& t) { return gen(t.coeff); });
}
// No zero is filtered on this path: a coefficient of 0 in the list would become a term of out.
void from_int64_terms32(const std::vector<int64_term32>& terms, const radix_vector& radices, polynome& out) {
  unpack_incremental<int64_term32, std::uint32_t>(terms, radices, out,
                                                  [](const int64_term32& t) { return gen_from_int64(t.coeff); });
}
void from_int64_terms64(const std::vector<int64_term64>& terms, const radix_vector& radices, polynome& out) {
  unpack_incremental<int64_term64, std::uint64_t>(terms, radices, out,
                                                  [](const int64_term64& t) { return gen_from_int64(t.coeff); });
}
void from_int_terms32(const std::vector<int_term32>& terms, const radix_vector& radices, polynome& out) {
  unpack_complete<int_term32, std::uint32_t, true>(terms, radices, out,
                                                   [](const int_term32& t) { return gen(t.coeff); });
}
void from_int_terms64(const std::vector<int_term64>& terms, const radix_vector& radices, polynome& out) {
  unpack_complete<int_term64, std::uint64_t, true>(terms, radices, out,
                                                   [](const int_term64& t) { return gen(t.coeff); });
}

void bigint_from_int64(std::int64_t x, mpz_t out) {
  if (x >= -2147483647LL - 1 && x <= 2147483647LL) {
    mpz_set_si(out, static_cast<long>(x));
    return;
  }
  // Negating on the unsigned type gives even -2^63 its magnitude, 2^63. The two halves are fed in
  // separately because unsigned long may have just 32 bits: x = -(2^32 + 7) gives the halves 1 and
  // 7, then 1 * 2^32 + 7, negated last.
  const std::uint64_t magnitude = x < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
  mpz_set_ui(out, static_cast<unsigned long>(magnitude >> 32));
  mpz_mul_2exp(out, out, 32);
  mpz_add_ui(out, out, static_cast<unsigned long>(magnitude & 0xFFFFFFFFu));
  if (x < 0) mpz_neg(out, out);
}

void bigint_to_int64(mpz_t x, mpz_t tmp, std::int64_t& out) {
  const bool negative = mpz_sgn(x) < 0;
  if (negative) mpz_neg(x, x);
  // The magnitude is cut into bits 31 to 61 and bits 0 to 30, so each part fits one limb even of
  // 32 bits. For 2^31 + 5, high is 1 and low is 5. Higher bits are masked away, hence the limit of
  // 62 bits on x.
  mpz_tdiv_q_2exp(tmp, x, 31);
  const std::uint64_t high = mpz_getlimbn(tmp, 0) & 0x7FFFFFFFu;
  mpz_tdiv_r_2exp(tmp, x, 31);
  const std::uint64_t low = mpz_getlimbn(tmp, 0);
  const std::uint64_t magnitude = (high << 31) + low;
  // pack_int64_terms passes the coefficient's own integer, so its sign must be back before
  // returning.
  if (negative) mpz_neg(x, x);
  out = negative ? static_cast<std::int64_t>(std::uint64_t(0) - magnitude) : static_cast<std::int64_t>(magnitude);
}

bool gen_to_int64(const gen& g, std::int64_t& out) {
  if (g.type == _SMALLINT_) {
    out = g.val;
    return true;
  }
  // 63 bits mean a magnitude of at most 2^63 - 1, which fits the result with either sign.
  if (g.type != _BIGINT || mpz_sizeinbase(gen_mpz(g), 2) > 63) return false;
  mpz_srcptr z = gen_mpz(g);
  // The limb comes without the sign and, at 64 bits wide, holds the whole magnitude; the sign is
  // put back by unsigned negation.
  const std::uint64_t magnitude = mpz_getlimbn(z, 0);
  out = mpz_sgn(z) < 0 ? static_cast<std::int64_t>(std::uint64_t(0) - magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

}  // namespace zarn
