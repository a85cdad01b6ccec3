#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/parts.h"
#include "elementary/commands.h"
#include "elementary/equation_sides.h"
#include "elementary/parts_commands.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/print.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Helpers

gen node(const function_ref& f, const gen& x) { return gen_symbolic(f, x); }
gen node2(const function_ref& f, const gen& a, const gen& b) { return gen_symbolic2(f, a, b); }
gen i_times(const gen& g) { return product({imaginary_unit, g}); }

std::uint64_t bits_of(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// A user number whose parts, modulus and argument are fixed markers.
class marked_number : public gen_user {
 public:
  gen_user* clone() const override { return new marked_number(); }
  gen re() const override { return gen(11); }
  gen im() const override { return gen(12); }
  gen abs(const eval_context*) const override { return gen(13); }
  gen arg() const override { return gen(14); }
  std::string print(const eval_context*) const override { return "m"; }
};

gen marked() { return gen(_USERTYPE, 0, new marked_number()); }

// ---------------------------------------------------------------------------
// Real and imaginary parts of values

struct parts_case {
  const char* name;
  gen g, re, im;
};

TEST(Parts, NumbersSplitDirectly) {
  const std::vector<parts_case> cases = {
      {"integer", gen(3), gen(3), gen(0)},
      {"double", gen(2.5), gen(2.5), gen(0)},
      {"big integer", big("-123456789012345678901"), big("-123456789012345678901"), gen(0)},
      {"string", gen_from_string("abc"), gen_from_string("abc"), gen(0)},
      {"exact complex", gen_from_complex_int(1, 2), gen(1), gen(2)},
      {"approximate complex", gen_from_complex_double(1.5, -0.25), gen(1.5), gen(-0.25)},
      {"rational", frac(gen(-3), gen(4)), frac(gen(-3), gen(4)), gen(0)},
  };
  for (const parts_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(same(gen_re(c.g, nullptr), c.re)) << text(gen_re(c.g, nullptr));
    EXPECT_TRUE(same(gen_im(c.g, nullptr), c.im)) << text(gen_im(c.g, nullptr));
    gen re, im;
    gen_reim(c.g, re, im, nullptr);
    EXPECT_TRUE(same(re, c.re)) << text(re);
    EXPECT_TRUE(same(im, c.im)) << text(im);
    EXPECT_EQ(gen_is_real(c.g, nullptr), gen_is_zero(c.im));
  }
  const gen lf = gen_from_real_object(real_object(0.75));
  EXPECT_TRUE(same(gen_re(lf, nullptr), lf));
  EXPECT_TRUE(same(gen_im(lf, nullptr), gen(0)));
}

TEST(Parts, FractionsGoThroughTheConjugateOfTheDenominator) {
  // (1 + 2i)/3: re = re((1 + 2i) * 3) / 9 = 1/3, im = 2/3.
  const gen f = frac(gen_from_complex_int(1, 2), gen(3));
  EXPECT_EQ(text(gen_re(f, nullptr)), "1/3");
  EXPECT_EQ(text(gen_im(f, nullptr)), "2/3");
  gen re, im;
  gen_reim(f, re, im, nullptr);
  EXPECT_EQ(text(re), "1/3");
  EXPECT_EQ(text(im), "2/3");
}

TEST(Parts, IdentifiersAreRealUnlessComplexVariablesIsOn) {
  eval_context ctx;
  EXPECT_TRUE(same(gen_re(x(), &ctx), x()));
  EXPECT_TRUE(same(gen_im(x(), &ctx), gen(0)));
  EXPECT_TRUE(gen_is_real(x(), &ctx));

  eval_context_complex_variables(&ctx) = true;
  EXPECT_TRUE(same(gen_re(x(), &ctx), node(fn_re, x())));
  EXPECT_TRUE(same(gen_im(x(), &ctx), node(fn_im, x())));
  EXPECT_FALSE(gen_is_real(x(), &ctx));
  // A stored value with a zero imaginary part makes the name real again; a
  // complex stored value does not.
  ctx.symbols["x"] = gen(5);
  EXPECT_TRUE(same(gen_re(x(), &ctx), x()));
  EXPECT_TRUE(same(gen_im(x(), &ctx), gen(0)));
  ctx.symbols["x"] = gen_from_complex_int(0, 1);
  EXPECT_TRUE(same(gen_re(x(), &ctx), node(fn_re, x())));

  // gen_reim looks at no stored value, but pi and euler_gamma stay real.
  gen re, im;
  gen_reim(x(), re, im, &ctx);
  EXPECT_TRUE(same(re, node(fn_re, x())));
  EXPECT_TRUE(same(im, node(fn_im, x())));
  gen_reim(symbol_pi, re, im, &ctx);
  EXPECT_TRUE(same(re, symbol_pi));
  EXPECT_TRUE(same(im, gen(0)));
}

TEST(Parts, ListsKeepTheirSubtypeAndDensePolynomialsAreTrimmed) {
  const gen v = list({gen_from_complex_int(1, 1), gen(2)}, VECT_SET);
  EXPECT_TRUE(same(gen_re(v, nullptr), list({gen(1), gen(2)}, VECT_SET)));
  EXPECT_TRUE(same(gen_im(v, nullptr), list({gen(1), gen(0)}, VECT_SET)));
  gen re, im;
  vecteur_reim(v.vect(), re, im, VECT_SEQUENCE, nullptr);
  EXPECT_TRUE(same(re, list({gen(1), gen(2)}, VECT_SEQUENCE)));
  EXPECT_TRUE(same(im, list({gen(1), gen(0)}, VECT_SEQUENCE)));
  // A dense polynomial whose leading real part is not zero keeps its length.
  const gen p = list({gen_from_complex_int(3, 1), gen(1)}, VECT_POLY1);
  EXPECT_TRUE(same(gen_re(p, nullptr), list({gen(3), gen(1)}, VECT_POLY1)));
  EXPECT_TRUE(same(gen_re(list({}), nullptr), list({})));
}

TEST(Parts, PolynomesSplitCoefficientByCoefficient) {
  polynome p(1);
  p.coord.emplace_back(gen_from_complex_int(2, 3), index_m({2}));
  p.coord.emplace_back(gen(5), index_m({0}));
  EXPECT_FALSE(polynome_is_real(p));
  const gen g = gen_from_polynome_ptr(new polynome(p));
  EXPECT_FALSE(gen_is_real(g, nullptr));

  gen re, im;
  polynome_reim(p, re, im, nullptr);
  ASSERT_EQ(re.type, _POLYNOME);
  ASSERT_EQ(re.poly().coord.size(), 2u);
  EXPECT_TRUE(same(re.poly().coord[0].coeff, gen(2)));
  // The imaginary part has the one monomial 3 x^2: the zero part of 5 is
  // left out.
  ASSERT_EQ(im.type, _POLYNOME);
  ASSERT_EQ(im.poly().coord.size(), 1u);
  EXPECT_TRUE(same(im.poly().coord[0].coeff, gen(3)));
  EXPECT_EQ(im.poly().coord[0].index.exponents(), index_t({2}));
  EXPECT_TRUE(same(gen_im(g, nullptr), im));

  polynome q(1);
  q.coord.emplace_back(gen(4), index_m({1}));
  EXPECT_TRUE(polynome_is_real(q));
}

TEST(Parts, UserTypesGiveTheirOwnParts) {
  EXPECT_TRUE(same(gen_re(marked(), nullptr), gen(11)));
  EXPECT_TRUE(same(gen_im(marked(), nullptr), gen(12)));
  gen re, im;
  gen_reim(marked(), re, im, nullptr);
  EXPECT_TRUE(same(re, gen(11)));
  EXPECT_TRUE(same(im, gen(12)));
}

TEST(Parts, TagsWithoutARuleAreBadArgumentTypes) {
  const gen f = gen_from_function_ref(fn_sin, 1);
  EXPECT_EQ(error_text([&] { gen_re(f, nullptr); }), "Re Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] { gen_im(f, nullptr); }), "Im Error: Bad Argument Type");
  EXPECT_EQ(error_text([&] {
              gen re, im;
              gen_reim(f, re, im, nullptr);
            }),
            "reim Error: Bad Argument Type");
}

// ---------------------------------------------------------------------------
// Symbolic nodes

TEST(PartsSymbolic, SumsNegationsAndTheNodesOfParts) {
  const gen z = sum({x(), i_times(y())});
  EXPECT_EQ(text(gen_re(z, nullptr)), "x");
  EXPECT_EQ(text(gen_im(z, nullptr)), "y");
  EXPECT_EQ(text(gen_re(node(fn_minus, z), nullptr)), "-x");
  EXPECT_EQ(text(gen_im(node(fn_minus, z), nullptr)), "-y");
  // re, im and abs nodes are real; conj flips the imaginary part.
  const gen r = node(fn_re, x());
  EXPECT_TRUE(same(gen_re(r, nullptr), r));
  EXPECT_TRUE(same(gen_im(node(fn_abs, x()), nullptr), gen(0)));
  EXPECT_EQ(text(gen_im(node(fn_conj, z), nullptr)), "-y");
  gen re, im;
  gen_reim(node(fn_conj, z), re, im, nullptr);
  EXPECT_EQ(text(re), "x");
  EXPECT_EQ(text(im), "-y");
}

TEST(PartsSymbolic, ProductsSplitIntoHalves) {
  // (x + i y)(x - i y): (r1 r2 - i1 i2, r1 i2 + i1 r2), the products left
  // as the arithmetic builds them; and i * x * y is imaginary.
  const gen p = product({sum({x(), i_times(y())}), sum({x(), node(fn_minus, i_times(y()))})});
  gen re, im;
  gen_reim(p, re, im, nullptr);
  EXPECT_EQ(text(re), "x*x-y*(-y)");
  EXPECT_EQ(text(im), "x*(-y)+y*x");
  const gen q = product({imaginary_unit, x(), y()});
  EXPECT_TRUE(gen_is_zero(gen_re(q, nullptr)));
  EXPECT_EQ(text(gen_im(q, nullptr)), "x*y");
  gen_reim(product({}), re, im, nullptr);
  EXPECT_TRUE(same(re, gen(1)));
  EXPECT_TRUE(same(im, gen(0)));
}

TEST(PartsSymbolic, IntegerPowersByTheBinomialTheorem) {
  const gen z = sum({x(), i_times(y())});
  EXPECT_EQ(text(gen_re(power(z, gen(2)), nullptr)), "x^2-y^2");
  // The imaginary part is the sum node of the one term 2 x y.
  const gen im2 = gen_im(power(z, gen(2)), nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(im2, fn_plus));
  ASSERT_EQ(im2.symb().argument.vect().size(), 1u);
  EXPECT_EQ(text(im2.symb().argument.vect()[0]), "2*x*y");
  // (x + i y)^3 = x^3 - 3 x y^2 + i (3 x^2 y - y^3).
  gen re, im;
  gen_reim(power(z, gen(3)), re, im, nullptr);
  EXPECT_EQ(text(re), "x^3-3*x*y^2");
  EXPECT_EQ(text(im), "3*x^2*y-y^3");
  EXPECT_TRUE(same(gen_re(power(z, gen(0)), nullptr), gen(1)));
  EXPECT_EQ(text(gen_re(power(z, gen(1)), nullptr)), "x");
  // A real base gives a real power.
  EXPECT_EQ(text(gen_re(power(x(), gen(5)), nullptr)), "x^5");
  EXPECT_TRUE(same(gen_im(power(x(), gen(5)), nullptr), gen(0)));
}

TEST(PartsSymbolic, PowersOfAnImaginaryBaseFollowTheResidueModuloFour) {
  const gen iy = i_times(y());
  struct case_ {
    int n;
    const char* re;
    const char* im;
  };
  // (i y)^n = i^n y^n with i^n read from n modulo 4 in 0..3, for either sign.
  const std::vector<case_> cases = {
      {2, "-(y^2)", "0"},     {3, "0", "-(y^3)"},    {4, "y^4", "0"},     {-1, "0", "-1/y"},
      {-2, "-1/(y^2)", "0"}, {-3, "0", "1/(y^3)"}, {-4, "1/(y^4)", "0"},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(text(gen_re(power(iy, gen(c.n)), nullptr)), c.re);
    EXPECT_EQ(text(gen_im(power(iy, gen(c.n)), nullptr)), c.im);
    gen re, im;
    gen_reim(power(iy, gen(c.n)), re, im, nullptr);
    EXPECT_EQ(text(re), c.re);
    EXPECT_EQ(text(im), c.im);
  }
}

TEST(PartsSymbolic, NegativePowersGoThroughTheInverse) {
  // 1/(x + i y) = (x - i y)/(x^2 + y^2).
  const gen z = sum({x(), i_times(y())});
  gen re, im;
  gen_reim(power(z, gen(-1)), re, im, nullptr);
  EXPECT_EQ(text(re), "x/(x^2+y^2)");
  EXPECT_EQ(text(im), "-y/(x^2+y^2)");
}

// Towers of 60 powers, leaning either way. Each level splits its base and
// exponent and tests the sign of its base, which splits that base again:
// the parts of a node are found once per call, or a tower of this height
// would take a time exponential in it.
TEST(PartsSymbolic, TowersOfPowersSplitEachLevelOnce) {
  const int height = 60;
  const gen z = sum({x(), i_times(y())});
  gen up_real = x(), down_real = x(), up_complex = z, down_complex = z;
  for (int level = 1; level < height; ++level) {
    up_real = power(x(), up_real);
    down_real = power(down_real, x());
    up_complex = power(x(), up_complex);
    down_complex = power(down_complex, x());
  }
  // Real operands whose base has no known sign: x^x is complex for some
  // x < 0, so the parts stay the nodes re(t) and im(t).
  for (const gen& t : {up_real, down_real}) {
    EXPECT_TRUE(same(gen_re(t, nullptr), node(fn_re, t)));
    EXPECT_TRUE(same(gen_im(t, nullptr), node(fn_im, t)));
    gen re, im;
    gen_reim(t, re, im, nullptr);
    EXPECT_TRUE(same(re, node(fn_re, t)));
    EXPECT_TRUE(same(im, node(fn_im, t)));
    EXPECT_FALSE(gen_is_greater(gen(0), t, nullptr));
  }
  // Where radicals count as real (inside the integrator) the towers are
  // real, still split once per level.
  const formal_real_radicals_scope formal;
  for (const gen& t : {up_real, down_real}) {
    EXPECT_TRUE(same(gen_re(t, nullptr), t));
    EXPECT_TRUE(same(gen_im(t, nullptr), gen(0)));
    gen re, im;
    gen_reim(t, re, im, nullptr);
    EXPECT_TRUE(same(re, t));
    EXPECT_TRUE(same(im, gen(0)));
  }
  // An operand with an imaginary part at the far end: the power has no
  // rule, its parts stay the nodes re(t) and im(t).
  for (const gen& t : {up_complex, down_complex}) {
    EXPECT_TRUE(same(gen_re(t, nullptr), node(fn_re, t)));
    EXPECT_TRUE(same(gen_im(t, nullptr), node(fn_im, t)));
    gen re, im;
    gen_reim(t, re, im, nullptr);
    EXPECT_TRUE(same(re, node(fn_re, t)));
    EXPECT_TRUE(same(im, node(fn_im, t)));
    EXPECT_FALSE(gen_is_positive(t, nullptr));
  }
}

TEST(PartsSymbolic, RealValuedFunctionsOfRealArgumentsStayReal) {
  for (const function_ref* f : {&fn_atan, &fn_exp, &fn_cos, &fn_Gamma, &fn_sign, &fn_inv}) {
    const gen g = node(*f, x());
    SCOPED_TRACE(text(g));
    EXPECT_TRUE(same(gen_re(g, nullptr), g));
    EXPECT_TRUE(same(gen_im(g, nullptr), gen(0)));
  }
  // asin is not one of them: x is not known to lie in [-1, 1] once its
  // sign is decided, but a number in range is.
  const gen a = node(fn_asin, frac(gen(1), gen(2)));
  EXPECT_TRUE(same(gen_re(a, nullptr), a));
  EXPECT_TRUE(same(gen_im(a, nullptr), gen(0)));
  const gen b = node(fn_asin, gen(2));
  EXPECT_TRUE(same(gen_re(b, nullptr), node(fn_re, b)));
  EXPECT_TRUE(same(gen_im(b, nullptr), node(fn_im, b)));
  // An unknown function keeps the nodes re(f(x)) and im(f(x)).
  const gen c = node(fn_erf, x());
  EXPECT_TRUE(same(gen_re(c, nullptr), node(fn_re, c)));
}

TEST(PartsSymbolic, InverseOfAComplexArgument) {
  gen re, im;
  gen_reim(node(fn_inv, sum({x(), i_times(y())})), re, im, nullptr);
  EXPECT_EQ(text(re), "x/(x^2+y^2)");
  EXPECT_EQ(text(im), "-y/(x^2+y^2)");
}

TEST(PartsSymbolic, ReimExpandOffKeepsTheNodes) {
  eval_context ctx;
  eval_context_reim_expand(&ctx) = false;
  const gen z = sum({x(), i_times(y())});
  EXPECT_TRUE(same(gen_re(z, &ctx), node(fn_re, z)));
  EXPECT_TRUE(same(gen_im(z, &ctx), node(fn_im, z)));
  gen re, im;
  gen_reim(z, re, im, &ctx);
  EXPECT_TRUE(same(re, node(fn_re, z)));
  EXPECT_TRUE(same(im, node(fn_im, z)));
}

// ---------------------------------------------------------------------------
// The commands re, im and the side-by-side rule

TEST(PartsCommands, EquationsAreSplitSideBySide) {
  const gen e = node2(fn_equal, gen_from_complex_int(3, 4), x());
  EXPECT_EQ(text(cmd_re(e, nullptr)), "3=x");
  EXPECT_EQ(text(cmd_im(e, nullptr)), "4=0");
  const gen r = cmd_im(e, nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(r, fn_equal));
  EXPECT_EQ(r.symb().argument.subtype, VECT_LIST);
  const gen empty = node(fn_equal, list({}));
  EXPECT_EQ(error_text([&] { cmd_re(empty, nullptr); }), "Bad Argument Value");
  EXPECT_TRUE(same(equation_apply_to_sides_unary(e, gen_re_default), cmd_re(e, nullptr)));
  EXPECT_TRUE(same(equation_apply_to_sides(gen(7), gen_abs, nullptr), gen(7)));
}

// ---------------------------------------------------------------------------
// Absolute values

TEST(Abs, Numbers) {
  struct abs_case {
    const char* name;
    gen g, expected;
  };
  const std::vector<abs_case> cases = {
      {"negative integer", gen(-3), gen(3)},
      {"positive integer", gen(7), gen(7)},
      {"double", gen(-2.5), gen(2.5)},
      {"big integer", big("-12345678901234567890"), big("12345678901234567890")},
      {"fraction", frac(gen(-3), gen(4)), frac(gen(3), gen(4))},
      {"fraction with a negative denominator", frac(gen(1), gen(-2)), frac(gen(1), gen(2))},
      {"list: the largest modulus", list({gen(3), gen(-4), gen(1)}), gen(4)},
      {"empty list", list({}), gen(0)},
      {"user type", marked(), gen(13)},
  };
  for (const abs_case& c : cases) {
    SCOPED_TRACE(c.name);
    const gen a = gen_abs(c.g, nullptr);
    EXPECT_TRUE(same(a, c.expected)) << text(a);
  }
  const gen lf = gen_abs(gen_from_real_object(real_object(-0.5)), nullptr);
  ASSERT_EQ(lf.type, _LONGFLOAT);
  EXPECT_EQ(lf.lf().to_double(), 0.5);
}

TEST(Abs, DoublesLoseOnlyTheirSignBit) {
  const gen z = gen_abs(gen(-0.0), nullptr);
  ASSERT_EQ(z.type, _DOUBLE_);
  EXPECT_EQ(bits_of(z.dbl), bits_of(0.0));
  const double nan = -std::numeric_limits<double>::quiet_NaN();
  const gen n = gen_abs(gen(nan), nullptr);
  ASSERT_EQ(n.type, _DOUBLE_);
  EXPECT_EQ(bits_of(n.dbl), bits_of(nan) & ~(std::uint64_t(1) << 63));
}

TEST(Abs, SpecialValues) {
  EXPECT_TRUE(same(gen_abs(symbol_infinity, nullptr), plus_infinity));
  EXPECT_TRUE(same(gen_abs(minus_infinity, nullptr), plus_infinity));
  EXPECT_TRUE(same(gen_abs(symbol_undef, nullptr), symbol_undef));
}

TEST(Abs, TagsWithoutARuleAreBadArgumentTypes) {
  polynome p(1);
  p.coord.emplace_back(gen(1), index_m({1}));
  for (const gen& g : {gen_from_string("s"), gen_from_polynome_ptr(new polynome(p)),
                       gen_from_modular_pair(gen(2), gen(5)), gen_from_function_ref(fn_sin, 1)})
    EXPECT_EQ(error_text([&] { gen_abs(g, nullptr); }), "Abs Error: Bad Argument Type");
}

// With the modulus-through-parts setting off, an unknown name keeps the
// node abs(x): the rules by operator are seen without any sign test.
TEST(Abs, SymbolicNodesByOperator) {
  eval_context ctx;
  eval_context_abs_by_re_im(&ctx) = false;
  const gen ax = node(fn_abs, x());
  EXPECT_TRUE(same(gen_abs(x(), &ctx), ax));
  EXPECT_TRUE(same(gen_abs(ax, &ctx), ax));
  EXPECT_TRUE(same(gen_abs(node(fn_minus, x()), &ctx), ax));
  EXPECT_TRUE(same(gen_abs(power(x(), gen(2)), &ctx), power(ax, gen(2))));
  EXPECT_TRUE(same(gen_abs(product({x(), y()}), &ctx), product({ax, node(fn_abs, y())})));
  EXPECT_EQ(text(gen_abs(node(fn_inv, x()), &ctx)), "1/(abs(x))");
  // Real mode: exp of a real value is positive; sqrt(x) is imaginary for
  // x < 0, its modulus sqrt(abs(x)).
  const gen e = node(fn_exp, x());
  EXPECT_TRUE(same(gen_abs(e, &ctx), e));
  const gen s = node(fn_sqrt, x());
  EXPECT_EQ(text(gen_abs(s, &ctx)), "sqrt(abs(x))");
  // A complex exponent keeps the general rule.
  const gen ci = power(x(), imaginary_unit);
  EXPECT_TRUE(same(gen_abs(ci, &ctx), node(fn_abs, ci)));
  // Complex mode: ln keeps the node abs(ln(x)).
  eval_context_complex_mode(&ctx) = true;
  const gen l = node(fn_ln, x());
  EXPECT_TRUE(same(gen_abs(l, &ctx), node(fn_abs, l)));
}

TEST(Abs, EquationsTakeBothSides) {
  const gen e = node2(fn_equal, gen(-2), frac(gen(-1), gen(3)));
  EXPECT_EQ(text(gen_abs(e, nullptr)), "2=(1/3)");
}

TEST(Abs, CommandsMapLists) {
  const gen v = list({gen(-1), gen(2.5)}, VECT_SEQUENCE);
  EXPECT_TRUE(same(cmd_abs(v, nullptr), list({gen(1), gen(2.5)}, VECT_SEQUENCE)));
  EXPECT_TRUE(same(cmd_sign(list({gen(-3), gen(0), gen(4)}), nullptr), list({gen(-1), gen(0), gen(1)})));
}

// ---------------------------------------------------------------------------
// Arguments

TEST(Arg, RealNumbersAreOnTheAxis) {
  struct arg_case {
    const char* name;
    gen g;
    gen expected;
  };
  const std::vector<arg_case> cases = {
      {"positive", gen(2), gen(0)},
      {"negative", gen(-2), symbol_pi},
      {"zero", gen(0), gen(0)},
      {"negative double", gen(-2.5), symbol_pi},
      {"negative big integer", big("-99999999999999999999"), symbol_pi},
      {"negative rational", frac(gen(-3), gen(4)), symbol_pi},
      {"positive rational", frac(gen(3), gen(4)), gen(0)},
      // Made by inv(-2): the sign sits in the denominator. The angle is pi,
      // not arg(1) - arg(-2) = -pi.
      {"negative denominator", frac(gen(1), gen(-2)), symbol_pi},
      {"both negative", frac(gen(-1), gen(-2)), gen(0)},
      {"user type", marked(), gen(14)},
  };
  for (const arg_case& c : cases) {
    SCOPED_TRACE(c.name);
    const gen a = cmd_arg(c.g, nullptr);
    EXPECT_TRUE(same(a, c.expected)) << text(a);
  }
}

TEST(Arg, ComplexNumbersOnTheImaginaryAxis) {
  EXPECT_EQ(text(cmd_arg(gen_from_complex_int(0, 1), nullptr)), "pi/2");
  EXPECT_EQ(text(cmd_arg(gen_from_complex_int(0, -3), nullptr)), "-pi/2");
  EXPECT_TRUE(same(gen_arg_general(gen(0), nullptr), symbol_undef));
}

TEST(Arg, ListsGiveAPlainList) {
  const gen v = list({gen(1), gen(-1)}, VECT_SET);
  EXPECT_TRUE(same(cmd_arg(v, nullptr), list({gen(0), symbol_pi}, VECT_LIST)));
}

TEST(Arg, ErrorsAndEquations) {
  eval_context ctx;
  eval_context_angle_radian(&ctx) = false;
  EXPECT_EQ(error_text([&] { cmd_arg(gen(1), &ctx); }),
            "This function works only in radian mode Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_arg(gen_from_string("s"), nullptr); }), "Arg Error: Bad Argument Type");
  EXPECT_EQ(text(cmd_arg(node2(fn_equal, gen(-1), gen(3)), nullptr)), "pi=0");
}

// ---------------------------------------------------------------------------
// Quick sign

TEST(FastSign, DecidedWithoutAssumptions) {
  struct sign_case {
    const char* name;
    gen g;
    int expected;
  };
  const std::vector<sign_case> cases = {
      {"positive integer", gen(5), 1},
      {"negative double", gen(-2.5), -1},
      {"zero", gen(0), 0},
      {"double within epsilon of zero", gen(1e-12), 0},
      {"NaN", gen(std::numeric_limits<double>::quiet_NaN()), 0},
      {"negative big integer", big("-12345678901234567890"), -1},
      {"long float", gen_from_real_object(real_object(-0.5)), -1},
      {"complex", gen_from_complex_int(0, 1), 0},
      {"fraction", frac(gen(-3), gen(4)), -1},
      {"fraction with negative denominator", frac(gen(1), gen(-2)), -1},
      {"+infinity", plus_infinity, 1},
      {"-infinity", minus_infinity, -1},
      {"unsigned infinity", symbol_infinity, 0},
      {"undef", symbol_undef, 0},
      {"abs node", node(fn_abs, x()), 1},
      {"exp of a real value", node(fn_exp, gen(1)), 1},
      {"root of even order", power(x(), frac(gen(1), gen(2))), 1},
  };
  for (const sign_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gen_fast_sign(c.g, nullptr), c.expected);
  }
}

}  // namespace
}  // namespace zarn
