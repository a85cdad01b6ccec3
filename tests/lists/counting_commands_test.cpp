// The counting commands count_eq, count_sup, count_inf and count.
#include "lists/counting_commands.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "aliases/library_commands.h"
#include "arith/eval.h"
#include "arith/vector_ops.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

std::string counting_eval(const std::string& input, eval_context* ctx) {
  try {
    return gen_print(gen_eval(gen_from_text(input, ctx), eval_context_eval_level(ctx), ctx), ctx);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

TEST(CountingCommands, Results) {
  struct count_case {
    const char* input;
    const char* expected;
  };
  const std::vector<count_case> cases = {
      // Nested lists are counted through at every depth.
      {"count_eq(1, [1, 2, 1, [1, 3]])", "3"},
      {"count_eq(1, [[[1]], [[1, [1]]]])", "3"},
      {"count_sup(2, [1, 2, 3, 4])", "2"},
      {"count_inf(2, [1, 2, 3, 4])", "1"},
      {"count_inf(2, [1, 2, [0, 5/2]])", "2"},
      // Per row and per column of a matrix.
      {"count_eq(1, [[1, 2], [1, 1]], row)", "[1,2]"},
      {"count_eq(1, [[1, 2], [1, 1]], col)", "[2,1]"},
      {"count_sup(1, [[1, 2, 3], [4, 0, 1]], col)", "[1,1,1]"},
      {"count_eq(1, [1, 2], row)", "count_eq Bad Argument Type"},
      {"count_eq(1, [1, 2], col)", "count_eq Bad Argument Type"},
      // Any other third argument is no option.
      {"count_eq(1, [[1, 2], [1, 1]], 7)", "3"},
      {"count_eq(1, [])", "0"},
      {"count_eq(1, 1)", "1"},
      {"count_eq(x, [x, y, x^2])", "1"},
      // An undecidable comparison counts 0.
      {"count_inf(y, [1, 2])", "0"},
      {"count_sup(y, [1, 2])", "0"},
      // Too few arguments: the unevaluated node.
      {"count_sup(3)", "count_sup(3)"},
      {"count_eq(5)", "count_eq(5)"},
      {"count(5)", "count(5)"},
      // count sums the values of the function.
      {"count(x -> x > 2, [1, 2, 3, 4])", "2"},
      {"count(x -> x^2, [1, 2, 3])", "14"},
      {"count(x -> x^2, [1, [2, [3]]])", "14"},
      {"count(f, 5)", "f(5)"},
      {"count(f, [a, b])", "f(a)+f(b)"},
      {"count(x -> 1, [])", "0"},
      // row sums per element of any list; col needs a matrix.
      {"count(x -> x, [[1, 2], 3], row)", "[3,3]"},
      {"count(x -> x, [[1, 2], [3, 4]], col)", "[4,6]"},
      {"count(x -> x, [[1, 2], 3], col)", "count Bad Argument Type"},
  };
  eval_context ctx;
  for (const auto& c : cases) EXPECT_EQ(counting_eval(c.input, &ctx), c.expected) << c.input;
}

// A random nested list of small integers, with its elements in order.
gen random_nested(std::mt19937& rng, int depth, vecteur& flat) {
  std::uniform_int_distribution<int> length(0, 4), value(-3, 3), branch(0, 3);
  vecteur v;
  const int n = length(rng);
  for (int i = 0; i < n; ++i) {
    if (depth > 0 && branch(rng) == 0) {
      v.push_back(random_nested(rng, depth - 1, flat));
    } else {
      v.push_back(gen(value(rng)));
      flat.push_back(v.back());
    }
  }
  return gen_from_vecteur(std::move(v));
}

gen count_of(const char* command, const gen& v, const gen& data, eval_context* ctx, const gen& option = gen(0)) {
  const gen args = seq({v, data, option});
  if (std::string(command) == "count_eq") return cmd_count_eq(args, ctx);
  if (std::string(command) == "count_sup") return cmd_count_sup(args, ctx);
  return cmd_count_inf(args, ctx);
}

// count_eq on a flat list equals the length of what select keeps of it;
// the counts of a nested list are those of its flattened elements, and
// each element is equal to, greater or less than v.
TEST(CountingCommands, AgreeWithSelectAndTrichotomy) {
  std::mt19937 rng(20240521);
  eval_context ctx;
  std::uniform_int_distribution<int> value(-3, 3);
  for (int trial = 0; trial < 200; ++trial) {
    vecteur flat;
    const gen nested = random_nested(rng, 3, flat);
    const gen v(value(rng));
    const gen flat_list = gen_from_vecteur(flat);
    const std::string selected =
        "size(select(x -> x == " + gen_print(v, &ctx) + ", " + gen_print(flat_list, &ctx) + "))";
    const gen eq = count_of("count_eq", v, nested, &ctx);
    EXPECT_EQ(gen_print(eq, &ctx), counting_eval(selected, &ctx)) << gen_print(nested, &ctx) << " " << v.val;
    EXPECT_EQ(gen_print(count_of("count_eq", v, flat_list, &ctx), &ctx), gen_print(eq, &ctx));
    const gen sup = count_of("count_sup", v, nested, &ctx);
    const gen inf = count_of("count_inf", v, nested, &ctx);
    ASSERT_TRUE(eq.type == _SMALLINT_ && sup.type == _SMALLINT_ && inf.type == _SMALLINT_);
    EXPECT_EQ(eq.val + sup.val + inf.val, static_cast<int>(flat.size())) << gen_print(nested, &ctx);
    // count with a 0/1 function counts the same elements.
    const std::string counted = "count(x -> x > " + gen_print(v, &ctx) + ", " + gen_print(nested, &ctx) + ")";
    EXPECT_EQ(counting_eval(counted, &ctx), gen_print(sup, &ctx));
  }
}

// The counts per row and per column of a matrix add up to the whole count,
// and the columns of a matrix are the rows of its transpose.
TEST(CountingCommands, RowsAndColumnsOfRandomMatrices) {
  std::mt19937 rng(7);
  eval_context ctx;
  std::uniform_int_distribution<int> size(1, 4), value(0, 2);
  const gen row_option = gen_from_function_ref(fn_row, 0);
  const gen col_option = gen_from_function_ref(fn_col, 0);
  for (int trial = 0; trial < 100; ++trial) {
    const int rows = size(rng), cols = size(rng);
    vecteur m;
    for (int i = 0; i < rows; ++i) {
      vecteur r;
      for (int j = 0; j < cols; ++j) r.push_back(gen(value(rng)));
      m.push_back(gen_from_vecteur(std::move(r)));
    }
    const gen matrix = gen_from_vecteur(m);
    const gen transposed = gen_from_vecteur(matrix_transpose(m));
    const gen v(value(rng));
    const gen whole = count_of("count_eq", v, matrix, &ctx);
    const gen per_row = count_of("count_eq", v, matrix, &ctx, row_option);
    const gen per_col = count_of("count_eq", v, matrix, &ctx, col_option);
    ASSERT_EQ(per_row.type, _VECT);
    ASSERT_EQ(per_col.type, _VECT);
    EXPECT_EQ(per_row.vect().size(), static_cast<std::size_t>(rows));
    EXPECT_EQ(per_col.vect().size(), static_cast<std::size_t>(cols));
    int row_total = 0, col_total = 0;
    for (const gen& c : per_row.vect()) row_total += c.val;
    for (const gen& c : per_col.vect()) col_total += c.val;
    EXPECT_EQ(row_total, whole.val);
    EXPECT_EQ(col_total, whole.val);
    EXPECT_EQ(gen_print(per_col, &ctx), gen_print(count_of("count_eq", v, transposed, &ctx, row_option), &ctx));
  }
}

}  // namespace
}  // namespace zarn
