// The node builders of the language commands and the inert commands.
#include "prog/program_builders.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "arith/eval.h"
#include "prog/commands.h"
#include "prog/rpn_commands.h"
#include "session/context.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "test_util.h"

namespace zarn {
namespace {

// Each builder makes the node of its own command over the argument as it
// is.
TEST(Builders, OneArgumentBuildersUseTheirCommand) {
  // Pairs a builder with the command whose node it has to make. The builders share one signature,
  // so a single loop can call each of them through the pointer. A builder with another signature
  // cannot be a row and needs its own check, as cmd_comment has after the loop.
  struct row {
    gen (*make)(const gen&);
    const function_ref* op;
  };
  const std::vector<row> rows = {
      {subtract_make, &fn_rpn_minus}, {divide_make, &fn_rpn_divide}, {purge_make, &fn_purge},
      {VARS_make, &fn_VARS},          {RCL_make, &fn_RCL},           {DROP_make, &fn_DROP},
      {PICK_make, &fn_PICK},          {OVER_make, &fn_OVER},         {DUP_make, &fn_DUP},
      {SWAP_make, &fn_SWAP},          {ROLLD_make, &fn_ROLLD},       {ROLL_make, &fn_ROLL},
      {alg_make, &fn_alg},            {rpn_make, &fn_rpn},           {for_make, &fn_for},
      {when_to_piecewise, &fn_piecewise}, {has_make, &fn_has},       {lname_make, &fn_lname},
      {makemat_make, &fn_makemat},    {throw_make, &fn_throw},       {comment_make, &fn_comment},
      {interval_make1, &fn_interval}, {makelist_make, &fn_makelist}, {apply_make, &fn_apply},
      {map_make, &fn_map},            {asc_make, &fn_asc},           {char_make, &fn_char},
      {rand_make, &fn_rand},          {option_make, &fn_option},     {concat_make, &fn_concat},
      {remove_make, &fn_remove},      {select_make, &fn_select},     {contains_make, &fn_contains},
      {prepend_make, &fn_prepend},    {append_make, &fn_append},     {sommet_make, &fn_sommet},
      {op_make, &fn_op},              {type_make, &fn_type},         {cmd_goto, &fn_goto},
      {cmd_label, &fn_label},         {cmd_colon, &fn_colon},        {cmd_compose_power, &fn_compose_power},
      {cmd_return, &fn_return},       {cmd_compose, &fn_compose},    {cmd_interval, &fn_interval},
      {cmd_option, &fn_option},       {cmd_check_type, &fn_check_type},
  };
  // A list rather than a small number, because the loop compares the ref pointers of the argument
  // before and after building.
  const gen arg = parse("[x,2]");
  for (const row& r : rows) {
    const gen node = r.make(arg);
    // This has to stop the test when it fails, since the next checks read the node through symb(),
    // which is meaningful only for a symbolic value.
    ASSERT_EQ(node.type, _SYMB) << r.op->name();
    EXPECT_TRUE(node.symb().operation == *r.op) << r.op->name();
    EXPECT_EQ(node.symb().argument.ref, arg.ref) << r.op->name();  // shared, not copied
  }
  const gen c = cmd_comment(arg, nullptr);
  EXPECT_TRUE(gen_is_symbolic_of(c, fn_comment));
}

TEST(Builders, TwoArgumentBuildersMakeAPlainList) {
  const gen a = parse("a"), b = parse("b");
  // The text [a,b] fixes the order of the operands, and the subtype check rules out a sequence
  // holding the same two elements.
  for (const gen& node : {subtract_make2(a, b), divide_make2(a, b)}) {
    const gen& arg = node.symb().argument;
    ASSERT_EQ(arg.type, _VECT);
    EXPECT_EQ(arg.subtype, VECT_LIST);
    EXPECT_EQ(gen_print(arg, nullptr), "[a,b]");
  }
  // The loop looks only at the arguments, which are alike for both builders, so the operations
  // that tell the nodes apart are checked here.
  EXPECT_TRUE(gen_is_symbolic_of(subtract_make2(a, b), fn_rpn_minus));
  EXPECT_TRUE(gen_is_symbolic_of(divide_make2(a, b), fn_rpn_divide));
}

// The builders of intervals, tests, loops and conditional values: list
// arguments, except the sequence of when.
TEST(Builders, ControlNodesAndTheirArguments) {
  const gen a = parse("a"), b = parse("b"), c = parse("c"), d = parse("d");
  // The nodes are built while the table is filled, so builders taking two, three or four arguments
  // can share one loop.
  struct shape {
    gen node;
    const function_ref* op;
    short subtype;
    const char* argument;
  } cases[] = {
      {interval_make(a, b), &fn_interval, VECT_LIST, "[a,b]"},
      {case_make(a, b), &fn_case, VECT_LIST, "[a,b]"},
      {ifte_make(a, b, c), &fn_ifte, VECT_LIST, "[a,b,c]"},
      {symb_for(a, b, c, d), &fn_for, VECT_LIST, "[a,b,c,d]"},
      {when_make(a, b, c), &fn_when, VECT_SEQUENCE, "a,b,c"},
      // The conditional expression c ? a : b, and c ? x without a colon.
      {conditional_make(c, gen_symbolic2(fn_colon, gen(1), gen(2))), &fn_when, VECT_SEQUENCE, "c,1,2"},
      {conditional_make(c, gen(5)), &fn_when, VECT_SEQUENCE, "c,5,undef"},
  };
  for (const shape& s : cases) {
    ASSERT_TRUE(gen_is_symbolic_of(s.node, *s.op)) << s.op->name();
    const gen& argument = s.node.symb().argument;
    ASSERT_EQ(argument.type, _VECT) << s.op->name();
    EXPECT_EQ(argument.subtype, s.subtype) << s.op->name();
    // The vector is wrapped again with its own subtype, so a list prints with brackets and a
    // sequence without. For the conditional rows this shows that the colon node is taken apart: c
    // with the colon of 1 and 2 gives c,1,2, while a plain 5 becomes the second element and undef
    // fills the third place.
    EXPECT_EQ(gen_print(gen_from_vecteur(argument.vect(), argument.subtype), nullptr), s.argument) << s.op->name();
  }
}

TEST(Builders, InertCommandsEvaluateToTheirOwnNode) {
  eval_context ctx;
  const std::pair<const char*, const char*> cases[] = {
      {"goto(5)", "goto 5"}, {"label(a)", "label a"}, {"return(x)", "return(x)"}, {"f@@3", "f@@3"}};
  for (const auto& [text, printed] : cases) {
    // The context is new and assigns nothing, so a, x and f stand for themselves and the printed
    // text shows the command left in place.
    const gen r = gen_eval(parse(text), eval_context_eval_level(&ctx), &ctx);
    EXPECT_EQ(gen_print(r, &ctx), printed);
  }
  // The printed form f@@3 does not show how the node is built, so its operation and its
  // two-element argument are checked separately.
  const gen power = gen_eval(parse("f@@3"), 1, &ctx);
  ASSERT_TRUE(gen_is_symbolic_of(power, fn_compose_power));
  EXPECT_EQ(gen_print(power.symb().argument, &ctx), "[f,3]");
  // This node is made by calling the command directly instead of parsing text, then evaluated like
  // the others.
  const gen typed = gen_eval(cmd_check_type(parse("x")), 1, &ctx);
  ASSERT_TRUE(gen_is_symbolic_of(typed, fn_check_type));
  EXPECT_EQ(gen_print(typed.symb().argument, &ctx), "x");
}

TEST(Builders, ZeroTerminatedValues) {
  const gen a = parse("a"), b = parse("b"), c = parse("c");
  const gen values[] = {a, b, gen(0), c};
  // The zero at index 2 ends the list: a and b are kept, while the zero and the c after it are
  // left out, giving size 2. A zero therefore cannot be passed as one of the values.
  const vecteur v = vecteur_from_zero_terminated(values);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(gen_print(gen_from_vecteur(v), nullptr), "[a,b]");
  // A floating-point zero ends the list as the integer does, and in first place it leaves the
  // result empty.
  const gen only_zero[] = {gen(0.0)};
  EXPECT_TRUE(vecteur_from_zero_terminated(only_zero).empty());
}

TEST(Builders, ProductAsAFunction) {
  EXPECT_EQ(gen_print(gen_mul_value(gen(6), gen(7)), nullptr), "42");
  // Evaluating 1/6 first gives the product an exact fraction to work on; 1/6 times 4 is 4/6, which
  // has to come back reduced to 2/3.
  EXPECT_EQ(gen_print(gen_mul_value(gen_eval(parse("1/6"), 1, nullptr), gen(4)), nullptr), "2/3");
}

}  // namespace
}  // namespace zarn
