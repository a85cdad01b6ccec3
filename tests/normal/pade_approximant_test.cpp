// pade checked through the series: the expansion of the approximant agrees
// with f to the requested order (seeded random f, orders and degree
// bounds), the numerator stays below its bound, a polynomial modulus is
// honoured, and an impossible request is left unevaluated with its line in
// the log instead of a wrong quotient.
#include "normal/pade_approximant.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aliases/library_commands.h"
#include "arith/eval.h"
#include "test_util.h"

namespace zarn {
namespace {

// The text evaluated in ctx.
gen pade_eval(const std::string& input, const eval_context* ctx) { return gen_eval(parse(input, ctx), 1, ctx); }

// The printed value of text in ctx.
std::string pade_text(const std::string& input, const eval_context* ctx) { return gen_print(pade_eval(input, ctx), ctx); }

// A random f analytic at 0, a sum of two different terms with small integer
// coefficients, some with a parameter a.
std::string pade_random_function(std::mt19937_64& rng) {
  // A non-zero coefficient in -3 .. 3, in parentheses.
  auto c = [&] {
    const int k = static_cast<int>(rng() % 6);
    return "(" + std::to_string(k < 3 ? k - 3 : k - 2) + ")";
  };
  const std::vector<std::string> terms = {
      "exp(" + c() + "*x)",         "sin(" + c() + "*x)",          "cos(x)",     "ln(1+" + c() + "*x)",
      "1/(1-" + c() + "*x)",        "atan(x)",                     "sqrt(1+x)",  "exp(a*x)",
      "1/(" + c() + "+x+x^2)",      "x^2*exp(x)",                  "(1+x)^a",    c() + "*x^3+x"};
  const std::size_t first = rng() % terms.size(), second = (first + 1 + rng() % (terms.size() - 1)) % terms.size();
  return terms[first] + "+" + c() + "*" + terms[second];
}

TEST(Pade, SeriesOfTheApproximantAgreesWithF) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  std::mt19937_64 rng(54);
  int approximants = 0;
  for (int round = 0; round < 24; ++round) {
    const std::string f = pade_random_function(rng);
    const int N = 2 + static_cast<int>(rng() % 6);
    const int p = 1 + static_cast<int>(rng() % (N + 1));
    const std::string call = "pade(" + f + ",x," + std::to_string(N) + "," + std::to_string(p) + ")";
    gen P;
    try {
      P = pade_eval(call, &ctx);
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << call << ": " << e.what();
      continue;
    }
    if (gen_is_symbolic_of(P, fn_pade)) continue;  // no approximant of that shape
    ++approximants;
    const std::string shown = gen_print(P, &ctx);
    // f - P has no term below x^(N+1) (the series command may give terms
    // beyond the order asked for).
    const gen difference = pade_eval("normal(convert(series((" + shown + ")-(" + f + "),x=0," + std::to_string(N) +
                                         "),polynom))",
                                     &ctx);
    const gen lowest = pade_eval("ldegree(" + gen_print(difference, &ctx) + ",x)", &ctx);
    if (gen_print(difference, &ctx) != "0") {
      ASSERT_EQ(lowest.type, _SMALLINT_) << call << " = " << shown;
      EXPECT_GT(lowest.val, N) << call << " = " << shown << ": f - P = " << gen_print(difference, &ctx);
    }
    // The numerator has degree below p, the denominator at most N + 1 - p.
    const gen num_degree = pade_eval("degree(fxnd(" + shown + ")[0],x)", &ctx);
    const gen den_degree = pade_eval("degree(fxnd(" + shown + ")[1],x)", &ctx);
    ASSERT_EQ(num_degree.type, _SMALLINT_) << call;
    ASSERT_EQ(den_degree.type, _SMALLINT_) << call;
    EXPECT_LT(num_degree.val, p) << call << " = " << shown;
    EXPECT_LE(den_degree.val, N + 1 - p) << call << " = " << shown;
  }
  EXPECT_GE(approximants, 18);
}

TEST(Pade, KnownApproximants) {
  eval_context ctx;
  const std::vector<std::pair<std::string, std::string>> cases = {
      // The [2/3] approximant of exp.
      {"pade(exp(x),x,5,3)", "(3*x^2+24*x+60)/(-x^3+9*x^2-36*x+60)"},
      // cos is even: the [2/2] approximant agrees up to x^5.
      {"pade(cos(x),x,5,3)", "(12-5*x^2)/(12+x^2)"},
      {"pade(1/(1-x),x,4,2)", "1/(1-x)"},
      // p = N + 1: the truncated series itself.
      {"pade(exp(x),x,3,4)", "1+x+x^2/2+x^3/6"},
      {"pade(exp(a*x),x,4,3)", "(12+6*a*x+a^2*x^2)/(12-6*a*x+a^2*x^2)"},
      // The series command gives x*exp(x) up to x^6 when asked for x^5: the
      // extra term is dropped rather than refused as too long.
      {"pade(x*exp(x),x,5,3)", "(6*x^2+24*x)/(-x^3+6*x^2-18*x+24)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pade_text("normal((" + c.first + ")-(" + c.second + "))", &ctx), "0") << c.first;
}

TEST(Pade, PolynomialModulus) {
  // Modulo x^3 + 1 the series is taken to order 2 (1 + x + x^2/2) and
  // numer - denom * series is a multiple of the modulus.
  eval_context ctx;
  const std::string P = pade_text("pade(exp(x),x,x^3+1,2)", &ctx);
  const std::string nd = "fxnd(" + P + ")";
  EXPECT_EQ(pade_text("rem(" + nd + "[0]-" + nd + "[1]*(1+x+x^2/2),x^3+1,x)", &ctx), "0") << P;
  EXPECT_EQ(pade_text("degree(" + nd + "[0],x)", &ctx), "1") << P;
}

TEST(Pade, NoApproximantOfThatShapeIsLeftUnevaluatedWithALogLine) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  // x^2 has no approximant c/V(x) with V(0) != 0 agreeing to x^5: Euclid
  // ends on the remainder 0 with V = -x^4, and 0 is no answer.
  const gen P = pade_eval("pade(x^2,x,5,1)", &ctx);
  EXPECT_EQ(gen_print(P, &ctx), "pade(x^2,x,5,1)");
  EXPECT_TRUE(gen_is_symbolic_of(P, fn_pade));
  EXPECT_EQ(log.str(), "Solution may be wrong since a and b are not prime together: [],[-1,0,0,0,0]\n");
  log.str("");
  EXPECT_EQ(pade_text("pade(x^3+x^2,x,4,2)", &ctx), "pade(x^3+x^2,x,4,2)");
  EXPECT_NE(log.str().find("not prime together"), std::string::npos);
  // atan is odd: Euclid's [2/3] candidate 3x/(x^2+3) shares the factor x
  // with its cofactor and agrees with atan only up to x^4, not x^5.
  log.str("");
  EXPECT_EQ(pade_text("pade(atan(x),x,5,3)", &ctx), "pade(atan(x),x,5,3)");
  EXPECT_NE(log.str().find("not prime together"), std::string::npos);
  // A proper approximant writes nothing.
  log.str("");
  pade_eval("pade(exp(x),x,5,3)", &ctx);
  EXPECT_EQ(log.str(), "");
}

TEST(Pade, Errors) {
  eval_context ctx;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pade(exp(x),x,5,7)", "pade Invalid dimension"},
      {"pade(exp(x),x,5,0)", "pade Invalid dimension"},
      {"pade(exp(x),x,-1,1)", "pade Invalid dimension"},
      // The modulus has degree 0.
      {"pade(exp(x),x,y+1,1)", "pade Invalid dimension"},
      {"pade(1,x,5,3)", "pade Bad Argument Value"},
      {"pade(exp(x),3,5,3)", "pade Bad Argument Value"},
      {"pade(exp(x),x,5,3.0)", "pade Bad Argument Value"},
      {"pade(exp(x),x,5)", "pade Bad Argument Value"},
      {"pade(exp(x),x,1/x,1)", "pade Bad Argument Value"},
      // No power series in x: x^x expands in x*ln(x).
      {"pade(x^x,x,3,2)", "pade Bad Argument Value"},
      {"pade(sqrt(x),x,3,2)", "pade Bad Argument Value"},
      {"pade(exp(x),x,x^2+sqrt(x),1)", "pade Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text([&] { pade_eval(c.first, &ctx); }), c.second) << c.first;
}

}  // namespace
}  // namespace zarn
