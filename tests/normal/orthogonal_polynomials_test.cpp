// Orthogonal polynomials: the commands' results checked against the
// three-term recurrences of each family up to degree 30 (the coefficient
// builders use other, closed formulas), the Laguerre family with its
// symbolic parameter; and the argument forms.
#include "normal/orthogonal_polynomials.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "arith/arith.h"
#include "normal/normal.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

constexpr int top_degree = 30;

gen degree_in(int n, const gen& v) { return gen_from_vecteur({gen(n), v}, VECT_SEQUENCE); }

bool recurrence_residue_vanishes(const gen& e) { return gen_is_zero(cmd_normal(e, nullptr)); }

// S(n) p(n+1) = A(n) p(n) - B(n) p(n-1), the family's recurrence, for 1 <=
// n < top, where polynomial(n) is the command's result of degree n.
void check_recurrence(const std::function<gen(int)>& polynomial, const std::function<gen(int)>& scale_next,
                      const std::function<gen(int)>& A, const std::function<gen(int)>& B, const char* family,
                      int top = top_degree) {
  gen before = polynomial(0), current = polynomial(1);
  for (int n = 1; n < top; ++n) {
    const gen next = polynomial(n + 1);
    const gen residue = gen_sub(gen_mul(scale_next(n), next), gen_sub(gen_mul(A(n), current), gen_mul(B(n), before)));
    EXPECT_TRUE(recurrence_residue_vanishes(residue)) << family << " degree " << n + 1 << ": " << text(next);
    before = current;
    current = next;
  }
}

auto same_scale = [](int) { return gen(1); };

TEST(OrthogonalPolynomials, HermiteAndChebyshevSatisfyTheirRecurrences) {
  const gen t = var("t");
  auto two_t = [&](int) { return gen_mul(gen(2), t); };
  check_recurrence([&](int n) { return cmd_hermite(degree_in(n, t), nullptr); }, same_scale, two_t,
                   [](int n) { return gen(2 * n); }, "hermite");
  check_recurrence([&](int n) { return cmd_tchebyshev1(degree_in(n, t), nullptr); }, same_scale, two_t, same_scale,
                   "tchebyshev1");
  check_recurrence([&](int n) { return cmd_tchebyshev2(degree_in(n, t), nullptr); }, same_scale, two_t, same_scale,
                   "tchebyshev2");
}

TEST(OrthogonalPolynomials, LegendreSatisfiesItsRecurrence) {
  // (n+1) P(n+1) = (2n+1) t P(n) - n P(n-1).
  const gen t = var("t");
  check_recurrence([&](int n) { return cmd_legendre(degree_in(n, t), nullptr); }, [](int n) { return gen(n + 1); },
                   [&](int n) { return gen_mul(gen(2 * n + 1), t); }, [](int n) { return gen(n); }, "legendre");
}

TEST(OrthogonalPolynomials, LaguerreSatisfiesItsRecurrence) {
  // (n+1) L(n+1) = (2n+1+a-t) L(n) - (n+a) L(n-1): to degree 30 for a
  // rational parameter, to degree 12 for a symbolic one (the bivariate
  // normal forms of the check cost more than the command).
  const gen t = var("t");
  for (const gen& a : {gen_div(gen(-1), gen(3)), var("alpha")}) {
    const bool symbolic = a.type == _IDNT;
    check_recurrence(
        [&](int n) { return cmd_laguerre(gen_from_vecteur({gen(n), t, a}, VECT_SEQUENCE), nullptr); },
        [](int n) { return gen(n + 1); }, [&](int n) { return gen_sub(gen_add(gen(2 * n + 1), a), t); },
        [&](int n) { return gen_add(gen(n), a); }, "laguerre", symbolic ? 12 : top_degree);
  }
}

TEST(OrthogonalPolynomials, FirstDegreesAndArgumentForms) {
  struct row {
    const char *input, *expected;
  };
  const row rows[] = {
      {"hermite(3)", "8*x^3-12*x"},
      {"tchebyshev1(3)", "4*x^3-3*x"},
      {"tchebyshev2(2)", "4*x^2-1"},
      {"tchebyshev1(0)", "1"},
      {"tchebyshev1(1)", "x"},
      {"legendre(2)", "3/2*x^2-1/2"},
      {"legendre([2,t])", "3/2*t^2-1/2"},
      {"laguerre(0)", "1"},
      {"laguerre(1)", "1+a-x"},
      {"laguerre([2,x,0])", "1/2*x^2-2*x+1"},
      {"hermite([2,y,3])", "4*y^2-2"},
  };
  for (const row& r : rows) EXPECT_EQ(eval_text(r.input), r.expected) << r.input;
  // A negative degree, a degree that is no integer, a list without a
  // variable: bad argument values.
  for (const char* input :
       {"hermite(-1)", "laguerre(-2)", "legendre([-1,x])", "tchebyshev1(x)", "tchebyshev2([2])", "hermite(2.0)"})
    EXPECT_NE(error_text([&] { eval_parsed(input); }).find("Bad Argument Value"), std::string::npos) << input;
}

TEST(OrthogonalPolynomials, CoefficientBuildersHaveTheirLeadingCoefficients) {
  for (int n = 1; n <= top_degree; ++n) {
    const vecteur h = hermite_coeffs(n), t1 = tchebyshev1_coeffs(n), t2 = tchebyshev2_coeffs(n),
                  l = legendre_scaled_coeffs(n);
    for (const vecteur* c : {&h, &t1, &t2, &l}) ASSERT_EQ(c->size(), static_cast<std::size_t>(n) + 1);
    EXPECT_EQ(text(h[0]), text(gen_pow_int(gen(2), n)));
    EXPECT_EQ(text(t1[0]), text(gen_pow_int(gen(2), n - 1)));
    // n! P_n has the leading coefficient (2n)!/(2^n n!) = 1*3*5*...*(2n-1).
    gen odd_product(1);
    for (int k = 1; k <= n; ++k) odd_product = gen_mul(odd_product, gen(2 * k - 1));
    EXPECT_EQ(text(l[0]), text(odd_product));
    // Only the powers of the parity of n occur.
    for (std::size_t k = 1; k < h.size(); k += 2) {
      EXPECT_TRUE(gen_is_zero(h[k]) && gen_is_zero(t1[k]) && gen_is_zero(t2[k]) && gen_is_zero(l[k])) << n;
    }
  }
}

}  // namespace
}  // namespace zarn
