// Readers of text files of other systems, turned into command text of the
// engine: the text form of a calculator program (first line "\START92\")
// and the text form of a Maple worksheet (first line "{VERSION ...").
#pragma once

#include <iosfwd>

namespace zarn {

// The program's name line (without its first 6 and last characters) gives
// ":name", followed by the fourth line (the parameters); then each body
// line translated (empty translations left out) as ":line", up to the line
// "\STOP92\" or the end of the stream. Writes "Function name: NAME" on the
// standard error stream.
void calculator_program_to_text(std::istream& in, std::ostream& out);

// The input commands of a worksheet (MPLTEXT items) one a line; its
// comment texts (TEXT, XPPEDIT items) as string commands "...";.
void worksheet_to_text(std::istream& in, std::ostream& out);

// One quoted text of a worksheet, decoded: "_" becomes "~", line ends are
// dropped, \ooo is an octal character, \+ a line continuation, \n a line
// end, \" a quote; the text ends at the closing quote.
void read_quoted_worksheet_text(std::istream& in, std::ostream& out);

}  // namespace zarn
