// Gcds of sparse polynomials: the entry, the heuristic gcd and its easy
// exits, the modular and pseudo-remainder gcds, and checks that compute
// the gcd two ways.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>
#include <vector>

#include "arith/modular.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_gcd_modular.h"
#include "poly/poly_modular.h"
#include "session/context.h"
#include "poly_test_util.h"

namespace zarn {
namespace {

TEST(GcdEntry, ZeroEqualAndConstantOperands) {
  const polynome p = poly_of("x^2*y-3*y+1", 2);
  EXPECT_TRUE(same_up_to_sign(polynome_gcd(p, p), p));
  EXPECT_TRUE(same_poly(polynome_gcd(polynome(2), p), p));
  EXPECT_TRUE(same_poly(polynome_gcd(p, polynome(2)), p));
  EXPECT_TRUE(same_poly(polynome_gcd(poly_of("6", 0), poly_of("4", 0)), poly_of("2", 0)));
  EXPECT_TRUE(same_up_to_sign(polynome_gcd(poly_of("6*x+6", 1), poly_of("4*x^2-4", 1)), poly_of("2*x+2", 1)));
}

TEST(GcdEntry, VariablesFoundInOneOperandOnly) {
  polynome g;
  ASSERT_TRUE(polynome_gcd_separate_vars(poly_of("x+1", 2), poly_of("y+2", 2), g));
  EXPECT_TRUE(same_poly(g, poly_of("1", 2)));
  // x is absent from q: p's coefficients over x, gcd with q.
  ASSERT_TRUE(polynome_gcd_separate_vars(poly_of("(y+1)*x^2+y+1", 2), poly_of("y^2-1", 2), g));
  EXPECT_TRUE(same_up_to_sign(g, poly_of("y+1", 2)));
  EXPECT_FALSE(polynome_gcd_separate_vars(poly_of("x+y", 2), poly_of("x*y+1", 2), g));
  // The entry gives the same through this shortcut.
  EXPECT_TRUE(same_up_to_sign(polynome_gcd(poly_of("(y+1)*(z+x)", 3), poly_of("(y+1)*(y-2)", 3)), poly_of("y+1", 3)));
}

TEST(GcdEntry, ContentsInTheFirstVariable) {
  EXPECT_TRUE(same_up_to_sign(polynome_lgcd(poly_of("2*x*y+4*x+y+2", 2)), poly_of("y+2", 2)));
  EXPECT_TRUE(same_poly(polynome_lgcd(poly_of("x^2+y", 2)), poly_of("1", 2)));
  EXPECT_TRUE(same_poly(polynome_lgcd(polynome(2)), poly_of("1", 2)));
  polynome g(2);
  polynome_lgcd_pair(poly_of("(y+1)*x+y^2-1", 2), poly_of("(y+1)^2*x^3", 2), g);
  EXPECT_TRUE(same_up_to_sign(g, poly_of("y+1", 2)));
}

// Four variables and more: a common factor free of the main variable (a
// part of both contents in it) belongs to the gcd. The EZ route was told
// that its operands were primitive in the main variable and lost it:
// gcd((x+y+z+1)^2*(x+z+t+1)^2, its derivative in x) gave x+y+z+1, and
// factor looped on the square-free split that trusted that gcd.
TEST(GcdEntry, ContentsInTheMainVariableOfFourVariables) {
  const struct {
    const char *a, *b, *gcd;
    int dim;
  } rows[] = {
      {"(x+y+z+1)^2*(x+z+t+1)^2", "(x+y+z+1)*(x+z+t+1)*(2*x+y+2*z+t+2)", "(x+y+z+1)*(x+z+t+1)", 4},
      {"(y+z+t+1)^3*(x+y+t)", "(y+z+t+1)*(x+2*y+z+t+3)^2", "y+z+t+1", 4},
      {"(x+y+z+1)^2*(x+z+t+u)^2", "(x+y+z+1)*(x+z+t+u)*(x+y+t+u+2)", "(x+y+z+1)*(x+z+t+u)", 5},
  };
  for (const auto& r : rows) {
    const polynome a = poly_of(r.a, r.dim), b = poly_of(r.b, r.dim), want = poly_of(r.gcd, r.dim);
    // Every variable first in turn: the entry picks its own main variable.
    for (int v = 0; v < r.dim; ++v) {
      index_t perm(static_cast<std::size_t>(r.dim));
      for (int k = 0; k < r.dim; ++k) perm[static_cast<std::size_t>(k)] = k;
      std::swap(perm[0], perm[static_cast<std::size_t>(v)]);
      polynome A = a, B = b, W = want;
      polynome_reorder(A, perm);
      polynome_reorder(B, perm);
      polynome_reorder(W, perm);
      EXPECT_TRUE(same_up_to_sign(polynome_gcd(A, B), W)) << r.a << " , " << r.b << " variable " << v << ": "
                                                          << ptext(polynome_gcd(A, B));
    }
  }
}

TEST(GcdEntry, SimplifyDividesBothByTheGcd) {
  polynome a = poly_of("x^2-y^2", 2), b = poly_of("x^2+2*x*y+y^2", 2), g;
  polynome_simplify_into(a, b, g);
  EXPECT_TRUE(same_poly(g, poly_of("x+y", 2)));
  EXPECT_TRUE(same_poly(a, poly_of("x-y", 2)));
  EXPECT_TRUE(same_poly(b, poly_of("x+y", 2)));
  // Equal operands: no gcd computed.
  a = poly_of("x*y+3", 2);
  b = a;
  polynome_simplify_into(a, b, g);
  EXPECT_TRUE(same_poly(g, poly_of("x*y+3", 2)));
  EXPECT_TRUE(same_poly(a, poly_of("1", 2)));
  EXPECT_TRUE(same_poly(b, poly_of("1", 2)));
  // A zero b: g = a, a = 1, b stays 0.
  a = poly_of("x+2", 2);
  b = polynome(2);
  polynome_simplify_into(a, b, g);
  EXPECT_TRUE(same_poly(g, poly_of("x+2", 2)));
  EXPECT_TRUE(same_poly(a, poly_of("1", 2)));
  EXPECT_TRUE(b.coord.empty());
  // Constants: 6 and 4 give 3, 2 and the gcd 2.
  a = poly_of("6", 0);
  b = poly_of("4", 0);
  polynome_simplify_into(a, b, g);
  EXPECT_TRUE(same_poly(a, poly_of("3", 0)));
  EXPECT_TRUE(same_poly(b, poly_of("2", 0)));
  EXPECT_TRUE(same_poly(g, poly_of("2", 0)));
  // Contents: 6(x+1)(y-2) and 4(x+1)(x+y): g = 2(x+1).
  a = poly_of("6*(x+1)*(y-2)", 2);
  b = poly_of("4*(x+1)*(x+y)", 2);
  const polynome a0 = a, b0 = b;
  polynome_simplify_into(a, b, g);
  EXPECT_TRUE(same_poly(g, poly_of("2*x+2", 2)));
  EXPECT_TRUE(same_poly(polynome_mul(a, g), a0));
  EXPECT_TRUE(same_poly(polynome_mul(b, g), b0));
}

// A constant kept as a polynomial of no variable, beside one of two
// variables (the normal form of nested radicals makes such pairs): it is
// a constant of the other's variables, not an index read out of bounds.
TEST(GcdEntry, SimplifyReadsAConstantOfNoVariableAsAConstant) {
  for (const bool constant_second : {true, false}) {
    polynome a = poly_of("6*x+4*y", 2), b = poly_of("2", 0), g;
    if (!constant_second) std::swap(a, b);
    polynome_simplify_into(a, b, g);
    polynome& p = constant_second ? a : b;
    polynome& c = constant_second ? b : a;
    EXPECT_TRUE(same_poly(g, poly_of("2", 2))) << ptext(g);
    EXPECT_TRUE(same_poly(p, poly_of("3*x+2*y", 2))) << ptext(p);
    EXPECT_TRUE(same_poly(c, poly_of("1", 2))) << ptext(c);
  }
}

// The easy exits of gcdheu, each on its own case.
struct easy_exit {
  const char *name, *p, *q;
  int dim;
  const char *d, *p_prim, *q_prim;
  int d_cont;
  gcd_route route;
};

TEST(GcdHeu, EasyExits) {
  const easy_exit rows[] = {
      {"constant operand", "6", "4*x+2*y", 2, "1", "1", "2*x+y", 2, gcd_route::easy},
      {"exact division", "x^2-1", "x-1", 1, "x-1", "x+1", "1", 1, gcd_route::easy},
      {"one-term operand", "x^2*y", "x*y^3", 2, "x*y", "x", "y^2", 1, gcd_route::easy},
      {"one-term operand, trivial", "6*x", "4*y", 2, "1", "x", "y", 2, gcd_route::easy},
      {"operand free of x1", "y^2-1", "(y+1)*x+y^2+y", 2, "y+1", nullptr, nullptr, 1, gcd_route::easy},
      {"degree 0 at an evaluation point", "x*y+1", "x+y", 2, "1", "x*y+1", "x+y", 1, gcd_route::evaluation},
  };
  eval_context_set_random_seed(1807, nullptr);
  for (const easy_exit& c : rows) {
    SCOPED_TRACE(c.name);
    polynome pp, qp, d;
    gen pc, qc, dc;
    gcd_route route = gcd_route::none;
    ASSERT_TRUE(gcdheu(poly_of(c.p, c.dim), poly_of(c.q, c.dim), pp, pc, qp, qc, d, dc, false, true, &route));
    EXPECT_EQ(route, c.route);
    EXPECT_TRUE(same_up_to_sign(d, poly_of(c.d, c.dim)));
    EXPECT_TRUE(same(dc, gen(c.d_cont)));
    if (c.p_prim) {
      EXPECT_TRUE(same_up_to_sign(pp, poly_of(c.p_prim, c.dim)));
      EXPECT_TRUE(same_up_to_sign(qp, poly_of(c.q_prim, c.dim)));
    }
  }
}

TEST(GcdHeu, SpecialCoefficients) {
  // Modular coefficients: the gcd modulo the prime, modular again.
  polynome p = poly_of("x^2-1", 1), q = poly_of("x^2+2*x+1", 1);
  polynome_make_modular(p, gen(7));
  polynome_make_modular(q, gen(7));
  polynome pp, qp, d;
  gen pc, qc, dc;
  gcd_route route;
  ASSERT_TRUE(gcdheu(p, q, pp, pc, qp, qc, d, dc, false, true, &route));
  EXPECT_EQ(route, gcd_route::modular_coefficients);
  ASSERT_EQ(d.coord.size(), 2u);
  EXPECT_EQ(d.coord.front().coeff.type, _MODULAR);
  EXPECT_TRUE(same(dc, gen(1)));
  // A floating-point coefficient: the heuristic declines and the entry
  // takes the pseudo-remainder gcd.
  const polynome f = polynome_mul_gen(poly_of("x^2-1", 1), gen(0.5)), g = poly_of("x-1", 1);
  ASSERT_FALSE(gcdheu(polynome_mul(f, poly_of("x+2", 1)), polynome_mul(g, poly_of("x+3", 1)), pp, pc, qp, qc, d, dc,
                      false, false, &route));
  EXPECT_EQ(polynome_first_degree(polynome_gcd(polynome_mul(f, poly_of("x+2", 1)), polynome_mul(g, poly_of("x+3", 1)))), 1);
}

// Modular coefficients: gcdheu leaves the contents at 1 (it takes none
// out), so that the cofactors times the gcd times the contents give the
// operands back, and the fraction reduction keeps both parts non-zero.
TEST(GcdHeu, ModularCofactorsMultiplyBack) {
  struct modular_case {
    const char *p, *q;
    int dim, modulus;
  };
  const modular_case rows[] = {
      {"x^2-1", "x-1", 1, 7},              // one divides the other
      {"x-1", "x^2-1", 1, 7},
      {"3*x^2-3", "2*x-2", 1, 7},          // non-monic operands
      {"x^2-1", "x+2", 1, 7},              // nothing cancels
      {"x^4-1", "x^2+1", 1, 2},            // x^4-1 = (x^2+1)^2 modulo 2
      {"x^2+y*x", "x*y+y^2", 2, 7},        // x(x+y) and y(x+y)
      {"(x+y)*(x*y-3)", "(x+y)*(y^2+2)", 2, 11},
  };
  for (const modular_case& c : rows) {
    SCOPED_TRACE(std::string(c.p) + " , " + c.q + " mod " + std::to_string(c.modulus));
    polynome p = poly_of(c.p, c.dim), q = poly_of(c.q, c.dim);
    polynome_make_modular(p, gen(c.modulus));
    polynome_make_modular(q, gen(c.modulus));
    polynome pp, qp, d;
    gen pc(5), qc(5), dc(5);
    ASSERT_TRUE(gcdheu(p, q, pp, pc, qp, qc, d, dc, false, true));
    EXPECT_TRUE(same(pc, gen(1)));
    EXPECT_TRUE(same(qc, gen(1)));
    EXPECT_TRUE(same(dc, gen(1)));
    EXPECT_TRUE(polynome_equal(polynome_mul(pp, d), p)) << ptext(pp) << " * " << ptext(d);
    EXPECT_TRUE(polynome_equal(polynome_mul(qp, d), q)) << ptext(qp) << " * " << ptext(d);
    polynome a = p, b = q, g;
    polynome_simplify_into(a, b, g);
    ASSERT_FALSE(a.coord.empty());
    ASSERT_FALSE(b.coord.empty());
    EXPECT_TRUE(polynome_equal(polynome_mul(a, g), p)) << ptext(a) << " * " << ptext(g);
    EXPECT_TRUE(polynome_equal(polynome_mul(b, g), q)) << ptext(b) << " * " << ptext(g);
  }
}

// Gaussian integers: the leading coefficient of the gcd is made real and
// positive by the heuristic loop.
TEST(GcdHeu, GaussianIntegers) {
  polynome a(1), b(1);
  // (i x + 1)(x + 2) and (i x + 1)(x - 3).
  const gen i = imaginary_unit;
  polynome f(1);
  f.coord.push_back(monomial_variable(i, 1, 1));
  f.coord.push_back(monomial_constant(gen(1), 1));
  a = polynome_mul(f, poly_of("x+2", 1));
  b = polynome_mul(f, poly_of("x-3", 1));
  const polynome g = polynome_gcd(a, b);
  ASSERT_EQ(polynome_first_degree(g), 1);
  polynome q, r;
  EXPECT_TRUE(hashdivrem1(a, g, q, r, 1) || polynome_exact_quotient(a, g, q, true));
}

TEST(ModularGcd, ModuloAPrime) {
  const polynome p = poly_of("x^2*y+3*x+1", 2);
  EXPECT_TRUE(same_poly(polynome_gcd_mod(p, p, gen(7)), p));
  EXPECT_TRUE(same_poly(polynome_gcd_mod(polynome(2), p, gen(7)), p));
  EXPECT_THROW(polynome_gcd_mod(p, poly_of("x", 1), gen(7)), std::runtime_error);
  // (x1+1) x2 and (x1+1)(x2+1) modulo 7: content x1 + 1 only.
  polynome d;
  gcdmod(poly_of("(x+1)*y", 2), poly_of("(x+1)*(y+1)", 2), gen(7), d, 0);
  EXPECT_TRUE(same_poly(d, poly_of("x+1", 2)));
  // Three variables, a common factor of degree 2 in every variable.
  const polynome g = poly_of("x^2*y+z^2*x+y^2+1", 3);
  gcdmod(polynome_mul(g, poly_of("x+y+z", 3)), polynome_mul(g, poly_of("x-y*z+2", 3)), gen(30011), d, 0);
  EXPECT_TRUE(same_poly(d, g));
}

TEST(ModularGcd, NoSuitableEvaluationPoint) {
  // Modulo 2 the leading coefficient x1^2 + x1 in x2 vanishes at both
  // points 0 and 1. (The degree estimate needs an odd random value of x2
  // among its few tries modulo 2; when it finds none, the estimate is 0
  // and the gcd is the content, 1: several seeds are tried.)
  const polynome common = poly_of("(x^2+x)*y+1", 2);
  const polynome p = polynome_smod(polynome_mul(common, poly_of("x+y", 2)), gen(2));
  const polynome q = polynome_smod(polynome_mul(common, poly_of("x+y+1", 2)), gen(2));
  int raised = 0;
  for (int seed = 1; seed <= 8; ++seed) {
    eval_context_set_random_seed(seed, nullptr);
    polynome d;
    try {
      gcdmod(p, q, gen(2), d, 0);
      EXPECT_TRUE(same_poly(d, poly_of("1", 2))) << "seed " << seed;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Modgcd: no suitable evaluation point Error: Bad Argument Value");
      ++raised;
    }
  }
  EXPECT_GT(raised, 0);
}

TEST(ModularGcd, OverTheIntegers) {
  polynome p = poly_of("x*y+1", 2), q = poly_of("x*y-1", 2), d;
  ASSERT_TRUE(polynome_gcd_modular(p, q, d, true));
  EXPECT_TRUE(same_poly(d, poly_of("1", 2)));
  EXPECT_TRUE(same_poly(p, poly_of("x*y+1", 2)));
  EXPECT_TRUE(same_poly(q, poly_of("x*y-1", 2)));
  // A gcd with a big leading coefficient and contents.
  const polynome g = poly_of("123456*x^3*y+y^2-7", 2);
  p = polynome_mul(g, poly_of("6*x*y-6", 2));
  q = polynome_mul(g, poly_of("4*y^2+4*x", 2));
  ASSERT_TRUE(polynome_gcd_modular(p, q, d, true));
  EXPECT_TRUE(same_up_to_sign(d, polynome_mul_gen(g, gen(2))));
  EXPECT_TRUE(same_up_to_sign(polynome_mul(p, d), polynome_mul(g, poly_of("6*x*y-6", 2))));
}

TEST(PsrGcd, Examples) {
  EXPECT_TRUE(same_up_to_sign(polynome_gcd_psr(poly_of("x^2-1", 1), poly_of("x^2+2*x+1", 1), 0), poly_of("x+1", 1)));
  // Images with a constant gcd: only the contents remain.
  EXPECT_TRUE(same_up_to_sign(polynome_gcd_psr(poly_of("(y+1)*(x+y)", 2), poly_of("(y+1)*(x*y+2)", 2), 0),
                              poly_of("y+1", 2)));
  polynome cont, prim;
  polynome_psrgcd_split(polynome(2), poly_of("(y+1)*x+y^2+y", 2), cont, prim, 0);
  EXPECT_TRUE(same_poly(polynome_mul(cont, prim), poly_of("(y+1)*x+y^2+y", 2)));
  // A degree hint equal to the degree of a divisor: the first pass stops.
  EXPECT_TRUE(same_up_to_sign(polynome_psrgcd(poly_of("(x+y)*(x-1)", 2), poly_of("x+y", 2), 1), poly_of("x+y", 2)));
}

// gcd(a*b, a*c) on seeded random a, b, c in one to five variables, four
// ways: the entry, the heuristic loop alone, the modular gcd and the
// pseudo-remainder gcd. All agree up to sign; the gcd divides both
// products exactly and leaves coprime cofactors.
TEST(GcdTwoWays, RandomProductsInOneToFiveVariables) {
  std::mt19937 rng(1808);
  eval_context_set_random_seed(1808, nullptr);
  for (int round = 0; round < 25; ++round) {
    const int dim = 1 + round % 5;
    const int terms = dim >= 4 ? 3 : 4, degree = dim >= 4 ? 2 : 3;
    const polynome a = polynome_add(random_poly(rng, dim, terms, degree, coeff_kind::small),
                                    polynome_from_monomial(monomial_variable_power(gen(2), degree, 1, dim)));
    const polynome b = random_poly(rng, dim, terms, degree, coeff_kind::small);
    const polynome c = random_poly(rng, dim, terms, degree, coeff_kind::small);
    if (b.coord.empty() || c.coord.empty()) continue;
    const polynome ab = polynome_mul(a, b), ac = polynome_mul(a, c);
    SCOPED_TRACE(ptext(ab) + "  and  " + ptext(ac));
    const polynome g = polynome_gcd(ab, ac);
    polynome qb, qc;
    ASSERT_TRUE(hashdivrem1(ab, g, qb, qc, 1));
    ASSERT_TRUE(hashdivrem1(ac, g, qc, qb, 1));
    polynome_exact_quotient(ab, g, qb, false);
    EXPECT_EQ(polynome_total_degree(polynome_gcd(qb, qc)), 0) << "cofactors not coprime";
    polynome r;
    ASSERT_TRUE(polynome_exact_quotient(g, a, r, true)) << "a does not divide the gcd";

    polynome pp, qp, d;
    gen pc, qcont, dc;
    ASSERT_TRUE(gcdheu(ab, ac, pp, pc, qp, qcont, d, dc, true, true));
    EXPECT_TRUE(same_up_to_sign(polynome_mul_gen(d, dc), g)) << "heuristic";
    if (dim > 1) {
      polynome p1 = ab, q1 = ac;
      ASSERT_TRUE(polynome_gcd_modular(p1, q1, d, true));
      EXPECT_TRUE(same_up_to_sign(d, g)) << "modular";
      EXPECT_TRUE(same_up_to_sign(polynome_mul(p1, d), ab));
    }
    EXPECT_TRUE(same_up_to_sign(polynome_gcd_psr(ab, ac, 0), g)) << "pseudo-remainder";
  }
}

// A random sparse polynome of `terms` terms in dim variables, each
// exponent below maxdeg, coefficients from -99 to 99 (not 0).
polynome random_sparse(std::mt19937& rng, int dim, int terms, int maxdeg) {
  std::uniform_int_distribution<int> e(0, maxdeg - 1), c(1, 99), sign(0, 1);
  polynome p(dim);
  for (int k = 0; k < terms; ++k) {
    index_t v(static_cast<std::size_t>(dim));
    for (int& x : v) x = e(rng);
    p = polynome_add(p, polynome_from_monomial(monomial(gen(sign(rng) ? c(rng) : -c(rng)), index_m(v))));
  }
  return p;
}

// gcd(a*b, a*c) for sparse a, b, c of 4 or 5 terms of degree up to 20 in
// each of three variables (the remainder sequence takes minutes on them, the
// entry must not choose it): the gcd is a multiple of a, divides both
// products exactly, leaves coprime cofactors, and the fraction reduction
// gives the same cofactors.
TEST(GcdTwoWays, SparseProductsInThreeVariables) {
  std::mt19937 rng(2026);
  eval_context_set_random_seed(2026, nullptr);
  std::vector<std::array<polynome, 3>> rows;
  rows.push_back({poly_of("33*x^4*y^18*z^2-84*x^15*y^14*z^15-4*x^6*y^3*z^15-90*x^13*y^19-14*x^8*y^7*z^18", 3),
                  poly_of("84+93*x^12*y^6*z^13+64*x^16*y^7*z^14-98*x^11*y^7*z^7", 3),
                  poly_of("72*x^9*z^13-16*x^5*y^20*z^9+86*x^16*y^13*z^16-64*x^9*y^9*z^18-32*x^18*y*z^15", 3)});
  for (int round = 0; round < 6; ++round)
    rows.push_back({random_sparse(rng, 3, 5, 21), random_sparse(rng, 3, 4, 21), random_sparse(rng, 3, 5, 21)});
  for (const auto& row : rows) {
    const polynome &a = row[0], ab = polynome_mul(a, row[1]), ac = polynome_mul(a, row[2]);
    SCOPED_TRACE(ptext(ab) + "  and  " + ptext(ac));
    const polynome g = polynome_gcd(ab, ac);
    polynome qb, qc, r;
    ASSERT_TRUE(polynome_exact_quotient(g, a, r, false)) << "a does not divide the gcd " << ptext(g);
    ASSERT_TRUE(polynome_exact_quotient(ab, g, qb, false)) << "the gcd does not divide a*b";
    ASSERT_TRUE(polynome_exact_quotient(ac, g, qc, false)) << "the gcd does not divide a*c";
    EXPECT_EQ(polynome_total_degree(polynome_gcd(qb, qc)), 0) << "cofactors not coprime";
    polynome p1 = ab, q1 = ac, d;
    ASSERT_TRUE(polynome_gcd_modular(p1, q1, d, true));
    EXPECT_TRUE(same_up_to_sign(d, g)) << "modular";
    polynome sa = ab, sb = ac, sg;
    polynome_simplify_into(sa, sb, sg);
    EXPECT_TRUE(polynome_equal(polynome_mul(sa, sg), ab));
    EXPECT_TRUE(polynome_equal(polynome_mul(sb, sg), ac));
  }
}

// The pseudo-remainder gcd of products of cubes of linear forms in four
// variables, with each variable in turn as the first: the same common
// factor up to sign, whichever main variable the sequence takes.
TEST(PsrGcd, EveryOrderOfTheVariablesGivesTheCommonFactor) {
  const char* const orders[][3] = {
      {"(1+x+y+z+t)^3+1", "(1-x+2*y-z+t)^3+2", "(2+x-y+z-2*t)^3+3"},
      {"(1+t+x+y+z)^3+1", "(1-t+2*x-y+z)^3+2", "(2+t-x+y-2*z)^3+3"},
      {"(1+z+t+x+y)^3+1", "(1-z+2*t-x+y)^3+2", "(2+z-t+x-2*y)^3+3"},
      {"(1+y+z+t+x)^3+1", "(1-y+2*z-t+x)^3+2", "(2+y-z+t-2*x)^3+3"},
  };
  for (const auto& o : orders) {
    SCOPED_TRACE(o[0]);
    const polynome s = poly_of(o[0], 4);
    const polynome P = polynome_mul(s, poly_of(o[1], 4)), Q = polynome_mul(s, poly_of(o[2], 4));
    EXPECT_TRUE(same_up_to_sign(polynome_gcd_psr(P, Q, 0), s));
    EXPECT_TRUE(same_up_to_sign(polynome_gcd_psr_main_var(P, Q, 0), s));
  }
}

// With an infinite, NaN or undef coefficient no gcd algorithm ends: the gcd
// is 1 and simplification leaves the pair as it is (never a wrong factor).
TEST(PolyGcd, NonFiniteCoefficientsHaveTheGcdOne) {
  for (const gen& c : {gen(HUGE_VAL), gen(std::nan("")), symbol_undef}) {
    const polynome p = make_poly(1, {{gen(1), {1}}, {c, {0}}});  // x + c
    const polynome q = poly_of("x^2-1", 1);
    EXPECT_TRUE(polynome_is_one(polynome_gcd(p, q))) << gen_print(c, nullptr);
    EXPECT_TRUE(polynome_is_one(polynome_gcd(q, p))) << gen_print(c, nullptr);
    polynome a = q, b = p;
    EXPECT_TRUE(polynome_is_one(polynome_simplify(a, b))) << gen_print(c, nullptr);
    EXPECT_TRUE(same_poly(a, q));
    EXPECT_EQ(ptext(b), ptext(p));
  }
}

}  // namespace
}  // namespace zarn
