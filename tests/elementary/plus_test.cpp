// The + command called directly on lists of terms.
#include <gtest/gtest.h>

#include "elementary/commands.h"
#include "elementary/operator_commands.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

TEST(PlusCommand, EmptyListIsZero) {
  const gen sum = cmd_plus(gen_from_vecteur(vecteur()), nullptr);
  EXPECT_EQ(sum.type, _SMALLINT_);
  EXPECT_EQ(sum.val, 0);
}

TEST(PlusCommand, TwoSimpleTermsShareTheArgument) {
  // The sum node is built on the received list itself, subtype included.
  const gen terms = gen_from_vecteur({letter_gen('x'), gen(1)}, VECT_SEQUENCE);
  const gen sum = cmd_plus(terms, nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(sum, fn_plus));
  EXPECT_EQ(sum.symb().argument.ref, terms.ref);
  EXPECT_EQ(sum.symb().argument.subtype, VECT_SEQUENCE);
}

}  // namespace
}  // namespace zarn
