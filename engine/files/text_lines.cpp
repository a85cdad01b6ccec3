/*
 * Flattens a list of lines into one string; an empty list gives an empty string.
 */
#include "files/text_lines.h"

namespace zarn {

std::string lines_join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line;
  return text;
}

}  // namespace zarn
