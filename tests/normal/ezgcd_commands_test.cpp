// The gcd commands by method: on seeded random products of polynomial
// values the four methods agree up to sign, and each gcd divides both
// operands with coprime cofactors.
#include "normal/ezgcd_commands.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_gcd.h"
#include "poly/poly_test_util.h"
#include "session/context.h"

namespace zarn {
namespace {

gen gcd_args(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b)); }

TEST(GcdCommands, FourMethodsAgreeOnRandomProducts) {
  std::mt19937 rng(2130);
  eval_context_set_random_seed(2130, nullptr);
  int ez_results = 0;
  for (int round = 0; round < 24; ++round) {
    const int dim = 2 + round % 3;
    // Terms in x alone keep the images at the zero point, where the EZ
    // method lifts, of full degree most of the time.
    const polynome a = polynome_add(random_poly(rng, dim, 3, 3, coeff_kind::small), poly_of("x^3+1", dim));
    const polynome b = polynome_add(random_poly(rng, dim, 3, 3, coeff_kind::small), poly_of("x^3+2", dim));
    const polynome c = polynome_add(random_poly(rng, dim, 3, 3, coeff_kind::small), poly_of("x^3-3", dim));
    const polynome F = polynome_mul(a, b), G = polynome_mul(a, c);
    if (F.coord.empty() || G.coord.empty()) continue;
    const gen args = gcd_args(gen_from_polynome(F), gen_from_polynome(G));
    SCOPED_TRACE(ptext(F) + " , " + ptext(G));
    const polynome reference = polynome_from_gen(gcd_by_method(args, gcd_method_psr, nullptr), dim);
    polynome qF(dim), qG(dim);
    ASSERT_TRUE(polynome_exact_quotient(F, reference, qF, false));
    ASSERT_TRUE(polynome_exact_quotient(G, reference, qG, false));
    EXPECT_TRUE(polynome_is_constant(polynome_gcd(qF, qG)));
    for (int method : {gcd_method_heuristic, gcd_method_modular, gcd_method_ez}) {
      gen g;
      const std::string error = error_text([&] { g = gcd_by_method(args, method, nullptr); });
      if (method == gcd_method_ez && error == "GCD not successfull Error: Bad Argument Value") continue;
      ASSERT_EQ(error, "<no error>") << method;
      EXPECT_TRUE(same_up_to_sign(polynome_from_gen(g, dim), reference)) << method;
      if (method == gcd_method_ez) ++ez_results;
    }
  }
  EXPECT_GT(ez_results, 8);
}

TEST(GcdCommands, NumbersAndShapes) {
  EXPECT_EQ(text(cmd_ezgcd(ints({2, 4}), nullptr)), "2");
  EXPECT_EQ(text(cmd_heugcd(ints({6, 4}), nullptr)), "2");
  EXPECT_EQ(text(cmd_modgcd(gcd_args(ratio(3, 4), ratio(9, 2)), nullptr)), "3");  // numerators only
  // Not a list of two values: the unevaluated node.
  EXPECT_EQ(text(cmd_psrgcd(x(), nullptr)), "psrgcd(x)");
  EXPECT_EQ(text(cmd_ezgcd(ints({2}), nullptr)), "ezgcd([2])");
  // The EZ method wants several variables; a method may give no result.
  const gen univariate = gcd_args(gen_from_polynome(poly_of("x^2-1", 1)), gen_from_polynome(poly_of("x-1", 1)));
  EXPECT_EQ(error_text([&] { cmd_ezgcd(univariate, nullptr); }),
            "Args must be multivariate polynomials Error: Bad Argument Value");
  for (auto* handler : {&cmd_heugcd, &cmd_psrgcd, &cmd_modgcd})
    EXPECT_EQ(text(handler(univariate, nullptr)), "%%%{1,[1]%%%}+%%%{-1,[0]%%%}");
  // x^2 - y^2 and (x + y)^2 share x + y, but at y = 0 the images share x^2.
  const gen unlucky =
      gcd_args(gen_from_polynome(poly_of("x^2-y^2", 2)), gen_from_polynome(poly_of("(x+y)^2", 2)));
  EXPECT_EQ(error_text([&] { cmd_ezgcd(unlucky, nullptr); }), "GCD not successfull Error: Bad Argument Value");
  EXPECT_EQ(text(cmd_modgcd(unlucky, nullptr)), "%%%{1,[1,0]%%%}+%%%{1,[0,1]%%%}");
}

}  // namespace
}  // namespace zarn
