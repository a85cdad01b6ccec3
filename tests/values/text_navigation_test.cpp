/*
 * Checks how a selection moves over the text of an expression, and how long texts and a session
 * history are laid out in lines. The navigation tests apply a move to a text and two positions,
 * which it updates in place, and compare the characters then selected. The layout tests compare
 * the text and the recorded end positions, which count characters from the start of the whole
 * listing. Those positions link successive calls of split_long_line: each call finds its start
 * from the last one and appends its own.
 */
#include "values/text_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/lexer.h"
#include "session/identifier_chars.h"
#include "values/read_number.h"

namespace zarn {
namespace {

using move_fn = void (*)(const std::string&, int&, int&);

// A case: the text, the selection as its first characters and length, and
// the text selected after the move; an empty selection shows as "@<pos>".
struct Move {
  const char* text;
  // A half-open range: end is one past the last selected character, so 4, 5 in "a+b*c" selects
  // "c". Values outside the text are allowed, to test clamping.
  int begin, end;
  const char* expected;
};

// Works on copies of the positions, so a case can be printed unchanged when it fails. The range is
// checked before substr, which would throw on a start past the end and would hide a negative
// length by taking the rest of the text.
std::string moved(move_fn move, const Move& c) {
  const std::string s = c.text;
  int b = c.begin, e = c.end;
  move(s, b, e);
  if (b > e || b < 0 || e > static_cast<int>(s.size())) return "<bad selection>";
  return b == e ? "@" + std::to_string(b) : s.substr(b, e - b);
}

void check(move_fn move, const std::vector<Move>& cases) {
  for (const Move& c : cases)
    EXPECT_EQ(moved(move, c), c.expected) << c.text << " [" << c.begin << "," << c.end << ")";
}

// The selection grows left over factors and stops at a "+", a comma or an opener it does not need:
// "c" in "a+b*c" takes in "b*". A closer inside the selection has to be balanced first, and the
// name before its opener is taken along.
TEST(TextNavigation, ExtendLeftStopsAtTermsArgumentsAndBalancingOpeners) {
  check(selection_extend_left, {
                                   {"a+b*c", 4, 5, "b*c"},
                                   {"f(x)*y", 5, 6, "f(x)*y"},
                                   {"f(a+b)", 4, 6, "f(a+b)"},  // "b)" balanced by the "(" of f
                                   {"g(x,y+z)", 6, 7, "z"},
                                   {"g(x,y+z)", 4, 7, "y+z"},
                                   {"[1,2]+h[3]", 8, 9, "3"},
                                   {"x+h[3]", 2, 6, "h[3]"},
                                   {"a*-b", 3, 4, "a*-b"},  // the sign of -b is no term separator
                                   {"abc", 2, 3, "abc"},
                                   {"ab", 9, -3, "ab"},  // positions clamped first
                               });
}

// Here an opener inside the selection asks for its closer: "f(" in "1+f(a,b)" runs on to the ")",
// past the comma that stops a plain "a".
TEST(TextNavigation, ExtendRightStopsAtTermsAndBalancingClosers) {
  check(selection_extend_right, {
                                    {"a*b+c", 0, 1, "a*b"},
                                    {"f(a+b)+c", 0, 1, "f(a+b)"},
                                    {"f(a+b)+c", 2, 3, "a"},
                                    {"1+f(a,b)", 2, 4, "f(a,b)"},   // opening inside: to its closer
                                    {"1+f(a,b)", 4, 5, "a"},
                                    {"x*(y+1)", 3, 7, "x*(y+1)"},   // "y+1)" takes its "(", then the term
                                    {"2*x", 2, 3, "2*x"},           // end of text: extended left too
                                });
}

// The operator crossed sets the level. From "c" in "a^b*c" the "*" is crossed and the tighter "^"
// stays inside the operand, giving "a^b"; in "a+b*c" the looser "+" ends it, giving "b". With no
// operand before, the selection becomes empty at position 0.
TEST(TextNavigation, PreviousOperandStaysAtThePriorityOfTheOperatorCrossed) {
  check(selection_previous_operand, {
                                        {"a+b*c", 4, 5, "b"},
                                        {"x*y*z", 4, 5, "y"},
                                        {"x*y*z", 2, 3, "x"},
                                        {"a^b*c", 4, 5, "a^b"},
                                        {"a+b*c", 2, 5, "a"},
                                        {"f(x,y)", 4, 5, "x"},
                                        {"f(x+1,y)", 6, 7, "x+1"},
                                        {"g(a,f(x))", 6, 7, "a"},  // steps over f( to the argument before
                                        {"f(x)*y", 5, 6, "f(x)"},
                                        {"a*-b", 3, 4, "a"},
                                        {"f(x)", 2, 3, "@0"},
                                        {"x", 0, 1, "@0"},
                                    });
}

// With no operand left, the selection becomes empty at the end of the text, so "@6" is the length
// of "f(x,y)".
TEST(TextNavigation, NextOperandMirrorsPrevious) {
  check(selection_next_operand, {
                                    {"a*b+c", 0, 1, "b"},
                                    {"a*b+c", 2, 3, "c"},
                                    {"a+b*c", 0, 1, "b*c"},
                                    {"f(x,y)", 2, 3, "y"},
                                    {"f(x,-y*2)", 2, 3, "-y*2"},
                                    {"f(x)+g(y)", 2, 3, "g(y)"},  // steps over the closing ")"
                                    {"a*-b+c", 0, 1, "-b"},
                                    {"f(x,y)", 4, 5, "@6"},
                                    {"a+b", 2, 3, "@3"},
                                });
}

// b and e carry over from step to step, so each expected text is the start of the next grow. Once
// the whole text is selected, a further grow changes nothing, as the repeated last steps show.
// Bare parentheses are a level of their own, "a+b" then "(a+b)", while arguments grow straight to
// the call with its name.
TEST(TextNavigation, GrowCompletesThenClimbsLevelByLevel) {
  // Successive grows from one selection.
  struct Chain {
    const char* text;
    int begin, end;
    std::vector<const char*> steps;
  } chains[] = {
      {"f(x,y)", 2, 3, {"x,y", "f(x,y)", "f(x,y)"}},
      {"x*y+z", 0, 1, {"x*y", "x*y+z", "x*y+z"}},
      {"a+b*c", 2, 3, {"b*c", "a+b*c"}},
      {"1+foo(bar)", 3, 4, {"foo(bar)", "1+foo(bar)"}},  // inside a name: the whole call first
      {"2*(a+b)", 3, 4, {"a+b", "(a+b)", "2*(a+b)"}},
      {"f(a+b,c)", 2, 3, {"a+b", "a+b,c", "f(a+b,c)"}},
  };
  for (const Chain& c : chains) {
    const std::string s = c.text;
    int b = c.begin, e = c.end;
    for (const char* step : c.steps) {
      selection_grow(s, b, e);
      EXPECT_EQ(s.substr(b, e - b), step) << c.text;
    }
  }
  // Starting on the opener alone gives the whole call, and an empty selection inside a name gives
  // that name.
  check(selection_grow, {{"f(x)", 1, 2, "f(x)"}, {"abc+d", 1, 1, "abc"}});
}

// The loosest operator at the top level decides where to cut: the "-" in "a*b-c*d" gives "c*d",
// and a comma is looser than "+". Enclosing parentheses are entered first, so "(a+b)" gives "b". A
// lone name has nothing to split and stays selected.
TEST(TextNavigation, LastOperandShrinksToTheLooseTopLevelOperand) {
  check(selection_last_operand, {
                                    {"a+b*c", 0, 5, "b*c"},
                                    {"a*b-c*d", 0, 7, "c*d"},
                                    {"a*b*c", 0, 5, "c"},
                                    {"x,y+1", 0, 5, "y+1"},
                                    {"a*-b", 0, 4, "-b"},
                                    {"-a-b", 0, 4, "b"},
                                    {"f(x,y)", 0, 6, "y"},       // a call: down into its arguments
                                    {"2*(a+b)", 2, 7, "b"},
                                    {"f(x)", 0, 4, "x"},
                                    {"abc", 0, 3, "abc"},
                                });
}

TEST(TextNavigation, IdentifierCharacters) {
  // The loop variable is unsigned char so that bytes above 127 arrive as positive values even
  // where char is signed. Such bytes occur in both lists, so their range alone does not decide.
  for (unsigned char c : std::string("azAZ09_.~\xE9\xB5\xBD\xE7\xFF\xC0"))
    EXPECT_TRUE(is_identifier_char(c)) << static_cast<int>(c);
  for (unsigned char c : std::string("(+ )[,*-^\xD7\xF7\xC5\xA4\x01"))
    EXPECT_FALSE(is_identifier_char(c)) << static_cast<int>(c);
}

TEST(TextNavigation, SplitLongLineKeepsShortTextsAndRecordsTheirEnd) {
  std::vector<int> ends;
  const std::string text(30, 'x');
  EXPECT_EQ(split_long_line(text, 40, ends), text);
  EXPECT_EQ(ends, std::vector<int>({30}));
  // The next text starts one after the last end (after a line end).
  EXPECT_EQ(split_long_line("abc", 40, ends), "abc");
  // The second text starts at 30 + 1 = 31 and has 3 characters, so it ends at 34.
  EXPECT_EQ(ends, std::vector<int>({30, 34}));
}

TEST(TextNavigation, SplitLongLineCutsSumsAndContinuesWithABackslash) {
  // x+a1+a2+...: 100 characters of terms and "+" signs.
  std::string sum = "x";
  for (int k = 1; sum.size() < 100; ++k) sum += "+a" + std::to_string(k);
  sum.resize(100);
  // A last end of 9 makes the text start at position 10, which the ten dots put before the output
  // below stand for.
  std::vector<int> ends{9};
  const std::string out = split_long_line(sum, 40, ends);

  // Segments: the text between continuations, each cut before a "+" that
  // leaves at least 20 characters, the first up to 44 characters long.
  std::vector<std::string> segments;
  std::size_t from = 0, at;
  while ((at = out.find("\\\n     ", from)) != std::string::npos) {
    segments.push_back(out.substr(from, at - from));
    // A continuation is 7 characters long: the backslash, the line end and five spaces.
    from = at + 7;
  }
  segments.push_back(out.substr(from));
  std::string joined;
  for (const std::string& p : segments) joined += p;
  // Without the continuations the text must come back whole: a cut neither drops nor repeats a
  // character.
  EXPECT_EQ(joined, sum);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_LE(segments[0].size(), 44u);
  EXPECT_GE(segments[0].size(), 20u);
  EXPECT_EQ(segments[1][0], '+');
  EXPECT_EQ(segments[2][0], '+');
  // Every recorded end is the listing position just after its segment: the
  // backslash of a continuation, or the end of the text.
  ASSERT_EQ(ends.size(), 4u);
  const std::string listing = std::string(10, '.') + out;
  EXPECT_EQ(listing[ends[1]], '\\');
  EXPECT_EQ(listing[ends[2]], '\\');
  EXPECT_EQ(ends[3], static_cast<int>(listing.size()));
}

TEST(TextNavigation, SplitLongLineKeepsTheLineEndsOfTheText) {
  std::vector<int> ends;
  EXPECT_EQ(split_long_line("ab\ncd\nef", 40, ends), "ab\ncd\nef");
  EXPECT_EQ(ends, std::vector<int>({2, 5, 8}));
  // No separator in reach: cut at the width, never stuck on a tiny width.
  ends.clear();
  EXPECT_EQ(split_long_line("abcdefghij", 2, ends), "abcdef\\\n     gh\\\n     ij");
  // Continuations count in the positions: "gh" starts at 6 + 7 = 13 and ends at 15, "ij" starts at
  // 22 and ends at 24. The first segment may run 4 past the width, hence six characters for a
  // width of 2.
  EXPECT_EQ(ends, std::vector<int>({6, 15, 24}));
  ends.clear();
  EXPECT_EQ(split_long_line("+++", 0, ends), "++\\\n     +");
}

class HistoryListing : public ::testing::Test {
 protected:
  // rpn_mode outlives a test, so it is reset here even when an assertion fails; otherwise later
  // listings would come out in the other format.
  void TearDown() override { rpn_mode = false; }
  vecteur inputs{gen_from_text("x", nullptr), gen_from_text("y", nullptr)};
  // One output fewer than inputs: the second entry has to be listed with an empty result.
  vecteur outputs{gen(1)};
  // Stale ends that must vanish: unlike split_long_line, which continues from the ends it is
  // given, history_listing starts both lists afresh.
  std::vector<int> line_ends{7, 8}, entry_ends{3};
};

TEST_F(HistoryListing, NumbersEntriesWithInputAndOutput) {
  EXPECT_EQ(history_listing(inputs, outputs, 40, line_ends, entry_ends), "0: x = 1\n1: y = ");
  EXPECT_EQ(line_ends, std::vector<int>({8, 16}));
  // The first entry has 8 characters; the second starts at 9, after the line end, and its 7
  // characters end at 16.
  EXPECT_EQ(entry_ends, std::vector<int>({8, 16}));
}

TEST_F(HistoryListing, RpnModeCountsDownAndShowsNoInputs) {
  rpn_mode = true;
  EXPECT_EQ(history_listing(inputs, outputs, 40, line_ends, entry_ends), "2:    1\n1:    ");
  EXPECT_EQ(entry_ends, std::vector<int>({7, 14}));
}

TEST_F(HistoryListing, LongEntriesAreBrokenAndEndAtTheirLastLine) {
  vecteur long_outputs{gen_from_text("a1+a2+a3+a4+a5+a6+a7+a8+a9+a10+a11+a12+a13", nullptr), gen(2)};
  const std::string out = history_listing(vecteur{}, long_outputs, 20, line_ends, entry_ends);
  ASSERT_EQ(entry_ends.size(), 2u);
  EXPECT_NE(out.find("\\\n     "), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 5), "\n1: 2");
  // The last entry with the line end before it, "\n1: 2", takes 5 characters, so the first entry
  // ends at that line end. Its inner breaks appear in line_ends only, and entry_ends keeps one
  // position per entry.
  EXPECT_EQ(entry_ends[0], static_cast<int>(out.size()) - 5);
  EXPECT_EQ(entry_ends[1], static_cast<int>(out.size()));
  EXPECT_EQ(line_ends.back(), entry_ends[1]);
}

}  // namespace
}  // namespace zarn
