/*
 * Converts two foreign text formats to command text, from one stream to another. The program
 * reader works line by line; the worksheet reader finds item headings and hands the quoted text
 * after each to a shared decoder.
 */
#include "session/foreign_text.h"

#include <iostream>
#include <string>

#include "calculator/ti_text.h"

namespace zarn {

namespace {

// Ends in "\r" because getline removes only the "\n" of a "\r\n" line end.
const char* const calculator_stop_line = "\\STOP92\\\r";

bool ends_with(const std::string& text, const char* tail) {
  const std::string t(tail);
  return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

bool is_octal_lead(int c) { return c >= '1' && c <= '3'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

void calculator_program_to_text(std::istream& in, std::ostream& out) {
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  // A line of 10 bytes gives the 3 bytes after the first 6; one of 7 bytes or fewer gives an empty
  // name.
  const std::string name = line.size() > 7 ? line.substr(6, line.size() - 7) : std::string();
  std::cerr << "Function name: " << name << std::endl;
  out << ":" << name;
  std::getline(in, line);
  std::getline(in, line);
  out << line;
  for (;;) {
    out << "\n";
    for (;;) {
      if (!std::getline(in, line) || line == calculator_stop_line) return;
      if (line == "\r") continue;
      const std::string translated = ti_text_translate(line);
      if (translated.empty()) continue;
      out << ":" << translated;
      break;
    }
  }
}

void worksheet_to_text(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    // Must be tested before "TEXT", which "MPLTEXT" also ends with.
    if (line.size() > 7 && ends_with(line, "MPLTEXT")) {
      int a = 0, b = 0, c = 0;
      in >> a >> b >> c;
      read_quoted_worksheet_text(in, out);
      out << "\n";
    } else if ((line.size() > 4 && ends_with(line, "TEXT")) || (line.size() >= 8 && ends_with(line, "XPPEDIT"))) {
      int a = 0, b = 0;
      in >> a >> b;
      out << '"';
      read_quoted_worksheet_text(in, out);
      out << "\";\n";
    }
  }
}

void read_quoted_worksheet_text(std::istream& in, std::ostream& out) {
  int c;
  while ((c = in.get()) != EOF && c != '"') {
  }
  int last = EOF;  // the last character written as it was read
  // Remembers plain characters only; decoded ones reset last to EOF. Thus a "%" read as such and
  // followed by ")" comes out as "% )".
  const auto put = [&](int ch) {
    out.put(static_cast<char>(ch));
    last = ch;
  };
  while ((c = in.get()) != EOF) {
    if (c == '"') return;
    if (c == '\r' || c == '\n') continue;
    if (c == '_') {
      out.put('~');
      last = EOF;
      continue;
    }
    if (c == ')' && last == '%') {
      out.put(' ');
      put(c);
      continue;
    }
    if (c != '\\') {
      put(c);
      continue;
    }
    // Taking the next byte here keeps an escaped quote from ending the text.
    const int d = in.get();
    if (d == EOF) return;
    if (is_octal_lead(d) && is_digit(in.peek())) {
      const int d2 = in.get();
      if (is_digit(in.peek())) {
        const int d3 = in.get();
        // \101 gives 64 + 0 + 1 = 65, the letter A. With only two digits, both are written as
        // plain characters.
        out.put(static_cast<char>(((d - '0') * 64 + (d2 - '0') * 8 + (d3 - '0')) % 256));
        last = EOF;
        continue;
      }
      put(d);
      put(d2);
      continue;
    }
    switch (d) {
      case '+': break;
      case 'n': out.put('\n'); last = EOF; break;
      default: put(d); break;
    }
  }
}

}  // namespace zarn
