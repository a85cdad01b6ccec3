#include <gtest/gtest.h>
#include <gmp.h>

#include <string>
#include <vector>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/parts.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {
namespace {

gen dense(const vecteur& v) { return gen_from_vecteur(v, VECT_POLY1); }

// x^2 + 5x + 4 as a polynomial in one variable.
gen quadratic() {
  polynome p(1);
  p.coord.emplace_back(gen(1), index_m(index_t{2}));
  p.coord.emplace_back(gen(5), index_m(index_t{1}));
  p.coord.emplace_back(gen(4), index_m(index_t{0}));
  return gen_from_polynome_ptr(new polynome(p));
}

TEST(ModularTest, SymmetricRemainderOfIntegers) {
  struct Case {
    gen a, m;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {7, 4, "-1"},
      {6, 4, "2"},
      {-6, 4, "2"},
      {5, -4, "1"},
      {-2, 4, "2"},
      {2, 5, "2"},
      {3, 5, "-2"},
      {0, 7, "0"},
      // Big operands, narrowed back when the remainder is small.
      {big("100000000000000000007"), 10, "-3"},
      {big("100000000000000000005"), 10, "5"},
      {-7, big("100000000000000000000"), "-7"},
      {big("-150000000000000000000"), big("100000000000000000000"), "50000000000000000000"},
  };
  for (const Case& c : cases) {
    const gen r = gen_smod(c.a, c.m);
    EXPECT_EQ(text(r), c.expected) << text(c.a) << " smod " << text(c.m);
    // Results that fit are immediate integers.
    if (std::string(c.expected).size() < 10) {
      EXPECT_EQ(r.type, _SMALLINT_);
    }
  }
}

TEST(ModularTest, SymmetricRemainderOfOtherValues) {
  // Modulus 0 leaves anything unchanged; an integer modulus leaves the
  // values it does not reduce unchanged.
  EXPECT_TRUE(same(gen_smod(x(), gen(0)), x()));
  EXPECT_TRUE(same(gen_smod(gen(2.5), gen(3)), gen(2.5)));
  EXPECT_TRUE(same(gen_smod(x(), gen(3)), x()));
  EXPECT_TRUE(same(gen_smod(modular(3, 5), gen(7)), modular(3, 5)));
  // Complex numbers part by part.
  EXPECT_TRUE(same(gen_smod(gauss(7, -6), gen(4)), gauss(-1, 2)));
  EXPECT_TRUE(same(gen_smod(gauss(5, 8), gen(4)), gen(1)));
  // Dense polynomials lose their leading zeros, plain lists do not.
  EXPECT_TRUE(same(gen_smod(dense({4, 1, 3}), gen(4)), dense({1, -1})));
  EXPECT_TRUE(same(gen_smod(gen_from_vecteur(vecteur{4, 1, 3}), gen(4)), gen_from_vecteur(vecteur{0, 1, -1})));
  // Polynomial coefficients reduced, zero terms dropped: x^2 + 5x + 4
  // modulo 5 is x^2 - 1.
  const gen p = gen_smod(quadratic(), gen(5));
  ASSERT_EQ(p.type, _POLYNOME);
  ASSERT_EQ(p.poly().coord.size(), 2u);
  EXPECT_TRUE(same(p.poly().coord[0].coeff, gen(1)));
  EXPECT_TRUE(same(p.poly().coord[1].coeff, gen(-1)));
  EXPECT_EQ(p.poly().coord[1].index.exponents(), index_t{0});
}

TEST(ModularTest, SymmetricRemainderErrorSaysWhatIsWrong) {
  for (const gen& m : {gen(2.0), gauss(1, 1), x()})
    EXPECT_EQ(error_text([&] { gen_smod(gen(3), m); }), "smod 2nd argument must be an integer") << text(m);
}

TEST(ModularTest, MakingModularValues) {
  EXPECT_TRUE(same(gen_makemod(gen(7), gen(4)), modular(-1, 4)));
  EXPECT_TRUE(same(gen_makemod(gen(3), gen(5)), modular(-2, 5)));
  EXPECT_TRUE(same(gen_makemod(big("100000000000000000007"), gen(10)), modular(-3, 10)));
  // Modular values: kept, unwrapped by a zero modulus, nested otherwise.
  EXPECT_TRUE(same(gen_makemod(modular(3, 5), gen(5)), modular(3, 5)));
  EXPECT_TRUE(same(gen_makemod(modular(3, 5), gen(0)), gen(3)));
  EXPECT_TRUE(same(gen_makemod(modular(3, 5), gen(7)), modular(modular(3, 5), 7)));
  EXPECT_TRUE(same(gen_makemod(gen(9), gen(0)), gen(9)));
  // Lists element by element, keeping their subtype.
  EXPECT_TRUE(same(gen_makemod(gen_from_vecteur(vecteur{7, 8}, VECT_SEQUENCE), gen(5)),
                   gen_from_vecteur(vecteur{modular(2, 5), modular(-2, 5)}, VECT_SEQUENCE)));
  // A polynomial modulus is stored with the value unchanged.
  const gen pmod = dense({1, 0, 1});
  EXPECT_TRUE(same(gen_makemod(gen(7), pmod), modular(7, pmod)));
  // Polynomials coefficient by coefficient, zero terms dropped.
  const gen p = gen_makemod(quadratic(), gen(5));
  ASSERT_EQ(p.type, _POLYNOME);
  ASSERT_EQ(p.poly().coord.size(), 2u);
  EXPECT_TRUE(same(p.poly().coord[0].coeff, modular(1, 5)));
  EXPECT_TRUE(same(p.poly().coord[1].coeff, modular(-1, 5)));
  EXPECT_EQ(error_text([] { gen_makemod(gen(3), gen(2.5)); }), "Bad mod:2.5 Error: Bad Argument Value");
}

TEST(ModularTest, ModularInverse) {
  EXPECT_EQ(text(gen_smod(gen_mul(gen(3), gen_invmod(gen(3), gen(7))), gen(7))), "1");
  EXPECT_EQ(error_text([] { gen_invmod(gen(2), gen(4)); }), "Not invertible Error: Bad Argument Value");
  EXPECT_TRUE(same(gen_invmod(gauss(1, 1), gen(5)), gauss(-2, 2)));
  // A big modulus: the inverse times a is one modulo the prime.
  const gen p = big("170141183460469231731687303715884105727");
  const gen inverse = gen_invmod(gen(3), p);
  EXPECT_EQ(inverse.type, _BIGINT);
  EXPECT_EQ(text(gen_smod(gen_mul(gen(3), inverse), p)), "1");
  EXPECT_EQ(error_text([] { gen_invmod(gen(2.5), gen(7)); }), "invmod Error: Bad Argument Type");
  // The inverse of a modular value is stored as its symmetric residue.
  EXPECT_TRUE(same(modular_inverse(modular(3, 7)), modular(-2, 7)));
  EXPECT_TRUE(same(modular_inverse(modular(gauss(1, 1), 5)), modular(gauss(-2, 2), 5)));
}

TEST(ModularTest, ModularPowers) {
  EXPECT_TRUE(same(gen_powmod(gen(2), gen(10), gen(1000)), gen(24)));
  EXPECT_TRUE(same(gen_powmod(gen(3), gen(100), gen(7)), gen(4)));
  EXPECT_TRUE(same(gen_powmod(gen(2), gen(0), gen(7)), gen(1)));
  // The machine route keeps the sign of a, the big route never negative.
  EXPECT_TRUE(same(gen_powmod(gen(-2), gen(3), gen(5)), gen(-3)));
  EXPECT_EQ(text(gen_powmod(gen(-2), gen(3), big("100000000000000000000"))), "99999999999999999992");
  // Negative exponents invert first: 2^-1 = 4 modulo 7, 3^-2 = 4 modulo 7.
  EXPECT_TRUE(same(gen_powmod(gen(2), gen(-1), gen(7)), gen_powmod(gen_invmod(gen(2), gen(7)), gen(1), gen(7))));
  EXPECT_EQ(text(gen_smod(gen_powmod(gen(3), gen(-2), gen(7)), gen(7))), "-3");
  EXPECT_EQ(error_text([] { gen_powmod(gen(2), gen(-1), gen(4)); }), "Not invertible Error: Bad Argument Value");
  // Big exponent and modulus against GMP.
  const gen e = big("123456789012345678901234567890");
  const gen m = big("98765432109876543210987654321");
  mpz_t expected;
  mpz_init(expected);
  mpz_powm(expected, gen_mpz(big("12345")), gen_mpz(e), gen_mpz(m));
  EXPECT_TRUE(same(gen_powmod(gen(12345), e, m), gen_from_mpz_narrowed(expected)));
  mpz_clear(expected);
  // A big exponent with a machine modulus.
  EXPECT_TRUE(same(gen_powmod(gen(2), big("10000000000000000000000"), gen(1000003)),
                   gen_powmod(gen(2), gen_irem(big("10000000000000000000000"), gen(1000002)), gen(1000003))));
  // Lists element by element.
  EXPECT_TRUE(same(gen_powmod(gen_from_vecteur(vecteur{2, 3}), gen(2), gen(5)), gen_from_vecteur(vecteur{4, 4})));
  EXPECT_EQ(error_text([] { gen_powmod(gen(2), gen(2.5), gen(7)); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { gen_powmod(gen(2.5), gen(2), gen(7)); }), "powmod Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_powmod(gen(2), gen(3), gen(0)); }), "Division by 0 Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { gen_powmod(gen(2), big("100000000000000000000"), gen(0)); }),
            "Division by 0 Error: Bad Argument Value");
}

TEST(ModularTest, RationalReconstruction) {
  struct Case {
    gen a, m;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {3, 7, "-1/2"}, {2, 7, "-1/3"}, {5, 103, "5"}, {0, 7, "0"}, {3, -7, "-1/2"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(gen_fracmod(c.a, c.m)), c.expected) << text(c.a);
  // 123/457 modulo a big prime comes back.
  const gen p = big("170141183460469231731687303715884105727");
  const gen residue = gen_smod(gen_mul(gen(123), gen_invmod(gen(457), p)), p);
  EXPECT_EQ(text(gen_fracmod(residue, p)), "123/457");
  EXPECT_EQ(error_text([] { gen_fracmod(gen(3), gen(8)); }),
            "Reconstructed denominator is not prime with modulo Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { gen_fracmod(gen(2.5), gen(7)); }), "Bad Argument Value");
}

TEST(ModularTest, NeighbouringPrimes) {
  struct Case {
    gen n;
    int next, prev;  // prev 0: no prime at or below n
  };
  const std::vector<Case> cases = {
      {-10, 2, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 2}, {3, 3, 3}, {4, 5, 3},
      {12, 13, 11}, {13, 13, 13}, {14, 17, 13}, {90, 97, 89},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same(gen_nextprime(c.n), gen(c.next))) << text(c.n);
    if (c.prev) {
      EXPECT_TRUE(same(gen_prevprime(c.n), gen(c.prev))) << text(c.n);
    } else {
      EXPECT_EQ(error_text([&] { gen_prevprime(c.n); }), "prevprime Error: Bad Argument Value") << text(c.n);
    }
  }
  // Around a 40-digit power of ten: both neighbours are primes, and
  // nothing between them is.
  const gen start = big("10000000000000000000000000000000000000000");
  const gen next = gen_nextprime(start);
  const gen prev = gen_prevprime(start);
  EXPECT_GT(is_probab_prime_p(next), 0);
  EXPECT_GT(is_probab_prime_p(prev), 0);
  for (gen k = gen_add(prev, gen(1)); !gen_equal(k, next); k = gen_add(k, gen(1)))
    EXPECT_EQ(is_probab_prime_p(k), 0) << text(k);
  // The largest prime below 2^31 and the first above it.
  EXPECT_TRUE(same(gen_prevprime(gen(2147483647)), gen(2147483647)));
  EXPECT_TRUE(same(gen_nextprime(gen(2147483647)), gen(2147483647)));
  EXPECT_EQ(text(gen_nextprime(big("2147483648"))), "2147483659");
  EXPECT_EQ(error_text([] { gen_nextprime(gen(2.5)); }), "nextprime Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_prevprime(x()); }), "prevprime Error: Bad Argument Type");
}

TEST(ModularTest, SumsAndCoercion) {
  EXPECT_TRUE(same(gen_add(gen_makemod(gen(3), gen(7)), gen_makemod(gen(5), gen(7))), modular(1, 7)));
  EXPECT_TRUE(same(modular_add(modular(3, 7).pair(), modular(5, 7).pair()), modular(1, 7)));
  EXPECT_EQ(error_text([] { modular_add(modular(3, 7).pair(), modular(3, 5).pair()); }),
            "Mod are different Error: Bad Argument Value");
  EXPECT_TRUE(same(modular_coerce(gen(4), modular(2, 5)), modular(4, 5)));
  EXPECT_TRUE(same(modular_coerce(gen(4), gen(2)), gen(4)));
  EXPECT_TRUE(same(modular_coerce(modular(1, 5), modular(2, 5)), modular(1, 5)));
  EXPECT_TRUE(same(modular_coerce(modular(1, 3), modular(2, 5)), modular(modular(1, 3), 5)));
  // Equality by residue.
  EXPECT_TRUE(gen_equal(gen_makemod(gen(3), gen(5)), gen_makemod(gen(8), gen(5))));
  EXPECT_FALSE(gen_equal(gen_makemod(gen(3), gen(5)), gen_makemod(gen(4), gen(5))));
}

TEST(ModularTest, Conjugates) {
  EXPECT_TRUE(same(gen_conj(gauss(3, 4), nullptr), gauss(3, -4)));
  EXPECT_TRUE(same(gen_conj(gen(5), nullptr), gen(5)));
  EXPECT_TRUE(same(gen_conj(gen(2.5), nullptr), gen(2.5)));
  EXPECT_TRUE(same(gen_conj(big("100000000000000000000"), nullptr), big("100000000000000000000")));
  // conj(sin(x) + 2i) goes inside + and sin; x is real.
  const gen sum = gen_symbolic(fn_plus, gen_from_vecteur(vecteur{gen_symbolic(fn_sin, x()), gauss(0, 2)}));
  EXPECT_TRUE(same(gen_conj(sum, nullptr),
                   gen_symbolic(fn_plus, gen_from_vecteur(vecteur{gen_symbolic(fn_sin, x()), gauss(0, -2)}))));
  // Other operators keep the node conj(...).
  const gen f = gen_symbolic(fn_abs, x());
  EXPECT_TRUE(same(gen_conj(f, nullptr), gen_symbolic(fn_conj, f)));
  // Lists keep their subtype; modular values are reduced again.
  EXPECT_TRUE(same(gen_conj(gen_from_vecteur(vecteur{gauss(1, 1), 2}, VECT_SEQUENCE), nullptr),
                   gen_from_vecteur(vecteur{gauss(1, -1), 2}, VECT_SEQUENCE)));
  EXPECT_TRUE(same(gen_conj(modular(gauss(1, 2), 5), nullptr), modular(gauss(1, -2), 5)));
  EXPECT_EQ(error_text([] { gen_conj(quadratic(), nullptr); }), "Conj Error: Bad Argument Type");
}

TEST(ModularTest, ConjugateOfVariablesFollowsTheComplexSetting) {
  eval_context ctx;
  EXPECT_TRUE(same(gen_conj(x(), &ctx), x()));
  eval_context_complex_variables(&ctx) = true;
  EXPECT_TRUE(same(gen_conj(x(), &ctx), gen_symbolic(fn_conj, x())));
}

}  // namespace
}  // namespace zarn
