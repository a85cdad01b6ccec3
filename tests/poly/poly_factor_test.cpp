// The factorisation driver, its transforms, the substitution method and
// partial fractions: every factorisation is checked by multiplying back.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "arith/evalf.h"
#include "arith/modular.h"
#include "arith/parts.h"
#include "normal/alg_ext.h"
#include "normal/modfactor.h"
#include "normal/modpoly.h"
#include "poly/cyclotomic.h"
#include "poly/poly_div.h"
#include "poly/poly_factor.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_modular.h"
#include "poly/poly_partfrac.h"
#include "poly/poly_convert.h"
#include "poly/poly_test_util.h"

namespace zarn {
namespace {

// Checks factorisations by what must hold whichever route produced them: the content times the
// powers of the factors gives the input back, and the factors match a known list up to sign and
// order. Most driver tests go through one helper that factors and multiplies back, then hand its
// list to the matcher. Inputs are fixed rows or seeded random products of factors irreducible by
// construction, so the expected list is known beforehand. Partial fractions and the Hermite
// reduction are tested likewise, by recombining the parts and cross-multiplying. Numeric inputs
// are compared by value at sample points, since rounding rules out exact equality.
polynome one(int dim) { return polynome_from_constant(gen(1), dim); }

polynome product_of(const polynome& content, const std::vector<polynome_mult>& factors) {
  // Starting from the content fixes the dimension and makes an empty factor list give the content
  // alone.
  polynome p = content;
  for (const polynome_mult& f : factors) p = polynome_mul(p, Tpow(f.fact, f.mult));
  return p;
}

std::string factors_text(const std::vector<polynome_mult>& factors) {
  std::string s;
  for (const polynome_mult& f : factors) s += "(" + ptext(f.fact) + ")^" + std::to_string(f.mult) + " ";
  return s;
}

// Each expected factor (up to sign) occurs once with its multiplicity.
::testing::AssertionResult same_factors(const std::vector<polynome_mult>& got,
                                        const std::vector<polynome_mult>& expected) {
  // With equal lengths and each entry of got claimed at most once, finding all expected factors
  // also proves that got holds nothing extra.
  if (got.size() != expected.size())
    return ::testing::AssertionFailure() << "got " << factors_text(got) << " expected " << factors_text(expected);
  // Without these flags a repeated expected factor could match one entry twice: expected x-1, x-1
  // against got x-1, x+1 would pass.
  std::vector<bool> used(got.size(), false);
  for (const polynome_mult& e : expected) {
    bool found = false;
    // The search stops at the first match, so one expected factor claims one entry. Signs are
    // ignored here; a wrong overall sign shows up when the product is multiplied back.
    for (std::size_t i = 0; i < got.size() && !found; ++i)
      if (!used[i] && got[i].mult == e.mult && same_up_to_sign(got[i].fact, e.fact)) used[i] = found = true;
    if (!found)
      return ::testing::AssertionFailure() << "missing " << ptext(e.fact) << " in " << factors_text(got);
  }
  return ::testing::AssertionSuccess();
}

// Returns the factors and leaves the content in the caller's variable, whose old value and
// dimension are overwritten. The checks are EXPECT and not ASSERT because a fatal assertion can
// only be used in a function returning void; a failure is therefore recorded and the caller still
// gets the list.
std::vector<polynome_mult> factor_checked(const polynome& p, polynome& content) {
  std::vector<polynome_mult> factors;
  content = polynome(p.dim);
  EXPECT_TRUE(polynome_factor(p, content, factors, false, false, false, gen(1))) << ptext(p);
  EXPECT_TRUE(same_poly(product_of(content, factors), p)) << factors_text(factors);
  return factors;
}

// The rows list no constants: for -2*x^2+2 only x-1 and x+1 are expected, and the remaining -2 is
// covered by multiplying back inside factor_checked. x^4+1 and x^4-10*x^2+1 are irreducible over
// the rationals although they split modulo every prime, so their modular factors have to be
// recombined into one.
TEST(FactorDriver, KnownFactorisations) {
  const struct {
    const char* p;
    int dim;
    std::vector<std::pair<const char*, int>> factors;
  } rows[] = {
      {"-2*x^2+2", 1, {{"x-1", 1}, {"x+1", 1}}},
      {"x^4+1", 1, {{"x^4+1", 1}}},
      {"x^4-1", 1, {{"x-1", 1}, {"x+1", 1}, {"x^2+1", 1}}},
      {"x^6-1", 1, {{"x-1", 1}, {"x+1", 1}, {"x^2+x+1", 1}, {"x^2-x+1", 1}}},
      {"-x^4-x-1", 1, {{"x^4+x+1", 1}}},
      {"6*x^2-5*x+1", 1, {{"2*x-1", 1}, {"3*x-1", 1}}},
      {"x^4-10*x^2+1", 1, {{"x^4-10*x^2+1", 1}}},
      {"(x^2+2)^3*(x-3)^2*4", 1, {{"x^2+2", 3}, {"x-3", 2}}},
      {"(x^4+1)*(x^4-x^2+1)*(x^4+x^3+x^2+x+1)*(x^4+3)", 1,
       {{"x^4+1", 1}, {"x^4-x^2+1", 1}, {"x^4+x^3+x^2+x+1", 1}, {"x^4+3", 1}}},
      {"x^2*y^2-1", 2, {{"x*y-1", 1}, {"x*y+1", 1}}},
      {"x^2+y^2+1", 2, {{"x^2+y^2+1", 1}}},
      {"(x^2+y)^2*(x*y+3)*(x+y+1)", 2, {{"x^2+y", 2}, {"x*y+3", 1}, {"x+y+1", 1}}},
      {"(x^2*y^2+z)*(x*z^2-y+1)", 3, {{"x^2*y^2+z", 1}, {"x*z^2-y+1", 1}}},
  };
  for (const auto& r : rows) {
    polynome content;
    const auto got = factor_checked(poly_of(r.p, r.dim), content);
    std::vector<polynome_mult> expected;
    for (const auto& f : r.factors) expected.emplace_back(poly_of(f.first, r.dim), f.second);
    EXPECT_TRUE(same_factors(got, expected)) << r.p;
  }
}

TEST(FactorDriver, ContentAndZero) {
  polynome content;
  auto factors = factor_checked(poly_of("-2*x^2+2", 1), content);
  // The sign belongs to the content: -2*x^2+2 = -2*(x-1)*(x+1), so it must be exactly -2.
  EXPECT_TRUE(same_poly(content, poly_of("-2", 1)));
  // The content in the first variable of a polynomial of two variables.
  factors = factor_checked(poly_of("(y^2-1)*(x^2-2)", 2), content);
  // y^2-1 is free of x and stays whole in the content; it is not split into y-1 and y+1 in the
  // factor list.
  EXPECT_TRUE(same_up_to_sign(content, poly_of("y^2-1", 2)));
  std::vector<polynome_mult> none;
  polynome zero(1);
  // Zero counts as a success with no factors, unlike the non-finite input at the end of the file,
  // which also gives an empty list but returns false.
  EXPECT_TRUE(polynome_factor(zero, content, none, false, false, false, gen(1)));
  EXPECT_TRUE(none.empty());
}

// x^n - 1 is the product of the cyclotomic polynomials of the divisors of n.
TEST(FactorDriver, XnMinusOneGivesCyclotomicPolynomials) {
  for (int n = 1; n <= 30; ++n) {
    polynome p = poly_of("x", 1);
    p = polynome_sub(Tpow(p, n), one(1));
    polynome content;
    const auto got = factor_checked(p, content);
    std::vector<polynome_mult> expected;
    // For n = 6 the divisors 1, 2, 3 and 6 give x-1, x+1, x^2+x+1 and x^2-x+1, four factors of
    // multiplicity 1.
    for (int d = 1; d <= n; ++d)
      if (n % d == 0) expected.emplace_back(modpoly_to_polynome1(cyclotomic(d)), 1);
    EXPECT_TRUE(same_factors(got, expected)) << "n = " << n;
  }
}

// Irreducible by construction: monic of degree n in x with an Eisenstein
// image (prime 2) at the other variables 0, so every factorisation would
// show in the image.
polynome random_irreducible(std::mt19937& rng, int dim) {
  std::uniform_int_distribution<int> degree(1, 3), small(-3, 3), coin(0, 1);
  const int n = degree(rng);
  // The leading term stays x^n alone, since the loop below adds only powers of x under n. Being
  // monic, a factorisation would keep its degrees in x when the other variables are set to 0.
  polynome f = Tpow(poly_of("x", dim), n);
  for (int k = 0; k < n; ++k) {
    int c = 2 * small(rng);
    // Twice an odd number, so the constant term is even, not divisible by 4 and never zero, as
    // Eisenstein's criterion at 2 asks. With small(rng) = -3 it is 2*(-5) = -10, with 3 it is 14.
    // The other coefficients in the image are the even values drawn just above.
    if (k == 0) c = 2 * (2 * small(rng) + 1);
    index_t e(static_cast<std::size_t>(dim), 0);
    e[0] = k;
    if (c) f = polynome_add(f, make_poly(dim, {{gen(c), e}}));
    for (int v = 1; v < dim; ++v) {
      if (!coin(rng)) continue;
      index_t w = e;
      // The exponent is 1 or 2, never 0, so these terms vanish when the other variables are 0 and
      // leave the Eisenstein image untouched. Their coefficients may therefore be odd.
      w[static_cast<std::size_t>(v)] = 1 + coin(rng);
      f = polynome_add(f, make_poly(dim, {{gen(1 + coin(rng)), w}}));
    }
  }
  return f;
}

// Seeded random products of known irreducible factors in one to four
// variables: factor then expand gives the input back, and the factors found
// are the ones built in.
TEST(FactorDriver, RandomProductsOfKnownIrreducibles) {
  std::mt19937 rng(2207);
  std::uniform_int_distribution<int> count(1, 3), mult(1, 2);
  for (int round = 0; round < 16; ++round) {
    const int dim = 1 + round % 4;
    std::vector<polynome_mult> built;
    // The constant 3 is not entered in the built list: the built factors are monic in x, so it has
    // to come back in the content.
    polynome p = poly_of("3", dim);
    for (int k = count(rng); k > 0; --k) {
      const polynome f = random_irreducible(rng, dim);
      bool repeated = false;
      for (const polynome_mult& g : built) repeated = repeated || same_up_to_sign(g.fact, f);
      // The same factor drawn twice would be merged by the factorisation, f*f^2 coming back as
      // f^3, while the built list would hold two entries. A repeat is dropped before it reaches
      // the product.
      if (repeated) continue;
      const int m = mult(rng);
      built.emplace_back(f, m);
      p = polynome_mul(p, Tpow(f, m));
    }
    polynome content;
    const auto got = factor_checked(p, content);
    EXPECT_TRUE(same_factors(got, built)) << ptext(p);
  }
}

// Modulo a prime: the product of the factors is the input and each factor
// is irreducible by a distinct-degree check.
TEST(FactorDriver, ModularFactorsAreIrreducible) {
  std::mt19937 rng(41);
  for (int p : {2, 3, 5, 7, 13}) {
    for (int round = 0; round < 6; ++round) {
      polynome f = random_poly(rng, 1, 6, 9, coeff_kind::small);
      // Odd rounds multiply in a second polynomial, so that reducible inputs are sure to occur
      // among the random ones.
      if (round % 2) f = polynome_mul(f, random_poly(rng, 1, 3, 3, coeff_kind::small));
      polynome_make_modular(f, gen(p));
      // Reduction modulo a small prime can cancel the leading terms and leave nothing of positive
      // degree to factor.
      if (polynome_first_degree(f) < 1) continue;
      polynome content(1);
      std::vector<polynome_mult> factors;
      ASSERT_TRUE(polynome_factor(f, content, factors, false, false, false, gen(1)));
      EXPECT_TRUE(same_poly(polynome_strip_modular(product_of(content, factors)), polynome_strip_modular(f)))
          << "mod " << p << ": " << ptext(f) << " = " << ptext(content) << " * " << factors_text(factors);
      for (const polynome_mult& g : factors) {
        modular_environment env;
        modpoly q = modularize(polynome_strip_modular(g.fact), gen(p), &env);
        // The factor is made monic by the inverse of its leading coefficient before the
        // distinct-degree step, since factors from the driver may carry another leading
        // coefficient.
        q = modpoly_mul_scalar_mod(gen_invmod(q.front(), gen(p)), q, &env);
        std::vector<modpoly> table;
        std::vector<modpoly_mult> ddf;
        frobenius_table(q, &env, table, 0);
        distinct_degree_factor(q, table, &env, ddf);
        // One group alone does not prove irreducibility: x^2-1 modulo 3 also gives a single group,
        // holding two factors of degree 1. The next check closes this gap, because mult holds the
        // degree of the irreducible factors in the group and must equal the degree of q, its size
        // less one; here 1 would differ from 2.
        ASSERT_EQ(ddf.size(), 1u) << ptext(g.fact) << " mod " << p;
        EXPECT_EQ(ddf.front().mult, static_cast<int>(q.size()) - 1) << ptext(g.fact) << " mod " << p;
      }
    }
  }
}

// Equal term counts keep the order polynome_less gives; the sort stays in
// the list whatever the mix of term counts.
TEST(FactorDriver, SortOfFactors) {
  EXPECT_TRUE(polynome_less(poly_of("x-1", 1), poly_of("x+1", 1)));
  EXPECT_FALSE(polynome_less(poly_of("x+1", 1), poly_of("x-1", 1)));
  EXPECT_FALSE(polynome_less(poly_of("x^2+1", 1), poly_of("x-1", 1)));
  // A differing number of terms: the shorter polynomial is not placed before the longer one.
  EXPECT_FALSE(polynome_less(poly_of("x-1", 1), poly_of("x^2+x+1", 1)));
  std::vector<polynome_mult> list;
  // Two monomials, three binomials and two trinomials in mixed order, so the sort has to compare
  // across term counts as well as within them.
  for (const char* f : {"x+2", "x^2+x+1", "x+1", "x^3", "x-5", "x^2-x+1", "x"}) list.emplace_back(poly_of(f, 1), 1);
  polynome_factors_sort(list);
  ASSERT_EQ(list.size(), 7u);
  // The binomials x-5, x+1, x+2 come in increasing constant term.
  std::vector<int> constants;
  // Only the linear binomials are collected; where the groups of other term counts end up is not
  // asserted.
  for (const polynome_mult& f : list)
    if (f.fact.coord.size() == 2 && polynome_first_degree(f.fact) == 1)
      constants.push_back(polynome_constant_coeff(f.fact).val);
  EXPECT_EQ(constants, (std::vector<int>{-5, 1, 2}));
}

TEST(FactorTransforms, QuadraticSplitMonicSubstitutionAndUnscale) {
  polynome a, b, c, disc;
  ASSERT_TRUE(polynome_quadratic_split(poly_of("x^2+1", 1), a, b, c, disc));
  // The discriminant is 0 - 4*1*1 = -4. It is a polynomial in zero variables, because the
  // coefficients a, b, c and disc live in one variable fewer than the input.
  EXPECT_TRUE(same_poly(disc, poly_of("-4", 0)));
  ASSERT_TRUE(polynome_quadratic_split(poly_of("y*x^2+x", 2), a, b, c, disc));
  EXPECT_TRUE(same_poly(a, poly_of("x", 1)));  // y, the first of one variable
  EXPECT_TRUE(same_poly(disc, poly_of("1", 1)));
  EXPECT_FALSE(polynome_quadratic_split(poly_of("x^3+1", 1), a, b, c, disc));
  polynome out, lc;
  polynome_monic_substitution(poly_of("2*x^2+3*x+5", 1), out, lc);
  // With leading coefficient l and degree n the result is l^(n-1)*p(x/l): the coefficient of x^k
  // is multiplied by l^(n-1-k). Here l = 2 and n = 2, so 3 stays and 5 becomes 10.
  EXPECT_TRUE(same_poly(out, poly_of("x^2+3*x+10", 1)));
  polynome_monic_substitution(poly_of("(y+1)*x^2+x", 2), out, lc);
  EXPECT_TRUE(same_poly(out, poly_of("x^2+x", 2)));
  EXPECT_TRUE(same_poly(lc, poly_of("x+1", 1)));
  // Substituting 2x gives 4*x^2+6*x+2, and dividing out the content 2 leaves 2*x^2+3*x+1.
  EXPECT_TRUE(same_poly(polynome_unscale_first_var(poly_of("x^2+3*x+2", 1), poly_of("2", 0)),
                        poly_of("2*x^2+3*x+1", 1)));
  // Unscaling undoes the monic substitution up to the content.
  const polynome p = poly_of("(3*y+1)*x^3-y*x+2", 2);
  // With l = 3*y+1 this gives x^3-y*l*x+2*l^2. Replacing x by l*x makes it l^2*p, and removing the
  // content l^2 restores p up to sign.
  polynome_monic_substitution(p, out, lc);
  EXPECT_TRUE(same_up_to_sign(polynome_unscale_first_var(out, lc), p));
}

TEST(FactorSubstitution, EdgeCases) {
  polynome p = poly_of("x*y-1", 2);
  polynome_vector out;
  EXPECT_EQ(polynome_factor_substitution(p, out, false, false), 1);
  // The polynomial passed in is changed: once its factor is found, one is left in p. That is why p
  // is assigned afresh for each case below.
  EXPECT_TRUE(polynome_is_one(p));
  p = poly_of("x^2*y^2-1", 2);
  out.clear();
  EXPECT_EQ(polynome_factor_substitution(p, out, false, false), 2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(same_poly(polynome_mul(out[0], out[1]), poly_of("x^2*y^2-1", 2)));
  p = poly_of("x^2+1", 2);  // free of the last variable
  out.clear();
  // The result 0 means the method found nothing to do here, as opposed to 1 for the single factor
  // of x*y-1.
  EXPECT_EQ(polynome_factor_substitution(p, out, false, false), 0);
}

// The Gaussian rationals by the norm method.
TEST(FactorComplex, NormMethod) {
  const polynome p = poly_of("x^2+1", 1);
  gen coef;
  std::vector<polynome_mult> factors;
  ASSERT_TRUE(polynome_factor_complex(p, coef, factors, false));
  ASSERT_EQ(factors.size(), 2u);
  // The constant is kept apart from the factors, so the product starts from it. Multiplicities are
  // not applied below because x^2+1 has only the simple factors x+i and x-i, up to constants.
  polynome product = polynome_mul_gen(one(1), coef);
  for (const polynome_mult& f : factors) {
    EXPECT_EQ(polynome_first_degree(f.fact), 1);
    product = polynome_mul(product, f.fact);
  }
  EXPECT_TRUE(same_poly(product, p));
}

// The value at z of a polynome of one variable, in complex doubles.
std::complex<double> value_at(const polynome& p, std::complex<double> z) {
  std::complex<double> v = 0;
  // Horner's scheme: it relies on the coefficients coming highest power first, with zeros for
  // absent powers.
  for (const gen& c : polynome_coeffs_in_var(p, 1)) {
    const gen d = gen_evalf_double(c, 1, nullptr);
    const gen re = gen_evalf_double(gen_re(d, nullptr), 1, nullptr);
    const gen im = gen_evalf_double(gen_im(d, nullptr), 1, nullptr);
    // A part that did not become a double is read as a small integer, so both representations have
    // to be handled.
    v = v * z + std::complex<double>(re.type == _DOUBLE_ ? re.dbl : re.val, im.type == _DOUBLE_ ? im.dbl : im.val);
  }
  return v;
}

// Approximate coefficients: the factors of the numeric roots multiply back
// to the polynomial (to rounding), with the expected shapes: real
// quadratics for conjugate pairs unless complex, multiple roots as powers,
// roots far from 1 and coefficients below the zero threshold kept.
TEST(FactorApprox, FactorsMultiplyBackAndKeepMultiplicities) {
  const struct {
    std::vector<double> coefficients;  // highest power first
    // Allows complex factors: x^2+1 is one quadratic when false and two linear factors when true.
    bool complex;
    // In each row the products of degree and multiplicity add up to the degree of the polynomial;
    // for (x^2+1)^2*(2x-1)/4 that is 2*2 + 1*1 = 5.
    std::vector<std::pair<int, int>> shapes;  // (degree, multiplicity) of each factor
  } rows[] = {
      {{0.5, 0, -0.5}, false, {{1, 1}, {1, 1}}},
      {{1, 0, 1}, false, {{2, 1}}},
      {{1, 0, 1}, true, {{1, 1}, {1, 1}}},
      {{1, 0, -2, 0}, false, {{1, 1}, {1, 1}, {1, 1}}},
      {{1, -3, 3, -1}, false, {{1, 3}}},                   // (x-1)^3
      {{1, -7, 16, -8, -16, 16}, false, {{1, 4}, {1, 1}}},  // (x-2)^4*(x+1)
      {{0.5, -0.25, 1, -0.5, 0.5, -0.25}, false, {{2, 2}, {1, 1}}},  // (x^2+1)^2*(2x-1)/4
      {{0.5, -0.25, 1, -0.5, 0.5, -0.25}, true, {{1, 2}, {1, 2}, {1, 1}}},
      {{3, 0, 0, -4.5, 1.5}, false, {{1, 1}, {1, 1}, {2, 1}}},
      {{0.1, 0, 0, 0, -0.3, 0.1}, false, {{1, 1}, {1, 1}, {1, 1}, {2, 1}}},
      {{1, -3, 2.45, -0.6, 0.45}, false, {{1, 2}, {2, 1}}},  // (x-1.5)^2*(x^2+0.2)
      {{1e-20, 0, 1}, false, {{2, 1}}},
      {{1e-20, 0, -1}, false, {{1, 1}, {1, 1}}},
      {{1e20, 0, 1}, false, {{2, 1}}},
      {{1, 0, 0, 1e-30}, false, {{1, 1}, {2, 1}}},
      {{1, -3 * M_PI, 3 * M_PI * M_PI, -M_PI * M_PI * M_PI}, false, {{1, 3}}},  // (x-pi)^3
  };
  for (const auto& r : rows) {
    // Built term by term: the conversion of a list drops coefficients below
    // the zero threshold.
    polynome p(1);
    const int degree = static_cast<int>(r.coefficients.size()) - 1;
    for (int k = 0; k <= degree; ++k)
      if (r.coefficients[static_cast<std::size_t>(k)] != 0)
        p.coord.emplace_back(gen(r.coefficients[static_cast<std::size_t>(k)]), index_m(index_t{degree - k}));
    // Guards the purpose of the test: a row with only exact coefficients would not exercise the
    // numeric route.
    ASSERT_TRUE(polynome_has_approx(p));
    polynome content(1);
    std::vector<polynome_mult> factors;
    ASSERT_TRUE(polynome_factor(p, content, factors, false, false, r.complex, gen(1))) << ptext(p);
    std::vector<std::pair<int, int>> shapes;
    for (const polynome_mult& f : factors) shapes.emplace_back(polynome_first_degree(f.fact), f.mult);
    std::sort(shapes.begin(), shapes.end());
    std::vector<std::pair<int, int>> expected = r.shapes;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shapes, expected) << ptext(p) << (r.complex ? " (complex)" : "") << ": " << factors_text(factors);
    // The geometric mean of the sizes of the roots. For 1e-20*x^2+1 it is 1e10, where the roots
    // lie. At points of ordinary size the leading term would be lost in rounding and a wrong one
    // would go unnoticed.
    const double scale = std::pow(std::abs(r.coefficients.back() / r.coefficients.front()),
                                  1.0 / static_cast<double>(r.coefficients.size() - 1));
    for (const std::complex<double> z : {std::complex<double>(0.3, 0), {-1.7, 0.4}, {2.5, -1}}) {
      std::complex<double> product = value_at(content, z * scale);
      for (const polynome_mult& f : factors) product *= std::pow(value_at(f.fact, z * scale), f.mult);
      const std::complex<double> expected_value = value_at(p, z * scale);
      // The tolerance is relative to the value of p, because the rows span values of very
      // different size.
      EXPECT_LE(std::abs(product - expected_value), 1e-9 * std::abs(expected_value))
          << ptext(p) << " at " << z * scale << ": " << factors_text(factors);
    }
  }
}

// Every coefficient of p reduces to zero over its extension.
bool is_zero_over_extension(const polynome& p) {
  for (const monomial& t : p.coord) {
    gen c = t.coeff;
    // A fraction is zero exactly when its numerator is, so the denominator can be dropped before
    // the reduction.
    if (c.type == _FRAC && c.frac().num.type == _EXT) c = c.frac().num;
    // An unreduced value such as a^2-2 with a the square root of 2 is zero without looking so; it
    // has to be reduced modulo the minimal polynomial first.
    if (c.type == _EXT) c = ext_reduce_EXT(c);
    if (!gen_is_zero(c)) return false;
  }
  return true;
}

// Several variables over an algebraic extension (norm method): the factors
// and the constant multiply back exactly, and the expected number of
// factors is found.
TEST(FactorExtension, SeveralVariablesByTheNormMethod) {
  const struct {
    const char* p;
    int dim;
    // The minimal polynomial of the extension, highest power first: 1, 0, -2 stands for t^2-2.
    vecteur pmin;
    // One entry per factor. Over the square root of 2, x^4-4*y^4 splits into x-a*y, x+a*y and
    // x^2+2*y^2, hence three ones.
    std::vector<int> multiplicities;
  } rows[] = {
      {"x^2-2*y^2", 2, {gen(1), gen(0), gen(-2)}, {1, 1}},
      {"x^4-4*y^4", 2, {gen(1), gen(0), gen(-2)}, {1, 1, 1}},
      {"(x^2-2*y^2)^2*(x+y)", 2, {gen(1), gen(0), gen(-2)}, {2, 2, 1}},
      {"x^2+x*y+y^2", 2, {gen(1), gen(0), gen(3)}, {1, 1}},
      {"x^2+y^2+1", 2, {gen(1), gen(0), gen(-2)}, {1}},
      {"x^3-2*y^3", 2, {gen(1), gen(0), gen(0), gen(-2)}, {1, 1}},
      {"x^2*y^2-2", 2, {gen(1), gen(0), gen(-2)}, {1, 1}},
      {"x^2-3*y^2*z^2", 3, {gen(1), gen(0), gen(-3)}, {1, 1}},
      {"x^4+y^4", 2, {gen(1), gen(0), gen(-2)}, {1, 1}},
  };
  for (const auto& r : rows) {
    const polynome p = poly_of(r.p, r.dim);
    // The vector 1, 0 is the polynomial t, so ext is the root of pmin itself.
    const gen ext = make_EXT(gen_from_vecteur(vecteur{gen(1), gen(0)}), gen_from_vecteur(r.pmin));
    gen coef(1);
    polynome content(r.dim);
    std::vector<polynome_mult> factors;
    ASSERT_TRUE(polynome_factor_algext(p, ext, coef, content, factors, false)) << r.p;
    std::vector<int> multiplicities;
    // None of the rows has a content in the other variables, so the product starts from coef
    // alone.
    polynome product = polynome_from_constant(coef, r.dim);
    for (const polynome_mult& f : factors) {
      // A constant must go into coef and not be listed as a factor.
      EXPECT_GT(polynome_first_degree(f.fact) + polynome_total_degree(f.fact), 0) << r.p;
      multiplicities.push_back(f.mult);
      product = polynome_mul(product, Tpow(f.fact, f.mult));
    }
    std::sort(multiplicities.begin(), multiplicities.end());
    std::vector<int> expected = r.multiplicities;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(multiplicities, expected) << r.p << ": " << factors_text(factors);
    EXPECT_TRUE(is_zero_over_extension(polynome_sub(product, p))) << r.p << ": " << factors_text(factors);
  }
}

// num/den = quo/mult + sum of the terms, checked by fraction arithmetic.
void check_partfrac(const polynome& num, const polynome& den) {
  polynome content;
  std::vector<polynome_mult> factors;
  ASSERT_TRUE(polynome_factor(den, content, factors, false, false, false, gen(1)));
  std::vector<partial_fraction_term> terms;
  polynome quo(1), mult(1);
  // The terms follow the factor list of the denominator, one for each factor in the same order,
  // which the checks by index below rely on.
  polynome_partfrac(num, den, factors, terms, quo, mult);
  ASSERT_EQ(terms.size(), factors.size());
  // N/D is the running sum. It starts with the polynomial part quo/mult, which matters when the
  // numerator has the higher degree, as in x^3/(x^2-1) = x + x/(x^2-1).
  polynome N = quo, D = mult;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    EXPECT_TRUE(same_poly(terms[i].fact, factors[i].fact));
    EXPECT_LT(polynome_first_degree(terms[i].num), polynome_first_degree(terms[i].den)) << ptext(den);
    polynome n2, d2;
    polynome_fraction_add(N, D, terms[i].num, terms[i].den, n2, d2);
    N = n2;
    D = d2;
  }
  // Cross-multiplied, so neither fraction needs to be in lowest terms.
  EXPECT_TRUE(same_poly(polynome_mul(N, den), polynome_mul(num, D))) << ptext(num) << " / " << ptext(den);
}

TEST(PartialFractions, SumGivesTheFractionBack) {
  check_partfrac(poly_of("1", 1), poly_of("x^2-1", 1));
  check_partfrac(poly_of("x^3", 1), poly_of("x^2-1", 1));
  check_partfrac(poly_of("1", 1), poly_of("(x-1)^2*(x+1)", 1));
  check_partfrac(poly_of("5*x^4-3", 1), poly_of("(x^2+1)^2*(2*x-1)*x^3", 1));
  std::mt19937 rng(77);
  for (int round = 0; round < 8; ++round) {
    polynome den = poly_of("1", 1);
    // The multiplicities are 1, 2, 1. A factor drawn twice does no harm here, since check_partfrac
    // factors the denominator itself instead of using a built list.
    for (int k = 0; k < 3; ++k) den = polynome_mul(den, Tpow(random_irreducible(rng, 1), 1 + k % 2));
    check_partfrac(random_poly(rng, 1, 4, 7, coeff_kind::small), den);
  }
}

TEST(PartialFractions, HermiteReduction) {
  // 1/x^2 is the derivative of -1/x, so nothing remains to be integrated: the returned term has
  // numerator zero and multiplicity 1.
  const partial_fraction_term t(poly_of("1", 1), poly_of("x^2", 1), poly_of("x", 1), 2);
  std::vector<partial_fraction_term> rational;
  const partial_fraction_term w = partial_fraction_hermite_reduce(t, rational);
  EXPECT_EQ(w.mult, 1);
  EXPECT_TRUE(w.num.coord.empty());
  ASSERT_EQ(rational.size(), 1u);
  // The rational part is -1/x.
  EXPECT_TRUE(same_poly(polynome_mul(rational[0].num, poly_of("x", 1)), polynome_neg(rational[0].den)));
  // t = d/dx(E/Dn) + w: check (E'*Dn - E*Dn')/Dn^2 + wn/wd = tn/td.
  std::mt19937 rng(5);
  for (int round = 0; round < 6; ++round) {
    const polynome f = random_irreducible(rng, 1);
    // Multiplicities 2 to 4. Even from 4 the reduction goes down to 1 in one call and adds a
    // single rational part.
    const int m = 2 + round % 3;
    const polynome den = Tpow(f, m);
    const polynome num = random_poly(rng, 1, 3, 4, coeff_kind::small);
    std::vector<partial_fraction_term> out;
    const partial_fraction_term r = partial_fraction_hermite_reduce(partial_fraction_term(num, den, f, m), out);
    ASSERT_EQ(out.size(), 1u);
    const polynome& E = out[0].num;
    const polynome& Dn = out[0].den;
    const polynome dnum = polynome_sub(polynome_mul(polynome_derivative_first_var(E), Dn),
                                       polynome_mul(E, polynome_derivative_first_var(Dn)));
    polynome N, D;
    polynome_fraction_add(dnum, polynome_mul(Dn, Dn), r.num, r.den, N, D);
    EXPECT_TRUE(same_poly(polynome_mul(N, den), polynome_mul(num, D))) << ptext(num) << " / " << ptext(den);
    EXPECT_EQ(r.mult, 1);
  }
}

// An infinite, NaN or undef coefficient: no method can split p; the driver
// reports that it could not factor and keeps p = content.
TEST(PolyFactor, NonFiniteCoefficientsAreNotFactored) {
  for (const gen& c : {gen(HUGE_VAL), gen(std::nan("")), symbol_undef}) {
    const polynome p = make_poly(1, {{gen(1), {2}}, {c, {1}}});  // x^2 + c x
    polynome content(1);
    std::vector<polynome_mult> factors;
    EXPECT_FALSE(polynome_factor(p, content, factors, false, false, false, gen(1))) << gen_print(c, nullptr);
    EXPECT_TRUE(factors.empty());
    // Compared as text because a NaN is not equal to itself, so a comparison of coefficients could
    // fail on an unchanged polynomial.
    EXPECT_EQ(ptext(content), ptext(p));
  }
}

}  // namespace
}  // namespace zarn
