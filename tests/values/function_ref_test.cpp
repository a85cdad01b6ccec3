// Function references: the shared counter, identity, registration in the
// built-in name table, calls and list positions.
#include "values/function_ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "input/name_table.h"
#include "values/function.h"
#include "test_util.h"

namespace zarn {
namespace {

// A function object that counts how many of its kind were destroyed.
int destroyed = 0;

// Each clone is a further instance, so destroyed counts originals and clones alike. The tests
// build their originals first, then reset the counter, and read it while those originals are still
// alive; a count above zero therefore comes from a clone.
class counted_function : public unary_function_abstract {
 public:
  explicit counted_function(const std::string& n) : unary_function_abstract(n) {}
  ~counted_function() override { ++destroyed; }
  unary_function_abstract* clone() const override { return new counted_function(name); }
  // Adding 100 makes a result that came through this object easy to tell from the bare argument.
  gen call(const gen& arg, const eval_context*) const override { return gen(arg.val + 100); }
};

TEST(FunctionRefCounting, CloneCopiedTwiceFreesOnceAtTheThirdRelease) {
  const counted_function original("counted");
  destroyed = 0;
  // The references live on the heap so that the test, not scope order, decides when each one is
  // released.
  auto* first = new function_ref(function_ref_from_clone(original));
  ASSERT_NE(first->counter, nullptr);
  EXPECT_NE(first->object, &original);
  EXPECT_EQ(first->quoted, 0);
  EXPECT_EQ(*first->counter, 1);
  auto* second = new function_ref(*first);
  function_ref* third = new function_ref();
  *third = *second;  // assignment takes a reference too
  EXPECT_EQ(first->counter, third->counter);
  EXPECT_EQ(*first->counter, 3);

  // The count goes 3, 2, 1 and then 0. The reference that created the clone is deleted first,
  // which shows that it has no special role: whichever holder leaves last frees the object.
  delete first;
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(*second->counter, 2);
  delete third;
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(*second->counter, 1);
  delete second;
  EXPECT_EQ(destroyed, 1);
}

TEST(FunctionRefCounting, StaticReferenceNeverFrees) {
  const counted_function object("static_counted");
  destroyed = 0;
  {
    // A null counter marks an object the reference does not own. Copies and assignments must carry
    // that null along, since a counter appearing in any of them would lead to a delete of a local
    // variable.
    const function_ref a = function_ref_from_static(&object);
    EXPECT_EQ(a.counter, nullptr);
    EXPECT_EQ(a.quoted, 0);
    EXPECT_EQ(a.object, &object);
    function_ref b(a), c;
    for (int i = 0; i < 5; ++i) {
      c = b;
      const function_ref d(c);
      EXPECT_EQ(d.counter, nullptr);
    }
  }
  EXPECT_EQ(destroyed, 0);
  EXPECT_TRUE(function_ref_from_static(nullptr).is_null());
}

TEST(FunctionRefCounting, AssignmentReleasesTheOldObject) {
  const counted_function one("one"), two("two");
  destroyed = 0;
  function_ref a = function_ref_from_clone(one);
  const function_ref b = function_ref_from_clone(two);
  // Releasing the clone of one brings destroyed to 1, and the clone of two is now held by both a
  // and b.
  a = b;  // a held the only reference to its clone
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(a.name(), "two");
  EXPECT_EQ(*b.counter, 2);
  // Moving from a counted to a static reference gives back one count on the clone of two. That
  // clone survives through b, so destroyed stays at 1.
  a = function_ref_from_static(&one);
  EXPECT_EQ(a.counter, nullptr);
  EXPECT_EQ(*b.counter, 1);
  EXPECT_EQ(destroyed, 1);
}

TEST(FunctionRefCounting, SelfAssignmentChangesNothing) {
  const counted_function object("self");
  destroyed = 0;
  function_ref a = function_ref_from_clone(object);
  // Set to a value other than the initial 0, so that an assignment that rebuilt the fields would
  // show.
  a.quoted = 1;
  unary_function_abstract* before = a.object;
  int* counter = a.counter;
  function_ref& alias = a;
  // The operand is the destination itself and holds the only reference. Releasing the old object
  // before taking the new one would free the clone and leave a dangling pointer.
  a = alias;
  EXPECT_EQ(a.object, before);
  EXPECT_EQ(a.counter, counter);
  EXPECT_EQ(*a.counter, 1);
  EXPECT_EQ(a.quoted, 1);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(a.name(), "self");
}

TEST(FunctionRefIdentity, ComparesObjectsOnly) {
  const counted_function object("same"), other("same");
  const function_ref plain = function_ref_from_static(&object);
  // Token 0 keeps this object out of the name table, so a local variable can be used here. The two
  // references differ in quoted only, and equality ignores that field.
  const function_ref quoted = function_ref_register(&object, 1, 0);
  EXPECT_EQ(quoted.quoted, 1);
  EXPECT_TRUE(plain == quoted);
  EXPECT_FALSE(plain != quoted);
  // Equal names are not enough.
  EXPECT_FALSE(plain == function_ref_from_static(&other));
  const function_ref clone = function_ref_from_clone(object);
  EXPECT_FALSE(clone == plain);
  const function_ref copy(clone);
  EXPECT_TRUE(copy == clone);
}

TEST(FunctionRefRegistry, RegistersUnderTheObjectsNameWithItsToken) {
  // Static because the table entry points at this very object and stays in the table after the
  // test ends. A local variable would leave a dangling pointer there.
  static const counted_function command("zz_ref_command");
  auto& table = builtin_name_table();
  const std::size_t size_before = table.size();
  const function_ref f = function_ref_register(&command, 1, 1);
  EXPECT_EQ(f.object, &command);
  EXPECT_EQ(f.counter, nullptr);
  EXPECT_EQ(f.quoted, 1);
  // Checks that exactly one entry was added before at() reads it.
  ASSERT_EQ(table.size(), size_before + 1);
  const gen& stored = table.at("zz_ref_command");
  EXPECT_EQ(stored.type, _FUNCTION);
  // Token 1 is stored as the subtype T_UNARY_OP, while another nonzero token such as T_FOR below
  // is stored as itself.
  EXPECT_EQ(stored.subtype, T_UNARY_OP);
  EXPECT_EQ(stored.func(), f);

  static const counted_function word("zz_ref_word");
  function_ref_register(&word, 0, T_FOR);
  EXPECT_EQ(table.at("zz_ref_word").subtype, T_FOR);
}

TEST(FunctionRefRegistry, DuplicateNameIsRefusedAndTableUnchanged) {
  static const counted_function first("zz_ref_twice");
  static const counted_function second("zz_ref_twice");
  auto& table = builtin_name_table();
  function_ref_register(&first, 0, 1);
  const std::size_t size = table.size();
  // The second object differs from the first in address and token, yet the name alone decides. The
  // checks below read pointer and subtype to see that neither was overwritten.
  EXPECT_EQ(error_text([] { function_ref_register(&second, 0, T_IF); }),
            "Unable to register zz_ref_twice Error: Bad Argument Value");
  EXPECT_EQ(table.size(), size);
  EXPECT_EQ(table.at("zz_ref_twice").func().object, &first);
  EXPECT_EQ(table.at("zz_ref_twice").subtype, T_UNARY_OP);

  // A refused clone is freed on the way out.
  destroyed = 0;
  // The clone is made inside the call, so the exception has to release it. The static original is
  // untouched, which makes the count exactly 1.
  EXPECT_EQ(error_text([] { function_ref_register_clone(second, 1, 1); }),
            "Unable to register zz_ref_twice Error: Bad Argument Value");
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(table.size(), size);
}

TEST(FunctionRefRegistry, TokenZeroLeavesTheTableAlone) {
  static const counted_function hidden("zz_ref_hidden");
  auto& table = builtin_name_table();
  const std::size_t size = table.size();
  const function_ref f = function_ref_register(&hidden, 1, 0);
  EXPECT_EQ(f.quoted, 1);
  EXPECT_EQ(f.object, &hidden);
  // A count of 1 means that the returned reference is the sole holder: no copy went into the
  // table.
  const function_ref g = function_ref_register_clone(hidden, 1, 0);
  EXPECT_EQ(g.quoted, 1);
  EXPECT_EQ(*g.counter, 1);
  EXPECT_EQ(table.size(), size);
  EXPECT_EQ(table.count("zz_ref_hidden"), 0u);
  // Still free for a later registration.
  function_ref_register(&hidden, 0, 1);
  EXPECT_EQ(table.count("zz_ref_hidden"), 1u);
}

TEST(FunctionRefRegistry, RegisteredCloneIsTheTableEntry) {
  // A plain local is enough here, as the table receives a counted clone that does not depend on
  // the original.
  const counted_function object("zz_ref_clone");
  const function_ref f = function_ref_register_clone(object, 0, 1);
  ASSERT_NE(f.counter, nullptr);
  EXPECT_NE(f.object, &object);
  EXPECT_EQ(f.quoted, 0);
  const gen& stored = builtin_name_table().at("zz_ref_clone");
  EXPECT_EQ(stored.func(), f);
  EXPECT_EQ(*f.counter, 2);  // f and the table's copy
}

TEST(FunctionRefCalls, CallPositionAndDebugPrint) {
  const counted_function a("a"), b("b"), c("c");
  const function_ref fa = function_ref_from_static(&a), fb = function_ref_register(&b, 1, 0),
                     fc = function_ref_from_static(&c);
  const gen r = function_ref_call(fa, gen(5), nullptr);
  EXPECT_EQ(r.val, 105);

  // Positions start at 1, which leaves 0 free to mean absent. For fa, present at both ends, the
  // first match wins. The lookup for b uses an unquoted reference and still finds the quoted fb,
  // since only objects are compared.
  const std::vector<function_ref> list = {fa, fb, fa};
  EXPECT_EQ(function_ref_list_position(list, fa), 1);
  EXPECT_EQ(function_ref_list_position(list, function_ref_from_static(&b)), 2);
  EXPECT_EQ(function_ref_list_position(list, fc), 0);
  EXPECT_EQ(function_ref_list_position({}, fa), 0);

  std::ostringstream captured;
  // Redirects std::cout into a local buffer. The old buffer must be put back before captured goes
  // out of scope, or later output would be written to a destroyed object.
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  function_ref_debug_print(fc);
  std::cout.rdbuf(saved);
  EXPECT_EQ(captured.str(), "c\n");
}

}  // namespace
}  // namespace zarn
