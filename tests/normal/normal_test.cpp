// Normal forms, the numerator/denominator arithmetic and the extraction of
// squares from square roots.
#include <gtest/gtest.h>

#include <random>

#include "arith/arith.h"
#include "calculus/subst.h"
#include "normal/normal.h"
#include "normal/radicals.h"
#include "poly/poly_arith.h"
#include "poly/poly_convert.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_mul.h"
#include "poly/poly_test_util.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

std::string normal_text(const char* input) { return text(cmd_normal(eval_parsed(input), nullptr)); }

TEST(Normal, CommandResults) {
  const struct {
    const char* input;
    const char* normal;
  } rows[] = {
      {"(x^2-1)/(x-1)", "x+1"},
      {"1/(1-x)", "-1/(x-1)"},
      {"sin((x^2-1)/(x-1))", "sin(x+1)"},
      {"(x+1)/2", "1/2*x+1/2"},
      {"a/b-a/c", "(-a*b+a*c)/(b*c)"},
      {"[a/b+1,(c^2-1)/(c+1)]", "[(a+b)/b,c-1]"},
      {"x=(y^2-1)/(y+1)", "x=(y-1)"},
      {"x^(7/2)", "x^3*sqrt(x)"},
      // The denominator is made free of the radical.
      {"x^(-7/2)", "sqrt(x)/x^4"},
      {"exp(x)^2/exp(x)", "exp(x)"},
      {"(x+1)^10/(x+1)^8", "x^2+2*x+1"},
      {"sqrt(12)", "2*sqrt(3)"},
      {"1/(2*i*x+2*i)", "(-i)/(2*x+2)"},
      {"(x^2+3*x+2)/(x+1)+sin(y)^2/sin(y)", "x+sin(y)+2"},
  };
  for (const auto& r : rows) EXPECT_EQ(normal_text(r.input), r.normal) << r.input;
  // The list keeps its subtype.
  EXPECT_EQ(cmd_normal(list({eval_parsed("x/x")}, VECT_SET), nullptr).subtype, VECT_SET);
}

TEST(Normal, NonRecursiveFormLeavesTheArgumentsOfKernels) {
  EXPECT_EQ(text(cmd_non_recursive_normal(eval_parsed("sin((x^2-1)/(x-1))"), nullptr)), "sin((x^2-1)/(x-1))");
  // With distribute clear: one quotient, the sign in front.
  EXPECT_EQ(text(non_recursive_normal_core(eval_parsed("(x+1)/2"), true, nullptr)), "1/2*x+1/2");
  EXPECT_EQ(text(non_recursive_normal_core(eval_parsed("(x+1)/2"), false, nullptr)), "(x+1)/2");
  const gen negated = non_recursive_normal_core(eval_parsed("(1-x)/y"), false, nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(negated, fn_minus));
  EXPECT_EQ(text(negated.symb().argument), "(x-1)/y");
  // ratnormal over the sorted variables.
  EXPECT_EQ(text(cmd_ratnormal(eval_parsed("(y^2-x^2)/(x+y)"))), "-x+y");
}

TEST(Normal, FractionsModularValuesAndSpecialValues) {
  EXPECT_TRUE(gen_is_infinity_symbol(cmd_non_recursive_normal(frac(gen(3), gen(0)), nullptr)));
  EXPECT_TRUE(gen_is_undef(cmd_non_recursive_normal(frac(gen(0), gen(0)), nullptr)));
  EXPECT_EQ(text(cmd_non_recursive_normal(ratio(6, 4), nullptr)), "3/2");
  EXPECT_EQ(text(cmd_non_recursive_normal(ratio(6, -2), nullptr)), "-3");
  EXPECT_EQ(text(cmd_normal(ratio(6, 4), nullptr)), "3/2");
  // A numeric modulus: the coefficients are reduced.
  EXPECT_EQ(text(cmd_normal(modular(eval_parsed("x^2+7*x"), gen(5)), nullptr)), "(1 % 5)*x^2+(2 % 5)*x");
  // A polynomial modulus: the remainder of the division, which the
  // Euclidean division commands give.
  EXPECT_EQ(text(cmd_normal(modular(eval_parsed("x^2"), eval_parsed("x+1")), nullptr)), "1");
  EXPECT_EQ(text(cmd_normal(modular(eval_parsed("x^3+2*x"), eval_parsed("x^2+1")), nullptr)), "x");
  for (const gen& g : {symbol_undef, symbol_infinity, x(), gen(3)}) EXPECT_TRUE(same(cmd_normal(g, nullptr), g));
}

TEST(NumDen, GcdCancellation) {
  gen n(6), d(4);
  EXPECT_EQ(text(simplify_num_den_by_gcd(n, d)), "2");
  EXPECT_EQ(text(n), "3");
  EXPECT_EQ(text(d), "2");
  // A polynomial against an integer: the content is cancelled.
  gen p = poly1({{gen(2), 1}, {gen(2), 0}}), four(4);
  EXPECT_EQ(text(simplify_num_den_by_gcd(p, four)), "2");
  EXPECT_TRUE(same(p, poly1({{gen(1), 1}, {gen(1), 0}})));
  EXPECT_EQ(text(four), "2");
  // Two polynomials, unshared: divided in place.
  gen a = poly1({{gen(1), 2}, {gen(-1), 0}}), b = poly1({{gen(1), 1}, {gen(-1), 0}});
  const polynome* a_record = &a.poly();
  const gen g = simplify_num_den_by_gcd(a, b);
  EXPECT_EQ(&a.poly(), a_record);
  EXPECT_TRUE(same(a, poly1({{gen(1), 1}, {gen(1), 0}})));
  EXPECT_TRUE(same(b, poly1({{gen(1), 0}})));
  EXPECT_TRUE(same(g, poly1({{gen(1), 1}, {gen(-1), 0}})));
  // Nothing is divided when either is one.
  gen one(1), x_poly = poly1({{gen(2), 1}});
  EXPECT_EQ(text(simplify_num_den_by_gcd(x_poly, one)), "1");
  EXPECT_TRUE(same(x_poly, poly1({{gen(2), 1}})));
}

TEST(NumDen, PairSumsAndProducts) {
  const gen xp = poly1({{gen(1), 1}}), x2 = poly1({{gen(1), 2}});
  gen num, den;
  // 1/x + 1/x^2 over the cofactors of the gcd x.
  fraction_pair_add(gen(1), xp, gen(1), x2, num, den);
  EXPECT_TRUE(same(num, poly1({{gen(1), 1}, {gen(1), 0}})));
  EXPECT_TRUE(same(den, x2));
  // (x/y) * (y/x) over [x, y] is 1/1.
  const vecteur xy{x(), y()};
  const gen X = sym2r_gen(x(), xy, nullptr), Y = sym2r_gen(y(), xy, nullptr);
  fraction_pair_mul(X, Y, Y, X, num, den);
  EXPECT_TRUE(gen_is_one(num));
  EXPECT_TRUE(gen_is_one(den));
  gen_split_num_den(ratio(2, 3), num, den);
  EXPECT_EQ(text(num) + "/" + text(den), "2/3");
  gen_split_num_den(x(), num, den);
  EXPECT_EQ(text(num) + "/" + text(den), "x/1");
}

TEST(NumDen, SquareFreeWithContentDivisorsAndPowers) {
  // -2*x^2+2: the sign into the odd factor, the constant 2 last.
  const auto factors = polynome_sqff_with_content(poly_of("-2*x^2+2", 1));
  ASSERT_EQ(factors.size(), 2u);
  EXPECT_EQ(ptext(factors[0].fact), ptext(poly_of("-x^2+1", 1)));
  EXPECT_EQ(factors[0].mult, 1);
  EXPECT_EQ(ptext(factors[1].fact), ptext(poly_of("2", 1)));
  // (x+1)^2*(x-2) times 3, in two variables with a content in y.
  const auto two_vars = polynome_sqff_with_content(poly_of("3*y*(x+1)^2*(x-2)", 2));
  polynome product = poly_of("1", 2);
  for (const auto& f : two_vars)
    for (int k = 0; k < f.mult; ++k) product = polynome_mul(product, f.fact);
  EXPECT_EQ(ptext(product), ptext(poly_of("3*y*(x+1)^2*(x-2)", 2)));
  // The factors' product keeps the sign in several variables too:
  // -x^4+4*x^2*y is x^2*(4*y-x^2), never x^2*(x^2-4*y).
  for (const char* text : {"-x^4+4*x^2*y", "-2*x^3*y+6*x*y^2", "-(x-y)^3*(x+1)^2*5*y"}) {
    polynome p = poly_of("1", 2);
    for (const auto& f : polynome_sqff_with_content(poly_of(text, 2)))
      for (int k = 0; k < f.mult; ++k) p = polynome_mul(p, f.fact);
    EXPECT_EQ(ptext(p), ptext(poly_of(text, 2))) << text;
  }
  EXPECT_EQ(text(list(positive_divisors(gen(-12)))), "[1,2,3,4,6,12]");
  EXPECT_EQ(text(list(positive_divisors(gen(1)))), "[1]");
  const fraction f(x(), y());
  EXPECT_EQ(text(gen_from_fraction(fraction_pow_gen(f, gen(2)))), text(gen_from_fraction(fraction(gen_pow_int(x(), 2), gen_pow_int(y(), 2)))));
  EXPECT_EQ(error_text([&] { fraction_pow_gen(f, ratio(1, 2)); }), "sym2poly/fraction pow Error: Bad Argument Value");
  EXPECT_TRUE(contains_EXT(ext(ints({1, 0}), ints({1, 0, -2}))));
  EXPECT_FALSE(contains_EXT(poly1({{gen(1), 1}})));
  EXPECT_TRUE(has_fraction_coefficient(poly1({{ratio(1, 2), 1}})));
  EXPECT_FALSE(has_fraction_coefficient(frac(gen(3), gen(1))));
  EXPECT_TRUE(lcoeff_is_positive_imaginary(poly1({{gauss(0, 2), 1}})));
  EXPECT_FALSE(lcoeff_is_positive_imaginary(gauss(0, -2)));
}

TEST(Radicals, SquaresLeaveTheRoot) {
  const struct {
    const char* input;
    const char* extracted;
  } rows[] = {
      // t^(k/2) s^k H^(k/2) |L|^k / |D|^k: sqrt(N/D) = sqrt(N*D)/|D|.
      {"sqrt(x^2*y)", "sqrt(y)*abs(x)"},
      {"sqrt(4*x^2+8*x+4)", "2*abs(x+1)"},
      {"sqrt((x^3-x^2)/y^2)", "sqrt(x-1)*abs(x)*abs(y)/y^2"},
      {"x^(1/3)", "x^(1/3)"},
      {"x^y", "x^y"},
  };
  // The powers as the arithmetic builds them, unevaluated: sqrt is the
  // power 1/2.
  const auto sqrt_node = [](const gen& u) { return power(u, ratio(1, 2)); };
  for (const auto& r : rows) {
    const gen e = eval_parsed(r.input);
    EXPECT_EQ(text(radicals_extract_powers(e, nullptr)), r.extracted) << r.input;
  }
  EXPECT_EQ(text(radicals_extract_powers(sqrt_node(gen(12)), nullptr)), "2*sqrt(3)");
  EXPECT_EQ(text(radicals_extract_powers(sqrt_node(ratio(1, 8)), nullptr)), "1/4*sqrt(2)");
  // |x|^3, which the arithmetic writes |x|*x^2.
  EXPECT_EQ(text(radicals_extract_powers(power(power(x(), gen(2)), ratio(3, 2)), nullptr)), "abs(x)*x^2");
  // The sign stays under the root, which the arithmetic then evaluates.
  EXPECT_EQ(text(radicals_extract_powers(product({sqrt_node(gen(-12)), x()}), nullptr)), "2*(-1)^(1/2)*sqrt(3)*x");
  // Only the outer node is visited: sqrt(8) is a variable of its base.
  const gen nested = sqrt_node(sum({gen(2), sqrt_node(gen(8))}));
  EXPECT_EQ(text(radicals_extract_powers(nested, nullptr)), "sqrt(sqrt(8)+2)");
  // Complex mode leaves everything as it is.
  eval_context ctx;
  eval_context_complex_mode(&ctx) = true;
  EXPECT_EQ(gen_print(radicals_extract_powers(sqrt_node(gen(12)), &ctx), nullptr), "sqrt(12)");
}

// A random polynomial in x and y, small degree.
polynome random_factor(std::mt19937& rng) { return random_poly(rng, 2, 1 + static_cast<int>(rng() % 3), 3, coeff_kind::small); }

// The variables x and y (built after the identifiers exist).
vecteur xy_vars() { return vecteur{x(), y()}; }

// normal agrees with the gcd then divide computation on random quotients
// a*b/(a*c), and normal(result*den - num) is 0.
TEST(Normal, RandomQuotientsAgreeWithGcdThenDivide) {
  std::mt19937 rng(1901);
  for (int round = 0; round < 25; ++round) {
    const polynome a = random_factor(rng);
    const polynome num = polynome_mul(a, random_factor(rng));
    const polynome den = polynome_mul(a, random_factor(rng));
    if (den.coord.empty()) continue;
    const gen num_expr = r2sym_gen(gen_from_polynome(num), xy_vars(), nullptr);
    const gen den_expr = r2sym_gen(gen_from_polynome(den), xy_vars(), nullptr);
    const gen result = cmd_normal(gen_div(num_expr, den_expr), nullptr);
    // The gcd then divide quotient.
    polynome n = num, d = den;
    const polynome g = polynome_gcd(num, den);
    n = polynome_div(n, g);
    d = polynome_div(d, g);
    // result = rn/rd; rn*d = rd*n as polynomials, rd of d's degree.
    const fraction r = sym2r_fraction(result, xy_vars(), nullptr);
    const polynome rn = polynome_from_gen(r.num, 2), rd = polynome_from_gen(r.den, 2);
    EXPECT_TRUE(polynome_equal(polynome_mul(rn, d), polynome_mul(rd, n))) << text(num_expr) << " / " << text(den_expr) << " -> " << text(result);
    EXPECT_EQ(polynome_total_degree(rd), polynome_total_degree(d)) << text(result);
    EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(gen_mul(result, den_expr), num_expr), nullptr))) << text(result);
  }
}

// Substitution and the normal form commute: subst then normal equals normal
// then subst, also for substitutions that make denominators cancel.
TEST(Normal, SubstitutionCommutesWithTheNormalForm) {
  std::mt19937 rng(1902);
  const gen values[] = {gen(2), ratio(-1, 3), eval_parsed("y+1"), eval_parsed("z^2"), eval_parsed("2*y")};
  for (int round = 0; round < 15; ++round) {
    const gen num = r2sym_gen(gen_from_polynome(random_factor(rng)), xy_vars(), nullptr);
    const gen den = r2sym_gen(gen_from_polynome(random_factor(rng)), xy_vars(), nullptr);
    const gen e = gen_add(gen_div(num, den), gen_div(den, gen_add(num, gen(1))));
    const gen& value = values[round % 5];
    const gen first = cmd_normal(subst(e, x(), value, false, nullptr), nullptr);
    const gen second = cmd_normal(subst(cmd_normal(e, nullptr), x(), value, false, nullptr), nullptr);
    EXPECT_EQ(text(first), text(second)) << text(e) << " at x = " << text(value);
  }
}

}  // namespace
}  // namespace zarn
