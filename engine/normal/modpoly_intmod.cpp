// Machine-integer polynomials modulo a small prime: conversions from dense
// and sparse polynomials, one division step, the monic gcd and Horner's
// rule on runs of 32-bit residues.
//
// Residues are kept as the C remainder leaves them, in (-p, p), and brought
// to the symmetric range only on the way out. Every product is formed in
// 64 bits: for p up to 46339 the values then stay within 32 bits anyway,
// and a larger p can never overflow silently. Scratch arrays live on the
// heap: their size follows the input degrees.
#include "normal/modpoly.h"

#include "arith/modular.h"
#include "poly/polynome.h"
#include "values/numbers.h"

namespace zarn {

namespace {

int32_t intmod_residue(const gen& c, int p) {
  if (c.type == _SMALLINT_) return c.val % p;
  const gen r = gen_smod(c, gen(p));
  return r.type == _SMALLINT_ ? r.val : gen_to_int(r);
}

int32_t intmod_mul(int64_t a, int64_t b, int p) { return static_cast<int32_t>(a * b % p); }

int32_t intmod_inverse_of_lead(int32_t lead, int p) { return lead == 1 ? 1 : int_invmod(lead, p); }

// [begin, end) advanced past its leading zeros.
int32_t* intmod_skip_zeros(int32_t* begin, int32_t* end) {
  while (begin != end && *begin == 0) ++begin;
  return begin;
}

// Euclid on two runs held in the buffers behind them; returns the run of
// the gcd (not made monic) through a_begin / a_end.
void intmod_euclid(int32_t*& a_begin, int32_t*& a_end, int32_t* b_begin, int32_t* b_end, int p) {
  a_begin = intmod_skip_zeros(a_begin, a_end);
  b_begin = intmod_skip_zeros(b_begin, b_end);
  while (b_begin != b_end) {
    int32_t* no_quotient = nullptr;
    intmod_divrem(a_begin, a_end, b_begin, b_end, p, no_quotient, nullptr);
    std::swap(a_begin, b_begin);
    std::swap(a_end, b_end);
  }
}

}  // namespace

void modpoly_to_intmod(const modpoly& a, int p, int32_t* out) {
  for (const gen& c : a) *out++ = intmod_residue(c, p);
}

bool polynome_to_intmod(const polynome& f, int p, int32_t* out) {
  bool first = true;
  int previous = 0;
  for (const monomial& term : f.coord) {
    const int e = term.index.size() == 0 ? 0 : term.index[0];
    if (!first)
      for (int k = previous - e - 1; k > 0; --k) *out++ = 0;
    if (!gen_is_plain_integer(term.coeff)) return false;
    *out++ = intmod_residue(term.coeff, p);
    previous = e;
    first = false;
  }
  if (!first)
    for (int k = previous; k > 0; --k) *out++ = 0;
  return true;
}

int polynome_inner_degree(const polynome& f) {
  int degree = 0;
  for (const monomial& term : f.coord)
    if (term.coeff.type == _VECT) {
      const int d = static_cast<int>(term.coeff.vect().size()) - 1;
      if (d > degree) degree = d;
    }
  return degree;
}

void intmod_to_modpoly(const int32_t* begin, const int32_t* end, modpoly& out, int p) {
  out.clear();
  out.reserve(static_cast<std::size_t>(end - begin));
  for (; begin != end; ++begin) out.push_back(gen(int_smod(*begin, p)));
}

void intmod_divrem(int32_t*& a_begin, int32_t* a_end, const int32_t* b_begin, const int32_t* b_end, int p,
                   int32_t*& q_begin, int32_t* q_end) {
  const std::ptrdiff_t na = a_end - a_begin, nb = b_end - b_begin;
  if (nb == 0 || na < nb) {
    q_begin = q_end;
    return;
  }
  const std::ptrdiff_t count = na - nb + 1;
  int32_t* q = q_end ? q_end - count : nullptr;
  q_begin = q ? q : q_end;
  const int64_t inv = intmod_inverse_of_lead(b_begin[0], p);
  if (nb == 1) {
    for (std::ptrdiff_t k = 0; k < na; ++k)
      if (q) q[k] = intmod_mul(inv, a_begin[k], p);
    a_begin = a_end;
    return;
  }
  for (std::ptrdiff_t k = 0; k < count; ++k) {
    const int64_t c = intmod_mul(inv, a_begin[k], p);
    if (q) q[k] = static_cast<int32_t>(c);
    if (c == 0) continue;
    int32_t* row = a_begin + k;
    for (std::ptrdiff_t i = 1; i < nb; ++i) row[i] = static_cast<int32_t>((row[i] - c * b_begin[i]) % p);
  }
  a_begin = intmod_skip_zeros(a_begin + count, a_end);
}

void intmod_gcd(const modpoly& a, const modpoly& b, int p, modpoly& out) {
  std::vector<int32_t> A(a.size()), B(b.size());
  modpoly_to_intmod(a, p, A.data());
  modpoly_to_intmod(b, p, B.data());
  int32_t* a_begin = A.data();
  int32_t* a_end = A.data() + A.size();
  intmod_euclid(a_begin, a_end, B.data(), B.data() + B.size(), p);
  out.clear();
  if (a_begin == a_end) return;
  const int64_t inv = intmod_inverse_of_lead(*a_begin, p);
  out.reserve(static_cast<std::size_t>(a_end - a_begin));
  for (; a_begin != a_end; ++a_begin) out.push_back(gen(int_smod(intmod_mul(*a_begin, inv, p), p)));
}

int intmod_horner(const modpoly& a, int x, int p) {
  int64_t r = 0;
  for (const gen& c : a) r = (static_cast<int64_t>(x) * r + intmod_residue(c, p)) % p;
  return int_smod(static_cast<int>(r), p);
}

// ---------------------------------------------------------------------------
// Owning vectors of residues

void intmod_vector_gcd(const intmod_vector& a, const intmod_vector& b, int p, intmod_vector& g) {
  if (a.empty()) {
    g = b;
    return;
  }
  if (b.empty()) {
    g = a;
    return;
  }
  intmod_vector A = a, B = b;
  int32_t* a_begin = A.data();
  int32_t* a_end = A.data() + A.size();
  intmod_euclid(a_begin, a_end, B.data(), B.data() + B.size(), p);
  const int64_t inv = a_begin == a_end ? 1 : intmod_inverse_of_lead(*a_begin, p);
  intmod_vector result;
  result.reserve(static_cast<std::size_t>(a_end - a_begin));
  for (; a_begin != a_end; ++a_begin) result.push_back(int_smod(intmod_mul(*a_begin, inv, p), p));
  g = std::move(result);
}

void modpoly_to_intmod_vector(const modpoly& v, intmod_vector& out, int p) {
  out.clear();
  out.reserve(v.size());
  for (const gen& c : v) {
    const int32_t r = intmod_residue(c, p);
    if (out.empty() && r == 0) continue;
    out.push_back(r);
  }
}

void intmod_vector_divrem(const intmod_vector& a, const intmod_vector& b, int p, intmod_vector& q, intmod_vector& r) {
  if (b.empty()) {
    intmod_vector copy = a;
    q.clear();
    r = std::move(copy);
    return;
  }
  if (a.empty()) {
    q.clear();
    r.clear();
    return;
  }
  const int64_t inv = intmod_inverse_of_lead(b.front(), p);
  if (b.size() == 1) {
    intmod_vector quotient;
    quotient.reserve(a.size());
    for (int32_t v : a) quotient.push_back(intmod_mul(v, inv, p));
    q = std::move(quotient);
    r.clear();
    return;
  }
  intmod_vector quotient, remainder = a;
  if (a.size() >= b.size()) {
    // Both scaled by the inverse of lc(b): the divisor becomes monic.
    intmod_vector divisor = b;
    for (int32_t& v : remainder) v = intmod_mul(v, inv, p);
    for (int32_t& v : divisor) v = intmod_mul(v, inv, p);
    const std::size_t count = a.size() - b.size() + 1;
    quotient.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
      const int64_t c = remainder[k] % p;
      quotient.push_back(static_cast<int32_t>(c));
      if (c == 0) continue;
      for (std::size_t i = 1; i < divisor.size(); ++i)
        remainder[k + i] = static_cast<int32_t>((remainder[k + i] - c * divisor[i]) % p);
    }
    const int64_t lead = b.front();
    intmod_vector rest;
    std::size_t k = count;
    while (k < remainder.size() && remainder[k] == 0) ++k;
    for (; k < remainder.size(); ++k) rest.push_back(intmod_mul(remainder[k], lead, p));
    remainder = std::move(rest);
  }
  q = std::move(quotient);
  r = std::move(remainder);
}

}  // namespace zarn
