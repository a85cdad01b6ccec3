/*
 * Checks the order, maximum, minimum and sign functions over the different kinds of values, and
 * the error texts raised when no answer can be decided. gen_greater is the base: gen_less is
 * tested as the same question with the operands exchanged, and gen_greater_equal as the negation
 * of the exchanged strict test. A comparison returns a value, usually 0 or 1, but undef or a
 * symbolic node when undecided; the bool forms read undef as false, and their checked forms raise
 * an error instead. Most calls pass a null context; a real one is used where the name of the
 * running function must prefix an error.
 */
#include <gtest/gtest.h>
#include <gmp.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "arith/compare.h"
#include "arith/equal.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "elementary/comparison_commands.h"
#include "arith/fraction_pair.h"
#include "prog/commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/print.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Helpers

// A user number that answers every comparison with fixed values, recording
// nothing: enough to see which of its operations the comparison asks.
class fixed_answer_number : public gen_user {
 public:
  // The class has no fields, so a new object serves as a copy. The caller receives a raw pointer
  // to a heap object.
  gen_user* clone() const override { return new fixed_answer_number(); }
  // 7 and 8 are not truth values, so finding one in a result shows which operation was asked and
  // that its answer was passed on unchanged.
  gen greater(const gen&) const override { return gen(7); }
  gen less_equal(const gen&) const override { return gen(8); }
  // Never equal to anything, so a test for equal operands made ahead of the comparison cannot
  // settle it before greater or less_equal is asked.
  bool equal(const gen&) const override { return false; }
  std::string print(const eval_context*) const override { return "u"; }
};

// ---------------------------------------------------------------------------
// gen_greater on real numbers

struct greater_case {
  const char* name;
  gen a, b;
  // An int is enough because the cases using this type are all decided, as 0 or 1.
  int expected;
};

// Two immediate integers compare by their values, as the general rule
// "not (b > a)" decides them.
TEST(CompareIntegers, GreaterEqualOfImmediatesAsNotGreater) {
  // The smallest int is written as a subtraction because the literal 2147483648 does not fit in an
  // int. Both ends of the range are included because a comparison made by subtracting would
  // overflow there, as in -2147483648 - 1.
  const int values[] = {-2147483647 - 1, -2147483647, -2, -1, 0, 1, 2, 2147483646, 2147483647};
  for (int x : values) {
    for (int y : values) {
      const gen a(x), b(y);
      // The reference answer, built from the strict test alone: for x = y = 2, 2 > 2 is 0 and its
      // negation is 1. Type and subtype are compared as well, so gen_greater_equal must return the
      // same kind of truth value, not just the same number.
      const gen general = gen_logical_not(gen_greater(b, a, nullptr));
      const gen got = gen_greater_equal(a, b, nullptr);
      EXPECT_EQ(got.type, general.type) << x << " >= " << y;
      EXPECT_EQ(got.subtype, general.subtype) << x << " >= " << y;
      EXPECT_EQ(got.val, general.val) << x << " >= " << y;
      // b <= a is the same question as a >= b, so the one reference value serves for both.
      EXPECT_EQ(gen_less_equal(b, a, nullptr).val, general.val) << y << " <= " << x;
    }
  }
}

TEST(Compare, RealNumbersByKind) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // No tolerance is applied here, in contrast to gen_sign and gen_is_positive further down, which
  // take 1e-11 as zero. NaN is unordered, so both directions give 0. Swapped pairs are listed
  // because the two operands may be of different kinds, and each order has to work.
  const std::vector<greater_case> cases = {
      {"3 > 2.5", gen(3), gen(2.5), 1},
      {"2 > 2.0", gen(2), gen(2.0), 0},
      {"2.0 > 2", gen(2.0), gen(2), 0},
      {"-1 > -2", gen(-1), gen(-2), 1},
      {"1e-300 > 0 (no epsilon)", gen(1e-300), gen(0), 1},
      {"0 > -1e-300", gen(0), gen(-1e-300), 1},
      {"1.0 + 1e-12 > 1.0", gen(1.0 + 1e-12), gen(1.0), 1},
      {"nan > 0", gen(nan), gen(0), 0},
      {"0 > nan", gen(0), gen(nan), 0},
      {"big > small", big("100000000000000000000"), gen(5), 1},
      {"small > big", gen(5), big("100000000000000000000"), 0},
      {"small > negative big", gen(5), big("-100000000000000000000"), 1},
      {"big > big", big("100000000000000000001"), big("100000000000000000000"), 1},
      {"big as small value", big("7"), gen(7), 0},
      {"big > double", big("100000000000000000000"), gen(1e19), 1},
      // The big integer is converted to a double: 2^53 + 1 becomes 2^53.
      {"2^53+1 > 2.0^53", big("9007199254740993"), gen(9007199254740992.0), 0},
      {"double > big", gen(1e21), big("100000000000000000000"), 1},
      {"long float > integer", long_float(1.5), gen(1), 1},
      {"long float > equal double", long_float(1.5), gen(1.5), 0},
      {"double > long float", gen(2.5), long_float(1.5), 1},
      {"long float > big", long_float(-1e30), big("-100000000000000000000"), 0},
      {"long float > long float", long_float(0.25), long_float(0.125), 1},
  };
  for (const greater_case& c : cases) {
    const gen r = gen_greater(c.a, c.b, nullptr);
    // The answer is an immediate integer whatever the kinds of the operands, even for two long
    // floats; the next check reads val on that basis.
    EXPECT_EQ(r.type, _SMALLINT_) << c.name;
    EXPECT_EQ(r.val, c.expected) << c.name;
    // gen_less is gen_greater with the operands exchanged.
    EXPECT_TRUE(gen_equal(gen_less(c.b, c.a, nullptr), r)) << c.name;
  }
}

TEST(Compare, GreaterEqualNegatesTheExchangedStrictTest) {
  EXPECT_EQ(gen_greater_equal(gen(2), gen(2), nullptr).val, 1);
  EXPECT_EQ(gen_greater_equal(gen(2), gen(2.0), nullptr).val, 1);
  EXPECT_EQ(gen_greater_equal(gen(2), gen(3), nullptr).val, 0);
  EXPECT_EQ(gen_less_equal(gen(2), gen(3), nullptr).val, 1);
  // big <= 3 asks whether big > 3, which is 1, and negates it to 0.
  EXPECT_EQ(gen_less_equal(big("100000000000000000000"), gen(3), nullptr).val, 0);
  // An undecided strict answer (undef here) gives the node a >= b, never
  // a negated undef.
  const gen node = gen_greater_equal(symbol_undef, gen(1), nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(node, fn_greater_equal));
  EXPECT_EQ(text(node), "undef>=1");
}

// ---------------------------------------------------------------------------
// gen_greater on everything else

TEST(Compare, SpecialValuesAndListsAreDecidedFirst) {
  const gen plus_inf = plus_infinity, minus_inf = minus_infinity;
  struct special_case {
    const char* name;
    gen a, b;
    const char* expected;
  };
  // Expected answers are texts because undef is among them. A signed infinity is decided against a
  // name without knowing the name's value, while the unsigned one has no place in the order and
  // gives undef. Equations with the same left side are ordered by their right sides, so x=3
  // against x=2 asks 3 > 2. In a fraction the sign of the denominator counts too: 1/-2 is not
  // above 0.
  const std::vector<special_case> cases = {
      {"undef > 1", symbol_undef, gen(1), "undef"},
      {"1 > undef", gen(1), symbol_undef, "undef"},
      {"infinity > 1", symbol_infinity, gen(1), "undef"},
      {"[1] > 0", list({gen(1)}), gen(0), "undef"},
      {"0 > [1]", gen(0), list({gen(1)}), "undef"},
      {"undef before equality: undef > undef", symbol_undef, symbol_undef, "undef"},
      {"x > x", x(), x(), "0"},
      {"+infinity > 10^100", plus_inf, big(("1" + std::string(100, '0')).c_str()), "1"},
      {"x > -infinity", x(), minus_inf, "1"},
      {"-infinity > x", minus_inf, x(), "0"},
      {"x > +infinity", x(), plus_inf, "0"},
      {"+infinity > x", plus_inf, x(), "1"},
      {"+infinity > +infinity", plus_inf, plus_inf, "0"},
      {"-infinity > +infinity", minus_inf, plus_inf, "0"},
      {"(x=3) > (x=2)", gen_make_equation(x(), gen(3)), gen_make_equation(x(), gen(2)), "1"},
      {"(x=2) > (x=3)", gen_make_equation(x(), gen(2)), gen_make_equation(x(), gen(3)), "0"},
      {"comparison node > 1", symb_greater(x(), y()), gen(1), "0"},
      {"1 > comparison node", gen(1), symb_greater_equal(x(), y()), "0"},
      {"1/2 > 0 exactly", frac(gen(1), gen(2)), gen(0), "1"},
      {"-1/2 > 0 exactly", frac(gen(-1), gen(2)), gen(0), "0"},
      {"1/-2 > 0 exactly", frac(gen(1), gen(-2)), gen(0), "0"},
  };
  for (const special_case& c : cases) EXPECT_EQ(text(gen_greater(c.a, c.b, nullptr)), c.expected) << c.name;
}

// 1/10^400 is far below the smallest double: its approximate value is 0,
// but its sign is known exactly.
TEST(Compare, TinyRationalIsDecidedExactly) {
  // 10^400 is beyond the largest double, about 1.8e308, so the denominator has to be built as a
  // GMP integer.
  mpz_t z;
  mpz_init(z);
  mpz_ui_pow_ui(z, 10, 400);
  const gen tiny = frac(gen(1), gen_from_mpz(z));
  // tiny is used after z has been cleared, so this order relies on tiny holding its own copy of
  // the number.
  mpz_clear(z);
  EXPECT_EQ(text(gen_greater(tiny, gen(0), nullptr)), "1");
  EXPECT_EQ(text(gen_greater(gen(0), tiny, nullptr)), "0");
}

TEST(Compare, UserValuesAnswerForThemselves) {
  const gen u = gen_from_gen_user(fixed_answer_number());
  // a a user value: its greater operation.
  EXPECT_EQ(text(gen_greater(u, gen(5), nullptr)), "7");
  // b a user value: its less_equal operation (b <= a, not b < a).
  EXPECT_EQ(text(gen_greater(gen(5), u, nullptr)), "8");
}

TEST(Compare, CheckedFormsRaiseWithTheUndecidedAnswer) {
  // The unchecked form turns an undecided answer into false, which a caller cannot tell from a
  // decided no. The checked form raises instead and puts the undecided value in the text.
  EXPECT_FALSE(gen_is_greater(symbol_undef, gen(1), nullptr));
  EXPECT_EQ(error_text([] { gen_is_greater_checked(symbol_undef, gen(1), nullptr); }),
            "Unable to check sign: undef");
  EXPECT_EQ(error_text([] { gen_is_greater_equal_checked(gen(1), list({gen(1)}), nullptr); }),
            "Unable to check sign: undef");
  // Equal operands are accepted before anything is compared.
  EXPECT_TRUE(gen_is_greater_equal_checked(x(), x(), nullptr));
  EXPECT_TRUE(gen_is_greater_checked(gen(3), gen(2), nullptr));
  // A decided no is an ordinary false: only an undecided comparison raises.
  EXPECT_FALSE(gen_is_greater_checked(gen(2), gen(3), nullptr));
  EXPECT_TRUE(gen_is_greater_equal(gen(3), gen(3), nullptr));
  EXPECT_FALSE(gen_is_greater_equal(gen(2), gen(3), nullptr));
}

TEST(Compare, RaisersBuildTheirTextsWithThePrefix) {
  // With a null context there is no function name, so these texts start directly with the message.
  EXPECT_EQ(error_text([] { raise_unable_to_check_sign(symb_greater(x(), gen(0)), nullptr); }),
            "Unable to check sign: x>0");
  EXPECT_EQ(error_text([] { raise_division_by_zero(x(), nullptr); }), "Division of x by 0");
  EXPECT_EQ(error_text([] { raise_series_max_order(nullptr); }),
            "Max order (64) exceeded or non unidirectional series");
  eval_context ctx;
  // The stack stores a pointer to the string, not a copy. A plain local declared after ctx would
  // be destroyed before it and leave a dangling pointer on the stack, while a static string
  // outlives ctx.
  static const std::string name = "limit";
  eval_context_function_name_stack(&ctx).push_back(&name);
  // The name on the stack is put before the message with one space between them; the same error
  // for a null context above has no prefix.
  EXPECT_EQ(error_text([&] { raise_division_by_zero(gen(3), &ctx); }), "limit Division of 3 by 0");
  EXPECT_EQ(error_text([&] { raise_series_max_order(&ctx); }),
            "limit Max order (64) exceeded or non unidirectional series");
}

// ---------------------------------------------------------------------------
// max and min

TEST(Compare, MaxAndMin) {
  const gen plus_inf = plus_infinity, minus_inf = minus_infinity, inf = symbol_infinity, u = symbol_undef;
  const gen huge = big("100000000000000000000");
  struct minmax_case {
    const char* name;
    gen a, b;
    // Values rather than texts, so that the tag of each result can be checked as well.
    gen max, min;
  };
  // Infinities and undef are tried on both sides, because each order of the operands has to give
  // its own correct result. Against the name x an unsigned infinity makes both the maximum and the
  // minimum undef, as undef itself does against 1.
  const std::vector<minmax_case> cases = {
      {"1, 2", gen(1), gen(2), gen(2), gen(1)},
      {"2.5, 2", gen(2.5), gen(2), gen(2.5), gen(2)},
      {"big, small", huge, gen(-3), huge, gen(-3)},
      {"x, x", x(), x(), x(), x()},
      {"x, -infinity", x(), minus_inf, x(), minus_inf},
      {"-infinity, x", minus_inf, x(), x(), minus_inf},
      {"x, +infinity", x(), plus_inf, plus_inf, x()},
      {"+infinity, x", plus_inf, x(), plus_inf, x()},
      {"x, infinity", x(), inf, u, u},
      {"infinity, x", inf, x(), u, u},
      // An unsigned infinity against a signed one: the signed one decides.
      {"infinity, +infinity", inf, plus_inf, plus_inf, inf},
      {"infinity, -infinity", inf, minus_inf, inf, minus_inf},
      {"undef, 1", u, gen(1), u, u},
      {"1, undef", gen(1), u, u, u},
  };
  for (const minmax_case& c : cases) {
    const gen mx = gen_max(c.a, c.b, nullptr), mn = gen_min(c.a, c.b, nullptr);
    // The tag is compared in addition to the value: the minimum of 2.5 and 2 must be the integer
    // 2, not the double 2.0.
    EXPECT_TRUE(mx.type == c.max.type && gen_equal(mx, c.max)) << c.name << ": " << text(mx);
    EXPECT_TRUE(mn.type == c.min.type && gen_equal(mn, c.min)) << c.name << ": " << text(mn);
  }
  // An undecided comparison (a list gives undef) keeps the node over the
  // plain list of the operands.
  const gen node = gen_max(list({gen(1)}), gen(2), nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(node, fn_max));
  // The outer brackets are the list of the two operands, the inner ones the operand [1] itself.
  EXPECT_EQ(text(node), "max([[1],2])");
  EXPECT_TRUE(gen_is_symbolic_of(gen_min(list({gen(1)}), gen(2), nullptr), fn_min));
}

// ---------------------------------------------------------------------------
// Signs

TEST(Compare, SignOfNumbersAndSpecialValues) {
  struct sign_case {
    const char* name;
    gen g;
    const char* expected;
    // The expected tag of the sign. A double keeps an approximate sign, so -2.5 gives -1.0, while
    // integers of either size and signed infinities give an exact 1, 0 or -1. The undecided answer
    // undef has the tag of a name.
    short type;
  };
  // With a null context a tolerance still applies: 1e-11 has sign 0.0, although gen_greater puts
  // even 1e-300 above 0.
  const std::vector<sign_case> cases = {
      {"0", gen(0), "0", _SMALLINT_},
      {"0.0", gen(0.0), "0.0", _DOUBLE_},
      {"1e-11 within epsilon", gen(1e-11), "0.0", _DOUBLE_},
      {"-2.5", gen(-2.5), "-1.0", _DOUBLE_},
      {"2.5", gen(2.5), "1.0", _DOUBLE_},
      {"-3", gen(-3), "-1", _SMALLINT_},
      {"big", big("100000000000000000000"), "1", _SMALLINT_},
      {"negative big", big("-100000000000000000000"), "-1", _SMALLINT_},
      {"+infinity", plus_infinity, "1", _SMALLINT_},
      {"-infinity", minus_infinity, "-1", _SMALLINT_},
      {"undef", symbol_undef, "undef", _IDNT},
      {"infinity", symbol_infinity, "undef", _IDNT},
  };
  for (const sign_case& c : cases) {
    const gen s = gen_sign(c.g, nullptr);
    EXPECT_EQ(text(s), c.expected) << c.name;
    EXPECT_EQ(s.type, c.type) << c.name;
  }
}

TEST(Compare, IsPositiveByTag) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct positive_case {
    const char* name;
    gen g;
    // positive stands for >= 0 and strictly for > 0, so the zeros are the rows where the two
    // columns differ.
    bool positive, strictly;
  };
  // Some symbolic values are decided by their function alone: exp(x) is positive for a name x with
  // no value. A logarithm is decided by its argument minus 1, so ln(3) looks at 2 and ln(0.5) at
  // -0.5. For a fraction both signs count, which makes -3/-4 positive.
  const std::vector<positive_case> cases = {
      {"0", gen(0), true, false},
      {"-1", gen(-1), false, false},
      {"5", gen(5), true, true},
      {"0.0", gen(0.0), true, false},
      {"1e-11 counts as zero", gen(1e-11), true, false},
      {"-0.5", gen(-0.5), false, false},
      // NaN >= 0 is "not (0 > NaN)", and 0 > NaN is false.
      {"nan", gen(nan), true, true},
      {"big", big("100000000000000000000"), true, true},
      {"negative big", big("-100000000000000000000"), false, false},
      {"long float 0", long_float(0.0), true, false},
      {"long float -2", long_float(-2.0), false, false},
      {"long float 2", long_float(2.0), true, true},
      {"3/-4", frac(gen(3), gen(-4)), false, false},
      {"-3/-4", frac(gen(-3), gen(-4)), true, true},
      {"0/5", frac(gen(0), gen(5)), true, false},
      {"+infinity", plus_infinity, true, true},
      {"-infinity", minus_infinity, false, false},
      {"exp(x)", gen_symbolic(fn_exp, x()), true, true},
      {"ln(3): 3 - 1 >= 0", gen_symbolic(fn_ln, gen(3)), true, true},
      {"ln(0.5): 0.5 - 1 < 0", gen_symbolic(fn_ln, gen(0.5)), false, false},
      {"a program", gen_symbolic(fn_program, list({x(), gen(0), x()})), true, true},
      {"a function value", gen_from_function_ref(fn_sin, 1), true, true},
      {"an extension", ext(list({gen(1), gen(0)}), list({gen(1), gen(0), gen(-2)})), false, false},
      {"a list", list({gen(1)}), false, false},
  };
  for (const positive_case& c : cases) {
    // A false answer does not mean negative: the list [1] gives false in both columns.
    EXPECT_EQ(gen_is_positive(c.g, nullptr), c.positive) << c.name;
    EXPECT_EQ(gen_is_strictly_positive(c.g, nullptr), c.strictly) << c.name;
  }
}

TEST(Compare, CheckedPositivityTests) {
  // Decided answers come back as a plain true or false, also for symbolic values and signed
  // infinities. Zero separates the two checked forms: it passes this one and fails the strict one
  // below.
  EXPECT_TRUE(gen_is_positive_checked(gen(0), nullptr));
  EXPECT_FALSE(gen_is_positive_checked(big("-100000000000000000000"), nullptr));
  EXPECT_TRUE(gen_is_positive_checked(gen(2.5), nullptr));
  EXPECT_TRUE(gen_is_positive_checked(gen_symbolic(fn_exp, x()), nullptr));
  EXPECT_FALSE(gen_is_positive_checked(minus_infinity, nullptr));
  EXPECT_FALSE(gen_is_positive_checked(gen_symbolic(fn_ln, gen(0.5)), nullptr));
  EXPECT_FALSE(gen_is_strictly_positive_checked(gen(0), nullptr));
  EXPECT_TRUE(gen_is_strictly_positive_checked(gen(4), nullptr));
  // The undecided 0 >= [1] is an error here, not an answer false.
  EXPECT_EQ(error_text([] { gen_is_positive_checked(list({gen(1)}), nullptr); }), "Unable to check sign: undef");
}

// ---------------------------------------------------------------------------
// The comparison commands read their argument lists

TEST(Compare, CommandsCompareFirstAndLastElements) {
  // The operands come from the argument list, so [1,2] asks 1 < 2.
  EXPECT_EQ(text(cmd_less(list({gen(1), gen(2)}), nullptr)), "1");
  EXPECT_EQ(text(cmd_less(list({gen(2), gen(1)}), nullptr)), "0");
  // First against last: 1 < 0.
  EXPECT_EQ(text(cmd_less(list({gen(1), gen(5), gen(0)}), nullptr)), "0");
  // The middle 5 is ignored and 1 > 0 gives 1.
  EXPECT_EQ(text(cmd_greater(list({gen(1), gen(5), gen(0)}), nullptr)), "1");
  EXPECT_EQ(text(cmd_less_equal(list({gen(2), gen(2.0)}), nullptr)), "1");
  EXPECT_EQ(text(cmd_greater_equal(list({gen(1), gen(2)}), nullptr)), "0");
  // Not a list, or an empty one: the node of the operator over it.
  const gen three = cmd_less(gen(3), nullptr);
  // The node is made over the argument as it was given, so 3 is not wrapped in a list; the next
  // check relies on that.
  EXPECT_TRUE(gen_is_symbolic_of(three, fn_less));
  EXPECT_TRUE(gen_equal(three.symb().argument, gen(3)));
  EXPECT_TRUE(gen_is_symbolic_of(cmd_greater(list({}), nullptr), fn_greater));
  EXPECT_TRUE(gen_is_symbolic_of(cmd_not_equal(gen(3)), fn_unequal));
  // != never stays symbolic.
  EXPECT_EQ(text(cmd_not_equal(list({x(), y()}))), "1");
  // Equality goes by value across kinds of numbers, so the integer 2 and the double 2.0 are not
  // unequal.
  EXPECT_EQ(text(cmd_not_equal(list({gen(2), gen(2.0)}))), "0");
  // The first and last elements are both 1, and the 5 between them plays no part.
  EXPECT_EQ(text(cmd_not_equal(list({gen(1), gen(5), gen(1)}))), "0");
}

TEST(Compare, MinAndMaxCommands) {
  // Several rows are reduced column by column: the maxima are max(1,4) = 4 and max(5,2) = 5, the
  // minima min(1,4) = 1 and min(5,2) = 2.
  const gen rows = list({list({gen(1), gen(5)}), list({gen(4), gen(2)})});
  EXPECT_EQ(text(cmd_max(rows, nullptr)), "[4,5]");
  EXPECT_EQ(text(cmd_min(rows, nullptr)), "[1,2]");
  EXPECT_EQ(text(cmd_max(list({list({gen(1), gen(5)})}), nullptr)), "5");
  // A single row of three elements comes back whole from cmd_min, while the single row of two
  // above is reduced to one number by cmd_max.
  EXPECT_EQ(text(cmd_min(list({list({gen(1), gen(5), gen(3)})}), nullptr)), "[1,5,3]");
  // A flat list is reduced over all its elements, so the answer may be in the middle, unlike in
  // the comparison commands, which look at the ends only.
  EXPECT_EQ(text(cmd_min(list({gen(3), gen(1), gen(2)}), nullptr)), "1");
  EXPECT_EQ(text(cmd_max(list({gen(1), gen(5), gen(3)}), nullptr)), "5");
  // A value that is not a list is its own maximum and minimum, so no node is built over it.
  EXPECT_EQ(text(cmd_max(x(), nullptr)), "x");
  EXPECT_EQ(text(cmd_min(x(), nullptr)), "x");
  // An empty list has no element to return, so both commands raise an error; the comparison
  // command cmd_greater instead keeps its node over an empty list.
  EXPECT_EQ(error_text([] { cmd_max(list({}), nullptr); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { cmd_min(list({}), nullptr); }), "Invalid dimension");
  // The prefix comes from the context the command runs in.
  eval_context ctx;
  static const std::string name = "max";
  eval_context_function_name_stack(&ctx).push_back(&name);
  // The same failure as with a null context, now with the name from the top of this context's
  // stack in front.
  EXPECT_EQ(error_text([&] { cmd_max(list({}), &ctx); }), "max Invalid dimension");
}

}  // namespace
}  // namespace zarn
