// Recombination of lifted factors by lattice reduction: polynomials whose
// images modulo every prime split into many factors (Swinnerton-Dyer
// polynomials, their shifts and scalings, products of cyclotomic
// polynomials), checked by value against the subset search where that
// finishes and against the factors built in where it does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/compare.h"
#include "arith/pow.h"
#include "normal/modfactor.h"
#include "normal/modpoly_test_util.h"
#include "poly/poly_arith.h"
#include "poly/poly_factor.h"
#include "poly/poly_mul.h"
#include "poly/polynome.h"
#include "values/print.h"

namespace zarn {
namespace {

// The Swinnerton-Dyer polynomial of the first n primes: S_k(x) = A^2 - p B^2
// where S_(k-1)(x + sqrt p) = A + sqrt(p) B, computed by Horner's rule in
// Z[x][s]/(s^2 - p).
modpoly swinnerton_dyer(int n) {
  const int primes[] = {2, 3, 5, 7, 11, 13};
  modpoly s = mp({1, 0});
  for (int k = 0; k < n; ++k) {
    const gen p(primes[k]);
    modpoly A, B;  // A + s B
    for (const gen& c : s) {
      // (A + sB)(x + s) + c = (A x + p B + c) + s (B x + A)
      modpoly ax = A, bx = B;
      modpoly_mul_xn_in_place(ax, 1);
      modpoly_mul_xn_in_place(bx, 1);
      modpoly nextA = modpoly_add(modpoly_add(ax, modpoly_mul_scalar_mod(p, B, nullptr), nullptr), modpoly{c}, nullptr);
      modpoly nextB = modpoly_add(bx, A, nullptr);
      A = nextA;
      B = nextB;
    }
    s = modpoly_sub(modpoly_mul(A, A, nullptr), modpoly_mul_scalar_mod(p, modpoly_mul(B, B, nullptr), nullptr), nullptr);
  }
  return s;
}

// The primitive part of f(a x + b).
modpoly compose_linear(const modpoly& f, int a, int b) {
  modpoly out;
  const modpoly lin = mp({a, b});
  for (const gen& c : f) out = modpoly_add(modpoly_mul(out, lin, nullptr), modpoly{c}, nullptr);
  modpoly_make_primitive(out);
  return out;
}

polynome product_of(const std::vector<modpoly>& parts) {
  polynome p = polynome_from_constant(gen(1), 1);
  for (const modpoly& f : parts) p = polynome_mul(p, modpoly_to_polynome1(f));
  return p;
}

// The factors of factorunivsqff, printed, with the lattice tried from
// `threshold` lifted factors on.
std::vector<std::string> factor_texts(const polynome& p, int threshold, polynome_vector* out = nullptr) {
  const int saved = lattice_recombination_factors;
  lattice_recombination_factors = threshold;
  modular_environment env;
  polynome_vector factors;
  int index = 1;
  factorunivsqff(p, &env, factors, index, 0, factor_primes_tried);
  lattice_recombination_factors = saved;
  std::vector<std::string> texts;
  for (const polynome& f : factors) texts.push_back(polynome_to_string(f));
  if (out) *out = factors;
  return texts;
}

bool factor_equal_up_to_sign(const polynome& a, const polynome& b) {
  return polynome_to_string(a) == polynome_to_string(b) || polynome_to_string(a) == polynome_to_string(polynome_neg(b));
}

// Every built factor is found once (up to sign) and the factors multiply
// back to p up to sign.
void expect_factors(const polynome& p, const polynome_vector& got, const std::vector<modpoly>& built) {
  ASSERT_EQ(got.size(), built.size()) << polynome_to_string(p);
  std::vector<bool> used(got.size(), false);
  for (const modpoly& b : built) {
    const polynome want = modpoly_to_polynome1(b);
    bool found = false;
    for (std::size_t i = 0; i < got.size() && !found; ++i)
      if (!used[i] && factor_equal_up_to_sign(got[i], want)) used[i] = found = true;
    EXPECT_TRUE(found) << polynome_to_string(want);
  }
  polynome back = polynome_from_constant(gen(1), 1);
  for (const polynome& f : got) back = polynome_mul(back, f);
  EXPECT_TRUE(factor_equal_up_to_sign(back, p));
}

TEST(LatticeRecombination, SwinnertonDyerPolynomialsAreIrreducible) {
  // S4, S5, S6: 8, 16, 32 modular factors for every prime.
  for (int n : {4, 5, 6}) {
    const polynome s = modpoly_to_polynome1(swinnerton_dyer(n));
    ASSERT_EQ(s.coord.front().index[0], 1 << n);
    polynome_vector factors;
    factor_texts(s, 16, &factors);
    ASSERT_EQ(factors.size(), 1u) << n;
    EXPECT_EQ(polynome_to_string(factors[0]), polynome_to_string(s));
  }
  // The whole driver (S6 is a polynomial in x^2: deflated first).
  const polynome s6 = modpoly_to_polynome1(swinnerton_dyer(6));
  polynome content(1);
  std::vector<polynome_mult> factors;
  polynome_factor(s6, content, factors, false, false, false, gen(1));
  ASSERT_EQ(factors.size(), 1u);
  EXPECT_EQ(factors[0].mult, 1);
  EXPECT_EQ(polynome_to_string(factors[0].fact), polynome_to_string(s6));
}

// Where the subset search finishes, the lattice (tried from 2 lifted
// factors on) gives the same factors in the same order and form. (The
// driver hands factorunivsqff monic polynomials; other leading
// coefficients are checked through the driver below.)
TEST(LatticeRecombination, SameFactorsAsTheSubsetSearch) {
  const modpoly s2 = swinnerton_dyer(2), s3 = swinnerton_dyer(3);
  modpoly x60 = modpoly(61, gen(0));
  x60[0] = gen(1);
  x60[60] = gen(-1);
  const std::vector<std::vector<modpoly>> cases = {
      {s3, compose_linear(s3, 1, 1), compose_linear(s3, 1, -1)},
      {swinnerton_dyer(4), mp({1, 0, 0, 0, 1}), mp({1, 1, 1})},
      {x60},
      {compose_linear(s2, 1, 0), compose_linear(s2, 1, 1), compose_linear(s2, 1, 2), compose_linear(s2, 1, 3),
       compose_linear(s2, 1, -1), compose_linear(s2, 1, -2)},
      {compose_linear(s3, 1, 2), mp({1, 0, 0, 1, 0, 0, 1}), mp({1, 0, -2}), mp({1, 0, -3}), mp({1, -1, -1})},
  };
  for (const auto& parts : cases) {
    const polynome p = product_of(parts);
    polynome_vector lattice;
    const std::vector<std::string> with_lattice = factor_texts(p, 2, &lattice);
    const std::vector<std::string> subsets = factor_texts(p, 1 << 20);
    EXPECT_EQ(with_lattice, subsets) << polynome_to_string(p);
    if (parts.size() > 1) expect_factors(p, lattice, parts);
  }
  // x^60 - 1: the 12 cyclotomic polynomials of the divisors of 60.
  EXPECT_EQ(factor_texts(modpoly_to_polynome1(x60), 2).size(), 12u);
}

// Beyond the subset search's reach: two or three irreducible factors each
// made of 8 to 32 modular factors.
TEST(LatticeRecombination, ProductsOfManyModularFactors) {
  const modpoly s4 = swinnerton_dyer(4), s5 = swinnerton_dyer(5);
  const std::vector<std::vector<modpoly>> cases = {
      {s4, s5},
      {s5, compose_linear(s5, 1, 1)},
      {compose_linear(s4, 1, 3), compose_linear(s4, 1, -2), swinnerton_dyer(3)},
      {s5, mp({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1})},  // x^12 - 1: six cyclotomic factors
  };
  const std::vector<std::size_t> counts = {2, 2, 3, 7};
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const polynome p = product_of(cases[c]);
    polynome_vector factors;
    factor_texts(p, 16, &factors);
    if (c + 1 < cases.size()) {
      expect_factors(p, factors, cases[c]);
    } else {
      ASSERT_EQ(factors.size(), counts[c]);
      polynome back = polynome_from_constant(gen(1), 1);
      for (const polynome& f : factors) back = polynome_mul(back, f);
      EXPECT_TRUE(factor_equal_up_to_sign(back, p));
    }
  }
}

// The whole driver with a content and leading coefficients other than 1:
// the content times the factors is the input.
TEST(LatticeRecombination, ContentAndLeadingCoefficients) {
  const std::vector<modpoly> built = {compose_linear(swinnerton_dyer(4), 2, 1), swinnerton_dyer(5), mp({3, 0, 1})};
  polynome p = product_of(built);
  p = polynome_mul(p, polynome_from_constant(gen(6), 1));
  polynome content(1);
  std::vector<polynome_mult> factors;
  polynome_factor(p, content, factors, false, false, false, gen(1));
  polynome back = content;
  polynome_vector found;
  for (const polynome_mult& f : factors) {
    EXPECT_EQ(f.mult, 1);
    back = polynome_mul(back, f.fact);
    if (f.fact.coord.front().index[0] > 0) found.push_back(f.fact);
  }
  EXPECT_EQ(polynome_to_string(back), polynome_to_string(p));
  ASSERT_EQ(found.size(), built.size());
  for (const modpoly& b : built) {
    bool ok = false;
    for (const polynome& f : found) ok = ok || factor_equal_up_to_sign(f, modpoly_to_polynome1(b));
    EXPECT_TRUE(ok) << gen_print_default(gen_from_vecteur(b));
  }
}

// The pieces on their own: factors of S5 modulo 29 lifted to the bound
// are recombined into S5 alone; lifted to 29^2 only, the traces cannot
// decide and nothing is reported.
TEST(LatticeRecombination, RecombinationAndIrreducibilityTest) {
  auto modular_factors = [](const modpoly& f, int prime, modular_environment& env, std::vector<modpoly>& out) {
    env = env_mod(prime);
    std::vector<modpoly> table;
    std::vector<modpoly_mult> ddf;
    const modpoly g = modularize_modpoly(f, gen(prime), &env);
    frobenius_table(g, &env, table, 0);
    distinct_degree_factor(g, table, &env, ddf);
    out.clear();
    equal_degree_split_all(ddf, table, &env, out);
  };
  const modpoly s5 = swinnerton_dyer(5);
  for (bool full : {true, false}) {
    modular_environment env;
    std::vector<modpoly> lifted;
    modular_factors(s5, 29, env, lifted);
    ASSERT_GE(lifted.size(), 16u);
    modpoly F = s5;
    gen B = full ? modpoly_factor_bound(s5) : gen(29 * 29 - 1);
    polynome_vector early, factors;
    hensel_lift_linear(&env, F, B, lifted, early);
    ASSERT_TRUE(early.empty());
    std::vector<char> degrees(33, 1);
    EXPECT_EQ(recombine_factors_lattice(F, lifted, &env, factors, degrees.data(), 1), full);
    if (full) {
      ASSERT_EQ(factors.size(), 1u);
      EXPECT_EQ(polynome_to_string(factors[0]), polynome_to_string(modpoly_to_polynome1(s5)));
    } else {
      EXPECT_TRUE(factors.empty());
    }
  }
  // The lattice alone, from the factors modulo 29: S6 (proven irreducible
  // at low precision), a product of two shifted S5 (both found, at the
  // bound), and S5 given a bound far too small (lifted beyond it).
  const modpoly s6 = swinnerton_dyer(6);
  const modpoly s5b = compose_linear(s5, 1, 1);
  const modpoly product = modpoly_mul(s5, s5b, nullptr);
  const std::vector<std::pair<const modpoly*, std::vector<const modpoly*>>> table = {
      {&s6, {&s6}}, {&product, {&s5, &s5b}}, {&s5, {&s5}}};
  for (const auto& [f, want] : table) {
    modular_environment env;
    std::vector<modpoly> factors;
    modular_factors(*f, 29, env, factors);
    ASSERT_GE(factors.size(), 16u);
    std::vector<char> degrees(f->size(), 1);
    const gen B = f == &s5 ? gen(29 * 29 - 1) : modpoly_factor_bound(*f);
    polynome_vector found;
    ASSERT_TRUE(factor_by_lattice(*f, factors, &env, B, degrees.data(), found));
    std::vector<modpoly> built;
    for (const modpoly* w : want) built.push_back(*w);
    expect_factors(modpoly_to_polynome1(*f), found, built);
  }
}

}  // namespace
}  // namespace zarn
