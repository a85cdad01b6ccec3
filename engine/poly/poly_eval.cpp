// Evaluation of polynomes at values.
#include "poly/poly_eval.h"

#include <cstdint>
#include <ctime>
#include <iostream>
#include <map>

#include "arith/add.h"
#include "arith/common_factor.h"
#include "arith/equal.h"
#include "arith/fraction_pair.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "normal/normal.h"
#include "poly/poly_first_var.h"
#include "poly/poly_settings.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

bool peval_traces() { return debug_infolevel != 0 && !gcdheu_active; }

// The general path: one pass over the term list, one level of recursion
// per substituted variable. Every block of terms that shares its first
// `level` exponents (the prefix) is contiguous in plex order.
struct peval_walk {
  // The cursor is shared by the whole recursion: an inner level consumes the terms of its block,
  // and the outer loop resumes at the first term after it. The vectors and the modulus are held by
  // reference, so they must outlive the walk.
  std::vector<monomial>::const_iterator cursor, end;
  const vecteur& N;
  const vecteur& Den;
  const index_t& deg;
  const gen& modulus;
  int n, rest;
  index_t prefix;

  // Compares only the exponents fixed so far, so an empty prefix matches every term. The walk
  // reads the first mismatch as the end of the block, which holds only while the terms are sorted.
  bool matches(const monomial& t) const {
    for (std::size_t k = 0; k < prefix.size(); ++k)
      if (t.index[k] != prefix[k]) return false;
    return true;
  }

  gen reduce(const gen& g) const { return gen_is_zero(modulus) ? g : gen_smod(g, modulus); }

  // Returns the current block's value times Den[j]^deg[j] for each substituted variable j from
  // this level on, so no fraction is formed during the walk. The power is the degree over all of
  // p, not over the block; otherwise sibling blocks would carry different denominators and could
  // not be added.
  gen core(int level) {
    check_stack_depth();
    if (cursor == end) return gen(0);
    if (level == n) {
      polynome collected(rest);
      while (cursor != end && matches(*cursor)) {
        collected.coord.emplace_back(cursor->coeff, index_m_from_range(cursor->index.begin() + n, cursor->index.end()));
        ++cursor;
        if (peval_traces())
          std::cerr << "// " << (end - cursor) << " monomials remain " << std::clock() << '\n';
      }
      return gen_from_polynome(collected);
    }
    const std::size_t l = static_cast<std::size_t>(level);
    if (gen_is_zero(N[l])) {
      // Only the block with exponent 0 at this level counts.
      while (cursor != end && matches(*cursor) && cursor->index[l] != 0) ++cursor;
      // The zero-exponent terms sort last in the block, so reaching its end here means that every
      // term had a positive power of the zero value.
      if (cursor == end || !matches(*cursor)) return gen(0);
      prefix.push_back(0);
      gen r = reduce(gen(1));
      r = gen_mul(r, core(level + 1));
      prefix.pop_back();
      return r;
    }
    // Horner's rule with gaps. For x^2+1 at 2/3, deg is 2, N is 2 and Den is 3: exponent 2 gives
    // acc = 1, then exponent 0 gives f = 4*1, c = 9 and acc = 13, which over 3^2 is 13/9.
    int e_prev = deg[l];
    gen acc(0), c(1);
    for (;;) {
      if (cursor == end || !matches(*cursor)) {
        // The last exponent met may be positive, as in x^3+x, so the power of N still owed is
        // applied here.
        if (e_prev > 0) return pevalmul(gen_pow_int(N[l], e_prev), acc, modulus);
        return acc;
      }
      const int e = cursor->index[l];
      const gen f = pevalmul(gen_pow_int(N[l], e_prev - e), acc, modulus);
      // The push must be undone after the inner call, or matches() would test the following terms
      // against a stale prefix.
      prefix.push_back(e);
      if (peval_traces())
        std::cerr << "// Enter level " << level + 1 << " " << std::clock() << " ^ " << e_prev - e << '\n';
      const gen Q = core(level + 1);
      prefix.pop_back();
      if (peval_traces()) std::cerr << "// Back to level " << level << " " << std::clock() << '\n';
      c = reduce(gen_mul(c, gen_pow_int(Den[l], e_prev - e)));
      acc = reduce(pevaladd(f, gen_mul(c, Q)));
      e_prev = e;
    }
  }
};

// The general path modulo a small modulus on machine integers: the same
// symmetric residues as the walk above, without a gen operation per term.
// Taken when the modulus is an immediate 0 < m <= 46339 and every value
// and coefficient is an immediate integer; each term adds c * prod v_j^e_j
// to the coefficient of its remaining exponents.
bool peval_machine_applies(const polynome& p, const vecteur& values, const gen& modulus) {
  if (modulus.type != _SMALLINT_ || modulus.val <= 0 || modulus.val > 46339) return false;
  for (const gen& v : values)
    if (v.type != _SMALLINT_) return false;
  for (const monomial& t : p.coord)
    if (t.coeff.type != _SMALLINT_) return false;
  return true;
}

// Residues keep the sign that % gives them, so they lie in (-m, m) until int_smod makes them
// symmetric at the end. p must have terms, which the caller checks first.
gen peval_machine(const polynome& p, const vecteur& values, int m) {
  const std::size_t n = values.size(), D = static_cast<std::size_t>(p.dim);
  const index_t deg = polynome_degree_vector(p);
  // Powers of every value modulo m, up to its degree.
  std::vector<std::vector<std::int64_t>> powers(n);
  for (std::size_t j = 0; j < n; ++j) {
    std::vector<std::int64_t>& pw = powers[j];
    pw.resize(static_cast<std::size_t>(deg[j]) + 1);
    const std::int64_t v = values[j].val % m;
    pw[0] = 1 % m;
    // For v = 3, m = 7 and degree 3 the table is 1, 3, 2, 6, so a term 5*x^3 contributes 5*6 % 7 =
    // 2.
    for (std::size_t k = 1; k < pw.size(); ++k) pw[k] = (pw[k - 1] * v) % m;
  }
  // The remaining exponents, in a map ordered like the result's terms.
  std::map<index_t, std::int64_t, bool (*)(const index_t&, const index_t&)> acc(p.exponent_order);
  index_t tail(D - n);
  for (const monomial& t : p.coord) {
    std::int64_t c = t.coeff.val % m;
    for (std::size_t j = 0; j < n && c; ++j) c = (c * powers[j][static_cast<std::size_t>(t.index[j])]) % m;
    if (!c) continue;
    for (std::size_t k = n; k < D; ++k) tail[k - n] = t.index[k];
    // A new key starts at 0, so terms that differ only in the substituted variables add up in one
    // slot.
    std::int64_t& slot = acc[tail];
    slot = (slot + c) % m;
  }
  polynome r(static_cast<int>(D - n));
  r.exponent_order = p.exponent_order;
  r.monomial_order = p.monomial_order;
  r.coord.reserve(acc.size());
  for (const auto& entry : acc) {
    const int c = int_smod(static_cast<int>(entry.second), m);
    // Contributions may have cancelled modulo m; such slots are dropped here.
    if (c) r.coord.emplace_back(gen(c), index_m(entry.first));
  }
  return gen_from_polynome(r);
}

}  // namespace

gen pevaladd(const gen& a, const gen& b) {
  if (peval_traces()) std::cerr << "pevaladd begin " << std::clock() << '\n';
  gen r = gen_add(a, b);
  if (peval_traces()) std::cerr << "pevaladd end " << std::clock() << '\n';
  return r;
}

// Only the first factor is reduced. The product can exceed the modulus and is left for the caller
// to reduce.
gen pevalmul(const gen& a, const gen& b, const gen& m) {
  if (peval_traces()) std::cerr << "pevalmul begin " << std::clock() << '\n';
  gen r = gen_is_zero(m) ? gen_mul(a, b) : gen_mul(gen_smod(a, m), b);
  if (peval_traces()) std::cerr << "pevalmul end " << std::clock() << '\n';
  return r;
}

// Tries the special routes first: all values zero, one value with a small modulus, then machine
// residues. A route that does not apply falls through to the general walk.
gen polynome_peval(const polynome& p, const vecteur& values, const gen& modulus, bool split_fractions,
                   std::vector<int_term32>* cache) {
  const int n = static_cast<int>(values.size()), D = p.dim;
  if (n > D) raise_bad_argument_value_msg("Too much substitution variables");
  bool all_zero = true;
  for (const gen& v : values)
    if (!gen_equal(v, gen(0))) {
      all_zero = false;
      break;
    }
  if (all_zero) {
    // The terms free of x1..xn are the ones after x_n in the order.
    index_t xn(static_cast<std::size_t>(D), 0);
    // With D = 3 and n = 2 the probe is x2, exponents (0,1,0). Terms holding x1 or x2 sort before
    // it or equal it, so what follows depends on x3 alone.
    if (n > 0) xn[static_cast<std::size_t>(n) - 1] = 1;
    const monomial probe(gen(1), index_m(xn));
    auto it = p.coord.cbegin();
    while (it != p.coord.cend() && p.monomial_order(*it, probe)) ++it;
    if (it != p.coord.cend() && n > 0 && it->index.exponents() == xn) ++it;
    polynome r(D - n);
    for (; it != p.coord.cend(); ++it)
      r.coord.emplace_back(it->coeff, index_m_from_range(it->index.begin() + n, it->index.end()));
    return gen_from_polynome(r);
  }
  if (n == 1 && modulus.type == _SMALLINT_ && modulus.val > 0 && modulus.val <= 46339) {
    polynome out(D - 1);
    if (polynome_peval_small_mod(p, values.front(), modulus.val, out, cache)) return gen_from_polynome(out);
  }
  if (p.coord.empty()) return gen_from_polynome(polynome(D - n));
  if (peval_machine_applies(p, values, modulus)) return peval_machine(p, values, modulus.val);
  vecteur N, Den;
  N.reserve(values.size());
  Den.reserve(values.size());
  for (const gen& v : values) {
    gen num = v, den(1);
    if (split_fractions) gen_split_num_den(v, num, den);
    N.push_back(num);
    Den.push_back(den);
  }
  index_t deg = polynome_degree_vector(p);
  deg.resize(static_cast<std::size_t>(n));
  peval_walk walk{p.coord.cbegin(), p.coord.cend(), N, Den, deg, modulus, n, D - n, {}};
  gen m = walk.core(0);
  // The walk can return an unreduced product, from a trailing power of N or from the zero-value
  // branch.
  if (!gen_is_zero(modulus)) m = gen_smod(m, modulus);
  if (peval_traces()) {
    std::cerr << "// Peval end " << std::clock();
    if (m.type == _POLYNOME) std::cerr << " poly " << m.poly().coord.size();
    std::cerr << '\n';
  }
  if (gen_is_zero(m)) return m;
  gen t(1);
  // The denominator that the walk left out, the product of Den[j]^deg[j]. Without split_fractions
  // each Den is 1 and the value is returned as it is.
  for (int j = 0; j < n; ++j) t = gen_mul(t, gen_pow_int(Den[static_cast<std::size_t>(j)], deg[static_cast<std::size_t>(j)]));
  if (gen_is_one(t)) return m;
  gen_simplify_pair(m, t);
  if (gen_is_one(t)) return m;
  return gen_from_fraction(fraction(m, t));
}

// Turns degrees into radices in place: (2,3) becomes (3,4) with product 12. On false, deg is only
// partly converted and must not be used further.
bool radices_from_degrees(index_t& deg, unsigned& product) {
  product = 1;
  for (int& d : deg) {
    ++d;
    product *= static_cast<unsigned>(d);
    if (product > 32767) return false;
  }
  return true;
}

// Multiplying by 0 empties the list. With a composite m other products may also become 0, and
// those terms stay listed.
void int_terms_scale_mod(int a, std::vector<int_term32>& list, int m) {
  if (a == 0) {
    list.clear();
    return;
  }
  for (int_term32& t : list) t.coeff = static_cast<std::int32_t>((static_cast<std::int64_t>(a) * t.coeff) % m);
}

// Merges two lists sorted by strictly decreasing word and keeps that order. out is cleared first,
// so it must be neither x nor y.
void int_terms_add_mod(const std::vector<int_term32>& x, const std::vector<int_term32>& y, int m,
                       std::vector<int_term32>& out) {
  out.clear();
  out.reserve(x.size() + y.size());
  auto i = x.begin(), j = y.begin();
  while (i != x.end() && j != y.end()) {
    if (i->word > j->word) {
      out.push_back(*i++);
    } else if (i->word < j->word) {
      out.push_back(*j++);
    } else {
      const std::int32_t c = static_cast<std::int32_t>((static_cast<std::int64_t>(i->coeff) + j->coeff) % m);
      if (c) out.push_back(int_term32{c, i->word});
      ++i;
      ++j;
    }
  }
  out.insert(out.end(), i, x.end());
  out.insert(out.end(), j, y.end());
}

// Each step computes out = out*x + block, where block holds the terms of one power of x1 with that
// power removed from their words. With stride 4, x = 5 and m = 7, the words 9 (coefficient 2) and
// 0 (coefficient 3) pass tops 8, 4 and 0: the coefficient 2 becomes 3, then 1, and 3 joins at word
// 0.
void int_terms_horner_first_var(const std::vector<int_term32>& list, unsigned stride, int x, int m,
                                std::vector<int_term32>& out) {
  out.clear();
  if (list.empty()) return;
  std::vector<int_term32> block, sum;
  auto it = list.begin();
  // Powers without terms are visited too, since each one still owes a factor x. top is signed so
  // that it can fall below 0 and end the loop.
  for (long long top = static_cast<long long>((list.front().word / stride) * stride); top >= 0; top -= stride) {
    int_terms_scale_mod(x, out, m);
    block.clear();
    for (; it != list.end() && it->word >= static_cast<unsigned long long>(top); ++it)
      block.push_back(int_term32{it->coeff, static_cast<std::uint32_t>(it->word - top)});
    int_terms_add_mod(out, block, m, sum);
    out.swap(sum);
  }
}

// Returns false before writing to out when the value is no immediate integer, the degrees are too
// large or the packing fails, so the caller can take another route.
bool polynome_peval_small_mod(const polynome& p, const gen& x, int m, polynome& out, std::vector<int_term32>* cache) {
  const gen xm = gen_smod(x, gen(m));
  if (xm.type != _SMALLINT_) return false;
  index_t r = polynome_degree_vector(p);
  if (r.empty()) return false;
  unsigned P;
  if (!radices_from_degrees(r, P)) return false;
  std::vector<int_term32> local;
  std::vector<int_term32>& list = cache ? *cache : local;
  // A filled cache is used without any check, so it must come from the same p and m. The point x
  // may change, as it enters only in the Horner step.
  if (list.empty() && !to_int_terms32(p, r, list, m)) return false;
  const unsigned stride = P / static_cast<unsigned>(r.front());
  std::vector<int_term32> S;
  int_terms_horner_first_var(list, stride, xm.val, m, S);
  // Once x1 is gone the words are below stride, and the remaining radices are the ones that unpack
  // them.
  r.erase(r.begin());
  // The unpacker leaves out terms whose coefficient became 0.
  from_int_terms32(S, r, out);
  return true;
}

}  // namespace zarn
