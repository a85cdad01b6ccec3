// Evaluation of dense polynomials, powers, reduction modulo p, derivatives
// and Taylor shifts.
#include <gtest/gtest.h>

#include "modpoly_test_util.h"
#include "elementary/commands.h"
#include "poly/polynome.h"

namespace zarn {
namespace {

TEST(ModpolyHorner, Evaluations) {
  EXPECT_EQ(text(modpoly_horner(mp({1, 2, 3}), gen(2))), "11");
  EXPECT_EQ(text(modpoly_horner(mp({}), gen(2))), "0");
  EXPECT_EQ(text(modpoly_horner(mp({5}), x())), "5");
  EXPECT_EQ(text(modpoly_horner(mp({1, 0, 1}), ratio(1, 2))), "5/4");
  // Evaluating at a fraction stays exact: 2*(4/9) - 3*(2/3) + 1 = 8/9 - 1 = -1/9.
  EXPECT_EQ(text(modpoly_horner_fraction(mp({2, -3, 1}), fraction(gen(2), gen(3)))), "-1/9");
  const modular_environment seven = env_mod(7);
  // 3^2 + 1 = 10, which reduces to 3 modulo 7. The next call takes the bare modulus instead of an
  // environment and must agree.
  EXPECT_EQ(text(modpoly_horner_env(mp({1, 0, 1}), gen(3), &seven)), "3");
  EXPECT_EQ(text(modpoly_horner_smod(mp({1, 0, 1}), gen(3), gen(7))), "3");
  EXPECT_EQ(text(horner_gen(list(mp({1, 1})), gen(4))), "5");
  // A value that is not a list counts as a constant polynomial, so the point 4 has no effect.
  EXPECT_EQ(text(horner_gen(gen(9), gen(4))), "9");

  modpoly q;
  // One Horner pass gives both results: the running values 1, 1 form the quotient x + 1, and the
  // last one, 0, is the returned remainder, p(1).
  EXPECT_EQ(text(modpoly_divide_by_linear(mp({1, 0, -1}), gen(1), nullptr, q)), "0");
  EXPECT_EQ(text(q), "[1,1]");
  // A constant is all remainder. The quotient left in q by the previous call must be replaced by
  // the empty list.
  EXPECT_EQ(text(modpoly_divide_by_linear(mp({4}), gen(1), nullptr, q)), "4");
  EXPECT_EQ(text(q), "[]");

  EXPECT_EQ(text(modpoly_to_expression(mp({1, 2, 3}), x())), "x^2+2*x+3");
  // The last argument lowers every exponent by 1, so x + 2 becomes 1 + 2*x^-1.
  EXPECT_EQ(text(modpoly_to_expression_shifted(mp({1, 2}), x(), 1)), "1+2*x^-1");

  // At infinity: the sign of an odd degree follows x, an even degree gives
  // +infinity (products with infinities need the normal forms).
  EXPECT_EQ(text(modpoly_horner(mp({2, 0, 1}), minus_infinity)), text(gen_mul(gen(2), plus_infinity)));
  EXPECT_EQ(text(modpoly_horner(mp({2, 1}), minus_infinity)), text(gen_mul(gen(2), minus_infinity)));
}

// Horner's rule agrees with the sum of c_k x^k, at integers, fractions and
// modulo a prime.
TEST(ModpolyHorner, AgreesWithDirectEvaluation) {
  std::mt19937 rng(125);
  std::uniform_int_distribution<int> point(-9, 9);
  for (int trial = 0; trial < 40; ++trial) {
    const modpoly p = random_modpoly(rng, 1 + trial % 12, 50);
    const gen at = trial % 3 == 0 ? ratio(point(rng), 7) : gen(point(rng));
    gen direct(0);
    // The constant term is added without a power, so that no exponent 0 is formed, which at the
    // point 0 would mean 0^0.
    for (std::size_t i = 0; i < p.size(); ++i)
      direct = gen_add(direct, i + 1 == p.size() ? p[i] : gen_mul(p[i], gen_pow_int(at, static_cast<int>(p.size() - 1 - i))));
    EXPECT_EQ(text(modpoly_horner(p, at)), text(direct));
    // The modular variants are compared at integer points only, so the type of the point is tested
    // rather than the trial number.
    if (at.type == _SMALLINT_) {
      const modular_environment env = env_mod(101);
      EXPECT_EQ(text(modpoly_horner_env(p, at, &env)), text(gen_smod(direct, gen(101))));
      // Plain ints are compared here, so a congruent result is not enough: it must be the same
      // symmetric representative, for example -41 and not 60 modulo 101.
      EXPECT_EQ(intmod_horner(p, at.val, 101), gen_smod(direct, gen(101)).val);
    }
  }
}

TEST(ModpolyToolbox, SpreadPowersAndConstants) {
  const modpoly abc{x(), y(), z()};
  // k - 1 zeros go between neighbours and none after the last, giving 2*3 + 1 = 7 entries.
  EXPECT_EQ(text(x_to_xp(abc, 3)), "[x,0,0,y,0,0,z]");
  EXPECT_EQ(text(x_to_xp(abc, 1)), "[x,y,z]");
  EXPECT_EQ(text(x_to_xp(mp({}), 5)), "[]");
  // The exponent is checked even for the empty list, which would otherwise simply come back empty.
  EXPECT_EQ(error_text([] { x_to_xp(mp({}), 0); }), "modpoly/x_to_xp Error: Bad Argument Value");

  EXPECT_EQ(text(powmod(modpoly_x(), gen(0), mp({1, 0, 1}), nullptr)), "[1]");
  // Without an environment the third argument does not reduce the power: 5x + 5 divides (x + 1)^3
  // over the rationals, so a reduction would have left [].
  EXPECT_EQ(text(powmod(mp({1, 1}), gen(3), mp({5, 5}), nullptr)), "[1,3,3,1]");
  const modular_environment seven = env_mod(7);
  EXPECT_EQ(text(powmod(modpoly_x(), gen(2), mp({1, 0, 1}), &seven)), "[-1]");
  // Against repeated products modulo m.
  modpoly slow = modpoly_one();
  const modpoly m = mp({1, 0, 2, 3});
  // Reducing after each product keeps slow below degree 3, the degree of m.
  for (int i = 0; i < 45; ++i) slow = modpoly_rem(modpoly_mul(slow, mp({1, 1}), &seven), m, &seven);
  EXPECT_EQ(text(powmod(mp({1, 1}), gen(45), m, &seven)), text(slow));
  EXPECT_EQ(error_text([] { powmod(modpoly_x(), gen(-1), mp({1}), nullptr); }),
            "modpoly/powmod Error: Bad Argument Value");
  EXPECT_EQ(text(modpoly_one()), "[1]");
  EXPECT_EQ(text(modpoly_x()), "[1,0]");
}

TEST(ModpolyToolbox, ModularizeAndDerivatives) {
  const gen p = poly1({{gen(7), 2}, {gen(3), 0}});
  modular_environment env;
  // The absent x term is filled in as 0, and 7 and 3 become 2 and -2. The call also sets up env,
  // as the next two checks show.
  EXPECT_EQ(text(modularize(p.poly(), gen(5), &env)), "[2,0,-2]");
  EXPECT_TRUE(env.modular);
  EXPECT_EQ(text(env.modulus), "5");
  modular_environment untouched;
  // Modulus 0 means no reduction, and the environment keeps its default values, 13 among them.
  EXPECT_EQ(text(modularize(p.poly(), gen(0), &untouched)), "[7,0,3]");
  EXPECT_FALSE(untouched.modular);
  EXPECT_EQ(text(untouched.modulus), "13");
  // The leading 5 becomes 0 but stays in the list, so the result may start with a zero.
  // modularize_modpoly below strips such zeros instead.
  EXPECT_EQ(text(modularize(poly1({{gen(5), 1}, {gen(1), 0}}).poly(), gen(5), &env)), "[0,1]");  // kept
  polynome two(2);
  EXPECT_EQ(error_text([&] { modularize(two, gen(5), &env); }), "modpoly/modularize Error: Bad Argument Value");
  EXPECT_EQ(text(modularize(polynome(1), gen(5), &env)), "[]");

  modular_environment e2;
  EXPECT_EQ(text(modularize_modpoly(mp({5, 10, 3}), gen(5), &e2)), "[-2]");
  EXPECT_EQ(text(e2.modulus), "5");
  EXPECT_EQ(text(modularize_modpoly(mp({5, 10}), gen(5), &e2)), "[]");

  EXPECT_EQ(text(modpoly_derivative(mp({1, 2, 3}))), "[2,2]");
  EXPECT_EQ(text(modpoly_derivative(mp({4}))), "[]");
  const modular_environment five = env_mod(5);
  // x^5 + x has derivative 5x^4 + 1, whose leading part vanishes modulo 5 and must be trimmed down
  // to [1].
  EXPECT_EQ(text(modpoly_derivative_mod(mp({1, 0, 0, 0, 1, 0}), &five)), "[1]");
  EXPECT_EQ(text(modpoly_derivative_mod(mp({1, 0, 0, 0, 0, 7}), &five)), "[]");
}

// p(X + a) by synthetic division and by derivatives, checked against
// Horner at random points.
TEST(ModpolyToolbox, TaylorShifts) {
  EXPECT_EQ(text(modpoly_taylor_shift(mp({1, 0, 0}), gen(1), nullptr)), "[1,2,1]");
  EXPECT_EQ(text(modpoly_taylor_shift(mp({1, 0, 0}), ratio(1, 2), nullptr)), "[1,1,1/4]");
  EXPECT_EQ(text(modpoly_taylor_shift_by_derivatives(mp({1, 0, 0}), gen(1))), "[1,2,1]");
  EXPECT_EQ(text(modpoly_taylor_shift(mp({}), gen(3), nullptr)), "[]");
  const modular_environment seven = env_mod(7);
  // (x + 3)^2 = x^2 + 6x + 9, with 6 and 9 reduced to -1 and 2.
  EXPECT_EQ(text(modpoly_taylor_shift(mp({1, 0, 0}), gen(3), &seven)), "[1,-1,2]");
  std::mt19937 rng(130);
  for (int trial = 0; trial < 10; ++trial) {
    const modpoly p = random_modpoly(rng, 2 + trial, 20);
    // Even trials shift by the integers -4 to 4, including the null shift at trial 4; odd ones
    // shift by thirds.
    const gen a = trial % 2 ? ratio(trial, 3) : gen(trial - 4);
    const modpoly shifted = modpoly_taylor_shift(p, a, nullptr);
    EXPECT_EQ(text(shifted), text(modpoly_taylor_shift_by_derivatives(p, a)));
    // Three points cannot determine a polynomial of degree up to 10, so this only supplements the
    // coefficient comparison above. It does tie both methods to the definition, shifted(t) = p(t +
    // a).
    for (int t : {-2, 0, 5}) EXPECT_EQ(text(modpoly_horner(shifted, gen(t))), text(modpoly_horner(p, gen_add(gen(t), a))));
  }
}

}  // namespace
}  // namespace zarn
