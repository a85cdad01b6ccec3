// Norms, directions and the exact triangle and circle tests shared by the
// plots and the geometry.
#include "plot/measures.h"

#include <gtest/gtest.h>

#include <complex>
#include <sstream>
#include <string>

#include "plot/graphic.h"
#include "values/construct.h"
#include "test_util.h"
#include "values/construct.h"

namespace zarn {
namespace {

gen value(const std::string& s) { return eval_parsed(s); }

// The log accumulates, so the single comparison after the two checks shows both that t, now
// holding 3, gives exactly one line and that the unassigned y adds nothing.
TEST(PlotMeasures, PurgeWarnings) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  purge_check_x(&ctx);
  EXPECT_EQ(log.str(), "");
  gen_eval(parse("t:=3", &ctx), 1, &ctx);
  purge_check_t(&ctx);
  purge_check_y(&ctx);
  EXPECT_EQ(log.str(), "Variable t should be purged\n");
  gen_eval(parse("purge(t)", &ctx), 1, &ctx);
}

// Expected norms are evaluated before being compared as text, so the symbolic row depends on the
// evaluator's own ordering of terms. For [1,i] the squared norm is 1 + i^2 = 0.
TEST(PlotMeasures, NormsOfPointsAndVectors) {
  const struct {
    const char* g;
    const char* norm;
    const char* squared;
  } cases[] = {
      {"3+4*i", "5", "25"},
      {"[1,2,2]", "3", "9"},
      {"-2", "2", "4"},
      {"[1,i]", "0", "0"},  // no conjugation in the dot product
      {"a+i*b", "sqrt(a^2+b^2)", "a^2+b^2"},
  };
  for (const auto& c : cases) {
    const gen g = value(c.g);
    EXPECT_EQ(text(gen_euclidean_norm(g, nullptr)), text(value(c.norm))) << c.g;
    EXPECT_EQ(text(gen_squared_norm(g, nullptr)), text(value(c.squared))) << c.g;
  }
  EXPECT_DOUBLE_EQ(hypot_double(3, 4), 5);
}

std::complex<double> direction(int dx, int dy) {
  return complex_numeric_value(unit_direction_of_slope(gen(dx), gen(dy), nullptr));
}

// Only the vertical case ignores the sign of its input; (-1, 1) keeps its negative real part. The
// length is divided out, so (2, 0) gives 1.
TEST(PlotMeasures, UnitDirectionOfSlope) {
  const double h = 1 / std::sqrt(2.0);
  EXPECT_EQ(direction(0, -1), std::complex<double>(0, 1));  // vertical is always +i
  EXPECT_EQ(direction(0, 1), std::complex<double>(0, 1));
  EXPECT_NEAR(std::abs(direction(1, 1) - std::complex<double>(h, h)), 0, 1e-12);
  EXPECT_NEAR(std::abs(direction(-1, 1) - std::complex<double>(-h, h)), 0, 1e-12);
  EXPECT_NEAR(std::abs(direction(2, 0) - std::complex<double>(1, 0)), 0, 1e-12);
}

// The right angle must come back exact, hence the text comparison. cos_angle takes coordinate
// lists or complex numbers: 1 and 1+i stand for (1,0) and (1,1), giving 1/(1*sqrt(2)).
TEST(PlotMeasures, Angles) {
  EXPECT_EQ(text(vector_angle(value("[1,0]").vect(), value("[0,2]").vect(), nullptr)), "pi/2");
  EXPECT_NEAR(numeric_value(cos_angle(value("[1,0]"), value("[1,1]"), nullptr)), 1 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(numeric_value(cos_angle(value("1"), value("1+i"), nullptr)), 1 / std::sqrt(2.0), 1e-12);
}

// The apex is the position, 1 to 3, of the vertex where the two equal sides meet, 0 when there is
// none and 4 when all sides agree. For 0, 2, 1+5*i both sides at the third vertex measure
// sqrt(26), hence 3. In the last row the symbol a must cancel in the differences.
TEST(PlotMeasures, TriangleAndCircleTests) {
  const struct {
    const char *a, *b, *c;
    int apex;
    bool equilateral;
  } cases[] = {
      {"0", "1", "i", 1, false},
      {"0", "2", "1+i*sqrt(3)", 4, true},
      {"0", "1", "3", 0, false},
      {"0", "2", "1+5*i", 3, false},
      {"1", "0", "i", 2, false},
      {"a", "a+2", "a+1+i*sqrt(3)", 4, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(triangle_isoceles_apex(value(c.a), value(c.b), value(c.c), nullptr), c.apex) << c.a << c.b << c.c;
    EXPECT_EQ(triangle_is_equilateral(value(c.a), value(c.b), value(c.c), nullptr), c.equilateral)
        << c.a << c.b << c.c;
  }
  // Arguments go centre, radius, centre, radius. Orthogonal means the squared distance equals the
  // sum of squared radii: 4 = 1 + 3 here, but 4 is not 1 + 1 below.
  EXPECT_TRUE(circles_orthogonal(gen(0), gen(1), gen(2), value("sqrt(3)"), nullptr));
  EXPECT_FALSE(circles_orthogonal(gen(0), gen(1), gen(2), gen(1), nullptr));
}

TEST(PlotMeasures, RandomPointStaysInTheSquare) {
  for (int k = 0; k < 500; ++k) {
    const std::complex<double> p = complex_numeric_value(random_point());
    EXPECT_LE(std::abs(p.real()), 5);
    EXPECT_LE(std::abs(p.imag()), 5);
    EXPECT_EQ(p.real(), std::floor(p.real()));
  }
}

TEST(PlotMeasures, BoundsSubstitutionAndText) {
  const plot_window_record saved = current_plot_window();
  // A default window makes the expected -6 independent of earlier tests: the symbol a is no
  // number, so the lower bound stays the window's, while 2 replaces the upper one.
  current_plot_window() = plot_window_record();
  double tmin = 0, tmax = 0;
  param_bounds_from_args(parse("a"), gen(2), tmin, tmax, nullptr);
  EXPECT_EQ(tmin, -6);
  EXPECT_EQ(tmax, 2);
  current_plot_window() = saved;

  // With s taken as real, re(s) becomes s and im(s) becomes 0, leaving s^2 + 0*3 + s.
  gen e = parse("re(s)^2+im(s)*3+s");
  subst_as_real(e, parse("s"), nullptr);
  EXPECT_EQ(text(e), text(value("s^2+s")));

  EXPECT_EQ(gen_to_plain_string(gen_from_string("ab c")), "ab c");
  EXPECT_EQ(gen_to_plain_string(value("[1,2]")), "[1,2]");
}

}  // namespace
}  // namespace zarn
