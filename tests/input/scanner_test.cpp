// The scanner of the command language: text preparation, token streams in
// the four syntax modes and in RPN mode, token values, the lexer fields it
// keeps in the context, and the interruption check.
#include "input/lexer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "algebra/commands.h"
#include "calculus/commands.h"
#include "elementary/commands.h"
#include "input/name_table.h"
#include "normal/commands.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/rpn_commands.h"
#include "prog/rpn_operators.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "test_util.h"
#include "units/units.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// A value the scanner never produces: tokens without a value leave it.
gen no_value() { return gen_with_subtype(gen(-424242), 99); }

// The number alone would not do, since a scanned integer may hold any value. Type, number and
// subtype must match together, and subtype 99 is what sets the mark apart from an ordinary integer
// token of subtype 0.
bool is_no_value(const gen& g) { return g.type == _SMALLINT_ && g.val == -424242 && g.subtype == 99; }

// One step of the scanner: the code it returned and a copy of the value slot as it stood after
// that call. A value equal to no_value() means the rule that matched wrote nothing to the slot.
struct token {
  int code;
  gen value;
};

// Scans a whole text; the value slot is reset before every token so that
// a token without a value shows as no_value(). The end marker token is
// kept when `keep_end` is set.
std::vector<token> scan(const std::string& text, eval_context* ctx, bool keep_end = false) {
  // lexer_open_text fills this handle in and returns the buffer separately. Both have to go back
  // to lexer_close, on the normal path and on the exception path.
  scanner_handle scanner = nullptr;
  scanner_buffer_handle* buffer = lexer_open_text(text, &scanner, ctx);
  // The context travels with the scanner as its extra pointer. This must hold for a null context
  // too, which NullContextUsesTheProcessWideRecord passes.
  EXPECT_EQ(scanner_get_extra(scanner), ctx);
  std::vector<token> tokens;
  try {
    // The bound turns a scanner that never reports its end into a failed comparison after 1000
    // tokens instead of a hanging test. The texts used here yield far fewer.
    for (int guard = 0; guard < 1000; ++guard) {
      gen value = no_value();
      const int code = zarn_yylex(&value, scanner);
      // Code 0 is the scanner's own end and is not stored. It differs from T_END_INPUT, which is
      // an ordinary token made from the marker that the preparation appends. A text cut by a zero
      // byte reaches 0 without ever giving that token.
      if (code == 0) break;
      tokens.push_back({code, value});
    }
  } catch (...) {
    // The scanner and its buffer are plain handles with no destructor to release them, so they are
    // closed here before the exception goes on to the test.
    lexer_close(&buffer, &scanner);
    throw;
  }
  // lexer_close takes the addresses of both handles. It reports success as 1 and leaves the
  // scanner handle null, which the next line checks.
  EXPECT_EQ(lexer_close(&buffer, &scanner), 1);
  EXPECT_EQ(scanner, nullptr);
  // Just one marker is removed, and just at the end, so a marker in the middle of a stream would
  // still show up in the comparison. The emptiness test must come first because back() on an empty
  // vector is undefined.
  if (!keep_end && !tokens.empty() && tokens.back().code == T_END_INPUT) tokens.pop_back();
  return tokens;
}

// Drops the values, so that a whole stream can be compared with a list of codes in one
// expectation.
std::vector<int> codes(const std::vector<token>& tokens) {
  std::vector<int> result;
  for (const token& t : tokens) result.push_back(t.code);
  return result;
}

// Expectations on values.
::testing::AssertionResult is_function(const gen& g, const function_ref& f, int nargs) {
  if (g.type != _FUNCTION) return ::testing::AssertionFailure() << "type " << g.type << ", not a function";
  if (g.func() != f) return ::testing::AssertionFailure() << "function " << g.func().name() << ", not " << f.name();
  // For a function value the subtype holds the argument count. The same function can therefore
  // stand for different tokens: fn_minus comes with 2 for the operator - and with 1 for the word
  // neg.
  if (g.subtype != nargs) return ::testing::AssertionFailure() << "argument count " << g.subtype;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult is_integer(const gen& g, int value, int subtype) {
  // The subtype is compared as well because it tells plain integers from marked ones. The token
  // TRUE is the number 1 with subtype SMALLINT_BOOLEAN and would fail a check for 1 with subtype
  // 0.
  if (g.type != _SMALLINT_ || g.val != value || g.subtype != subtype)
    return ::testing::AssertionFailure() << "type " << g.type << " value " << g.val << " subtype " << g.subtype;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult is_identifier(const gen& g, const std::string& name) {
  if (g.type != _IDNT) return ::testing::AssertionFailure() << "type " << g.type << ", not an identifier";
  if (g.idnt().name != name) return ::testing::AssertionFailure() << "identifier " << g.idnt().name;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult is_string(const gen& g, const std::string& text) {
  if (g.type != _STRING) return ::testing::AssertionFailure() << "type " << g.type << ", not a string";
  if (g.str() != text) return ::testing::AssertionFailure() << "string \"" << g.str() << "\"";
  return ::testing::AssertionSuccess();
}

// The node exp(1).
bool is_exp_one(const gen& g) {
  // The order matters: symb() is read after the type is known to be _SYMB. The argument has to be
  // the exact integer 1, not the double 1.0.
  return g.type == _SYMB && g.symb().operation == fn_exp && is_integer(g.symb().argument, 1, 0);
}

// Each test gets a fresh fixture object and so a fresh context. The lexer fields stay readable in
// that context after scan() has closed the scanner, and many tests look at them there until the
// next text is opened.
class ScannerTest : public ::testing::Test {
 protected:
  // rpn_mode lives outside the context, so a new fixture does not reset it. Clearing it before and
  // after keeps a test that sets it, even one that stops at a failed ASSERT, from changing how
  // later tests scan.
  void SetUp() override { rpn_mode = false; }
  void TearDown() override { rpn_mode = false; }

  // The mode stays in the context after the scan, so it is set again on each call. A direct call
  // of scan() in a test runs in whatever mode was set last.
  std::vector<token> scan_in(int mode, const std::string& text) {
    eval_context_syntax_mode(&ctx) = mode;
    return scan(text, &ctx);
  }

  eval_context ctx;
};

// ---------------------------------------------------------------------------
// Text preparation

TEST_F(ScannerTest, PreparationBalancesBrackets) {
  // The result is given without the appended ending, which the loop adds. The message is the exact
  // text expected on stderr, and an empty one demands silence.
  struct prepared {
    const char* text;
    const char* result;
    const char* message;
  };
  // Missing brackets are appended, and surplus closing ones are dropped without a message if they
  // end the text: f(x)) becomes f(x). With more text after them they stay and are reported, as in
  // f(x))+1. The kinds are counted apart and by total, so a)+(b, with one of each, passes
  // unchanged. The last row has both cases: three [ ] marks with one ] too many give a message,
  // while h((z) lacks one ) and gets it at the end.
  const prepared cases[] = {
      {"f(x))", "f(x)", ""},
      {"(1+2", "(1+2)", ""},
      {"[1,2", "[1,2]", ""},
      {"[(1", "[(1])", ""},  // squares first, whatever the opening order
      {"a)+(b", "a)+(b", ""},
      {"f(x))+1", "f(x))+1", "Too many )\n"},
      {"x]+1", "x]+1", "Too many ]\n"},
      {"x])+1", "x])+1", "Too many ]\nToo many )\n"},
      {"x]]", "x", ""},
      {"\"(\"", "\"(\"", ""},
      {"f\\(x", "f\\(x", ""},
      {"\"\\\"(\"", "\"\\\"(\"", ""},  // an escaped quote does not end the string
      // Long runs of other bytes between the brackets; brackets inside a
      // string or a backquoted name; a backslash as the last byte.
      {"abc+def*ghi(jkl", "abc+def*ghi(jkl)", ""},
      {"\"a(b\"c(d", "\"a(b\"c(d)", ""},
      {"`a(b`+(1", "`a(b`+(1)", ""},
      {"x(\\", "x(\\)", ""},
      {"f(x)+g[y]]+h((z)", "f(x)+g[y]]+h((z))", "Too many ]\n"},
  };
  for (const prepared& c : cases) {
    ::testing::internal::CaptureStderr();
    // The preparation runs between the start and the end of the stderr capture, so that each row
    // sees its own messages and none from the row before.
    const std::string r = lexer_prepare_text(c.text, &ctx);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.text;
    // Each prepared text ends with a line end and the byte A4, which the scanner turns into
    // T_END_INPUT. The added line end is why the line counts in later tests are one higher than
    // the text suggests.
    EXPECT_EQ(r, std::string(c.result) + "\n\xA4") << c.text;
  }
}

TEST_F(ScannerTest, PreparationRewritesEndingsRangesAndHashes) {
  struct prepared {
    int mode;
    const char* text;
    const char* result;
  };
  // A text ending in ;:; or :;:; is shortened to end in a single :; once trailing blanks are gone,
  // unless it is just three characters long. A space goes in before a range that directly follows
  // an operand: 12. is a decimal by itself, so 1..2 could otherwise begin with the number 1. and
  // lose its range operator. The hash becomes // in modes 1 and 2 and stays in modes 0 and 3.
  // Strings, backquoted names and backslash pairs are copied as they are.
  const prepared cases[] = {
      {0, "x;:;", "x:;"},
      {0, "x:;:;", "x:;"},
      {0, ";:;", ";:;"},  // three characters: untouched
      {0, "x;:;   ", "x:;"},
      {0, "x  ", "x"},
      {0, "", ""},
      {0, "   ", ""},
      {0, "1..2", "1 ..2"},
      {0, "a..b", "a ..b"},
      {0, "1 .. 2", "1 .. 2"},
      {0, "..2", "..2"},
      {0, "'..'(1,2)", "'..'(1,2)"},  // the quoted range operator stays whole
      {1, "x:=1 # set x", "x:=1 // set x"},
      {2, "x:=1 # set x", "x:=1 // set x"},
      {0, "x:=1 # set x", "x:=1 # set x"},
      {3, "x:=1 # set x", "x:=1 # set x"},
      // String literals stay as typed.
      {1, "s:=\"a#b\"# c", "s:=\"a#b\"// c"},
      {0, "\"1..2\"", "\"1..2\""},
      {1, "\"x\\\"#\"#", "\"x\\\"#\"//"},
      // Runs of other characters between the rewritten ones, a backslash
      // pair and a backquoted name among them.
      {1, "ab#cd.e..f\\.g`h..i`#", "ab//cd.e ..f\\.g`h..i`//"},
      {0, "gcd(x^2-1,x-1)", "gcd(x^2-1,x-1)"},
  };
  for (const prepared& c : cases) {
    // The mode has to be set before the preparation, since the rewriting of # depends on it and
    // happens before any token is read.
    eval_context_syntax_mode(&ctx) = c.mode;
    EXPECT_EQ(lexer_prepare_text(c.text, &ctx), std::string(c.result) + "\n\xA4") << c.text;
  }
}

TEST_F(ScannerTest, EveryTextEndsWithTheEndMarker) {
  // An empty or blank text still gives one token, so a caller can count on the marker even when
  // there is nothing to read.
  EXPECT_EQ(codes(scan("", &ctx, true)), std::vector<int>{T_END_INPUT});
  EXPECT_EQ(codes(scan("  ", &ctx, true)), std::vector<int>{T_END_INPUT});
  EXPECT_EQ(codes(scan("x", &ctx, true)), (std::vector<int>{T_SYMBOL, T_END_INPUT}));
  // A zero byte ends the text: neither the rest nor the end marker is read.
  EXPECT_EQ(codes(scan(std::string("x\0y", 3), &ctx, true)), std::vector<int>{T_SYMBOL});
}

TEST_F(ScannerTest, OpeningResetsTheLexerFields) {
  // Each field first gets a value that differs from its starting value, so that the checks below
  // can pass only if opening the text resets it.
  eval_context_set_lexer_line(7, &ctx);
  eval_context_set_parse_error_line(3, &ctx);
  eval_context_set_lexer_pending_pointer(1, &ctx);
  eval_context_set_lexer_delimiter_open(1, &ctx);
  eval_context_set_lexer_nesting_depth(2, &ctx);
  eval_context_set_lexer_last_was_identifier(1, &ctx);
  scanner_handle scanner = nullptr;
  // The text is opened by hand here, not through scan(), because the fields must be read before
  // the first token can change them.
  scanner_buffer_handle* buffer = lexer_open_text("x", &scanner, &ctx);
  EXPECT_EQ(eval_context_lexer_line(&ctx), 1);
  EXPECT_EQ(eval_context_parse_error_line(&ctx), 0);
  EXPECT_EQ(eval_context_lexer_pending_pointer(&ctx), 0);
  EXPECT_EQ(eval_context_lexer_delimiter_open(&ctx), 0);
  EXPECT_EQ(eval_context_lexer_nesting_depth(&ctx), 0);
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 0);
  gen value;
  EXPECT_EQ(zarn_yylex(&value, scanner), T_SYMBOL);
  // The token text belongs to the live scanner, so it is read before the close.
  EXPECT_STREQ(scanner_get_text(scanner), "x");
  EXPECT_EQ(lexer_close(&buffer, &scanner), 1);
}

TEST_F(ScannerTest, NullContextUsesTheProcessWideRecord) {
  eval_context_set_lexer_line(5, nullptr);
  // The field held 5 before this call. Opening resets it to 1, and the line end in the text plus
  // the appended one bring it to 3. The fixture's own context still shows 1, so nothing was
  // written to it.
  scan("a\nb", nullptr);
  EXPECT_EQ(eval_context_lexer_line(nullptr), 3);
  EXPECT_EQ(eval_context_lexer_line(&ctx), 1);
}

// ---------------------------------------------------------------------------
// Token streams

TEST_F(ScannerTest, TokenStreams) {
  // The same text often appears under several modes. Only codes are compared here; values have
  // their own tests further down.
  struct stream {
    int mode;
    const char* text;
    std::vector<int> codes;
  };
  // Many rows show that a character is read by what precedes it. In [1][2] the first [ starts a
  // list, while the second follows an operand and is an index. A ' after an operand is a prime in
  // mode 0, but it closes a quote that is open, and inside << >> or in mode 1 it is a quote.
  // Spacing counts as well: end if is one token with one space, two tokens with two spaces. In
  // mode 1 the : after =a+b stays T_COLON because a formula is open, while after a=b it is T_SEMI.
  const stream cases[] = {
      {0, "f'", {T_SYMBOL, T_PRIME}},
      {0, "'f'", {T_QUOTE, T_SYMBOL, T_QUOTE}},
      {0, "f(x)'", {T_SYMBOL, T_BEGIN_PAR, T_SYMBOL, T_END_PAR, T_PRIME}},
      {1, "f'", {T_SYMBOL, T_QUOTE}},
      {0, "<< f' >>", {T_RPN_BEGIN, T_SYMBOL, T_QUOTE, T_RPN_END}},
      {0, "a[1]", {T_SYMBOL, T_VECT_DISPATCH_PLAIN, T_NUMBER, T_VECT_END}},
      {0, "[1][2]", {T_VECT_DISPATCH, T_NUMBER, T_VECT_END, T_VECT_DISPATCH_PLAIN, T_NUMBER, T_VECT_END}},
      {0, "{x}", {T_BLOC, T_SYMBOL, T_BLOC_END}},
      {1, "{x}", {T_SET_OPEN, T_SYMBOL, T_SET_CLOSE}},
      {2, "{x}", {T_SET_OPEN, T_SYMBOL, T_SET_CLOSE}},
      {3, "{x}", {T_SET_BEGIN, T_SYMBOL, T_VECT_END}},
      {0, "x:=1:", {T_SYMBOL, T_AFFECT, T_NUMBER, T_COLON}},
      {1, "x:=1:", {T_SYMBOL, T_AFFECT, T_NUMBER, T_SEMI}},
      {3, "x:y", {T_SYMBOL, T_TI_DEUXPOINTS, T_SYMBOL}},
      {0, "x;y", {T_SYMBOL, T_SEMI, T_SYMBOL}},
      {3, "x;y", {T_SYMBOL, T_TI_SEMI, T_SYMBOL}},
      {0, "x\xA7y", {T_SYMBOL, T_TI_SEMI, T_SYMBOL}},
      {3, "x\xA7y", {T_SYMBOL, T_SEMI, T_SYMBOL}},
      {0, "a::b", {T_SYMBOL, T_DOUBLE_COLON, T_SYMBOL}},
      {0, "3!", {T_NUMBER, T_FACTORIAL}},
      {0, "!x", {T_NOT, T_SYMBOL}},
      {1, "!x", {T_FACTORIAL, T_SYMBOL}},
      {0, "x?", {T_SYMBOL, T_INTERROGATION}},
      {0, "?x", {T_HELP, T_SYMBOL}},
      {0, "1eee3", {T_NUMBER, T_SYMBOL}},
      {0, "1e", {T_NUMBER, T_NUMBER}},
      {0, "0X1F", {T_NUMBER, T_SYMBOL}},
      {0, "x.y", {T_SYMBOL}},
      {0, "x . y", {T_SYMBOL, T_TIMES, T_SYMBOL}},
      {0, "1..2", {T_NUMBER, T_INTERVAL, T_NUMBER}},
      {0, "a..b", {T_SYMBOL, T_INTERVAL, T_SYMBOL}},
      {0, "#++ a ++# x #++ b ++#", {T_SYMBOL}},  // x is between two comments
      {0, "#-- a --# y #-- b --#", {T_SYMBOL}},
      {0, "#++ a +++# z", {T_SYMBOL}},
      {0, "#++a++#b++#", {T_SYMBOL, T_FACTORIAL, T_HASH}},  // ends at the first closing mark
      {0, "#++ a", {T_HASH, T_FACTORIAL, T_SYMBOL}},  // unclosed: not a comment
      {0, "x // c\ny", {T_SYMBOL, T_SYMBOL}},
      {0, "x ://c\ny", {T_SYMBOL, T_SYMBOL}},
      {1, "x # c\ny", {T_SYMBOL, T_SYMBOL}},
      {0, "x # y", {T_SYMBOL, T_HASH, T_SYMBOL}},
      {3, "x @ c\ny", {T_SYMBOL, T_SYMBOL}},
      {0, "x @ y", {T_SYMBOL, T_COMPOSE, T_SYMBOL}},
      {0, "end if", {T_BLOC_END}},
      {0, "endif", {T_SYMBOL}},
      {0, "end ifx", {T_BLOC_END, T_SYMBOL}},
      {0, "end  if", {T_BLOC_END, T_IF}},
      {0, "ifx", {T_SYMBOL}},
      {0, "pi2 Pi_x", {T_SYMBOL, T_SYMBOL}},
      {0, "x\\y", {T_SYMBOL, T_SYMBOL}},  // a backslash is a blank
      {0, "_hbar", {T_UNIT, T_SYMBOL}},
      {0, "=a+b:", {T_EQUAL, T_SYMBOL, T_PLUS, T_SYMBOL, T_COLON}},
      {1, "=a+b:", {T_EQUAL, T_SYMBOL, T_PLUS, T_SYMBOL, T_COLON}},
      {1, "a=b:", {T_SYMBOL, T_EQUAL, T_SYMBOL, T_SEMI}},
      {0, "seq[1]", {T_VECT_DISPATCH, T_NUMBER, T_VECT_END}},
      {0, "\x01", {T_STRING}},
      {0, "\xD7", {T_STRING}},  // not a letter
      {0, "\xE9t\xE9", {T_SYMBOL}},
      {0, "\xB5\xBD~", {T_SYMBOL}},
      {0, "x\xB2", {T_SYMBOL, T_SQ}},
      // An operator standing alone as an operand, before , ) or ], is its
      // function value; after an operand, or before another operand, it
      // is the operator.
      {0, "f(<=)", {T_SYMBOL, T_BEGIN_PAR, T_QUOTED_BINARY, T_END_PAR}},
      {0, "f(L, > )", {T_SYMBOL, T_BEGIN_PAR, T_SYMBOL, T_COMMA, T_QUOTED_BINARY, T_END_PAR}},
      {1, "[+,-\n]", {T_VECT_DISPATCH, T_QUOTED_BINARY, T_COMMA, T_QUOTED_BINARY, T_VECT_END}},
      {0, "(a<)", {T_BEGIN_PAR, T_SYMBOL, T_TEST_EQUAL, T_END_PAR}},
      {0, "(<a)", {T_BEGIN_PAR, T_TEST_EQUAL, T_SYMBOL, T_END_PAR}},
      {0, "(-x)", {T_BEGIN_PAR, T_MINUS, T_SYMBOL, T_END_PAR}},
      {0, "x:=+;", {T_SYMBOL, T_AFFECT, T_PLUS, T_SEMI}},
      {0, "<< 1 2 + >>", {T_RPN_BEGIN, T_NUMBER, T_NUMBER, T_PLUS, T_RPN_END}},
      {0, "<< [+] >>", {T_RPN_BEGIN, T_VECT_DISPATCH, T_PLUS, T_VECT_END, T_RPN_END}},
      {0, "(a*)", {T_BEGIN_PAR, T_SYMBOL, T_TIMES, T_END_PAR}},
  };
  for (const stream& c : cases) {
    // Comparing whole lists also catches tokens too many or too few. The mode is printed because
    // several texts occur more than once with different results.
    EXPECT_EQ(codes(scan_in(c.mode, c.text)), c.codes) << "mode " << c.mode << ": " << c.text;
  }
}

TEST_F(ScannerTest, RpnModeBracketsAndWords) {
  rpn_mode = true;
  const auto braces = scan_in(0, "{x}");
  EXPECT_EQ(codes(braces), (std::vector<int>{T_VECT_DISPATCH, T_SYMBOL, T_VECT_END}));
  // Braces act as list brackets in RPN mode, so the opening one carries 0 just as a plain [ does.
  EXPECT_TRUE(is_integer(braces[0].value, 0, 0));
  EXPECT_EQ(codes(scan_in(0, "`")), std::vector<int>{T_BACKQUOTE});
  // The same word changes both its code and its argument count with the flag: T_RPN_OP with 0
  // here, T_UNARY_OP with 1 once RPN mode is off.
  const auto purge = scan_in(0, "purge");
  ASSERT_EQ(codes(purge), std::vector<int>{T_RPN_OP});
  EXPECT_TRUE(is_function(purge[0].value, fn_purge, 0));
  const auto i_upper = scan_in(1, "I");
  ASSERT_EQ(codes(i_upper), std::vector<int>{T_SYMBOL});
  EXPECT_TRUE(same_identifier(i_upper[0].value, letter_gen('I')));

  // At the top level of RPN mode a bare operator typed as a command is the
  // function of two stack arguments; - and / are the stack's own.
  for (const char* text : {"+", "1;-", "/\n"}) {
    // The three texts reach the top level in different ways: alone, after a separator, and before
    // a line end. In 1;- the operator comes after two other tokens, hence the look at the last
    // one.
    const auto tokens = scan_in(0, text);
    ASSERT_FALSE(tokens.empty()) << text;
    EXPECT_EQ(tokens.back().code, T_QUOTED_BINARY) << text;
  }
  // The words for the stack differ from the algebraic functions here: - gives fn_rpn_minus, not
  // fn_minus, while * below keeps the usual fn_times.
  EXPECT_TRUE(is_function(scan_in(0, "-")[0].value, fn_rpn_minus, 2));
  EXPECT_TRUE(is_function(scan_in(0, "/")[0].value, fn_rpn_divide, 2));
  EXPECT_TRUE(is_function(scan_in(0, "*")[0].value, fn_times, 2));

  // The flag is cleared within the same test, so that the same texts and the same context show
  // that it alone makes the difference.
  rpn_mode = false;
  EXPECT_EQ(codes(scan_in(0, "+")), std::vector<int>{T_PLUS});
  const auto purge_alg = scan_in(0, "purge");
  ASSERT_EQ(codes(purge_alg), std::vector<int>{T_UNARY_OP});
  EXPECT_TRUE(is_function(purge_alg[0].value, fn_purge, 1));
}

// ---------------------------------------------------------------------------
// Values of tokens

TEST_F(ScannerTest, NumberForms) {
  struct number {
    const char* text;
    int value;
  };
  // The base comes from a prefix or a suffix: 17 in octal is 1*8+7 = 15, 1F in hexadecimal is
  // 16+15 = 31, and 101 in binary is 5. Letters that could mean something else count as digits
  // inside a hexadecimal number: the b in 0x1b gives 27, not a binary mark, and the e and E in
  // 0x1eE do not start an exponent. A capital X is no prefix, so 0X1F gives 0 and leaves X1F as a
  // name.
  const number integers[] = {
      {"17", 17},    {"#17o", 15},  {"0o17", 15},   {"#o17", 15},  {"017", 15},  {"#1Fh", 31},
      {"#x1F", 31},  {"0x1F", 31},  {"#101b", 5},   {"#b101", 5},  {"0b101", 5}, {"0X1F", 0},
      {"0x1b", 27},  {"#x1b", 27},  {"#1bh", 27},   {"0x1eE", 0x1ee},
  };
  for (const number& c : integers) {
    const auto tokens = scan_in(0, c.text);
    ASSERT_FALSE(tokens.empty()) << c.text;
    // Only the first token is examined, because 0X1F goes on with a second one.
    EXPECT_EQ(tokens[0].code, T_NUMBER) << c.text;
    EXPECT_TRUE(is_integer(tokens[0].value, c.value, 0)) << c.text;
  }
  struct decimal {
    const char* text;
    double value;
  };
  // One or two letters e, in either case, introduce an exponent: 1.5ee3 is 1.5*1000 and 2EE-1 is
  // 2/10. A leading zero means octal only if the digits allow it, so 09 falls back to the decimal
  // 9.0 and has type _DOUBLE_ although it has no point.
  const decimal doubles[] = {{"1.5ee3", 1500.0}, {"1.5Ee3", 1500.0}, {"09", 9.0},  {"12.", 12.0},
                             {".5E2", 50.0},     {"1e10", 1e10},     {"2EE-1", 0.2}, {"1.5e-3", 0.0015}};
  for (const decimal& c : doubles) {
    const auto tokens = scan_in(0, c.text);
    ASSERT_EQ(codes(tokens), std::vector<int>{T_NUMBER}) << c.text;
    ASSERT_EQ(tokens[0].value.type, _DOUBLE_) << c.text;
    EXPECT_DOUBLE_EQ(tokens[0].value.dbl, c.value) << c.text;
  }
  // Three letters e are one too many for an exponent, so the number ends at 1 and the rest is a
  // name.
  const auto eee = scan_in(0, "1eee3");
  EXPECT_TRUE(is_integer(eee[0].value, 1, 0));
  EXPECT_TRUE(is_identifier(eee[1].value, "eee3"));
  // Without digits after it the e is no exponent but the constant, so 1e is two operands side by
  // side, 1 and exp(1).
  const auto e_tail = scan_in(0, "1e");
  EXPECT_TRUE(is_integer(e_tail[0].value, 1, 0));
  EXPECT_TRUE(is_exp_one(e_tail[1].value));
  EXPECT_TRUE(is_identifier(scan_in(0, "0X1F")[1].value, "X1F"));
  // The flag comes from the scan just above, whose last token is the name X1F.
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1);
}

// A mark such as @12 arrives as a single T_SYMBOL whose value is a ready-made node:
// fn_double_deux_points applied to the pair of the break identifier and the number.
TEST_F(ScannerTest, BreakpointMark) {
  const auto tokens = scan_in(0, "@12");
  ASSERT_EQ(codes(tokens), std::vector<int>{T_SYMBOL});
  const gen& node = tokens[0].value;
  ASSERT_EQ(node.type, _SYMB);
  EXPECT_EQ(node.symb().operation, fn_double_deux_points);
  const gen& args = node.symb().argument;
  ASSERT_EQ(args.type, _VECT);
  ASSERT_EQ(args.vect().size(), 2u);
  // The refs are compared, not the names, so the node has to hold the predefined identifier itself
  // and not another one spelled the same.
  EXPECT_EQ(args.vect()[0].ref, gen_from_identifier(identifier_break).ref);
  EXPECT_TRUE(is_integer(args.vect()[1], 10, 0));  // 012 is octal
}

TEST_F(ScannerTest, StringLiterals) {
  // The value is a std::string and not a pointer because one row contains a zero byte, which would
  // cut a plain C string short.
  struct literal {
    const char* text;
    std::string value;
    int lines;  // line ends counted by the end of the text
  };
  // A doubled quote stands for one quote. One to three octal digits after a backslash give a byte:
  // 101 is 64+1 = 65, the letter A. A digit run that is longer, or that contains 8 or 9,
  // disappears whole: x\19y gives xy, and \1012 gives an empty string. An unknown escape such as
  // \q keeps the letter, and a backslash before a line end keeps the line end, which is also
  // counted.
  const literal cases[] = {
      {"\"a\"\"b\"", "a\"b", 1},
      {"\"\\101\"", "A", 1},
      {"\"x\\8y\"", "xy", 1},
      {"\"x\\19y\\0000z\"", "xyz", 1},
      {"\"\\1012\"", "", 1},
      {"\"\\7\\0x\"", std::string("\a") + '\0' + "x", 1},
      {"\"\\n\\t\\r\\b\\f\"", "\n\t\r\b\f", 1},
      {"\"\\q\\\"\\\\\"", "q\"\\", 1},
      {"\"a\\\nb\"", "a\nb", 2},
      {"\"a\nb\"", "a\nb", 2},
      {"\"\xE9t\xE9\"", "\xE9t\xE9", 1},
  };
  for (const literal& c : cases) {
    const auto tokens = scan_in(0, c.text);
    ASSERT_EQ(codes(tokens), std::vector<int>{T_STRING}) << c.text;
    EXPECT_TRUE(is_string(tokens[0].value, c.value)) << c.text;
    // Counting starts at 1, and the lines column already includes the appended line end. For a
    // string with one line break inside, the field ends at 1+2 = 3.
    EXPECT_EQ(eval_context_lexer_line(&ctx), 1 + c.lines) << c.text;
    // A closed string counts as an operand, so what follows it is read as it would be after a
    // name.
    EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1);
  }
  // An unclosed string ends with the text.
  EXPECT_EQ(codes(scan_in(0, "x \"abc")), std::vector<int>{T_SYMBOL});
}

TEST_F(ScannerTest, StrayBytesAreOneCharacterStrings) {
  // A byte that starts no token is handed on as a string holding just that byte, so scanning
  // continues and no error is raised here.
  const auto tokens = scan_in(0, "\x01");
  EXPECT_TRUE(is_string(tokens[0].value, "\x01"));
  EXPECT_TRUE(is_string(scan_in(0, "\xD7")[0].value, "\xD7"));
}

TEST_F(ScannerTest, BlockCommentsCountLines) {
  ::testing::internal::CaptureStderr();
  // The two stars before the second line end must not close the comment, since no slash follows
  // them directly. A message appears at each line end inside the comment and names the line being
  // entered, hence 2 and then 3.
  const auto tokens = scan_in(0, "/* one\n two **\n*/x");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "(Comment) scanning line 2\n(Comment) scanning line 3\n");
  EXPECT_EQ(codes(tokens), std::vector<int>{T_SYMBOL});
  // Two line ends in the comment and the one the preparation appends.
  EXPECT_EQ(eval_context_lexer_line(&ctx), 4);
  // Runs of stars inside a comment and right before the closing slash are accepted. The second
  // comment must also not be joined with the first, or x would be lost.
  EXPECT_EQ(codes(scan_in(0, "/* a */ x /* b *** c **/ y")), (std::vector<int>{T_SYMBOL, T_SYMBOL}));
  // Comments do not nest.
  EXPECT_EQ(codes(scan_in(0, "/* /* */ x */")), (std::vector<int>{T_SYMBOL, T_TIMES, T_DIV}));
}

TEST_F(ScannerTest, LineEndsInCodeAndCommentsAreCounted) {
  // Three line ends in the text, one of them closing the // comment, and the appended one take the
  // count from 1 to 5.
  scan_in(0, "a\nb // c\nd\n");
  EXPECT_EQ(eval_context_lexer_line(&ctx), 5);  // with the appended line end
  // Line ends inside a #++ comment are not counted.
  scan_in(0, "#++\n\n++# x");
  EXPECT_EQ(eval_context_lexer_line(&ctx), 2);
}

TEST_F(ScannerTest, BackquotedNames) {
  // The backquotes are not part of the identifier's name, and what stands between them is taken as
  // it is: a blank or an operator sign does not split it.
  const auto tokens = scan_in(0, "`a b`");
  ASSERT_EQ(codes(tokens), std::vector<int>{T_SYMBOL});
  EXPECT_TRUE(is_identifier(tokens[0].value, "a b"));
  const auto ops = scan_in(0, "`x+1`");
  EXPECT_TRUE(is_identifier(ops[0].value, "x+1"));
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1);
}

TEST_F(ScannerTest, QuotesPrimesAndTheDelimiterFlag) {
  // A quote without its partner leaves the flag at 1 when the text ends. The balanced text below
  // shows the second quote clearing it.
  scan_in(0, "'f");
  EXPECT_EQ(eval_context_lexer_delimiter_open(&ctx), 1);
  scan_in(0, "'f'");
  EXPECT_EQ(eval_context_lexer_delimiter_open(&ctx), 0);
  // The depth is a count, not a flag: two openings that are never closed leave it at 2.
  scan_in(0, "<< <<");
  EXPECT_EQ(eval_context_lexer_nesting_depth(&ctx), 2);
}

// An = with no operand before it opens a formula (2: opened by the last
// =); an equation's = inside it leaves it open (1), outside it opens none.
TEST_F(ScannerTest, SpreadsheetFormulaSetsThePendingFlag) {
  // Nothing precedes the =, so it opens a formula, and the absence of a later = keeps the field at
  // 2.
  scan_in(1, "=a+b");
  EXPECT_EQ(eval_context_lexer_pending_pointer(&ctx), 2);
  // The first = sets the field to 2. The one after b follows an operand, so it belongs to an
  // equation, and the field drops to 1 while the formula stays open.
  scan_in(1, "=a+(b=c)");
  EXPECT_EQ(eval_context_lexer_pending_pointer(&ctx), 1);
  scan_in(1, "a=b");
  EXPECT_EQ(eval_context_lexer_pending_pointer(&ctx), 0);
}

// The formulas open nest: an inner one ending leaves the outer one open,
// and an = taken back as an equation's closes only the formula it opened.
TEST_F(ScannerTest, FormulasNest) {
  // This test calls the formula functions directly. No text is opened that would reset the field,
  // so it is set to 0 by hand.
  eval_context_set_lexer_pending_pointer(0, &ctx);
  lexer_formula_equal_sign(false, &ctx);  // =
  // The argument true goes with an = that follows an operand, such as the second one in =a=b. It
  // opens no formula, so taking it back in the next call must not close the outer one.
  lexer_formula_equal_sign(true, &ctx);   // =a=b
  lexer_formula_equal_was_equation(&ctx);
  EXPECT_TRUE(lexer_inside_formula(&ctx));
  // Now two formulas are open. Closing one brings the state back to the outer formula, so a single
  // on/off flag would not be enough here.
  lexer_formula_equal_sign(false, &ctx);  // an inner formula
  lexer_formula_closed(&ctx);
  EXPECT_TRUE(lexer_inside_formula(&ctx));
  // This = opens an inner formula, which the next call undoes. The outer one has to survive that
  // and ends only with the explicit close that follows.
  lexer_formula_equal_sign(false, &ctx);  // inter=c: an equation after all
  lexer_formula_equal_was_equation(&ctx);
  EXPECT_TRUE(lexer_inside_formula(&ctx));
  lexer_formula_closed(&ctx);
  EXPECT_FALSE(lexer_inside_formula(&ctx));
  // With no outer formula around it, an = that is opened and then taken back must leave nothing
  // open.
  lexer_formula_equal_sign(false, &ctx);
  lexer_formula_equal_was_equation(&ctx);
  EXPECT_FALSE(lexer_inside_formula(&ctx));
}

TEST_F(ScannerTest, OperatorValues) {
  // The function is held by pointer so that the table refers to the predefined function objects
  // and is_function compares against those.
  struct op {
    int mode;
    const char* text;
    int code;
    const function_ref* f;
    int nargs;
  };
  // The code gives an operator's place in the grammar and the value says which function it is: <,
  // >= and == share T_TEST_EQUAL. Assigning forms such as += and *= carry 1 as their count, where
  // the plain operators carry 2. The mode can change either part: % is T_MOD with fn_irem in mode
  // 2, but T_FACTORIAL with fn_ti_percent in mode 3. A quoted operator such as '+' is one token,
  // not three.
  const op cases[] = {
      {0, "<", T_TEST_EQUAL, &fn_less, 2},
      {0, ">=", T_TEST_EQUAL, &fn_greater_equal, 2},
      {0, "==", T_TEST_EQUAL, &fn_same, 2},
      {0, "<>", T_TEST_EQUAL, &fn_unequal, 2},
      {0, ":=", T_AFFECT, &fn_sto, 2},
      {0, "=<", T_AFFECT, &fn_array_sto, 2},
      {0, "=>", T_TI_STO, &fn_sto, 2},
      {0, "-<", T_INTERVAL, &fn_color, 2},
      {0, "..", T_INTERVAL, &fn_interval, 2},
      {0, "and", T_AND_OP, &fn_and, 2},
      {0, "||", T_AND_OP, &fn_or, 2},
      {0, "XOR", T_AND_OP, &fn_xor, 2},
      {0, "|", T_PIPE, &fn_pipe, 2},
      {0, "&", T_PLUS, &fn_plus, 2},
      {0, ".+", T_PLUS, &fn_plus, 2},
      {0, "+=", T_PLUS, &fn_increment, 1},
      {0, "-=", T_PLUS, &fn_decrement, 1},
      {0, "++", T_FACTORIAL, &fn_increment, 1},
      {0, "-", T_MINUS, &fn_minus, 2},
      {0, ".", T_TIMES, &fn_times, 2},
      {0, "*=", T_TIMES, &fn_multcrement, 1},
      {0, "&*", T_TIMES, &fn_ampersand_times, 2},
      {0, ".*", T_TIMES, &fn_pointwise_times, 2},
      {0, "/", T_DIV, &fn_divide, 2},
      {0, "/=", T_DIV, &fn_divcrement, 1},
      {0, "**", T_POW, &fn_pow, 2},
      {0, "pow", T_UNARY_OP, &fn_pow, 2},
      {0, "@@", T_POW, &fn_compose_power, 2},
      {0, "%$", T_DOLLAR_MAPLE, &fn_dollar, 2},
      {0, "$", T_DOLLAR, &fn_dollar, 2},
      {1, "$", T_DOLLAR_MAPLE, &fn_dollar, 2},
      {0, "#", T_HASH, &fn_hash, 1},
      {0, "!", T_NOT, &fn_not, 1},
      {0, "x!", T_FACTORIAL, &fn_factorial, 1},
      {3, "%", T_FACTORIAL, &fn_ti_percent, 1},
      {2, "%", T_MOD, &fn_irem, 2},
      {3, "mod", T_UNARY_OP, &fn_irem, 2},
      {1, "mod", T_MOD, &fn_irem, 2},
      {0, "=", T_EQUAL, &fn_equal, 2},
      {0, "'+'", T_QUOTED_BINARY, &fn_plus, 2},
      {0, "_plus", T_QUOTED_BINARY, &fn_plus, 2},
      {0, "'mod'", T_QUOTED_BINARY, &fn_irem, 2},
      {0, "'not'", T_QUOTED_BINARY, &fn_not, 1},
      {0, "_if", T_QUOTED_BINARY, &fn_ifte, 3},
      {0, "'args'", T_QUOTED_BINARY, &fn_args, 0},
      {0, "'minus'", T_QUOTED_BINARY, &fn_set_minus, 2},
      {0, "'..'", T_QUOTED_BINARY, &fn_interval, 2},
  };
  for (const op& c : cases) {
    const auto tokens = scan_in(c.mode, c.text);
    ASSERT_FALSE(tokens.empty()) << c.text;
    // The last token is the one of interest, because ! needs the x before it to be the factorial;
    // alone it is the negation T_NOT.
    const token& t = tokens.back();
    EXPECT_EQ(t.code, c.code) << "mode " << c.mode << ": " << c.text;
    EXPECT_TRUE(is_function(t.value, *c.f, c.nargs)) << "mode " << c.mode << ": " << c.text;
  }
}

TEST_F(ScannerTest, PercentAndModByMode) {
  const auto own = scan_in(0, "a%b");
  EXPECT_EQ(own[1].code, T_MOD);
  // In mode 0 the token carries the integer 0 where modes 1 and 2 supply fn_irem for mod and %
  // respectively, so a reader of T_MOD has to tell the two kinds of value apart.
  EXPECT_TRUE(is_integer(own[1].value, 0, 0));
  EXPECT_TRUE(is_integer(scan_in(0, "a mod b")[1].value, 0, 0));
  // MOD always carries 0: the grammar applies % to its operands.
  for (int mode = 0; mode <= 3; ++mode) {
    const auto tokens = scan_in(mode, "a MOD b");
    EXPECT_EQ(codes(tokens), (std::vector<int>{T_SYMBOL, T_MOD, T_SYMBOL}));
    EXPECT_TRUE(is_integer(tokens[1].value, 0, 0));
  }
  // In mode 1 a % with no operand before it is no operator but a reference to an earlier answer:
  // the node fn_ans with an empty argument list, passed on as T_NUMBER so that it can stand as an
  // operand.
  const auto ans = scan_in(1, "%");
  ASSERT_EQ(codes(ans), std::vector<int>{T_NUMBER});
  ASSERT_EQ(ans[0].value.type, _SYMB);
  EXPECT_EQ(ans[0].value.symb().operation, fn_ans);
  ASSERT_EQ(ans[0].value.symb().argument.type, _VECT);
  EXPECT_TRUE(ans[0].value.symb().argument.vect().empty());
}

TEST_F(ScannerTest, SeparatorValues) {
  for (int mode = 0; mode <= 3; ++mode) {
    // The value of T_SEMI separates the two endings: 1 for :; in each of the four modes, 0 for a
    // plain semicolon.
    const auto tokens = scan_in(mode, "x:;");
    ASSERT_EQ(codes(tokens), (std::vector<int>{T_SYMBOL, T_SEMI})) << mode;
    EXPECT_TRUE(is_integer(tokens[1].value, 1, 0));
  }
  EXPECT_TRUE(is_integer(scan_in(0, "x;")[1].value, 0, 0));
  // The tokens are x, :=, 1 and the colon, so index 3 is the colon. In mode 1 it is a T_SEMI with
  // the value 1, the same as :; gives.
  EXPECT_TRUE(is_integer(scan_in(1, "x:=1:")[3].value, 1, 0));
  EXPECT_TRUE(is_integer(scan_in(3, "\xA7")[0].value, 0, 0));
  EXPECT_TRUE(is_no_value(scan_in(0, "x:")[1].value));
  EXPECT_TRUE(is_integer(scan_in(0, "[")[0].value, 0, 0));
  // A bracket that starts a list carries 0, while one that follows an operand leaves the slot
  // untouched.
  EXPECT_TRUE(is_no_value(scan_in(0, "a[")[1].value));
}

TEST_F(ScannerTest, NamedConstants) {
  for (const char* text : {"pi", "Pi", "PI", "%pi"}) {
    const auto tokens = scan_in(0, text);
    ASSERT_EQ(codes(tokens), std::vector<int>{T_LITERAL}) << text;
    EXPECT_TRUE(same_identifier(tokens[0].value, symbol_pi)) << text;
  }
  // The letter i is the imaginary unit in mode 0 and a plain name in mode 1; the capital letter
  // does the opposite in the loops below.
  const auto i_own = scan_in(0, "i");
  EXPECT_EQ(i_own[0].code, T_LITERAL);
  EXPECT_EQ(i_own[0].value.type, _COMPLEX);
  const auto i_maple = scan_in(1, "i");
  EXPECT_EQ(i_maple[0].code, T_SYMBOL);
  EXPECT_TRUE(same_identifier(i_maple[0].value, letter_gen('i')));
  for (int mode : {0, 3}) {
    const auto tokens = scan_in(mode, "I");
    EXPECT_EQ(tokens[0].code, T_SYMBOL);
    EXPECT_TRUE(same_identifier(tokens[0].value, letter_gen('I')));
  }
  for (int mode : {1, 2}) {
    const auto tokens = scan_in(mode, "I");
    EXPECT_EQ(tokens[0].code, T_LITERAL);
    EXPECT_EQ(tokens[0].value.type, _COMPLEX);
  }
  for (const char* text : {"%i", "\xA1"}) EXPECT_EQ(scan_in(0, text)[0].value.type, _COMPLEX) << text;
  EXPECT_TRUE(is_exp_one(scan_in(0, "%e")[0].value));
  const auto e_own = scan_in(0, "e");
  // The code is T_NUMBER in mode 0 and in mode 1, so only the value shows that e is exp(1) in the
  // first and a plain name in the second.
  EXPECT_EQ(e_own[0].code, T_NUMBER);
  EXPECT_TRUE(is_exp_one(e_own[0].value));
  const auto e_maple = scan_in(1, "e");
  EXPECT_EQ(e_maple[0].code, T_NUMBER);
  EXPECT_TRUE(same_identifier(e_maple[0].value, letter_gen('e')));
  EXPECT_TRUE(same_identifier(scan_in(0, "euler_gamma")[0].value, symbol_euler_gamma));
  EXPECT_TRUE(same_identifier(scan_in(0, "unsigned_inf")[0].value, symbol_infinity));
  EXPECT_TRUE(same_identifier(scan_in(0, "undef")[0].value, symbol_undef));
  // The infinities are compared by ref: the scanner must hand out the shared predefined objects,
  // not equal copies.
  EXPECT_EQ(scan_in(0, "inf")[0].value.ref, plus_infinity.ref);
  EXPECT_EQ(scan_in(0, "plus_inf")[0].value.ref, plus_infinity.ref);
  EXPECT_EQ(scan_in(0, "minus_inf")[0].value.ref, minus_infinity.ref);
  EXPECT_TRUE(is_integer(scan_in(0, "TRUE")[0].value, 1, SMALLINT_BOOLEAN));
  EXPECT_TRUE(is_integer(scan_in(0, "false")[0].value, 0, SMALLINT_BOOLEAN));
  // A constant is an operand, as a name is: what follows it reads as after
  // an operand (an = is an equation's, a [ an index).
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1);
  for (const char* text : {"e", "true"}) {
    scan_in(3, text);
    EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1) << text;
  }
}

TEST_F(ScannerTest, TypeNamesOptionsAndLibraries) {
  // The last column is the operand flag expected after the word. A fresh text starts with 0, so a
  // 1 there was set by this very token.
  struct keyword {
    int mode;
    const char* text;
    int code;
    int value;
    int subtype;
    int flag;
  };
  // Type names and declaration words leave the flag at 0, while options, colors and library names
  // set it and so behave like operands. The subtype tells groups with equal numbers apart: red and
  // numtheory both have the value 1, but subtypes 5 and 9. English and French spellings such as
  // red and rouge give the same value. In :Prgm the colon is part of the token.
  const keyword cases[] = {
      {0, "DOM_INT", T_TYPE_ID, 2, 1, 0},
      {0, "rational", T_TYPE_ID, 10, 1, 0},
      {0, "DOM_FUNC", T_TYPE_ID, 13, 1, 0},
      {0, "posint", T_TYPE_ID, 258, 10, 0},
      {0, "nonnegint", T_TYPE_ID, 1026, 10, 0},
      {0, "list", T_TYPE_ID, 256, 10, 0},
      {0, "symbol", T_TYPE_ID, 8, 7, 0},
      {0, "operator", T_TYPE_ID, 13, 1, 0},
      {1, "operator", T_TYPE_ID, 13, 1, 0},
      {0, "red", T_NUMBER, 1, 5, 1},
      {0, "rouge", T_NUMBER, 1, 5, 1},
      {0, "gomme", T_NUMBER, 7, 5, 1},
      {0, "line_width_3", T_NUMBER, 0x20000, 5, 1},
      {0, "epaisseur_point_8", T_NUMBER, 7 * 0x80000, 5, 1},
      {0, "dashdot_line", T_NUMBER, 0xc00000, 5, 1},
      {0, "point_point", T_NUMBER, 0xe000000, 5, 1},
      {0, "quadrant4", T_NUMBER, 0x30000000, 5, 1},
      {0, "hidden_name", T_NUMBER, INT_MIN, 5, 1},
      {0, "golub_reinsch_mod_decomp", T_NUMBER, 13, 4, 1},
      {0, "rectangle_gauche", T_NUMBER, 21, 4, 1},
      {0, "gl_light3", T_NUMBER, 36, 7, 1},
      {0, "gl_rotation_axis", T_NUMBER, 100, 7, 1},
      {0, "trames", T_NUMBER, 32, 7, 1},
      {0, "fullparfrac", T_NUMBER, 103, 10, 1},
      {0, "Binary", T_NUMBER, 3, 11, 1},
      {0, "plex", T_NUMBER, 3, 14, 1},
      {0, "numtheory", T_LIBRARY, 1, 9, 1},
      {0, "local", T_LOCAL, 0, 0, 0},
      {0, "global", T_LOCAL, 1, 0, 0},
      {0, "option", T_LOCAL, 2, 0, 0},
      {0, "Define", T_TI_DEFINE, 0, 0, 0},
      {3, ":Prgm", T_TI_PRGM, 0, 0, 0},
      {0, "EndFunc", T_BLOC_END, 0, 0, 0},
  };
  for (const keyword& c : cases) {
    const auto tokens = scan_in(c.mode, c.text);
    ASSERT_EQ(tokens.size(), 1u) << c.text;
    EXPECT_EQ(tokens[0].code, c.code) << c.text;
    EXPECT_TRUE(is_integer(tokens[0].value, c.value, c.subtype)) << c.text;
    EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), c.flag) << c.text;
  }
  // Typed list brackets: the value is the list subtype; the bracket
  // belongs to the token.
  const std::pair<const char*, int> brackets[] = {{"seq[", 1}, {"curve[", 8}, {"halfline[", 9}, {"rgba[", 22}};
  for (const auto& b : brackets) {
    const auto tokens = scan_in(0, b.first);
    // The closing token comes from the preparation, which appends the missing ]. The opening
    // bracket is already used up by the typed token, so no second T_VECT_DISPATCH appears.
    ASSERT_EQ(codes(tokens), (std::vector<int>{T_VECT_DISPATCH, T_VECT_END})) << b.first;
    EXPECT_TRUE(is_integer(tokens[0].value, b.second, 0)) << b.first;
  }
  // to and downto leave the flag as it was.
  const auto range = scan_in(0, "x to y downto");
  EXPECT_TRUE(is_integer(range[1].value, 1, 0));
  EXPECT_TRUE(is_integer(range[3].value, -1, 0));
  // The y sets the flag and downto, the last word, does not clear it.
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1);
  // Calculator mode hands list to the name lookup.
  const auto ti_list = scan_in(3, "list");
  // Only the negative is checked, since the code then depends on what the name lookup finds.
  EXPECT_NE(ti_list[0].code, T_TYPE_ID);
  const auto mupad_operator = scan_in(2, "operator");
  EXPECT_EQ(mupad_operator[0].code, T_UNARY_OP);
  EXPECT_TRUE(is_function(mupad_operator[0].value, fn_user_operator, 6));
}

TEST_F(ScannerTest, BlockKeywordsAndCommandWords) {
  // A null function pointer means that the slot must still hold no_value(), which is a stricter
  // demand than ignoring the value.
  struct word {
    int mode;
    const char* text;
    int code;
    const function_ref* f;  // null: no value
    int nargs;
  };
  // Upper and lower case are different words here: If gives T_IF but IF gives T_RPN_IF, and WHILE
  // is T_RPN_WHILE while the lower-case word changes its code with the mode. A bare end has no
  // value, but end if carries fn_ifte with 3. Some command names switch their function and not
  // their code: expand is fn_expand in mode 0 and fn_partfrac in mode 3, both as T_UNARY_OP.
  const word cases[] = {
      {0, "end", T_BLOC_END, nullptr, 0},
      {0, "od", T_BLOC_END, nullptr, 0},
      {0, "end if", T_BLOC_END, &fn_ifte, 3},
      {0, "end proc", T_BLOC_END, &fn_ifte, 3},
      {0, "EndWhile", T_BLOC_END, &fn_for, 0},
      {0, "EndDlog", T_BLOC_END, &fn_Dialog, 1},
      {0, "begin", T_BLOC, nullptr, 0},
      {0, "If", T_IF, &fn_ifte, 3},
      {0, "IF", T_RPN_IF, &fn_ifte, 3},
      {0, "Then", T_THEN, &fn_ifte, 3},
      {0, "ELSE", T_ELSE, &fn_ifte, 3},
      {0, "elif", T_ELIF, nullptr, 0},
      {0, "ElseIf", T_ELIF, &fn_ifte, 3},
      {0, "IFTE", T_IFTE, &fn_ifte, 3},
      {0, "switch", T_SWITCH, nullptr, 0},
      {0, "esac", T_ENDCASE, nullptr, 0},
      {0, "FOR", T_FOR, &fn_for, 4},
      {0, "from", T_FROM, nullptr, 0},
      {0, "DO", T_DO, &fn_for, 4},
      {0, "STEP", T_BY, nullptr, 0},
      {0, "while", T_WHILE, &fn_for, 4},
      {1, "while", T_MUPMAP_WHILE, &fn_for, 4},
      {2, "while", T_MUPMAP_WHILE, &fn_for, 4},
      {3, "while", T_TI_WHILE, &fn_for, 4},
      {0, "WHILE", T_RPN_WHILE, &fn_for, 4},
      {0, "repeat", T_REPEAT, nullptr, 0},
      {0, "UNTIL", T_UNTIL, nullptr, 0},
      {0, "in", T_IN, nullptr, 0},
      {0, "START", T_START, nullptr, 0},
      {0, "BREAK", T_BREAK, &fn_break, 0},
      {0, "Exit", T_BREAK, &fn_breakpoint, 0},
      {0, "NEXT", T_CONTINUE, nullptr, 0},
      {0, "Cycle", T_CONTINUE, &fn_for, 0},
      {0, "try_catch", T_TRY_CATCH, nullptr, 0},
      {0, "proc", T_PROC, nullptr, 0},
      {0, "localbloc", T_LOCALBLOC, nullptr, 0},
      {0, "NULL", T_NULL, nullptr, 0},
      {0, "args", T_ARGS, nullptr, 0},
      {0, "stack", T_STACK, nullptr, 0},
      {0, "of", T_OF, nullptr, 0},
      {0, "minus", T_MINUS_SET, nullptr, 0},
      {0, "Loop", T_TI_LOOP, &fn_for, 0},
      {0, "Try", T_TI_TRY, &fn_for, 0},
      {0, "Dialog", T_TI_DIALOG, &fn_Dialog, 1},
      {0, "arctan", T_UNARY_OP, &fn_atan, 1},
      {0, "log", T_UNARY_OP, &fn_ln, 1},
      {0, "derive", T_UNARY_OP, &fn_diff, 2},
      {0, "neg", T_UNARY_OP, &fn_minus, 1},
      {0, "same", T_UNARY_OP, &fn_same, 1},
      {0, "STO", T_UNARY_OP, &fn_sto, 0},
      {0, "not", T_UNARY_OP, &fn_not, 1},
      {1, "not", T_NOT, &fn_not, 1},
      {1, "D", T_UNARY_OP, &fn_function_diff, 1},
      {0, "expand", T_UNARY_OP, &fn_expand, 1},
      {3, "expand", T_UNARY_OP, &fn_partfrac, 1},
      {1, "op", T_UNARY_OP, &fn_maple_op, 1},
      {0, "op", T_UNARY_OP, &fn_op, 1},
      {1, "subsop", T_UNARY_OP, &fn_maple_subsop, 2},
      {1, "ifactors", T_UNARY_OP, &fn_maple_ifactors, 1},
      {0, "DIGITS", T_DIGITS, &fn_Digits, 0},
      {0, "complex_mode", T_DIGITS, &fn_complex_mode, 1},
      {0, "ERROR", T_RETURN, &fn_throw, 1},
      {0, "Disp", T_RETURN, &fn_print, 1},
      {0, "Lbl", T_RETURN, &fn_label, 1},
      {0, "ROLLD", T_RPN_OP, &fn_ROLLD, 0},
  };
  for (const word& c : cases) {
    const auto tokens = scan_in(c.mode, c.text);
    // Closers of two words, such as end proc, must come out as a single token, and the checks
    // below index the first one.
    ASSERT_EQ(tokens.size(), 1u) << c.text;
    EXPECT_EQ(tokens[0].code, c.code) << "mode " << c.mode << ": " << c.text;
    if (c.f) {
      EXPECT_TRUE(is_function(tokens[0].value, *c.f, c.nargs)) << "mode " << c.mode << ": " << c.text;
    } else {
      EXPECT_TRUE(is_no_value(tokens[0].value)) << c.text;
    }
  }
  // Flags after keywords: default and log end an operand, otherwise does not.
  scan_in(0, "default");
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1);
  // The x sets the flag to 1 first. Without it a 0 at the end would prove nothing, as a fresh text
  // starts with 0.
  scan_in(0, "x otherwise");
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 0);
  scan_in(0, "log");
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1);
  scan_in(1, "x not");
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1);
}

// A physical constant reads as its predefined identifier; _in as the unit
// operator and the name in (a keyword elsewhere), as any unit is read, and
// the scanner is back in its usual state after it.
TEST_F(ScannerTest, PhysicalConstantsAndInch) {
  // The trailing underscore makes the difference: _hbar_ is one identifier, while _hbar is read as
  // the unit operator followed by a name.
  const auto hbar = scan_in(0, "_hbar_");
  ASSERT_EQ(codes(hbar), std::vector<int>{T_SYMBOL});
  EXPECT_TRUE(same_identifier(hbar[0].value, physical_constant("_hbar_", nullptr)));
  // The word in occurs twice on purpose. Directly after the underscore it is a name, and the
  // separate one behind it must be the keyword again.
  const auto inch = scan_in(0, "x*_in in");
  ASSERT_EQ(codes(inch), (std::vector<int>{T_SYMBOL, T_TIMES, T_UNIT, T_SYMBOL, T_IN}));
  // Printed alone the name keeps its backquotes: bare, in is the keyword.
  EXPECT_EQ(gen_print(inch[3].value, nullptr), "`in`");
}

// Ox and Oy read as the line objects of the axes, built by the line
// command without a context.
TEST_F(ScannerTest, OxAndOyAreTheLinesOfTheAxes) {
  const auto ox = scan_in(0, "Ox");
  ASSERT_EQ(ox.size(), 1u);
  // The printed form is compared because it shows the whole object: this line runs through 0 and
  // 1, the one for Oy through 0 and i.
  EXPECT_EQ(gen_print(ox[0].value, nullptr), "pnt(pnt[line[0,1],0])");
  const auto oy = scan_in(0, "Oy");
  ASSERT_EQ(oy.size(), 1u);
  EXPECT_EQ(gen_print(oy[0].value, nullptr), "pnt(pnt[line[0,i],0])");
  // An ordinary scan after the two objects were built shows that making them left the scanner
  // usable.
  EXPECT_EQ(codes(scan_in(0, "x")), std::vector<int>{T_SYMBOL});
}

TEST_F(ScannerTest, FatalScannerErrorsRaiseInsteadOfExiting) {
  // The generated flex handler would end the process, so this one raises an error whose text can
  // be caught. Two function names in the messages get the prefix zarn_, as the scanner's functions
  // carry it; yy_get_next_buffer and texts without such a name pass unchanged.
  EXPECT_EQ(error_text([] { scanner_fatal_error("out of dynamic memory in yy_scan_buffer()"); }),
            "out of dynamic memory in zarn_yy_scan_buffer()");
  EXPECT_EQ(error_text([] { scanner_fatal_error("out of dynamic memory in yyensure_buffer_stack()"); }),
            "out of dynamic memory in zarn_yyensure_buffer_stack()");
  EXPECT_EQ(error_text([] { scanner_fatal_error("out of dynamic memory in yy_get_next_buffer()"); }),
            "out of dynamic memory in yy_get_next_buffer()");
  EXPECT_EQ(error_text([] { scanner_fatal_error("fatal flex scanner internal error--end of buffer missed"); }),
            "fatal flex scanner internal error--end of buffer missed");
}

TEST_F(ScannerTest, BuiltinKeywordTest) {
  // Registration takes the addresses of these objects, and static storage keeps them valid after
  // the test body has ended.
  static unary_function_eval keyword_object(echo, "scanner_test_keyword");
  static unary_function_eval command_object(echo, "scanner_test_command");
  // The third argument decides the outcome: a token code such as T_TO makes the name a keyword,
  // the 1 used for the other object does not. A name that was never registered gives false as
  // well, not an error.
  function_ref_register(&keyword_object, 0, T_TO);
  function_ref_register(&command_object, 0, 1);
  EXPECT_TRUE(lexer_builtin_is_keyword("scanner_test_keyword"));
  EXPECT_FALSE(lexer_builtin_is_keyword("scanner_test_command"));
  EXPECT_FALSE(lexer_builtin_is_keyword("scanner_test_unknown"));
}

// ---------------------------------------------------------------------------
// Interruption check

class InterruptionTest : public ::testing::Test {
 protected:
  // The flags are shared by the whole process, so a request left over from one test would make the
  // next poll raise an error.
  void SetUp() override { ctrl_c_flag = interrupted_flag = 0; }
  void TearDown() override { ctrl_c_flag = interrupted_flag = 0; }
};

TEST_F(InterruptionTest, NoRequestNoEffect) {
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(check_user_interruption());
  // Polling without a request prints nothing, so frequent polls leave stderr empty.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(interrupted_flag, 0);
}

TEST_F(InterruptionTest, RequestBecomesOneEngineError) {
  ::testing::internal::CaptureStderr();
  // The handler only prints its message and sets the flag; the error is raised later, when
  // check_user_interruption polls. The two stderr lines come from these two steps in that order.
  on_ctrl_c();
  EXPECT_EQ(ctrl_c_flag, 1);
  EXPECT_EQ(error_text([] { check_user_interruption(); }), "Stopped by Ctrl-C");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Ctrl-C pressed\nThrowing exception\n");
  // The poll clears the request although it leaves by an exception. If the flag stayed set, the
  // next poll would raise the same error again.
  EXPECT_EQ(ctrl_c_flag, 0);
  EXPECT_EQ(interrupted_flag, 1);
  // Acted on once: the next poll passes, the interrupted mark stays.
  EXPECT_NO_THROW(check_user_interruption());
  EXPECT_EQ(interrupted_flag, 1);
  // The older names are the same flags.
  EXPECT_EQ(&interruption_requested, &ctrl_c_flag);
  EXPECT_EQ(&interrupted, &interrupted_flag);
}

}  // namespace
}  // namespace zarn
