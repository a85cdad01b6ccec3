// The stack guard: values nested deeper than the stack could follow, and
// recursions that would overflow it, answer with the recursion error at
// every entry point a user reaches (printing, equality, the order,
// evaluation, substitution, arithmetic); the engine goes on afterwards, and
// values nested however deep are released without overflowing the stack.
#include "session/stack_guard.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "arith/add.h"
#include "arith/equal.h"
#include "arith/evalf.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/order.h"
#include "arith/parts.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "normal/normal.h"
#include "prog/protected_eval.h"
#include "prog/settings_commands.h"
#include "session/archive.h"
#include "session/context.h"
#include "session/server_loop.h"
#include "values/construct.h"
#include "test_util.h"

namespace zarn {
namespace {

const std::string too_deep = "Recursion too deep Error: Bad Argument Value";

// Most tests let the guard fire within a small budget of stack (see
// stack_budget_scope): unwinding the whole stack takes long.
constexpr std::size_t test_budget = std::size_t{256} << 10;

// A depth no stack below the floor can follow: even at 32 bytes a level a
// recursion over it needs more than the whole room left.
std::size_t overflowing_depth() { return stack_guard_remaining() / 32 + 1000; }

gen nested_lists(std::size_t depth) {
  gen g = parse("x");
  for (std::size_t i = 0; i < depth; ++i) g = gen_from_vecteur(vecteur{g});
  return g;
}

// 1+(1+(...(1+x))), built as nodes without being simplified.
gen nested_sums(std::size_t depth) {
  gen g = parse("x");
  for (std::size_t i = 0; i < depth; ++i) g = gen_symbolic(fn_plus, gen_from_vecteur(vecteur{gen(1), g}));
  return g;
}

struct entry_point {
  const char* name;
  std::function<void(const gen& deep, const gen& twin)> run;
};

// The entry points that follow a value to its leaves. twin is built apart
// from deep with the same shape, so that no shared payload cuts a
// comparison short.
const std::vector<entry_point>& entry_points() {
  static const std::vector<entry_point> points = {
      {"print", [](const gen& deep, const gen&) { gen_print(deep, nullptr); }},
      {"equal", [](const gen& deep, const gen& twin) { gen_equal(deep, twin); }},
      {"order", [](const gen& deep, const gen& twin) { gen_order_less(deep, twin); }},
      {"eval", [](const gen& deep, const gen&) { gen_eval(deep, 25, nullptr); }},
      {"evalf", [](const gen& deep, const gen&) { gen_evalf(deep, 1, nullptr); }},
      {"subst", [](const gen& deep, const gen&) { subst(deep, parse("x"), gen(2), false, nullptr); }},
      {"variables", [](const gen& deep, const gen&) { lvar_list(deep); }},
      {"normal", [](const gen& deep, const gen&) { cmd_normal(deep, nullptr); }},
      {"derivative", [](const gen& deep, const gen&) { derive_wrt(deep, parse("x"), nullptr); }},
      {"real part", [](const gen& deep, const gen&) { gen_re(deep, nullptr); }},
      {"archive", [](const gen& deep, const gen&) {
         std::ostringstream out;
         archive_write_gen(out, deep, nullptr);
       }},
  };
  return points;
}

TEST(StackGuard, DeepValuesAnswerWithTheErrorAtEveryEntryPoint) {
  const std::size_t names_before = eval_context_function_name_stack(nullptr).size();
  {
    const stack_budget_scope budget(test_budget);
    const std::size_t depth = overflowing_depth();
    const gen lists = nested_lists(depth), list_twin = nested_lists(depth);
    const gen sums = nested_sums(depth), sum_twin = nested_sums(depth);
    for (const entry_point& p : entry_points()) {
      EXPECT_EQ(error_text([&] { p.run(lists, list_twin); }), too_deep) << "lists, " << p.name;
      EXPECT_EQ(error_text([&] { p.run(sums, sum_twin); }), too_deep) << "sums, " << p.name;
    }
    // The arithmetic of lists goes element by element, as deep as they go.
    EXPECT_EQ(error_text([&] { gen_neg(lists); }), too_deep);
    EXPECT_EQ(error_text([&] { gen_add(lists, list_twin); }), too_deep);
    EXPECT_EQ(error_text([&] { gen_mul(lists, gen(2)); }), too_deep);
    EXPECT_EQ(error_text([&] { gen_mul(gen(2), lists); }), too_deep);
    // The engine goes on, even with the budget still small: the same entry
    // points on small values, and the function-name stack as it was.
    EXPECT_EQ(eval_text("[1,2]*3"), "[3,6]");
    EXPECT_TRUE(gen_equal(nested_lists(100), nested_lists(100)));
    EXPECT_EQ(text(subst(nested_lists(3), parse("x"), gen(0), true, nullptr)), "[[[0]]]");
    EXPECT_EQ(eval_context_function_name_stack(nullptr).size(), names_before);
  }
}

// The real floor, on the thread that started the engine: a value nested
// deeper than the whole stack can follow.
TEST(StackGuard, WholeStackOfTheMainThread) {
  const gen deep = nested_lists(overflowing_depth());
  EXPECT_EQ(error_text([&] { gen_print(deep, nullptr); }), too_deep);
  EXPECT_EQ(text(nested_lists(3)), "[[[x]]]");
}

// A user program calling itself deeper than the stack allows (the program
// recursion limit raised far beyond it) stops with the error; its local
// bindings are released and the program runs again afterwards.
TEST(StackGuard, ProgramRecursionBeyondTheStack) {
  const int saved_limit = max_recursion_level;
  max_recursion_level = 100000000;
  eval_context ctx;
  const auto run = [&](const std::string& input) {
    return gen_print(protected_eval(parse(input, &ctx), &ctx), &ctx);
  };
  run("f(n):={if (n==0) {return 0;}; return 1+f(n-1);}");
  {
    const stack_budget_scope budget(4 * test_budget);
    EXPECT_EQ(run("f(20)"), "20");
    EXPECT_EQ(run("f(100000000)"), "\"" + too_deep + "\"");
    EXPECT_EQ(run("f(10)"), "10");
    EXPECT_EQ(run("n"), "n");
  }
  max_recursion_level = saved_limit;
}

// The front end's door: a deep input answers with the error as its result
// (its printed input too), and the next input is evaluated as usual.
TEST(StackGuard, FrontEndAnswersAndGoesOn) {
  const stack_budget_scope budget(test_budget);
  const gen deep = nested_lists(overflowing_depth());
  const evaluated_input record = evaluate_front_end_input(deep);
  EXPECT_EQ(record.printed_result, "\"" + too_deep + "\"");
  EXPECT_EQ(record.printed_input, "\"" + too_deep + "\"");
  EXPECT_EQ(evaluate_front_end_input(parse("1+2")).printed_result, "3");
}

// Releasing a value nested far deeper than the stack could recurse (at 32
// bytes a level it would need more than the stack's limit), also one whose
// inner part is still held elsewhere: freed down to that part, the part
// itself later.
TEST(StackGuard, DeepValuesAreReleasedWithoutRecursion) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
  const std::size_t stack = limit.rlim_cur == RLIM_INFINITY ? std::size_t{8} << 20 : limit.rlim_cur;
  const std::size_t depth = std::min<std::size_t>(stack / 32, std::size_t{1} << 21);
  gen inner;
  {
    gen g = parse("x");
    for (std::size_t i = 0; i < depth; ++i) {
      g = gen_from_vecteur(vecteur{g});
      if (i == 100) inner = g;
    }
    gen sums = nested_sums(depth / 2);
  }
  EXPECT_EQ(inner.ref_count(), 1);
  EXPECT_EQ(text(inner).size(), 2u * 101 + 1);
}

// The floor of the thread that started the engine lies below the caller,
// within the stack's limit. A thread that was never set up is never
// stopped; once set up, the guard protects it too.
TEST(StackGuard, FloorPerThread) {
  const std::size_t remaining = stack_guard_remaining();
  EXPECT_GT(remaining, 0u);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
  if (limit.rlim_cur != RLIM_INFINITY) {
    EXPECT_LT(remaining, limit.rlim_cur);
  }

  const gen moderate = nested_lists(200);
  std::size_t before_set_up = 1, after_set_up = 0;
  std::string moderate_text, deep_error;
  std::thread worker([&] {
    before_set_up = stack_guard_remaining();
    moderate_text = gen_print(moderate, nullptr);
    stack_guard_set_up_thread();
    after_set_up = stack_guard_remaining();
    const stack_budget_scope budget(test_budget);
    const gen deep = nested_lists(overflowing_depth());
    deep_error = error_text([&] { gen_print(deep, nullptr); });
  });
  worker.join();
  EXPECT_EQ(before_set_up, 0u);
  EXPECT_GT(after_set_up, test_budget);
  EXPECT_EQ(moderate_text.size(), 401u);
  EXPECT_EQ(deep_error, too_deep);
}

}  // namespace
}  // namespace zarn
