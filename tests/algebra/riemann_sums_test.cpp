// sum_riemann checked by value: the limit it gives against the partial
// sums of the same terms computed in machine doubles, extrapolated in
// 1/N; and terms that grow or decay like a power of n against the partial
// sums scaled by that power.
#include "algebra/riemann_sums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// The sum over k = 1 .. N of term(N, k).
double partial_sum(const std::function<double(double, double)>& term, int N) {
  double s = 0;
  for (int k = 1; k <= N; ++k) s += term(N, k);
  return s;
}

// S(N) = L + c/N + O(1/N^2): L from S(N) and S(2N).
double extrapolated_limit(const std::function<double(double, double)>& term) {
  const int N = 2000;
  return 2 * partial_sum(term, 2 * N) - partial_sum(term, N);
}

TEST(RiemannSums, LimitsAgreeWithThePartialSums) {
  struct row {
    const char* term;
    std::function<double(double, double)> value;
  };
  const double pi = std::acos(-1.0);
  const row rows[] = {
      {"1/(n+k)", [](double n, double k) { return 1 / (n + k); }},
      {"1/(2*n+k)", [](double n, double k) { return 1 / (2 * n + k); }},
      {"n/(n^2+k^2)", [](double n, double k) { return n / (n * n + k * k); }},
      {"n/(n+k)^2", [](double n, double k) { return n / ((n + k) * (n + k)); }},
      {"k/n^2", [](double n, double k) { return k / (n * n); }},
      {"k^3/n^4", [](double n, double k) { return k * k * k / (n * n * n * n); }},
      {"k^2/(n^3+n*k^2)", [](double n, double k) { return k * k / (n * n * n + n * k * k); }},
      {"exp(k/n)/n", [](double n, double k) { return std::exp(k / n) / n; }},
      {"sin(pi*k/n)/n", [pi](double n, double k) { return std::sin(pi * k / n) / n; }},
      {"1/sqrt(n^2+k^2)", [](double n, double k) { return 1 / std::sqrt(n * n + k * k); }},
  };
  for (const row& r : rows) {
    const gen result = eval_parsed(std::string("sum_riemann(") + r.term + ",[n,k])");
    const double value = numeric_value(result);
    ASSERT_TRUE(std::isfinite(value)) << r.term << " gives " << text(result);
    EXPECT_NEAR(value, extrapolated_limit(r.value), 1e-5) << r.term << " gives " << text(result);
  }
}

TEST(RiemannSums, GrowthIsThePowerOfN) {
  // sum of k^2/n^4 behaves like 1/(3n); sum of k/n like n/2.
  EXPECT_EQ(eval_text("normal(sum_riemann(k^2/n^4,[n,k])*n)"), "1/3");
  EXPECT_EQ(eval_text("normal(sum_riemann(k/n,[n,k])/n)"), "1/2");
}

TEST(RiemannSums, TermsThatDoNotSeparateGiveTheMessage) {
  for (const char* term : {"1/(n+k^2)", "1/(n^2+k)", "sin(n*k)"})
    EXPECT_EQ(eval_text(std::string("sum_riemann(") + term + ",[n,k])"),
              "\"ce n'est probablement pas une somme de riemann\"")
        << term;
  // An integral the integrator leaves stays, in the summation variable.
  EXPECT_EQ(eval_text("sum_riemann(sin(sin(k/n))/n,[n,k])"), "integrate(sin(sin(k)),k,0,1)");
  // A term in the user's own _x is a parameter, not the internal k/n.
  EXPECT_EQ(eval_text("sum_riemann(_x/n,[n,k])"), "_x");
}

// split gives [F, G] with F*G = e, F free of y and G free of x, or [0]
// when no factor of e separates.
TEST(RiemannSums, SplitFactorsMultiplyBackAndSeparate) {
  const char* const separable[] = {"exp(x+y)",      "2^(x+y)*x",   "exp(x+y+1)*(x+1)", "(x+1)*(y^2+2)",
                                   "3*x",           "exp(x-2*y)^2", "x*exp(x*2+y)/y",   "sqrt(x+1)*exp(3+y)"};
  for (const char* e : separable) {
    const gen r = eval_parsed(std::string("split(") + e + ",[x,y])");
    ASSERT_EQ(r.type, _VECT) << e;
    ASSERT_EQ(r.vect().size(), 2u) << e << " gives " << text(r);
    EXPECT_EQ(text(eval_parsed("simplify((" + text(r.vect()[0]) + ")*(" + text(r.vect()[1]) + ")-(" + e + "))")), "0")
        << e << " gives " << text(r);
    EXPECT_EQ(text(eval_parsed("diff(" + text(r.vect()[0]) + ",y)")), "0") << e << " gives " << text(r);
    EXPECT_EQ(text(eval_parsed("diff(" + text(r.vect()[1]) + ",x)")), "0") << e << " gives " << text(r);
  }
  for (const char* e : {"x+y", "exp(x*y)", "exp((x+1)*(y+1))", "sin(x+y)"})
    EXPECT_EQ(eval_text(std::string("split(") + e + ",[x,y])"), "[0]") << e;
}

}  // namespace
}  // namespace zarn
