// Algebraic extension values: the constructor's invariants, reduction,
// inverses, and arithmetic checked against the numeric value of the root.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "arith/arith.h"
#include "normal/alg_ext.h"
#include "normal/modpoly.h"
#include "normal/normal.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/identifier.h"

namespace zarn {
namespace {

const gen& x2_minus_2() {
  static const gen p = ints({1, 0, -2});
  return p;
}

TEST(AlgExt, ConstructorKeepsItsInvariants) {
  EXPECT_TRUE(same(make_EXT(list({}), x2_minus_2()), gen(0)));
  EXPECT_TRUE(same(make_EXT(ints({0}), x2_minus_2()), gen(0)));
  EXPECT_TRUE(same(make_EXT(ints({0, 0}), x2_minus_2()), gen(0)));
  EXPECT_TRUE(same(make_EXT(ints({5}), x2_minus_2()), gen(5)));
  const gen e = make_EXT(ints({1, 0}), x2_minus_2());
  ASSERT_EQ(e.type, _EXT);
  EXPECT_EQ(text(e.pair()[0]), "[1,0]");
  // A fraction: the numerator wrapped, divided by the denominator.
  const gen f = make_EXT(frac(ints({1, 1}), gen(3)), x2_minus_2());
  ASSERT_EQ(f.type, _FRAC);
  EXPECT_EQ(f.frac().num.type, _EXT);
  EXPECT_TRUE(same(f.frac().den, gen(3)));
}

TEST(AlgExt, ReductionModuloTheMinimalPolynomial) {
  EXPECT_TRUE(same(ext_reduce(ints({1, 0, 0}), x2_minus_2()), gen(2)));
  const gen r = ext_reduce(ints({1, 1, 0}), x2_minus_2());
  ASSERT_EQ(r.type, _EXT);
  EXPECT_EQ(text(r.pair()[0]), "[1,2]");
  // A rational root: the value at it.
  EXPECT_TRUE(same(ext_reduce(ints({1, 2, 3}), ratio(1, 2)), ratio(17, 4)));
  // A tower whose root is written over a rational: evaluated, then reduced.
  EXPECT_TRUE(same(ext_reduce(ints({1, 0, 0}), ext(ratio(1, 2), x2_minus_2())), ratio(1, 4)));
  EXPECT_EQ(error_text([] { ext_reduce(ints({1, 0, 0}), gen(3)); }), "ext_reduce Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { ext_reduce_EXT(gen(3)); }), "alg_ext/ext_reduce Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { min_pol(gen(3)); }), "alg_ext/min_pol Error: Bad Argument Value");
  EXPECT_EQ(text(list(min_pol(make_EXT(ints({1, 0}), x2_minus_2())))), "[1,0,-2]");
}

TEST(AlgExt, InverseAndCollapsingProducts) {
  // 1/(sqrt(2)+1) = sqrt(2)-1, and their product is 1.
  const gen a = make_EXT(ints({1, 1}), x2_minus_2());
  const gen inverse = inv_EXT(a);
  ASSERT_EQ(inverse.type, _EXT);
  EXPECT_EQ(text(inverse.pair()[0]), "[1,-1]");
  EXPECT_TRUE(same(ext_mul(a, inverse, nullptr), gen(1)));
  EXPECT_TRUE(same(ext_sub(a, a, nullptr), gen(0)));
  // A value sharing a factor with a reducible minimal polynomial.
  EXPECT_EQ(error_text([] { inv_EXT(make_EXT(ints({1, -1}), ints({1, 0, -1}))); }), "Bad Argument Value");
}

// Values over X^3 - 2 (distinguished root: the real cube root of 2) added,
// subtracted, multiplied and inverted agree with the same operations on
// their numeric values.
TEST(AlgExt, ArithmeticAgreesWithTheNumericRoot) {
  const gen pmin = ints({1, 0, 0, -2});
  const double root = std::cbrt(2.0);
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> coefficient(-5, 5);
  auto random_value = [&] {
    for (;;) {
      const gen v = ints({coefficient(rng), coefficient(rng), coefficient(rng)});
      const gen e = make_EXT(v, pmin);
      if (e.type == _EXT) return e;
    }
  };
  auto numeric = [&](const gen& g) -> double {
    if (g.type == _EXT) return numeric_value(gen_evalf(modpoly_horner(g.pair()[0].vect(), gen(root)), 1, nullptr));
    if (g.type == _FRAC) {
      const gen& n = g.frac().num;
      const double num = n.type == _EXT ? numeric_value(gen_evalf(modpoly_horner(n.pair()[0].vect(), gen(root)), 1, nullptr))
                                        : numeric_value(gen_evalf(n, 1, nullptr));
      return num / numeric_value(gen_evalf(g.frac().den, 1, nullptr));
    }
    return numeric_value(gen_evalf(g, 1, nullptr));
  };
  for (int round = 0; round < 25; ++round) {
    const gen a = random_value(), b = random_value();
    const double u = numeric(a), v = numeric(b);
    EXPECT_NEAR(numeric(gen_add(a, b)), u + v, 1e-9 * (1 + std::fabs(u + v)));
    EXPECT_NEAR(numeric(gen_sub(a, b)), u - v, 1e-9 * (1 + std::fabs(u - v)));
    EXPECT_NEAR(numeric(gen_mul(a, b)), u * v, 1e-9 * (1 + std::fabs(u * v)));
    EXPECT_NEAR(numeric(inv_EXT(a)), 1 / u, 1e-9 * (1 + std::fabs(1 / u)));
  }
}

TEST(AlgExt, DistinguishedRootAndClosedForms) {
  const gen i = gen_from_complex_int(0, 1);
  EXPECT_TRUE(same(select_largest_root({gen_neg(i), i}, nullptr), i));
  EXPECT_TRUE(same(select_largest_root({gen(1), gauss(2, 1), gauss(2, -1)}, nullptr), gauss(2, 1)));
  EXPECT_TRUE(gen_is_undef(select_largest_root({}, nullptr)));
  // Without a recorded closed form the number stays a rootof node; with
  // one it is the expression at the root.
  const gen p = ints({1, 0, -7});
  EXPECT_EQ(text(ext_to_expression(ints({1, 1}), p, nullptr)), "rootof([[1,1],[1,0,-7]])");
  closed_form_record(p, eval_parsed("sqrt(7)"));
  EXPECT_EQ(text(ext_to_expression(ints({2, 1}), p, nullptr)), "2*sqrt(7)+1");
  EXPECT_EQ(text(ext_to_expression(ints({1, 0, 0}), p, nullptr)), "7");
  EXPECT_TRUE(same(ext_to_expression(gen(3), p, nullptr), gen(3)));
  EXPECT_EQ(error_text([] { rootof_partial_derivative(3); }), "Bad Argument Value");
}

// Roots and choices out of the range of doubles: the distinguished root of
// X^2-(exp(800)+1) is exp(400) to 20 digits (its doubles are infinite), the
// small root of X^2+10^200*X+1 is -10^-200 (no cancellation), a cubic whose
// coefficients overflow gives no roots instead of a search that never ends,
// and the nearest of two candidates is told apart at exp(800) as well.
TEST(AlgExt, RootsAndChoicesOutOfTheRangeOfDoubles) {
  const gen big = eval_parsed("exp(800)+1");
  const gen root = largest_root({gen(1), gen(0), gen_neg(big)}, nullptr);
  ASSERT_EQ(root.type, _LONGFLOAT) << text(root);
  const gen relative = gen_evalf_double(gen_div(gen_sub(root, eval_parsed("evalf(exp(400),40)")), root), 1, nullptr);
  ASSERT_EQ(relative.type, _DOUBLE_);
  EXPECT_LT(std::fabs(relative.dbl), 1e-20);
  const gen ten_200 = eval_parsed("10^200");
  const gen small = largest_root({gen(1), ten_200, gen(1)}, nullptr);
  const gen scaled = gen_evalf_double(gen_mul(small, ten_200), 1, nullptr);
  ASSERT_EQ(scaled.type, _DOUBLE_) << text(small);
  EXPECT_NEAR(scaled.dbl, -1.0, 1e-12);
  EXPECT_TRUE(small_degree_roots({gen(1), gen(0), gen(0), gen_neg(big)}, nullptr).empty());
  const gen e800 = eval_parsed("exp(800)");
  EXPECT_EQ(nearest_candidate({gen_neg(e800), e800}, gen_add(e800, gen(1)), nullptr), 1);
  EXPECT_EQ(nearest_candidate({e800, gen_neg(e800)}, gen_add(e800, gen(1)), nullptr), 0);
  EXPECT_EQ(nearest_candidate({gen(-1), gen(1)}, gen(0), nullptr), -1);
  EXPECT_EQ(nearest_candidate({gen(-1), gen(1)}, eval_parsed("x"), nullptr), -1);
  // The quadratic's doubles are used when they are finite.
  const vecteur plain = small_degree_roots(ints({1, 0, -2}).vect(), nullptr);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].type, _DOUBLE_);
}

// A number written with complex coefficients over a real extension comes
// back as rootof over its own minimal polynomial (a quadratic one as
// Q(sqrt(d)), d square-free) with the same numeric value; other numbers
// come back unchanged.
TEST(AlgExt, ComplexAlgebraicNumberOverItsOwnField) {
  const struct {
    const char* number;
    std::vector<int> pmin;  // empty: returned unchanged
  } rows[] = {
      {"sqrt(-3)", {1, 0, 3}},
      {"-sqrt(-3)", {1, 0, 3}},
      {"(1+i*sqrt(7))/2", {1, 0, 7}},
      {"(1-i*sqrt(7))/4", {1, 0, 7}},
      {"sqrt(-12)", {1, 0, 3}},
      {"1+sqrt(-2)", {1, 0, 2}},
      {"(1+i)/sqrt(2)", {1, 0, 0, 0, 1}},
      {"sqrt(2)", {}},
      {"1+i", {}},
      {"rootof([1,0],[1,0,3])", {}},
  };
  for (const auto& r : rows) {
    const gen number = eval_parsed(r.number);
    const gen out = complex_algebraic_as_rootof(number, nullptr);
    if (r.pmin.empty()) {
      EXPECT_TRUE(same(out, number)) << r.number << " gives " << text(out);
      continue;
    }
    ASSERT_TRUE(gen_is_symbolic_of(out, fn_rootof)) << r.number << " gives " << text(out);
    const gen& lists = out.symb().argument;
    ASSERT_TRUE(lists.type == _VECT && lists.vect().size() == 2) << text(out);
    vecteur pmin;
    for (int c : r.pmin) pmin.push_back(gen(c));
    EXPECT_TRUE(same(lists.vect()[1], gen_from_vecteur(pmin))) << r.number << " gives " << text(out);
    const gen a = gen_evalf_double(gen_evalf(out, 1, nullptr), 1, nullptr);
    const gen b = gen_evalf_double(gen_evalf(number, 1, nullptr), 1, nullptr);
    const gen distance = gen_evalf_double(gen_abs(gen_sub(a, b), nullptr), 1, nullptr);
    ASSERT_EQ(distance.type, _DOUBLE_) << text(a) << " and " << text(b);
    EXPECT_LT(distance.dbl, 1e-10) << r.number << " gives " << text(out) << " = " << text(a);
  }
}

// Roots of radicands with a parameter X (a polynomial of a deeper row):
// sqrt(X), sqrt(X+1) and sqrt(X^2+X) as extension values.
// a - b reduces to zero (a constant polynomial of the rows counts as its
// coefficient).
bool equal_values(const gen& a, const gen& b) { return gen_is_zero(gen_sub(a, b)); }

struct parametric_roots {
  gen X = poly1({{gen(1), 1}});
  gen p1 = list({gen(1), gen(0), gen_neg(X)});
  gen p2 = list({gen(1), gen(0), gen_neg(gen_add(X, gen(1)))});
  gen p3 = list({gen(1), gen(0), gen_neg(gen_add(gen_mul(X, X), X))});
  gen a = make_EXT(ints({1, 0}), p1);
  gen b = make_EXT(ints({1, 0}), p2);
  gen c = make_EXT(ints({1, 0}), p3);
};

// They stay levels of one tower: no minimal polynomial is rewritten, the
// order of the levels does not depend on the order of the operands, and
// the relations of each root hold.
TEST(AlgExt, RootsOfRadicandsWithParametersFormATower) {
  const parametric_roots r;
  const gen s = ext_add(r.a, r.b, nullptr);
  ASSERT_EQ(s.type, _EXT);
  EXPECT_TRUE(equal_values(r.a.pair()[1], r.p1));
  EXPECT_TRUE(equal_values(r.b.pair()[1], r.p2));
  EXPECT_TRUE(equal_values(s.pair()[1], r.p1) || equal_values(s.pair()[1], r.p2)) << text(s);
  EXPECT_TRUE(equal_values(ext_add(r.b, r.a, nullptr), s));
  EXPECT_TRUE(equal_values(ext_mul(r.a, r.b, nullptr), ext_mul(r.b, r.a, nullptr)));
  // (sqrt(X+1) + sqrt(X)) (sqrt(X+1) - sqrt(X)) = 1, sqrt(X)^2 = X.
  EXPECT_TRUE(equal_values(ext_mul(s, ext_sub(r.b, r.a, nullptr), nullptr), gen(1)));
  EXPECT_TRUE(equal_values(ext_mul(r.a, r.a, nullptr), r.X));
  EXPECT_TRUE(equal_values(ext_sub(ext_add(s, r.c, nullptr), ext_add(r.c, s, nullptr), nullptr), gen(0)));
}

TEST(AlgExt, InverseOverATower) {
  const parametric_roots r;
  // 1/(sqrt(X) + sqrt(X+1) + 1), checked by multiplying back.
  const gen u = gen_add(ext_add(r.a, r.b, nullptr), gen(1));
  const gen v = inv_EXT(u);
  gen n, d;
  gen_split_num_den(v, n, d);
  EXPECT_FALSE(holds_parametric_extension(d)) << text(v);
  EXPECT_TRUE(equal_values(gen_sub(gen_mul(u, n), d), gen(0))) << text(v);
  // sqrt(X^2+X) - sqrt(X)*sqrt(X+1) is a zero divisor of the tower: it has
  // no inverse, and says so with an error of its own.
  const gen w = ext_sub(r.c, ext_mul(r.a, r.b, nullptr), nullptr);
  EXPECT_THROW(inv_EXT(w), tower_zero_divisor);
}

}  // namespace
}  // namespace zarn
