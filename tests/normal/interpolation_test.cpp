// Interpolation checked against its defining properties on seeded random
// data: divided differences against their explicit sum, the interpolating
// polynomial through its points and against the polynomial it samples,
// spline pieces through the points with matching derivatives, and the
// sampled piecewise curves against the segments and arcs they follow.
#include "normal/interpolation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "calculus/derive.h"
#include "calculus/subst.h"
#include "normal/piecewise_interpolation.h"
#include "normal/degree_commands.h"
#include "normal/random_polynomials.h"
#include "value_builders.h"
#include "values/identifier.h"

namespace zarn {
namespace interpolation_test {

using stats_test::call;
using stats_test::draw;
using stats_test::same_value;

// n distinct rationals p/q, p in [-20, 20], q in [1, 4], in random order.
vecteur distinct_abscissas(std::mt19937& g, std::size_t n) {
  std::set<std::pair<int, int>> seen;  // reduced p/q
  vecteur out;
  while (out.size() < n) {
    const int p = draw(g, -20, 20), q = draw(g, 1, 4);
    const int c = std::gcd(std::abs(p), q);
    if (!seen.insert({p / c, q / c}).second) continue;
    out.push_back(gen_div(gen(p), gen(q)));
  }
  return out;
}

vecteur random_ordinates(std::mt19937& g, std::size_t n) {
  vecteur out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(gen_div(gen(draw(g, -9, 9)), gen(draw(g, 1, 3))));
  return out;
}

// The printed result of the input, or the text of the error it raises.
std::string outcome(const std::string& input) {
  std::string result;
  const std::string error = error_text([&] { result = eval_text(input); });
  return error == "<no error>" ? result : error;
}

gen value_at(const gen& e, const gen& at) { return cmd_ratnormal(subst(e, default_variable, at, false, nullptr)); }

TEST(DividedDifferences, AgreeWithTheExplicitSumOverEachPrefix) {
  std::mt19937 g(54);
  for (int trial = 0; trial < 20; ++trial) {
    const std::size_t n = static_cast<std::size_t>(draw(g, 1, 7));
    const vecteur xs = distinct_abscissas(g, n), ys = random_ordinates(g, n);
    const vecteur d = divided_differences(xs, ys);
    ASSERT_EQ(d.size(), n);
    // f[x0..xk] = sum_i y_i / prod_{j != i} (x_i - x_j), j and i <= k.
    for (std::size_t k = 0; k < n; ++k) {
      gen sum(0);
      for (std::size_t i = 0; i <= k; ++i) {
        gen den(1);
        for (std::size_t j = 0; j <= k; ++j)
          if (j != i) den = gen_mul(den, gen_sub(xs[i], xs[j]));
        sum = gen_add(sum, gen_div(ys[i], den));
      }
      EXPECT_TRUE(same_value(d[k], sum)) << text(xs) << " " << text(ys) << " at " << k << ": " << text(d[k]);
    }
  }
}

TEST(DividedDifferences, UseTheLengthOfTheAbscissasAndRefuseARepeatedOne) {
  const vecteur d = divided_differences({gen(1), gen(2), gen(3)}, {gen(4), gen(5), gen(7), gen(100)});
  EXPECT_EQ(text(d), "[4,1,1/2,100]");
  EXPECT_EQ(error_text([] { divided_differences({gen(1), gen(2)}, {gen(4)}); }), "Invalid dimension");
  // x0 and x2 agree: found on the second pass.
  EXPECT_EQ(error_text([] { divided_differences({gen(1), gen(2), gen(1)}, {gen(4), gen(5), gen(6)}); }),
            "Bad Argument Value");
  EXPECT_EQ(error_text([] { divided_differences({gen(0.5), gen(0.5)}, {gen(4), gen(5)}); }), "Bad Argument Value");
}

// The interpolating polynomial takes each ordinate at its abscissa, found
// both by substitution into the polynomial and by passing the abscissa as
// the variable, and has degree below the number of points.
TEST(Lagrange, PassesThroughThePointsWithDegreeBelowTheirCount) {
  std::mt19937 g(541);
  for (int trial = 0; trial < 20; ++trial) {
    const std::size_t n = static_cast<std::size_t>(draw(g, 1, 7));
    const vecteur xs = distinct_abscissas(g, n), ys = random_ordinates(g, n);
    const gen p = call(cmd_interp, {list(xs), list(ys)});
    const gen deg = call(cmd_degree, {cmd_ratnormal(p), default_variable});
    ASSERT_EQ(deg.type, _SMALLINT_) << text(p);
    EXPECT_LT(deg.val, static_cast<int>(n)) << text(p);
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_TRUE(same_value(value_at(p, xs[i]), ys[i])) << text(p) << " at " << text(xs[i]);
      EXPECT_TRUE(same_value(call(cmd_interp, {list(xs), list(ys), xs[i]}), ys[i])) << text(xs) << text(ys);
    }
  }
}

// Points sampled from a polynomial of degree below their number give that
// polynomial back, in every argument form.
TEST(Lagrange, GivesBackThePolynomialItSamples) {
  std::mt19937 g(542);
  const gen t = gen_from_identifier(identifier_from_string("t"));
  for (int trial = 0; trial < 20; ++trial) {
    const std::size_t n = static_cast<std::size_t>(draw(g, 1, 6));
    const gen f = eval_parsed(stats_test::random_polynomial(g, static_cast<int>(n) - 1, trial % 4 == 0));
    const vecteur xs = distinct_abscissas(g, n);
    vecteur ys;
    for (const gen& x : xs) ys.push_back(value_at(f, x));
    const gen m = list({list(xs), list(ys)});
    EXPECT_TRUE(same_value(call(cmd_interp, {list(xs), list(ys)}), f)) << text(f) << " on " << text(xs);
    EXPECT_TRUE(same_value(subst(call(cmd_interp, {m, t}), t, default_variable, false, nullptr), f)) << text(f);
    EXPECT_TRUE(same_value(call(cmd_interp, {m, gen(0), default_variable}), f)) << text(f);
    EXPECT_TRUE(same_value(cmd_interp(m, nullptr), f)) << text(f);
  }
}

TEST(Lagrange, ArgumentErrors) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"lagrange([1,2,3],[4,5,7],2)", "5"},
      {"lagrange([2],[5])", "5"},
      {"lagrange(t)", "lagrange(t)"},
      {"interp(t)", "lagrange(t)"},
      {"lagrange([1])", "lagrange Too few arguments: "},
      {"lagrange(1,[2])", "lagrange Bad Argument Value"},
      {"lagrange([],[])", "lagrange Invalid dimension"},
      {"lagrange([1,2],[3])", "lagrange Invalid dimension"},
      {"lagrange([1,2,1],[3,4,5])", "lagrange Bad Argument Value"},
  };
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(outcome(input), expected) << input;
}

// The checks of one spline of degree d through (X, Y): each piece has
// degree at most d and passes through both ends of its interval, adjacent
// pieces have equal derivatives of orders 1 to d - 1 where they meet, the
// derivatives of orders c + 1 to d - 1 vanish at the first point and those
// of orders d - c to d - 1 at the last, c = (d - 1) / 2.
void expect_spline_properties(const vecteur& X, const vecteur& Y, int d, const gen& s) {
  const std::string where = "spline(" + text(X) + "," + text(Y) + ",x," + std::to_string(d) + ") = " + text(s);
  ASSERT_EQ(s.type, _VECT) << where;
  const vecteur& pieces = s.vect();
  const std::size_t n = X.size();
  ASSERT_EQ(pieces.size(), n - 1) << where;
  const int c = (d - 1) / 2;
  // derivatives[i][k]: the k-th derivative of piece i.
  std::vector<vecteur> derivatives(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    derivatives[i].push_back(pieces[i]);
    for (int k = 1; k < d; ++k) derivatives[i].push_back(derive_wrt(derivatives[i].back(), default_variable, nullptr));
    const gen deg = call(cmd_degree, {cmd_ratnormal(pieces[i]), default_variable});
    EXPECT_LE(deg.val, d) << where;
    EXPECT_TRUE(same_value(value_at(pieces[i], X[i]), Y[i])) << where << ": piece " << i << " at its left end";
    EXPECT_TRUE(same_value(value_at(pieces[i], X[i + 1]), Y[i + 1])) << where << ": piece " << i << " at its right end";
  }
  for (std::size_t i = 0; i + 2 < n; ++i)
    for (int k = 1; k < d; ++k)
      EXPECT_TRUE(same_value(value_at(derivatives[i][k], X[i + 1]), value_at(derivatives[i + 1][k], X[i + 1])))
          << where << ": derivative " << k << " at " << text(X[i + 1]);
  for (int k = c + 1; k < d; ++k)
    EXPECT_TRUE(gen_is_zero(value_at(derivatives.front()[k], X.front()))) << where << ": derivative " << k << " at start";
  for (int k = d - c; k < d; ++k)
    EXPECT_TRUE(gen_is_zero(value_at(derivatives.back()[k], X.back()))) << where << ": derivative " << k << " at end";
}

TEST(Spline, PiecesPassThroughThePointsAndMeetWithEqualDerivatives) {
  std::mt19937 g(543);
  for (int trial = 0; trial < 30; ++trial) {
    const std::size_t n = static_cast<std::size_t>(draw(g, 2, 6));
    // Up to degree 2n the conditions determine the spline; the abscissas
    // increase, as the intervals of a spline do.
    const int d = draw(g, 1, std::min(7, 2 * static_cast<int>(n)));
    vecteur X = distinct_abscissas(g, n);
    std::sort(X.begin(), X.end(), [](const gen& a, const gen& b) { return numeric_value(a) < numeric_value(b); });
    const vecteur Y = random_ordinates(g, n);
    const gen s = call(cmd_spline, {list(X), list(Y), default_variable, gen(d)});
    expect_spline_properties(X, Y, d, s);
  }
}

// Two ways: degree 1 gives on each interval the line through its two
// points, and a spline of odd degree through collinear points is their
// line (every higher derivative condition holds for it, and the spline is
// unique).
TEST(Spline, SegmentsAndCollinearPoints) {
  std::mt19937 g(544);
  for (int trial = 0; trial < 10; ++trial) {
    const std::size_t n = static_cast<std::size_t>(draw(g, 2, 6));
    vecteur X = distinct_abscissas(g, n);
    std::sort(X.begin(), X.end(), [](const gen& a, const gen& b) { return numeric_value(a) < numeric_value(b); });
    const vecteur Y = random_ordinates(g, n);
    const gen segments = call(cmd_spline, {list(X), list(Y), default_variable, gen(1)});
    for (std::size_t i = 0; i + 1 < n; ++i)
      EXPECT_TRUE(same_value(segments.vect()[i], call(cmd_interp, {list({X[i], X[i + 1]}), list({Y[i], Y[i + 1]})})))
          << text(segments);
    const gen line = eval_parsed(std::to_string(draw(g, -5, 5)) + "*x+" + std::to_string(draw(g, -5, 5)));
    vecteur on_line;
    for (const gen& x : X) on_line.push_back(value_at(line, x));
    for (int d : {1, 3, 5}) {
      if (d > 2 * static_cast<int>(n)) continue;
      const gen s = call(cmd_spline, {list(X), list(on_line), default_variable, gen(d)});
      for (const gen& piece : s.vect()) EXPECT_TRUE(same_value(piece, line)) << text(line) << ": " << text(s);
    }
  }
}

TEST(Spline, NaturalCubicAndArgumentErrors) {
  EXPECT_EQ(eval_text("spline([0,1,2],[0,1,0],x,3)"), "[-1/2*x^3+3/2*x,1/2*(x-1)^3-3/2*(x-1)^2+1]");
  EXPECT_EQ(eval_text("spline([0,1,2],[0,1,0])"), eval_text("spline([0,1,2],[0,1,0],x,3)"));
  const std::vector<std::pair<const char*, const char*>> errors = {
      {"spline(t)", "spline Bad Argument Value"},
      {"spline([[0,1]])", "spline Bad Argument Value"},
      {"spline([0,1])", "spline Bad Argument Type"},
      {"spline([0],[1])", "spline Invalid dimension"},
      {"spline([0,1],[1])", "spline Invalid dimension"},
      {"spline([0,1],[1,2],x,0)", "spline Bad Argument Type"},
      {"spline([0,1],[1,2],x,3/2)", "spline Bad Argument Type"},
      {"spline(0,[1,2])", "spline Bad Argument Type"},
      // A repeated abscissa, and conditions that leave a coefficient free
      // (degree 5 through two points): no spline, no hidden unknown.
      {"spline([0,0,1],[0,1,2])", "spline Bad Argument Value"},
      {"spline([0,1],[0,1],x,5)", "spline Bad Argument Value"},
  };
  for (const auto& [input, expected] : errors) EXPECT_EQ(outcome(input), expected) << input;
}

// The ordinates of a sampled table [[x...], [y...]].
std::vector<std::pair<double, double>> samples(const gen& table) {
  std::vector<std::pair<double, double>> out;
  const vecteur& xs = table.vect()[0].vect();
  const vecteur& ys = table.vect()[1].vect();
  for (std::size_t k = 0; k < xs.size(); ++k) out.emplace_back(xs[k].dbl, ys[k].dbl);
  return out;
}

// Linear samples against the line through the two points around each
// sample (lagrange of two points), the data given in a shuffled order.
TEST(PiecewiseInterpolation, LinearSamplesLieOnTheSegments) {
  std::mt19937 g(545);
  for (int trial = 0; trial < 20; ++trial) {
    const std::size_t n = static_cast<std::size_t>(draw(g, 2, 7));
    std::vector<double> xs;
    for (const gen& x : distinct_abscissas(g, n)) xs.push_back(numeric_value(x));
    std::vector<double> sorted = xs;
    std::sort(sorted.begin(), sorted.end());
    vecteur gx, gy;
    std::map<double, double> y_of;
    for (double x : xs) {
      const double y = draw(g, -9, 9);
      y_of[x] = y;
      gx.push_back(gen(x));
      gy.push_back(gen(y));
    }
    const double step = draw(g, 1, 8) / 4.0;
    const gen table = call(cmd_linear_interpolate, {list({list(gx), list(gy)}), gen(sorted.front()),
                                                    gen(sorted.back()), gen(trial % 2 ? step : -step)});
    const auto s = samples(table);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front().first, sorted.front());
    for (const auto& [x, y] : s) {
      ASSERT_LE(x, sorted.back());
      // The segment that holds x.
      std::size_t i = 0;
      while (i + 2 < n && sorted[i + 1] <= x) ++i;
      const double a = sorted[i], b = sorted[i + 1];
      const gen expected = call(cmd_interp, {list({gen(a), gen(b)}), list({gen(y_of[a]), gen(y_of[b])}), gen(x)});
      EXPECT_NEAR(y, numeric_value(expected), 1e-9) << text(table) << " at " << x;
    }
  }
}

// Data on a parabola whose vertex is the first point: every arc is that
// parabola (same value and slope at the join, through the next point), so
// the samples lie on it. For any data a coarse step gives the same
// ordinates as a fine one at the abscissas both sample: the fine step
// samples every point, the coarse one crosses several points between two
// samples.
TEST(PiecewiseInterpolation, ParabolicArcsDoNotDependOnTheStep) {
  std::mt19937 g(546);
  for (int trial = 0; trial < 20; ++trial) {
    const std::size_t n = static_cast<std::size_t>(draw(g, 2, 7));
    const double x0 = draw(g, -5, 5), k = draw(g, 1, 4) * (trial % 2 ? -0.5 : 0.5), y0 = draw(g, -5, 5);
    vecteur gx, on_parabola, anywhere;
    for (std::size_t i = 0; i < n; ++i) {
      const double x = x0 + static_cast<double>(i) + (i ? draw(g, 0, 3) / 4.0 : 0);
      gx.push_back(gen(x));
      on_parabola.push_back(gen(k * (x - x0) * (x - x0) + y0));
      anywhere.push_back(gen(static_cast<double>(draw(g, -9, 9))));
    }
    const double last = gx.back().dbl;
    const auto parabola = samples(
        call(cmd_parabolic_interpolate, {list({list(gx), list(on_parabola)}), gen(x0), gen(last), gen(0.75)}));
    for (const auto& [x, y] : parabola) EXPECT_NEAR(y, k * (x - x0) * (x - x0) + y0, 1e-9) << "at " << x;
    const gen data = list({list(gx), list(anywhere)});
    const auto fine = samples(call(cmd_parabolic_interpolate, {data, gen(x0), gen(last), gen(0.25)}));
    for (double step : {1.5, 3.5}) {
      const auto coarse = samples(call(cmd_parabolic_interpolate, {data, gen(x0), gen(last), gen(step)}));
      for (const auto& [x, y] : coarse) {
        const auto same = std::find_if(fine.begin(), fine.end(), [&](const auto& p) { return p.first == x; });
        ASSERT_NE(same, fine.end()) << x;
        EXPECT_NEAR(y, same->second, 1e-9) << text(data) << " at " << x << ", step " << step;
      }
    }
  }
}

TEST(PiecewiseInterpolation, SamplingAndArgumentErrors) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"linear_interpolate([[0,1,2],[0,10,0]],0,2,0.5)", "[[0.0,0.5,1.0,1.5,2.0],[0.0,5.0,10.0,5.0,0.0]]"},
      {"linear_interpolate([[2,0,1],[0,0,10]],0,2,-0.5)", "[[0.0,0.5,1.0,1.5,2.0],[0.0,5.0,10.0,5.0,0.0]]"},
      // xmin + 3h rounds above 0.3: the last sample is still xmax.
      {"linear_interpolate([[0,0.3],[0,3]],0,0.3,0.1)", "[[0.0,0.1,0.2,0.3],[0.0,1.0,2.0,3.0]]"},
      {"parabolic_interpolate([[0,1,2],[0,1,4]],0,2,1)", "[[0.0,1.0,2.0],[0.0,1.0,4.0]]"},
      {"linear_interpolate([[0,1,2],[0,10,0]],-1,2,0.5)", "Values out of range Error: Bad Argument Value"},
      {"parabolic_interpolate([[0,1,2],[0,10,0]],0,3,0.5)", "Values out of range Error: Bad Argument Value"},
      {"linear_interpolate([[0,1,2],[0,10,0]],0,2,0)", "linear_interpolate Bad Argument Value"},
      {"parabolic_interpolate([[0,1,2],[0,10,0]],0,2,0)", "parabolic_interpolate Bad Argument Value"},
      {"linear_interpolate([[0,1,1],[0,10,0]],0,1,0.5)", "linear_interpolate Bad Argument Value"},
      {"parabolic_interpolate([[1,0,1],[0,10,0]],0,1,0.5)", "parabolic_interpolate Bad Argument Value"},
      {"linear_interpolate([[0],[1]],0,0,1)", "linear_interpolate Invalid dimension"},
      {"linear_interpolate([[0,1],[1,t]],0,1,0.5)", "linear_interpolate Bad Argument Value"},
      {"linear_interpolate([[0,1],[1,2],[3,4]],0,1,0.5)", "linear_interpolate Bad Argument Value"},
      {"linear_interpolate([[0,1],[1,2]],0,1)", "linear_interpolate Bad Argument Value"},
      {"linear_interpolate([[0,1],[1,2]],0,t,1)", "linear_interpolate Bad Argument Value"},
  };
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(outcome(input), expected) << input;
}

}  // namespace interpolation_test
}  // namespace zarn
