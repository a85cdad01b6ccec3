// Printing of programs and program constructs in the syntax modes: the
// exact texts, and reading them back in the same mode.
#include "prog/program_printer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "elementary/commands.h"
#include "prog/commands.h"
#include "prog/construct_printers.h"
#include "prog/loop_printer.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// The calculator syntax reads a printed program back as the definition of
// lastprog: the program is the value stored.
gen program_of_definition(const gen& g) {
  if (gen_is_symbolic_of(g, fn_sto) && g.symb().argument.type == _VECT &&
      gen_is_symbolic_of(g.symb().argument.vect()[0], fn_program))
    return g.symb().argument.vect()[0];
  return g;
}

struct printed_case {
  int mode;
  const char* text;      // read in mode
  const char* expected;  // printed in mode
  // The text does not keep every detail of the node (a one-line body read
  // back as a block, an initial value as an instruction): the second
  // reading settles on a text of its own that reads back to itself.
  bool settles_later;
};

// The case as ctest lists it: its mode and its text on one line (the
// default would print the pointers, which change from run to run).
void PrintTo(const printed_case& c, std::ostream* os) {
  *os << "mode " << c.mode << ": ";
  for (const char* p = c.text; *p != 0; ++p) *os << (*p == '\n' ? ' ' : *p);
}

std::string print_in(const gen& g, eval_context& ctx) { return gen_print(g, &ctx); }

class Printed : public ::testing::TestWithParam<printed_case> {};

TEST_P(Printed, PrintsAsExpectedAndReadsBack) {
  const printed_case& c = GetParam();
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = c.mode;
  const gen first = gen_from_text(c.text, &ctx);
  const std::string text = print_in(first, ctx);
  EXPECT_EQ(text, c.expected);
  EXPECT_EQ(eval_context_debug_state(&ctx)->indentation, 0);
  const gen second = program_of_definition(gen_from_text(text, &ctx));
  const std::string again = print_in(second, ctx);
  if (!c.settles_later) {
    EXPECT_EQ(again, text) << "read back from:\n" << text;
  } else {
    const gen third = program_of_definition(gen_from_text(again, &ctx));
    EXPECT_EQ(print_in(third, ctx), again) << "read back from:\n" << again;
  }
}

const printed_case printed_cases[] = {
    // Programs.
    {0, "(x)->x+1", " (x)->x+1", false},
    {0, "(x,y)->{a;b;}", " (x,y)->{ \n  a;  \n  b;  \n}", false},
    {0, "(x,y)->{local z:=1,w; a; b;}", " (x,y)-> \n{ local z:=1,w; \n  a;  \n  b;  \n}", false},
    {1, "proc(x,y) a; b; end", "proc(x,y) \n  a;  \n  b;  \n \nend;", false},
    {1, "proc(x,y) local z:=1,w; a; b; end", "proc(x,y) \n  local z,w; \n  z:=1;  \n  a;  \n  b;  \n \nend;", true},
    {2, "proc(x,y) begin a; b; end_proc", "proc(x,y) \nbegin  \n  a;  \n  b;  \n \nend_proc;", false},
    {3, "(x)->x+1", "\n:lastprog(x)\n:Func x+1\n:EndFunc\n", true},
    {3, ":f(x,y)\n:Func\n:a\n:b\n:EndFunc", ":f(x,y)\n:Func \n:  a\n:  b\n:EndFunc\n", true},
    // Loops.
    {0, "for (j:=1; j<=10; j++) {s:=s+j}", "for (j:=1;j<=10;j++) { \n    s:=s+j;  \n  }", false},
    {0, "for (j:=1; j<=10; j++) s:=s+j;", "for (j:=1;j<=10;j++) s:=s+j; ", false},
    {0, "while (k<5) {k:=k+1}", "while(k<5){ \n    k:=k+1;  \n  }", false},
    {1, "for j from 1 to 10 do s:=s+j od", "for j from 1 to 10+1/2 do  \ns:=s+j; \n od;", false},
    // Maple has no descending bound: the test stays a while clause.
    {1, "for j from 10 downto 1 by 2 do s:=s+j; t:=j od", "for j from 10 by -2 while j>=1 do  \ns:=s+j; \nt:=j; \n od;",
     false},
    {1, "for j from 1 by 3 while j*j<50 do s:=s+j od", "for j from 1 by 3 while (j*j)<50 do  \ns:=s+j; \n od;", false},
    {1, "while k<5 do k:=k+1 od", "while k<5 do  \n  k:=k+1; \n od;", false},
    // 10 is no round of 1, 3, 5, ...: the bound stays as it is.
    {2, "for j from 1 to 10 step 2 do s:=s+j end_for", "for j from 1 to 10 step 2 do  \ns:=s+j; \n end_for;", false},
    {2, "while k<5 do k:=k+1 end_while", "while k<5 do  \n  k:=k+1; \n end_while;", false},
    {3, "For j,1,10\n:s:=s+j\n:EndFor", "For j,1,10\n:s+j => s\n:EndFor", false},
    {3, "For j,10,1,-1\n:s:=s+j\n:EndFor", "For j,10,1,-1\n:s+j => s\n:EndFor", false},
    {3, "While k<5\n:k:=k+1\n:EndWhile", "While k<5\n:  k+1 => k\n: EndWhile", false},
    {3, "Loop\n:k:=k+1\n:EndLoop", "Loop\n:k+1 => k\n:EndLoop", false},
    // Tests.
    // No ";" after the closing block: "};" does not read in a list.
    {0, "if (j==3) {a} else {b}", "if ((j==3)) { \n    a;  \n  } \n else { \n    b;  \n  }", false},
    {0, "if (j==3) a; else b;", "if ((j==3)) a; else b; ", false},
    {1, "if j=3 then a else b fi", "if j=3 then  \n  a else  \n  b \nfi ", false},
    {1, "if j=3 then a elif j=4 then b else c fi", "if j=3 then  \n  a elif j=4 then  \n  b else  \n  c \nfi ", false},
    {2, "if j=3 then a else b end_if", "if j=3 then  \n  a else  \n  b \nend_if ", false},
    {3, "If j=3 Then\n:a\n:Else\n:b\n:EndIf", "If j=3 Then \n:  a\n:Else \n:  b\n:EndIf ", false},
    {3, "If j=3 Then\n:a\n:ElseIf j=4 Then\n:b\n:EndIf", "If j=3 Then \n:  a\n:Elseif j=4 Then \n:  b\n:EndIf ", false},
    {3, "If j=3:a", "If j=3\n:  a", false},
    // Blocks, local blocks, conditional expressions, try, switch.
    {0, "(x)->bloc([a,b])", " (x)->{ \n  a;  \n  b;  \n}", false},
    {1, "proc(x) local z; if x>0 then z:=1 fi; z end", "proc(x) \n  local z; \n  if x>0 then  \n    z:=1 \n  fi ;  \n  z;  \n \nend;",
     false},
    {0, "when(x>0,1,2)", "((x>0)? 1 : 2)", false},
    {1, "when(x>0,1,2)", "when(x>0,1,2)", false},
    {0, "try {iquo(7,0)} catch (err) {err}", "try { \n  iquo(7,0);  \n}catch(err){ \n  err;  \n}", false},
    {3, "Try\n:iquo(7,0)\n:Else\n:err\n:EndTry", "Try\n:  iquo(7,0)\n:Else\n:err\n:EndTry", false},
    {0, "switch (x) { case 1: {10} default: {30} }",
     "switch (x){ \n  case 1: \n    { \n      10;  \n    } \n  default: \n    { \n      30;  \n    } \n}", false},
};

// Named by their position in the table: the default names print the
// case's bytes, pointers included, which change from run to run, so that
// ctest's list of names would not match the program's.
INSTANTIATE_TEST_SUITE_P(ProgramPrinter, Printed, ::testing::ValuesIn(printed_cases),
                         [](const ::testing::TestParamInfo<printed_case>& info) {
                           return "case" + std::to_string(info.index);
                         });

gen parse_in(const std::string& text, int mode) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return gen_from_text(text, &ctx);
}

std::string print_in_mode(const gen& g, int mode) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = mode;
  return gen_print(g, &ctx);
}

gen name(const char* s) { return gen_from_identifier(identifier_from_string(s)); }

// Texts that are not meant to be read back on their own.
TEST(ProgramPrinter, ConstructsInEveryMode) {
  struct mode_case {
    gen value;
    int mode;
    const char* expected;
  };
  const gen one_line = gen_symbolic(fn_comment, gen_from_string("note"));
  const gen two_lines = gen_symbolic(fn_comment, gen_from_string("a\nb\n"));
  const mode_case cases[] = {
      {gen_symbolic(fn_bloc, gen_from_vecteur(vecteur{}, VECT_LIST)), 0, "bloc([])"},
      // A block of instructions standing as a whole command prints as the
      // block it reads back as; the empty block ({;} does not read) and the
      // calculator's lines (read back as separate commands) print the call.
      {gen_symbolic(fn_bloc, gen_from_vecteur(vecteur{name("a"), name("b")}, VECT_LIST)), 1,
       " \nbegin \n  a;  \n  b;  \n \nend"},
      {gen_symbolic(fn_bloc, gen_from_vecteur(vecteur{name("a"), name("b")}, VECT_LIST)), 0,
       "{ \n  a;  \n  b;  \n}"},
      {gen_symbolic(fn_bloc, gen_from_vecteur(vecteur{name("a"), name("b")}, VECT_LIST)), 3, "bloc([a,b])"},
      {gen_symbolic(fn_bloc, name("a")), 0, "bloc(a)"},
      {one_line, 0, "//note \n"},
      {one_line, 1, "# note"},
      {two_lines, 9, "# a \n# b\n"},
      {two_lines, 2, "/*a\nb\n*/"},
      {gen_symbolic(fn_goto, name("l")), 0, "goto l"},
      {gen_symbolic(fn_goto, name("l")), 3, "Goto l"},
      {gen_symbolic(fn_label, name("l")), 1, "label l"},
      {gen_symbolic(fn_label, name("l")), 3, "Lbl l"},
      {gen_symbolic(fn_Dialog, name("a")), 3, "Dialog \n:  a\n:EndDlog"},
      {gen_symbolic(fn_Dialog, gen_from_vecteur(vecteur{name("a")}, VECT_LIST)), 3, "Dialog \n:  a\n:EndDlog"},
      {gen_symbolic(fn_inputform, name("a")), 0, "inputform(a)"},
      {gen_symbolic(fn_inputform, gen_from_vecteur(vecteur{name("a")}, VECT_LIST)), 3, "Dialog \n:  a\n:EndDlog"},
      {gen_symbolic(fn_program, name("a")), 0, "program(a)"},
      {gen_symbolic(fn_ifte, gen_from_vecteur(vecteur{name("a"), name("b")}, VECT_SEQUENCE)), 0, "ifte(a,b)"},
      {parse_in("(x)->{local z:=1; z+x}", 0), 9,
       "proc(global_x) \n  local z,x; \n \nz:=1; \nx:=global_x; \n  z+x;  \n \nend;"},
      {parse_in("(x)->{local z:=1; z+x}", 0),
       2, "proc(x) \n  local z; \nbegin  \n  z:=1;  \n  z+x;  \n \nend_proc;"},
      {parse_in("(x)->{local z:=1; z+x}", 0), 3, "\n:lastprog(x)\n:Func\n:Local z\n:1 => z\n:  z+x\n:EndFunc\n"},
      {parse_in("(x)->{local z; z+x}", 0), 0, " (x)-> \n{ local z; \n  z+x;  \n}"},
      {gen_symbolic2(fn_local, name("z"), gen_from_vecteur(vecteur{name("a"), name("b")}, VECT_LIST)), 3,
       "localbloc([z],[a,b])"},
      {parse_in("switch (x) { case 1: {10} }", 0), 1,
       "case x \n  of 1 do \n    10; \nend_case"},
  };
  for (const mode_case& c : cases) EXPECT_EQ(print_in_mode(c.value, c.mode), c.expected) << "mode " << c.mode;
}

// A loop whose init and step assign no common variable has no counted
// form outside the own syntax: its text says so. A printer that fails
// inside a program leaves the indentation as it found it.
TEST(ProgramPrinter, LoopThatCannotBeConverted) {
  for (const char* text : {"for (; j<=10; j++) {s:=s+j}", "for (j:=1; j<=10; k++) {s:=s+j}"}) {
    const gen loop = parse_in(text, 0);
    for (int mode : {1, 2, 3}) EXPECT_EQ(print_in_mode(loop, mode), "Maple/Mupad/TI For: unable to convert") << text;
  }
  EXPECT_EQ(print_in_mode(parse_in("for (; j<=10; j++) {s:=s+j}", 0), 0), "for (1;j<=10;j++) { \n    s:=s+j;  \n  }");
  // The increment of j := j*2 is the normal form of j*2 - j; that of
  // j := j*"a" has none (a string is no variable): no counted form.
  const auto program_of = [](const char* text) {
    const gen loop = parse_in(text, 0);
    return gen_symbolic(fn_program,
                        gen_from_vecteur(vecteur{name("x"), gen(0), gen_from_vecteur(vecteur{loop}, VECT_LIST)}, VECT_LIST));
  };
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = 1;
  EXPECT_EQ(gen_print(program_of("for (j:=10; j>=1; j:=j*2) {s:=s+j}"), &ctx),
            "proc(x) \n  for j from 10 by j while j>=1 do  \n  s:=s+j; \n   od;;  \n \nend;");
  EXPECT_NE(gen_print(program_of("for (j:=10; j>=1; j:=j*\"a\") {s:=s+j}"), &ctx).find(loop_unable_to_convert),
            std::string::npos);
  EXPECT_EQ(eval_context_debug_state(&ctx)->indentation, 0);
  // A printer that fails inside the body leaves the indentation as it was.
  const gen corrupt = gen_symbolic(function_ref(), gen(1));
  EXPECT_THROW(gen_print(gen_symbolic(fn_program, gen_from_vecteur(vecteur{name("x"), gen(0), gen_from_vecteur(
                                                                       vecteur{corrupt}, VECT_LIST)},
                                                                   VECT_LIST)),
                         &ctx),
               std::runtime_error);
  EXPECT_EQ(eval_context_debug_state(&ctx)->indentation, 0);
}

TEST(ProgramPrinter, GlobalAliasNeedsAnIdentifier) {
  EXPECT_EQ(gen_print(global_alias(name("x"), nullptr), nullptr), "global_x");
  try {
    global_alias(gen(3), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Proc Parameters Error: Bad Argument Value");
  }
}

TEST(ProgramPrinter, LocalDeclarationsSplit) {
  vecteur names, assignments;
  const gen z_init = parse_in("z:=1", 0);
  local_declarations_split(gen_from_vecteur(vecteur{z_init, name("w")}, VECT_SEQUENCE), names, assignments);
  local_declarations_split(name("v"), names, assignments);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(gen_print(gen_from_vecteur(names, VECT_LIST), nullptr), "[z,w,v]");
  ASSERT_EQ(assignments.size(), 1u);
  EXPECT_EQ(gen_print(assignments[0], nullptr), "z:=1");
}

}  // namespace
}  // namespace zarn
