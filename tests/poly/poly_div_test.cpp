// Division of sparse polynomials: by leading terms, recursive, pseudo,
// packed, and the division with remainder of the rest of the system.
#include <gtest/gtest.h>

#include <stdexcept>

#include "arith/evalf.h"

#include "poly/poly_div.h"
#include "poly/poly_div_packed.h"
#include "poly/poly_first_var.h"
#include "poly/poly_modular.h"
#include "poly_test_util.h"

namespace zarn {
namespace {

TEST(DivisionByLeadingTerms, ExamplesOfTheRules) {
  struct row {
    const char *a, *b;
    int dim;
    bool allow_rational, ok;
    const char *q, *r;
  } rows[] = {
      {"6*x^2+4*x", "2*x", 1, false, true, "3*x+2", "0"},
      {"x^2+y", "x", 2, false, true, "x", "y"},
      {"y", "x+1", 2, false, true, "0", "y"},
      {"x*y", "x^2+1", 2, false, true, "0", "x*y"},
      {"x^2*y", "x*y^2+1", 2, false, false, nullptr, nullptr},
      {"6*x^2+4*x", "4*x", 1, false, false, nullptr, nullptr},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    polynome q, r;
    EXPECT_EQ(polynome_divrem_by_leading(poly_of(c.a, c.dim), poly_of(c.b, c.dim), q, r, c.allow_rational), c.ok);
    if (!c.q) continue;
    EXPECT_TRUE(same_poly(q, poly_of(c.q, c.dim)));
    EXPECT_TRUE(same_poly(r, poly_of(c.r, c.dim)));
  }
  // Rational quotients when allowed: (3/2)x + 1.
  polynome q, r;
  ASSERT_TRUE(polynome_divrem_by_leading(poly_of("6*x^2+4*x", 1), poly_of("4*x", 1), q, r, true));
  EXPECT_EQ(ptext(q), "%%%{3/2,[1]%%%}+%%%{1,[0]%%%}");
  // Under revlex y^2 leads y^2 + x*y: nothing divides by x.
  polynome a = poly_of("y^2+x*y", 2), b = poly_of("x", 2);
  polynome_set_order(a, order_revlex);
  polynome_set_order(b, order_revlex);
  ASSERT_TRUE(polynome_divrem_by_leading(a, b, q, r, false));
  EXPECT_TRUE(q.coord.empty());
  EXPECT_EQ(r.coord.size(), 2u);
}

// Approximate coefficients: the leading term of each step cancels by
// construction. A leading coefficient below the zero threshold (1e-20)
// gives a quotient term that the arithmetic takes for zero, so that the
// subtraction leaves the leading term as it was: it is removed all the
// same, or the division would never end.
TEST(DivisionByLeadingTerms, LeadingTermBelowTheZeroThresholdIsRemoved) {
  polynome a(1), b(1);
  for (const auto& [c, e] : std::vector<std::pair<double, int>>{{1e-20, 2}, {-1.0, 0}})
    a.coord.emplace_back(gen(c), index_m(index_t{e}));
  for (const auto& [c, e] : std::vector<std::pair<double, int>>{{1.0, 2}, {-1e20, 0}})
    b.coord.emplace_back(gen(c), index_m(index_t{e}));
  polynome q, r;
  ASSERT_TRUE(polynome_divrem_by_leading(a, b, q, r, true));
  ASSERT_EQ(q.coord.size(), 1u);
  EXPECT_NEAR(gen_evalf_double(q.coord[0].coeff, 1, nullptr).dbl, 1e-20, 1e-30);
  EXPECT_TRUE(r.coord.empty());
}

TEST(DivisionRecursive, ExactQuotientAndRemainder) {
  polynome q, r;
  EXPECT_TRUE(polynome_exact_quotient(poly_of("x^2-y^2", 2), poly_of("x-y", 2), q, false));
  EXPECT_TRUE(same_poly(q, poly_of("x+y", 2)));
  EXPECT_FALSE(polynome_exact_quotient(poly_of("x^2+1", 2), poly_of("x-y", 2), q, false));
  const polynome p = poly_of("x^3*y+2*y-1", 2);
  EXPECT_TRUE(polynome_exact_quotient(p, p, q, false));
  EXPECT_TRUE(same_poly(q, poly_of("1", 2)));
  EXPECT_TRUE(polynome_exact_quotient(polynome(2), p, q, false));
  EXPECT_TRUE(q.coord.empty());
  ASSERT_TRUE(polynome_divrem_recursive(poly_of("x^2+y", 2), poly_of("x+y", 2), q, r, false, false));
  EXPECT_TRUE(same_poly(q, poly_of("x-y", 2)));
  EXPECT_TRUE(same_poly(r, poly_of("y^2+y", 2)));
  // A divisor of one power of x1: each run divided once.
  ASSERT_TRUE(polynome_divrem_recursive(poly_of("(y+1)*x^3+(y^2-1)*x^2+x+5", 2), poly_of("(y+1)*x^2", 2), q, r,
                                        false, false));
  EXPECT_TRUE(same_poly(q, poly_of("x+y-1", 2)));
  EXPECT_TRUE(same_poly(r, poly_of("x+5", 2)));
}

TEST(PseudoDivision, Examples) {
  polynome q, r, lm;
  ASSERT_TRUE(polynome_pseudo_divrem(poly_of("x^2+1", 1), poly_of("2*x+1", 1), q, r, lm));
  EXPECT_TRUE(same_poly(lm, poly_of("4", 1)));
  EXPECT_TRUE(same_poly(q, poly_of("2*x-1", 1)));
  EXPECT_TRUE(same_poly(r, poly_of("5", 1)));
  ASSERT_TRUE(polynome_pseudo_divrem(poly_of("x+1", 1), poly_of("x^2", 1), q, r, lm));
  EXPECT_TRUE(q.coord.empty());
  EXPECT_TRUE(same_poly(r, poly_of("x+1", 1)));
  EXPECT_TRUE(same_poly(lm, poly_of("1", 1)));
  // lm*a = b*q + r in two variables, deg1(r) < deg1(b).
  const polynome a = poly_of("x^3*y+x*y^2+7", 2), b = poly_of("y*x^2+x+y", 2);
  ASSERT_TRUE(polynome_pseudo_divrem(a, b, q, r, lm));
  EXPECT_TRUE(same_poly(polynome_mul(lm, a), polynome_add(polynome_mul(b, q), r)));
  EXPECT_LT(polynome_first_degree(r), 2);
}

TEST(PolynomeDiv, QuotientsRemaindersAndTheDivisionError) {
  EXPECT_TRUE(same_poly(polynome_div(poly_of("x^2-1", 1), poly_of("x-1", 1)), poly_of("x+1", 1)));
  EXPECT_TRUE(same_poly(polynome_div(poly_of("x^2+1", 1), poly_of("x", 1)), poly_of("x", 1)));
  EXPECT_TRUE(same_poly(polynome_rem(poly_of("x^2+1", 1), poly_of("x", 1)), poly_of("1", 1)));
  // The error names no polynomial: their records mean nothing to a user.
  try {
    polynome_div(poly_of("x", 1), poly_of("2", 1));
    ADD_FAILURE() << "x / 2 divided over the integers";
  } catch (const inexact_division_error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to divide, perhaps due to rounding error Error: Bad Argument Value");
  }
  EXPECT_THROW(polynome_rem(poly_of("x", 1), poly_of("2", 1)), inexact_division_error);
}

TEST(HashDivRem, DivisorsWithoutTermsOrConstant) {
  const polynome a = poly_of("x^2*y+3*y+1", 2);
  polynome q, r;
  EXPECT_EQ(hashdivrem(a, polynome(2), gen(7), q, r), 1);
  EXPECT_TRUE(q.coord.empty());
  EXPECT_TRUE(same_poly(r, a));
  EXPECT_EQ(hashdivrem(a, poly_of("1", 2), gen(7), q, r), 1);
  EXPECT_TRUE(same_poly(q, a));
  EXPECT_TRUE(r.coord.empty());
  // By the constant 2 modulo 7: the inverse 4 times a, reduced.
  EXPECT_EQ(hashdivrem(a, poly_of("2", 2), gen(7), q, r), 1);
  EXPECT_TRUE(same_poly(q, polynome_smod(polynome_mul_gen(a, gen(4)), gen(7))));
}

// Products of random factors divide back, on the packed routes (a degree
// of the quotient above the thresholds, a divisor of more than ten terms)
// and below them; modulo a prime the quotient is the factor reduced.
TEST(HashDivRem, ProductsDivideBackExactlyAndModuloAPrime) {
  std::mt19937 rng(1801);
  for (int round = 0; round < 24; ++round) {
    const int dim = 2 + round % 3;
    const polynome f = polynome_add(random_poly(rng, dim, 12, 3, coeff_kind::small),
                                    polynome_from_monomial(monomial_variable_power(gen(1), 5, 1, dim)));
    const polynome g = polynome_add(random_poly(rng, dim, 4 + round, 3, coeff_kind::small),
                                    polynome_from_monomial(monomial_variable_power(gen(3), 3, 1, dim)));
    const polynome fg = polynome_mul(f, g);
    SCOPED_TRACE(ptext(f) + " times " + ptext(g));
    polynome q, r;
    for (int flag : {0, 1, 2}) {
      ASSERT_TRUE(hashdivrem1(fg, g, q, r, flag));
      EXPECT_TRUE(same_poly(q, f));
      EXPECT_TRUE(r.coord.empty());
      EXPECT_TRUE(well_formed(q));
    }
    // With a remainder: fg + 1 is not a multiple; flag 0 keeps the
    // remainder, a non-zero flag fails.
    const polynome fg1 = polynome_add(fg, poly_of("1", dim));
    if (hashdivrem1(fg1, g, q, r, 0)) { EXPECT_TRUE(same_poly(polynome_add(polynome_mul(g, q), r), fg1)); }
    EXPECT_FALSE(hashdivrem1(fg1, g, q, r, 1));
    for (int p : {7, 30011, 46339}) {
      const gen m(p);
      ASSERT_EQ(hashdivrem(polynome_smod(fg, m), polynome_smod(g, m), m, q, r), 1);
      EXPECT_TRUE(same_poly(polynome_smod(q, m), polynome_smod(f, m))) << p;
      EXPECT_TRUE(polynome_smod(r, m).coord.empty()) << p;
      EXPECT_TRUE(well_formed(q));
    }
  }
}

// The remainder of an inexact division: a = b q + r modulo m, deg1(r) below
// deg1(b), whatever route divides.
TEST(HashDivRem, RemaindersModuloAPrime) {
  std::mt19937 rng(1802);
  const gen m(30011);
  for (int round = 0; round < 16; ++round) {
    const int dim = 2 + round % 2;
    const polynome b = polynome_add(random_poly(rng, dim, 14, 3, coeff_kind::small),
                                    polynome_from_monomial(monomial_variable_power(gen(1), 3, 1, dim)));
    const polynome a = polynome_add(polynome_mul(b, random_poly(rng, dim, 6, 5, coeff_kind::small)),
                                    random_poly(rng, dim, 5, 3, coeff_kind::small));
    polynome q, r;
    ASSERT_EQ(hashdivrem(a, b, m, q, r), 1);
    EXPECT_TRUE(polynome_smod(polynome_sub(a, polynome_add(polynome_mul(b, q), r)), m).coord.empty());
    EXPECT_LT(polynome_first_degree(r), polynome_first_degree(b));
    EXPECT_TRUE(well_formed(r));
  }
}

// A non-zero flag asks for an exact division: on the packed route too, a
// remainder fails it (once the packed division returned success with the
// remainder, whatever the flag).
TEST(HashDivRem, ExactFlagFailsOnARemainderOnThePackedRoute) {
  const polynome a = poly_of("x^6+x*y+y^2+1", 2), b = poly_of("x+y+1", 2);
  polynome q, r;
  ASSERT_TRUE(hashdivrem1(a, b, q, r, 0));
  EXPECT_FALSE(r.coord.empty());
  EXPECT_TRUE(same_poly(polynome_add(polynome_mul(b, q), r), a));
  EXPECT_FALSE(hashdivrem1(a, b, q, r, 1));
}

// Divisibility by a one-term divisor is decided digit by digit: x2^2 is
// not a multiple of x2*x3^2, although its packed word is the larger one.
TEST(PackedDivision, OneTermDivisorComparesEveryDigit) {
  const place_values32 place{16, 4, 1};  // radices 4, 4, 4
  const std::uint32_t x2sq = 2 * 4, x2x3sq = 1 * 4 + 2;
  std::vector<int_term32> A{{1, x2sq}}, B{{1, x2x3sq}}, Q, R;
  EXPECT_EQ(packed_divrem(A, B, Q, R, place, 7, 0.0, true), 0);
  std::vector<int64_term32> A64{{1, x2sq}}, B64{{1, x2x3sq}}, Q64, R64;
  EXPECT_EQ(packed_divrem(A64, B64, Q64, R64, place, 0, 0.0, false), 0);
  // A genuine multiple divides: x2^2*x3^3 / (x2*x3^2) = x2*x3.
  A64 = {{6, 2 * 4 + 3}};
  B64 = {{3, x2x3sq}};
  R64.clear();
  ASSERT_EQ(packed_divrem(A64, B64, Q64, R64, place, 0, 0.0, false), 1);
  ASSERT_EQ(Q64.size(), 1u);
  EXPECT_EQ(Q64[0].coeff, 2);
  EXPECT_EQ(Q64[0].word, 4u + 1u);
}

TEST(PackedDivision, EdgeCasesOfTheKernel) {
  const place_values32 one{1};
  std::vector<int64_term32> A, B{{1, 2}}, Q, R;
  EXPECT_EQ(packed_divrem(A, B, Q, R, one, 0, 0.0, false), 1);
  EXPECT_TRUE(Q.empty() && R.empty());
  // x^3 + x + 1 by x^2: the scan stops at the first word below x^2.
  A = {{1, 3}, {1, 1}, {1, 0}};
  R.clear();
  ASSERT_EQ(packed_divrem(A, B, Q, R, one, 0, 0.0, false), 1);
  ASSERT_EQ(Q.size(), 1u);
  EXPECT_EQ(Q[0].word, 1u);
  EXPECT_EQ(R.size(), 2u);
  // A quotient coefficient above the bound gives -1, at the bound passes.
  A = {{10, 3}};
  B = {{1, 1}};
  R.clear();
  EXPECT_EQ(packed_divrem(A, B, Q, R, one, 0, 9.0, false), -1);
  R.clear();
  EXPECT_EQ(packed_divrem(A, B, Q, R, one, 0, 10.0, false), 1);
  // An inexact coefficient quotient fails unless allowed.
  A = {{3, 1}};
  B = {{2, 0}};
  R.clear();
  EXPECT_EQ(packed_divrem(A, B, Q, R, one, 0, 0.0, false), 0);
  // Modulo 7 the leading coefficient is inverted: 3x / 2 = 5x.
  std::vector<int_term32> a{{3, 1}}, b{{2, 0}}, q, r;
  ASSERT_EQ(packed_divrem(a, b, q, r, one, 7, 0.0, true), 1);
  EXPECT_EQ(q[0].coeff, -2);
  // No inverse modulo m: "Not invertible".
  b = {{7, 0}};
  r.clear();
  EXPECT_THROW(packed_divrem(a, b, q, r, one, 7, 0.0, true), std::runtime_error);
}

TEST(DivisionRadices, PowersOfTwoAboveTheBound) {
  // flag 2: a of degree 10 in each of two variables: both radices 16.
  const polynome a = poly_of("x^10*y^10+x^6+y^10+1", 2), b = poly_of("x^6+x*y+y+1", 2);
  double P = 0;
  const radix_vector r = division_radices(a, b, 2, P);
  EXPECT_EQ(r, (radix_vector{16, 16}));
  EXPECT_EQ(P, 256.0);
  polynome q, rem;
  EXPECT_TRUE(hashdivrem1(a, b, q, rem, 0));
  EXPECT_TRUE(same_poly(polynome_add(polynome_mul(b, q), rem), a));
}

// A coefficient that is infinite, NaN or undef never cancels (inf - inf is
// NaN): the division by leading terms fails at once instead of
// subtracting the same leading term for ever.
TEST(DivisionByLeadingTerms, NonFiniteCoefficientsFailInsteadOfLooping) {
  for (const gen& c : {gen(HUGE_VAL), gen(std::nan("")), symbol_undef}) {
    const polynome a = make_poly(1, {{gen(1), {2}}, {gen(-1), {0}}});  // x^2 - 1
    const polynome b = make_poly(1, {{gen(1), {1}}, {c, {0}}});         // x + c
    polynome q, r;
    EXPECT_FALSE(polynome_divrem_by_leading(a, b, q, r, true)) << gen_print(c, nullptr);
    EXPECT_FALSE(polynome_exact_quotient(a, b, q, true)) << gen_print(c, nullptr);
  }
  // A finite division is unchanged: (x^2 - 1) / (x + 1) = x - 1.
  polynome q, r;
  ASSERT_TRUE(polynome_divrem_by_leading(poly_of("x^2-1", 1), poly_of("x+1", 1), q, r, true));
  EXPECT_TRUE(same_poly(q, poly_of("x-1", 1)));
  EXPECT_TRUE(r.coord.empty());
}

}  // namespace
}  // namespace zarn
