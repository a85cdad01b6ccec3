// Division by increasing powers checked through its defining identity.
#include "normal/power_division.h"

#include <gtest/gtest.h>

#include "normal/commands.h"
#include "normal/degree_commands.h"
#include "normal/random_polynomials.h"
#include "values/identifier.h"

namespace zarn {
namespace {

using stats_test::call;
using stats_test::draw;

// Q = divpc(A, B, n) has degree at most n and x^(n+1) divides A - B Q,
// for A and B with coefficients in another variable too.
TEST(PowerDivision, QuotientAgreesWithTheDividendUpToTheOrder) {
  std::mt19937 g(11);
  for (int trial = 0; trial < 30; ++trial) {
    const bool with_y = trial % 3 == 0;
    const gen a = eval_parsed(stats_test::random_polynomial(g, 4, with_y));
    gen b = eval_parsed(stats_test::random_polynomial(g, 3, with_y));
    // B(0) must not vanish.
    b = gen_add(b, gen(with_y ? 0 : 10));
    b = gen_add(b, eval_parsed(with_y ? "y+10" : "0"));
    const int n = draw(g, 0, 6);
    const gen q = call(cmd_divpc, {a, b, gen(n)});
    const gen deg = call(cmd_degree, {q, default_variable});
    EXPECT_LE(deg.val, n) << text(a) << " / " << text(b) << " to order " << n << " gives " << text(q);
    const gen rest = cmd_ratnormal(gen_sub(a, gen_mul(b, q)));
    const gen low = call(cmd_ldegree, {rest, default_variable});
    EXPECT_TRUE(gen_is_minus_infinity(low) || (low.type == _SMALLINT_ && low.val > n))
        << text(a) << " / " << text(b) << " to order " << n << " gives " << text(q) << ", remainder " << text(rest);
  }
}

TEST(PowerDivision, NumericDenominatorsAreTakenOut) {
  EXPECT_EQ(eval_text("divpc(1/3, (1-x)/2, 2)"), "2/3*x^2+2/3*x+2/3");
  EXPECT_EQ(error_text([] { eval_text("divpc(1, x^2+x, 3)"); }), "divpc Division of x^2+x by 0");
}

}  // namespace
}  // namespace zarn
