// Polynomial least squares: degree 1 against the least-squares line, the
// coefficients against GSL's multiparameter fit on seeded data, exact data
// through exact points, and the argument forms with their errors.
#include "stats/polynomial_regression.h"

#include <gsl/gsl_multifit.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "stats/regressions.h"
#include "stats/statistics_data.h"
#include "test_util.h"
#include "values/construct.h"

namespace zarn {
namespace {

gen degree_args(const gen& xs, const gen& ys, int d) { return call_args(xs, ys, gen(d)); }

// The coefficients c_0 .. c_d of GSL's least-squares fit of y by a
// polynomial of degree d in x (the Vandermonde design matrix).
std::vector<double> gsl_polynomial_fit(const std::vector<double>& x, const std::vector<double>& y, int d) {
  const std::size_t n = x.size(), p = d + 1;
  gsl_matrix* X = gsl_matrix_alloc(n, p);
  gsl_vector* Y = gsl_vector_alloc(n);
  gsl_vector* c = gsl_vector_alloc(p);
  gsl_matrix* cov = gsl_matrix_alloc(p, p);
  for (std::size_t i = 0; i < n; ++i) {
    double power = 1;
    for (std::size_t j = 0; j < p; ++j, power *= x[i]) gsl_matrix_set(X, i, j, power);
    gsl_vector_set(Y, i, y[i]);
  }
  gsl_multifit_linear_workspace* work = gsl_multifit_linear_alloc(n, p);
  double chisq = 0;
  gsl_multifit_linear(X, Y, c, cov, &chisq, work);
  std::vector<double> out(p);
  for (std::size_t j = 0; j < p; ++j) out[j] = gsl_vector_get(c, j);
  gsl_multifit_linear_free(work);
  gsl_matrix_free(cov);
  gsl_matrix_free(X);
  gsl_vector_free(Y);
  gsl_vector_free(c);
  return out;
}

// Degree 1 is the least-squares line, exactly for exact data: the same
// slope and intercept as linear_regression, also with repeated x.
TEST(PolynomialRegression, DegreeOneIsTheLeastSquaresLine) {
  std::mt19937_64 rng(7);
  for (int round = 0; round < 12; ++round) {
    const std::vector<int> xs = uniform_ints(rng, 2 + round, -20, 20), ys = uniform_ints(rng, xs.size(), -50, 50);
    if (std::all_of(xs.begin(), xs.end(), [&](int v) { return v == xs[0]; })) continue;
    const gen fit = cmd_polynomial_regression(degree_args(int_list(xs), int_list(ys), 1), nullptr);
    const gen line = cmd_linear_regression(call_args(int_list(xs), int_list(ys)), nullptr);
    ASSERT_TRUE(is_list_of(fit, 2)) << text(fit);
    EXPECT_EQ(text(fit.vect()[0]), text(line.vect()[0])) << text(int_list(xs));
    EXPECT_EQ(text(fit.vect()[1]), text(line.vect()[1])) << text(int_list(xs));
  }
  for (const std::vector<double>& x : seeded_double_sets()) {
    if (x[0] > 1e7) continue;  // the normal equations of the offset set lose every digit
    std::vector<double> y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = 0.5 * x[i] - 3 + std::sin(7 * x[i]);
    const gen fit = cmd_polynomial_regression(degree_args(double_list(x), double_list(y), 1), nullptr);
    const gen line = cmd_linear_regression(call_args(double_list(x), double_list(y)), nullptr);
    ASSERT_TRUE(is_list_of(fit, 2)) << text(fit);
    const std::string what = "n = " + std::to_string(x.size());
    expect_close(numeric_value(fit.vect()[0]), numeric_value(line.vect()[0]), 1e-9, what);
    expect_close(numeric_value(fit.vect()[1]), numeric_value(line.vect()[1]), 1e-9, what);
  }
}

// Random data of degrees 0 to 4, well conditioned (x in [-2, 2]), noisy so
// that no polynomial passes through the points.
TEST(PolynomialRegression, CoefficientsAgreeWithGslMultifit) {
  std::mt19937_64 rng(2026);
  std::normal_distribution<double> noise(0, 0.5);
  for (int d = 0; d <= 4; ++d) {
    for (std::size_t n : {std::size_t(d + 2), std::size_t(15), std::size_t(80)}) {
      const std::vector<double> x = uniform_doubles(rng, n, -2, 2);
      const std::vector<double> c = uniform_doubles(rng, d + 1, -3, 3);
      std::vector<double> y(n);
      for (std::size_t i = 0; i < n; ++i) {
        double v = 0;
        for (int j = d; j >= 0; --j) v = v * x[i] + c[j];
        y[i] = v + noise(rng);
      }
      const std::vector<double> expected = gsl_polynomial_fit(x, y, d);
      const gen fit = cmd_polynomial_regression(degree_args(double_list(x), double_list(y), d), nullptr);
      ASSERT_TRUE(is_list_of(fit, d + 1)) << text(fit);
      for (int j = 0; j <= d; ++j)
        expect_close(numeric_value(fit.vect()[d - j]), expected[j], 1e-7,
                     "degree " + std::to_string(d) + ", n = " + std::to_string(n) + ", c_" + std::to_string(j));
    }
  }
}

// Exact points of a polynomial of degree d are fitted exactly, by any
// degree from d on up to one less than the number of points.
TEST(PolynomialRegression, ExactPointsGiveTheExactPolynomial) {
  std::mt19937_64 rng(31);
  for (int d = 0; d <= 4; ++d) {
    const std::vector<int> c = uniform_ints(rng, d + 1, -9, 9);
    std::vector<int> xs, ys;
    for (int x = -3; x <= 3; ++x) {
      long long v = 0;
      for (int j = d; j >= 0; --j) v = v * x + c[j];
      xs.push_back(x);
      ys.push_back(static_cast<int>(v));
    }
    for (int fit_degree = d; fit_degree <= 6; ++fit_degree) {
      const gen fit = cmd_polynomial_regression(degree_args(int_list(xs), int_list(ys), fit_degree), nullptr);
      ASSERT_TRUE(is_list_of(fit, fit_degree + 1)) << text(fit);
      for (int j = 0; j <= fit_degree; ++j)
        EXPECT_EQ(text(fit.vect()[fit_degree - j]), std::to_string(j <= d ? c[j] : 0))
            << "degree " << d << " fitted with " << fit_degree;
    }
  }
}

TEST(PolynomialRegression, ArgumentFormsAndErrors) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"polynomial_regression([0,1,2],[1,2,5],2)", "[1,0,1]"},
      {"polynomial_regression([[0,1],[1,2],[2,5]],2)", "[1,0,1]"},
      // y is the last entry of a row; the middle entry is not used.
      {"polynomial_regression([[0,7,1],[1,-7,2],[2,0,5]],2)", "[1,0,1]"},
      // The degree is |floor(d)|.
      {"polynomial_regression([0,1,2],[1,2,5],-2)", "[1,0,1]"},
      {"polynomial_regression([0,1,2],[1,2,5],2.5)", "[1,0,1]"},
      {"polynomial_regression([1,2,3],[2,4,7],1)", "[5/2,-2/3]"},
      {"polynomial_regression([1,2,3],[2,4,7],0)", "[13/3]"},
      // All x equal: every line through (1, 2) fits as well as any other.
      {"polynomial_regression([1,1,1],[1,2,3],1)", "[-C_0+2,C_0]"},
      {"polynomial_regression([0,1,2],[a,b,c],1)", "[-1/2*a+1/2*c,5/6*a+1/3*b-1/6*c]"},
      {"polynomial_regression([1,2,3],2)", "polynomial_regression Bad Argument Value"},
      {"polynomial_regression([1,2,3],[1,2],1)", "polynomial_regression Bad Argument Value"},
      {"polynomial_regression([1,2,3],[1,2,3],x)", "polynomial_regression Bad Argument Value"},
      {"polynomial_regression([[1,2],[3,4]])", "polynomial_regression Bad Argument Value"},
      {"polynomial_regression([[1],[2]],1)", "polynomial_regression Bad Argument Value"},
      // Power sums of x near 1e10 lose every digit that tells the
      // coefficients apart: no fit rather than the empty list.
      {"polynomial_regression([1e10,1e10+1,1e10+2],[1.,2,5],2)", "polynomial_regression Bad Argument Value"},
      // The plot fits first: its data errors are those of the fit; good
      // data reach the curve, the node of the fitted polynomial.
      {"polynomial_regression_plot([1,2,3],2)", "polynomial_regression_plot Bad Argument Value"},
      {"polynomial_regression_plot([0,1,2],[1,2,5],2,equation,correlation)", "pnt(pnt[plotfunc([x*x+1,x=(0.0 .. 4.0)]),0])"},
  };
  for (const auto& c : cases) EXPECT_EQ(result_text(c.input), c.expected) << c.input;
}

TEST(PolynomialRegression, RangeOfXIsReturned) {
  double xmin = 0, xmax = 0;
  const gen fit = polynomial_regression_core(eval_parsed("[3,-1,2,a],[1,2,3,4],1"), xmin, xmax, nullptr);
  EXPECT_TRUE(is_list_of(fit, 2)) << text(fit);
  EXPECT_EQ(xmin, -1);
  EXPECT_EQ(xmax, 3);
}

}  // namespace
}  // namespace zarn
