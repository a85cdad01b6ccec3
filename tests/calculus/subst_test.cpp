// Substitution: one variable or lists of them, rebuilt nodes applied again
// or left as they are, unchanged parts shared with the original.
#include "calculus/subst.h"

#include <gtest/gtest.h>

#include "elementary/command_table.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

TEST(Subst, OneVariableAppliedOrQuoted) {
  const gen e = parse("x^2+y");
  EXPECT_EQ(text(subst(e, x(), gen(3), false, nullptr)), "9+y");
  EXPECT_EQ(text(subst(e, x(), gen(3), true, nullptr)), "3^2+y");
  EXPECT_EQ(text(subst(e, var("subst_absent"), gen(3), false, nullptr)), "x^2+y");
  EXPECT_EQ(text(subst(x(), x(), y(), false, nullptr)), "y");
}

TEST(Subst, ListsKeepTheirSubtypeAndShareWhatDoesNotChange) {
  const gen inner = list({y(), z()});
  const gen outer = gen_from_vecteur(vecteur{x(), inner, gen(5)}, VECT_SET);
  const gen r = subst(outer, x(), gen(7), true, nullptr);
  ASSERT_EQ(r.type, _VECT);
  EXPECT_EQ(r.subtype, VECT_SET);
  ASSERT_EQ(r.vect().size(), 3u);
  EXPECT_EQ(text(r.vect()[0]), "7");
  EXPECT_EQ(r.vect()[1].ref, inner.ref);  // shared, not copied
  EXPECT_EQ(r.ref_count(), 1);
  // Nothing to replace: the value itself.
  const gen same = subst(outer, var("subst_absent"), gen(7), true, nullptr);
  EXPECT_EQ(same.ref, outer.ref);
  // A replaced element deep down rebuilds the lists above it only.
  const gen nested = list({list({gen(1), list({x()})}), inner});
  const gen rn = subst(nested, x(), gen(2), true, nullptr);
  EXPECT_EQ(text(rn), "[[1,[2]],[y,z]]");
  EXPECT_EQ(rn.vect()[1].ref, inner.ref);
  EXPECT_EQ(text(nested), "[[1,[x]],[y,z]]");
}

TEST(Subst, SeveralVariablesAtOnce) {
  const gen e = parse("x+2*y");
  EXPECT_EQ(text(subst_vecteur(e, vecteur{x(), y()}, vecteur{y(), x()}, true, nullptr)), "y+2*x");
  // Lists of variables: the rebuilt nodes are left as they are.
  EXPECT_EQ(text(subst(e, list({x(), y()}), list({gen(1), gen(2)}), false, nullptr)), "1+2*2");
  EXPECT_EQ(text(subst_vecteur(e, vecteur(), vecteur(), true, nullptr)), "x+2*y");
}

}  // namespace
}  // namespace zarn
