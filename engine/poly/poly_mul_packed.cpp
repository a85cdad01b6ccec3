// Products and sums of packed term lists.
//
// Every product runs through one driver that pairs each term of a (in list
// order) with the terms of b and accumulates per product word, in one of
// two ways:
// - dense accumulation: the product words are cut into chunks of
//   consecutive words, processed from the highest chunk down; per term of a
//   a cursor into b (sorted by increasing word) remembers how far the pairs
//   got, so every pair is visited once and each chunk is emitted in
//   decreasing order without sorting. Where a term's pairs start in a chunk
//   is found by a walk down from its cursor, or, when a is sorted by
//   decreasing word and the chunks hold many pairs, by one sweep over b per
//   chunk. Empty stretches of words are skipped: the next chunk starts at
//   the largest word still to come.
// - hashed accumulation, for products whose words are too spread for
//   chunks: one table entry per product word, sorted at the end.
// Both visit the pairs of one product word in the order of a's terms, the
// order of the plain double loop, so the order-sensitive kinds (doubles,
// truncating remainders after each step) give the same coefficients.
//
// Accumulators: machine-word kinds wrap (unsigned arithmetic); gen lists
// whose coefficients all fit 63-bit integers accumulate exactly in fixed
// one-, two- or three-word integers (chosen by the bound ma * mb * min(na,
// nb)) and make one gen per output term; other integer lists use GMP's
// in-place multiply-add; anything else gen products and in-place sums.
// The gen-making policies hand each term to a sink: a packed list, or the
// monomials of a polynome built as the terms come (in decreasing order, so
// no packed list of the result is made).
#include "poly/poly_mul_packed.h"

#include <algorithm>
#include <type_traits>
#include <unordered_map>

#include "arith/add.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Bytes of accumulators per chunk of the dense method: half of a
// second-level cache of 512 KiB. Measured with f*(f+1), f=(1+x+y+z+t)^20:
// 16 KiB chunks were 10% slower, 128 KiB to 1 MiB alike.
constexpr std::size_t dense_chunk_bytes = 262144;
// The dense method is taken while (|a| + chunk) * chunks, its overhead,
// stays below this many times the number of pairs.
constexpr double dense_overhead_ratio = 4.0;

using u64 = std::uint64_t;
using u128 = unsigned __int128;
using i128 = __int128;

// b sorted by increasing word: as two parallel arrays, or each word beside
// its coefficient. Measured with f*(f+1), f=(1+x+y+z+t)^N: the pairs make
// the 128-bit accumulation of N=20 a third faster, the parallel arrays the
// 64-bit one of N=10 a tenth faster.
template <class Word, class C>
struct word_coeff {
  Word word;
  C coeff;
};

template <class Word, class C, bool Interleaved>
struct ascending_terms;

template <class Word, class C>
struct ascending_terms<Word, C, false> {
  std::vector<Word> words;
  std::vector<C> coeffs;
  struct view {
    const Word* w;
    const C* c;
    Word word(std::size_t k) const { return w[k]; }
    const C& coeff(std::size_t k) const { return c[k]; }
  };
  std::size_t size() const { return words.size(); }
  void reserve(std::size_t n) {
    words.reserve(n);
    coeffs.reserve(n);
  }
  void push(Word w, C c) {
    words.push_back(w);
    coeffs.push_back(std::move(c));
  }
  view get_view() const { return view{words.data(), coeffs.data()}; }
};

template <class Word, class C>
struct ascending_terms<Word, C, true> {
  std::vector<word_coeff<Word, C>> terms;
  struct view {
    const word_coeff<Word, C>* t;
    Word word(std::size_t k) const { return t[k].word; }
    const C& coeff(std::size_t k) const { return t[k].coeff; }
  };
  std::size_t size() const { return terms.size(); }
  void reserve(std::size_t n) { terms.reserve(n); }
  void push(Word w, C c) { terms.push_back(word_coeff<Word, C>{w, std::move(c)}); }
  view get_view() const { return view{terms.data()}; }
};

// The layout for a policy: pairs for the accumulators wider than a word
// with machine coefficients.
template <class Policy>
constexpr bool interleaved_for =
    sizeof(typename Policy::acc_t) > sizeof(std::uint64_t) && std::is_trivially_copyable<typename Policy::coeff_b>::value;

template <class Word, class C, bool Interleaved, class Term, class Get>
ascending_terms<Word, C, Interleaved> sort_ascending(const std::vector<Term>& b, Get get) {
  std::vector<std::size_t> order(b.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  bool ascending = true, descending = true;
  for (std::size_t k = 1; k < b.size(); ++k) {
    if (b[k - 1].word > b[k].word) ascending = false;
    if (b[k - 1].word < b[k].word) descending = false;
  }
  if (descending && !ascending)
    std::reverse(order.begin(), order.end());
  else if (!ascending)
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return b[x].word < b[y].word; });
  ascending_terms<Word, C, Interleaved> r;
  r.reserve(b.size());
  for (std::size_t k : order) r.push(b[k].word, get(k));
  return r;
}

// The product driver. A policy supplies:
//   acc_t, coeff_a, coeff_b; static constexpr bool tracks_first;
//   acc_t zero() const;
//   void first(acc_t&, const coeff_a&, const coeff_b&);   (tracks_first)
//   void step(acc_t&, const coeff_a&, const coeff_b&);
//   void emit(acc_t&, Word);  appends when non-zero, then resets to zero.
template <class Word, class Policy, bool Interleaved>
void product_driver(const std::vector<Word>& aw, const std::vector<typename Policy::coeff_a>& ac,
                    const ascending_terms<Word, typename Policy::coeff_b, Interleaved>& b, Policy& pol) {
  using acc_t = typename Policy::acc_t;
  using coeff_a = typename Policy::coeff_a;
  using coeff_a_ref = std::conditional_t<std::is_trivially_copyable<coeff_a>::value, const coeff_a, const coeff_a&>;
  const std::size_t na = aw.size(), nb = b.size();
  if (na == 0 || nb == 0) return;
  const auto bt = b.get_view();
  const Word min_a = *std::min_element(aw.begin(), aw.end());
  const Word max_a = *std::max_element(aw.begin(), aw.end());
  const Word lo_total = static_cast<Word>(min_a + bt.word(0));
  const Word hi_total = static_cast<Word>(max_a + bt.word(nb - 1));
  const double span = static_cast<double>(hi_total - lo_total) + 1.0;
  // Chunks of at most dense_chunk_bytes, and no longer than the product's
  // span of words.
  const std::size_t chunk = static_cast<std::size_t>(
      std::max(64.0, std::min(span, static_cast<double>(dense_chunk_bytes / sizeof(acc_t)))));
  const double pairs = static_cast<double>(na) * static_cast<double>(nb);
  const double chunks = std::min(span / static_cast<double>(chunk) + 1.0, pairs);

  if ((static_cast<double>(na) + static_cast<double>(chunk)) * chunks <= dense_overhead_ratio * pairs + 4096.0) {
    std::vector<acc_t> dense(chunk, pol.zero());
    std::vector<unsigned char> used(Policy::tracks_first ? chunk : 0, 0);
    std::vector<std::size_t> cursor(na, nb);  // b terms below the cursor are still to pair
    // When a is sorted by decreasing word, the first b term of a's term i
    // in a chunk moves up with i: one sweep over b per chunk finds them all,
    // which is cheaper than a walk per term when chunks hold many pairs.
    const bool a_decreasing = std::is_sorted(aw.rbegin(), aw.rend());
    const bool sweep = a_decreasing && static_cast<double>(nb) * (span / static_cast<double>(chunk) + 1.0) < pairs;
    Word top = hi_total;
    for (;;) {
      const Word chunk_lo = static_cast<Word>(lo_total + ((top - lo_total) / chunk) * chunk);
      bool more = false;
      Word next_top = 0;
      std::size_t swept = 0;  // the first b term at or above the current need
      for (std::size_t i = 0; i < na; ++i) {
        std::size_t j = cursor[i];
        if (j == 0) continue;
        const Word base = aw[i];
        const Word need = chunk_lo > base ? static_cast<Word>(chunk_lo - base) : Word(0);
        const Word offset = static_cast<Word>(base - chunk_lo);  // wraps; word + offset is the slot
        // Machine-word coefficients are copied, so that the compiler keeps
        // them in a register across the stores of the hot loop.
        const coeff_a_ref ca = ac[i];
        // The pairs of this term that land in the chunk are b's terms
        // [stop, j): find stop first, then accumulate without tests.
        std::size_t stop = j;
        if (sweep) {
          while (swept < nb && bt.word(swept) < need) ++swept;
          if (swept < stop) stop = swept;
        } else {
          while (stop > 0 && bt.word(stop - 1) >= need) --stop;
        }
        if constexpr (Policy::tracks_first) {
          for (std::size_t k = stop; k < j; ++k) {
            const std::size_t slot = static_cast<Word>(bt.word(k) + offset);
            if (used[slot]) {
              pol.step(dense[slot], ca, bt.coeff(k));
            } else {
              used[slot] = 1;
              pol.first(dense[slot], ca, bt.coeff(k));
            }
          }
        } else {
          // The hot loop of every machine-word product: unrolled by four.
          acc_t* const d = dense.data();
          std::size_t k = stop;
          for (; k + 4 <= j; k += 4) {
            pol.step(d[static_cast<Word>(bt.word(k) + offset)], ca, bt.coeff(k));
            pol.step(d[static_cast<Word>(bt.word(k + 1) + offset)], ca, bt.coeff(k + 1));
            pol.step(d[static_cast<Word>(bt.word(k + 2) + offset)], ca, bt.coeff(k + 2));
            pol.step(d[static_cast<Word>(bt.word(k + 3) + offset)], ca, bt.coeff(k + 3));
          }
          for (; k < j; ++k) pol.step(d[static_cast<Word>(bt.word(k) + offset)], ca, bt.coeff(k));
        }
        j = stop;
        cursor[i] = j;
        if (j > 0) {
          const Word t = static_cast<Word>(bt.word(j - 1) + base);
          if (!more || t > next_top) next_top = t;
          more = true;
        }
      }
      if constexpr (std::is_same<acc_t, u64>::value || std::is_same<acc_t, u128>::value) {
        // Integer slots: runs of four zero slots are passed over at once
        // (most of a sparse product's chunk is zero; emit leaves a slot 0).
        std::size_t k = chunk;
        while (k > 0) {
          if (k >= 4 && (dense[k - 1] | dense[k - 2] | dense[k - 3] | dense[k - 4]) == 0) {
            k -= 4;
            continue;
          }
          --k;
          pol.emit(dense[k], static_cast<Word>(chunk_lo + k));
        }
      } else {
        for (std::size_t k = chunk; k-- > 0;) {
          if constexpr (Policy::tracks_first) {
            if (!used[k]) continue;
            used[k] = 0;
          }
          pol.emit(dense[k], static_cast<Word>(chunk_lo + k));
        }
      }
      if (!more) break;
      top = next_top;
    }
    return;
  }

  // Hashed accumulation.
  std::unordered_map<Word, std::size_t> slot_of;
  slot_of.reserve(static_cast<std::size_t>(std::min(pairs, 1048576.0)));  // grows beyond when needed
  std::vector<acc_t> accs;
  std::vector<Word> words;
  for (std::size_t i = 0; i < na; ++i) {
    const Word base = aw[i];
    const typename Policy::coeff_a& ca = ac[i];
    for (std::size_t j = 0; j < nb; ++j) {
      const Word w = static_cast<Word>(base + bt.word(j));
      auto found = slot_of.try_emplace(w, accs.size());
      if (found.second) {
        accs.push_back(pol.zero());
        words.push_back(w);
        if constexpr (Policy::tracks_first)
          pol.first(accs.back(), ca, bt.coeff(j));
        else
          pol.step(accs.back(), ca, bt.coeff(j));
      } else {
        pol.step(accs[found.first->second], ca, bt.coeff(j));
      }
    }
  }
  std::vector<std::size_t> order(words.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return words[x] > words[y]; });
  for (std::size_t k : order) pol.emit(accs[k], words[k]);
}

// ---------------------------------------------------------------------------
// Machine-word policies

// Reduced selects the truncating remainder modulo p after each step.
template <class Word, class Term, bool Reduced>
struct wrap64_policy {
  using acc_t = u64;
  using coeff_a = std::int64_t;
  using coeff_b = std::int64_t;
  static constexpr bool tracks_first = false;
  std::vector<Term>& out;
  std::int64_t p;
  acc_t zero() const { return 0; }
  void step(acc_t& c, std::int64_t a, std::int64_t b) const {
    c += static_cast<u64>(a) * static_cast<u64>(b);
    if constexpr (Reduced) c = static_cast<u64>(static_cast<std::int64_t>(c) % p);
  }
  void emit(acc_t& c, Word w) {
    if (c) out.push_back(Term{static_cast<std::int64_t>(c), w});
    c = 0;
  }
};

template <bool Reduced>
struct int32_policy {
  using acc_t = std::uint32_t;
  using coeff_a = std::int32_t;
  using coeff_b = std::int32_t;
  static constexpr bool tracks_first = false;
  std::vector<int_term32>& out;
  std::int64_t p;
  acc_t zero() const { return 0; }
  void step(acc_t& c, std::int32_t a, std::int32_t b) const {
    if constexpr (Reduced) {
      const std::int64_t s = static_cast<std::int64_t>(static_cast<std::int32_t>(c)) + static_cast<std::int64_t>(a) * b;
      c = static_cast<acc_t>(static_cast<std::int32_t>(s % p));
    } else {
      c += static_cast<acc_t>(a) * static_cast<acc_t>(b);
    }
  }
  void emit(acc_t& c, std::uint32_t w) {
    if (c) out.push_back(int_term32{static_cast<std::int32_t>(c), w});
    c = 0;
  }
};

struct double_policy {
  using acc_t = double;
  using coeff_a = double;
  using coeff_b = double;
  // 0.0 + x is x for every x but -0.0, and a zero is dropped either way.
  static constexpr bool tracks_first = false;
  std::vector<double_term32>& out;
  acc_t zero() const { return 0.0; }
  void step(acc_t& c, double a, double b) const { c += a * b; }
  void emit(acc_t& c, std::uint32_t w) {
    if (c != 0.0) out.push_back(double_term32{c, w});
    c = 0.0;
  }
};

// ---------------------------------------------------------------------------
// Exact integer accumulators for gen lists

// A signed integer of N 64-bit words (two's complement) as a gen.
gen gen_from_words(const u64* w, int n) {
  const bool negative = static_cast<std::int64_t>(w[n - 1]) < 0;
  u64 m[3];
  if (negative) {
    u64 borrow = 1;
    for (int k = 0; k < n; ++k) {
      m[k] = ~w[k] + borrow;
      borrow = borrow && m[k] == 0;
    }
  } else {
    for (int k = 0; k < n; ++k) m[k] = w[k];
  }
  int used = n;
  while (used > 0 && m[used - 1] == 0) --used;
  if (used <= 1 && m[0] <= 0x7FFFFFFFFFFFFFFFull)
    return gen_from_int64(negative ? -static_cast<std::int64_t>(m[0]) : static_cast<std::int64_t>(m[0]));
  ref_mpz* r = new ref_mpz();
  static_assert(sizeof(mp_limb_t) == sizeof(u64), "one limb per machine word");
  mp_limb_t* limbs = mpz_limbs_write(r->z, used);
  for (int k = 0; k < used; ++k) limbs[k] = m[k];
  mpz_limbs_finish(r->z, negative ? -used : used);
  return gen(_BIGINT, 0, r);
}

// Where the exact and gen policies put the product's terms: a packed
// list, or a polynome unpacked as the terms come (sorted by decreasing
// word, so each exponent vector is updated from the previous one).
template <class Term>
struct term_list_sink {
  std::vector<Term>& out;
  template <class Word>
  void push(gen&& c, Word w) {
    out.emplace_back(std::move(c), w);
  }
};

// The terms are gathered apart and given to the polynome at the end, so
// that a product that fails leaves it as it was.
template <class Word>
struct monomial_sink {
  std::vector<monomial> terms;
  sorted_word_unpacker<Word> unpack;
  index_m_block_builder exponents;
  // A product of na and nb terms has at most na * nb; room for 8 (na + nb)
  // covers the dense products (about 10 (na + nb) terms for a square in
  // four variables) without growing the list several times, and stays
  // within a few times the size of the factors.
  monomial_sink(const radix_vector& radices, std::size_t na, std::size_t nb) : unpack(radices) {
    const double pairs = static_cast<double>(na) * static_cast<double>(nb);
    terms.reserve(static_cast<std::size_t>(std::min(pairs, 8.0 * static_cast<double>(na + nb))));
  }
  void push(gen&& c, Word w) { terms.emplace_back(std::move(c), exponents.make(unpack(w))); }
  void give_to(polynome& out, const radix_vector& radices) {
    out.dim = static_cast<int>(radices.size());
    out.coord = std::move(terms);
  }
};

template <class Word, class Sink>
struct exact64_policy {
  using acc_t = u64;
  using coeff_a = std::int64_t;
  using coeff_b = std::int64_t;
  static constexpr bool tracks_first = false;
  Sink& out;
  acc_t zero() const { return 0; }
  void step(acc_t& c, std::int64_t a, std::int64_t b) const { c += static_cast<u64>(a) * static_cast<u64>(b); }
  void emit(acc_t& c, Word w) {
    if (c) out.push(gen_from_int64(static_cast<std::int64_t>(c)), w);
    c = 0;
  }
};

template <class Word, class Sink>
struct exact128_policy {
  using acc_t = u128;
  using coeff_a = std::int64_t;
  using coeff_b = std::int64_t;
  static constexpr bool tracks_first = false;
  Sink& out;
  acc_t zero() const { return 0; }
  void step(acc_t& c, std::int64_t a, std::int64_t b) const {
    c += static_cast<u128>(static_cast<i128>(a) * static_cast<i128>(b));
  }
  void emit(acc_t& c, Word w) {
    if (c) {
      const u64 words[2] = {static_cast<u64>(c), static_cast<u64>(c >> 64)};
      out.push(gen_from_words(words, 2), w);
    }
    c = 0;
  }
};

struct u192 {
  u64 w[3];
};

template <class Word, class Sink>
struct exact192_policy {
  using acc_t = u192;
  using coeff_a = std::int64_t;
  using coeff_b = std::int64_t;
  static constexpr bool tracks_first = false;
  Sink& out;
  acc_t zero() const { return u192{{0, 0, 0}}; }
  void step(acc_t& c, std::int64_t a, std::int64_t b) const {
    const i128 product = static_cast<i128>(a) * static_cast<i128>(b);
    const u128 low = (static_cast<u128>(c.w[1]) << 64) | c.w[0];
    const u128 sum = low + static_cast<u128>(product);
    c.w[0] = static_cast<u64>(sum);
    c.w[1] = static_cast<u64>(sum >> 64);
    // Carry out of the two low words, plus the sign extension of product.
    c.w[2] += static_cast<u64>(sum < low) + (product < 0 ? ~u64(0) : u64(0));
  }
  void emit(acc_t& c, Word w) {
    if (c.w[0] | c.w[1] | c.w[2]) out.push(gen_from_words(c.w, 3), w);
    c = zero();
  }
};

// A GMP integer that vectors can hold.
struct mpz_cell {
  mpz_t z;
  mpz_cell() { mpz_init(z); }
  mpz_cell(const mpz_cell& o) { mpz_init_set(z, o.z); }
  mpz_cell& operator=(const mpz_cell& o) {
    mpz_set(z, o.z);
    return *this;
  }
  ~mpz_cell() { mpz_clear(z); }
};

template <class Word, class Sink>
struct mpz_policy {
  using acc_t = mpz_cell;
  using coeff_a = gen;
  using coeff_b = gen;
  static constexpr bool tracks_first = false;
  Sink& out;
  mpz_cell scratch;
  acc_t zero() const { return mpz_cell(); }
  void step(acc_t& c, const gen& a, const gen& b) {
    if (a.type == _SMALLINT_ && b.type == _SMALLINT_) {
      const std::int64_t product = static_cast<std::int64_t>(a.val) * b.val;
      if (product >= 0)
        mpz_add_ui(c.z, c.z, static_cast<unsigned long>(product));
      else
        mpz_sub_ui(c.z, c.z, static_cast<unsigned long>(-product));
    } else if (a.type == _SMALLINT_ || b.type == _SMALLINT_) {
      const int small = a.type == _SMALLINT_ ? a.val : b.val;
      mpz_srcptr large = gen_mpz(a.type == _SMALLINT_ ? b : a);
      if (small >= 0)
        mpz_addmul_ui(c.z, large, static_cast<unsigned long>(small));
      else
        mpz_submul_ui(c.z, large, static_cast<unsigned long>(-static_cast<long>(small)));
    } else {
      mpz_addmul(c.z, gen_mpz(a), gen_mpz(b));
    }
  }
  void emit(acc_t& c, Word w) {
    if (mpz_sgn(c.z) != 0) out.push(gen_from_mpz_narrowed(c.z), w);
    mpz_set_ui(c.z, 0);
  }
};

template <class Word, class Sink>
struct gen_policy {
  using acc_t = gen;
  using coeff_a = gen;
  using coeff_b = gen;
  static constexpr bool tracks_first = true;
  Sink& out;
  gen modulus;  // 0 for none
  gen scratch;
  acc_t zero() const { return gen(0); }
  void reduce(acc_t& c) const {
    if (!gen_is_exactly_zero(modulus)) c = gen_smod(c, modulus);
  }
  void first(acc_t& c, const gen& a, const gen& b) {
    gen_mul_into(a, b, c);
    reduce(c);
  }
  void step(acc_t& c, const gen& a, const gen& b) {
    gen_mul_into(a, b, scratch);
    gen_add_inplace_default_ctx(c, scratch);
    reduce(c);
  }
  void emit(acc_t& c, Word w) {
    if (!gen_is_zero(c)) out.push(std::move(c), w);
    c = gen(0);
  }
};

// ---------------------------------------------------------------------------
// Kernels

template <class Term, class Word, class Policy, class GetA, class GetB>
void run_product(const std::vector<Term>& a, const std::vector<Term>& b, Policy& pol, GetA get_a, GetB get_b) {
  std::vector<Word> aw;
  std::vector<typename Policy::coeff_a> ac;
  aw.reserve(a.size());
  ac.reserve(a.size());
  for (const Term& t : a) {
    aw.push_back(t.word);
    ac.push_back(get_a(t));
  }
  const auto sorted_b =
      sort_ascending<Word, typename Policy::coeff_b, interleaved_for<Policy>>(b, [&](std::size_t k) { return get_b(b[k]); });
  product_driver<Word>(aw, ac, sorted_b, pol);
}

// The coefficients of a gen list as 63-bit integers, and their largest
// magnitude; false when one does not fit.
template <class Term>
bool gen_terms_as_int64(const std::vector<Term>& terms, std::vector<std::int64_t>& out, u64& max_abs) {
  out.clear();
  out.reserve(terms.size());
  max_abs = 0;
  for (const Term& t : terms) {
    std::int64_t c;
    if (!gen_to_int64(t.coeff, c) || c == INT64_MIN) return false;
    const u64 m = c < 0 ? u64(0) - static_cast<u64>(c) : static_cast<u64>(c);
    if (m > max_abs) max_abs = m;
    out.push_back(c);
  }
  return true;
}

template <class Term>
bool gen_terms_all_integers(const std::vector<Term>& terms) {
  for (const Term& t : terms)
    if (!gen_is_plain_integer(t.coeff)) return false;
  return true;
}

template <class Term, class Word, class Sink>
void packed_mul_gen(const std::vector<Term>& a, const std::vector<Term>& b, Sink& out, int p) {
  if (a.empty() || b.empty()) return;
  if (p == 0) {
    std::vector<std::int64_t> ca, cb;
    u64 ma, mb;
    if (gen_terms_as_int64(a, ca, ma) && gen_terms_as_int64(b, cb, mb)) {
      std::vector<Word> aw;
      aw.reserve(a.size());
      for (const Term& t : a) aw.push_back(t.word);
      auto run = [&](auto& pol) {
        using policy = std::remove_reference_t<decltype(pol)>;
        const auto sorted_b =
            sort_ascending<Word, std::int64_t, interleaved_for<policy>>(b, [&](std::size_t k) { return cb[k]; });
        product_driver<Word>(aw, ca, sorted_b, pol);
      };
      // Every product coefficient is below ma * mb * min(|a|, |b|) in
      // magnitude; the accumulator is the narrowest that holds it.
      const double bound = static_cast<double>(ma) * static_cast<double>(mb) *
                           static_cast<double>(std::min(a.size(), b.size()));
      if (bound < 4.0e18) {  // below 2^62
        exact64_policy<Word, Sink> pol{out};
        run(pol);
      } else if (bound < 4.0e37) {  // below 2^125
        exact128_policy<Word, Sink> pol{out};
        run(pol);
      } else {
        exact192_policy<Word, Sink> pol{out};
        run(pol);
      }
      return;
    }
    if (gen_terms_all_integers(a) && gen_terms_all_integers(b)) {
      mpz_policy<Word, Sink> pol{out, mpz_cell()};
      auto get = [](const Term& t) { return t.coeff; };
      run_product<Term, Word>(a, b, pol, get, get);
      return;
    }
  }
  gen_policy<Word, Sink> pol{out, gen(p), gen(0)};
  auto get = [](const Term& t) { return t.coeff; };
  run_product<Term, Word>(a, b, pol, get, get);
}

template <class Term>
void packed_add(const std::vector<Term>& a, const std::vector<Term>& b, std::vector<Term>& out) {
  out.clear();
  out.reserve(a.size() + b.size());
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].word == b[j].word) {
      gen s = gen_add(a[i].coeff, b[j].coeff);
      if (!gen_is_zero(s)) out.emplace_back(std::move(s), a[i].word);
      ++i;
      ++j;
    } else if (a[i].word > b[j].word) {
      out.push_back(a[i++]);
    } else {
      out.push_back(b[j++]);
    }
  }
  out.insert(out.end(), a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
  out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(j), b.end());
}

}  // namespace

void packed_mul32(const std::vector<packed_term32>& a, const std::vector<packed_term32>& b,
                  std::vector<packed_term32>& out, int p) {
  out.clear();
  term_list_sink<packed_term32> sink{out};
  packed_mul_gen<packed_term32, std::uint32_t>(a, b, sink, p);
}

void packed_mul64(const std::vector<packed_term64>& a, const std::vector<packed_term64>& b,
                  std::vector<packed_term64>& out, int p) {
  out.clear();
  term_list_sink<packed_term64> sink{out};
  packed_mul_gen<packed_term64, std::uint64_t>(a, b, sink, p);
}

void packed_mul64_unpacked(const std::vector<packed_term64>& a, const std::vector<packed_term64>& b,
                           const radix_vector& radices, polynome& out) {
  monomial_sink<std::uint64_t> sink(radices, a.size(), b.size());
  packed_mul_gen<packed_term64, std::uint64_t>(a, b, sink, 0);
  sink.give_to(out, radices);
}

void int64_mul64_unpacked(const std::vector<int64_term64>& a, const std::vector<int64_term64>& b,
                          const radix_vector& radices, polynome& out) {
  monomial_sink<std::uint64_t> sink(radices, a.size(), b.size());
  exact64_policy<std::uint64_t, monomial_sink<std::uint64_t>> pol{sink};
  auto get = [](const int64_term64& t) { return t.coeff; };
  run_product<int64_term64, std::uint64_t>(a, b, pol, get, get);
  sink.give_to(out, radices);
}

void double_mul32(const std::vector<double_term32>& a, const std::vector<double_term32>& b,
                  std::vector<double_term32>& out, int) {
  out.clear();
  double_policy pol{out};
  auto get = [](const double_term32& t) { return t.coeff; };
  run_product<double_term32, std::uint32_t>(a, b, pol, get, get);
}

void int_mul32(const std::vector<int_term32>& a, const std::vector<int_term32>& b, std::vector<int_term32>& out,
               int p) {
  out.clear();
  auto get = [](const int_term32& t) { return t.coeff; };
  if (p) {
    int32_policy<true> pol{out, p};
    run_product<int_term32, std::uint32_t>(a, b, pol, get, get);
  } else {
    int32_policy<false> pol{out, 0};
    run_product<int_term32, std::uint32_t>(a, b, pol, get, get);
  }
}

void int64_mul32(const std::vector<int64_term32>& a, const std::vector<int64_term32>& b,
                 std::vector<int64_term32>& out, int p) {
  out.clear();
  auto get = [](const int64_term32& t) { return t.coeff; };
  if (p) {
    wrap64_policy<std::uint32_t, int64_term32, true> pol{out, p};
    run_product<int64_term32, std::uint32_t>(a, b, pol, get, get);
  } else {
    wrap64_policy<std::uint32_t, int64_term32, false> pol{out, 0};
    run_product<int64_term32, std::uint32_t>(a, b, pol, get, get);
  }
}

void int64_mul64(const std::vector<int64_term64>& a, const std::vector<int64_term64>& b,
                 std::vector<int64_term64>& out, int p) {
  out.clear();
  auto get = [](const int64_term64& t) { return t.coeff; };
  if (p) {
    wrap64_policy<std::uint64_t, int64_term64, true> pol{out, p};
    run_product<int64_term64, std::uint64_t>(a, b, pol, get, get);
  } else {
    wrap64_policy<std::uint64_t, int64_term64, false> pol{out, 0};
    run_product<int64_term64, std::uint64_t>(a, b, pol, get, get);
  }
}

void packed_add32(const std::vector<packed_term32>& a, const std::vector<packed_term32>& b,
                  std::vector<packed_term32>& out) {
  packed_add(a, b, out);
}

void packed_add64(const std::vector<packed_term64>& a, const std::vector<packed_term64>& b,
                  std::vector<packed_term64>& out) {
  packed_add(a, b, out);
}

}  // namespace zarn
