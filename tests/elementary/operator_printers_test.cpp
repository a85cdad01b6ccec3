// Operator printers: the text of each node in the four syntax modes, and
// that this text reads back as the same node in the same mode.
#include "elementary/operator_printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

gen name(const char* n) { return gen_from_identifier(identifier_from_cstring(n)); }

std::string print_in(const gen& g, int mode) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return gen_print(g, &ctx);
}

gen parse_in(const std::string& text, int mode) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return gen_from_text(text, &ctx);
}

struct print_case {
  const char* input;  // read in the case's mode
  int mode;
  const char* printed;
};

// Every printed text is read back in its mode and must give the node read
// from the input: the printers never write text another mode would need.
TEST(OperatorPrinters, TextsReadBackInTheirSyntaxMode) {
  const std::vector<print_case> cases = {
      {"a==b", 0, "(a==b)"},
      {"a==b", 1, "a==b"},
      {"a==b", 2, "a==b"},
      {"a==b", 3, "a==b"},
      {"a&&b", 0, "(a && b)"},
      {"a&&b", 1, "a and b"},
      {"a and b", 2, "a and b"},
      {"a and b", 3, "a and b"},
      {"a||b", 0, "(a || b)"},
      {"a||b", 1, "a or b"},
      {"a or b", 3, "a or b"},
      {"a && b || c", 0, "(((a && b)) || c)"},
      {"a and (b or c)", 1, "a and (b or c)"},
      {"a!=b", 0, "a!=b"},
      {"a!=b", 1, "a<>b"},
      {"a<>b", 3, "a<>b"},
      {"(a==b)+1", 0, "((a==b))+1"},
      {"not(a==b)", 0, "not((a==b))"},
      {"print(x)", 0, "print(x)"},
      {"print(x)", 2, "print(x)"},
      {"Disp x", 3, "Disp x"},
      {"a:=2", 0, "a:=2"},
      {"a:=1.5", 0, "a:=(1.5)"},
      {"a:=x+1", 1, "a:=x+1"},
      {"a:=(b:=1)", 0, "a:=(b:=1)"},
      {"2=>a", 3, "2 => a"},
      {"1.5=>a", 3, "1.5 => a"},
      {"x+1=>a", 3, "x+1 => a"},
      {"a+=2", 0, "a+=2"},
      {"a-=2", 0, "a-=2"},
      {"a*=2", 0, "a*=2"},
      {"a/=2", 0, "a/=2"},
      {"a++", 0, "a++"},
      {"a--", 0, "a--"},
      {"f(x,y)", 0, "f(x,y)"},
      {"f(x)", 1, "f(x)"},
      {"(f+g)(x)", 0, "(f+g)(x)"},
      {"(f+g)(x,y)", 3, "(f+g)(x,y)"},
  };
  for (const print_case& c : cases) {
    const gen node = parse_in(c.input, c.mode);
    const std::string text = print_in(node, c.mode);
    EXPECT_EQ(text, c.printed) << c.input << " in mode " << c.mode;
    EXPECT_TRUE(same(parse_in(text, c.mode), node)) << text << " does not read back in mode " << c.mode;
  }
}

// Outside the own syntax the update operators print as the assignment they
// stand for, which reads back as that assignment.
TEST(OperatorPrinters, UpdateOperatorsAsAssignmentsInOtherModes) {
  const gen a = name("a");
  const std::vector<print_case> cases = {
      // The calculator writes the assignment with its store arrow, as it
      // prints the store the text reads back as.
      {"a+=2", 1, "a:=a+2"}, {"a-=2", 2, "a:=a-2"}, {"a*=2", 3, "a*2 => a"},
      {"a/=2", 1, "a:=a/2"}, {"a++", 1, "a:=a+1"},  {"a--", 2, "a:=a-1"},
  };
  for (const print_case& c : cases) {
    const std::string text = print_in(parse_in(c.input, 0), c.mode);
    EXPECT_EQ(text, c.printed) << c.input;
    const gen back = parse_in(text, c.mode);
    EXPECT_TRUE(gen_is_symbolic_of(back, fn_sto)) << text;
  }
  EXPECT_EQ(print_in(gen_symbolic2(fn_multcrement, a, gen(3)), 0), "a*=3");
  EXPECT_EQ(print_in(gen_symbolic(fn_divcrement, a), 1), "a:=a/1");
}

// An update of another count of operands runs as no update, but the reader
// builds it: it prints as the call it reads back from, in every syntax.
TEST(OperatorPrinters, UpdateOperatorOfThreeOperandsPrintsAsCall) {
  const gen node = gen_symbolic(fn_increment, list({name("a"), gen(1), gen(2)}));
  for (int mode : {0, 1, 3}) {
    const std::string text = print_in(node, mode);
    EXPECT_EQ(text, "increment([a,1,2])") << mode;
    EXPECT_EQ(print_in(parse_in(text, mode), mode), text) << mode;
  }
}

TEST(OperatorPrinters, ShapesOutsideTheOperatorsPrintAsCalls) {
  EXPECT_EQ(print_in(symb_of_list(name("f")), 0), "of(f)");
  EXPECT_EQ(print_in(gen_symbolic(fn_sto, name("a")), 0), "sto(a)");
  EXPECT_EQ(print_in(gen_symbolic(fn_sto, list({gen(1), gen(2), gen(3)})), 3), "sto([1,2,3])");
}

// In the calculator syntax a one-expression function stores as
// body => name(parameters); other programs keep their own text.
TEST(OperatorPrinters, CalculatorStoreOfOneExpressionFunctions) {
  const gen x = name("x"), y = name("y"), f = name("f");
  const gen body = gen_symbolic2(fn_plus, x, gen(1));
  const gen one_parameter =
      gen_symbolic(fn_program, gen_from_vecteur(vecteur{seq({x}), seq({gen(0)}), body}, VECT_LIST));
  EXPECT_EQ(print_in(symb_sto(one_parameter, f, false), 3), "x+1 => f(x)");
  const gen sum = gen_symbolic2(fn_plus, x, y);
  const gen two_parameters =
      gen_symbolic(fn_program, gen_from_vecteur(vecteur{seq({x, y}), seq({gen(0), gen(0)}), sum}, VECT_LIST));
  EXPECT_EQ(print_in(symb_sto(two_parameters, f, false), 3), "x+y => f(x,y)");
}

TEST(OperatorPrinters, PrintpowSwitchesHowPowersPrint) {
  const gen power = parse_in("2^3", 0);
  const gen ab = parse_in("a^b", 0);
  EXPECT_EQ(cmd_printpow(gen(0)).str(), "pow");
  EXPECT_EQ(print_in(power, 0), "pow(2,3)");
  // pow(2,3) reads back as the power over the sequence (2, 3).
  const gen back = parse_in("pow(2,3)", 0);
  ASSERT_TRUE(gen_is_symbolic_of(back, fn_pow));
  EXPECT_TRUE(same(gen_with_subtype(back.symb().argument, VECT_LIST), power.symb().argument));
  EXPECT_EQ(cmd_printpow(gen(-1)).str(), "**");
  EXPECT_EQ(print_in(ab, 0), "a**b");
  EXPECT_TRUE(same(parse_in("a**b", 0), ab));
  EXPECT_EQ(cmd_printpow(gen(1)).str(), "^");
  EXPECT_EQ(print_in(ab, 0), "a^b");
  EXPECT_EQ(fn_pow.name(), "^");
  EXPECT_EQ(fn_pow.object->printer, &print_infix_operator);
}

TEST(OperatorPrinters, OperandsThatNeedParentheses) {
  struct needs_case {
    gen value;
    bool expected;
  };
  const gen a = name("a"), b = name("b");
  const std::vector<needs_case> cases = {
      {gen(-3), true},
      {gen(3), false},
      {big("-100000000000000000000"), true},
      {big("100000000000000000000"), false},
      {gauss(1, 2), true},
      {gauss(0, -2), true},
      {gauss(0, 2), false},
      {gen(-1.5), false},
      {symb_neg(a), true},
      {symb_pow(a, b), false},
      {symb_and(a, b), true},
      {gen_symbolic2(fn_same, a, b), true},
      {gen_make_equation(a, b), true},
      {gen_symbolic2(fn_set_minus, a, b), true},
      {symb_sto(gen(1), a, false), true},
      {gen_symbolic(fn_sin, a), false},
      {gen_from_function_ref(fn_xor, 2), true},
      {gen_from_function_ref(fn_sin, 1), false},
      {a, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(needs_parentheses(cases[i].value), cases[i].expected) << "case " << i;
}

TEST(OperatorPrinters, PrintersAndLatexPrintersOfTheRows) {
  struct row {
    const function_ref* f;
    node_printer printer;
    node_printer tex;
  };
  const std::vector<row> rows = {
      {&fn_same, equal_equal_printer, texprint_infix_operator},
      {&fn_and, and_printer, and_latex_printer},
      {&fn_or, or_printer, or_latex_printer},
      {&fn_unequal, not_equal_printer, nullptr},
      {&fn_less_equal, print_infix_operator, less_equal_latex_printer},
      {&fn_greater_equal, print_infix_operator, greater_equal_latex_printer},
      {&fn_sto, sto_printer, sto_latex_printer},
      {&fn_increment, increment_printer, increment_latex_printer},
      {&fn_decrement, decrement_printer, decrement_latex_printer},
      {&fn_multcrement, multcrement_printer, multcrement_latex_printer},
      {&fn_divcrement, divcrement_printer, divcrement_latex_printer},
      {&fn_of, of_printer, of_latex_printer},
      {&fn_print, print_printer, nullptr},
      {&fn_re, nullptr, re_latex_printer},
      {&fn_im, nullptr, im_latex_printer},
      {&fn_conj, nullptr, conj_latex_printer},
      {&fn_sqrt, nullptr, sqrt_latex_printer},
      {&fn_exp, nullptr, exp_latex_printer},
  };
  for (const row& r : rows) {
    EXPECT_EQ(r.f->object->printer, r.printer) << r.f->name();
    EXPECT_EQ(r.f->object->tex_printer, r.tex) << r.f->name();
  }
}

}  // namespace
}  // namespace zarn
