#include "calculator/ti_text.h"

namespace zarn {

namespace {

// The engine's text for an escape word of the calculator.
std::string escape_translation(const std::string& word) {
  if (word == "->") return "=>";
  if (word == "(C)") return "//";
  if (word == "(-)") return "-";
  if (word == "e") return "exp(1)";
  // The calculator syntax reads the byte 0xA1 as the imaginary unit.
  if (word == "i") return std::string(1, '\xA1');
  return word;
}

}  // namespace

std::string ti_text_translate(const std::string& text) {
  // Carriage returns are dropped everywhere, inside escape words too.
  std::string input;
  input.reserve(text.size());
  for (const char c : text)
    if (c != '\r') input += c;
  std::string out;
  for (std::size_t k = 0; k < input.size(); ++k) {
    const char c = input[k];
    if (c == '@') {
      out += "//";
    } else if (c == '\\') {
      const std::size_t stop = input.find_first_of(" \\", k + 1);
      if (stop == std::string::npos) {
        // A final word without terminator is a qualified name's tail.
        out += "::" + input.substr(k + 1);
        break;
      }
      out += escape_translation(input.substr(k + 1, stop - k - 1));
      k = stop;
    } else {
      out += c;
    }
  }
  if (out.find_first_not_of(' ') == std::string::npos) return std::string();
  return out;
}

}  // namespace zarn
