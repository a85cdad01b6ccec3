// Products of dense polynomials: the dispatcher and its kernels computed
// against each other on both sides of the thresholds, the transform and
// the coefficient-wise Chinese remaindering.
#include <gtest/gtest.h>

#include "modpoly_test_util.h"
#include "arith/modular.h"

namespace zarn {
namespace {

TEST(ModpolyMul, DispatcherExamples) {
  modpoly out;
  mulmodpoly(mp({1, 1}), mp({1, -1}), nullptr, out);
  EXPECT_EQ(text(out), "[1,0,-1]");
  mulmodpoly(mp({3}), mp({1, 2}), nullptr, out);
  EXPECT_EQ(text(out), "[3,6]");
  mulmodpoly(mp({}), mp({1, 2}), nullptr, out);
  EXPECT_EQ(text(out), "[]");
  const modular_environment seven = env_mod(7);
  mulmodpoly(mp({3, 4}), mp({5, 6}), &seven, out);
  EXPECT_EQ(text(out), "[1,3,3]");
  modpoly a = mp({1, 2, 3});
  EXPECT_EQ(error_text([&] { mulmodpoly(a, mp({1, 1}), nullptr, a); }), "modpoly/mulmodpoly Error: Bad Argument Value");
  modpoly b = mp({1, 1});
  mulmodpoly(mp({1, 2, 3}), b, nullptr, b);  // output is the second operand
  EXPECT_EQ(text(b), "[1,3,5,3]");

  out.clear();
  modpoly_mul_into(modpoly{ratio(1, 2), gen(1)}, mp({2}), nullptr, out);
  EXPECT_EQ(text(out), "[1,2]");
  modpoly_mul_into(modpoly{ratio(1, 2), gen(1)}, modpoly{ratio(2, 3), gen(1)}, nullptr, out);
  EXPECT_EQ(text(out), "[1/3,7/6,1]");
  EXPECT_EQ(text(modpoly_operator_mul(mp({1, 1}), mp({1, 1}))), "[1,2,1]");

  const modpoly factors[] = {mp({1, 1}), mp({1, -1}), mp({1, 2}), mp({1, -2})};
  modpoly_product_of_range(factors, factors + 4, nullptr, out);
  EXPECT_EQ(text(out), "[1,0,-5,0,4]");
  modpoly* pointers[] = {const_cast<modpoly*>(&factors[0]), const_cast<modpoly*>(&factors[1]),
                         const_cast<modpoly*>(&factors[2]), const_cast<modpoly*>(&factors[3])};
  modpoly_product_of_array(pointers, 0, 3, nullptr, out);
  EXPECT_EQ(text(out), "[1,0,-5,0,4]");
  modpoly_product_of_array(pointers, 1, 3, nullptr, out);
  EXPECT_EQ(text(out), "[1,-1,-4,4]");
}

// Karatsuba with a of 40 coefficients whose halves cancel in the sum.
TEST(ModpolyMul, KaratsubaWithCancellingHalves) {
  modpoly a;
  for (int i = 0; i < 20; ++i) a.push_back(gen(i + 1));
  for (int i = 0; i < 20; ++i) a.push_back(gen(-(i + 1)));
  std::mt19937 rng(123);
  const modpoly b = random_modpoly(rng, 40, 9);
  modpoly k, s;
  modpoly_karatsuba(a.begin(), a.end(), b.begin(), b.end(), nullptr, k);
  modpoly_mul_schoolbook(a.begin(), a.end(), b.begin(), b.end(), nullptr, s);
  EXPECT_EQ(text(k), text(s));
}

// The schoolbook, Karatsuba and dispatched products agree, over the
// integers (big coefficients included) and modulo small and large primes,
// on lengths on both sides of the thresholds 17 and 300.
TEST(ModpolyMul, ThreeProductsAgree) {
  std::mt19937 rng(17300);
  const int lengths[][2] = {{1, 5}, {17, 17}, {18, 19}, {40, 7}, {7, 90}, {120, 64}, {300, 12}, {301, 305}};
  const modular_environment small = env_mod(251), large = env_mod(1000003);
  for (const auto& n : lengths) {
    modpoly a = random_modpoly(rng, n[0], 1000), b = random_modpoly(rng, n[1], 1000);
    a.back() = integer("-98765432109876543210");
    modpoly s, k, d;
    modpoly_mul_schoolbook(a.begin(), a.end(), b.begin(), b.end(), nullptr, s);
    modpoly_karatsuba(a.begin(), a.end(), b.begin(), b.end(), nullptr, k);
    mulmodpoly(a, b, nullptr, d);
    EXPECT_EQ(text(k), text(s)) << n[0] << "x" << n[1];
    EXPECT_EQ(text(d), text(s)) << n[0] << "x" << n[1];
    for (const modular_environment* env : {&small, &large}) {
      const modpoly ra = modpoly_trim_mod(a, env), rb = modpoly_trim_mod(b, env);
      modpoly ms, mk, mks, md;
      modpoly_mul_schoolbook(ra.begin(), ra.end(), rb.begin(), rb.end(), env, ms);
      modpoly_karatsuba(ra.begin(), ra.end(), rb.begin(), rb.end(), env, mk);
      mulmodpoly(ra, rb, env, md);
      EXPECT_EQ(text(mk), text(ms)) << n[0] << "x" << n[1];
      EXPECT_EQ(text(md), text(ms)) << n[0] << "x" << n[1];
      EXPECT_EQ(text(ms), text(modpoly_trim_mod(s, env)));
      if (env == &small) {
        modpoly_karatsuba_small(ra.begin(), ra.end(), rb.begin(), rb.end(), env, mks);
        EXPECT_EQ(text(mks), text(ms)) << n[0] << "x" << n[1];
      }
    }
  }
}

// Above degree 1500 the dispatcher takes the transform product; it agrees
// with Karatsuba, also for coefficients whose bound sits just below a
// multiple of the transform's word size.
TEST(ModpolyMul, TransformProductAgrees) {
  std::mt19937 rng(1500);
  const modpoly a = random_modpoly(rng, 1502, 10), b = random_modpoly(rng, 1600, 10);
  modpoly t, k;
  mulmodpoly(a, b, nullptr, t);
  modpoly_karatsuba(a.begin(), a.end(), b.begin(), b.end(), nullptr, k);
  EXPECT_EQ(text(t), text(k));
  // Regression: every coefficient at its extreme, with a bound of 253 bits
  // just below a multiple of 64 bits (transform length 128). Without room
  // for the factor 128 the middle coefficients came back wrong.
  const modpoly c(40, integer("-16117863151044822269035635017273835520"));
  modpoly f, s;
  modpoly_fft_mul_into(c, c, f);
  modpoly_mul_schoolbook(c.begin(), c.end(), c.begin(), c.end(), nullptr, s);
  EXPECT_EQ(text(f), text(s));
  EXPECT_EQ(text(modpoly_fft_mul(mp({1, 2}), mp({3}))), "[3,6]");
}

TEST(ModpolyFft, TransformExamples) {
  vecteur out;
  const vecteur w{gen(1), imaginary_unit, gen(-1), gen_mul(gen(-1), imaginary_unit)};
  fft_recursive(mp({1, 2, 3, 4}), w, out, nullptr);
  EXPECT_EQ(text(out), "[10,-2-2*i,-2,-2+2*i]");
  const modular_environment five = env_mod(5);
  fft_recursive(mp({1, 1, 0, 0}), mp({1, 2, 4, 3}), out, &five);
  EXPECT_EQ(text(out), "[2,-2,0,-1]");
  fft_recursive(mp({7}), mp({1}), out, nullptr);
  EXPECT_EQ(text(out), "[7]");
}

// Lengths 9 (split by 3), 7 (direct), 12 and 15 against the direct sum,
// modulo 181 where 2 generates the 180 units (all these lengths divide 180).
TEST(ModpolyFft, SplitsAgreeWithTheDefinition) {
  const int p = 181;
  const modular_environment env = env_mod(p);
  std::mt19937 rng(9);
  for (int n : {9, 12, 15, 18, 20, 36}) {
    if (180 % n != 0) continue;
    const gen root = gen_powmod(gen(2), gen(180 / n), gen(p));
    vecteur w;
    gen power(1);
    for (int i = 0; i < n; ++i) {
      w.push_back(power);
      power = gen_smod(gen_mul(power, root), gen(p));
    }
    const modpoly a = random_modpoly(rng, n, 90);
    vecteur out;
    fft_recursive(a, w, out, &env);
    for (int k = 0; k < n; ++k) {
      gen direct(0);
      for (int j = 0; j < n; ++j) direct = gen_add(direct, gen_mul(a[j], w[(j * k) % n]));
      EXPECT_EQ(text(out[k]), text(gen_smod(direct, gen(p)))) << "n=" << n << " k=" << k;
    }
  }
  // Length 7 (prime) by the direct transform, modulo 29 (2 has order 28).
  const modular_environment env29 = env_mod(29);
  vecteur w7;
  gen power(1);
  const gen root7 = gen_powmod(gen(2), gen(4), gen(29));
  for (int i = 0; i < 7; ++i) {
    w7.push_back(power);
    power = gen_smod(gen_mul(power, root7), gen(29));
  }
  vecteur out, back;
  const modpoly a = mp({1, 2, 3, 4, 5, 6, 7});
  fft_recursive(a, w7, out, &env29);
  // The inverse transform (inverse powers) gives 7 a.
  vecteur inverse{w7[0]};
  for (int i = 6; i >= 1; --i) inverse.push_back(w7[i]);
  fft_recursive(out, inverse, back, &env29);
  for (int j = 0; j < 7; ++j) EXPECT_EQ(text(back[j]), text(gen_smod(gen_mul(gen(7), a[j]), gen(29))));
}

TEST(ModpolyFft, ChineseRemainders) {
  EXPECT_EQ(text(modpoly_ichinrem(mp({1, 2}), mp({3}), gen(5), gen(7))), "[-14,17]");
  const modpoly c = modpoly_ichinrem(mp({2, -1, 0}), mp({1, 3, 4}), gen(5), gen(11));
  ASSERT_EQ(c.size(), 3u);
  const int a_coeffs[] = {2, -1, 0}, b_coeffs[] = {1, 3, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(gen_is_zero(gen_smod(gen_sub(c[i], gen(a_coeffs[i])), gen(5))));
    EXPECT_TRUE(gen_is_zero(gen_smod(gen_sub(c[i], gen(b_coeffs[i])), gen(11))));
  }
}

}  // namespace
}  // namespace zarn
