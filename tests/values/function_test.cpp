// Function objects: calls of the run-time classes, names, clones, hooks,
// derivative descriptors and the infix printers.
#include "values/function.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "elementary/operators.h"
#include "values/construct.h"
#include "values/vecteur.h"
#include "test_util.h"

namespace zarn {
namespace {

// Handlers on immediate integers whose composition order is visible:
// increment then double gives 8 from 3, double then increment gives 7.
gen increment(const gen& g) { return gen(g.val + 1); }
// Takes the context parameter that unary_function_eval handlers need, whereas increment has the
// one-argument form used by unary_function_unary. The tests mix the two forms in one container.
gen twice(const gen& g, const eval_context*) { return gen(g.val * 2); }

// A global because handlers are plain functions that cannot carry state. Tests set it to null
// before each call, so a value left by an earlier call cannot pass for a new one.
const eval_context* last_ctx = nullptr;
gen record_context(const gen& g, const eval_context* ctx) {
  last_ctx = ctx;
  return g;
}

// An element that is not an immediate integer is reported as a failure, but its val is still
// collected, so the returned list keeps the length of the input.
std::vector<int> ints_of(const gen& g) {
  std::vector<int> out;
  for (const gen& e : g.vect()) {
    EXPECT_EQ(e.type, _SMALLINT_);
    out.push_back(e.val);
  }
  return out;
}

gen int_list(const std::vector<int>& values) {
  vecteur v;
  for (int i : values) v.push_back(gen(i));
  return gen_from_vecteur(v, VECT_LIST);
}

// The references are static and do not own the two objects, so the objects are declared first and
// destroyed last. The names "sin" and "cos" have nothing to do with the handlers; they only make
// the names built by the containers recognizable.
class FunctionObjects : public ::testing::Test {
 protected:
  unary_function_unary inc_object{increment, "sin"};
  unary_function_eval twice_object{twice, "cos"};
  function_ref inc = function_ref_from_static(&inc_object);
  function_ref dbl = function_ref_from_static(&twice_object);
};

TEST_F(FunctionObjects, CompositionAppliesTheFirstListedFunctionFirst) {
  // With inc listed first, 3 becomes 4 and then 8. The reversed list gives 6 and then 7, so a
  // wrong order of application cannot go unnoticed.
  const unary_function_compose compose({inc, dbl});
  EXPECT_EQ(compose.name, ":: sin cos ;");
  const gen r = compose.call(gen(3), nullptr);
  EXPECT_EQ(r.type, _SMALLINT_);
  EXPECT_EQ(r.val, 8);
  EXPECT_EQ(unary_function_compose({dbl, inc}).call(gen(3), nullptr).val, 7);

  const unary_function_compose empty({});
  EXPECT_EQ(empty.name, ":: ;");
  const gen list = int_list({1, 2});
  // An empty composition is the identity. Comparing ref shows that the very same payload comes
  // back, not an equal copy.
  const gen same = empty.call(list, nullptr);
  EXPECT_EQ(same.type, _VECT);
  EXPECT_EQ(same.ref, list.ref);  // the argument itself, unchanged
}

TEST_F(FunctionObjects, ListOfFunctionsGivesAPlainList) {
  // Every function receives the original argument and none sees another's result: 5 gives 6, 10
  // and 6. Listing inc twice shows that repeated functions are kept.
  const unary_function_list list({inc, dbl, inc});
  EXPECT_EQ(list.name, "{ sin cos sin }");
  const gen r = list.call(gen(5), nullptr);
  ASSERT_EQ(r.type, _VECT);
  EXPECT_EQ(r.subtype, VECT_LIST);
  EXPECT_EQ(ints_of(r), (std::vector<int>{6, 10, 6}));

  // With no functions the result is still a list, not a zero or the argument, so callers can read
  // it as a vector.
  const unary_function_list empty({});
  EXPECT_EQ(empty.name, "{ }");
  const gen e = empty.call(gen(5), nullptr);
  ASSERT_EQ(e.type, _VECT);
  EXPECT_EQ(e.subtype, VECT_LIST);
  EXPECT_TRUE(e.vect().empty());
}

TEST_F(FunctionObjects, ContainersPassTheContextToEveryCall) {
  const unary_function_eval recorder(record_context, "rec");
  const function_ref r = function_ref_from_static(&recorder);
  // The marker is not a real context, only an address to compare. This works because
  // record_context stores the pointer and does not follow it; a handler that read the context
  // could not be used here.
  const eval_context* marker = reinterpret_cast<const eval_context*>(&recorder);
  last_ctx = nullptr;
  unary_function_compose({r}).call(gen(1), marker);
  EXPECT_EQ(last_ctx, marker);
  // Cleared again so that the second check depends on the list call and not on the composition
  // before it.
  last_ctx = nullptr;
  unary_function_list({r}).call(gen(1), marker);
  EXPECT_EQ(last_ctx, marker);
}

TEST(FunctionProjection, LeavesOutTheListedPositions) {
  // skipped is given to the constructor and also determines the expected name; input and expected
  // are the list elements before and after the projection.
  struct projection_case {
    std::vector<int> skipped;
    std::string name;
    std::vector<int> input;
    std::vector<int> expected;
  };
  // The skipped positions count from 0. For {2,0} the elements 10 and 20 are kept while position 2
  // is awaited, 30 is dropped, and 40 is kept. For {1,7} on two elements, position 7 lies beyond
  // the end and has no effect. Skipping everything, or projecting an empty list, gives an empty
  // list and no error.
  const std::vector<projection_case> cases = {
      {{1}, "\\[1]", {10, 20, 30}, {10, 30}},
      {{}, "\\", {10, 20, 30}, {10, 20, 30}},
      {{0, 2}, "\\[0,2]", {10, 20, 30}, {20}},
      {{0, 1, 2}, "\\[0,1,2]", {10, 20, 30}, {}},
      // Positions are consumed in order: 0 is never reached after 2.
      {{2, 0}, "\\[2,0]", {10, 20, 30, 40}, {10, 20, 40}},
      {{1, 7}, "\\[1,7]", {10, 20}, {10}},
      {{0}, "\\[0]", {}, {}},
  };
  for (const auto& c : cases) {
    const unary_function_innerprod projection(c.skipped);
    EXPECT_EQ(projection.name, c.name);
    const gen input = int_list(c.input);
    const gen r = projection.call(input, nullptr);
    ASSERT_EQ(r.type, _VECT);
    EXPECT_EQ(r.subtype, VECT_LIST);
    EXPECT_EQ(ints_of(r), c.expected) << c.name;
    // Elements must be left out of a new list: the payload of input is shared by reference, so
    // removing them in place would change the caller's value as well.
    EXPECT_EQ(ints_of(input), c.input) << "the argument must not change";
  }
}

TEST(FunctionProjection, RefusesAnythingButAList) {
  const unary_function_innerprod projection({1});
  // The message opens with the argument's printed form, so both signs are tried to show that the
  // text follows the value.
  EXPECT_EQ(error_text([&] { projection.call(gen(5), nullptr); }),
            "5 should be of type _VECT (unary) Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { projection.call(gen(-12), nullptr); }),
            "-12 should be of type _VECT (unary) Error: Bad Argument Value");
  // Whatever the argument prints as, the refusal is a runtime error.
  EXPECT_THROW(projection.call(gen_from_string("abc"), nullptr), std::runtime_error);
}

TEST(FunctionConstants, OneAndZeroAreNamedByTheirValue) {
  // A null reference ends the test here, before the lines below ask it for a name.
  ASSERT_FALSE(constant_one_function.is_null());
  ASSERT_FALSE(constant_zero_function.is_null());
  EXPECT_EQ(constant_one_function.name(), "1");
  EXPECT_EQ(constant_zero_function.name(), "0");
  EXPECT_EQ(constant_one_function.counter, nullptr);
  EXPECT_EQ(constant_zero_function.counter, nullptr);
  // Integers, a double and a list all give the same answer, since a constant function does not
  // look at its argument.
  for (const gen& arg : {gen(0), gen(42), gen(2.5), int_list({1, 2})}) {
    const gen one = function_ref_call(constant_one_function, arg, nullptr);
    EXPECT_EQ(one.type, _SMALLINT_);
    EXPECT_EQ(one.val, 1);
    EXPECT_EQ(function_ref_call(constant_zero_function, arg, nullptr).val, 0);
  }
  // No name is passed: it is derived from the printed value, minus sign included.
  const unary_function_constant seven(gen(-7));
  EXPECT_EQ(seven.name, "-7");
  EXPECT_EQ(seven.call(gen(3), nullptr).val, -7);
}

TEST(FunctionBase, CallAnswersZeroAndDescriptorAnswersTheZeroFunction) {
  const unary_function_abstract base("base");
  const gen r = base.call(gen(9), nullptr);
  EXPECT_EQ(r.type, _SMALLINT_);
  EXPECT_EQ(r.val, 0);
  const partial_derivative none;
  // The base descriptor gives the zero function for whatever index is tried, including -1, so no
  // range check takes place here. The comparison is by object identity, hence a different function
  // that also returns 0 would fail.
  for (int i : {0, 1, 2, 17, -1}) EXPECT_EQ(none(i), constant_zero_function) << i;
}

TEST(FunctionDerivatives, OneArgAndMultiArgsDescriptors) {
  // The bare handler is wrapped in a new, nameless function object owned through a counter, so the
  // descriptor is its only holder at first.
  const partial_derivative_onearg d = partial_derivative_onearg_from_unary(increment);
  ASSERT_NE(d.df.counter, nullptr);
  EXPECT_EQ(*d.df.counter, 1);
  EXPECT_EQ(d.df.name(), "");
  for (int i : {0, 1, 5}) {
    // The index is ignored: each one yields the same object. The copy f lives for one pass of the
    // loop, so the count is back to 1 afterwards.
    const function_ref f = d(i);
    EXPECT_EQ(f, d.df);
    EXPECT_EQ(function_ref_call(f, gen(4), nullptr).val, 5);
  }
  EXPECT_EQ(*d.df.counter, 1);  // the copies handed out were released

  const partial_derivative_onearg e = partial_derivative_onearg_from_eval(twice);
  EXPECT_EQ(e.df.name(), "");
  EXPECT_EQ(function_ref_call(e(3), gen(4), nullptr).val, 8);

  // Here the supplied callable picks the derivative from the argument index, so different
  // positions can have different functions.
  const partial_derivative_multiargs m([](int i) { return i == 0 ? constant_one_function : constant_zero_function; });
  EXPECT_EQ(m(0), constant_one_function);
  EXPECT_EQ(m(1), constant_zero_function);
}

// The Taylor hook's registration call, recorded.
struct hook_call {
  // Most defaults differ from what the test expects of a real call: order 0 against -1, a -1
  // against 0, a null derivative against a set one. A field the hook failed to fill in is
  // therefore noticed.
  int calls = 0;
  int order = 0;
  int direction = 0;
  int a = -1;
  std::string f_name;
  const partial_derivative* f_derivative = nullptr;
  bool f_is_base_only = false;
  // The address 1 is never followed; it only has to differ from null, because null is what the
  // hook is expected to receive.
  const eval_context* ctx = reinterpret_cast<const eval_context*>(1);
};
// The hook is a plain function, so its findings go into this global. Tests assign a fresh
// hook_call before each construction, or calls would add up.
hook_call recorded;

gen recording_hook(const gen& a, int order, const function_ref& f, int direction, gen& shift,
                   const eval_context* ctx) {
  ++recorded.calls;
  recorded.order = order;
  recorded.direction = direction;
  recorded.a = a.val;
  recorded.f_name = f.name();
  recorded.f_derivative = f.object->derivative;
  // Both casts fail when the object behind f is neither of the two handler classes. The test
  // thereby learns that the hook is not given a fully built command.
  recorded.f_is_base_only = dynamic_cast<unary_function_eval*>(f.object) == nullptr &&
                            dynamic_cast<unary_function_unary*>(f.object) == nullptr;
  recorded.ctx = ctx;
  // Failures raised here are charged to whichever test is constructing a function at the time.
  EXPECT_EQ(shift.type, _SMALLINT_);
  EXPECT_EQ(shift.val, 0);
  return gen(0);
}

std::string custom_printer(const gen&, const std::string& n, const eval_context*) { return "<" + n + ">"; }

TEST(FunctionConstructors, HooksAreCalledOnceToRegister) {
  const partial_derivative descriptor;
  recorded = hook_call();
  // The constructor itself runs the hook, with order -1, a zero argument and a null context. A
  // hook must therefore accept a negative order and must not rely on a context.
  const unary_function_eval f(twice, &descriptor, recording_hook, "hooked");
  EXPECT_EQ(recorded.calls, 1);
  EXPECT_EQ(recorded.order, -1);
  EXPECT_EQ(recorded.direction, 0);
  EXPECT_EQ(recorded.a, 0);
  EXPECT_EQ(recorded.f_name, "hooked");
  EXPECT_EQ(recorded.f_derivative, &descriptor);
  EXPECT_TRUE(recorded.f_is_base_only);
  EXPECT_EQ(recorded.ctx, nullptr);
  EXPECT_EQ(f.taylor, recording_hook);
  // The registration call does not interfere with normal use: the handler still doubles 2 to 4.
  EXPECT_EQ(f.call(gen(2), nullptr).val, 4);

  recorded = hook_call();
  const unary_function_unary g(increment, &descriptor, recording_hook, "hooked2");
  EXPECT_EQ(recorded.calls, 1);
  EXPECT_EQ(recorded.f_name, "hooked2");

  recorded = hook_call();
  // The longer form with printers and flag has to register exactly once as well.
  const unary_function_eval h(twice, &descriptor, recording_hook, "hooked3", custom_printer, nullptr, 4);
  EXPECT_EQ(recorded.calls, 1);
  EXPECT_EQ(h.printer, custom_printer);
  EXPECT_EQ(h.flag, 4);
}

TEST(FunctionConstructors, FieldsSetByEachForm) {
  const partial_derivative descriptor;
  // The shortest form leaves every optional field null or zero, which is the baseline for the
  // forms that follow.
  const unary_function_eval plain(twice, "plain");
  EXPECT_EQ(plain.derivative, nullptr);
  EXPECT_EQ(plain.taylor, nullptr);
  EXPECT_EQ(plain.printer, nullptr);
  EXPECT_EQ(plain.flag, 0);

  // Printers alone do not bring in a Taylor hook; the field stays null without a derivative.
  const unary_function_eval printed(twice, "printed", custom_printer, custom_printer, 3);
  EXPECT_EQ(printed.taylor, nullptr);
  EXPECT_EQ(printed.tex_printer, custom_printer);
  EXPECT_EQ(printed.flag, 3);

  // Giving a derivative but no hook installs taylor_default_hook, in the unary and in the eval
  // class alike.
  const unary_function_unary with_derivative(increment, &descriptor, "d");
  EXPECT_EQ(with_derivative.derivative, &descriptor);
  EXPECT_EQ(with_derivative.taylor, taylor_default_hook);
  EXPECT_EQ(with_derivative.printer, nullptr);

  const unary_function_eval with_both(twice, &descriptor, "dp", custom_printer, nullptr, 2);
  EXPECT_EQ(with_both.taylor, taylor_default_hook);
  EXPECT_EQ(with_both.printer, custom_printer);
  EXPECT_EQ(with_both.flag, 2);

  // Unlike the other classes, a user function built from a value and a name gets the infix
  // printers and not null ones.
  const unary_function_user user(gen(5), "u");
  EXPECT_EQ(user.printer, print_infix_operator);
  EXPECT_EQ(user.tex_printer, texprint_infix_operator);
  EXPECT_EQ(user.flag, 0);
  EXPECT_EQ(user.derivative, nullptr);
}

TEST(FunctionClones, CopyOnlyWhatEachClassKeeps) {
  const partial_derivative descriptor;
  recorded = hook_call();
  // Every optional field is filled, so that what the clone loses can be told from what was never
  // there.
  const unary_function_eval command(twice, &descriptor, recording_hook, "cmd", custom_printer, custom_printer, 6);
  const function_ref c = function_ref_from_clone(command);
  EXPECT_EQ(recorded.calls, 1) << "cloning does not run the hook again";
  auto* cloned = dynamic_cast<unary_function_eval*>(c.object);
  ASSERT_NE(cloned, nullptr);
  EXPECT_NE(c.object, &command);
  EXPECT_EQ(cloned->name, "cmd");
  EXPECT_EQ(cloned->handler, twice);
  EXPECT_EQ(cloned->derivative, &descriptor);  // shared, not duplicated
  // The clone keeps name, handler and the derivative pointer, but the hook, both printers and the
  // flag return to their defaults. A command that depends on those fields must be referenced with
  // function_ref_from_static, which keeps the original object.
  EXPECT_EQ(cloned->taylor, nullptr);
  EXPECT_EQ(cloned->printer, nullptr);
  EXPECT_EQ(cloned->tex_printer, nullptr);
  EXPECT_EQ(cloned->flag, 0);

  // A user function's clone does keep printer and flag, in contrast to the eval clone above. It is
  // not const because the derivative is assigned after construction.
  unary_function_user user(gen(11), "u", custom_printer, nullptr, 9);
  user.derivative = &descriptor;
  const function_ref u = function_ref_from_clone(user);
  auto* user_clone = dynamic_cast<unary_function_user*>(u.object);
  ASSERT_NE(user_clone, nullptr);
  EXPECT_EQ(user_clone->value.val, 11);
  EXPECT_EQ(user_clone->name, "u");
  EXPECT_EQ(user_clone->printer, custom_printer);
  EXPECT_EQ(user_clone->flag, 9);
  EXPECT_EQ(user_clone->derivative, &descriptor);

  // Cloning through the base pointer must preserve the real class; a copy cut down to the base
  // would answer 0 and not 1.
  const function_ref s = function_ref_from_clone(*constant_one_function.object);
  ASSERT_NE(dynamic_cast<unary_function_constant*>(s.object), nullptr);
  EXPECT_EQ(s.name(), "1");
  EXPECT_EQ(function_ref_call(s, gen(0), nullptr).val, 1);

  // The clone carries the skipped positions along: without position 0, {1, 2} becomes {2}.
  const unary_function_innerprod projection({0});
  const function_ref p = function_ref_from_clone(projection);
  EXPECT_EQ(p.name(), "\\[0]");
  EXPECT_EQ(ints_of(function_ref_call(p, int_list({1, 2}), nullptr)), (std::vector<int>{2}));

  const unary_function_abstract base("b");
  const function_ref b = function_ref_from_clone(base);
  EXPECT_EQ(b.name(), "b");
  EXPECT_EQ(function_ref_call(b, gen(3), nullptr).val, 0);
}

TEST(FunctionClones, ContainerClonesShareTheirFunctions) {
  const unary_function_unary inc_object(increment, "inc");
  const function_ref inc = function_ref_from_clone(inc_object);
  {
    const unary_function_compose compose({inc, inc});
    // One count for inc itself plus two for the entries of compose. Cloning the container copies
    // both entries and not the function object, which gives 5.
    EXPECT_EQ(*inc.counter, 3);
    const function_ref c = function_ref_from_clone(compose);
    EXPECT_EQ(*inc.counter, 5);
    EXPECT_EQ(c.name(), ":: inc inc ;");
    EXPECT_EQ(function_ref_call(c, gen(1), nullptr).val, 3);
    // The list is a temporary that is gone after this statement. The clone has its own counted
    // reference to inc and stays usable.
    const function_ref l = function_ref_from_clone(unary_function_list({inc}));
    EXPECT_EQ(l.name(), "{ inc }");
  }
  // All containers and their clones are gone, so each must have returned the references it took; a
  // higher count would be a leak.
  EXPECT_EQ(*inc.counter, 1);
}

TEST(FunctionTaylor, DefaultHookAnswersZeroForANegativeOrder) {
  // A named variable is needed because the hook takes shift by non-const reference.
  gen shift(0);
  const gen r = taylor_default_hook(gen(0), -1, constant_one_function, 0, shift, nullptr);
  EXPECT_EQ(r.type, _SMALLINT_);
  EXPECT_EQ(r.val, 0);
  // Another negative order and a different direction give the same zero, so the answer is not tied
  // to the exact value -1 used at registration.
  EXPECT_EQ(taylor_default_hook(gen(0), -5, constant_one_function, 1, shift, nullptr).val, 0);
}

TEST(FunctionPrinters, InfixPathsThatNeedOnlyIntegers) {
  // Not a list: the argument's own text.
  EXPECT_EQ(print_infix_operator(gen(7), "+", nullptr), "7");
  EXPECT_EQ(texprint_infix_operator(gen(-7), "+", nullptr), "-7");
  // An empty list prints as nothing; the power operator as its call, which
  // reads back (nothing does not).
  EXPECT_EQ(print_infix_operator(int_list({}), "+", nullptr), "");
  // The operator name alone selects this form; the same empty list with "+" gives an empty string.
  EXPECT_EQ(print_infix_operator(int_list({}), "^", nullptr), "pow(NULL)");
  EXPECT_EQ(texprint_infix_operator(int_list({}), "+", nullptr), "");
  // With "=" the first element is written plainly, whatever its sign.
  EXPECT_EQ(print_infix_operator(int_list({1, 2}), "=", nullptr), "1=2");
  // The operator is written between elements only: three elements take two signs, and the single 4
  // below takes none.
  EXPECT_EQ(print_infix_operator(int_list({-1, 2, 3}), "=", nullptr), "-1=2=3");
  EXPECT_EQ(print_infix_operator(int_list({4}), "=", nullptr), "4");
}

}  // namespace
}  // namespace zarn
