// exact against the doubles it converts: the rational is within the
// tolerance of the double, and a double converted through its binary value
// comes back exactly (GMP's own conversion of a double is the reference).
#include "numbers/exact.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "arith/fraction_pair.h"
#include "numbers/float_to_rational.h"
#include "test_util.h"
#include "values/bigint.h"

namespace zarn {
namespace {

// The exact rational of an integer or a fraction of integers; false for
// any other value.
bool exact_as_mpq(const gen& g, mpq_t out) {
  if (g.type == _SMALLINT_ || g.type == _BIGINT) {
    const mpz_holder n(g);
    mpq_set_z(out, n.z);
    return true;
  }
  if (g.type != _FRAC) return false;
  const gen& num = g.frac().num;
  const gen& den = g.frac().den;
  if (!gen_is_plain_integer(num) || !gen_is_plain_integer(den)) return false;
  const mpz_holder n(num), d(den);
  mpq_set_num(out, n.z);
  mpq_set_den(out, d.z);
  mpq_canonicalize(out);
  return true;
}

struct exact_mpq_holder {
  mpq_t q;
  exact_mpq_holder() { mpq_init(q); }
  ~exact_mpq_holder() { mpq_clear(q); }
};

// Doubles of every scale, near-integers and simple fractions among them.
double exact_random_double(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double sign = rng() % 2 ? -1 : 1;
  switch (rng() % 5) {
    case 0: return sign * std::ldexp(unit(rng), static_cast<int>(rng() % 120) - 60);
    case 1: return sign * (static_cast<double>(rng() % 1000) + 1e-11 * static_cast<double>(rng() % 5));
    case 2: return sign * static_cast<double>(rng() % 97) / static_cast<double>(1 + rng() % 89);
    case 3: return sign * std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 2000) - 1100);
    default: return sign * unit(rng) * 1e6;
  }
}

TEST(Exact, RationalsWithinTheToleranceOfTheirDoubles) {
  std::mt19937_64 rng(77);
  exact_mpq_holder q, x, difference;
  for (int round = 0; round < 4000; ++round) {
    const double d = exact_random_double(rng);
    const gen r = cmd_exact(gen(d), nullptr);
    ASSERT_TRUE(exact_as_mpq(r, q.q)) << d << " gives " << text(r);
    mpq_set_d(x.q, d);
    mpq_sub(difference.q, q.q, x.q);
    // The expansion stops once the remainder is below 1e-10 at the scale
    // of the current term, so the error stays within a few times the
    // tolerance, relative to the magnitude for large values.
    const double error = std::fabs(mpq_get_d(difference.q));
    EXPECT_LE(error, 4e-10 * std::max(1.0, std::fabs(d))) << d << " gives " << text(r);
  }
}

TEST(Exact, BinaryValueIsTheDoubleExactly) {
  std::mt19937_64 rng(91);
  exact_mpq_holder q, reference;
  const double corners[] = {0.0,     -0.0,   1.0,     3e9, 1e-10, 1e300, -1e300, 5e-324, -2.5e-310,
                            1.0 / 3, 0.1,    2147483648.0, 4503599627370497.0, std::numeric_limits<double>::max()};
  auto check = [&](double d) {
    const gen r = double_exact_binary_value(d);
    ASSERT_TRUE(exact_as_mpq(r, q.q)) << d;
    mpq_set_d(reference.q, d);
    EXPECT_TRUE(mpq_equal(q.q, reference.q)) << d << " gives " << text(r);
  };
  for (double d : corners) check(d);
  for (int round = 0; round < 2000; ++round) check(exact_random_double(rng));
}

TEST(Exact, ValuesAndStructures) {
  struct exact_case {
    const char* input;
    const char* expected;
  };
  const exact_case cases[] = {{"0.333333", "333333/1000000"},
                              {"0.333333333333", "1/3"},
                              {"2.9999999999", "3"},
                              {"-0.25", "-1/4"},
                              {"3.14159265358979", "208341/66317"},
                              {"3e9", "3000000000"},
                              {"[0.5,x,2]", "[1/2,x,2]"},
                              {"x^2+0.5", "x^2+1/2"},
                              {"1.0/0", "infinity"}};
  for (const exact_case& c : cases) EXPECT_EQ(text(cmd_exact(eval_parsed(c.input), nullptr)), c.expected) << c.input;
  // NaN stays a double.
  const gen nan = cmd_exact(gen(std::nan("")), nullptr);
  ASSERT_EQ(nan.type, _DOUBLE_);
  EXPECT_TRUE(std::isnan(nan.dbl));
  // A sequence keeps its subtype; a long float stays approximate.
  const gen sequence = cmd_exact(gen_from_vecteur(vecteur_of2(gen(0.5), gen(1.5)), VECT_SEQUENCE), nullptr);
  EXPECT_EQ(sequence.subtype, VECT_SEQUENCE);
  EXPECT_EQ(text(sequence), "1/2,3/2");
}

// float2rational keeps the double when the truncated expansion is too far
// from it: its results are either the double or within epsilon of it.
TEST(Float2rational, TheDoubleOrARationalWithinEpsilon) {
  std::mt19937_64 rng(5);
  exact_mpq_holder q, x, difference;
  int converted = 0;
  for (int round = 0; round < 4000; ++round) {
    const double d = exact_random_double(rng);
    const gen r = float_to_rational(d, 1e-10, nullptr);
    if (r.type == _DOUBLE_) {
      EXPECT_EQ(r.dbl, d);
      continue;
    }
    ++converted;
    ASSERT_TRUE(exact_as_mpq(r, q.q)) << d << " gives " << text(r);
    mpq_set_d(x.q, d);
    mpq_sub(difference.q, q.q, x.q);
    EXPECT_LE(std::fabs(mpq_get_d(difference.q)), 1e-10) << d << " gives " << text(r);
  }
  EXPECT_GT(converted, 1000);
  EXPECT_EQ(text(float_to_rational(40000.5, 1e-10, nullptr)), "40000.5");
  EXPECT_EQ(text(float_to_rational(-0.75, 1e-10, nullptr)), "-3/4");
  EXPECT_EQ(text(float_to_rational(3.14159265358979, 1e-2, nullptr)), "22/7");
  const gen nan = float_to_rational(std::nan(""), 1e-10, nullptr);
  EXPECT_TRUE(nan.type == _DOUBLE_ && std::isnan(nan.dbl));
}

}  // namespace
}  // namespace zarn
