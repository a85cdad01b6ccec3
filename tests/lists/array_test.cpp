// The array builder: tables keyed by the index lists of a box.
#include "lists/array.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "arith/eval.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {
namespace {

std::string array_eval(const std::string& input, eval_context* ctx) {
  try {
    return gen_print(gen_eval(gen_from_text(input, ctx), eval_context_eval_level(ctx), ctx), ctx);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// The value stored under the key, or the text "absent".
std::string array_entry(const gen& table, const vecteur& key) {
  const auto& m = table.table().m;
  const auto found = m.find(gen_from_vecteur(key));
  return found == m.end() ? "absent" : gen_print(found->second, nullptr);
}

TEST(ArrayBuilder, KeysAndValues) {
  eval_context ctx;
  const gen a = cmd_array(gen_from_text("1..2, 1..3, [[1, 2, 3], [4, 5, 6]]", &ctx), &ctx);
  ASSERT_EQ(a.type, _TABLE);
  EXPECT_EQ(a.subtype, TABLE_ARRAY);
  EXPECT_EQ(a.table().m.size(), 6u);
  EXPECT_EQ(array_entry(a, {gen(1), gen(1)}), "1");
  EXPECT_EQ(array_entry(a, {gen(1), gen(3)}), "3");
  EXPECT_EQ(array_entry(a, {gen(2), gen(1)}), "4");
  EXPECT_EQ(array_entry(a, {gen(2), gen(3)}), "6");
  EXPECT_EQ(array_entry(a, {gen(0), gen(0)}), "absent");
  EXPECT_EQ(gen_print(a, &ctx), "array(1 .. 2,1 .. 3,[[1,2,3],[4,5,6]])");

  // Missing values are 0; the descent stops at the last dimension.
  const gen short_values = cmd_array(gen_from_text("1..3, [7]", &ctx), &ctx);
  EXPECT_EQ(array_entry(short_values, {gen(1)}), "7");
  EXPECT_EQ(array_entry(short_values, {gen(2)}), "0");
  EXPECT_EQ(array_entry(short_values, {gen(3)}), "0");
  const gen nested = cmd_array(gen_from_text("1..3, [[1, 2], 5, 6]", &ctx), &ctx);
  EXPECT_EQ(array_entry(nested, {gen(1)}), "[1,2]");
  EXPECT_EQ(array_entry(nested, {gen(3)}), "6");
  // A list too short at a deeper level gives 0 as well.
  const gen ragged = cmd_array(gen_from_text("1..2, 1..2, [[1], [2, 3]]", &ctx), &ctx);
  EXPECT_EQ(array_entry(ragged, {gen(1), gen(2)}), "0");
  EXPECT_EQ(array_entry(ragged, {gen(2), gen(2)}), "3");
  // Value lists are appended in order, ranges and lists in any order;
  // other arguments are ignored.
  const gen appended = cmd_array(gen_from_text("[10], x, 0..2, [11, 12]", &ctx), &ctx);
  EXPECT_EQ(array_entry(appended, {gen(0)}), "10");
  EXPECT_EQ(array_entry(appended, {gen(2)}), "12");
  EXPECT_EQ(appended.table().m.size(), 3u);
  // A single range, not a sequence.
  const gen single = cmd_array(gen_from_text("-1..0", &ctx), &ctx);
  EXPECT_EQ(array_entry(single, {gen(-1)}), "0");
  EXPECT_EQ(array_entry(single, {gen(0)}), "0");
}

TEST(ArrayBuilder, NoRangeIsAPlainTable) {
  eval_context ctx;
  const gen t = cmd_array(gen_from_text("[1, 2], [3]", &ctx), &ctx);
  ASSERT_EQ(t.type, _TABLE);
  EXPECT_NE(t.subtype, TABLE_ARRAY);
  EXPECT_EQ(t.table().m.size(), 1u);
  EXPECT_EQ(array_entry(t, {}), "[1,2,3]");
}

TEST(ArrayBuilder, OtherSyntaxesCountFromOne) {
  eval_context ctx;
  eval_context_syntax_mode(&ctx) = 1;
  const gen a = cmd_array(gen_from_text("1..2, 1..3, [[1, 2, 3], [4, 5, 6]]", &ctx), &ctx);
  EXPECT_EQ(array_entry(a, {gen(0), gen(0)}), "1");
  EXPECT_EQ(array_entry(a, {gen(1), gen(2)}), "6");
  EXPECT_EQ(array_entry(a, {gen(2), gen(3)}), "absent");
}

TEST(ArrayBuilder, Errors) {
  eval_context ctx;
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"array(3..1)", "3 .. 1 Error: Invalid dimension"},
      {"array(1..a)", "1 .. a Error: Invalid dimension"},
      {"array(1..1/2)", "1 .. (1/2) Error: Invalid dimension"},
      {"array(1..4096, 1..4096)", "Array too large16777216 Error: Invalid dimension"},
      // The count is exact, however large.
      {"array(1..2^31-1, 1..2^31-1, 1..2^31-1)",
       "Array too large9903520300447984150353281023 Error: Invalid dimension"},
      // A malformed range is found before the size.
      {"array(1..4096, 1..4096, 2..1)", "2 .. 1 Error: Invalid dimension"},
  };
  for (const auto& c : cases) EXPECT_EQ(array_eval(c.first, &ctx), c.second) << c.first;
}

// Every cell of a random box holds the entry of the nested value list at
// its indices, or 0 where the list has none; the keys are exactly the box.
TEST(ArrayBuilder, CellsAreTheNestedListEntries) {
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> dims(1, 3), extent(1, 4), low(-3, 3), value(-50, 50), drop(0, 5);
  eval_context ctx;
  for (int trial = 0; trial < 100; ++trial) {
    const int d = dims(rng);
    std::vector<int> lo(d), ext(d);
    for (int k = 0; k < d; ++k) {
      lo[k] = low(rng);
      ext[k] = extent(rng);
    }
    // Values nested d deep; some lists are cut short.
    std::function<gen(int)> build = [&](int k) -> gen {
      vecteur v;
      const int n = drop(rng) == 0 ? ext[k] - 1 : ext[k];
      for (int i = 0; i < n; ++i) v.push_back(k + 1 == d ? gen(value(rng)) : build(k + 1));
      return gen_from_vecteur(std::move(v));
    };
    const gen values = build(0);
    vecteur args;
    for (int k = 0; k < d; ++k) args.push_back(interval_make(gen(lo[k]), gen(lo[k] + ext[k] - 1)));
    args.push_back(values);
    const gen a = cmd_array(seq(args), &ctx);
    ASSERT_EQ(a.type, _TABLE);
    std::size_t cells = 1;
    for (int k = 0; k < d; ++k) cells *= static_cast<std::size_t>(ext[k]);
    ASSERT_EQ(a.table().m.size(), cells);
    std::vector<int> index(d, 0);
    for (std::size_t c = 0; c < cells; ++c) {
      vecteur key;
      gen expected = values;
      for (int k = 0; k < d; ++k) {
        key.push_back(gen(lo[k] + index[k]));
        if (expected.type == _VECT && static_cast<std::size_t>(index[k]) < expected.vect().size())
          expected = expected.vect()[index[k]];
        else
          expected = gen(0);
      }
      EXPECT_EQ(array_entry(a, key), gen_print(expected, nullptr)) << gen_print(seq(args), nullptr);
      for (int k = 0; k < d && ++index[k] == ext[k]; ++k) index[k] = 0;
    }
  }
}

}  // namespace
}  // namespace zarn
