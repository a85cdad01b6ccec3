// Root lists checked against the rational functions they come from.
#include "normal/root_lists.h"

#include <gtest/gtest.h>

#include "calculus/derive.h"
#include "calculus/subst.h"
#include "session/context.h"
#include "normal/random_polynomials.h"
#include "values/identifier.h"

namespace zarn {
namespace {

using stats_test::call;
using stats_test::draw;
using stats_test::same_value;

gen value_at(const gen& e, const gen& r) { return subst(e, default_variable, r, false, nullptr); }

// F = c * prod (x - r)^m / prod (x - s)^k with distinct rational roots and
// poles: froot lists each with its multiplicity (negative for the poles),
// and fcoeff of that list is F / c.
TEST(RootLists, FcoeffOfFrootGivesBackTheFunction) {
  std::mt19937 g(5);
  for (int trial = 0; trial < 20; ++trial) {
    vecteur used;
    const auto fresh_root = [&] {
      for (;;) {
        const gen r = gen_div(gen(draw(g, -12, 12)), gen(draw(g, 1, 3)));
        bool seen = false;
        for (const gen& u : used) seen = seen || gen_equal(u, r);
        if (seen) continue;
        used.push_back(r);
        return r;
      }
    };
    const int c = draw(g, 1, 5) * (trial % 2 ? -1 : 1);
    gen f(c);
    int degree = 0;
    for (int i = draw(g, 1, 3); i > 0; --i) {
      const int m = draw(g, 1, 3);
      f = gen_mul(f, gen_pow_int(gen_sub(default_variable, fresh_root()), m));
      degree += m;
    }
    for (int i = draw(g, 0, 2); i > 0; --i)
      f = gen_div(f, gen_pow_int(gen_sub(default_variable, fresh_root()), draw(g, 1, 2)));
    f = cmd_ratnormal(f);
    const gen list = call(cmd_froot, {f});
    ASSERT_EQ(list.type, _VECT);
    int positive = 0;
    for (std::size_t i = 1; i < list.vect().size(); i += 2)
      if (list.vect()[i].val > 0) positive += list.vect()[i].val;
    EXPECT_EQ(positive, degree) << text(f) << ": " << text(list);
    EXPECT_TRUE(same_value(gen_mul(gen(c), call(cmd_fcoeff, {list})), f)) << text(f) << ": " << text(list);
    const gen pairs = call(cmd_roots, {f});
    EXPECT_EQ(2 * pairs.vect().size() <= list.vect().size(), true) << text(pairs);
  }
}

// Each root of multiplicity m is a zero of the first m - 1 derivatives of
// the numerator and not of the m-th, also for roots that are radicals.
TEST(RootLists, MultiplicitiesMatchTheDerivatives) {
  const char* inputs[] = {"(x^2-2)^2*(x+1)", "(x^2+x+1)*(x-3)^3", "(x^2+1)^2", "x^4*(x-1)"};
  for (const char* input : inputs) {
    const gen f = eval_parsed(input);
    const gen list = call(cmd_froot, {f});
    for (std::size_t i = 0; i + 1 < list.vect().size(); i += 2) {
      const gen& r = list.vect()[i];
      const int m = list.vect()[i + 1].val;
      gen d = f;
      for (int k = 0; k <= m; ++k) {
        const gen at = cmd_normal(value_at(d, r), nullptr);
        if (k < m)
          EXPECT_TRUE(gen_is_zero(at)) << input << " at " << text(r) << ", derivative " << k;
        else
          EXPECT_FALSE(gen_is_zero(at)) << input << " at " << text(r) << ", derivative " << k;
        d = derive_wrt(d, default_variable, nullptr);
      }
    }
  }
}

// The factor list comes nested in the Maple syntax mode: the roots and
// their multiplicities are the same in every mode.
TEST(RootLists, RootsWithMultiplicitiesInEverySyntaxMode) {
  const gen f = eval_parsed("3*(x-1)^2*(x+2)*(x^2+4)");
  vecteur own;
  roots_with_multiplicities(f, default_variable, 1, own, nullptr);
  EXPECT_EQ(text(own), "[1,2,-2,1,-2*i,1,2*i,1]");
  for (int mode : {1, 2, 3}) {
    eval_context ctx;
    eval_context_syntax_mode(&ctx) = mode;
    vecteur out;
    roots_with_multiplicities(f, default_variable, -1, out, &ctx);
    ASSERT_EQ(out.size(), own.size()) << "mode " << mode;
    for (std::size_t i = 0; i < out.size(); i += 2) {
      EXPECT_TRUE(gen_equal(out[i], own[i])) << "mode " << mode;
      EXPECT_TRUE(gen_equal(out[i + 1], gen_neg(own[i + 1]))) << "mode " << mode;
    }
  }
}

}  // namespace
}  // namespace zarn
