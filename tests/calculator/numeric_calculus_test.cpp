// The calculator's numeric calculus and solving commands: nDeriv against
// the exact derivative at seeded random points, zeros against solve,
// nSolve's roots put back into the equation, taylor against series, the
// tangent's points, and the registration of the names.
#include "calculator/numeric_calculus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "arith/eval.h"
#include "input/name_table.h"
#include "input/tokens.h"
#include "test_util.h"
#include "values/function.h"

namespace zarn {
namespace {

gen ncalc_eval(const std::string& input, const eval_context* ctx = nullptr) {
  return gen_eval(parse(input, ctx), 1, ctx);
}

std::string ncalc_text(const std::string& input, const eval_context* ctx = nullptr) {
  return gen_print(ncalc_eval(input, ctx), ctx);
}

TEST(NumericCalculus, nDerivIsWithinCentralDifferenceErrorOfDiff) {
  const std::vector<std::string> functions = {"sin(x)",      "x*exp(x)",   "ln(1+x^2)",     "x^5-3*x",
                                              "atan(2*x)",   "1/(2+cos(x))", "sqrt(x+3)", "exp(-x^2)*cos(3*x)"};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> point(-1.5, 1.5);
  for (const std::string& f : functions) {
    for (int round = 0; round < 3; ++round) {
      const std::string a = std::to_string(point(rng));
      const double exact = numeric_value(ncalc_eval("subst(diff(" + f + ",x),x=" + a + ")"));
      // The expression form, then the value at the point; and the value
      // asked for directly with x = a.
      const double symbolic = numeric_value(ncalc_eval("subst(nDeriv(" + f + ",x),x=" + a + ")"));
      const double at_point = numeric_value(ncalc_eval("nDeriv(" + f + ",x=" + a + ")"));
      EXPECT_NEAR(symbolic, exact, 1e-5) << f << " at " << a;
      EXPECT_NEAR(at_point, exact, 1e-5) << f << " at " << a;
      // A step of 1e-2 is a hundred times too coarse for that.
      const double coarse = numeric_value(ncalc_eval("nDeriv(" + f + ",x=" + a + ",0.01)"));
      EXPECT_NEAR(coarse, exact, 1e-3) << f << " at " << a;
    }
  }
  // The step is used as given: the central difference of x^3 with step h
  // is 3 x^2 + h^2.
  EXPECT_NEAR(numeric_value(ncalc_eval("nDeriv(x^3,x=2,0.1)")), 12.01, 1e-12);
  for (const char* input : {"nDeriv(x^2)", "nDeriv(x^2,3)", "nDeriv(x^2,x,0)", "nDeriv(x^2,x=1,0.0)"})
    EXPECT_EQ(error_text([&] { ncalc_eval(input); }), "nDeriv Bad Argument Value") << input;
}

TEST(NumericCalculus, ZerosAreTheValuesOfSolve) {
  eval_context ctx;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"zeros(x^2-1,x)", "[-1,1]"},
      {"zeros(x^2-1)", "[-1,1]"},
      {"zeros(x^2=4,x)", "[-2,2]"},
      {"zeros(x^2+1,x)", "[]"},
      {"cZeros(x^2+1,x)", "[-i,i]"},
      {"zeros([x+y=1,x-y=3],[x,y])", "[[2,-1]]"},
      {"zeros(x^2-1,x,y)", "zeros Too many arguments: solve"},
      // A guess is nSolve's business.
      {"zeros(x^2-1,x=1)", "zeros Bad Argument Value"},
  };
  for (const auto& c : cases) {
    std::string shown;
    try {
      shown = ncalc_text(c.first, &ctx);
    } catch (const std::runtime_error& e) {
      shown = e.what();
    }
    EXPECT_EQ(shown, c.second) << c.first;
  }
  // cZeros does not read the complex mode: the values of solve in complex
  // mode whatever it is.
  eval_context complex_ctx;
  eval_context_complex_mode(&complex_ctx) = true;
  for (const char* e : {"x^3-1", "x^4+4", "x^2+x+1"})
    EXPECT_EQ(ncalc_text(std::string("cZeros(") + e + ",x)", &ctx),
              ncalc_text(std::string("solve(") + e + ",x)", &complex_ctx))
        << e;
  // Quoted: an assigned unknown is still the unknown (the front ends run
  // without a graphical front end to report the store to).
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;
  eval_context assigned;
  ncalc_eval("x:=3", &assigned);
  EXPECT_EQ(ncalc_text("zeros(x^2-1,x)", &assigned), "[-1,1]");
  no_gui_flag = saved_no_gui;
  // The values stay bare in the calculator syntax, where solve gives
  // equations.
  eval_context calculator;
  eval_context_syntax_mode(&calculator) = 3;
  EXPECT_EQ(gen_print(ncalc_eval("zeros(x^2-1,x)", &calculator), nullptr), "[-1,1]");
}

TEST(NumericCalculus, nSolveRootsSatisfyTheirEquations) {
  struct root_case {
    const char* equation;
    const char* start;  // "x" for random starts
  };
  const std::vector<root_case> cases = {{"x^2=2", "x=1"},           {"cos(x)=x", "x"},
                                        {"exp(x)=3*x", "x=0"},      {"x^3-2*x-5=0", "x=2"},
                                        {"tan(x)=1", "x=0.5"},      {"x^5+x=1", "x"}};
  for (const root_case& c : cases) {
    const std::string call = std::string("nSolve(") + c.equation + "," + c.start + ")";
    const gen root = ncalc_eval(call);
    ASSERT_TRUE(root.type == _DOUBLE_) << call << " = " << text(root);
    const std::string eq = c.equation;
    const std::string difference = "(" + eq.substr(0, eq.find('=')) + ")-(" + eq.substr(eq.find('=') + 1) + ")";
    const double residual = numeric_value(ncalc_eval("subst(" + difference + ",x=" + text(root) + ")"));
    EXPECT_NEAR(residual, 0, 1e-9) << call << " = " << text(root);
  }
  EXPECT_NEAR(numeric_value(ncalc_eval("nSolve(x^2=2,x=1)")), std::sqrt(2.0), 1e-12);
  // A system with a starting point per unknown.
  const gen system = ncalc_eval("nSolve([x^2+y^2=4,x=y],[x=1,y=2])");
  ASSERT_EQ(system.type, _VECT) << text(system);
  ASSERT_EQ(system.vect().size(), 2u) << text(system);
  for (const gen& c : system.vect()) EXPECT_NEAR(numeric_value(c), std::sqrt(2.0), 1e-10) << text(system);
  // Without a root Newton's method gives up: no value rather than undef.
  EXPECT_EQ(ncalc_text("nSolve(exp(x)=0,x=1)"), "nSolve(exp(x)=0,x=1)");
  EXPECT_EQ(error_text([] { ncalc_eval("nSolve(x^2=2)"); }), "nSolve Bad Argument Value");
  EXPECT_EQ(error_text([] { ncalc_eval("nSolve(x^2=2,x,1)"); }), "nSolve Bad Argument Value");
}

TEST(NumericCalculus, TaylorIsTheSeriesWithTheCalculatorsArguments) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"taylor(exp(x))", "series(exp(x),x=0,5)"},
      {"taylor(sin(t),t)", "series(sin(t),t=0,5)"},
      {"taylor(sin(x),x,7)", "series(sin(x),x=0,7)"},
      {"taylor(ln(x),x,3,1)", "series(ln(x),x=1,3)"},
      // With x = a the point is there and a fourth argument is ignored.
      {"taylor(ln(x),x=1,3,7)", "series(ln(x),x=1,3)"},
      {"taylor(1/(1-x),x=0)", "series(1/(1-x),x=0,5)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ncalc_text(c.first), ncalc_text(c.second)) << c.first;
  EXPECT_EQ(error_text([] { ncalc_eval("taylor()"); }), "taylor Too few arguments: Taylor needs 3 args");
}

TEST(NumericCalculus, ComDenomIsNormalOrReorder) {
  EXPECT_EQ(ncalc_text("comDenom(1/x+1/y)"), ncalc_text("normal(1/x+1/y)"));
  EXPECT_EQ(ncalc_text("comDenom([1/x+1,1/y+2])"), "[(x+1)/x,(2*y+1)/y]");
  EXPECT_EQ(ncalc_text("comDenom(x*y+y^2+x,y,x)"), ncalc_text("reorder(x*y+y^2+x,[y,x])"));
  EXPECT_EQ(ncalc_text("comDenom(x*y+y^2+x,[y,x])"), ncalc_text("reorder(x*y+y^2+x,[y,x])"));
}

TEST(NumericCalculus, TangentPointsFollowTheSlope) {
  // LineTan(x^2, 1) is the line through 1 + i and 2 + 3i (slope 2).
  const gen x = parse("x");
  EXPECT_EQ(text(tangent_line_points(parse("x^2"), x, gen(1), nullptr)), "[1+i,2+3*i]");
  EXPECT_EQ(text(tangent_line_points(parse("x^3-x"), x, gen(0), nullptr)), "[0,1-i]");
  EXPECT_EQ(text(tangent_line_points(parse("exp(t)"), parse("t"), gen(0), nullptr)), "[i,1+2*i]");
}

TEST(NumericCalculus, Registration) {
  const auto& table = builtin_name_table();
  for (const char* name : {"nDeriv", "comDenom", "zeros", "cZeros", "nSolve", "taylor", "droite_tangente"})
    EXPECT_EQ(table.at(name).subtype, T_UNARY_OP) << name;
  EXPECT_EQ(table.at("LineTan").subtype, T_RETURN);
  for (const function_ref* f : {&fn_nDeriv, &fn_comDenom, &fn_zeros, &fn_cZeros, &fn_nSolve, &fn_taylor,
                                &fn_LineTan, &fn_droite_tangente})
    EXPECT_EQ(f->quoted != 0, f->name() == "zeros" || f->name() == "cZeros") << f->name();
  // One handler under both names; nodes print as instructions.
  EXPECT_EQ(function_ref_eval_handler(fn_LineTan), function_ref_eval_handler(fn_droite_tangente));
  EXPECT_EQ(text(gen_symbolic(fn_LineTan, parse("(x^2,1)"))), "LineTan x^2,1");
  EXPECT_EQ(text(gen_symbolic(fn_droite_tangente, parse("(x^2,1)"))), "droite_tangente x^2,1");
  // fMin and fMax keep their own objects.
  EXPECT_EQ(text(ncalc_eval("fMax(-x^2+2*x,x)")), "[1]");
}

}  // namespace
}  // namespace zarn
