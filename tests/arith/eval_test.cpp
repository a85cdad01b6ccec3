// Evaluation of values and of symbolic nodes: identifier substitution down
// to a level, vecteurs element by element, command nodes with the name of
// the running command as error prefix, quoted commands, and the
// application of values used as functions.
#include "arith/eval.h"

#include <gtest/gtest.h>

#include <string>

#include "arith/equal.h"
#include "elementary/commands.h"
#include "input/lexer.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/payloads.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Test commands

// What the last recording command saw.
struct observation {
  gen argument;
  std::string prefix;  // error prefix while the handler ran
  int level = -1;      // the context's eval_level while the handler ran
  int calls = 0;
};
observation seen;

void observe(const gen& arg, const eval_context* ctx) {
  seen.argument = arg;
  seen.prefix = error_prefix_current_command(ctx);
  seen.level = eval_context_eval_level(ctx);
  ++seen.calls;
}

// Returns its argument.
gen cmd_record(const gen& arg, const eval_context* ctx) {
  observe(arg, ctx);
  return arg;
}
// Fails with the command prefix.
gen cmd_fail(const gen& arg, const eval_context* ctx) {
  observe(arg, ctx);
  raise_bad_argument_value(ctx);
}
// x + 1 and 2 x on immediate integers.
gen cmd_inc(const gen& arg, const eval_context* ctx) {
  if (arg.type != _SMALLINT_) raise_bad_argument_type(ctx);
  return gen(arg.val + 1);
}
gen cmd_twice(const gen& arg, const eval_context* ctx) {
  if (arg.type != _SMALLINT_) raise_bad_argument_type(ctx);
  return gen(2 * arg.val);
}
// Evaluates the node it receives (quoted), then records its own prefix.
gen cmd_outer(const gen& arg, const eval_context* ctx) {
  const gen inner = gen_eval(arg, 1, ctx);
  observe(inner, ctx);
  return inner;
}

struct test_commands {
  unary_function_eval record_object{cmd_record, "record"};
  unary_function_eval quoted_record_object{cmd_record, "qrecord"};
  unary_function_eval fail_object{cmd_fail, "failing"};
  unary_function_eval quoted_fail_object{cmd_fail, "qfailing"};
  unary_function_eval inc_object{cmd_inc, "inc"};
  unary_function_eval twice_object{cmd_twice, "twice"};
  unary_function_eval outer_object{cmd_outer, "outer"};
  unary_function_eval pari_object{cmd_record, "pari"};
  function_ref record, quoted_record, fail, quoted_fail, inc, twice, outer, pari;

  test_commands() {
    record = function_ref_register(&record_object, 0, 0);
    quoted_record = function_ref_register(&quoted_record_object, 1, 0);
    fail = function_ref_register(&fail_object, 0, 0);
    quoted_fail = function_ref_register(&quoted_fail_object, 1, 0);
    inc = function_ref_register(&inc_object, 0, 0);
    twice = function_ref_register(&twice_object, 0, 0);
    outer = function_ref_register(&outer_object, 1, 0);
    pari = function_ref_register(&pari_object, 0, 0);
  }
};

const test_commands& commands() {
  static const test_commands c;
  return c;
}

// ---------------------------------------------------------------------------
// Helpers

gen ident(const std::string& name) { return gen_from_identifier(identifier_from_string(name)); }

// Structural sameness: same kinds, same numbers, same identifier records,
// same operators, same strings, recursively.
bool same_tree(const gen& a, const gen& b) {
  if (a.type != b.type || a.subtype != b.subtype) return false;
  switch (a.type) {
    case _SMALLINT_: return a.val == b.val;
    case _DOUBLE_: return a.dbl == b.dbl;
    case _IDNT: return a.ref == b.ref;
    case _STRING: return a.str() == b.str();
    case _FUNCTION: return a.func() == b.func();
    case _SYMB: return a.symb().operation == b.symb().operation && same_tree(a.symb().argument, b.symb().argument);
    case _VECT: {
      if (a.vect().size() != b.vect().size()) return false;
      for (std::size_t i = 0; i < a.vect().size(); ++i)
        if (!same_tree(a.vect()[i], b.vect()[i])) return false;
      return true;
    }
    default: return a.ref == b.ref;
  }
}

#define EXPECT_SAME(a, b) EXPECT_TRUE(same_tree((a), (b)))

// Every test leaves the process-wide name stack as it found it (empty).
class Eval : public ::testing::Test {
 protected:
  void SetUp() override {
    commands();
    seen = observation();
  }
  void TearDown() override {
    EXPECT_TRUE(eval_context_function_name_stack(nullptr).empty());
    EXPECT_TRUE(eval_context_function_name_stack(&ctx).empty());
    seen = observation();
  }
  eval_context ctx;
};

// ---------------------------------------------------------------------------
// Levels and identifiers

TEST_F(Eval, LevelZeroReturnsTheValueUnchanged) {
  ctx.symbols["a"] = gen(3);
  const gen a = ident("a");
  const gen node = gen_symbolic(commands().fail, a);
  const gen values[] = {a, node, list({a, node}), list({a}, VECT_SEQUENCE), gen_from_rootof(vecteur{1, 0, 1}, 0)};
  for (const gen& v : values) {
    const gen r = gen_eval(v, 0, &ctx);
    EXPECT_EQ(r.type, v.type);
    EXPECT_EQ(r.ref, v.ref);
  }
  EXPECT_EQ(seen.calls, 0);
  // A negative level evaluates nothing either.
  EXPECT_EQ(gen_eval(a, -3, &ctx).ref, a.ref);
  gen untouched(7);
  EXPECT_FALSE(in_eval(a, 0, untouched, &ctx));
  EXPECT_EQ(untouched.val, 7);
}

TEST_F(Eval, EachSubstitutionGoesOneLevelDownInAContext) {
  const gen a = ident("a"), b = ident("b");
  ctx.symbols["a"] = b;
  ctx.symbols["b"] = gen(3);
  EXPECT_SAME(gen_eval(a, 1, &ctx), b);
  EXPECT_SAME(gen_eval(a, 2, &ctx), gen(3));
  EXPECT_SAME(gen_eval(a, 25, &ctx), gen(3));
  // The default level is the context's setting.
  eval_context_eval_level(&ctx) = 1;
  EXPECT_SAME(gen_eval_default_level(a, &ctx), b);
  eval_context_eval_level(&ctx) = 25;
  EXPECT_SAME(gen_eval_default_level(a, &ctx), gen(3));
  // An unassigned identifier stays as it is, without a new value.
  const gen c = ident("c");
  gen r(0);
  EXPECT_FALSE(in_eval(c, 5, r, &ctx));
  EXPECT_EQ(gen_eval(c, 5, &ctx).ref, c.ref);
}

TEST_F(Eval, ChildContextsAreSearchedBeforeTheTopLevel) {
  const gen a = ident("a"), b = ident("b");
  ctx.symbols["a"] = gen(1);
  ctx.symbols["b"] = gen(2);
  eval_context child(&ctx);
  child.symbols["a"] = b;  // a's value in the child; b is found at the top
  EXPECT_SAME(gen_eval(a, 1, &child), b);
  EXPECT_SAME(gen_eval(a, 2, &child), gen(2));
  EXPECT_SAME(gen_eval(a, 2, &ctx), gen(1));
  // Identifiers quoted in the top-level context are not evaluated there.
  vecteur quoted{b};
  ctx.quoted_names = &quoted;
  EXPECT_EQ(gen_eval(b, 3, &ctx).ref, b.ref);
  ctx.quoted_names = nullptr;
}

TEST_F(Eval, WithoutAContextTheGlobalValuesCount) {
  identifier a = identifier_from_string("a"), b = identifier_from_string("b");
  const gen ga = gen_from_identifier(a), gb = gen_from_identifier(b);
  a.rec->value = new gen(gb);
  b.rec->value = new gen(gen(3));
  EXPECT_SAME(gen_eval(ga, 1, nullptr), gb);
  EXPECT_SAME(gen_eval(ga, 2, nullptr), gen(3));
  // A global mark is resolved without the local bindings.
  gen marked(ga);
  marked.subtype = IDNT_GLOBAL;
  EXPECT_SAME(gen_eval(marked, 3, nullptr), gen(3));
  identifier_unassign(a);
  identifier_unassign(b);
  // Unassigned: the same value comes back, nothing was rebuilt.
  gen r(0);
  EXPECT_FALSE(in_eval(ga, 4, r, nullptr));
  const gen l = list({ga, gb});
  EXPECT_EQ(gen_eval(l, 4, nullptr).ref, l.ref);
}

TEST_F(Eval, PiAndEulerGammaStaySymbols) {
  for (int level : {1, 2, 25}) {
    EXPECT_EQ(gen_eval(symbol_pi, level, nullptr).ref, symbol_pi.ref);
    EXPECT_EQ(gen_eval(symbol_pi, level, &ctx).ref, symbol_pi.ref);
    EXPECT_EQ(gen_eval(symbol_euler_gamma, level, nullptr).ref, symbol_euler_gamma.ref);
  }
}

TEST_F(Eval, ValuesThatDoNotEvaluate) {
  const gen values[] = {gen(5), gen(2.5), gen_from_string("text"), gen_from_complex_int(1, 2),
                        gen_from_function_ref(commands().record, 1), list({}, VECT_FOLDER),
                        list({ident("a")}, VECT_RGBA)};
  ctx.symbols["a"] = gen(1);
  for (const gen& v : values) {
    gen r(0);
    EXPECT_FALSE(in_eval(v, 10, r, &ctx)) << v.type;
    EXPECT_EQ(r.type, _SMALLINT_);
    EXPECT_EQ(gen_eval(v, 10, &ctx).bits, v.bits);
  }
}

TEST_F(Eval, RootofRaisesTheEvalError) {
  const gen r = gen_from_rootof(vecteur{1, 0, 1}, 0);
  EXPECT_EQ(error_text([&] { gen_eval(r, 1, nullptr); }), "Eval Error: Bad Argument Type");
  // So does a tag beyond the known ones.
  const gen unknown(static_cast<short>(25), 0, nullptr);
  EXPECT_EQ(error_text([&] { gen_eval(unknown, 1, nullptr); }), "Eval Error: Bad Argument Type");
}

TEST_F(Eval, AnInterruptionStopsTheEvaluation) {
  interruption_requested = 1;
  EXPECT_EQ(error_text([&] { gen_eval(gen(1), 1, nullptr); }), "Stopped by Ctrl-C");
  EXPECT_EQ(interruption_requested, 0);
  interrupted = 0;
}

// ---------------------------------------------------------------------------
// Vecteurs

TEST_F(Eval, ListsKeepTheirSubtypeAndShareUnchangedElements) {
  const gen a = ident("a"), b = ident("b"), c = ident("c");
  ctx.symbols["c"] = gen(4);
  const gen unchanged = list({a, b}, VECT_VECTOR);
  gen r(0);
  EXPECT_FALSE(in_eval(unchanged, 25, r, &ctx));
  EXPECT_EQ(gen_eval(unchanged, 25, &ctx).ref, unchanged.ref);

  const gen l = list({a, b, c, a}, VECT_MATRIX);
  const gen e = gen_eval(l, 25, &ctx);
  EXPECT_SAME(e, list({a, b, gen(4), a}, VECT_MATRIX));
  EXPECT_EQ(e.vect()[0].ref, a.ref);
}

TEST_F(Eval, SequencesAreSplicedAndSetsKeepOneCopy) {
  const gen a = ident("a"), b = ident("b"), c = ident("c");
  // (a, (b, c)) is the flat sequence (a, b, c).
  EXPECT_SAME(gen_eval(list({a, list({b, c}, VECT_SEQUENCE)}, VECT_SEQUENCE), 25, &ctx),
              list({a, b, c}, VECT_SEQUENCE));
  // A sequence inside a list is spliced too.
  EXPECT_SAME(gen_eval(list({a, list({b, c}, VECT_SEQUENCE)}), 25, &ctx), list({a, b, c}));
  // A list inside a list is not.
  EXPECT_SAME(gen_eval(list({a, list({b, c})}), 25, &ctx), list({a, list({b, c})}));
  // {a, a, b}; and with a = b = 1, {a, b, c} is {1, c}.
  EXPECT_SAME(gen_eval(list({a, a, b}, VECT_SET), 25, &ctx), list({a, b}, VECT_SET));
  ctx.symbols["a"] = gen(1);
  ctx.symbols["b"] = gen(1);
  EXPECT_SAME(gen_eval(list({a, b, c}, VECT_SET), 25, &ctx), list({gen(1), c}, VECT_SET));
  // Spliced elements are filtered as well.
  EXPECT_SAME(gen_eval(list({c, list({a, c, b}, VECT_SEQUENCE)}, VECT_SET), 25, &ctx),
              list({c, gen(1)}, VECT_SET));
  // An empty sequence stays empty.
  EXPECT_SAME(gen_eval(list({}, VECT_SEQUENCE), 25, &ctx), list({}, VECT_SEQUENCE));
}

TEST_F(Eval, CommentNodesAreDropped) {
  const gen a = ident("a");
  ctx.symbols["a"] = gen(2);
  const gen comment = gen_symbolic(fn_comment, gen_from_string("note"));
  EXPECT_SAME(gen_eval(list({comment, a, comment}, VECT_SEQUENCE), 25, &ctx), list({gen(2)}, VECT_SEQUENCE));
  // In a list too, without calling the comment command.
  EXPECT_SAME(gen_eval(list({comment, a, comment}), 25, &ctx), list({gen(2)}));
  EXPECT_SAME(gen_eval(list({a, comment}, VECT_VECTOR), 25, &ctx), list({gen(2)}, VECT_VECTOR));
}

TEST_F(Eval, CommentedBlocks) {
  const gen a = ident("a"), b = ident("b");
  ctx.symbols["a"] = gen(2);
  const gen comment = gen_symbolic(fn_comment, gen_from_string("note"));
  // The ending node has the function value of return as argument.
  const gen end = gen_symbolic(commands().record, gen_from_function_ref(fn_return, 1));
  // comment, a, end: two elements remain, evaluated as a sequence.
  const gen block = list({comment, comment, a, end}, VECT_SEQUENCE);
  EXPECT_SAME(gen_eval(block, 25, &ctx), list({gen(2), gen_from_function_ref(fn_return, 1)}, VECT_SEQUENCE));
  // One remaining element gives its value, none the integer 0.
  EXPECT_SAME(eval_commented_block(vecteur{comment, a}, 25, &ctx), gen(2));
  EXPECT_SAME(eval_commented_block(vecteur{comment, comment}, 25, &ctx), gen(0));
  EXPECT_SAME(eval_commented_block(vecteur{comment, b, a}, 25, &ctx), list({b, gen(2)}, VECT_SEQUENCE));
}

// ---------------------------------------------------------------------------
// Symbolic nodes

TEST_F(Eval, ACommandReceivesItsEvaluatedArgument) {
  const gen a = ident("a"), b = ident("b");
  ctx.symbols["a"] = b;
  ctx.symbols["b"] = gen(5);
  const gen node = gen_symbolic(commands().record, list({a, gen(1)}));
  EXPECT_SAME(gen_eval(node, 25, &ctx), list({gen(5), gen(1)}));
  EXPECT_EQ(seen.prefix, "record ");
  // The argument is evaluated at the node's own level: one substitution.
  EXPECT_SAME(gen_eval(node, 1, &ctx), list({b, gen(1)}));
  // A node whose argument does not change gets the argument itself.
  const gen plain = gen_symbolic(commands().record, list({gen(1)}));
  gen_eval(plain, 25, &ctx);
  EXPECT_EQ(seen.argument.ref, plain.symb().argument.ref);
}

TEST_F(Eval, QuotedCommandsGetTheirArgumentUnevaluated) {
  const gen a = ident("a");
  ctx.symbols["a"] = gen(5);
  const gen arg = list({a});
  EXPECT_EQ(gen_eval(gen_symbolic(commands().quoted_record, arg), 7, &ctx).ref, arg.ref);
  EXPECT_EQ(seen.prefix, "qrecord ");
  // The evaluation level in force during the call is the node's level...
  EXPECT_EQ(seen.level, 7);
  // ... and the setting comes back afterwards, also after an error.
  EXPECT_EQ(eval_context_eval_level(&ctx), 25);
  EXPECT_EQ(error_text([&] { gen_eval(gen_symbolic(commands().quoted_fail, a), 9, &ctx); }),
            "qfailing Bad Argument Value");
  EXPECT_EQ(seen.level, 9);
  EXPECT_SAME(seen.argument, a);
  EXPECT_EQ(eval_context_eval_level(&ctx), 25);
}

TEST_F(Eval, QuotedCommandsReadAHashArgumentAsText) {
  // A blank text reads as undef.
  const gen hash = gen_symbolic(fn_hash, gen_from_string("  "));
  gen_eval(gen_symbolic(commands().quoted_record, hash), 25, &ctx);
  EXPECT_EQ(seen.argument.ref, symbol_undef.ref);
  // Any other text is parsed: the command receives x+1, not the text.
  const gen text = gen_symbolic(fn_hash, gen_from_string("x+1"));
  gen_eval(gen_symbolic(commands().quoted_record, text), 25, &ctx);
  EXPECT_TRUE(gen_equal(seen.argument, gen_symbolic2(fn_plus, ident("x"), gen(1))));
}

TEST_F(Eval, HandlerErrorsCarryTheCommandName) {
  const gen node = gen_symbolic(commands().fail, gen(1));
  EXPECT_EQ(error_text([&] { gen_eval(node, 25, &ctx); }), "failing Bad Argument Value");
  EXPECT_EQ(error_text([&] { gen_eval(node, 25, nullptr); }), "failing Bad Argument Value");
  // Afterwards, outside any command, errors have no prefix.
  EXPECT_EQ(error_text([&] { raise_bad_argument_value(&ctx); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { raise_bad_argument_value(nullptr); }), "Bad Argument Value");
  // An error in the argument carries the name of the innermost command.
  const gen nested = gen_symbolic(commands().record, list({gen(1), node}));
  EXPECT_EQ(error_text([&] { gen_eval(nested, 25, &ctx); }), "failing Bad Argument Value");
}

TEST_F(Eval, NestedCommandsRestoreTheOuterName) {
  // outer evaluates record(2) itself, then looks at its own prefix.
  const gen node = gen_symbolic(commands().outer, gen_symbolic(commands().record, gen(2)));
  EXPECT_SAME(gen_eval(node, 25, &ctx), gen(2));
  EXPECT_EQ(seen.calls, 2);
  EXPECT_EQ(seen.prefix, "outer ");
  // After a caught error inside, the outer name is on top again.
  const gen failing = gen_symbolic(commands().outer, gen_symbolic(commands().fail, gen(2)));
  EXPECT_EQ(error_text([&] { gen_eval(failing, 25, &ctx); }), "failing Bad Argument Value");
}

TEST_F(Eval, NodeAtLevelZeroLeavesTheStackAlone) {
  const gen node = gen_symbolic(commands().fail, gen(1));
  auto& stack = eval_context_function_name_stack(&ctx);
  const std::string marker = "marker";
  stack.push_back(&marker);
  EXPECT_SAME(symbolic_node_eval(node.symb(), 0, &ctx), node);
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_EQ(error_text([&] { symbolic_node_eval(node.symb(), 1, &ctx); }), "failing Bad Argument Value");
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack.back(), &marker);
  stack.clear();
}

TEST_F(Eval, SpreadsheetFormulaNodesAreLeftAlone) {
  gen node = gen_symbolic(commands().fail, gen(1));
  node.subtype = SYMB_SPREADSHEET_CELL;
  gen r(0);
  EXPECT_FALSE(in_eval(node, 25, r, &ctx));
  EXPECT_EQ(gen_eval(node, 25, &ctx).ref, node.ref);
  EXPECT_EQ(seen.calls, 0);
}

TEST_F(Eval, NegatedInfinityIsMinusInfinity) {
  const gen node = gen_symbolic(fn_minus, symbol_infinity);
  EXPECT_EQ(gen_eval(node, 25, &ctx).ref, minus_infinity.ref);
  EXPECT_EQ(gen_eval(node, 25, nullptr).ref, minus_infinity.ref);
}

TEST_F(Eval, ApproximateNodeEvaluationOfQuotedCommandsAndInfinity) {
  const gen a = ident("a");
  ctx.symbols["a"] = gen(5);
  const gen quoted = gen_symbolic(commands().quoted_record, a);
  EXPECT_SAME(symbolic_node_evalf(quoted.symb(), 25, &ctx), a);
  EXPECT_EQ(seen.prefix, "qrecord ");
  EXPECT_EQ(error_text([&] { symbolic_node_evalf(gen_symbolic(commands().quoted_fail, a).symb(), 25, &ctx); }),
            "qfailing Bad Argument Value");
  EXPECT_EQ(symbolic_node_evalf(gen_symbolic(fn_minus, symbol_infinity).symb(), 25, &ctx).ref, minus_infinity.ref);
  const gen failing = gen_symbolic(commands().fail, a);
  EXPECT_SAME(symbolic_node_evalf(failing.symb(), 0, &ctx), failing);
}

TEST_F(Eval, AnErrorInAnAssignedValueSwitchesPointNamingBackOn) {
  const gen node = gen_symbolic2(fn_sto, gen_symbolic(commands().fail, gen(1)), ident("A"));
  ASSERT_TRUE(eval_context_settings(&ctx).auto_name_points);
  EXPECT_EQ(error_text([&] { gen_eval(node, 25, &ctx); }), "failing Bad Argument Value");
  EXPECT_TRUE(eval_context_settings(&ctx).auto_name_points);
}

// ---------------------------------------------------------------------------
// Function values

TEST_F(Eval, FunctionValues) {
  // With one argument a function value is itself.
  const gen one = gen_from_function_ref(commands().record, 1);
  gen r(0);
  EXPECT_FALSE(in_eval(one, 25, r, &ctx));
  // With none it is called on an empty sequence.
  const gen none = gen_from_function_ref(commands().record, 0);
  EXPECT_SAME(gen_eval(none, 25, &ctx), list({}, VECT_SEQUENCE));
  EXPECT_EQ(seen.calls, 1);
}

TEST_F(Eval, InRpnModeAFunctionValueTakesItsArgumentsFromTheStack) {
  const gen inc = gen_from_function_ref(commands().inc, 1);
  rpn_mode = true;
  ctx.output_history = vecteur{gen(1), gen(10)};
  ctx.input_history = vecteur{gen(1), gen(10)};
  gen r(0);
  const bool changed = in_eval(inc, 25, r, &ctx);
  // An empty stack leaves the function value alone.
  ctx.output_history.clear();
  ctx.input_history.clear();
  const gen unchanged = gen_eval(inc, 25, &ctx);
  rpn_mode = false;
  EXPECT_TRUE(changed);
  EXPECT_SAME(r, gen(11));
  EXPECT_EQ(unchanged.ref, inc.ref);
}

// A user number type whose evaluation gives its stored number.
class boxed_number : public gen_user {
 public:
  int n;
  explicit boxed_number(int v) : n(v) {}
  gen_user* clone() const override { return new boxed_number(*this); }
  gen eval(int level, const eval_context*) const override { return gen(n + 1000 * level); }
  gen call(const gen& arg, const eval_context*) const override { return gen(n + arg.val); }
};

TEST_F(Eval, UserTypesEvaluateAndApplyThemselves) {
  const gen box = gen_from_gen_user(boxed_number(7));
  EXPECT_SAME(gen_eval(box, 2, &ctx), gen(2007));
  EXPECT_SAME(gen_apply(box, gen(3), &ctx), gen(10));
}

// Sums, products and powers are called without their name on the stack.
TEST_F(Eval, SumProductAndPowerNodesSkipTheNameStack) {
  const gen a = ident("a");
  ctx.symbols["a"] = gen(4);
  function_ref* operators[] = {&fn_plus, &fn_times, &fn_pow};
  for (function_ref* op : operators) {
    const function_ref saved = *op;
    *op = commands().record;  // the node's operator is now the fast-path one
    seen = observation();
    const gen result = gen_eval(gen_symbolic2(*op, a, gen(1)), 25, &ctx);
    *op = saved;
    EXPECT_SAME(result, list({gen(4), gen(1)}));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.prefix, "");
  }
}

// ---------------------------------------------------------------------------
// Application

TEST_F(Eval, ApplyingConstantsAndLists) {
  const gen x = ident("x");
  EXPECT_SAME(gen_apply(gen(5), x, &ctx), gen(5));
  EXPECT_SAME(gen_apply(gen(2.5), x, &ctx), gen(2.5));
  const gen text = gen_from_string("t");
  EXPECT_EQ(gen_apply(text, x, &ctx).ref, text.ref);
  // [inc, twice](3) is [4, 6], with the list's subtype.
  const gen fs = list({gen_from_function_ref(commands().inc, 1), gen_from_function_ref(commands().twice, 1)},
                      VECT_VECTOR);
  EXPECT_SAME(gen_apply(fs, gen(3), &ctx), list({gen(4), gen(6)}, VECT_VECTOR));
  // A type tag applied to a sequence lists its elements.
  gen type_tag(static_cast<int>(_VECT));
  type_tag.subtype = SMALLINT_TYPE_TAG;
  EXPECT_SAME(gen_apply(type_tag, list({gen(1), gen(2)}, VECT_SEQUENCE), &ctx), list({gen(1), gen(2)}));
}

TEST_F(Eval, ApplyingFunctionValues) {
  const gen inc = gen_from_function_ref(commands().inc, 1);
  EXPECT_SAME(gen_apply(inc, gen(3), &ctx), gen(4));
  // A one-element sequence is unwrapped.
  EXPECT_SAME(gen_apply(inc, list({gen(3)}, VECT_SEQUENCE), &ctx), gen(4));
  const gen rec = gen_from_function_ref(commands().record, 1);
  gen_apply(rec, list({gen(3), gen(4)}, VECT_SEQUENCE), &ctx);
  EXPECT_SAME(seen.argument, list({gen(3), gen(4)}, VECT_SEQUENCE));
}

TEST_F(Eval, ApplyingUnknownFunctions) {
  const gen u = ident("u");
  // u(2.0) is u(2).
  EXPECT_SAME(gen_apply(u, gen(2.0), &ctx), gen_symbolic2(fn_of, u, gen(2)));
  // A double too large for an integer stays a double.
  EXPECT_SAME(gen_apply(u, gen(1e30), &ctx), gen_symbolic2(fn_of, u, gen(1e30)));
  // A one-element sequence of arguments is unwrapped.
  EXPECT_SAME(gen_apply(u, list({gen(1)}, VECT_SEQUENCE), &ctx), gen_symbolic2(fn_of, u, gen(1)));
  // undef or infinity anywhere in the arguments gives undef.
  EXPECT_EQ(gen_apply(u, symbol_infinity, &ctx).ref, symbol_undef.ref);
  EXPECT_EQ(gen_apply(u, list({gen(1), list({minus_infinity})}), &ctx).ref, symbol_undef.ref);
  EXPECT_EQ(gen_apply(u, list({symbol_undef}, VECT_SEQUENCE), &ctx).ref, symbol_undef.ref);
}

TEST_F(Eval, ApplyingCompositions) {
  const gen inc = gen_from_function_ref(commands().inc, 1);
  const gen twice = gen_from_function_ref(commands().twice, 1);
  // (inc@twice)(3): twice first.
  EXPECT_SAME(gen_apply(gen_symbolic2(fn_compose, inc, twice), gen(3), &ctx), gen(7));
  EXPECT_SAME(gen_apply(gen_symbolic(fn_compose, inc), gen(3), &ctx), gen(4));
  // inc@@k.
  const struct {
    int k;
    int expected;
  } powers[] = {{0, 3}, {1, 4}, {3, 6}};
  for (const auto& p : powers)
    EXPECT_SAME(gen_apply(gen_symbolic2(fn_compose_power, inc, gen(p.k)), gen(3), &ctx), gen(p.expected)) << p.k;
  EXPECT_EQ(error_text([&] { gen_apply(gen_symbolic2(fn_compose_power, inc, gen(-1)), gen(3), &ctx); }),
            "Bad Argument Value");
  // An unknown count keeps the repeated composition applied.
  const gen n = ident("n");
  const gen symbolic_power = gen_symbolic2(fn_compose_power, inc, n);
  EXPECT_SAME(gen_apply(symbolic_power, gen(3), &ctx), gen_symbolic2(fn_of, symbolic_power, gen(3)));
}

TEST_F(Eval, ApplyingOperatorNodesDistributesTheArguments) {
  const gen inc = gen_from_function_ref(commands().inc, 1);
  const gen twice = gen_from_function_ref(commands().twice, 1);
  // record(inc, twice)(3) is record([4, 6]).
  gen_apply(gen_symbolic2(commands().record, inc, twice), gen(3), &ctx);
  EXPECT_SAME(seen.argument, list({gen(4), gen(6)}));
  // record(inc)(3) is record(4).
  gen_apply(gen_symbolic(commands().record, inc), gen(3), &ctx);
  EXPECT_SAME(seen.argument, gen(4));
  // record([0])(3) is record(3).
  gen_apply(gen_symbolic(commands().record, list({gen(0)})), gen(3), &ctx);
  EXPECT_SAME(seen.argument, gen(3));
  // of, at: the node of(f, args).
  const gen u = ident("u");
  const gen of_node = gen_symbolic2(fn_of, u, gen(1));
  EXPECT_SAME(gen_apply(of_node, gen(2), &ctx), gen_symbolic2(fn_of, of_node, gen(2)));
}

TEST_F(Eval, ApplyingAPariNodeAppendsTheArguments) {
  const gen node = gen_symbolic2(commands().pari, gen(1), gen(2));
  gen_apply(node, list({gen(3), gen(4)}, VECT_SEQUENCE), &ctx);
  EXPECT_SAME(seen.argument, list({gen(1), gen(2), gen(3), gen(4)}, VECT_SEQUENCE));
  gen_apply(node, list({gen(3), gen(4)}), &ctx);
  EXPECT_SAME(seen.argument, list({gen(1), gen(2), list({gen(3), gen(4)})}, VECT_SEQUENCE));
  gen_apply(gen_symbolic(commands().pari, gen(1)), gen(5), &ctx);
  EXPECT_SAME(seen.argument, list({gen(1), gen(5)}, VECT_SEQUENCE));
}

TEST_F(Eval, ApplyingAProgramNeedsAnArgumentList) {
  EXPECT_EQ(error_text([&] { gen_apply(gen_symbolic(fn_program, gen(1)), gen(3), &ctx); }), "Bad Argument Value");
}

TEST(EvalTests, InfOrUndefAtAnyDepth) {
  const struct {
    gen g;
    bool expected;
  } cases[] = {
      {symbol_undef, true},
      {symbol_infinity, true},
      {minus_infinity, true},
      {plus_infinity, true},
      {gen(1), false},
      {gen_from_identifier(identifier_from_string("v")), false},
      {gen_from_vecteur(vecteur{gen(1), gen_from_vecteur(vecteur{gen(2), minus_infinity})}), true},
      {gen_from_vecteur(vecteur{gen(1), gen(2)}), false},
      {gen_from_vecteur(vecteur{}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(gen_has_inf_or_undef(c.g), c.expected);
}

}  // namespace
}  // namespace zarn
