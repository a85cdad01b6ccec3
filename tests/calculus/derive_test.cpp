// The derivative engine.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "arith/arith.h"
#include "calculus/commands.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "integration/commands.h"
#include "normal/normal.h"
#include "poly/poly_first_var.h"
#include "poly/polynome.h"
#include "prog/commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

std::string d_text(const gen& e, const gen& v) { return text(derive_wrt(e, v, nullptr)); }
std::string d_text(const char* e, const gen& v) { return d_text(eval_parsed(e), v); }
std::string normal_d(const char* e, const gen& v) { return text(cmd_normal(derive_wrt(eval_parsed(e), v, nullptr), nullptr)); }

// The value of an expression at a point, numerically (an integer value
// made a double).
double value_at(const gen& e, double xv, double yv) {
  return numeric_value(gen_add(subst(e, list({x(), y()}), list({gen(xv), gen(yv)}), false, nullptr), gen(0.0)));
}

TEST(Derive, RulesOfTheOperators) {
  const struct {
    const char* e;
    const char* derivative;  // in normal form
  } rows[] = {
      {"x^3", "3*x^2"},
      {"x*y*x", "2*x*y"},
      {"y*3", "0"},
      {"sin(x)*cos(x)", "cos(x)^2-sin(x)^2"},
      {"1/(x^2+1)", "-2*x/(x^4+2*x^2+1)"},
      {"ln(abs(x))", "1/x"},
      {"ln(1/x)", "-1/x"},
      {"ln(x*(x+1))", "(2*x+1)/(x^2+x)"},
      {"exp(2*x)", "2*exp(2*x)"},
      {"x^y", "y*x^y/x"},
      {"sqrt(x^2+1)", "x*sqrt(x^2+1)/(x^2+1)"},
      {"atan(x)", "1/(x^2+1)"},
      {"abs(x)", "sign(x)"},
      {"floor(x)+ceil(x)", "0"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(normal_d(r.e, x()), r.derivative) << r.e;
    // The value agrees with a central difference quotient (y = 0.6).
    const gen e = eval_parsed(r.e), d = derive_wrt(e, x(), nullptr);
    const double h = 1e-5;
    for (double a : {0.35, 0.8, 1.45}) {
      const double q = (value_at(e, a + h, 0.6) - value_at(e, a - h, 0.6)) / (2 * h);
      EXPECT_NEAR(value_at(d, a, 0.6), q, 1e-6 * (1 + std::abs(q))) << r.e << " at " << a;
    }
  }
  // Constants give 0 without any rule, also for unknown functions.
  EXPECT_EQ(d_text("f(y)+sin(y)", x()), "0");
  // The sum rule drops the terms whose derivative is zero.
  EXPECT_EQ(d_text(sum({x(), y(), gen(2)}), x()), "1");
  // inv(u^v) is differentiated as u^(-v).
  EXPECT_EQ(text(cmd_normal(derive_wrt(gen_symbolic(fn_inv, power(x(), gen(3))), x(), nullptr), nullptr)), "-3/x^4");
  // Lists: a plain list of the derivatives.
  const gen m = derive_wrt(list({list({x(), eval_parsed("x^2")}, VECT_SEQUENCE)}, VECT_MATRIX), x(), nullptr);
  EXPECT_EQ(text(m), "[[1,2*x]]");
  EXPECT_EQ(m.subtype, VECT_LIST);
  EXPECT_EQ(m.vect()[0].subtype, VECT_LIST);
  // Fractions: the quotient rule.
  EXPECT_EQ(text(derive_wrt_identifier(ratio(1, 2), x(), nullptr)), "0");
  EXPECT_EQ(error_text([] { derive_wrt_identifier(str("a"), x(), nullptr); }), "Bad Argument Type");
  EXPECT_EQ(error_text([] { derive_wrt(x(), gen(2), nullptr); }), "Bad Argument Value");
}

// The arguments of a node as a list, printed.
std::string arguments_text(const gen& node, const function_ref& op) {
  if (!gen_is_symbolic_of(node, op)) return "not a node of " + op.name() + ": " + text(node);
  return text(list(node.symb().argument.vect()));
}

TEST(Derive, ConditionalsKeepTheirConditions) {
  const gen c = eval_parsed("x>0"), d = eval_parsed("x<-1");
  const std::string ct = text(c), dt = text(d);
  const gen w = derive_wrt(gen_symbolic(fn_when, list({c, eval_parsed("x^2"), eval_parsed("-x")})), x(), nullptr);
  EXPECT_EQ(arguments_text(w, fn_when), "[" + ct + ",2*x,-1]");
  const gen pw = gen_symbolic(fn_piecewise, list({c, eval_parsed("x^2"), d, x(), eval_parsed("x^3")}));
  EXPECT_EQ(arguments_text(derive_wrt(pw, x(), nullptr), fn_piecewise), "[" + ct + ",2*x," + dt + ",1,3*x^2]");
  const gen no_default = gen_symbolic(fn_piecewise, list({c, eval_parsed("x^2"), d, x()}));
  EXPECT_EQ(arguments_text(derive_wrt(no_default, x(), nullptr), fn_piecewise), "[" + ct + ",2*x," + dt + ",1]");
  const gen ifte3 = gen_symbolic(fn_ifte, list({c, eval_parsed("x^2"), x()}));
  EXPECT_EQ(arguments_text(derive_wrt(ifte3, x(), nullptr), fn_ifte), "[" + ct + ",2*x,1]");
  // ifte of two arguments has no rule: it stays a derivative node.
  const gen ifte2 = gen_symbolic(fn_ifte, list({c, eval_parsed("x^2")}));
  EXPECT_TRUE(gen_is_symbolic_of(derive_wrt(ifte2, x(), nullptr), fn_diff));
}

// Unknown functions give derivative nodes, whose orders rise; the input
// node keeps its lists.
TEST(Derive, DerivativeNodes) {
  const gen fx = eval_parsed("f(x)");
  EXPECT_EQ(d_text(fx, x()), "diff(f(x),x)");
  const gen d1 = derive_wrt(fx, x(), nullptr);
  EXPECT_EQ(d_text(d1, x()), "diff(f(x),x,2)");
  EXPECT_EQ(text(derive(fx, x(), gen(3), nullptr)), "diff(f(x),x,3)");
  EXPECT_TRUE(same(derive(fx, x(), gen(0), nullptr), fx));
  EXPECT_EQ(text(derive(fx, x(), gen(-1), nullptr)), "diff(f(x),x,-1)");
  const gen g = eval_parsed("g(x,y)");
  const gen dy = symb_diff(g, y());
  const gen mixed = derive_wrt(dy, x(), nullptr);
  EXPECT_EQ(text(mixed), "diff(g(x,y),[y,x],[1,1])");
  EXPECT_EQ(text(derive_wrt(mixed, x(), nullptr)), "diff(g(x,y),[y,x],[1,2])");
  EXPECT_EQ(text(mixed), "diff(g(x,y),[y,x],[1,1])");
  EXPECT_EQ(text(derive_wrt(mixed, z(), nullptr)), "0");
  EXPECT_EQ(text(derive_wrt(gen_symbolic(fn_diff, seq({g, y(), gen(2)})), x(), nullptr)), "diff(g(x,y),[y,x],[2,1])");
  // A derivative node without a list is the derivative in x: the
  // derivation variable decides the form.
  const gen bare = gen_symbolic(fn_diff, g);
  EXPECT_EQ(text(derive_wrt(bare, x(), nullptr)), "diff(g(x,y),x,2)");
  EXPECT_EQ(text(derive_wrt(bare, y(), nullptr)), "diff(g(x,y),[x,y],[1,1])");
  // Malformed nodes.
  for (const gen& bad : {gen_symbolic(fn_diff, seq({g, gen(2)})), gen_symbolic(fn_diff, seq({g, list({x()}), gen(1)})),
                         gen_symbolic(fn_diff, seq({g, x(), gen(1), gen(2)}))})
    EXPECT_EQ(error_text([&] { derive_wrt(bad, x(), nullptr); }), "derive/derive_SYMB Error: Bad Argument Value")
        << text(bad);
  EXPECT_EQ(error_text([&] { derive(fx, list({x(), y()}), list({gen(2)}), nullptr); }),
            "derive/derive Error: Bad Argument Value");
  EXPECT_EQ(text(symb_diff_order(fx, x(), gen(0))), "f(x)");
  EXPECT_EQ(text(symb_diff_order(fx, x(), gen(1))), "diff(f(x),x)");
}

// The integral rule: the boundary terms, and for another integration
// variable the integral of the derivative of the integrand (Leibniz).
TEST(Derive, IntegralsByTheirBounds) {
  const gen t = var("t");
  const auto integral = [](const vecteur& args) { return gen_symbolic(fn_integrate, seq(args)); };
  // d/dx of the integral of t^2 from 0 to x^2: 2x (x^2)^2.
  EXPECT_EQ(text(cmd_normal(derive_wrt(integral({power(t, gen(2)), t, gen(0), eval_parsed("x^2")}), x(), nullptr), nullptr)),
            "2*x^5");
  // Upper bound only.
  EXPECT_EQ(text(cmd_normal(derive_wrt(integral({power(t, gen(2)), t, eval_parsed("3*x")}), x(), nullptr), nullptr)),
            "27*x^2");
  // An integrand that depends on x adds the integral of its derivative:
  // d/dx of the integral of x t from ? to x is x^2 + x^2/2.
  EXPECT_EQ(text(cmd_normal(derive_wrt(integral({gen_mul(x(), t), t, x()}), x(), nullptr), nullptr)), "3/2*x^2");
  EXPECT_EQ(text(cmd_normal(derive_wrt(integral({gen_mul(x(), t), t}), x(), nullptr), nullptr)), "1/2*t^2");
  // The integral in x itself gives the integrand back.
  EXPECT_EQ(text(derive_wrt(integral({eval_parsed("sin(x)"), x()}), x(), nullptr)), "sin(x)");
  EXPECT_EQ(error_text([&] { derive_wrt(integral({x(), x(), gen(1), gen(2), gen(3)}), x(), nullptr); }),
            "Bad Argument Value");
}

TEST(Derive, ExpressionsAndListsOfVariables) {
  // With respect to a subexpression.
  EXPECT_EQ(d_text("sin(x)^2+3*sin(x)", eval_parsed("sin(x)")), "2*sin(x)+3");
  EXPECT_EQ(d_text("x^2*y+y^3", list({x(), y()})), "[2*x*y,x^2+3*y^2]");
}

const char* const test_functions[] = {
    "x^3*y-2*x*y^2+5",      "sin(x*y)+cos(x)^2", "exp(x^2-y)*ln(1+y^2)", "(x^2+y)/(x*y^2+1)",
    "atan(x*y)+sqrt(x^2+y^2)", "tan(x/3)*atan(y/4)", "x^y",                "abs(x-y)*sinh(x)+cosh(y)/x",
};

// Every derivative agrees with a central difference quotient at random
// points.
TEST(Derive, AgreesWithCentralDifferences) {
  std::mt19937 rng(1904);
  std::uniform_real_distribution<double> point(0.3, 1.7);
  const double h = 1e-5;
  for (const char* f : test_functions) {
    const gen e = eval_parsed(f);
    const gen dx = derive_wrt(e, x(), nullptr);
    const gen dy = derive_wrt(e, y(), nullptr);
    for (int k = 0; k < 3; ++k) {
      const double a = point(rng), b = point(rng);
      const double qx = (value_at(e, a + h, b) - value_at(e, a - h, b)) / (2 * h);
      const double qy = (value_at(e, a, b + h) - value_at(e, a, b - h)) / (2 * h);
      EXPECT_NEAR(value_at(dx, a, b), qx, 1e-6 * (1 + std::abs(qx))) << f << " in x at " << a << "," << b;
      EXPECT_NEAR(value_at(dy, a, b), qy, 1e-6 * (1 + std::abs(qy))) << f << " in y at " << a << "," << b;
    }
  }
}

// Mixed partial derivatives commute.
TEST(Derive, MixedPartialsCommute) {
  for (const char* f : test_functions) {
    const gen e = eval_parsed(f);
    const gen xy = derive_wrt(derive_wrt(e, x(), nullptr), y(), nullptr);
    const gen yx = derive_wrt(derive_wrt(e, y(), nullptr), x(), nullptr);
    EXPECT_NEAR(value_at(xy, 0.7, 1.3), value_at(yx, 0.7, 1.3), 1e-9) << f;
    EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(xy, yx), nullptr))) << f << ": " << text(cmd_normal(gen_sub(xy, yx), nullptr));
  }
}

// The derivative of the antiderivative of a polynomial gives it back.
TEST(Derive, AntiderivativeOfAPolynomial) {
  std::mt19937 rng(1905);
  std::uniform_int_distribution<int> c(-9, 9);
  const vecteur xy{x(), y()};
  for (int round = 0; round < 10; ++round) {
    polynome p(2);
    for (int ex = 4; ex >= 0; --ex)
      for (int ey = 2; ey >= 0; --ey)
        if (const int k = c(rng)) p.coord.emplace_back(gen(k), index_m(index_t{ex, ey}));
    const gen e = r2sym_gen(gen_from_polynome(p), xy, nullptr);
    const gen antiderivative = r2sym_gen(gen_from_polynome(polynome_integrate_first_var(p)), xy, nullptr);
    EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(derive_wrt(antiderivative, x(), nullptr), e), nullptr))) << text(e);
  }
}

}  // namespace
}  // namespace zarn
