// purge and VARS in the three places a value lives: the top-level symbol
// table, the identifier itself (no context) and the current folder; the
// store gate's refusals, the stack form and the child-context form.
#include "prog/purge_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "elementary/sto.h"
#include "input/lexer.h"
#include "prog/folders.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"
#include "test_util.h"

namespace zarn {
namespace {

// An identifier known to the scanner (so that VARS without a context sees
// it).
gen scanned(const std::string& name) { return gen_from_text(name, nullptr); }
// Gives the message of the runtime_error that cmd_purge throws, or "no error" when it returns
// normally. An exception of another type is not caught and fails the test.
std::string purge_error(const gen& x, const eval_context* ctx) {
  try {
    cmd_purge(x, ctx);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

// The settings these tests change are globals shared by the whole process, so the fixture puts
// them back after each test, even one that stopped at a failed ASSERT.
class Purge : public ::testing::Test {
 protected:
  void SetUp() override { no_gui_flag = 1; }
  // StackForm sets rpn_mode, the folder tests set current_folder, and the file test changes
  // secure_mode and the files setting. A folder left current would refer to an identifier local to
  // a finished test.
  void TearDown() override {
    rpn_mode = false;
    current_folder = gen(0);
    secure_mode = true;
    eval_context_variables_as_files(nullptr) = false;
  }
};

// The first purge returns the value it erased. The second finds no entry and returns a message as
// a string value, without throwing.
TEST_F(Purge, TopLevelTableEntryIsErasedOnce) {
  eval_context ctx;
  const gen x = scanned("px");
  sto_assign(gen(5), x, &ctx);
  EXPECT_EQ(text(cmd_purge(x, &ctx)), "5");
  EXPECT_EQ(ctx.symbols.count("px"), 0u);
  EXPECT_EQ(text(cmd_purge(x, &ctx)), "\"No such variable px\"");
}

// Each name is replaced by its old value, so the sequence pa,pb becomes 1,2. The text has no
// brackets because the sequence subtype is kept.
TEST_F(Purge, ListsArePurgedElementwiseKeepingTheSubtype) {
  eval_context ctx;
  sto_assign(gen(1), scanned("pa"), &ctx);
  sto_assign(gen(2), scanned("pb"), &ctx);
  const gen r = cmd_purge(gen_from_vecteur(vecteur_of2(scanned("pa"), scanned("pb")), VECT_SEQUENCE), &ctx);
  EXPECT_EQ(r.subtype, VECT_SEQUENCE);
  EXPECT_EQ(text(r), "1,2");
  EXPECT_TRUE(ctx.symbols.empty());
}

TEST_F(Purge, ReservedWordsAndLocksAreRefusedAndKept) {
  eval_context ctx, other;
  EXPECT_EQ(purge_error(symbol_pi, &ctx), "pi: reserved word Error: Bad Argument Value");
  EXPECT_EQ(purge_error(symbol_infinity, nullptr), "infinity: reserved word Error: Bad Argument Value");

  // The lock is a value holding a pointer to another context. Its printed form depends on the
  // address, so the expected message is built with gen_print.
  const gen lock = rawptr_gen_ctor(&other, 4);
  ctx.symbols["plocked"] = lock;
  EXPECT_EQ(purge_error(scanned("plocked"), &ctx),
            "plocked is locked by thread " + gen_print(lock, &ctx) + " Error: Bad Argument Type");
  EXPECT_EQ(ctx.symbols.count("plocked"), 1u);
}

TEST_F(Purge, ChildContextStoresTheSymbolicTypeAssumption) {
  eval_context top;
  eval_context child(&top);
  const gen v = scanned("plocal");
  // Written straight into the child's table, so the variable is local to the child and absent from
  // the top level.
  child.symbols["plocal"] = gen(3);
  // In a child context the old value 3 is not returned. The result is the assumption now stored in
  // its place: a one-element list holding the integer 8 with subtype 1.
  const gen r = cmd_purge(v, &child);
  ASSERT_EQ(r.type, _VECT);
  EXPECT_EQ(r.subtype, VECT_ASSUME);
  ASSERT_EQ(r.vect().size(), 1u);
  EXPECT_EQ(r.vect()[0].type, _SMALLINT_);
  EXPECT_EQ(r.vect()[0].val, 8);
  EXPECT_EQ(r.vect()[0].subtype, 1);
  // The store went where the variable lives: the child's own table.
  EXPECT_EQ(child.symbols["plocal"].subtype, VECT_ASSUME);
  EXPECT_EQ(top.symbols.count("plocal"), 0u);
}

TEST_F(Purge, WithoutContextTheIdentifierIsUnassigned) {
  const gen y = scanned("pfree");
  sto_assign(gen(7), y, nullptr);
  EXPECT_EQ(text(cmd_purge(y, nullptr)), "7");
  EXPECT_EQ(y.idnt().value, nullptr);
  // The wording differs from the "No such variable" message given when a context is passed.
  EXPECT_EQ(text(cmd_purge(y, nullptr)), "\"pfree not assigned\"");
}

TEST_F(Purge, StackFormRemovesTheTop) {
  const gen y = scanned("pstack");
  sto_assign(gen(2), y, nullptr);
  rpn_mode = true;
  // The last element is the top of the stack. From x, 1, pstack the name pstack is taken off and
  // purged, and the result is the remaining stack x, 1 instead of the purged value 2.
  const gen r = cmd_purge(gen_from_vecteur(vecteur{scanned("x"), gen(1), y}), nullptr);
  EXPECT_EQ(r.subtype, VECT_RPN_STACK);
  ASSERT_EQ(r.vect().size(), 2u);
  EXPECT_EQ(text(r.vect()[1]), "1");
  EXPECT_EQ(y.idnt().value, nullptr);
  EXPECT_EQ(purge_error(gen_from_vecteur(vecteur()), nullptr), "Too few arguments: purge");
}

TEST_F(Purge, FolderEntriesGoFirst) {
  // A folder's value is a list of [name, value] pairs, here pf1 with 1 and pf2 with 2.
  identifier folder = identifier_with_value(
      "pfolder", gen_from_vecteur(vecteur{gen_from_vecteur(vecteur_of2(scanned("pf1"), gen(1))),
                                          gen_from_vecteur(vecteur_of2(scanned("pf2"), gen(2)))},
                                  VECT_FOLDER));
  current_folder = gen_from_identifier(folder);
  EXPECT_EQ(text(cmd_purge(scanned("pf1"), nullptr)), "1");
  // Read through the folder's own identifier, which shows that the purge changed the stored folder
  // and not a copy.
  EXPECT_EQ(folder.rec->value->subtype, VECT_FOLDER);
  ASSERT_EQ(folder.rec->value->vect().size(), 1u);
  EXPECT_EQ(text(folder.rec->value->vect()[0]), "[pf2,2]");
  // A name the folder does not hold falls back to the identifier.
  EXPECT_EQ(text(cmd_purge(scanned("pf3"), nullptr)), "\"pf3 not assigned\"");
}

TEST_F(Purge, NonEmptyFolderIsRefusedAndItsFileKept) {
  const std::filesystem::path saved = std::filesystem::current_path();
  const std::filesystem::path where = std::filesystem::temp_directory_path() / "zarn_purge_files";
  std::filesystem::create_directories(where);
  // The variable files are looked up in the working directory, so the test moves to a scratch one.
  std::filesystem::current_path(where);
  secure_mode = false;
  eval_context_variables_as_files(nullptr) = true;
  { std::ofstream(where / "pfull.cas") << "folder\n"; }
  { std::ofstream(where / "pplain.cas") << "3\n"; }

  const gen full = scanned("pfull");
  full.idnt().value = new gen(gen_from_vecteur(
      vecteur{gen_from_vecteur(vecteur_of2(gen(1), gen(1))), gen_from_vecteur(vecteur_of2(gen(2), gen(2)))},
      VECT_FOLDER));
  // The two pairs make the folder non-empty. The refusal must come before the value or the file is
  // touched.
  EXPECT_EQ(purge_error(full, nullptr), "Non-empty folder Error: Bad Argument Value");
  EXPECT_NE(full.idnt().value, nullptr);
  EXPECT_TRUE(std::filesystem::exists(where / "pfull.cas"));

  const gen plain = scanned("pplain");
  plain.idnt().value = new gen(3);
  EXPECT_EQ(text(cmd_purge(plain, nullptr)), "3");
  EXPECT_FALSE(std::filesystem::exists(where / "pplain.cas"));

  // The refused purge left pfull assigned, and it would otherwise show up in a later VARS without
  // a context.
  identifier full_id = gen_identifier(full);
  identifier_unassign(full_id);
  // Leave the scratch directory before deleting it, since some platforms refuse to remove the
  // current one.
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(where);
}

TEST_F(Purge, OtherValuesGiveTheNode) {
  EXPECT_EQ(text(cmd_purge(gen(3), nullptr)), "purge(3)");
  EXPECT_EQ(text(cmd_purge(gen_from_text("x+1", nullptr), nullptr)), "purge(x+1)");
}

TEST_F(Purge, VarsWithAContextListsTheTopLevelTableByName) {
  eval_context top;
  eval_context child(&top);
  sto_assign(gen(1), scanned("vz"), &top);
  sto_assign(gen(2), scanned("va"), &top);
  child.symbols["vlocal"] = gen(3);
  // vz was stored first, so the order shows sorting by name. The child's vlocal is not listed.
  EXPECT_EQ(text(cmd_VARS(gen(0), &child)), "[va,vz]");
  EXPECT_EQ(text(cmd_VARS(gen(0), &top)), "[va,vz]");
}

TEST_F(Purge, VarsWithoutContextListsAssignedIdentifiersThenTheFolder) {
  const gen a = scanned("vars_a"), b = scanned("vars_b"), unassigned = scanned("vars_c");
  sto_assign(gen(1), b, nullptr);
  sto_assign(gen(2), a, nullptr);
  const std::string listed = text(cmd_VARS(gen(0), nullptr));
  // Searched for as a substring, because identifiers assigned elsewhere in the process may be
  // listed too.
  EXPECT_NE(listed.find("vars_a,vars_b"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("vars_c"), std::string::npos) << listed;

  identifier folder = identifier_with_value(
      "vars_folder", gen_from_vecteur(vecteur{gen(0), gen_from_vecteur(vecteur_of2(scanned("vars_in"), gen(5)))},
                                      VECT_FOLDER));
  current_folder = gen_from_identifier(folder);
  const std::string with_folder = text(cmd_VARS(gen(1), nullptr));
  // The last 9 characters are exactly ",vars_in]", so the folder's name comes after the
  // identifiers. The folder's first element, 0, is not a pair.
  EXPECT_EQ(with_folder.substr(with_folder.size() - 9), ",vars_in]") << with_folder;
  // With argument 0 the current folder is left out, so the list equals the earlier one.
  EXPECT_EQ(text(cmd_VARS(gen(0), nullptr)), listed);

  eval_context_variables_as_files(nullptr) = true;
  EXPECT_TRUE(gen_is_undef(cmd_VARS(gen(0), nullptr)));
  cmd_purge(a, nullptr);
  cmd_purge(b, nullptr);
  (void)unassigned;
}

}  // namespace
}  // namespace zarn
