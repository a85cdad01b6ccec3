// Exponent vectors of sparse polynomials and the monomial orders.
//
// `index_t` is a plain vector of exponents, entry k for variable k + 1 (the
// first variable, the main one, is entry 0). `index_m` is the shared form
// every monomial holds: one pointer to a record of an `index_t` and a plain
// counter of the values that share it. A record is on the heap by itself,
// or one of the slots of a block that `index_m_block_builder` fills for the
// many terms of one result (the block is freed with its last record).
// Shared storage is never written; the one in-place change (appending an
// exponent) writes only into unshared storage.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace zarn {

using index_t = std::vector<int>;

// A failed internal consistency check of the polynomial code: throws a
// runtime error naming the checked expression, the source and the line.
[[noreturn]] void poly_check_failed(const char* expression, const char* source, int line);

class index_m_block_builder;

class index_m {
 public:
  // Empty exponent vector (new storage).
  index_m();
  explicit index_m(const index_t& exponents);
  explicit index_m(index_t&& exponents);
  // Copies share storage and counter.
  index_m(const index_m& other) noexcept : rep_(other.rep_) { ++rep_->count; }
  index_m(index_m&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
  ~index_m() { release(); }
  // Shares the source's storage; self-assignment leaves everything as it is.
  index_m& operator=(const index_m& other) noexcept;
  index_m& operator=(index_m&& other) noexcept;

  const index_t& exponents() const { return rep_->exponents; }
  std::size_t size() const { return rep_->exponents.size(); }
  int operator[](std::size_t k) const { return rep_->exponents[k]; }
  const int* begin() const { return rep_->exponents.data(); }
  const int* end() const { return rep_->exponents.data() + rep_->exponents.size(); }
  bool is_zero() const;
  // Number of index_m values sharing the storage.
  int ref_count() const { return rep_->count; }
  bool shares_storage_with(const index_m& other) const { return rep_ == other.rep_; }
  // Appends e: in place when the storage is not shared, otherwise into a
  // new copy (the other holders keep their exponents).
  void append_exponent(int e);

 private:
  friend class index_m_block_builder;
  struct block;
  struct rep {
    index_t exponents;
    int count;
    block* owner;  // null for a record on the heap by itself
  };
  struct adopt {};
  index_m(rep* r, adopt) noexcept : rep_(r) {}
  void release() noexcept {
    if (rep_ && --rep_->count == 0) free_rep(rep_);
    rep_ = nullptr;
  }
  static void free_rep(rep* r) noexcept;
  rep* rep_;
};

// Makes index_m values whose records share blocks of a fixed number of
// slots: one allocation per block instead of one per value. Each value is
// fresh storage (count 1) like index_m(e); a block is freed once the
// builder and every value made in it are gone.
class index_m_block_builder {
 public:
  // Slots per block (the last block of a result may stay partly unused).
  // Small blocks bound what a few surviving values keep: at most the slots
  // of their blocks; one allocation per 64 values already costs nothing
  // beside the one of each value's exponents.
  explicit index_m_block_builder(std::size_t slots_per_block = 64);
  ~index_m_block_builder();
  index_m_block_builder(const index_m_block_builder&) = delete;
  index_m_block_builder& operator=(const index_m_block_builder&) = delete;
  index_m make(const index_t& exponents);
  index_m make(const int* first, const int* last);

 private:
  index_m::rep* next_slot();
  void drop_block() noexcept;
  std::size_t slots_;
  index_m::block* current_ = nullptr;
  std::size_t used_ = 0;
};

// Constructors under their own names.
index_m index_m_from_range(const int* first, const int* last);
index_m index_m_zeros(int n);
index_m index_m_empty();
index_m index_m_from_index_t(const index_t& v);

// Size-checked operations: operands of different lengths raise the message
// shown followed by " Error: Bad Argument Value".
index_t index_t_add(const index_t& a, const index_t& b);      // "index operator +"
index_t index_t_sub(const index_t& a, const index_t& b);      // "index operator -"
index_t index_t_or(const index_t& a, const index_t& b);       // "index operator |"
index_t index_lcm(const index_t& a, const index_t& b);        // "index index_lcm"
index_t index_gcd(const index_t& a, const index_t& b);        // "Error index index_gcd"
bool index_t_le(const index_t& a, const index_t& b);          // "index operator <="
bool index_t_ge(const index_t& a, const index_t& b);          // "index operator >="
int index_t_quotient(const index_t& a, const index_t& b);     // "index operator /"
index_m index_m_add(const index_m& a, const index_m& b);      // "index index_m operator +"
index_m index_m_sub(const index_m& a, const index_m& b);      // "index index_m operator -"
bool index_m_ge(const index_m& a, const index_m& b);          // "index index_m operator >="
bool index_m_le(const index_m& a, const index_m& b);          // "index index_m operator >="
bool i_lex_is_greater(const index_m& a, const index_m& b);    // "index index_m i_lex_is_greater"

// Unchecked operations.
int index_t_total_degree(const index_t& v);
int index_m_total_degree(const index_m& i);
bool index_t_is_zero(const index_t& v);
bool index_t_contains(const index_t& v, int x);
index_t index_t_mul_int(const index_t& v, int k);
index_m index_m_mul_int(const index_m& i, int k);
index_t index_t_div_int(const index_t& v, int k);
index_m index_m_div_int(const index_m& i, int k);
index_t index_t_neg(const index_t& v);
index_t index_t_concat(const index_t& a, const index_t& b);
// True at once for shared storage; otherwise equal lengths and entries.
bool index_m_equal(const index_m& a, const index_m& b);
inline bool index_m_not_equal(const index_m& a, const index_m& b) { return !index_m_equal(a, b); }

// "[2,0,1]"; the empty text for an empty vector.
std::string index_t_to_string(const index_t& v);
std::ostream& index_t_print_stream(std::ostream& out, const index_t& v);
void index_t_dbgprint(const index_t& v);

// Permutations of 0..n-1 used to renumber variables.
index_t transposition_permutation(int i, int j, int n);
index_t inverse_permutation(const index_t& v);

// Monomial orders on exponent vectors: strict greater-than tests.
// plex: first differing entry larger. tdeg: larger total degree, then plex.
// revlex: larger total degree, then the first differing entry smaller.
using exponent_order_fn = bool (*)(const index_t&, const index_t&);
bool index_lex_greater(const index_t& a, const index_t& b);
bool index_tdeg_greater(const index_t& a, const index_t& b);
bool index_revlex_greater(const index_t& a, const index_t& b);
// The same orders on shared vectors (the monomial tests compare these).
bool index_m_tdeg_lex_greater(const index_m& a, const index_m& b);
bool index_m_tdeg_revlex_greater(const index_m& a, const index_m& b);

// Option codes of the orders, and their printed names ("with_cocoa",
// "with_f5", "tdeg", "plex", "revlex" for 0 to 4).
enum monomial_order_code { order_with_cocoa = 0, order_with_f5 = 1, order_tdeg = 2, order_plex = 3, order_revlex = 4 };
std::string monomial_order_name(int code);

}  // namespace zarn
