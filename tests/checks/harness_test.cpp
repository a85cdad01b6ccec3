// The value-checking harness itself: it must notice a wrong value, retry
// a cancelling evaluation at 60 digits before calling it wrong, spread its
// sample points over the interval and stop a case that runs too long.
#include <gtest/gtest-spi.h>

#include "checks/value_check.h"

#include "calculus/subst.h"

namespace zarn::value_check {
namespace {

corpus_case made_up_case(std::vector<std::string> section, std::vector<std::string> fields) {
  return {"made-up.txt", 1, std::move(section), std::move(fields)};
}

TEST(ValueCheckHarness, AWrongRewriteFailsWithItsInputAndPoint) {
  engine eng;
  tally t("harness self-test, the failure is expected");
  // diff does not keep the value: the check must say so.
  const corpus_case c = made_up_case({"diff"}, {"x^3"});
  EXPECT_NONFATAL_FAILURE(run_case(t, c, 10, [&] { check_rewrites(eng, t, c); }), "diff(x^3)\n  gives 3*x^2");
  EXPECT_EQ(t.failed, 1);
  const corpus_case kept = made_up_case({"expand"}, {"(x+1)^2"});
  run_case(t, kept, 10, [&] { check_rewrites(eng, t, kept); });
  EXPECT_EQ(t.checked, 1);
}

TEST(ValueCheckHarness, AMissedRootFailsAgainstTheHandCount) {
  engine eng;
  tally t("harness self-test, the failure is expected");
  const corpus_case c = made_up_case({"equation"}, {"x^2-1", "3"});
  EXPECT_NONFATAL_FAILURE(run_case(t, c, 10, [&] { check_solve(eng, t, c); }), "2 real roots, not 3");
}

TEST(ValueCheckHarness, ARootListWithoutMultiplicitiesFails) {
  engine eng;
  tally t("harness self-test, the failure is expected");
  // solve lists each root once: read as a root list, [-1, 1] is the root
  // -1 of multiplicity 1, and the root 1 of x^2-1 is missing.
  const corpus_case c = made_up_case({"solve"}, {"x^2-1"});
  EXPECT_NONFATAL_FAILURE(run_case(t, c, 10, [&] { check_root_list(eng, t, c); }), "the input over the product is");
  const corpus_case kept = made_up_case({"froot"}, {"(x-1)^2/(x+2)"});
  run_case(t, kept, 10, [&] { check_root_list(eng, t, kept); });
  EXPECT_EQ(t.checked, 1);
}

TEST(ValueCheckHarness, CancellationInDoublesIsRetriedAtSixtyDigits) {
  engine eng;
  // Equal expressions; the first cancels to 0 in doubles at x = 1/2.
  const gen a = eng.eval("sqrt(x^2+10^16)-10^8"), b = eng.eval("x^2/(sqrt(x^2+10^16)+10^8)");
  std::optional<complex> va, vb;
  EXPECT_TRUE(agree_at(eng, a, b, 0.5, va, vb));
  // A difference of 10^-9, above the absolute tolerance, stays one.
  EXPECT_FALSE(agree_at(eng, a, eng.eval("x^2/(2*10^8)+1/10^9"), 0.5, va, vb));
}

TEST(ValueCheckHarness, SamplePointsCoverEachPartOfTheInterval) {
  engine eng;
  const corpus_case c = made_up_case({}, {"x"});
  std::mt19937_64 generator = case_generator(c);
  std::vector<double> points = sample_points(eng, eng.eval("x"), -4, 4, 4, generator);
  std::sort(points.begin(), points.end());
  ASSERT_EQ(points.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_GT(points[k], -4 + 2 * k);
    EXPECT_LT(points[k], -2 + 2 * k);
  }
  // Where the input is real on part of the interval only, all the points
  // are drawn there.
  points = sample_points(eng, eng.eval("sqrt(x)"), -4, 4, 4, generator);
  ASSERT_EQ(points.size(), 4u);
  for (double p : points) EXPECT_GT(p, 0);
}

TEST(ValueCheckHarness, ParametersAreDrawnOverTheirWholeRanges) {
  const std::vector<parameter_range> params = parse_parameters("a=-2..2 n=0.5..3");
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[1].name, "n");
  EXPECT_EQ(params[1].lo, 0.5);
  EXPECT_TRUE(parse_parameters("").empty());
  EXPECT_THROW(parse_parameters("a=1"), std::invalid_argument);
  std::mt19937_64 generator(7);
  const std::vector<std::vector<double>> draws = parameter_draws(params, 4, generator);
  ASSERT_EQ(draws.size(), 4u);
  // One value in each quarter of a's range: two of each sign.
  int negative = 0;
  for (const std::vector<double>& d : draws) {
    negative += d[0] < 0;
    EXPECT_GE(d[1], 0.5);
    EXPECT_LE(d[1], 3);
    EXPECT_EQ(std::fmod(std::fabs(d[0]) * 1024, 2), 1) << d[0];
  }
  EXPECT_EQ(negative, 2);
}

// The symbolic derivative of ln(abs(x - a)) is 1/(x - a), which a complex
// value of a (a root written with a parameter) turns into no derivative of
// the modulus; the difference quotient of the value itself is not fooled.
TEST(ValueCheckHarness, TheDifferenceQuotientSeesTheModulusOfAComplexArgument) {
  engine eng;
  const gen a = eng.eval("a"), value = eng.eval("1+i");
  const gen F = subst(eng.eval("ln(abs(x-a))"), a, value, false, eng.exact());
  const gen symbolic = subst(eng.call("diff", {eng.eval("ln(abs(x-a))"), eng.x()}), a, value, false, eng.exact());
  std::vector<complex> estimates;
  EXPECT_TRUE(eng.derivative_agrees(F, 0.5, complex(-0.4, 0), estimates));
  ASSERT_EQ(estimates.size(), 1u);
  EXPECT_TRUE(close(estimates.front(), complex(-0.4, 0), 1e-9, 1e-9)) << show(estimates.front());
  const std::optional<complex> wrong = eng.value_at(symbolic, 0.5, false);
  ASSERT_TRUE(is_finite(wrong));
  EXPECT_FALSE(eng.derivative_agrees(F, 0.5, *wrong, estimates)) << show(wrong);
  EXPECT_EQ(estimates.size(), 3u);
}

TEST(ValueCheckHarness, ACaseBeyondItsTimeLimitIsStopped) {
  tally t("harness self-test, the failure is expected");
  const corpus_case c = made_up_case({}, {"a long computation"});
  EXPECT_NONFATAL_FAILURE(run_case(t, c, 0.01,
                                   [] {
                                     for (;;) check_user_interruption();
                                   }),
                          "stopped at the time limit");
  EXPECT_EQ(t.failed, 1);
}

}  // namespace
}  // namespace zarn::value_check
