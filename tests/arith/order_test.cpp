#include <gtest/gtest.h>
#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "arith/equal.h"
#include "arith/order.h"
#include "elementary/commands.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/payloads.h"
#include "values/print.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Helpers

gen name(const char* n) { return gen_from_identifier(identifier_from_cstring(n)); }
gen pair(const gen& c, const gen& t) { return list({c, t}); }

vecteur sorted(vecteur v) {
  std::sort(v.begin(), v.end(), gen_order_less);
  return v;
}

// A varied set of values: numbers of every kind with their opposites,
// zeros of several kinds, values equal within epsilon, NaN and infinite
// doubles, identifiers, lists and sets, nodes of several operators,
// strings, fractions, extensions, modular values of one modulus and
// function values.
vecteur varied_values() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const gen x = letter_gen('x'), y = letter_gen('y');
  return {
      gen(0), gen(1), gen(-1), gen(3), gen(-3), gen(2147483647), gen(-2147483647),
      big("100000000000000000000"), big("-100000000000000000000"), big("100000000000000000001"), big("7"),
      gen(0.0), gen(1e-11), gen(-1e-11), gen(0.5), gen(-2.0), gen(1.5), gen(-1.5), gen(1.0),
      gen(1.0 + 6e-11), gen(1.0 + 1.2e-10), gen(nan), gen(inf), gen(-inf),
      long_float(0.0), long_float(1.5), long_float(-1.5), long_float(2.0), long_float(1.0),
      complex(gen(1), gen(1)), complex(gen(-1), gen(-1)), complex(gen(0), gen(2)), complex(gen(0), gen(-2)),
      complex(gen(1), gen(2)), complex(gen(2), gen(1)), complex(gen(1.0), gen(1.0)), complex(gen(0.0), gen(0.0)),
      complex(gen(nan), gen(1)), complex(gen(inf), gen(1)),
      poly1({{1, 2}, {3, 0}}), poly1({{1, 2}, {-3, 0}}), poly1({{2, 1}, {1, 0}}), poly1({{1, 2}, {1, 1}, {1, 0}}),
      x, y, name("B"), name("a"), symbol_undef, symbol_infinity,
      list({}), list({gen(1), gen(2)}), list({gen(1), gen(2), gen(3)}), list({gen(1), gen(3)}), list({x}),
      list({gen(1), gen(2)}, VECT_SET), list({gen(2), gen(1)}, VECT_SET), list({gen(1.0), gen(2)}),
      list({gen(1.0 + 6e-11), gen(2)}), list({gen(1), gen(2)}, VECT_SEQUENCE),
      gen_symbolic(fn_sin, x), gen_symbolic(fn_sin, y), gen_symbolic(fn_cos, x), sum({x, gen(1)}), neg(x),
      power(x, gen(2)), power(x, gen(3)), product({gen(2), x}), gen_symbolic(fn_exp, x), plus_infinity,
      minus_infinity, gen_symbolic(fn_ln, gen(1.0 + 6e-11)),
      str("a"), str("b"), str("B"), str(""),
      frac(gen(1), gen(2)), frac(gen(2), gen(4)), frac(gen(1), gen(3)), frac(gen(-1), gen(2)),
      ext(list({gen(1), gen(0)}), list({gen(1), gen(0), gen(-2)})),
      ext(list({gen(1), gen(1)}), list({gen(1), gen(0), gen(-2)})),
      ext(list({gen(1), gen(0)}), list({gen(1), gen(0), gen(-3)})),
      modular(gen(2), gen(5)), modular(gen(-2), gen(5)), modular(gen(0), gen(5)),
      gen_from_function_ref(fn_sin, 1), gen_from_function_ref(fn_cos, 1),
  };
}

// ---------------------------------------------------------------------------
// The order is a strict weak order

TEST(Order, IsAStrictWeakOrderOnVariedValues) {
  const vecteur v = varied_values();
  const std::size_t n = v.size();
  std::vector<std::vector<char>> less(n, std::vector<char>(n));
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) less[i][j] = gen_order_less(v[i], v[j]);
  const auto label = [&](std::size_t i) {
    return gen_print(v[i], nullptr) + " (tag " + std::to_string(v[i].type) + ")";
  };
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_FALSE(less[i][i]) << "not irreflexive: " << label(i);
    for (std::size_t j = 0; j < n; ++j) {
      EXPECT_FALSE(less[i][j] && less[j][i]) << "not asymmetric: " << label(i) << " / " << label(j);
      for (std::size_t k = 0; k < n; ++k) {
        if (less[i][j] && less[j][k]) {
          EXPECT_TRUE(less[i][k]) << "not transitive: " << label(i) << " < " << label(j) << " < " << label(k);
        }
        const bool ij = !less[i][j] && !less[j][i], jk = !less[j][k] && !less[k][j];
        if (ij && jk) {
          EXPECT_TRUE(!less[i][k] && !less[k][i])
              << "equivalence not transitive: " << label(i) << ", " << label(j) << ", " << label(k);
        }
      }
    }
  }
  // The same comparator in its callback form; a std::sort over the set
  // then leaves it ordered.
  vecteur w = v;
  std::sort(w.begin(), w.end(), gen_order_less_fn());
  EXPECT_TRUE(std::is_sorted(w.begin(), w.end(), gen_order_less));
}

// Values equal in the exact sense are equivalent; values that are only
// equal within epsilon, or as sets, are ordered (so the equivalence stays
// transitive).
TEST(Order, EquivalenceIsExactEquality) {
  const auto equivalent = [](const gen& a, const gen& b) { return !gen_order_less(a, b) && !gen_order_less(b, a); };
  EXPECT_TRUE(equivalent(gen(0), gen(0.0)));       // every zero, whatever its kind
  EXPECT_TRUE(equivalent(gen(1e-11), big("0")));   // a double within epsilon is zero
  EXPECT_TRUE(equivalent(complex(gen(1), gen(1)), complex(gen(1.0), gen(1.0))));
  EXPECT_TRUE(equivalent(letter_gen('x'), name("x")));
  EXPECT_TRUE(equivalent(list({gen(1), gen(2)}), list({gen(1), gen(2)}, VECT_SEQUENCE)));
  EXPECT_TRUE(gen_order_less(gen(1.0 + 6e-11), gen(1.0)));
  EXPECT_TRUE(gen_order_less(list({gen(1), gen(2)}, VECT_SET), list({gen(2), gen(1)}, VECT_SET)));
}

// ---------------------------------------------------------------------------
// The order itself

TEST(Order, NumbersByKindAndMagnitude) {
  const gen x = letter_gen('x');
  EXPECT_EQ(text(sorted({gen(3), gen(-1), gen(0), gen(2.5), x, gen(-3)})), "[-1,3,-3,2.5,x,0]");
  EXPECT_EQ(text(sorted({gen(0.5), gen(-2.0), gen(1.5)})), "[-2.0,1.5,0.5]");
  EXPECT_EQ(text(sorted({big("-100000000000000000002"), big("100000000000000000001"), big("-100000000000000000001")})),
            "[100000000000000000001,-100000000000000000001,-100000000000000000002]");
  // Long floats go like doubles: decreasing magnitude, positive first.
  const vecteur lf = sorted({long_float(0.5), long_float(-2.0), long_float(2.0)});
  ASSERT_EQ(lf.size(), 3u);
  EXPECT_EQ(lf[0].lf().to_double(), 2.0);
  EXPECT_EQ(lf[1].lf().to_double(), -2.0);
  EXPECT_EQ(lf[2].lf().to_double(), 0.5);
  // Complex numbers: decreasing modulus, then the larger real part.
  const vecteur c = sorted({complex(gen(1), gen(0)), complex(gen(-1), gen(-1)), complex(gen(0), gen(3)),
                            complex(gen(1), gen(1))});
  EXPECT_TRUE(gen_equal(c[0], complex(gen(0), gen(3))));
  EXPECT_TRUE(gen_equal(c[1], complex(gen(1), gen(1))));
  EXPECT_TRUE(gen_equal(c[2], complex(gen(-1), gen(-1))));
  EXPECT_TRUE(gen_equal(c[3], gen(1)) || gen_equal(c[3], complex(gen(1), gen(0))));
  // Different kinds go by type tag, whatever the magnitudes.
  EXPECT_TRUE(gen_order_less(gen(1000), gen(0.001)));
  EXPECT_TRUE(gen_order_less(gen(0.001), big("100000000000000000000")));
}

TEST(Order, NamesListsPolynomialsAndModularValues) {
  EXPECT_TRUE(gen_order_less(name("a"), name("b")));
  EXPECT_TRUE(gen_order_less(name("b"), name("x")));
  EXPECT_TRUE(gen_order_less(name("B"), name("a")));
  EXPECT_TRUE(gen_order_less(str("B"), str("a")));
  EXPECT_TRUE(gen_order_less(list({gen(1), gen(2)}), list({gen(1), gen(2), gen(3)})));
  EXPECT_TRUE(gen_order_less(list({gen(1), gen(2)}), list({gen(1), gen(3)})));
  EXPECT_FALSE(gen_order_less(list({gen(1), gen(2)}), list({gen(1), gen(2)})));
  EXPECT_TRUE(vecteur_order_less({gen(5)}, {gen(1), gen(1)}));
  EXPECT_TRUE(gen_order_less(poly1({{1, 2}, {1, 0}}), poly1({{1, 2}, {1, 1}, {1, 0}})));
  EXPECT_FALSE(gen_order_less(poly1({{1, 2}, {1, 1}, {1, 0}}), poly1({{1, 2}, {1, 0}})));
  EXPECT_TRUE(gen_order_less(modular(gen(2), gen(5)), modular(gen(3), gen(5))));
  EXPECT_EQ(error_text([] { gen_order_less(modular(gen(3), gen(5)), modular(gen(3), gen(7))); }),
            "Bad Argument Value");
  // Nodes of one operator by their arguments; x^2 comes before x^3.
  EXPECT_TRUE(gen_order_less(power(letter_gen('x'), gen(2)), power(letter_gen('x'), gen(3))));
  EXPECT_TRUE(gen_order_less(gen_symbolic(fn_sin, letter_gen('x')), gen_symbolic(fn_sin, letter_gen('y'))));
  // Operators by name: "cos" before "sin".
  EXPECT_TRUE(gen_order_less(gen_symbolic(fn_cos, letter_gen('z')), gen_symbolic(fn_sin, letter_gen('a'))));
}

TEST(Order, BaseOrderIgnoresSignsAndExponents) {
  const gen x = letter_gen('x'), y = letter_gen('y');
  const vecteur same = {x, neg(x), power(x, gen(2)), neg(power(x, gen(3))), power(neg(x), gen(5))};
  for (const gen& a : same)
    for (const gen& b : same) EXPECT_FALSE(gen_order_less_base(a, b)) << gen_print(a, nullptr);
  EXPECT_TRUE(gen_order_less_base(x, power(y, gen(5))));
  EXPECT_TRUE(gen_order_less_base(neg(x), y));
  EXPECT_FALSE(gen_order_less_base(power(y, gen(5)), neg(x)));
  // Numbers come before names, as in the plain order.
  EXPECT_TRUE(gen_order_less_base(gen(7), neg(x)));
}

// ---------------------------------------------------------------------------
// Term lists

TEST(Order, PairsSortByDecreasingTerm) {
  const gen x = letter_gen('x'), y = letter_gen('y');
  vecteur pairs = {pair(gen(1), x), pair(gen(3), gen(1)), pair(gen(2), y), pair(gen(5), x),
                   pair(gen(1), power(x, gen(2)))};
  std::stable_sort(pairs.begin(), pairs.end(), coefficient_pair_order);
  EXPECT_EQ(text(pairs), "[[1,x^2],[2,y],[5,x],[1,x],[3,1]]");
  // Strict: a pair never comes before itself or an equal pair.
  EXPECT_FALSE(coefficient_pair_order(pair(gen(1), x), pair(gen(1), x)));
  // Not pairs: the reverse of the plain order.
  EXPECT_TRUE(coefficient_pair_order(y, x));
  EXPECT_FALSE(coefficient_pair_order(x, y));
}

TEST(Order, PairOrderIsAStrictWeakOrder) {
  const vecteur v = varied_values();
  vecteur w;
  for (std::size_t i = 0; i < v.size(); i += 3) w.push_back(pair(v[(i * 7) % v.size()], v[i]));
  for (std::size_t i = 0; i < v.size(); i += 5) w.push_back(v[i]);
  const std::size_t n = w.size();
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_FALSE(coefficient_pair_order(w[i], w[i]));
    for (std::size_t j = 0; j < n; ++j) {
      const bool ij = coefficient_pair_order(w[i], w[j]);
      EXPECT_FALSE(ij && coefficient_pair_order(w[j], w[i]));
      for (std::size_t k = 0; k < n; ++k)
        if (ij && coefficient_pair_order(w[j], w[k])) {
          EXPECT_TRUE(coefficient_pair_order(w[i], w[k]));
        }
    }
  }
}

TEST(Order, CombineMergesNeighbouringEqualTerms) {
  const gen x = letter_gen('x'), y = letter_gen('y');
  EXPECT_EQ(text(coefficient_pairs_combine({pair(gen(1), y), pair(gen(2), x), pair(gen(3), x)})), "[[1,y],[5,x]]");
  EXPECT_EQ(text(coefficient_pairs_combine({pair(gen(2), x), pair(gen(-2), x)})), "[[0,x]]");
  EXPECT_EQ(text(coefficient_pairs_combine({pair(gen(2), x)})), "[[2,x]]");
  EXPECT_EQ(text(coefficient_pairs_combine({})), "[]");
  // Only neighbours merge.
  EXPECT_EQ(text(coefficient_pairs_combine({pair(gen(1), x), pair(gen(1), y), pair(gen(1), x)})),
            "[[1,x],[1,y],[1,x]]");
}

TEST(Order, UnnestLeftNestedSums) {
  const gen a = name("a"), b = name("b"), c = name("c"), d = name("d");
  const gen nested = sum({sum({sum({a, b}), c}), d});
  const gen flat = gen_unnest_sums(nested);
  EXPECT_TRUE(gen_is_symbolic_of(flat, fn_plus));
  EXPECT_TRUE(gen_equal(flat, sum({a, b, c, d})));
  EXPECT_EQ(flat.symb().argument.subtype, VECT_LIST);
  // A sum on the right stays a term of its own.
  const gen right = gen_unnest_sums(sum({a, sum({b, c})}));
  EXPECT_TRUE(gen_equal(right, sum({a, sum({b, c})})));
  // Nested sums inside a function's argument and inside a list.
  EXPECT_TRUE(gen_equal(gen_unnest_sums(gen_symbolic(fn_sin, nested)), gen_symbolic(fn_sin, sum({a, b, c, d}))));
  const gen in_list = gen_unnest_sums(list({nested, a}, VECT_SET));
  EXPECT_EQ(in_list.subtype, VECT_SET);
  EXPECT_TRUE(gen_equal(in_list.vect()[0], sum({a, b, c, d})));
  // The empty sum is 0; a sum whose first term is a sum over a non-list
  // keeps that term unchanged.
  EXPECT_TRUE(gen_equal(sum_unnest(sum({})), gen(0)));
  const gen odd = gen_symbolic(fn_plus, a);
  EXPECT_TRUE(gen_equal(sum_unnest(sum({odd, b})), sum({odd, b})));
  EXPECT_TRUE(gen_equal(sum_unnest(odd), odd));
  EXPECT_TRUE(gen_equal(gen_unnest_sums(gen(5)), gen(5)));
}

TEST(Order, TablesUseTheOrderAsKeys) {
  gen_map table;
  table[letter_gen('x')] = gen(1);
  table[name("x")] = gen(2);  // the same key
  table[gen(0)] = gen(3);
  table[gen(0.0)] = gen(4);   // zeros are one key
  table[gen(1.0)] = gen(5);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_TRUE(gen_equal(table[letter_gen('x')], gen(2)));
}

}  // namespace
}  // namespace zarn
