// Exponent vectors: shared storage, entrywise arithmetic with its size
// checks, the monomial orders and the permutation helpers.
#include "poly/monomial_index.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "values/errors.h"

namespace zarn {

// Keeps exponent vectors in reference-counted records, and computes, compares, orders and prints
// them. A record is either allocated alone or placed in a block that an index_m_block_builder
// fills slot by slot; its owner pointer tells which, and decides how it is freed. A block lives
// until its last record is gone and the builder has let go of it. The entrywise operations check
// that both sizes agree before reading and build new vectors, whereas the graded orders compare
// total degrees first and sizes only on a tie.
void poly_check_failed(const char* expression, const char* source, int line) {
  throw std::runtime_error(std::string("Internal check failed: ") + expression + " in " + source + ", line " +
                           std::to_string(line));
}

// ---------------------------------------------------------------------------
// Shared storage

// A block: its count of live records (plus one while its builder fills
// it), then the slots.
struct index_m::block {
  // Whichever side brings this to zero, free_rep or the builder's drop_block, frees the memory of
  // the whole block.
  std::size_t live;
};

namespace {

// The size of the count rounded up to a multiple of the strictest alignment, so that the first
// record after it is aligned. With an 8-byte count and 16-byte alignment this is (8 + 15) / 16 *
// 16 = 16.
constexpr std::size_t block_header_bytes =
    (sizeof(std::size_t) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

}  // namespace

// Even an empty index gets a record, so its exponents can be read without a null test. The null
// owner marks a record allocated by itself.
index_m::index_m() : rep_(new rep{index_t(), 1, nullptr}) {}

index_m::index_m(const index_t& exponents) : rep_(new rep{exponents, 1, nullptr}) {}

index_m::index_m(index_t&& exponents) : rep_(new rep{std::move(exponents), 1, nullptr}) {}

void index_m::free_rep(rep* r) noexcept {
  // Read before the record is destroyed, since the pointer is stored in the record.
  block* owner = r->owner;
  if (!owner) {
    delete r;
    return;
  }
  // A record in a block is only destroyed in place: its memory belongs to the block and its slot
  // is not used again.
  r->~rep();
  if (--owner->live == 0) {
    owner->~block();
    ::operator delete(static_cast<void*>(owner));
  }
}

index_m& index_m::operator=(const index_m& other) noexcept {
  // Covers self-assignment as well as two handles that already share one record, where the count
  // must not change.
  if (rep_ == other.rep_) return *this;
  ++other.rep_->count;
  release();
  rep_ = other.rep_;
  return *this;
}

index_m& index_m::operator=(index_m&& other) noexcept {
  // Compares the objects and not their records: two distinct handles on one record must still give
  // up one of the two counts. With count 2, release brings it to 1 and this handle keeps the
  // record, while other is left with none and must not be read.
  if (this == &other) return *this;
  release();
  rep_ = other.rep_;
  other.rep_ = nullptr;
  return *this;
}

bool index_m::is_zero() const { return index_t_is_zero(rep_->exponents); }

void index_m::append_exponent(int e) {
  // A sole holder can grow its vector in place. Otherwise the exponents are copied with the new
  // one added and this handle moves to the copy, so the other holders see no change.
  if (rep_->count == 1) {
    rep_->exponents.push_back(e);
    return;
  }
  index_t copy;
  copy.reserve(rep_->exponents.size() + 1);
  copy.assign(rep_->exponents.begin(), rep_->exponents.end());
  copy.push_back(e);
  *this = index_m(std::move(copy));
}

// At least one slot is needed, because next_slot hands out a slot right after allocating a block.
index_m_block_builder::index_m_block_builder(std::size_t slots_per_block)
    : slots_(slots_per_block ? slots_per_block : 1) {}

// Indexes made by the builder may outlive it: this gives up only the builder's own hold on the
// current block.
index_m_block_builder::~index_m_block_builder() { drop_block(); }

void index_m_block_builder::drop_block() noexcept {
  // Zero is reached here only if no record of the block is still alive; otherwise the last
  // free_rep releases the memory.
  if (current_ && --current_->live == 0) {
    current_->~block();
    ::operator delete(static_cast<void*>(current_));
  }
  current_ = nullptr;
  used_ = 0;
}

index_m::rep* index_m_block_builder::next_slot() {
  if (!current_ || used_ == slots_) {
    // Allocated before the old block is dropped, so a failed allocation leaves the builder as it
    // was.
    void* memory = ::operator new(block_header_bytes + slots_ * sizeof(index_m::rep));
    drop_block();
    // The initial 1 is the builder's hold. Without it, making one index and destroying it would
    // free the block while slots are still to be filled.
    current_ = new (memory) index_m::block{1};
  }
  char* base = reinterpret_cast<char*>(current_) + block_header_bytes;
  return reinterpret_cast<index_m::rep*>(base + used_ * sizeof(index_m::rep));
}

index_m index_m_block_builder::make(const int* first, const int* last) {
  index_m::rep* slot = next_slot();
  new (slot) index_m::rep{index_t(first, last), 1, current_};  // a throw leaves the slot unused
  // Both counters move only once the record exists, so a failed construction leaves the slot free
  // for the next call and the block's count exact.
  ++used_;
  ++current_->live;
  // The record was created with count 1, which stands for the handle returned here.
  return index_m(slot, index_m::adopt{});
}

index_m index_m_block_builder::make(const index_t& exponents) {
  return make(exponents.data(), exponents.data() + exponents.size());
}

index_m index_m_from_range(const int* first, const int* last) { return index_m(index_t(first, last)); }
index_m index_m_zeros(int n) { return index_m(index_t(static_cast<std::size_t>(n), 0)); }
index_m index_m_empty() { return index_m(); }
index_m index_m_from_index_t(const index_t& v) { return index_m(v); }

// ---------------------------------------------------------------------------
// Entrywise operations

namespace {

void check_same_size(std::size_t a, std::size_t b, const char* message) {
  if (a != b) raise_bad_argument_value_msg(message);
}

template <class F>
index_t index_entrywise(const index_t& a, const index_t& b, const char* message, F f) {
  // Must come first, since the loop reads b up to the size of a.
  check_same_size(a.size(), b.size(), message);
  index_t r(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) r[k] = f(a[k], b[k]);
  return r;
}

// Unsigned steps: exponent overflow wraps instead of being undefined.
int wrap_add(int x, int y) { return static_cast<int>(static_cast<unsigned>(x) + static_cast<unsigned>(y)); }
int wrap_sub(int x, int y) { return static_cast<int>(static_cast<unsigned>(x) - static_cast<unsigned>(y)); }
int wrap_mul(int x, int y) { return static_cast<int>(static_cast<unsigned>(x) * static_cast<unsigned>(y)); }

// The first differing entry decides. Equal vectors give false, as std::sort requires of a
// comparison.
bool lex_walk_greater(const int* a, const int* b, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k)
    if (a[k] != b[k]) return a[k] > b[k];
  return false;
}

// Summed in 64 bits so that large exponents still order correctly: 2147483647 + 1 stays above
// 2147483647 here, where an int sum would wrap.
long long total_degree(const int* v, std::size_t n) {
  long long s = 0;
  for (std::size_t k = 0; k < n; ++k) s += v[k];
  return s;
}

}  // namespace

index_t index_t_add(const index_t& a, const index_t& b) { return index_entrywise(a, b, "index operator +", wrap_add); }
index_t index_t_sub(const index_t& a, const index_t& b) { return index_entrywise(a, b, "index operator -", wrap_sub); }
index_t index_t_or(const index_t& a, const index_t& b) {
  return index_entrywise(a, b, "index operator |", [](int x, int y) { return x | y; });
}
// The larger exponent of each variable: [2,0] and [1,3] give [2,3], and index_gcd gives [1,0] for
// the same pair.
index_t index_lcm(const index_t& a, const index_t& b) {
  return index_entrywise(a, b, "index index_lcm", [](int x, int y) { return std::max(x, y); });
}
index_t index_gcd(const index_t& a, const index_t& b) {
  return index_entrywise(a, b, "Error index index_gcd", [](int x, int y) { return std::min(x, y); });
}

// A partial order, true only when it holds in each entry: for [1,2] and [2,1] both this and
// index_t_ge are false, so a false result does not mean greater.
bool index_t_le(const index_t& a, const index_t& b) {
  check_same_size(a.size(), b.size(), "index operator <=");
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] > b[k]) return false;
  return true;
}

bool index_t_ge(const index_t& a, const index_t& b) {
  check_same_size(a.size(), b.size(), "index operator >=");
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] < b[k]) return false;
  return true;
}

// The first nonzero entry of b alone decides, and later entries are not compared: [0,6,9] by
// [0,2,3] gives 6 / 2 = 3, and so does [0,6,8]. An all-zero b gives 0.
int index_t_quotient(const index_t& a, const index_t& b) {
  check_same_size(a.size(), b.size(), "index operator /");
  for (std::size_t k = 0; k < a.size(); ++k)
    if (b[k] != 0) return a[k] / b[k];
  return 0;
}

index_m index_m_add(const index_m& a, const index_m& b) {
  check_same_size(a.size(), b.size(), "index index_m operator +");
  index_t r(a.size());
  for (std::size_t k = 0; k < r.size(); ++k) r[k] = wrap_add(a[k], b[k]);
  return index_m(std::move(r));
}

// Entries may become negative, as in [1,0] - [0,1] = [1,-1]. For nonnegative exponents, index_m_ge
// tells beforehand whether that will happen.
index_m index_m_sub(const index_m& a, const index_m& b) {
  check_same_size(a.size(), b.size(), "index index_m operator -");
  index_t r(a.size());
  for (std::size_t k = 0; k < r.size(); ++k) r[k] = wrap_sub(a[k], b[k]);
  return index_m(std::move(r));
}

bool index_m_ge(const index_m& a, const index_m& b) {
  check_same_size(a.size(), b.size(), "index index_m operator >=");
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] < b[k]) return false;
  return true;
}

bool index_m_le(const index_m& a, const index_m& b) {
  check_same_size(a.size(), b.size(), "index index_m operator >=");
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] > b[k]) return false;
  return true;
}

bool i_lex_is_greater(const index_m& a, const index_m& b) {
  check_same_size(a.size(), b.size(), "index index_m i_lex_is_greater");
  return lex_walk_greater(a.begin(), b.begin(), a.size());
}

// Wraps to int, unlike the 64-bit sum used by the orders, so the two can differ for huge
// exponents.
int index_t_total_degree(const index_t& v) {
  unsigned s = 0;
  for (int e : v) s += static_cast<unsigned>(e);
  return static_cast<int>(s);
}

int index_m_total_degree(const index_m& i) { return index_t_total_degree(i.exponents()); }

bool index_t_is_zero(const index_t& v) {
  for (int e : v)
    if (e) return false;
  return true;
}

bool index_t_contains(const index_t& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

index_t index_t_mul_int(const index_t& v, int k) {
  index_t r(v.size());
  for (std::size_t j = 0; j < v.size(); ++j) r[j] = wrap_mul(v[j], k);
  return r;
}

index_m index_m_mul_int(const index_m& i, int k) { return index_m(index_t_mul_int(i.exponents(), k)); }

index_t index_t_div_int(const index_t& v, int k) {
  index_t r(v.size());
  // Integer division truncates toward zero: [5,-5] by 2 gives [2,-2]. k must not be 0.
  for (std::size_t j = 0; j < v.size(); ++j) r[j] = v[j] / k;
  return r;
}

index_m index_m_div_int(const index_m& i, int k) { return index_m(index_t_div_int(i.exponents(), k)); }

index_t index_t_neg(const index_t& v) {
  index_t r(v.size());
  for (std::size_t j = 0; j < v.size(); ++j) r[j] = wrap_sub(0, v[j]);
  return r;
}

index_t index_t_concat(const index_t& a, const index_t& b) {
  index_t r;
  r.reserve(a.size() + b.size());
  r.insert(r.end(), a.begin(), a.end());
  r.insert(r.end(), b.begin(), b.end());
  return r;
}

bool index_m_equal(const index_m& a, const index_m& b) {
  // Shared storage settles equality without reading the entries. Below, vectors of different sizes
  // are simply unequal and raise nothing.
  if (a.shares_storage_with(b)) return true;
  return a.exponents() == b.exponents();
}

// ---------------------------------------------------------------------------
// Printing

std::string index_t_to_string(const index_t& v) {
  // An empty vector prints as nothing at all, not as "[]".
  if (v.empty()) return "";
  std::string s = "[";
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (k) s += ',';
    s += std::to_string(v[k]);
  }
  return s + "]";
}

std::ostream& index_t_print_stream(std::ostream& out, const index_t& v) {
  return out << ":index_t: " << index_t_to_string(v) << " ";
}

void index_t_dbgprint(const index_t& v) { index_t_print_stream(std::cout, v) << std::endl; }

// ---------------------------------------------------------------------------
// Permutations

index_t transposition_permutation(int i, int j, int n) {
  // With i <= j, the single test below covers both bounds. An index out of range leaves the
  // identity; (3, 1, 4) gives [0,3,2,1].
  if (i > j) std::swap(i, j);
  index_t p(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) p[k] = k;
  if (i >= 0 && j < n) std::swap(p[i], p[j]);
  return p;
}

index_t inverse_permutation(const index_t& v) {
  index_t w(v.size());
  // For v = [2,0,1] this gives [1,2,0], which undoes v when both are applied in turn. The entries
  // of v must be distinct and lie in 0..size-1, as they are used unchecked as positions.
  for (std::size_t k = 0; k < v.size(); ++k) w[static_cast<std::size_t>(v[k])] = static_cast<int>(k);
  return w;
}

// ---------------------------------------------------------------------------
// Orders

bool index_lex_greater(const index_t& a, const index_t& b) {
  if (a.size() != b.size()) poly_check_failed("v1.size()==v2.size()", "index", 139);
  return lex_walk_greater(a.data(), b.data(), a.size());
}

bool index_tdeg_greater(const index_t& a, const index_t& b) {
  const long long da = total_degree(a.data(), a.size()), db = total_degree(b.data(), b.size());
  if (da != db) return da > db;
  // Sizes matter only once the degrees tie: vectors of different lengths and different degrees
  // have already been ordered above.
  if (a.size() != b.size()) poly_check_failed("v1.size()==v2.size()", "index", 123);
  return lex_walk_greater(a.data(), b.data(), a.size());
}

bool index_revlex_greater(const index_t& a, const index_t& b) {
  const long long da = total_degree(a.data(), a.size()), db = total_degree(b.data(), b.size());
  if (da != db) return da > db;
  if (a.size() != b.size()) poly_check_failed("v1.size()==v2.size()", "index", 139);
  // The arguments are swapped, so at equal degree the vector with the smaller first differing
  // entry is the greater: [0,2] comes out greater than [1,1].
  return lex_walk_greater(b.data(), a.data(), a.size());
}

bool index_m_tdeg_lex_greater(const index_m& a, const index_m& b) {
  const long long da = total_degree(a.begin(), a.size()), db = total_degree(b.begin(), b.size());
  if (da != db) return da > db;
  return i_lex_is_greater(a, b);
}

bool index_m_tdeg_revlex_greater(const index_m& a, const index_m& b) {
  const long long da = total_degree(a.begin(), a.size()), db = total_degree(b.begin(), b.size());
  if (da != db) return da > db;
  // Swapped as in index_revlex_greater, but a size mismatch here raises a bad argument error
  // instead of a failed internal check.
  return i_lex_is_greater(b, a);
}

std::string monomial_order_name(int code) {
  switch (code) {
    case order_with_cocoa: return "with_cocoa";
    case order_with_f5: return "with_f5";
    case order_tdeg: return "tdeg";
    case order_plex: return "plex";
    case order_revlex: return "revlex";
    // A code without a name is printed as its number.
    default: return std::to_string(code);
  }
}

}  // namespace zarn
