// Expansion: the polynomial shortcut against the canonical sum, expansions
// against their input at random points, and the small services.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "arith/arith.h"
#include "calculus/expand.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/elementwise.h"

namespace zarn {
namespace {

// A random polynomial expression over x, y, z: sums, products, negations
// and small powers of identifiers and integers; with negative false, no
// negation and no negative integer.
gen random_polynomial_expression(std::mt19937& rng, int depth, bool negative) {
  std::uniform_int_distribution<int> pick(0, depth > 0 ? (negative ? 5 : 4) : 1);
  switch (pick(rng)) {
    case 0: {
      const gen letters[] = {x(), y(), z()};
      return letters[std::uniform_int_distribution<int>(0, 2)(rng)];
    }
    case 1: return gen(std::uniform_int_distribution<int>(negative ? -3 : 1, 3)(rng));
    case 2:
    case 3: {
      vecteur terms;
      const int n = std::uniform_int_distribution<int>(2, 3)(rng);
      for (int k = 0; k < n; ++k) terms.push_back(random_polynomial_expression(rng, depth - 1, negative));
      return pick(rng) % 2 ? sum(terms) : product(terms);
    }
    case 4:
      return power(random_polynomial_expression(rng, depth - 1, negative),
                   gen(std::uniform_int_distribution<int>(0, 3)(rng)));
    default: return neg(random_polynomial_expression(rng, depth - 1, negative));
  }
}

// The value of e at x, y, z (and t) given, evaluated exactly.
gen value_at(const gen& e, const vecteur& values) {
  const vecteur vars = {x(), y(), z(), var("t")};
  return gen_eval(subst_vecteur(e, vecteur(vars.begin(), vars.begin() + values.size()), values, false, nullptr), 1,
                  nullptr);
}

TEST(Expand, PolynomialShortcutIsTheExactExpansion) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 60; ++round) {
    const gen e = gen_eval(random_polynomial_expression(rng, 4, true), 1, nullptr);
    gen fast;
    ASSERT_TRUE(expand_polynomial_expression(e, fast, nullptr)) << text(e);
    const gen general = expand_by_rewriting(e, nullptr);
    // The same value as the input and as the general rewriting: exact
    // values at two integer points.
    for (const vecteur& point : {vecteur{gen(2), gen(-3), gen(5)}, vecteur{gen(-1), gen(7), gen(4)}}) {
      const gen expected = value_at(e, point);
      EXPECT_TRUE(same(value_at(fast, point), expected)) << text(e) << " -> " << text(fast);
      EXPECT_TRUE(same(value_at(general, point), expected)) << text(e) << " -> " << text(general);
    }
  }
}

// A summand with its product list no longer marked sorted, so that the
// canonical sum takes it apart again instead of trusting it.
gen untrusted(const gen& t) {
  if (!gen_is_symbolic_of(t, fn_times)) return t;
  return product(t.symb().argument.vect());
}

// The canonical sum of the terms in any order is the shortcut's sum: the
// terms are sorted by the total order of their rests. (Positive
// coefficients: a negated product is taken apart differently by the
// canonical sum when it meets it again.)
TEST(Expand, PolynomialShortcutSortsLikeTheCanonicalSum) {
  std::mt19937 rng(99);
  int sums = 0;
  for (int round = 0; round < 150; ++round) {
    const gen e = gen_eval(random_polynomial_expression(rng, 4, false), 1, nullptr);
    gen fast;
    ASSERT_TRUE(expand_polynomial_expression(e, fast, nullptr)) << text(e);
    if (!gen_is_symbolic_of(fast, fn_plus)) continue;
    ++sums;
    vecteur shuffled;
    for (const gen& t : fast.symb().argument.vect()) shuffled.push_back(untrusted(t));
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    EXPECT_EQ(text(fast), text(sum_regroup(sum(shuffled), nullptr))) << text(e);
  }
  EXPECT_GT(sums, 30);
}

// The same tree: tags, subtypes (a product list marked sorted or not),
// operators and leaves.
bool same_tree(const gen& a, const gen& b) {
  if (a.type != b.type || a.subtype != b.subtype) return false;
  if (a.type == _SYMB) return a.symb().operation == b.symb().operation && same_tree(a.symb().argument, b.symb().argument);
  if (a.type == _VECT) {
    const vecteur &u = a.vect(), &v = b.vect();
    if (u.size() != v.size()) return false;
    for (std::size_t k = 0; k < u.size(); ++k)
      if (!same_tree(u[k], v[k])) return false;
    return true;
  }
  return same(a, b);
}

// The terms sorted by keys packed in one word build the very sum that the
// keys of one word per variable build: from one to five variables, the
// constant term, big and negative coefficients, and exponents up to where
// the packed keys no longer fit (the packed sort then stands aside).
TEST(Expand, PackedSortKeysBuildTheSameSum) {
  struct restore {
    bool saved = expand_compact_sort_keys(true);
    ~restore() { expand_compact_sort_keys(saved); }
  } guard;
  const char* inputs[] = {"(x+1)^7",
                          "(1+x+y)^6*(x-2*y+3)",
                          "(1+x+y+z+t)^5*((1+x+y+z+t)^5+1)",
                          "(2*x-3*y+z)^4-(x*y*z)^2+5",
                          "(a+b+c+d+u)^4",
                          "(x^40+y^3*z+12345678901234567890*t)^3",
                          "(x^1000+y+1)^2*(z^777-t)",
                          "(x^60000+y^60000+z^60000+t^60000+1)^2",
                          "x*y*z*t-x^2+7",
                          "-(x-y)^3"};
  std::mt19937 rng(5);
  std::vector<gen> cases;
  for (const char* input : inputs) cases.push_back(eval_parsed(input));
  for (int round = 0; round < 40; ++round) cases.push_back(gen_eval(random_polynomial_expression(rng, 4, true), 1, nullptr));
  for (const gen& e : cases) {
    gen packed, wide;
    expand_compact_sort_keys(true);
    ASSERT_TRUE(expand_polynomial_expression(e, packed, nullptr)) << text(e);
    expand_compact_sort_keys(false);
    ASSERT_TRUE(expand_polynomial_expression(e, wide, nullptr)) << text(e);
    EXPECT_TRUE(same_tree(packed, wide)) << text(e) << ": " << text(packed) << " against " << text(wide);
    EXPECT_EQ(text(packed), text(wide)) << text(e);
  }
}

// A sum of more than 2^15 terms takes the way of large sums: the limbs of
// its coefficients (of one and two words here) move, the pages freed whole
// serve the terms' nodes, the sort words go back to the system as the terms
// are built. The sum is the one of the keys of one word per variable.
TEST(Expand, ALargeSumIsTheSameSumAsTheWideKeysBuild) {
  struct restore {
    bool saved = expand_compact_sort_keys(true);
    ~restore() { expand_compact_sort_keys(saved); }
  } guard;
  // 182 * 183 terms over four variables (exponents below 2^7, so that the
  // keys are packed in one word), (2^40 + i) * (2^40 + j) * x^(i mod 91) *
  // z^(i div 91) * y^(j mod 91 + 1) * t^(j div 91) (two words) and the
  // terms of the first factor times 1 (one word).
  std::string a = "0", b = "1";
  for (int k = 0; k < 182; ++k) {
    a += "+" + std::to_string(1099511627776LL + k) + "*x^" + std::to_string(k % 91) + "*z^" + std::to_string(k / 91);
    b += "+" + std::to_string(1099511627776LL + k) + "*y^" + std::to_string(k % 91 + 1) + "*t^" +
         std::to_string(k / 91);
  }
  const gen e = eval_parsed("(" + a + ")*(" + b + ")");
  gen packed, wide;
  expand_compact_sort_keys(true);
  ASSERT_TRUE(expand_polynomial_expression(e, packed, nullptr));
  expand_compact_sort_keys(false);
  ASSERT_TRUE(expand_polynomial_expression(e, wide, nullptr));
  ASSERT_TRUE(gen_is_symbolic_of(packed, fn_plus));
  EXPECT_EQ(packed.symb().argument.vect().size(), 33306u);
  EXPECT_TRUE(same_tree(packed, wide));
}

TEST(Expand, ShortcutTakesOnlyPolynomialsOverIdentifiers) {
  gen out(7);
  for (const char* input : {"sin(x)*(x+1)", "(x+1)^(-2)", "x^a", "sqrt(2)*x", "1.5*x", "(x+1)/(y+1)"}) {
    EXPECT_FALSE(expand_polynomial_expression(eval_parsed(input), out, nullptr)) << input;
    EXPECT_TRUE(same(out, gen(7)));
  }
  EXPECT_TRUE(expand_polynomial_expression(eval_parsed("(x/2+1/3)^2"), out, nullptr));
  EXPECT_EQ(text(out), "1/4*x^2+1/3*x+1/9");
}

TEST(Expand, ProductOfPowersOfALinearSum) {
  // f*(f+1) with f = (1+x+y+z+t)^4: C(12, 4) = 495 terms, the exact product.
  const gen f = eval_parsed("(1+x+y+z+t)^4");
  const gen e = gen_mul(f, gen_add(f, gen(1)));
  const gen g = cmd_expand(e, nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(g, fn_plus));
  EXPECT_EQ(g.symb().argument.vect().size(), 495u);
  const vecteur point = {gen(3), gen(-2), gen(7), gen(11)};
  EXPECT_TRUE(same(value_at(g, point), value_at(e, point)));
  // Through the rewriting too (smaller power: the multinomial terms).
  const gen h = eval_parsed("(1+x+y+z)^3*((1+x+y+z)^2+1)");
  EXPECT_TRUE(same(value_at(expand_by_rewriting(h, nullptr), point), value_at(h, point)));
}

// The expansions agree with their input at random real points.
TEST(Expand, ExpansionsAgreeNumericallyWithTheirInput) {
  struct row {
    gen_fn1_ctx command;
    const char* input;
  };
  const row rows[] = {{cmd_expand, "(x+2*y)^3*(x-y)"},
                      {cmd_expand, "(x+sin(y))^2*(exp(x)+1)"},
                      {cmd_expand, "x^(y+2)*(x+1)"},
                      {cmd_expand, "((x+1)^2+y)^2/(y+3)"},
                      {cmd_texpand, "exp(2*x+y)*sin(x+y)"},
                      {cmd_texpand, "cos(3*x)*(x+1)+tan(2*y)"},
                      {cmd_trigexpand, "sin(5*x)+cos(4*y)+tan(3*x)"},
                      {cmd_trigexpand, "sin(x+2*y-3)"},
                      {cmd_expexpand, "exp(3*x-2*y+1)"}};
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coordinate(0.1, 0.7);
  for (const row& r : rows) {
    const gen input = eval_parsed(r.input);
    const gen output = r.command(input, nullptr);
    for (int k = 0; k < 3; ++k) {
      const vecteur point = {gen(coordinate(rng)), gen(coordinate(rng))};
      const double a = numeric_value(gen_evalf(value_at(input, point), 1, nullptr));
      const double b = numeric_value(gen_evalf(value_at(output, point), 1, nullptr));
      EXPECT_NEAR(a, b, 1e-9 * (1 + std::fabs(a))) << r.input << " -> " << text(output);
    }
  }
}

TEST(Expand, ChebyshevCoefficients) {
  EXPECT_EQ(text(list(chebyshev_coefficients(5, true))), "[16,0,-20,0,5,0]");
  EXPECT_EQ(text(list(chebyshev_coefficients(5, false))), "[16,0,-12,0,1]");
  EXPECT_EQ(text(list(chebyshev_coefficients(1, false))), "[1]");
  EXPECT_EQ(text(list(chebyshev_coefficients(0, true))), "[1]");
  // cos(7y) = T_7(cos y) and sin(7y) = sin(y) U_6(cos y) at a point.
  const double t = 0.37;
  const double c = numeric_value(gen_evalf(poly_value_by_powers(chebyshev_coefficients(7, true), gen(std::cos(t))), 1, nullptr));
  const double s = numeric_value(gen_evalf(poly_value_by_powers(chebyshev_coefficients(7, false), gen(std::cos(t))), 1, nullptr));
  EXPECT_NEAR(c, std::cos(7 * t), 1e-12);
  EXPECT_NEAR(std::sin(t) * s, std::sin(7 * t), 1e-12);
  EXPECT_TRUE(same(poly_value_by_powers({}, x()), gen(0)));
  EXPECT_TRUE(same(poly_value_by_powers({gen(3), gen(5)}, gen(0)), gen(5)));
}

TEST(Expand, IntegerSplitAndOperatorSearch) {
  gen n, r;
  integer_coefficient_split(product({gen(-2), x(), gen(3), y()}), n, r, nullptr);
  EXPECT_EQ(text(n), "6");
  EXPECT_EQ(text(r), "-x*y");
  integer_coefficient_split(neg(product({gen(2), x()})), n, r, nullptr);
  EXPECT_EQ(text(n), "-2");
  EXPECT_EQ(text(r), "x");
  integer_coefficient_split(eval_parsed("x+1"), n, r, nullptr);
  EXPECT_EQ(text(n), "1");
  EXPECT_EQ(text(r), "x+1");
  // A node with several arguments is searched argument by argument.
  EXPECT_TRUE(contains_operator(eval_parsed("f(g(x),sin(y))"), fn_sin));
  EXPECT_FALSE(contains_operator(eval_parsed("f(g(x),cos(y))"), fn_sin));
  EXPECT_FALSE(contains_operator(x(), fn_sin));
  EXPECT_EQ(text(cos_even_power_to_tan(list({eval_parsed("cos(x)"), gen(4)}), nullptr)), "(1+tan(x)^2)^-2");
  EXPECT_EQ(text(cos_even_power_to_tan(gen(3), nullptr)), "3");
}


// A long sum is converted by adding its terms in pairs, then the pairs in
// pairs: the exact coefficients make it the polynomial that adding the
// terms one after the other gives (here the same sum written as nested
// sums of two terms), cancelling terms, rational coefficients and a sum
// that vanishes included.
TEST(Expand, LongSumsAddedInPairsAreTheSumsAddedInTurn) {
  std::mt19937 rng(77);
  const auto random_term = [&rng]() {
    vecteur factors;
    const int c = std::uniform_int_distribution<int>(-9, 9)(rng);
    if (c % 4 == 0)
      factors.push_back(frac(gen(c + 1), gen(3)));
    else if (c % 5 == 0)
      factors.push_back(gen_symbolic(fn_inv, gen(7)));
    else
      factors.push_back(gen(c));
    const gen letters[] = {x(), y(), z()};
    const int n = std::uniform_int_distribution<int>(0, 3)(rng);
    for (int k = 0; k < n; ++k)
      factors.push_back(power(letters[std::uniform_int_distribution<int>(0, 2)(rng)],
                              gen(std::uniform_int_distribution<int>(1, 3)(rng))));
    const gen t = product(factors);
    return c < -5 ? neg(t) : t;
  };
  std::vector<vecteur> sums;
  for (int size : {3, 4, 5, 8, 17, 40}) {
    vecteur terms;
    for (int k = 0; k < size; ++k) terms.push_back(random_term());
    sums.push_back(terms);
    // The same terms followed by their negations: the sum vanishes.
    vecteur cancelling = terms;
    for (const gen& t : terms) cancelling.push_back(neg(t));
    sums.push_back(cancelling);
    // Terms that cancel in part, in the middle of the sum.
    vecteur partly = terms;
    partly.insert(partly.begin() + size / 2, neg(terms.front()));
    sums.push_back(partly);
  }
  for (const vecteur& terms : sums) {
    gen nested = terms.front();
    for (std::size_t k = 1; k < terms.size(); ++k) nested = sum({nested, terms[k]});
    gen in_pairs, in_turn;
    ASSERT_TRUE(expand_polynomial_expression(sum(terms), in_pairs, nullptr)) << text(sum(terms));
    ASSERT_TRUE(expand_polynomial_expression(nested, in_turn, nullptr)) << text(nested);
    EXPECT_TRUE(same(in_pairs, in_turn)) << text(sum(terms)) << ": " << text(in_pairs) << " against " << text(in_turn);
    EXPECT_EQ(text(in_pairs), text(in_turn));
  }
}

}  // namespace
}  // namespace zarn
