// Division, one-variable gcd and content modulo an integer.
#include "poly/poly_div_mod.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "arith/equal.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "normal/ezgcd.h"
#include "normal/modpoly.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd_modular.h"
#include "poly/poly_group.h"
#include "poly/poly_modular.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The one-variable reduction loop on a dense array of machine residues:
// the same quotient and remainder as the loop on terms, without building a
// polynome per step. Taken for immediate integer coefficients, a modulus
// 0 < m <= 46339 and a dense size of the order of the number of terms.
bool divremmod2_dense_applies(const polynome& a, const polynome& b, const gen& m) {
  // Both operands must have terms, which divremmod2 has checked before it calls. The degree limit
  // keeps very sparse operands off the array: for x^100 + 1 over x + 1 it is 4 * (2 + 2) + 64 =
  // 80, so the loop on terms runs.
  if (a.dim != 1 || b.dim != 1 || m.type != _SMALLINT_ || m.val <= 0 || m.val > 46339) return false;
  const std::size_t degree = static_cast<std::size_t>(a.coord.front().index[0]);
  if (degree > 4 * (a.coord.size() + b.coord.size()) + 64) return false;
  for (const monomial& t : a.coord)
    if (t.coeff.type != _SMALLINT_) return false;
  for (const monomial& t : b.coord)
    if (t.coeff.type != _SMALLINT_) return false;
  return true;
}

// Needs deg(a) >= deg(b), which the caller has tested. Modulo 7 with a = x^2 + 1 and b = 2*x + 1,
// the inverse g is 4. At k = 2, c = 4 becomes -3 and rem[1] becomes 3; at k = 1, c = 12 becomes -2
// and rem[0] becomes 3. So q = -3*x - 2 and r = 3.
void divremmod2_dense(const polynome& a, const polynome& b, int m, polynome& q, polynome& r) {
  const int da = a.coord.front().index[0], db = b.coord.front().index[0];
  std::vector<std::int64_t> rem(static_cast<std::size_t>(da) + 1, 0), div(static_cast<std::size_t>(db) + 1, 0);
  for (const monomial& t : a.coord) rem[static_cast<std::size_t>(t.index[0])] = t.coeff.val % m;
  for (const monomial& t : b.coord) div[static_cast<std::size_t>(t.index[0])] = t.coeff.val % m;
  const std::int64_t g = int_invmod(static_cast<int>(div[static_cast<std::size_t>(db)]), m);
  q.coord.clear();
  for (int k = da; k >= db; --k) {
    const std::int64_t lead = rem[static_cast<std::size_t>(k)] % m;
    if (lead == 0) continue;
    const std::int64_t c = int_smod(static_cast<int>((lead * g) % m), m);
    // k runs downwards, so the terms are appended with the highest power first, the order a
    // polynome needs.
    q.coord.emplace_back(gen(static_cast<int>(c)), index_m(index_t{k - db}));
    for (int j = 0; j <= db; ++j) {
      const std::int64_t bj = div[static_cast<std::size_t>(j)];
      if (bj) {
        // Entries may be negative between steps. The modulus is at most 46339, so the product and
        // the difference fit easily in 64 bits.
        std::int64_t& slot = rem[static_cast<std::size_t>(k - db + j)];
        slot = (slot - c * bj) % m;
      }
    }
  }
  r.coord.clear();
  for (int k = db - 1; k >= 0; --k) {
    const int c = int_smod(static_cast<int>(rem[static_cast<std::size_t>(k)] % m), m);
    if (c) r.coord.emplace_back(gen(c), index_m(index_t{k}));
  }
}

// Whether some exponent vector of x2..xn occurs in p only with x1^0 (p in
// plex order): the coefficient of that monomial, as a polynomial in x1, is
// a constant, so the content in x1 is 1. Answered on packed words when the
// degrees allow; -1 when they do not (the caller groups the terms).
int has_tail_constant_in_first_var(const polynome& p) {
  const index_t deg = polynome_degree_vector(p);
  unsigned long long product = 1;
  for (std::size_t k = 1; k < deg.size(); ++k) {
    product *= static_cast<unsigned long long>(deg[k]) + 1;
    if (product > (1ULL << 62)) return -1;
  }
  // The exponents of x2..xn become one mixed-radix number, so two tails share a word exactly when
  // they are equal. With degrees 3 and 4, the tail (2, 1) gives 2*5 + 1 = 11.
  auto pack = [&deg](const monomial& t) {
    unsigned long long w = 0;
    for (std::size_t k = 1; k < deg.size(); ++k)
      w = w * (static_cast<unsigned long long>(deg[k]) + 1) + static_cast<unsigned long long>(t.index[k]);
    return w;
  };
  // The first pass notes the tails seen with a positive power of x1, the second looks for a tail
  // not among them. In x1*x2 + x1 + x3 that is x3, whose coefficient is the constant 1. A result
  // of 0 leaves the content open.
  std::unordered_set<unsigned long long> with_x1;
  with_x1.reserve(p.coord.size());
  for (const monomial& t : p.coord)
    if (t.index[0] > 0) with_x1.insert(pack(t));
  for (const monomial& t : p.coord)
    if (t.index[0] == 0 && !with_x1.count(pack(t))) return 1;
  return 0;
}

}  // namespace

bool divremmod2(const polynome& a, const polynome& b, const gen& m, polynome& q, polynome& r) {
  if (a.coord.empty()) {
    q = a;
    r = a;
    return true;
  }
  if (b.coord.empty()) raise_bad_argument_value_msg("gausspol/divremmod2");
  q.coord.clear();
  q.dim = a.dim;
  r.dim = a.dim;
  const index_m& B = b.coord.front().index;
  if (b.coord.size() == 1 && B.is_zero()) {
    r.coord.clear();
    const gen& c = b.coord.front().coeff;
    if (gen_is_one(c)) {
      q = a;
      return true;
    }
    // Dividing by a constant is multiplying by its inverse: modulo 7, 4 over 3 is 4*5 = 20, which
    // reduces to -1.
    const gen inverse = gen_invmod(c, m);
    q.coord.reserve(a.coord.size());
    for (const monomial& t : a.coord) {
      gen s = gen_smod(gen_mul(t.coeff, inverse), m);
      // A coefficient that reduces to zero is left out: no term is zero.
      if (!gen_is_zero(s)) q.coord.emplace_back(std::move(s), t.index);
    }
    return true;
  }
  // No reduction step is possible, so q = 0 and r = a. This counts as a success only when a has
  // the lower degree in x1.
  if (!index_m_ge(a.coord.front().index, B)) {
    r = a;
    return a.coord.front().index[0] < B[0];
  }
  if (divremmod2_dense_applies(a, b, m)) {
    divremmod2_dense(a, b, m.val, q, r);
    return true;
  }
  r = a;
  const gen g = gen_invmod(b.coord.front().coeff, m);
  while (index_m_ge(r.coord.front().index, B)) {
    const gen c = gen_smod(gen_mul(r.coord.front().coeff, g), m);
    const index_m s = index_m_sub(r.coord.front().index, B);
    // a was not reduced beforehand, so its leading coefficient can be a multiple of m. c is then 0
    // and no quotient term is added; the reduction on the next line removes the term from r.
    if (!gen_is_zero(c)) q.coord.emplace_back(c, s);
    r = polynome_smod(polynome_sub(r, polynome_shift_mul(b, s, c)), m);
    // The loop condition reads the first term of r, so an empty r has to leave before it is
    // evaluated again.
    if (r.coord.empty()) break;
  }
  return true;
}

bool polynome_gcdmod_dim1(const polynome& p, const polynome& q, const gen& m, polynome& d, polynome& pcof,
                          polynome& qcof, bool compute_cofactors, bool& is_real) {
  is_real = polynome_is_real(p) && polynome_is_real(q);
  if (p.dim != 1) return false;
  if (q.dim != 1) raise_bad_argument_value(nullptr);
  d.dim = pcof.dim = qcof.dim = 1;
  // When the machine-integer routine does not apply or returns false, control falls through to the
  // general Euclidean algorithm below, which works on dense coefficient lists.
  if (is_real && m.type == _SMALLINT_ && m.val <= 46339 &&
      gcd_mod_p_univariate_small(p, q, m.val, d, pcof, qcof, compute_cofactors))
    return true;
  modular_environment env;
  env.modulus = m;
  env.field_size = m;
  env.modular = true;
  env.complex = true;
  const modpoly A = polynome_coeffs_in_var(p, 1), B = polynome_coeffs_in_var(q, 1);
  modpoly G;
  modpoly_gcd_euclid_mod(A, B, &env, G);
  d = polynome_from_univariate_vecteur(G);
  if (compute_cofactors) {
    modpoly quo, rem;
    // G divides both A and B modulo m, so the two remainders are not looked at.
    DivRem(A, G, &env, quo, rem, true);
    pcof = polynome_from_univariate_vecteur(quo);
    DivRem(B, G, &env, quo, rem, true);
    qcof = polynome_from_univariate_vecteur(quo);
  }
  return true;
}

polynome polynome_content_first_var_mod(const polynome& p, const gen& m, bool full_dim) {
  if (p.coord.empty()) raise_bad_argument_value(nullptr);
  polynome result(1);
  if (p.coord.size() == 1) {
    const monomial& t = p.coord.front();
    result.coord.emplace_back(t.coeff, index_m(index_t{t.index[0]}));
  } else {
    polynome_group_map groups;
    // The cheap test on packed tails comes first and can spare the grouping. Otherwise the second
    // call fills groups, which maps each tail to its coefficient in x1, for the branches below.
    if (has_tail_constant_in_first_var(p) == 1 || polynome_group_by_tail(p, 1, groups)) {
      result = polynome_from_constant(gen(1), 1);
    } else if (groups.size() == 1) {
      result = groups.begin()->second;
    } else {
      // The degree of the gcd cannot exceed that of any group, so starting from the smallest keeps
      // the work low. For (x1^2 - 1)*x2 + x1 + 1 the start is x1 + 1, and its gcd with x1^2 - 1 is
      // x1 + 1 again.
      auto smallest = groups.begin();
      for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (polynome_first_degree(it->second) < polynome_first_degree(smallest->second)) smallest = it;
        if (polynome_first_degree(smallest->second) == 0) break;
      }
      result = smallest->second;
      for (const auto& group : groups) {
        if (!result.coord.empty() && polynome_first_degree(result) == 0) {
          result = polynome_from_constant(gen(1), 1);
          break;
        }
        result = polynome_gcd_mod(result, group.second, m);
      }
    }
  }
  // The content is built in x1 alone; a caller that wants to divide p by it needs it in all of p's
  // variables.
  if (full_dim) polynome_set_dimension(result, p.dim);
  return result;
}

// The content is requested in full dimension because hashdivrem takes both operands in the same
// variables. A p without terms raises the error of the content function.
polynome polynome_primitive_part_mod(const polynome& p, const gen& m) {
  const polynome c = polynome_content_first_var_mod(p, m, true);
  polynome q(p.dim), r(p.dim);
  hashdivrem(p, c, m, q, r);
  return q;
}

}  // namespace zarn
