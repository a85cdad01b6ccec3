// The grammar of the command language and the parse entry points: the exact
// structure of the values built for each construct in each syntax mode, the
// precedence table, error recovery, the syntax-error texts and the growing
// parser stacks.
#include "input/parse.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calculus/commands.h"
#include "calculator/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/commands.h"
#include "linalg/commands.h"
#include "plot/graphic.h"
#include "poly/polynome.h"
#include "calculus/series_vector.h"
#include "prog/program_builders.h"
#include "prog/commands.h"
#include "prog/rpn_commands.h"
#include "prog/rpn_operators.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// Every operator the grammar builds, with the label the renderer prints for
// it. Operators are recognised by the identity of their object, so a node
// of another object with the same name (the RPN "-" against the elementary
// "-") prints differently.
const std::vector<std::pair<const function_ref*, const char*>>& known_operators() {
  static const std::vector<std::pair<const function_ref*, const char*>> table = {
      {&fn_plus, "+"}, {&fn_minus, "-"}, {&fn_times, "*"}, {&fn_pow, "^"}, {&fn_equal, "="},
      {&fn_same, "=="}, {&fn_unequal, "!="}, {&fn_less, "<"}, {&fn_less_equal, "<="}, {&fn_greater, ">"},
      {&fn_greater_equal, ">="}, {&fn_and, "&&"}, {&fn_or, "||"}, {&fn_xor, "xor"}, {&fn_not, "not"},
      {&fn_sto, "sto"}, {&fn_array_sto, "array_sto"}, {&fn_of, "of"}, {&fn_at, "at"}, {&fn_quote, "quote"},
      {&fn_factorial, "factorial"}, {&fn_increment, "increment"}, {&fn_decrement, "decrement"},
      {&fn_irem, "irem"}, {&fn_percent, "%"}, {&fn_sin, "sin"}, {&fn_exp, "exp"},
      {&fn_inv, "inv"}, {&fn_diff, "diff"}, {&fn_size, "size"},
      {&fn_interval, ".."}, {&fn_union, "union"}, {&fn_intersect, "intersect"}, {&fn_set_minus, "minus"},
      {&fn_dollar, "$"}, {&fn_compose, "@"}, {&fn_compose_power, "@@"}, {&fn_colon, ":"},
      {&fn_semicolon, ";"}, {&fn_pipe, "|"}, {&fn_hash, "#"}, {&fn_unit, "_"},
      {&fn_check_type, "check_type"}, {&fn_double_deux_points, "::"}, {&fn_nop, "nop"}, {&fn_nodisp, "nodisp"},
      {&fn_program, "program"}, {&fn_bloc, "bloc"}, {&fn_ifte, "ifte"}, {&fn_when, "when"}, {&fn_for, "for"},
      {&fn_local, "local"}, {&fn_return, "return"}, {&fn_try_catch, "try_catch"}, {&fn_case, "case"},
      {&fn_break, "break"}, {&fn_continue, "continue"}, {&fn_args, "args"}, {&fn_findhelp, "findhelp"},
      {&fn_maple_lib, "maple_lib"}, {&fn_maple_mode, "maple_mode"}, {&fn_rpn, "rpn"}, {&fn_alg, "alg"},
      {&fn_rpn_prog, "rpn_prog"}, {&fn_IFTE, "IFTE"}, {&fn_RPN_FOR, "RPN_FOR"}, {&fn_RPN_WHILE, "RPN_WHILE"},
      {&fn_RPN_UNTIL, "RPN_UNTIL"}, {&fn_RPN_LOCAL, "RPN_LOCAL"}, {&fn_RPN_CASE, "RPN_CASE"},
      {&fn_NOP, "NOP"}, {&fn_divide, "/"}, {&fn_rpn_minus, "rpn-"}, {&fn_Digits, "Digits"},
      {&fn_approx_mode, "approx_mode"}, {&fn_epsilon, "epsilon"}, {&fn_threads, "threads"},
      {&fn_pour, "pour"}, {&fn_print, "print"}, {&fn_color, "color"}, {&fn_si, "si"}, {&fn_sqrt, "sqrt"}, {&fn_DUP, "DUP"}, {&fn_SWAP, "SWAP"},
  };
  return table;
}

std::string op_label(const function_ref& f) {
  for (const auto& [ref, label] : known_operators())
    if (*ref == f) return label;
  return "<" + f.name() + "?>";
}

// A canonical text of a value that shows its whole structure:
//   names as written, integers in decimal ("5#6" for subtype 6), doubles
//   with a trailing "d", strings between double quotes, function values
//   as 'label'/count;
//   lists: [a,b] plain, (a,b) sequence, v<subtype>[a,b] any other;
//   nodes: f[a,b] over a plain list, f(a,b) over a sequence, f{x} over any
//   other argument; a nonzero node subtype is appended as "#<subtype>".
std::string shape(const gen& g) {
  std::ostringstream out;
  auto elements = [](const vecteur& v) {
    std::string s;
    for (std::size_t k = 0; k < v.size(); ++k) s += (k ? "," : "") + shape(v[k]);
    return s;
  };
  switch (g.type) {
    case _SMALLINT_:
      out << g.val;
      if (g.subtype) out << '#' << g.subtype;
      break;
    case _DOUBLE_: out << g.dbl << 'd'; break;
    case _IDNT: out << g.idnt().name; break;
    case _STRING: out << '"' << g.str() << '"'; break;
    case _FUNCTION: out << '\'' << op_label(g.func()) << "'/" << g.subtype; break;
    case _VECT:
      if (g.subtype == VECT_LIST)
        out << '[' << elements(g.vect()) << ']';
      else if (g.subtype == VECT_SEQUENCE)
        out << '(' << elements(g.vect()) << ')';
      else
        out << 'v' << g.subtype << '[' << elements(g.vect()) << ']';
      break;
    case _SYMB: {
      const symbolic_node& n = g.symb();
      out << op_label(n.operation);
      const gen& a = n.argument;
      if (a.type == _VECT && a.subtype == VECT_LIST)
        out << '[' << elements(a.vect()) << ']';
      else if (a.type == _VECT && a.subtype == VECT_SEQUENCE)
        out << '(' << elements(a.vect()) << ')';
      else
        out << '{' << shape(a) << '}';
      if (g.subtype) out << '#' << g.subtype;
      break;
    }
    case _POLYNOME: {
      out << "poly" << g.poly().dim << '[';
      bool first = true;
      for (const monomial& m : g.poly().coord) {
        out << (first ? "" : ",") << shape(m.coeff) << '@';
        for (std::size_t k = 0; k < m.index.size(); ++k) out << (k ? "." : "") << m.index.exponents()[k];
        first = false;
      }
      out << ']';
      break;
    }
    case _SPOL1: {
      out << "spol1[";
      for (const series_term& t : g.spol1()) out << shape(t.coeff) << '@' << shape(t.exponent);
      out << ']';
      break;
    }
    case _ROOTOF: out << "rootof(" << elements(g.rootof().coefficients) << ';' << shape(g.rootof().value) << ')'; break;
    default: out << "<tag " << g.type << '>';
  }
  return out.str();
}

// One parse in a context of its own, with the given syntax mode; the
// console output and the context's log stream are captured.
struct parse_run {
  eval_context ctx;
  std::ostringstream log;
  int status = -1;
  gen value;
  std::string console;

  parse_run(const std::string& text, int mode) {
    eval_context_syntax_mode(&ctx) = mode;
    eval_context_settings(&ctx).log_stream = &log;
    testing::internal::CaptureStdout();
    status = gen_try_parse(text, value, &ctx);
    console = testing::internal::GetCapturedStdout();
  }
  const eval_settings& settings() const { return eval_context_settings(&ctx); }
};

std::string parsed(const std::string& text, int mode = 0) {
  parse_run run(text, mode);
  if (run.status != 0) return "<status " + std::to_string(run.status) + "> " + run.console;
  if (!run.settings().parse_error_message.empty()) return "<error> " + run.settings().parse_error_message;
  return shape(run.value);
}

struct grammar_case {
  const char* text;
  const char* structure;
};

void check_cases(const std::vector<grammar_case>& cases, int mode) {
  for (const grammar_case& c : cases) EXPECT_EQ(parsed(c.text, mode), c.structure) << "text: " << c.text;
}

// The consequences of the precedence table, in the own syntax.
TEST(GrammarPrecedence, OperatorTable) {
  check_cases({
                  {"a*b/c", "*(a,/[b,c])"},
                  {"a/b*c", "*(/[a,b],c)"},
                  {"-x^2", "-{^[x,2]}"},
                  {"-x!", "-{factorial{x}}"},
                  {"a^b!", "factorial{^[a,b]}"},
                  {"!a == b", "==(not{a},b)"},
                  {"x = y = z", "=[x,=[y,z]]"},
                  {"a := b, c", "sto[(b,c),a]"},
                  {"f@g\xB2", "^[@[f,g],2]"},
                  {"a..b+1", "..[a,+[b,1]]"},
                  {"a = b and c", "&&(=[a,b],c)"},
                  {"a+b*c^d", "+[a,*(b,^[c,d])]"},
                  {"a^b^c", "^[a,^[b,c]]"},
                  {"a || b && c", "&&(||(a,b),c)"},
                  {"a mod b*c", "%(a,*(b,c))"},
                  {"a union b minus c intersect d", "union[a,minus[b,intersect[c,d]]]"},
                  {"a < b = c", "=[<(a,b),c]"},
                  {"c ? a : b", "when(c,a,b)"},
                  {"c ? a", "when(c,a,undef)"},
                  {"x'^2", "^[diff{x},2]"},
                  {"-f(x)", "-{of[f,x]}"},
                  {"#f(x)^2", "^[#{of[f,x]},2]"},
                  {"x::t+1", "+[::[x,t],1]"},
                  {"a-b+c", "+[a,-{b},c]"},
                  {"a | b, c", "|[a,(b,c)]"},
              },
              0);
}

// The prefix operators that the table lists separately: "not" outside the
// own syntax, and the spreadsheet formula, which ends at a comma.
TEST(GrammarPrecedence, PrefixForms) {
  check_cases({{"not a == b", "==(not{a},b)"}, {"not a = b", "=[not{a},b]"}}, 1);
  check_cases({{"=a+b, c", "(+[a,b]#314,c)"},
               {"=a+b+c", "+[a,b,c]#314"},
               {"=a+b+c, d", "(+[a,b,c]#314,d)"},
               {"=a", "nop{a}#314"}},
              0);
}

TEST(GrammarExpressions, EdgeCases) {
  check_cases({
                  {"2x", "*[2,x]"},
                  {"2x^3", "*[2,^[x,3]]"},
                  {"2x\xB2", "*[2,^[x,2]]"},
                  {"a-b", "+[a,-{b}]"},
                  {"a-b-c", "+[a,-{b},-{c}]"},
                  {"a+b-c", "+[a,b,-{c}]"},
                  {"-5", "-5"},
                  {"-x", "-{x}"},
                  {"+x", "+{x}"},
                  {"x:=1,2", "sto[(1,2),x]"},
                  {"a=b=c", "=[a,=[b,c]]"},
                  {"f(x)", "of[f,x]"},
                  {"f(x,y)", "of[f,(x,y)]"},
                  {"f()", "of[f,[]]"},
                  {"sin(x)", "sin{x}"},
                  {"sin(x,y)", "sin(x,y)"},
                  {"sin()", "sin()"},
                  {"(f)(x)", "of[f,x]"},
                  {"L[1]", "at[L,1]"},
                  {"L[1,2]", "at[L,(1,2)]"},
                  {"a, b, c", "(a,b,c)"},
                  {"(a, b), c", "(a,b,c)"},
                  {"a, (b, c)", "(a,b,c)"},
                  {"a+b+c+d", "+[a,b,c,d]"},
                  {"f(a+b+c)", "of[f,+[a,b,c]]"},
                  {"a+(b+c)", "+[a,+[b,c]]"},
                  {"x'", "diff{x}"},
                  {"f(x)'", "diff{of[f,x]}"},
                  {"k++", "increment{k}"},
                  {"a += 1", "increment[a,1]"},
                  {"a mod b", "%(a,b)"},
                  {"a & b", "+[a,b]"},
                  {"'x+1'", "quote{+[x,1]}"},
                  {"'sin'", "'sin'/1"},
                  {"?sin", "findhelp{'sin'/1}"},
                  {"x::y", "::[x,y]"},
                  {"#x", "#{x}"},
                  {"a @@ 2", "@@[a,2]"},
                  {"a | b", "|[a,b]"},
                  {"a$b", "$[a,b]"},
                  {"$x", "${x}"},
                  // $ binds tighter than =, except that a name = range after
                  // it is the variable and range of the sequence.
                  {"a $ k = 1..3", "$[a,=[k,..[1,3]]]"},
                  {"x^2 $ x = 1..3, y", "($[^[x,2],=[x,..[1,3]]],y)"},
                  {"(a$k) = 1", "=[$[a,k],1]"},
                  {"a $ 2 = 1", "=[$[a,2],1]"},
                  {"a -< b", "color[a,b]"},
                  {"x=1:y=2", ":[=[x,1],=[y,2]]"},
                  {"Digits:=20", "Digits{20}"},
                  // A setting called like a command applies the command.
                  {"approx_mode(1)", "approx_mode{1}"},
                  {"epsilon(a, b)", "epsilon(a,b)"},
                  {"threads()", "threads[]"},
                  {"NULL", "()"},
                  {"args", "args[]"},
                  {"args(1)", "args{1}"},
                  {"of", "'of'/2"},
                  {"stack(1,2)", "v4[1,2]"},
                  {"stack NULL", "v4[]"},
              },
              0);
}

// A type name after :: or before a name is a typed name.
TEST(GrammarExpressions, TypedNames) {
  const std::string integer_type = parsed("'integer'");
  ASSERT_EQ(integer_type.find("#1"), integer_type.size() - 2) << integer_type;
  EXPECT_EQ(parsed("x::integer"), "check_type[" + integer_type + ",x]");
  EXPECT_EQ(parsed("integer x"), "check_type[" + integer_type + ",x]");
}

TEST(GrammarExpressions, NegatedInfinityIsTheGlobalValue) {
  parse_run minus("-infinity", 0);
  ASSERT_EQ(minus.status, 0);
  EXPECT_EQ(minus.value.type, _SYMB);
  EXPECT_EQ(minus.value.ref, minus_infinity.ref);
  parse_run plus("+infinity", 0);
  EXPECT_EQ(plus.value.ref, plus_infinity.ref);
}

// The operator objects, not just their names: a difference is a sum with
// the elementary negation, while the RPN "-" appears only in programs.
TEST(GrammarExpressions, OperatorIdentity) {
  parse_run run("a-b", 0);
  ASSERT_TRUE(gen_is_symbolic_of(run.value, fn_plus));
  const gen& negated = run.value.symb().argument.vect()[1];
  EXPECT_TRUE(gen_is_symbolic_of(negated, fn_minus));
  EXPECT_FALSE(gen_is_symbolic_of(negated, fn_rpn_minus));
  parse_run program("<< 1 2 - >>", 0);
  const gen& token = program.value.symb().argument.vect()[2];
  ASSERT_EQ(token.type, _FUNCTION);
  EXPECT_TRUE(token.func() == fn_rpn_minus);
  EXPECT_FALSE(token.func() == fn_minus);
}

TEST(GrammarExpressions, Lists) {
  check_cases({
                  {"[]", "[]"},
                  {"[a]", "[a]"},
                  {"[a,b]", "[a,b]"},
                  {"set[a,b]", "v2[a,b]"},
                  {"seq[a]", "(a)"},
                  {"%{1,2%}", "v2[1,2]"},
                  {"%(1,2%)", "v5[1,2]"},
                  {"%%(1%%)", "v6[1]"},
                  {"%%%(1%%%)", "v7[1]"},
                  {"%%%%(1%%%%)", "v8[1]"},
                  {"%[1,2%]", "v10[1,2]"},
                  {"%%[1%%]", "v11[1]"},
                  {"%%%[1%%%]", "v13[1]"},
                  {"%%{[1,2],3%%}", "rootof(1,2;3)"},
                  {"%%{a%%}", "a"},
                  {"%%{a,3%%}", "0"},
              },
              0);
}

// The syntax modes: the same text gives the constructs of each mode.
TEST(GrammarModes, Maple) {
  check_cases({
                  {"L[1]", "at[L,0]"},
                  {"L[1,2]", "at[L,(0,1)]"},
                  {"L[k]", "at[L,+[k,-1]]"},
                  {"x:=1:", "nodisp{sto[1,x]}"},
                  {"x:=1: y", "(nodisp{sto[1,x]},y)"},
                  {"{1,2}", "v2[1,2]"},
                  {"a mod b", "irem(a,b)"},
                  {"a $ k in L", "$[a,k,L]"},
                  {"a $ k = 1..3", "$[a,=[k,..[1,3]]]"},
              },
              1);
}

TEST(GrammarModes, Ti) {
  check_cases({
                  // A list operand is one row; other operands stay as they
                  // are, so that the rows of an earlier ; are not wrapped
                  // into one row.
                  {"[a;b]", ";[a,b]"},
                  {"a;b", ";[a,b]"},
                  {"[a,b;c]", ";[[a,b],c]"},
                  {"[a;b;c]", ";[;[a,b],c]"},
                  {"{1,2}", "[1,2]"},
                  {"L[1]", "at[L,0]"},
                  {":x", "x"},
                  {"1+2=>c", "sto[+[1,2],c]"},
                  {"x=>f[2]", "sto[x,at[f,1]]"},
                  {"x=>c+1", "+[sto[x,c],1]"},
              },
              3);
}

TEST(GrammarModes, MapleModeSwitchesTheRestOfTheText) {
  parse_run run("maple_mode(1); x:=1: L[1]", 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(shape(run.value), "(maple_mode{1},nodisp{sto[1,x]},at[L,0])");
  EXPECT_EQ(eval_context_syntax_mode(&run.ctx), 1);
}

TEST(GrammarModes, RpnAndAlgSwitchTheRpnMode) {
  const bool saved = rpn_mode;
  rpn_mode = false;
  EXPECT_EQ(parsed("rpn()"), "rpn()");
  EXPECT_TRUE(rpn_mode);
  EXPECT_EQ(parsed("alg()"), "alg()");
  EXPECT_FALSE(rpn_mode);
  rpn_mode = saved;
}

// A switch that the grammar makes a name of (a parameter rpn) switches
// nothing: the printed form, (`rpn`)->x, would not switch either.
TEST(GrammarModes, ASwitchMadeANameLeavesTheRpnMode) {
  const bool saved = rpn_mode;
  const struct {
    const char* text;
    bool before, after;
  } cases[] = {
      {"rpn(); x", false, true},         {"rpn()->x", false, false},      {"rpn()_v->x", false, false},
      {"f(rpn()):=x", false, false},     {"(a,rpn())->x", false, false},  {"rpn()->(alg(),x)", false, false},
      {"(alg()+1)->x", true, true},      {"rpn()->(x,alg())", true, false},
  };
  for (const auto& c : cases) {
    rpn_mode = c.before;
    parse_run run(c.text, 0);
    EXPECT_EQ(run.status, 0) << c.text;
    EXPECT_EQ(rpn_mode, c.after) << c.text;
  }
  rpn_mode = saved;
}

TEST(GrammarStatements, OwnSyntax) {
  check_cases({
                  {"for (k:=0; k<3; k++) {s:=s+k}", "for[sto[0,k],<(k,3),increment{k},bloc[sto[+[s,k],s]]]"},
                  {"for (k:=0; k<3; k++) s:=s+k;", "for[sto[0,k],<(k,3),increment{k},sto[+[s,k],s]]"},
                  {"for(;;) {x}", "for[1,1,1,bloc[x]]"},
                  {"for(a,b,c,d)", "for[a,b,c,d]"},
                  {"for", "'for'/4"},
                  {"while (x<3) {x:=x+1}", "for[0,<(x,3),0,bloc[sto[+[x,1],x]]]"},
                  {"while (x<3) x:=x+1;", "for[0,<(x,3),0,sto[+[x,1],x]]"},
                  {"if (x==1) {y} else {z}", "ifte[==(x,1),bloc[y],bloc[z]]"},
                  {"if (x==1) y; else z;", "ifte[==(x,1),y,z]"},
                  {"if (x==1) y;", "ifte[==(x,1),y,undef]"},
                  {"if (x=1) {y}", "ifte[==[x,1],bloc[y],undef]"},
                  {"if x then {y; z} else {w}", "ifte[x,bloc[y,z],bloc[w]]"},
                  // Regression: the then-part of this form was left a bare
                  // instruction list, whose value is the list of results.
                  {"if x then {y; z}", "ifte[x,bloc[y,z],undef]"},
                  {"ifte(a,b,c)", "ifte(a,b,c)"},
                  {"ifte", "'ifte'/3"},
                  {"try {x} catch (err) {y}", "try_catch[bloc[x],err,bloc[y]]"},
                  {"try_catch(a,b,c)", "try_catch[a,b,c]"},
                  {"try_catch", "'try_catch'/3"},
                  {"switch (x) { case 1: {a} case 2: {b} default: {c} }", "case[x,[1,bloc[a],2,bloc[b],bloc[c]]]"},
                  {"switch (x) { }", "case[x,[]]"},
                  {"return x", "return{x}"},
                  {"return", "'return'/0"},
                  {"break", "break{0}"},
                  {"continue", "continue{0}"},
                  {"program(x)", "program{x}"},
                  {"program", "'program'/3"},
                  {"localbloc([a],[b])", "local[(a),[b]]"},
                  {"localbloc(x)", "local{x}"},
                  {"localbloc", "'local'/2"},
                  {"a; b", "(a,b)"},
                  {"a:; b", "(nodisp{a},b)"},
                  {"x:=1;", "sto[1,x]"},
              },
              0);
}

// Assigning a program node to a name is announced on the log stream.
TEST(GrammarStatements, ProgramAssignmentIsLogged) {
  parse_run run("f:=program(x)", 0);
  EXPECT_EQ(shape(run.value), "sto[program{x},f]");
  EXPECT_EQ(run.log.str(), "// End defining f\n");
  parse_run plain("f:=x", 0);
  EXPECT_EQ(plain.log.str(), "");
}

TEST(GrammarStatements, Declarations) {
  check_cases({
                  {"if (1) {local a, b; a:=1}", "ifte[1,bloc{local[(a,b),[sto[1,a]]]},undef]"},
                  {"if (1) {local a; global c; option d; a}", "ifte[1,bloc{local[(a),[a]]},undef]"},
                  {"if (1) {local a; local b; a}", "ifte[1,bloc{local[(a,b),[a]]},undef]"},
                  {"if (1) {local (a); a}", "ifte[1,bloc{local[(a),[a]]},undef]"},
              },
              0);
}

// Regression: an initial value ended at the next comma only when written
// in parentheses, so "local a:=1, b;" declared a alone, with the value (1, b).
TEST(GrammarStatements, LocalInitialValueEndsAtTheComma) {
  check_cases({{"if (1) {local a:=1, b; a}", "ifte[1,bloc{local[(sto[1,a],b),[a]]},undef]"},
               {"if (1) {local a:=(1, b); a}", "ifte[1,bloc{local[(sto[(1,b),a]),[a]]},undef]"},
               {"if (1) {local a=<1; a}", "ifte[1,bloc{local[(array_sto[1,a]),[a]]},undef]"}},
              0);
}

// A reserved word declared as a local variable: a command name is logged
// and kept as the identifier of its name; a type name or a number becomes
// the first recorded error of the parse, which still succeeds.
TEST(GrammarStatements, ReservedWordsAsLocals) {
  parse_run command("if (1) {local sin; sin}", 0);
  EXPECT_EQ(command.status, 0);
  EXPECT_EQ(command.log.str(), "Error: reserved word 'sin'\n");
  EXPECT_EQ(shape(command.value), "ifte[1,bloc{local[(sin),[sin]]},undef]");
  ASSERT_EQ(command.value.symb().argument.vect()[1].symb().argument.symb().argument.vect()[0].vect()[0].type, _IDNT);

  parse_run type("if (1) {local integer; 1}", 0);
  EXPECT_EQ(type.status, 0);
  const std::string notice = type.settings().parse_error_token;
  ASSERT_GT(notice.size(), std::string(" (reserved word)").size());
  EXPECT_EQ(notice.substr(notice.size() - 16), " (reserved word)");
  EXPECT_EQ(shape(type.value),
            "ifte[1,bloc{local[(_" + notice.substr(0, notice.size() - 16) + "),[1]]},undef]");

  parse_run number("if (1) {local 5; 1}", 0);
  EXPECT_EQ(number.status, 0);
  EXPECT_EQ(number.settings().parse_error_line, 1);
  EXPECT_EQ(number.settings().parse_error_token, "5 reserved word");
  EXPECT_EQ(shape(number.value), "ifte[1,bloc{local[(_5),[1]]},undef]");
}

TEST(GrammarStatements, MapleSyntax) {
  check_cases({
                  {"for k from 1 to 3 do s:=s+k od", "for[sto[1,k],<=[k,3],sto[+[k,1],k],bloc[sto[+[s,k],s]]]"},
                  {"for k from 1 to 3 by -1 do s od", "for[sto[1,k],>=[k,3],sto[+[k,-1],k],bloc[s]]"},
                  {"for k from 10 by -1 to 1 do s od", "for[sto[10,k],>=[k,1],sto[+[k,-1],k],bloc[s]]"},
                  {"for k from 1 by 0.5 to 3 do s od", "for[sto[1,k],<=[k,3],sto[+[k,0.5d],k],bloc[s]]"},
                  {"for k to 3 do s od", "for[sto[1,k],<=[k,3],sto[+[k,1],k],bloc[s]]"},
                  {"for k from 1 while k<3 do s od", "for[sto[1,k],<(k,3),sto[+[k,1],k],bloc[s]]"},
                  {"for k do s od", "for[sto[1,k],1,sto[+[k,1],k],bloc[s]]"},
                  {"for x in [a,b] do s od",
                   "for[sto[1,index],<[index,+[size[a,b],1]],sto[+[index,1],index],"
                   "bloc[sto[at[[a,b],+[index,-1]],x],s]]"},
                  {"while k<3 do k:=k+1 od", "for[0,<(k,3),0,bloc[sto[+[k,1],k]]]"},
                  {"do s od", "for[0,1,0,bloc[s]]"},
                  {"if x=1 then y fi", "ifte[==[x,1],bloc[y],undef]"},
                  {"if x=1 then y else z fi", "ifte[==[x,1],bloc[y],bloc[z]]"},
                  {"if x=1 then a;b fi", "ifte[==[x,1],bloc[a,b],undef]"},
                  {"if x=1 then y elif x=2 then z else w fi", "ifte[==[x,1],bloc[y],ifte[==[x,2],bloc[z],bloc[w]]]"},
                  {"case x of 1 do a of 2 do b default c end_case", "case[x,[1,bloc[a],2,bloc[b],bloc[c]]]"},
                  {"pour k de 1 jusque 3 faire s:=s+k fpour", "for[sto[1,k],<=[k,3],sto[+[k,1],k],bloc[sto[+[s,k],s]]]"},
                  {"si x=1 alors y sinon z fsi", "ifte[==[x,1],bloc[y],bloc[z]]"},
              },
              1);
  // MuPAD syntax indexes from 1 as well.
  EXPECT_EQ(parsed("for x in [a,b] do s od", 2),
            "for[sto[1,index],<[index,+[size[a,b],1]],sto[+[index,1],index],bloc[sto[at[[a,b],+[index,-1]],x],s]]");
}

// The loop over a list counts from 0 in the own syntax, from 1 in the
// others; its identifier index is a fresh record, not the user's index.
TEST(GrammarStatements, ListLoopIndexBase) {
  EXPECT_EQ(parsed("for x in [a,b] do s od", 0),
            "for[sto[0,index],<[index,size[a,b]],sto[+[index,1],index],bloc[sto[at[[a,b],index],x],s]]");
  parse_run run("index; for x in L do s od", 0);
  const gen& user_index = run.value.vect()[0];
  const gen& loop_index = run.value.vect()[1].symb().argument.vect()[0].symb().argument.vect()[1];
  ASSERT_EQ(loop_index.type, _IDNT);
  EXPECT_EQ(loop_index.idnt().name, "index");
  EXPECT_NE(user_index.ref, loop_index.ref);
}

// Regression: downto counted up (the step kept its sign and the test was
// x <= bound, so the body never ran).
TEST(GrammarStatements, DowntoCountsDown) {
  check_cases({
                  {"for k from 10 downto 1 do s od", "for[sto[10,k],>=[k,1],sto[+[k,-1],k],bloc[s]]"},
                  {"for k from 10 downto 1 by 2 do s od", "for[sto[10,k],>=[k,1],sto[+[k,-2],k],bloc[s]]"},
                  {"for k from 10 downto 1 by -2 do s od", "for[sto[10,k],>=[k,1],sto[+[k,-2],k],bloc[s]]"},
                  {"for k from 10 by 3 downto 1 do s od", "for[sto[10,k],>=[k,1],sto[+[k,-3],k],bloc[s]]"},
                  {"for k from n downto 1 by m do s od", "for[sto[n,k],>=[k,1],sto[+[k,-{m}],k],bloc[s]]"},
              },
              1);
}

TEST(GrammarStatements, TiSyntax) {
  check_cases({
                  {":If x>0 :Disp x", "ifte[>(x,0),print{x},undef]"},
                  {"For k,1,3 :s:=s+k :EndFor", "for[sto[1,k],<=[k,3],sto[+[k,1],k],bloc[sto[+[s,k],s]]]"},
                  {"For k,3,1,-1 :s :EndFor", "for[sto[3,k],>=[k,1],sto[+[k,-1],k],bloc[s]]"},
                  {"While k<3 :k:=k+1 :EndWhile", "for[0,<(k,3),0,bloc[sto[+[k,1],k]]]"},
                  {"Loop :s :EndLoop", "for[0,1,0,bloc[s]]"},
                  {"Try :a :Else :b :EndTry", "try_catch[bloc[a],break,bloc[b]]"},
                  {"Try :a :Else :EndTry", "try_catch[bloc[a],break,undef]"},
                  {"If x>0 Then :a :Else :b :EndIf", "ifte[>(x,0),bloc[a],bloc[b]]"},
                  {"If x>0 Then :a :ElseIf x<0 Then :b :EndIf", "ifte[>(x,0),bloc[a],ifte[<(x,0),bloc[b],undef]]"},
              },
              3);
  parse_run bad("For k,1 :s :EndFor", 3);
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(shape(bad.value), "undef");
  EXPECT_EQ(bad.log.str(), "Syntax For name,begin,end[,step]\n");
}

TEST(GrammarStatements, RpnPrograms) {
  check_cases({
                  {"<< 1 2 + >>", "rpn_prog[1,2,'+'/2]"},
                  {"<< 1, 2 >>", "rpn_prog[1,2]"},
                  {"<< 1 2 - 3 / >>", "rpn_prog[1,2,'rpn-'/2,3,'/'/2]"},
                  {"<< * ^ = MOD AND .. >>", "rpn_prog['*'/2,'^'/2,'='/1,'%'/2,'&&'/2,'..'/2]"},
                  {"<< IFTE >>", "rpn_prog['IFTE'/3]"},
                  {"<< IF 1 THEN 2 END >>", "rpn_prog[IFTE[[1],[2],[NOP[]]]]"},
                  {"<< IF 1 THEN 2 ELSE 3 END >>", "rpn_prog[IFTE[[1],[2],[3]]]"},
                  {"<< START 1 2 STEP >>", "rpn_prog[RPN_FOR[[ j,2],v3[1]]]"},
                  {"<< START STEP >>", "rpn_prog[RPN_FOR[[ j,1],v3[]]]"},
                  {"<< START 1 2 NEXT >>", "rpn_prog[RPN_FOR[[ j,1],[1,2]]]"},
                  {"<< FOR k 1 NEXT >>", "rpn_prog[RPN_FOR[[k,1],[1]]]"},
                  {"<< FOR k 1 2 STEP >>", "rpn_prog[RPN_FOR[[k,2],v3[1]]]"},
                  {"<< WHILE 1 REPEAT 2 END >>", "rpn_prog[RPN_WHILE[[1],[2]]]"},
                  {"<< DO 1 UNTIL 2 END >>", "rpn_prog[RPN_UNTIL[[1],[2]]]"},
                  {"<< -> a b << a b >> >>", "rpn_prog[RPN_LOCAL[[a,b],v3[a,b]]]"},
                  {"<< -> a 'a+1' >>", "rpn_prog[RPN_LOCAL[[a],quote{+[a,1]}]]"},
                  {"<< CASE 1 THEN 2 END END >>", "rpn_prog[RPN_CASE[[[1],[2]]]]"},
                  {"<< CASE 1 THEN 2 END 3 END >>", "rpn_prog[RPN_CASE[[[1],[2],[3]]]]"},
                  {"<< 'x+1' 'DUP' >>", "rpn_prog[quote{+[x,1]},'DUP'/0]"},
                  {"<< [1 2] << 1 >> >>", "rpn_prog[[1,2],v3[1]]"},
              },
              0);
}

// The " j" identifier of each START loop is a record of its own.
TEST(GrammarStatements, RpnStartVariablesAreFresh) {
  parse_run run("<< START NEXT START NEXT >>", 0);
  const vecteur& loops = run.value.symb().argument.vect();
  ASSERT_EQ(loops.size(), 2u);
  const gen& j1 = loops[0].symb().argument.vect()[0].vect()[0];
  const gen& j2 = loops[1].symb().argument.vect()[0].vect()[0];
  ASSERT_EQ(j1.type, _IDNT);
  EXPECT_EQ(j1.idnt().name, " j");
  EXPECT_NE(j1.ref, j2.ref);
}

// Error recovery: the erroneous part becomes undef and the parse goes on.
TEST(GrammarErrors, RecoveryLeavesUndefInPlace) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"1+*2", "+[1,*(undef,2)]"},
      {"1+*2+3", "+[1,*(undef,2),3]"},
      {"1+", "+[1,undef]"},
      {"x:=1;*;y", "(sto[1,x],*(undef,undef),y)"},
      {"a b", "undef"},
  };
  for (const auto& [text, structure] : cases) {
    parse_run run(text, 0);
    EXPECT_EQ(run.status, 0) << text;
    EXPECT_EQ(shape(run.value), structure) << text;
    EXPECT_FALSE(run.settings().parse_error_message.empty()) << text;
  }
}

TEST(GrammarErrors, MessageTexts) {
  parse_run star("1+*2", 0);
  EXPECT_EQ(star.settings().parse_error_message, ":1: syntax error line 1 at *\n");
  EXPECT_EQ(star.settings().parse_error_line, 1);
  EXPECT_EQ(star.settings().parse_error_token, "*");

  // At the end of the text the line end appended by the scanner has been
  // counted.
  parse_run end("1+", 0);
  EXPECT_EQ(end.settings().parse_error_message, ":2: syntax error at end of input\n");
  EXPECT_EQ(end.settings().parse_error_line, 2);

  // Two errors: the message is the last one, line and token the first's.
  parse_run two("1+*2;\n3+/4", 0);
  EXPECT_EQ(two.status, 0);
  EXPECT_EQ(two.settings().parse_error_message, ":2: syntax error line 2 at /\n");
  EXPECT_EQ(two.settings().parse_error_line, 1);
  EXPECT_EQ(two.settings().parse_error_token, "*");
  EXPECT_EQ(shape(two.value), "(+[1,*(undef,2)],+[3,/[undef,4]])");
}

// A parse abandoned at the end of an unfinished construct: status 1, undef
// left in parsed_result, and the text itself from gen_from_text.
TEST(GrammarErrors, AbandonedParse) {
  parse_run run("if x then", 1);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(shape(run.value), "undef");
  EXPECT_EQ(shape(eval_context_parsed_result(&run.ctx)), "undef");
  EXPECT_EQ(run.settings().parse_error_message, ":2: syntax error at end of input\n");
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = 1;
  EXPECT_EQ(shape(gen_from_text("if x then", &ctx)), "\"if x then\"");
}

std::string nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
  std::string text;
  text.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + inner.size());
  for (int k = 0; k < depth; ++k) text += open;
  text += inner;
  for (int k = 0; k < depth; ++k) text += close;
  return text;
}

// How many times g is a one-element list, or a node of f over its
// argument, before something else.
int nesting_depth(gen g, const function_ref* f = nullptr) {
  int depth = 0;
  for (;;) {
    if (g.type == _VECT && g.vect().size() == 1) {
      g = g.vect().front();
    } else if (f && gen_is_symbolic_of(g, *f)) {
      const gen& a = g.symb().argument;
      g = a.type == _VECT && a.vect().size() == 2 ? a.vect()[1] : a;
    } else {
      return depth;
    }
    ++depth;
  }
}

// The stacks grow past the parser's first 1000 entries, for every kind of
// bracket; only nesting past the depth limit is refused, with "memory
// exhausted" and status 2 (a million levels always are).
TEST(GrammarErrors, DeepNestingGrowsTheStacksUpToTheLimit) {
  EXPECT_EQ(parsed(nested("(", "x", ")", 5000)), "x");
  parse_run lists(nested("[", "1", "]", 3000), 0);
  EXPECT_EQ(lists.status, 0);
  EXPECT_EQ(nesting_depth(lists.value), 3000);
  parse_run calls(nested("sin(", "x", ")", 3000), 0);
  EXPECT_EQ(calls.status, 0);
  EXPECT_EQ(nesting_depth(calls.value, &fn_sin), 3000);
  parse_run sums(nested("1+(", "1", ")", 2000), 0);
  EXPECT_EQ(sums.status, 0);
  EXPECT_EQ(nesting_depth(sums.value, &fn_plus), 2000);

  const std::size_t limit = parser_depth_limit();
  EXPECT_GE(limit, 1000u);
  EXPECT_LT(limit, 1000000u);
  // The limit falls on one of the opener's tokens; which one depends on the
  // stack left above the guard's floor, so both are accepted for sin(.
  const struct {
    const char *open, *close;
    std::vector<std::string> tokens;
  } brackets[] = {{"(", ")", {"("}}, {"[", "]", {"["}}, {"sin(", ")", {"sin", "("}}};
  for (const auto& b : brackets) {
    parse_run run(nested(b.open, "x", b.close, 1000000), 0);
    EXPECT_EQ(run.status, 2) << b.open;
    const std::string message = run.settings().parse_error_message;
    bool matched = false;
    for (const std::string& token : b.tokens)
      matched = matched || message == ":1: memory exhausted line 1 at " + token + "\n";
    EXPECT_TRUE(matched) << b.open << ": " << message;
  }
  eval_context ctx;
  const std::string deep = nested("(", "x", ")", 1000000);
  const gen fallback = gen_from_text(deep, &ctx);
  ASSERT_EQ(fallback.type, _STRING);
  EXPECT_EQ(fallback.str(), deep);
}

// The limit follows the stack left above the guard's floor: with little
// stack, nesting that would otherwise read is refused.
TEST(GrammarErrors, TheDepthLimitFollowsTheStackGuard) {
  const std::string text = nested("(", "x", ")", 20000);
  EXPECT_EQ(parse_run(text, 0).status, 0);
  const stack_budget_scope budget(std::size_t{1} << 20);
  EXPECT_LT(parser_depth_limit(), 20000u);
  EXPECT_GE(parser_depth_limit(), 1000u);
  EXPECT_EQ(parse_run(text, 0).status, 2);
  EXPECT_EQ(parsed(nested("(", "x", ")", 900)), "x");
}

// A value can nest without deepening the parser's stacks (a*b*c*... builds
// *(*(a,b),c)); one nested past the stack guard is refused in the same
// way, status 2, with its own message, instead of an error escaping the
// parse.
TEST(GrammarErrors, AValueTooDeepToWalkIsRefused) {
  std::string product = "x";
  for (int k = 0; k < 20000; ++k) product += "*x";
  const stack_budget_scope budget(std::size_t{1} << 20);
  parse_run run(product, 0);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(shape(run.value), "0");
  EXPECT_EQ(run.settings().parse_error_message, ":2: Input nested too deeply\n");
  eval_context ctx;
  const gen fallback = gen_from_text(product, &ctx);
  ASSERT_EQ(fallback.type, _STRING);
  EXPECT_EQ(fallback.str(), product);
}

// A long input is one command list read in one pass: every command in
// order, its own end kept.
TEST(GrammarStatements, TenThousandCommands) {
  std::string text;
  for (int k = 0; k < 10000; ++k) text += std::to_string(k) + (k % 2 ? ":;" : ";");
  parse_run run(text, 0);
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.value.type, _VECT);
  const vecteur& v = run.value.vect();
  ASSERT_EQ(v.size(), 10000u);
  for (int k : {0, 1, 2, 5000, 9998, 9999}) {
    const gen& c = v[static_cast<std::size_t>(k)];
    if (k % 2) {
      ASSERT_TRUE(gen_is_symbolic_of(c, fn_nodisp)) << k;
      EXPECT_EQ(c.symb().argument.val, k);
    } else {
      EXPECT_EQ(c.type, _SMALLINT_);
      EXPECT_EQ(c.val, k);
    }
  }
}

// Texts read as data build the calls that otherwise act as they are read,
// and act on nothing.
TEST(GrammarModes, DataParsesHaveNoSideEffects) {
  const bool saved = rpn_mode;
  rpn_mode = false;
  {
    const parse_as_data_scope as_data;
    EXPECT_FALSE(parse_side_effects_allowed());
    parse_run run("maple_mode(1); L[1]; rpn(); user_operator(\"&&&\", f, Binary)", 0);
    EXPECT_EQ(run.status, 0) << run.console;
    ASSERT_EQ(run.value.type, _VECT);
    ASSERT_EQ(run.value.vect().size(), 4u);
    EXPECT_EQ(shape(gen_from_vecteur(vecteur(run.value.vect().begin(), run.value.vect().begin() + 3))),
              "[maple_mode{1},at[L,1],rpn()]");
    EXPECT_TRUE(gen_is_symbolic_of(run.value.vect()[3], fn_user_operator));
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(eval_context_syntax_mode(&run.ctx), 0);
    EXPECT_FALSE(rpn_mode);
  }
  EXPECT_TRUE(parse_side_effects_allowed());
  parse_run acting("maple_mode(1); L[1]", 0);
  EXPECT_EQ(shape(acting.value), "(maple_mode{1},at[L,0])");
  rpn_mode = saved;
}

TEST(ParseEntryPoints, EmptyText) {
  eval_context ctx;
  gen out(7);
  EXPECT_EQ(gen_try_parse("", out, &ctx), 1);
  EXPECT_EQ(shape(out), "7");
  const gen empty = gen_from_text("", &ctx);
  ASSERT_EQ(empty.type, _STRING);
  EXPECT_EQ(empty.str(), "");
}

// A text that does not parse is its own string value, one surrounding pair
// of double quotes removed.
TEST(ParseEntryPoints, StringFallback) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = 1;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"if x then", "if x then"},
      {"\"abc", "abc"},
      {"abc\"", "abc"},
      {"\"", ""},
  };
  for (const auto& [text, expected] : cases) {
    testing::internal::CaptureStdout();
    const gen g = gen_from_text(text, &ctx);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(g.type, _STRING) << text;
    EXPECT_EQ(g.str(), expected) << text;
  }
  // A text that parses is its value.
  EXPECT_EQ(shape(gen_from_text("a+b+c", &ctx)), "+[a,b,c]");
}

TEST(ParseEntryPoints, FlattenParsedSums) {
  const gen a = parse_run("a", 0).value, b = parse_run("b", 0).value, c = parse_run("c", 0).value,
            d = parse_run("d", 0).value, x = parse_run("x", 0).value;
  const gen ab = gen_symbolic2(fn_plus, a, b);
  const gen abc = gen_symbolic2(fn_plus, ab, c);
  EXPECT_EQ(shape(flatten_parsed_sums(gen_symbolic2(fn_plus, abc, d))), "+[a,b,c,d]");
  // Only the first argument is followed; other terms are kept as they are.
  EXPECT_EQ(shape(flatten_parsed_sums(gen_symbolic2(fn_plus, a, abc))), "+[a,+[+[a,b],c]]");
  EXPECT_EQ(shape(flatten_parsed_sums(gen_from_vecteur(vecteur{abc, x}, VECT_SET))), "v2[+[a,b,c],x]");
  EXPECT_EQ(shape(flatten_parsed_sums(gen_symbolic(fn_plus, gen_from_vecteur(vecteur(), VECT_LIST)))), "0");
  // Node marks survive the flattening at any depth.
  gen marked = gen_symbolic(fn_sin, abc);
  marked.subtype = SYMB_SPREADSHEET_CELL;
  EXPECT_EQ(shape(flatten_parsed_sums(gen_from_vecteur(vecteur{marked}, VECT_LIST))), "[sin{+[a,b,c]}#314]");
}

TEST(ParseEntryPoints, TermNotation) {
  check_cases({{"%%%{3,[1,2]%%%}", "poly2[3@1.2]"}, {"%%%{3,[0,0]%%%}", "3"}, {"%%%{3,2%%%}", "spol1[3@2]"}}, 0);
  // A non-integer exponent: the runtime error ends the parse.
  parse_run bad("%%%{3,[1,x]%%%}", 0);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.console, "Error Bad Argument Type\n");
  // Regression: an exponent beyond 16 bits was once cut; exponent vectors
  // now hold 32-bit exponents and keep it whole.
  check_cases({{"%%%{3,[1,70000]%%%}", "poly2[3@1.70000]"}}, 0);
}
}  // namespace
}  // namespace zarn
