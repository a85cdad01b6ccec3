// The calculator's algebra and analysis adapters: their results against
// the engine's own commands, the settings they switch restored on every
// path, and by value on seeded random inputs (arc lengths against numeric
// quadrature, polyEval against substitution, iPart + fPart, numer/denom,
// avgRC against the difference quotient, cFactor and cSolve put back).
#include "calculator/calculator_algebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "session/context.h"
#include "test_util.h"
#include "values/gen.h"

namespace zarn {
namespace {

using algebra_handler = gen (*)(const gen&, const eval_context*);
using algebra_unary_handler = gen (*)(const gen&);

// The handler applied to the evaluated argument text, printed; an error
// gives its text.
std::string calc_call(algebra_handler h, const std::string& args, const eval_context* ctx = nullptr) {
  try {
    return text(h(eval_parsed(args, ctx), ctx));
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

std::string calc_call(algebra_unary_handler h, const std::string& args) {
  try {
    return text(h(eval_parsed(args)));
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// The same for a handler whose argument arrives unevaluated.
std::string calc_call_quoted(algebra_handler h, const std::string& args, const eval_context* ctx = nullptr) {
  try {
    return text(h(parse(args, ctx), ctx));
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

double calc_number(algebra_handler h, const std::string& args) { return numeric_value(h(eval_parsed(args), nullptr)); }

struct algebra_case {
  algebra_handler handler;
  const char* args;
  const char* expected;
};

TEST(CalculatorAlgebra, AdaptersGiveTheEngineCommandsResults) {
  const std::vector<algebra_case> cases = {
      // int is the antiderivative outside the calculator syntax.
      {cmd_int, "x", "x^2/2"},
      {cmd_int, "cos(x)", "sin(x)"},
      // iPart rounds down and is approximate; fPart is exact when x is.
      {cmd_iPart, "7/2", "3.0"},
      {cmd_iPart, "-2.5", "-3.0"},
      {cmd_iPart, "5", "5.0"},
      {cmd_fPart, "-2.5", "0.5"},
      {cmd_fPart, "7/2", "1/2"},
      {cmd_fPart, "-7/2", "1/2"},
      {cmd_tExpand, "sin(2*x)", "2*cos(x)*sin(x)"},
      {cmd_tExpand, "cos(a+b)", "cos(a)*cos(b)-sin(a)*sin(b)"},
      {cmd_cFactor, "x^2+1", "(x+i)*(x-i)"},
      {cmd_cpartfrac, "1/(x^2+1)", "(i)/2/(x+i)+(-i)/2/(x-i)"},
      {cmd_logb, "8,2", "ln(8)/ln(2)"},
      {cmd_logb, "8", "Bad Argument Value"},
      {cmd_logb, "8,2,3", "Bad Argument Value"},
      {cmd_nInt, "x^2,x,0,1", "0.333333333333"},
      {cmd_nInt, "x^2,x,0", "Bad Argument Value"},
      {cmd_nInt, "[x^2,x,0,1,2]", "Bad Argument Value"},
      {cmd_format, "1/3,\"f2\"", "\"0.33\""},
      {cmd_format, "pi,\"e3\"", "\"3.142e+00\""},
      {cmd_format, "1/3,2", "Bad Argument Value"},
      {cmd_format, "1/3", "Bad Argument Value"},
      // The closed form of the integral of sqrt(4x^2+1).
      {cmd_arcLen, "x^2,x,0,1", "-ln(sqrt(5)-2)/4+sqrt(5)/2"},
      {cmd_arcLen, "[cos(t),sin(t)],t,0,2*pi", "2*pi"},
      {cmd_arcLen, "x^2,2,0,1", "Too few arguments: "},
      {cmd_arcLen, "x^2,x,0", "Too few arguments: "},
      // The forward quotient, approximate; exact steps stay exact in the
      // expression before its approximation.
      {cmd_avgRC, "x^2,x", "((x+0.001)^2-x^2)*1000.0"},
      {cmd_avgRC, "x^2,x,1/2", "((x+0.5)^2-x^2)*2.0"},
      {cmd_avgRC, "5,x", "0.0"},
      {cmd_avgRC, "x^2", "Bad Argument Value"},
      // A zero step has no quotient.
      {cmd_avgRC, "x^2,x,0", "Bad Argument Value"},
      {cmd_avgRC, "x^2,x,0.0", "Bad Argument Value"},
  };
  for (const algebra_case& c : cases) EXPECT_EQ(calc_call(c.handler, c.args), c.expected) << c.args;
}

TEST(CalculatorAlgebra, IntIsTheFloorInTheCalculatorSyntax) {
  eval_context calculator;
  eval_context_syntax_mode(&calculator) = 3;
  EXPECT_EQ(calc_call(cmd_int, "7/2", &calculator), "3");
  EXPECT_EQ(calc_call(cmd_int, "-7/2", &calculator), "-4");
  EXPECT_EQ(calc_call(cmd_int, "x", &calculator), "floor(x)");
  // iPart is approximate there too.
  EXPECT_EQ(cmd_iPart(eval_parsed("7/2"), &calculator).type, _DOUBLE_);
}

TEST(CalculatorAlgebra, NumeratorDenominatorAndPrimality) {
  const std::vector<std::pair<const char*, const char*>> denominators = {
      {"3/4", "4"}, {"5", "1"}, {"(x+1)/(x^2-1)", "x-1"}, {"[1/2,3/4]", "[3,4]"}};
  for (const auto& c : denominators) EXPECT_EQ(calc_call(cmd_denom, c.first), c.second) << c.first;
  const std::vector<std::pair<const char*, const char*>> numerators = {
      {"3/4", "3"}, {"5", "5"}, {"(x+1)/(x^2-1)", "1"}, {"[1/2,3/4]", "[1,2]"}};
  for (const auto& c : numerators) EXPECT_EQ(calc_call(cmd_numer, c.first), c.second) << c.first;
  // An empty list has no first or last element.
  EXPECT_EQ(calc_call(cmd_denom, "[]"), "Bad Argument Value");
  EXPECT_EQ(calc_call(cmd_numer, "[]"), "Bad Argument Value");
  for (int n : {2, 7, 97, 7919}) {
    const gen truth = cmd_isprime(gen(n));
    EXPECT_EQ(text(truth), "true") << n;
    EXPECT_EQ(truth.subtype, SMALLINT_BOOLEAN) << n;
  }
  for (int n : {0, 1, 8, 91, 7917}) {
    const gen truth = cmd_isprime(gen(n));
    EXPECT_EQ(text(truth), "false") << n;
    EXPECT_EQ(truth.subtype, SMALLINT_BOOLEAN) << n;
  }
}

TEST(CalculatorAlgebra, PolyEvalIsHornersRuleElementwise) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"[1,0,-1],2", "3"},
      {"[1,0,-1],[2,3]", "[3,8]"},
      {"[1,0,-1],[[2,3],[4]]", "[[3,8],[15]]"},
      {"[2,-3,1],y", "(2*y-3)*y+1"},
      {"[1,0,-1]", "Bad Argument Value"},
      {"[1,0,-1],1,2", "Bad Argument Value"},
  };
  for (const auto& c : cases) EXPECT_EQ(calc_call(cmd_polyEval, c.first), c.second) << c.first;
}

TEST(CalculatorAlgebra, ComplexModeIsOnForTheCallAndBackAfterwards) {
  for (const bool before : {false, true}) {
    eval_context ctx;
    eval_context_set_complex_mode(before, &ctx);
    EXPECT_EQ(calc_call_quoted(cmd_cSolve, "x^2+1=0,x", &ctx), "[-i,i]");
    EXPECT_EQ(eval_context_complex_mode(&ctx), before);
    EXPECT_EQ(calc_call(cmd_cFactor, "x^2+4", &ctx), "(x+2*i)*(x-2*i)");
    EXPECT_EQ(eval_context_complex_mode(&ctx), before);
    EXPECT_EQ(calc_call(cmd_cpartfrac, "1/(x^2+1)", &ctx), "(i)/2/(x+i)+(-i)/2/(x-i)");
    EXPECT_EQ(eval_context_complex_mode(&ctx), before);
    // A failing call leaves the mode as it was too.
    EXPECT_EQ(calc_call_quoted(cmd_cSolve, "1,2,3,4,5", &ctx), "Bad Argument Value");
    EXPECT_EQ(eval_context_complex_mode(&ctx), before);
  }
  // Real mode still gives only the real roots.
  eval_context real;
  EXPECT_EQ(text(eval_parsed("solve(x^2+1=0,x)", &real)), "[]");
}

TEST(CalculatorAlgebra, FormatRestoresTheFloatFormat) {
  eval_context ctx;
  eval_context_float_format(&ctx) = "g5";
  EXPECT_EQ(calc_call(cmd_format, "1/3,\"f2\"", &ctx), "\"0.33\"");
  EXPECT_EQ(eval_context_float_format(&ctx), "g5");
  // An unreadable format raises while printing: the setting is back.
  EXPECT_EQ(calc_call(cmd_format, "1/3,\"zz\"", &ctx), "Bad Argument Value");
  EXPECT_EQ(eval_context_float_format(&ctx), "g5");
  eval_context_float_format(&ctx) = "";
  EXPECT_EQ(calc_call(cmd_format, "2/3,\"f4\"", &ctx), "\"0.6667\"");
  EXPECT_EQ(eval_context_float_format(&ctx), "");
}

TEST(CalculatorAlgebra, DeSolveSplitsAConjunctionIntoEquations) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"y'=y and y(0)=1,x,y", "[exp(x)]"},
      {"[y'=y,y(0)=1],x,y", "[exp(x)]"},
      {"y''+y=0 and y(0)=0 and y'(0)=1,x,y", "[sin(x)]"},
      {"y'=y,x,y", "c_0*exp(x)"},
  };
  for (const auto& c : cases) EXPECT_EQ(calc_call_quoted(cmd_deSolve, c.first), c.second) << c.first;
  EXPECT_EQ(error_text([] { cmd_deSolve(gen_from_vecteur(vecteur(), VECT_SEQUENCE), nullptr); }),
            "Bad Argument Value");
}

// Seeded random checks by value.

std::string algebra_integer_text(int n) { return n < 0 ? "(" + std::to_string(n) + ")" : std::to_string(n); }

TEST(CalculatorAlgebra, ArcLengthsAgreeWithNumericQuadrature) {
  std::mt19937 rng(2026);
  std::uniform_int_distribution<int> coefficient(-3, 3), bound(-2, 2);
  for (int round = 0; round < 6; ++round) {
    // The graph of c x^2 + d x over [a, a + w]: sqrt(1 + (2 c x + d)^2).
    const int c = coefficient(rng), d = coefficient(rng), a = bound(rng), w = 1 + round % 2;
    const std::string f = algebra_integer_text(c) + "*x^2+" + algebra_integer_text(d) + "*x";
    const std::string range = algebra_integer_text(a) + "," + algebra_integer_text(a + w);
    const double length = calc_number(cmd_arcLen, f + ",x," + range);
    const std::string speed = "sqrt(1+(2*" + algebra_integer_text(c) + "*x+" + algebra_integer_text(d) + ")^2)";
    const double quadrature = calc_number(cmd_nInt, speed + ",x," + range);
    EXPECT_NEAR(length, quadrature, 1e-9 * (1 + quadrature)) << f << " on " << range;
  }
  for (int round = 0; round < 4; ++round) {
    // A circle of radius r run over [0, s]: r s; a segment of direction
    // (p, q) over [0, 1]: its length.
    const int r = 1 + round, s = 1 + (round * 3) % 5, p = coefficient(rng), q = 1 + round;
    EXPECT_NEAR(calc_number(cmd_arcLen, "[" + algebra_integer_text(r) + "*cos(t)," + algebra_integer_text(r) + "*sin(t)],t,0," +
                                            algebra_integer_text(s)),
                r * s, 1e-10);
    EXPECT_NEAR(calc_number(cmd_arcLen, "[1+" + algebra_integer_text(p) + "*t,2-" + algebra_integer_text(q) + "*t],t,0,1"),
                std::hypot(p, q), 1e-10);
  }
  // The one of the docs: x^2 on [0, 1].
  EXPECT_NEAR(calc_number(cmd_arcLen, "x^2,x,0,1"), calc_number(cmd_nInt, "sqrt(4*x^2+1),x,0,1"), 1e-10);
}

TEST(CalculatorAlgebra, RandomValuesComputedTwoWays) {
  std::mt19937 rng(64);
  std::uniform_int_distribution<int> small(-9, 9), positive(1, 12);
  for (int round = 0; round < 8; ++round) {
    // polyEval of a coefficient list is the polynomial substituted.
    const int c0 = small(rng), c1 = small(rng), c2 = small(rng), c3 = small(rng), x = small(rng);
    const std::string list = "[" + std::to_string(c3) + "," + std::to_string(c2) + "," + std::to_string(c1) + "," +
                             std::to_string(c0) + "]";
    const std::string poly = algebra_integer_text(c3) + "*y^3+" + algebra_integer_text(c2) + "*y^2+" + algebra_integer_text(c1) + "*y+" +
                             algebra_integer_text(c0);
    EXPECT_EQ(calc_call(cmd_polyEval, list + "," + std::to_string(x)),
              text(eval_parsed("subst(" + poly + ",y=" + algebra_integer_text(x) + ")")))
        << list << " at " << x;
    // iPart(q) + fPart(q) = q, with 0 <= fPart(q) < 1.
    const std::string q = algebra_integer_text(small(rng)) + "/" + std::to_string(positive(rng));
    const gen whole = cmd_iPart(eval_parsed(q), nullptr);
    const gen rest = cmd_fPart(eval_parsed(q), nullptr);
    EXPECT_EQ(whole.type, _DOUBLE_) << q;
    EXPECT_EQ(whole.dbl, std::floor(whole.dbl)) << q;
    EXPECT_NEAR(whole.dbl + numeric_value(rest), numeric_value(eval_parsed(q)), 1e-12) << q;
    EXPECT_GE(numeric_value(rest), 0) << q;
    EXPECT_LT(numeric_value(rest), 1) << q;
    // numer/denom of a rational function give it back.
    const std::string r = "(x+" + algebra_integer_text(c0) + ")*(x-" + algebra_integer_text(c1) + ")/((x+" + algebra_integer_text(c0) +
                          ")*(x^2+" + std::to_string(positive(rng)) + "))";
    const gen e = eval_parsed(r);
    EXPECT_EQ(text(eval_parsed("normal((" + text(cmd_numer(e)) + ")/(" + text(cmd_denom(e)) + ")-(" + r + "))")), "0")
        << r;
    // avgRC is the forward quotient: at a point it is that of doubles.
    const int k = 2 * positive(rng);
    const double h = 1.0 / k;
    const std::string f = algebra_integer_text(c2) + "*x^3+" + algebra_integer_text(c1) + "*x";
    const auto fd = [&](double t) { return c2 * t * t * t + c1 * t; };
    const double quotient =
        numeric_value(eval_parsed("subst(" + text(cmd_avgRC(eval_parsed(f + ",x,1/" + std::to_string(k)), nullptr)) +
                                  ",x=" + algebra_integer_text(x) + ")"));
    EXPECT_NEAR(quotient, (fd(x + h) - fd(x)) / h, 1e-9 * (1 + std::fabs(quotient))) << f << " h=" << h;
    // logb(v, b) = ln(v)/ln(b): b^logb(v, b) = v.
    const int v = positive(rng), b = 2 + positive(rng);
    EXPECT_NEAR(std::pow(b, calc_number(cmd_logb, std::to_string(v) + "," + std::to_string(b))), v, 1e-10);
  }
}

TEST(CalculatorAlgebra, ComplexFactorsAndRootsPutBack) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> small(-4, 4), positive(1, 9);
  for (int round = 0; round < 6; ++round) {
    // (x - a)^2 + b has the roots a +- i sqrt(b).
    const int a = small(rng), b = positive(rng);
    const std::string p = "(x-" + algebra_integer_text(a) + ")^2+" + std::to_string(b);
    const gen factors = cmd_cFactor(eval_parsed(p), nullptr);
    EXPECT_EQ(text(eval_parsed("normal(expand(" + text(factors) + ")-(" + p + "))")), "0") << p << " = "
                                                                                          << text(factors);
    const gen roots = cmd_cSolve(parse(p + "=0,x"), nullptr);
    ASSERT_EQ(roots.type, _VECT) << p;
    ASSERT_EQ(roots.vect().size(), 2u) << p << ": " << text(roots);
    for (const gen& z : roots.vect())
      EXPECT_EQ(text(eval_parsed("normal(subst(" + p + ",x=" + text(z) + "))")), "0") << p << " at " << text(z);
  }
}

}  // namespace
}  // namespace zarn
