// Cyclotomic polynomials and the trial division by the primes up to 541.
// The product of the cyclotomic polynomials of the divisors of n must give
// x^n - 1; the test multiplies the coefficient lists itself, apart from
// the polynomial code's products.
#include "poly/cyclotomic.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/arith.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/print.h"

namespace zarn {
namespace {

// The schoolbook product of two integer coefficient lists.
vecteur dense_product(const vecteur& a, const vecteur& b) {
  vecteur out(a.size() + b.size() - 1, gen(0));
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) out[i + j] = gen_add(out[i + j], gen_mul(a[i], b[j]));
  return out;
}

int euler_phi(int n) {
  int phi = n;
  for (int p = 2, m = n; m > 1; ++p) {
    if (m % p != 0) continue;
    phi -= phi / p;
    while (m % p == 0) m /= p;
  }
  return phi;
}

std::string factors_text(const std::vector<gen_with_multiplicity>& factors) {
  std::string s;
  for (const gen_with_multiplicity& f : factors) s += "(" + text(f.value) + "," + std::to_string(f.multiplicity) + ")";
  return s;
}

TEST(Cyclotomic, ProductOverTheDivisorsIsXnMinusOne) {
  for (int n = 1; n <= 60; ++n) {
    vecteur product{gen(1)};
    for (int d = 1; d <= n; ++d) {
      if (n % d != 0) continue;
      const vecteur phi = cyclotomic(d);
      ASSERT_EQ(static_cast<int>(phi.size()) - 1, euler_phi(d)) << d;
      for (const gen& c : phi) ASSERT_EQ(c.type, _SMALLINT_) << d;
      product = dense_product(product, phi);
    }
    vecteur expected(static_cast<std::size_t>(n) + 1, gen(0));
    expected.front() = gen(1);
    expected.back() = gen(-1);
    EXPECT_TRUE(same(gen_from_vecteur(product), gen_from_vecteur(expected))) << n << ": " << text(product);
  }
}

TEST(Cyclotomic, KnownPolynomialsAndArguments) {
  EXPECT_EQ(text(cyclotomic(1)), "[1,-1]");
  EXPECT_EQ(text(cyclotomic(2)), "[1,1]");
  EXPECT_EQ(text(cyclotomic(8)), "[1,0,0,0,1]");
  EXPECT_EQ(text(cyclotomic(12)), "[1,0,-1,0,1]");
  // 105 = 3 5 7: the first coefficient outside {-1, 0, 1}.
  const vecteur phi105 = cyclotomic(105);
  int minus_two = 0;
  for (const gen& c : phi105) minus_two += c.type == _SMALLINT_ && c.val == -2;
  EXPECT_EQ(minus_two, 2);
  EXPECT_NE(error_text([] { cyclotomic(0); }).find("Bad Argument Value"), std::string::npos);
  EXPECT_EQ(error_text([] { cyclotomic(-3); }), "modpoly/x_to_xp Error: Bad Argument Value");
}

TEST(Cyclotomic, OrdersWithAPrimeFactorAbove541) {
  // 547^2: the trial division leaves 547^2 whole; it is split, so the
  // result is Phi_547(x^547) of degree 547 * 546, not (x^n - 1)/(x - 1).
  const int p = 547;
  const vecteur phi = cyclotomic(p * p);
  ASSERT_EQ(phi.size(), static_cast<std::size_t>(p * (p - 1) + 1));
  for (std::size_t i = 0; i < phi.size(); ++i) {
    const int expected = i % p == 0 ? 1 : 0;
    ASSERT_TRUE(phi[i].type == _SMALLINT_ && phi[i].val == expected) << i;
  }
  // A prime above 541 and twice it.
  EXPECT_EQ(cyclotomic(557).size(), 557u);
  const vecteur twice = cyclotomic(2 * 557);
  ASSERT_EQ(twice.size(), 557u);
  EXPECT_EQ(twice[1].val, -1);
}

TEST(TrialDivision, FactorsByThePrimesUpTo541) {
  struct row {
    const char* n;
    const char* factors;
    const char* rest;
  };
  const row rows[] = {
      {"360", "(2,3)(3,2)(5,1)", "5"},
      {"1", "", "1"},
      {"300007", "(300007,1)", "300007"},  // a prime above 541^2
      {"292681", "(541,2)", "1"},          // 541^2
      {"600014", "(2,1)(300007,1)", "300007"},
      {"299209", "(299209,1)", "299209"},  // 547^2, left whole
      {"-12", "(2,2)(-3,1)", "-3"},
      {"1267650600228229401496703205376", "(2,100)", "1"},
  };
  for (const row& r : rows) {
    gen n = integer(r.n);
    EXPECT_EQ(factors_text(integer_trial_division_factors(n)), r.factors) << r.n;
    EXPECT_EQ(text(n), r.rest) << r.n;
  }
  gen zero(0);
  EXPECT_NE(error_text([&] { integer_trial_division_factors(zero); }).find("Bad Argument Value"), std::string::npos);
  gen half = ratio(1, 2);
  EXPECT_NE(error_text([&] { integer_trial_division_factors(half); }).find("Bad Argument Type"), std::string::npos);
}

}  // namespace
}  // namespace zarn
