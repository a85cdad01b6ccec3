// Factor and result records.
#include <gtest/gtest.h>

#include "poly/poly_records.h"
#include "poly_test_util.h"
#include "test_util.h"

namespace zarn {
namespace {

// Checks that factor records own their polynomes, so assigning to one leaves an earlier copy
// unchanged, and that a partial fraction term built from polynomes of one variable stores them as
// dense coefficient vectors.
TEST(PolyRecords, FactorCopiesAreValues) {
  const polynome f = make_poly(1, {{gen(1), {1}}, {gen(1), {0}}});
  polynome_mult a(f, 2);
  const polynome_mult copy = a;
  a = polynome_mult(make_poly(1, {{gen(5), {3}}}), 1);
  EXPECT_EQ(ptext(copy.fact), "%%%{1,[1]%%%}+%%%{1,[0]%%%}");
  EXPECT_EQ(copy.mult, 2);
  EXPECT_EQ(ptext(a.fact), "%%%{5,[3]%%%}");
  const modpoly_mult m(vecteur{gen(1), gen(0)}, 3);
  EXPECT_EQ(text(m.fact), "[1,0]");
  EXPECT_EQ(polynome_vector_filled(3, f).size(), 3u);
}

TEST(PolyRecords, DensePartialFractionTerm) {
  const polynome three = polynome_from_constant(gen(3), 1);
  // Dense vectors run from the highest degree down and keep the gaps: x^2+1 becomes [1,0,1].
  const polynome x2p1 = make_poly(1, {{gen(1), {2}}, {gen(1), {0}}});
  const modpoly_partial_fraction_term t(three, x2p1, x2p1, 1);
  EXPECT_EQ(text(t.num), "[3]");
  EXPECT_EQ(text(t.den), "[1,0,1]");
  EXPECT_EQ(text(t.fact), "[1,0,1]");
  EXPECT_EQ(t.mult, 1);
}

}  // namespace
}  // namespace zarn
