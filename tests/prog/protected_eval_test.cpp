// Protected evaluation: every failure of one input becomes that input's
// result as a string, the function-name stack is repaired, nothing else is
// rolled back, and the approx_mode setting chooses between exact and
// approximate evaluation.
#include "prog/protected_eval.h"

#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "arith/eval.h"
#include "arith/evalf.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "arith/fraction_pair.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// ---------------------------------------------------------------------------
// Test commands

int inner_calls = 0;

gen cmd_fail(const gen&, const eval_context* ctx) { raise_bad_argument_value(ctx); }
gen cmd_alloc(const gen&, const eval_context*) { throw std::bad_alloc(); }
gen cmd_logic(const gen&, const eval_context*) { throw std::logic_error("broken invariant"); }
gen cmd_range(const gen&, const eval_context*) { return gen(static_cast<int>(std::vector<int>().at(3))); }
gen cmd_length(const gen&, const eval_context*) { return gen(static_cast<int>(std::vector<gen>(~std::size_t{0}).size())); }
gen cmd_overflow(const gen&, const eval_context*) { throw std::overflow_error("library text"); }
gen cmd_throw_int(const gen&, const eval_context*) { throw 42; }
gen cmd_quoting(const gen&, const eval_context*) { throw std::runtime_error("\"quoted\" text "); }
// Changes a setting and a symbol, then fails.
gen cmd_set_then_fail(const gen&, const eval_context* ctx) {
  eval_context_decimal_digits(ctx) = 5;
  if (ctx) const_cast<eval_context*>(ctx)->symbols["assigned"] = gen(7);
  raise_bad_argument_type(ctx);
}
// A value whose evaluation leaves two entries on the name stack and then
// fails, as a careless evaluation outside any command would: nothing but
// protected evaluation takes them off again.
const std::string stale_name = "stale";
class stale_name_user : public gen_user {
 public:
  gen_user* clone() const override { return new stale_name_user(); }
  gen eval(int, const eval_context* ctx) const override {
    eval_context_function_name_stack(ctx).push_back(&stale_name);
    eval_context_function_name_stack(ctx).push_back(&stale_name);
    raise_invalid_dimension(ctx);
  }
};
// Quoted: evaluates the node it receives one level down.
gen cmd_outer(const gen& arg, const eval_context* ctx) {
  ++inner_calls;
  return gen_eval(arg, 1, ctx);
}

struct test_commands {
  unary_function_eval fail_object{cmd_fail, "pe_fail"};
  unary_function_eval alloc_object{cmd_alloc, "pe_alloc"};
  unary_function_eval logic_object{cmd_logic, "pe_logic"};
  unary_function_eval range_object{cmd_range, "pe_range"};
  unary_function_eval length_object{cmd_length, "pe_length"};
  unary_function_eval overflow_object{cmd_overflow, "pe_overflow"};
  unary_function_eval throw_int_object{cmd_throw_int, "pe_throw_int"};
  unary_function_eval set_then_fail_object{cmd_set_then_fail, "pe_set_then_fail"};
  unary_function_eval outer_object{cmd_outer, "pe_outer"};
  unary_function_eval quoting_object{cmd_quoting, "pe_quoting"};
  function_ref fail, alloc, logic, range, length, overflow, throw_int, set_then_fail, outer, quoting;

  test_commands() {
    fail = function_ref_register(&fail_object, 0, 0);
    alloc = function_ref_register(&alloc_object, 0, 0);
    logic = function_ref_register(&logic_object, 0, 0);
    range = function_ref_register(&range_object, 0, 0);
    length = function_ref_register(&length_object, 0, 0);
    overflow = function_ref_register(&overflow_object, 0, 0);
    throw_int = function_ref_register(&throw_int_object, 0, 0);
    set_then_fail = function_ref_register(&set_then_fail_object, 0, 0);
    outer = function_ref_register(&outer_object, 1, 0);
    quoting = function_ref_register(&quoting_object, 0, 0);
  }
};

const test_commands& commands() {
  static const test_commands c;
  return c;
}

gen ident(const std::string& name) { return gen_from_identifier(identifier_from_string(name)); }

// The text of a _STRING result, or a marker for any other value.
std::string text_of(const gen& g) { return g.type == _STRING ? g.str() : "<not a string>"; }

// Every test starts and ends with empty name stacks and the process-wide
// approx_mode and digits as it found them.
class ProtectedEval : public ::testing::Test {
 protected:
  void SetUp() override {
    commands();
    inner_calls = 0;
    saved_approx_ = eval_context_approx_mode(nullptr);
    saved_digits_ = eval_context_decimal_digits(nullptr);
  }
  void TearDown() override {
    EXPECT_TRUE(eval_context_function_name_stack(nullptr).empty());
    EXPECT_TRUE(eval_context_function_name_stack(&ctx).empty());
    eval_context_approx_mode(nullptr) = saved_approx_;
    eval_context_decimal_digits(nullptr) = saved_digits_;
  }
  eval_context ctx;

 private:
  bool saved_approx_ = false;
  int saved_digits_ = 12;
};

// ---------------------------------------------------------------------------
// Failures become string results

TEST_F(ProtectedEval, EveryKindOfFailureBecomesAStringResult) {
  const test_commands& c = commands();
  struct failure_case {
    function_ref command;
    const char* text;
  };
  const failure_case cases[] = {
      {c.fail, "pe_fail Bad Argument Value"},  // engine error, with the command's prefix
      {c.alloc, "Out of memory"},  // memory exhausted: the engine's own text
      // What the standard library raises shows no text of its own: the
      // command's bad argument, or memory for a size past a container's.
      {c.logic, "pe_logic Bad Argument Value"},
      {c.range, "pe_range Bad Argument Value"},
      {c.overflow, "pe_overflow Bad Argument Value"},
      {c.length, "Out of memory"},
      {c.throw_int, "Unknown error during evaluation"},
  };
  const eval_context* const contexts[] = {nullptr, &ctx};
  for (const eval_context* context : contexts) {
    for (const failure_case& fc : cases) {
      gen result;
      ASSERT_NO_THROW(result = protected_eval(gen_symbolic(fc.command, gen(1)), 25, context));
      EXPECT_EQ(text_of(result), fc.text);
      EXPECT_TRUE(eval_context_function_name_stack(context).empty()) << fc.text;
    }
  }
}

TEST_F(ProtectedEval, TheMessageIsKeptExactlyAsRaised) {
  // A message with quotes keeps them: nothing is stripped or added.
  EXPECT_EQ(text_of(protected_eval(gen_symbolic(commands().quoting, gen(0)), 25, nullptr)), "\"quoted\" text ");
}

TEST_F(ProtectedEval, AnErrorInsideANestedCommandCarriesTheInnermostName) {
  const test_commands& c = commands();
  const gen nested = gen_symbolic(c.outer, gen_symbolic(c.outer, gen_symbolic(c.fail, gen(1))));
  EXPECT_EQ(text_of(protected_eval(nested, 25, nullptr)), "pe_fail Bad Argument Value");
  EXPECT_EQ(inner_calls, 2);
  EXPECT_TRUE(eval_context_function_name_stack(nullptr).empty());
  // A later error at top level has no stale prefix.
  EXPECT_EQ(error_prefix_current_command(nullptr), "");
}

TEST_F(ProtectedEval, StaleNamesLeftOnTheStackAreCutBackToTheEntryLength) {
  const test_commands& c = commands();
  const gen stale = gen_from_gen_user(stale_name_user());
  // The error was raised with the stale entry on top.
  EXPECT_EQ(text_of(protected_eval(stale, 25, &ctx)), "stale Invalid dimension");
  EXPECT_TRUE(eval_context_function_name_stack(&ctx).empty());

  // Entries that were there before the call are kept.
  const std::string caller = "caller";
  std::vector<const std::string*>& names = eval_context_function_name_stack(nullptr);
  names.push_back(&caller);
  EXPECT_EQ(text_of(protected_eval(stale, 25, nullptr)), "stale Invalid dimension");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], &caller);
  EXPECT_EQ(text_of(protected_eval(gen_symbolic(c.fail, gen(1)), 25, nullptr)), "pe_fail Bad Argument Value");
  ASSERT_EQ(names.size(), 1u);
  names.clear();
}

TEST_F(ProtectedEval, NothingElseIsRolledBack) {
  const gen input = gen_symbolic(commands().set_then_fail, gen(1));
  EXPECT_EQ(text_of(protected_eval(input, 25, &ctx)), "pe_set_then_fail Bad Argument Type");
  EXPECT_EQ(eval_context_decimal_digits(&ctx), 5);
  ASSERT_EQ(ctx.symbols.count("assigned"), 1u);
  EXPECT_EQ(ctx.symbols["assigned"].val, 7);
  // The histories are the caller's business.
  EXPECT_TRUE(eval_context_input_history(&ctx)->empty());
  EXPECT_TRUE(eval_context_output_history(&ctx)->empty());

  EXPECT_EQ(text_of(protected_eval(input, 25, nullptr)), "pe_set_then_fail Bad Argument Type");
  EXPECT_EQ(eval_context_decimal_digits(nullptr), 5);
}

TEST_F(ProtectedEval, AnInterruptionBecomesItsMessageEvenAtLevelZero) {
  ctrl_c_flag = 1;
  EXPECT_EQ(text_of(protected_eval(gen(3), 0, nullptr)), "Stopped by Ctrl-C");
  EXPECT_EQ(ctrl_c_flag, 0);
  interrupted_flag = 0;
}

// A variable whose value holds it twice doubles at each evaluation level:
// the interruption must reach the element loop of list evaluation.
TEST_F(ProtectedEval, AnInterruptionStopsAListThatGrowsThroughItself) {
  const gen s = ident("pe_s");
  ctx.symbols["pe_s"] = gen_from_vecteur(vecteur{s, s}, VECT_SEQUENCE);
  std::thread interrupter([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ctrl_c_flag = 1;
  });
  const gen result = protected_eval(s, 25, &ctx);
  interrupter.join();
  EXPECT_EQ(text_of(result), "Stopped by Ctrl-C");
  ctrl_c_flag = 0;
  interrupted_flag = 0;
  ctx.symbols.erase("pe_s");
}

// ---------------------------------------------------------------------------
// Successful evaluations

TEST_F(ProtectedEval, LevelsAreHandedToTheEvaluator) {
  const gen a = ident("pe_a"), b = ident("pe_b");
  ctx.symbols["pe_a"] = b;
  ctx.symbols["pe_b"] = gen(4);
  // Level 0 gives the input itself.
  const gen zero = protected_eval(a, 0, &ctx);
  EXPECT_EQ(zero.type, _IDNT);
  EXPECT_EQ(zero.ref, a.ref);
  EXPECT_EQ(protected_eval(a, 1, &ctx).ref, b.ref);
  EXPECT_EQ(protected_eval(a, 2, &ctx).val, 4);
  // Without a level: the context's eval_level setting.
  eval_context_eval_level(&ctx) = 1;
  EXPECT_EQ(protected_eval(a, &ctx).ref, b.ref);
  eval_context_eval_level(&ctx) = 25;
  EXPECT_EQ(protected_eval(a, &ctx).val, 4);
  EXPECT_EQ(eval_at_context_level(a, &ctx).val, 4);
}

// What a direct call gives: its value, or the text of the engine error it
// raises.
template <class F>
gen value_or_message(F&& f) {
  try {
    return f();
  } catch (const std::runtime_error& e) {
    return gen_from_string(e.what(), false);
  }
}

// The same approximate value (double or long float printed alike), or the
// same message.
bool same_result(const gen& a, const gen& b) {
  if (a.type != b.type) return false;
  if (a.type == _STRING) return a.str() == b.str();
  if (a.type == _DOUBLE_) return a.dbl == b.dbl;
  return a.type != _FRAC;
}

bool is_one_half(const gen& g) {
  return g.type == _FRAC && g.frac().num.type == _SMALLINT_ && g.frac().num.val == 1 &&
         g.frac().den.type == _SMALLINT_ && g.frac().den.val == 2;
}

TEST_F(ProtectedEval, ApproxModeChoosesApproximateEvaluation) {
  const gen half = gen_from_fraction(fraction(gen(1), gen(2)));
  const eval_context* const contexts[] = {nullptr, &ctx};
  for (const eval_context* context : contexts) {
    eval_context_approx_mode(context) = false;
    EXPECT_TRUE(is_one_half(protected_eval(half, 25, context)));

    eval_context_approx_mode(context) = true;
    const gen approx = protected_eval(half, 25, context);
    EXPECT_FALSE(is_one_half(approx));
    // Whatever the approximate evaluation gives (or the message it raises).
    EXPECT_TRUE(same_result(approx, value_or_message([&] { return gen_evalf(half, 25, context); })));
    eval_context_approx_mode(context) = false;
  }
  // A context's own setting does not leak into the process-wide one.
  eval_context_approx_mode(&ctx) = true;
  EXPECT_TRUE(is_one_half(protected_eval(half, 25, nullptr)));
  eval_context_approx_mode(&ctx) = false;
}

TEST_F(ProtectedEval, ProgramBodyLevel) {
  struct level_case {
    int program_eval_level, eval_level, expected;
  };
  const level_case cases[] = {{1, 25, 1}, {3, 25, 3}, {0, 25, 25}, {0, 0, 1}, {0, -4, 1}};
  for (const level_case& lc : cases) {
    eval_context_set_program_eval_level(lc.program_eval_level, &ctx);
    eval_context_set_eval_level(lc.eval_level, &ctx);
    EXPECT_EQ(program_body_eval_level(&ctx), lc.expected) << lc.program_eval_level << " " << lc.eval_level;
  }
  EXPECT_EQ(program_body_eval_level(nullptr), 1);
}

}  // namespace
}  // namespace zarn
