// The pieces of the power-series sums with a denominator of the term's
// own: the rational roots of the denominator, the inverse of E d/dE - r
// on a series, and the assumption on the series variable.
#include "integration/sum_power_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "arith/eval.h"
#include "calculus/subst.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/poly_convert.h"
#include "prog/purge_commands.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// p as a polynome over [n, y].
polynome over_n_y(const char* text) {
  const vecteur vars{var("n"), var("y")};
  return polynome_from_gen(sym2r_gen(eval_parsed(text), vars, nullptr), 2);
}

TEST(SumPowerSeries, SquarefreeRootsInFirstVariable) {
  struct roots_case {
    const char* f;
    bool found;
    const char* roots;  // in increasing order
    int degree;
  };
  const std::vector<roots_case> cases = {
      {"n+1", true, "[-1]", 1},
      {"(n+2)*(n+1)", true, "[-2,-1]", 2},
      {"4*n^2-1", true, "[-1/2,1/2]", 2},
      {"3*n-2", true, "[2/3]", 1},
      {"7", true, "[]", 0},
      {"n^2", false, "", 2},        // a repeated root
      {"n^2+1", false, "", 2},      // roots not rational
      {"n^2-2", false, "", 2},      // roots not rational
      {"n*y+1", false, "", 1},      // depends on another variable
  };
  for (const roots_case& c : cases) {
    SCOPED_TRACE(c.f);
    int degree = -1;
    gen leading;
    vecteur roots;
    const bool found = squarefree_roots_in_first_var(over_n_y(c.f), degree, leading, roots, nullptr);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(degree, c.degree);
    if (c.found) {
      EXPECT_EQ(text(gen_from_vecteur(roots)), c.roots);
    }
  }
}

// The series variable E as the sums make it: real in [-1, 1] (the
// integrals take no absolute values), purged when the test ends.
struct assumed_series_variable {
  gen E = eval_parsed("E");
  assumed_series_variable() { assume_in_interval(E, gen(-1), gen(1), true, true, nullptr); }
  ~assumed_series_variable() { cmd_purge(E, nullptr); }
};

// R = sum of a_m E^m becomes the sum of a_m E^m/((m - r1)...(m - rk) c):
// compared with the partial sums of that series at E = 1/3 and -1/2.
TEST(SumPowerSeries, InverseEulerOperatorsDivideThePowers) {
  struct operator_case {
    const char* R;                    // in E
    std::vector<const char*> roots;   // each below the lowest power
    const char* c;
    double (*a)(int m);               // the coefficient of E^m in R
    int lowest;
  };
  const std::vector<operator_case> cases = {
      {"1/(1-E)", {"-1"}, "1", [](int) { return 1.0; }, 0},
      {"E/(1-E)", {"0"}, "1", [](int) { return 1.0; }, 1},
      {"1/(1-E)", {"-2", "-1"}, "1", [](int) { return 1.0; }, 0},
      {"1/(1-E)", {"-1/2"}, "2", [](int) { return 1.0; }, 0},
      {"E^2/(1-E)", {"1/3"}, "1", [](int) { return 1.0; }, 2},
      {"exp(E)", {"-1"}, "1", [](int m) { return 1.0 / std::tgamma(m + 1); }, 0},
      {"1/(1+E)^2", {"-1"}, "3", [](int m) { return (m % 2 ? -1.0 : 1.0) * (m + 1); }, 0},
  };
  const assumed_series_variable variable;
  const gen& E = variable.E;
  for (const operator_case& c : cases) {
    SCOPED_TRACE(c.R);
    vecteur roots;
    for (const char* r : c.roots) roots.push_back(eval_parsed(r));
    gen R = eval_parsed(c.R);
    ASSERT_TRUE(inverse_euler_operators(R, E, roots, eval_parsed(c.c), nullptr)) << text(R);
    for (double at : {1.0 / 3, -0.5}) {
      double expected = 0;
      for (int m = c.lowest; m < 200; ++m) {
        double denominator = numeric_value(eval_parsed(c.c));
        for (const gen& r : roots) denominator *= m - numeric_value(r);
        expected += c.a(m) * std::pow(at, m) / denominator;
      }
      EXPECT_NEAR(numeric_value(subst(R, E, gen(at), false, nullptr)), expected, 1e-12) << text(R) << " at " << at;
    }
  }
}

// An integral without closed form: false, and the caller hands over.
TEST(SumPowerSeries, InverseEulerOperatorsWithoutClosedForm) {
  const assumed_series_variable variable;
  gen R = eval_parsed("exp(E)-1");
  EXPECT_FALSE(inverse_euler_operators(R, variable.E, vecteur{gen(0)}, gen(1), nullptr));
}

TEST(SumPowerSeries, AssumptionOnTheSeriesVariable) {
  // The name as the parser reads it: the same identifier as in the texts.
  const gen t = eval_parsed("t_series");
  assume_in_interval(t, gen(-1), gen(1), true, true, nullptr);
  EXPECT_EQ(text(gen_eval(eval_parsed("integrate(1/(1-t_series),t_series)"), 1, nullptr)), "-(ln(-t_series+1))");
  EXPECT_EQ(text(gen_eval(eval_parsed("about(t_series)"), 1, nullptr)), "assume[DOM_FLOAT,[line[-1,1]],[]]");
  cmd_purge(t, nullptr);
  assume_in_interval(t, gen(0), gen(2), false, true, nullptr);
  EXPECT_EQ(text(gen_eval(eval_parsed("about(t_series)"), 1, nullptr)), "assume[DOM_FLOAT,[line[0,2]],[0]]");
  cmd_purge(t, nullptr);
  EXPECT_EQ(text(gen_eval(eval_parsed("t_series"), 1, nullptr)), "t_series");
}

}  // namespace
}  // namespace zarn
