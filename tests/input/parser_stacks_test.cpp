// The parser's growing stacks: values are moved, never copied bytewise or
// duplicated, states are copied, and growth stops at the limit.
#include "input/parser_stacks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "values/construct.h"

namespace zarn {
namespace {

// A stack as the parser holds it: a first array in its frame, grown through
// parser_stacks while entries are pushed.
struct simulated_parser {
  static constexpr std::ptrdiff_t initial = 4;
  std::int16_t first_states[initial] = {};
  parse_value first_values[initial];
  std::int16_t* states = first_states;
  parse_value* values = first_values;
  std::ptrdiff_t size = initial;
  std::ptrdiff_t used = 0;

  bool push(parser_stacks& stacks, std::int16_t state, const gen& value) {
    if (used == size && !stacks.grow(&states, &values, used, &size)) return false;
    states[used] = state;
    values[used] = value;
    ++used;
    return true;
  }
};

TEST(ParserStacks, GrowthMovesEveryValueAndKeepsTheOrder) {
  parser_stacks stacks(100);
  simulated_parser parser;
  std::vector<gen> pushed;
  for (int k = 0; k < 100; ++k) {
    pushed.push_back(gen_from_string("entry " + std::to_string(k)));
    ASSERT_TRUE(parser.push(stacks, static_cast<std::int16_t>(k * 3), pushed.back())) << k;
  }
  EXPECT_FALSE(stacks.limit_reached());
  EXPECT_EQ(parser.size, 100);
  for (int k = 0; k < 100; ++k) {
    EXPECT_EQ(parser.states[k], k * 3);
    EXPECT_EQ(parser.values[k].str(), "entry " + std::to_string(k));
    // Held by the test and by the stack only: moved, not copied.
    EXPECT_EQ(pushed[static_cast<std::size_t>(k)].ref_count(), 2) << k;
  }
  // The first arrays keep only moved-from integers.
  for (const gen& g : parser.first_values) EXPECT_EQ(g.type, _SMALLINT_);
}

TEST(ParserStacks, GrowthStopsAtTheLimit) {
  parser_stacks stacks(10);
  simulated_parser parser;
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(parser.push(stacks, 1, gen(k)));
  EXPECT_EQ(parser.size, 10);
  parse_value* before = parser.values;
  EXPECT_FALSE(parser.push(stacks, 1, gen(10)));
  EXPECT_TRUE(stacks.limit_reached());
  // A refused growth changes nothing.
  EXPECT_EQ(parser.values, before);
  EXPECT_EQ(parser.size, 10);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(parser.values[k].val, k);
}


// The assignment between two symbols' values shares the payload and
// releases the one held, the value assigned to itself or to a value of
// its own payload included.
TEST(ParserStacks, AssignmentBetweenValuesSharesAndReleases) {
  const gen a = gen_from_string("a"), b = gen_from_string("b");
  parse_value x(a), y(b);
  EXPECT_EQ(a.ref_count(), 2);
  x = y;
  EXPECT_EQ(x.str(), "b");
  EXPECT_EQ(a.ref_count(), 1);
  EXPECT_EQ(b.ref_count(), 3);
  x = x;
  EXPECT_EQ(b.ref_count(), 3);
  y = x;
  EXPECT_EQ(b.ref_count(), 3);
  parse_value n(gen(7));
  x = n;
  EXPECT_EQ(x.type, _SMALLINT_);
  EXPECT_EQ(x.val, 7);
  EXPECT_EQ(b.ref_count(), 2);
  n = y;
  EXPECT_EQ(n.str(), "b");
  EXPECT_EQ(b.ref_count(), 3);
}


// The words of the last two tokens are read from their places in the
// scanner's text: the last one, or the one before the lookahead.
TEST(ParserStacks, TokenTextsAreTheWordsAtTheirPlaces) {
  parser_stacks stacks(100);
  const char text[] = "findhelp(and)";
  EXPECT_EQ(stacks.token_text(false), "");
  stacks.note_token_text(text + 9, 3);
  EXPECT_EQ(stacks.token_text(false), "and");
  stacks.note_token_text(text + 12, 1);
  EXPECT_EQ(stacks.token_text(false), ")");
  EXPECT_EQ(stacks.token_text(true), "and");
  stacks.note_token_text(nullptr, 5);
  EXPECT_EQ(stacks.token_text(false), "");
  EXPECT_EQ(stacks.token_text(true), ")");
}

}  // namespace
}  // namespace zarn
