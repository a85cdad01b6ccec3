// The modular environment, coefficient-wise arithmetic, division with
// remainder, the Euclidean gcd modulo p and the machine-integer kernels of
// dense polynomials.
#include <gtest/gtest.h>

#include "modpoly_test_util.h"
#include "arith/modular.h"
#include "platform/crt_rand.h"
#include "poly/polynome.h"

namespace zarn {
namespace {

TEST(ModpolyEnvironment, DefaultsFieldSizeAndPowers) {
  modular_environment env;
  // A default environment carries modulus 13 but is not switched to modular work, so the modulus
  // is ignored: 14 + 1 stays 15 below instead of becoming 2.
  EXPECT_EQ(text(env.modulus), "13");
  EXPECT_FALSE(env.modular);
  // Not modular: plain arithmetic through the environment.
  modpoly out;
  modpoly_add_into(mp({14}), mp({1}), &env, out);
  EXPECT_EQ(text(out), "[15]");
  EXPECT_TRUE(modular_environment_set_field_size(env));
  EXPECT_EQ(text(env.field_size), "13");
  env.modulus = gen(7);
  EXPECT_TRUE(modular_environment_set_field_size(env));  // non-zero and not modular: kept
  EXPECT_EQ(text(env.field_size), "13");

  // For a complex environment over 7 the field size is 7^2 = 49, so x^49 in dense form takes 50
  // coefficients. They run from the highest degree down, hence the 1 at the front and zeros after
  // it.
  modular_environment complex_env = env_mod(7, true);
  modpoly_x_pow_field_size(out, complex_env);
  ASSERT_EQ(out.size(), 50u);
  EXPECT_EQ(text(out.front()), "1");
  EXPECT_TRUE(vecteur_is_zero(modpoly(out.begin() + 1, out.end())));

  modular_environment big = env_mod(7);
  // The dense form of x^n holds n + 1 coefficients, so a modulus of 10^20 has to end in an error
  // and not in an allocation.
  big.modulus = integer("100000000000000000000");
  EXPECT_EQ(error_text([&] { modpoly_x_pow_field_size(out, big); }), "Field too large Error: Invalid dimension");
}

TEST(ModpolyEnvironment, ContentTrimAndRandom) {
  // Each pair here shares a factor (2, 3 or 5) but the three together do not, so the gcd has to
  // run over the whole list. The empty list below gives 1, not 0.
  EXPECT_EQ(text(vecteur_lgcd(mp({6, 10, 15}))), "1");
  EXPECT_EQ(text(vecteur_lgcd(mp({4, 6}))), "2");
  EXPECT_EQ(text(vecteur_lgcd(mp({}))), "1");
  EXPECT_TRUE(modpoly_is_one(mp({1})));
  // The check reads the list as it stands: a leading zero is not stripped, so [0,1] does not count
  // as one.
  EXPECT_FALSE(modpoly_is_one(mp({0, 1})));
  EXPECT_FALSE(modpoly_is_one(mp({})));
  const modular_environment seven = env_mod(7);
  // 14 is 0 modulo 7, so it goes together with the zero after it. With a null environment only
  // literal zeros are stripped, and a list of zeros becomes the empty list, which is the zero
  // polynomial.
  EXPECT_EQ(text(modpoly_trim_mod(mp({14, 0, 3}), &seven)), "[3]");
  EXPECT_EQ(text(modpoly_trim_mod(mp({0, 0}), nullptr)), "[]");
  gen norm;
  vecteur_maxnorm(norm, mp({3, -7, 5}), nullptr);
  EXPECT_EQ(text(norm), "7");
  EXPECT_EQ(text(vecteur_back(mp({1, 2, 9}))), "9");

  crt_srand(1);
  const modular_environment thirteen = env_mod(13);
  for (int i = 0; i < 200; ++i) {
    gen r;
    modular_environment_random(r, &thirteen);
    ASSERT_EQ(r.type, _SMALLINT_);
    // The 13 residues modulo 13 are represented symmetrically, from -6 to 6, not from 0 to 12.
    EXPECT_GE(r.val, -6);
    EXPECT_LE(r.val, 6);
  }
  // The argument is the degree, so 5 gives 6 coefficients. The leading one must be non-zero or the
  // degree would be lower than asked for.
  const modpoly p = modpoly_random(5, &thirteen);
  ASSERT_EQ(p.size(), 6u);
  EXPECT_FALSE(gen_is_zero(p.front()));
}

// Sums and differences in every aliasing combination.
TEST(ModpolyAdd, SumsDifferencesAndAliasing) {
  // The leading terms cancel, and the result must drop them to stay in normal form: [5], not
  // [0,5]. Operands of different length are aligned at the constant term, as the next line shows.
  EXPECT_EQ(text(modpoly_operator_add(mp({1, 2}), mp({-1, 3}))), "[5]");
  EXPECT_EQ(text(modpoly_operator_add(mp({1, 0, 0}), mp({5}))), "[1,0,5]");
  EXPECT_EQ(text(modpoly_operator_sub(mp({5}), mp({1, 0, 0}))), "[-1,0,5]");
  EXPECT_EQ(text(modpoly_operator_sub(mp({}), mp({2, 3}))), "[-2,-3]");
  const modular_environment seven = env_mod(7);
  EXPECT_EQ(text(modpoly_add(mp({3}), mp({4}), &seven)), "[]");
  // The leading difference is 0 and is dropped; 1 - 5 = -4 becomes 3 modulo 7.
  EXPECT_EQ(text(modpoly_sub(mp({3, 1}), mp({3, 5}), &seven)), "[3]");
  modpoly out;
  modpoly_sub_into(mp({}), mp({2, 3}), &seven, out);
  EXPECT_EQ(text(out), "[-2,-3]");  // not reduced

  for (const modular_environment* env : {static_cast<const modular_environment*>(nullptr), &seven}) {
    modpoly a = mp({1, 2, 3});
    modpoly_sub_into(a, mp({1, 2, 3}), env, out);
    EXPECT_EQ(text(out), "[]");
    modpoly_sub_into(a, a, env, a);  // output is a and b
    EXPECT_EQ(text(a), "[]");
    a = mp({1, 2, 3});
    modpoly b = mp({1, 2, 3});
    modpoly_sub_into(a, b, env, b);  // output is b
    EXPECT_EQ(text(b), "[]");
    b = mp({1, 2, 3});
    modpoly_sub_into(b, a, env, b);  // output is a
    EXPECT_EQ(text(b), "[]");
  }
  // Output the shorter operand, the subtrahend, or both.
  modpoly s = mp({5});
  // The output is the one-coefficient operand, which has to grow to three coefficients without
  // losing the 5 that is still to be added.
  modpoly_add_into(mp({1, 0, 0}), s, nullptr, s);
  EXPECT_EQ(text(s), "[1,0,5]");
  s = mp({1, 0, 0});
  modpoly_sub_into(mp({5}), s, nullptr, s);
  EXPECT_EQ(text(s), "[-1,0,5]");
  s = mp({2, 1});
  modpoly_sub_into(mp({2, 5}), s, nullptr, s);  // leading difference zero: from a copy
  EXPECT_EQ(text(s), "[4]");
  s = mp({1, 1});
  modpoly_add_into(s, s, nullptr, s);
  EXPECT_EQ(text(s), "[2,2]");
}

TEST(ModpolyAdd, ScalarsAndShifts) {
  modpoly v = mp({2, 4}), out;
  // Multiplying by 0 must give the empty list, not a list of zeros.
  modpoly_mul_scalar_into(v, gen(0), out);
  EXPECT_EQ(text(out), "[]");
  modpoly_mul_scalar_into(v, gen(1), v);
  EXPECT_EQ(text(v), "[2,4]");
  modpoly_mul_scalar_into(v, gen(3), v);
  EXPECT_EQ(text(v), "[6,12]");
  out.clear();
  modpoly_div_scalar_into(mp({2, 3}), gen(2), out);
  EXPECT_EQ(text(out), "[1,3/2]");
  const modular_environment seven = env_mod(7);
  out.clear();
  // Dividing by 3 modulo 7 multiplies by its inverse 5: 2*5 = 10 gives 3 and 3*5 = 15 gives 1.
  modpoly_div_scalar_mod_into(mp({2, 3}), gen(3), &seven, out);
  EXPECT_EQ(text(out), "[3,1]");
  out.clear();
  modpoly_mul_scalar_mod_into(mp({3, -3, 100}), gen(5), &seven, out);  // machine-integer path
  EXPECT_EQ(text(out), "[1,-1,3]");
  const modular_environment large = env_mod(1009);
  // 500*3 = 1500 reduces to 491. 500 stays positive because the symmetric range modulo 1009
  // reaches 504.
  EXPECT_EQ(text(modpoly_mul_scalar_mod(gen(500), mp({3, 1}), &large)), "[491,500]");
  EXPECT_EQ(text(modpoly_operator_neg(mp({1, -2}))), "[-1,2]");

  modpoly p = mp({6, 10, 14});
  // The content 2 is returned and p is divided by it in place.
  EXPECT_EQ(text(modpoly_make_primitive(p)), "2");
  EXPECT_EQ(text(p), "[3,5,7]");

  modpoly h = mp({1, 2});
  // Computes h*x^2 + 3 in place, so the shift opens two low places and the 3 fills the last one.
  modpoly_shift_add_low(h, mp({3}), 2);
  EXPECT_EQ(text(h), "[1,2,0,3]");
  modpoly_mul_xn_in_place(h, 2);
  EXPECT_EQ(text(h), "[1,2,0,3,0,0]");
  // Resizing works at the low end: lowering the degree cuts the last coefficients, and raising it
  // appends zeros. The leading coefficients stay, so this is a shift by a power of x and not a
  // padding of the same polynomial.
  modpoly_resize_degree(h, 1);
  EXPECT_EQ(text(h), "[1,2]");
  modpoly_resize_degree(h, 3);
  EXPECT_EQ(text(h), "[1,2,0,0]");
}

// One row of the division table: the operands, the mode, the expected return value and the
// expected printed quotient and remainder. When a needed fraction is not allowed the result is
// false, r is the whole dividend and q holds only the terms found so far, so the two do not
// satisfy a = q b + r.
struct divrem_case {
  modpoly a, b;
  int modulus;  // 0: no environment
  bool allow_fractions;
  bool result;
  const char* q;
  const char* r;
};

TEST(ModpolyDivRem, Table) {
  // The row modulo 7 as an example: the inverse of 2 is -3, so the first quotient term is -3. That
  // leaves 3x + 1, whose quotient term is 3*(-3) = -9, that is -2, and the remainder is 1 + 2 = 3.
  const divrem_case cases[] = {
      {mp({1, 0, -1}), mp({1, -1}), 0, true, true, "[1,1]", "[]"},
      {mp({1, 0, 1}), mp({2, 0}), 0, true, true, "[1/2,0]", "[1]"},
      {mp({1, 0, 1}), mp({2, 0}), 0, false, false, "[]", "[1,0,1]"},
      {mp({1, 0, 1}), mp({2, 1}), 7, true, true, "[-3,-2]", "[3]"},
      {mp({3}), mp({1, 2}), 0, true, true, "[]", "[3]"},
      {mp({}), mp({1, 2}), 0, true, true, "[]", "[]"},
      {mp({4, 6}), mp({2}), 0, false, true, "[2,3]", "[]"},
      {mp({4, 5}), mp({2}), 0, false, false, "[2]", "[4,5]"},  // a fraction from a constant divisor
      {mp({1, 2, 3, 4, 5}), mp({3, 1, 2}), 0, true, true, "[1/3,5/9,16/27]", "[62/27,103/27]"},
  };
  for (const divrem_case& c : cases) {
    const modular_environment env = env_mod(c.modulus ? c.modulus : 13);
    // r enters with a stale [9], so every row also checks that DivRem replaces it, even for an
    // empty dividend. q is emptied first.
    modpoly q = mp({9}), r = mp({9});
    q.clear();
    EXPECT_EQ(DivRem(c.a, c.b, c.modulus ? &env : nullptr, q, r, c.allow_fractions), c.result) << text(c.a);
    EXPECT_EQ(text(q), c.q) << text(c.a) << " by " << text(c.b);
    EXPECT_EQ(text(r), c.r) << text(c.a) << " by " << text(c.b);
  }
  modpoly q, r;
  EXPECT_EQ(error_text([&] { DivRem(mp({1}), mp({}), nullptr, q, r, true); }),
            "modpoly/DivRem Error: Bad Argument Value");
}

// a = q b + r, checked back, over big integers (in-place updates) and
// modulo primes (machine-integer and gen paths).
TEST(ModpolyDivRem, QuotientTimesDivisorPlusRemainder) {
  std::mt19937 rng(20);
  for (int modulus : {0, 7, 251, 65537}) {
    const modular_environment env = env_mod(modulus ? modulus : 13);
    const modular_environment* e = modulus ? &env : nullptr;
    for (int trial = 0; trial < 20; ++trial) {
      modpoly a = random_modpoly(rng, 3 + trial, 1000);
      // The factor exceeds 64 bits, which forces big integers into the leading coefficient.
      a.front() = gen_mul(a.front(), integer("123456789012345678901"));
      modpoly b = random_modpoly(rng, 1 + trial % 5, 50);
      if (modulus) {
        // A divisor may vanish modulo a small prime, and dividing by the zero polynomial raises an
        // error, so such a trial is skipped.
        b = modpoly_trim_mod(b, e);
        if (b.empty()) continue;
      }
      // Inputs in normal form: modulo p, without leading zero residues.
      if (modulus) a = modpoly_trim_mod(a, e);
      modpoly q, r;
      ASSERT_TRUE(DivRem(a, b, e, q, r, true));
      EXPECT_LT(r.size(), b.size());
      const modpoly back = modpoly_add(modpoly_mul(q, b, e), r, e);
      EXPECT_EQ(text(back), text(a));
    }
  }
}

TEST(ModpolyDivRem, ExactPseudoAndEuclidModP) {
  modpoly q, r;
  EXPECT_FALSE(modpoly_divrem_exact(mp({1, 3}), mp({1, 2}), q, r, true));
  EXPECT_TRUE(modpoly_divrem_exact(mp({1, 3, 2}), mp({1, 2}), q, r, true));
  EXPECT_EQ(text(q), "[1,1]");
  gen m;
  // The dividend is first multiplied by a power of the divisor's leading coefficient, so no
  // fractions arise: 4(x^2 + 1) = (2x + 1)(2x - 1) + 5, with m = 2^2.
  modpoly_pseudo_divrem(mp({1, 0, 1}), mp({2, 1}), q, r, m);
  EXPECT_EQ(text(m), "4");
  EXPECT_EQ(text(q), "[2,-1]");
  EXPECT_EQ(text(r), "[5]");
  EXPECT_EQ(text(modpoly_operator_rem(mp({1, 0, 1}), mp({1, 1}))), "[2]");
  EXPECT_EQ(text(modpoly_operator_div(mp({1, 0, 1}), mp({1, 1}))), "[1,-1]");

  const modular_environment seven = env_mod(7);
  modular_environment big = env_mod(7);
  big.modulus = gen(1000003);  // above the machine-integer Euclid
  for (const modular_environment* env : {&seven, static_cast<const modular_environment*>(&big)}) {
    modpoly g;
    modpoly_gcd_euclid_mod(mp({1, 0, -1}), mp({1, -1}), env, g);
    EXPECT_EQ(text(g), "[1,-1]");
    // The gcd with zero is the other operand made monic: [2,4] gives [1,2].
    modpoly_gcd_euclid_mod(mp({}), mp({2, 4}), env, g);
    EXPECT_EQ(text(g), "[1,2]");
    modpoly_gcd_euclid_mod(mp({}), mp({}), env, g);
    EXPECT_EQ(text(g), "[]");
    // Modulo 7 the first operand is just x - 1. Modulo 1000003 it keeps 7x^2 and has the value 7
    // at x = 1, so the two are coprime.
    modpoly_gcd_euclid_mod(mp({7, 1, -1}), mp({1, -1}), env, g);  // leading term divisible by 7
    EXPECT_EQ(text(g), env == &seven ? "[1,-1]" : "[1]");
  }
  modpoly g;
  EXPECT_NE(error_text([&] { modpoly_gcd_euclid_mod(mp({1}), mp({1}), nullptr, g); }), "<no error>");
  // Not modular: Euclid over the rationals, monic.
  const modular_environment plain;
  modpoly_gcd_euclid_mod(mp({2, 0, -2}), mp({3, -3}), &plain, g);
  EXPECT_EQ(text(g), "[1,-1]");

  modpoly a = mp({1, 0, -1}), b = mp({1, -1});
  // a and b are both input and output: they come back divided by the gcd, here x^2 - 1 as x + 1
  // and x - 1 as 1.
  modpoly_gcd_cofactors_mod(g, a, b, &seven);
  EXPECT_EQ(text(g), "[1,-1]");
  EXPECT_EQ(text(a), "[1,1]");
  EXPECT_EQ(text(b), "[1]");

  polynome p(1);
  // The coefficients are themselves polynomials, 2x + 2 and 3x + 3; their monic gcd modulo 7 is x
  // + 1.
  p.coord.emplace_back(list(mp({2, 2})), index_m(index_t{1}));
  p.coord.emplace_back(list(mp({3, 3})), index_m(index_t{0}));
  modpoly content;
  polynome_content_mod(p, content, &seven);
  EXPECT_EQ(text(content), "[1,1]");
}

TEST(ModpolyIntmod, Kernels) {
  modpoly g;
  intmod_gcd(mp({1, 0, -1}), mp({1, -1}), 7, g);
  EXPECT_EQ(text(g), "[1,-1]");
  intmod_gcd(mp({2, 4}), mp({}), 7, g);
  EXPECT_EQ(text(g), "[1,2]");
  intmod_gcd(mp({}), mp({}), 7, g);
  EXPECT_EQ(text(g), "[]");

  int32_t a[] = {1, 0, 0};
  const int32_t b[] = {1, 1};
  int32_t quotient[2] = {0, 0};
  int32_t* a_begin = a;
  int32_t* q_begin = nullptr;
  // The division works inside the array a: afterwards the remainder is read from a_begin to the
  // end of a. The quotient buffer is passed by its end, and q_begin, null before the call, is set
  // to where the quotient starts. Three coefficients by two give 3 - 2 + 1 = 2 quotient places.
  intmod_divrem(a_begin, a + 3, b, b + 2, 5, q_begin, quotient + 2);
  ASSERT_EQ(q_begin, quotient);
  modpoly q, r;
  intmod_to_modpoly(q_begin, quotient + 2, q, 5);
  intmod_to_modpoly(a_begin, a + 3, r, 5);
  EXPECT_EQ(text(q), "[1,-1]");
  EXPECT_EQ(text(r), "[1]");

  // 2^2 + 1 = 5, which is -2 in the symmetric range modulo 7.
  EXPECT_EQ(intmod_horner(mp({1, 0, 1}), 2, 7), -2);
  const gen f = poly1({{gen(3), 4}, {gen(2), 1}});
  int32_t dense[5];
  ASSERT_TRUE(polynome_to_intmod(f.poly(), 5, dense));
  // The size 5 stands for degrees 4 down to 0, so 3x^4 lands at index 0 and 2x at index 3. A
  // coefficient that is not an integer makes the conversion return false.
  EXPECT_EQ(std::vector<int32_t>(dense, dense + 5), (std::vector<int32_t>{3, 0, 0, 2, 0}));
  EXPECT_FALSE(polynome_to_intmod(poly1({{ratio(1, 2), 1}}).poly(), 5, dense));
  polynome h(1);
  h.coord.emplace_back(list(mp({1, 2, 3})), index_m(index_t{1}));
  h.coord.emplace_back(gen(4), index_m(index_t{0}));
  // The inner degree is the largest degree among the list coefficients, here 2 from [1,2,3]; the
  // plain coefficient 4 does not raise it.
  EXPECT_EQ(polynome_inner_degree(h), 2);

  intmod_vector v, w, gcd, qv, rv;
  modpoly_to_intmod_vector(mp({5, 10, 3, 0}), v, 5);
  EXPECT_EQ(v, (intmod_vector{3, 0}));
  intmod_vector_gcd(intmod_vector{1, 0, -1}, intmod_vector{1, -1}, 7, gcd);
  EXPECT_EQ(gcd, (intmod_vector{1, -1}));
  intmod_vector_gcd(intmod_vector{}, intmod_vector{2, 4}, 7, gcd);
  // With an empty operand the other one comes back as it is, not made monic, unlike intmod_gcd
  // above, which turns the same [2,4] into [1,2].
  EXPECT_EQ(gcd, (intmod_vector{2, 4}));
  intmod_vector_divrem(intmod_vector{1, 0, 1}, intmod_vector{2, 1}, 7, qv, rv);
  // C remainders: residues in (-7, 7), not brought to the symmetric range.
  ASSERT_EQ(rv.size(), 1u);
  EXPECT_EQ((rv[0] - 3) % 7, 0);
  ASSERT_EQ(qv.size(), 2u);
  // q (2x + 1) + r = x^2 + 1 modulo 7.
  EXPECT_EQ(((qv[0] * 2) % 7 + 7) % 7, 1);
  EXPECT_EQ(((qv[0] + 2 * qv[1] + 0) % 7 + 7) % 7, 0);
}

// The machine-integer gcd and the gen Euclid agree on random inputs.
TEST(ModpolyIntmod, AgreesWithGenEuclid) {
  std::mt19937 rng(126);
  modular_environment big = env_mod(32771);  // above the machine-integer bound
  for (int trial = 0; trial < 30; ++trial) {
    const modpoly c = random_modpoly(rng, 1 + trial % 4, 100);
    const modpoly a = modpoly_operator_mul(c, random_modpoly(rng, 1 + trial % 7, 100));
    const modpoly b = modpoly_operator_mul(c, random_modpoly(rng, 1 + trial % 5, 100));
    modpoly g1, g2;
    // intmod_gcd is called directly, so it runs on machine integers even though
    // modpoly_gcd_euclid_mod takes its gen path for this modulus. The common factor c makes sure
    // there is something to find, and since both results are monic they can be compared as text.
    intmod_gcd(a, b, 32771, g1);
    modpoly_gcd_euclid_mod(a, b, &big, g2);
    EXPECT_EQ(text(g1), text(g2));
    EXPECT_GE(g1.size(), 1u);
    EXPECT_TRUE(modpoly_rem(a, g1, &big).empty());
  }
}

}  // namespace
}  // namespace zarn
