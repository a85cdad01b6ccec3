// The small language commands that the end-to-end cases cannot reach (their
// names are not entered, or their nodes are only printed), the operator
// printers and the helpers.
#include "prog/small_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/eval.h"
#include "elementary/operators.h"
#include "prog/program_builders.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Passes hand-built values to the command handlers, the operator printers and the helpers, mostly
// without a context, and compares printed text, type fields or error messages. The function
// value() parses and evaluates once, for operands such as 2^100 that are wanted as numbers and not
// as expressions. Larger groups of cases are tables of rows, and a failing row names its input or
// expected text. Errors are read through error_text, which takes a callable so that the throwing
// call runs inside it.
gen value(const std::string& text) { return gen_eval(parse(text), 1, nullptr); }

TEST(SmallCommands, VirguleFlattensSequenceOperands) {
  const gen a = parse("a"), b = parse("b"), c = parse("c"), d = parse("d");
  // The inner sequence is spliced in place between a and d, so the result has four elements and
  // not three.
  const gen joined = cmd_virgule(list({a, seq({b, c}), d}), nullptr);
  ASSERT_EQ(joined.type, _VECT);
  EXPECT_EQ(joined.subtype, VECT_SEQUENCE);
  EXPECT_EQ(text(joined), "a,b,c,d");
  // A leading sequence contributes its elements too.
  EXPECT_EQ(text(cmd_virgule(list({seq({a, b}), c}), nullptr)), "a,b,c");
  // A one-element list and a non-list come back as they are.
  EXPECT_EQ(text(cmd_virgule(list({a}), nullptr)), "[a]");
  EXPECT_EQ(text(cmd_virgule(gen(5), nullptr)), "5");
}

TEST(SmallCommands, UnitAndMapleLibWantPairs) {
  const gen pair = list({gen(3), parse("_m")});
  const gen unit = cmd_unit(pair);
  // The pair is kept whole as the argument of a unit node. The library command below instead keeps
  // only the second name of its pair, printed in quotes.
  ASSERT_TRUE(gen_is_symbolic_of(unit, fn_unit));
  EXPECT_EQ(text(unit.symb().argument), text(pair));
  EXPECT_EQ(error_text([] { cmd_unit(gen(3)); }), "Bad Argument Value");
  EXPECT_EQ(text(cmd_maple_lib(list({parse("linalg"), parse("det")}))), "'det'");
  EXPECT_EQ(error_text([] { cmd_maple_lib(list({gen(1), gen(2), gen(3)})); }), "Bad Argument Value");
}

TEST(SmallCommands, TypeCodes) {
  struct row {
    gen value;
    int code;
  };
  // Several kinds share a code: the small integer 5 reports the same one as 2^100, and a real
  // object the one of a double. A program node counts as a function although it is symbolic,
  // unlike x+1.
  const std::vector<row> rows = {
      {gen(5), _BIGINT},
      {value("2^100"), _BIGINT},
      {gen(5.0), _DOUBLE_},
      {gen_from_real_object(real_object(2.5)), _DOUBLE_},
      {gen_from_string("s"), _STRING},
      {parse("x+1"), _SYMB},
      {gen_symbolic(fn_program, list({gen(0), gen(0), gen(0)})), _FUNCTION},
  };
  for (const row& r : rows) {
    const gen t = cmd_type(r.value);
    EXPECT_EQ(t.type, _SMALLINT_);
    EXPECT_EQ(t.subtype, SMALLINT_TYPE_TAG);
    EXPECT_EQ(t.val, r.code) << text(r.value);
  }
}

TEST(SmallCommands, SommetGivesTheOperatorWithItsArity) {
  // The sum is one node with three operands, so the subtype of the returned function is 3; for -x
  // it is 1.
  const gen f = cmd_sommet(parse("x+y+z"));
  ASSERT_EQ(f.type, _FUNCTION);
  EXPECT_TRUE(f.func() == fn_plus);
  EXPECT_EQ(f.subtype, 3);
  const gen g = cmd_sommet(parse("-x"));
  ASSERT_EQ(g.type, _FUNCTION);
  EXPECT_EQ(g.subtype, 1);
}

TEST(SmallCommands, CharTakesTheLowEightBits) {
  // 256 + 66 = 322, whose low eight bits are 66, the code of B.
  const gen s = cmd_char(gen(256 + 66));
  ASSERT_EQ(s.type, _STRING);
  EXPECT_EQ(s.str(), "B");
  // An empty list gives the empty string, not an error.
  const gen empty = cmd_char(list({}));
  ASSERT_EQ(empty.type, _STRING);
  EXPECT_EQ(empty.str(), "");
}

TEST(SmallCommands, CheckParameterType) {
  struct row {
    int code;
    gen value;
    const char* result;  // the printed value, or the error text
  };
  const gen big_negative = value("-2^100");
  // Codes above 256 that end in 2 are the integer code 2 plus a multiple of 256 that restricts the
  // sign. 258 = 256 + 2 takes 1 but not 0, 514 = 2 * 256 + 2 takes a negative number but not 0,
  // 770 = 3 * 256 + 2 takes 0 but not 1, and 1026 = 4 * 256 + 2 takes 0 and 5 but not -1.
  const std::vector<row> rows = {
      {1026, gen(0), "0"},
      {1026, gen(5), "5"},
      {1026, gen(-1), "Argument should be of type 1026 Error: Bad Argument Type"},
      {258, gen(1), "1"},
      {258, gen(0), "Argument should be of type 258 Error: Bad Argument Type"},
      {514, big_negative, "-1267650600228229401496703205376"},
      {514, gen(0), "Argument should be of type 514 Error: Bad Argument Type"},
      {770, gen(0), "0"},
      {770, gen(1), "Argument should be of type 770 Error: Bad Argument Type"},
      // The refinements are for integers only.
      {1026, gen(2.5), "Argument should be of type 1026 Error: Bad Argument Type"},
      {256, parse("[1,2]"), "[1,2]"},
      {256, gen(5), "Bad Argument Value"},
      {2, gen(5), "5"},
      {2, value("2^100"), "1267650600228229401496703205376"},
      {1, gen_from_real_object(real_object(0.5)), "0.5000000000000000"},
      {2, gen(5.0), "Argument should be of type DOM_INT Error: Bad Argument Type"},
      {12, gen(1), "Argument should be of type DOM_STRING Error: Bad Argument Type"},
  };
  for (const row& r : rows) {
    // The first call only finds out whether the check throws. If it does not, the call is repeated
    // for its value, so one column of the table can hold either outcome.
    std::string outcome = error_text([&] { check_parameter_type(list({gen(r.code), r.value}), nullptr); });
    if (outcome == "<no error>") outcome = text(check_parameter_type(list({gen(r.code), r.value}), nullptr));
    EXPECT_EQ(outcome, r.result) << r.code << " " << text(r.value);
  }
  // A type that is not a code accepts anything.
  EXPECT_EQ(text(check_parameter_type(list({parse("t"), gen(5)}), nullptr)), "5");
  EXPECT_EQ(error_text([] { check_parameter_type(list({gen(2)}), nullptr); }),
            "check_type must have 2 args Error: Bad Argument Value");
  // An argument that is not a list is not checked at all; it comes back inside a check_type node.
  const gen node = check_parameter_type(parse("x"), nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(node, fn_check_type));
}

TEST(SmallCommands, CheckTypeNameInMapleSyntax) {
  eval_context ctx;
  // The syntax mode changes the type name in the message: code 2 reads "integer" here and DOM_INT
  // without a context.
  eval_context_syntax_mode(&ctx) = 1;
  EXPECT_EQ(error_text([&] { check_parameter_type(list({gen(256), gen(1)}), &ctx); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { check_parameter_type(list({gen(2), gen(1.5)}), &ctx); }),
            "Argument should be of type integer Error: Bad Argument Type");
}

TEST(SmallCommands, OperatorPrinters) {
  const gen a = parse("a"), b = parse("b"), c = parse("c");
  struct row {
    const function_ref* op;
    gen argument;
    const char* text;
  };
  // The shape of the argument decides the form. With the operand count that an operator expects it
  // prints infix, and otherwise many fall back on the call, as the comma does for three operands.
  const std::vector<row> rows = {
      {&fn_dollar, list({a, b}), "a$b"},
      {&fn_dollar, list({a, b, c}), "a$b in c"},
      {&fn_dollar, list({a}), "'$'([a])"},  // no infix text: the call, a one-element list kept
      {&fn_dollar, a, "$a"},
      {&fn_ti_percent, a, "a% "},               // a blank ends the sign: %) is a token
      {&fn_ti_percent, parse("x+1"), "(x+1)% "},  // x+1% reads as x+(1%)
      {&fn_backquote, a, "`a`"},
      {&fn_virgule, list({a, b}), "a,b"},
      {&fn_virgule, list({a, b, c}), "virgule([a,b,c])"},
      {&fn_double_deux_points, list({a, b}), "a::b "},
      {&fn_maple_lib, list({a, b}), "a[b]"},
      {&fn_check_type, list({gen(2), a}), "DOM_INT a"},
      {&fn_check_type, a, "check_type(a)"},
      {&fn_Text, gen_from_string("hi"), "Text \"hi\""},
      {&fn_Pause, seq({}), "Pause "},
      {&fn_DelVar, list({a, b}), "DelVar [a,b]"},
  };
  for (const row& r : rows) EXPECT_EQ(text(gen_symbolic(*r.op, r.argument)), r.text) << r.text;
  // These two have no call form to fall back on, so a wrong argument shape throws during printing.
  // That is why text() runs inside the lambda.
  EXPECT_EQ(error_text([&] { text(gen_symbolic(fn_double_deux_points, a)); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { text(gen_symbolic(fn_maple_lib, list({a}))); }), "Bad Argument Value");
  // The C++ literal stands for one backslash and a dollar sign, since a bare dollar would switch
  // TeX to math mode.
  EXPECT_EQ(texprint_dollar(a, "$", nullptr), "\\$ a");
}

TEST(SmallCommands, PairComparators) {
  // The second items, z and a, run against the order of the first ones, so a comparison that used
  // them by name would be noticed.
  const gen p1 = list({gen(1), parse("z")}), p2 = list({gen(2), parse("a")});
  EXPECT_TRUE(pair_first_less(p1, p2));
  EXPECT_FALSE(pair_first_less(p2, p1));
  EXPECT_TRUE(pair_first_greater(p2, p1));
  EXPECT_FALSE(pair_first_greater(p1, p2));
  // Undecided comparisons (undef) fall back on the total order,
  // consistently.
  const gen px = list({symbol_undef, gen(0)}), py = list({gen(1), gen(0)});
  // Exactly one direction may hold. If both did, the comparator would not be a strict ordering,
  // which std::sort requires.
  EXPECT_NE(pair_first_less(px, py), pair_first_less(py, px));
  EXPECT_EQ(pair_first_less(px, py), !pair_first_greater(px, py));
}

TEST(SmallCommands, Helpers) {
  gen first, second;
  vecteur_pair_split(list({gen(1), gen(2)}), first, second);
  EXPECT_EQ(first.val, 1);
  EXPECT_EQ(second.val, 2);
  EXPECT_EQ(error_text([&] { vecteur_pair_split(list({gen(1)}), first, second); }), "Bad Argument Value");
  // A sequence of two counts as a pair just as a list does.
  EXPECT_TRUE(is_pair(seq({gen(1), gen(2)})));
  EXPECT_FALSE(is_pair(gen(2)));

  EXPECT_TRUE(is_pi_or_euler_gamma(symbol_pi));
  EXPECT_TRUE(is_pi_or_euler_gamma(parse("euler_gamma")));
  EXPECT_FALSE(is_pi_or_euler_gamma(parse("x")));
  // Only the symbols are recognized; a double with the value of pi is an ordinary number.
  EXPECT_FALSE(is_pi_or_euler_gamma(gen(3.141592653589793)));

  const gen with_unit = gen_symbolic(fn_unit, list({gen(1), parse("_m")}));
  EXPECT_EQ(error_text([&] { check_not_unit(with_unit); }), "Incompatible units Error: Bad Argument Value");
  // A value without a unit is handed back unchanged, so the check can wrap an expression.
  EXPECT_EQ(text(check_not_unit(gen(4))), "4");

  // A string gives its raw characters, without the surrounding quotes or an escape before the
  // inner one.
  EXPECT_EQ(value_text(gen_from_string("a\"b"), nullptr), "a\"b");
  EXPECT_EQ(value_text(parse("x+1"), nullptr), "x+1");
  EXPECT_EQ(text(gen_add_fn(gen(2), gen(3))), "5");
  EXPECT_EQ(pari_help_text(), "Sorry! PARI support not compiled in");
}

}  // namespace
}  // namespace zarn
