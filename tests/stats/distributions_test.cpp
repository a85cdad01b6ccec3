// The distribution commands against GSL: the upper tails of the normal,
// chi-square, Student and F laws on a grid of degrees 1 to 300, the
// binomial and Poisson distribution functions, the quantiles given back
// by their distribution functions, and the derivatives of the tail nodes.
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "stats/distribution_commands.h"
#include "stats/distributions.h"
#include "stats/upper_tails.h"
#include "test_util.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// The double of a result, NaN when it is not a double.
double as_double(const gen& g) { return g.type == _DOUBLE_ ? g.dbl : std::nan(""); }

// The largest absolute gap seen, with the case where it was.
struct largest_gap {
  // The gap starts at 0 and grows only when see meets a larger one. If no case differs from its
  // reference, where stays empty.
  double gap = 0;
  std::string where;
  void see(double ours, double reference, const std::string& at) {
    // A NaN from our side counts as an infinite gap. A plain subtraction would give NaN, compare
    // false against gap and let the case pass unnoticed.
    const double d = std::isnan(ours) ? INFINITY : std::fabs(ours - reference);
    // Once the gap is infinite a later infinite one is not greater, so where keeps the first
    // failing case.
    if (d > gap || (std::isinf(d) && where.empty())) {
      gap = d;
      where = at;
    }
  }
  std::string text() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3g", gap);
    return std::string(buffer) + " at " + where;
  }
};

// std::to_string writes the double as %f does, with six decimals, so an x of 1e-9 shows as
// 0.000000 in a message.
std::string at(const char* f, int n, double x) { return std::string(f) + "(" + std::to_string(n) + ", " + std::to_string(x) + ")"; }

// Every degree from 1 to 300 for the one-degree laws.
std::vector<int> all_degrees() {
  std::vector<int> d;
  for (int n = 1; n <= 300; ++n) d.push_back(n);
  return d;
}

// The degrees of the F grid: every small one, both sides of 100 and the
// largest allowed.
const std::vector<int> fisher_degrees = {1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  12,  13,  15,  20, 25,
                                         30, 41, 50, 64, 75, 99, 100, 101, 150, 199, 200, 250, 298, 299, 300};

TEST(UpperTails, NormalAgreesWithGsl) {
  largest_gap g;
  // The step 1/8 and both ends are exact in binary, so the running sum has no rounding: the loop
  // takes 609 points, 0 and 38 among them.
  for (double z = -38; z <= 38; z += 0.125) {
    // A result that stays symbolic comes back from as_double as NaN, which see turns into an
    // infinite gap, so a missing evaluation fails the test too.
    const double ours = as_double(cmd_UTPN(gen(z), nullptr));
    // At z = 38 the tail is about 3e-316, a subnormal double with few digits left. The ratio check
    // below therefore stops at 1e-300, while the absolute gap still covers the whole range.
    const double reference = gsl_cdf_ugaussian_Q(z);
    g.see(ours, reference, "UTPN(" + std::to_string(z) + ")");
    // The tail keeps its relative accuracy far out.
    if (reference > 1e-300) { EXPECT_NEAR(ours / reference, 1, 1e-12) << z; }
  }
  // The property puts the worst gap in the test report even when the check passes, so a slow loss
  // of accuracy can be seen before it crosses the bound.
  RecordProperty("UTPN", g.text());
  EXPECT_LE(g.gap, 1e-15) << g.text();
}

TEST(UpperTails, ChiSquareAgreesWithGsl) {
  largest_gap g;
  const double fixed[] = {1e-9, 0.01, 0.3, 1, 1.9, 2, 2.1, 4, 9, 25, 60, 150, 400, 700, 1500};
  const double scaled[] = {0.05, 0.3, 0.7, 0.95, 1, 1.05, 1.3, 1.7, 2.5, 4};
  for (int n : all_degrees()) {
    std::vector<double> xs(std::begin(fixed), std::end(fixed));
    // The mean of the law is n, so these factors follow its bulk as the degree grows: for n = 300
    // the factor 1.05 gives x = 315. The fixed points alone would mostly fall far out in one tail
    // for large n.
    for (double f : scaled) xs.push_back(f * n);
    for (double x : xs) {
      const double ours = as_double(utpc_value(gen(n), gen(x), nullptr));
      g.see(ours, gsl_cdf_chisq_Q(x, n), at("UTPC", n, x));
    }
  }
  RecordProperty("UTPC", g.text());
  EXPECT_LE(g.gap, 1e-9) << g.text();
}

// The lower tail keeps its relative accuracy where it is small, down to a
// point next to 0 (with one degree UTPC(1, x) is 1 - sqrt(2 x / pi) there).
TEST(UpperTails, ChiSquareLowerTailAgreesWithGsl) {
  for (int n : {1, 2, 3, 10, 99, 300, 5000})
    for (double f : {1e-12, 1e-4, 0.01, 0.3, 0.8, 0.99}) {
      const double x = f * n, reference = gsl_cdf_chisq_P(x, n);
      // For 5000 degrees and f = 1e-12, x is 5e-9 and the lower tail, of the order of (x/2)^2500,
      // underflows to 0. Dividing by it would make the ratio below meaningless.
      if (reference < 1e-300) continue;
      EXPECT_NEAR(chisquare_lower_tail(n, x) / reference, 1, 1e-12) << n << " " << x;
    }
  // Here the upper tail is 1 - sqrt(2e-11 / pi), about 1 - 2.52e-6. The small lower part must be
  // right to about nine digits for the difference to hold to 1e-15.
  EXPECT_NEAR(as_double(utpc_value(gen(1), gen(1e-11), nullptr)), gsl_cdf_chisq_Q(1e-11, 1), 1e-15);
}

TEST(UpperTails, StudentAgreesWithGsl) {
  // Two trackers keep the degrees below 100 apart from those from 100 on. With one tracker the
  // looser bound of the approximation would hide a loss of accuracy in the small degrees.
  largest_gap exact, hill;
  const double ts[] = {-40, -12, -6, -5, -4.99, -3, -1.5, -0.5, -1e-3, 0, 1e-3, 0.3, 1, 1.7,
                       2,   2.5, 3.5, 4.99, 5, 5.01, 6, 8, 12, 25, 100, 1e4};
  for (int n : all_degrees())
    for (double t : ts) {
      const double ours = as_double(utpt_value(gen(n), gen(t), nullptr));
      (n < 100 ? exact : hill).see(ours, gsl_cdf_tdist_Q(t, n), at("UTPT", n, t));
    }
  RecordProperty("UTPT_exact", exact.text());
  RecordProperty("UTPT_hill", hill.text());
  EXPECT_LE(exact.gap, 1e-9) << exact.text();
  EXPECT_LE(hill.gap, 1e-6) << hill.text();
}

TEST(UpperTails, FisherAgreesWithGsl) {
  // With one degree in the numerator the F tail is twice Student's, which
  // is Hill's approximation from 100 degrees.
  largest_gap g, hill;
  const double xs[] = {1e-6, 0.05, 0.2, 0.5, 0.8, 0.99, 1, 1.01, 1.3, 2, 3, 5, 10, 40, 300};
  for (int m : fisher_degrees)
    for (int n : fisher_degrees)
      for (double x : xs) {
        // The label is put together from at with an empty name: for m = 2, n = 5, x = 0.5 it gives
        // "(5, 0.500000)", substr(1) drops the parenthesis, and the whole reads UTPF(2, 5,
        // 0.500000). GSL takes x first, then the two degrees.
        const double ours = as_double(utpf_value(gen(m), gen(n), gen(x), nullptr));
        (m == 1 && n >= 100 ? hill : g).see(ours, gsl_cdf_fdist_Q(x, m, n), "UTPF(" + std::to_string(m) + ", " + at("", n, x).substr(1));
      }
  RecordProperty("UTPF_exact", g.text());
  RecordProperty("UTPF_hill", hill.text());
  EXPECT_LE(g.gap, 1e-9) << g.text();
  // P(F > x) with one numerator degree is P(|T| > sqrt(x)), two Student tails, so the bound is
  // twice the 1e-6 allowed for UTPT.
  EXPECT_LE(hill.gap, 2e-6) << hill.text();
}

TEST(UpperTails, SpecialPointsAndErrors) {
  // The law lives on the positive half line, so at 0 and below the upper tail holds the whole
  // mass. The result is the exact integer 1, printed without a decimal point, even for the double
  // -1.0.
  EXPECT_EQ(text(eval_parsed("UTPC(3, 0)")), "1");
  EXPECT_EQ(text(eval_parsed("UTPC(3, -1.0)")), "1");
  EXPECT_EQ(text(eval_parsed("UTPC(3, +infinity)")), "0");
  EXPECT_EQ(text(eval_parsed("UTPC(3.7, 2.0)")), text(eval_parsed("UTPC(3, 2.0)")));
  // A symbolic degree is kept under floor, which matches the numeric case above, where 3.7 degrees
  // count as 3.
  EXPECT_EQ(text(eval_parsed("UTPC(n, 2.0)")), "UTPC(floor(n),2.0)");
  EXPECT_EQ(text(eval_parsed("UTPT(5, -infinity)")), "1");
  // 400 degrees are refused at 1.0 further down but accepted at 0, so the answer for 0 has to be
  // given before the degrees are checked against their limit.
  EXPECT_EQ(text(eval_parsed("UTPF(400, 2, 0)")), "1");
  EXPECT_EQ(text(eval_parsed("UTPF(3, 4, t)")), "UTPF(3,4,t)");
  EXPECT_NE(error_text([] { eval_parsed("UTPF(400, 2, 1.0)"); }).find("Invalid dimension"), std::string::npos);
  EXPECT_NE(error_text([] { eval_parsed("UTPF(2, 0, 1.0)"); }).find("Invalid dimension"), std::string::npos);
  // Degree 0 gives this message for UTPC and UTPT, whereas UTPF reports a denominator of 0 as an
  // invalid dimension. The two texts are not interchangeable here.
  for (const char* bad : {"UTPC(0, 1.0)", "UTPT(0, 1.0)", "UTPN(0, 0, 1)", "UTPN(1, 2)", "UTPC(1, 2, 3)"})
    EXPECT_NE(error_text([&] { eval_parsed(bad); }).find("Bad Argument Value"), std::string::npos) << bad;
}

// Large degrees: the tail stays a probability where the bulk of the law
// is beyond the range of the direct sums.
TEST(UpperTails, ChiSquareLargeDegrees) {
  for (int n : {2000, 5001, 20000, 100000})
    for (double f : {0.9, 1.0, 1.02, 1.1}) {
      // Already for n = 2000 and f = 0.9 a factor exp(-x/2) is exp(-900), below the smallest
      // positive double, which is about exp(-744).
      const double x = f * n;
      EXPECT_NEAR(chisquare_upper_tail(n, x), gsl_cdf_chisq_Q(x, n), 1e-9) << n << " " << x;
    }
}

// The densities at double points agree with GSL's, also for degrees whose
// factors (x^(n/2 - 1), Gamma(n/2)) leave the doubles on their own.
TEST(Densities, AgreeWithGsl) {
  // The density commands take one argument, so the degree and the point travel as a vector of two.
  const auto args2 = [](int n, double x) { return gen_from_vecteur(vecteur_of2(gen(n), gen(x))); };
  for (int n : {1, 2, 3, 7, 30, 150, 300, 1000})
    for (double f : {0.01, 0.5, 1.0, 1.5, 3.0}) {
      const double x = f * n;
      const double chi = numeric_value(cmd_chisquare(args2(n, x), nullptr));
      const double reference = gsl_ran_chisq_pdf(x, n);
      // The tolerance is relative, with a floor for references that underflow. With 1000 degrees
      // at x = 10 the density is near 1e-785 and GSL returns 0; the floor then leaves a tolerance
      // of 1e-312 instead of 0.
      EXPECT_NEAR(chi, reference, 1e-12 * std::max(reference, 1e-300)) << "chisquare " << n << " " << x;
      // The same factors are turned into points on both sides of 0: 0.01 gives -3.96, 1 gives 0
      // and 3 gives 8.
      const double t = (f - 1) * 4;
      const double student = numeric_value(cmd_student(args2(n, t), nullptr));
      EXPECT_NEAR(student, gsl_ran_tdist_pdf(t, n), 1e-12 * gsl_ran_tdist_pdf(t, n)) << "student " << n << " " << t;
    }
  for (int n : {10, 200, 2000})
    for (int k : {0, 1, n / 3, n / 2, n - 1})
      for (double p : {0.01, 0.5, 0.9}) {
        const double reference = gsl_ran_binomial_pdf(k, p, n);
        // The argument orders differ: binomial_density takes n, k, p, binomial_cdf_sum takes n, p,
        // k, and GSL takes k, p, n. Swapped arguments would still compile, since ours are gen
        // values.
        EXPECT_NEAR(numeric_value(binomial_density(gen(n), gen(k), gen(p), nullptr)), reference,
                    1e-11 * std::max(reference, 1e-300))
            << "binomial " << n << " " << k << " " << p;
      }
  for (double lambda : {0.5, 30.0, 200.0, 800.0, 5000.0})
    for (int k : {0, 3, 50, 200, 800, 5000}) {
      const double reference = gsl_ran_poisson_pdf(k, lambda);
      // Our function takes lambda before the count, GSL the count before lambda.
      EXPECT_NEAR(numeric_value(poisson_density(gen(lambda), gen(k), nullptr)), reference,
                  1e-11 * std::max(reference, 1e-300))
          << "poisson " << lambda << " " << k;
    }
  for (int m : {1, 2, 5, 60, 300})
    for (int n : {1, 4, 45, 300})
      for (double x : {0.05, 0.7, 1.0, 2.5, 30.0}) {
        const gen args = gen_from_vecteur(vecteur{gen(m), gen(n), gen(x)});
        const double reference = gsl_ran_fdist_pdf(x, m, n);
        EXPECT_NEAR(numeric_value(cmd_fisher(args, nullptr)), reference, 1e-12 * std::max(reference, 1e-300))
            << "fisher " << m << " " << n << " " << x;
      }
}

// ---------------------------------------------------------------------------
// Discrete distribution functions

TEST(DiscreteLaws, BinomialDistributionFunctionAgreesWithGsl) {
  largest_gap g;
  // From 100 on the counts are past the explicit sums.
  for (int n : {1, 2, 5, 12, 40, 90, 200, 2000})
    for (double p : {0.03, 0.37, 0.5, 0.92})
      for (int k = 0; k <= n; k += std::max(1, n / 9)) {
        // The law has no mass between whole counts, so the bound k + 0.5 must give the value at k.
        // The stride n / 9 is an integer division: for n = 12 it visits each count, for n = 2000
        // each 222nd.
        const double ours = numeric_value(binomial_cdf_sum(gen(n), gen(p), gen(k + 0.5), nullptr));
        g.see(ours, gsl_cdf_binomial_P(k, p, n), at("binomial_cdf", n, k) + " p " + std::to_string(p));
      }
  // An exact probability gives the exact sum.
  for (int k = 0; k <= 20; k += 3) {
    const gen exact = binomial_cdf_sum(gen(20), eval_parsed("1/3"), gen(k), nullptr);
    // A double here would mean that the rational 1/3 was rounded before summing, even if the value
    // still agreed with GSL.
    EXPECT_NE(exact.type, _DOUBLE_);
    g.see(numeric_value(exact), gsl_cdf_binomial_P(k, 1.0 / 3, 20), at("binomial_cdf exact", 20, k));
  }
  RecordProperty("binomial_cdf", g.text());
  EXPECT_LE(g.gap, 1e-12) << g.text();
}

TEST(DiscreteLaws, PoissonDistributionFunctionAgreesWithGsl) {
  largest_gap g;
  // The window is eight standard deviations around the mean, cut at 0. For lambda = 1000 it runs
  // from 747 to 1255; the extra 3 matters for small lambda, where 0.2 gives the counts 0 to 6.
  for (double lambda : {0.2, 1.0, 2.5, 7.0, 30.0, 150.0, 1000.0})
    for (int k = std::max(0.0, lambda - 8 * std::sqrt(lambda)); k <= lambda + 8 * std::sqrt(lambda) + 3; ++k) {
      const double ours = numeric_value(poisson_cdf_sum(gen(lambda), gen(k), nullptr));
      g.see(ours, gsl_cdf_poisson_P(k, lambda), at("poisson_cdf", k, lambda));
    }
  // A fractional bound sums up to its floor, exactly.
  const gen two_terms = eval_parsed("poisson_cdf(2, 1.5)");
  EXPECT_NE(two_terms.type, _DOUBLE_);
  // The bound 1.5 keeps the terms for 0 and 1: exp(-2) + 2 exp(-2) = 3 exp(-2), about 0.406.
  EXPECT_NEAR(numeric_value(two_terms), 3 * std::exp(-2.0), 1e-15);
  RecordProperty("poisson_cdf", g.text());
  // The logarithms of the large densities (lgamma(1000) is about 5900)
  // carry about 1e-12 of relative error.
  EXPECT_LE(g.gap, 5e-12) << g.text();
}

// The discrete quantile is the least k whose distribution function reaches
// the probability.
TEST(DiscreteLaws, QuantilesAreTheLeastReachingCount) {
  const double ys[] = {1e-9, 0.001, 0.05, 0.25, 0.5, 0.5000001, 0.75, 0.95, 0.999, 1 - 1e-9};
  for (int n : {1, 7, 30, 200, 2500})
    for (double p : {0.01, 0.3, 0.5, 0.97})
      for (double y : ys) {
        const gen k = binomial_icdf_search(gen(n), gen(p), gen(y), nullptr);
        // The assertion stops the test before val is read from a result that is not a small
        // integer, such as an unevaluated form.
        ASSERT_EQ(k.type, _SMALLINT_) << n << " " << p << " " << y << ": " << text(k);
        EXPECT_GE(gsl_cdf_binomial_P(k.val, p, n), y - 1e-12) << n << " " << p << " " << y;
        // For n = 7 and p = 0.5 the function at 3 is exactly 0.5, so y = 0.5 has the least count
        // 3. The margin also admits 4, in case rounding leaves the sum just short, while y =
        // 0.5000001 admits only 4. A count of 0 has no predecessor to check.
        if (k.val > 0) { EXPECT_LT(gsl_cdf_binomial_P(k.val - 1, p, n), y + 1e-12) << n << " " << p << " " << y; }
      }
  for (double lambda : {0.3, 2.0, 12.5, 150.0, 900.0})
    for (double y : ys) {
      const gen k = poisson_icdf_search(gen(lambda), gen(y), nullptr);
      ASSERT_EQ(k.type, _SMALLINT_) << lambda << " " << y << ": " << text(k);
      EXPECT_GE(gsl_cdf_poisson_P(k.val, lambda), y - 1e-12) << lambda << " " << y;
      if (k.val > 0) { EXPECT_LT(gsl_cdf_poisson_P(k.val - 1, lambda), y + 1e-12) << lambda << " " << y; }
    }
}

// A probability closer to 1 than the partial sums can reach ends the
// search where the sum stops growing, exact or double lambda.
TEST(DiscreteLaws, PoissonQuantileNearOneEnds) {
  // In doubles 1 - 1e-16 is the neighbour just below 1, so it is not the probability 1 itself,
  // whose quantile is infinite.
  for (const char* input : {"poisson_icdf(2.0, 1-1e-16)", "poisson_icdf(2, 1-1e-16)", "poisson_icdf(40.0, 1-2e-16)"}) {
    const gen k = eval_parsed(input);
    ASSERT_EQ(k.type, _SMALLINT_) << input << ": " << text(k);
    // Only a positive count is required, because the exact one depends on where the rounded sum
    // stops growing.
    EXPECT_GT(k.val, 0) << input;
  }
  EXPECT_EQ(text(eval_parsed("poisson_icdf(2, 1)")), "+(infinity)");
  // With lambda = 2 the function is about 0.406 at 1 and 0.677 at 2, so 2 is the first count to
  // reach 0.5.
  EXPECT_EQ(text(eval_parsed("poisson_icdf(2.0, 0.5)")), "2");
}

// ---------------------------------------------------------------------------
// Continuous quantiles

const double probabilities[] = {1e-6, 0.001, 0.025, 0.1, 0.3, 0.5, 0.7, 0.9, 0.975, 0.999, 1 - 1e-6};

TEST(ContinuousQuantiles, NormalGivesBackItsProbability) {
  for (double y : probabilities) {
    const double q = as_double(normal_icdf_standard(gen(y), nullptr));
    EXPECT_NEAR(numeric_value(normal_cdf_standard(gen(q), nullptr)), y, 1e-8) << y;
    // The round trip above uses our own distribution function and could hide an error common to
    // both directions; GSL's quantile is the independent check. The tolerance is absolute up to
    // |q| = 1, since q is 0 at y = 0.5, and relative beyond.
    EXPECT_NEAR(q, gsl_cdf_ugaussian_Pinv(y), 1e-9 * std::max(1.0, std::fabs(q))) << y;
  }
}

TEST(ContinuousQuantiles, StudentGivesBackItsProbability) {
  for (int n : {1, 2, 3, 4, 5, 8, 17, 60, 99, 100, 150, 300})
    for (double y : probabilities) {
      const double q = as_double(student_icdf_value(gen(n), gen(y), nullptr));
      ASSERT_FALSE(std::isnan(q)) << n << " " << y;
      const double back = numeric_value(student_cdf_value(gen(n), minus_infinity, gen(q), nullptr));
      // This bound stays at 1e-8 even from 100 degrees, because the way back goes through our own
      // distribution function and not through GSL's.
      EXPECT_NEAR(back, y, 1e-8) << n << " " << y;
      // Hill's approximation from 100 degrees moves the quantile slightly.
      const double tolerance = n < 100 ? 1e-7 : 1e-6;
      // Scaling by |q| is needed for the heavy tails: with one degree and y = 1e-6 the quantile is
      // near -318310, and the tolerance there is about 0.03.
      EXPECT_NEAR(q, gsl_cdf_tdist_Pinv(y, n), tolerance * std::max(1.0, std::fabs(q))) << n << " " << y;
    }
}

TEST(ContinuousQuantiles, ChiSquareGivesBackItsProbability) {
  for (int n : {1, 2, 3, 4, 5, 9, 30, 99, 100, 300, 1000})
    for (double y : probabilities) {
      const double q = as_double(chisquare_icdf_value(gen(n), gen(y), nullptr));
      ASSERT_FALSE(std::isnan(q)) << n << " " << y;
      // The chi-square function takes both ends of the interval, so the lower end 0 is passed;
      // fisher_cdf_value below takes only the upper end.
      const double back = numeric_value(chisquare_cdf_value(gen(n), gen(0), gen(q), nullptr));
      EXPECT_NEAR(back, y, 1e-8) << n << " " << y;
      EXPECT_NEAR(q, gsl_cdf_chisq_Pinv(y, n), 1e-6 * std::max(1.0, q)) << n << " " << y;
    }
}

TEST(ContinuousQuantiles, FisherGivesBackItsProbability) {
  const int degrees[] = {1, 2, 3, 4, 5, 7, 12, 30, 101, 300};
  for (int m : degrees)
    for (int n : degrees)
      for (double y : probabilities) {
        const double q = as_double(fisher_icdf_value(gen(m), gen(n), gen(y), nullptr));
        ASSERT_FALSE(std::isnan(q)) << m << " " << n << " " << y;
        const double back = numeric_value(fisher_cdf_value(gen(m), gen(n), gen(q), nullptr));
        EXPECT_NEAR(back, y, 1e-8) << m << " " << n << " " << y;
        // With degrees 1 and 1 and y = 1 - 1e-6 the quantile is about 4e11, so only a relative
        // tolerance makes sense there.
        EXPECT_NEAR(q, gsl_cdf_fdist_Pinv(y, m, n), 1e-6 * std::max(1.0, q)) << m << " " << n << " " << y;
      }
}

TEST(ContinuousQuantiles, EndsAndUnevaluatedForms) {
  EXPECT_EQ(text(eval_parsed("chisquare_icdf(3, 0)")), "0");
  EXPECT_EQ(text(eval_parsed("chisquare_icdf(3, 1)")), "+(infinity)");
  EXPECT_EQ(text(eval_parsed("student_icdf(5, 0)")), "-infinity");
  // A fractional degree leaves the quantile unevaluated, unlike UTPC, which rounds its degree
  // down.
  EXPECT_EQ(text(eval_parsed("student_icdf(2.5, 0.9)")), "student_icdf(2.5,0.9)");
  // The command answers under its other name, snedecor_icdf, so the printed form differs from the
  // input.
  EXPECT_EQ(text(eval_parsed("fisher_icdf(4, 5, t)")), "snedecor_icdf(4,5,t)");
  // An exact probability 1/2 keeps the form unevaluated; the binomial searches tested above are
  // given p as a double.
  EXPECT_EQ(text(eval_parsed("binomial_icdf(10, 1/2, 0.5)")), "binomial_icdf(10,1/2,0.5)");
  EXPECT_NE(error_text([] { eval_parsed("normal_icdf(1.5)"); }).find("Bad Argument Value"), std::string::npos);
  // A symbolic probability is an error for normal_icdf, while fisher_icdf above keeps it in an
  // unevaluated form.
  EXPECT_NE(error_text([] { eval_parsed("normal_icdf(t)"); }).find("Bad Argument Value"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Derivatives of the tail nodes

// d/dx of the node at x0, as a double.
double derivative_at(const gen& node, const gen& x, double x0) {
  // The derivative is taken while x is still a symbol and x0 is put in afterwards. The other order
  // would differentiate a constant and give 0.
  const gen d = derive_wrt(node, x, nullptr);
  return numeric_value(gen_eval(subst(d, x, gen(x0), false, nullptr), 1, nullptr));
}

TEST(TailDerivatives, AreTheNegatedDensities) {
  const identifier id = identifier_from_cstring("x");
  const gen x = gen_from_identifier(id);
  const double points[] = {0.2, 1, 2.5, 7};
  // A central difference errs by about h^2, 1e-10 here, and by rounding of about 1e-16 / h, 1e-11.
  // Both stay well below the 1e-7 allowed for the slope, and h is small enough to keep x0 - h
  // positive at 0.2.
  const double h = 1e-5;
  for (int n : {1, 2, 3, 6, 11}) {
    const gen node = gen_symbolic2(fn_UTPC, gen(n), x);
    for (double x0 : points) {
      const double d = derivative_at(node, x, x0);
      // The tail is the integral of the density from x up, hence the minus sign. For n = 2 it is
      // exp(-x/2), with slope -exp(-1/2) / 2, about -0.303, at x = 1.
      EXPECT_NEAR(d, -gsl_ran_chisq_pdf(x0, n), 1e-12) << "UTPC " << n << " " << x0;
      // The tail's own slope: a central difference of its values.
      const double slope = (chisquare_upper_tail(n, x0 + h) - chisquare_upper_tail(n, x0 - h)) / (2 * h);
      EXPECT_NEAR(d, slope, 1e-7) << "UTPC " << n << " " << x0;
      const double density = numeric_value(cmd_chisquare(gen_from_vecteur(vecteur_of2(gen(n), gen(x0))), nullptr));
      EXPECT_NEAR(d, -density, 1e-12) << "UTPC " << n << " " << x0;
    }
  }
  for (int n : {1, 4, 7}) {
    const gen node = gen_symbolic2(fn_UTPT, gen(n), x);
    for (double x0 : {-2.0, 0.0, 0.7, 3.0})
      EXPECT_NEAR(derivative_at(node, x, x0), -gsl_ran_tdist_pdf(x0, n), 1e-12) << "UTPT " << n << " " << x0;
  }
  for (int m : {1, 2, 5})
    for (int n : {2, 3, 8}) {
      const gen node = gen_symbolic(fn_UTPF, gen_from_vecteur(vecteur{gen(m), gen(n), x}));
      for (double x0 : points)
        EXPECT_NEAR(derivative_at(node, x, x0), -gsl_ran_fdist_pdf(x0, m, n), 1e-12)
            << "UTPF " << m << " " << n << " " << x0;
    }
}

TEST(TailDerivatives, DegreesHaveZeroDerivative) {
  const identifier id = identifier_from_cstring("n");
  const gen n = gen_from_identifier(id);
  // The point is the number 1.5 and n stands only in the places of the degrees, so the 0 expected
  // below tests the rule for degrees alone. UTPF has n in both of them.
  const gen nodes[] = {gen_symbolic2(fn_UTPT, n, gen(1.5)), gen_symbolic2(fn_UTPC, n, gen(1.5)),
                       gen_symbolic(fn_UTPF, gen_from_vecteur(vecteur{n, n, gen(1.5)}))};
  for (const gen& node : nodes) EXPECT_EQ(text(gen_eval(derive_wrt(node, n, nullptr), 1, nullptr)), "0") << text(node);
}

}  // namespace
}  // namespace zarn
