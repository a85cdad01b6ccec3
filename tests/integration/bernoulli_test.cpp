// Bernoulli numbers: known values, the odd ones, the refused arguments and
// the defining sum.
#include "integration/bernoulli.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/arith.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {
namespace {

// The array index is n, so its 21 entries must match the loop bound of 20. Comparison is on
// printed text, which also pins lowest terms and the sign convention B_1 = -1/2.
TEST(Bernoulli, KnownValues) {
  const char* const expected[] = {"1",       "-1/2", "1/6", "0", "-1/30", "0", "1/42",     "0", "-1/30",
                                  "0",       "5/66", "0",   "-691/2730",  "0", "7/6", "0", "-3617/510", "0",
                                  "43867/798", "0",  "-174611/330"};
  for (int n = 0; n <= 20; ++n) EXPECT_EQ(text(bernoulli_number(gen(n))), expected[n]) << n;
  EXPECT_EQ(text(bernoulli_number(gen(101))), "0");
  // B_60 has a 33-digit numerator.
  EXPECT_EQ(text(bernoulli_number(gen(60))), "-1215233140483755572040304994079820246041491/56786730");
}

TEST(Bernoulli, TheDefiningSumVanishes) {
  // sum_{k=0}^{n} C(n + 1, k) B_k = 0 for n >= 1.
  for (int n = 1; n <= 30; ++n) {
    // Exact arithmetic lets the test demand zero without a tolerance. For n = 1 the sum is 1*1 +
    // 2*(-1/2) = 0; B_1 = +1/2 would give 2. n = 0 is left out because its sum is B_0 = 1.
    gen sum(0);
    for (int k = 0; k <= n; ++k)
      sum = gen_add(sum, gen_mul(gen_binomial(static_cast<unsigned>(n + 1), static_cast<unsigned>(k)),
                                 bernoulli_number(gen(k))));
    EXPECT_TRUE(gen_is_exactly_zero(sum)) << n << ": " << text(sum);
  }
}

TEST(Bernoulli, RefusesWhatIsNoNaturalNumber) {
  // 10^20 is a natural number but exceeds 64 bits, and it has to be refused with the same message
  // as the others.
  for (const gen& bad : {gen(-1), gen(1.5), ratio(1, 2), big("100000000000000000000"), x()})
    EXPECT_NE(error_text([&] { bernoulli_number(bad); }).find("Bad Argument Value"), std::string::npos) << text(bad);
}

}  // namespace
}  // namespace zarn
