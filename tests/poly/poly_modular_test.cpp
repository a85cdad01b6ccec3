// Modular coefficients, symmetric base, Chinese remaindering and the
// machine-integer helpers of the fast products.
#include <gtest/gtest.h>

#include "arith/modular.h"
#include "poly/poly_modular.h"
#include "poly_test_util.h"
#include "test_util.h"

namespace zarn {
namespace {

TEST(PolyModular, SymmetricAndTruncatingRemainders) {
  const polynome p = make_poly(1, {{gen(5), {1}}, {gen(3), {0}}});
  // Symmetric remainders lie around zero: modulo 4, 5 gives 1 and 3 gives -1. A coefficient that
  // becomes 0 takes its term with it, as 4*x does next.
  EXPECT_EQ(ptext(polynome_smod(p, gen(4))), "%%%{1,[1]%%%}+%%%{-1,[0]%%%}");
  EXPECT_EQ(ptext(polynome_smod(make_poly(1, {{gen(4), {1}}, {gen(1), {0}}}), gen(4))), "%%%{1,[0]%%%}");
  // The truncating remainder keeps the sign of the dividend: -5 = -1*3 - 2, where the symmetric
  // one would be 1.
  EXPECT_EQ(ptext(polynome_irem(make_poly(1, {{gen(-5), {1}}}), gen(3))), "%%%{-2,[1]%%%}");
  polynome out(1);
  polynome_smod_into(p, gen(4), out);
  EXPECT_EQ(ptext(out), "%%%{1,[1]%%%}+%%%{-1,[0]%%%}");
  // gen_smod on a polynomial value goes through the same routine.
  EXPECT_EQ(ptext(gen_smod(gen_from_polynome(p), gen(4)).poly()), "%%%{1,[1]%%%}+%%%{-1,[0]%%%}");
}

TEST(PolyModular, ModularValuesAndCoefficientMaps) {
  polynome p = make_poly(1, {{gen(9), {2}}, {gen(7), {1}}, {gen(-1), {0}}});
  polynome_make_modular(p, gen(7));
  EXPECT_TRUE(well_formed(p));  // 7 % 7 is zero: its term is gone
  ASSERT_EQ(p.coord.size(), 2u);
  EXPECT_EQ(p.coord[0].coeff.type, _MODULAR);
  const polynome stripped = polynome_strip_modular(p);
  // Stripping gives back symmetric representatives: 9 became 2, and -1 stays -1 rather than 6.
  EXPECT_EQ(ptext(stripped), "%%%{2,[2]%%%}+%%%{-1,[0]%%%}");
  gen out;
  EXPECT_EQ(polynome_special_coeff_type(p, out), _MODULAR);
  EXPECT_EQ(polynome_special_coeff_type(make_poly(1, {{gen(1), {1}}, {gen(2), {0}}}), out), 0);
  EXPECT_EQ(out.val, 2);
  // Only fraction coefficients are looked at (the lcm of values itself
  // waits for the normal forms).
  gen l(5);
  polynome_lcm_coeff_denominators(make_poly(1, {{gen(4), {2}}, {gen(3), {0}}}), l);
  EXPECT_EQ(l.val, 5);
  const polynome c = make_poly(1, {{gauss(2, 3), {1}}, {gen(4), {0}}});
  EXPECT_EQ(ptext(polynome_re(c)), "%%%{2,[1]%%%}+%%%{4,[0]%%%}");
  // The real constant 4 has imaginary part 0, so its term is dropped.
  EXPECT_EQ(ptext(polynome_im(c)), "%%%{3,[1]%%%}");
  EXPECT_EQ(ptext(polynome_conj(c)), "%%%{2-3*i,[1]%%%}+%%%{4,[0]%%%}");
}

TEST(PolyModular, SymmetricBaseExpansion) {
  // The new variable stands for the base: 38 leaves -2 modulo 10, and (38+2)/10 = 4 is the next
  // digit, so 38 = 4*10-2.
  EXPECT_EQ(ptext(polynome_symmetric_base_expand(polynome_from_constant(gen(38), 0), gen(10))),
            "%%%{4,[1]%%%}+%%%{-2,[0]%%%}");
  const polynome zero = polynome_symmetric_base_expand(polynome(0), gen(10));
  EXPECT_TRUE(zero.coord.empty());
  EXPECT_EQ(zero.dim, 1);
  // Expanding then evaluating the new variable at b gives the input back.
  const polynome p = make_poly(2, {{gen(1234), {1, 0}}, {gen(-987), {0, 1}}, {gen(5), {0, 0}}});
  const polynome e = polynome_symmetric_base_expand(p, gen(10));
  EXPECT_TRUE(well_formed(e));
  // Terms are summed under their old exponents, after multiplying in the power of 10 that the new
  // first exponent gives. For -987 the digits from the lowest are 3, 1, 0 and -1: 3+10-1000.
  std::map<index_t, long long> back;
  for (const monomial& m : e.coord) {
    long long v = m.coeff.val;
    for (int k = 0; k < m.index[0]; ++k) v *= 10;
    back[index_t(m.index.begin() + 1, m.index.end())] += v;
    EXPECT_LE(std::abs(m.coeff.val), 5);
  }
  EXPECT_EQ(back[(index_t{1, 0})], 1234);
  EXPECT_EQ(back[(index_t{0, 1})], -987);
  EXPECT_EQ(back[(index_t{0, 0})], 5);
}

TEST(PolyModular, ChineseRemaindering) {
  const polynome a = make_poly(1, {{gen(1), {1}}, {gen(1), {0}}});
  const polynome b = make_poly(1, {{gen(2), {1}}, {gen(4), {0}}});
  // 7 is 1 modulo 3 and 2 modulo 5. A term missing on one side counts as 0, as in the next check:
  // -5 is 1 modulo 3 and 0 modulo 5.
  EXPECT_EQ(ptext(polynome_crt_combine(a, gen(3), b, gen(5))), "%%%{7,[1]%%%}+%%%{4,[0]%%%}");
  EXPECT_EQ(ptext(polynome_crt_combine(make_poly(1, {{gen(1), {1}}}), gen(3), polynome(1), gen(5))), "%%%{-5,[1]%%%}");
  // The value is a+u*(a-b), reduced symmetrically by the first argument, with a and b the last
  // two; equal values cancel u and return a.
  EXPECT_EQ(crt_combine_gen(gen(15), gen(-5), gen(4), gen(4)).val, 4);
  // 2 modulo 3 and 3 modulo 5 is 8 modulo 15, symmetric: -7.
  const gen m = big("1000000000000000000000000000015"), u = big("2000000000000000000000000");
  const gen r = crt_combine_gen(m, u, gen(3), gen(3));
  EXPECT_EQ(r.val, 3);
  const gen s = crt_combine_gen_int64(gen(15), gen(10), 2, 7);  // 2 + 10 (2 - 7) = -48 = -3 mod 15
  EXPECT_EQ(s.val, -3);
  EXPECT_TRUE(same(crt_combine_gen(m, u, gen(5), gen(2)), gen_smod(gen_add(gen(5), gen_mul(u, gen(3))), m)));
}

TEST(PolyModular, MachineIntegerHelpers) {
  std::vector<int64_term32> a{{10, 5}, {-7, 3}, {14, 1}};
  // Input and output are the same vector here: 10 becomes 3 and keeps its word 5, while -7 and 14
  // become 0 and vanish.
  int64_terms_reduce_mod(a, a, 7);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].coeff, 3);
  EXPECT_EQ(a[0].word, 5u);
  std::vector<int_term32> x{{1, 1}, {1, 0}}, out;
  // Coefficients multiply and words add, so the square has the words 2, 1, 0 with coefficients 1,
  // 2, 1.
  int_terms_mul_map(x, x, out, 7);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].word, 2u);
  EXPECT_EQ(out[1].coeff, 2);
  EXPECT_EQ(out[2].coeff, 1);
  int_terms_mul_map(x, x, out, 2);
  EXPECT_EQ(out.size(), 2u);  // the middle term vanishes modulo 2
  std::vector<packed_term32> packed;
  int64_terms_to_packed32({{1LL << 40, 3}}, packed);
  // 2^40 does not fit in 32 bits, so this checks that the coefficient is not cut.
  EXPECT_EQ(text(packed[0].coeff), "1099511627776");
}

}  // namespace
}  // namespace zarn
