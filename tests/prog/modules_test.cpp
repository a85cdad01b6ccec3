// insmod imports a namespace: its members are then read by their short
// names, the namespace imported last taking precedence.
#include "prog/modules.h"

#include <gtest/gtest.h>

#include <string>

#include "input/name_table.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/function.h"

namespace zarn {
namespace {

gen first_member(const gen&, const eval_context*) { return gen(1); }
gen second_member(const gen&, const eval_context*) { return gen(2); }

// Registers modtest_a::f, modtest_a::g and modtest_c::f once.
void register_members() {
  static bool done = false;
  if (done) return;
  done = true;
  static const unary_function_eval a_f(first_member, "modtest_a::f");
  static const unary_function_eval a_g(first_member, "modtest_a::g");
  static const unary_function_eval c_f(second_member, "modtest_c::f");
  function_ref_register(&c_f, 0, 1);
  function_ref_register(&a_g, 0, 1);
  function_ref_register(&a_f, 0, 1);
}

// What the short name f reads as: the value of f(0).
std::string f_of_zero() { return text(eval_parsed("f(0)")); }

TEST(Modules, ImportedNamespaceGivesShortNames) {
  register_members();
  EXPECT_EQ(namespace_members()["modtest_a"], (std::vector<std::string>{"g", "f"}));
  EXPECT_EQ(f_of_zero(), "f(0)");
  EXPECT_EQ(text(eval_parsed("insmod(modtest_a)")), "1");
  // The members were sorted in place.
  EXPECT_EQ(namespace_members()["modtest_a"], (std::vector<std::string>{"f", "g"}));
  EXPECT_EQ(f_of_zero(), "1");
  EXPECT_EQ(text(eval_parsed("g(0)")), "1");
  // The namespace imported last wins; importing again moves it back.
  EXPECT_EQ(text(eval_parsed("insmod(modtest_c)")), "1");
  EXPECT_EQ(f_of_zero(), "2");
  EXPECT_EQ(qualified_names()["f"], (std::vector<std::string>{"modtest_a::f", "modtest_c::f"}));
  EXPECT_EQ(text(import_namespace(gen_from_string("modtest_a"))), "1");
  EXPECT_EQ(f_of_zero(), "1");
  EXPECT_EQ(qualified_names()["f"], (std::vector<std::string>{"modtest_c::f", "modtest_a::f"}));
  qualified_names().erase("f");
  qualified_names().erase("g");
}

TEST(Modules, NothingIsLoaded) {
  const auto imported_before = qualified_names();
  EXPECT_EQ(text(cmd_insmod(gen_from_string("modtest_a"), nullptr)), "0");  // a file name
  EXPECT_EQ(text(import_namespace(parse("modtest_none"))), "0");
  EXPECT_EQ(qualified_names(), imported_before);
  EXPECT_EQ(text(cmd_lsmod(gen(0), nullptr)), "[]");
}

}  // namespace
}  // namespace zarn
