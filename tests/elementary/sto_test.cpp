// Assignment: stores with and without a context, the gate (reserved words
// and locks), indexed stores in place and by copy, folders, the log lines
// and the variables kept as files.
#include "elementary/sto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "arith/eval.h"
#include "elementary/commands.h"
#include "input/lexer.h"
#include "prog/folders.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// The front ends run without a graphical front end to report stores to.
class StoTest : public ::testing::Test {
 protected:
  // The flag is shared by the whole process, so its old value is saved and put back in TearDown.
  // The log goes to a string stream to let the tests compare the warning lines literally.
  void SetUp() override {
    saved_no_gui_ = no_gui_flag;
    no_gui_flag = 1;
    eval_context_set_log_stream(&log_, &ctx_);
  }
  void TearDown() override { no_gui_flag = saved_no_gui_; }

  gen parse(const std::string& text) { return gen_from_text(text, &ctx_); }
  // Parsing happens inside the callback too, so a parse error is returned as text just like an
  // evaluation error. Exceptions other than runtime_error still reach googletest.
  std::string run(const std::string& text) {
    return error_text_or([&] { return gen_print(gen_eval(parse(text), 1, &ctx_), &ctx_); });
  }
  template <class F>
  std::string error_text_or(F&& f) {
    try {
      return f();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }
  std::string held(const std::string& name) {
    auto it = ctx_.symbols.find(name);
    return it == ctx_.symbols.end() ? "<none>" : gen_print(it->second, &ctx_);
  }

  eval_context ctx_;
  std::ostringstream log_;
  int saved_no_gui_ = 0;
};

TEST_F(StoTest, StoresIntoTheTopLevelTableAndReturnsTheValue) {
  EXPECT_EQ(gen_print(sto_assign(gen(3), parse("a"), &ctx_), &ctx_), "3");
  EXPECT_EQ(held("a"), "3");
  EXPECT_EQ(run("a+1"), "4");
}

TEST_F(StoTest, ChildContextHoldingTheNameIsAssignedThereOthersGoToTheTop) {
  eval_context child(&ctx_);
  child.symbols["k"] = gen(1);
  // The child already holds k, so the store stays there and the parent gets no k. No table holds
  // g, so that store goes up to the top-level context.
  sto_assign(gen(5), parse("k"), &child);
  sto_assign(gen(6), parse("g"), &child);
  EXPECT_EQ(gen_print(child.symbols["k"], &ctx_), "5");
  EXPECT_EQ(held("k"), "<none>");
  EXPECT_EQ(held("g"), "6");
}

TEST_F(StoTest, ReservedWordsAndLocksAreRefusedWithNothingWritten) {
  EXPECT_EQ(error_text([&] { sto_assign(gen(3), symbol_pi, &ctx_); }), "pi: reserved word Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { sto_assign(gen(3), symbol_infinity, &ctx_); }),
            "infinity: reserved word Error: Bad Argument Value");
  eval_context other;
  const gen lock(_RAWPTR_, 4, new ref_rawptr(&other));
  // The lock is written straight into the table, since here it stands for a state left by another
  // context.
  ctx_.symbols["v"] = lock;
  const std::string text = error_text([&] { sto_assign(gen(3), parse("v"), &ctx_); });
  EXPECT_EQ(text, "v is locked by thread " + gen_print(lock, &ctx_) + " Error: Bad Argument Type");
  // The in-place store into an element is refused by the same gate.
  EXPECT_EQ(error_text([&] { sto_core(gen(3), parse("v[0]"), true, &ctx_); }), text);
  // Neither refused store may have changed the entry: the lock itself is still the value of v.
  EXPECT_EQ(held("v"), gen_print(lock, &ctx_));
  // The locking context itself may store.
  ctx_.symbols["w"] = gen(_RAWPTR_, 4, new ref_rawptr(&ctx_));
  // The store replaces the lock pointer itself, so w holds 7 afterwards and is no longer locked.
  sto_assign(gen(7), parse("w"), &ctx_);
  EXPECT_EQ(held("w"), "7");
}

TEST_F(StoTest, InPlaceStoreChangesTheSharedListCopyingStoreDoesNot) {
  run("l:=[1,2,3]");
  // This copy refers to the same list as the table entry, so it shows whether a later store
  // changed that list or made a new one.
  const gen shared = ctx_.symbols["l"];
  // The in-place form answers 1, not the stored value. Its target l[0] is parsed but not
  // evaluated, since evaluation would turn it into the element.
  EXPECT_EQ(gen_print(cmd_array_sto(gen_from_vecteur(vecteur_of2(gen(9), parse("l[0]"))), &ctx_), &ctx_), "1");
  EXPECT_EQ(gen_print(shared, &ctx_), "[9,2,3]");
  // The := form builds a new list for the table, so shared keeps 2 at index 1 while l now holds 5
  // there.
  run("l[1]:=5");
  EXPECT_EQ(gen_print(shared, &ctx_), "[9,2,3]");
  EXPECT_EQ(held("l"), "[9,5,3]");
}

TEST_F(StoTest, AListStoredInPlaceIntoItselfIsRefused) {
  run("l:=[1,2]");
  // The first argument evaluates to the very list that l[0] lies in, so storing it in place would
  // make the list contain itself.
  EXPECT_EQ(run("array_sto(l,l[0])"), "sto l[0]=[1,2] not allowed! Error: Bad Argument Type");
  EXPECT_EQ(held("l"), "[1,2]");
}

TEST_F(StoTest, RecursiveDefinitionIsStoredAfterAWarningLine) {
  // The x on the right has no value yet and stays a symbol. The warning does not stop the store,
  // so x ends up defined through itself.
  EXPECT_EQ(run("x:=x+1"), "x+1");
  EXPECT_EQ(log_.str(), "x: recursive definition\n");
  EXPECT_EQ(held("x"), "x+1");
}

TEST_F(StoTest, CommandNameAsTargetIsAnsweredNotRaised) {
  // The answer is a pair of the message and the value that was not stored; the same message also
  // goes to the log.
  EXPECT_EQ(gen_print(sto_assign(gen(3), gen_from_function_ref(fn_sin, 1), &ctx_), &ctx_),
            "[\"'sin' is a reserved word, sto not allowed:\",3]");
  EXPECT_EQ(log_.str(), "'sin' is a reserved word, sto not allowed:\n");
}

TEST(StoLogLines, ControlCharactersAreEscaped) {
  // Newline, tab and carriage return get their letter escapes, other control characters two
  // hexadecimal digits. The character 0x7f counts as a control character although it lies above
  // the printable range.
  EXPECT_EQ(escape_control_characters(std::string("a\nb\tc\rd\x01") + "\x7f"), "a\\nb\\tc\\rd\\x01\\x7f");
  EXPECT_EQ(escape_control_characters("plain text"), "plain text");
}

TEST_F(StoTest, RpnStackFormStoresAndReturnsTheRest) {
  rpn_mode = true;
  // The last entry is the target and the one before it the value: y gets 1, and the stack that
  // remains is [4].
  const gen stack = gen_from_vecteur({gen(4), gen(1), parse("y")}, VECT_RPN_STACK);
  std::string result, too_few;
  result = gen_print(cmd_sto(stack, &ctx_), &ctx_);
  too_few = error_text([&] { cmd_sto(gen_from_vecteur({gen(1)}, VECT_RPN_STACK), &ctx_); });
  // The mode is switched off before the first expectation. error_text absorbs the expected
  // exception above, so this line is still reached.
  rpn_mode = false;
  EXPECT_EQ(held("y"), "1");
  EXPECT_EQ(result, gen_print(gen_from_vecteur({gen(4)}, VECT_RPN_STACK), &ctx_));
  EXPECT_EQ(too_few, "Too few arguments: STO");
}

// Stores without a context: the identifier's own value slot, the innermost
// local value, the current folder and the variable files.
class StoWithoutContext : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_no_gui_ = no_gui_flag;
    no_gui_flag = 1;
  }
  // These settings are process-wide and would redirect or refuse the stores of later tests. Except
  // for the saved flag they go back to fixed values.
  void TearDown() override {
    no_gui_flag = saved_no_gui_;
    secure_mode = true;
    eval_context_variables_as_files(nullptr) = false;
    current_folder = gen(0);
  }
  int saved_no_gui_ = 0;
};

TEST_F(StoWithoutContext, GlobalValueLocalValueAndMarkedGlobalTarget) {
  // The identifier id and the value x made from it share one record, so a store through x can be
  // read back through id.rec.
  identifier id = identifier_from_string("sto_free_var");
  const gen x = gen_from_identifier(id);
  sto_assign(gen(2), x, nullptr);
  ASSERT_NE(id.rec->value, nullptr);
  EXPECT_EQ(gen_print(*id.rec->value, nullptr), "2");
  // A binding counts as visible only when its level is below local_binding_level, hence the minus
  // one. The next store therefore replaces 10 and leaves the global 2 alone.
  identifier_push_local(id, local_binding_level - 1, gen(10));
  sto_assign(gen(11), x, nullptr);
  EXPECT_EQ(gen_print(id.rec->local_values.back(), nullptr), "11");
  EXPECT_EQ(gen_print(*id.rec->value, nullptr), "2");
  gen global = x;
  // The mark makes the store pass over the local binding and write the global slot. It is set on a
  // copy, so x itself keeps its ordinary meaning.
  global.subtype = IDNT_GLOBAL;
  sto_assign(gen(12), global, nullptr);
  EXPECT_EQ(gen_print(*id.rec->value, nullptr), "12");
  id.rec->local_values.clear();
}

// Before storing, the target is resolved once: stale local bindings are
// erased (unless local bindings are ignored), so that the store goes to
// the binding that is visible, or to the global value.
TEST_F(StoWithoutContext, StaleBindingsAreErasedBeforeTheStore) {
  // Both settings are changed below and outlive this test, so they are saved here and restored at
  // the end.
  const int saved_level = local_binding_level;
  const bool saved_lookup = eval_context_local_values_lookup(nullptr);
  identifier id = identifier_with_value("sto_stale_var", gen(5));
  const gen x = gen_from_identifier(id);

  local_binding_level = 4;
  identifier_push_local(id, 4, gen(1));  // stale: not below the level
  sto_assign(gen(7), x, nullptr);
  EXPECT_TRUE(id.rec->local_values.empty());
  EXPECT_EQ(gen_print(*id.rec->value, nullptr), "7");

  identifier_push_local(id, 3, gen(1));  // visible
  identifier_push_local(id, 4, gen(2));  // stale
  sto_assign(gen(8), x, nullptr);
  // One binding takes two entries of local_values, with its value last. The two pushes made four
  // entries; erasing the stale binding of level 4 leaves the two of level 3, whose value becomes
  // 8.
  ASSERT_EQ(id.rec->local_values.size(), 2u);
  EXPECT_EQ(gen_print(id.rec->local_values.back(), nullptr), "8");
  EXPECT_EQ(gen_print(*id.rec->value, nullptr), "7");

  // Local bindings ignored: nothing is erased, the newest binding takes
  // the value.
  eval_context_local_values_lookup(nullptr) = false;
  // This binding is stale by its level, but with the lookup off it is kept. The two entries left
  // from before and its own two make four, and 9 lands in the last one.
  identifier_push_local(id, 4, gen(2));
  sto_assign(gen(9), x, nullptr);
  ASSERT_EQ(id.rec->local_values.size(), 4u);
  EXPECT_EQ(gen_print(id.rec->local_values.back(), nullptr), "9");

  eval_context_local_values_lookup(nullptr) = saved_lookup;
  local_binding_level = saved_level;
  id.rec->local_values.clear();
}

// A global value is replaced in its slot; the old value is released, and a
// value taken from the slot itself is stored intact.
TEST_F(StoWithoutContext, GlobalValueReplacedInItsSlot) {
  identifier id = identifier_from_string("sto_slot_var");
  const gen x = gen_from_identifier(id);
  const gen text_value = gen_from_string("held", false);
  sto_assign(text_value, x, nullptr);
  // The two references are text_value itself and the global slot. The count goes back to 1 when
  // the slot is overwritten, which shows that the old value was released.
  EXPECT_EQ(text_value.ref_count(), 2);
  const gen* slot = id.rec->value;
  sto_assign(gen(3), x, nullptr);
  EXPECT_EQ(id.rec->value, slot);
  EXPECT_EQ(text_value.ref_count(), 1);
  sto_assign(text_value, x, nullptr);
  // The argument is a reference to the slot being written, so the new value must be secured before
  // the old one is released. A count of 2 afterwards shows that no reference was lost or left
  // over.
  sto_assign(*id.rec->value, x, nullptr);
  EXPECT_EQ(gen_print(*id.rec->value, nullptr), "\"held\"");
  EXPECT_EQ(text_value.ref_count(), 2);
}

TEST_F(StoWithoutContext, CurrentFolderReceivesThePair) {
  identifier folder = identifier_with_value("sto_folder", gen_from_vecteur(vecteur(), VECT_FOLDER));
  current_folder = gen_from_identifier(folder);
  const gen x = gen_from_identifier(identifier_from_string("sto_in_folder"));
  // A folder is a list of [name,value] pairs. The second store must replace the pair of the first,
  // so one pair remains, and the identifier's own global slot stays empty.
  sto_assign(gen(1), x, nullptr);
  sto_assign(gen(2), x, nullptr);
  EXPECT_EQ(folder.rec->value->subtype, VECT_FOLDER);
  ASSERT_EQ(folder.rec->value->vect().size(), 1u);
  EXPECT_EQ(gen_print(folder.rec->value->vect()[0], nullptr), "[sto_in_folder,2]");
  EXPECT_EQ(x.idnt().value, nullptr);
}

TEST_F(StoWithoutContext, VariableFilesOnlyForPlainNames) {
  const std::filesystem::path saved = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zarn_sto_files";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  secure_mode = false;
  eval_context_variables_as_files(nullptr) = true;

  identifier plain = identifier_from_string("stofile");
  // The file is named after the variable with .cas appended, lies in the current directory and
  // starts with the printed value.
  sto_assign(gen(42), gen_from_identifier(plain), nullptr);
  std::ifstream in(folder / "stofile.cas");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "42");

  // Path separators, spaces and the empty name are refused because the name becomes a file name.
  // The error must come before the global slot is written, so value stays null.
  for (const char* name : {"../escape", "a/b", "x y", " t", ""}) {
    identifier odd = identifier_from_string(name);
    EXPECT_EQ(error_text([&] { sto_assign(gen(1), gen_from_identifier(odd), nullptr); }),
              "No variable file for this name Error: Bad Argument Value")
        << name;
    EXPECT_EQ(odd.rec->value, nullptr) << name;
  }
  // The working directory is put back before the folder it pointed to is deleted.
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zarn
