// The readers of worksheet texts and calculator program texts.
#include "session/foreign_text.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "test_util.h"

namespace zarn {
namespace {

std::string worksheet(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  worksheet_to_text(in, out);
  return out.str();
}

std::string quoted(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  read_quoted_worksheet_text(in, out);
  return out.str();
}

TEST(Worksheet, CommandsAndComments) {
  const std::string sheet =
      "{VERSION 3 0 \"IBM INTEL NT\" \"3.0\" }\n"
      "{EXCHG {PARA 0 \"> \" 0 \"\" {MPLTEXT\n"
      "1 0 9 \"a:=\\101;\" }}}\n"
      "{PARA 0 \"\" 0 \"\" {TEXT\n"
      "-1 6 \"A note\" }}\n"
      "{PARA 0 \"\" 0 \"\" {XPPEDIT\n"
      "18 0 \"x^2\" }}\n"
      "{PARA 0 \"> \" 0 \"\" {MPLTEXT\n"
      "1 0 20 \"f:=x->\\+\n"
      "x_1;\" }}}\n";
  EXPECT_EQ(worksheet(sheet), "a:=A;\n\"A note\";\n\"x^2\";\nf:=x->x~1;\n");
  EXPECT_EQ(worksheet("no worksheet here\n"), "");
}

TEST(Worksheet, QuotedTextEscapes) {
  EXPECT_EQ(quoted("skipped \"\\101\\102\""), "AB");
  EXPECT_EQ(quoted("\"a\\nb\\\"c\""), "a\nb\"c");
  EXPECT_EQ(quoted("\"50%)\""), "50% )");
  EXPECT_EQ(quoted("\"line\r\nbreak\""), "linebreak");
  EXPECT_EQ(quoted("\"\\377\\141\""), "\xFF" "a");
  EXPECT_EQ(quoted("\"\\777\""), "777");  // 7 leads no character code
  EXPECT_EQ(quoted("\"\\1x\\q\""), "1xq");
  EXPECT_EQ(quoted("\"open"), "open");
}

std::string program(const std::string& text, std::string& errors) {
  std::istringstream in(text);
  std::ostringstream out;
  stream_capture err(std::cerr);
  calculator_program_to_text(in, out);
  errors = err.text();
  return out.str();
}

TEST(CalculatorProgram, HeaderAndEmptyBody) {
  std::string errors;
  const std::string header = "\\START92\\\r\n\\COMMENT=\r\n\\NAME=area\r\n\\FILE=area.89f\r\n";
  // The name is the second line here: without its first 6 and last bytes.
  EXPECT_EQ(program("\\START92\\\r\n\\NAME=area\r\n\\FILE=area.89f\r\n(r)\r\n\r\n\\STOP92\\\r\n", errors),
            ":area(r)\r\n");
  EXPECT_EQ(errors, "Function name: area\n");
  // Without the stop line the text ends with the stream.
  EXPECT_EQ(program("\\START92\\\r\n\\NAME=g\r\n\\FILE=g\r\n()\r\n\r\n", errors), ":g()\r\n");
  // A body line goes through the calculator text translation.
  // The header's second line is the name line; the body line keeps its own
  // ":" after the one written before it, its carriage return dropped.
  EXPECT_EQ(program(header + "(x)\r\n:Return x\r\n\\STOP92\\\r\n", errors),
            ":NT=\\FILE=area.89f\r\n:(x)\n::Return x\n");
}

}  // namespace
}  // namespace zarn
