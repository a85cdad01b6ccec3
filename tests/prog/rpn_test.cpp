// The RPN stack machine, its stack words and control constructs: programs
// read from text and run on a given stack, the errors they raise, the
// printers that write them back, and the run of rpn_prog in RPN mode.
#include "prog/rpn_commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "elementary/commands.h"
#include "input/lexer.h"
#include "prog/rpn_constructs.h"
#include "prog/rpn_operators.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// The instructions of a program literal "<< ... >>".
vecteur program_of(const std::string& text) {
  const gen g = parse(text);
  EXPECT_TRUE(gen_is_symbolic_of(g, fn_rpn_prog)) << text;
  return gen_to_vecteur(g.symb().argument);
}

// The stack left by a program run on the elements of a list text.
std::string run(const std::string& program, const std::string& stack_text = "[]",
                const eval_context* ctx = nullptr) {
  vecteur stack = parse(stack_text).vect();
  const vecteur result = rpn_eval(program_of(program), stack, ctx);
  EXPECT_EQ(text(result), text(stack)) << "the result is the final stack";
  return text(result);
}

// Sets the RPN mode for the life of the guard.
class rpn_mode_guard {
 public:
  explicit rpn_mode_guard(bool on) : saved_(rpn_mode) { rpn_mode = on; }
  ~rpn_mode_guard() { rpn_mode = saved_; }

 private:
  bool saved_;
};

TEST(RpnMachine, ProgramsLeaveTheirStacks) {
  struct program_case {
    const char* program;
    const char* stack;
    const char* expected;
  };
  const program_case cases[] = {
      {"<< 1 2 + >>", "[]", "[3]"},
      {"<< 5 3 - >>", "[]", "[2]"},
      {"<< 6 3 / >>", "[]", "[2]"},
      {"<< 2 sqrt >>", "[7]", "[7,sqrt(2)]"},           // count 1: the top replaced
      {"<< << 1 >> >>", "[]", "[<< 1 >>]"},              // a nested program is pushed
      {"<< 'x+1' >>", "[]", "[x+1]"},                    // a quoted expression evaluated
      // Loops, tests and local variables.
      {"<< 1 3 FOR k k NEXT >>", "[]", "[1,2,3]"},
      {"<< 1 3 START 7 NEXT >>", "[]", "[7,7,7]"},
      {"<< 1 10 FOR k k 4 STEP >>", "[]", "[1,5,9]"},
      {"<< 3 1 FOR k k NEXT >>", "[x]", "[x]"},         // start above the end: no round
      {"<< 3 1 FOR k k -1 STEP >>", "[x]", "[x]"},      // also with a negative step
      {"<< 1 WHILE DUP 3 - REPEAT 1 + END >>", "[]", "[3]"},
      {"<< 0 DO 1 + UNTIL 1 END >>", "[]", "[1]"},
      {"<< 0 DO 1 + UNTIL DUP 4 - 0 == END >>", "[]", "[4]"},
      {"<< CASE 0 THEN 10 END 1 THEN 20 END 30 END >>", "[]", "[20]"},
      {"<< CASE 0 THEN 10 END 0 THEN 20 END 30 END >>", "[]", "[30]"},
      {"<< CASE 0 THEN 10 END 0 THEN 20 END END >>", "[]", "[]"},
      {"<< 1 2 -> a b << a b - >> >>", "[]", "[-1]"},
      {"<< 5 -> x 'x^2' >>", "[]", "[25]"},
      {"<< 1 2 3 -> a b << b >> >>", "[]", "[1,3]"},    // the top goes to the last name
      {"<< IF 1 THEN 2 ELSE 3 END >>", "[x]", "[x,2]"},
      {"<< IF 0 THEN 2 ELSE 3 END >>", "[x]", "[x,3]"},
      {"<< IF 0 THEN 2 END >>", "[x]", "[x,[]]"},       // the NOP placeholder pushes []
      {"<< IF DROP THEN 2 ELSE 3 END >>", "[x]", "[]"},  // the test leaves nothing
      {"<< 1 << 2 >> << 3 >> IFTE >>", "[]", "[[2]]"},  // IFTE as a command of count 3
      // Stack words.
      {"<< 3 ROLL >>", "[a,b,c,d]", "[a,c,d,b]"},
      {"<< 3 ROLLD >>", "[a,b,c,d]", "[a,d,b,c]"},
      {"<< 2.7 ROLL >>", "[a,b]", "[b,a]"},
      {"<< 1 PICK >>", "[a,b]", "[a,b,b]"},
      {"<< 2 PICK >>", "[a,b]", "[a,b,a]"},
      {"<< 5 PICK >>", "[a,b]", "[a,b]"},
      {"<< \"s\" ROLL >>", "[a,b]", "[a,b]"},
      {"<< 1 ROLL >>", "[a,b]", "[a,b]"},
      {"<< DUP >>", "[a,b]", "[a,b,b]"},
      {"<< DROP >>", "[a,b]", "[a]"},
      {"<< SWAP >>", "[a,b]", "[b,a]"},
      {"<< SWAP DUP >>", "[a]", "[a,a]"},
      {"<< DROP DUP SWAP PICK ROLL ROLLD >>", "[]", "[]"},
      // OVER, EVAL and NOP are words of the program, not names.
      {"<< OVER >>", "[a,b]", "[a,b,a]"},
      {"<< OVER >>", "[a]", "[a]"},
      {"<< << 2 3 + >> EVAL >>", "[1]", "[1,5]"},
      {"<< EVAL >>", "[1,<< 4 5 >>]", "[1,4,5]"},
      {"<< 'x+1' EVAL >>", "[]", "[x+1]"},
      {"<< NOP >>", "[a,b]", "[a,b]"},
  };
  for (const program_case& c : cases) EXPECT_EQ(run(c.program, c.stack), c.expected) << c.program;
}

TEST(RpnMachine, ErrorsNameTheMissingArguments) {
  struct error_case {
    const char* program;
    const char* stack;
    const char* detail;
  };
  const error_case cases[] = {
      {"<< + >>", "[1]", "Too few arguments: '+': stack [1]"},
      {"<< CASE 0 THEN 10 END DROP END >>", "[]", "Too few arguments: CASE"},
      {"<< -> a b << >> >>", "[1]", "Too few arguments: RPN_LOCAL"},
      {"<< WHILE DROP REPEAT 1 END >>", "[]", "Too few arguments: WHILE"},
      {"<< DO DROP UNTIL DROP END >>", "[]", "Too few arguments: UNTIL"},
  };
  for (const error_case& c : cases) EXPECT_EQ(error_text([&] { run(c.program, c.stack); }), c.detail) << c.program;

  const vecteur eval_program{gen_from_function_ref(fn_eval, 0)};
  vecteur empty;
  EXPECT_EQ(error_text([&] { rpn_eval(eval_program, empty, nullptr); }), "Too few arguments: EVAL");
  EXPECT_EQ(error_text([&] { run("<< EVAL >>"); }), "Too few arguments: EVAL");
  EXPECT_EQ(error_text([&] { cmd_EVAL(gen_from_vecteur(vecteur{}), nullptr); }), "Too few arguments: EVAL");

  // The constructs applied to too short a stack.
  const gen one = gen_from_vecteur(vecteur{gen(1)});
  EXPECT_EQ(error_text([&] { cmd_RPN_WHILE(one, nullptr); }), "Too few arguments: RPN_WHILE must have at least 2 args");
  EXPECT_EQ(error_text([&] { cmd_RPN_UNTIL(one, nullptr); }), "Too few arguments: RPN_UNTIL must have at least 2 args");
  EXPECT_EQ(error_text([&] { cmd_RPN_CASE(gen_from_vecteur(vecteur{}), nullptr); }),
            "Too few arguments: RPN_CASE must have at least 1 arg");
  EXPECT_EQ(error_text([&] { cmd_RPN_FOR(parse("[1,2,3]"), nullptr); }),
            "Too few arguments: RPN_FOR must have at least 4 args");
  EXPECT_EQ(error_text([&] { cmd_RPN_LOCAL(parse("[1,2]"), nullptr); }),
            "Too few arguments: RPN_LOCAL must have at least 3 args");
  // A value that is not a stack leaves the construct unevaluated.
  for (gen (*construct)(const gen&, const eval_context*) :
       {cmd_IFTE, cmd_RPN_WHILE, cmd_RPN_UNTIL, cmd_RPN_CASE, cmd_RPN_FOR, cmd_RPN_LOCAL}) {
    const gen node = construct(gen(5), nullptr);
    ASSERT_EQ(node.type, _SYMB);
    EXPECT_EQ(text(node.symb().argument), "5");
  }
}

// EVAL runs the program on top of the stack: a nested program, or the
// program of an rpn_prog node.
TEST(RpnMachine, EvalRunsTheProgramOnTop) {
  const vecteur eval_program{gen_from_function_ref(fn_eval, 0)};
  vecteur stack{gen(1), parse("<< 2 3 >>")};
  rpn_eval(eval_program, stack, nullptr);
  EXPECT_EQ(text(stack), "[1,2,3]");
  stack = vecteur{program_of("<< << 4 5 + >> >>")[0]};
  rpn_eval(eval_program, stack, nullptr);
  EXPECT_EQ(text(stack), "[9]");
}

// A command of count 0 whose result is not a list leaves the one-element
// stack of that result.
TEST(RpnMachine, WholeStackCommandWithASingleResult) {
  rpn_mode_guard mode(true);
  vecteur stack{gen(1), gen(2)};
  rpn_eval(vecteur{gen_from_function_ref(fn_alg, 0)}, stack, nullptr);
  EXPECT_FALSE(rpn_mode);
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_TRUE(gen_is_symbolic_of(stack[0], fn_alg));
}

// The loop variable and the local names are bound while the construct runs
// and released afterwards, also when a clause fails, with and without a
// context.
TEST(RpnMachine, BindingsAreReleased) {
  no_gui_flag = 1;  // as the programs set it: stores are not signalled
  const gen k = parse("k");
  const int level = local_binding_level;
  EXPECT_EQ(run("<< 1 2 FOR k k k * NEXT >>"), "[1,4]");
  EXPECT_EQ(text(gen_eval(k, 1, nullptr)), "k");
  EXPECT_EQ(error_text([&] { run("<< 1 2 FOR k k + NEXT >>"); }), "Too few arguments: '+': stack [1]");
  EXPECT_EQ(text(gen_eval(k, 1, nullptr)), "k");
  EXPECT_EQ(error_text([&] { run("<< 1 -> k << k + >> >>"); }), "Too few arguments: '+': stack [1]");
  EXPECT_EQ(text(gen_eval(k, 1, nullptr)), "k");
  EXPECT_EQ(local_binding_level, level);

  eval_context ctx;
  EXPECT_EQ(run("<< 2 4 FOR k k NEXT 1 -> a 'a+k' >>", "[]", &ctx), "[2,3,4,1+k]");
  EXPECT_TRUE(ctx.symbols.empty());
}

// The stack words never change the list they are given: it may be the
// value of a variable or a history entry.
TEST(RpnStackWords, GivenListIsLeftAlone) {
  const gen held = gen_from_vecteur(vecteur{parse("a"), parse("b"), parse("c"), gen(2)}, VECT_RPN_STACK);
  const gen copy = held;  // shares the payload, as a variable would
  for (gen (*word)(const gen&) : {cmd_DROP, cmd_DUP, cmd_SWAP, cmd_OVER, cmd_PICK, cmd_ROLL, cmd_ROLLD}) {
    const gen result = word(copy);
    EXPECT_EQ(result.subtype, VECT_RPN_STACK);
    EXPECT_EQ(text(held), "stack(a,b,c,2)");
  }
  EXPECT_EQ(text(cmd_ROLL(copy)), "stack(a,c,b)");
  EXPECT_EQ(text(cmd_OVER(copy)), "stack(a,b,c,2,c)");
  EXPECT_EQ(text(cmd_OVER(parse("[a]"))), "[a]");
  // Not a list: the word's node.
  EXPECT_EQ(text(cmd_DROP(gen(5))), "DROP(5)");
}

// A stack program and the algebraic expression it encodes give the same
// value.
TEST(RpnMachine, AgreesWithTheAlgebraicExpression) {
  struct pair_case {
    const char* program;
    const char* expression;
  };
  const pair_case cases[] = {
      {"<< 2 3 + 4 * 7 - >>", "(2+3)*4-7"},
      {"<< 1 2 3 ^ 5 / - >>", "1-2^3/5"},
      {"<< a b + c * >>", "(a+b)*c"},
      {"<< x 2 ^ SWAP - >>", "x^2-x"},
      {"<< 1 4 FOR k k 2 ^ NEXT + + + >>", "1+4+9+16"},
      {"<< 3 -> n 'n*(n+1)/2' >>", "3*(3+1)/2"},
      {"<< 0 1 10 FOR k k + NEXT >>", "10*11/2"},
  };
  for (const pair_case& c : cases) {
    vecteur stack = parse("[x]").vect();
    rpn_eval(program_of(c.program), stack, nullptr);
    ASSERT_FALSE(stack.empty()) << c.program;
    EXPECT_EQ(text(stack.back()), text(eval_parsed(c.expression))) << c.program;
  }
}

TEST(RpnCommands, SmallCommands) {
  EXPECT_EQ(text(cmd_NOP(parse("x+1"))), "x+1");
  EXPECT_EQ(text(gen_symbolic(fn_NOP, parse("[1,2]"))), "NOP");
  EXPECT_EQ(text(cmd_RCL(gen(5), nullptr)), "RCL(5)");
  eval_context ctx;
  ctx.symbols["v"] = gen(12);
  EXPECT_EQ(text(cmd_RCL(parse("v"), &ctx)), "12");
  {
    rpn_mode_guard mode(false);
    EXPECT_EQ(text(cmd_rpn(gen(0))), "rpn");
    EXPECT_TRUE(rpn_mode);
    EXPECT_EQ(text(cmd_alg(gen(0))), "alg");
    EXPECT_FALSE(rpn_mode);
  }
  // The two-operand - and / of the stack.
  EXPECT_EQ(text(function_ref_call(fn_rpn_minus, parse("[7,2]"), nullptr)), "5");
  const gen unevaluated = function_ref_call(fn_rpn_minus, parse("[1,2,3]"), nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(unevaluated, fn_rpn_minus));
  EXPECT_EQ(text(function_ref_call(fn_rpn_divide, parse("[6,4]"), nullptr)), "3/2");
}

// rpn_prog runs in RPN mode on a copy of the output history, which it
// leaves as it was, and logs the stack and the program.
TEST(RpnCommands, RpnProgRunsOnTheHistory) {
  eval_context ctx;
  std::ostringstream log;
  eval_context_set_log_stream(&log, &ctx);
  *eval_context_output_history(&ctx) = vecteur{gen(1), gen(2)};
  *eval_context_input_history(&ctx) = vecteur{gen(1), gen(2)};
  const vecteur plus{gen_from_function_ref(fn_plus, 2)};
  {
    rpn_mode_guard mode(false);
    EXPECT_EQ(text(cmd_rpn_prog(gen_from_vecteur(plus), &ctx)), "<< '+' >>");
  }
  rpn_mode_guard mode(true);
  EXPECT_EQ(gen_print(cmd_rpn_prog(gen_from_vecteur(plus), &ctx), &ctx), "stack(3)");
  EXPECT_EQ(log.str(), "[1,2] [+]\n");
  EXPECT_EQ(text(*eval_context_output_history(&ctx)), "[1,2]");
  EXPECT_EQ(text(*eval_context_input_history(&ctx)), "[1,2]");
  eval_context_set_log_stream(nullptr, &ctx);
}

// The constructs print back in the stack language, and the text reads back
// as the same program.
TEST(RpnPrinters, ConstructsPrintBackAndReadAgain) {
  rpn_mode_guard mode(true);
  const char* const programs[] = {
      "<< 1 3 FOR k k NEXT >>",
      "<< 1 3 START 7 NEXT >>",
      "<< 1 10 FOR k k 4 STEP >>",
      "<< 1 WHILE DUP 3 - REPEAT 1 + END  >>",
      "<< 0 DO 1 + UNTIL 1 END  >>",
      "<< CASE 0 THEN 10 END 1 THEN 20 END 30 END  >>",
      "<< 1 2 -> a b << a b - >> >>",
      "<< 5 -> x 'x^2' >>",
      "<< IF 1 THEN 2 ELSE 3 END >>",
      "<< DUP SWAP 3 ROLL >>",
      "<< 1 2 OVER << 3 >> EVAL >>",
  };
  for (const char* p : programs) {
    const std::string printed = text(parse(p));
    EXPECT_EQ(printed, p);
    EXPECT_EQ(text(parse(printed)), printed);
  }
  // Without an ELSE the placeholder is printed.
  EXPECT_EQ(text(parse("<< IF 1 THEN 2 END >>")), "<< IF 1 THEN 2 ELSE NOP END >>");
  // Nodes of other shapes.
  EXPECT_EQ(text(gen_symbolic(fn_RPN_WHILE, gen(1))), "Invalid_RPN_WHILE");
  EXPECT_EQ(text(gen_symbolic(fn_RPN_UNTIL, parse("[1,2,3]"))), "Invalid_RPN_UNTIL");
  EXPECT_EQ(text(gen_symbolic(fn_RPN_FOR, gen(1))), "Invalid_RPN_FOR");
  EXPECT_EQ(text(gen_symbolic(fn_RPN_CASE, parse("[1,2]"))), "Invalid_RPN_CASE");
}

}  // namespace
}  // namespace zarn
