// The matrix builders and row-space commands: inverses by three paths
// against each other and against M * inverse(M) = I, characteristic
// polynomials of companion matrices, row and column spaces of matrices of
// known rank, and the argument rules of each command.
#include "linalg/matrix_builders.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "arith/arith.h"
#include "arith/vector_ops.h"
#include "linalg/charpoly.h"
#include "linalg/matrix_rank.h"
#include "linalg/random_matrices.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

std::string shown(const vecteur& v) { return text(gen_from_vecteur(v)); }

gen option(const char* name) { return eval_parsed(name); }

gen inverse_with(const vecteur& m, const char* name) {
  return cmd_inverse(seq({gen_from_vecteur(m), option(name)}), nullptr);
}

TEST(Inverse, DefaultBareissAndMinorDetAgreeAndInvert) {
  rng_t rng(149);
  int inverted = 0, singular = 0;
  for (int trial = 0; trial < 30; ++trial) {
    const int n = 1 + trial % 6;
    // Small entries: some of the matrices are singular.
    const vecteur m = random_int_matrix(rng, n, n, trial % 3 ? -9 : -1, trial % 3 ? 9 : 1);
    const std::string at = "M = " + shown(m);
    std::string default_error = error_text([&] { cmd_inverse(gen_from_vecteur(m), nullptr); });
    if (default_error != "<no error>") {
      ++singular;
      EXPECT_EQ(default_error, "Division of " + shown(m) + " by 0") << at;
      EXPECT_EQ(error_text([&] { inverse_with(m, "bareiss"); }), default_error) << at;
      EXPECT_EQ(error_text([&] { inverse_with(m, "minor_det"); }), default_error) << at;
      continue;
    }
    ++inverted;
    const gen by_default = cmd_inverse(gen_from_vecteur(m), nullptr);
    EXPECT_EQ(text(inverse_with(m, "bareiss")), text(by_default)) << at;
    EXPECT_EQ(text(inverse_with(m, "minor_det")), text(by_default)) << at;
    EXPECT_EQ(text(inverse_with(m, "rational_det")), text(by_default)) << at;
    EXPECT_EQ(shown(matrix_mul(m, by_default.vect())), shown(matrix_identity(n))) << at;
    for (const gen& row : by_default.vect()) EXPECT_EQ(row.subtype, VECT_LIST);
  }
  EXPECT_GT(inverted, 10);
  EXPECT_GT(singular, 0);
}

TEST(Inverse, OptionsAndOtherValues) {
  const gen m = eval_parsed("[[1,2],[3,4]]");
  EXPECT_EQ(error_text([&] { cmd_inverse(seq({m, option("keep_pivot")}), nullptr); }),
            "Option keep_pivot not applicable Error: Bad Argument Value");
  EXPECT_EQ(text(cmd_inverse(gen(5), nullptr)), "1/5");
  EXPECT_EQ(text(cmd_inverse(seq({m, gen(3)}), nullptr)), "[[-2,1],[3/2,-1/2]]");
  EXPECT_EQ(text(cmd_inverse(eval_parsed("[[a,0],[0,b]]"), nullptr)), "[[1/a,0],[0,1/b]]");
  EXPECT_EQ(text(inverse_with(eval_parsed("[[a,0],[0,b]]").vect(), "minor_det")), "[[1/a,0],[0,1/b]]");
  EXPECT_EQ(error_text([] { cmd_inverse(eval_parsed("[[1,2,3],[4,5,6]]"), nullptr); }), "Invalid dimension");
}

// A random monic P of degree n: charpoly(companion(P)) = P; a leading
// coefficient c gives the companion of P/c.
TEST(Companion, CharacteristicPolynomialIsThePolynomial) {
  rng_t rng(3);
  std::uniform_int_distribution<int> coefficient(-9, 9), lead(2, 5);
  for (int n = 1; n <= 8; ++n) {
    vecteur p{gen(1)};
    for (int k = 0; k < n; ++k) p.push_back(gen(coefficient(rng)));
    const gen c = cmd_companion(gen_from_vecteur(p), nullptr);
    ASSERT_TRUE(gen_is_square_matrix(c)) << shown(p);
    EXPECT_EQ(c.vect().size(), static_cast<std::size_t>(n));
    EXPECT_EQ(shown(charpoly_hessenberg(c.vect(), 0, nullptr)), shown(p)) << "P = " << shown(p);
    const gen a(lead(rng));
    const vecteur scaled = vecteur_scalar_mul(a, p);
    const gen d = cmd_companion(gen_from_vecteur(scaled), nullptr);
    EXPECT_EQ(shown(charpoly_hessenberg(d.vect(), 0, nullptr)), shown(p)) << "P = " << shown(scaled);
  }
  EXPECT_EQ(text(cmd_companion(eval_parsed("[1,2,3]"), nullptr)), "[[0,-3],[1,-2]]");
  EXPECT_EQ(text(cmd_companion(seq({eval_parsed("x^2+2*x+3"), x()}), nullptr)), "[[0,-3],[1,-2]]");
  EXPECT_EQ(error_text([] { cmd_companion(eval_parsed("[5]"), nullptr); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { cmd_companion(gen(5), nullptr); }), "Bad Argument Type");
  EXPECT_EQ(error_text([] { cmd_companion(eval_parsed("[0,1,2]"), nullptr); }), "Bad Argument Value");
}

// M = A B with A n x r and B r x k random has rank r (almost always; the
// rank command decides): rowspace has rank(M) rows, colspace rank(M)
// columns, and appending them to M does not raise the rank.
TEST(RowAndColumnSpaces, BasesHaveTheRanksLength) {
  rng_t rng(41);
  for (int trial = 0; trial < 20; ++trial) {
    const int rows = 1 + trial % 4, columns = 1 + (trial / 4) % 4, r = 1 + trial % 3;
    const vecteur m = matrix_mul(random_int_matrix(rng, rows, r, -5, 5), random_int_matrix(rng, r, columns, -5, 5));
    const std::string at = "M = " + shown(m);
    const gen rank = cmd_rank(gen_from_vecteur(m), nullptr);
    ASSERT_EQ(rank.type, _SMALLINT_);
    const gen row_basis = cmd_rowspace(gen_from_vecteur(m), nullptr);
    const gen column_basis = cmd_colspace(gen_from_vecteur(m), nullptr);
    EXPECT_EQ(static_cast<int>(row_basis.vect().size()), rank.val) << at;
    if (rank.val == 0) {
      EXPECT_TRUE(column_basis.vect().empty()) << at;
      continue;
    }
    EXPECT_EQ(static_cast<int>(column_basis.vect().front().vect().size()), rank.val) << at;
    vecteur with_rows = m;
    for (const gen& b : row_basis.vect()) with_rows.push_back(b);
    EXPECT_EQ(text(cmd_rank(gen_from_vecteur(with_rows), nullptr)), text(rank)) << at;
    vecteur with_columns = matrix_transpose(m);
    for (const gen& b : matrix_transpose(column_basis.vect())) with_columns.push_back(b);
    EXPECT_EQ(text(cmd_rank(gen_from_vecteur(with_columns), nullptr)), text(rank)) << at;
  }
}

TEST(RowAndColumnSpaces, DimensionIntoTheVariable) {
  // The one-shot program has no graphical front end to tell of the store.
  const int saved_no_gui = no_gui_flag;
  no_gui_flag = 1;
  const gen d = var("space_dimension_test");
  EXPECT_EQ(text(cmd_rowspace(seq({eval_parsed("[[1,2],[2,4]]"), d}), nullptr)), "[[1,2]]");
  EXPECT_EQ(text(gen_eval(d, 1, nullptr)), "1");
  EXPECT_EQ(text(cmd_colspace(seq({eval_parsed("[[0,0],[0,0]]"), d}), nullptr)), "[]");
  EXPECT_EQ(text(gen_eval(d, 1, nullptr)), "0");
  EXPECT_EQ(error_text([] { cmd_rowspace(gen(3), nullptr); }), "Bad Argument Value");
  no_gui_flag = saved_no_gui;
}

TEST(JordanBlockAndBlockMatrix, ShapesAndErrors) {
  EXPECT_EQ(text(cmd_JordanBlock(seq({gen(7), gen(3)}))), "[[7,1,0],[0,7,1],[0,0,7]]");
  EXPECT_EQ(text(cmd_JordanBlock(seq({x(), gen(1)}))), "[[x]]");
  EXPECT_EQ(error_text([] { cmd_JordanBlock(seq({gen(7), gen(0)})); }), "Invalid dimension");
  EXPECT_EQ(error_text([] { cmd_JordanBlock(seq({gen(7), x()})); }), "Bad Argument Type");
  EXPECT_EQ(text(cmd_blockmatrix(eval_parsed("(1,2,[[1,2],[3,4]])"))), "[[1,3],[2,4]]");
  EXPECT_EQ(text(cmd_blockmatrix(eval_parsed("(2,2,[[[1,2],[3,4]],[5,6],[[7,8]],[9]])"))),
            "[[1,2,5],[3,4,6],[7,8,9]]");
  const struct {
    const char* input;
    const char* error;
  } errors[] = {
      {"(2,2,[[[1]],[[2]],[[3]]])", "Invalid dimension"},    // three blocks for four places
      {"(1,2,[[[1,2]],[[3],[4]]])", "Invalid dimension"},    // one row beside two
      {"(2,1,[[[1,2]],[[3]]])", "Invalid dimension"},        // rows of two lengths
      {"(1,2,[[[1]],5])", "Bad Argument Type"},              // a number is no block
      {"(1,x,[[[1]]])", "Bad Argument Value"},
      {"(1,2)", "Bad Argument Type"},
  };
  for (const auto& e : errors)
    EXPECT_EQ(error_text([&] { cmd_blockmatrix(eval_parsed(e.input)); }), e.error) << e.input;
}

TEST(Pivot, ClearsTheColumnInBothIndexBases) {
  const gen m = eval_parsed("[[1,2],[3,4],[5,6]]");
  EXPECT_EQ(text(cmd_pivot(seq({m, gen(0), gen(0)}), nullptr)), "[[1,2],[0,-2],[0,-4]]");
  EXPECT_EQ(text(cmd_pivot(seq({m, gen(0), gen(0), gen(2)}), nullptr)), "[[1,2],[3,4],[0,-4]]");
  // A row number past the end clears the last row.
  EXPECT_EQ(text(cmd_pivot(seq({m, gen(1), gen(1), gen(9)}), nullptr)), "[[1,2],[3,4],[2,0]]");
  EXPECT_EQ(error_text([&] { cmd_pivot(seq({m, gen(3), gen(0)}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_pivot(seq({m, x(), gen(0)}), nullptr); }), "Bad Argument Type");
  EXPECT_EQ(error_text([&] { cmd_pivot(seq({m, gen(0)}), nullptr); }), "Bad Argument Value");
  // Floating-point entries below epsilon times the pivot become 0.
  EXPECT_EQ(text(cmd_pivot(eval_parsed("([[3.0,1.0],[1.0,1/3.0]],0,0)"), nullptr)), "[[3.0,1.0],[0,0]]");
  const int saved = eval_context_syntax_mode(nullptr);
  eval_context_syntax_mode(nullptr) = 1;
  const std::string one_based = text(cmd_pivot(seq({m, gen(1), gen(1)}), nullptr));
  const std::string out_of_range = error_text([&] { cmd_pivot(seq({m, gen(0), gen(0)}), nullptr); });
  eval_context_syntax_mode(nullptr) = saved;
  EXPECT_EQ(one_based, "[[1,2],[0,-2],[0,-4]]");
  EXPECT_EQ(out_of_range, "Bad Argument Value");
}

}  // namespace
}  // namespace zarn
