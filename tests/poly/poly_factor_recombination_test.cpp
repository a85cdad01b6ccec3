// The recombination of lifted modular factors: polynomials built from known
// irreducible factors that split into many factors modulo every prime (the
// Swinnerton-Dyer polynomials and their shifts, products of quadratics in
// square roots), monic and not, are factored back into exactly those
// factors, in the order the factorisation lists them twice in a row.
#include <gtest/gtest.h>

#include <vector>

#include "poly/poly_factor.h"
#include "poly_test_util.h"

namespace zarn {
namespace {

// S_n(x + shift), the product of x + shift - sum(+-sqrt(p_i)) over the first
// n primes: S_k(x) = A^2 - p_k B^2 where S_(k-1)(x + s) = A + s B, s^2 = p_k.
polynome swinnerton_dyer(int n, int shift) {
  const int primes[] = {2, 3, 5, 7, 11};
  std::vector<gen> s{gen(shift), gen(1)};  // x + shift, constant first
  for (int k = 0; k < n; ++k) {
    const gen p(primes[k]);
    const std::size_t d = s.size() - 1;
    std::vector<gen> a(d + 1, gen(0)), b(d + 1, gen(0));
    for (std::size_t i = 0; i <= d; ++i) {
      // (x + s)^i = sum_j C(i, j) x^j s^(i - j)
      gen c(1);
      for (std::size_t j = 0; j <= i; ++j) {
        // c = C(i, j)
        if (j > 0) c = gen_div(gen_mul(c, gen(static_cast<int>(i - j + 1))), gen(static_cast<int>(j)));
        const std::size_t e = i - j;
        gen term = gen_mul(s[i], c);
        for (std::size_t m = 0; m < e / 2; ++m) term = gen_mul(term, p);
        if (e % 2 == 0)
          a[j] = gen_add(a[j], term);
        else
          b[j] = gen_add(b[j], term);
      }
    }
    std::vector<gen> next(2 * d + 1, gen(0));
    for (std::size_t i = 0; i <= d; ++i)
      for (std::size_t j = 0; j <= d; ++j)
        next[i + j] = gen_add(next[i + j], gen_sub(gen_mul(a[i], a[j]), gen_mul(p, gen_mul(b[i], b[j]))));
    s = next;
  }
  polynome out(1);
  for (std::size_t i = s.size(); i-- > 0;)
    if (!gen_is_zero(s[i])) out.coord.emplace_back(s[i], index_m(index_t{static_cast<int>(i)}));
  return out;
}

bool same_factor_lists(const std::vector<polynome_mult>& a, const std::vector<polynome_mult>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].mult != b[i].mult || !polynome_equal(a[i].fact, b[i].fact)) return false;
  return true;
}

TEST(FactorRecombination, ManyModularFactorsGiveTheKnownFactors) {
  struct row {
    const char* name;
    std::vector<polynome> irreducible;
  } rows[] = {
      {"S4", {swinnerton_dyer(4, 0)}},
      {"S3 times its shift", {swinnerton_dyer(3, 0), swinnerton_dyer(3, 1)}},
      {"S3 times S2 and a quadratic", {swinnerton_dyer(3, 2), swinnerton_dyer(2, -1), poly_of("x^2-7", 1)}},
      {"non-monic quadratics", {poly_of("2*x^2-3", 1), poly_of("3*x^2-5", 1), poly_of("5*x^2-6", 1),
                                poly_of("7*x^2-10", 1), poly_of("x^2-15", 1)}},
      {"S4 times a non-monic quartic", {swinnerton_dyer(4, 1), poly_of("3*x^4-10*x^2+1", 1)}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    polynome p = polynome_from_constant(gen(1), 1);
    for (const polynome& f : c.irreducible) p = polynome_mul(p, f);
    polynome content(1);
    std::vector<polynome_mult> factors;
    ASSERT_TRUE(polynome_factor(p, content, factors, false, false, false, gen(1)));
    ASSERT_EQ(factors.size(), c.irreducible.size());
    for (const polynome& f : c.irreducible) {
      bool found = false;
      for (const polynome_mult& g : factors) found = found || (g.mult == 1 && same_up_to_sign(g.fact, f));
      EXPECT_TRUE(found) << ptext(f);
    }
    polynome back = content;
    for (const polynome_mult& g : factors) back = polynome_mul(back, g.fact);
    EXPECT_TRUE(polynome_equal(back, p));
    // Deterministic: the same list, in the same order, a second time.
    polynome content2(1);
    std::vector<polynome_mult> again;
    ASSERT_TRUE(polynome_factor(p, content2, again, false, false, false, gen(1)));
    EXPECT_TRUE(same_factor_lists(factors, again));
  }
}

}  // namespace
}  // namespace zarn
