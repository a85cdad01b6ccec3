// Payloads of big integers: released ones are handed out again holding 0,
// and arithmetic on payloads that held other integers before gives exact
// results, narrowed as before.
#include "values/bigint.h"

#include <gtest/gtest.h>
#include <gmp.h>

#include <random>
#include <string>
#include <vector>

#include "arith/add.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "values/construct.h"
#include "values/print.h"
#include "values/payload_stock_scope.h"

namespace zarn {
namespace {

std::string mpz_text(const mpz_t z) {
  char* digits = mpz_get_str(nullptr, 10, z);
  std::string text(digits);
  void (*release)(void*, size_t) = nullptr;
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(digits, text.size() + 1);
  return text;
}

// A value holding z, immediate when it fits.
gen value_of(const mpz_t z) { return gen_from_mpz_narrowed(z); }

TEST(BigintStock, ReleasedPayloadsComeBackHoldingZero) {
  const payload_stocks_on stocks;
  const ref_counted* first = nullptr;
  {
    const gen big = gen_from_int64(-9000000000000000000LL);
    ASSERT_EQ(big.type, _BIGINT);
    first = big.ref;
  }
  ref_mpz* again = ref_mpz_new();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->ref_count, 1);
  EXPECT_EQ(mpz_sgn(again->z), 0);
  // Narrowing gives the payload back when the integer fits.
  mpz_set_si(again->z, -2147483647);
  const gen small = gen_from_ref_mpz(again);
  EXPECT_EQ(small.type, _SMALLINT_);
  EXPECT_EQ(small.val, -2147483647);
  ref_mpz* edge = ref_mpz_new();
  mpz_set_si(edge->z, -2147483647 - 1);  // 32 binary digits: stays big
  const gen big_edge = gen_from_ref_mpz(edge);
  EXPECT_EQ(big_edge.type, _BIGINT);
  EXPECT_EQ(gen_print(big_edge, nullptr), "-2147483648");
}

// Sums, differences, products and negations of integers around 2^31, 2^63
// and 2^127, of both signs, against GMP; payloads are released and reused
// all along.
TEST(BigintStock, ArithmeticOverReusedPayloadsIsExact) {
  const payload_stocks_on stocks;
  std::mt19937_64 random(35);
  mpz_t bound[3];
  mpz_inits(bound[0], bound[1], bound[2], nullptr);
  mpz_ui_pow_ui(bound[0], 2, 31);
  mpz_ui_pow_ui(bound[1], 2, 63);
  mpz_ui_pow_ui(bound[2], 2, 127);
  gmp_randstate_t state;
  gmp_randinit_default(state);
  gmp_randseed_ui(state, 35);
  mpz_t a, b, expected;
  mpz_inits(a, b, expected, nullptr);
  for (int round = 0; round < 3000; ++round) {
    // A value near a bound: the bound plus or minus a small offset, either
    // sign.
    for (mpz_ptr z : {static_cast<mpz_ptr>(a), static_cast<mpz_ptr>(b)}) {
      mpz_urandomb(z, state, random() % 40);
      if (random() % 2) mpz_add(z, z, bound[random() % 3]);
      if (random() % 2) mpz_sub(z, bound[random() % 3], z);
      if (random() % 2) mpz_neg(z, z);
    }
    const gen ga = value_of(a), gb = value_of(b);
    mpz_add(expected, a, b);
    EXPECT_EQ(gen_print(gen_add(ga, gb), nullptr), mpz_text(expected));
    EXPECT_EQ(gen_add(ga, gb).type, value_of(expected).type);
    mpz_sub(expected, a, b);
    EXPECT_EQ(gen_print(gen_sub(ga, gb), nullptr), mpz_text(expected));
    EXPECT_EQ(gen_sub(ga, gb).type, value_of(expected).type);
    mpz_mul(expected, a, b);
    EXPECT_EQ(gen_print(gen_mul(ga, gb), nullptr), mpz_text(expected));
    EXPECT_EQ(gen_mul(ga, gb).type, value_of(expected).type);
    mpz_neg(expected, a);
    EXPECT_EQ(gen_print(gen_neg(ga), nullptr), mpz_text(expected));
    EXPECT_EQ(gen_neg(ga).type, value_of(expected).type);
  }
  mpz_clears(a, b, expected, bound[0], bound[1], bound[2], nullptr);
  gmp_randclear(state);
}

}  // namespace
}  // namespace zarn
