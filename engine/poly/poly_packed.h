// Packed exponents and term lists: every exponent vector of a polynome
// becomes one unsigned machine word (first variable most significant, so a
// decreasing word is the plex order), and every term a small record of a
// coefficient and that word. Packing is additive while every sum of
// exponents stays below its radix: the word of a product term is the sum
// of the two words.
#pragma once

#include <gmp.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "poly/polynome.h"
#include "values/gen.h"

namespace zarn {

// One radix per variable: the exclusive bound of every exponent that is
// packed or produced; the caller makes sure their product fits the word.
using radix_vector = std::vector<int>;

struct packed_term32 {
  gen coeff;
  std::uint32_t word;
  packed_term32(const gen& c, std::uint32_t w) : coeff(c), word(w) {}
  packed_term32(gen&& c, std::uint32_t w) : coeff(std::move(c)), word(w) {}
};
struct packed_term64 {
  gen coeff;
  std::uint64_t word = 0;
  packed_term64() = default;
  packed_term64(const gen& c, std::uint64_t w) : coeff(c), word(w) {}
  packed_term64(gen&& c, std::uint64_t w) : coeff(std::move(c)), word(w) {}
};
struct int64_term32 {
  std::int64_t coeff;
  std::uint32_t word;
};
struct int64_term64 {
  std::int64_t coeff;
  std::uint64_t word;
};
struct double_term32 {
  double coeff;
  std::uint32_t word;
};
struct int_term32 {
  std::int32_t coeff;
  std::uint32_t word;
};
struct int_term64 {
  std::int32_t coeff;
  std::uint64_t word;
};

// acc = acc * radix_i + e_i over the variables, in the word's arithmetic.
std::uint32_t pack_exponent32(const index_m& e, const radix_vector& radices);
std::uint64_t pack_exponent64(const index_m& e, const radix_vector& radices);
// e_i = u mod radix_i, u = u div radix_i from the last variable down.
void unpack_exponent32(std::uint32_t u, const radix_vector& radices, index_t& e);
void unpack_exponent64(std::uint64_t u, const radix_vector& radices, index_t& e);

// The exponent vectors of the words of a list sorted by strictly
// decreasing word, one after the other: when only the last digit went down,
// it alone is updated.
template <class Word>
class sorted_word_unpacker {
 public:
  explicit sorted_word_unpacker(const radix_vector& radices) : radices_(radices), e_(radices.size(), 0) {}
  const index_t& operator()(Word d) {
    const std::size_t dim = e_.size();
    if (dim > 0) {
      const Word last = static_cast<Word>(static_cast<std::uint32_t>(e_[dim - 1]));
      if (previous_ < static_cast<Word>(d + last))
        e_[dim - 1] = static_cast<int>(last - (previous_ - d));
      else
        unpack_exponent_word(d, radices_, e_);
    }
    previous_ = d;
    return e_;
  }

 private:
  static void unpack_exponent_word(std::uint32_t u, const radix_vector& r, index_t& e) { unpack_exponent32(u, r, e); }
  static void unpack_exponent_word(std::uint64_t u, const radix_vector& r, index_t& e) { unpack_exponent64(u, r, e); }
  const radix_vector& radices_;
  index_t e_;
  Word previous_ = std::numeric_limits<Word>::max();
};

// Packers: the list is cleared and reserved, the terms visited in p's
// order. The checked ones return false at the first coefficient they
// refuse, leaving what they packed so far.
void to_packed32(const polynome& p, const radix_vector& radices, std::vector<packed_term32>& out);
void to_packed64(const polynome& p, const radix_vector& radices, std::vector<packed_term64>& out);
// Integer coefficients of at most 62 bits; max_abs gets the largest |c|.
bool to_int64_terms32(const polynome& p, const radix_vector& radices, std::vector<int64_term32>& out,
                      std::uint64_t& max_abs);
bool to_int64_terms64(const polynome& p, const radix_vector& radices, std::vector<int64_term64>& out,
                      std::uint64_t& max_abs);
// Double coefficients only.
bool to_double_terms32(const polynome& p, const radix_vector& radices, std::vector<double_term32>& out);
// gen_smod(c, m) must be an immediate int (kept even when it is 0).
bool to_int_terms32(const polynome& p, const radix_vector& radices, std::vector<int_term32>& out, int m);
bool to_int_terms64(const polynome& p, const radix_vector& radices, std::vector<int_term64>& out, int m);

// Unpackers: out's dim becomes the number of radices and its terms are
// replaced, in list order; its orders are kept. The int_term unpackers
// (machine residues) leave out the terms whose coefficient is 0. The incremental ones serve
// lists sorted by decreasing word and unpack only the last digit when only
// it changed.
void from_packed32(const std::vector<packed_term32>& terms, const radix_vector& radices, polynome& out);
void from_packed64(const std::vector<packed_term64>& terms, const radix_vector& radices, polynome& out);
void from_packed32_sorted(const std::vector<packed_term32>& terms, const radix_vector& radices, polynome& out);
void from_packed64_sorted(const std::vector<packed_term64>& terms, const radix_vector& radices, polynome& out);
void from_double_terms32(const std::vector<double_term32>& terms, const radix_vector& radices, polynome& out);
void from_int64_terms32(const std::vector<int64_term32>& terms, const radix_vector& radices, polynome& out);
void from_int64_terms64(const std::vector<int64_term64>& terms, const radix_vector& radices, polynome& out);
void from_int_terms32(const std::vector<int_term32>& terms, const radix_vector& radices, polynome& out);
void from_int_terms64(const std::vector<int_term64>& terms, const radix_vector& radices, polynome& out);

// out = x (a GMP integer).
void bigint_from_int64(std::int64_t x, mpz_t out);
// The value of x (at most 62 bits) as a signed 64-bit integer; x is left
// unchanged, tmp is scratch.
void bigint_to_int64(mpz_t x, mpz_t tmp, std::int64_t& out);
// The value of an integer gen when it fits a signed 64-bit integer.
bool gen_to_int64(const gen& g, std::int64_t& out);

}  // namespace zarn
