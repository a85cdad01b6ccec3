// The pieces of the Risch integrator on small towers: the derivation,
// Hermite reduction, the Rothstein-Trager resultant, the polynomial part,
// Risch differential equations and the remainder contract of the entry.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "arith/arith.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "integration/risch.h"
#include "integration/risch_internal.h"
#include "normal/normal.h"
#include "poly/poly_first_var.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace risch_checks {

// A tower with its variable list and derivative list.
struct tower_fixture {
  vecteur tower, L, derivatives;
  explicit tower_fixture(const std::string& kernels) {
    tower = eval_parsed(kernels).vect();
    risch_variables(tower, vecteur{}, x(), L, derivatives, nullptr);
  }
  polynome poly(const std::string& e) const {
    polynome n, d;
    risch_to_fraction(eval_parsed(e), L, n, d, nullptr);
    return n;
  }
  gen expr(const polynome& p) const { return risch_expr(p, L, nullptr); }
};

bool same(const gen& a, const std::string& b) {
  return gen_is_zero(normal_core(gen_sub(a, eval_parsed(b)), true, nullptr));
}

TEST(Risch, DerivationOfTheTower) {
  const tower_fixture tx("[x]");
  polynome n, d;
  risch_diff_polynome(tx.poly("x^3"), tx.derivatives, n, d);
  EXPECT_TRUE(same(gen_div(tx.expr(n), tx.expr(d)), "3*x^2"));
  risch_diff_polynome(tx.poly("7"), tx.derivatives, n, d);
  EXPECT_TRUE(n.coord.empty());
  EXPECT_TRUE(polynome_is_one(d));

  const tower_fixture te("[exp(x), x]");
  risch_diff_polynome(te.poly("exp(x)^2*x"), te.derivatives, n, d);
  EXPECT_TRUE(same(gen_div(te.expr(n), te.expr(d)), "2*x*exp(x)^2+exp(x)^2"));

  // ln(x)' = 1/x: a fraction.
  const tower_fixture tl("[ln(x), x]");
  risch_diff_polynome(tl.poly("ln(x)^2"), tl.derivatives, n, d);
  EXPECT_TRUE(same(gen_div(tl.expr(n), tl.expr(d)), "2*ln(x)/x"));

  // A polynomial of fewer variables than the tower is a caller's fault.
  EXPECT_THROW(risch_diff_polynome(polynome(1), te.derivatives, n, d), std::runtime_error);
}

TEST(Risch, HermiteReductionAndResultant) {
  const tower_fixture tx("[x]");
  const polynome X = tx.poly("x");
  gen rational(0);
  // 1/x^2 = (-1/x)' and nothing left.
  const partial_fraction_term t(tx.poly("1"), tx.poly("x^2"), X, 2);
  const partial_fraction_term r = hermite_reduce(t, tx.derivatives, tx.L, rational, nullptr);
  EXPECT_TRUE(same(rational, "-1/x"));
  EXPECT_TRUE(r.num.coord.empty());
  EXPECT_EQ(r.mult, 1);

  // Multiplicity 1: unchanged, no rational part.
  gen none(0);
  const partial_fraction_term s(tx.poly("1"), X, X, 1);
  const partial_fraction_term u = hermite_reduce(s, tx.derivatives, tx.L, none, nullptr);
  EXPECT_TRUE(gen_is_zero(none));
  EXPECT_TRUE(polynome_equal(u.num, s.num));
  EXPECT_THROW(hermite_reduce(partial_fraction_term(X, X, X, 0), tx.derivatives, tx.L, none, nullptr),
               std::runtime_error);

  // (2x+1)/(x^2+x)^3 in the tower [exp(x), x] as a term in exp(x):
  // rational part plus the reduced term differentiate back.
  const tower_fixture te("[exp(x), x]");
  const polynome V = te.poly("exp(x)+x");
  const partial_fraction_term w(te.poly("exp(x)"), te.poly("(exp(x)+x)^3"), V, 3);
  gen R(0);
  const partial_fraction_term w1 = hermite_reduce(w, te.derivatives, te.L, R, nullptr);
  EXPECT_EQ(w1.mult, 1);
  const gen back = gen_add(derive_wrt_identifier(R, x(), nullptr), gen_div(te.expr(w1.num), te.expr(w1.den)));
  EXPECT_TRUE(same(back, "exp(x)/(exp(x)+x)^3"));

  // 1/x: the resultant 1 - t (up to sign), whose root 1 is the
  // coefficient of ln(x).
  polynome q;
  const polynome Rt = risch_resultant(tx.poly("1"), X, tx.derivatives, q);
  ASSERT_EQ(polynome_first_degree(Rt), 1);
  const gen root = gen_neg(gen_div(polynome_constant_coeff(Rt), polynome_lcoeff(Rt)));
  EXPECT_TRUE(gen_equal(root, gen(1)));
}

TEST(Risch, PolynomialPartAndDifferentialEquations) {
  gen result, c, rem;
  ASSERT_TRUE(risch_integrate_polynomial_part(vecteur{gen(3), gen(0), gen(1)}, 0, x(), vecteur{x()}, gen(0), result,
                                              c, rem, nullptr));
  EXPECT_TRUE(same(result, "x^3+x"));

  // y' + y = x: y = x - 1.
  gen y;
  ASSERT_TRUE(risch_de(gen(1), x(), x(), vecteur{x()}, y, true, nullptr));
  EXPECT_TRUE(same(y, "x-1"));
  // y' - y = 1: y = -1.
  ASSERT_TRUE(risch_de(gen(-1), gen(1), x(), vecteur{x()}, y, true, nullptr));
  EXPECT_TRUE(same(y, "-1"));
  // y' + 2xy = 1 has no rational solution (exp(x^2) has no elementary
  // antiderivative).
  EXPECT_FALSE(risch_de(eval_parsed("2*x"), gen(1), x(), vecteur{x()}, y, true, nullptr));
  // y' + y = (x - 1)/x^2: y = 1/x, a denominator bounded from g.
  ASSERT_TRUE(risch_de(gen(1), eval_parsed("(x-1)/x^2"), x(), vecteur{x()}, y, false, nullptr));
  EXPECT_TRUE(same(y, "1/x"));
  // Over the tower [ln(x), x]: y' + y/x = 2*ln(x) + 1 (y = x*ln(x)),
  // checked by substitution rather than by form.
  const vecteur tl = eval_parsed("[ln(x), x]").vect();
  const gen g = eval_parsed("2*ln(x)+1");
  ASSERT_TRUE(risch_de(eval_parsed("1/x"), g, x(), tl, y, false, nullptr));
  EXPECT_TRUE(same(gen_add(derive_wrt_identifier(y, x(), nullptr), gen_div(y, x())), "2*ln(x)+1"));
}

TEST(Risch, EntryKeepsTheRemainderContract) {
  gen rem(0);
  // Free of x: e*x, remainder untouched.
  EXPECT_TRUE(same(risch_integrate(eval_parsed("3*a"), x(), rem, nullptr), "3*a*x"));
  EXPECT_TRUE(gen_is_zero(rem));
  // A kernel other than x, exp and ln: everything in the remainder.
  for (const char* f : {"sqrt(x)", "f(x)"}) {
    gen r(0);
    const gen e = eval_parsed(f);
    EXPECT_TRUE(gen_is_zero(risch_integrate(e, x(), r, nullptr))) << f;
    EXPECT_TRUE(gen_equal(r, e)) << f;
  }
  // Nothing integrated: the whole integrand is the remainder.
  gen r2(0);
  EXPECT_TRUE(gen_is_zero(risch_integrate(eval_parsed("exp(x^2)"), x(), r2, nullptr)));
  EXPECT_TRUE(gen_equal(r2, eval_parsed("exp(x^2)")));
  // Part integrated: F' + remainder = f.
  gen r3(0);
  const gen f = eval_parsed("exp(x)*ln(x)+1/x");
  const gen F = risch_integrate(f, x(), r3, nullptr);
  EXPECT_FALSE(gen_is_zero(r3));
  EXPECT_TRUE(gen_is_zero(normal_core(gen_sub(gen_add(derive_wrt_identifier(F, x(), nullptr), r3), f), true, nullptr)));
}

// exp(x)^k terms whose logarithms have a polynomial part in exp(x): the
// correction goes to the constant term, so the result differentiates back.
TEST(Risch, LogarithmCorrectionGoesToTheConstantTerm) {
  for (const char* f : {"exp(x)/(exp(x)+1)", "(2*exp(x)^2+exp(x))/(exp(x)^2+exp(x)+1)", "exp(2*x)/(exp(x)+2)+exp(x)"}) {
    gen r(0);
    const gen e = eval_parsed(f);
    const gen F = risch_integrate(e, x(), r, nullptr);
    ASSERT_TRUE(gen_is_zero(r)) << f << " left " << text(r);
    const gen difference = gen_sub(derive_wrt_identifier(F, x(), nullptr), e);
    for (double t : {0.3, 1.1, 2.5})
      EXPECT_NEAR(numeric_value(subst(difference, x(), gen(t), false, nullptr)), 0.0, 1e-9) << f << ": " << text(F);
  }
}

}  // namespace risch_checks
}  // namespace zarn
