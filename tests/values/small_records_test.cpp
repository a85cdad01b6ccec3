/*
 * Checks small value helpers by running them on small inputs, often tables of cases, and comparing
 * the outcome with results worked out by hand. Numbers and symbolic values are mostly compared as
 * printed text, so big integers, doubles and nodes go through one kind of comparison. Several
 * output arguments hold stale data beforehand, which shows whether a helper replaces them or adds
 * to them. Errors are compared through their message, and sharing is observed through reference
 * counts.
 */
#include "values/small_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "arith/equal.h"
#include "arith/eval.h"
#include "elementary/commands.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/print.h"
#include "values/read_number.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Terms go into coord in the order given, and the exponent lengths are not compared with dim.
// Tests rely on both to build unsorted polynomes and ones with uneven exponents.
polynome poly_of(const std::vector<std::pair<gen, index_t>>& terms, int dim) {
  polynome p(dim);
  for (const auto& t : terms) p.coord.emplace_back(t.first, index_m(t.second));
  return p;
}

// A space follows each value, the last one included, so expected strings must end in a space too.
std::string texts(const std::vector<gen>& v) {
  std::string out;
  for (const gen& g : v) out += gen_print_default(g) + " ";
  return out;
}

// The remainder keeps the sign of the dividend, and the modulus is added to the first entry alone:
// {3, -2} times 2 mod 5 gives 1 and -4, and the -4 stays.
TEST(SmallRecords, IntVectorMulModMakesOnlyTheFirstEntryNonNegative) {
  struct Case {
    std::vector<int> v;
    int a, b;
    std::vector<int> expected;
  } cases[] = {
      {{3, -2}, 2, 5, {1, -4}},
      {{-3, 4}, 3, 7, {5, 5}},         // -9 % 7 = -2, then +7
      {{7, -9}, 1, 5, {7, -9}},        // a = 1: untouched, not even reduced
      {{2000000000, -2000000000}, 3, 1000, {0, 0}},  // product beyond 32 bits
      {{1999999999, 5}, 3, 1000, {997, 15}},
      {{}, 4, 7, {}},
  };
  for (Case& c : cases) {
    std::vector<int> v = c.v;
    int_vector_mul_mod(v, c.a, c.b);
    EXPECT_EQ(v, c.expected) << c.a << " mod " << c.b;
  }
}

TEST(SmallRecords, ExponentMapOfAPolynomeReplacesTheOldEntries) {
  exponent_map m;
  // A key the polynome does not have: a merge would leave three entries, so the size of 2 below
  // shows that the old content was dropped.
  m[index_t{9, 9}] = gen(1);
  polynome p = poly_of({{gen(4), {2, 0}}, {gen(-6), {0, 1}}}, 2);
  polynome_to_exponent_map(p, m);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(gen_print_default(m[index_t({2, 0})]), "4");
  EXPECT_EQ(gen_print_default(m[index_t({0, 1})]), "-6");
}

TEST(SmallRecords, MakePrimitiveDividesByTheGcdOrLeavesTheMapAlone) {
  struct Case {
    const char* what;
    std::vector<gen> values;
    const char* gcd;
    std::vector<gen> after;
  } cases[] = {
      {"common factor 2", {gen(4), gen(6)}, "2", {gen(2), gen(3)}},
      {"coprime", {gen(3), gen(5)}, "1", {gen(3), gen(5)}},
      {"1 reached at once", {gen(1), gen(8)}, "1", {gen(1), gen(8)}},
      {"big integers", {big("600000000000000000000"), gen(-40)}, "40", {big("15000000000000000000"), gen(-1)}},
      {"empty map", {}, "0", {}},
  };
  for (const Case& c : cases) {
    exponent_map m;
    // The one-element keys 0, 1, ... follow the table order, because the values are compared by
    // position when the map is walked again.
    for (std::size_t k = 0; k < c.values.size(); ++k) m[index_t{static_cast<short>(k)}] = c.values[k];
    EXPECT_EQ(gen_print_default(exponent_map_make_primitive(m)), c.gcd) << c.what;
    std::vector<gen> after;
    for (const auto& e : m) after.push_back(e.second);
    EXPECT_EQ(texts(after), texts(c.after)) << c.what;
  }
}

TEST(SmallRecords, PackDoubleTermsPacksExponentsWithTheBases) {
  // Three stale records: appending would give six and fail the size check below, so the packing
  // has to replace them.
  std::vector<packed_double_term> out{{99, 9.0}, {98, 8.0}, {97, 7.0}};
  polynome p = poly_of({{gen(1.5), {2, 1, 3}}, {gen(-2.0), {0, 4, 0}}, {gen(0.25), {0, 0, 0}}}, 3);
  ASSERT_TRUE(polynome_pack_double_terms(p, {0, 10, 100}, out));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].exponent, 2103);  // (2*10 + 1)*100 + 3
  EXPECT_EQ(out[1].exponent, 400);
  EXPECT_EQ(out[2].exponent, 0);
  EXPECT_EQ(out[0].coefficient, 1.5);
  EXPECT_EQ(out[1].coefficient, -2.0);
  EXPECT_EQ(out[2].coefficient, 0.25);

  // The integer coefficient 2 makes the packing return false, yet out already has one slot per
  // term. A caller must test the result and not the size of out.
  polynome mixed = poly_of({{gen(1.5), {1, 0}}, {gen(2), {0, 1}}}, 2);
  EXPECT_FALSE(polynome_pack_double_terms(mixed, {0, 5}, out));
  EXPECT_EQ(out.size(), 2u);

  // The bases need one entry per variable: two bases for three exponents raise an error instead of
  // returning false.
  EXPECT_EQ(error_text([&] { polynome_pack_double_terms(p, {0, 10}, out); }),
            "polynome_pack_double_terms Error: Invalid dimension");
}

// Exponents are compared from the left and the first difference decides, whatever the total
// degree: (1,0) comes before (0,2), so coefficient 4 precedes 5.
TEST(SmallRecords, MonomialSortPlexPutsTheGreatestFirst) {
  polynome p = poly_of({{gen(1), {0, 1}}, {gen(2), {0, 0}}, {gen(3), {1, 1}}, {gen(4), {1, 0}}, {gen(5), {0, 2}}}, 2);
  monomial_sort_plex(p);
  std::vector<gen> order;
  for (const monomial& m : p.coord) order.push_back(m.coeff);
  EXPECT_EQ(texts(order), "3 4 5 1 2 ");

  // Exponents of different lengths cannot be ordered; the error of the comparison itself passes
  // through the sort.
  polynome uneven = poly_of({{gen(1), {0, 1}}, {gen(2), {1}}}, 2);
  EXPECT_EQ(error_text([&] { monomial_sort_plex(uneven); }), "index index_m i_lex_is_greater Error: Bad Argument Value");
}

TEST(SmallRecords, LessByGreaterSortsIncreasingAcrossNumberKinds) {
  std::vector<gen> v{gen(3), big("100000000000000000000"), gen(1.5), gen(-7), gen(2)};
  std::sort(v.begin(), v.end(), gen_less_by_greater);
  EXPECT_EQ(texts(v), "-7 1.5 2 3 100000000000000000000 ");
  // std::sort needs a strict order, so equal values must compare false.
  EXPECT_FALSE(gen_less_by_greater(gen(2), gen(2)));
}

TEST(SmallRecords, MachineIntegerSteps) {
  EXPECT_EQ(max_of_three(1, 2, 3), 3);
  EXPECT_EQ(max_of_three(3, 2, 1), 3);
  EXPECT_EQ(max_of_three(-5, 7, -9), 7);
  EXPECT_EQ(max_of_three(-1, -1, -2), -1);

  struct Case {
    // p is both the addend and the result: 5 + 7*3 = 26, and 26 % 4 = 2.
    int p, a, b, m, expected;
  } cases[] = {
      {5, 7, 3, 4, 2},
      {-10, 2, 3, 7, -4},  // remainder with the sign of the dividend
      {0, 100000, 100000, 1000000007, 999999937},  // 10^10 needs 64 bits
      {2147483647, 2147483647, 2, 1000, 941},       // 6442450941 % 1000
  };
  for (const Case& c : cases) {
    int p = c.p;
    int_mul_add_mod(p, c.a, c.b, c.m);
    EXPECT_EQ(p, c.expected) << c.p << " + " << c.a << "*" << c.b << " mod " << c.m;
  }
}

TEST(SmallRecords, MpzAddProductAccumulatesEveryIntegerPair) {
  struct Case {
    gen a, b;
    const char* sum;  // 5 + a*b
  } cases[] = {
      {gen(-3), gen(4), "-7"},
      {gen(2147483647), gen(2147483647), "4611686014132420614"},
      {big("100000000000000000000"), gen(-3), "-299999999999999999995"},
      {gen(7), big("100000000000000000000"), "700000000000000000005"},
      {big("100000000000000000000"), big("-100000000000000000000"), "-9999999999999999999999999999999999999995"},
  };
  mpz_t acc, scratch;
  mpz_init(acc);
  mpz_init(scratch);
  for (const Case& c : cases) {
    mpz_set_si(acc, 5);
    mpz_set_si(scratch, 1000);  // stale content must not leak into the sum
    mpz_add_product(acc, scratch, c.a, c.b);
    EXPECT_EQ(big_text(gen_from_mpz(acc)), c.sum);
  }
  mpz_set_si(acc, 5);
  EXPECT_EQ(error_text([&] { mpz_add_product(acc, scratch, gen(1.5), gen(2)); }),
            "mpz_add_product Error: Bad Argument Type");
  // The refused double must leave the accumulator as it was.
  EXPECT_EQ(mpz_cmp_si(acc, 5), 0);
  mpz_clear(acc);
  mpz_clear(scratch);
}

// The position of x between lo and hi is scaled by 105, truncated and added to 256: -5 in [-10,
// 10] is a quarter of the way, 26.25, hence 256 + 26. Values outside are clamped to 256 or 361. An
// empty range and a NaN both give 256, so neither reaches the conversion to an integer as an
// undefined value.
TEST(SmallRecords, DensityColourIndex) {
  ASSERT_EQ(density_colour_count, 105);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x, lo, hi;
    int expected;
  } cases[] = {
      {0.5, 0, 1, 256 + 52}, {-0.1, 0, 1, 256}, {2, 0, 1, 361}, {0, 0, 1, 256},
      {1, 0, 1, 361},        {-5, -10, 10, 256 + 26}, {3, 3, 3, 256}, {nan, 0, 1, 256},
  };
  for (const Case& c : cases) EXPECT_EQ(density_colour_index(c.x, c.lo, c.hi), c.expected) << c.x;
}

TEST(SmallRecords, SortByUserFunction) {
  const gen greater = gen_from_function_ref(fn_greater, 2);
  std::vector<gen> v{gen(2), gen(5), gen(-1), gen(3)};
  std::sort(v.begin(), v.end(), sort_by_user_function(greater, nullptr));
  EXPECT_EQ(texts(v), "5 3 2 -1 ");

  // Answers that are not immediate integers: a double, a symbolic node.
  const sort_by_user_function sum(gen_from_function_ref(fn_plus, 2), nullptr);
  EXPECT_EQ(error_text([&] { sum(gen(0.5), gen(1)); }), "Unable to sort 1.5 Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { sum(gen_from_text("x", nullptr), gen(2)); }),
            "Unable to sort x+2 Error: Bad Argument Value");
  // Integer answers act as truth values: -1 + 2 = 1 puts the first argument before the second, -2
  // + 2 = 0 does not.
  EXPECT_TRUE(sum(gen(-1), gen(2)));
  EXPECT_FALSE(sum(gen(-2), gen(2)));
}

TEST(SmallRecords, RecordsShareTheirValues) {
  const gen v = big("123456789012345678901234567890");
  {
    std::vector<gen_with_multiplicity> factors{{v, 3}};
    gen_with_multiplicity copy = factors[0];
    copy = gen_with_multiplicity(gen(2), 1);
    factors.push_back(factors[0]);
    EXPECT_EQ(factors[1].multiplicity, 3);
    // The holders are v and the two entries of factors. The copy held a third reference until it
    // was overwritten with 2, so the count went 2, 3, 2 and back to 3.
    EXPECT_EQ(v.ref_count(), 3);
  }
  EXPECT_EQ(v.ref_count(), 1);
  std::vector<polynome> polys(3);
  EXPECT_EQ(texts(vecteur_of_minus_ones(polys)), "-1 -1 -1 ");
}

}  // namespace
}  // namespace zarn
