// Laplace transforms and differential equations checked two ways: inverse
// transforms of known transforms give the seeded functions back, forward
// then inverse transforms give them back where integrate closes the
// forward integral, solutions of desolve satisfy their equations and
// conditions, and odesolve agrees with desolve's closed forms.
#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "integration/odesolve.h"
#include "normal/normal.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/function.h"
#include "solve/laplace.h"
#include "solve/ode.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {
namespace {

const gen& tvar() { return letter_gen('t'); }
const gen& svar() { return letter_gen('s'); }

// |e| at t = p, for a few points p in (0, 2]: all below tolerance.
bool vanishes_in_t(const gen& e, double tolerance) {
  for (double p : {0.3, 0.7, 1.1, 1.9}) {
    const double v = numeric_value(subst(e, tvar(), gen(p), false, nullptr));
    if (!(std::fabs(v) < tolerance)) return false;
  }
  return true;
}

gen binomial(int n, int k) {
  long r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return gen(static_cast<int>(r));
}

// The transform of t^k exp(a t) cos(b t) (cosine) or sin(b t): the real or
// imaginary part of k!/(s - a - i b)^(k + 1), written as
// k! Re or Im((s - a + i b)^(k + 1)) / ((s - a)^2 + b^2)^(k + 1).
gen known_transform(int k, int a, int b, bool cosine) {
  const gen u = gen_sub(svar(), gen(a));
  gen num(0);
  for (int j = 0; j <= k + 1; ++j) {
    const bool real_term = j % 2 == 0;
    if (real_term != cosine) continue;
    const int sign = ((real_term ? j : j - 1) / 2) % 2 == 0 ? 1 : -1;
    num = gen_add(num, gen_mul(gen_mul(gen(sign), binomial(k + 1, j)),
                               gen_mul(gen_pow_int(u, k + 1 - j), gen_pow_int(gen(b), j))));
  }
  long factorial = 1;
  for (int i = 2; i <= k; ++i) factorial *= i;
  const gen den = gen_pow_int(gen_add(gen_pow_int(u, 2), gen(b * b)), k + 1);
  return gen_div(gen_mul(gen(static_cast<int>(factorial)), num), den);
}

gen seeded_term(int k, int a, int b, bool cosine) {
  const gen trig = function_ref_call(cosine ? fn_cos : fn_sin, gen_mul(gen(b), tvar()), nullptr);
  const gen e = function_ref_call(fn_exp, gen_mul(gen(a), tvar()), nullptr);
  return gen_mul(gen_mul(gen_pow_int(tvar(), k), e), trig);
}

TEST(LaplaceTransforms, InverseOfKnownTransformsGivesSeededSumsBack) {
  std::mt19937 rng(30);
  std::uniform_int_distribution<int> power(0, 2), shift(-2, 2), frequency(1, 3), coefficient(-3, 3);
  for (int round = 0; round < 12; ++round) {
    gen f(0), F(0);
    const int terms = 1 + round % 3;
    for (int i = 0; i < terms; ++i) {
      const int k = power(rng), a = shift(rng), b = frequency(rng);
      int c = coefficient(rng);
      if (c == 0) c = 1;
      const bool cosine = (rng() & 1) != 0;
      f = gen_add(f, gen_mul(gen(c), seeded_term(k, a, b, cosine)));
      F = gen_add(F, gen_mul(gen(c), known_transform(k, a, b, cosine)));
    }
    const gen back = ilaplace_transform(F, svar(), tvar(), nullptr);
    EXPECT_FALSE(gen_contains_identifier(back, laplace_internal_variable())) << text(back);
    EXPECT_TRUE(vanishes_in_t(gen_sub(back, f), 1e-9)) << "f = " << text(f) << "\nback = " << text(back);
  }
}

// Where integrate closes the forward integral (exponentials and constants
// on this engine), laplace then ilaplace is the identity.
TEST(LaplaceTransforms, ForwardThenInverseIsTheIdentity) {
  std::mt19937 rng(301);
  std::uniform_int_distribution<int> shift(-3, 3), coefficient(-4, 4);
  for (int round = 0; round < 10; ++round) {
    gen f(coefficient(rng));
    for (int i = 0; i < 2; ++i) {
      const gen e = function_ref_call(fn_exp, gen_mul(gen(shift(rng)), tvar()), nullptr);
      f = gen_add(f, gen_mul(gen(coefficient(rng)), e));
    }
    const gen F = laplace_transform(f, tvar(), svar(), nullptr);
    ASSERT_FALSE(gen_contains_identifier(F, tvar())) << text(F);
    const gen back = ilaplace_transform(F, svar(), tvar(), nullptr);
    // A constant term transforms to c/s and comes back as c.
    EXPECT_TRUE(vanishes_in_t(gen_sub(back, f), 1e-9)) << "f = " << text(f) << "\nback = " << text(back);
  }
}

// The transform variable equal to x: the open remainder is written in x and
// a visible bound variable, never in the internal names.
TEST(LaplaceTransforms, NoInternalNameInOpenResults) {
  const gen x = letter_gen('x');
  const gen r = laplace_transform(gen_mul(x, function_ref_call(fn_sin, x, nullptr)), x, x, nullptr);
  EXPECT_FALSE(gen_contains_identifier(r, ode_placeholder_t())) << text(r);
  EXPECT_TRUE(gen_contains_identifier(r, x)) << text(r);
  const gen inv = ilaplace_transform(eval_parsed("1/(x^3+x+1)^2+1/(x-1)^2"), x, tvar(), nullptr);
  EXPECT_FALSE(gen_contains_identifier(inv, laplace_internal_variable())) << text(inv);
}

struct ode_case {
  const char* equation;   // difference form, in y and x
  const char* command;    // the desolve call
};

// The residual of the equation with y replaced by g (derivative nodes of y
// become derivatives of g), evaluated.
gen residual(const char* equation, const gen& g) {
  const gen e = parse(equation);
  return gen_eval(subst(e, letter_gen('y'), g, true, nullptr), 1, nullptr);
}

// Zero at a few points with the constants c_k given values, or else by the
// normal form. The numeric test comes first: the normal form of residuals
// with nested radicals is not reliable on this engine yet.
bool residual_vanishes(const gen& r) {
  vecteur constants, values;
  for (int k = 0; k < 3; ++k) {
    constants.push_back(ode_constant(k, nullptr));
    values.push_back(gen(0.5 + 0.75 * k));
  }
  const gen fixed = subst(r, gen_from_vecteur(constants), gen_from_vecteur(values), false, nullptr);
  // Solutions with radicals may be complex at the sample points: the
  // residual vanishes there all the same.
  bool numeric_zero = true;
  for (double p : {0.4, 0.9, 1.6}) {
    const std::complex<double> v = complex_numeric_value(subst(fixed, letter_gen('x'), gen(p), false, nullptr));
    if (!(std::abs(v) < 1e-9)) numeric_zero = false;
  }
  return numeric_zero || gen_is_exactly_zero(cmd_normal(r, nullptr));
}

TEST(Desolve, EachSolutionSatisfiesItsEquation) {
  const ode_case cases[] = {
      {"diff(y,x)-y", "desolve(diff(y,x) = y, x, y)"},
      {"diff(y,x)+y-1", "desolve(diff(y,x) + y = 1, x, y)"},
      {"x*diff(y,x)-y-x", "desolve(diff(y,x)*x = y + x, x, y)"},
      {"diff(y,x,2)+y", "desolve(diff(y,x,2) + y = 0, x, y)"},
      {"diff(y,x,2)-3*diff(y,x)+2*y", "desolve(diff(y,x,2) - 3*diff(y,x) + 2*y = 0, x, y)"},
      {"diff(y,x,2)+2*diff(y,x)+y", "desolve(diff(y,x,2) + 2*diff(y,x) + y = 0, x, y)"},
      {"diff(y,x,2)+4*diff(y,x)+13*y-5", "desolve(diff(y,x,2) + 4*diff(y,x) + 13*y = 5, x, y)"},
      {"diff(y,x,3)-diff(y,x)", "desolve(diff(y,x,3) - diff(y,x) = 0, x, y)"},
      {"x*diff(y,x,2)+diff(y,x)", "desolve(x*diff(y,x,2) + diff(y,x) = 0, x, y)"},
      {"diff(y,x,2)-x", "desolve(diff(y,x,2) = x, x, y)"},
      {"diff(y,x)-x*y^2", "desolve(diff(y,x) = x*y^2, x, y)"},
      {"diff(y,x)-y^2", "desolve(diff(y,x) = y^2, x, y)"},
      {"diff(y,x)+x/y", "desolve(diff(y,x) = -x/y, x, y)"},
      {"y-x*diff(y,x)-diff(y,x)^2", "desolve(y = x*diff(y,x) + diff(y,x)^2, x, y)"},
      // Exact after an integrating factor in x (here 1), and in y (here y).
      {"diff(y,x)+(2*x*y+1)/(x^2+2*y)", "desolve(diff(y,x) = -(2*x*y+1)/(x^2+2*y), x, y)"},
      {"diff(y,x)+y/(2*x+3*y^2)", "desolve(diff(y,x) = -y/(2*x + 3*y^2), x, y)"},
      // A right-hand side in y + r x: separable in u = y + r x.
      {"diff(y,x)-(y+x)^2", "desolve(diff(y,x) - (y+x)^2 = 0, x, y)"},
      {"diff(y,x)-(x-y)^2", "desolve(diff(y,x) = (x-y)^2, x, y)"},
      {"diff(y,x)-(2*x+3*y+1)^2", "desolve(diff(y,x) = (2*x+3*y+1)^2, x, y)"},
      // Linear: a particular solution plus the homogeneous one.
      {"diff(y,x)-y-exp(-x)", "desolve(diff(y,x) - y = exp(-x), x, y)"},
      {"diff(y,x)+2*x*y-x", "desolve(diff(y,x) + 2*x*y = x, x, y)"},
  };
  for (const ode_case& c : cases) {
    const gen result = eval_parsed(c.command);
    ASSERT_NE(result.type, _STRING) << c.command;
    const vecteur solutions = result.type == _VECT ? result.vect() : vecteur{result};
    ASSERT_FALSE(solutions.empty()) << c.command;
    for (const gen& g : solutions) {
      if (g.type == _VECT) continue;  // a parametric curve: checked below
      EXPECT_TRUE(residual_vanishes(residual(c.equation, g))) << c.command << ": " << text(g);
    }
  }
}

// What no method solves is said so: an error, never a list that would read
// as the solutions (an empty one as none).
TEST(Desolve, UnsolvedEquationsAreReportedNotEmpty) {
  for (const char* command : {"desolve(diff(y,x) = x*y^2 + exp(y)*x^3*sin(y), x, y)",
                              "desolve(diff(y,x) = 1 + sqrt(x+y), x, y)",
                              "desolve(diff(y,x)^2 = y + x, x, y)",
                              "desolve([diff(y,x,2) = diff(y,x)^2, y(0) = 0, y(1) = 1], x, y)"}) {
    try {
      const gen result = eval_parsed(command);
      ADD_FAILURE() << command << " gives " << text(result);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to solve diff eq Error: Bad Argument Value") << command;
    }
  }
}

// The integrating factor in y gives the level sets of its potential: the
// solutions carry an integration constant, not only the level 0.
TEST(Desolve, IntegratingFactorInYKeepsTheConstant) {
  const gen result = eval_parsed("desolve(diff(y,x) = -y/(2*x + 3*y^2), x, y)");
  ASSERT_EQ(result.type, _VECT) << text(result);
  ASSERT_FALSE(result.vect().empty());
  for (const gen& g : result.vect()) EXPECT_TRUE(gen_contains_identifier(g, ode_constant(1, nullptr))) << text(g);
}

// Clairaut's singular solution [x(t), y(t)] satisfies y = x p + p^2 with
// p = y'(t)/x'(t).
TEST(Desolve, ClairautSingularCurveSatisfiesTheEquation) {
  const gen result = eval_parsed("desolve(y = x*diff(y,x) + diff(y,x)^2, x, y)");
  ASSERT_EQ(result.type, _VECT);
  ASSERT_EQ(result.vect().size(), 2u);
  const gen& curve = result.vect()[1];
  ASSERT_EQ(curve.type, _VECT);
  const gen X = curve.vect()[0], Y = curve.vect()[1];
  const gen p = gen_div(derive_wrt(Y, tvar(), nullptr), derive_wrt(X, tvar(), nullptr));
  const gen r = gen_sub(Y, gen_add(gen_mul(X, p), gen_mul(p, p)));
  EXPECT_TRUE(gen_is_exactly_zero(cmd_normal(r, nullptr))) << text(r);
}

struct condition_case {
  const char* equation;
  const char* command;
  // y^(order)(at) = value for each condition.
  struct condition {
    int order;
    double at, value;
  } conditions[2];
  int count;
};

TEST(Desolve, SolutionsMeetTheirConditions) {
  const condition_case cases[] = {
      {"diff(y,x,2)+y", "desolve([diff(y,x,2) + y = 0, y(0) = 1, diff(y,x)(0) = 0], x, y)", {{0, 0, 1}, {1, 0, 0}}, 2},
      {"diff(y,x,2)+4*y", "desolve([diff(y,x,2) + 4*y = 0, y(0) = 0, diff(y,x)(0) = 2], x, y)", {{0, 0, 0}, {1, 0, 2}}, 2},
      {"diff(y,x,2)", "desolve([diff(y,x,2) = 0, y(0) = 1, y(1) = 3], x, y)", {{0, 0, 1}, {0, 1, 3}}, 2},
      {"diff(y,x)-y", "desolve([diff(y,x) = y, y(1) = 2], x, y)", {{0, 1, 2}, {0, 1, 2}}, 1},
      {"diff(y,x)-y^2", "desolve([diff(y,x) = y^2, y(0) = 1], x, y)", {{0, 0, 1}, {0, 0, 1}}, 1},
      {"diff(y,x)-y^2", "desolve([diff(y,x) = y^2, y(0) = 0], x, y)", {{0, 0, 0}, {0, 0, 0}}, 1},
      {"diff(y,x)-y*(1-y)", "desolve([diff(y,x) = y*(1-y), y(0) = 1/2], x, y)", {{0, 0, 0.5}, {0, 0, 0.5}}, 1},
      {"diff(y,x)-(y+x)^2", "desolve([diff(y,x) = (y+x)^2, y(0) = 0], x, y)", {{0, 0, 0}, {0, 0, 0}}, 1},
      {"diff(y,x,2)-3*diff(y,x)+2*y", "desolve([diff(y,x,2) - 3*diff(y,x) + 2*y = 0, y(0) = 2, diff(y,x)(0) = -1], x, y)",
       {{0, 0, 2}, {1, 0, -1}}, 2},
  };
  for (const condition_case& c : cases) {
    const gen result = eval_parsed(c.command);
    ASSERT_EQ(result.type, _VECT) << c.command << " " << text(result);
    ASSERT_EQ(result.vect().size(), 1u) << c.command << " " << text(result);
    const gen g = result.vect()[0];
    EXPECT_TRUE(residual_vanishes(residual(c.equation, g))) << c.command << ": " << text(g);
    for (int i = 0; i < c.count; ++i) {
      gen d = g;
      for (int k = 0; k < c.conditions[i].order; ++k) d = derive_wrt(d, letter_gen('x'), nullptr);
      const double v = numeric_value(subst(d, letter_gen('x'), gen(c.conditions[i].at), false, nullptr));
      EXPECT_NEAR(v, c.conditions[i].value, 1e-12) << c.command;
    }
  }
}

// The homogeneous method puts an assumption on the equation's variable
// while it works; a value or assumption the user gave it comes back.
TEST(Desolve, HomogeneousMethodKeepsTheVariablesAssumptions) {
  // As in the programs: no graphical front end to signal assumptions to.
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;
  eval_context ctx;
  gen_eval(parse("assume(x > 2)"), 1, &ctx);
  const auto before = ctx.symbols.find("x");
  ASSERT_NE(before, ctx.symbols.end());
  const gen saved = before->second;
  const gen r = gen_eval(parse("desolve(diff(y,x) = (x^2 + y^2)/(x*y), x, y)"), 1, &ctx);
  ASSERT_EQ(r.type, _VECT) << text(r);
  const auto after = ctx.symbols.find("x");
  ASSERT_NE(after, ctx.symbols.end());
  EXPECT_TRUE(gen_equal(after->second, saved)) << text(after->second);
  EXPECT_EQ(ctx.symbols.count(" t"), 0u);
  no_gui_flag = saved_no_gui;
}

// y'' + p y' + q y = 0 as the system [y, z]' = [z, -p z - q y]: odesolve
// and desolve's closed form with the same initial values agree at t = 1.
TEST(Odesolve, AgreesWithDesolveOnLinearSystems) {
  std::mt19937 rng(1132);
  std::uniform_int_distribution<int> coefficient(-3, 3), initial(-2, 2);
  const gen x = letter_gen('x');
  for (int round = 0; round < 8; ++round) {
    const int p = coefficient(rng), q = coefficient(rng), y0 = initial(rng), v0 = initial(rng);
    const std::string eq = "diff(y,x,2) + (" + std::to_string(p) + ")*diff(y,x) + (" + std::to_string(q) + ")*y";
    const gen closed = eval_parsed("desolve([" + eq + " = 0, y(0) = " + std::to_string(y0) + ", diff(y,x)(0) = " +
                                   std::to_string(v0) + "], x, y)");
    ASSERT_EQ(closed.type, _VECT) << eq << " " << text(closed);
    ASSERT_EQ(closed.vect().size(), 1u) << eq;
    const gen g = closed.vect()[0];
    const double y1 = numeric_value(subst(g, x, gen(1), false, nullptr));
    const double z1 = numeric_value(subst(derive_wrt(g, x, nullptr), x, gen(1), false, nullptr));
    const std::string call = "odesolve(0..1, [[z, -(" + std::to_string(p) + ")*z - (" + std::to_string(q) +
                             ")*y], t, [y, z]], [" + std::to_string(y0) + ", " + std::to_string(v0) + "])";
    const gen numeric = eval_parsed(call);
    ASSERT_EQ(numeric.type, _VECT) << call << " " << text(numeric);
    ASSERT_EQ(numeric.vect().size(), 2u);
    EXPECT_NEAR(numeric_value(numeric.vect()[0]), y1, 1e-8) << call << " against " << text(g);
    EXPECT_NEAR(numeric_value(numeric.vect()[1]), z1, 1e-8) << call << " against " << text(g);
  }
}

// Integrating back from t = 1 to 0 (time reversal) returns the start.
TEST(Odesolve, BackwardIntegrationInvertsForward) {
  const gen forward = eval_parsed("odesolve(0..1, [[z, -y], t, [y, z]], [1, 0])");
  ASSERT_EQ(forward.type, _VECT);
  const gen back = ode_integrate_rk8(gen(1), gen(0), parse("[[z, -y], t, [y, z]]"), forward, 0, false, nullptr,
                                     nullptr, 1000, nullptr);
  ASSERT_EQ(back.type, _VECT) << text(back);
  EXPECT_NEAR(numeric_value(back.vect()[0]), 1.0, 1e-8);
  EXPECT_NEAR(numeric_value(back.vect()[1]), 0.0, 1e-8);
}

// An evaluation error inside the right-hand side is raised as an error
// after the solver is freed, never returned as NaN values.
TEST(Odesolve, CallbackErrorsAreRaised) {
  const std::string message = error_text([] {
    ode_integrate_rk8(gen(0), gen(1), parse("[y + k, t, y]"), gen(1), 0, false, nullptr, nullptr, 1000, nullptr);
  });
  EXPECT_NE(message.find("Bad Argument Value"), std::string::npos) << message;
  const std::string curve_message = error_text([] {
    ode_integrate_rk8(gen(0), gen(1), parse("[[z, k*y], t, [y, z]]"), parse("[1, 0]"), 0, true, nullptr, nullptr, 1000,
                      nullptr);
  });
  EXPECT_NE(curve_message.find("Bad Argument Value"), std::string::npos) << curve_message;
}

// A right-hand side whose third evaluation meets a user interruption.
int interrupting_calls = 0;
gen cmd_interrupting(const gen& arg, const eval_context*) {
  if (++interrupting_calls == 3) raise_user_interruption();
  return arg;
}

// "Stopped by Ctrl-C" inside a callback stops the integration and reaches
// the caller as that error.
TEST(Odesolve, InterruptionInsideTheRightHandSideIsRaised) {
  static const unary_function_eval interrupting_object(cmd_interrupting, "interrupting");
  const function_ref interrupting = function_ref_from_static(&interrupting_object);
  interrupting_calls = 0;
  const gen f = list({gen_symbolic(interrupting, letter_gen('y')), tvar(), letter_gen('y')});
  const std::string message = error_text(
      [&] { ode_integrate_rk8(gen(0), gen(1), f, gen(1), 0, false, nullptr, nullptr, 1000, nullptr); });
  EXPECT_EQ(message, "Stopped by Ctrl-C");
  EXPECT_EQ(interrupting_calls, 3);
  EXPECT_EQ(ctrl_c_flag, 0);
  interrupted_flag = 0;
}

// Curve mode with a box: the trajectory stops at the first point outside.
TEST(Odesolve, CurveStopsWhenLeavingTheBox) {
  const double lower[] = {-10.0}, upper[] = {2.0};
  const gen points =
      ode_integrate_rk8(gen(0), gen(3), parse("[y, t, y]"), gen(1), 0.1, true, lower, upper, 1000, nullptr);
  ASSERT_EQ(points.type, _VECT);
  const vecteur& v = points.vect();
  ASSERT_GE(v.size(), 2u);
  for (std::size_t i = 0; i + 1 < v.size(); ++i) EXPECT_LE(numeric_value(v[i].vect()[1].vect()[0]), 2.0);
  EXPECT_GT(numeric_value(v.back().vect()[1].vect()[0]), 2.0);
  EXPECT_LT(numeric_value(v.back().vect()[0]), 1.0);  // e^t passes 2 before t = ln(2) + one step
}

}  // namespace
}  // namespace zarn
