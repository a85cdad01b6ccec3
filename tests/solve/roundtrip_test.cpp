// Solutions computed one way and checked another: equations built from
// chosen solutions are solved and the solutions substituted back; linear
// systems are multiplied out; Groebner bases are recomputed from shuffled
// input; inequations are checked point by point; numeric roots are
// compared with known ones. Random inputs come from a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>

#include "arith/arith.h"
#include "calculus/expand.h"
#include "calculus/subst.h"
#include "elementary/command_table.h"
#include "elementary/exp_command.h"
#include "elementary/hyperbolic_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/tan_atan_commands.h"
#include "normal/normal.h"
#include "session/context.h"
#include "solve/groebner.h"
#include "solve/linsolve.h"
#include "solve/newton.h"
#include "solve/solve.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {
namespace {

gen normal_of(const gen& e) { return cmd_normal(e, nullptr); }

bool is_zero_by_normal(const gen& e) { return gen_is_exactly_zero(normal_of(e)); }

// Radicals are opaque to the normal form: e (free of other identifiers
// than a) is then checked numerically at a = 3/2.
bool vanishes(const gen& e, const gen& a) {
  if (is_zero_by_normal(e)) return true;
  return std::fabs(numeric_value(subst(e, a, ratio(3, 2), false, nullptr))) < 1e-9;
}

bool holds_value(const vecteur& sols, const gen& r, const gen& a) {
  for (const gen& s : sols)
    if (vanishes(gen_sub(s, r), a)) return true;
  return false;
}

bool holds_value(const vecteur& sols, const gen& r) { return holds_value(sols, r, gen(0)); }

// The solvers' assumptions are stored as in the programs: with no
// graphical front end to tell.
class solve_front_end : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = no_gui_flag;
    no_gui_flag = 1;
  }
  void TearDown() override { no_gui_flag = saved_; }

 private:
  int saved_ = 0;
};

bool holds_number(const vecteur& sols, double r) {
  for (const gen& s : sols)
    if (std::fabs(numeric_value(s) - r) < 1e-9) return true;
  return false;
}

TEST(SolveRoundTrip, PolynomialsWithParametersFromChosenRoots) {
  std::mt19937 rng(29);
  std::uniform_int_distribution<int> root(-9, 9);
  const gen a = var("a_seed");
  for (int trial = 0; trial < 12; ++trial) {
    const int r1 = root(rng), r2 = root(rng), r3 = root(rng);
    // (x - r1)(x - r2)(x - a)(x^2 - r3^2 a): integer, parametric and radical roots.
    const gen e = cmd_expand(product({sum({x(), gen(-r1)}), sum({x(), gen(-r2)}), gen_sub(x(), a),
                                      gen_sub(power(x(), gen(2)), gen_mul(gen(r3 * r3), a))}),
                             nullptr);
    const vecteur sols = solve_for_identifier(e, x(), 0, nullptr);
    for (const gen& s : sols) EXPECT_TRUE(vanishes(subst(e, x(), s, false, nullptr), a)) << text(e) << " at " << text(s);
    EXPECT_TRUE(holds_value(sols, gen(r1), a)) << text(e);
    EXPECT_TRUE(holds_value(sols, gen(r2), a)) << text(e);
    EXPECT_TRUE(holds_value(sols, a, a)) << text(e);
    if (r3 != 0) {
      EXPECT_TRUE(holds_value(sols, gen_mul(gen(std::abs(r3)), cmd_sqrt(a, nullptr)), a)) << text(e);
      EXPECT_TRUE(holds_value(sols, gen_mul(gen(-std::abs(r3)), cmd_sqrt(a, nullptr)), a)) << text(e);
    }
  }
}

TEST(SolveRoundTrip, InverseFunctionsGiveBackTheChosenSolution) {
  std::mt19937 rng(2929);
  std::uniform_int_distribution<int> small(1, 6);
  for (int trial = 0; trial < 8; ++trial) {
    const int r = small(rng), k = small(rng), c = small(rng);
    const gen rr(r), kk(k), cc(c);
    const vecteur equations = {
        // exp(k x + c) = exp(k r + c)
        gen_sub(cmd_exp(gen_add(gen_mul(kk, x()), cc), nullptr), cmd_exp(gen(k * r + c), nullptr)),
        // ln(x + c) = ln(r + c)
        gen_sub(cmd_ln(gen_add(x(), cc), nullptr), cmd_ln(gen(r + c), nullptr)),
        // sinh(x / k) = sinh(r / k)
        gen_sub(cmd_sinh(gen_div(x(), kk), nullptr), cmd_sinh(gen_div(rr, kk), nullptr)),
        // atan(x) = atan(r)
        gen_sub(cmd_atan(x(), nullptr), cmd_atan(rr, nullptr)),
        // (x + c)^3 = (r + c)^3 in real mode: one real cube root
        gen_sub(power(gen_add(x(), cc), gen(3)), gen((r + c) * (r + c) * (r + c)))};
    for (const gen& e : equations) {
      const vecteur sols = solve_for_identifier(e, x(), 0, nullptr);
      EXPECT_TRUE(holds_number(sols, r)) << text(e) << " gave " << text(sols);
      for (const gen& s : sols) EXPECT_NEAR(numeric_value(subst(e, x(), s, false, nullptr)), 0.0, 1e-9) << text(e);
    }
  }
}

TEST_F(solve_front_end, RadicalEquationsKeepOnlyTrueCandidates) {
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> small(1, 7);
  for (int trial = 0; trial < 8; ++trial) {
    // sqrt(x + c) = x - d with the solution r: r + c = m^2, d = r - m.
    const int m = small(rng), r = small(rng);
    const int c = m * m - r, d = r - m;
    const gen e = gen_sub(cmd_sqrt(gen_add(x(), gen(c)), nullptr), gen_sub(x(), gen(d)));
    const vecteur sols = solve_for_identifier(e, x(), 0, nullptr);
    EXPECT_TRUE(holds_value(sols, gen(r))) << text(e) << " gave " << text(sols);
    for (const gen& s : sols) EXPECT_NEAR(numeric_value(subst(e, x(), s, false, nullptr)), 0.0, 1e-9) << text(e);
  }
}

TEST(SolveRoundTrip, SystemsFromChosenSolutions) {
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> coefficient(-5, 5);
  const vecteur unknowns = {x(), y(), z()};
  for (int trial = 0; trial < 6; ++trial) {
    const vecteur chosen = {gen(coefficient(rng)), gen(coefficient(rng)), gen(coefficient(rng))};
    vecteur eqs;
    // Triangular with a non-zero diagonal: one solution.
    for (int i = 0; i < 3; ++i) {
      gen lhs(0), rhs(0);
      for (int j = 0; j < 3; ++j) {
        const int a = j == i ? 1 + std::abs(coefficient(rng)) : (j > i ? coefficient(rng) : 0);
        lhs = gen_add(lhs, gen_mul(gen(a), unknowns[j]));
        rhs = gen_add(rhs, gen_mul(gen(a), chosen[j]));
      }
      eqs.push_back(gen_sub(lhs, rhs));
    }
    const vecteur sols = solve_system(eqs, unknowns, false, nullptr);
    ASSERT_EQ(sols.size(), 1u) << text(eqs);
    EXPECT_EQ(text(sols.front()), text(list(chosen))) << text(eqs);
    // x^2 = chosen x^2 and y = x + 1: both signs of x, each with its y.
    const gen cx = gen_add(gen(std::abs(coefficient(rng))), gen(1));
    const vecteur quadratic = {gen_sub(power(x(), gen(2)), gen_mul(cx, cx)), gen_sub(y(), gen_add(x(), gen(1)))};
    const vecteur two = solve_system(quadratic, {x(), y()}, false, nullptr);
    ASSERT_EQ(two.size(), 2u) << text(quadratic);
    for (const gen& s : two)
      for (const gen& q : quadratic)
        EXPECT_TRUE(is_zero_by_normal(subst(q, list({x(), y()}), s, false, nullptr))) << text(s);
  }
}

TEST(LinsolveRoundTrip, SolutionsSatisfyTheSystem) {
  std::mt19937 rng(22);
  std::uniform_int_distribution<int> coefficient(-4, 4);
  const gen p = var("p_seed");
  for (int trial = 0; trial < 10; ++trial) {
    vecteur a;
    for (int i = 0; i < 3; ++i) {
      vecteur row;
      for (int j = 0; j < 3; ++j) row.push_back(gen(coefficient(rng)));
      a.push_back(list(row));
    }
    if (trial % 3 == 0) a[2] = gen_add(a[0], a[1]);  // singular: a free parameter
    // b = A x0 with a parameter in x0, so that the system is consistent.
    const vecteur x0 = {gen(coefficient(rng)), p, gen(coefficient(rng))};
    vecteur b;
    for (const gen& row : a) {
      gen s(0);
      for (int j = 0; j < 3; ++j) s = gen_add(s, gen_mul(row.vect()[j], x0[j]));
      b.push_back(s);
    }
    const vecteur sol = linsolve_core(a, b, nullptr);
    ASSERT_EQ(sol.size(), 3u) << text(list(a));
    // Random values of the free parameters C_0, C_1 and of p.
    for (int k = 0; k < 3; ++k) {
      const vecteur names = {gen_from_text("C_0", nullptr), gen_from_text("C_1", nullptr), gen_from_text("C_2", nullptr), p};
      const vecteur values = {gen(coefficient(rng)), gen(coefficient(rng)), gen(coefficient(rng)), gen(coefficient(rng))};
      for (std::size_t i = 0; i < a.size(); ++i) {
        gen s(0);
        for (int j = 0; j < 3; ++j) s = gen_add(s, gen_mul(a[i].vect()[j], sol[j]));
        EXPECT_TRUE(is_zero_by_normal(subst(gen_sub(s, b[i]), list(names), list(values), false, nullptr)))
            << text(list(a)) << " solution " << text(sol);
      }
    }
    // Equation form: the same system in named unknowns.
    vecteur eqs;
    for (std::size_t i = 0; i < a.size(); ++i) {
      gen s(0);
      for (int j = 0; j < 3; ++j) s = gen_add(s, gen_mul(a[i].vect()[j], list({x(), y(), z()}).vect()[j]));
      eqs.push_back(gen_sub(s, b[i]));
    }
    const gen named = linsolve_gen(list(eqs), list({x(), y(), z()}), nullptr);
    ASSERT_EQ(named.type, _VECT);
    for (const gen& eq : eqs)
      EXPECT_TRUE(is_zero_by_normal(subst(eq, list({x(), y(), z()}), named, false, nullptr))) << text(named);
  }
  // An inconsistent system has no solution in either form.
  EXPECT_TRUE(linsolve_core({list({gen(1), gen(1)}), list({gen(2), gen(2)})}, {gen(1), gen(3)}, nullptr).empty());
}

// A basis as a set of printed polynomials, each up to its sign.
std::set<std::string> basis_up_to_sign(const gen& basis) {
  std::set<std::string> out;
  for (const gen& p : basis.vect()) {
    const std::string a = text(normal_of(p)), b = text(normal_of(gen_neg(p)));
    out.insert(std::min(a, b));
  }
  return out;
}

TEST(GroebnerRoundTrip, ShuffledInputSameBasisAndCombinationsReduceToZero) {
  const vecteur polys = {parse("x^2+y^2-4"), parse("x*y-1"), parse("x-y+z"), parse("z^2-3*x")};
  const gen vars = list({x(), y(), z()});
  vecteur order = polys;
  std::mt19937 rng(7);
  const gen reference = cmd_gbasis(seq({list(polys), vars}), nullptr);
  ASSERT_EQ(reference.type, _VECT);
  for (int trial = 0; trial < 4; ++trial) {
    std::shuffle(order.begin(), order.end(), rng);
    const gen basis = cmd_gbasis(seq({list(order), vars}), nullptr);
    EXPECT_EQ(basis_up_to_sign(basis), basis_up_to_sign(reference)) << text(list(order));
  }
  std::uniform_int_distribution<int> coefficient(-3, 3);
  for (int trial = 0; trial < 5; ++trial) {
    // A combination of the inputs with polynomial multipliers.
    gen combination(0);
    for (const gen& p : polys)
      combination = gen_add(combination, gen_mul(gen_add(gen_mul(gen(coefficient(rng)), x()), gen(coefficient(rng))), p));
    combination = cmd_expand(combination, nullptr);
    EXPECT_EQ(text(cmd_greduce(seq({combination, reference, vars}), nullptr)), "0") << text(combination);
  }
  // The exact remainder: x^2 modulo x - 1 is 1, and a scaled divisor does
  // not scale the remainder.
  EXPECT_EQ(text(cmd_greduce(seq({parse("x^2"), list({parse("x-1")}), list({x()})}), nullptr)), "1");
  EXPECT_EQ(text(cmd_greduce(seq({parse("x^2+y"), list({parse("3*x-1")}), list({x(), y()})}), nullptr)), "y+1/9");
}

// Membership two ways: in_ideal against the remainder of greduce by the
// basis, over combinations of the generators (members) and the same plus a
// small polynomial (most of them not members).
TEST(GroebnerRoundTrip, InIdealAgreesWithTheReductionByTheBasis) {
  const vecteur polys = {parse("x^2-y"), parse("x*y-1")};
  const gen vars = list({x(), y()});
  const gen basis = cmd_gbasis(seq({list(polys), vars}), nullptr);
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coefficient(-3, 3);
  int members = 0, others = 0;
  for (int trial = 0; trial < 8; ++trial) {
    gen q(0);
    for (const gen& p : polys)
      q = gen_add(q, gen_mul(gen_add(gen_mul(gen(coefficient(rng)), y()), gen(coefficient(rng))), p));
    if (trial % 2 == 1) q = gen_add(q, gen_add(gen_mul(gen(coefficient(rng)), x()), gen(coefficient(rng))));
    q = cmd_expand(q, nullptr);
    const bool reduces_to_zero = text(cmd_greduce(seq({q, basis, vars}), nullptr)) == "0";
    const gen answer = cmd_in_ideal(seq({q, list(polys), vars}), nullptr);
    EXPECT_EQ(text(answer), reduces_to_zero ? "1" : "0") << text(q);
    ++(reduces_to_zero ? members : others);
  }
  EXPECT_GT(members, 0);
  EXPECT_GT(others, 0);
  // A list asks for each element; the unit ideal has the basis [1].
  EXPECT_EQ(text(cmd_in_ideal(seq({list({parse("x^3-1"), parse("x"), gen(0)}), list(polys), vars}), nullptr)),
            "[1,0,1]");
  EXPECT_EQ(text(cmd_gbasis(seq({list({x(), parse("x+1")}), list({x()})}), nullptr)), "[1]");
  EXPECT_EQ(text(cmd_gbasis(seq({list({parse("x^2-1"), parse("x*y-y+2"), y()}), vars}), nullptr)), "[1]");
}

TEST(InequationRoundTrip, ConditionsMatchTheSignAtRandomPoints) {
  std::mt19937 rng(105);
  std::uniform_int_distribution<int> root(-6, 6);
  std::uniform_int_distribution<int> point(-80, 80);
  const std::vector<std::pair<const function_ref*, int>> relations = {
      {&fn_less, -2}, {&fn_less_equal, -1}, {&fn_greater, 2}, {&fn_greater_equal, 1}};
  for (int trial = 0; trial < 12; ++trial) {
    const int r1 = root(rng), r2 = root(rng), r3 = root(rng);
    // A cubic over a linear denominator: zeros and a singular point.
    const gen e = gen_div(product({sum({x(), gen(-r1)}), sum({x(), gen(-r2)}), sum({x(), gen(-r3)})}),
                          sum({x(), gen(-(r1 + r2 + 1))}));
    const auto& rel = relations[static_cast<std::size_t>(trial) % relations.size()];
    const gen relation = gen_symbolic2(*rel.first, e, gen(0));
    const vecteur conditions = solve_inequation(relation, x(), rel.second, nullptr);
    int checked = 0;
    for (int k = 0; k < 20; ++k) {
      const gen t = gen_div(gen(point(rng)), gen(7));  // never an integer zero unless 7 divides
      const gen value = gen_eval(subst(relation, x(), t, false, nullptr), 1, nullptr);
      if (!gen_is_one(value) && !gen_is_exactly_zero(value)) continue;  // at the singular point
      bool inside = false;
      for (const gen& c : conditions) inside = inside || gen_is_one(gen_eval(subst(c, x(), t, false, nullptr), 1, nullptr));
      EXPECT_EQ(inside, gen_is_one(value)) << text(relation) << " at " << text(t) << ": " << text(conditions);
      ++checked;
    }
    EXPECT_GT(checked, 15) << text(relation);
  }
}

// Periodic inequations on x in [0, 2 pi]: the families of zeros and poles
// are expanded in the range, and the conditions hold exactly at the points
// of the range where the inequation holds (numerically, with the parts of
// the expression real). Without a bounded range the solver says it cannot
// cut the line.
TEST_F(solve_front_end, PeriodicInequationsOnABoundedRange) {
  eval_context ctx;
  eval_parsed("assume(x >= 0 and x <= 2*pi)", &ctx);
  const char* relations[] = {"sin(x) > cos(x)", "tan(x) >= 1", "1/cos(x) > 1", "sin(x)*cos(x) > 0",
                             "sqrt(sin(x)) < 1/2", "cos(2*x) <= sin(x)", "sin(x) >= 0"};
  for (const char* text_of_relation : relations) {
    const gen relation = eval_parsed(std::string("quote(") + text_of_relation + ")", &ctx);
    const gen answer = eval_parsed(std::string("solve(") + text_of_relation + ", x)", &ctx);
    ASSERT_EQ(answer.type, _VECT) << text_of_relation;
    const gen& lhs = relation.symb().argument.vect()[0];
    const gen& rhs = relation.symb().argument.vect()[1];
    for (int k = 1; k < 64; ++k) {
      const gen t = gen_div(gen_mul(gen(k), symbol_pi), gen(32));  // multiples of pi/32, poles among them
      const std::complex<double> l = complex_numeric_value(subst(lhs, x(), t, false, &ctx));
      const std::complex<double> r = complex_numeric_value(subst(rhs, x(), t, false, &ctx));
      const bool real = std::isfinite(l.real()) && std::isfinite(r.real()) && std::abs(l.imag()) < 1e-12 &&
                        std::abs(r.imag()) < 1e-12 && std::abs(l.real()) < 1e12;
      const double d = l.real() - r.real();
      const std::string op = relation.symb().operation.name();
      const bool equal = std::abs(d) < 1e-12;
      const bool truth = real && (op == "<" ? d < 0 && !equal
                                  : op == "<=" ? d < 0 || equal
                                  : op == ">" ? d > 0 && !equal
                                              : d > 0 || equal);
      bool inside = false;
      for (const gen& c : answer.vect()) {
        // A lone point is the equation x = c.
        if (gen_is_symbolic_of(c, fn_equal))
          inside = inside || is_zero_by_normal(gen_sub(t, c.symb().argument.vect()[1]));
        else
          inside = inside || gen_is_one(gen_eval(subst(c, x(), t, false, &ctx), 1, &ctx));
      }
      EXPECT_EQ(inside, truth) << text_of_relation << " at " << text(t) << ": " << text(answer);
    }
  }
  EXPECT_NE(error_text([] { eval_parsed("solve(sin(x) > cos(x), x)"); }).find("Unable to solve periodic inequations"),
            std::string::npos);
}

TEST(NumericRoundTrip, RootsLeaveSmallResidualsAndMatchKnownRoots) {
  // Known roots: 2.0945514815423265 of x^3-2x-5, cos(x) = x at
  // 0.7390851332151607, sqrt(1/2) on the diagonal of the unit circle.
  const gen cubic = parse("x^3-2*x-5");
  const double cubic_root = 2.0945514815423265;
  for (const char* input : {"newton(x^3-2*x-5,x=2)", "fsolve(x^3-2*x-5,x,2,secant_solver)",
                            "fsolve(x^3-2*x-5,x,2,steffenson_solver)", "fsolve(x^3-2*x-5,x=3)"}) {
    const gen r = gen_eval(parse(input), 1, nullptr);
    ASSERT_EQ(r.type, _DOUBLE_) << input << " gave " << text(r);
    EXPECT_LT(std::fabs(numeric_value(subst(cubic, x(), r, false, nullptr))), 1e-8) << input;
    EXPECT_NEAR(r.dbl, cubic_root, 1e-9) << input;
  }
  const gen bracket = gen_eval(parse("fsolve(cos(x)-x,x,0..1,brent_solver)"), 1, nullptr);
  ASSERT_EQ(bracket.type, _VECT);
  for (const gen& end : bracket.vect()) EXPECT_NEAR(numeric_value(end), 0.7390851332151607, 1e-8);
  for (const char* input : {"fsolve([x^2+y^2-1,x-y],[x,y],[1,0],hybrids_solver)",
                            "fsolve([x^2+y^2-1,x-y],[x,y],[1,0],hybridsj_solver)",
                            "fsolve([x^2+y^2-1,x-y],[x,y],[1,1])", "newton([x^2+y^2-1,x-y],[x,y],[1,1])"}) {
    const gen r = gen_eval(parse(input), 1, nullptr);
    ASSERT_EQ(r.type, _VECT) << input << " gave " << text(r);
    for (const gen& c : r.vect()) EXPECT_NEAR(numeric_value(c), std::sqrt(0.5), 1e-8) << input;
  }
  // Newton from random starts still lands on a root.
  const gen r = newton_solve(parse("x^2-2"), x(), symbol_undef, newton_default_iterations, 1e-10, 1e-12, nullptr);
  EXPECT_NEAR(std::fabs(numeric_value(r)), std::sqrt(2.0), 1e-9);
}

TEST(ModularRoundTrip, LargePrimeFactorisationMatchesTheResidueSearch) {
  // 65537 is prime and above the residue search's limit: the roots come
  // from the factorisation modulo p; here they are checked one by one.
  const std::int64_t p = 65537;
  const gen e = gen_add(parse("x^3+3*x"), modular(gen(65532), gen(static_cast<int>(p))));  // x^3 + 3x - 5
  std::vector<std::int64_t> expected;
  for (std::int64_t i = 0; i < p; ++i)
    if (((i * i % p) * i + 3 * i - 5 + 2 * p) % p == 0) expected.push_back(i);
  const vecteur sols = solve_for_identifier(e, x(), 0, nullptr);
  ASSERT_EQ(sols.size(), expected.size()) << text(sols);
  for (std::size_t k = 0; k < sols.size(); ++k) EXPECT_EQ(text(sols[k]), std::to_string(expected[k]));
  // Below the limit the search itself runs.
  EXPECT_EQ(text(solve_for_identifier(gen_sub(power(x(), gen(2)), modular(gen(1), gen(7))), x(), 0, nullptr)), "[1,6]");
  EXPECT_EQ(error_text([] { solve_for_identifier(gen_sub(x(), modular(gen(1), gen(70000))), x(), 0, nullptr); }),
            "Modular equation with modulo too large Error: Invalid dimension");
}

TEST_F(solve_front_end, SettingsAndRadicalUnknownsRestored) {
  eval_context ctx;
  eval_context_set_complex_mode(true, &ctx);
  const gen split = gen_eval(parse("solve(re(x)+2*im(x)=1,x)"), 1, &ctx);
  EXPECT_EQ(split.type, _VECT);
  EXPECT_TRUE(eval_context_complex_mode(&ctx));
  EXPECT_FALSE(eval_context_complex_variables(&ctx));
  eval_context_set_complex_mode(false, &ctx);
  // A user's c__0 keeps its value; the unknown used instead keeps nothing.
  gen_eval(parse("c__0:=7"), 1, &ctx);
  EXPECT_EQ(gen_print(gen_eval(parse("solve(sqrt(x+1)=x-1,x)"), 1, &ctx), &ctx), "[3]");
  EXPECT_EQ(gen_print(gen_eval(parse("c__0"), 1, &ctx), &ctx), "7");
  EXPECT_EQ(gen_print(gen_eval(parse("c__1"), 1, &ctx), &ctx), "c__1");
  gen_eval(parse("purge(c__0)"), 1, &ctx);
  // A double root is kept in real mode when the solver meets it unfactored.
  vecteur roots;
  solve_polynomial_append(parse("x^2-2*x+1"), x(), roots, 0, nullptr);
  EXPECT_EQ(text(roots), "[1,1]");
}

}  // namespace
}  // namespace zarn
