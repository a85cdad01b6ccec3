// The powmod command: the modular power agrees with the power followed by
// the remainder on small exponents.
#include "elementary/modular_commands.h"

#include <gtest/gtest.h>

#include <random>

#include "arith/add.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/pow.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {
namespace {

gen powmod_args(const gen& a, const gen& n, const gen& m) { return gen_from_vecteur(vecteur{a, n, m}); }

TEST(Powmod, IntegersAgreeWithThePowerThenTheRemainder) {
  std::mt19937 rng(2150);
  std::uniform_int_distribution<int> base(-50, 50), exponent(0, 12), modulus(2, 200);
  for (int round = 0; round < 60; ++round) {
    const gen a(base(rng)), n(exponent(rng)), m(modulus(rng));
    const gen r = cmd_powmod(powmod_args(a, n, m), nullptr);
    // The same residue class as a^n, whatever representative is chosen.
    EXPECT_TRUE(gen_is_zero(gen_irem(gen_sub(r, gen_pow(a, n, nullptr)), m)))
        << text(a) << "^" << text(n) << " mod " << text(m) << " gave " << text(r);
  }
}

TEST(Powmod, ShapesThatStayUnevaluated) {
  EXPECT_EQ(text(cmd_powmod(ints({2, 3}), nullptr)), "powmod(2,3)");
  EXPECT_EQ(text(cmd_powmod(powmod_args(x(), ratio(1, 2), gen(7)), nullptr)), "powmod(x,1/2,7)");
}

}  // namespace
}  // namespace zarn
