// Gcd, Bezout identities, Chinese remaindering and Pade approximation of
// dense polynomials; the multi-prime univariate gcd against Euclid over the
// rationals; the resultant against the Sylvester determinant; cyclotomic
// recognition.
#include <gtest/gtest.h>

#include "modpoly_test_util.h"
#include "poly/poly_convert.h"
#include "poly/poly_resultant.h"
#include "poly/polynome.h"

namespace zarn {
namespace {

TEST(ModpolyGcd, ExtendedGcdModP) {
  const modular_environment seven = env_mod(7);
  const modpoly a = mp({1, 0, -1}), b = mp({1, -1});
  modpoly u, v, d;
  modpoly_egcd(a, b, &seven, u, v, d);
  EXPECT_EQ(text(d), "[1,-1]");
  EXPECT_EQ(text(modpoly_add(modpoly_mul(u, a, &seven), modpoly_mul(v, b, &seven), &seven)), "[1,-1]");
  modpoly_egcd(mp({3, 6}), mp({}), &seven, u, v, d);
  EXPECT_EQ(text(d), "[3,6]");  // not made monic
  EXPECT_EQ(text(u), "[1]");
  EXPECT_EQ(text(v), "[]");
  modpoly_egcd(mp({}), mp({2}), &seven, u, v, d);
  EXPECT_EQ(text(u), "[]");
  EXPECT_EQ(text(v), "[1]");
  // Random coprime and non-coprime pairs modulo 101: u a + v b = d, d
  // monic and dividing both.
  const modular_environment p101 = env_mod(101);
  std::mt19937 rng(131);
  for (int trial = 0; trial < 20; ++trial) {
    const modpoly c = modpoly_trim_mod(random_modpoly(rng, 1 + trial % 3, 50), &p101);
    const modpoly f = modpoly_mul(c, modpoly_trim_mod(random_modpoly(rng, 2 + trial % 5, 50), &p101), &p101);
    const modpoly g = modpoly_mul(c, modpoly_trim_mod(random_modpoly(rng, 1 + trial % 4, 50), &p101), &p101);
    modpoly_egcd(f, g, &p101, u, v, d);
    EXPECT_EQ(text(modpoly_add(modpoly_mul(u, f, &p101), modpoly_mul(v, g, &p101), &p101)), text(d));
    EXPECT_TRUE(gen_is_one(d.front()));
    EXPECT_TRUE(modpoly_rem(f, d, &p101).empty());
    EXPECT_TRUE(modpoly_rem(g, d, &p101).empty());
    EXPECT_EQ(text(modpoly_gcd(f, g, &p101)), text(d));
    const modpoly l = modpoly_lcm(f, g, &p101);
    EXPECT_TRUE(modpoly_rem(l, f, &p101).empty());
    EXPECT_TRUE(modpoly_rem(l, g, &p101).empty());
  }
}

TEST(ModpolyGcd, ChineseRemaindersAndBezoutLists) {
  const modular_environment five = env_mod(5);
  EXPECT_EQ(text(modpoly_chinrem(mp({1}), mp({2}), mp({1, 0}), mp({1, -1}), &five)), "[1,1]");

  std::vector<modpoly> U;
  egcd({mp({1, 1})}, &five, U);
  ASSERT_EQ(U.size(), 1u);
  EXPECT_EQ(text(U[0]), "[1]");
  egcd({mp({1, 0}), mp({1, 1})}, &five, U);
  ASSERT_EQ(U.size(), 2u);
  EXPECT_EQ(U[0].size(), 1u);
  EXPECT_EQ(U[1].size(), 1u);
  EXPECT_EQ(text(modpoly_add(modpoly_mul(U[0], mp({1, 1}), &five), modpoly_mul(U[1], mp({1, 0}), &five), &five)),
            "[1]");
  // Four factors modulo 7: sum U_i prod_{j != i} F_j = 1, deg U_i < deg F_i.
  const modular_environment seven = env_mod(7);
  const std::vector<modpoly> F{mp({1, 1}), mp({1, 0, 1}), mp({1, 3}), mp({1, 0, 0, 2})};
  U = egcd_list(F, &seven);
  ASSERT_EQ(U.size(), 4u);
  modpoly total;
  for (std::size_t i = 0; i < F.size(); ++i) {
    EXPECT_LT(U[i].size(), F[i].size());
    modpoly term = U[i];
    for (std::size_t j = 0; j < F.size(); ++j)
      if (j != i) term = modpoly_mul(term, F[j], &seven);
    total = modpoly_add(total, term, &seven);
  }
  EXPECT_EQ(text(total), "[1]");
  EXPECT_EQ(error_text([&] { egcd({}, &seven, U); }), "modpoly/egcd Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { egcd({mp({1, 1}), mp({1, 2, 1})}, &seven, U); }),
            "modpoly/egcd Error: Bad Argument Value");
}

// num / den agrees with the series b to the order of the approximation:
// den b = num modulo X^k.
TEST(ModpolyGcd, PadeApproximantsMatchTheSeries) {
  const modular_environment p101 = env_mod(101);
  std::mt19937 rng(132);
  for (int k : {4, 6, 9}) {
    for (bool subresultant : {false, true}) {
      const modpoly series = modpoly_trim_mod(random_modpoly(rng, k, 50), &p101);
      modpoly xk(static_cast<std::size_t>(k) + 1, gen(0));
      xk.front() = gen(1);
      modpoly num, den;
      modpoly_pade_euclid(xk, series, k / 2, num, den, &p101, subresultant);
      EXPECT_LT(static_cast<int>(num.size()) - 1, k / 2);
      EXPECT_TRUE(modpoly_rem(modpoly_sub(modpoly_mul(den, series, &p101), num, &p101), xk, &p101).empty());
    }
  }
  modpoly num, den;
  EXPECT_TRUE(modpoly_pade_euclid(mp({1, 0, 0}), mp({1, 2}), 5, num, den, &p101, false));
  EXPECT_EQ(text(num), "[1,2]");
  EXPECT_EQ(text(den), "[1]");
  // Over the integers the approximant is checked the same way; its last
  // step takes the gcd of the sparse polynomials.
  const modpoly series = mp({3, -1, 4, 1, -5, 9});
  modpoly xk(7, gen(0));
  xk.front() = gen(1);
  for (bool subresultant : {false, true}) {
    modpoly_pade_euclid(xk, series, 3, num, den, nullptr, subresultant);
    EXPECT_TRUE(modpoly_operator_rem(modpoly_operator_sub(modpoly_operator_mul(den, series), num), xk).empty());
  }
}

// Whether c0 s(k+d) + ... + cd s(k) vanishes for every k where the terms
// are given (d + 1 = the size of c).
bool recurrence_holds(const vecteur& c, const vecteur& s) {
  const std::size_t d = c.size() - 1;
  for (std::size_t k = 0; k + d < s.size(); ++k) {
    gen sum(0);
    for (std::size_t j = 0; j <= d; ++j) sum = gen_add(sum, gen_mul(c[j], s[k + d - j]));
    if (!gen_is_zero(sum)) return false;
  }
  return true;
}

TEST(ModpolyGcd, MinimalRecurrences) {
  EXPECT_EQ(error_text([] { reverse_rsolve_vecteur(mp({1, 2, 3}), false); }),
            "Argument must be a vector of even size[1,2,3] Error: Bad Argument Value");
  EXPECT_EQ(text(reverse_rsolve_vecteur(mp({}), false)), "[1]");
  const vecteur r = reverse_rsolve_vecteur(mp({1, 2, 4, 8}), false);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(gen_is_zero(gen_add(gen_mul(r[0], gen(2)), r[1])));  // a multiple of [1, -2]
  const vecteur f = reverse_rsolve_vecteur(mp({1, 1, 2, 3}), true);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(text(f[1]), text(gen_neg(f[0])));
  EXPECT_EQ(text(f[2]), text(gen_neg(f[0])));
}

// Sequences whose shortest recurrence the truncated Euclid cannot give:
// a den without constant term or a numerator of degree at least that of
// den. The order is the length of the shortest recurrence, and it holds.
TEST(ModpolyGcd, MinimalRecurrencesOfDegenerateSequences) {
  struct degenerate_case {
    modpoly s;
    std::size_t order;
  };
  const std::vector<degenerate_case> cases = {
      {mp({0, 0, 0, 0}), 0}, {mp({1, 0, 0, 0}), 1}, {mp({2, 1, 0, 0}), 2},      {mp({0, 0, 0, 1}), 4},
      {mp({1, 1, 1, 2}), 3}, {mp({0, 0, 1, 0, 0, 0}), 3}, {mp({0, 1, 2, 3, 4, 6}), 4}, {mp({5, 0}), 1}};
  for (const degenerate_case& c : cases)
    for (bool subresultant : {false, true}) {
      SCOPED_TRACE(text(c.s));
      const vecteur r = reverse_rsolve_vecteur(c.s, subresultant);
      ASSERT_EQ(r.size(), c.order + 1);
      EXPECT_FALSE(gen_is_zero(r.front()));
      EXPECT_TRUE(recurrence_holds(r, c.s));
    }
}

// Terms of a random recurrence of order d from random starting terms:
// with at least 2 d terms the result is that recurrence (up to a factor)
// or a shorter one; random terms give a recurrence that holds on all of
// them, of order at least half their number (else it would be unique and
// the generic terms would not meet it).
TEST(ModpolyGcd, MinimalRecurrencesOfRandomSequences) {
  std::mt19937 rng(133);
  std::uniform_int_distribution<int> draw(-9, 9);
  for (int trial = 0; trial < 40; ++trial) {
    const std::size_t d = 1 + trial % 4, N = 2 * d + 2 * (trial % 3);
    vecteur c{gen(1)};
    for (std::size_t j = 0; j < d; ++j) c.push_back(gen(draw(rng)));
    if (gen_is_zero(c.back())) c.back() = gen(1);
    vecteur s;
    for (std::size_t k = 0; k < d; ++k) s.push_back(gen(draw(rng)));
    while (s.size() < N) {
      gen next(0);
      for (std::size_t j = 1; j <= d; ++j) next = gen_sub(next, gen_mul(c[j], s[s.size() - j]));
      s.push_back(next);
    }
    const vecteur r = reverse_rsolve_vecteur(s, trial % 2 == 0);
    ASSERT_FALSE(r.empty());
    ASSERT_LE(r.size(), d + 1) << text(s);
    EXPECT_TRUE(recurrence_holds(r, s)) << text(s) << " " << text(r);
    if (r.size() == d + 1) {
      for (std::size_t j = 0; j <= d; ++j) EXPECT_TRUE(gen_is_zero(gen_sub(gen_mul(r[j], c[0]), gen_mul(c[j], r[0]))));
    }
    vecteur noise;
    for (std::size_t k = 0; k < N; ++k) noise.push_back(gen(draw(rng)));
    const vecteur q = reverse_rsolve_vecteur(noise, trial % 2 == 1);
    EXPECT_TRUE(recurrence_holds(q, noise)) << text(noise) << " " << text(q);
    EXPECT_GE(2 * (q.size() - 1), N - 1) << text(noise);
  }
}

// The primitive gcd over the rationals by Euclid: monic, then cleared of
// denominators and content, leading coefficient positive.
modpoly euclid_over_q(modpoly a, modpoly b) {
  while (!b.empty()) {
    modpoly r = modpoly_rem(a, b, nullptr);
    a.swap(b);
    b.swap(r);
  }
  a = modpoly_operator_div_scalar(a, a.front());
  gen common(1);
  for (const gen& c : a)
    if (c.type == _FRAC) common = gen_iquo(gen_mul(common, c.frac().den), gen_gcd(common, c.frac().den));
  a = modpoly_operator_mul_scalar(common, a);
  modpoly_make_primitive(a);
  return a;
}

modpoly positive_leading(const modpoly& p) {
  return integer_sign(p.front()) < 0 ? modpoly_operator_neg(p) : p;
}

TEST(ModpolyGcdModular, Examples) {
  polynome a = modpoly_to_polynome1(mp({2, 2})), b = modpoly_to_polynome1(mp({4, 4})), g;
  EXPECT_TRUE(polynome_gcd_modular_univariate(a, b, g));
  EXPECT_EQ(text(polynome_univariate_to_vecteur(g)), "[1,1]");
  EXPECT_EQ(text(polynome_univariate_to_vecteur(a)), "[2]");
  EXPECT_EQ(text(polynome_univariate_to_vecteur(b)), "[4]");

  a = modpoly_to_polynome1(mp({1, 0, -1}));
  b = modpoly_to_polynome1(mp({1, 0, 1}));
  EXPECT_TRUE(polynome_gcd_modular_univariate(a, b, g));
  EXPECT_EQ(text(polynome_univariate_to_vecteur(g)), "[1]");
  EXPECT_EQ(text(polynome_univariate_to_vecteur(a)), "[1,0,-1]");

  // Gaussian integers: gcd(x - i, x^2 + 1) = x - i, over primes 3 mod 4.
  a = modpoly_to_polynome1(modpoly{gen(1), gen_neg(imaginary_unit)});
  b = modpoly_to_polynome1(mp({1, 0, 1}));
  EXPECT_TRUE(polynome_gcd_modular_univariate(a, b, g));
  EXPECT_EQ(text(polynome_univariate_to_vecteur(g)), "[1,-i]");
  EXPECT_EQ(text(polynome_univariate_to_vecteur(a)), "[1]");
  EXPECT_EQ(text(polynome_univariate_to_vecteur(b)), "[1,i]");

  polynome ca, cb;
  EXPECT_TRUE(gcd_mod_p_univariate_small(modpoly_to_polynome1(mp({1, 0, -1})), modpoly_to_polynome1(mp({1, -1})), 7, g,
                                         ca, cb, true));
  EXPECT_EQ(text(polynome_univariate_to_vecteur(g)), "[1,-1]");
  EXPECT_EQ(text(polynome_univariate_to_vecteur(ca)), "[1,1]");
  EXPECT_EQ(text(polynome_univariate_to_vecteur(cb)), "[1]");
  EXPECT_FALSE(gcd_mod_p_univariate_small(polynome(2), modpoly_to_polynome1(mp({1})), 7, g, ca, cb, true));
  EXPECT_FALSE(gcd_mod_p_univariate_small(modpoly_to_polynome1(modpoly{ratio(1, 2), gen(1)}),
                                          modpoly_to_polynome1(mp({1, 1})), 7, g, ca, cb, false));
  // A large degree: the scratch lives on the heap.
  modpoly high(50001, gen(0));
  high.front() = gen(1);
  high.back() = gen(-1);
  EXPECT_TRUE(gcd_mod_p_univariate_small(modpoly_to_polynome1(high), modpoly_to_polynome1(mp({1, -1})), 46337, g, ca,
                                         cb, true));
  EXPECT_EQ(text(polynome_univariate_to_vecteur(g)), "[1,-1]");

  EXPECT_EQ(text(polynome_univariate_to_vecteur(modpoly_to_polynome1(mp({3, 0, -1})))), "[3,0,-1]");
  EXPECT_TRUE(modpoly_to_polynome1(mp({})).coord.empty());
  EXPECT_EQ(modpoly_to_polynome1(mp({})).dim, 1);
}

// On seeded random products the multi-prime gcd equals the primitive
// Euclidean gcd over the rationals, and divides both inputs.
TEST(ModpolyGcdModular, AgreesWithEuclidOverTheRationals) {
  std::mt19937 rng(132);
  for (int trial = 0; trial < 25; ++trial) {
    const modpoly c = random_modpoly(rng, 1 + trial % 5, trial < 15 ? 30 : 100000);
    const modpoly f = modpoly_operator_mul(c, random_modpoly(rng, 1 + trial % 6, 1000));
    modpoly h = modpoly_operator_mul(c, random_modpoly(rng, 1 + (trial * 7) % 5, 1000));
    if (trial % 4 == 0) h = modpoly_operator_mul_scalar(integer("1000000000000000000000"), h);
    polynome a = modpoly_to_polynome1(f), b = modpoly_to_polynome1(h), g;
    ASSERT_TRUE(polynome_gcd_modular_univariate(a, b, g));
    const modpoly gv = polynome_univariate_to_vecteur(g);
    EXPECT_EQ(text(positive_leading(gv)), text(euclid_over_q(f, h))) << text(f) << " " << text(h);
    if (gv.size() > 1) {
      EXPECT_EQ(text(modpoly_operator_mul(polynome_univariate_to_vecteur(a), gv)), text(f));
      EXPECT_EQ(text(modpoly_operator_mul(polynome_univariate_to_vecteur(b), gv)), text(h));
    }
  }
}

// The determinant of the Sylvester matrix by fraction-free elimination.
gen sylvester_determinant(const modpoly& p, const modpoly& q) {
  const std::size_t m = p.size() - 1, n = q.size() - 1, size = m + n;
  std::vector<vecteur> rows(size, vecteur(size, gen(0)));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j <= m; ++j) rows[i][i + j] = p[j];
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j <= n; ++j) rows[n + i][i + j] = q[j];
  gen sign(1), previous(1);
  for (std::size_t k = 0; k < size; ++k) {
    std::size_t pivot = k;
    while (pivot < size && gen_is_zero(rows[pivot][k])) ++pivot;
    if (pivot == size) return gen(0);
    if (pivot != k) {
      std::swap(rows[pivot], rows[k]);
      sign = gen_neg(sign);
    }
    for (std::size_t i = k + 1; i < size; ++i) {
      for (std::size_t j = k + 1; j < size; ++j)
        rows[i][j] = gen_div(gen_sub(gen_mul(rows[i][j], rows[k][k]), gen_mul(rows[i][k], rows[k][j])), previous);
      rows[i][k] = gen(0);
    }
    previous = rows[k][k];
  }
  return gen_mul(sign, previous);
}

TEST(ModpolyResultant, AgreesWithTheSylvesterDeterminant) {
  EXPECT_EQ(text(sylvester_determinant(mp({1, 0, 1}), mp({1, -1}))), "2");
  EXPECT_EQ(text(sylvester_determinant(mp({1, 0, -1}), mp({1, -1}))), "0");
  std::mt19937 rng(112);
  for (int trial = 0; trial < 10; ++trial) {
    const modpoly p = random_modpoly(rng, 2 + trial % 4, 20), q = random_modpoly(rng, 2 + trial % 3, 20);
    const polynome a = modpoly_to_polynome1(p), b = modpoly_to_polynome1(q);
    const polynome r = polynome_resultant(a, b);
    EXPECT_EQ(text(polynome_constant_coeff(r)), text(sylvester_determinant(p, q)));
  }
}

TEST(CyclotomicOrder, ContinuedFractionsAndRecognition) {
  int num = 0, den = 0;
  EXPECT_TRUE(continued_fraction_approx(2.5, num, den, 1e-10));
  EXPECT_EQ(num, 5);
  EXPECT_EQ(den, 2);
  EXPECT_TRUE(continued_fraction_approx(3.0, num, den, 1e-10));
  EXPECT_EQ(num, 3);
  EXPECT_EQ(den, 1);
  EXPECT_TRUE(continued_fraction_approx(-2.5, num, den, 1e-10));
  EXPECT_EQ(num, 5);
  EXPECT_EQ(den, -2);
  EXPECT_FALSE(continued_fraction_approx(3.14159265358979, num, den, 1e-15));
  EXPECT_FALSE(continued_fraction_approx(1e30, num, den, 1e-10));  // no machine-integer term

  // Refused before any root is sought.
  EXPECT_EQ(cyclotomic_order_of(mp({1, -1}), 1e-10), 0);
  EXPECT_EQ(cyclotomic_order_of(modpoly{gen(1), ratio(1, 2), gen(1)}, 1e-10), 0);
  EXPECT_EQ(cyclotomic_order_of(modpoly{gen(1), x(), gen(1)}, 1e-10), 0);
  EXPECT_EQ(cyclotomic_order_of(mp({1, 1}), 1e-10), 2);
  EXPECT_EQ(cyclotomic_order_of(mp({1, 2, 1}), 1e-10), 0);
}

}  // namespace
}  // namespace zarn
