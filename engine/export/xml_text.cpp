/*
 * Escapes text byte by byte into a new string, blanks line feeds in place and formats doubles
 * through a local stream.
 */
#include "export/xml_text.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace zarn {

std::string xml_escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would otherwise be negative and pass the test
    // below 0x20.
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\t':
      case '\n':
      case '\r': out += ch; break;
      default:
        if (c < 0x20)
          out += "&#xFFFD;";
        else
          out += ch;
    }
  }
  return out;
}

void newlines_to_blanks(std::string& text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
}

std::string c_locale_number(double d) {
  std::ostringstream out;
  // A new stream takes the global locale, which may write a decimal comma.
  out.imbue(std::locale::classic());
  out.precision(12);
  out << d;
  std::string text = out.str();
  // 3 gives "3", then "3.0"; 1e15 gives "1e+15" and stays, as ".0" after an exponent is malformed.
  if (std::isfinite(d) && d == std::floor(d) && text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

}  // namespace zarn
