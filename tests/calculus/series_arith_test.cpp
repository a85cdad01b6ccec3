// Truncated power series: the invariants of the term lists and the
// arithmetic on them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "arith/arith.h"
#include "calculus/series.h"
#include "normal/normal.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// A series from (coefficient, exponent) pairs; the coefficient "O" is the
// remainder.
series_vector terms_series(std::initializer_list<std::pair<const char*, int>> terms) {
  series_vector s;
  for (const auto& t : terms)
    s.emplace_back(std::string(t.first) == "O" ? symbol_undef : eval_parsed(t.first), gen(t.second));
  return s;
}

// The series as "c*h^e + ... + O(h^k)".
std::string series_text(const series_vector& s) {
  std::string out;
  for (const series_term& t : s) {
    if (!out.empty()) out += " + ";
    if (series_term_is_remainder(t))
      out += "O(h^" + text(t.exponent) + ")";
    else
      out += text(t.coeff) + "*h^" + text(t.exponent);
  }
  return out.empty() ? "0" : out;
}

// Every term list keeps strictly increasing exponents and at most one
// remainder, at the end.
void expect_series_invariants(const series_vector& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i + 1 < s.size()) {
      EXPECT_FALSE(series_term_is_remainder(s[i])) << series_text(s);
      EXPECT_TRUE(gen_is_greater(s[i + 1].exponent, s[i].exponent, nullptr)) << series_text(s);
    }
  }
}

TEST(SeriesArith, ConversionOrderAndSign) {
  gen remainder;
  EXPECT_EQ(text(series_to_gen(series_vector(), x(), remainder, true, nullptr)), "0");
  EXPECT_EQ(text(remainder), "0");
  EXPECT_TRUE(gen_is_plus_infinity(series_order(series_vector())));
  const series_vector s = terms_series({{"1", 0}, {"1", 1}, {"O", 3}});
  EXPECT_EQ(text(series_to_gen(s, x(), remainder, true, nullptr)), "1+x+x^3*order_size(x)");
  EXPECT_EQ(text(series_to_gen(s, x(), remainder, false, nullptr)), "1+x");
  EXPECT_EQ(text(remainder), "x^3");
  EXPECT_EQ(text(series_order(s)), "3");
  EXPECT_EQ(series_sign(terms_series({{"-3", 2}}), 0, nullptr), -1);
  EXPECT_EQ(series_sign(terms_series({{"2", 3}}), 0, nullptr), 0);
  EXPECT_EQ(series_sign(terms_series({{"2", 3}}), 1, nullptr), 1);
  series_vector root{series_term(gen(1), ratio(1, 2))};
  EXPECT_EQ(series_sign(root, 0, nullptr), 0);
  EXPECT_EQ(series_text(series_from_dense(vecteur{gen(0), gen(1), gen(0), gen(3)})), "1*h^1 + 3*h^3");
}

TEST(SeriesArith, SumsStopAtTheRemainderAndDropCancelledTerms) {
  const struct {
    series_vector a, b;
    const char* sum;
  } rows[] = {
      {terms_series({{"1", 0}, {"O", 2}}), terms_series({{"1", 3}}), "1*h^0 + O(h^2)"},
      {terms_series({{"1", 1}}), terms_series({{"-1", 1}}), "0"},
      {terms_series({{"1", 0}, {"1", 1}}), terms_series({{"-1", 0}, {"1", 1}}), "2*h^1"},
      {terms_series({{"1", 0}}), series_vector(), "1*h^0"},
  };
  for (const auto& r : rows) {
    const series_vector s = series_add(r.a, r.b, nullptr);
    EXPECT_EQ(series_text(s), r.sum);
    expect_series_invariants(s);
    // In place, with the output one of the operands.
    series_vector a = r.a;
    series_add_into(a, r.b, a, nullptr);
    EXPECT_EQ(series_text(a), r.sum);
  }
  // The difference is the sum of the negation.
  EXPECT_EQ(series_text(series_sub(terms_series({{"1", 0}, {"2", 1}}), terms_series({{"1", 0}}), nullptr)), "2*h^1");
}

TEST(SeriesArith, RelativeTruncationFollowsTheFlags) {
  const int saved = eval_context_series_flags(nullptr);
  series_vector s = terms_series({{"1", 0}, {"1", 1}, {"1", 2}, {"1", 5}});
  eval_context_set_series_flags(1, nullptr);
  series_truncate_relative(s, gen(2), nullptr);
  EXPECT_EQ(series_text(s), "1*h^0 + 1*h^1 + 1*h^2 + 1*h^5");
  eval_context_set_series_flags(3, nullptr);
  series_truncate_relative(s, gen(2), nullptr);
  EXPECT_EQ(series_text(s), "1*h^0 + 1*h^1 + 1*h^2 + O(h^5)");
  eval_context_set_series_flags(saved, nullptr);
}

TEST(SeriesArith, ScalarDivisionAndShift) {
  const series_vector s = terms_series({{"2", 0}, {"4", 1}, {"O", 2}});
  EXPECT_EQ(series_text(series_div_scalar(s, gen(1), nullptr)), series_text(s));
  EXPECT_EQ(series_text(series_div_scalar(s, gen(2), nullptr)), "1*h^0 + 2*h^1 + O(h^2)");
  EXPECT_EQ(error_text([&] { series_div_scalar(s, gen(0), nullptr); }), "Division of <2,0>+<4,1>+<undef,2> by 0");
  series_vector shifted;
  series_shift(s, gen(-1), shifted, nullptr);
  EXPECT_EQ(series_text(shifted), "2*h^-1 + 4*h^0 + O(h^1)");
}

TEST(SeriesArith, ProductsKeepTheirOrder) {
  const struct {
    series_vector a, b;
    const char* product;
  } rows[] = {
      // The h terms cancel; the unknown contribution lands at h^3.
      {terms_series({{"1", 0}, {"1", 1}, {"O", 3}}), terms_series({{"1", 0}, {"-1", 1}, {"O", 3}}), "1*h^0 + -1*h^2 + O(h^3)"},
      {terms_series({{"1", 0}, {"1", 1}}), series_vector(), "0"},
      // A one-term factor shifts and scales.
      {terms_series({{"3", 2}}), terms_series({{"1", 0}, {"1", 1}, {"O", 2}}), "3*h^2 + 3*h^3 + O(h^4)"},
      // A factor that is only a remainder makes a remainder.
      {terms_series({{"O", 2}}), terms_series({{"1", 1}, {"1", 2}}), "O(h^3)"},
      {terms_series({{"1", 0}, {"1", 1}}), terms_series({{"1", 0}, {"-1", 1}}), "1*h^0 + -1*h^2"},
  };
  for (const auto& r : rows) {
    series_vector p;
    pmul(r.a, r.b, p, false, gen(0), nullptr);
    EXPECT_EQ(series_text(p), r.product);
    expect_series_invariants(p);
    EXPECT_EQ(series_text(series_mul(r.b, r.a, nullptr)), r.product) << "commuted";
  }
}

TEST(SeriesArith, PowersAndDivision) {
  series_vector out;
  series_pow_int(terms_series({{"1", 0}, {"1", 1}}), 0, 3, out, nullptr);
  EXPECT_EQ(series_text(out), "1*h^0");
  series_pow_int(terms_series({{"1", 0}, {"1", 1}}), 2, 3, out, nullptr);
  EXPECT_EQ(series_text(out), "1*h^0 + 2*h^1 + 1*h^2");
  series_power(terms_series({{"1", 0}, {"1", 1}}), ratio(1, 2), 3, 1, out, nullptr);
  EXPECT_EQ(series_text(out), "1*h^0 + 1/2*h^1 + -1/8*h^2 + 1/16*h^3 + O(h^4)");
  // A one-term base: the exponent multiplies.
  series_power(terms_series({{"1", 1}}), ratio(1, 2), 5, 1, out, nullptr);
  EXPECT_EQ(series_text(out), "1*h^1/2");
  EXPECT_EQ(error_text([&] { series_power(series_vector(), gen(-1), 3, 1, out, nullptr); }), "Division of 0 by 0");

  pdiv(terms_series({{"1", 0}}), terms_series({{"1", 0}, {"1", 1}}), out, 3, nullptr);
  EXPECT_EQ(series_text(out), "1*h^0 + -1*h^1 + 1*h^2 + -1*h^3 + O(h^4)");
  pdiv(terms_series({{"1", 0}, {"1", 1}}), terms_series({{"1", 0}, {"1", 1}}), out, 3, nullptr);
  EXPECT_EQ(series_text(out), "1*h^0");
  // A divisor known only as O(h^2) may be as small as it likes: nothing
  // is known of the quotient.
  pdiv(terms_series({{"1", 0}}), terms_series({{"O", 2}}), out, 3, nullptr);
  EXPECT_EQ(series_text(out), "O(h^-infinity)");
  // A dividend that does not start at h^0: the remainder comes after the
  // last quotient term.
  pdiv(terms_series({{"1", 5}}), terms_series({{"1", 1}, {"1", 2}}), out, 3, nullptr);
  EXPECT_EQ(series_text(out), "1*h^4 + -1*h^5 + 1*h^6 + -1*h^7 + 1*h^8 + O(h^9)");
  expect_series_invariants(out);
  EXPECT_EQ(error_text([&] { pdiv(terms_series({{"1", 0}}), series_vector(), out, 3, nullptr); }),
            "Division of <1,0> by 0");
  // The quotient of two series values is taken to relative order 20.
  const gen q = gen_div(gen_from_spol1(terms_series({{"1", 0}})), gen_from_spol1(terms_series({{"1", 0}, {"-1", 1}})));
  ASSERT_EQ(q.type, _SPOL1);
  EXPECT_EQ(q.spol1().size(), 22u);
  EXPECT_EQ(text(series_order(q.spol1())), "21");
}

// The product computed term by term against the product of the two
// polynomials; division undoes it.
TEST(SeriesArith, ProductAgreesWithPolynomialProductAndDivisionUndoesIt) {
  const series_vector a = terms_series({{"1", 0}, {"2", 1}, {"-1", 3}});
  const series_vector b = terms_series({{"3", 0}, {"1", 2}, {"5", 4}});
  series_vector p;
  pmul(a, b, p, false, gen(0), nullptr);
  gen remainder;
  const gen direct = cmd_normal(
      gen_mul(series_to_gen(a, x(), remainder, false, nullptr), series_to_gen(b, x(), remainder, false, nullptr)), nullptr);
  EXPECT_EQ(text(cmd_normal(series_to_gen(p, x(), remainder, false, nullptr), nullptr)), text(direct));
  series_vector q;
  pdiv(p, b, q, 10, nullptr);
  EXPECT_EQ(series_text(q), series_text(a));
}

}  // namespace
}  // namespace zarn
