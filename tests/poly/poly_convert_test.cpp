// Conversions between polynomes, coefficient lists and values, and the
// choice of the main variable.
#include <gtest/gtest.h>

#include "poly/poly_convert.h"
#include "poly_test_util.h"
#include "test_util.h"

namespace zarn {
namespace {

// Takes polynomes apart into dense coefficient lists, builds them back and compares the two ends.
// A list runs from the highest power down to the constant and holds an explicit 0 for each missing
// power, so position alone gives the exponent. Entries that are polynomes have lost the variable
// taken out, and rebuilding puts it back. The last case swaps variables in a pair of polynomes at
// once, so that both keep the same meaning.
TEST(PolyConvert, CoefficientsInOneVariable) {
  EXPECT_EQ(text(polynome_coeffs_in_var(polynome(2), 1)), "[0]");
  EXPECT_EQ(text(polynome_univariate_to_vecteur(polynome(1))), "[0]");
  // 3*x1^2*x2 + x2.
  const polynome p = make_poly(2, {{gen(3), {2, 1}}, {gen(1), {0, 1}}});
  const vecteur in1 = polynome_coeffs_in_var(p, 1);
  ASSERT_EQ(in1.size(), 3u);
  EXPECT_EQ(in1[0].type, _POLYNOME);
  EXPECT_EQ(ptext(in1[0].poly()), "%%%{3,[1]%%%}");
  EXPECT_EQ(text(in1[1]), "0");
  EXPECT_EQ(ptext(in1[2].poly()), "%%%{1,[1]%%%}");
  const vecteur in2 = polynome_coeffs_in_var(p, 2);
  ASSERT_EQ(in2.size(), 2u);
  EXPECT_EQ(ptext(in2[0].poly()), "%%%{3,[2]%%%}+%%%{1,[0]%%%}");
  EXPECT_EQ(text(in2[1]), "0");
  EXPECT_TRUE(same_poly(polynome_from_coeffs_in_var(in1, 1, 0), p));
  EXPECT_TRUE(same_poly(polynome_from_coeffs_in_var(in2, 2, 2), p));
  EXPECT_TRUE(polynome_from_coeffs_in_var(vecteur{gen(0)}, 1, 1).coord.empty());
  // A polynome kept in tdeg order gives the same lists.
  polynome t = p;
  polynome_set_order(t, order_tdeg);
  EXPECT_EQ(text(polynome_coeffs_in_var(t, 1)), text(in1));
  EXPECT_EQ(text(polynome_coeffs_in_var(t, 2)), text(in2));
  EXPECT_EQ(text(polynome_univariate_to_vecteur(make_poly(1, {{gen(2), {3}}, {gen(-1), {0}}}))), "[2,0,0,-1]");
  EXPECT_EQ(ptext(polynome_from_univariate_vecteur(vecteur{gen(2), gen(0), gen(5)})), "%%%{2,[2]%%%}+%%%{5,[0]%%%}");
}

TEST(PolyConvert, FromCoefficientListsWithPolynomeEntries) {
  // [x2 + 1 (dim 1), 0, 5] in x1 gives x1^2*x2 + x1^2 + 5 of dim 2.
  const gen inner = gen_from_polynome(make_poly(1, {{gen(1), {1}}, {gen(1), {0}}}));
  // The last argument 0 leaves the dimension to be found from the entries: dim 1 plus the variable
  // put back gives 2.
  const polynome p = polynome_from_coeffs_in_var(vecteur{inner, gen(0), gen(5)}, 1, 0);
  EXPECT_EQ(p.dim, 2);
  EXPECT_EQ(ptext(p), "%%%{1,[2,1]%%%}+%%%{1,[2,0]%%%}+%%%{5,[0,0]%%%}");
  EXPECT_EQ(vecteur_poly_dim(vecteur{gen(1), inner}), 2);
  EXPECT_EQ(vecteur_poly_dim(vecteur{gen(1)}), 1);
  // Unlike the call above, this one does not spread an entry over several terms: x2 + 1 stays a
  // single coefficient at [1,0].
  EXPECT_EQ(ptext(polynome_from_dense_first_var(vecteur{inner, gen(3)}, 2)),
            "%%%{" + text(inner) + ",[1,0]%%%}+%%%{3,[0,0]%%%}");
}

TEST(PolyConvert, ValuesAndLists) {
  const gen pv = gen_from_polynome(make_poly(2, {{gen(1), {1, 0}}, {gen(1), {0, 1}}}));
  EXPECT_EQ(gen_coeffs_in_var(pv, 1).type, _VECT);
  EXPECT_EQ(gen_coeffs_in_var(gen(7), 1).val, 7);
  const gen f = gen_from_fraction(fraction(pv, gen_from_polynome(make_poly(2, {{gen(2), {2, 0}}, {gen(1), {0, 0}}}))));
  // A fraction is converted part by part, so numerator and denominator each become a list.
  const gen fr = gen_coeffs_in_var(f, 1);
  ASSERT_EQ(fr.type, _FRAC);
  EXPECT_EQ(fr.frac().num.type, _VECT);
  EXPECT_EQ(fr.frac().den.type, _VECT);
  EXPECT_EQ(polynome_from_gen(gen(0), 3).dim, 3);
  EXPECT_TRUE(polynome_from_gen(gen(0), 3).coord.empty());
  // A value that is already a polynome keeps its own dim 2; the requested 5 counts only for plain
  // values such as the 0 above.
  EXPECT_EQ(polynome_from_gen(pv, 5).dim, 2);
  // Constants come out as plain numbers and an empty polynome as 0; the others stay polynomes.
  const vecteur v = polynome_vector_to_vecteur({polynome(1), polynome_from_constant(gen(4), 1), pv.poly()});
  EXPECT_EQ(text(v[0]), "0");
  EXPECT_EQ(text(v[1]), "4");
  EXPECT_EQ(v[2].type, _POLYNOME);
  const gen sum = coeff_vecteur_to_gen_poly(vecteur{gen(2), gen(0), gen(3)}, 1);
  ASSERT_EQ(sum.type, _POLYNOME);
  EXPECT_EQ(ptext(sum.poly()), "%%%{2,[2]%%%}+%%%{3,[0]%%%}");
  // The old variable becomes the last of three and the new power goes first: x^1 times the square
  // of the first variable gives [2,0,1].
  const gen shifted = gen_times_first_var_power(gen_from_polynome(make_poly(1, {{gen(1), {1}}})), 2, 3);
  EXPECT_EQ(ptext(shifted.poly()), "%%%{1,[2,0,1]%%%}");
  EXPECT_EQ(gen_times_first_var_power(list(vecteur{gen(1), gen(2)}), 1, 1).type, _VECT);
}

TEST(PolyConvert, ExchangeMainVariable) {
  index_t perm;
  polynome a = make_poly(1, {{gen(1), {1}}}), b = a;
  // With one variable there is nothing to exchange.
  EXPECT_FALSE(polynome_exchange_main_var(a, b, perm));
  // m = [2, 1]: the second variable becomes the first.
  polynome p = make_poly(2, {{gen(1), {3, 1}}, {gen(1), {0, 1}}});
  polynome q = make_poly(2, {{gen(1), {2, 2}}, {gen(1), {0, 0}}});
  // The degrees are 3 and 1 in p, 2 and 2 in q, which gives the minima [2,1]. Both polynomes are
  // permuted alike, or they would no longer share variables.
  ASSERT_TRUE(polynome_exchange_main_var(p, q, perm));
  // The permutation counts from 0: {1,0} puts the old second exponent first, turning [3,1] into
  // [1,3].
  EXPECT_EQ(perm, (index_t{1, 0}));
  EXPECT_EQ(ptext(p), "%%%{1,[1,3]%%%}+%%%{1,[1,0]%%%}");
  EXPECT_TRUE(well_formed(q));
  // The first variable has the smallest minimum: nothing changes.
  polynome r = make_poly(2, {{gen(1), {1, 3}}}), s = make_poly(2, {{gen(1), {1, 2}}});
  EXPECT_FALSE(polynome_exchange_main_var(r, s, perm));
  EXPECT_EQ(ptext(r), "%%%{1,[1,3]%%%}");
  // A tie between variables 2 and 3 goes to the restrictions; equal
  // leading-coefficient degrees keep variable 2.
  polynome t = make_poly(3, {{gen(1), {3, 1, 1}}, {gen(1), {0, 1, 0}}, {gen(1), {0, 0, 1}}});
  polynome u = make_poly(3, {{gen(1), {3, 1, 1}}, {gen(1), {0, 1, 0}}, {gen(1), {0, 0, 1}}});
  ASSERT_TRUE(polynome_exchange_main_var(t, u, perm));
  // Only the first two variables trade places; the third keeps its position.
  EXPECT_EQ(perm, (index_t{1, 0, 2}));
  int d = -1;
  // The index 1 means the second variable. With the first set to 0 the term 2*x1*x2^3 vanishes,
  // leaving 5*x2^3 + 1. d gets 1, the degree in x1 of the leading coefficient 2*x1 + 5.
  const gen restricted = polynome_restrict_to_var(make_poly(2, {{gen(2), {1, 3}}, {gen(5), {0, 3}}, {gen(1), {0, 0}}}), 1, d);
  EXPECT_EQ(text(restricted), "[5,0,0,1]");
  EXPECT_EQ(d, 1);
}

}  // namespace
}  // namespace zarn
