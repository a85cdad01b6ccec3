// Matrices as values: shape tests, cutting, products, pivots, and the
// list helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/vector_ops.h"
#include "linalg/list_helpers.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Pins down how nested lists behave as matrices and vectors: which shapes count as a matrix, how
// products, transposes and pivots come out, and how the list helpers treat subtypes and shared
// storage. Literals are parsed into values, and results are compared mostly as printed text,
// failures by their message. Functions that work in place get a named local, which is inspected
// after the call.
vecteur m_of(const std::string& s) { return parse(s).vect(); }

TEST(MatrixShape, MatrixRuleAndDimensions) {
  struct row {
    const char* text;
    bool matrix, square;
  };
  for (const row& r : std::vector<row>{{"[[]]", true, false},
                                       {"[[],[]]", true, false},
                                       {"[1,2]", false, false},
                                       {"[[1,2],[3]]", false, false},
                                       {"[[1,2],[3,4]]", true, true},
                                       {"[[1,2,3],[4,5,6]]", true, false},
                                       {"[[[1,2]],[[3,4]]]", false, false},
                                       {"[[[1,2]]]", true, true}})
    EXPECT_EQ(vecteur_is_matrix(m_of(r.text)), r.matrix) << r.text;
  EXPECT_FALSE(vecteur_is_matrix(vecteur()));
  // With the flag set, this value passes although the table above rejects it without the flag.
  EXPECT_TRUE(vecteur_is_matrix_flag(m_of("[[[1,2]],[[3,4]]]"), true));
  EXPECT_TRUE(gen_is_matrix(list(m_of("[[1,2],[3,4]]"), VECT_MATRIX)));
  EXPECT_TRUE(gen_is_square_matrix(parse("[[1,2],[3,4]]")));
  EXPECT_FALSE(gen_is_square_matrix(parse("[[1,2,3],[4,5,6]]")));
  int rows = -1, cols = -1;
  matrix_dimensions(vecteur(), rows, cols);
  // Both outputs are packed into one number: 20 is 2 rows and 0 columns for a plain list, 13 is 1
  // row and 3 columns. The starting values of -1 would show up if the empty case left them
  // unwritten.
  EXPECT_EQ(rows * 10 + cols, 0);
  matrix_dimensions(m_of("[1,2]"), rows, cols);
  EXPECT_EQ(rows * 10 + cols, 20);
  matrix_dimensions(m_of("[[1,2,3]]"), rows, cols);
  EXPECT_EQ(rows * 10 + cols, 13);
  // The last two arguments are counts: 5 rows and 1 column from row 0, column 1 yield just the 2
  // rows present, while a count of 0 rows is an error.
  EXPECT_EQ(text(matrix_submatrix(m_of("[[1,2,3],[4,5,6]]"), 0, 1, 5, 1)), "[[2],[5]]");
  EXPECT_EQ(error_text([] { matrix_submatrix(m_of("[[1,2,3],[4,5,6]]"), 0, 1, 0, 1); }), "Bad Argument Value");
  for (const char* t : {"1.0", "1.0+2.0*i", "pi", "[1.0,2.0]", "[]"})
    EXPECT_TRUE(gen_is_float_numeric(eval_parsed(t))) << t;
  // One exact entry is enough to fail a list, as the 2 in [1.0,2] does, whereas the empty list
  // passes above.
  for (const char* t : {"1", "[1.0,2]", "1/2"}) EXPECT_FALSE(gen_is_float_numeric(parse(t))) << t;
}

TEST(MatrixArithmetic, ProductsTransposeTraceAndPivots) {
  EXPECT_EQ(text(matrix_mul_checked(m_of("[[1,2],[3,4]]"), m_of("[[5],[6]]"))), "[[17],[39]]");
  EXPECT_EQ(error_text([] { matrix_mul_checked(m_of("[[1,2]]"), m_of("[[1,2]]")); }), "Invalid dimension");
  // A double that tests zero contributes nothing.
  EXPECT_EQ(text(matrix_mul(m_of("[[1e-11,1]]"), m_of("[[5],[7]]"))), "[[7]]");
  // Rows of a scaled matrix are plain lists whatever the operand's rows.
  const vecteur scaled = vecteur_scalar_mul(gen(2), vecteur{list(m_of("[1,2]"), VECT_VECTOR)});
  EXPECT_EQ(scaled.front().subtype, VECT_LIST);
  // A zero factor keeps the length: x*0 for each element.
  EXPECT_EQ(text(vecteur_scalar_mul(gen(0), m_of("[1.5,2]"))), "[0.0,0]");
  const vecteur two_four = m_of("[2,4]");
  EXPECT_EQ(text(vecteur_scalar_div(two_four, gen(1))), "[2,4]");
  vecteur padded;
  // The last argument is the row length of the result: the transpose has rows of one entry, filled
  // with zeros up to 3.
  matrix_transpose_core(m_of("[[1,2]]"), padded, 3);
  EXPECT_EQ(text(padded), "[[1,0,0],[2,0,0]]");
  EXPECT_EQ(text(matrix_identity(0)), "[]");
  EXPECT_EQ(text(matrix_trace(m_of("[[1,2],[3,4]]"))), "5");
  EXPECT_EQ(text(vecteur_cross_product(m_of("[1,0]"), m_of("[0,1]"))), "[0,0,1]");
  EXPECT_EQ(error_text([] { vecteur_cross_product(m_of("[1]"), m_of("[0,1]")); }), "Bad Argument Value");
  vecteur m = m_of("[[0,2,4],[0,0,0]]");
  // The first non-zero entry divides its row, so [0,2,4] becomes [0,1,2]; a zero row has no pivot
  // and stays as it is.
  matrix_normalize_pivots(m, true);
  EXPECT_EQ(text(m), "[[0,1,2],[0,0,0]]");
  vecteur last = m_of("[[0,0,3]]");
  matrix_normalize_pivots(last, false);
  EXPECT_EQ(text(last), "[[0,0,3]]");
  vecteur right = m_of("[[2,0,4,6],[0,0,1,1]]");
  // The right half replaces the matrix, divided by the diagonal entry: [4,6] over 2 is [2,3]. The
  // second row has 0 on its diagonal, hence the false result, yet the first row is already
  // rewritten.
  EXPECT_FALSE(matrix_extract_normalized_right(right));
  EXPECT_EQ(text(right.front()), "[2,3]");
  // Chopping needs a floating reference: 1e-13 is below 1e-12 times 1.0 and becomes 0, but against
  // the exact 1 it is kept.
  EXPECT_EQ(text(gen_chop_relative(gen(1e-13), gen(1.0), 1e-12)), "0");
  EXPECT_EQ(text(gen_chop_relative(gen(1e-13), gen(1), 1e-12)), "1e-13");
  // Two plain vectors: the scalar product, element-wise in the calculator
  // syntax mode.
  EXPECT_EQ(text(gen_vecteur_product(m_of("[1,2]"), m_of("[3,4]"))), "11");
  const int saved = eval_context_syntax_mode(nullptr);
  eval_context_syntax_mode(nullptr) = 3;
  const std::string calculator = text(gen_vecteur_product(m_of("[1,2]"), m_of("[3,4]")));
  eval_context_syntax_mode(nullptr) = saved;
  EXPECT_EQ(calculator, "[3,8]");
}

TEST(ListHelpers, BuildersSequencesAndPermutations) {
  EXPECT_EQ(text(vecteur_of9(gen(1), gen(2), gen(3), gen(4), gen(5), gen(6), gen(7), gen(8), gen(9))),
            "[1,2,3,4,5,6,7,8,9]");
  const gen seq12 = seq({gen(1), gen(2)});
  // A sequence keeps its two elements, whereas a list is wrapped as the single element of a new
  // sequence.
  EXPECT_EQ(gen_to_sequence(seq12).vect().size(), 2u);
  EXPECT_EQ(gen_to_sequence(ints({1, 2})).vect().size(), 1u);
  EXPECT_EQ(text(gen_to_list(list(m_of("[1,2]"), VECT_SET))), "[1,2]");
  // Appending to a vector object changes the shared payload.
  const gen v = list(m_of("[1]"), VECT_VECTOR);
  const gen shared = v;
  gen_seq_append(v, gen(2));
  EXPECT_EQ(shared.vect().size(), 2u);
  const vecteur nested{list(m_of("[1,2]"), VECT_SET), list({list(m_of("[3]"), VECT_VECTOR)})};
  const vecteur plain = vecteur_to_plain_lists(nested);
  EXPECT_EQ(text(plain), "[[1,2],[[3]]]");
  // The conversion reaches nested levels, so the subtype of the inner vector is checked directly.
  EXPECT_EQ(plain[1].vect()[0].subtype, VECT_LIST);
  std::vector<int> out;
  // Entry i of the result is b[a[i]]: a starts with 2, so the first entry is b[2] = 30.
  permutation_compose({2, 0, 1}, {10, 20, 30}, out);
  EXPECT_EQ(out, (std::vector<int>{30, 10, 20}));
}

}  // namespace
}  // namespace zarn
