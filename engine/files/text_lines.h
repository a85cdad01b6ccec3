// Joining text lines into one line of text.
#pragma once

#include <string>
#include <vector>

namespace zarn {

// The lines concatenated, each preceded by two blanks, without line ends.
std::string lines_join(const std::vector<std::string>& lines);

}  // namespace zarn
