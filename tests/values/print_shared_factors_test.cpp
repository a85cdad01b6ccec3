// Sums of many terms print the identifiers and powers their terms share
// once: the text must be the one printed factor by factor, in every syntax
// mode, whatever the terms hold.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "session/context.h"
#include "test_util.h"
#include "values/print.h"

namespace zarn {
namespace {

struct sharing_guard {
  bool saved;
  explicit sharing_guard(bool enabled) : saved(print_share_factor_texts(enabled)) {}
  ~sharing_guard() { print_share_factor_texts(saved); }
};

std::string printed(const gen& g, int mode, bool shared) {
  const sharing_guard guard(shared);
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return gen_print(g, &ctx);
}

// Expansions of random products with signed and big coefficients, and sums
// whose terms hold other factors: calls, their powers, negated powers,
// fractions, nested sums, equations and a power of a sum.
TEST(PrintSharedFactors, SameTextAsFactorByFactor) {
  std::mt19937 rng(2026);
  std::vector<std::string> texts = {
      "expand((1+x+y+z+t)^6)",
      "expand((1-2*x+3*y-z)^5*(x-y+7)^2)",
      "expand((123456789012*x-y+z^2)^4*(a-b)^2)",
      "expand((sin(x)+cos(y)+x)^8)",
      "expand((x+1/2*y-2/3*z+1)^6)",
      "expand((x+y+z)^9)-expand((x-y+z)^9)+sqrt(2)*x",
  };
  for (int k = 0; k < 4; ++k) {
    std::string p = "expand((";
    for (int term = 0; term < 5; ++term) {
      const int c = static_cast<int>(rng() % 41) - 20;
      p += (c < 0 ? "-" : "+") + std::to_string(std::abs(c)) + "*x^" + std::to_string(rng() % 5) + "*y^" +
           std::to_string(rng() % 5) + "*u^" + std::to_string(rng() % 3);
    }
    p += ")^4)";
    texts.push_back(p);
  }
  int large = 0;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const gen g = eval_parsed(text);
    ASSERT_EQ(g.type, _SYMB);
    if (g.symb().argument.vect().size() >= 32) ++large;
    for (int mode : {0, 1, 2, 3}) {
      SCOPED_TRACE(mode);
      EXPECT_EQ(printed(g, mode, true), printed(g, mode, false));
    }
    // Inside a list and an equation too.
    const gen list = eval_parsed("[" + text + ", x^2]");
    EXPECT_EQ(printed(list, 0, true), printed(list, 0, false));
    const gen equation = eval_parsed(text + "=x^3");
    EXPECT_EQ(printed(equation, 0, true), printed(equation, 0, false));
  }
  // Most sums are large enough to share their factors' texts.
  EXPECT_GE(large, 7);
}

}  // namespace
}  // namespace zarn
