// Division of packed term lists, recursive in the first packed variable.
//
// The dividend's terms are sorted into one table per power of x1 (the top
// digit of the packed word); the powers are eliminated from the highest
// down, and each leading-coefficient division is itself a packed division
// on the lower digits of the same words. Subtracting Qk*B touches only the
// entries it changes and never re-sorts the whole remainder: the words of
// one power are sorted only when that power is eliminated (or, below the
// divisor's degree, read into the remainder).
#include "poly/poly_div_packed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "values/numbers.h"

namespace zarn {

namespace {

template <class Word>
int log2_of_place(Word place) {
  int s = 0;
  while (place > 1) {
    place >>= 1;
    ++s;
  }
  return s;
}

// Every digit of word t is at least the matching digit of word beta. The
// digits are the bit fields between consecutive place values.
template <class Word>
bool packed_digits_ge(Word t, Word beta, const std::vector<Word>& place) {
  for (std::size_t i = 0; i < place.size(); ++i) {
    const Word low = place[i];
    const Word high = i ? place[i - 1] : Word(0);
    Word dt = t / low, db = beta / low;
    if (high) {
      const Word radix = high / low;
      dt %= radix;
      db %= radix;
    }
    if (dt < db) return false;
  }
  return true;
}

// Coefficient steps of the two kinds of instances. Modular: products of
// residues below 46340 and a sum fit 32 bits; computed on 64 bits anyway.
// Exact: overflow of the 64-bit coefficients is detected and makes the
// division fail, so that the caller takes its general route.
template <class Coeff>
bool coeff_multiply_add(Coeff acc, Coeff u, Coeff nc, int m, Coeff& out) {
  if (m) {
    out = static_cast<Coeff>((static_cast<std::int64_t>(acc) + static_cast<std::int64_t>(u) * nc) % m);
    return true;
  }
  Coeff prod;
  if (__builtin_mul_overflow(u, nc, &prod)) return false;
  return !__builtin_add_overflow(acc, prod, &out);
}

template <class Coeff>
Coeff invmod_coeff(Coeff c, int m);
template <>
std::int32_t invmod_coeff<std::int32_t>(std::int32_t c, int m) {
  return int_invmod(c, m);
}
template <>
std::int64_t invmod_coeff<std::int64_t>(std::int64_t c, int m) {
  return int64_invmod(c, m);
}

template <class Coeff>
Coeff modular_quotient(Coeff coeff, Coeff inverse, int m) {
  return static_cast<Coeff>(int_smod(static_cast<int>((static_cast<std::int64_t>(coeff) * inverse) % m), m));
}

// Open-addressing table from packed words to coefficients (no node per
// entry): the remainder of the multi-term division.
template <class Word, class Coeff>
class packed_remainder {
 public:
  explicit packed_remainder(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < 2 * expected) capacity <<= 1;
    resize(capacity);
  }
  // The coefficient of w, created as 0 when absent (added says so).
  Coeff& slot(Word w, bool& added) {
    if (2 * (count_ + 1) > keys_.size()) grow();
    std::size_t i = index_of(w);
    added = !used_[i];
    if (added) {
      used_[i] = 1;
      keys_[i] = w;
      values_[i] = 0;
      ++count_;
    }
    return values_[i];
  }
  Coeff value(Word w) const {
    const std::size_t i = index_of(w);
    return used_[i] ? values_[i] : Coeff(0);
  }

 private:
  std::size_t index_of(Word w) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t i = static_cast<std::size_t>((static_cast<std::uint64_t>(w) * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
    while (used_[i] && keys_[i] != w) i = (i + 1) & mask;
    return i;
  }
  void resize(std::size_t capacity) {
    keys_.assign(capacity, Word(0));
    values_.assign(capacity, Coeff(0));
    used_.assign(capacity, 0);
  }
  void grow() {
    std::vector<Word> keys = std::move(keys_);
    std::vector<Coeff> values = std::move(values_);
    std::vector<char> used = std::move(used_);
    resize(keys.size() * 2);
    count_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (used[i]) {
        bool added;
        slot(keys[i], added) = values[i];
      }
  }
  std::vector<Word> keys_;
  std::vector<Coeff> values_;
  std::vector<char> used_;
  std::size_t count_ = 0;
};

template <class Term, class Word, class Coeff>
int divrem_impl(const std::vector<Term>& A, const std::vector<Term>& B, std::vector<Term>& Q, std::vector<Term>& R,
                const std::vector<Word>& place, int m, double bound, bool allow_inexact) {
  Q.clear();
  if (A.empty()) {
    R.clear();
    return 1;
  }
  if (B.empty()) {
    R = A;
    return 1;
  }
  const int s = log2_of_place(place.front());
  auto digit = [s](Word w) { return static_cast<int>(w >> s); };
  const int dB = digit(B.front().word), dA = digit(A.front().word);
  if (dA < dB) {
    R = A;
    return 1;
  }
  const Word base = static_cast<Word>(static_cast<Word>(dB) << s);
  Coeff c = B.front().coeff;
  if (m) c = invmod_coeff<Coeff>(c, m);

  auto quotient_of = [&](Coeff coeff, Coeff& q) -> int {
    if (m) {
      q = modular_quotient<Coeff>(coeff, c, m);
      return 1;
    }
    q = coeff / c;
    if (bound != 0.0 && std::fabs(static_cast<double>(q)) > bound) return -1;
    if (!allow_inexact && coeff % c != 0) return 0;
    return 1;
  };

  if (B.size() == 1) {
    const Word beta = B.front().word;
    for (std::size_t k = 0; k < A.size(); ++k) {
      const Term& t = A[k];
      if (t.word < base) {
        R.insert(R.end(), A.begin() + static_cast<std::ptrdiff_t>(k), A.end());
        return 1;
      }
      // A term is divisible by the divisor's monomial when every exponent
      // digit is at least the divisor's: comparing the words alone would
      // take x2^2 for a multiple of x2*x3^2.
      if (t.word < beta || !packed_digits_ge<Word>(t.word, beta, place)) return 0;
      Coeff q;
      const int status = quotient_of(t.coeff, q);
      if (status != 1) return status;
      Q.push_back(Term{q, static_cast<Word>(t.word - beta)});
    }
    return 1;
  }

  // The remainder: one open-addressing table of words, and per power of x1
  // the list of words entered with that power (a word whose coefficient
  // went back to 0 stays listed with 0, which reads as absent).
  packed_remainder<Word, Coeff> rem(A.size() * 2 + B.size() * 4);
  std::vector<std::vector<Word>> listed(static_cast<std::size_t>(dA) + 1);
  std::vector<Term> lcB;
  for (const Term& t : B) {
    if (t.word < base) break;
    lcB.push_back(Term{t.coeff, static_cast<Word>(t.word - base)});
  }
  for (const Term& t : A) {
    bool added;
    rem.slot(t.word, added) = t.coeff;
    if (added) listed[static_cast<std::size_t>(digit(t.word))].push_back(t.word);
  }
  const std::vector<Word> lower(place.begin() + 1, place.end());
  std::vector<Term> f, Qk, Rk;
  // The entries of power k with a non-zero coefficient, by decreasing word.
  auto take_power = [&](int k, Word top, std::vector<Term>& out) {
    std::vector<Word>& words = listed[static_cast<std::size_t>(k)];
    std::sort(words.begin(), words.end(), std::greater<Word>());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (Word w : words) {
      const Coeff c = rem.value(w);
      if (c != 0) out.push_back(Term{c, static_cast<Word>(w - top)});
    }
  };
  for (int k = dA; k >= dB; --k) {
    if (listed[static_cast<std::size_t>(k)].empty()) continue;
    f.clear();
    const Word top = static_cast<Word>(static_cast<Word>(k) << s);
    take_power(k, top, f);
    listed[static_cast<std::size_t>(k)].clear();
    if (f.empty()) continue;
    const Word sh = static_cast<Word>(static_cast<Word>(k - dB) << s);
    if (place.size() == 1) {
      if (lcB.size() != 1 || f.size() != 1) return 0;
      Coeff q;
      const int status = quotient_of(f.front().coeff, q);
      if (status != 1) return status;
      Qk.assign(1, Term{q, static_cast<Word>(sh + f.front().word)});
    } else {
      Rk.clear();
      const int status = divrem_impl<Term, Word, Coeff>(f, lcB, Qk, Rk, lower, m, bound, allow_inexact);
      if (status != 1) return status;
      if (!Rk.empty()) return 0;
      for (Term& u : Qk) u.word = static_cast<Word>(u.word + sh);
    }
    Q.insert(Q.end(), Qk.begin(), Qk.end());
    for (const Term& t : B) {
      const Coeff nc = static_cast<Coeff>(-t.coeff);
      for (const Term& u : Qk) {
        const Word e = static_cast<Word>(t.word + u.word);
        const int de = digit(e);
        if (de >= k) continue;  // the terms of power k cancel by construction
        bool added;
        Coeff& slot = rem.slot(e, added);
        if (!coeff_multiply_add<Coeff>(slot, u.coeff, nc, m, slot)) return 0;
        if (added) listed[static_cast<std::size_t>(de)].push_back(e);
      }
    }
  }
  for (int j = dB - 1; j >= 0; --j) take_power(j, Word(0), R);
  // Each power's words are already decreasing, and the powers decrease.
  return 1;
}

}  // namespace

int packed_divrem(const std::vector<int_term32>& A, const std::vector<int_term32>& B, std::vector<int_term32>& Q,
                  std::vector<int_term32>& R, const place_values32& place, int m, double bound, bool allow_inexact) {
  return divrem_impl<int_term32, std::uint32_t, std::int32_t>(A, B, Q, R, place, m, bound, allow_inexact);
}
int packed_divrem(const std::vector<int_term64>& A, const std::vector<int_term64>& B, std::vector<int_term64>& Q,
                  std::vector<int_term64>& R, const place_values64& place, int m, double bound, bool allow_inexact) {
  return divrem_impl<int_term64, std::uint64_t, std::int32_t>(A, B, Q, R, place, m, bound, allow_inexact);
}
int packed_divrem(const std::vector<int64_term32>& A, const std::vector<int64_term32>& B,
                  std::vector<int64_term32>& Q, std::vector<int64_term32>& R, const place_values32& place, int m,
                  double bound, bool allow_inexact) {
  return divrem_impl<int64_term32, std::uint32_t, std::int64_t>(A, B, Q, R, place, m, bound, allow_inexact);
}
int packed_divrem(const std::vector<int64_term64>& A, const std::vector<int64_term64>& B,
                  std::vector<int64_term64>& Q, std::vector<int64_term64>& R, const place_values64& place, int m,
                  double bound, bool allow_inexact) {
  return divrem_impl<int64_term64, std::uint64_t, std::int64_t>(A, B, Q, R, place, m, bound, allow_inexact);
}

}  // namespace zarn
