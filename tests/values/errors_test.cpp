// Error texts: message helpers append a fixed suffix; prefix helpers start
// with the innermost command name on the context's name stack.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/context.h"
#include "values/errors.h"
#include "test_util.h"

namespace zarn {
namespace {

// Pushes entries on a name stack for the duration of a scope.
class pushed_names {
 public:
  // Only the pointers are stored, so the strings they point to must outlive the guard. Null
  // entries are pushed as they are, which the null-entry test relies on.
  pushed_names(const eval_context* ctx, std::vector<const std::string*> names)
      : stack_(eval_context_function_name_stack(ctx)), count_(names.size()) {
    for (const std::string* n : names) stack_.push_back(n);
  }
  // Removes as many entries as were pushed instead of restoring a saved size. Guards on one stack
  // must therefore end in reverse order of construction, as nested scopes do, and code in between
  // must leave the stack at the length it found.
  ~pushed_names() { stack_.resize(stack_.size() - count_); }

 private:
  std::vector<const std::string*>& stack_;
  std::size_t count_;
};

// One helper call and its expected text without a prefix. The tests compare either body alone or
// the command name, a space and body; name only labels a failure.
struct prefixed_case {
  const char* name;
  std::function<void(const eval_context*)> raise;
  std::string body;  // the text after the prefix
};

// Wrapping each helper in the same signature lets one table run with no command, with two nested
// commands and with a null last entry.
std::vector<prefixed_case> prefixed_cases() {
  return {
      {"invalid dimension", [](const eval_context* c) { raise_invalid_dimension(c); }, "Invalid dimension"},
      {"bad value", [](const eval_context* c) { raise_bad_argument_value(c); }, "Bad Argument Value"},
      {"bad type", [](const eval_context* c) { raise_bad_argument_type(c); }, "Bad Argument Type"},
      {"too many", [](const eval_context* c) { raise_too_many_arguments("3", c); }, "Too many arguments: 3"},
      {"too few", [](const eval_context* c) { raise_too_few_arguments("2", c); }, "Too few arguments: 2"},
      {"series", [](const eval_context* c) { raise_invalid_series_expansion("order 0", c); },
       "Invalid series expansion: order 0"},
  };
}

TEST(ErrorsTest, MessageHelpersAppendTheirSuffix) {
  const std::string command = "factor";
  pushed_names names(nullptr, {&command});  // never part of these texts
  EXPECT_EQ(error_text([] { raise_invalid_dimension_msg("det"); }), "det Error: Invalid dimension");
  EXPECT_EQ(error_text([] { raise_bad_argument_value_msg("Not invertible"); }),
            "Not invertible Error: Bad Argument Value");
  EXPECT_EQ(error_text([] { raise_bad_argument_type_msg("isqrt"); }), "isqrt Error: Bad Argument Type");
  EXPECT_EQ(error_text([] { raise_bad_argument_type_msg(""); }), " Error: Bad Argument Type");
}

TEST(ErrorsTest, PrefixHelpersWithoutCommand) {
  // The null context's stack is shared between tests, so an entry left on it would add a prefix to
  // every text below. The assertion ends the test at once in that case.
  ASSERT_TRUE(eval_context_function_name_stack(nullptr).empty());
  EXPECT_EQ(error_prefix_current_command(nullptr), "");
  for (const prefixed_case& c : prefixed_cases()) {
    EXPECT_EQ(error_text([&] { c.raise(nullptr); }), c.body) << c.name;
  }
}

TEST(ErrorsTest, PrefixHelpersNameTheInnermostCommand) {
  const std::string outer = "map";
  const std::string inner = "isprime";
  // The last entry pushed counts as the innermost, so "isprime" is used and "map" does not appear.
  pushed_names names(nullptr, {&outer, &inner});
  EXPECT_EQ(error_prefix_current_command(nullptr), "isprime ");
  for (const prefixed_case& c : prefixed_cases()) {
    EXPECT_EQ(error_text([&] { c.raise(nullptr); }), "isprime " + c.body) << c.name;
  }
}

TEST(ErrorsTest, NullLastEntryGivesNoPrefix) {
  const std::string outer = "map";
  // Only the last entry is consulted: a null there gives an empty prefix, with no fallback to
  // "map" below it.
  pushed_names names(nullptr, {&outer, nullptr});
  EXPECT_EQ(error_prefix_current_command(nullptr), "");
  for (const prefixed_case& c : prefixed_cases()) {
    EXPECT_EQ(error_text([&] { c.raise(nullptr); }), c.body) << c.name;
  }
}

TEST(ErrorsTest, ContextHasItsOwnNameStack) {
  eval_context ctx;
  const std::string command = "gcd";
  // Declared after ctx so that it is destroyed first; its destructor still resizes the stack that
  // belongs to ctx.
  pushed_names names(&ctx, {&command});
  EXPECT_EQ(error_text([&] { raise_too_few_arguments("2", &ctx); }), "gcd Too few arguments: 2");
  EXPECT_EQ(error_text([] { raise_too_few_arguments("2", nullptr); }), "Too few arguments: 2");

  // A child context shares its parent's settings, hence its stack.
  eval_context child(&ctx);
  EXPECT_EQ(error_prefix_current_command(&child), "gcd ");
}

}  // namespace
}  // namespace zarn
