// Conversions between expressions and rational forms.
#include <gtest/gtest.h>

#include <cstdint>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "normal/rational_form.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/numbers.h"

namespace zarn {
namespace {

// A polynome in two variables from (coefficient, [e0, e1]) terms in order.
gen poly2(std::initializer_list<std::pair<int, index_t>> terms) {
  polynome p(2);
  for (const auto& t : terms) p.coord.emplace_back(gen(t.first), index_m(t.second));
  return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
}

// The polynome of no variable and no term.
gen polynome_gen_zero_of_dim0() { return gen(_POLYNOME, 0, new ref_polynome(polynome(0))); }

// The variables x and y (built after the identifiers exist).
vecteur xy_list() { return vecteur{x(), y()}; }

TEST(RationalForm, PolynomialsOverTheList) {
  // x^2+2*x*y over [x, y]: the monomials 1 [2,0] and 2 [1,1].
  EXPECT_TRUE(same(sym2r_gen(eval_parsed("x^2+2*x*y"), xy_list(), nullptr), poly2({{1, {2, 0}}, {2, {1, 1}}})));
  // Over [y, x] the first variable is y.
  EXPECT_TRUE(same(sym2r_gen(eval_parsed("x^2+2*x*y"), {y(), x()}, nullptr), poly2({{2, {1, 1}}, {1, {0, 2}}})));
  // Numbers stay numbers; an identifier that is not listed is a constant.
  EXPECT_TRUE(same(sym2r_gen(gen(5), xy_list(), nullptr), gen(5)));
  // It is kept as a coefficient of the polynomial.
  EXPECT_EQ(text(sym2r_gen(eval_parsed("z*x+z"), {x()}, nullptr)), text(poly1({{z(), 1}, {z(), 0}})));
  // A product of numbers and listed powers is one monomial.
  EXPECT_TRUE(same(sym2r_gen(eval_parsed("3*x^2*y"), xy_list(), nullptr), poly2({{3, {2, 1}}})));
}

// A sum of many monomial terms is converted in one step (the terms sorted
// by exponents, equal ones added): the polynomial must be the one the
// additions of the terms' own forms give, term by term, over flat and
// nested lists, with integers of every size, repeated and cancelling
// terms, negations and products holding several integers or the same
// variable twice. Sums that are constants, and sums with a term of any
// other shape, keep the general conversion and are compared the same way.
TEST(RationalForm, LongSumsOfMonomialsAreTheSumsOfTheirTerms) {
  std::uint64_t state = 20240611;
  auto next = [&state](std::uint64_t n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % n;
  };
  const gen variables[] = {x(), y(), z()};
  const gen huge = big("123456789012345678901234567890");
  auto coefficient = [&]() -> gen {
    switch (next(5)) {
      case 0: return gen(static_cast<int>(next(7)) - 3);
      case 1: return gen(2147483647);
      case 2: return huge;
      case 3: return gen_neg(huge);
      default: return gen(static_cast<int>(next(100)) + 2);
    }
  };
  auto power = [&](const gen& v) -> gen {
    const int k = static_cast<int>(next(4));
    return k == 1 ? v : symb_pow(v, gen(k));
  };
  auto term = [&](int variable_count) -> gen {
    gen t;
    switch (next(6)) {
      case 0: t = coefficient(); break;
      case 1: t = variables[next(static_cast<std::uint64_t>(variable_count))]; break;
      case 2: t = symb_pow(variables[next(static_cast<std::uint64_t>(variable_count))], gen(static_cast<int>(next(3)) + 1)); break;
      default: {
        vecteur factors;
        const int n = static_cast<int>(next(4)) + 1;
        for (int k = 0; k < n; ++k)
          factors.push_back(next(3) == 0 ? coefficient() : power(variables[next(static_cast<std::uint64_t>(variable_count))]));
        t = gen_symbolic(fn_times, gen_from_vecteur(std::move(factors)));
      }
    }
    return next(4) == 0 ? gen_symbolic(fn_minus, t) : t;
  };
  const vecteur lists[] = {vecteur{x(), y()}, vecteur{y(), x(), z()}, vecteur{list({x(), y()})},
                           vecteur{list({x(), y()}), list({z()})}};
  int polynomials = 0;
  for (int round = 0; round < 400; ++round) {
    const vecteur& l = lists[round % 4];
    const int variable_count = round % 4 == 1 ? 3 : 2;
    vecteur terms;
    const int n = 8 + static_cast<int>(next(20));
    for (int k = 0; k < n; ++k) terms.push_back(term(variable_count));
    // Now and then the negation of an earlier term, which cancels it.
    if (round % 3 == 0) terms.push_back(gen_symbolic(fn_minus, terms[next(static_cast<std::uint64_t>(n))]));
    gen expected(0);
    for (const gen& t : terms) expected = gen_add(expected, sym2r_gen(t, l, nullptr));
    const gen sum = gen_symbolic(fn_plus, gen_from_vecteur(terms));
    const gen converted = sym2r_gen(sum, l, nullptr);
    if (expected.type == _POLYNOME && !polynome_is_constant(expected.poly())) {
      ++polynomials;
      EXPECT_TRUE(same(converted, expected)) << text(sum) << " gives " << text(converted) << ", not " << text(expected);
    } else {
      EXPECT_TRUE(gen_equal(converted, expected)) << text(sum);
    }
  }
  EXPECT_GT(polynomials, 200);
}

TEST(RationalForm, FractionsAndSignConvention) {
  // 1/(1-x): the denominator's leading coefficient made positive.
  const fraction f = sym2r_fraction(eval_parsed("1/(1-x)"), {x()}, nullptr);
  EXPECT_TRUE(same(f.num, gen(-1)));
  EXPECT_TRUE(same(f.den, poly1({{gen(1), 1}, {gen(-1), 0}})));
  // Sums over a common denominator, cancelled on the way.
  const fraction g = sym2r_fraction(eval_parsed("1/x+1/x^2"), {x()}, nullptr);
  EXPECT_TRUE(same(g.num, poly1({{gen(1), 1}, {gen(1), 0}})));
  EXPECT_TRUE(same(g.den, poly1({{gen(1), 2}})));
  // inv(0) inside an expression is undef.
  EXPECT_TRUE(gen_is_undef(sym2r_gen(gen_symbolic(fn_inv, gen(0)), {x()}, nullptr)));
  // Rational coefficients: the denominators collected.
  EXPECT_EQ(text(sym2r_gen(eval_parsed("x/2+1/3"), {x()}, nullptr)), text(frac(poly1({{gen(3), 1}, {gen(2), 0}}), gen(6))));
}

TEST(RationalForm, ListsShareOneKernelTable) {
  EXPECT_TRUE(same(sym2r_gen(list({}), {x()}, nullptr), list({})));
  const gen converted = sym2r_gen(list({eval_parsed("x/2"), eval_parsed("sin(x)+1")}, VECT_SET), {x(), eval_parsed("sin(x)")}, nullptr);
  ASSERT_EQ(converted.type, _VECT);
  EXPECT_EQ(converted.subtype, VECT_SET);
  ASSERT_EQ(converted.vect().size(), 2u);
  // The vecteur overload puts the elements over one denominator.
  gen num, den;
  ASSERT_TRUE(sym2r(list({ratio(1, 2), ratio(1, 3)}), {x()}, 1, num, den, nullptr));
  EXPECT_EQ(text(num), "[3,2]");
  EXPECT_EQ(text(den), "6");
}

// A subexpression with no rational form is a constant coefficient when it
// is free of the listed variables, and an error otherwise: never 0 or 0/0.
TEST(RationalForm, UnconvertibleSubexpressions) {
  const gen converted = sym2r_gen(eval_parsed("sin(y)+x"), {x()}, nullptr);
  ASSERT_EQ(converted.type, _POLYNOME);
  EXPECT_EQ(text(r2sym_gen(converted, {x()}, nullptr)), "x+sin(y)");
  const fraction f = sym2r_fraction(eval_parsed("x/sin(y)"), {x()}, nullptr);
  EXPECT_EQ(text(r2sym_gen(f.den, {x()}, nullptr)), "sin(y)");
  EXPECT_EQ(error_text([] { sym2r_gen(eval_parsed("sin(x)+x"), {x()}, nullptr); }),
            "No rational form of sin(x) Error: Bad Argument Value");
  // A string has no variables and no rational form.
  EXPECT_EQ(error_text([] { sym2r_gen(str("ab"), {x()}, nullptr); }), "Bad Argument Type");
  gen num, den;
  EXPECT_EQ(error_text([&] { sym2r(list({str("ab")}), vecteur(), 0, num, den, nullptr); }), "Bad Argument Type");
}

TEST(RationalForm, NestedListsWrapTheDeeperRows) {
  // Over [[x],[y]] the variable y is a constant row-0 polynomial holding a
  // polynomial in y.
  const vecteur rows{list({x()}), list({y()})};
  const gen r = sym2r_gen(eval_parsed("x*y+y^2"), rows, nullptr);
  ASSERT_EQ(r.type, _POLYNOME);
  EXPECT_EQ(r.poly().dim, 1);
  EXPECT_EQ(text(r2sym_gen(r, rows, nullptr)), "y*x+y^2");
  // A radical that is not a variable is the extension value of the root of
  // X^2 - y, a constant of row 0, and comes back as the radical.
  const gen s = sym2r_gen(eval_parsed("x+sqrt(y)"), rows, nullptr);
  ASSERT_EQ(s.type, _POLYNOME);
  EXPECT_EQ(text(r2sym_gen(s, rows, nullptr)), "x+sqrt(y)");
  EXPECT_EQ(rational_form_dimension(rows), 1);
  EXPECT_EQ(rational_form_dimension(xy_list()), 2);
}

// A constant wrapped in polynomes of no variable, deeper than the rows of
// the list, comes back as the constant: it reached the user in its internal
// form (as a denominator of inv's entries over sqrt(3) and sqrt(5)).
TEST(RationalForm, ConstantWrappersPastTheLastRow) {
  const auto wrap = [](const gen& c) {
    polynome p(0);
    p.coord.emplace_back(c, index_m(index_t{}));
    return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
  };
  const vecteur no_variable{list({})};
  const gen root = sym2r_gen(eval_parsed("sqrt(2)"), no_variable, nullptr);
  ASSERT_EQ(root.type, _POLYNOME);
  polynome over_x(1);
  over_x.coord.emplace_back(wrap(gen(7)), index_m(index_t{1}));
  const struct {
    gen value;
    vecteur rows;
    const char* expected;
  } cases[] = {
      {wrap(root), no_variable, "sqrt(2)"},
      {wrap(wrap(root)), no_variable, "sqrt(2)"},
      {gen(_POLYNOME, 0, new ref_polynome(over_x)), vecteur{list({x()})}, "7*x"},
      {wrap(polynome_gen_zero_of_dim0()), no_variable, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(r2sym_gen(c.value, c.rows, nullptr)), c.expected) << c.expected;
}

TEST(RationalForm, BackToExpressions) {
  // 3*x^2*y - 1: a sum of the two terms, the increasing-power setting
  // reverses it.
  const gen p = poly2({{3, {2, 1}}, {-1, {0, 0}}});
  EXPECT_EQ(text(r2sym_gen(p, xy_list(), nullptr)), "3*x^2*y-1");
  eval_context ctx;
  eval_context_set_increasing_power(true, &ctx);
  EXPECT_EQ(gen_print(r2sym_gen(p, xy_list(), &ctx), nullptr), "-1+3*x^2*y");
  // Single monomials.
  EXPECT_EQ(text(r2sym(gen(-1), index_m(index_t{1, 0}), xy_list())), "-x");
  EXPECT_EQ(text(r2sym(gen(1), index_m(index_t{0, 0}), xy_list())), "1");
  EXPECT_TRUE(gen_is_undef(r2sym(symbol_undef, index_m(index_t{1}), xy_list())));
  EXPECT_EQ(error_text([] { r2sym(gen(1), index_m(index_t{1, 0, 0}), xy_list()); }),
            "sym2poly/r2sym(const gen & e,const index_m & i,const vecteur & l) Error: Bad Argument Value");
  // A negative leading coefficient is taken out as a negation.
  EXPECT_EQ(text(r2sym_gen(poly1({{gen(-1), 1}, {gen(1), 0}}), {x()}, nullptr)), "-x+1");
  EXPECT_EQ(text(r2sym_fraction(fraction(gen(1), poly1({{gen(-1), 1}})), {x()}, nullptr)), "-1/x");
  EXPECT_TRUE(same(r2sym_gen(poly1({}), {x()}, nullptr), gen(0)));
  // Lists keep their subtype; rows give plain lists.
  EXPECT_EQ(r2sym_gen(list({poly1({{gen(1), 1}})}, VECT_SET), {x()}, nullptr).subtype, VECT_SET);
  const vecteur rows{list({x()})};
  EXPECT_EQ(r2sym_gen(list({poly1({{gen(1), 1}})}, VECT_SET), rows, nullptr).subtype, VECT_SET);
  EXPECT_EQ(r2sym_rows(list({poly1({{gen(1), 1}})}, VECT_SET), rows.begin(), rows.end(), nullptr).subtype, VECT_LIST);
  EXPECT_EQ(text(product_of_factors({x(), y()}, true)), "-x*y");
  EXPECT_EQ(text(product_of_factors({}, false)), "1");
  EXPECT_EQ(text(orthopoly_coeffs_to_gen(ints({1, 0, -1}), x(), nullptr)), "x^2-1");
}

// Expression -> rational form -> expression gives the value back.
TEST(RationalForm, RoundTripKeepsTheValue) {
  for (const char* input : {"(x+y)^3", "x/(y-x)+1", "(x^2-y^2)/(x+y)", "2*x^3-x/3+5/7", "[x,y/2]"}) {
    const gen e = eval_parsed(input);
    const gen back = r2sym_gen(sym2r_gen(e, xy_list(), nullptr), xy_list(), nullptr);
    EXPECT_TRUE(gen_is_zero(cmd_normal(gen_sub(e, back), nullptr))) << input << " -> " << text(back);
  }
}

}  // namespace
}  // namespace zarn
