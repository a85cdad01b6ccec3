// Integer roots, polynomial antidifferences, the term methods of the
// symbolic sums and the sum command's routines, checked against each other:
// every antidifference S satisfies S(k+1) - S(k) = t(k), and definite sums
// through S agree with explicit addition.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "arith/arith.h"
#include "arith/eval.h"
#include "calculus/subst.h"
#include "integration/antidifference.h"
#include "integration/integer_roots.h"
#include "integration/shift_helpers.h"
#include "integration/sum_command.h"
#include "integration/sum_terms.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/numbers.h"

namespace zarn {
namespace {

// The polynomial of an expression over the variables vars (first variable
// first).
polynome poly_of(const std::string& e, const vecteur& vars) {
  gen num, den;
  gen_split_num_den(sym2r_gen(eval_parsed(e), vars, nullptr), num, den);
  return num.type == _POLYNOME ? num.poly() : polynome_from_constant(num, static_cast<int>(vars.size()));
}

std::set<int> as_int_set(const vecteur& v) {
  std::set<int> out;
  for (const gen& g : v) {
    EXPECT_EQ(g.type, _SMALLINT_) << text(g);
    out.insert(g.val);
  }
  return out;
}

TEST(IntegerRoots, RootsForEveryValueOfTheParameters) {
  const gen t = var("t"), n = var("n");
  const struct {
    const char* p;
    std::set<int> roots;
  } rows[] = {
      {"(t-2)*(t+3)", {2, -3}},
      {"t^2+1", {}},
      {"2*t-1", {}},
      {"(t-1)^3", {1}},
      {"5", {}},
      // Setting n to 0 suggests 0 as well, but 0 is not a root for every n.
      {"(t-n)*(t-1)", {1}},
      // The content in t (n + 1) is divided out first.
      {"(n+1)*(t+4)*(t-7)", {-4, 7}},
      // Gaussian coefficients at n = 0: the general factorisation, roots
      // still checked against the whole coefficient list.
      {"(t-i)*(t+2)*(t-n)", {-2}},
  };
  for (const auto& row : rows) {
    const vecteur roots = polynome_integer_roots(poly_of(row.p, vecteur{t, n}));
    EXPECT_EQ(as_int_set(roots), row.roots) << row.p << " gives " << text(roots);
    EXPECT_EQ(roots.size(), row.roots.size()) << row.p << ": each root once";
  }
}

TEST(PolynomialAntidifference, KnownSums) {
  EXPECT_EQ(text(polynomial_antidifference({gen(1)})), "[1,0]");
  EXPECT_EQ(text(polynomial_antidifference({gen(1), gen(0)})), "[1/2,-1/2,0]");
  EXPECT_EQ(text(polynomial_antidifference({gen(1), gen(0), gen(0)})), "[1/3,-1/2,1/6,0]");
  EXPECT_EQ(text(polynomial_antidifference({var("a")})), "[a,0]");
}

// P(k+1) - P(k) = p(k) for seeded polynomials with fraction and symbolic
// coefficients.
TEST(PolynomialAntidifference, DifferenceGivesThePolynomialBack) {
  std::mt19937 rng(31);
  std::uniform_int_distribution<int> coeff(-9, 9);
  const gen k = var("k");
  for (int round = 0; round < 12; ++round) {
    const int degree = round % 6;
    vecteur p;
    for (int i = 0; i <= degree; ++i) {
      gen c = gen_div(gen(coeff(rng)), gen(1 + (coeff(rng) + 9) % 4));
      if (round % 3 == 2 && i == 0) c = gen_add(c, var("a"));
      p.push_back(c);
    }
    if (gen_is_zero(p.front())) p.front() = gen(1);
    const vecteur P = polynomial_antidifference(p);
    ASSERT_EQ(P.size(), p.size() + 1);
    EXPECT_TRUE(gen_is_zero(P.back()));
    gen pk(0), Pk(0), Pk1(0);
    for (const gen& c : p) pk = gen_add(gen_mul(pk, k), c);
    for (const gen& c : P) {
      Pk = gen_add(gen_mul(Pk, k), c);
      Pk1 = gen_add(gen_mul(Pk1, gen_add(k, gen(1))), c);
    }
    EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(gen_sub(Pk1, Pk), pk), nullptr))) << text(p) << " -> " << text(P);
  }
}

gen antidifference_of(const std::string& term, gen& remains) {
  remains = gen(0);
  return discrete_antiderivative(eval_parsed(term), var("k"), remains, nullptr);
}

gen at(const gen& e, const gen& value) { return subst(e, var("k"), value, false, nullptr); }

// S(k+1) - S(k) - t(k) is 0 in normal form: symbolically for rational
// terms, at integers k for all (where factorials, powers and polygamma
// functions evaluate exactly).
TEST(SumTerms, AntidifferenceSatisfiesTheRecurrence) {
  const gen k = var("k");
  const struct {
    const char* term;
    bool rational;
  } rows[] = {{"5", true},
              {"k", true},
              {"k^3-2*k+1", true},
              {"a*k^2+b", true},
              {"1/(k*(k+1))", true},
              {"1/(k*(k+2))", true},
              {"(2*k+1)/(k^2*(k+1)^2)", true},
              {"1/((k+a)*(k+a+1))", true},
              {"2^k", false},
              {"k*2^k", false},
              {"k*k!", false},
              {"3^k*k^2", false},
              {"1/k", false},
              {"1/k^2", false},
              {"1/(k+1)^3", false},
              {"(k+2)/(k^2*(k+3))", false},
              {"1/(2*k+1)", false}};
  for (const auto& row : rows) {
    gen r;
    const gen S = antidifference_of(row.term, r);
    const gen t = eval_parsed(row.term);
    EXPECT_TRUE(gen_is_zero(r)) << row.term << " leaves " << text(r);
    if (row.rational) {
      const gen check = gen_sub(gen_sub(at(S, gen_add(k, gen(1))), S), t);
      EXPECT_TRUE(gen_is_zero(cmd_normal(check, nullptr))) << row.term << ": S = " << text(S);
    }
    for (int v = 1; v <= 6; ++v) {
      const gen check = gen_sub(gen_sub(at(S, gen(v + 1)), at(S, gen(v))), at(t, gen(v)));
      EXPECT_TRUE(gen_is_zero(cmd_normal(check, nullptr))) << row.term << " at " << v << ": S = " << text(S);
    }
  }
}

TEST(SumTerms, TermsNoMethodSumsStayInTheRemainder) {
  for (const char* term : {"k!", "1/(k^3+2)", "exp(k^2)"}) {
    gen r;
    const gen S = antidifference_of(term, r);
    EXPECT_FALSE(gen_is_zero(r)) << term << " summed to " << text(S);
  }
  // A linear part is summed, the part over k^3 + 2 is left.
  gen r;
  const gen S = antidifference_of("k+1/(k^3+2)", r);
  EXPECT_EQ(text(cmd_normal(gen_sub(r, eval_parsed("1/(k^3+2)")), nullptr)), "0") << text(r);
  EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(S, eval_parsed("k*(k-1)/2")), nullptr))) << text(S);
}

// num/den = P(x+1)/P(x) * Q(x)/R(x+1) and no positive shift of R shares a
// factor with Q.
TEST(SumTerms, GosperNormalForm) {
  const gen k = var("k"), a = var("a");
  const vecteur vars{k, a};
  const struct {
    const char* num;
    const char* den;
  } rows[] = {{"(k+1)^2", "k"}, {"k+3", "k"}, {"(k+1)*(k+a)", "(k+5)*(k-2)"}, {"2", "1"}, {"k*(k+4)", "(k+1)^2"}};
  for (const auto& row : rows) {
    polynome P, Q, R;
    gosper_normal_form(poly_of(row.num, vars), poly_of(row.den, vars), P, Q, R);
    const auto e = [&](const polynome& p) { return r2e_gen(gen_from_polynome(p), vars, nullptr); };
    const gen shifted = gen_add(k, gen(1));
    const gen form = gen_div(gen_mul(at(e(P), shifted), e(Q)), gen_mul(e(P), at(e(R), shifted)));
    const gen ratio = gen_div(eval_parsed(row.num), eval_parsed(row.den));
    EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(form, ratio), nullptr))) << row.num << "/" << row.den;
    for (int j = 1; j <= 8; ++j) {
      const polynome g = polynome_gcd(Q, polynome_shift_first_var(R, gen(j)));
      EXPECT_LE(polynome_first_degree(g), 0) << row.num << "/" << row.den << " shares a factor at " << j;
    }
  }
}

// Definite sums through the antidifference, S(b+1) - S(a), agree with
// explicit addition over seeded ranges of fewer than 100 terms.
TEST(SumCommand, DefiniteSumsAgreeWithExplicitAddition) {
  std::mt19937 rng(1031);
  std::uniform_int_distribution<int> start(1, 40), length(0, 60);
  const gen k = var("k");
  const char* terms[] = {"k^2-3*k", "1/(k*(k+1))", "1/k^2", "k*2^k", "k*k!", "(k+2)/(k^2*(k+3))", "sin(k)"};
  for (const char* term : terms) {
    for (int round = 0; round < 3; ++round) {
      const int lo = start(rng), hi = lo + length(rng);
      gen r;
      const gen S = antidifference_of(term, r);
      ASSERT_TRUE(gen_is_zero(r)) << term;
      const gen by_antidifference = gen_sub(at(S, gen(hi + 1)), at(S, gen(lo)));
      const gen explicit_sum = sum_over_int_range(eval_parsed(term), k, lo, hi, nullptr);
      if (std::string(term) == "sin(k)") {
        EXPECT_NEAR(numeric_value(by_antidifference), numeric_value(explicit_sum), 1e-9) << term << " " << lo;
      } else {
        EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(by_antidifference, explicit_sum), nullptr)))
            << term << " over " << lo << ".." << hi << ": " << text(by_antidifference) << " vs " << text(explicit_sum);
      }
    }
  }
}

TEST(SumCommand, ListsAndRanges) {
  EXPECT_EQ(text(list_sum_or_product(list({gen(1), gen(2), gen(3)}), false)), "6");
  EXPECT_EQ(text(list_sum_or_product(list({gen(2), gen(3), gen(4)}), true)), "24");
  EXPECT_EQ(text(list_sum_or_product(list({}), true)), "1");
  EXPECT_EQ(text(list_sum_or_product(list({list({gen(1), gen(2)}), gen(10)}), false)), "[11,12]");
  // Positions 2 .. 3 of the list.
  EXPECT_EQ(text(list_sum_or_product(seq({list({gen(1), gen(2), gen(3), gen(4)}), gen(2), gen(3)}), false)), "5");
  EXPECT_NE(error_text([] { list_sum_or_product(list({list({gen(1)}), list({gen(1), gen(2)})}), false); }),
            "<no error>");
  EXPECT_NE(error_text([] { list_sum_or_product(gen(5), false); }), "<no error>");
  EXPECT_EQ(text(sum_over_int_range(var("k"), var("k"), 5, 2, nullptr)), "-7");
  // The empty range from a to a-1 is 0, however it is reached (the
  // reversed-range rule gave it back unchanged, recursing until the stack
  // ran out).
  EXPECT_EQ(text(sum_over_int_range(var("k"), var("k"), 5, 4, nullptr)), "0");
  EXPECT_EQ(text(sum_over_int_range(var("k"), var("k"), 5, 3, nullptr)), "-4");
  EXPECT_EQ(text(sum_definite(var("x"), var("k"), gen(1), gen(0), nullptr)), "0");
}

// The summation variable is held unevaluated while the summand is
// evaluated, and released whatever happens there.
TEST(SumCommand, SummationVariableReleasedOnErrors) {
  eval_context ctx;
  const gen k = var("k");
  const std::size_t names = ctx.quoted_names->size();
  EXPECT_NE(error_text([&] { eval_parsed("sum(sum(5),k)", &ctx); }), "<no error>");
  EXPECT_EQ(ctx.quoted_names->size(), names);
  const char saved = k.idnt().quoted;
  EXPECT_NE(error_text([] { eval_parsed("sum(sum(5),k,1,n)"); }), "<no error>");
  EXPECT_EQ(k.idnt().quoted, saved);
  EXPECT_EQ(text(cmd_normal(gen_sub(eval_parsed("sum(k,k,1,n)"), eval_parsed("n*(n+1)/2")), nullptr)), "0");
}

}  // namespace
}  // namespace zarn
