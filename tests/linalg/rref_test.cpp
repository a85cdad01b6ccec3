// mrref: pivot rules, modes, scaling, and the mended faults (no quotient
// made up by a failed exact division, no read outside a row, the
// tolerance restored on every exit).
#include <gtest/gtest.h>

#include <string>

#include "arith/add.h"
#include "arith/mul.h"
#include "linalg/charpoly.h"
#include "linalg/determinant.h"
#include "linalg/rref.h"
#include "poly/monomial_index.h"
#include "poly/monomial.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "test_util.h"
#include "values/numbers.h"
#include "value_builders.h"

namespace zarn {
namespace {

struct reduction {
  vecteur res, pivots;
  gen det;
};

reduction reduce(const char* matrix, int full, int algorithm, int mode, bool convert = true, int dont_swap = 0) {
  const vecteur m = eval_parsed(matrix).vect();
  const int n = static_cast<int>(m.size());
  const int c = static_cast<int>(m.front().vect().size());
  reduction r;
  mrref(m, r.res, r.pivots, r.det, 0, n, 0, c, full, dont_swap, convert, algorithm, mode, nullptr);
  return r;
}

TEST(Mrref, PivotsModesAndScaling) {
  // Fraction-free, not normalised.
  const reduction ff = reduce("[[1,2,3],[4,5,6]]", 1, 2, 0);
  EXPECT_EQ(text(ff.res), "[[-3,0,3],[0,-3,-6]]");
  EXPECT_EQ(text(ff.pivots), "[1,-3]");
  // Zero in (0, 0): exchanged rows, the sign in the determinant.
  EXPECT_EQ(text(reduce("[[0,1],[1,0]]", 0, 2, 1).det), "-1");
  // A zero column in determinant mode.
  EXPECT_EQ(text(reduce("[[0,1],[0,2]]", 0, 2, 1).det), "0");
  // LU without exchanges: a zero diagonal entry ends with 0.
  EXPECT_EQ(text(reduce("[[0,1],[1,0]]", 0, 0, 3).det), "0");
  // LU with exchanges: multipliers below the pivot, the permutation last.
  const reduction lu = reduce("[[1,2],[3,4]]", 0, 0, 2);
  EXPECT_EQ(text(lu.res), "[[1,2],[3,-2]]");
  EXPECT_EQ(text(lu.pivots.back()), "[0,1]");
  // Doubles: the largest pivot (partial pivoting).
  EXPECT_EQ(text(reduce("[[1.0,2.0],[4.0,1.0]]", 0, 2, 0).pivots.front()), "4.0");
  // Integers: the smallest pivot; of equal ones the higher row.
  EXPECT_EQ(text(reduce("[[5,1],[2,1],[-2,3]]", 0, 2, 0).pivots.front()), "2");
  // Rows scaled by their denominators: det = 1*1/2 through the integers.
  EXPECT_EQ(text(reduce("[[1/2,1],[1,3]]", 0, 1, 1).det), "1/2");
  // Matrices of numbers modulo 7 stay modular.
  EXPECT_EQ(text(reduce("[[2%7,1%7],[1%7,1%7]]", 0, 1, 1).det), "1 % 7");
  // Pivots along the row below dont_swap_below: no exchange.
  const reduction along = reduce("[[0,3],[1,1]]", 1, 0, 0, false, 1);
  EXPECT_EQ(text(along.pivots.front()), "3");
  EXPECT_EQ(text(along.res.front()), "[0,3]");
}

TEST(Mrref, NoDeterminantReadOutsideARow) {
  // More rows than columns: the block is singular.
  EXPECT_EQ(text(reduce("[[1],[2],[3]]", 0, 2, 0).det), "0");
  EXPECT_EQ(text(reduce("[[1],[2],[3]]", 0, 0, 0).det), "0");
  EXPECT_EQ(text(reduce("[[1 % 7],[2 % 7],[3 % 7]]", 1, 1, 0).det), "0 % 7");
  EXPECT_EQ(text(reduce("[[]]", 1, 2, 0).res), "[[]]");
  EXPECT_EQ(error_text([] { cmd_det(parse("[[1,2],[3,4],[5,6]]"), nullptr); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { cmd_det(seq({parse("[[1,2],[3,4],[5,6]]"), parse("minor_det")}), nullptr); }),
            "Invalid dimension");
  EXPECT_EQ(error_text([] { matrix_det_minors(parse("[[1,2],[3,4],[5,6]]").vect(), true, nullptr); }),
            "Invalid dimension");
}

// c0 + c1 x as a polynome in one variable.
gen linear(const gen& c0, const gen& c1) {
  polynome p(1);
  if (!gen_is_zero(c1)) p.coord.push_back(monomial(c1, index_m(index_t{1})));
  if (!gen_is_zero(c0)) p.coord.push_back(monomial(c0, index_m(index_t{0})));
  return gen(_POLYNOME, 0, new ref_polynome(std::move(p)));
}

// A polynomial division that is not exact is reported (the "bad quo("
// trace) and its quotient is not used: a fraction-free reduction meeting
// one starts again by Gauss-Jordan.
TEST(Mrref, InexactQuotientIsReportedNotUsed) {
  bool exact = true;
  testing::internal::CaptureStderr();
  gen_exact_quotient(linear(gen(1), gen(1)), linear(gen(0), gen(2)), exact);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // debugging off
  EXPECT_FALSE(exact);
  const debug_level_guard debugging(1);
  testing::internal::CaptureStderr();
  gen_exact_quotient(linear(gen(1), gen(1)), linear(gen(0), gen(2)), exact);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(exact);
  EXPECT_NE(trace.find("bad quo("), std::string::npos) << trace;
  EXPECT_EQ(text(gen_exact_quotient(linear(gen(2), gen(2)), linear(gen(1), gen(1)), exact)), "2");
  EXPECT_TRUE(exact);
  // Polynomials with rational coefficients as they are (no conversion to
  // the internal form): fraction-free, Gauss-Jordan and minors agree.
  const gen h = ratio(1, 2), t = ratio(1, 3);
  const vecteur m{list({linear(gen(1), h), linear(gen(0), gen(1)), gen(1)}),
                  list({gen(1), linear(gen(0), t), linear(gen(0), gen(1))}),
                  list({linear(gen(0), gen(1)), gen(1), linear(gen(1), ratio(1, 5))})};
  vecteur res, pivots;
  gen fraction_free, gauss_jordan;
  mrref(m, res, pivots, fraction_free, 0, 3, 0, 3, 0, 0, false, 2, 1, nullptr);
  mrref(m, res, pivots, gauss_jordan, 0, 3, 0, 3, 0, 0, false, 0, 1, nullptr);
  const gen minors = matrix_det_minors(m, false, nullptr);
  EXPECT_TRUE(gen_is_zero(gen_sub(gen_mul(fraction_free, gen(30)), gen_mul(minors, gen(30))))) << text(fraction_free);
  EXPECT_TRUE(gen_is_zero(gen_sub(gen_mul(gauss_jordan, gen(30)), gen_mul(minors, gen(30))))) << text(gauss_jordan);
}

TEST(Mrref, InterpolationRestoresTheToleranceOnEveryExit) {
  const double saved = eval_context_proba_epsilon(nullptr);
  vecteur res, pivots;
  gen det;
  const vecteur p = parse("[[x,1,2],[1,x,2],[1,2,x]]").vect();
  mrref(p, res, pivots, det, 0, 3, 0, 3, 0, 0, true, 5, 1, nullptr);
  EXPECT_EQ(text(det), "x^3-7*x+6");
  EXPECT_EQ(eval_context_proba_epsilon(nullptr), saved);
  // An evaluation point that fails (a string coefficient has no product
  // with an integer) leaves the tolerance as it was.
  polynome bad(1);
  bad.coord.push_back(monomial(str("a"), index_m(index_t{1})));
  const gen b(_POLYNOME, 0, new ref_polynome(std::move(bad)));
  const vecteur m{list({b, gen(1)}), list({gen(1), b})};
  const std::string error = error_text([&] { mrref(m, res, pivots, det, 0, 2, 0, 2, 0, 0, false, 5, 1, nullptr); });
  EXPECT_NE(error, "<no error>");
  EXPECT_EQ(eval_context_proba_epsilon(nullptr), saved);
}

}  // namespace
}  // namespace zarn
