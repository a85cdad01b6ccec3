// Closed-form products over an index range (polynome_factorial_antiproduct,
// polynome_range_product, rational_range_product) and the commands seq,
// product and mul built on them.
#include "calculus/range_product.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "poly/poly_convert.h"
#include "session/context.h"
#include "test_util.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

class RangeProducts : public ::testing::Test {
 protected:
  eval_context ctx;
  // Stores tell no graphical front end, as in the programs.
  RangeProducts() : saved_no_gui_(no_gui_flag) { no_gui_flag = 1; }
  ~RangeProducts() override { no_gui_flag = saved_no_gui_; }
  const int saved_no_gui_;

  gen eval(const std::string& s) { return gen_eval(gen_from_text(s, &ctx), eval_context_eval_level(&ctx), &ctx); }
  std::string text(const gen& g) { return gen_print(g, &ctx); }
  std::string run(const std::string& s) {
    try {
      return text(eval(s));
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  // The numerator of the text's value as a polynome over vars.
  polynome poly(const std::string& s, const vecteur& vars) {
    gen num, den;
    gen_split_num_den(sym2r_gen(eval(s), vars, &ctx), num, den);
    return polynome_from_gen(num, static_cast<int>(vars.size()));
  }
  // e with n = m, evaluated and simplified to an exact value.
  gen exact_at(const gen& e, const gen& n, int m) {
    return simplify_core(gen_eval(subst(e, n, gen(m), false, &ctx), 1, &ctx), &ctx);
  }
  bool same(const gen& a, const gen& b) { return gen_is_exactly_zero(cmd_normal(gen_sub(a, b), &ctx)); }
  double to_double(const gen& e) {
    const gen d = gen_evalf_double(e, 1, &ctx);
    if (d.type == _DOUBLE_) return d.dbl;
    if (d.type == _SMALLINT_) return d.val;
    return std::nan("");
  }
  // The product command's node at the top: nothing was computed.
  static bool unevaluated(const gen& g) { return g.type == _SYMB && g.symb().operation.name() == "product"; }
};

TEST_F(RangeProducts, CommandResults) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"product(k, k, 1, 5)", "120"},
      {"product(k, k = 1..5)", "120"},
      // The empty range, and a reversed range: the inverse of the product
      // over 3..4.
      {"product(k, k, 5, 4)", "1"},
      {"product(k, k, 5, 2)", "1/12"},
      {"product([2, 3, 4])", "24"},
      {"product([])", "1"},
      {"product(k, k, 1, 7, 3)", "28"},
      {"seq(k^2, k, 1, 4)", "[1,4,9,16]"},
      {"seq(quote(k^2), k, 1, 2)", "[1,4]"},
      {"seq(k, k, 1, 2, 1/2)", "[1,3/2,2]"},
      // Closed forms: the factorials of the linear factors, the powers of
      // the factors free of k (the content included).
      {"product(k, k, 1, n)", "factorial(n)"},
      {"product(k+1, k, 1, n)", "factorial(n+1)"},
      {"product(x*k, k, 1, n)", "factorial(n)*x^n"},
      {"product(k+m, k, 1, n)", "factorial(m+n)/factorial(m)"},
      {"product(2*k-1, k, 1, n)", "2^n*Gamma(n+1/2)/sqrt(pi)"},
      // Negative factors give powers of -1, not of exp(i*pi).
      {"product(-k, k, 1, n)", "(-1)^n*factorial(n)"},
      {"product(1-k, k, 2, n)", "-(-1)^n*factorial(n-1)"},
      // Irreducible factors that are shifts of each other telescope.
      {"product((k^2+2*k+2)/(k^2+1), k, 1, n)", "(n^2+2*n+2)/2"},
      // No closed form: the factor stays a product, or the whole call.
      {"product(k*(k^2+1), k, 1, n)", "product(k^2+1,k,1,n)*factorial(n)"},
      {"product(sin(k), k, 1, n)", "product(sin(k),k,1,n)"},
      {"product(k, k, 1, n, 2)", "product(k,k,1,n,2)"},
      // A step or bounds without a finite real value: nothing to walk.
      {"product(k, k, 1, 3, a)", "product(k,k,1,3,a)"},
      {"seq(k, k, 1, n)", "seq(k,k,1,n)"},
      {"seq(k, k, 1, +infinity)", "seq(k,k,1,+(infinity))"},
      {"seq(k, k, 1, 3, a)", "seq(k,k,1,3,a)"},
      // A factor that vanishes inside the range: 0 or 1 as n is past it.
      {"product(k-3, k, 1, n)", "product(k-3,k,1,n)"},
      {"product(x)", "x"},
      {"product(k)", "k"},
      {"product(k, k = 1)", "product Bad Argument Type"},
      {"product(k, k, 1, 5, 0)", "product Bad Argument Value"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(run(input), expected) << input;
}

TEST_F(RangeProducts, ProductTakesItsIndexAsWrittenAndMulEvaluated) {
  eval("k := 7");
  EXPECT_EQ(run("product(k, k, 1, 3)"), "6");
  EXPECT_EQ(run("product(k^2, k, 1, n)"), "factorial(n)^2");
  EXPECT_EQ(run("seq(k, k, 1, 3)"), "[1,2,3]");
  // mul receives the value 7 in the index place: an integer there is a
  // list of factors, as for sum.
  EXPECT_EQ(run("mul(k, k, 1, 3)"), "147");
  EXPECT_EQ(run("mul(j, j, 1, 4)"), "24");
  eval("purge(k)");
}

// The content of P enters the product: 2k + 4 over 1..n is 2^n (n+2)!/2,
// 480 for n = 3, 1 for the empty range.
TEST_F(RangeProducts, TheContentIsPartOfTheProduct) {
  const gen k = eval("k"), n = eval("n");
  const vecteur vars{k};
  const gen p = polynome_range_product(poly("2*k+4", vars), vars, k, gen(1), n, &ctx);
  EXPECT_EQ(text(exact_at(p, n, 3)), "480");
  EXPECT_EQ(text(exact_at(p, n, 0)), "1");
  EXPECT_EQ(text(exact_at(polynome_range_product(poly("-3*k", vars), vars, k, gen(2), n, &ctx), n, 4)), "-648");
}

TEST_F(RangeProducts, AntiproductGrowsByTheLinearFactors) {
  const gen k = eval("k");
  const vecteur vars{k};
  for (const char* P : {"3*k+1", "k*(2*k-3)^2", "5*(k+7)", "k^2+k"}) {
    gen rest(1);
    const gen q = polynome_factorial_antiproduct(poly(P, vars), vars, k, rest, &ctx);
    EXPECT_EQ(text(rest), "1") << P;
    const gen ratio = simplify_core(gen_div(subst(q, k, gen_add(k, gen(1)), false, &ctx), q), &ctx);
    EXPECT_TRUE(same(ratio, eval(P))) << P << ": q = " << text(q) << ", q(k+1)/q(k) = " << text(ratio);
  }
  gen rest(1);
  const gen q = polynome_factorial_antiproduct(poly("3*k+1", vars), vars, k, rest, &ctx);
  EXPECT_EQ(text(q), "3^k*factorial(k-2/3)");
  // A factor without closed form goes to rest.
  rest = gen(1);
  EXPECT_EQ(text(polynome_factorial_antiproduct(poly("(k^2+1)*k", vars), vars, k, rest, &ctx)), "factorial(k-1)");
  EXPECT_EQ(text(rest), "k^2+1");
  EXPECT_EQ(text(polynome_range_product(poly("k^2+1", vars), vars, k, gen(1), eval("n"), &ctx)),
            "product(k^2+1,k,1,n)");
}

TEST_F(RangeProducts, VanishingFactorsAreFoundFromTheLowerBound) {
  const gen k = eval("k");
  const vecteur vars{k, eval("m")};
  EXPECT_TRUE(polynome_range_vanishes(poly("k-3", vars), vars, gen(1), &ctx));
  EXPECT_TRUE(polynome_range_vanishes(poly("(2*k+4)*(k+1)", vars), vars, gen(-2), &ctx));
  EXPECT_TRUE(polynome_range_vanishes(poly("k-m", vars), vars, eval("m"), &ctx));
  EXPECT_FALSE(polynome_range_vanishes(poly("k-3", vars), vars, gen(4), &ctx));
  EXPECT_FALSE(polynome_range_vanishes(poly("2*k-3", vars), vars, gen(0), &ctx));
  EXPECT_FALSE(polynome_range_vanishes(poly("k^2+1", vars), vars, gen(-5), &ctx));
  EXPECT_FALSE(polynome_range_vanishes(poly("k-m", vars), vars, gen(0), &ctx));
}

// A random rational function of k: linear factors a k + b, a constant,
// sometimes an irreducible quadratic (with its shifted partner below).
std::string random_rational_term(std::mt19937& random) {
  // Offsets mostly positive: a root at an integer from the lower bound on
  // makes the product refuse (checked below), which is rarer so.
  static const int offsets[] = {-3, 0, 1, 2, 3, 4, 5, 6, 7};
  std::uniform_int_distribution<int> count(1, 3), slope(1, 3), pick(0, 8), power(1, 2), choice(0, 5);
  const auto offset = [&](std::mt19937& r) { return offsets[pick(r)]; };
  std::ostringstream f;
  const auto linear = [&](int n) {
    std::ostringstream s;
    for (int i = 0; i < n; ++i) s << (i ? "*" : "") << "(" << slope(random) << "*k+(" << offset(random) << "))^" << power(random);
    return s.str();
  };
  f << linear(count(random));
  const int extra = choice(random);
  if (extra == 1) f << "*(-3/2)";
  if (extra == 2) f << "*(k^2+k+1)";
  if (extra == 3) f << "*(k^2+1)";
  const int below = choice(random) % 3;
  if (below > 0 || extra == 2) {
    f << "/(" << (below > 0 ? linear(below) : "1");
    if (extra == 2) f << "*(k^2-k+1)";
    f << ")";
  }
  return f.str();
}

// The closed form over lo..n against the explicit product for n = lo - 1
// (the empty range) .. lo + 19: 0 to 20 terms.
TEST_F(RangeProducts, ClosedFormsEqualExplicitProducts) {
  std::mt19937 random(2024);
  static const int starts[] = {1, 2, 3, 4, -1};
  std::uniform_int_distribution<int> pick_start(0, 4);
  const auto start = [&](std::mt19937& r) { return starts[pick_start(r)]; };
  const gen n = eval("n"), k = eval("k");
  int checked = 0, refused = 0;
  for (int round = 0; round < 24; ++round) {
    const std::string f = random_rational_term(random);
    const int lo = start(random);
    const gen term = eval(f);
    const gen closed = eval("product(" + f + ",k," + std::to_string(lo) + ",n)");
    std::vector<gen> terms;
    bool defined = true, vanishes = false;
    for (int j = lo; j <= lo + 19 && defined; ++j) {
      gen t;
      try {
        t = gen_eval(subst(term, k, gen(j), false, &ctx), 1, &ctx);
      } catch (const std::runtime_error&) {
        defined = false;
        break;
      }
      if (gen_has_non_finite(t) || gen_is_inf(t)) defined = false;
      if (gen_is_exactly_zero(t)) vanishes = true;
      terms.push_back(t);
    }
    if (unevaluated(closed)) {
      // A refusal is only for a term that vanishes or has a pole in range.
      EXPECT_TRUE(vanishes || !defined) << f << " from " << lo << " left unevaluated";
      ++refused;
      continue;
    }
    ASSERT_TRUE(defined) << f << " from " << lo << " has a pole in range, yet " << text(closed);
    ++checked;
    gen explicit_product(1);
    for (int m = lo - 1; m <= lo + 19; ++m) {
      if (m >= lo) explicit_product = gen_mul(explicit_product, terms[static_cast<std::size_t>(m - lo)]);
      const gen value = exact_at(closed, n, m);
      EXPECT_TRUE(same(value, explicit_product))
          << "product(" << f << ",k," << lo << ",n) = " << text(closed) << "\n  at n = " << m << ": " << text(value)
          << " instead of " << text(explicit_product);
    }
  }
  EXPECT_GE(checked, 15);
  EXPECT_GE(refused, 1);
}

// Products to +infinity: the limits of the partial products, checked
// against the partial product up to 4000; no rule, no value.
TEST_F(RangeProducts, InfiniteProductsAreLimitsOfPartialProducts) {
  struct infinite_case {
    const char* term;
    int lo;
    const char* expected;
  };
  const std::vector<infinite_case> cases = {
      {"(k^3-1)/(k^3+1)", 2, "2/3"},
      {"1-1/(2*k)^2", 1, "2/pi"},
      {"k^2/((k-1/2)*(k+1/2))", 1, "pi/2"},
      {"1-1/k^2", 2, "1/2"},
      {"(k+1)^2/(k*(k+2))", 1, "2"},
      {"(k-1)/k", 2, "0"},
      {"k-3", 1, "0"},
      {"1", 5, "1"},
      // No closed form, a divergent product, a pole inside the range.
      {"1+1/k^2", 1, "product(1+1/(k^2),k,1,+(infinity))"},
      {"1+1/k", 1, "product(1+1/k,k,1,+(infinity))"},
      {"2", 1, "product(2,k,1,+(infinity))"},
      {"(k+1)/(k-3)", 1, "product((k+1)/(k-3),k,1,+(infinity))"},
      {"sin(k)", 1, "product(sin(k),k,1,+(infinity))"},
  };
  for (const infinite_case& c : cases) {
    const std::string input = std::string("product(") + c.term + ",k," + std::to_string(c.lo) + ",+infinity)";
    const gen r = eval(input);
    EXPECT_EQ(text(r), c.expected) << input;
    if (unevaluated(r)) continue;
    double partial = 1;
    const gen term = eval(c.term), k = eval("k");
    for (int j = c.lo; j <= 4000; ++j) partial *= to_double(subst(term, k, gen(j), false, &ctx));
    const double value = to_double(r);
    EXPECT_NEAR(value, partial, 2e-3 * std::max(1.0, std::abs(value))) << input;
  }
}

}  // namespace
}  // namespace zarn
