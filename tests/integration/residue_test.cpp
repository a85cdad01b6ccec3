// Residues and the definite integrals by residues, each computed a second
// way: residues of rational functions against the coefficients of 1/(x-a)
// in their partial fractions, definite integrals against Romberg
// quadrature, over integrands drawn from a fixed seed. Also the internal
// tests the integrals choose their method by (parity, integrand kind) and
// the log line of a real pole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/contains.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "integration/commands.h"
#include "integration/definite_residues.h"
#include "integration/residue.h"
#include "integration/residue_integrand.h"
#include "normal/normal.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {
namespace {

std::string str_of(long v) { return std::to_string(v); }

// The summands of a sum node (the value itself for anything else).
vecteur summands(const gen& e) {
  if (e.type == _SYMB && e.symb().operation == fn_plus && e.symb().argument.type == _VECT)
    return e.symb().argument.vect();
  return vecteur{e};
}

// The coefficient of 1/(x - a) in the partial fractions of f.
gen partfrac_coefficient(const gen& f, const gen& a) {
  gen c(0);
  for (const gen& term : summands(eval_parsed("partfrac(" + text(f) + ",x)"))) {
    const gen t = cmd_ratnormal(gen_mul(term, gen_sub(x(), a)));
    if (!gen_contains(t, x())) c = gen_add(c, t);
  }
  return cmd_ratnormal(c);
}

TEST(Residue, RationalFunctionsAgreeWithPartialFractions) {
  std::mt19937 random(3101);
  std::uniform_int_distribution<int> root(-4, 4), coefficient(-5, 5), multiplicity(1, 3);
  for (int round = 0; round < 12; ++round) {
    // Two or three distinct integer poles with multiplicities, a numerator
    // of degree up to 3 (so some functions have a polynomial part).
    std::vector<int> poles;
    while (poles.size() < static_cast<std::size_t>(2 + round % 2)) {
      const int r = root(random);
      if (std::find(poles.begin(), poles.end(), r) == poles.end()) poles.push_back(r);
    }
    std::string den = "1";
    for (int p : poles) den += "*(x-(" + str_of(p) + "))^" + str_of(multiplicity(random));
    std::string num = str_of(coefficient(random) == 0 ? 1 : coefficient(random));
    for (int k = 1; k <= round % 4; ++k) num += "+(" + str_of(coefficient(random)) + ")*x^" + str_of(k);
    const gen f = eval_parsed("(" + num + ")/(" + den + ")");
    for (int p : poles) {
      const gen expected = partfrac_coefficient(f, gen(p));
      const gen residue = residue_at(f, x(), gen(p), nullptr);
      EXPECT_TRUE(gen_is_zero(cmd_ratnormal(gen_sub(residue, expected))))
          << text(f) << " at " << p << ": " << text(residue) << " against " << text(expected);
    }
  }
}

TEST(Residue, ComplexPolesOfAQuadraticFactor) {
  // 1/(x^2+1) = i/2 (1/(x+i) - 1/(x-i)): the residue at i is -i/2.
  EXPECT_EQ(text(cmd_ratnormal(residue_at(eval_parsed("1/(x^2+1)"), x(), imaginary_unit, nullptr))), "(-i)/2");
  const vecteur points = singular_points_distinct(eval_parsed("1/(x^2+1)^2"), x(), nullptr);
  EXPECT_EQ(points.size(), 2u) << text(points);
}

TEST(Residue, BadCallsRaise) {
  EXPECT_NE(error_text([] { residue_at(gen(1), gen(2), gen(0), nullptr); }).find("Bad Argument Value"),
            std::string::npos);
  EXPECT_NE(error_text([] { singular_points_distinct(gen(1), gen(2), nullptr); }).find("Bad Argument Type"),
            std::string::npos);
}

TEST(ResidueIntegrand, Parity) {
  struct row {
    const char* e;
    int parity;
  };
  const row rows[] = {{"x^3/(1+x^2)", 2}, {"cos(x)/(1+x^2)", 1}, {"exp(x)", 0}, {"y^2+1", 1}, {"sin(x)^3", 2}};
  for (const row& r : rows) EXPECT_EQ(parity_test(eval_parsed(r.e), x(), nullptr), r.parity) << r.e;
}

TEST(ResidueIntegrand, Kinds) {
  struct row {
    const char* e;
    int kind;
    const char* a;  // the coefficient found, or "" when not checked
  };
  const row rows[] = {
      {"1/(1+x^2)", 2, ""},          {"exp(i*x)/(1+x^2)", 3, "1"},  {"exp(2*x)/(1+x^2)", 4, "2"},
      {"ln(x)/(1+x^2)", 5, "1/(x^2+1)"}, {"sin(x)*cos(x)/(1+x^2)", 3, "1"}, {"sin(x)*cos(2*x)", 0, ""},
      {"sin(i*x)", 0, ""},           {"y+1", 0, ""},                {"3", 2, ""},
  };
  for (const row& r : rows) {
    gen a, b, k;
    const gen e = eval_parsed(r.e);
    EXPECT_EQ(residue_integrand_kind(e, x(), a, b, k, nullptr), r.kind) << r.e;
    if (*r.a) { EXPECT_EQ(text(cmd_ratnormal(a)), r.a) << r.e; }
  }
  gen a, b, k;
  EXPECT_EQ(residue_integrand_kind(eval_parsed("[1/(1+x^2), x]"), x(), a, b, k, nullptr), 1);
  EXPECT_EQ(residue_integrand_kind(eval_parsed("[1/(1+x^2), y+1]"), x(), a, b, k, nullptr), 0);
}

TEST(DefiniteByResidues, RealPoleIsLoggedAndDeclined) {
  std::ostringstream log;
  eval_context ctx;
  eval_context_set_log_stream(&log, &ctx);
  gen result;
  EXPECT_FALSE(definite_integral_by_residues(eval_parsed("1/x^2"), x(), eval_parsed("-infinity"),
                                             eval_parsed("+infinity"), result, &ctx));
  EXPECT_EQ(log.str(), "Warning: pole at 0\n");
}

TEST(DefiniteByResidues, UndecidablePoleSideDeclines) {
  // The poles of 1/(x^2+a^2) are +-i a: with a unknown neither side of the
  // axis can be told, so the method declines instead of guessing.
  gen result;
  EXPECT_FALSE(definite_integral_by_residues(eval_parsed("1/(x^2+a^2)"), x(), eval_parsed("-infinity"),
                                             eval_parsed("+infinity"), result, nullptr));
}

TEST(DefiniteByResidues, UnsignedInfinityBoundDeclines) {
  gen result;
  EXPECT_FALSE(definite_integral_by_residues(eval_parsed("1/(1+x^2)"), x(), gen(0), symbol_infinity, result, nullptr));
}

// Every integral in the table is answered by residues and agrees with
// Romberg quadrature to 1e-8. Exponentially decaying integrands are
// integrated numerically over [-40, 40] (the tails are below 1e-15).
TEST(DefiniteByResidues, AgreeWithRomberg) {
  struct row {
    std::string e, a, b;
    std::string numeric_a, numeric_b;  // the bounds given to Romberg when not a and b
  };
  std::vector<row> rows;
  std::mt19937 random(3122);
  std::uniform_int_distribution<int> small(1, 4), numerator(-3, 3);
  for (int round = 0; round < 4; ++round) {
    const std::string p = str_of(small(random)), q = str_of(small(random) + 4);
    // Rational: (n1 x^2 + n0)/((x^2+p)(x^2+q)), distinct quadratic factors.
    rows.push_back({"(" + str_of(numerator(random)) + "*x^2+" + str_of(small(random)) + ")/((x^2+" + p +
                        ")*(x^2+" + q + "))",
                    "-infinity", "+infinity", "", ""});
    // Periodic: 1/(c + cos(x)), 1/(c + sin(2 x)) over whole periods.
    rows.push_back({"1/(" + q + "+cos(x))", "0", "2*pi", "", ""});
    rows.push_back({"1/(" + q + "+sin(2*x))", "-pi", "pi", "", ""});
    // Even rational on a half-line.
    rows.push_back({"1/((x^2+" + p + ")*(x^2+" + q + "))", "0", "+infinity", "", ""});
    // Exponential with real growth: the strip between the line and its
    // shift by the imaginary period.
    rows.push_back({"exp(" + p + "*x)/(1+exp(" + str_of(2 * std::stoi(p)) + "*x))", "-infinity", "+infinity",
                    "-40", "40"});
  }
  rows.push_back({"exp(x)/(1+exp(x))^2", "-infinity", "+infinity", "-40", "40"});
  rows.push_back({"x*exp(x)/(1+exp(x))^3", "-infinity", "+infinity", "-40", "40"});
  rows.push_back({"sin(x)^3*cos(x)", "-2", "2", "", ""});
  for (const row& r : rows) {
    gen result;
    const gen a = eval_parsed(r.a), b = eval_parsed(r.b);
    ASSERT_TRUE(definite_integral_by_residues(eval_parsed(r.e), x(), a, b, result, nullptr)) << r.e;
    const double by_residues = numeric_value(result);
    const gen na = r.numeric_a.empty() ? a : eval_parsed(r.numeric_a);
    const gen nb = r.numeric_b.empty() ? b : eval_parsed(r.numeric_b);
    // A tolerance of 1e-12 and up to 20 halvings: the default stops short
    // of 1e-8 on the narrow peaks of the exponential rows.
    const double numeric =
        numeric_value(cmd_romberg(seq({eval_parsed(r.e), x(), na, nb, eval_parsed("1e-12"), gen(20)}), nullptr));
    EXPECT_NEAR(by_residues, numeric, 1e-8 * (1 + std::fabs(numeric)))
        << r.e << " over [" << r.a << ", " << r.b << "]: " << text(result);
  }
}

// Oscillating integrands and logarithms over the whole line decay too
// slowly for quadrature to reach 1e-8: their residue sums are checked
// against the classical closed forms instead.
TEST(DefiniteByResidues, AgreeWithClosedForms) {
  struct row {
    std::string e, expected;
  };
  std::vector<row> rows;
  for (int k = 1; k <= 3; ++k)
    for (int p = 1; p <= 4; ++p) {
      // cos(k x)/(x^2+p) -> pi exp(-k sqrt(p))/sqrt(p); x sin(k x)/(x^2+p) -> pi exp(-k sqrt(p)).
      const std::string K = str_of(k), P = str_of(p);
      rows.push_back({"cos(" + K + "*x)/(x^2+" + P + ")", "pi*exp(-" + K + "*sqrt(" + P + "))/sqrt(" + P + ")"});
      rows.push_back({"x*sin(" + K + "*x)/(x^2+" + P + ")", "pi*exp(-" + K + "*sqrt(" + P + "))"});
    }
  // ln(x^2+a^2)/(x^2+1) -> 2 pi ln(1+a); sin(k x)/x -> pi.
  for (int a = 1; a <= 3; ++a)
    rows.push_back({"ln(x^2+" + str_of(a * a) + ")/(x^2+1)", "2*pi*ln(" + str_of(1 + a) + ")"});
  for (int k = 1; k <= 3; ++k) rows.push_back({"sin(" + str_of(k) + "*x)/x", "pi"});
  for (int a = 1; a <= 3; ++a) {
    const std::string A = str_of(a), A2 = str_of(a * a);
    // A pole of A on the axis weighs pi i: ln(1+a^2 x^2)/x^2 -> 2 pi a.
    rows.push_back({"ln(1+" + A2 + "*x^2)/x^2", "2*pi*" + A});
    // A real zero of K counts: ln((x-a)^2)/(1+x^2) -> pi ln(1+a^2).
    rows.push_back({"ln((x-" + A + ")^2)/(1+x^2)", "pi*ln(1+" + A2 + ")"});
    // Multiplicities count: ln((x^2+a^2)^2)/(x^2+1) -> 4 pi ln(1+a).
    rows.push_back({"ln((x^2+" + A2 + ")^2)/(x^2+1)", "4*pi*ln(1+" + A + ")"});
    // A pole of K: ln((x^2+1)/(x^2+(a+1)^2))/(x^2+1) -> 2 pi ln(2/(a+2)).
    rows.push_back({"ln((x^2+1)/(x^2+" + str_of((a + 1) * (a + 1)) + "))/(x^2+1)", "2*pi*ln(2/" + str_of(a + 2) + ")"});
  }
  for (const row& r : rows) {
    gen result;
    ASSERT_TRUE(definite_integral_by_residues(eval_parsed(r.e), x(), eval_parsed("-infinity"),
                                              eval_parsed("+infinity"), result, nullptr))
        << r.e;
    const double expected = numeric_value(eval_parsed(r.expected));
    EXPECT_NEAR(numeric_value(result), expected, 1e-10 * (1 + std::fabs(expected))) << r.e << ": " << text(result);
  }
}

// Logarithms the contour method cannot take decline, so that the
// antiderivative answers: a divergent integrand (a pole of A where A ln K
// is unbounded), an A that does not decrease like 1/x^2 (the logarithms of
// the factors of K are then not integrable one by one), a K that changes
// sign on the line.
TEST(DefiniteByResidues, LogarithmsOutsideTheContourMethodDecline) {
  for (const char* e : {"ln(x^2+4)/x^2", "ln(1+x^2)/x^3", "ln(1+x^2)/(x-1)^2", "ln((x^2+1)/(x^2+4))",
                        "ln(1+4/x^2)", "ln(x^2-1)/(x^2+1)"}) {
    gen result;
    EXPECT_FALSE(definite_integral_by_residues(eval_parsed(e), x(), eval_parsed("-infinity"),
                                               eval_parsed("+infinity"), result, nullptr))
        << e << ": " << text(result);
  }
}

}  // namespace
}  // namespace zarn
