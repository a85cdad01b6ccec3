#include <gtest/gtest.h>
#include <gmp.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/fraction_pair.h"
#include "test_util.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/numbers.h"
#include "values/print.h"
#include "value_builders.h"

namespace zarn {
namespace {

TEST(GcdTest, Integers) {
  struct Case {
    gen a, b;
    const char* gcd;
  };
  const std::vector<Case> cases = {
      {12, 18, "6"},
      {-12, 18, "6"},
      {12, -18, "6"},
      {0, 5, "5"},
      {-5, 0, "5"},
      {0, 0, "0"},
      {1, INT_MAX, "1"},
      // 2^31 is not an immediate integer.
      {gen(INT_MIN), 0, "2147483648"},
      {gen(INT_MIN), gen(INT_MIN), "2147483648"},
      {gen(INT_MIN), integer("1099511627776"), "2147483648"},
      // A big operand with zero: its magnitude, never a negative gcd.
      {0, integer("-123456789012345678901234567890"), "123456789012345678901234567890"},
      {integer("-123456789012345678901234567890"), 0, "123456789012345678901234567890"},
      {integer("600000000000000000000000000006"), 6, "6"},
      {-4, integer("600000000000000000000000000006"), "2"},
      {integer("123456789012345678901234567890"), integer("-987654321098765432109876543210"), "9000000000900000000090"},
  };
  for (const Case& c : cases) {
    const gen g = gen_gcd(c.a, c.b);
    EXPECT_EQ(text(g), c.gcd) << text(c.a) << " " << text(c.b);
    EXPECT_EQ(text(gen_gcd(c.b, c.a)), c.gcd) << text(c.a) << " " << text(c.b);
  }
  // Results that fit are immediate integers.
  EXPECT_EQ(gen_gcd(integer("600000000000000000000000000006"), integer("900000000000000000000000000009")).type, _BIGINT);
  EXPECT_EQ(gen_gcd(integer("600000000000000000000000000006"), integer("400000000000000000000000000004")).type, _BIGINT);
  EXPECT_EQ(gen_gcd(integer("60000000000000000000"), integer("40000000000000000001")).type, _SMALLINT_);
}

// gcd then divide: g divides both, the cofactors are coprime, g >= 0.
TEST(GcdTest, BigIntegersDivideAndLeaveCoprimeCofactors) {
  std::mt19937_64 random(20240607);
  for (int round = 0; round < 200; ++round) {
    gen common, a, b;
    const auto random_integer = [&](int words) {
      gen x(static_cast<int>(random() % 1000) - 500);
      for (int w = 0; w < words; ++w)
        x = gen_add(gen_mul(x, integer("4294967296")), gen_from_int64(static_cast<std::int64_t>(random() >> 33)));
      return x;
    };
    common = random_integer(static_cast<int>(random() % 3));
    a = gen_mul(common, random_integer(static_cast<int>(random() % 4)));
    b = gen_mul(common, random_integer(static_cast<int>(random() % 4)));
    const gen g = gen_gcd(a, b);
    const std::string where = text(a) + " " + text(b);
    if (gen_is_zero(g)) {
      EXPECT_TRUE(gen_is_zero(a) && gen_is_zero(b)) << where;
      continue;
    }
    EXPECT_EQ(text(gen_irem(a, g)), "0") << where;
    EXPECT_EQ(text(gen_irem(b, g)), "0") << where;
    EXPECT_EQ(text(gen_gcd(gen_iquo(a, g), gen_iquo(b, g))), "1") << where;
    EXPECT_NE(text(g)[0], '-') << where;
    // The common factor planted in both divides the gcd.
    if (!gen_is_zero(common)) {
      EXPECT_EQ(text(gen_irem(g, common)), "0") << where;
    }
  }
}

TEST(GcdTest, GaussianIntegers) {
  struct Case {
    gen a, b;
    const char* gcd;
  };
  const std::vector<Case> cases = {
      // The Euclid loop ends on 2, whose argument is 0.
      {gauss(2, 2), 2, "2"},
      // 3i (argument pi/2) is turned by -i.
      {gauss(0, 3), gauss(0, 6), "3"},
      {-4, gauss(0, 6), "2"},
      {5, gauss(2, 1), "2+i"},
      {gauss(-1, 2), 10, "2+i"},
      {0, gauss(0, -3), "3"},
      {gauss(0, -3), 0, "3"},
      {gauss(-3, 0), 0, "3"},
      {0, 0, "0"},
      // 1.5i is not a Gaussian integer.
      {2, gen_from_complex_parts(gen(0), gen(1.5)), "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(gen_gcd(c.a, c.b)), c.gcd) << text(c.a) << " " << text(c.b);
  EXPECT_EQ(text(gen_gaussian_gcd(gen(2.0), gen(4))), "1");
}

// (2+i)(3-2i) and (2+i)(1+4i): the gcd is an associate of 2+i (3-2i and
// 1+4i are coprime: their norms 13 and 17 are distinct primes), it divides
// both, and its real part is positive.
TEST(GaussianGcdTest, CommonFactorWithPositiveRealPart) {
  const gen f = gauss(2, 1);
  const gen a = gen_mul(f, gauss(3, -2));
  const gen b = gen_mul(f, gauss(1, 4));
  for (const gen& g : {gen_gcd(a, b), gen_gcd(b, a), gen_gcd(gen_neg(a), b)}) {
    EXPECT_EQ(text(gen_irem(a, g)), "0") << text(g);
    EXPECT_EQ(text(gen_irem(b, g)), "0") << text(g);
    EXPECT_EQ(text(gen_norm2(g, nullptr)), "5") << text(g);
    ASSERT_EQ(g.type, _COMPLEX);
    EXPECT_GT(g.pair()[0].val, 0) << text(g);
  }
}

TEST(GcdTest, RationalNumbers) {
  struct Case {
    gen a, b;
    const char* gcd;
  };
  const std::vector<Case> cases = {
      // gcd(1, 1) / lcm(2, 3).
      {frac(1, 2), frac(1, 3), "1/6"},
      // gcd(1, 4) / 2, whichever side the fraction is on.
      {frac(1, 2), 4, "1/2"},
      {4, frac(1, 2), "1/2"},
      {frac(-2, 3), frac(4, 9), "2/9"},
      {frac(6, 5), frac(9, 10), "3/10"},
      {frac(3, 4), frac(5, 4), "1/4"},
      {0, frac(-1, 2), "1/2"},
      // Stored unreduced or with a negative denominator: gcd(1/2, 1) is 1/2.
      {frac(2, 4), 1, "1/2"},
      {frac(1, -2), 1, "1/2"},
      {frac(2, -4), frac(2, 6), "1/6"},
      // A rational gcd that is an integer collapses.
      {frac(4, 2), 6, "2"},
      {frac(3, 2), frac(3, 2), "3/2"},
      {frac(1, 2), integer("100000000000000000000"), "1/2"},
      {frac(integer("100000000000000000000"), 3), integer("300000000000000000000"), "100000000000000000000/3"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(gen_gcd(c.a, c.b)), c.gcd) << text(c.a) << " " << text(c.b);
}

// A user value whose gcd with anything is a tagged list, so that the test
// sees which object was asked and with which value.
struct gcd_user : gen_user {
  int tag;
  explicit gcd_user(int t) : tag(t) {}
  gen_user* clone() const override { return new gcd_user(tag); }
  using gen_user::gcd;
  gen gcd(const gen& other) const override { return gen_from_vecteur(vecteur{gen(tag), other}); }
};

TEST(GcdTest, UserTypesAnswerThemselves) {
  const gen u = gen_from_gen_user(gcd_user(1));
  const gen w = gen_from_gen_user(gcd_user(2));
  EXPECT_EQ(text(gen_gcd(u, 5)), "[1,5]");
  EXPECT_EQ(text(gen_gcd(5, u)), "[1,5]");
  // The left operand answers first.
  const gen r = gen_gcd(w, u);
  ASSERT_EQ(r.type, _VECT);
  EXPECT_EQ(r.vect()[0].val, 2);
  EXPECT_EQ(r.vect()[1].type, _USERTYPE);
}

}  // namespace
}  // namespace zarn
