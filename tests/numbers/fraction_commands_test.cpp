// Integer and fraction commands, each result checked by the identity it
// promises: a U + b V = c, a^2 + b^2 = p, n/d = e, q + r/d = e.
#include "numbers/fraction_commands.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "normal/normal.h"
#include "normal/polynomial_degree.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {
namespace {

bool is_zero_by_normal(const gen& e) { return gen_is_exactly_zero(cmd_ratnormal(e)); }

// A random polynomial in x of the given degree with small integer
// coefficients, its leading coefficient not zero.
gen random_polynomial(std::mt19937& random, int degree) {
  std::uniform_int_distribution<int> coefficient(-5, 5);
  std::string text;
  for (int k = degree; k >= 0; --k) {
    int c = coefficient(random);
    if (k == degree && c == 0) c = 1;
    text += "+(" + std::to_string(c) + ")*x^" + std::to_string(k);
  }
  return eval_parsed(text);
}

gen triple(const gen& a, const gen& b, const gen& c) { return gen_from_vecteur({a, b, c}); }

TEST(Abcuv, SolutionSatisfiesTheBezoutIdentityWithReducedDegrees) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> degree(1, 3);
  int solved = 0;
  for (int round = 0; round < 40; ++round) {
    const gen a = random_polynomial(random, degree(random));
    const gen b = random_polynomial(random, degree(random));
    const int da = polynomial_degree_in(a, x(), nullptr), db = polynomial_degree_in(b, x(), nullptr);
    // Below deg a + deg b the solution is the reduced one; above it not.
    const int dc = round % 4 == 3 ? da + db + 1 : (da + db) / 2;
    const gen c = random_polynomial(random, dc);
    gen uv;
    const std::string error = error_text([&] { uv = cmd_abcuv(triple(a, b, c), nullptr); });
    if (error != "<no error>") {
      // Only a common factor of a and b that c lacks makes it unsolvable.
      EXPECT_EQ(error, "No solution in ring Error: Bad Argument Value") << text(a) << ", " << text(b);
      EXPECT_NE(polynomial_degree_in(symbolic_gcd(a, b), x(), nullptr), 0) << text(a) << ", " << text(b);
      continue;
    }
    ++solved;
    ASSERT_TRUE(is_pair(uv));
    const gen& u = uv.vect()[0];
    const gen& v = uv.vect()[1];
    EXPECT_TRUE(is_zero_by_normal(gen_sub(gen_add(gen_mul(a, u), gen_mul(b, v)), c)))
        << text(a) << " " << text(b) << " " << text(c) << " -> " << text(uv);
    if (dc < da + db) {
      EXPECT_LT(polynomial_degree_in(u, x(), nullptr), db) << text(uv);
      EXPECT_LT(polynomial_degree_in(v, x(), nullptr), da) << text(uv);
    }
  }
  EXPECT_GT(solved, 30);
}

TEST(Abcuv, CommonFactorsAndArguments) {
  // The gcd x - 1 divides c: solvable.
  const gen a = eval_parsed("(x-1)*(x+2)"), b = eval_parsed("(x-1)*(x+3)"), c = eval_parsed("x^2-x");
  const gen uv = cmd_abcuv(triple(a, b, c), nullptr);
  EXPECT_TRUE(is_zero_by_normal(gen_sub(gen_add(gen_mul(a, uv.vect()[0]), gen_mul(b, uv.vect()[1])), c)));
  EXPECT_EQ(error_text([] { cmd_abcuv(eval_parsed("[x^2-1,x^2-x,x+2]"), nullptr); }),
            "No solution in ring Error: Bad Argument Value");
  // In another variable.
  const gen t = var("t");
  const gen tuv = cmd_abcuv(gen_from_vecteur({eval_parsed("t^2+1"), eval_parsed("t-1"), gen(1), t}), nullptr);
  EXPECT_TRUE(is_zero_by_normal(
      gen_sub(gen_add(gen_mul(eval_parsed("t^2+1"), tuv.vect()[0]), gen_mul(eval_parsed("t-1"), tuv.vect()[1])),
              gen(1))))
      << text(tuv);
  EXPECT_NE(error_text([] { cmd_abcuv(eval_parsed("[x,x+1]"), nullptr); }).find("Bad Argument Value"),
            std::string::npos);
}

TEST(Iabcuv, SolutionSatisfiesTheBezoutIdentity) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> value(-1000, 1000), multiple(-50, 50);
  for (int round = 0; round < 200; ++round) {
    const gen a(value(random)), b(value(random));
    const gen c = gen_mul(gen_gcd(a, b), gen(multiple(random)));
    const gen uv = cmd_iabcuv(triple(a, b, c));
    ASSERT_TRUE(is_pair(uv));
    EXPECT_EQ(text(gen_add(gen_mul(a, uv.vect()[0]), gen_mul(b, uv.vect()[1]))), text(c))
        << text(a) << " " << text(b) << " " << text(c) << " -> " << text(uv);
  }
  const gen big = integer("123456789012345678901234567890");
  const gen uv = cmd_iabcuv(triple(big, gen_add(big, gen(1)), gen(7)));
  EXPECT_EQ(text(gen_add(gen_mul(big, uv.vect()[0]), gen_mul(gen_add(big, gen(1)), uv.vect()[1]))), "7");
  EXPECT_NE(error_text([] { cmd_iabcuv(ints({4, 6, 5})); }).find("Bad Argument Value"), std::string::npos);
  EXPECT_NE(error_text([] { cmd_iabcuv(ints({4, 6})); }).find("Bad Argument Value"), std::string::npos);
}

// The two squares add up to p, for every prime p = 1 mod 4 below 20000 and
// for primes of 30 digits; any other n = 1 mod 4 gives a true sum of two
// squares or the error, never a wrong pair.
TEST(SumOfTwoSquares, SquaresAddUpToThePrime) {
  auto check = [](const gen& p) {
    const gen ab = cmd_pa2b2(p);
    ASSERT_TRUE(is_pair(ab)) << text(p);
    const gen& a = ab.vect()[0];
    const gen& b = ab.vect()[1];
    EXPECT_TRUE(integer_sign(a) >= 0 && integer_sign(b) >= 0) << text(ab);
    EXPECT_EQ(text(gen_add(gen_mul(a, a), gen_mul(b, b))), text(p)) << text(ab);
  };
  int primes = 0;
  for (int n = 5; n < 20000; n += 4) {
    if (!is_probab_prime_p(gen(n))) continue;
    ++primes;
    check(gen(n));
  }
  EXPECT_EQ(primes, 1125);  // primes = 1 mod 4 below 20000
  gen p = integer("1000000000000000000000000000000");
  for (int found = 0; found < 5;) {
    p = gen_nextprime(gen_add(p, gen(1)));
    if (text(gen_irem(p, gen(4))) != "1") continue;
    ++found;
    check(p);
  }
  for (int n = 9; n < 3000; n += 4) {
    if (is_probab_prime_p(gen(n))) continue;
    gen ab;
    if (error_text([&] { ab = cmd_pa2b2(gen(n)); }) != "<no error>") continue;
    EXPECT_EQ(text(gen_add(gen_mul(ab.vect()[0], ab.vect()[0]), gen_mul(ab.vect()[1], ab.vect()[1]))),
              std::to_string(n));
  }
  EXPECT_EQ(text(cmd_pa2b2(gen(97))), "[9,4]");
  for (int n : {1, 7, 9, 0, -3, 2})
    EXPECT_NE(error_text([n] { cmd_pa2b2(gen(n)); }).find("Bad Argument Value"), std::string::npos) << n;
  EXPECT_NE(error_text([] { cmd_pa2b2(ratio(5, 2)); }).find("Bad Argument Value"), std::string::npos);
}

// numerator / denominator gives the expression back.
TEST(Fxnd, NumeratorOverDenominatorIsTheExpression) {
  for (const char* e : {"x/(x+1)", "(x^2-1)/(x-1)", "1/x+1/y", "3/4", "(a*x+b)/(c*x^2-2)", "sqrt(2)/x", "7"}) {
    const gen value = eval_parsed(e);
    const gen nd = cmd_fxnd(value);
    ASSERT_TRUE(is_pair(nd)) << e;
    EXPECT_TRUE(is_zero_by_normal(gen_sub(gen_div(nd.vect()[0], nd.vect()[1]), value))) << e << " -> " << text(nd);
  }
  EXPECT_EQ(text(cmd_fxnd(eval_parsed("x/(x+1)"))), "[x,x+1]");
  EXPECT_EQ(text(cmd_fxnd(eval_parsed("[1/2,x]"))), "[[1,2],[x,1]]");
}

// q + r/d: the same value, |r| < d, r signed like the numerator.
TEST(Propfrac, WholePartPlusProperFractionIsTheValue) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> value(-500, 500), divisor(1, 60);
  for (int round = 0; round < 100; ++round) {
    const gen e = gen_div(gen(value(random)), gen(divisor(random)));
    const gen p = cmd_propfrac(e, nullptr);
    ASSERT_EQ(p.type, _SYMB) << text(e);
    const gen& parts = p.symb().argument;
    ASSERT_TRUE(is_pair(parts)) << text(p);
    const gen& proper = parts.vect()[1];
    ASSERT_TRUE(proper.type == _SYMB && is_pair(proper.symb().argument)) << text(p);
    const gen& r = proper.symb().argument.vect()[0];
    const gen& d = proper.symb().argument.vect()[1];
    EXPECT_EQ(text(gen_add(parts.vect()[0], gen_div(r, d))), text(e)) << text(p);
    EXPECT_TRUE(gen_is_greater(d, gen_abs(r, nullptr), nullptr)) << text(p);
    const gen numerator = e.type == _FRAC ? e.frac().num : e;
    EXPECT_TRUE(gen_is_exactly_zero(r) || integer_sign(r) == integer_sign(numerator)) << text(p);
  }
  EXPECT_EQ(text(cmd_propfrac(ratio(7, 3), nullptr)), "2+1/3");
  EXPECT_EQ(text(cmd_propfrac(ratio(-7, 3), nullptr)), "-2+(-1)/3");
  EXPECT_EQ(text(cmd_propfrac(gen(5), nullptr)), "5+0/1");
  for (const char* e : {"x^2/(x+1)", "(x^3+2*x-1)/(x^2-3)", "(x*y+1)/(x-y)"}) {
    const gen value = eval_parsed(e);
    EXPECT_TRUE(is_zero_by_normal(gen_sub(cmd_propfrac(value, nullptr), value))) << e;
  }
  EXPECT_EQ(text(cmd_propfrac(eval_parsed("x^2/(x+1)"), nullptr)), "x-1+1/(x+1)");
}

TEST(Simp2, DividesBothByTheirGcd) {
  struct row {
    const char *args, *result;
  };
  const row rows[] = {{"[6,4]", "[3,2]"}, {"[-6,4]", "[-3,2]"}, {"[x^2-1,x-1]", "[x+1,1]"}, {"[0,5]", "[0,1]"}};
  for (const row& r : rows) EXPECT_EQ(text(cmd_simp2(eval_parsed(r.args), nullptr)), r.result) << r.args;
  for (const char* bad : {"[[1,2],3]", "[1,2,3]", "7"})
    EXPECT_NE(error_text([bad] { cmd_simp2(eval_parsed(bad), nullptr); }).find("Bad Argument Value"),
              std::string::npos)
        << bad;
}

}  // namespace
}  // namespace zarn
