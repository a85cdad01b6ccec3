// Division of sparse polynomials.
#include "poly/poly_div.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <vector>

#include <gmp.h>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/mul.h"
#include "poly/poly_div_mod.h"
#include "poly/poly_div_packed.h"
#include "poly/poly_first_var.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "poly/poly_pow.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/bigint.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// A coefficient quotient is accepted with allow_rational, or when it has
// no denominator.
bool accepted_quotient(const gen& c, bool allow_rational) { return allow_rational || !has_denominator(c); }

void set_dims(const polynome& a, polynome& q, polynome& r) {
  q.dim = a.dim;
  r.dim = a.dim;
}

// The traces of the packed routes, written when debug_infolevel > 1.
void division_trace(const char* text) {
  if (debug_infolevel > 1) std::cerr << text << std::clock() << '\n';
}

}  // namespace

// ---------------------------------------------------------------------------
// Division by leading terms, recursive and pseudo division

bool polynome_divrem_by_leading(const polynome& a, const polynome& b, polynome& q, polynome& r, bool allow_rational) {
  // A zero dividend gives a zero quotient and a zero remainder whatever b is, an empty b included,
  // so this test has to stay ahead of the one on b.
  if (a.coord.empty()) {
    q = a;
    r = a;
    return true;
  }
  if (b.coord.empty()) {
    q.dim = a.dim;
    q.coord.clear();
    r = a;
    return true;
  }
  // These are references into the operands. If q or r were the same object as a or b, the clear
  // and the assignments below would leave them dangling.
  const index_m& A = a.coord.front().index;
  const index_m& B = b.coord.front().index;
  q.coord.clear();
  set_dims(a, q, r);
  if (b.coord.size() == 1) {
    r.coord.clear();
    const gen& g = b.coord.front().coeff;
    if (B.is_zero()) {
      if (gen_is_one(g)) {
        q = a;
        return true;
      }
      q.coord.reserve(a.coord.size());
      for (const monomial& t : a.coord) {
        gen c = gen_div(t.coeff, g);
        if (!accepted_quotient(c, allow_rational)) return false;
        // A quotient that rounds to zero (floating-point coefficients)
        // must not stay as a term.
        if (!gen_is_zero(c)) q.coord.emplace_back(std::move(c), t.index);
      }
      return true;
    }
    // The loop stops at the first term that b's monomial does not divide and puts it and all later
    // terms in r, even those that b would divide. With a = x1*x2 + x1 + x2 and b = x2, q = x1 and
    // r = x1 + x2.
    for (auto it = a.coord.begin(); it != a.coord.end(); ++it) {
      if (!index_m_ge(it->index, B)) {
        r.coord.assign(it, a.coord.end());
        return true;
      }
      gen c = gen_div(it->coeff, g);
      if (!accepted_quotient(c, allow_rational)) return false;
      if (!gen_is_zero(c)) q.coord.emplace_back(std::move(c), index_m_sub(it->index, B));
    }
    return true;
  }
  r = a;
  // With no first step possible, q stays 0 and r stays a. That counts as success only when a has
  // the lower degree in x1: dividing x2 by x1 + 1 succeeds, while dividing x1 by x2 + 1 fails.
  if (!index_m_ge(A, B)) return A[0] < B[0];
  const gen& lb = b.coord.front().coeff;
  while (index_m_ge(r.coord.front().index, B)) {
    check_user_interruption();
    const gen& lr = r.coord.front().coeff;
    gen m = gen_div(lr, lb);
    // Over the integers 3 divided by 2 has a denominator and ends the division here. The product
    // check catches a quotient that has none but still does not give the leading coefficient back.
    if (!allow_rational && (has_denominator(m) || !gen_is_zero(gen_sub(gen_mul(m, lb), lr)))) return false;
    // A copy, not a reference: r is reassigned below, and the old leading exponents are still
    // needed afterwards to check that the term is gone.
    const index_m lead = r.coord.front().index;
    const index_m shift = index_m_sub(lead, B);
    q.coord.emplace_back(m, shift);
    r = polynome_sub(r, polynome_shift_mul(b, shift, m));
    if (!r.coord.empty() && index_m_equal(r.coord.front().index, lead)) {
      // The leading term cancels by construction. With finite approximate
      // coefficients a rounding residue may stay (or a quotient term below
      // the zero threshold multiplies b to nothing): it is dropped, or it
      // would be divided again and again. A non-finite coefficient (inf - inf
      // is NaN), undef or a list coefficient makes the division fail instead.
      if (gen_has_non_finite(r.coord.front().coeff) || !gen_is_approx(r.coord.front().coeff)) return false;
      r.coord.erase(r.coord.begin());
    }
    if (r.coord.empty()) return true;
    // The new leading term has to come after the old one in r's own order. Otherwise the division
    // fails, as the loop could run on without getting closer to its end.
    if (!r.exponent_order(lead.exponents(), r.coord.front().index.exponents())) return false;
  }
  return true;
}

// Each step divides the leading coefficient in x1, a polynome in one variable fewer, through
// polynome_exact_quotient, which calls back here with exact set. The recursion ends at one
// variable, at a one-term b or at an empty a, where the leading-term division takes over.
bool polynome_divrem_recursive(const polynome& a, const polynome& b, polynome& q, polynome& r, bool allow_rational,
                               bool exact) {
  check_stack_depth();
  q.coord.clear();
  r.coord.clear();
  set_dims(a, q, r);
  if (b.dim <= 1 || b.coord.size() == 1 || a.coord.empty()) {
    if (!polynome_divrem_by_leading(a, b, q, r, allow_rational)) return false;
    return !exact || r.coord.empty();
  }
  r = a;
  // a has terms here, so with a zero divisor q = 0 and r = a, which is not acceptable as an exact
  // division.
  if (b.coord.empty()) return !exact;
  const int db = b.coord.front().index[0];
  auto bit = b.coord.cbegin();
  // The call moves bit past the terms of b with the highest power of x1, so where bit ends up
  // tells whether b has lower powers as well.
  const polynome lb = polynome_next_coeff(bit, b.coord.cend());
  if (bit == b.coord.cend()) {
    // b = lb * x1^db: each run of r is divided by lb once.
    auto it = r.coord.cbegin();
    const auto end = r.coord.cend();
    polynome t(b.dim - 1);
    while (it != end && it->index[0] >= db) {
      const int c = it->index[0];
      const polynome run = polynome_next_coeff(it, end);
      // A run that lb does not divide exactly fails the whole division, even when the caller
      // accepts a remainder: r can only hold terms of x1 degree below db. For b = x1*x2 + x1 and a
      // = x1^2*x2 + x1^2 + 5, the run x2 + 1 gives q = x1, and 5 is left.
      if (!polynome_exact_quotient(run, lb, t, allow_rational)) return false;
      polynome_add_assign(q, polynome_prepend_var(t, c - db));
    }
    // it and end point into r.coord, so the tail is copied out before r.coord is replaced.
    std::vector<monomial> rest(it, end);
    r.coord = std::move(rest);
    return !exact || r.coord.empty();
  }
  polynome t(b.dim - 1);
  for (;;) {
    check_user_interruption();
    const int c = polynome_first_degree(r);
    if (r.coord.empty() || c < db) return !exact || r.coord.empty();
    auto it = r.coord.cbegin();
    const polynome lr = polynome_next_coeff(it, r.coord.cend());
    // b has terms with at least two powers of x1: a remainder of a single
    // power of x1 cannot be a multiple of it.
    if (exact && it == r.coord.cend()) return false;
    if (!polynome_exact_quotient(lr, lb, t, allow_rational)) return false;
    const polynome shifted = polynome_prepend_var(t, c - db);
    q = polynome_add(q, shifted);
    // Since t * lb = lr, the leading run in x1 cancels with exact coefficients. The degree of r in
    // x1 then falls on each pass, which brings the loop to its end.
    r = polynome_sub(r, polynome_mul(shifted, b));
    if (r.coord.empty()) return true;
  }
}

bool polynome_exact_quotient(const polynome& a, const polynome& b, polynome& q, bool allow_rational) {
  if (a.coord.empty()) {
    q.dim = a.dim;
    q.coord.clear();
    return true;
  }
  // Equal operands are settled without any division, which also spares the recursion below many
  // trivial coefficient quotients.
  if (polynome_equal(a, b)) {
    q = polynome_from_constant(gen(1), a.dim);
    return true;
  }
  polynome scratch(b.dim);
  // The remainder goes to scratch and is dropped, because exact already turns a non-empty one into
  // false. A zero b with a non-zero a fails in the same way.
  return polynome_divrem_recursive(a, b, q, scratch, allow_rational, true);
}

// Multiplying by c, the leading coefficient of b in x1, before each step avoids coefficient
// division. The loop keeps lm*a = b*q + r. For a = x1^2 and b = 2*x1 + 1, the first pass gives lm
// = 2, q = x1, r = -x1, and the second lm = 4, q = 2*x1 - 1, r = 1.
bool polynome_pseudo_divrem(const polynome& a, const polynome& b, polynome& q, polynome& r, polynome& lm) {
  const int da = polynome_first_degree(a), db = polynome_first_degree(b);
  lm = polynome_from_constant(gen(1), a.dim);
  r = a;
  q.coord.clear();
  q.dim = a.dim;
  if (da < db) return true;
  index_t s(static_cast<std::size_t>(a.dim), 0);
  const polynome c = polynome_first_coeff(b);
  for (int k = da; k >= db; --k) {
    lm = polynome_mul(lm, c);
    check_user_interruption();
    q = polynome_mul(q, c);
    // r may have no term of degree k, after a larger cancellation for instance. lm, q and r are
    // still multiplied by c, so that the power of c in lm depends on the two degrees alone.
    if (r.coord.empty() || r.coord.front().index[0] != k) {
      r = polynome_mul(r, c);
      continue;
    }
    s[0] = r.coord.front().index[0] - db;
    const polynome e = polynome_shift(polynome_first_coeff(r), index_m(s));
    polynome_add_assign(q, e);
    r = polynome_sub(polynome_mul(r, c), polynome_mul(e, b));
  }
  return true;
}

// ---------------------------------------------------------------------------
// Division with remainder

radix_vector division_radices(const polynome& a, const polynome& b, int flag, double& product) {
  // At most ddeg + 1 reduction steps are allowed for, each raising the degree in a variable by up
  // to degB[i] - lb[i]. With ddeg = 4, degB[i] = 3, lb[i] = 1 and degA[i] = 5, v = 5*2 + 5 + 1 =
  // 16.
  const index_t degA = polynome_degree_vector(a), degB = polynome_degree_vector(b);
  const index_m& lb = b.coord.front().index;
  const int ddeg = polynome_first_degree(a) - polynome_first_degree(b);
  radix_vector radices(static_cast<std::size_t>(a.dim), 0);
  product = 1.0;
  for (std::size_t i = 0; i < radices.size(); ++i) {
    long long v = flag == 2 ? static_cast<long long>(degA[i]) + 1
                            : static_cast<long long>(ddeg + 1) * (degB[i] - lb[i]) + degA[i] + 1;
    // k becomes the bit length of v, so the radix 2^k is strictly above v: v = 5 gives k = 3 and
    // radix 8, v = 16 gives k = 5 and radix 32.
    int k = 1;
    while ((v >>= 1) != 0) ++k;
    const double radix = static_cast<double>(1ULL << (k < 62 ? k : 62));
    // A radix that does not fit an int stops the loop below anyway.
    radices[i] = k < 31 ? (1 << k) : 0;
    product *= radix;
    // Both callers refuse a product this large, so the radices left at 0 are not used for packing.
    if (product / 32767.0 > 32767.0) break;
  }
  return radices;
}

namespace {

// Mixed-radix weights with the last variable at weight 1; the first radix does not enter. Radices
// 8, 4, 16 give the places 64, 16, 1, so exponents (2, 3, 5) stand for 2*64 + 3*16 + 5 = 181.
template <class Word>
std::vector<Word> place_values_of(const radix_vector& radices) {
  std::vector<Word> place(radices.size(), Word(1));
  for (std::size_t j = radices.size(); j-- > 1;) place[j - 1] = place[j] * static_cast<Word>(radices[j]);
  return place;
}

// The modular packed division: 1 and q, r unpacked on success, 0 on a
// packed failure, -1 when a packing failed (the next route is tried).
template <class Term, class Word, class Pack, class Unpack>
int hashdivrem_packed(const polynome& a, const polynome& b, int m, const radix_vector& radices, polynome& q,
                      polynome& r, Pack pack, Unpack unpack, bool traces) {
  const std::vector<Word> place = place_values_of<Word>(radices);
  if (traces) division_trace("divrem convert ");
  std::vector<Term> A, B, Q, R;
  if (!pack(a, radices, A, m) || !pack(b, radices, B, m)) return -1;
  if (traces) division_trace("hashdivrem begin ");
  // A failure here is final: hashdivrem returns the 0 to its caller and does not go on to a wider
  // word or to the recursive method, unlike after a -1 from packing.
  if (packed_divrem(A, B, Q, R, place, m, 0.0, true) != 1) return 0;
  if (traces) division_trace("hashdivrem end ");
  unpack(Q, radices, q);
  unpack(R, radices, r);
  return 1;
}

// The exact packed division of hashdivrem1: true with q, r on success,
// false on any failure (the recursive route follows).
template <class Term, class Word, class Pack, class Unpack>
bool hashdivrem1_packed(const polynome& a, const polynome& b, int ddeg, const radix_vector& radices, polynome& q,
                        polynome& r, Pack pack, Unpack unpack) {
  const std::vector<Word> place = place_values_of<Word>(radices);
  division_trace("divrem1 convert ");
  std::vector<Term> A, B, Q, R;
  std::uint64_t ma = 0, mb = 0;
  if (!pack(a, radices, A, ma) || !pack(b, radices, B, mb)) return false;
  // The limit is 32767 * 32767 - 1. A larger value reported by the packing of a sends the division
  // to the recursive route.
  if (ma > 1073676288ULL) return false;
  if (debug_infolevel > 1)
    std::cerr << "hashdivrem1 begin " << std::clock() << " maxp1=" << ma << " maxp2=" << mb << " ddeg=" << ddeg
              << '\n';
  // The bound is 32767^2 / (mb * number of terms of b), so that a factor within it, times mb,
  // summed over all terms of b, stays within 32767^2. With mb = 100 and 10 terms it is about
  // 1073676. Working in double and dividing first keeps the intermediate values small.
  double bound = 32767.0 / static_cast<double>(static_cast<std::int64_t>(mb));
  bound /= static_cast<double>(B.size());
  bound *= 32767.0;
  if (packed_divrem(A, B, Q, R, place, 0, bound, false) != 1) return false;
  division_trace("hashdivrem1 end ");
  unpack(Q, radices, q);
  unpack(R, radices, r);
  return true;
}

}  // namespace

int hashdivrem(const polynome& a, const polynome& b, const gen& modulus, polynome& q, polynome& r) {
  check_stack_depth();
  q.coord.clear();
  set_dims(a, q, r);
  if (a.dim <= 1 || a.coord.empty()) return divremmod2(a, b, modulus, q, r) ? 1 : 0;
  const std::size_t n = b.coord.size();
  // A zero divisor is accepted here with q = 0 and r = a, whereas the one-variable route above
  // raises an error for it when a is not zero.
  if (n == 0) {
    r = a;
    return 1;
  }
  // Dividing by 1 copies a as it stands; its coefficients are not reduced modulo the modulus on
  // this path.
  if (n == 1 && gen_is_one(b.coord.front().coeff) && b.coord.front().index.is_zero()) {
    q = a;
    r.coord.clear();
    return 1;
  }
  // Residues go up to 46338 at most, and 46338 * 46338 + 46338 = 2147256582 still fits a signed
  // 32-bit integer.
  const bool small_modulus = modulus.type == _SMALLINT_ && modulus.val > 0 && modulus.val <= hashdivrem_max_modulus;
  if (n > hashdivrem_min_terms && small_modulus) {
    const int ddeg = polynome_first_degree(a) - polynome_first_degree(b);
    if (ddeg > hashdivrem_min_ddeg) {
      double P;
      const radix_vector radices = division_radices(a, b, 0, P);
      // The product of the radices decides the word size. When packing into 32 bits gives -1, the
      // next test holds as well, so the 64-bit words are tried before the recursive method.
      if (P < 32767.0) {
        const int status = hashdivrem_packed<int_term32, std::uint32_t>(a, b, modulus.val, radices, q, r,
                                                                        to_int_terms32, from_int_terms32, true);
        if (status >= 0) return status;
      }
      if (P / 32767.0 < 32767.0) {
        const int status = hashdivrem_packed<int_term64, std::uint64_t>(a, b, modulus.val, radices, q, r,
                                                                        to_int_terms64, from_int_terms64, false);
        if (status >= 0) return status;
      }
    }
  }
  // Recursive method: the leading coefficients in x1 are divided by
  // hashdivrem itself in one variable fewer.
  q.coord.clear();
  auto bit = b.coord.cbegin();
  const polynome lcb = polynome_next_coeff(bit, b.coord.cend());
  const int db = b.coord.front().index[0];
  r = a;
  polynome s(a.dim - 1), rest(a.dim - 1), t(a.dim);
  for (;;) {
    check_user_interruption();
    if (r.coord.empty()) return 1;
    const int k = polynome_first_degree(r);
    if (k < db) return 1;
    auto it = r.coord.cbegin();
    const polynome lcr = polynome_next_coeff(it, r.coord.cend());
    // The coefficient quotient must leave no remainder in the other variables. If it does, the
    // division fails and q keeps the terms found so far.
    if (!hashdivrem(lcr, lcb, modulus, s, rest) || !rest.coord.empty()) return 0;
    const polynome term = polynome_prepend_var(s, k - db);
    q = polynome_add(q, term);
    smallmult(term, b, t, modulus);
    // The leading run cancels only modulo the modulus, so this reduction is what lowers the degree
    // of r and lets the loop end. Modulo 7, with leading coefficients 3 and 2, the quotient is -2
    // and the difference 3 + 4 = 7 reduces to 0.
    r = polynome_smod(polynome_sub(r, t), modulus);
  }
}

bool hashdivrem1(const polynome& a, const polynome& b, polynome& q, polynome& r, int flag) {
  q.coord.clear();
  r.coord.clear();
  set_dims(a, q, r);
  // The result of the leading-term division is final for these operands; no other route is tried
  // after a failure.
  if (b.coord.size() == 1 || b.dim <= 1 || a.coord.empty()) {
    bool ok = polynome_divrem_by_leading(a, b, q, r, false);
    if (ok && flag != 0) ok = r.coord.empty();
    return ok;
  }
  const int ddeg = polynome_first_degree(a) - polynome_first_degree(b);
  if (ddeg > hashdivrem1_min_ddeg) {
    double P;
    // One packed attempt is made, with the word size chosen by P. Any failure in it falls through
    // to the recursive division, so here a packed failure does not mean that b fails to divide a.
    const radix_vector radices = division_radices(a, b, flag, P);
    bool done = false;
    if (P < 32767.0)
      done = hashdivrem1_packed<int64_term32, std::uint32_t>(a, b, ddeg, radices, q, r, to_int64_terms32,
                                                             from_int64_terms32);
    else if (P / 32767.0 < 32767.0)
      done = hashdivrem1_packed<int64_term64, std::uint64_t>(a, b, ddeg, radices, q, r, to_int64_terms64,
                                                             from_int64_terms64);
    // A non-zero flag asks for an exact division: a remainder fails it on
    // the packed routes as on the others.
    if (done) return flag == 0 || r.coord.empty();
    q.coord.clear();
    r.coord.clear();
    set_dims(a, q, r);
  }
  return polynome_divrem_recursive(a, b, q, r, false, flag != 0);
}

bool polynome_division_refuted_modulo_prime(const polynome& a, const polynome& b) {
  // The prime 2^31 - 1 and fixed points for x2 .. xn: deterministic, and
  // only ever used to refute.
  constexpr std::uint64_t prime = 2147483647u;
  constexpr int max_degree = 4096;
  if (a.coord.empty() || b.coord.empty() || a.dim != b.dim || a.dim < 1) return false;
  const int dim = a.dim;
  std::vector<int> top(static_cast<std::size_t>(dim), 0);
  // top collects the highest exponent of each variable over both operands, so one table of powers
  // and one length of image serve a and b alike.
  auto scan = [&](const polynome& p) {
    for (const monomial& m : p.coord) {
      if (m.coeff.type != _SMALLINT_ && m.coeff.type != _BIGINT) return false;
      for (int v = 0; v < dim; ++v)
        top[static_cast<std::size_t>(v)] = std::max(top[static_cast<std::size_t>(v)], m.index[static_cast<std::size_t>(v)]);
    }
    return true;
  };
  if (!scan(a) || !scan(b)) return false;
  for (int d : top)
    if (d > max_degree) return false;
  // Powers of the point's coordinates.
  std::vector<std::vector<std::uint64_t>> powers(static_cast<std::size_t>(dim));
  std::uint64_t point = 1234567;
  for (int v = 1; v < dim; ++v) {
    // Both factors stay small enough for 64 bits: the point is below 2^31 and the multiplier below
    // 2^16. The same holds for the products of two residues further down, which are below 2^62.
    point = (point * 48271u + 11u) % prime;
    std::vector<std::uint64_t>& w = powers[static_cast<std::size_t>(v)];
    w.assign(static_cast<std::size_t>(top[static_cast<std::size_t>(v)]) + 1, 1);
    for (std::size_t e = 1; e < w.size(); ++e) w[e] = w[e - 1] * point % prime;
  }
  // Terms that share a power of x1 are added into one slot, which leaves a dense list in x1
  // indexed by exponent. x1 itself is not given a value, so the powers start at the second
  // variable.
  auto image = [&](const polynome& p) {
    std::vector<std::uint64_t> out(static_cast<std::size_t>(top[0]) + 1, 0);
    for (const monomial& m : p.coord) {
      std::uint64_t c;
      if (m.coeff.type == _SMALLINT_) {
        // The remainder of a negative number is negative in C++, so the prime is added: -5 becomes
        // 2147483642. mpz_fdiv_ui rounds down and needs no such step.
        const std::int64_t r = static_cast<std::int64_t>(m.coeff.val) % static_cast<std::int64_t>(prime);
        c = static_cast<std::uint64_t>(r < 0 ? r + static_cast<std::int64_t>(prime) : r);
      } else {
        c = mpz_fdiv_ui(gen_mpz(m.coeff), prime);
      }
      for (int v = 1; v < dim; ++v)
        c = c * powers[static_cast<std::size_t>(v)][static_cast<std::size_t>(m.index[static_cast<std::size_t>(v)])] % prime;
      std::uint64_t& slot = out[static_cast<std::size_t>(m.index[0])];
      slot = (slot + c) % prime;
    }
    return out;
  };
  std::vector<std::uint64_t> r = image(a), d = image(b);
  while (!d.empty() && d.back() == 0) d.pop_back();
  if (d.empty()) return false;  // b vanishes at the point: nothing concluded
  // Fermat's little theorem: x^(prime - 2) is the inverse of x modulo the prime. The leading entry
  // is not zero because the zeros at the top of d were removed.
  std::uint64_t lead_inverse = 1;
  for (std::uint64_t x = d.back(), e = prime - 2; e; e >>= 1, x = x * x % prime)
    if (e & 1) lead_inverse = lead_inverse * x % prime;
  const std::size_t n = d.size() - 1;
  // Plain long division modulo the prime. For a = x1^2 + 1 and b = x1 + 1, r goes from [1, 0, 1]
  // to [1, -1, 0] and then to [2, 0, 0] modulo the prime; the 2 below the degree of b shows that b
  // does not divide a.
  for (std::size_t k = r.size(); k-- > n;) {
    if (r[k] == 0) continue;
    const std::uint64_t f = r[k] * lead_inverse % prime;
    for (std::size_t j = 0; j <= n; ++j) {
      std::uint64_t& x = r[k - n + j];
      // The prime is added before the subtraction because the values are unsigned and the
      // difference could otherwise wrap around.
      x = (x + prime - f * d[j] % prime) % prime;
    }
  }
  for (std::size_t k = 0; k < n && k < r.size(); ++k)
    if (r[k] != 0) return true;
  return false;
}

bool exactquo(const polynome& a, const polynome& b, polynome& q) {
  const std::clock_t start = std::clock();
  // The modular test costs far less than the division and runs first. When it refutes
  // divisibility, the division is skipped and q is left as the caller passed it.
  const bool ok = !polynome_division_refuted_modulo_prime(a, b) && polynome_exact_quotient(a, b, q, true);
  const std::clock_t end = std::clock();
  if (end != start && debug_infolevel != 0) std::cerr << "exactquo end " << (end - start) << " " << ok << '\n';
  return ok;
}

namespace {

[[noreturn]] void raise_unable_to_divide() {
  throw inexact_division_error(error_prefix_current_command(nullptr) +
                               "Unable to divide, perhaps due to rounding error Error: Bad Argument Value");
}

}  // namespace

// A non-zero remainder is no error here; it is dropped. x1^2 + 1 divided by x1 + 1 returns x1 - 1.
polynome polynome_div(const polynome& a, const polynome& b) {
  polynome q = polynome_ctor_dim_like(a.dim, a), r = polynome_ctor_dim_like(a.dim, a);
  if (!hashdivrem1(a, b, q, r, 0)) raise_unable_to_divide();
  return q;
}

polynome polynome_exact_div(const polynome& a, const polynome& b) {
  polynome q = polynome_ctor_dim_like(a.dim, a), r = polynome_ctor_dim_like(a.dim, a);
  if (hashdivrem1(a, b, q, r, 0) && r.coord.empty()) return q;
  // The first attempt may have left a partial or inexact quotient in q, so the second starts from
  // a fresh one.
  q = polynome_ctor_dim_like(a.dim, a);
  if (!exactquo(a, b, q)) raise_unable_to_divide();
  return q;
}

polynome polynome_div_content(const polynome& a, const polynome& b) {
  polynome q = polynome_ctor_dim_like(a.dim, a), r = polynome_ctor_dim_like(a.dim, a);
  if (hashdivrem1(a, b, q, r, 0)) return q;
  return polynome_exact_div(a, b);
}

// The remainder is tested here because the division is asked for without exact. When the result is
// false, q may hold a partial quotient.
bool polynome_divides_over_field(const polynome& a, const polynome& b, polynome& q) {
  q = polynome(a.dim);
  polynome r(a.dim);
  return polynome_divrem_recursive(a, b, q, r, true, false) && r.coord.empty();
}

// The coefficient quotients have to be integral even though q is thrown away: the remainder of
// x1^2 + 1 by 2*x1 + 1 raises the error, since the first quotient is 1/2.
polynome polynome_rem(const polynome& a, const polynome& b) {
  polynome q = polynome_ctor_dim_like(a.dim, a), r = polynome_ctor_dim_like(a.dim, a);
  if (!polynome_divrem_recursive(a, b, q, r, false, false)) raise_unable_to_divide();
  return r;
}

}  // namespace zarn
