// The calculator's list editors computed two ways: rotating by n and then
// by -n gives the input back, shift agrees with rotate but for the items
// it drops, and SortA and SortD agree with sort on random numbers, moving
// the other rows of a matrix with the first.
#include "lists/list_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "elementary/commands.h"
#include "lists/list_commands.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

// Integers with many repetitions, fractions and doubles, so that equal
// values and values of different kinds meet.
gen random_number(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 3), value(-6, 6), den(2, 5);
  switch (kind(rng)) {
    case 0: return gen(value(rng));
    case 1: return gen_eval(ratio(value(rng), den(rng)), 1, nullptr);
    case 2: return gen(value(rng) / 4.0);
    default: return gen(value(rng) * 100000);
  }
}

vecteur random_numbers(std::mt19937& rng, std::size_t n) {
  vecteur v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(random_number(rng));
  return v;
}

std::string random_text(std::mt19937& rng, std::size_t n) {
  std::uniform_int_distribution<int> letter('a', 'e');
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(letter(rng)));
  return s;
}

const std::size_t lengths[] = {0, 1, 2, 3, 5, 8, 13};

TEST(Rotate, ByNThenMinusNGivesTheInputBack) {
  std::mt19937 rng(5201);
  for (std::size_t n : lengths) {
    const gen items = list(random_numbers(rng, n));
    const gen chars = str(random_text(rng, n));
    for (int k : {0, 1, 2, 3, 7, 20, -1, -4}) {
      for (const gen& value : {items, chars}) {
        const gen there = cmd_rotate(seq({value, gen(k)}));
        ASSERT_EQ(there.type, value.type);
        const gen back = cmd_rotate(seq({there, gen(-k)}));
        EXPECT_EQ(text(back), text(value)) << "rotate by " << k << " of " << text(value);
      }
    }
    // The default count is -1: one place towards the end.
    EXPECT_EQ(text(cmd_rotate(cmd_rotate(seq({items, gen(1)})))), text(items));
  }
}

// shift by k is rotate by k with the |k| items brought round replaced by
// undef (lists) or blanks (strings); the length never changes.
TEST(Shift, IsRotateWithTheItemsBroughtRoundDropped) {
  std::mt19937 rng(5202);
  for (std::size_t n : lengths) {
    const vecteur items = random_numbers(rng, n);
    const std::string chars = random_text(rng, n);
    for (int k : {0, 1, 2, 5, 30, -1, -3, -30}) {
      const std::size_t m = std::min<std::size_t>(static_cast<std::size_t>(std::abs(k)), n);
      // The places the items brought round take: at the end for k >= 0,
      // at the start otherwise.
      const std::size_t from = k >= 0 ? n - m : 0;
      vecteur expected = cmd_rotate(seq({list(items), gen(k)})).vect();
      std::string expected_text = cmd_rotate(seq({str(chars), gen(k)})).str();
      for (std::size_t i = from; i < from + m; ++i) {
        expected[i] = symbol_undef;
        expected_text[i] = ' ';
      }
      EXPECT_EQ(text(cmd_shift(seq({list(items), gen(k)}))), text(expected)) << k;
      EXPECT_EQ(cmd_shift(seq({str(chars), gen(k)})).str(), expected_text) << k;
    }
  }
}

// On machine integers shift by n >= 0 is floor division by 2^n, and by -n
// multiplication by 2^n while the product fits in 32 bits.
TEST(Shift, MachineIntegersAreHalvedAndDoubled) {
  std::mt19937 rng(5203);
  std::uniform_int_distribution<int> value(-100000, 100000), count(0, 14);
  for (int round = 0; round < 200; ++round) {
    const int v = value(rng), k = count(rng);
    const long long power = 1LL << k;
    const long long floor_quotient = (v >= 0 ? v / power : -((-static_cast<long long>(v) + power - 1) / power));
    EXPECT_EQ(cmd_shift(seq({gen(v), gen(k)})).val, floor_quotient) << v << " " << k;
    EXPECT_EQ(cmd_rotate(seq({gen(v), gen(-k)})).val, floor_quotient) << v << " " << k;
    EXPECT_EQ(cmd_shift(seq({gen(v), gen(-k)})).val, v * power) << v << " " << k;
    EXPECT_EQ(cmd_rotate(seq({gen(v), gen(k)})).val, v * power) << v << " " << k;
  }
  EXPECT_EQ(cmd_shift(seq({gen(-5), gen(32)})).val, -1);
  EXPECT_EQ(cmd_shift(seq({gen(5), gen(-32)})).val, 0);
}

TEST(SortA, AgreesWithSort) {
  std::mt19937 rng(5204);
  const gen greater = gen_from_function_ref(fn_greater, 2);
  for (std::size_t n : lengths) {
    for (int round = 0; round < 4; ++round) {
      const gen input = list(random_numbers(rng, n));
      EXPECT_EQ(text(cmd_SortA(input, nullptr)), text(cmd_sort(input, nullptr))) << text(input);
      EXPECT_EQ(text(cmd_SortD(input, nullptr)), text(cmd_sort(seq({input, greater}), nullptr))) << text(input);
    }
  }
}

// Given a matrix, SortA sorts its first row and moves the entries of the
// other rows with theirs: the columns stay whole.
TEST(SortA, MovesTheColumnsOfAMatrixWhole) {
  std::mt19937 rng(5205);
  for (std::size_t n : {1u, 2u, 6u, 11u}) {
    const vecteur keys = random_numbers(rng, n);
    vecteur tags;
    for (std::size_t i = 0; i < n; ++i) tags.push_back(str(std::string(1, static_cast<char>('a' + i))));
    const gen sorted = cmd_SortA(list({list(keys), list(tags)}), nullptr);
    ASSERT_EQ(sorted.type, _VECT);
    ASSERT_EQ(sorted.vect().size(), 2u);
    const vecteur& first = sorted.vect()[0].vect();
    const vecteur& second = sorted.vect()[1].vect();
    EXPECT_EQ(text(first), text(cmd_sort(list(keys), nullptr)));
    std::vector<std::string> columns_in, columns_out;
    for (std::size_t i = 0; i < n; ++i) {
      columns_in.push_back(text(keys[i]) + "|" + text(tags[i]));
      columns_out.push_back(text(first[i]) + "|" + text(second[i]));
    }
    std::sort(columns_in.begin(), columns_in.end());
    std::sort(columns_out.begin(), columns_out.end());
    EXPECT_EQ(columns_out, columns_in);
  }
}

// Entries that the comparison cannot order (names, lists) are placed by the
// total order of values: the result is still a permutation of the input.
TEST(SortA, UndecidedComparisonsStillGiveAPermutation) {
  std::mt19937 rng(5206);
  std::uniform_int_distribution<int> pick(0, 4);
  for (int round = 0; round < 20; ++round) {
    vecteur input;
    for (int i = 0; i < 9; ++i) {
      switch (pick(rng)) {
        case 0: input.push_back(x()); break;
        case 1: input.push_back(y()); break;
        case 2: input.push_back(ints({1, 2})); break;
        default: input.push_back(random_number(rng));
      }
    }
    for (const bool increasing : {true, false}) {
      const gen sorted = increasing ? cmd_SortA(list(input), nullptr) : cmd_SortD(list(input), nullptr);
      ASSERT_EQ(sorted.type, _VECT);
      std::vector<std::string> a, b;
      for (const gen& g : input) a.push_back(text(g));
      for (const gen& g : sorted.vect()) b.push_back(text(g));
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(b, a);
    }
  }
}

}  // namespace
}  // namespace zarn
