// Findings of the parse and round-trip fuzzing harnesses (fuzz/), replayed
// through the harnesses' own checks (fuzz/checks.h).
//
// Round trip: in each syntax mode, a text that parses prints as a text that
// reads back as a value printing the same. Each row gives the text, a mode
// (the one in which the harness found it, and others where the fix shows)
// and what the text prints as there.
//
// Parse: texts whose reading or printing once ran out of time or memory;
// each row gives the mode and the printed value, which must now come at once.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/checks.h"

namespace zarn {
namespace {

struct round_trip_row {
  const char* text;
  int mode;
  const char* printed;  // print(parse(text)) in that mode
};

const round_trip_row round_trip_rows[] = {
    // The calculator writes an update as the store arrow it reads back as
    // (x:=x+1 read back as a store that printed x+1 => x).
    {"x++", 3, "x+1 => x"},
    {"y+=1", 3, "y+1 => y"},
    {"quote(a/=2)", 3, "quote(a/2 => a)"},
    // An update of anything but a name keeps the command's name: written
    // out, the target would be named twice (increment(3) printed 3:=3+1,
    // read back as a store; a[1]++ as a[1]:=a[1]+1).
    {"increment(3)", 3, "increment(3)"},
    {"increment(3)", 1, "increment(3)"},
    {"a[1]++", 1, "increment(a[1])"},
    {"a[1]++", 0, "a[1]++"},
    {"1+a+c/=s", 3, "1+a+c/s => c"},
    // A lone multcrement or divcrement writes its amount: x** and x// do
    // not read as updates (** is a power, // starts a comment).
    {"x:=6; multcrement(x); divcrement(x)", 0, "(x:=6),x*=1,x/=1"},
    // The store arrow takes a name only: other targets print with ":=",
    // which the calculator reads too (2 => 5 and 3 => pi did not parse).
    {"5:=2", 3, "5:=2"},
    {"pi:=3", 3, "pi:=3"},
    {"infinity:=2", 3, "infinity:=2"},
    {"\"s\":=2", 3, "\"s\":=2"},
    {"[a,b]:=5", 3, "[a,b]:=5"},
    {"a[1]:=2", 3, "2 => a[1]"},
    // Updates in a list of commands are grouped as stores are, outside the
    // own syntax ((x:=5),x:=x+2 did not read back; the calculator's arrow
    // read back grouped).
    {"x:=5; x+=2; x++; x", 1, "(x:=5),(x:=x+2),(x:=x+1),x"},
    {"x:=6; x-=2", 3, "6;(x-2 => x) => x"},
    // A hidden command ends with its colon in the Maple and MuPAD syntaxes:
    // no comma after it (m:,hy).
    {"m:hy", 1, "m:hy"},
    {"m:hy", 2, "m:hy"},
    {"3*4:5", 1, "3*4:5"},
    // The calculator's percent sign is followed by a blank: %) is a token.
    {"q%<5", 3, "(q% )<5"},
    // A power of three operands keeps the command's name (1^2^3 read back
    // as 1^(2^3)).
    {"pow(1,2,3)", 0, "pow(1,2,3)"},
    // A local block without declarations prints as the plain block it
    // reads back as ({ local ; ...} did not read).
    {"proc(k) begin k end_proc", 0, " (k)->{ \n  k;  \n}"},
    // Quoted infix words without their blanks (' && ' did not read).
    {"'and'", 0, "'&&'"},
    {"_range", 0, "'..'"},
    {"quot||'||'", 0, "(quot || '||')"},
    // A string index is a table key: outside the own syntax it is not
    // shifted by one when read nor when printed (u["k"] printed u["k1"]).
    {"u[\"k\"]:=2; u[\"k\"]", 1, "(u[\"k\"]:=2),u[\"k\"]"},
    {"u[\"k\",2]", 3, "u[\"k\",2]"},
    // A remainder, a sequence $ or a substitution | as a factor, a term or
    // an element of a list is grouped (3 % 5*4 % 5 did not read;
    // x+1$q read back as (x+1)$q; (x^2)|(x=3),x as (x^2)|(x=3,x)).
    {"(3%5)*(4%5)", 0, "(3 % 5)*(4 % 5)"},
    {"a*(b mod c)", 0, "a*(b % c)"},
    {"+(x,1$q)", 1, "x+(1$q)"},
    {"x^2 | x=3; x", 0, "((x^2)|(x=3)),x"},
    // -1/x (the inverse form) reads back as the quotient (-1)/x: the same
    // reading, compared without the grouping of the negative operand.
    {"inv(-2)", 0, "-1/2"},
    {"inv(-x)==-1/x", 0, "((-1/x)==((-1)/x))"},
};

TEST(RoundTripFindings, PrintReadsBackAsTheSamePrint) {
  for (const round_trip_row& row : round_trip_rows) {
    const round_trip_report r = check_round_trip(row.text, row.mode);
    EXPECT_EQ(r.outcome, round_trip_outcome::same)
        << "mode " << row.mode << ": " << row.text << ": " << round_trip_outcome_name(r.outcome) << ": " << r.first
        << " / " << r.second;
    EXPECT_EQ(r.first, row.printed) << "mode " << row.mode << ": " << row.text;
  }
}

// A comment prints as a comment, which the scanner skips, and in the
// calculator syntax a program prints as the calculator's listing: neither
// reads back as the value, by rule, and the harness does not compare them.
// Programs in the other syntaxes are compared.
TEST(RoundTripFindings, ListingsAreNotCompared) {
  const round_trip_report comment = check_round_trip("comment(\"hi\")", 0);
  EXPECT_TRUE(comment.listing_only);
  EXPECT_EQ(comment.outcome, round_trip_outcome::reprint_unreadable);
  EXPECT_FALSE(round_trip_is_finding(comment));
  const round_trip_report listing = check_round_trip("(x)->x+1", 3);
  EXPECT_TRUE(listing.listing_only);
  EXPECT_FALSE(round_trip_is_finding(listing));
  const round_trip_report program = check_round_trip("(x)->x+1", 0);
  EXPECT_FALSE(program.listing_only);
  EXPECT_EQ(program.outcome, round_trip_outcome::same);
  round_trip_report differing = program;
  differing.outcome = round_trip_outcome::different;
  EXPECT_TRUE(round_trip_is_finding(differing));
}

struct parse_row {
  std::string text;
  int mode;
  const char* printed;  // print(parse(text)) in that mode
};

// Updates nested in the target of an update: the written-out assignment
// doubled the text at each level, and 60 of them ran out of memory.
const parse_row parse_rows[] = {
    {"a" + std::string(60, '-'), 1, nullptr},
    {"a------", 1, "decrement(decrement(a:=a-1))"},
    {"a------", 0, "decrement(decrement(a--))"},
    {"a------", 3, "decrement(decrement(a-1 => a))"},
};

TEST(ParseFindings, NestedUpdatesPrintInLinearSpace) {
  for (const parse_row& row : parse_rows) {
    quiet_context context(row.mode);
    gen value;
    ASSERT_TRUE(parse_without_error(row.text, value, context.get())) << row.text;
    const std::string printed = gen_print(value, context.get());
    EXPECT_LT(printed.size(), 20 * row.text.size()) << row.text;
    if (row.printed) {
      EXPECT_EQ(printed, row.printed) << "mode " << row.mode << ": " << row.text;
    }
  }
}

}  // namespace
}  // namespace zarn
